#include "biffformat.h"

#include "biffcells.h"
#include "biffsst.h"
#include "biffworkbook.h"
#include "compoundfile.h"
#include "engineerror.h"
#include "legalnames.h"
#include "stagedfiles.h"
#include "xlsreader.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <functional>

namespace db::formats {

namespace {

using biff::Version;

const qsizetype BlockSize = 1 << 16; // cell records are gathered and written in blocks

bool inCompoundFile(Version version)
{
    return version == Version::Biff5 || version == Version::Biff8;
}

QString streamName(Version version)
{
    return version == Version::Biff8 ? QStringLiteral("Workbook") : QStringLiteral("Book");
}

// The file's own folder must exist; a folder in the file's place is no file name.
void requireTargetFile(const QString &file)
{
    const QFileInfo info(file);
    if (file.trimmed().isEmpty() || info.isRelative() || info.isDir())
        raise(Err::InvalidPath, file);
    requireTargetFolder(info.absolutePath());
}

void requireColumns(qsizetype count, int limit)
{
    if (count > limit)
        throw EngineError(Err::TooManyFields,
                          errorDescription(Err::TooManyFields) +
                              QStringLiteral(" A sheet takes at most %1 fields; the export has %2.").arg(limit).arg(count));
}

// The cells come before the head in the making but after it in the file: the head needs the row
// count and, for BIFF8, every text of the sheet. So cells wait in a temporary file beside the
// target (where the room for the workbook is needed anyway) until finish().
class BiffWriter : public Writer
{
public:
    BiffWriter(Version version, const QString &path, const QString &table, const QList<Column> &columns)
        : m_version(version), m_table(table), m_columns(int(columns.size())), m_limits(biff::limitsOf(version)),
          m_files({path}, table), m_cells(version, columns, &m_strings), m_body(path + QStringLiteral(".cells-XXXXXX"))
    {
        if (!m_body.open())
            raise(Err::DiskIO, m_body.fileTemplate());
        m_cells.appendNames(m_pending);
    }

    void write(const QList<QVariant> &row) override
    {
        if (m_rows + 1 >= m_limits.rows)
            throw EngineError(Err::ResourceExceeded,
                              errorDescription(Err::ResourceExceeded) +
                                  QStringLiteral(" A sheet takes at most %1 rows counting the row of field names; "
                                                 "table '%2' has more.")
                                      .arg(m_limits.rows)
                                      .arg(m_table));
        ++m_rows;
        m_cells.appendRow(m_pending, m_rows, row);
        if (m_pending.size() >= BlockSize)
            flushCells();
    }

    void finish() override
    {
        flushCells();
        const QString sheet = legalSheetName(m_table);
        const QByteArray head = biff::fileHead(m_version, sheet, m_rows + 1, m_columns,
                                               m_version == Version::Biff8 ? &m_strings : nullptr);
        if (inCompoundFile(m_version)) {
            CompoundFile book(m_files.file(0), streamName(m_version));
            writeWhole(head, [&](const QByteArray &bytes) { book.write(bytes); });
            book.close();
        } else {
            writeWhole(head, [&](const QByteArray &bytes) { m_files.write(0, bytes); });
        }
        m_files.commit();
    }

private:
    void flushCells()
    {
        if (m_body.write(m_pending) != m_pending.size())
            raise(Err::DiskIO, m_body.fileName());
        m_pending.resize(0);
    }

    void writeWhole(const QByteArray &head, const std::function<void(const QByteArray &)> &sink)
    {
        sink(head);
        if (!m_body.seek(0))
            raise(Err::DiskIO, m_body.fileName());
        while (!m_body.atEnd()) {
            const QByteArray block = m_body.read(BlockSize * 16);
            if (block.isEmpty())
                raise(Err::DiskIO, m_body.fileName());
            sink(block);
        }
        sink(biff::fileTail(m_version));
    }

    Version m_version;
    QString m_table;
    int m_columns;
    biff::SheetLimits m_limits;
    StagedFiles m_files; // the workbook appears under its name only when finished
    biff::SharedStrings m_strings;
    biff::CellRecords m_cells;
    QTemporaryFile m_body; // removed with the writer, finished or not
    QByteArray m_pending;
    qint64 m_rows = 0; // table rows written, below the name row
};

} // namespace

QStringList BiffFormat::tables(const QString &file) const
{
    return xlsTables(file);
}

std::unique_ptr<Reader> BiffFormat::read(const QString &file, const QString &table) const
{
    return readXlsTable(file, table);
}

std::unique_ptr<Writer> BiffFormat::write(const QString &file, const QString &table, const QList<Column> &columns) const
{
    requireTargetFile(file);
    requireColumns(columns.size(), biff::limitsOf(m_version).columns);
    return std::make_unique<BiffWriter>(m_version, file, table, columns);
}

const Format &excelFormat(biff::Version version)
{
    static const BiffFormat formats[] = {BiffFormat(Version::Biff3), BiffFormat(Version::Biff4),
                                         BiffFormat(Version::Biff5), BiffFormat(Version::Biff8)};
    return formats[int(version)];
}

} // namespace db::formats
