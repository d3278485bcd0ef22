// The picker lists: read in one pass and grouped as the engine groups text, checked against the engine's
// own grouped joins.
#include "phonebookfixture.h"

#include <pickerlists.h>

#include <gtest/gtest.h>

using query::GroupedValues;
using query::groupingKey;

namespace {

// The values of one grouped join, Null and empty values left out as the pickers leave them out.
QStringList groupedByEngine(const PhonebookFixture &master, const char *column)
{
    QStringList values = master.column(
        QStringLiteral("SELECT USA.%1 FROM phonebook INNER JOIN USA ON phonebook.z = USA.zip GROUP BY USA.%1;")
            .arg(QLatin1String(column)));
    values.removeAll(QStringLiteral("<null>"));
    values.removeAll(QString());
    return values;
}

} // namespace

TEST(PickerLists, GroupingKeyOrder)
{
    const struct {
        const char *before;
        const char *after;
    } cases[] = {
        {"apple", "Banana"},   // letters compare without case
        {"Apple", "banana"},
        {"New York", "Newark"}, // a blank sorts before letters
        {"[br]", "Essex"},      // so do the signs between upper and lower case
        {"_x", "a"},
        {"Zeta", "Ébé"},        // letters beyond ASCII after every ASCII letter, by their bytes
        {"07001", "07102"},
        {"Essex", "Essex County"},
    };
    for (const auto &c : cases) {
        EXPECT_LT(groupingKey(QString::fromUtf8(c.before)), groupingKey(QString::fromUtf8(c.after)))
            << c.before << " / " << c.after;
    }
    EXPECT_EQ(groupingKey(QStringLiteral("ESSEX")), groupingKey(QStringLiteral("essex")));
    EXPECT_NE(groupingKey(QStringLiteral("\u00c9")), groupingKey(QStringLiteral("\u00e9"))); // only A-Z fold
}

TEST(PickerLists, GroupedValuesLeaveOutNullAndEmptyAndKeepTheFirstOfAGroup)
{
    GroupedValues values;
    for (const QVariant &v : {QVariant(QStringLiteral("Newark")), QVariant(), QVariant(QString()),
                              QVariant(QStringLiteral("essex")), QVariant(QStringLiteral("ESSEX")),
                              QVariant(QStringLiteral("Avenel")), QVariant(QStringLiteral("Newark"))})
        values.add(v);
    EXPECT_EQ(values.values(), QStringList({"Avenel", "essex", "Newark"}));
}

TEST(PickerLists, ReadFromTheFixture)
{
    PhonebookFixture master;
    const query::PickerLists lists = query::readPickerLists(master.open());
    EXPECT_EQ(lists.counties, QStringList({"Essex", "Middlesex", "New York", "Prince George's"}));
    EXPECT_EQ(lists.zips, QStringList({"07001", "07003", "07102", "10001", "19103", "20607"}));
    EXPECT_EQ(lists.cities,
              QStringList({"Accokeek", "Avenel", "Bloomfield", "New York", "Newark", "Philadelphia"}));
    EXPECT_EQ(lists.states, QStringList({"MD", "NJ", "NY", "PA"}));
}

TEST(PickerLists, SameAsTheEnginesGroupedJoins)
{
    PhonebookFixture master;
    master.execute({
        "INSERT INTO USA (zip, city, state, county) VALUES ('30001', '_under', 'GA', '[bracketed]')",
        "INSERT INTO USA (zip, city, state, county) VALUES ('30002', 'Ébé', 'GA', 'zeta')",
        "INSERT INTO USA (zip, city, state, county) VALUES ('30003', '', 'GA', 'Zulu')",
        "INSERT INTO USA (zip, city, state, county) VALUES ('30004', 'Unreached', 'ZZ', 'Nobody')",
        "INSERT INTO phonebook (ln, z) VALUES ('One', '30001')",
        "INSERT INTO phonebook (ln, z) VALUES ('Two', '30002')",
        "INSERT INTO phonebook (ln, z) VALUES ('Three', '30003')",
        "INSERT INTO phonebook (ln, z) VALUES ('Four', '30003')",
    });
    const query::PickerLists lists = query::readPickerLists(master.open());
    EXPECT_EQ(lists.counties, groupedByEngine(master, "county"));
    EXPECT_EQ(lists.zips, groupedByEngine(master, "zip"));
    EXPECT_EQ(lists.cities, groupedByEngine(master, "city"));
    EXPECT_EQ(lists.states, groupedByEngine(master, "state"));
    EXPECT_FALSE(lists.counties.contains(QStringLiteral("Nobody")));
    EXPECT_TRUE(lists.cities.contains(QStringLiteral("Ébé")));
    EXPECT_EQ(lists.states.count(QStringLiteral("GA")), 1);
}

TEST(PickerLists, EmptyPhonebookGivesEmptyLists)
{
    PhonebookFixture master;
    master.execute({"DELETE FROM phonebook"});
    const query::PickerLists lists = query::readPickerLists(master.open());
    EXPECT_TRUE(lists.counties.isEmpty() && lists.zips.isEmpty() && lists.cities.isEmpty() &&
                lists.states.isEmpty());
}
