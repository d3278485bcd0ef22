// The files of a new external table appear together when committed and not at all otherwise.
#include "testutil.h"

#include <engineerror.h>
#include <formats/backgroundwriter.h>
#include <formats/stagedfiles.h>

#include <QBuffer>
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

// Rows go out in pieces of every size, to two files in turn, far past the blocks the writing thread takes.
TEST(StagedFiles, ManyPiecesArriveWholeAndInOrder)
{
    QTemporaryDir dir;
    const QStringList paths = {dir.filePath("big.dbf"), dir.filePath("big.dbt")};
    QByteArray expected[2];
    {
        StagedFiles files(paths, "big");
        for (int piece = 0; expected[0].size() < 5'000'000; ++piece) {
            const int i = piece % 3 == 0 ? 1 : 0;
            const QByteArray bytes = QByteArray::number(piece).repeated(1 + piece % 997);
            files.write(i, bytes);
            expected[i] += bytes;
        }
        files.file(0).seek(0); // everything written so far is in the file before it is patched
        files.write(0, "PATCH");
        expected[0].replace(0, 5, "PATCH");
        files.commit();
    }
    EXPECT_TRUE(contents(paths[0]) == expected[0]);
    EXPECT_TRUE(contents(paths[1]) == expected[1]);
}

TEST(BackgroundWriter, AFailedWriteIsReportedAndStopsTheRest)
{
    QFile full("/dev/full");
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QBuffer fine;
    fine.open(QIODevice::WriteOnly);
    db::formats::BackgroundWriter writer;
    writer.write(fine, QByteArray("kept"));
    for (int i = 0; i < 20; ++i) // more than may wait: must not block once the first has failed
        writer.write(full, QByteArray(4096, 'x'));
    EXPECT_EQ(writer.drain(), &full);
    EXPECT_EQ(writer.failed(), &full);
    EXPECT_EQ(fine.data(), "kept");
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
