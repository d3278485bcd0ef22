#pragma once

#include <QString>

namespace query {

// The seven tick boxes of the simple query, Check1 to Check7.
enum class Box { NoCounty = 1, CombineNames, PlainPhone, SeparateAddress, NoSpouse, SeparateSpouse, AllFields };

struct Boxes {
    bool noCounty = false;        // "Don't Include County Name"
    bool combineNames = false;    // "Combine First and Last Name"
    bool plainPhone = false;      // "Don't Format Phone Numbers"
    bool separateAddress = false; // "Separate Address Field"
    bool noSpouse = false;        // "Don't Include Spouse Name"
    bool separateSpouse = false;  // "Separate Spouse Field"
    bool allFields = false;       // "Export all Fields."

    bool &operator[](Box box);
    bool operator[](Box box) const;
};

// What the four pickers hold; an empty text is a picker at its prompt.
struct PickerChoice {
    QString county;
    QString zip;
    QString city;
    QString state;
};

// The window's SELECT text: phonebook joined with USA, kept as seven fragments that the tick boxes,
// Test Query and Build Table change one by one, joined in order and closed by ";".
class SimpleQueryText
{
public:
    SimpleQueryText(); // as reset()

    // The load-time texts: joined names, address and phone, the county column, no WHERE.
    void reset();

    // A click on a box. boxes are the ticks after the click; ticking "Don't Include Spouse Name" also
    // unticks "Separate Spouse Field" there. Recomputes the fragments the box governs.
    void click(Box box, Boxes &boxes);

    // The plain FROM, or with the county column in front.
    void setFrom(bool noCounty);
    // The FROM that writes the rows into a new table. The name must be acceptable (see below).
    void setInto(const QString &table, bool noCounty);
    void setWhere(const QString &where) { m_where = where; }

    QString sql() const;

    const QString &name() const { return m_name; }
    const QString &address() const { return m_address; }
    const QString &cityState() const { return m_cityState; }
    const QString &zip() const { return m_zip; }
    const QString &phone() const { return m_phone; }
    const QString &from() const { return m_from; }
    const QString &where() const { return m_where; }

    // The WHERE fragment for the pickers: one of county, ZIP code or city, then the state. Values are
    // written as text literals.
    static QString whereFor(const PickerChoice &choice);

    // A new table's name goes between brackets as it stands: a "]" would end the name and let the
    // rest of it change the statement, so such a name is refused before anything runs.
    static bool acceptableTableName(const QString &table);

private:
    void setName(const Boxes &boxes);

    QString m_name;
    QString m_address;
    QString m_cityState;
    QString m_zip;
    QString m_phone;
    QString m_from;
    QString m_where;
};

// A number as messages write it: a blank where the sign goes when it is not negative.
QString signedNumberText(qint64 number);

// The record count line: "Records Count:" then the number with its sign's place.
QString recordsCountCaption(qint64 count);

} // namespace query
