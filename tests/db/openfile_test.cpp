#include "compact.h"
#include "rawsqlite.h"
#include "testfiles.h"
#include "testutil.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace db;

namespace {

Workspace workspace()
{
    return Engine::instance().defaultWorkspace();
}

int openError(const QString &path, bool exclusive = false, bool readOnly = false)
{
    return errorNumber([&] { workspace().openDatabase(path, exclusive, readOnly).close(); });
}

QString makeDatabase(const TempFolder &tmp, const QString &name)
{
    const QString path = tmp.path(name);
    Database database = workspace().createDatabase(path);
    database.execute("CREATE TABLE T (id COUNTER, name TEXT(20))");
    database.execute("INSERT INTO T (name) VALUES ('kept')");
    database.close();
    return path;
}

} // namespace

TEST(OpenFile, FilesThatAreNotDatabasesFailCleanly)
{
    TempFolder tmp;
    writeTestFile(tmp.path("notes.txt"), "name,town\nAnn,Springfield\n");
    writeTestFile(tmp.path("empty-header.mdb"), QByteArray(4096, '\0'));
    writeTestFile(tmp.path("short.mdb"), "SQLite format 3");
    QByteArray damaged("SQLite format 3\0", 16);
    damaged += QByteArray(4080, '\x7f');
    writeTestFile(tmp.path("damaged.mdb"), damaged);
    for (const char *name : {"notes.txt", "empty-header.mdb", "short.mdb", "damaged.mdb"}) {
        SCOPED_TRACE(name);
        const QString path = tmp.path(name);
        const QByteArray before = [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        EXPECT_EQ(openError(path), Err::NotADatabase);
        EXPECT_EQ(openError(path, false, true), Err::NotADatabase);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before); // the engine wrote nothing into it
    }
    EXPECT_EQ(openError(tmp.path("missing.mdb")), Err::FileNotFound);
    EXPECT_EQ(openError(tmp.path("no/such/folder/x.mdb")), Err::FileNotFound);
    EXPECT_FALSE(QFile::exists(tmp.path("missing.mdb")));
    EXPECT_EQ(errorNumber([&] { workspace().createDatabase(tmp.path("notes.txt")); }), Err::DatabaseExists);
}

TEST(OpenFile, ExclusiveOpensShutOutOtherHandles)
{
    TempFolder tmp;
    const QString path = makeDatabase(tmp, "x.mdb");
    {
        Database shared = workspace().openDatabase(path);
        EXPECT_EQ(openError(path, true), Err::FileInUse);
        EXPECT_EQ(openError(path, true, true), Err::FileInUse);
        EXPECT_EQ(shared.tableDefs()["T"].recordCount(), 1);
        shared.close();
    }
    Database owner = workspace().openDatabase(path, true);
    EXPECT_TRUE(owner.exclusive());
    EXPECT_EQ(openError(path), Err::FileInUse);
    EXPECT_EQ(openError(path, false, true), Err::FileInUse);
    EXPECT_EQ(openError(path, true), Err::FileInUse);
    owner.execute("INSERT INTO T (name) VALUES ('mine')");
    owner.close();
    Database after = workspace().openDatabase(path);
    EXPECT_EQ(after.tableDefs()["T"].recordCount(), 2);
}

TEST(OpenFile, AHandleLeftToGoOutOfScopeClosesTheFile)
{
    TempFolder tmp;
    const QString path = makeDatabase(tmp, "scope.mdb");
    const auto listed = [&] {
        const QList<Database> open = workspace().databases();
        return std::count_if(open.begin(), open.end(), [&](const Database &d) { return d.name() == path; });
    };
    {
        Database forgotten = workspace().openDatabase(path);
        EXPECT_EQ(listed(), 1);
        Database copy = forgotten;
        forgotten = Database();
        EXPECT_EQ(listed(), 1);
        EXPECT_EQ(openError(path, true), Err::FileInUse);
    }
    EXPECT_EQ(listed(), 0);
    Database owner = workspace().openDatabase(path, true);
    EXPECT_TRUE(owner.isOpen());
}

TEST(OpenFile, ReadOnlyHandlesRefuseEveryWrite)
{
    TempFolder tmp;
    const QString path = makeDatabase(tmp, "ro.mdb");
    {
        Database writer = workspace().openDatabase(path);
        writer.createQueryDef("Q", "SELECT * FROM T");
        writer.close();
    }
    // Alone, and beside a writable handle on the same file.
    for (const bool besideWriter : {false, true}) {
        SCOPED_TRACE(besideWriter ? "beside a writer" : "alone");
        Database writer = besideWriter ? workspace().openDatabase(path) : Database();
        Database reader = workspace().openDatabase(path, false, true);
        EXPECT_FALSE(reader.updatable());
        TableDef t = reader.tableDefs()["T"];
        struct Case {
            const char *what;
            std::function<void()> write;
        };
        const Case cases[] = {
            {"INSERT", [&] { reader.execute("INSERT INTO T (name) VALUES ('x')"); }},
            {"DELETE", [&] { reader.execute("DELETE FROM T"); }},
            {"CREATE TABLE", [&] { reader.execute("CREATE TABLE U (a LONG)"); }},
            {"record set AddNew", [&] {
                 Recordset rs = reader.openRecordset("T");
                 rs.addNew();
                 rs.setValue("name", "x");
                 rs.update();
             }},
            {"append table", [&] {
                 TableDef u = reader.createTableDef("U");
                 u.fields().append(u.createField("a", FieldType::Long));
                 reader.tableDefs().append(u);
             }},
            {"delete table", [&] { reader.tableDefs().remove("T"); }},
            {"rename table", [&] { t.setName("U"); }},
            {"table attributes", [&] { t.setAttributes(TableAttr::Hidden); }},
            {"append field", [&] { t.fields().append(Field("b", FieldType::Long)); }},
            {"delete field", [&] { t.fields().remove("name"); }},
            {"rename field", [&] { t.fields()["name"].setName("b"); }},
            {"field property", [&] { t.fields()["name"].setRequired(true); }},
            {"append index", [&] {
                 Index i = t.createIndex("ByName");
                 i.setFields("name");
                 t.indexes().append(i);
             }},
            {"create query", [&] { reader.createQueryDef("Q2", "SELECT * FROM T"); }},
            {"change query", [&] { reader.queryDefs()["Q"].setSql("SELECT name FROM T"); }},
            {"rename query", [&] { reader.queryDefs()["Q"].setName("Q3"); }},
            {"delete query", [&] { reader.queryDefs().remove("Q"); }},
            {"append relation", [&] {
                 Relation r = reader.createRelation("R", "T", "T");
                 r.appendField("id", "id");
                 reader.relations().append(r);
             }},
        };
        for (const Case &c : cases)
            EXPECT_EQ(errorNumber(c.write), Err::ReadOnly) << c.what;
        EXPECT_EQ(t.recordCount(), 1);
        EXPECT_EQ(t.fields().count(), 2);
        EXPECT_EQ(t.indexes().count(), 0);
        EXPECT_EQ(reader.queryDefs()["q"].sql(), "SELECT * FROM T");
        reader.close();
        if (besideWriter) {
            writer.execute("INSERT INTO T (name) VALUES ('writer')");
            writer.execute("DELETE FROM T WHERE name = 'writer'");
            writer.close();
        }
    }
}

TEST(OpenFile, AnotherProgramHoldingTheFileLockedGivesFileInUse)
{
    TempFolder tmp;
    const QString path = makeDatabase(tmp, "locked.mdb");
    RawSqlite other(path);
    ASSERT_EQ(other.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO T (name) VALUES ('theirs');"),
              SQLITE_OK)
        << other.message().toStdString();
    EXPECT_EQ(openError(path, true), Err::FileInUse);
    ASSERT_EQ(other.exec("COMMIT; PRAGMA locking_mode = NORMAL; SELECT 1 FROM T;"), SQLITE_OK);
}

TEST(OpenFile, AnExclusiveOpenShutsOutOtherPrograms)
{
    TempFolder tmp;
    const QString path = makeDatabase(tmp, "mine.mdb");
    {
        Database owner = workspace().openDatabase(path, true);
        RawSqlite other(path);
        EXPECT_NE(other.exec("INSERT INTO T (name) VALUES ('theirs')"), SQLITE_OK);
        owner.execute("INSERT INTO T (name) VALUES ('mine')");
        owner.close();
    }
    // Closed, the file is free for everyone again.
    RawSqlite other(path);
    EXPECT_EQ(other.exec("INSERT INTO T (name) VALUES ('theirs')"), SQLITE_OK) << other.message().toStdString();
    Database database = workspace().openDatabase(path);
    EXPECT_EQ(database.tableDefs()["T"].recordCount(), 3);
}

TEST(OpenFile, FifosDevicesAndEmptyFilesAreRefusedWithoutReading)
{
    TempFolder tmp;
    // A FIFO with no writer blocks any reader forever: the engine must refuse it before opening it.
    const QString fifo = tmp.path("pipe.mdb");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString empty = tmp.path("empty.mdb");
    writeTestFile(empty, QByteArray());
    for (const QString &path : {fifo, QStringLiteral("/dev/null"), empty}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(openError(path), Err::NotADatabase);
        EXPECT_EQ(openError(path, true), Err::NotADatabase);
        EXPECT_EQ(openError(path, false, true), Err::NotADatabase);
        EXPECT_EQ(errorNumber([&] { compactDatabase(path); }), Err::NotADatabase);
    }
    // The empty file was not turned into a database on the way.
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(empty + "-wal"));
    EXPECT_EQ(openError(empty), Err::NotADatabase);
    EXPECT_EQ(errorNumber([&] { workspace().createDatabase(empty); }), Err::DatabaseExists);
    // A database made where the empty file was opens as usual.
    QFile::remove(empty);
    EXPECT_EQ(openError(makeDatabase(tmp, "empty.mdb")), 0);
}
