#pragma once

#include <QByteArray>
#include <QString>

namespace db::formats {

// The code pages an xBase header's language mark (byte 29) can name that this reader decodes.
enum class XBaseCodePage {
    Windows1252, // also what an unknown or missing mark means
    Dos850,
    Dos437,
};

XBaseCodePage xbaseCodePage(quint8 mark);

// The text of bytes stored in that code page.
QString xbaseDecode(const char *bytes, qsizetype size, XBaseCodePage page);

} // namespace db::formats
