#pragma once

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

namespace db::formats {

// Splits a UTF-8 file into records of fields: commas between fields, double quotes around a field that
// holds commas, quotes or line breaks, CRLF, LF or CR at the end of a record. Reads in blocks, so a file
// of any length streams. A quote that never closes, a field over 16 MB or bytes that are no UTF-8 raise
// 3274 naming the file; a file that cannot be opened raises 3024.
class CsvRecords
{
public:
    explicit CsvRecords(const QString &path);

    bool next(QStringList &fields); // false at the end of the file
    qint64 line() const { return m_recordLine; } // the line the record last read began on, from 1

private:
    bool atEnd();
    QChar peek();
    QChar take();
    void fill();

    QString m_path;
    QFile m_file;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_buffer;
    qsizetype m_at = 0;
    qint64 m_line = 1;
    qint64 m_recordLine = 0;
};

} // namespace db::formats
