#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace app {

// The six settings of prefs.ini, in file order.
struct Preferences {
    int paperSize = 0; // index in the paper size list, -1 for none
    int printQuality = 0;
    QString horizontalOffset; // as typed
    QString verticalOffset;   // as typed
    int fontName = 0;         // index in the font name list, -1 for none
    int fontSize = 0;         // index in the font size list, -1 for none
};

// A number as the settings file holds it: a sign position (blank or minus), the digits and a blank.
QByteArray formatNumber(int value);

// The whole file: six lines, each ended by CR LF.
QByteArray formatPreferences(const Preferences &prefs);

// Replaces the file in one step, so a failed write keeps the earlier settings. False on failure.
bool writePreferences(const QString &path, const Preferences &prefs);

// The six items as read for the six settings. Each read takes the next item of the file; a read past
// the end keeps the item read before it (empty at first), so a missing file gives six empty items and
// a short file repeats its last item. An offset typed with a comma is two items and shifts the rest.
using PreferenceItems = std::array<QString, 6>;
PreferenceItems readPreferenceItems(const QString &path);

// An item read for a list index or the slider: empty reads as 0, blanks are ignored, a fraction rounds;
// nothing when the item is no number (the control is then left as it is).
std::optional<int> numberItem(const QString &item);

// An offset box's text as inches; nothing when it is not a number (the offset is then left as it is).
std::optional<double> offsetValue(const QString &text);

} // namespace app
