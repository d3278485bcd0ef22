#pragma once

#include "format.h"

namespace db::formats {

// The engine type a column of another program's file takes, guessed from every value it holds: whole
// numbers (Long when they fit, else Double), numbers, dates, Yes/No, otherwise text (Memo past 255
// characters). A digit string with a leading zero ("007", a ZIP code or a phone number) is text, and so
// is a column whose values disagree. An empty value says nothing; a column of none is Text.
class TypeGuess
{
public:
    // A value read as text (a delimited file, a page): its look decides.
    void seeText(const QString &text);
    // A typed cell (a sheet): its type decides; a text cell is text whatever it looks like.
    void seeValue(const QVariant &value);

    Column column(const QString &name) const;

    // A text seen by seeText as a value of the guessed type; Null when empty.
    static QVariant fromText(const QString &text, FieldType type);

private:
    enum Kind : unsigned { Whole = 1, Number = 2, Date = 4, YesNo = 8 };
    unsigned m_possible = Whole | Number | Date | YesNo;
    bool m_wide = false; // a whole number past the Long range
    bool m_seen = false;
    qsizetype m_longest = 0;
};

} // namespace db::formats
