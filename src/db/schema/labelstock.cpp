/*
 * Builds the catalogue of label sheets from a static table of sheet layouts and can write it into
 * a new database file. Each table row gives its lengths in its own unit, and stockOf scales them
 * to inches. labelStocks() does that conversion once, on first use, and hands out the same list
 * after that. createLabelDatabase creates the file, defines one table from StockColumns, then adds
 * one record per stock, pairing each value from rowOf with the column at the same position.
 */
#include "labelstock.h"

#include "engine.h"

#include <QFile>

namespace schema {

namespace {

using db::FieldType;

// Millimetres per inch; Page, Sheet and stockOf all convert through it.
const double MmPerInch = 25.4;

// A page size held in inches, so stockOf copies it without conversion; A4 gives about 8.27 by
// 11.69.
struct Page {
    const char *description;
    double width; // inches
    double height;
};
const Page Letter{"US Letter 8-1/2\" x 11\"", 8.5, 11.0};
const Page A4{"A4 210 x 297 mm", 210 / MmPerInch, 297 / MmPerInch};

// One row of the sheet table, its lengths in the sheet's own unit (inches or millimetres).
struct Sheet {
    const char *desc;
    const char *number;
    const char *picture;
    const Page *page;
    // In (1.0) for inch rows and Mm (1/25.4) for millimetre rows; multiplying by it yields inches,
    // so A4-21's 63.5 width becomes 2.5.
    double unit; // inches per unit of the lengths below
    // A pitch runs from the start of one label to the start of the next, so the gap is pitch minus
    // size: LTR-30 has 2.75 - 2.625 = 0.125 in between columns.
    double top, side, width, height, vpitch, hpitch;
    int across, down;
};

// Published geometry of widely used generic sheet layouts.
const double In = 1.0;
const double Mm = 1 / MmPerInch;
// Fields run desc, number, picture, page, unit, top, side, width, height, vpitch, hpitch, across,
// down, and labelStocks() keeps this row order.
const Sheet Sheets[] = {
    {"Address Labels 1\" x 2-5/8\"", "LTR-30", "LA30", &Letter, In, 0.5, 0.1875, 2.625, 1.0, 1.0, 2.75, 3, 10},
    {"Address Labels 1\" x 4\"", "LTR-20", "LA20", &Letter, In, 0.5, 0.15625, 4.0, 1.0, 1.0, 4.1875, 2, 10},
    {"Address Labels 1-1/3\" x 4\"", "LTR-14", "LA14", &Letter, In, 5.0 / 6, 0.15625, 4.0, 4.0 / 3, 4.0 / 3, 4.1875, 2, 7},
    {"Return Address Labels 1/2\" x 1-3/4\"", "LTR-80", "LR80", &Letter, In, 0.5, 0.28125, 1.75, 0.5, 0.5, 2.0625, 4, 20},
    {"Return Address Labels 2/3\" x 1-3/4\"", "LTR-60", "LR60", &Letter, In, 0.5, 0.28125, 1.75, 2.0 / 3, 2.0 / 3, 2.0625, 4, 15},
    {"Shipping Labels 2\" x 4\"", "LTR-10", "LS10", &Letter, In, 0.5, 0.15625, 4.0, 2.0, 2.0, 4.1875, 2, 5},
    {"Shipping Labels 3-1/3\" x 4\"", "LTR-6", "LS06", &Letter, In, 0.5, 0.15625, 4.0, 10.0 / 3, 10.0 / 3, 4.1875, 2, 3},
    {"Shipping Labels 3-1/2\" x 5\"", "LTR-4", "LS04", &Letter, In, 0.5, 0.5, 3.5, 5.0, 5.0, 4.0, 2, 2},
    {"Shipping Labels 5-1/2\" x 8-1/2\"", "LTR-2", "LS02", &Letter, In, 0.0, 0.0, 8.5, 5.5, 5.5, 8.5, 1, 2},
    {"Full Sheet Label 8-1/2\" x 11\"", "LTR-1", "LP01", &Letter, In, 0.0, 0.0, 8.5, 11.0, 11.0, 8.5, 1, 1},
    {"File Folder Labels 2/3\" x 3-7/16\"", "LTR-30F", "LF30", &Letter, In, 0.5, 0.53125, 3.4375, 2.0 / 3, 2.0 / 3, 4.0, 2, 15},
    {"Name Badge Labels 2-1/3\" x 3-3/8\"", "LTR-8B", "LB08", &Letter, In, 0.59375, 0.6875, 3.375, 7.0 / 3, 2.5, 3.75, 2, 4},
    {"Name Badge Labels 3\" x 4\"", "LTR-6B", "LB06", &Letter, In, 1.0, 0.25, 4.0, 3.0, 3.0, 4.0, 2, 3},
    {"Name Badges / Business Cards 2\" x 3-1/2\"", "LTR-10B", "LB10", &Letter, In, 0.5, 0.75, 3.5, 2.0, 2.0, 3.5, 2, 5},
    {"Address Labels 63.5 x 38.1 mm", "A4-21", "AA21", &A4, Mm, 15.15, 7.25, 63.5, 38.1, 38.1, 66.04, 3, 7},
    {"Address Labels 63.5 x 33.9 mm", "A4-24", "AA24", &A4, Mm, 12.9, 7.25, 63.5, 33.9, 33.9, 66.04, 3, 8},
    {"Address Labels 99.1 x 38.1 mm", "A4-14", "AA14", &A4, Mm, 15.15, 4.65, 99.1, 38.1, 38.1, 101.6, 2, 7},
    {"Address Labels 99.1 x 33.9 mm", "A4-16", "AA16", &A4, Mm, 12.9, 4.65, 99.1, 33.9, 33.9, 101.6, 2, 8},
    {"Return Address Labels 38.1 x 21.2 mm", "A4-65", "AR65", &A4, Mm, 10.7, 4.75, 38.1, 21.2, 21.2, 40.6, 5, 13},
    {"Shipping Labels 99.1 x 67.7 mm", "A4-8", "AS08", &A4, Mm, 13.1, 4.65, 99.1, 67.7, 67.7, 101.6, 2, 4},
    {"Shipping Labels 99.1 x 139 mm", "A4-4", "AS04", &A4, Mm, 9.5, 4.65, 99.1, 139.0, 139.0, 101.6, 2, 2},
    {"Shipping Labels 199.6 x 143.5 mm", "A4-2", "AS02", &A4, Mm, 5.0, 5.2, 199.6, 143.5, 143.5, 199.6, 1, 2},
    {"Full Sheet Label 199.6 x 289.1 mm", "A4-1", "AP01", &A4, Mm, 4.5, 5.2, 199.6, 289.1, 289.1, 199.6, 1, 1},
    {"File Folder Labels 200 x 60 mm", "A4-4F", "AF04", &A4, Mm, 28.5, 5.0, 200.0, 60.0, 60.0, 200.0, 1, 4},
    {"Name Badges / Business Cards 85 x 54 mm", "A4-10B", "AB10", &A4, Mm, 13.5, 15.0, 85.0, 54.0, 54.0, 95.0, 2, 5},
};

// Text fields are copied, page size is taken as is, every length is scaled by the row's unit, and
// productType is the label count, e.g. LTR-30 gives 3 * 10 = "30 per sheet".
LabelStock stockOf(const Sheet &s)
{
    LabelStock stock;
    stock.desc = QString::fromUtf8(s.desc);
    stock.productCategory = QStringLiteral("Laser/Ink Jet");
    stock.productNumber = QString::fromLatin1(s.number);
    stock.productType = QStringLiteral("%1 per sheet").arg(s.across * s.down);
    stock.pictureId = QString::fromLatin1(s.picture);
    stock.pageDescription = QString::fromUtf8(s.page->description);
    stock.pageWidth = s.page->width;
    stock.pageHeight = s.page->height;
    stock.topMargin = s.top * s.unit;
    stock.sideMargin = s.side * s.unit;
    stock.width = s.width * s.unit;
    stock.height = s.height * s.unit;
    stock.verticalPitch = s.vpitch * s.unit;
    stock.horizontalPitch = s.hpitch * s.unit;
    stock.numberAcross = s.across;
    stock.numberDown = s.down;
    return stock;
}

// size is the text length and is used only for Text columns.
struct StockColumn {
    const char *name;
    FieldType type;
    int size;
};
// These names become the table's columns, and their order must stay the same as rowOf's values.
const StockColumn StockColumns[] = {
    {"desc", FieldType::Text, 100},
    {"ProductCategory", FieldType::Text, 50},
    {"ProductNumber", FieldType::Text, 50},
    {"ProductType", FieldType::Text, 50},
    {"picture id", FieldType::Text, 50},
    {"PageDescription", FieldType::Text, 100},
    {"PageWidth", FieldType::Double, 0},
    {"PageHeight", FieldType::Double, 0},
    {"PageTopMargin", FieldType::Double, 0},
    {"PageSideMargin", FieldType::Double, 0},
    {"Width", FieldType::Double, 0},
    {"Height", FieldType::Double, 0},
    {"VerticalPitch", FieldType::Double, 0},
    {"HorizontalPitch", FieldType::Double, 0},
    {"NumberAcross", FieldType::Integer, 0},
    {"NumberDown", FieldType::Integer, 0},
};

// The values of a stock in the order of StockColumns.
QVariantList rowOf(const LabelStock &s)
{
    // Values are matched to StockColumns by position, so adding a field here needs a column at the
    // same index.
    return {s.desc, s.productCategory, s.productNumber, s.productType, s.pictureId, s.pageDescription,
            s.pageWidth, s.pageHeight, s.topMargin, s.sideMargin, s.width, s.height,
            s.verticalPitch, s.horizontalPitch, s.numberAcross, s.numberDown};
}

void fillLabelDatabase(db::Database &database)
{
    db::TableDef table = database.createTableDef(LabelStockTable);
    for (const StockColumn &c : StockColumns) {
        // Non-text columns get -1 for their size.
        db::Field field = table.createField(QString::fromLatin1(c.name), c.type,
                                            c.type == FieldType::Text ? c.size : -1);
        if (c.type == FieldType::Text)
            field.setAllowZeroLength(true);
        table.fields().append(field);
    }
    // The table must be appended before openRecordset can reach it by name.
    database.tableDefs().append(table);
    db::Recordset rows = database.openRecordset(LabelStockTable);
    for (const LabelStock &stock : labelStocks()) {
        const QVariantList values = rowOf(stock);
        // Each record is begun with addNew, filled column by column, and stored by update.
        rows.addNew();
        for (qsizetype i = 0; i < values.size(); ++i)
            rows.setValue(QString::fromLatin1(StockColumns[i].name), values[i]);
        rows.update();
    }
}

} // namespace

const QList<LabelStock> &labelStocks()
{
    // A function-local static is built once, on first call, and later calls return the same list.
    static const QList<LabelStock> stocks = [] {
        QList<LabelStock> list;
        for (const Sheet &s : Sheets)
            list << stockOf(s);
        return list;
    }();
    return stocks;
}

void createLabelDatabase(const QString &path)
{
    // Creation sits outside the try, so a failure to create never removes a file this call did not
    // make.
    db::Database database = db::Engine::instance().defaultWorkspace().createDatabase(path);
    try {
        fillLabelDatabase(database);
        database.close();
    } catch (...) {
        // Closed first so the file is no longer held open when it is removed; the exception then
        // goes on to the caller.
        database.close();
        QFile::remove(path); // a file of ours, only half made
        throw;
    }
}

} // namespace schema
