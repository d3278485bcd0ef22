#pragma once

#include "biffrecords.h"
#include "format.h"

namespace db::formats {

// Excel sheets: DATABASE= names the .xls file itself, which must not exist yet; the table becomes its
// one sheet, the field names in the first row. BIFF3 and BIFF4 files are a bare worksheet; BIFF5 and
// BIFF8 files a workbook stream ("Book", "Workbook") inside a compound file, the sheet named after
// the table. Only writing is offered.
class BiffFormat : public Format
{
public:
    explicit BiffFormat(biff::Version version) : m_version(version) {}

    QStringList tables(const QString &file) const override;
    std::unique_ptr<Reader> read(const QString &file, const QString &table) const override;
    std::unique_ptr<Writer> write(const QString &file, const QString &table, const QList<Column> &columns) const override;

private:
    biff::Version m_version;
};

// The format of each generation, for the registry.
const Format &excelFormat(biff::Version version);

} // namespace db::formats
