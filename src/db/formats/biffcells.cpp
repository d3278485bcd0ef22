#include "biffcells.h"

#include "biffsst.h"
#include "biffworkbook.h"
#include "codepage.h"
#include "engineerror.h"
#include "sheetserial.h"

#include <QDateTime>

#include <cmath>

namespace db::formats::biff {

SheetLimits limitsOf(Version version)
{
    if (version == Version::Biff8)
        return {65536, 256, 32767};
    return {16384, 256, 255};
}

namespace {

Body cell(qint64 row, int column, int format)
{
    Body body;
    body.u16(int(row)).u16(column).u16(format);
    return body;
}

[[noreturn]] void textTooLong(const QString &field, qint64 row, qsizetype length, int limit)
{
    throw EngineError(Err::FieldTooSmall,
                      errorDescription(Err::FieldTooSmall) +
                          QStringLiteral(" Field '%1', row %2: %3 characters, where a cell of this sheet takes at most %4.")
                              .arg(field)
                              .arg(row)
                              .arg(length)
                              .arg(limit));
}

} // namespace

CellRecords::CellRecords(Version version, const QList<Column> &columns, SharedStrings *strings)
    : m_version(version), m_columns(columns), m_strings(strings), m_limits(limitsOf(version))
{
}

void CellRecords::appendNames(QByteArray &out)
{
    for (int i = 0; i < m_columns.size(); ++i)
        appendText(out, 0, i, m_columns[i].name);
}

void CellRecords::appendRow(QByteArray &out, qint64 row, const QList<QVariant> &values)
{
    for (int i = 0; i < values.size() && i < m_columns.size(); ++i)
        appendValue(out, row, i, values[i]);
}

void CellRecords::appendValue(QByteArray &out, qint64 row, int column, const QVariant &value)
{
    if (value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::Bool:
        appendRecord(out, Id::BoolErr, cell(row, column, PlainCell).u8(value.toBool() ? 1 : 0).u8(0).data());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (std::isfinite(number)) // a sheet cell has no place for infinities
            appendRecord(out, Id::Number, cell(row, column, PlainCell).f64(number).data());
        return;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime when = value.toDateTime();
        const bool timeOfDay = when.time().msecsSinceStartOfDay() != 0;
        if (const std::optional<double> serial = sheetSerial(when))
            appendRecord(out, Id::Number, cell(row, column, timeOfDay ? DateTimeCell : DateCell).f64(*serial).data());
        else
            appendText(out, row, column,
                       when.toString(timeOfDay ? QStringLiteral("yyyy-MM-dd hh:mm:ss") : QStringLiteral("yyyy-MM-dd")));
        return;
    }
    case QMetaType::QByteArray:
        return; // binary data has no cell form
    default:
        appendText(out, row, column, value.toString());
    }
}

void CellRecords::appendText(QByteArray &out, qint64 row, int column, const QString &text)
{
    if (text.isEmpty())
        return;
    const QString &field = m_columns[column].name;
    if (text.size() > m_limits.textLength)
        textTooLong(field, row, text.size(), m_limits.textLength);
    if (m_version == Version::Biff8) {
        appendRecord(out, Id::LabelSst, cell(row, column, PlainCell).u32(m_strings->add(text)).data());
        return;
    }
    const QByteArray bytes = encodeValue(text, CodePage::Windows1252, field, row);
    appendRecord(out, Id::Label, cell(row, column, PlainCell).u16(int(bytes.size())).bytes(bytes).data());
}

} // namespace db::formats::biff
