// The program itself, started as a user would, with a program folder made for each case.
#include "masterfixture.h"
#include "runfixture.h"
#include "testfiles.h"

#include <directoryshape.h>
#include <engine.h>
#include <engineerror.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "qtprint.h"

#include <gtest/gtest.h>

namespace {

// An exit code of -1 with empty output stands for a run that never started or never finished.
struct ProgramRun {
    int exitCode = -1;
    QString output; // standard output and error together
};

// An empty templates path makes runProgram point at a folder that does not exist; arguments go
// before the script options.
struct ProgramStart {
    QString templates;     // none when empty
    QStringList arguments; // before the script's
};

// Writes the script to a temporary file, then starts the program with its home, templates and
// offscreen platform set in the environment. Output and errors are merged, and a run that takes
// more than 60 s is killed and returned as the default ProgramRun.
ProgramRun runProgram(const QString &program, const QString &home, const QByteArray &script,
                      const ProgramStart &start = {})
{
    QTemporaryDir scriptDir;
    const QString scriptPath = scriptDir.filePath("steps.scn");
    QFile file(scriptPath);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(script);
    file.close();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PROSPECTRA_HOME", home);
    // Only steps.scn is ever written in the script folder, so "no templates" names a folder that
    // does not exist.
    env.insert("PROSPECTRA_TEMPLATES", start.templates.isEmpty() ? scriptDir.filePath("no templates") : start.templates);
    // Setting the platform to offscreen means the program needs no display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, start.arguments + QStringList{"--script", scriptPath, "--step-timeout", "5"});
    // A run that times out is killed and waited for, so no child process outlives the test.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // A crash counts as a failure here, separately from whatever exit code follows.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// Opens the file with the engine in this process and returns the engine's own error description,
// or <opened> when the open succeeds. This lets the expected message be whatever the engine
// reports for that file.
QString openError(const QString &path)
{
    try {
        db::Engine::instance().defaultWorkspace().openDatabase(path);
    } catch (const db::EngineError &e) {
        return e.description();
    }
    return QStringLiteral("<opened>");
}

// Answers Yes to Tools > Compact/Repair Database; the program is to end long before the pause is over.
ProgramRun compactRepair(const QString &program, const QString &home)
{
    // The 20000 pause is far longer than the program should live after the Yes.
    return runProgram(program, home,
                      "answer Yes\n"
                      "menu GetNumbers \"Tools>Compact/Repair Database\"\n"
                      "wait 20000\n");
}

} // namespace

TEST(StartUp, MasterDatabaseThatCannotBeOpenedEndsTheProgram)
{
    const struct {
        const char *what;
        const char *file;     // a file put in the program folder
        QByteArray content;
    } cases[] = {
        {"missing", "prefs.ini", " 0 \r\n"}, // a folder in use is not seeded again
        {"not a database", "masterlist.mdb", "These are not the bytes of a database file.\n"},
    };
    for (const auto &c : cases) {
        QTemporaryDir home;
        writeTestFile(home.filePath(c.file), c.content);
        const QString error = openError(home.filePath("masterlist.mdb"));
        // This checks the precondition that the engine really fails on this file.
        ASSERT_NE(error, "<opened>") << c.what;
        const ProgramRun run = runProgram(PROSPECTRA_BIN, home.path(), "expect GetNumbers visible true\n");
        EXPECT_EQ(run.exitCode, 1) << c.what;
        // The program shows the engine's error, answered OK, then exits with 1 before running step
        // 1 of the script.
        EXPECT_TRUE(run.output.contains("message: " + error + " -> OK"))
            << c.what << "\n" << run.output.toStdString();
        EXPECT_FALSE(run.output.contains("step 1:")) << c.what;
    }
}

TEST(StartUp, CompactEndsTheProgramEvenWithoutTheCompactProgram)
{
    // A copy of the program in a folder of its own has no compact program beside it.
    QTemporaryDir bin;
    // A copy in an empty folder has nothing beside it that could be started as the compact
    // program.
    const QString program = bin.filePath("prospectra");
    ASSERT_TRUE(QFile::copy(PROSPECTRA_BIN, program));
    QTemporaryDir home;
    MasterFixture::create(home.filePath("masterlist.mdb"));
    const ProgramRun run = compactRepair(program, home.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains("message: This will close prospectra, and could take several minutes.  "
                                    "Are you sure you want to continue? -> Yes"))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("The program ended before the script finished."))
        << run.output.toStdString();
}

TEST(StartUp, QuitDuringARetrievalEndsTheProgramWithWholePagesAndTheRowResumable)
{
    // Short suffixes (two pages, fifteen listings), each page a little slow, so the run is caught midway.
    const QByteArray shape = "2/5";
    // runProgram copies this process's environment, so these variables reach the child; they are
    // removed right after so later tests do not inherit them.
    qputenv("PROSPECTRA_SIMULATOR_SHAPE", shape);
    qputenv("PROSPECTRA_SIMULATOR_DELAY", "20");
    QTemporaryDir home;
    const QString masterPath = home.filePath("masterlist.mdb");
    MasterFixture::create(masterPath);
    allowEmptyTexts(masterPath);
    // File > Quit closes the window as its title bar's button does. The program must end by itself,
    // long before the script's last pause is over.
    const ProgramRun run = runProgram(PROSPECTRA_BIN, home.path(),
                                      "click GetNumbers/Option1(1)\n"
                                      "click GetNumbers/cmdGetPhonNumbers\n"
                                      "wait 1500\n"
                                      "menu GetNumbers \"File>Quit\"\n"
                                      "wait 40000\n");
    qunsetenv("PROSPECTRA_SIMULATOR_SHAPE");
    qunsetenv("PROSPECTRA_SIMULATOR_DELAY");
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("The program ended before the script finished."))
        << run.output.toStdString();
    // Quitting during the retrieval shows no message.
    EXPECT_FALSE(run.output.contains("message:")) << run.output.toStdString();

    // Every page stored once, up to the place the first prefix row keeps; the row is not done.
    const QStringList place =
        MasterFixture::scalar(masterPath, "SELECT XX & '/' & page FROM prefixlist WHERE pre = '123'")
            .toString()
            .split('/');
    ASSERT_EQ(place.size(), 2);
    const simulator::DirectoryData site(*simulator::DirectoryShape::parse(QString::fromLatin1(shape)));
    // The expected count is the number of listings the simulated site holds for 555 and 123 up to
    // that place; the page part is trimmed before conversion.
    const int expected = listingsUpTo(site, "555", "123", place[0].toInt(), place[1].trimmed().toInt());
    // A count of 0 would mean the quit came before any page was stored, so the check on whole
    // pages would prove nothing.
    ASSERT_GT(expected, 0) << "the run was closed before it stored a page";
    const QString stored = "SELECT Count(*) FROM phonebook WHERE ac = '555'";
    EXPECT_EQ(MasterFixture::scalar(masterPath, stored).toInt(), expected);
    EXPECT_EQ(MasterFixture::scalar(masterPath, "SELECT Count(*) FROM prefixlist WHERE done").toInt(), 0);
}

TEST(StartUp, CompactHandsTheMasterDatabaseToTheCompactProgramToStartTheProgramAgain)
{
    // A stand-in compact program beside a copy of the program notes what it was asked.
    QTemporaryDir bin;
    const QString program = bin.filePath("prospectra");
    ASSERT_TRUE(QFile::copy(PROSPECTRA_BIN, program));
    writeTestFile(bin.filePath("prospectra-compact"), "#!/bin/sh\n"
                                                      "printf '%s\\n' \"$@\" > \"$PROSPECTRA_HOME/asked.tmp\"\n"
                                                      "mv \"$PROSPECTRA_HOME/asked.tmp\" \"$PROSPECTRA_HOME/asked.txt\"\n");
    QFile::setPermissions(bin.filePath("prospectra-compact"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QTemporaryDir home;
    MasterFixture::create(home.filePath("masterlist.mdb"));
    const ProgramRun run = compactRepair(program, home.path());
    EXPECT_TRUE(run.output.contains("The program ended before the script finished.")) << run.output.toStdString();

    QFile asked(home.filePath("asked.txt"));
    // Waits up to 200 × 50 ms = 10 s, because the compact program may still be running after the
    // main program has ended.
    for (int i = 0; i < 200 && !asked.exists(); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly)) << "the compact program was not started";
    // Expected arguments, in order: --restart, the path of the program copy, and the path of the
    // master database.
    EXPECT_EQ(QString::fromUtf8(asked.readAll()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"--restart", program, home.filePath("masterlist.mdb")}));
}

TEST(StartUp, TheOutcomeOfACompactIsToldWhenTheProgramStartsAgain)
{
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{"--compacted", "3145728", "1048576"},
         "Compact/Repair finished: the master database was 3,072 KB and is now 1,024 KB."},
        {{"--compact-failed", "3049", "Unrecognized database format 'x.mdb'."},
         "Compact/Repair failed; the master database was left as it was.  Error 3049: Unrecognized database "
         "format 'x.mdb'."},
    };
    for (const auto &c : cases) {
        QTemporaryDir home;
        MasterFixture::create(home.filePath("masterlist.mdb"));
        const ProgramRun run = runProgram(PROSPECTRA_BIN, home.path(),
                                          "expect-message \"" + c.message.toUtf8() + "\"\n"
                                          "expect GetNumbers/Label3 text RecCount:3\n",
                                          {{}, c.arguments});
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    }
    // A malformed outcome is refused like any unknown argument.
    QTemporaryDir home;
    // "lots" is not a size, so the argument is refused with exit code 2 and the script never runs.
    const ProgramRun run = runProgram(PROSPECTRA_BIN, home.path(), "", {{}, {"--compacted", "lots"}});
    EXPECT_EQ(run.exitCode, 2) << run.output.toStdString();
}

TEST(StartUp, AFolderLeftHalfSeededIsCompletedAndKeepsItsFiles)
{
    // What a first start killed while copying leaves: some files, no master database.
    QTemporaryDir home;
    // A file already in the folder must survive the seeding unchanged.
    writeTestFile(home.filePath("welcome.txt"), "mine");
    const ProgramRun run = runProgram(PROSPECTRA_BIN, home.path(),
                                      "expect GetNumbers/Combo1 text phonebook\n"
                                      "expect GetNumbers/Label3 text RecCount:0\n"
                                      "sql masterlist.mdb \"SELECT IIf(Count(*) > 0, 'filled', 'empty') FROM USA\" filled\n",
                                      {PROSPECTRA_TEMPLATES_DIR, {}});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(readTestFile(home.filePath("welcome.txt")), "mine");
    EXPECT_TRUE(QFile::exists(home.filePath("labels.mdb")));
}
