/*
 * Reads the label stock table into LabelStock values and gives each stock its picker and box text.
 * stockOf turns one row into a stock column by column. Lengths and counts pass through checks that
 * turn unusable values into 0, so only engine errors reach the caller, as the list's error text.
 */
#include "labelstockreader.h"

#include <celltext.h>
#include <database.h>
#include <engine.h>
#include <engineerror.h>

#include <QFileInfo>

#include <cmath>
#include <limits>

namespace print {

namespace {

double lengthOf(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A value that does not convert, or converts to NaN or infinity, reads as 0, so a Null length
    // is 0.
    return ok && std::isfinite(number) ? number : 0;
}

// The classic stock kept its counts in 16-bit integers.
int countOf(const QVariant &value)
{
    const double number = lengthOf(value);
    // Only whole numbers up to 32767 in size pass: 3 stays 3, while 2.5 and 40000 both give 0.
    if (number != std::trunc(number) || std::abs(number) > std::numeric_limits<qint16>::max())
        return 0;
    return int(number);
}

schema::LabelStock stockOf(const db::Recordset &row)
{
    schema::LabelStock stock;
    stock.desc = ui::cellText(row.value(QStringLiteral("desc")));
    stock.productCategory = ui::cellText(row.value(QStringLiteral("ProductCategory")));
    stock.productNumber = ui::cellText(row.value(QStringLiteral("ProductNumber")));
    stock.productType = ui::cellText(row.value(QStringLiteral("ProductType")));
    stock.pictureId = ui::cellText(row.value(QStringLiteral("picture id")));
    stock.pageDescription = ui::cellText(row.value(QStringLiteral("PageDescription")));
    stock.pageWidth = lengthOf(row.value(QStringLiteral("PageWidth")));
    stock.pageHeight = lengthOf(row.value(QStringLiteral("PageHeight")));
    stock.topMargin = lengthOf(row.value(QStringLiteral("PageTopMargin")));
    stock.sideMargin = lengthOf(row.value(QStringLiteral("PageSideMargin")));
    stock.width = lengthOf(row.value(QStringLiteral("Width")));
    stock.height = lengthOf(row.value(QStringLiteral("Height")));
    stock.verticalPitch = lengthOf(row.value(QStringLiteral("VerticalPitch")));
    stock.horizontalPitch = lengthOf(row.value(QStringLiteral("HorizontalPitch")));
    stock.numberAcross = countOf(row.value(QStringLiteral("NumberAcross")));
    stock.numberDown = countOf(row.value(QStringLiteral("NumberDown")));
    return stock;
}

} // namespace

LabelStockList readLabelStocks(const QString &path)
{
    LabelStockList list;
    // Opening a missing file would make an empty database in its place.
    if (!QFileInfo(path).isFile()) {
        list.error = QStringLiteral("The label style file %1 is missing.").arg(path);
        return list;
    }
    try {
        db::Database database = db::Engine::instance().defaultWorkspace().openDatabase(path, false, true);
        db::Recordset rows = database.openRecordset(schema::LabelStockTable, db::RecordsetType::ForwardOnly);
        // Reading stops at MaxLabelStocks rows even when the table holds more.
        for (; !rows.eof() && list.stocks.size() < MaxLabelStocks; rows.moveNext())
            list.stocks << stockOf(rows);
    } catch (const db::EngineError &error) {
        // Stocks read before the error are dropped, so a list with an error text holds no stocks.
        list.stocks.clear();
        list.error = error.description();
    }
    return list;
}

QString stockPickerText(const schema::LabelStock &stock)
{
    // Empty parts keep their blank, so an empty category gives two blanks between desc and number.
    return QStringList{stock.desc, stock.productCategory, stock.productNumber, stock.productType}.join(QLatin1Char(' '));
}

QString stockLengthText(double inches)
{
    // Always 4 decimals: 1 gives "1.0000".
    return QString::number(inches, 'f', 4);
}

} // namespace print
