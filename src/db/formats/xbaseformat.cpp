#include "xbaseformat.h"

#include "codepage.h"
#include "engineerror.h"
#include "stagedfiles.h"
#include "xbaselayout.h"
#include "xbasememo.h"
#include "xbasereader.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace db::formats {

namespace {

[[noreturn]] void tooLong(const QString &field, qint64 row)
{
    throw EngineError(Err::FieldTooSmall,
                      errorDescription(Err::FieldTooSmall) + QStringLiteral(" Field '%1', row %2.").arg(field).arg(row));
}

[[noreturn]] void notConvertible(const QString &field, qint64 row, const QVariant &value)
{
    throw EngineError(Err::ConversionError, QStringLiteral("Data type conversion error. Field '%1', row %2: '%3'.")
                                                .arg(field)
                                                .arg(row)
                                                .arg(value.toString()));
}

double numberOf(const QVariant &value, const QString &field, qint64 row)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        notConvertible(field, row, value);
    return number;
}

QDateTime dateOf(const QVariant &value, const QString &field, qint64 row)
{
    QDateTime when;
    if (value.typeId() == QMetaType::QDateTime)
        when = value.toDateTime();
    else if (value.typeId() == QMetaType::QDate)
        when = QDateTime(value.toDate(), QTime(0, 0));
    if (!when.isValid() || when.date().year() < 1 || when.date().year() > 9999)
        notConvertible(field, row, value);
    return when;
}

// Most list text is ASCII, the same bytes in every code page: copied straight into the record, without
// the encoder's buffer. False, with the record left to the encoder, for anything else or too long a text.
bool copyAscii(const QString &text, char *at, int width)
{
    if (text.size() > width)
        return false;
    const QChar *chars = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (chars[i].unicode() >= 0x80)
            return false;
        at[i] = char(chars[i].unicode());
    }
    return true;
}

class XBaseWriter : public Writer
{
public:
    XBaseWriter(const QString &folder, const QString &table, const QList<Column> &columns,
                const XBaseVersion &version)
        : m_version(version), m_fields(xbaseFields(columns, version)),
          m_record(xbaseRecordLength(m_fields, version), ' ')
    {
        for (const Column &c : columns)
            m_names << c.name;
        m_hasMemo = std::any_of(m_fields.begin(), m_fields.end(), [](const XField &f) { return f.type == 'M'; });
        const QString main = QDir(folder).filePath(XBaseFormat::fileName(table));
        QStringList paths{main};
        if (m_hasMemo)
            paths << main.left(main.size() - 4) + version.memoSuffix();
        m_files.emplace(paths, table);
        if (m_hasMemo)
            m_memo.emplace(version.memo, *m_files, 1, QFileInfo(main).completeBaseName());
        m_files->write(0, xbaseHeader(m_fields, version, m_hasMemo, 0, QDate::currentDate()));
        m_nullFlags = m_record.size() - (m_version.visual ? int((m_fields.size() + 7) / 8) : 0);
    }

    void write(const QList<QVariant> &row) override
    {
        ++m_rows;
        if (m_rows > std::numeric_limits<quint32>::max())
            raise(Err::ResourceExceeded); // a header counts at most 2^32 - 1 records
        char *record = m_record.data();
        std::fill(record, record + m_record.size(), ' ');
        if (m_version.visual)
            std::fill(record + m_nullFlags, record + m_record.size(), '\0');
        static const QVariant null;
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            put(i, i < row.size() ? row[i] : null);
        m_files->write(0, m_record);
    }

    void finish() override
    {
        m_files->write(0, QByteArrayLiteral("\x1a"));
        if (m_memo)
            m_memo->finish();
        QByteArray count(4, '\0');
        qToLittleEndian(quint32(m_rows), count.data());
        if (!m_files->file(0).seek(4))
            raise(Err::DiskIO, m_files->file(0).fileName());
        m_files->write(0, count);
        m_files->commit();
    }

private:
    void put(qsizetype i, const QVariant &value)
    {
        const XField &f = m_fields[i];
        char *at = m_record.data() + f.offset;
        if (m_version.visual && std::string_view("IYTBM").find(f.type) != std::string_view::npos)
            std::fill(at, at + f.width, '\0'); // binary fields are blank when zero
        if (!value.isValid() || value.isNull()) {
            if (m_version.visual)
                m_record[m_nullFlags + i / 8] = char(m_record[m_nullFlags + i / 8] | (1 << (i % 8)));
            return;
        }
        const QString &name = m_names[i];
        switch (f.type) {
        case 'C': {
            const QString plain = value.toString();
            if (copyAscii(plain, at, f.width))
                break;
            const QByteArray text = encodeValue(plain, CodePage::Windows1252, name, m_rows);
            if (text.size() > f.width)
                tooLong(name, m_rows);
            std::copy(text.begin(), text.end(), at);
            break;
        }
        case 'N': {
            const std::optional<QByteArray> text = xbaseNumberText(numberOf(value, name, m_rows), f);
            if (!text)
                tooLong(name, m_rows);
            std::copy(text->begin(), text->end(), at + f.width - text->size());
            break;
        }
        case 'L':
            *at = value.toBool() ? 'T' : 'F';
            break;
        case 'D': {
            const QByteArray day = dateOf(value, name, m_rows).date().toString(QStringLiteral("yyyyMMdd")).toLatin1();
            std::copy(day.begin(), day.end(), at);
            break;
        }
        case 'T': {
            const QDateTime when = dateOf(value, name, m_rows);
            qToLittleEndian(quint32(when.date().toJulianDay()), at);
            qToLittleEndian(quint32(when.time().msecsSinceStartOfDay()), at + 4);
            break;
        }
        case 'I': {
            const double number = std::round(numberOf(value, name, m_rows));
            if (!(number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max()))
                tooLong(name, m_rows);
            qToLittleEndian(qint32(number), at);
            break;
        }
        case 'Y': {
            const std::optional<qint64> units = currencyUnits(numberOf(value, name, m_rows));
            if (!units)
                tooLong(name, m_rows);
            qToLittleEndian(*units, at);
            break;
        }
        case 'B':
            qToLittleEndian(numberOf(value, name, m_rows), at);
            break;
        case 'M':
            putMemo(f, at, f.binary ? value.toByteArray()
                                    : encodeValue(value.toString(), CodePage::Windows1252, name, m_rows), name);
            break;
        }
    }

    // An empty memo takes no block: the older versions cannot tell it from Null anyway.
    void putMemo(const XField &f, char *at, const QByteArray &data, const QString &name)
    {
        if (data.isEmpty())
            return;
        const quint32 block = m_memo->add(data, f.binary, name, m_rows);
        if (m_version.visual) {
            qToLittleEndian(block, at);
            return;
        }
        const QByteArray digits = QByteArray::number(block);
        std::copy(digits.begin(), digits.end(), at + f.width - digits.size());
    }

    const XBaseVersion &m_version;
    QList<XField> m_fields;
    QStringList m_names;
    QByteArray m_record;
    int m_nullFlags = 0;
    bool m_hasMemo = false;
    qint64 m_rows = 0;
    std::optional<StagedFiles> m_files; // the files appear under their names only when finished
    std::optional<XBaseMemo> m_memo;
};

} // namespace

XBaseFormat::XBaseFormat(const XBaseVersion &version) : m_version(version)
{
}

const XBaseFormat &XBaseFormat::forType(const char *connectType)
{
    static const std::vector<XBaseFormat> made = [] {
        std::vector<XBaseFormat> formats;
        for (const XBaseVersion &v : xbaseVersions())
            formats.emplace_back(v);
        return formats;
    }();
    const XBaseVersion *version = xbaseVersion(QLatin1String(connectType));
    if (!version)
        raise(Err::NoInstallableIsam);
    for (const XBaseFormat &f : made) {
        if (&f.m_version == version)
            return f;
    }
    raise(Err::NoInstallableIsam);
}

QString XBaseFormat::fileName(const QString &table)
{
    if (table.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
        return table;
    if (table.endsWith(QLatin1String("#dbf"), Qt::CaseInsensitive))
        return table.left(table.size() - 4) + QStringLiteral(".dbf");
    return table + QStringLiteral(".dbf");
}

// Tables go by their files' base names; a file's case does not matter.
QStringList XBaseFormat::tables(const QString &folder) const
{
    const QDir dir(folder);
    if (!dir.exists())
        raise(Err::InvalidPath, folder);
    QStringList names;
    for (const QFileInfo &file : dir.entryInfoList({QStringLiteral("*.dbf")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        names << file.completeBaseName();
    return names;
}

std::unique_ptr<Reader> XBaseFormat::read(const QString &folder, const QString &table) const
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        raise(Err::InvalidPath, folder);
    const QString wanted = fileName(table);
    if (wanted.contains(QLatin1Char('/')) || wanted.contains(QLatin1Char('\\')))
        raise(Err::InvalidName, table);
    // Compared, not matched as a pattern: a name may hold "*" or "[".
    for (const QString &file : dir.entryList({QStringLiteral("*.dbf")}, QDir::Files, QDir::Name)) {
        if (file.compare(wanted, Qt::CaseInsensitive) == 0)
            return readXBaseTable(dir.filePath(file));
    }
    raise(Err::ObjectNotFound, table);
}

std::unique_ptr<Writer> XBaseFormat::write(const QString &folder, const QString &table, const QList<Column> &columns) const
{
    tableFileIn(folder, fileName(table), table);
    return std::make_unique<XBaseWriter>(folder, table, columns, m_version);
}

} // namespace db::formats
