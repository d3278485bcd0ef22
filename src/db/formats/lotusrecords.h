#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace db::formats {

// The worksheet generations a Lotus connect text names.
enum class LotusVersion {
    Wk1, // 1-2-3 Release 2: one sheet, column and row as two-byte numbers, a format byte in each cell
    Wk3, // Release 3: a sheet byte in each cell address, numbers as ten-byte reals
    Wk4, // Release 4: the Release 3 layout under its own version mark
};

// How a number cell shows; only the Release 2 layout keeps a format in the cell itself.
enum class LotusStyle { General, Currency, Date };

// The records of a one-sheet worksheet file, each a two-byte type, a two-byte length and its body, all
// little-endian. Text reaches these already in LMBCS (lmbcsText).
class LotusRecords
{
public:
    explicit LotusRecords(LotusVersion version) : m_version(version) {}

    // The opening records, holding the extent of the sheet (rows and columns from 0) and, from Release 3
    // on, the sheet's name (LMBCS). They are written once with a guess and again, at the same length, when
    // the last row is known.
    QByteArray opening(int lastRow, int lastColumn, const QByteArray &sheetName) const;
    void label(QByteArray &out, int row, int column, const QByteArray &lmbcs) const;
    void number(QByteArray &out, int row, int column, double value, LotusStyle style) const;
    // How each column of the row shows its numbers. The Release 2 layout keeps this in each cell and
    // writes nothing here; later ones keep it in a record per row, equal neighbours run together.
    void rowStyles(QByteArray &out, int row, const QList<LotusStyle> &columns) const;
    QByteArray closing() const;

    // The most characters a label holds in this generation.
    int longestLabel() const;

private:
    LotusVersion m_version;
};

// Text as a label's LMBCS bytes with group 1 (code page 850) as the file's default group: control
// characters other than tab, line feed and carriage return travel behind the control group byte, so
// they cannot be read as group bytes. A character code page 850 lacks fails with 3421 naming field and row.
QByteArray lmbcsText(const QString &text, const QString &field, qint64 row);

// A finite double as the ten-byte real (x87 extended precision) the Release 3 layout stores.
QByteArray tenByteReal(double value);

} // namespace db::formats
