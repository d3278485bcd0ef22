#pragma once

#include "seededrandom.h"

#include <QByteArray>

namespace simulator {

// Over 10 MB of filler for a huge page, in two halves: many short comment lines, then one line with no
// comma (a single item of several megabytes for the program's reader).
const QByteArray &fillerLines();
const QByteArray &fillerParagraph();

// 64 KB of bytes that are no page at all.
QByteArray garbage(SeededRandom &random);

} // namespace simulator
