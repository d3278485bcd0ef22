#pragma once

#include "censuspage.h"

#include <QList>
#include <QPair>
#include <QString>

// The figures of each whole census page in pages/, column by column as the page maps them. Commas
// inside figures are item ends of the spool file, so they never reach the cut.
struct SavedCensusPage {
    geocode::CensusPage page;
    const char *file;
    QList<QPair<QString, QString>> figures;
};

inline const QList<SavedCensusPage> &savedCensusPages()
{
    using geocode::CensusPage;
    static const QList<SavedCensusPage> pages = {
        {CensusPage::Income, "income.htm", {{"1", "38512"}, {"2", "45980"}, {"3", "17203"}, {"4", "14.1"}}},
        {CensusPage::Housing,
         "housing.htm",
         {{"1", "2031"}, {"2", "1102"}, {"3", "772"}, {"4", "157"}, {"5", "41.2"}, {"6", "58.8"}}},
        {CensusPage::Population,
         "population.htm",
         {{"1", "2398"},
          {"2", "46.9"},
          {"3", "53.1"},
          {"4", "3870"},
          {"5", "75.7"},
          {"6", "16.5"},
          {"7", "842"},
          {"8", "400"},
          {"9", "34.2"}}},
        {CensusPage::Summary,
         "summary.htm",
         {{"1", "5112"},
          {"2", "5240"},
          {"3", "2031"},
          {"4", "2050"},
          {"5", "1874"},
          {"6", "1890"},
          {"7", "$38512"},
          {"8", "$39100"},
          {"9", "$112400"},
          {"10", "$118000"}}},
    };
    return pages;
}
