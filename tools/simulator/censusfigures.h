#pragma once

#include <QList>
#include <QString>

namespace simulator
{

// The census pages the geocoding service answers for one tract.
enum class CensusPage { Income, Housing, Population, Summary };

// One figure of a census page: its label cell and the value of its right-aligned cell.
struct CensusFigure {
    QString label;
    QString value;

    bool operator==(const CensusFigure &) const = default;
};

// The figures of one tract, a pure function of its state, county and tract codes (not of the MSA, so
// a tract asked for under "9999" reads the same), consistent between the four pages: the summary
// repeats the totals of the others.
class CensusFigures
{
public:
    CensusFigures(const QString &stateCode, const QString &countyCode, const QString &tract);

    // The figures of a page in page order: figure n is the page's cell n.
    QList<CensusFigure> page(CensusPage page) const;

private:
    int m_population, m_groupQuarters, m_households, m_families;
    int m_male, m_under18, m_over64, m_medianAgeTenths;
    int m_bornInState, m_foreignBorn;
    int m_housingUnits, m_owners, m_medianValue, m_medianRent, m_medianYearBuilt;
    int m_medianIncome, m_meanIncome, m_familyIncome, m_perCapitaIncome;
    int m_householdsInPoverty, m_personsInPoverty;
};

// The request value of as_cmd that asks for a page of GetAddInfo.htm; the summary has none.
QString censusCommand(CensusPage page);

} // namespace simulator
