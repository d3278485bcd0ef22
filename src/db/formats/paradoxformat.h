#pragma once

#include "format.h"
#include "paradoxfields.h"

namespace db::formats {

// Paradox tables: each .db file of a folder is a table, listed by its base name, its memos in the .mb
// file beside it. Written unkeyed in the version the connect type names, text in Windows-1252; read in
// whichever version from 3.0 to 7 the file is.
class ParadoxFormat : public Format
{
public:
    explicit ParadoxFormat(ParadoxVersion version) : m_version(version) {}

    QStringList tables(const QString &folder) const override;
    std::unique_ptr<Reader> read(const QString &folder, const QString &table) const override;
    std::unique_ptr<Writer> write(const QString &folder, const QString &table,
                                  const QList<Column> &columns) const override;

    // The table's file in the folder: "list.db" for "list", "list.db" or "list#db"; 3125 for a name that
    // would reach outside the folder.
    static QString filePath(const QString &folder, const QString &table);
    // The memo file beside a table's file: "list.mb" for "list.db".
    static QString memoPath(const QString &tablePath);

private:
    ParadoxVersion m_version;
};

} // namespace db::formats
