#pragma once

#include "format.h"

#include <memory>

namespace db::formats {

// The cells of one sheet as a spreadsheet file holds them: typed values (bool, int, double, QDateTime,
// QString), an invalid QVariant where a cell is empty.
class SheetCells
{
public:
    virtual ~SheetCells() = default;
    virtual qint64 rowCount() const = 0;
    virtual QList<QVariant> row(qint64 index) const = 0;
};

// Sheet names as table names: legal and unique as column names are ("a.csv" is listed as "a#csv").
QStringList sheetTableNames(const QStringList &sheetNames);

// The sheet a table name stands for, without regard to case, given as listed or as the sheet's own
// name; -1 when there is none.
qsizetype sheetIndex(const QStringList &sheetNames, const QString &table);

// A sheet read as a table: the first row that holds anything names the columns, every row below with
// a value in it is a record, and each column takes the type guessed from all its cells. An empty sheet
// is a table of one text column, F1, without rows.
class SheetReader : public Reader
{
public:
    explicit SheetReader(std::unique_ptr<SheetCells> cells);

    const QList<Column> &columns() const override { return m_columns; }
    bool next(QList<QVariant> &row) override;

    // A cell as a value of a column's type; a cell the type cannot take shows as text there (the guess
    // makes such a column Text).
    static QVariant valueAs(const QVariant &cell, FieldType type);

private:
    std::unique_ptr<SheetCells> m_cells;
    QList<Column> m_columns;
    qint64 m_next = 0; // the sheet row next() looks at
};

} // namespace db::formats
