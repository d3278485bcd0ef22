// The unmatched query's texts without a window: the label, the saved text and its name, the second
// source list; and texts for awkward names run through the engine on a real master database.
#include "phonebookfixture.h"

#include <unmatchedtext.h>

#include <gtest/gtest.h>

namespace {

using query::UnmatchedPairing;

TEST(UnmatchedText, LabelSqlAndNameKeepEveryNameWhole)
{
    struct Case {
        UnmatchedPairing pairing;
        QStringList fields;
        const char *label;
        const char *sql;
        const char *name;
    };
    const Case cases[] = {
        {{"phonebook", "index", "phonebook Dupes", "index"},
         {"ln", "fn"},
         "[phonebook].[index] = [phonebook Dupes].[index]",
         "SELECT [phonebook].[ln], [phonebook].[fn] FROM [phonebook] LEFT JOIN [phonebook Dupes] ON "
         "[phonebook].[index] = [phonebook Dupes].[index] WHERE ((([phonebook Dupes].[index]) IS NULL));",
         "phonebook without matching phonebook Dupes"},
        // One result field; a "=" in every name, which a label cut at its first "=" would split.
        {{"a=b", "k=1", "c = d", "x=y"},
         {"k=1"},
         "[a=b].[k=1] = [c = d].[x=y]",
         "SELECT [a=b].[k=1] FROM [a=b] LEFT JOIN [c = d] ON [a=b].[k=1] = [c = d].[x=y] WHERE ((([c = d].[x=y]) IS "
         "NULL));",
         "a=b without matching c = d"},
        // Blanks and quotes pass through as they are.
        {{"O'Hara list", "first name", "Bob's \"Dupes\"", "Street Address"},
         {"first name", "Zip Code", "index"},
         "[O'Hara list].[first name] = [Bob's \"Dupes\"].[Street Address]",
         "SELECT [O'Hara list].[first name], [O'Hara list].[Zip Code], [O'Hara list].[index] FROM [O'Hara list] "
         "LEFT JOIN [Bob's \"Dupes\"] ON [O'Hara list].[first name] = [Bob's \"Dupes\"].[Street Address] WHERE "
         "((([Bob's \"Dupes\"].[Street Address]) IS NULL));",
         "O'Hara list without matching Bob's \"Dupes\""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(query::pairingText(c.pairing), QString::fromUtf8(c.label)) << c.label;
        EXPECT_EQ(query::unmatchedSql(c.pairing, c.fields), QString::fromUtf8(c.sql)) << c.label;
        EXPECT_EQ(query::unmatchedQueryName(c.pairing.firstSource, c.pairing.secondSource), QString::fromUtf8(c.name));
    }
    EXPECT_TRUE(query::unmatchedSql(cases[0].pairing, {}).isEmpty());
}

TEST(UnmatchedText, SecondSourcesLeaveOutOnlyTheFirstChoice)
{
    const QStringList sources = {"phonebook", "Towns", "phonebook Dupes", "phonebook"};
    struct Case {
        int chosen;
        QStringList expected;
    };
    const Case cases[] = {
        {0, {"Towns", "phonebook Dupes", "phonebook"}},
        {2, {"phonebook", "Towns", "phonebook"}},
        {3, {"phonebook", "Towns", "phonebook Dupes"}},
        {-1, sources},
    };
    for (const Case &c : cases)
        EXPECT_EQ(query::secondSources(sources, c.chosen), c.expected) << c.chosen;
}

// The texts run through the engine: the rows of the first source without a partner, whatever the names.
TEST(UnmatchedText, SavedTextsListTheRowsWithoutAPartner)
{
    PhonebookFixture master;
    master.execute({
        "CREATE TABLE [a=b] ([k=1] TEXT(10), [v] TEXT(10))",
        "INSERT INTO [a=b] ([k=1], [v]) VALUES ('1', 'one')",
        "INSERT INTO [a=b] ([k=1], [v]) VALUES ('2', 'two')",
        "INSERT INTO [a=b] ([k=1], [v]) VALUES ('3', 'three')",
        "CREATE TABLE [O'Hara list] ([first name] TEXT(10))",
        "INSERT INTO [O'Hara list] ([first name]) VALUES ('2')",
        "INSERT INTO [O'Hara list] ([first name]) VALUES ('4')",
        "INSERT INTO phonebook (ln, fn) VALUES ('Smith', 'John')",
        "INSERT INTO phonebook (ln, fn) VALUES ('Jones', 'Ann')",
    });
    db::Database database = master.open();
    database.createQueryDef(
        QStringLiteral("phonebook Dupes"),
        QStringLiteral("SELECT [phonebook].[ln], [phonebook].[fn], [phonebook].[index] FROM [phonebook] WHERE "
                       "((([phonebook].[ln]) IN (SELECT [ln] FROM [phonebook] AS Tmp GROUP BY [ln], [fn] HAVING "
                       "Count(*)>1  AND [ln]=[phonebook].[ln] AND [fn]=[phonebook].[fn]))) ORDER BY "
                       "[phonebook].[ln], [phonebook].[fn];"));

    struct Case {
        UnmatchedPairing pairing;
        QStringList fields;
        QStringList rows; // the first result field of each row, sorted
    };
    const Case cases[] = {
        {{"phonebook", "index", "phonebook Dupes", "index"},
         {"ln", "fn"},
         {"Brown", "Ghost", "Green", "Miller", "Penn", "Stone"}},
        {{"a=b", "k=1", "O'Hara list", "first name"}, {"v", "k=1"}, {"one", "three"}},
        {{"O'Hara list", "first name", "a=b", "k=1"}, {"first name"}, {"4"}},
    };
    for (const Case &c : cases) {
        QStringList rows = master.column(query::unmatchedSql(c.pairing, c.fields));
        rows.sort();
        EXPECT_EQ(rows, c.rows) << query::pairingText(c.pairing).toStdString();
    }
}

} // namespace
