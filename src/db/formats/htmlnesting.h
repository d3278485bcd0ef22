#pragma once

#include <QByteArray>

namespace db::formats {

// How deep a page nests its elements, as a quick scan of its tags sees it: end tags close back to their
// start tag, void elements and the contents of scripts, styles and comments are no levels, and the end
// tags HTML leaves out are supplied (a cell closes the cell before it, a row the row, a list item the
// item, a block an open paragraph). The scan stops once the depth passes stopAfter and returns it.
// A parser checks its open elements for every tag it meets, so a page nested thousands deep costs time
// growing with the square of its size; such a page is refused before it is parsed.
int htmlNestingDepth(const QByteArray &page, int stopAfter);

} // namespace db::formats
