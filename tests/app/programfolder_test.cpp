/*
 * Tests how ProgramFolder finds its folder and fills it from a templates folder. `locate` prefers
 * PROSPECTRA_HOME, then "prospectra" under XDG_DATA_HOME, then the home folder's
 * .local/share/prospectra, and treats empty variables as unset. `seed` copies across only the
 * template files the folder lacks, including files in subfolders, and makes the copies
 * owner-writable. It reports false when a file can't be placed or the templates are missing, but
 * still places the rest and creates the folder. `Environment` changes variables for one test and
 * restores them when it is destroyed. The `Seeding` fixture gives each test a fresh templates
 * folder and a fresh homes folder.
 */
#include "programfolder.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "qtprint.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

// Sets or clears environment variables for one test and puts them back.
class Environment
{
public:
    // A null QString unsets the variable, and any other value, including an empty one, is set
    // through the local 8-bit encoding.
    void set(const char *name, const QString &value)
    {
        remember(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    // Restores each remembered variable: one that was unset before is unset again, and the others
    // get their saved bytes back.
    ~Environment()
    {
        for (const auto &[name, value] : m_saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

private:
    void remember(const char *name)
    {
        for (const auto &saved : m_saved) {
            if (saved.first == name)
                return;
        }
        // An unset variable is recorded as a null array so that the destructor unsets it instead
        // of leaving it set to empty.
        m_saved.append({name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
    }
    QList<std::pair<const char *, QByteArray>> m_saved;
};

class Seeding : public ::testing::Test
{
protected:
    // Three template files, one of them in a subfolder. The master database is made
    // owner-read-only so the tests can check that seeding makes its copy writable.
    void SetUp() override
    {
        writeTestFile(templates.filePath("masterlist.mdb"), "master");
        writeTestFile(templates.filePath("welcome.txt"), "news");
        writeTestFile(templates.filePath("labels/label1.bmp"), "picture");
        QFile::setPermissions(templates.filePath("masterlist.mdb"), QFile::ReadOwner);
    }
    QTemporaryDir templates;
    QTemporaryDir homes;
};

} // namespace

TEST(ProgramFolder, LocatedFromTheEnvironment)
{
    const struct {
        const char *home;
        const char *data;
        QString folder;
    } cases[] = {
        {"/tmp/p home", "/tmp/data", "/tmp/p home"},
        {nullptr, "/tmp/data", "/tmp/data/prospectra"},
        {nullptr, nullptr, QDir::homePath() + "/.local/share/prospectra"},
        {"", "", QDir::homePath() + "/.local/share/prospectra"},
    };
    for (const auto &c : cases) {
        // A new Environment for each case puts both variables back before the next case sets them.
        Environment env;
        env.set("PROSPECTRA_HOME", c.home ? QString::fromLatin1(c.home) : QString());
        env.set("XDG_DATA_HOME", c.data ? QString::fromLatin1(c.data) : QString());
        EXPECT_EQ(ProgramFolder::locate().path(), c.folder) << (c.home ? c.home : "(unset)");
    }
    EXPECT_EQ(ProgramFolder("/a/b").filePath("prefs.ini"), "/a/b/prefs.ini");
}

TEST(ProgramFolder, TemplatesFolderCanBeOverridden)
{
    Environment env;
    env.set("PROSPECTRA_TEMPLATES", "/opt/templates/");
    // The trailing slash of the override is removed.
    EXPECT_EQ(ProgramFolder::templatesFolder(), "/opt/templates");
    env.set("PROSPECTRA_TEMPLATES", QString());
    EXPECT_TRUE(ProgramFolder::templatesFolder().endsWith("/share/prospectra"));
}

TEST_F(Seeding, MissingOrEmptyFolderGetsEveryTemplateFile)
{
    // "missing/deeper" needs two folder levels created, and "empty" is an existing folder with
    // nothing in it.
    for (const QString &name : {QStringLiteral("missing/deeper"), QStringLiteral("empty")}) {
        const ProgramFolder folder(homes.filePath(name));
        if (name == "empty")
            QDir().mkpath(folder.path());
        ASSERT_TRUE(folder.seed(templates.path())) << name.toStdString();
        EXPECT_EQ(readTestFile(folder.filePath("masterlist.mdb")), "master");
        EXPECT_EQ(readTestFile(folder.filePath("welcome.txt")), "news");
        EXPECT_EQ(readTestFile(folder.filePath("labels/label1.bmp")), "picture");
        // A read-only template becomes a file the program can write.
        EXPECT_TRUE(QFile::permissions(folder.filePath("masterlist.mdb")) & QFile::WriteOwner);
    }
}

TEST_F(Seeding, TemplatesNamedRelativeToTheWorkingFolder)
{
    const QString working = QDir::currentPath();
    // From the labels subfolder, ".." names the templates root, so `seed` must resolve a relative
    // path against the working folder. The working folder is restored before the copied files are
    // checked.
    ASSERT_TRUE(QDir::setCurrent(templates.path() + "/labels"));
    const ProgramFolder folder(homes.filePath("relative"));
    EXPECT_TRUE(folder.seed(".."));
    QDir::setCurrent(working);
    EXPECT_EQ(readTestFile(folder.filePath("masterlist.mdb")), "master");
    EXPECT_EQ(readTestFile(folder.filePath("labels/label1.bmp")), "picture");
}

TEST_F(Seeding, FolderGetsOnlyTheFilesItLacks)
{
    // What a start killed half-way through seeding leaves: some files, the master database missing.
    const ProgramFolder folder(homes.filePath("used"));
    // A file already present keeps its own content, and `seed` adds only the files that are
    // missing.
    writeTestFile(folder.filePath("welcome.txt"), "mine");
    ASSERT_TRUE(folder.seed(templates.path()));
    EXPECT_EQ(readTestFile(folder.filePath("welcome.txt")), "mine");
    EXPECT_EQ(readTestFile(folder.filePath("masterlist.mdb")), "master");
    EXPECT_EQ(readTestFile(folder.filePath("labels/label1.bmp")), "picture");

    // A complete folder is left as it is, a changed file included.
    writeTestFile(folder.filePath("masterlist.mdb"), "my lists");
    ASSERT_TRUE(folder.seed(templates.path()));
    EXPECT_EQ(readTestFile(folder.filePath("masterlist.mdb")), "my lists");
}

TEST_F(Seeding, NothingIsLeftBesideTheFolder)
{
    for (const QString &name : {QStringLiteral("fresh"), QStringLiteral("partly")}) {
        const ProgramFolder folder(homes.filePath(name));
        if (name == "partly")
            writeTestFile(folder.filePath("welcome.txt"), "news");
        ASSERT_TRUE(folder.seed(templates.path())) << name.toStdString();
    }
    // Hidden entries are listed as well, so any temporary file or folder left beside the seeded
    // folders would make this list longer.
    EXPECT_EQ(QDir(homes.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"fresh", "partly"}));
    EXPECT_EQ(QDir(homes.filePath("fresh")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"labels", "masterlist.mdb", "welcome.txt"}));
}

TEST_F(Seeding, AFileThatCannotBePlacedIsReportedAndTheOthersArePlaced)
{
    const ProgramFolder folder(homes.filePath("blocked"));
    // A file where the template's folder should be.
    writeTestFile(folder.filePath("labels"), "not a folder");
    EXPECT_FALSE(folder.seed(templates.path()));
    EXPECT_EQ(readTestFile(folder.filePath("masterlist.mdb")), "master");
    EXPECT_EQ(readTestFile(folder.filePath("welcome.txt")), "news");
    EXPECT_EQ(readTestFile(folder.filePath("labels")), "not a folder");

    // Once the way is clear the next start adds what is still missing.
    QFile::remove(folder.filePath("labels"));
    EXPECT_TRUE(folder.seed(templates.path()));
    EXPECT_EQ(readTestFile(folder.filePath("labels/label1.bmp")), "picture");
}

TEST_F(Seeding, MissingTemplatesLeaveAnEmptyFolder)
{
    const ProgramFolder folder(homes.filePath("new"));
    // Templates that don't exist make `seed` return false, but the target folder is created
    // anyway.
    EXPECT_FALSE(folder.seed(homes.filePath("no templates")));
    EXPECT_TRUE(QDir(folder.path()).exists());
}
