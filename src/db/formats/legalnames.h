#pragma once

#include <QStringList>

namespace db::formats {

// Field names a fixed-record format can hold: at most maxLength characters of ASCII letters, digits and
// "_" (any other character becomes "_"), unique without regard to case: a clash keeps the first name
// and numbers the later ones, shortened to make room ("address1", "address2"). An empty name becomes
// "Field" + its position from 1.
QStringList legalFieldNames(const QStringList &names, int maxLength);

// Column names of a table read from another program's file, as the engine can hold them: "." becomes "#",
// each of ! ` [ ] becomes "_", blanks around are trimmed, an empty name becomes "F" + its position from 1,
// and a clash (without regard to case) takes the smallest number from 2 that is free ("Name", "Name2").
QStringList importColumnNames(const QStringList &names);

// A worksheet name: at most 31 characters, none of []:*?/\ (each becomes "_"); "Sheet1" when empty.
QString legalSheetName(const QString &name);

} // namespace db::formats
