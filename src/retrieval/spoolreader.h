#pragma once

#include "itemreader.h"

#include <QString>

#include <optional>

namespace retrieval {

// The spool file's name in the program folder.
inline const QString SpoolFileName = QStringLiteral("window.htm");

// Reads back the last fetched page as items (ends at commas and line ends, quoted items kept whole).
// A missing or unreadable file yields no item; a page larger than the bound is read up to the bound.
class SpoolReader
{
public:
    static constexpr qint64 MaxBytes = 32 * 1024 * 1024;

    explicit SpoolReader(const QString &path, qint64 maxBytes = MaxBytes);

    bool isOpen() const { return m_open; }
    // The next item, or nothing at the end of the page.
    std::optional<QString> next();

private:
    ui::ItemReader m_reader;
    bool m_open = false;
};

} // namespace retrieval
