#pragma once

#include "format.h"

namespace db::formats {

// Delimited text: each .txt or .csv file of a folder is a table. The first line names the columns;
// fields are separated by commas, with double quotes around a field that needs them (quotes doubled).
// Column types are guessed from every row (typeguess.h); column names are made legal and unique.
// Written files end their lines with CRLF. Tables are
// listed as "list#csv" for the file list.csv; either form names it.
class TextFormat : public Format
{
public:
    QStringList tables(const QString &folder) const override;
    std::unique_ptr<Reader> read(const QString &folder, const QString &table) const override;
    std::unique_ptr<Writer> write(const QString &folder, const QString &table, const QList<Column> &columns) const override;

    // The file of a table name: "list.csv", or "list#csv" as the classic engine writes the dot.
    static QString fileName(const QString &table);
};

} // namespace db::formats
