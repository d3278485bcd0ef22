#pragma once

#include <QString>

namespace db {

// A value written into a statement of the program's SQL dialect as a text literal: between single
// quotes, each quote inside doubled, so a place such as O'Fallon reads back as itself and no value can
// end the literal early.
inline QString dialectText(const QString &value)
{
    QString text = value;
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace db
