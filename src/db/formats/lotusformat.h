#pragma once

#include "format.h"
#include "lotusrecords.h"

namespace db::formats {

// A Lotus 1-2-3 worksheet file: DATABASE= names the file itself, which holds one table as one sheet
// (named after the table from WK3 on) whose first row names the columns. Labels are LMBCS group 1;
// numbers are plain, currency shows with two decimals, Yes/No is 1 or 0 (1-2-3's own truth values) and
// dates are serials shown as dates (ISO text before 1900). A sheet holds 8,192 rows counting the row of
// names and 256 columns. An existing file is never added to: another program's sheets cannot be
// rewritten without loss.
class LotusFormat : public Format
{
public:
    explicit LotusFormat(LotusVersion version) : m_version(version) {}

    QStringList tables(const QString &file) const override;
    std::unique_ptr<Reader> read(const QString &file, const QString &table) const override;
    std::unique_ptr<Writer> write(const QString &file, const QString &table, const QList<Column> &columns) const override;

    static const int MaxRows = 8192;
    static const int MaxColumns = 256;

private:
    LotusVersion m_version;
};

} // namespace db::formats
