#pragma once

#include <QDateTime>
#include <QString>

namespace db::sql {

// A value as the Format function sees it.
struct FormatInput {
    enum class Kind { Null, Number, Date, Text };
    Kind kind = Kind::Null;
    double number = 0;
    QDateTime date;
    QString text; // as given, for a date too
};

// The classic Format function: the named formats ("General Date" .. "Short Time", "General Number" ..
// "On/Off") and user formats for dates (d m y q w ww h n s, AM/PM), numbers (0 # . , % E+ and up to four
// sections: positive; negative; zero; Null) and text (@ & < > !), in the United States' conventions.
// firstDay and firstWeek serve "w" and "ww" as in DatePart.
QString formatValue(const FormatInput &value, const QString &pattern, int firstDay = 1, int firstWeek = 1);

} // namespace db::sql
