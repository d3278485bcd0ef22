#include "xbasereader.h"

#include "engineerror.h"
#include "legalnames.h"
#include "valuecodec.h"
#include "xbasememofile.h"
#include "xbasetext.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QtEndian>

#include <charconv>
#include <cstring>
#include <string_view>
#include <cmath>
#include <optional>

namespace db::formats {

namespace {

const int PrefixLength = 32;
const int ChunkBytes = 1 << 18; // records are read this many bytes at a time

// The version bytes of dBASE and FoxPro tables. dBASE III's memo blocks end at 0x1A; the later .dbt
// files lead each memo with its length, and .fpt files are always FoxPro's.
struct Version {
    quint8 mark;
    int descriptorLength;
    bool dBase3Memo;
    bool visual = false; // FoxPro 3.0's descriptor flags: Null allowed, binary, hidden
};

constexpr Version versions[] = {
    {0x02, 32, true},  // FoxBASE
    {0x03, 32, true},  // dBASE III and later, FoxPro, without memos
    {0x04, 48, false}, // dBASE 7
    {0x30, 32, false, true}, // FoxPro 3.0 and later
    {0x31, 32, false, true}, // ... with an auto-increment field
    {0x32, 32, false, true}, // ... with variable-length fields
    {0x43, 32, false}, // dBASE IV SQL table
    {0x63, 32, false}, // dBASE IV SQL system table
    {0x7B, 32, false}, // dBASE IV with memos
    {0x83, 32, true},  // dBASE III with memos
    {0x8B, 32, false}, // dBASE IV with memos
    {0x8C, 48, false}, // dBASE 7 with memos
    {0xCB, 32, false}, // dBASE IV SQL table with memos
    {0xE5, 32, false}, // Clipper SIX
    {0xF5, 32, false}, // FoxPro 2 with memos
    {0xFB, 32, true},  // FoxBASE with memos
};

const Version *versionOf(quint8 mark)
{
    for (const Version &v : versions) {
        if (v.mark == mark)
            return &v;
    }
    return nullptr;
}

// FoxPro 3.0 descriptor flags.
const quint8 SystemField = 0x01;
const quint8 NullableField = 0x02;
const quint8 BinaryField = 0x04;

struct Field {
    char type = 'C';
    int offset = 0; // in the record, the deletion flag at 0
    int width = 0;
    int decimals = 0;
    quint8 flags = 0;
    int nullBit = -1;   // in _NullFlags: set when the value is Null
    int lengthBit = -1; // ... set when a variable-length value is shorter than the field
    bool binary = false; // a memo of bytes, not text
};

// What a field becomes: the engine type, and the widths the field may have (0: any up to 255).
struct Kind {
    char type;
    FieldType engineType;
    int width;
    int otherWidth;
};

constexpr Kind kinds[] = {
    {'C', FieldType::Text, 0, 0},     {'V', FieldType::Text, 0, 0},       {'N', FieldType::Double, 0, 0},
    {'F', FieldType::Double, 0, 0},   {'L', FieldType::Boolean, 1, 1},    {'D', FieldType::Date, 8, 8},
    {'T', FieldType::Date, 8, 8},     {'I', FieldType::Long, 4, 4},       {'Y', FieldType::Currency, 8, 8},
    {'B', FieldType::Double, 8, 8},   {'M', FieldType::Memo, 10, 4},      {'G', FieldType::LongBinary, 10, 4},
    {'P', FieldType::LongBinary, 10, 4}, {'W', FieldType::LongBinary, 10, 4}, {'Q', FieldType::LongBinary, 0, 0},
    {'+', FieldType::Long, 4, 4},     {'O', FieldType::Double, 8, 8},     {'0', FieldType::LongBinary, 0, 0},
};

const Kind *kindOf(char type)
{
    for (const Kind &k : kinds) {
        if (k.type == type)
            return &k;
    }
    return nullptr;
}

// N and F hold whole numbers of up to nine digits as Long; anything wider or with places as Double.
// Text wider than a Text field takes a memo.
Column columnOf(const QString &name, const Field &f)
{
    FieldType type = kindOf(f.type)->engineType;
    if ((f.type == 'N' || f.type == 'F') && f.decimals == 0 && f.width <= 9)
        type = FieldType::Long;
    if (type == FieldType::Text && f.width > 255)
        type = FieldType::Memo;
    if (f.type == 'M' && (f.flags & BinaryField))
        type = FieldType::LongBinary;
    return Column{name, type, type == FieldType::Text ? f.width : defaultFieldSize(type)};
}

// The field without the blanks (or, from some writers, NULs) around it.
std::string_view trimmed(const char *at, int width)
{
    std::string_view text(at, size_t(width));
    const size_t first = text.find_first_not_of(std::string_view(" \0", 2));
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(std::string_view(" \0", 2));
    return text.substr(first, last - first + 1);
}

std::optional<double> numberIn(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt; // blanks, dBASE's "****" for a number too wide, damage
    return value;
}

int digits(const char *at, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (at[i] < '0' || at[i] > '9')
            return -1;
        value = value * 10 + (at[i] - '0');
    }
    return value;
}

QVariant dateIn(const char *at)
{
    const QDate day(digits(at, 4), digits(at + 4, 2), digits(at + 6, 2));
    if (!day.isValid() || day.year() < 1)
        return QVariant(); // blank or damaged
    return wallClock(day, QTime(0, 0));
}

// FoxPro's date and time: a Julian day and the milliseconds since midnight, kept to the second.
QVariant dateTimeIn(const char *at)
{
    const qint32 julian = qFromLittleEndian<qint32>(at);
    const qint32 msecs = qFromLittleEndian<qint32>(at + 4);
    if (julian <= 0 || msecs < 0 || msecs >= 86400000)
        return QVariant();
    const qint64 seconds = (msecs + 500) / 1000;
    QDate day = QDate::fromJulianDay(julian);
    if (!day.isValid() || day.year() < 1 || day.year() > 9999)
        return QVariant();
    if (seconds == 86400)
        day = day.addDays(1);
    return wallClock(day, QTime(0, 0).addSecs(int(seconds % 86400)));
}

QVariant boolIn(char c)
{
    switch (c) {
    case 'T': case 't': case 'Y': case 'y':
        return true;
    case 'F': case 'f': case 'N': case 'n':
        return false;
    }
    return QVariant(); // "?" or a blank: not yet given
}

// dBASE 7 stores numbers big-endian with the sign bit flipped, so that their bytes sort as they do.
qint32 dBase7Long(const char *at)
{
    return qint32(qFromBigEndian<quint32>(at) ^ 0x80000000u);
}

double dBase7Double(const char *at)
{
    quint64 bits = qFromBigEndian<quint64>(at);
    bits = (bits & 0x8000000000000000ull) ? bits ^ 0x8000000000000000ull : ~bits;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

class XBaseReader : public Reader
{
public:
    explicit XBaseReader(const QString &path) : m_file(path)
    {
        if (!m_file.open(QIODevice::ReadOnly))
            raise(Err::FileNotFound, path);
        const qint64 size = m_file.size();
        const QByteArray prefix = m_file.read(PrefixLength);
        if (prefix.size() < PrefixLength)
            malformed(QStringLiteral("It is shorter than an xBase header."));
        const Version *version = versionOf(quint8(prefix[0]));
        if (!version)
            malformed(QStringLiteral("Its first byte, 0x%1, marks no dBASE or FoxPro version.")
                          .arg(quint8(prefix[0]), 2, 16, QLatin1Char('0')));
        m_count = qFromLittleEndian<quint32>(prefix.constData() + 4);
        m_dataStart = qFromLittleEndian<quint16>(prefix.constData() + 8);
        m_recordLength = qFromLittleEndian<quint16>(prefix.constData() + 10);
        m_codePage = xbaseCodePage(quint8(prefix[29]));
        m_dBase7 = version->descriptorLength == 48;
        const int firstDescriptor = m_dBase7 ? 68 : PrefixLength;
        if (m_dataStart < firstDescriptor + 1 || m_dataStart > size)
            malformed(QStringLiteral("Its header length, %1 bytes, does not fit a file of %2 bytes.").arg(m_dataStart).arg(size));
        if (m_recordLength < 2)
            malformed(QStringLiteral("Its records are %1 bytes long.").arg(m_recordLength));
        if (m_count > (size - m_dataStart) / m_recordLength)
            malformed(QStringLiteral("Its header counts %1 records of %2 bytes, more than the file's %3 bytes hold.")
                          .arg(m_count)
                          .arg(m_recordLength)
                          .arg(size));
        const QByteArray header = prefix + m_file.read(m_dataStart - PrefixLength);
        if (header.size() != m_dataStart)
            malformed(QStringLiteral("Its header is cut short."));
        readFields(header, firstDescriptor, version->descriptorLength, version->visual);
        if (m_hasMemo)
            openMemo(path, version->dBase3Memo);
    }

    const QList<Column> &columns() const override { return m_columns; }

    bool next(QList<QVariant> &row) override
    {
        const char *record = nullptr;
        do {
            record = nextRecord();
            if (!record)
                return false;
        } while (record[0] == '*'); // deleted
        row.resize(m_fields.size());
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            row[i] = value(m_fields[i], record);
        return true;
    }

    bool skip(QList<QVariant> &) override
    {
        const char *record = nullptr;
        do {
            record = nextRecord();
            if (!record)
                return false;
        } while (record[0] == '*');
        return true;
    }

private:
    [[noreturn]] void malformed(const QString &why) const
    {
        throw EngineError(Err::ExternalFormat,
                          errorDescription(Err::ExternalFormat, m_file.fileName()) + QLatin1Char(' ') + why);
    }

    void readFields(const QByteArray &header, int first, int length, bool visual)
    {
        QStringList names;
        int offset = 1;
        int bits = 0;
        for (int at = first; at + length <= header.size() && header[at] != '\r'; at += length) {
            const char *d = header.constData() + at;
            const int nameLength = m_dBase7 ? 32 : 11;
            const QByteArray name(d, qstrnlen(d, nameLength));
            const char *spec = d + nameLength; // type, then (dBASE 7) width and places or offset, width, places
            Field f;
            f.type = char(QChar::fromLatin1(spec[0]).toUpper().toLatin1());
            f.width = quint8(m_dBase7 ? spec[1] : spec[5]);
            f.decimals = quint8(m_dBase7 ? spec[2] : spec[6]);
            f.flags = visual ? quint8(spec[7]) : 0; // the others leave the byte to multi-user locks
            f.offset = offset;
            if (f.type == 'C' && !m_dBase7)
                f.width += f.decimals << 8, f.decimals = 0; // wide text keeps its high byte in the places
            const Kind *kind = kindOf(f.type);
            if (!kind)
                malformed(QStringLiteral("Field %1 has the unknown type '%2'.").arg(QString::fromLatin1(name), QChar::fromLatin1(f.type)));
            const bool widthFits = kind->width ? f.width == kind->width || f.width == kind->otherWidth : f.width > 0;
            if (!widthFits)
                malformed(QStringLiteral("Field %1 of type %2 is %3 bytes wide.")
                              .arg(QString::fromLatin1(name), QChar::fromLatin1(f.type))
                              .arg(f.width));
            offset += f.width;
            if (f.type == '0') {
                m_nullFlags = f.offset;
                m_nullFlagsWidth = f.width;
                continue;
            }
            if (f.type == 'V' || f.type == 'Q')
                f.lengthBit = bits++;
            if (f.flags & NullableField)
                f.nullBit = bits++;
            if (f.flags & SystemField)
                continue;
            f.binary = columnOf(QString(), f).type == FieldType::LongBinary;
            m_hasMemo = m_hasMemo || kind->width == 10; // memo pointers
            names << xbaseDecode(name.constData(), name.size(), m_codePage);
            m_fields << f;
        }
        if (m_fields.isEmpty())
            malformed(QStringLiteral("It declares no fields."));
        if (offset > m_recordLength)
            malformed(QStringLiteral("Its fields take %1 bytes, more than its %2-byte records.").arg(offset).arg(m_recordLength));
        if (bits > m_nullFlagsWidth * 8)
            malformed(QStringLiteral("Its null flags are too short for its fields."));
        names = importColumnNames(names);
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            m_columns << columnOf(names[i], m_fields[i]);
    }

    // The memo file has the table's base name, in any case, and the suffix of its layout.
    void openMemo(const QString &path, bool dBase3Blocks)
    {
        const QFileInfo table(path);
        const QDir folder = table.dir();
        const QStringList files = folder.entryList({QStringLiteral("*.fpt"), QStringLiteral("*.dbt")}, QDir::Files, QDir::Name);
        for (const char *suffix : {".fpt", ".dbt"}) {
            const QString wanted = table.completeBaseName() + QLatin1String(suffix);
            for (const QString &file : files) {
                if (file.compare(wanted, Qt::CaseInsensitive) == 0) {
                    m_memo.emplace(folder.filePath(file), dBase3Blocks);
                    return;
                }
            }
        }
        raise(Err::FileNotFound, folder.filePath(table.completeBaseName() + QStringLiteral(".dbt")));
    }

    const char *nextRecord()
    {
        if (m_chunkAt >= m_chunk.size()) {
            if (m_taken >= m_count)
                return nullptr;
            const qint64 records = qMin<qint64>(m_count - m_taken, qMax(1, ChunkBytes / m_recordLength));
            if (!m_file.seek(m_dataStart + m_taken * m_recordLength))
                malformed(QStringLiteral("It cannot be read."));
            m_chunk = m_file.read(records * m_recordLength);
            if (m_chunk.size() != records * m_recordLength)
                malformed(QStringLiteral("It ends inside record %1.").arg(m_taken + m_chunk.size() / m_recordLength + 1));
            m_chunkAt = 0;
            m_taken += records;
        }
        const char *record = m_chunk.constData() + m_chunkAt;
        m_chunkAt += m_recordLength;
        return record;
    }

    bool flagged(const char *record, int bit) const
    {
        return bit >= 0 && (quint8(record[m_nullFlags + bit / 8]) >> (bit % 8) & 1);
    }

    // Text keeps its leading blanks; only the padding after it goes, and a blank field is Null.
    QVariant text(const char *at, int width) const
    {
        while (width > 0 && (at[width - 1] == ' ' || at[width - 1] == '\0'))
            --width;
        if (width == 0)
            return QVariant();
        return xbaseDecode(at, width, m_codePage);
    }

    QVariant memo(const Field &f, const char *at)
    {
        quint64 block = 0;
        if (f.width == 4) {
            block = qFromLittleEndian<quint32>(at);
        } else {
            const std::string_view digits = trimmed(at, f.width);
            if (std::from_chars(digits.data(), digits.data() + digits.size(), block).ptr != digits.data() + digits.size())
                return QVariant();
        }
        if (block == 0)
            return QVariant();
        const QByteArray data = m_memo->read(block);
        if (data.isEmpty())
            return QVariant();
        if (f.binary)
            return data;
        return xbaseDecode(data.constData(), data.size(), m_codePage);
    }

    QVariant value(const Field &f, const char *record)
    {
        if (flagged(record, f.nullBit))
            return QVariant();
        const char *at = record + f.offset;
        switch (f.type) {
        case 'C':
            return text(at, f.width);
        case 'V':
        case 'Q': {
            int width = f.width;
            if (flagged(record, f.lengthBit))
                width = qMin<int>(quint8(at[f.width - 1]), f.width - 1);
            if (f.type == 'Q')
                return width ? QVariant(QByteArray(at, width)) : QVariant();
            return text(at, width);
        }
        case 'N':
        case 'F': {
            const std::optional<double> number = numberIn(trimmed(at, f.width));
            if (!number)
                return QVariant();
            if (f.decimals == 0 && f.width <= 9) // "1e300" fits nine places but no Long
                return std::abs(*number) < 2147483647.5 ? QVariant(int(std::llround(*number))) : QVariant();
            return *number;
        }
        case 'L':
            return boolIn(*at);
        case 'D':
            return dateIn(at);
        case 'T':
            return dateTimeIn(at);
        case 'I':
            return m_dBase7 ? dBase7Long(at) : qFromLittleEndian<qint32>(at);
        case '+':
            return dBase7Long(at);
        case 'Y':
            return double(qFromLittleEndian<qint64>(at)) / 10000.0;
        case 'B':
            return qFromLittleEndian<double>(at);
        case 'O':
            return dBase7Double(at);
        default:
            return memo(f, at);
        }
    }

    QFile m_file;
    qint64 m_count = 0;
    qint64 m_dataStart = 0;
    int m_recordLength = 0;
    bool m_dBase7 = false;
    CodePage m_codePage = CodePage::Windows1252;
    QList<Field> m_fields;
    QList<Column> m_columns;
    int m_nullFlags = 0;
    int m_nullFlagsWidth = 0;
    bool m_hasMemo = false;
    std::optional<XBaseMemoFile> m_memo;
    QByteArray m_chunk;
    qsizetype m_chunkAt = 0;
    qint64 m_taken = 0; // records read into chunks so far
};

} // namespace

std::unique_ptr<Reader> readXBaseTable(const QString &path)
{
    return std::make_unique<XBaseReader>(path);
}

} // namespace db::formats
