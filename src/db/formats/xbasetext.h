#pragma once

#include "codepage.h"

#include <QByteArray>
#include <QString>

namespace db::formats {

// The code page an xBase header's language mark (byte 29) names: 850 or 437 for the DOS marks,
// Windows-1252 for every other mark, a missing one included.
CodePage xbaseCodePage(quint8 mark);

// The text of bytes stored in that code page.
QString xbaseDecode(const char *bytes, qsizetype size, CodePage page);

} // namespace db::formats
