// The join dialog's join texts, the listed check and the join kinds' captions.
#include "jointext.h"

#include <gtest/gtest.h>

using namespace query;

TEST(JoinText, EachKind)
{
    const JoinSide a{"A", "k"};
    const JoinSide b{"B", "k"};
    EXPECT_EQ(joinText(a, b, JoinKind::Inner), "[A] INNER JOIN [B] ON [A].[k] = [B].[k]");
    EXPECT_EQ(joinText(a, b, JoinKind::Left), "[A] LEFT JOIN [B] ON [A].[k] = [B].[k]");
    EXPECT_EQ(joinText(a, b, JoinKind::Right), "[A] RIGHT JOIN [B] ON [A].[k] = [B].[k]");
    EXPECT_EQ(joinText({"phone book", "zip code"}, {"O'Hare", "z"}, JoinKind::Left),
              "[phone book] LEFT JOIN [O'Hare] ON [phone book].[zip code] = [O'Hare].[z]");
}

TEST(JoinText, ListedWhenARelationNamesBothFields)
{
    const JoinSide a{"A", "k"};
    const JoinSide b{"B", "k"};
    struct Case {
        const char *relation;
        bool listed;
    };
    const Case cases[] = {
        {"[A] LEFT JOIN [B] ON [A].[k] = [B].[k]", true},
        {"[A] INNER JOIN [B] ON [A].[k] = [B].[k]", true}, // another kind names the same fields
        {"[B] RIGHT JOIN [A] ON [B].[k] = [A].[k]", true},  // the other way round
        {"[A] LEFT JOIN [C] ON [A].[k] = [C].[k]", false},
        {"[A] LEFT JOIN [B] ON [A].[k] = [B].[j]", false},
        {"[a] LEFT JOIN [b] ON [a].[k] = [b].[k]", false}, // names are compared as written
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(joinListed(QString::fromUtf8(c.relation), a, b), c.listed) << c.relation;
}

TEST(JoinText, KindCaptions)
{
    const std::array<QString, 3> captions = joinKindCaptions("phonebook", "USA");
    EXPECT_EQ(captions[0], "Include only those records where the value is equal in both tables.");
    EXPECT_EQ(captions[1], "Include all the records from [phonebook] and only those that match from [USA].");
    EXPECT_EQ(captions[2], "Include all the records from [USA] and only those that match from [phonebook].");
    // Names are put in as they stand, whatever they hold.
    EXPECT_EQ(joinKindCaptions("%2 a", "b%1")[1],
              "Include all the records from [%2 a] and only those that match from [b%1].");
    EXPECT_EQ(joinKindCaptions("", "")[2],
              "Include all the records from [] and only those that match from [].");
}
