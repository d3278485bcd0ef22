#include "paradoxreader.h"

#include "codepage.h"
#include "engineerror.h"
#include "legalnames.h"
#include "paradoxfields.h"
#include "paradoxformat.h"
#include "valuecodec.h"

#include <QBitArray>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace db::formats {

namespace {

// Where the header keeps what a reader needs.
const int CommonHeader = 0x58;  // the part every version has; 3.x field types follow it
const int DataHeaderEnd = 0x78; // 4.x on: a second part, then the field types
const int BlockHeader = 6;      // next block, previous block, offset of the last record
const int BlobPointer = 10;     // offset, length and modification number after a blob's leader
const int MemoBlock = 4096;
const int MemoEntries = 64;
const int MemoEntriesAt = 12;
const int MemoEntrySize = 5;
const int MemoChunk = 16;
const int MaxFields = 255;

enum Version : quint8 { V30 = 0x03, V35 = 0x04, V40 = 0x05, V45 = 0x09, V50 = 0x0A, V55 = 0x0B, V70 = 0x0C };
enum FileType : quint8 { KeyedTable = 0, UnkeyedTable = 2 };

enum class Kind { Alpha, Date, Short, Long, Double, Logical, Memo, Blob, Time, Timestamp, Bcd, Bytes };

// Each Paradox field type: the engine type it reads as and the bytes it takes in a record (0: what the
// header gives; a BCD's header size is its decimals, its record bytes always 17).
struct TypeInfo {
    quint8 code;
    FieldType type;
    int bytes;
    Kind kind;
};

const TypeInfo Types[] = {
    {0x01, FieldType::Text, 0, Kind::Alpha},
    {0x02, FieldType::Date, 4, Kind::Date},
    {0x03, FieldType::Integer, 2, Kind::Short},
    {0x04, FieldType::Long, 4, Kind::Long},
    {0x05, FieldType::Currency, 8, Kind::Double},
    {0x06, FieldType::Double, 8, Kind::Double},
    {0x09, FieldType::Boolean, 1, Kind::Logical},
    {0x0C, FieldType::Memo, 0, Kind::Memo},
    {0x0D, FieldType::LongBinary, 0, Kind::Blob},
    {0x0E, FieldType::Memo, 0, Kind::Memo},       // formatted memo
    {0x0F, FieldType::LongBinary, 0, Kind::Blob}, // OLE object
    {0x10, FieldType::LongBinary, 0, Kind::Blob}, // graphic
    {0x14, FieldType::Date, 4, Kind::Time},
    {0x15, FieldType::Date, 8, Kind::Timestamp},
    {0x16, FieldType::Long, 4, Kind::Long}, // autoincrement
    {0x17, FieldType::Double, 17, Kind::Bcd},
    {0x18, FieldType::LongBinary, 0, Kind::Bytes},
};

const int BcdBytes = 17;
const int BcdDigits = 32;

struct Field {
    Kind kind;
    int size;   // bytes in the record
    int detail; // a blob's leader, a BCD's decimals
};

struct Layout {
    int recordSize = 0;
    int blockSize = 0;
    qint64 headerSize = 0;
    qint64 records = 0;
    int firstBlock = 0;
    int dataBlocks = 0; // whole blocks the file holds after its header
    CodePage page = CodePage::Windows1252;
    QList<Field> fields;
    QList<Column> columns;
};

[[noreturn]] void malformed(const QString &path, const QString &why)
{
    throw EngineError(Err::ExternalFormat,
                      errorDescription(Err::ExternalFormat, path) + QLatin1Char(' ') + why);
}

quint16 le16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 le32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

bool knownVersion(quint8 v)
{
    return v >= V30 && v <= V70;
}

bool knownBlockSize(quint8 kilobytes)
{
    return (kilobytes >= 1 && kilobytes <= 4) || kilobytes == 8 || kilobytes == 16 || kilobytes == 32;
}

int fieldTypesAt(quint8 version)
{
    return version >= V40 ? DataHeaderEnd : CommonHeader;
}

// 4.x on name their code page; 3.x, which names none, is read as this program writes it.
CodePage codePageOf(const QByteArray &header, quint8 version)
{
    if (version < V40)
        return CodePage::Windows1252;
    const quint16 page = le16(header.constData() + 0x6A);
    switch (page) {
    case 437:
        return CodePage::Cp437;
    case 850:
        return CodePage::Cp850;
    default:
        return CodePage::Windows1252;
    }
}

bool encrypted(const QByteArray &header, quint8 version)
{
    return le32(header.constData() + (version >= V40 ? 0x5C : 0x25)) != 0;
}

std::optional<TypeInfo> typeOf(quint8 code)
{
    for (const TypeInfo &t : Types) {
        if (t.code == code)
            return t;
    }
    return std::nullopt;
}

// The record bytes of a field as the header declares it; nothing when the size cannot be of that type.
std::optional<Field> fieldOf(const TypeInfo &type, int declared)
{
    Field field{type.kind, declared, 0};
    bool fits = declared == type.bytes;
    switch (type.kind) {
    case Kind::Alpha:
    case Kind::Bytes:
        fits = declared >= 1;
        break;
    case Kind::Memo:
    case Kind::Blob:
        fits = declared >= BlobPointer;
        field.detail = declared - BlobPointer;
        break;
    case Kind::Bcd:
        fits = declared <= BcdDigits;
        field = Field{type.kind, BcdBytes, declared};
        break;
    default:
        break;
    }
    return fits ? std::optional<Field>(field) : std::nullopt;
}

QByteArray readAt(QFile &file, qint64 offset, qint64 size)
{
    if (!file.seek(offset))
        raise(Err::DiskIO, file.fileName());
    QByteArray bytes = file.read(size);
    if (bytes.size() != size)
        raise(Err::DiskIO, file.fileName());
    return bytes;
}

bool plausibleStart(const QByteArray &head)
{
    if (head.size() < CommonHeader)
        return false;
    const char *h = head.constData();
    const quint8 fileType = quint8(h[0x04]);
    const quint8 version = quint8(h[0x39]);
    const quint16 fields = le16(h + 0x21);
    return (fileType == KeyedTable || fileType == UnkeyedTable) && knownVersion(version) &&
           knownBlockSize(quint8(h[0x05])) && le16(h) > 0 && fields >= 1 && fields <= MaxFields &&
           le16(h + 0x02) >= fieldTypesAt(version) + 2 * fields;
}

// The header's sizes and counts, each checked against the file before anything is read by them.
Layout readLayout(QFile &file, const QString &path)
{
    const qint64 fileSize = file.size();
    const QByteArray start = file.read(CommonHeader);
    if (!plausibleStart(start))
        malformed(path, QStringLiteral("It does not begin as a Paradox table does."));
    const char *s = start.constData();
    Layout t;
    t.recordSize = le16(s);
    t.headerSize = le16(s + 0x02);
    t.blockSize = quint8(s[0x05]) * 1024;
    t.records = le32(s + 0x06);
    t.firstBlock = le16(s + 0x0E);
    const int fieldCount = le16(s + 0x21);
    const quint8 version = quint8(s[0x39]);
    if (t.headerSize > fileSize)
        malformed(path, QStringLiteral("Its header of %1 bytes is longer than the file.").arg(t.headerSize));
    const QByteArray header = readAt(file, 0, t.headerSize);
    if (encrypted(header, version))
        throw EngineError(Err::BadPassword, QStringLiteral("%1 The Paradox table '%2' is encrypted.")
                                                .arg(errorDescription(Err::BadPassword), path));
    t.page = codePageOf(header, version);

    int at = fieldTypesAt(version);
    int sum = 0;
    for (int i = 0; i < fieldCount; ++i, at += 2) {
        const std::optional<TypeInfo> type = typeOf(quint8(header[at]));
        const std::optional<Field> field = type ? fieldOf(*type, quint8(header[at + 1])) : std::nullopt;
        if (!field)
            malformed(path, QStringLiteral("Field %1 has the unknown type %2 or size %3.")
                                .arg(i + 1)
                                .arg(quint8(header[at]))
                                .arg(quint8(header[at + 1])));
        t.fields << *field;
        t.columns << Column{QString(), type->type, type->kind == Kind::Alpha ? field->size : 255};
        sum += field->size;
    }
    if (sum != t.recordSize || t.recordSize > t.blockSize - BlockHeader)
        malformed(path, QStringLiteral("Its records of %1 bytes do not match its fields of %2 bytes or its "
                                       "blocks of %3.")
                            .arg(t.recordSize)
                            .arg(sum)
                            .arg(t.blockSize));

    // Pointers Paradox fills in memory, the table's name, then the field names one after another.
    at += 4 + 4 * fieldCount + (version >= V70 ? 261 : 79);
    QStringList names;
    for (int i = 0; i < fieldCount; ++i) {
        const qsizetype end = at < header.size() ? header.indexOf('\0', at) : -1;
        if (end < 0)
            malformed(path, QStringLiteral("Its field names run past its header."));
        names << decodeText(header.mid(at, end - at), t.page);
        at = int(end) + 1;
    }
    names = importColumnNames(names);
    for (int i = 0; i < fieldCount; ++i)
        t.columns[i].name = names[i];

    t.dataBlocks = int(std::min<qint64>((fileSize - t.headerSize) / t.blockSize, 0xFFFF));
    const qint64 perBlock = (t.blockSize - BlockHeader) / t.recordSize;
    if (t.records > t.dataBlocks * perBlock)
        malformed(path, QStringLiteral("Its header counts %1 records, where its %2 blocks hold at most %3.")
                            .arg(t.records)
                            .arg(t.dataBlocks)
                            .arg(t.dataBlocks * perBlock));
    if (t.firstBlock > t.dataBlocks)
        malformed(path, QStringLiteral("Its first block %1 lies past its end.").arg(t.firstBlock));
    return t;
}

// Numbers are kept high byte first with the sign bit flipped, so that all zero bytes are the blank.
QVariant shortValue(const char *p)
{
    const quint16 raw = qFromBigEndian<quint16>(p);
    return raw ? QVariant(int(qint16(raw ^ 0x8000u))) : QVariant();
}

std::optional<qint32> longOf(const char *p)
{
    const quint32 raw = qFromBigEndian<quint32>(p);
    return raw ? std::optional<qint32>(qint32(raw ^ 0x80000000u)) : std::nullopt;
}

// A positive double has only its sign bit flipped, a negative one every bit.
std::optional<double> doubleOf(const char *p)
{
    quint64 bits = qFromBigEndian<quint64>(p);
    if (bits == 0)
        return std::nullopt;
    bits = (bits >> 63) ? bits ^ (quint64(1) << 63) : ~bits;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Days from 1 January of the year 1 (day 1); days the engine cannot hold read as Null.
std::optional<QDate> dateOfDay(qint64 day)
{
    static const qint64 last = paradoxDay(QDate(9999, 12, 31));
    if (day < 1 || day > last)
        return std::nullopt;
    return QDate::fromJulianDay(QDate(1, 1, 1).toJulianDay() + day - 1);
}

QVariant dateValue(const char *p)
{
    const std::optional<qint32> day = longOf(p);
    const std::optional<QDate> date = day ? dateOfDay(*day) : std::nullopt;
    return date ? QVariant(wallClock(*date, QTime(0, 0))) : QVariant();
}

const qint64 DayMs = 86400000;

// A time of day alone stands on the engine's day zero.
QVariant timeValue(const char *p)
{
    const std::optional<qint32> ms = longOf(p);
    if (!ms || *ms < 0 || *ms >= DayMs)
        return {};
    return wallClock(QDate(1899, 12, 30), QTime::fromMSecsSinceStartOfDay(*ms));
}

QVariant timestampValue(const char *p)
{
    const std::optional<double> ms = doubleOf(p);
    if (!ms || !std::isfinite(*ms) || *ms < 0 || *ms > 1e18)
        return {};
    const qint64 whole = qint64(std::floor(*ms));
    const std::optional<QDate> date = dateOfDay(whole / DayMs);
    if (!date)
        return {};
    return wallClock(*date, QTime::fromMSecsSinceStartOfDay(int(whole % DayMs)));
}

// 32 digits, a nibble each from the second byte, the last `decimals` after the point; the first byte's
// high bit is set for a positive number, and a negative one has every nibble complemented.
QVariant bcdValue(const char *p, int decimals)
{
    if (std::all_of(p, p + BcdBytes, [](char c) { return c == 0; }))
        return {};
    const bool negative = !(quint8(p[0]) & 0x80);
    double value = 0;
    for (int i = 0; i < BcdDigits; ++i) {
        const quint8 byte = quint8(p[1 + i / 2]);
        int digit = i % 2 ? byte & 0x0F : byte >> 4;
        if (negative)
            digit = 0x0F - digit;
        if (digit > 9)
            return {};
        value = value * 10 + digit;
    }
    value /= std::pow(10.0, decimals);
    return negative ? -value : value;
}

QVariant logicalValue(const char *p)
{
    const quint8 b = quint8(*p);
    return b ? QVariant(bool(b & 0x7F)) : QVariant();
}

QVariant alphaValue(const char *p, int size, CodePage page)
{
    const int length = int(std::find(p, p + size, '\0') - p);
    return length ? QVariant(decodeText(QByteArray(p, length), page)) : QVariant();
}

QVariant bytesValue(const char *p, int size)
{
    if (std::all_of(p, p + size, [](char c) { return c == 0; }))
        return {};
    return QByteArray(p, size);
}

// The .mb file beside a table, opened when a blob first needs it.
class MemoFile
{
public:
    MemoFile(QString path, QString table) : m_file(std::move(path)), m_table(std::move(table)) {}

    // The blob a record points at: in a block of its own (entry 0xFF) or in an entry of a shared block.
    QByteArray blob(quint32 pointer, quint32 length)
    {
        open();
        const qint64 block = pointer & 0xFFFFFF00u;
        const int entry = int(pointer & 0xFF);
        if (block == 0 || block + MemoBlock > m_size)
            bad(QStringLiteral("A memo points at %1, outside the memo file.").arg(block));
        const QByteArray &head = blockAt(block);
        const quint8 type = quint8(head[0]);
        if (entry == 0xFF) {
            const quint32 stored = le32(head.constData() + 3);
            if (type != 2 || length > stored || block + 9 + qint64(length) > m_size)
                bad(QStringLiteral("The memo at %1 is not the %2 bytes its record names.")
                        .arg(block)
                        .arg(length));
            return readAt(m_file, block + 9, length);
        }
        if (type != 3 || entry >= MemoEntries)
            bad(QStringLiteral("A memo points at entry %1 of the block at %2, which holds no such entry.")
                    .arg(entry)
                    .arg(block));
        // An entry gives the memo's first sixteen-byte chunk and their count.
        const char *e = head.constData() + MemoEntriesAt + MemoEntrySize * entry;
        const int first = quint8(e[0]) * MemoChunk;
        const int chunks = quint8(e[1]);
        if (chunks == 0 || length > quint32(chunks * MemoChunk) ||
            length <= quint32((chunks - 1) * MemoChunk) || first < MemoEntriesAt + MemoEntrySize * MemoEntries ||
            first + chunks * MemoChunk > MemoBlock)
            bad(QStringLiteral("The memo entry %1 of the block at %2 is not the %3 bytes its record names.")
                    .arg(entry)
                    .arg(block)
                    .arg(length));
        return head.mid(first, length);
    }

private:
    void open()
    {
        if (m_file.isOpen())
            return;
        if (!m_file.exists())
            raise(Err::FileNotFound, m_file.fileName());
        if (!m_file.open(QIODevice::ReadOnly))
            raise(Err::DiskIO, m_file.fileName());
        m_size = m_file.size();
    }

    // Rows in order meet the memos of one shared block one after another: the block is read once.
    const QByteArray &blockAt(qint64 offset)
    {
        if (offset != m_blockAt) {
            m_block = readAt(m_file, offset, MemoBlock);
            m_blockAt = offset;
        }
        return m_block;
    }

    [[noreturn]] void bad(const QString &why) const
    {
        malformed(m_table, why + QStringLiteral(" (") + m_file.fileName() + ')');
    }

    QFile m_file;
    QString m_table;
    qint64 m_size = 0;
    QByteArray m_block;
    qint64 m_blockAt = -1;
};

class ParadoxReader : public Reader
{
public:
    explicit ParadoxReader(const QString &path)
        : m_path(path), m_file(path), m_memos(ParadoxFormat::memoPath(path), path)
    {
        if (!m_file.exists())
            raise(Err::FileNotFound, path);
        if (!m_file.open(QIODevice::ReadOnly))
            raise(Err::DiskIO, path);
        m_layout = readLayout(m_file, path);
        m_nextBlock = m_layout.firstBlock;
        m_seen.resize(m_layout.dataBlocks + 1);
    }

    const QList<Column> &columns() const override { return m_layout.columns; }

    bool next(QList<QVariant> &row) override
    {
        while (m_inBlock == m_blockRecords) {
            if (m_nextBlock == 0)
                return false;
            loadBlock(m_nextBlock);
        }
        const char *record = m_block.constData() + BlockHeader + m_inBlock * m_layout.recordSize;
        ++m_inBlock;
        row.resize(m_layout.fields.size());
        for (qsizetype i = 0; i < m_layout.fields.size(); ++i) {
            const Field &f = m_layout.fields[i];
            row[i] = value(f, record);
            record += f.size;
        }
        return true;
    }

private:
    // Blocks chain from the header's first; a block named twice would make the chain a loop.
    void loadBlock(int number)
    {
        if (number > m_layout.dataBlocks || m_seen.testBit(number))
            malformed(m_path, QStringLiteral("Its chain of blocks names block %1, which %2.")
                                  .arg(number)
                                  .arg(number > m_layout.dataBlocks ? QStringLiteral("lies past its end")
                                                                    : QStringLiteral("came before")));
        m_seen.setBit(number);
        const qint64 at = m_layout.headerSize + qint64(number - 1) * m_layout.blockSize;
        m_block = readAt(m_file, at, m_layout.blockSize);
        m_nextBlock = le16(m_block.constData());
        const int last = qFromLittleEndian<qint16>(m_block.constData() + 4);
        // Deleted records are gone from their block: only those up to the last record's offset count.
        m_blockRecords = last < 0 ? 0 : last / m_layout.recordSize + 1;
        m_inBlock = 0;
        if (last >= 0 && (last % m_layout.recordSize != 0 ||
                          BlockHeader + qint64(m_blockRecords) * m_layout.recordSize > m_layout.blockSize))
            malformed(m_path, QStringLiteral("Block %1 gives its last record at %2.").arg(number).arg(last));
    }

    QVariant value(const Field &f, const char *p)
    {
        switch (f.kind) {
        case Kind::Alpha:
            return alphaValue(p, f.size, m_layout.page);
        case Kind::Date:
            return dateValue(p);
        case Kind::Short:
            return shortValue(p);
        case Kind::Long: {
            const std::optional<qint32> n = longOf(p);
            return n ? QVariant(*n) : QVariant();
        }
        case Kind::Double: {
            const std::optional<double> d = doubleOf(p);
            return d && std::isfinite(*d) ? QVariant(*d) : QVariant();
        }
        case Kind::Logical:
            return logicalValue(p);
        case Kind::Time:
            return timeValue(p);
        case Kind::Timestamp:
            return timestampValue(p);
        case Kind::Bcd:
            return bcdValue(p, f.detail);
        case Kind::Bytes:
            return bytesValue(p, f.size);
        case Kind::Memo:
        case Kind::Blob:
            break;
        }
        const QByteArray data = blob(f, p);
        if (data.isEmpty())
            return {};
        return f.kind == Kind::Memo ? QVariant(decodeText(data, m_layout.page)) : QVariant(data);
    }

    // A blob no longer than its leader lies in the record alone; a longer one, in the .mb file.
    QByteArray blob(const Field &f, const char *p)
    {
        const char *pointer = p + f.detail;
        const quint32 offset = le32(pointer);
        const quint32 length = le32(pointer + 4);
        if (length == 0)
            return {};
        if (offset == 0) {
            if (length > quint32(f.detail))
                malformed(m_path,
                          QStringLiteral("A memo of %1 bytes names no place in the memo file.").arg(length));
            return QByteArray(p, length);
        }
        return m_memos.blob(offset, length);
    }

    QString m_path;
    QFile m_file;
    MemoFile m_memos;
    Layout m_layout;
    QBitArray m_seen;
    QByteArray m_block;
    int m_nextBlock = 0;
    int m_blockRecords = 0;
    int m_inBlock = 0;
};

} // namespace

bool looksLikeParadoxTable(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && plausibleStart(file.read(CommonHeader));
}

std::unique_ptr<Reader> readParadoxTable(const QString &path)
{
    return std::make_unique<ParadoxReader>(path);
}

} // namespace db::formats
