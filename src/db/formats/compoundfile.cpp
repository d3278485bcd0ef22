#include "compoundfile.h"

#include "engineerror.h"

#include <QFileDevice>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

namespace {

// libgsf writes through a GsfOutput; this one hands its bytes to a Qt device, so the staged file the
// format layer manages receives them. After a failed write it takes and drops every later byte: the
// compound writer pads in loops that would never end on a failing sink. The failure is reported once
// libgsf is done.
struct DeviceOutput {
    GsfOutput base;
    QIODevice *device;
    bool failed;
};

struct DeviceOutputClass {
    GsfOutputClass base;
};

G_DEFINE_TYPE(DeviceOutput, device_output, GSF_OUTPUT_TYPE)

gboolean deviceClose(GsfOutput *)
{
    return TRUE;
}

gboolean deviceSeek(GsfOutput *output, gsf_off_t offset, GSeekType whence)
{
    gsf_off_t pos = offset;
    if (whence == G_SEEK_CUR)
        pos += output->cur_offset;
    else if (whence == G_SEEK_END)
        pos += output->cur_size;
    auto *self = reinterpret_cast<DeviceOutput *>(output);
    if (!self->failed && !self->device->seek(pos))
        self->failed = true;
    return TRUE;
}

gboolean deviceWrite(GsfOutput *output, size_t count, const guint8 *data)
{
    auto *self = reinterpret_cast<DeviceOutput *>(output);
    if (!self->failed && self->device->write(reinterpret_cast<const char *>(data), qint64(count)) != qint64(count))
        self->failed = true;
    return TRUE;
}

void device_output_init(DeviceOutput *self)
{
    self->device = nullptr;
    self->failed = false;
}

void device_output_class_init(DeviceOutputClass *klass)
{
    klass->base.Close = deviceClose;
    klass->base.Seek = deviceSeek;
    klass->base.Write = deviceWrite;
}

template <typename T>
void unref(T *&object)
{
    if (object)
        g_object_unref(object);
    object = nullptr;
}

} // namespace

namespace db::formats {

struct CompoundFile::Parts {
    DeviceOutput *device = nullptr; // the sink below, as this file made it
    GsfOutput *sink = nullptr;
    GsfOutfile *outfile = nullptr;
    GsfOutput *stream = nullptr;

    ~Parts()
    {
        unref(stream);
        unref(outfile);
        unref(sink);
    }
};

CompoundFile::CompoundFile(QIODevice &device, const QString &streamName) : m_parts(std::make_unique<Parts>())
{
    static const bool started = (gsf_init(), true);
    (void)started;
    const auto *file = qobject_cast<QFileDevice *>(&device);
    m_fileName = file ? file->fileName() : QString();
    auto *sink = static_cast<DeviceOutput *>(g_object_new(device_output_get_type(), nullptr));
    sink->device = &device;
    m_parts->device = sink;
    m_parts->sink = GSF_OUTPUT(sink);
    m_parts->outfile = gsf_outfile_msole_new(m_parts->sink);
    if (m_parts->outfile)
        m_parts->stream = gsf_outfile_new_child(m_parts->outfile, streamName.toUtf8().constData(), FALSE);
    if (!m_parts->stream)
        raise(Err::DiskIO, m_fileName);
}

CompoundFile::~CompoundFile() = default;

void CompoundFile::write(const QByteArray &bytes)
{
    if (!gsf_output_write(m_parts->stream, size_t(bytes.size()), reinterpret_cast<const guint8 *>(bytes.constData())) ||
        m_parts->device->failed)
        raise(Err::DiskIO, m_fileName);
}

void CompoundFile::close()
{
    const bool streamClosed = gsf_output_close(m_parts->stream);
    const bool fileClosed = gsf_output_close(GSF_OUTPUT(m_parts->outfile));
    if (!streamClosed || !fileClosed || m_parts->device->failed)
        raise(Err::DiskIO, m_fileName);
}

} // namespace db::formats
