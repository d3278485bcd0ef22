#pragma once

#include "format.h"

namespace db::formats {

// An HTML page per table in a folder: a UTF-8 HTML5 page whose title and caption are the table's name,
// one table with a row of names in <th> cells, then a <tr> a row. Text is escaped, so any character
// and any markup in a value shows as written. The table name holds the file's ".htm", as the export
// wizard passes it; the title leaves it off.
// Read, each <table> of each page of the folder is a table: "list#htm" the first of list.htm, then
// "list#htm#2" ...; its first row names the columns and every other row is a record (htmlreader.h).
class HtmlFormat : public Format
{
public:
    QStringList tables(const QString &folder) const override;
    std::unique_ptr<Reader> read(const QString &folder, const QString &table) const override;
    std::unique_ptr<Writer> write(const QString &folder, const QString &table, const QList<Column> &columns) const override;

    // The file of a table name: "list.htm" as it stands, "list#htm" with its dot, "list" as "list.htm".
    static QString fileName(const QString &table);
    // Text as it stands in an HTML element: & < > " escaped, a carriage return as a character reference
    // (a parser would otherwise fold CR LF into LF).
    static QString escaped(const QString &text);
    // The same, added to out: rows are built in one growing block.
    static void appendEscaped(QString &out, const QString &text);
};

} // namespace db::formats
