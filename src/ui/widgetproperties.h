#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QObject;

namespace ui {

struct Located;

// Reads a property the driver can check, as text; nothing when the object has no such property.
// Known names (any case): text, caption, enabled, visible, checked, count, index, current, selected,
// ticked, items; any other name is read as a Qt property of the object (dynamic ones too), so windows can
// expose their own. Booleans read "true" or "false"; lists of texts are joined by "|".
std::optional<QString> readProperty(const Located &target, const QString &name);

// Every known property that applies to the target, as "name = value" lines.
QStringList dumpProperties(const Located &target);

// A caption as shown: a single '&' marks the access key and is not shown, "&&" shows one '&'.
QString shownCaption(const QString &caption);

// Whether an expected value matches what was read: booleans in any case, other text exactly.
bool valueMatches(const QString &actual, const QString &expected);

} // namespace ui
