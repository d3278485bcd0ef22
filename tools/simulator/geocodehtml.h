#pragma once

#include "filler.h"

#include <QByteArray>
#include <QString>

namespace simulator
{

// Pieces shared by the geocoding service's pages (all UTF-8).

// A request value shown on a page: HTML-escaped, and with commas and line ends escaped too, so the
// program's reader (which ends items at commas and line ends) splits the page the same whatever the
// request held.
QByteArray htmlText(const QString &text);

// Page head up to the opening of the body with a level-two heading.
QByteArray pageHead(const QByteArray &title);
QByteArray pageTail();

// About 5 MB of comment lines, then about 5 MB on one line without a comma; neither holds a marker of
// the geocoding pages.

// 64 KB of binary bytes drawn from `seed`.
QByteArray garbage(const QByteArray &seed);

// The form that asks for a tract's income, housing and population pages, and a link to its summary.
QByteArray tractForm(const QString &msa, const QString &state, const QString &county, const QString &tract);

} // namespace simulator
