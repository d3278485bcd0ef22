// Spreadsheet date serials around the 1900 system's phantom leap day and at the ends of the range.
#include <formats/sheetserial.h>

#include <gtest/gtest.h>

namespace {

TEST(SheetSerial, CountsAsTheSpreadsheetsDo)
{
    struct Case {
        QDateTime when;
        std::optional<double> serial;
    };
    const Case cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), std::nullopt},
        {QDateTime(QDate(1899, 12, 31), QTime(23, 0)), std::nullopt},
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 1.0},
        {QDateTime(QDate(1900, 2, 28), QTime(0, 0)), 59.0},
        {QDateTime(QDate(1900, 3, 1), QTime(0, 0)), 61.0},
        {QDateTime(QDate(2020, 1, 2), QTime(10, 11, 12)), 43832.0 + (10 * 3600 + 11 * 60 + 12) / 86400.0},
        {QDateTime(QDate(9999, 12, 31), QTime(0, 0)), 2958465.0},
        {QDateTime(), std::nullopt},
    };
    for (const Case &c : cases) {
        const auto serial = db::formats::sheetSerial(c.when);
        ASSERT_EQ(serial.has_value(), c.serial.has_value()) << c.when.toString(Qt::ISODate).toStdString();
        if (serial) {
            EXPECT_DOUBLE_EQ(*serial, *c.serial) << c.when.toString(Qt::ISODate).toStdString();
        }
    }
}

} // namespace
