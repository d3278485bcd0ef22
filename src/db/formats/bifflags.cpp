#include "bifflags.h"

#include <QFile>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <memory>

namespace db::formats {

namespace {

enum : quint16 { EndOfFile = 0x000A, BoolErr = 0x0205, BoundSheet = 0x0085 };

bool isBeginning(quint16 type)
{
    return type == 0x0809 || type == 0x0409 || type == 0x0209 || type == 0x0009;
}

quint16 word(const QByteArray &bytes, int at)
{
    return quint16(uchar(bytes[at]) | uchar(bytes[at + 1]) << 8);
}

quint32 dword(const QByteArray &bytes, int at)
{
    return quint32(word(bytes, at)) | quint32(word(bytes, at + 2)) << 16;
}

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Input = std::unique_ptr<GsfInput, Unref>;

// Records one by one from a stream: a two-byte type, a two-byte length, the body.
class Records
{
public:
    explicit Records(GsfInput *input) : m_input(input) {}

    bool next(quint16 &type, QByteArray &body)
    {
        guint8 head[4];
        if (!gsf_input_read(m_input, 4, head))
            return false;
        type = quint16(head[0] | head[1] << 8);
        const quint16 length = quint16(head[2] | head[3] << 8);
        body.resize(length);
        return length == 0 || gsf_input_read(m_input, length, reinterpret_cast<guint8 *>(body.data()));
    }

    bool seek(quint32 offset) { return !gsf_input_seek(m_input, gsf_off_t(offset), G_SEEK_SET); }

private:
    GsfInput *m_input;
};

} // namespace

BiffFlagCells::BiffFlagCells(const QString &file, int sheet, int sheetCount)
{
    static const bool started = (gsf_init(), true);
    Q_UNUSED(started);
    Input plain(gsf_input_stdio_new(QFile::encodeName(file).constData(), nullptr));
    if (!plain)
        return;
    std::unique_ptr<GsfInfile, Unref> compound(gsf_infile_msole_new(plain.get(), nullptr));
    Input book;
    if (compound) {
        book.reset(gsf_infile_child_by_name(compound.get(), "Workbook"));
        if (!book)
            book.reset(gsf_infile_child_by_name(compound.get(), "Book"));
        if (!book)
            return;
    }
    Records records(book ? book.get() : plain.get());
    quint16 type = 0;
    QByteArray body;

    if (book) {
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
            const quint64 key = quint64(word(body, 0)) << 16 | word(body, 2);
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
