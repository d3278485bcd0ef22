/*
 * Turns the engine's numeric codes for field types, field attributes, table attributes and
 * relation attributes into their constant names for display, and tests whether a field is named in
 * an index's field list. Type, table and relation codes are looked up as whole values in tables of
 * code and name pairs. Field attributes are read bit by bit, so several names can be joined in one
 * text.
 */
#include "hierarchy.h"

#include <QStringList>

#include <iterator>

// The engine's codes in the names the classic object model gave them.
namespace dbutil {

namespace {

// One code and the name shown for it; the attribute names end in a space so that names matched one
// after another join into a readable text.
struct CodeText {
    quint32 code;
    const char *text;
};

// Type codes have no row for 9, so convType gives an empty text for it.
const CodeText typeTexts[] = {
    {1, "dbBoolean"}, {2, "dbByte"},   {3, "dbInteger"}, {4, "dbLong"},  {5, "dbCurrency"},     {6, "dbSingle"},
    {7, "dbDouble"},  {8, "dbDate"},   {10, "dbText"},   {11, "dbLongBinary"}, {12, "dbMemo"},
};

// Single bits, each tested on its own in convAttr.
const CodeText fieldBits[] = {
    {0x1, "dbFixedField "},       {0x2, "dbVariableField "}, {0x10, "dbAutoIncrField "},
    {0x20, "dbUpdatableField "},  {0x2000, "dbSystemField "}, {0x8000, "dbHyperlinkField "},
};

// Matched as whole values only, so attributes that combine two of these codes fall through to "0".
const CodeText tableValues[] = {
    {0x80000002u, "dbSystemObject "},    {0x1, "dbHiddenObject "},        {0x10000, "dbAttachExclusive "},
    {0x20000, "dbAttachSavePWD "},       {0x20000000, "dbAttachedODBC "}, {0x40000000, "dbAttachedTable "},
};

const CodeText relationValues[] = {
    {1, "dbRelationUnique "},          {2, "dbRelationDontEnforce "},     {4, "dbRelationInherited "},
    {256, "dbRelationUpdateCascade "}, {4096, "dbRelationDeleteCascade "},
};

// Whole values only: a combination of codes matches none of them.
template <std::size_t N>
QString matchingText(const CodeText (&table)[N], quint32 value, const char *none)
{
    // Linear scan; the first row whose code equals the value wins, and none is returned when no
    // row does.
    for (const CodeText &row : table) {
        if (row.code == value)
            return QLatin1String(row.text);
    }
    return QLatin1String(none);
}

} // namespace

QString convType(int typeCode)
{
    // The sign is checked before the cast, so a negative code gives a null text instead of
    // wrapping to a large unsigned value; unknown non-negative codes give an empty text.
    return typeCode < 0 ? QString() : matchingText(typeTexts, quint32(typeCode), "");
}

QString convAttr(qint32 attributes)
{
    QString text;
    for (const CodeText &bit : fieldBits) {
        // Each set bit adds its name in table order, so 0x30 gives "dbAutoIncrField
        // dbUpdatableField "; set bits with no row add nothing.
        if (quint32(attributes) & bit.code)
            text += QLatin1String(bit.text);
    }
    // Zero, or bits with no row, give "Unknown" rather than an empty text.
    return text.isEmpty() ? QStringLiteral("Unknown") : text;
}

QString convTableAttr(qint32 attributes)
{
    // For example 0x1 gives "dbHiddenObject ", but 0x10001 gives "0".
    return matchingText(tableValues, quint32(attributes), "0");
}

QString convRelationAttr(qint32 attributes)
{
    return matchingText(relationValues, quint32(attributes), "0");
}

bool isFieldInIndex(const QString &fieldsText, const QString &field)
{
    // An empty fieldsText splits into one empty entry, which matches only an empty field name.
    const QStringList entries = fieldsText.split(QLatin1Char(';'));
    for (QString entry : entries) {
        // One leading sign is dropped from the loop's own copy of the entry, so "+Name;-Date"
        // matches "date"; spaces are not trimmed, so " Name" does not match "Name".
        if (entry.startsWith(QLatin1Char('+')) || entry.startsWith(QLatin1Char('-')))
            entry.remove(0, 1);
        if (entry.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace dbutil
