#include "biffstream.h"

#include <QFile>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

namespace db::formats {

namespace {

struct Unref {
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};

} // namespace

struct BiffStream::Parts {
    std::unique_ptr<GsfInput, Unref> file;
    std::unique_ptr<GsfInfile, Unref> compound;
    std::unique_ptr<GsfInput, Unref> book;
    GsfInput *records = nullptr;
};

BiffStream::BiffStream(const QString &file) : m_parts(std::make_unique<Parts>())
{
    static const bool started = (gsf_init(), true);
    Q_UNUSED(started);
    m_parts->file.reset(gsf_input_stdio_new(QFile::encodeName(file).constData(), nullptr));
    if (!m_parts->file)
        return;
    QByteArray magic(8, '\0');
    if (!gsf_input_read(m_parts->file.get(), 8, reinterpret_cast<guint8 *>(magic.data())) ||
        gsf_input_seek(m_parts->file.get(), 0, G_SEEK_SET))
        return;
    if (magic != QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
        m_parts->records = m_parts->file.get();
        return;
    }
    m_parts->compound.reset(gsf_infile_msole_new(m_parts->file.get(), nullptr));
    if (!m_parts->compound)
        return;
    for (const char *name : {"Workbook", "Book"}) {
        m_parts->book.reset(gsf_infile_child_by_name(m_parts->compound.get(), name));
        if (m_parts->book)
            break;
    }
    m_parts->records = m_parts->book.get();
}

BiffStream::~BiffStream() = default;

bool BiffStream::isOpen() const
{
    return m_parts->records != nullptr;
}

bool BiffStream::inCompoundFile() const
{
    return m_parts->book != nullptr;
}

bool BiffStream::next(quint16 &type, QByteArray &body)
{
    guint8 head[4];
    if (!m_parts->records || !gsf_input_read(m_parts->records, 4, head))
        return false;
    type = quint16(head[0] | head[1] << 8);
    const quint16 length = quint16(head[2] | head[3] << 8);
    body.resize(length);
    return length == 0 || gsf_input_read(m_parts->records, length, reinterpret_cast<guint8 *>(body.data()));
}

bool BiffStream::seek(quint32 offset)
{
    return m_parts->records && !gsf_input_seek(m_parts->records, gsf_off_t(offset), G_SEEK_SET);
}

quint16 biffWord(const QByteArray &bytes, int at)
{
    return quint16(uchar(bytes[at]) | uchar(bytes[at + 1]) << 8);
}

} // namespace db::formats
