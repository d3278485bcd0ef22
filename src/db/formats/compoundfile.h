#pragma once

#include <QByteArray>
#include <QIODevice>

#include <memory>

namespace db::formats {

// A compound document holding one stream, written onto an open, seekable device (the file the sheets of
// the older workbooks live in). The stream is given piece by piece; close() lays out the file's
// allocation tables and directory. Failures raise 3051 naming the device's file.
class CompoundFile
{
public:
    CompoundFile(QIODevice &device, const QString &streamName);
    ~CompoundFile();
    CompoundFile(const CompoundFile &) = delete;
    CompoundFile &operator=(const CompoundFile &) = delete;

    void write(const QByteArray &bytes);
    void close();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    QString m_fileName;
};

} // namespace db::formats
