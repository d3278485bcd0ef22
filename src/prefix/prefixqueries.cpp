/*
 * Builds the SQL text over the Codes table that feeds the editor: the four picker lists when the
 * window opens, the narrower lists after a state or city is chosen, and the SELECT that Build
 * Query shows. Every chosen value passes through db::dialectText before it is joined into the
 * text. buildQueryText walks conditionForms in their fixed order, so the conditions always read
 * state, area code, city, company, whatever order the pickers were used in.
 */
#include "prefixqueries.h"

#include <dialecttext.h>

namespace prefix {

namespace {

// The condition a narrowing picker adds: its own form when it comes first, the joining form after
// another. The state always comes first, so it has no joining form.
struct ConditionForm {
    // The PickerChoice member this condition reads; buildQueryText takes it with choice.*chosen.
    QString PickerChoice::*chosen;
    const char *first;
    const char *joining;
};

// The order here is the order of the conditions in the built text. The state must stay first: its
// joining form is null and is only safe because the text is still empty when the state is reached.
const ConditionForm conditionForms[] = {
    {&PickerChoice::state, "Where [State]=", nullptr},
    {&PickerChoice::areaCode, "Where [NPA]=", " AND NPA="},
    {&PickerChoice::city, "Where RC=", " AND RC="},
    {&PickerChoice::company, "Where Company=", " AND Company="},
};

} // namespace

QList<PickerSource> initialPickerSources()
{
    return {
        {Picker::State, QStringLiteral("SELECT [State] FROM [Codes] GROUP BY [State]"),
         QStringLiteral("State")},
        {Picker::City, QStringLiteral("SELECT [RC] FROM [Codes] GROUP BY [RC]"), QStringLiteral("RC")},
        {Picker::Company, QStringLiteral("SELECT [Company] FROM [Codes] GROUP BY [Company]"),
         QStringLiteral("Company")},
        {Picker::AreaCode, QStringLiteral("SELECT [NPA] FROM [Codes] GROUP BY [NPA]"), QStringLiteral("NPA")},
    };
}

QList<PickerSource> statePickerSources(const QString &state)
{
    // The area code and company lists use the whole chosen text; the city list below uses only
    // state.left(2), so "CA" and a longer entry beginning "CA" give the same city list.
    const QString value = db::dialectText(state);
    return {
        {Picker::City,
         QStringLiteral("SELECT [RC],[State] FROM [Codes] WHERE [State] = ") +
             db::dialectText(state.left(2)) + QStringLiteral(" GROUP BY [RC], [State];"),
         QStringLiteral("RC")},
        {Picker::AreaCode,
         QStringLiteral("SELECT [NPA], [State] FROM [Codes] WHERE [State] = ") + value +
             QStringLiteral(" GROUP BY [NPA], [State];"),
         QStringLiteral("NPA")},
        {Picker::Company,
         QStringLiteral("SELECT [State], [Company] FROM [Codes] WHERE [State] = ") + value +
             QStringLiteral(" GROUP BY [Company], [State];"),
         QStringLiteral("Company")},
    };
}

PickerSource cityPickerSource(const QString &city, const QString &state)
{
    const QString place = db::dialectText(city);
    // An empty state means none is chosen, so the company list covers the city in every state.
    if (state.isEmpty()) {
        return {Picker::Company,
                QStringLiteral("SELECT [RC], [Company] FROM [Codes] WHERE [RC] = ") + place +
                    QStringLiteral(" GROUP BY [Company], [RC];"),
                QStringLiteral("Company")};
    }
    return {Picker::Company,
            QStringLiteral("SELECT [RC], [Company], [State] FROM [Codes] WHERE [RC] = ") + place +
                QStringLiteral(" AND [State]=") + db::dialectText(state) +
                QStringLiteral(" GROUP BY [Company], [RC], [State];"),
            QStringLiteral("Company")};
}

bool narrows(const QString &chosen)
{
    return !chosen.isEmpty() && chosen != AnyValue;
}

// Example: state "CA", area code "*", city empty, company "X" gives "SELECT * From Codes Where
// [State]=" + dialectText("CA") + " AND Company=" + dialectText("X") + ";". The "*" and the empty
// city add nothing.
QString buildQueryText(const PickerChoice &choice)
{
    QString where;
    for (const ConditionForm &form : conditionForms) {
        const QString &value = choice.*form.chosen;
        if (!narrows(value))
            continue;
        where += QLatin1String(where.isEmpty() ? form.first : form.joining) + db::dialectText(value);
    }
    // With nothing narrowing, the text is "SELECT * From Codes ;", which selects every row.
    return QStringLiteral("SELECT * From Codes ") + where + QLatin1Char(';');
}

} // namespace prefix
