#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace transfer {

// Names of the table and fields a text import creates: ASCII letters and digits only, not starting with
// a digit, at most MaxNameLength characters; field names unique without regard to case.
inline constexpr int MaxNameLength = 64;

// The name's ASCII letters and digits in order; empty when that starts with a digit.
QString cleanName(const QString &name);
bool validName(const QString &name);

struct NameCheck {
    QStringList fields; // the names to create, fixed when fixing is on
    QString table;
    // A refusal (fixing off): the message, and whether it concerns the fields (else the table name).
    std::optional<QString> refusal;
    bool refusalIsField = false;
};

// Checks the names in order, fields first. Fixing: an invalid name becomes its clean form cut to the
// longest length ("Field" + position when nothing is left; "Table1" for the table), then a field name
// already taken gets the smallest number from 2 that is free ("Name", "Name2").
NameCheck checkImportNames(const QStringList &fields, const QString &table, bool fix);

} // namespace transfer
