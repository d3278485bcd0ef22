// SELECT ... INTO an engine file named by a connect text, in both the export wizard's form
// [DATABASE=path;].[T] and the classic [;DATABASE=path;].[T]: a missing file is made, and removed again
// when the statement fails; an existing one gets the new table. Read back with the sqlite3 program.
#include "testutil.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

class EngineFileExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source = db::Engine::instance().defaultWorkspace().createDatabase(folder.path("master.mdb"));
        for (const char *sql : {"CREATE TABLE phonebook (ln TEXT(30), fn TEXT(30), z TEXT(5))",
                                "INSERT INTO phonebook VALUES ('Smith', 'John', '07102')",
                                "INSERT INTO phonebook VALUES ('O''Neil', Null, '10001')"})
            source.execute(QLatin1String(sql));
    }
    void TearDown() override { source.close(); }

    // The rows of the table as the sqlite3 program reads the file, one "a|b" line each.
    static QString sqliteRows(const QString &file, const QString &sql)
    {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file, sql});
        EXPECT_TRUE(sqlite.waitForFinished(30000));
        EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    }

    // The folder's files beside the open source file and its companions.
    static QStringList othersIn(const QString &path)
    {
        QStringList others = QDir(path).entryList(QDir::Files);
        others.removeIf([](const QString &name) { return name.startsWith(QLatin1String("master.mdb")); });
        return others;
    }

    TempFolder folder;
    db::Database source;
};

TEST_F(EngineFileExport, BothFormsMakeAMissingFileHoldingTheRows)
{
    for (const char *form : {"[DATABASE=%1;]", "[;DATABASE=%1;]"}) {
        SCOPED_TRACE(form);
        QTemporaryDir out;
        const QString target = QDir(out.path()).filePath("my list.mdb");
        const QString into = QString::fromLatin1(form).arg(target);
        EXPECT_EQ(source.execute(QStringLiteral("SELECT [fn],[ln] INTO %1.[phonebook] FROM [phonebook];").arg(into)), 2);
        EXPECT_EQ(sqliteRows(target, "SELECT fn, ln FROM phonebook ORDER BY ln"), "|O'Neil\nJohn|Smith");
        // The engine opens it as one of its own, the columns in the statement's order.
        db::Database made = db::Engine::instance().defaultWorkspace().openDatabase(target);
        EXPECT_EQ(made.fieldNames("phonebook"), QStringList({"fn", "ln"}));
        EXPECT_EQ(textRows(made, "SELECT fn, ln FROM phonebook ORDER BY ln"),
                  QList<QStringList>({{"NULL", "O'Neil"}, {"John", "Smith"}}));
        made.close();
    }
}

TEST_F(EngineFileExport, AFailingStatementLeavesNoNewFile)
{
    const QString target = folder.path("failed.mdb");
    // A field the source lacks fails once the file is made.
    const int error = errorNumber([&] {
        source.execute(QStringLiteral("SELECT [ln],[nosuch] INTO [DATABASE=%1;].[phonebook] FROM [phonebook];").arg(target));
    });
    EXPECT_NE(error, 0);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(othersIn(folder.path("")), QStringList());
}

TEST_F(EngineFileExport, AnExistingFileGetsTheTableUnlessTheNameIsTaken)
{
    const QString target = folder.path("kept.mdb");
    db::Database kept = db::Engine::instance().defaultWorkspace().createDatabase(target);
    kept.execute("CREATE TABLE towns (c TEXT(20))");
    kept.execute("INSERT INTO towns VALUES ('Newark')");
    kept.close();

    EXPECT_EQ(source.execute(QStringLiteral("SELECT [ln] INTO [DATABASE=%1;].[phonebook] FROM [phonebook];").arg(target)), 2);
    EXPECT_EQ(sqliteRows(target, "SELECT c FROM towns"), "Newark");
    EXPECT_EQ(sqliteRows(target, "SELECT count(*) FROM phonebook"), "2");

    EXPECT_EQ(errorNumber([&] {
                  source.execute(QStringLiteral("SELECT [fn] INTO [DATABASE=%1;].[towns] FROM [phonebook];").arg(target));
              }),
              3010);
    // A failure on an existing file keeps the file and what it held.
    EXPECT_NE(errorNumber([&] {
                  source.execute(QStringLiteral("SELECT [nosuch] INTO [DATABASE=%1;].[other] FROM [phonebook];").arg(target));
              }),
              0);
    EXPECT_EQ(sqliteRows(target, "SELECT c FROM towns"), "Newark");
    EXPECT_EQ(sqliteRows(target, "SELECT count(*) FROM phonebook"), "2");
}

TEST_F(EngineFileExport, ANewFileNeedsAnAbsolutePathInAnExistingFolder)
{
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(folder.path(""));
    for (const QString &target : {QString(), QStringLiteral("relative.mdb"), folder.path("missing/new.mdb")}) {
        EXPECT_EQ(errorNumber([&] {
                      source.execute(QStringLiteral("SELECT [ln] INTO [DATABASE=%1;].[phonebook] FROM [phonebook];").arg(target));
                  }),
                  3044)
            << target.toStdString();
    }
    QDir::setCurrent(cwd);
    EXPECT_EQ(othersIn(folder.path("")), QStringList());
}

TEST_F(EngineFileExport, OtherFormatsStillNameTheirTypeFirst)
{
    // The type part is read as before: an unknown one is no engine file.
    EXPECT_EQ(errorNumber([&] {
                  source.execute(QStringLiteral("SELECT [ln] INTO [Exchange 4.0;DATABASE=%1;].[phonebook] FROM [phonebook];")
                                     .arg(folder.path("x.mdb")));
              }),
              3170);
    EXPECT_FALSE(QFileInfo::exists(folder.path("x.mdb")));
}

} // namespace
