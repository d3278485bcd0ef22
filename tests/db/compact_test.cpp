#include "compact.h"
#include "rawsqlite.h"
#include "testutil.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QFileInfo>

#include <functional>
#include <memory>

using namespace db;

namespace {

Workspace workspace()
{
    return Engine::instance().defaultWorkspace();
}

QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A list of 3,000 rows with long names under a counter, of which every keepEvery-th is left.
void makeList(const QString &path, int keepEvery)
{
    Database database = workspace().createDatabase(path);
    database.execute("CREATE TABLE list (id COUNTER, name TEXT(255))");
    const QString filler = QString(200, 'x');
    workspace().beginTrans();
    Recordset rs = database.openRecordset("list");
    for (int i = 1; i <= 3000; ++i) {
        rs.addNew();
        rs.setValue("name", QStringLiteral("%1 ").arg(i) + filler);
        rs.update();
    }
    rs.close();
    workspace().commitTrans();
    database.execute(QStringLiteral("DELETE FROM list WHERE id Mod %1 <> 0").arg(keepEvery));
    database.close();
}

void makeThinnedList(const QString &path)
{
    makeList(path, 10);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(Compact, KeepsRowsAndShrinksTheFile)
{
    TempFolder tmp;
    const QString path = tmp.path("masterlist.mdb");
    makeThinnedList(path);
    const qint64 before = QFileInfo(path).size() + QFileInfo(path + "-wal").size();

    compactDatabase(path);

    EXPECT_LT(QFileInfo(path).size(), before / 3);
    EXPECT_EQ(filesIn(tmp.path("")), QStringList{"masterlist.mdb"}); // no copy or log left behind
    {
        RawSqlite raw(path);
        EXPECT_EQ(raw.scalar("PRAGMA integrity_check").toString(), "ok");
    }
    Database database = workspace().openDatabase(path);
    Recordset rs = database.openRecordset("SELECT Count(*), Min(id), Max(id) FROM list", RecordsetType::Snapshot);
    EXPECT_EQ(rs.value(0).toInt(), 300);
    EXPECT_EQ(rs.value(1).toInt(), 10);
    EXPECT_EQ(rs.value(2).toInt(), 3000);
    rs.close();
    EXPECT_EQ(database.tableDefs().item("list").fields().item("name").size(), 255);
    // The counter goes on after the highest number it ever gave, deleted rows included.
    database.execute("DELETE FROM list WHERE id = 3000");
    Recordset list = database.openRecordset("list");
    list.addNew();
    list.setValue("name", "new");
    list.update();
    list.setBookmark(list.lastModified());
    EXPECT_EQ(list.value("id").toInt(), 3001);
    EXPECT_EQ(list.value("name").toString(), "new");
    database.close();
}

TEST(Compact, RefusesAndLeavesTheFileAsItWas)
{
    const struct {
        const char *name;
        std::function<void(const QString &)> make;
        int number;
    } cases[] = {
        {"plain text",
         [](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("ln,fn\nSmith,Mary\n");
         },
         Err::NotADatabase},
        {"empty file",
         [](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         Err::NotADatabase},
        {"damaged pages",
         [](const QString &path) {
             makeList(path, 1); // every page in use: the damage hits rows
             RawSqlite(path).exec("PRAGMA wal_checkpoint(TRUNCATE)");
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_GT(file.size(), 8 * 4096);
             file.seek(file.size() / 2);
             file.write(QByteArray(3 * 4096, '\xab'));
         },
         Err::NotADatabase},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const QString path = tmp.path("masterlist.mdb");
        c.make(path);
        const QByteArray before = digest(path);
        const QStringList files = filesIn(tmp.path(""));
        EXPECT_EQ(errorNumber([&] { compactDatabase(path); }), c.number);
        EXPECT_EQ(digest(path), before);
        EXPECT_EQ(filesIn(tmp.path("")), files);
    }
    TempFolder tmp;
    EXPECT_EQ(errorNumber([&] { compactDatabase(tmp.path("none.mdb")); }), Err::FileNotFound);
    EXPECT_EQ(errorNumber([&] { compactDatabase(tmp.path("")); }), Err::InvalidPath);
}

TEST(Compact, RefusesAFileInUse)
{
    // Each holder keeps the file open until it is dropped.
    const struct {
        const char *name;
        std::function<std::shared_ptr<void>(const QString &)> hold;
    } cases[] = {
        {"opened exclusively",
         [](const QString &path) { return std::make_shared<Database>(workspace().openDatabase(path, true)); }},
        {"opened shared", [](const QString &path) { return std::make_shared<Database>(workspace().openDatabase(path)); }},
        {"another program reading a file without a log",
         [](const QString &path) {
             {
                 RawSqlite(path).exec("PRAGMA journal_mode = DELETE");
             }
             auto reader = std::make_shared<RawSqlite>(path);
             reader->exec("BEGIN; SELECT count(*) FROM list;");
             return std::shared_ptr<void>(reader);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const QString path = tmp.path("masterlist.mdb");
        makeThinnedList(path);
        std::shared_ptr<void> holder = c.hold(path);
        const QByteArray before = digest(path);
        EXPECT_EQ(errorNumber([&] { compactDatabase(path); }), Err::FileInUse);
        EXPECT_EQ(digest(path), before);
        holder.reset();
        // Free again: the engine finds every row.
        compactDatabase(path);
        Database database = workspace().openDatabase(path);
        EXPECT_EQ(database.openRecordset("SELECT Count(*) FROM list", RecordsetType::Snapshot).value(0).toInt(), 300);
        database.close();
    }
}

TEST(Compact, ToolSaysHowItWent)
{
    TempFolder tmp;
    const QString good = tmp.path("masterlist.mdb");
    makeThinnedList(good);
    const QString text = tmp.path("notes.mdb");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database");
    }
    const struct {
        QStringList arguments;
        QString home; // the program folder the tool falls back on
        bool held;    // this process has the file open, as the program would
        int exitCode;
        QString start;
    } cases[] = {
        {{good}, {}, false, 0, "Compacted "},
        {{good}, {}, true, 1, "Not compacted: Error 3045: "},
        {{text}, {}, false, 1, "Not compacted: Error 3049: "},
        {{}, tmp.path(""), false, 0, "Compacted "},
        {{}, tmp.path("nothing here"), false, 1, "Not compacted: Error 3024: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString() + " home " + c.home.toStdString());
        Database holder;
        if (c.held)
            holder = workspace().openDatabase(good);
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PROSPECTRA_HOME", c.home.isEmpty() ? tmp.path("unused") : c.home);
        tool.setProcessEnvironment(env);
        tool.start(PROSPECTRA_COMPACT, c.arguments);
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), c.exitCode);
        const QString out = QString::fromUtf8(tool.readAllStandardOutput());
        EXPECT_TRUE(out.startsWith(c.start)) << out.toStdString();
        EXPECT_EQ(out.count('\n'), 1) << out.toStdString();
    }
}

// Started by the program, the tool waits for the program to let go of the file, then starts it again
// with the outcome on its command line.
TEST(Compact, ToolStartsTheProgramAgainWithTheOutcome)
{
    TempFolder tmp;
    const QString good = tmp.path("masterlist.mdb");
    makeThinnedList(good);
    const qint64 sizeBefore = QFileInfo(good).size();
    const QString text = tmp.path("notes.mdb");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database");
    }
    // A stand-in program notes the arguments it was started with.
    const QString program = tmp.path("prospectra");
    {
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\"\nmv \"$0.tmp\" \"$0.started\"\n");
    }
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto startedWith = [&]() -> QStringList {
        QFile started(program + ".started");
        for (int i = 0; i < 200 && !started.exists(); ++i)
            QThread::msleep(50);
        if (!started.open(QIODevice::ReadOnly))
            return {"<not started>"};
        const QStringList args = QString::fromUtf8(started.readAll()).split('\n', Qt::SkipEmptyParts);
        started.remove();
        return args;
    };
    {
        // The program still has the file open for a moment after it starts the tool.
        auto holder = std::make_unique<Database>(workspace().openDatabase(good));
        QProcess tool;
        tool.start(PROSPECTRA_COMPACT, {"--restart", program, good});
        ASSERT_TRUE(tool.waitForStarted());
        QThread::msleep(300);
        holder.reset();
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardOutput().toStdString();
        const QStringList args = startedWith();
        ASSERT_EQ(args.size(), 3) << args.join(' ').toStdString();
        EXPECT_EQ(args[0], "--compacted");
        EXPECT_EQ(args[1].toLongLong(), sizeBefore);
        EXPECT_EQ(args[2].toLongLong(), QFileInfo(good).size());
        EXPECT_LT(QFileInfo(good).size(), sizeBefore);
    }
    {
        QProcess tool;
        tool.start(PROSPECTRA_COMPACT, {"--restart", program, text});
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), 1);
        const QStringList args = startedWith();
        ASSERT_EQ(args.size(), 3) << args.join(' ').toStdString();
        EXPECT_EQ(args[0], "--compact-failed");
        EXPECT_EQ(args[1], "3049");
        EXPECT_FALSE(args[2].isEmpty());
    }
}
