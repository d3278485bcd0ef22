// The label stock file read through the engine: the shipped rows as the picker lists them, and files
// that are missing, lack the table or hold counts no sheet can have.
#include <labelstockreader.h>

#include <database.h>
#include <engine.h>
#include <labelstock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Tests print::readLabelStocks, which returns a LabelStockList holding either the stocks or an
// error text. The file it reads is the labels.mdb that schema::createLabelDatabase writes;
// shipped() writes it into the temporary folder and returns its path. The shipped rows must come
// back in table order with their measures and picker text. A missing file, a database without the
// table, and a text file each give an error and no stocks. Counts out of range are read as they
// are or as zero, and stockLengthText formats inches to four decimals.
class LabelStockReaderTest : public ::testing::Test
{
protected:
    QString shipped()
    {
        const QString path = dir.filePath("labels.mdb");
        schema::createLabelDatabase(path);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(LabelStockReaderTest, ReadsTheShippedRowsInTableOrder)
{
    // The error text is streamed into the failure message so a bad read shows its reason.
    const print::LabelStockList read = print::readLabelStocks(shipped());
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    const QList<schema::LabelStock> &expected = schema::labelStocks();
    ASSERT_EQ(read.stocks.size(), expected.size());
    const schema::LabelStock &ltr30 = read.stocks.first();
    // The picker text joins the description, product number and labels per sheet.
    EXPECT_EQ(print::stockPickerText(ltr30), "Address Labels 1\" x 2-5/8\" Laser/Ink Jet LTR-30 30 per sheet");
    EXPECT_EQ(ltr30.pictureId, "LA30");
    EXPECT_EQ(ltr30.pageDescription, expected.first().pageDescription);
    EXPECT_DOUBLE_EQ(ltr30.sideMargin, 0.1875);
    EXPECT_DOUBLE_EQ(ltr30.topMargin, 0.5);
    EXPECT_DOUBLE_EQ(ltr30.width, 2.625);
    EXPECT_DOUBLE_EQ(ltr30.horizontalPitch, 2.75);
    EXPECT_DOUBLE_EQ(ltr30.pageHeight, 11);
    EXPECT_EQ(ltr30.numberAcross, 3);
    EXPECT_EQ(ltr30.numberDown, 10);
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(read.stocks[i].productNumber, expected[i].productNumber) << i;
}

TEST_F(LabelStockReaderTest, FilesWithoutUsableRowsSayWhy)
{
    const QString missing = dir.filePath("gone.mdb");
    const QString empty = dir.filePath("empty.mdb");
    // Creates a real database that has none of the stock tables.
    db::Engine::instance().defaultWorkspace().createDatabase(empty).close();
    const QString text = dir.filePath("text.mdb");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A text file given an .mdb name, so it is the content, not the name, that must fail.
    file.write("desc,width\nnot a database\n");
    file.close();
    for (const QString &path : {missing, empty, text}) {
        const print::LabelStockList read = print::readLabelStocks(path);
        EXPECT_FALSE(read.error.isEmpty()) << path.toStdString();
        EXPECT_TRUE(read.stocks.isEmpty()) << path.toStdString();
    }
    // The error names the path it could not open.
    EXPECT_TRUE(print::readLabelStocks(missing).error.contains(missing));
    EXPECT_FALSE(QFile::exists(missing)); // reading never makes the file
}

TEST_F(LabelStockReaderTest, CountsAndLengthsNoSheetCanHaveReadAsZeroOrAsTheyAre)
{
    const QString path = shipped();
    struct Case {
        const char *across;
        const char *width;
        int expectedAcross;
        double expectedWidth;
    };
    const Case cases[] = {
        {"Null", "Null", 0, 0},
        {"-3", "-2.5", -3, -2.5},  // kept: printing refuses them with its own message
        {"30000", "30000", 30000, 30000},
        {"1e12", "1e300", 0, 1e300}, // beyond a 16-bit count
    };
    db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(path);
    for (const Case &c : cases) {
        // The same across value is also written to NumberDown, so both counts are checked against
        // expectedAcross.
        database.execute(QStringLiteral("UPDATE [labels detailed desc] SET NumberAcross = %1, Width = %2, "
                                        "NumberDown = %1 WHERE ProductNumber = 'LTR-30'")
                             .arg(QLatin1String(c.across), QLatin1String(c.width)));
        // The file is read again after each update, and every case must read without error.
        const print::LabelStockList read = print::readLabelStocks(path);
        ASSERT_TRUE(read.error.isEmpty()) << c.across << ": " << read.error.toStdString();
        EXPECT_EQ(read.stocks.first().numberAcross, c.expectedAcross) << c.across;
        EXPECT_EQ(read.stocks.first().numberDown, c.expectedAcross) << c.across;
        EXPECT_DOUBLE_EQ(read.stocks.first().width, c.expectedWidth) << c.width;
        // Changing one row's values never drops or adds rows.
        EXPECT_EQ(read.stocks.size(), schema::labelStocks().size());
    }
}

TEST(LabelStockText, InchesToFourDecimals)
{
    const std::pair<double, const char *> cases[] = {
        {0.1875, "0.1875"}, {1, "1.0000"}, {2.0 / 3, "0.6667"}, {0, "0.0000"}, {-0.0625, "-0.0625"}};
    for (const auto &[inches, text] : cases)
        EXPECT_EQ(print::stockLengthText(inches), text) << inches;
}

} // namespace
