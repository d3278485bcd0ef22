/*
 * Reads legacy Excel workbooks through freexl and turns every freexl failure into an
 * ExternalFormat EngineError that names the file. Workbook owns the freexl handle and answers
 * sheet names; it loads cell data only when a sheet is to be read, and files that biffRecordsFit
 * rejects never reach freexl. XlsCells selects one sheet, bounds its extent and builds each row on
 * demand, letting BiffFlagCells entries override freexl's cell values. SheetReader serves those
 * rows. Date and datetime cells are moved from freexl's leap-year count to the true calendar day.
 */
#include "xlsreader.h"

#include "biffcheck.h"
#include "bifflags.h"
#include "engineerror.h"
#include "recordwalk.h"
#include "sheettable.h"
#include "valuecodec.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <freexl.h>

#include <memory>

namespace db::formats {

namespace {

const quint16 EndOfFile = 0x000A;
// These are the limits of the BIFF grid, 65536 rows by 256 columns. A sheet reporting more is
// rejected as crafted.
const unsigned MaxRows = 65536;
const unsigned MaxColumns = 256;

// What freexl's failures mean to the user; anything else is damage.
QString failure(int code)
{
    static const struct {
        int code;
        const char *text;
    } texts[] = {
        {FREEXL_INVALID_CFBF_HEADER, "This is no Excel workbook."},
        {FREEXL_BIFF_INVALID_BOF, "This is no Excel workbook."},
        {FREEXL_BIFF_WORKBOOK_NOT_FOUND, "The file holds no workbook."},
        {FREEXL_CFBF_READ_ERROR, "The file is cut short."},
        {FREEXL_CFBF_SEEK_ERROR, "The file is cut short."},
        {FREEXL_INSUFFICIENT_MEMORY, "There is not enough memory to read it."},
        {FREEXL_BIFF_OBFUSCATED, "The workbook is protected by a password."},
    };
    // Several codes share one text. Any code not listed, FREEXL_CRAFTED_FILE among them, falls
    // through to the generic damaged message carrying its number.
    for (const auto &t : texts) {
        if (t.code == code)
            return QString::fromLatin1(t.text);
    }
    return QStringLiteral("The workbook is damaged (%1).").arg(code);
}

[[noreturn]] void malformed(const QString &file, int code)
{
    // The message is the standard ExternalFormat description for the file, followed by the freexl
    // text in parentheses.
    throw EngineError(Err::ExternalFormat,
                      QStringLiteral("%1 (%2)").arg(errorDescription(Err::ExternalFormat, file), failure(code)));
}

struct CloseWorkbook {
    // This is the deleter for m_handle; unique_ptr never calls it for a null handle.
    void operator()(const void *handle) const { freexl_close(handle); }
};

// An open workbook; freexl keeps the cells of the sheet chosen in memory.
class Workbook
{
public:
    // cells chooses freexl_open, which loads the cell data, over freexl_open_info, which is enough
    // for xlsTables since it only lists sheet names.
    Workbook(const QString &file, bool cells) : m_file(file)
    {
        if (!QFileInfo(file).isFile())
            raise(Err::FileNotFound, file);
        if (QFileInfo(file).size() == 0)
            malformed(file, FREEXL_INVALID_CFBF_HEADER);
        // This check runs before freexl sees the file, so a file it refuses never reaches the
        // library.
        if (!biffRecordsFit(file))
            malformed(file, FREEXL_CRAFTED_FILE);
        const QByteArray path = QFile::encodeName(file);
        const void *handle = nullptr;
        const int result = cells ? freexl_open(path.constData(), &handle) : freexl_open_info(path.constData(), &handle);
        m_handle.reset(handle); // closed even when the open failed
        if (result != FREEXL_OK)
            fail(result);
        // Reporting through fail gives the user the password text from failure().
        if (info(FREEXL_BIFF_PASSWORD) == FREEXL_BIFF_OBFUSCATED)
            fail(FREEXL_BIFF_OBFUSCATED);
        // freexl takes a bare sheet cut short for a shorter sheet.
        if (singleSheet() && !recordsReachEnd(file, EndOfFile))
            fail(FREEXL_CFBF_READ_ERROR);
    }

    // Any freexl_get_info failure throws through fail, so a return always carries a value freexl
    // reported.
    unsigned info(unsigned short what) const
    {
        unsigned value = 0;
        if (const int result = freexl_get_info(handle(), what, &value); result != FREEXL_OK)
            fail(result);
        return value;
    }

    // One sheet, the file's own name for the bare worksheets of BIFF3 and BIFF4.
    bool singleSheet() const { return info(FREEXL_BIFF_VERSION) < FREEXL_BIFF_VER_5; }

    QStringList sheetNames() const
    {
        if (singleSheet())
            return {QFileInfo(m_file).completeBaseName()};
        QStringList names;
        const unsigned count = info(FREEXL_BIFF_SHEET_COUNT);
        // The cap of 0xFFFF exists because freexl takes the index as unsigned short. A larger
        // count stops there instead of wrapping to index 0.
        for (unsigned i = 0; i < count && i <= 0xFFFF; ++i) {
            const char *name = nullptr;
            if (const int result = freexl_get_worksheet_name(handle(), (unsigned short)i, &name); result != FREEXL_OK)
                fail(result);
            // A null name becomes an empty string, so the list keeps one entry per sheet index.
            names << QString::fromUtf8(name ? name : "");
        }
        return names;
    }

    const void *handle() const { return m_handle.get(); }
    [[noreturn]] void fail(int code) const { malformed(m_file, code); }

private:
    QString m_file;
    std::unique_ptr<const void, CloseWorkbook> m_handle;
};

// freexl counts every fourth year a leap year, 2100 and 2200 too; its day is turned back into the
// sheet's serial that way and the serial into the true day. Serials below 61 (before March 1900) come
// out right as they are.
QDate trueDay(const QDate &counted)
{
    // Invalid dates pass through unchanged. From 1900-03-01 on, the serial counts 365 days a year,
    // plus one day per multiple of four in 1900 to year-1, plus one more from March in a year
    // divisible by four. Input and result therefore differ only after February 2100.
    if (!counted.isValid() || counted < QDate(1900, 3, 1))
        return counted;
    const int year = counted.year();
    static const int monthStarts[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // For 1904-03-01: 4*365 + (4+3)/4 = 1460 + 1, then + 59 + 1 gives 1521, and the leap step
    // makes 1522. 1899-12-30 plus 1522 days is 1904-03-01 again.
    qint64 serial = qint64(year - 1900) * 365 + (year - 1900 + 3) / 4 + monthStarts[counted.month() - 1] + counted.day();
    if (year % 4 == 0 && counted.month() > 2)
        ++serial;
    return QDate(1899, 12, 30).addDays(serial);
}

QDate dayOf(const QString &text)
{
    // Only the leading yyyy-MM-dd of freexl's text is parsed here; any time after it is ignored.
    return trueDay(QDate::fromString(text.left(10), Qt::ISODate));
}

QTime timeOf(const char *text)
{
    // Text that does not match HH:mm:ss gives an invalid QTime.
    return QTime::fromString(QString::fromLatin1(text), QStringLiteral("HH:mm:ss"));
}

QVariant cellValue(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return cell.value.int_value;
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE:
        return wallClock(dayOf(QString::fromLatin1(cell.value.text_value)), QTime(0, 0));
    case FREEXL_CELL_DATETIME:
        // Datetime text carries its time after the 10-character date and one separator, hence the
        // offset of 11.
        return wallClock(dayOf(QString::fromLatin1(cell.value.text_value)), timeOf(cell.value.text_value + 11));
    case FREEXL_CELL_TIME:
        // A time-only cell is anchored to 1899-12-30, which is day zero of the serial scale used
        // in trueDay.
        return wallClock(QDate(1899, 12, 30), timeOf(cell.value.text_value));
    default:
        // Every other cell type becomes a null QVariant.
        return QVariant();
    }
}

class XlsCells : public SheetCells
{
public:
    // The book is opened with cells, so freexl loads the data. The sheet is then found by
    // sheetIndex and made active before its dimensions are read.
    XlsCells(const QString &file, const QString &table) : m_book(file, true)
    {
        const qsizetype found = sheetIndex(m_book.sheetNames(), table);
        if (found < 0)
            raise(Err::ObjectNotFound, table);
        if (const int result = freexl_select_active_worksheet(m_book.handle(), (unsigned short)found); result != FREEXL_OK)
            m_book.fail(result);
        if (const int result = freexl_worksheet_dimensions(m_book.handle(), &m_rows, &m_columns); result != FREEXL_OK)
            m_book.fail(result);
        if (m_rows > MaxRows || m_columns > MaxColumns)
            m_book.fail(FREEXL_CRAFTED_FILE); // an extent no sheet of these generations has
        // This is built last, with the sheet's index and the sheet count, so it runs only for a
        // sheet that freexl accepted and that fits the grid limits.
        m_flags = std::make_unique<BiffFlagCells>(file, int(found), int(m_book.info(FREEXL_BIFF_SHEET_COUNT)));
    }

    qint64 rowCount() const override { return m_rows; }

    QList<QVariant> row(qint64 index) const override
    {
        QList<QVariant> cells(m_columns);
        for (unsigned short c = 0; c < m_columns; ++c) {
            FreeXL_CellValue cell;
            // A freexl error on any single cell aborts the whole row with an exception.
            if (const int result = freexl_get_cell_value(m_book.handle(), unsigned(index), c, &cell); result != FREEXL_OK)
                m_book.fail(result);
            // When m_flags holds any entries, a non-null entry for this cell replaces the value
            // decoded from freexl.
            const QVariant *flag = m_flags->isEmpty() ? nullptr : m_flags->at(unsigned(index), c);
            cells[c] = flag ? *flag : cellValue(cell);
        }
        return cells;
    }

private:
    Workbook m_book;
    std::unique_ptr<BiffFlagCells> m_flags;
    // m_rows and m_columns are filled by freexl_worksheet_dimensions and held to MaxRows and
    // MaxColumns, so row() never asks beyond them.
    unsigned m_rows = 0;
    unsigned short m_columns = 0;
};

} // namespace

QStringList xlsTables(const QString &file)
{
    // The book is opened with cells off, since listing names needs no cell data.
    return sheetTableNames(Workbook(file, false).sheetNames());
}

std::unique_ptr<Reader> readXlsTable(const QString &file, const QString &table)
{
    // The workbook stays open inside XlsCells for as long as the returned reader lives.
    return std::make_unique<SheetReader>(std::make_unique<XlsCells>(file, table));
}

} // namespace db::formats
