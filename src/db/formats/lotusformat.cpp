#include "lotusformat.h"

#include "engineerror.h"
#include "legalnames.h"
#include "lotusreader.h"
#include "sheetserial.h"
#include "stagedfiles.h"
#include "valuecodec.h"

#include <QDateTime>
#include <QFileInfo>

#include <cmath>

namespace db::formats {

namespace {

const qsizetype FlushAt = 65536;

// The file DATABASE= names: given, absolute, in an existing folder.
void requireTargetFile(const QString &file)
{
    if (file.trimmed().isEmpty() || QFileInfo(file).isRelative())
        raise(Err::InvalidPath, file);
    requireTargetFolder(QFileInfo(file).absolutePath());
}

QString isoDate(const QDateTime &when)
{
    if (when.time() == QTime(0, 0))
        return when.date().toString(QStringLiteral("yyyy-MM-dd"));
    return formatStoredDate(when);
}

// The sheet takes the table's name as a legal sheet name in plain ASCII: readers take a sheet name's
// bytes as they stand, so any other character becomes "_".
QByteArray sheetName(const QString &table)
{
    QByteArray name;
    for (const QChar c : legalSheetName(table))
        name += c.unicode() >= 0x20 && c.unicode() < 0x7F ? char(c.unicode()) : '_';
    return name;
}

LotusStyle styleOf(FieldType type)
{
    switch (type) {
    case FieldType::Currency:
        return LotusStyle::Currency;
    case FieldType::Date:
        return LotusStyle::Date;
    default:
        return LotusStyle::General;
    }
}

[[noreturn]] void tooLong(const QString &field, qint64 row, qsizetype length, int longest)
{
    throw EngineError(Err::FieldTooSmall,
                      QStringLiteral("%1 Field '%2', row %3: %4 characters, a cell holds %5.")
                          .arg(errorDescription(Err::FieldTooSmall), field)
                          .arg(row)
                          .arg(length)
                          .arg(longest));
}

[[noreturn]] void tooManyRows(const QString &table)
{
    throw EngineError(Err::ResourceExceeded,
                      QStringLiteral("%1 The sheet '%2' holds at most %3 rows, counting the row of names.")
                          .arg(errorDescription(Err::ResourceExceeded), table)
                          .arg(LotusFormat::MaxRows));
}

class LotusWriter : public Writer
{
public:
    LotusWriter(const QString &file, const QString &table, const QList<Column> &columns, LotusVersion version)
        : m_records(version), m_columns(columns), m_table(table), m_sheetName(sheetName(table)),
          m_files({file}, QFileInfo(file).fileName())
    {
        m_pending = m_records.opening(0, int(columns.size()) - 1, m_sheetName);
        for (const Column &c : columns)
            m_styles << styleOf(c.type);
        for (int c = 0; c < columns.size(); ++c)
            label(c, columns[c].name, 0);
    }

    void write(const QList<QVariant> &row) override
    {
        if (m_row + 1 >= LotusFormat::MaxRows)
            tooManyRows(m_table);
        ++m_row;
        m_records.rowStyles(m_pending, int(m_row), m_styles);
        for (int c = 0; c < row.size() && c < m_columns.size(); ++c)
            cell(c, row[c]);
        if (m_pending.size() >= FlushAt)
            flush();
    }

    void finish() override
    {
        m_pending += m_records.closing();
        flush();
        // The extent in the opening records is known only now; it keeps its length.
        QSaveFile &file = m_files.file();
        if (!file.seek(0))
            raise(Err::DiskIO, file.fileName());
        m_files.write(0, m_records.opening(m_row, int(m_columns.size()) - 1, m_sheetName));
        m_files.commit();
    }

private:
    void cell(int c, const QVariant &value)
    {
        if (!value.isValid() || value.isNull())
            return; // Null leaves the cell empty
        switch (value.typeId()) {
        case QMetaType::QString:
            label(c, value.toString(), m_row);
            return;
        case QMetaType::Bool:
            m_records.number(m_pending, m_row, c, value.toBool() ? 1 : 0, LotusStyle::General);
            return;
        case QMetaType::QDateTime: {
            const QDateTime when = value.toDateTime();
            if (const std::optional<double> serial = sheetSerial(when))
                m_records.number(m_pending, m_row, c, *serial, LotusStyle::Date);
            else
                label(c, isoDate(when), m_row);
            return;
        }
        case QMetaType::QByteArray:
            label(c, QString::fromLatin1(value.toByteArray().toHex()), m_row);
            return;
        default:
            break;
        }
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok) {
            label(c, value.toString(), m_row);
            return;
        }
        if (!std::isfinite(number))
            throw EngineError(Err::ConversionError,
                              QStringLiteral("%1 Field '%2', row %3: a sheet cannot hold %4.")
                                  .arg(errorDescription(Err::ConversionError), m_columns[c].name)
                                  .arg(m_row)
                                  .arg(number));
        m_records.number(m_pending, m_row, c, number, m_styles[c]);
    }

    void label(int c, const QString &text, qint64 row)
    {
        if (text.size() > m_records.longestLabel())
            tooLong(m_columns[c].name, row, text.size(), m_records.longestLabel());
        m_records.label(m_pending, int(row), c, lmbcsText(text, m_columns[c].name, row));
    }

    void flush()
    {
        m_files.write(0, m_pending);
        m_pending.resize(0);
    }

    LotusRecords m_records;
    QList<Column> m_columns;
    QList<LotusStyle> m_styles; // of each column, by its type
    QString m_table;
    QByteArray m_sheetName;
    StagedFiles m_files; // the file appears under its name only when finished; 3010 names the file
    QByteArray m_pending;
    qint64 m_row = 0; // the sheet row last written; row 0 holds the names
};

} // namespace

QStringList LotusFormat::tables(const QString &file) const
{
    return lotusTables(file);
}

std::unique_ptr<Reader> LotusFormat::read(const QString &file, const QString &table) const
{
    return readLotusTable(file, table);
}

std::unique_ptr<Writer> LotusFormat::write(const QString &file, const QString &table, const QList<Column> &columns) const
{
    requireTargetFile(file);
    if (columns.size() > MaxColumns)
        raise(Err::TooManyFields);
    return std::make_unique<LotusWriter>(file, table, columns, m_version);
}

} // namespace db::formats
