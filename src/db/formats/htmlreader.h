#pragma once

#include "format.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <memory>

namespace db::formats {

// The cells of one <table> of a page, row by row, as a reader sees the grid: a cell spanning columns or
// rows leaves the places it covers empty. A row is at most MaxHtmlColumns + 1 cells; a table with a
// wider row is marked so that reading it can refuse it instead of growing without bound.
struct HtmlTable {
    QList<QStringList> rows;
    bool tooWide = false;
};

inline constexpr int MaxHtmlColumns = 255;
// As deep as browsers build a page's tree.
inline constexpr int MaxHtmlNesting = 512;
// Larger pages are refused: the parser holds the whole page as a tree some fifty times its size.
inline constexpr qint64 MaxHtmlPageBytes = 16 * 1024 * 1024;

// The page's text as UTF-8: a byte order mark decides, else UTF-8 when the bytes are valid UTF-8, else
// Windows-1252 (pages saved by older programs).
QByteArray htmlPageUtf8(const QByteArray &page);

// Every <table> of the page holding at least one row, in the order their start tags appear (an outer
// table before the tables nested in its cells). A cell's text has its character references decoded
// and <br> as a line break; the text of tables nested in it, scripts and styles is left out, and so is
// the page's indenting (white space holding a line break at either end of the cell).
// 3274 naming the source for a page nested deeper than MaxHtmlNesting (htmlnesting.h).
QList<HtmlTable> htmlTables(const QByteArray &page, const QString &source);

// The table names of a page's tables: "list#htm" for the first of list.htm, then "list#htm#2" ...
QStringList htmlTableNames(const QString &fileName, qsizetype tableCount);

// The tables of the page file: 3274 naming the file when it is larger than MaxHtmlPageBytes, 3024
// when it cannot be read.
QList<HtmlTable> htmlFileTables(const QString &path);

// A reader of one table: its first row names the columns (made legal and unique), each column's type
// is guessed from every other row. 3190 for a table wider than MaxHtmlColumns.
std::unique_ptr<Reader> htmlTableReader(HtmlTable table, const QString &tableName);

} // namespace db::formats
