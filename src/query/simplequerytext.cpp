#include "simplequerytext.h"

#include <dialecttext.h>

namespace query {

namespace {

const QString LoadName = QStringLiteral(
    "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs]+'  '+[sn] AS [First Name]");
const QString AllFieldsName = QStringLiteral("SELECT phonebook.*");
const QString JoinedAddress =
    QStringLiteral(", phonebook.[stnum]+' '+[stdir]+' '+[stnam]+' '+[ud]+' '+[un] AS Address");
const QString SeparateAddress = QStringLiteral(", phonebook.[stnum], [stdir], [stnam], [ud], [un]");
const QString CityState = QStringLiteral(", phonebook.c AS City, phonebook.s AS State");
const QString ZipCode = QStringLiteral(", [zip]+'-'+[phonebook].[z4] AS [Zip Code]");
const QString FormattedPhone = QStringLiteral(", '('+[ac]+') '+Left$([p],3)+'-'+Right$([p],4) AS Phone");
const QString PlainPhone = QStringLiteral(", [ac]+[p] AS Phone");
const QString CountyColumn = QStringLiteral(", USA.county");
const QString Join = QStringLiteral(" FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip");

enum class Spouse { Joined, LeftOut, Separate };

struct NameForm {
    bool combined;
    Spouse spouse;
    const char *text;
};

// The name column(s) once a name box has been clicked. Joined spouse names here have one blank before
// [sn], unlike the load-time text.
const NameForm nameForms[] = {
    {false, Spouse::Joined,
     "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs]+' '+[sn] AS [First Name]"},
    {false, Spouse::LeftOut, "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs] AS [First Name]"},
    {false, Spouse::Separate,
     "SELECT phonebook.ln AS [Last Name], [fn]+'  '+[mi]+'  '+[gs] AS [First Name],[sn] AS [Spouse]"},
    {true, Spouse::Joined, "SELECT phonebook.ln+' '+[fn]+'  '+[mi]+'  '+[gs]+'  '+[sn] AS [Name]"},
    {true, Spouse::LeftOut, "SELECT phonebook.ln+' '+[fn]+'  '+[mi]+'  '+[gs] AS [Name]"},
    {true, Spouse::Separate, "SELECT phonebook.ln+' '+[fn]+'  '+[mi]+'  '+[gs] AS [Name], [sn] AS [Spouse]"},
};

// Check1 to Check7 in order.
bool Boxes::*const boxMembers[] = {&Boxes::noCounty, &Boxes::combineNames, &Boxes::plainPhone,
                                   &Boxes::separateAddress, &Boxes::noSpouse, &Boxes::separateSpouse,
                                   &Boxes::allFields};

struct Condition {
    QString PickerChoice::*value;
    const char *column;
};

// County, ZIP code and city in the order they are consulted; a later one replaces an earlier one.
const Condition places[] = {
    {&PickerChoice::county, "USA.county"},
    {&PickerChoice::zip, "USA.zip"},
    {&PickerChoice::city, "phonebook.c"},
};

QString condition(const char *column, const QString &value)
{
    return QLatin1String(column) + QLatin1Char('=') + db::dialectText(value);
}

} // namespace

bool &Boxes::operator[](Box box)
{
    return this->*boxMembers[int(box) - 1];
}

bool Boxes::operator[](Box box) const
{
    return this->*boxMembers[int(box) - 1];
}

SimpleQueryText::SimpleQueryText()
{
    reset();
}

void SimpleQueryText::reset()
{
    m_name = LoadName;
    m_address = JoinedAddress;
    m_cityState = CityState;
    m_zip = ZipCode;
    m_phone = FormattedPhone;
    setFrom(false);
    m_where.clear();
}

void SimpleQueryText::click(Box box, Boxes &boxes)
{
    switch (box) {
    case Box::NoCounty:
        setFrom(boxes.noCounty);
        break;
    case Box::PlainPhone:
        m_phone = boxes.plainPhone ? PlainPhone : FormattedPhone;
        break;
    case Box::SeparateAddress:
        m_address = boxes.separateAddress ? SeparateAddress : JoinedAddress;
        break;
    case Box::NoSpouse:
        if (boxes.noSpouse)
            boxes.separateSpouse = false;
        setName(boxes);
        break;
    case Box::CombineNames:
    case Box::SeparateSpouse:
        setName(boxes);
        break;
    case Box::AllFields:
        // Unticking brings back the load-time texts whatever the other boxes show.
        reset();
        if (boxes.allFields) {
            m_name = AllFieldsName;
            m_address.clear();
            m_cityState.clear();
            m_zip.clear();
            m_phone.clear();
            setFrom(true);
        }
        break;
    }
}

void SimpleQueryText::setName(const Boxes &boxes)
{
    // A separate spouse column wins over leaving the spouse out.
    const Spouse spouse = boxes.separateSpouse ? Spouse::Separate
                          : boxes.noSpouse     ? Spouse::LeftOut
                                               : Spouse::Joined;
    for (const NameForm &form : nameForms) {
        if (form.combined == boxes.combineNames && form.spouse == spouse)
            m_name = QLatin1String(form.text);
    }
}

void SimpleQueryText::setFrom(bool noCounty)
{
    m_from = noCounty ? Join : CountyColumn + Join;
}

void SimpleQueryText::setInto(const QString &table, bool noCounty)
{
    const QString into = QStringLiteral(" INTO [") + table + QLatin1Char(']');
    m_from = noCounty ? into + Join : CountyColumn + into + Join;
}

QString SimpleQueryText::sql() const
{
    return m_name + m_address + m_cityState + m_zip + m_phone + m_from + m_where + QLatin1Char(';');
}

QString SimpleQueryText::whereFor(const PickerChoice &choice)
{
    QString where;
    for (const Condition &place : places) {
        const QString &value = choice.*place.value;
        if (!value.isEmpty())
            where = QStringLiteral(" WHERE ") + condition(place.column, value);
    }
    if (!choice.state.isEmpty()) {
        where += where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        where += condition("phonebook.s", choice.state);
    }
    return where;
}

bool SimpleQueryText::acceptableTableName(const QString &table)
{
    return !table.contains(QLatin1Char(']'));
}

QString signedNumberText(qint64 number)
{
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

QString recordsCountCaption(qint64 count)
{
    return QStringLiteral("Records Count:") + signedNumberText(count);
}

} // namespace query
