#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

namespace simulator
{

// A row of the shipped ZIP table, as the sites write it: the city in upper case.
struct ZipPlace {
    QString zip; // five digits
    QString city;
    QString state; // two-letter abbreviation
    QString county;
};

// Where the site's listings lie: the program's shipped ZIP table (data/usa, which the master database's
// USA table is seeded from) and the area code / prefix places its Codes table is built from, both
// compiled into the site. A listing's ZIP code, city and state are those of a ZIP table row in the
// place of its telephone number, so retrieved lists join USA and geocode consistently.
class ZipPlaces
{
public:
    // The table compiled into the site, read on first use.
    static const ZipPlaces &instance();
    // A table from the text of the two files (for tests): "zip,city,state,county" and
    // "NPA,NXX,State,RC,Company", each with its heading line.
    ZipPlaces(const QByteArray &zipCsv, const QByteArray &codesCsv);
    // The lists point into the rows.
    ZipPlaces(const ZipPlaces &) = delete;
    ZipPlaces &operator=(const ZipPlaces &) = delete;

    // The rows a listing of an area code and three-digit prefix may lie in: those of the prefix's city
    // when the ZIP table knows it, else those of the prefix's state, else of the area code's state (the
    // state most of its prefixes are in). An area code the codes do not know gets the places of one
    // known area code, always the same one. Never empty while the tables are not.
    const QList<const ZipPlace *> &candidates(QByteArrayView areaCode, QByteArrayView prefix) const;

    // The row of a ZIP code; for a code the table lacks, the row of the nearest code below it (the first
    // row for a code below them all).
    const ZipPlace &place(const QString &zip5) const;

    // The three-digit code of a row's county, the same for every ZIP code of that county: the counties
    // of a state in alphabetical order are numbered 001, 003, 005 ...
    QString countyCode(const ZipPlace &place) const;

    // The state most prefixes of an area code are in; empty for an area code the codes do not know.
    QString areaState(QByteArrayView areaCode) const;

    qsizetype size() const { return m_rows.size(); }

private:
    void readZips(const QByteArray &csv);
    void readCodes(const QByteArray &csv);
    const QList<const ZipPlace *> &stateRows(const QString &state) const;

    QList<ZipPlace> m_rows; // sorted by ZIP code
    QHash<QString, QList<const ZipPlace *>> m_byState;
    QHash<QString, QList<const ZipPlace *>> m_byCity; // "ST|CITY"
    QHash<QString, QString> m_countyCodes;            // "ST|COUNTY"
    QHash<QByteArray, QString> m_areaStates;          // area code -> state
    QHash<QByteArray, QString> m_prefixPlaces;        // area code + prefix -> "ST|CITY"
    QList<QByteArray> m_areaCodes;                    // sorted
    QList<const ZipPlace *> m_none;
};

} // namespace simulator
