#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace db::formats {

// The Yes/No and error cells of one worksheet of an xls file, found in its BOOLERR records: freexl
// reports both as plain numbers. A Yes/No cell is a bool, an error cell (#N/A, #DIV/0! ...) Null.
class BiffFlagCells
{
public:
    // sheet counts as freexl counts, sheetCount being freexl's count of sheets (with or without the
    // chart sheets, which the workbook's sheet list tells apart). A stream that cannot be walked gives
    // no cells: freexl has read it already and judged it.
    BiffFlagCells(const QString &file, int sheet, int sheetCount);

    const QVariant *at(quint32 row, quint16 column) const;
    bool isEmpty() const { return m_cells.isEmpty(); }

private:
    QHash<quint64, QVariant> m_cells;
};

} // namespace db::formats
