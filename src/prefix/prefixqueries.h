#pragma once

#include <QList>
#include <QString>

namespace prefix {

// The first entry of every picker list; it stands for any value.
inline const QString AnyValue = QStringLiteral("*");

enum class Picker { State, AreaCode, City, Company };

// Where a picker's list comes from: a query over Codes and the column read from each of its rows.
struct PickerSource {
    Picker picker;
    QString sql;
    QString column;
};

// The four lists shown when the window opens.
QList<PickerSource> initialPickerSources();

// The city, area code and company lists for a chosen state. The city list looks at the state's first two
// characters only; "*" goes into the SQL like any other text.
QList<PickerSource> statePickerSources(const QString &state);

// The company list for a chosen city; state is empty when no state is chosen.
PickerSource cityPickerSource(const QString &city, const QString &state);

// The chosen items of the four pickers, empty where nothing is chosen.
struct PickerChoice {
    QString state;
    QString areaCode;
    QString city;
    QString company;
};

// True when a chosen item narrows the rows: neither empty nor "*".
bool narrows(const QString &chosen);

// The SELECT text over Codes for the chosen items, as Build Query shows it.
QString buildQueryText(const PickerChoice &choice);

} // namespace prefix
