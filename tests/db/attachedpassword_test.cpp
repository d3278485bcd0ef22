// Another engine file named in a statement ([;database=...].[table]) keeps its password gate: the connect
// text's pwd must open it, as when the file itself is opened.
#include "testutil.h"

using namespace db;

namespace {

const QString secret = QStringLiteral("Quill#Zebra42");

Workspace workspace()
{
    return Engine::instance().defaultWorkspace();
}

// A file with one table t of one row, with the password given (none when empty).
void makeFile(const QString &path, const QString &password)
{
    Database made = workspace().createDatabase(path, QString(), password);
    made.execute("CREATE TABLE t (name TEXT(20))");
    made.execute("INSERT INTO t (name) VALUES ('kept')");
    made.close();
}

} // namespace

TEST(AttachedFilePassword, TheConnectTextMustCarryTheFilesPassword)
{
    TempFolder tmp;
    const QString locked = tmp.path("locked.mdb");
    const QString open = tmp.path("open.mdb");
    makeFile(locked, secret);
    makeFile(open, QString());
    Database mine = workspace().createDatabase(tmp.path("mine.mdb"));

    const struct {
        const char *what;
        QString file;
        QString extra; // appended to ;database=<file>
        int error;
    } cases[] = {
        {"protected, no pwd", locked, QString(), Err::BadPassword},
        {"protected, empty pwd", locked, ";pwd=", Err::BadPassword},
        {"protected, wrong pwd", locked, ";pwd=quill#zebra42", Err::BadPassword},
        {"protected, right pwd", locked, ";pwd=" + secret, 0},
        {"protected, right pwd under another case of the key", locked, ";PWD=" + secret, 0},
        {"unprotected, no pwd", open, QString(), 0},
        {"unprotected, a pwd", open, ";pwd=anything", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = QStringLiteral("[;database=%1%2].[t]").arg(c.file, c.extra);
        QString read;
        EXPECT_EQ(errorNumber([&] {
                      Recordset rs = mine.openRecordset("SELECT name FROM " + source, RecordsetType::Snapshot);
                      read = rs.value(0).toString();
                  }),
                  c.error);
        EXPECT_EQ(read, c.error ? QString() : QStringLiteral("kept"));
        // Writing through the same name is gated alike, and a refused statement changes nothing.
        EXPECT_EQ(errorNumber([&] { mine.execute("INSERT INTO " + source + " (name) VALUES ('added')"); }), c.error);
    }
    // The same file named twice in one statement, once without its password, is refused.
    EXPECT_EQ(errorNumber([&] {
                  mine.openRecordset(QStringLiteral("SELECT a.name FROM [;database=%1;pwd=%2].[t] AS a, [;database=%1].[t] AS b")
                                         .arg(locked, secret),
                                     RecordsetType::Snapshot);
              }),
              Err::BadPassword);

    Database lockedFile = workspace().openDatabase(locked, false, false, QString(), secret);
    Recordset rows = lockedFile.openRecordset("SELECT Count(*), Sum(IIf(name = 'added', 1, 0)) FROM t", RecordsetType::Snapshot);
    EXPECT_EQ(rows.value(0).toInt(), 3); // kept, and the two added with the right password
    EXPECT_EQ(rows.value(1).toInt(), 2);
}

TEST(AttachedFilePassword, APasswordHoldingASemicolonGoesAsItsOwnArgument)
{
    TempFolder tmp;
    const QString path = tmp.path("semi.mdb");
    const QString password = QStringLiteral("left;right");
    makeFile(path, password);
    // A connect text ends the password at the ';', so it cannot open the file ...
    EXPECT_EQ(errorNumber([&] { workspace().openDatabase(path, false, false, ";pwd=" + password).close(); }), Err::BadPassword);
    Database mine = workspace().createDatabase(tmp.path("mine.mdb"));
    EXPECT_EQ(errorNumber([&] {
                  mine.openRecordset(QStringLiteral("SELECT name FROM [;database=%1;pwd=%2].[t]").arg(path, password),
                                     RecordsetType::Snapshot);
              }),
              Err::BadPassword);
    // ... while the password argument carries it whole, and nothing less opens it.
    EXPECT_EQ(errorNumber([&] { workspace().openDatabase(path, false, false, QString(), "left").close(); }), Err::BadPassword);
    Database opened = workspace().openDatabase(path, false, false, QString(), password);
    EXPECT_EQ(opened.openRecordset("SELECT name FROM t", RecordsetType::Snapshot).value(0).toString(), "kept");
}
