#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace db::formats {

// The BIFF records of an xls file one by one: the workbook stream of a compound file ("Workbook",
// "Book"), or the file itself for a bare worksheet. Each record is a two-byte type, a two-byte length
// and its body.
class BiffStream
{
public:
    explicit BiffStream(const QString &file);
    ~BiffStream();
    BiffStream(const BiffStream &) = delete;
    BiffStream &operator=(const BiffStream &) = delete;

    bool isOpen() const;
    bool inCompoundFile() const;
    // false at the end of the stream or where a record runs past it
    bool next(quint16 &type, QByteArray &body);
    bool seek(quint32 offset);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

quint16 biffWord(const QByteArray &bytes, int at);

} // namespace db::formats
