#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace print {

// The rich text of label templates, in the subset of RTF the label layout writes and reads: font table,
// \f, \fs, bold, italic, underline, \ql \qc \qr \qj, \pard, \plain, \par, \line, \tab, \'hh in the
// \ansicpg code page (1252 by default), \uN with \ucN and the escaped characters. Reading skips {\*...}
// and other destinations, \binN data and control words it does not know.

// Fills document from the bytes of an RTF file. False, with the document untouched, when the bytes are
// no RTF this reader can take (not RTF, truncated, unbalanced, nested too deep, too large); error then
// says why in a few words. Read, the document holds the file's text, unmodified and with nothing to undo;
// its default font, page size and margins stay.
bool readRtf(const QByteArray &bytes, QTextDocument &document, QString *error = nullptr);

// The document as RTF, every character with its font, size, bold, italic and underline and every
// paragraph with its alignment; readRtf reads it back unchanged.
QByteArray writeRtf(const QTextDocument &document);

} // namespace print
