// The files of a new external table appear together when committed and not at all otherwise.
#include "testutil.h"

#include <engineerror.h>
#include <formats/stagedfiles.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using db::formats::StagedFiles;

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

TEST(StagedFiles, AppearTogetherOnlyWhenCommitted)
{
    QTemporaryDir dir;
    const QStringList paths = {dir.filePath("list.dbf"), dir.filePath("list.dbt")};
    {
        StagedFiles files(paths, "list");
        files.write(0, "header ");
        files.write(1, "memo");
        files.file(0).seek(0);
        files.write(0, "HEADER");
        EXPECT_TRUE(QDir(dir.path()).entryList({"list.*"}, QDir::Files).isEmpty());
        files.commit();
    }
    EXPECT_EQ(contents(paths[0]), "HEADER ");
    EXPECT_EQ(contents(paths[1]), "memo");

    const QStringList other = {dir.filePath("other.dbf"), dir.filePath("other.dbt")};
    {
        StagedFiles abandoned(other, "other");
        abandoned.write(0, "rows");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"list.dbf", "list.dbt"}));
}

TEST(StagedFiles, RefusesATakenNameOrABadFolder)
{
    QTemporaryDir dir;
    QFile memo(dir.filePath("list.fpt"));
    ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
    memo.write("theirs");
    memo.close();
    EXPECT_EQ(errorNumber([&] { StagedFiles({dir.filePath("list.dbf"), memo.fileName()}, "list"); }),
              db::Err::TableExists);
    EXPECT_EQ(contents(memo.fileName()), "theirs");
    EXPECT_FALSE(QFile::exists(dir.filePath("list.dbf")));

    for (const QString &folder : {QString(), QStringLiteral("relative"), dir.filePath("absent"), memo.fileName()})
        EXPECT_EQ(errorNumber([&] { db::formats::requireTargetFolder(folder); }), db::Err::InvalidPath) << folder.toStdString();
    db::formats::requireTargetFolder(dir.path());
}

} // namespace
