#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace ui {

// Reads a text file as a sequence of items: an item ends at a comma or a line end (CR, LF or CRLF),
// blanks before an item are skipped, and an item that begins with a double quote runs to the next
// double quote (both dropped, commas and line ends inside kept) and the rest of that item is skipped.
// An empty line is one empty item; a comma always promises a further item, so "a," gives "a" and "".
// The content is UTF-8; a leading byte order mark is skipped.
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
    // Every item not read yet.
    QStringList remaining();

private:
    void skipByteOrderMark();
    void skipItemEnd();

    QByteArray m_content;
    qsizetype m_pos = 0;
    bool m_itemAfterComma = false;
};

} // namespace ui
