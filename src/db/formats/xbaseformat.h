#pragma once

#include "format.h"

namespace db::formats {

struct XBaseVersion;

// dBASE and FoxPro tables: each .dbf file of a folder is a table, its memos in a .dbt (dBASE) or .fpt
// (FoxPro) file beside it. Text is written in Windows-1252 and marked so.
class XBaseFormat : public Format
{
public:
    explicit XBaseFormat(const XBaseVersion &version);

    // The format of a connect type ("dBase III", "FoxPro 3.0" ...); 3170 for another type.
    static const XBaseFormat &forType(const char *connectType);

    QStringList tables(const QString &folder) const override;
    std::unique_ptr<Reader> read(const QString &folder, const QString &table) const override;
    std::unique_ptr<Writer> write(const QString &folder, const QString &table, const QList<Column> &columns) const override;

    // The file of a table name: "list.dbf" for "list.dbf", "list#dbf" or "list".
    static QString fileName(const QString &table);

private:
    const XBaseVersion &m_version;
};

} // namespace db::formats
