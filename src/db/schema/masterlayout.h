#pragma once

#include "database.h"

#include <QStringList>

namespace schema {

// Tables of the master database the program depends on by name.
inline const QString ListTable = QStringLiteral("phonebook");
inline const QString PrefixListTable = QStringLiteral("prefixlist");
inline const QString CodesTable = QStringLiteral("Codes");
inline const QString UsaTable = QStringLiteral("USA");
inline const QString SummaryTable = QStringLiteral("Summary Data");
inline const QString IncomeTable = QStringLiteral("Income Data");
inline const QString HousingTable = QStringLiteral("Housing Data");
inline const QString PopulationTable = QStringLiteral("Population Data");

// The 32 columns of a list table, in order.
QStringList listTableColumns();

// Adds every table and index of the master layout to an open database; 3010 when one already exists.
void createMasterLayout(db::Database &database);

// Makes a new database file with the master layout, its reference tables still empty; 3204 when the
// file exists.
db::Database createMasterDatabase(const QString &path);

} // namespace schema
