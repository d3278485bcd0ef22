#pragma once

#include <QString>

namespace geocode
{

// How the queries of a geocoding run name the list table that was geocoded: phonebook, the default, as a
// plain word, any other name in brackets. A name holding "]" could close its brackets early and cannot be
// named so: db::EngineError 3125 (the name is not valid).
QString listTableReference(const QString &table);

// The tract list of the census step: every tract, with its MSA, state and county codes, of the list table.
QString tractListQuery(const QString &table);

// The report query the list view shows after a run: last name, first name, address, city, state, ZIP
// code and phone of the list table.
QString reportQuery(const QString &table);

} // namespace geocode
