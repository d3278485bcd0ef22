#pragma once

#include <QString>
#include <QVariant>

namespace db::formats {

// One CSV field as RFC 4180 writes it: quoted only when it holds a comma, a double quote or a line break.
// Null is an empty field, numbers are plain decimals, yes/no values are True/False.
QString csvField(const QVariant &value);

} // namespace db::formats
