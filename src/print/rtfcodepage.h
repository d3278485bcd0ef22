#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringDecoder>

#include <memory>

namespace print::rtf {

// The Windows code page a font's \fcharset stands for; 0 when it names none of its own (the document's
// \ansicpg applies).
int codePageOfCharset(int charset);

// Turns \'hh bytes and raw 8-bit text into characters, one decoder kept per code page. Code pages the
// system cannot decode read as 1252, the RTF default.
class CodePageDecoder
{
public:
    QString decode(const QByteArray &bytes, int codePage);

private:
    QStringDecoder *decoderFor(int codePage);

    QHash<int, std::shared_ptr<QStringDecoder>> decoders;
};

} // namespace print::rtf
