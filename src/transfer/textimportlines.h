#pragma once

#include <QByteArray>
#include <QFile>
#include <QLatin1StringView>
#include <QString>

#include <optional>
#include <stdexcept>

namespace transfer {

// A text file that cannot be imported; the message names the file and says why.
class TextFileError : public std::runtime_error
{
public:
    explicit TextFileError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

enum class TextEncoding { Utf8, Windows1252 };

// What the bytes of a whole file are: UTF-8 when every sequence is valid UTF-8 (so a plain ASCII file is
// too), else Windows-1252. A NUL byte means the file is not text: TextFileError, found before any line
// is read, so a sparse or binary file fails at once.
TextEncoding detectEncoding(QFile &file);

// Reads a text file line by line without holding more than a line (and one buffer) in memory. Lines end
// at CR LF, CR or LF; a UTF-8 byte order mark is skipped. A line over MaxLineBytes is refused.
class TextLineReader
{
public:
    static constexpr qsizetype MaxLineBytes = 1 << 20;

    // Opens the file and settles its encoding; TextFileError when it cannot be read or is not text.
    explicit TextLineReader(const QString &path);

    // The next line without its end; nothing after the last.
    std::optional<QString> nextLine();

    // Bytes of the lines given so far, their ends (and a byte order mark) included.
    qint64 bytesRead() const { return m_bytesRead; }
    qint64 size() const { return m_size; }
    qint64 lineNumber() const { return m_lineNumber; }
    // The end of the line last given ("\r\n", "\r", "\n"; empty at the end of the file).
    QString lastLineEnd() const { return QString::fromLatin1(m_lastLineEnd); }
    TextEncoding encoding() const { return m_encoding; }
    QString fileName() const;

private:
    bool fill();
    QString decode(const char *data, qsizetype size) const;

    QFile m_file;
    TextEncoding m_encoding = TextEncoding::Utf8;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
    qint64 m_size = 0;
    qint64 m_bytesRead = 0;
    qint64 m_lineNumber = 0;
    QLatin1StringView m_lastLineEnd;
};

} // namespace transfer
