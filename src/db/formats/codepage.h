#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace db::formats {

// The single-byte code pages the older external formats store text in. Bytes below 0x80 are ASCII in
// all of them.
enum class CodePage {
    Windows1252, // xBase, Paradox and the older Excel sheets
    Cp850,       // Lotus's LMBCS group 1
    Cp437,       // the original PC code page, named by older dBASE headers
};

// The text's bytes in the code page; nothing when a character has no byte there.
std::optional<QByteArray> encodeText(const QString &text, CodePage page);

// The bytes read back; a byte the code page leaves unassigned becomes U+FFFD.
QString decodeText(const QByteArray &bytes, CodePage page);

// encodeText for a value going into an export: a character without a byte fails the export with
// 3421 naming the field, the row (counting from 1) and the character.
QByteArray encodeValue(const QString &text, CodePage page, const QString &field, qint64 row);

} // namespace db::formats
