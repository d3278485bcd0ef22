// The print target: the print dialog's PDF is written whole or not at all, at the settings' page and
// resolution, read back by poppler.
#include <printsettings.h>
#include <printtarget.h>

#include <dialogs.h>

#include <pdftools.h>
#include <qtprint.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <scripteddialogs.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class PrintTargetTest : public ScriptedDialogsTest
{
protected:
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files); }

    QTemporaryDir dir;
};

QPageLayout letter()
{
    return QPageLayout(print::pageSizeFor(0), QPageLayout::Portrait, QMarginsF());
}

TEST_F(PrintTargetTest, PagesReachTheChosenPdfOnlyWhenFinished)
{
    const QString pdf = dir.filePath("list.pdf");
    ::umask(022);
    ui::Dialogs::instance().queueFile(pdf);
    std::unique_ptr<print::PrintTarget> target = print::PrintTarget::choose(nullptr, letter(), print::resolutionFor(1));
    ASSERT_TRUE(target);
    {
        QPainter painter;
        ASSERT_TRUE(painter.begin(&target->printer()));
        painter.drawText(QPointF(100, 100), "first");
        target->printer().newPage();
        painter.drawText(QPointF(100, 100), "second");
        painter.end();
    }
    EXPECT_FALSE(entries().contains("list.pdf")); // only the temporary file so far
    ASSERT_TRUE(target->finish());
    EXPECT_EQ(entries(), QStringList{"list.pdf"});
    EXPECT_TRUE(QFileInfo(pdf).permissions() & QFileDevice::ReadOther) << "readable like any new file";
    const PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 2);
    EXPECT_NEAR(info.pageSize.width(), 612, 1);
    EXPECT_NEAR(info.pageSize.height(), 792, 1);
    EXPECT_TRUE(pdfText(pdf, 2, 2).contains("second"));
}

TEST_F(PrintTargetTest, AnAbortedOrDroppedDocumentLeavesNoFileAndKeepsAnOldOne)
{
    const QString pdf = dir.filePath("old.pdf");
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    for (bool explicitAbort : {true, false}) {
        ui::Dialogs::instance().queueFile(pdf);
        std::unique_ptr<print::PrintTarget> target = print::PrintTarget::choose(nullptr, letter(), 150);
        ASSERT_TRUE(target);
        QPainter painter(&target->printer());
        painter.drawText(QPointF(10, 10), "half");
        painter.end();
        if (explicitAbort)
            target->abort();
        target.reset();
        EXPECT_EQ(entries(), QStringList{"old.pdf"}) << explicitAbort;
    }
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("kept"));
}

TEST_F(PrintTargetTest, CancelledDialogGivesNoTarget)
{
    EXPECT_FALSE(print::PrintTarget::choose(nullptr, letter(), 150));
    EXPECT_TRUE(entries().isEmpty());
}

TEST(PrintSettings, ResolutionPaperAndBodySize)
{
    EXPECT_EQ(print::resolutionFor(1), 150);
    EXPECT_EQ(print::resolutionFor(4), 1200);
    EXPECT_EQ(print::pageSizeFor(-1).id(), QPageSize::Letter);
    EXPECT_EQ(print::pageSizeFor(8).id(), QPageSize::A4);    // "A4, 210 x 297 mm"
    EXPECT_EQ(print::pageSizeFor(4).id(), QPageSize::Legal); // "Legal, 8 1/2 x 14 in."
    EXPECT_EQ(print::pageSizeFor(41).id(), QPageSize::Letter); // "User Defined"
    EXPECT_EQ(print::bodyFontSize({}), 10);
    print::PrintSettings chosen;
    chosen.fontSize = 14;
    EXPECT_EQ(print::bodyFontSize(chosen), 14);
}

} // namespace
