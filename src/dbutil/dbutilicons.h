#pragma once

#include <QIcon>
#include <QString>

namespace dbutil {

// The small icons of the tree and the properties list by their image keys ("imgDatabase", "imgTable"
// ...); an empty icon for a key that is none of the thirteen.
QIcon utilityIcon(const QString &key);

} // namespace dbutil
