// The left side of a designer criterion, as the SQL assembly and the calculated field dialog read it.
#include "criterion.h"

#include <gtest/gtest.h>

using namespace query;

TEST(Criterion, LeftSideTable)
{
    struct Case {
        const char *criterion;
        const char *left;
    };
    const Case cases[] = {
        {"WHERE [phonebook].[s]='CA'", "[phonebook].[s]"},
        {"WHERE [phonebook].[s] = 'CA'", "[phonebook].[s] "},
        {"WHERE [a] < 5 AND [b] = 3", "[a] < 5 AND [b] "}, // "=" first, wherever it stands
        {"WHERE [a]<>3", "[a]"},
        {"WHERE [a]<3", "[a]"},
        {"WHERE [a]>3", "[a]"},
        {"WHERE [a]<=3", "[a]"},
        {"WHERE [a] >= 3", "[a] "},
        {"WHERE [x=y]='a=b'", "[x=y]"},                   // inside brackets and quotes nothing counts
        {"WHERE [c] LIKE 'a=%'", "[c]"},                   // the "=" is quoted: the keyword decides
        {"WHERE [c] like 'N%'", "[c]"},
        {"WHERE [c] IS NULL", "[c]"},
        {"WHERE [c] NOT IN ('a', 'b')", "[c]"},
        {"WHERE [c] BETWEEN 1 AND 2", "[c]"},
        {"WHERE [c]", "[c]"},
        {"WHERE ", ""},
        {"WHERE [ name with 'quote] IN (1)", "[ name with 'quote]"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(criterionLeftSide(QString::fromUtf8(c.criterion)), QString::fromUtf8(c.left)) << c.criterion;
}

TEST(Criterion, OnlyALeadingWhereMakesOne)
{
    EXPECT_TRUE(isCriterion("WHERE [a]=1"));
    EXPECT_TRUE(isCriterion("WHERE<"));
    EXPECT_FALSE(isCriterion("[a]+'WHERE'"));
    EXPECT_FALSE(isCriterion("where [a]=1"));
    EXPECT_FALSE(isCriterion(""));
}

TEST(Criterion, IndexOutsideQuotesSkipsQuotedAndBracketedText)
{
    EXPECT_EQ(indexOutsideQuotes("'a AS [b]' AS [c]", " AS ["), 10);
    EXPECT_EQ(indexOutsideQuotes("[a AS [b] AS [c]", " AS ["), 9);
    EXPECT_EQ(indexOutsideQuotes("\"=\"", "="), -1);
    EXPECT_EQ(indexOutsideQuotes("x like y", " LIKE ", Qt::CaseInsensitive), 1);
    EXPECT_EQ(indexOutsideQuotes("'unclosed = ", "="), -1);
}
