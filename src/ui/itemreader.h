#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace ui {

// Reads a text file as a sequence of items: an item ends at a comma or a line end (CR, LF or CRLF),
// blanks before an item are skipped, and an item that begins with a double quote runs to the next
// double quote (both dropped, commas inside kept) and the rest of that item is skipped.
// Used for the settings file, the spool file and the help text.
class ItemReader
{
public:
    ItemReader() = default;
    explicit ItemReader(QByteArray content);

    // Reads the whole file (files the program reads are small; bounded by maxBytes).
    // Returns false when it cannot be opened.
    bool open(const QString &path, qint64 maxBytes = 64 * 1024 * 1024);

    bool atEnd() const;
    // The next item, or nothing at the end of the file.
    std::optional<QString> next();

private:
    QByteArray m_content;
    qsizetype m_pos = 0;
};

} // namespace ui
