#include "lotusreader.h"

#include "engineerror.h"
#include "recordwalk.h"
#include "sheettable.h"
#include "valuecodec.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>

#include <librevenge-stream/librevenge-stream.h>
#include <librevenge/librevenge.h>
#include <libwps/libwps.h>

namespace db::formats {

namespace {

const quint16 EndOfFile = 0x0001;
const int MaxColumns = 256; // of a sheet in every generation

// libwps counts days from 1899-12-30 throughout; the sheets' serials before March 1900 run one day
// behind that, counting 1900 as a leap year.
QDate trueDay(const QDate &counted)
{
    return counted >= QDate(1899, 12, 31) && counted < QDate(1900, 2, 28) ? counted.addDays(1) : counted;
}

using librevenge::RVNGPropertyList;
using librevenge::RVNGString;

[[noreturn]] void malformed(const QString &file, const QString &why)
{
    throw EngineError(Err::ExternalFormat,
                      QStringLiteral("%1 (%2)").arg(errorDescription(Err::ExternalFormat, file), why));
}

struct Sheet {
    QString name;
    QMap<int, QList<QVariant>> rows; // only rows holding a cell
};

int intProperty(const RVNGPropertyList &properties, const char *name, int otherwise = -1)
{
    const librevenge::RVNGProperty *property = properties[name];
    return property ? property->getInt() : otherwise;
}

// Takes the cells libwps hands over, sheet by sheet; everything else it says is layout and is let go.
class SheetCollector : public librevenge::RVNGSpreadsheetInterface
{
public:
    QList<Sheet> sheets;

    void openSheet(const RVNGPropertyList &properties) override
    {
        Sheet sheet;
        if (const librevenge::RVNGProperty *name = properties["librevenge:sheet-name"])
            sheet.name = QString::fromUtf8(name->getStr().cstr());
        sheets << sheet;
        m_row = -1;
    }
    void closeSheet() override {}
    void openSheetRow(const RVNGPropertyList &properties) override { m_row = intProperty(properties, "librevenge:row", m_row + 1); }
    void closeSheetRow() override {}

    void openSheetCell(const RVNGPropertyList &properties) override
    {
        m_inCell = true;
        m_text.clear();
        m_value = QVariant();
        m_column = intProperty(properties, "librevenge:column");
        m_repeat = std::clamp(intProperty(properties, "table:number-columns-repeated", 1), 1, MaxColumns);
        m_cellRow = intProperty(properties, "librevenge:row", m_row);
        const librevenge::RVNGProperty *kind = properties["librevenge:value-type"];
        const QString type = kind ? QString::fromUtf8(kind->getStr().cstr()) : QString();
        if (type == QLatin1String("date") || type == QLatin1String("time")) {
            const QDate day = type == QLatin1String("time")
                                  ? QDate(1899, 12, 30)
                                  : QDate(intProperty(properties, "librevenge:year"), intProperty(properties, "librevenge:month"),
                                          intProperty(properties, "librevenge:day"));
            const QTime time(std::max(0, intProperty(properties, "librevenge:hours", 0)),
                             std::max(0, intProperty(properties, "librevenge:minutes", 0)),
                             std::max(0, intProperty(properties, "librevenge:seconds", 0)));
            if (day.isValid() && time.isValid())
                m_value = wallClock(trueDay(day), time);
        } else if (type == QLatin1String("bool") || type == QLatin1String("boolean")) {
            if (const librevenge::RVNGProperty *value = properties["librevenge:value"])
                m_value = value->getDouble() != 0;
        } else if (!type.isEmpty() && type != QLatin1String("string")) {
            if (const librevenge::RVNGProperty *value = properties["librevenge:value"])
                m_value = value->getDouble();
        }
    }

    void closeSheetCell() override
    {
        m_inCell = false;
        if (!m_value.isValid() && !m_text.isEmpty())
            m_value = m_text;
        if (sheets.isEmpty() || !m_value.isValid() || m_column < 0 || m_column >= MaxColumns || m_cellRow < 0)
            return;
        const int end = std::min(m_column + m_repeat, MaxColumns);
        QList<QVariant> &row = sheets.last().rows[m_cellRow];
        if (row.size() < end)
            row.resize(end);
        for (int c = m_column; c < end; ++c)
            row[c] = m_value;
    }

    void insertText(const RVNGString &text) override
    {
        if (m_inCell && m_aside == 0)
            m_text += QString::fromUtf8(text.cstr());
    }
    void insertSpace() override { insertCharacter(QLatin1Char(' ')); }
    void insertTab() override { insertCharacter(QLatin1Char('\t')); }
    void insertLineBreak() override { insertCharacter(QLatin1Char('\n')); }

    // Layout, styles, charts, drawings: not data.
    void setDocumentMetaData(const RVNGPropertyList &) override {}
    void startDocument(const RVNGPropertyList &) override {}
    void endDocument() override {}
    void definePageStyle(const RVNGPropertyList &) override {}
    void defineEmbeddedFont(const RVNGPropertyList &) override {}
    void openPageSpan(const RVNGPropertyList &) override {}
    void closePageSpan() override {}
    void openHeader(const RVNGPropertyList &) override {}
    void closeHeader() override {}
    void openFooter(const RVNGPropertyList &) override {}
    void closeFooter() override {}
    void defineSheetNumberingStyle(const RVNGPropertyList &) override {}
    void defineChartStyle(const RVNGPropertyList &) override {}
    void openChart(const RVNGPropertyList &) override {}
    void closeChart() override {}
    void openChartTextObject(const RVNGPropertyList &) override {}
    void closeChartTextObject() override {}
    void openChartPlotArea(const RVNGPropertyList &) override {}
    void closeChartPlotArea() override {}
    void insertChartAxis(const RVNGPropertyList &) override {}
    void openChartSerie(const RVNGPropertyList &) override {}
    void closeChartSerie() override {}
    void defineParagraphStyle(const RVNGPropertyList &) override {}
    void openParagraph(const RVNGPropertyList &) override {}
    void closeParagraph() override {}
    void defineCharacterStyle(const RVNGPropertyList &) override {}
    void openSpan(const RVNGPropertyList &) override {}
    void closeSpan() override {}
    void openLink(const RVNGPropertyList &) override {}
    void closeLink() override {}
    void defineSectionStyle(const RVNGPropertyList &) override {}
    void openSection(const RVNGPropertyList &) override {}
    void closeSection() override {}
    void insertField(const RVNGPropertyList &) override {}
    void openOrderedListLevel(const RVNGPropertyList &) override {}
    void openUnorderedListLevel(const RVNGPropertyList &) override {}
    void closeOrderedListLevel() override {}
    void closeUnorderedListLevel() override {}
    void openListElement(const RVNGPropertyList &) override {}
    void closeListElement() override {}
    void openFootnote(const RVNGPropertyList &) override {}
    void closeFootnote() override {}
    void openComment(const RVNGPropertyList &) override { ++m_aside; }
    void closeComment() override { --m_aside; }
    void openFrame(const RVNGPropertyList &) override {}
    void closeFrame() override {}
    void insertBinaryObject(const RVNGPropertyList &) override {}
    void openTextBox(const RVNGPropertyList &) override { ++m_aside; }
    void closeTextBox() override { --m_aside; }
    void openTable(const RVNGPropertyList &) override {}
    void openTableRow(const RVNGPropertyList &) override {}
    void closeTableRow() override {}
    void openTableCell(const RVNGPropertyList &) override {}
    void closeTableCell() override {}
    void insertCoveredTableCell(const RVNGPropertyList &) override {}
    void closeTable() override {}
    void openGroup(const RVNGPropertyList &) override {}
    void closeGroup() override {}
    void defineGraphicStyle(const RVNGPropertyList &) override {}
    void drawRectangle(const RVNGPropertyList &) override {}
    void drawEllipse(const RVNGPropertyList &) override {}
    void drawPolygon(const RVNGPropertyList &) override {}
    void drawPolyline(const RVNGPropertyList &) override {}
    void drawPath(const RVNGPropertyList &) override {}
    void drawConnector(const RVNGPropertyList &) override {}
    void insertEquation(const RVNGPropertyList &) override {}

private:
    void insertCharacter(QChar c)
    {
        if (m_inCell && m_aside == 0)
            m_text += c;
    }

    bool m_inCell = false;
    int m_aside = 0; // inside a comment or text box of a cell
    int m_row = -1;
    int m_cellRow = -1;
    int m_column = -1;
    int m_repeat = 1; // columns the cell stands for
    QString m_text;
    QVariant m_value;
};

// Every sheet of the file with its cells; libwps reads a file whole.
QList<Sheet> readSheets(const QString &file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        raise(Err::FileNotFound, file);
    if (info.size() == 0)
        malformed(file, QStringLiteral("The file is empty."));
    librevenge::RVNGFileStream input(QFile::encodeName(file).constData());
    libwps::WPSKind kind = libwps::WPS_TEXT;
    libwps::WPSCreator creator = libwps::WPS_MSWORKS;
    bool needsEncoding = false;
    if (libwps::WPSDocument::isFileFormatSupported(&input, kind, creator, needsEncoding) != libwps::WPS_CONFIDENCE_EXCELLENT
        || kind != libwps::WPS_SPREADSHEET || (creator != libwps::WPS_LOTUS && creator != libwps::WPS_SYMPHONY))
        malformed(file, QStringLiteral("This is no Lotus 1-2-3 worksheet."));
    // libwps reads a file cut short as far as it goes.
    if (!recordsReachEnd(file, EndOfFile))
        malformed(file, QStringLiteral("The worksheet is cut short."));
    SheetCollector collector;
    if (libwps::WPSDocument::parse(&input, &collector, "", "CP850") != libwps::WPS_OK)
        malformed(file, QStringLiteral("The worksheet cannot be read."));
    if (collector.sheets.isEmpty())
        malformed(file, QStringLiteral("The worksheet holds no sheet."));
    return collector.sheets;
}

// A Release 2 file (WK1) opens with a two-byte beginning-of-file record; it has one unnamed sheet.
bool singleSheetFile(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        raise(Err::FileNotFound, file);
    const QByteArray head = in.read(4);
    return head == QByteArray("\0\0\2\0", 4);
}

QStringList sheetNames(const QString &file, const QList<Sheet> &sheets)
{
    if (singleSheetFile(file))
        return {QFileInfo(file).completeBaseName()};
    QStringList names;
    for (qsizetype i = 0; i < sheets.size(); ++i)
        names << (sheets[i].name.isEmpty() ? QStringLiteral("Sheet%1").arg(i + 1) : sheets[i].name);
    return names;
}

class LotusCells : public SheetCells
{
public:
    explicit LotusCells(QList<QList<QVariant>> rows) : m_rows(std::move(rows)) {}
    qint64 rowCount() const override { return m_rows.size(); }
    QList<QVariant> row(qint64 index) const override { return m_rows[index]; }

private:
    QList<QList<QVariant>> m_rows;
};

} // namespace

QStringList lotusTables(const QString &file)
{
    return sheetTableNames(sheetNames(file, readSheets(file)));
}

std::unique_ptr<Reader> readLotusTable(const QString &file, const QString &table)
{
    const QList<Sheet> sheets = readSheets(file);
    const qsizetype found = sheetIndex(sheetNames(file, sheets), table);
    if (found < 0)
        raise(Err::ObjectNotFound, table);
    return std::make_unique<SheetReader>(std::make_unique<LotusCells>(sheets[found].rows.values()));
}

} // namespace db::formats
