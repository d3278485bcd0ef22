#include "biffcheck.h"

#include "biffstream.h"

#include <algorithm>
#include <iterator>

namespace db::formats {

namespace {

enum : quint16 { Continue = 0x003C, Dimensions = 0x0200 };
const quint32 MaxRows = 65536;
const quint16 MaxColumns = 256;

// Where a record keeps the length of its text, by generation (3, 4, 5, 8).
struct TextRecord {
    quint16 type;
    int fromVersion;
    int toVersion;
    int lengthAt;
    int lengthBytes;
};

const TextRecord TextRecords[] = {
    {0x0204, 3, 8, 6, 2}, // LABEL
    {0x00D6, 5, 8, 6, 2}, // RSTRING
    {0x0207, 3, 8, 0, 2}, // STRING, a formula's text
    {0x0085, 5, 8, 6, 1}, // BOUNDSHEET
    {0x001E, 3, 3, 0, 1}, // FORMAT
    {0x041E, 4, 5, 2, 1}, // FORMAT
    {0x041E, 8, 8, 2, 2}, // FORMAT
};

// The generation a beginning-of-file record names; 0 for none this reads.
int versionOf(quint16 type, const QByteArray &body)
{
    switch (type) {
    case 0x0209:
        return 3;
    case 0x0409:
        return 4;
    case 0x0809:
        return body.size() >= 2 && biffWord(body, 0) >= 0x0600 ? 8 : 5;
    default:
        return 0;
    }
}

// Whether the text lies inside the body. From BIFF8 on, a flags byte follows the length: wide
// characters, and counts of formatting runs and extra bytes before the characters.
bool fits(const TextRecord &record, int version, const QByteArray &body)
{
    const int size = int(body.size());
    if (size < record.lengthAt + record.lengthBytes)
        return false;
    const int length = record.lengthBytes == 2 ? biffWord(body, record.lengthAt) : uchar(body[record.lengthAt]);
    int start = record.lengthAt + record.lengthBytes;
    int width = 1;
    if (version == 8) {
        if (size < start + 1)
            return length == 0;
        const uchar flags = uchar(body[start]);
        width = flags & 0x01 ? 2 : 1;
        start += 1 + (flags & 0x08 ? 2 : 0) + (flags & 0x04 ? 4 : 0);
    }
    return qint64(start) + qint64(length) * width <= size;
}

// The extent a sheet claims: rows counted in 32 bits from BIFF8 on, in 16 before.
bool extentFits(int version, const QByteArray &body)
{
    const int rowBytes = version == 8 ? 4 : 2;
    if (body.size() < 2 * rowBytes + 4)
        return false;
    const quint32 lastRow = rowBytes == 4 ? quint32(biffWord(body, 4)) | quint32(biffWord(body, 6)) << 16 : biffWord(body, 2);
    const quint16 lastColumn = biffWord(body, 2 * rowBytes + 2);
    return lastRow <= MaxRows && lastColumn <= MaxColumns;
}

// Cell records start with their row and column; the two that span columns end with the last one.
bool cellFits(quint16 type, const QByteArray &body)
{
    static const quint16 cells[] = {0x0201, 0x0203, 0x0204, 0x0205, 0x0006, 0x0206, 0x0406,
                                    0x027E, 0x00FD, 0x00D6, 0x00BD, 0x00BE};
    if (std::find(std::begin(cells), std::end(cells), type) == std::end(cells))
        return true;
    if (body.size() < 4 || biffWord(body, 2) >= MaxColumns)
        return false;
    const bool spanning = type == 0x00BD || type == 0x00BE; // MULRK, MULBLANK
    return !spanning || (body.size() >= 6 && biffWord(body, int(body.size()) - 2) < MaxColumns);
}

} // namespace

bool biffRecordsFit(const QString &file)
{
    BiffStream records(file);
    if (!records.isOpen())
        return false;
    quint16 type = 0;
    QByteArray body;
    if (!records.next(type, body))
        return false;
    const int version = versionOf(type, body);
    if (version == 0)
        return true; // not a generation these records describe: freexl judges it alone
    bool overflowing = false; // the last text ran past its record: only a continuation may carry it
    while (records.next(type, body)) {
        if (overflowing && type != Continue)
            return false;
        overflowing = false;
        if ((type == Dimensions && !extentFits(version, body)) || !cellFits(type, body))
            return false;
        for (const TextRecord &r : TextRecords) {
            if (r.type == type && version >= r.fromVersion && version <= r.toVersion && !fits(r, version, body))
                overflowing = true;
        }
    }
    return !overflowing;
}

} // namespace db::formats
