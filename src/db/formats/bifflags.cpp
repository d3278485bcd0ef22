#include "bifflags.h"

#include "biffstream.h"

namespace db::formats {

namespace {

enum : quint16 { EndOfFile = 0x000A, BoolErr = 0x0205, BoundSheet = 0x0085 };

bool isBeginning(quint16 type)
{
    return type == 0x0809 || type == 0x0409 || type == 0x0209 || type == 0x0009;
}

quint32 dword(const QByteArray &bytes, int at)
{
    return quint32(biffWord(bytes, at)) | quint32(biffWord(bytes, at + 2)) << 16;
}

} // namespace

BiffFlagCells::BiffFlagCells(const QString &file, int sheet, int sheetCount)
{
    BiffStream records(file);
    quint16 type = 0;
    QByteArray body;

    if (records.inCompoundFile()) {
        // The workbook's globals list every sheet with the place of its substream.
        QList<quint32> all, worksheets;
        while (records.next(type, body) && type != EndOfFile) {
            if (type == BoundSheet && body.size() >= 6) {
                all << dword(body, 0);
                if (body[5] == 0)
                    worksheets << dword(body, 0);
            }
        }
        const QList<quint32> &sheets = sheetCount == worksheets.size() ? worksheets : all;
        if (sheet < 0 || sheet >= sheets.size() || !records.seek(sheets[sheet]))
            return;
    }
    // The sheet's own substream; a chart inside it has a substream of its own.
    int depth = 0;
    while (records.next(type, body)) {
        if (isBeginning(type)) {
            ++depth;
        } else if (type == EndOfFile) {
            if (--depth <= 0)
                break;
        } else if (type == BoolErr && depth == 1 && body.size() >= 8) {
            const quint64 key = quint64(biffWord(body, 0)) << 16 | biffWord(body, 2);
            m_cells.insert(key, body[7] == 0 ? QVariant(body[6] != 0) : QVariant());
        }
    }
}

const QVariant *BiffFlagCells::at(quint32 row, quint16 column) const
{
    const auto it = m_cells.constFind(quint64(row) << 16 | column);
    return it == m_cells.constEnd() ? nullptr : &it.value();
}

} // namespace db::formats
