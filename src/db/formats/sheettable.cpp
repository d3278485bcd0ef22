#include "sheettable.h"

#include "legalnames.h"
#include "typeguess.h"
#include "valuecodec.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace db::formats {

namespace {

bool isEmpty(const QVariant &cell)
{
    return !cell.isValid() || cell.isNull();
}

// A row as its cells stand, a number no field can hold (infinite, not a number) left out.
QList<QVariant> cellsOf(const SheetCells &cells, qint64 index)
{
    QList<QVariant> row = cells.row(index);
    for (QVariant &cell : row) {
        if (cell.typeId() == QMetaType::Double && !std::isfinite(cell.toDouble()))
            cell = QVariant();
    }
    return row;
}

// How far the row holds values: trailing empty cells count for nothing.
qsizetype usedWidth(const QList<QVariant> &row)
{
    qsizetype width = row.size();
    while (width > 0 && isEmpty(row[width - 1]))
        --width;
    return width;
}

// A date without its time of day shows as the day alone, as the writers put dates a sheet cannot hold.
QString dateText(const QDateTime &when)
{
    if (when.time() == QTime(0, 0))
        return when.date().toString(QStringLiteral("yyyy-MM-dd"));
    return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString cellText(const QVariant &cell)
{
    switch (cell.typeId()) {
    case QMetaType::Double:
        return QString::number(cell.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDateTime:
        return dateText(cell.toDateTime());
    case QMetaType::Bool:
        return cell.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return cell.toString();
    }
}

} // namespace

QStringList sheetTableNames(const QStringList &sheetNames)
{
    return importColumnNames(sheetNames);
}

qsizetype sheetIndex(const QStringList &sheetNames, const QString &table)
{
    for (const QStringList &names : {sheetTableNames(sheetNames), sheetNames}) {
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names[i].compare(table, Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    return -1;
}

SheetReader::SheetReader(std::unique_ptr<SheetCells> cells) : m_cells(std::move(cells))
{
    const qint64 rows = m_cells->rowCount();
    QList<QVariant> names;
    while (m_next < rows && usedWidth(names) == 0)
        names = cellsOf(*m_cells, m_next++);
    qsizetype width = usedWidth(names);
    QList<TypeGuess> guesses(width);
    for (qint64 r = m_next; r < rows; ++r) {
        const QList<QVariant> row = cellsOf(*m_cells, r);
        const qsizetype used = usedWidth(row);
        if (used > width) {
            width = used;
            guesses.resize(width);
        }
        for (qsizetype c = 0; c < used; ++c)
            guesses[c].seeValue(row[c]);
    }
    if (width == 0) {
        // An empty sheet is still a table: one text column, no rows.
        width = 1;
        guesses.resize(1);
    }
    QStringList texts;
    for (qsizetype c = 0; c < width; ++c)
        texts << (c < names.size() && !isEmpty(names[c]) ? cellText(names[c]) : QString());
    const QStringList legal = importColumnNames(texts);
    for (qsizetype c = 0; c < width; ++c)
        m_columns << guesses[c].column(legal[c]);
}

bool SheetReader::next(QList<QVariant> &out)
{
    const qint64 rows = m_cells->rowCount();
    while (m_next < rows) {
        const QList<QVariant> row = cellsOf(*m_cells, m_next++);
        if (usedWidth(row) == 0)
            continue;
        out.resize(m_columns.size());
        for (qsizetype c = 0; c < m_columns.size(); ++c)
            out[c] = c < row.size() ? valueAs(row[c], m_columns[c].type) : QVariant();
        return true;
    }
    return false;
}

QVariant SheetReader::valueAs(const QVariant &cell, FieldType type)
{
    // A blank text says nothing in a column of another type (the guess lets no other text in there).
    const bool text = type == FieldType::Text || type == FieldType::Memo;
    if (isEmpty(cell) || (!text && cell.typeId() == QMetaType::QString))
        return QVariant();
    switch (type) {
    case FieldType::Boolean:
        return cell.toBool();
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
        return int(cell.toDouble());
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double:
        return cell.toDouble();
    case FieldType::Date:
        return cell.toDateTime();
    default:
        return cellText(cell);
    }
}

} // namespace db::formats
