// The program itself, started as a user would, with a program folder made for each case.
#include "masterfixture.h"
#include "testfiles.h"

#include <engine.h>
#include <engineerror.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "qtprint.h"

#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString output; // standard output and error together
};

ProgramRun runProgram(const QString &program, const QString &home, const QByteArray &script)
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
    env.insert("PROSPECTRA_TEMPLATES", scriptDir.filePath("no templates"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {"--script", scriptPath, "--step-timeout", "5"});
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

QString openError(const QString &path)
{
    try {
        db::Engine::instance().defaultWorkspace().openDatabase(path);
    } catch (const db::EngineError &e) {
        return e.description();
    }
    return QStringLiteral("<opened>");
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
        ASSERT_NE(error, "<opened>") << c.what;
        const ProgramRun run = runProgram(PROSPECTRA_BIN, home.path(), "expect GetNumbers visible true\n");
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_TRUE(run.output.contains("message: " + error + " -> OK"))
            << c.what << "\n" << run.output.toStdString();
        EXPECT_FALSE(run.output.contains("step 1:")) << c.what;
    }
}

TEST(StartUp, CompactEndsTheProgramEvenWithoutTheCompactProgram)
{
    // A copy of the program in a folder of its own has no compact program beside it.
    QTemporaryDir bin;
    const QString program = bin.filePath("prospectra");
    ASSERT_TRUE(QFile::copy(PROSPECTRA_BIN, program));
    QTemporaryDir home;
    MasterFixture::create(home.filePath("masterlist.mdb"));
    const ProgramRun run = runProgram(program, home.path(),
                               "answer Yes\n"
                               "menu GetNumbers \"Tools>Compact/Repair Database\"\n"
                               "wait 20000\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains("message: This will close prospectra, and could take several minutes.  "
                                    "Are you sure you want to continue? -> Yes"))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("The program ended before the script finished."))
        << run.output.toStdString();
}
