#pragma once

#include <QStringList>

namespace db::formats {

// Field names a fixed-record format can hold: at most maxLength characters of ASCII letters, digits and
// "_" (any other character becomes "_"), unique without regard to case: a clash keeps the first name
// and numbers the later ones, shortened to make room ("address1", "address2"). An empty name becomes
// "Field" + its position from 1.
QStringList legalFieldNames(const QStringList &names, int maxLength);

// A worksheet name: at most 31 characters, none of []:*?/\ (each becomes "_"); "Sheet1" when empty.
QString legalSheetName(const QString &name);

} // namespace db::formats
