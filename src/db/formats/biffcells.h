#pragma once

#include "biffrecords.h"
#include "format.h"

namespace db::formats::biff {

class SharedStrings;

// What a sheet of a generation holds.
struct SheetLimits {
    qint64 rows;    // counting the name row
    int columns;
    int textLength; // characters a cell takes
};
SheetLimits limitsOf(Version version);

// Turns the rows of an export into cell records: the field names in the sheet's first row, then one
// sheet row per table row. Text goes in Windows-1252 before BIFF8 and into the shared strings in
// BIFF8; numbers as numbers, Yes/No as logical cells, dates as serials under a date format (ISO text
// before 1900, which the serials cannot show); Null and empty text leave the cell empty.
class CellRecords
{
public:
    CellRecords(Version version, const QList<Column> &columns, SharedStrings *strings);

    void appendNames(QByteArray &out);
    // row counts the sheet's rows from 0, the name row; a text too long for a cell raises 3163 and
    // one the code page cannot hold 3421, both naming the field and the row.
    void appendRow(QByteArray &out, qint64 row, const QList<QVariant> &values);

private:
    void appendValue(QByteArray &out, qint64 row, int column, const QVariant &value);
    void appendText(QByteArray &out, qint64 row, int column, const QString &text);

    Version m_version;
    QList<Column> m_columns;
    SharedStrings *m_strings;
    SheetLimits m_limits;
};

} // namespace db::formats::biff
