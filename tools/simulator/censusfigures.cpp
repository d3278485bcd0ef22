#include "censusfigures.h"

#include "seededrandom.h"

namespace simulator
{

namespace
{

QString number(int value)
{
    return QString::number(value);
}

// Tenths as a decimal text: 347 -> "34.7".
QString tenths(int value)
{
    return QStringLiteral("%1.%2").arg(value / 10).arg(value % 10);
}

// Hundredths as a decimal text: 261 -> "2.61".
QString hundredths(int value)
{
    return QStringLiteral("%1.%2").arg(value / 100).arg(value % 100, 2, 10, QChar(u'0'));
}

int percentOf(int total, int percent)
{
    return static_cast<int>(static_cast<long long>(total) * percent / 100);
}

} // namespace

CensusFigures::CensusFigures(const QString &stateCode, const QString &countyCode, const QString &tract)
{
    SeededRandom random({"census", stateCode.toUtf8(), countyCode.toUtf8(), tract.toUtf8()});
    m_population = 800 + random.below(7200);
    m_groupQuarters = random.below(m_population / 20);
    const int householdPersons = m_population - m_groupQuarters;
    m_households = householdPersons * 100 / (210 + random.below(110)); // 2.10 to 3.19 per household
    m_families = percentOf(m_households, 55 + random.below(25));
    m_male = percentOf(m_population, 47 + random.below(6));
    m_under18 = percentOf(m_population, 18 + random.below(12));
    m_over64 = percentOf(m_population, 8 + random.below(15));
    m_medianAgeTenths = 240 + random.below(200);
    m_bornInState = percentOf(m_population, 40 + random.below(40));
    m_foreignBorn = percentOf(m_population - m_bornInState, 5 + random.below(50));

    m_housingUnits = m_households + percentOf(m_households, 3 + random.below(12));
    m_owners = percentOf(m_households, 30 + random.below(50));
    m_medianValue = 100 * (400 + random.below(4000));
    m_medianRent = 300 + random.below(1500);
    m_medianYearBuilt = 1940 + random.below(55);

    m_medianIncome = 15000 + random.below(85000);
    m_meanIncome = percentOf(m_medianIncome, 110 + random.below(25));
    m_familyIncome = percentOf(m_medianIncome, 110 + random.below(20));
    m_perCapitaIncome = percentOf(m_medianIncome, 35 + random.below(15));
    m_householdsInPoverty = percentOf(m_households, 2 + random.below(25));
    m_personsInPoverty = qMin(m_population, percentOf(m_householdsInPoverty, 200 + random.below(150)));
}

QList<CensusFigure> CensusFigures::page(CensusPage page) const
{
    const int occupied = m_households;
    const int householdPersons = m_population - m_groupQuarters;
    switch (page) {
    case CensusPage::Income:
        return {
            {"Total households", number(m_households)},
            {"Per capita income ($)", number(m_perCapitaIncome)},
            {"Median household income ($)", number(m_medianIncome)},
            {"Mean household income ($)", number(m_meanIncome)},
            {"Median family income ($)", number(m_familyIncome)},
            {"Total families", number(m_families)},
            {"Households below poverty level", number(m_householdsInPoverty)},
            {"Persons below poverty level", number(m_personsInPoverty)},
        };
    case CensusPage::Housing:
        return {
            {"Total housing units", number(m_housingUnits)},
            {"Occupied housing units", number(occupied)},
            {"Vacant housing units", number(m_housingUnits - occupied)},
            {"Owner occupied units", number(m_owners)},
            {"Median value of owner occupied units ($)", number(m_medianValue)},
            {"Renter occupied units", number(occupied - m_owners)},
            {"Median gross rent ($)", number(m_medianRent)},
            {"Median year structure built", number(m_medianYearBuilt)},
        };
    case CensusPage::Population:
        return {
            {"Total persons", number(m_population)},
            {"Persons in households", number(householdPersons)},
            {"Persons in group quarters", number(m_groupQuarters)},
            {"Male", number(m_male)},
            {"Female", number(m_population - m_male)},
            {"Under 18 years", number(m_under18)},
            {"18 to 64 years", number(m_population - m_under18 - m_over64)},
            {"65 years and over", number(m_over64)},
            {"Median age (years)", tenths(m_medianAgeTenths)},
            {"Born in state of residence", number(m_bornInState)},
            {"Born in another state", number(m_population - m_bornInState - m_foreignBorn)},
            {"Foreign born", number(m_foreignBorn)},
        };
    case CensusPage::Summary:
        return {
            {"Total persons", number(m_population)},
            {"Total households", number(m_households)},
            {"Total housing units", number(m_housingUnits)},
            {"Median household income ($)", number(m_medianIncome)},
            {"Median value of owner occupied units ($)", number(m_medianValue)},
            {"Persons per household", hundredths(householdPersons * 100 / qMax(m_households, 1))},
            {"Total families", number(m_families)},
            {"Occupied housing units", number(occupied)},
            {"Per capita income ($)", number(m_perCapitaIncome)},
            {"Median gross rent ($)", number(m_medianRent)},
        };
    }
    return {};
}

QString censusCommand(CensusPage page)
{
    switch (page) {
    case CensusPage::Income:
        return QStringLiteral("More on Income Data");
    case CensusPage::Housing:
        return QStringLiteral("More on Housing Data");
    case CensusPage::Population:
        return QStringLiteral("More on Population Data");
    case CensusPage::Summary:
        break;
    }
    return {};
}

} // namespace simulator
