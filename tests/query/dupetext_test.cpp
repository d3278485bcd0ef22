// The dupe finder's SQL text and its additional field lists, without a window; the texts also run through
// the engine on a real master database.
#include "masterfile.h"

#include <dupetext.h>
#include <savedquery.h>

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char *what;
    QString source;
    QStringList duplicates;
    QStringList additional;
    QString expected;
};

TEST(DupeText, SelectsGroupsAndOrdersByTheDuplicateFieldsOnly)
{
    const TextCase cases[] = {
        {"two fields", "phonebook", {"ln", "fn"}, {},
         "SELECT [phonebook].[ln], [phonebook].[fn] FROM [phonebook] WHERE ((([phonebook].[ln]) IN (SELECT [ln] "
         "FROM [phonebook] AS Tmp GROUP BY [ln], [fn] HAVING Count(*)>1  AND [ln]=[phonebook].[ln] AND "
         "[fn]=[phonebook].[fn]))) ORDER BY [phonebook].[ln], [phonebook].[fn];"},
        {"one field: its own equality and nothing else", "phonebook", {"z"}, {},
         "SELECT [phonebook].[z] FROM [phonebook] WHERE ((([phonebook].[z]) IN (SELECT [z] FROM [phonebook] AS Tmp "
         "GROUP BY [z] HAVING Count(*)>1  AND [z]=[phonebook].[z]))) ORDER BY [phonebook].[z];"},
        {"additional fields shown after, never grouped or ordered", "phonebook", {"ln"}, {"index", "c"},
         "SELECT [phonebook].[ln], [phonebook].[index], [phonebook].[c] FROM [phonebook] WHERE "
         "((([phonebook].[ln]) IN (SELECT [ln] FROM [phonebook] AS Tmp GROUP BY [ln] HAVING Count(*)>1  AND "
         "[ln]=[phonebook].[ln]))) ORDER BY [phonebook].[ln];"},
        {"ten fields", "t", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, {"k"},
         "SELECT [t].[a], [t].[b], [t].[c], [t].[d], [t].[e], [t].[f], [t].[g], [t].[h], [t].[i], [t].[j], [t].[k] "
         "FROM [t] WHERE ((([t].[a]) IN (SELECT [a] FROM [t] AS Tmp GROUP BY [a], [b], [c], [d], [e], [f], [g], "
         "[h], [i], [j] HAVING Count(*)>1  AND [a]=[t].[a] AND [b]=[t].[b] AND [c]=[t].[c] AND [d]=[t].[d] AND "
         "[e]=[t].[e] AND [f]=[t].[f] AND [g]=[t].[g] AND [h]=[t].[h] AND [i]=[t].[i] AND [j]=[t].[j]))) "
         "ORDER BY [t].[a], [t].[b], [t].[c], [t].[d], [t].[e], [t].[f], [t].[g], [t].[h], [t].[i], [t].[j];"},
        {"blanks, quotes and a percent sign kept as they are", "Owner's list", {"last name", "%1 \"x\""},
         {"it's"},
         "SELECT [Owner's list].[last name], [Owner's list].[%1 \"x\"], [Owner's list].[it's] FROM "
         "[Owner's list] WHERE ((([Owner's list].[last name]) IN (SELECT [last name] FROM [Owner's list] AS Tmp "
         "GROUP BY [last name], [%1 \"x\"] HAVING Count(*)>1  AND [last name]=[Owner's list].[last name] AND "
         "[%1 \"x\"]=[Owner's list].[%1 \"x\"]))) ORDER BY [Owner's list].[last name], [Owner's list].[%1 \"x\"];"},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(query::dupeQueryText(c.source, c.duplicates, c.additional), c.expected) << c.what;
}

TEST(DupeText, QueryIsNamedAfterItsSource)
{
    EXPECT_EQ(query::dupeQueryName("phonebook"), "phonebook Dupes");
    EXPECT_EQ(query::dupeQueryName("Owner's list"), "Owner's list Dupes");
}

struct ListsCase {
    const char *what;
    query::AdditionalFieldLists before;
    QStringList available;
    QStringList duplicates;
    query::AdditionalFieldLists after;
};

TEST(DupeText, AdditionalFieldsFollowTheDuplicateChoiceWithoutRepeats)
{
    const ListsCase cases[] = {
        {"first time: every available field offered", {{}, {}}, {"c", "s", "z"}, {"ln", "fn"},
         {{"c", "s", "z"}, {}}},
        {"back and forth with the same choice: nothing repeats", {{"c", "z"}, {"s"}}, {"c", "s", "z"},
         {"ln", "fn"}, {{"c", "z"}, {"s"}}},
        {"fields now duplicates leave both lists", {{"c", "z"}, {"s"}}, {"z"}, {"ln", "fn", "c", "s"},
         {{"z"}, {}}},
        {"a field no longer a duplicate is offered at the end; chosen ones keep their order",
         {{"c"}, {"z", "s"}}, {"c", "s", "z", "fn"}, {"ln"}, {{"c", "fn"}, {"z", "s"}}},
    };
    for (const ListsCase &c : cases) {
        const query::AdditionalFieldLists after = query::followDuplicateChoice(c.before, c.available, c.duplicates);
        EXPECT_EQ(after.offered, c.after.offered) << c.what;
        EXPECT_EQ(after.chosen, c.after.chosen) << c.what;
    }
}

struct RunCase {
    const char *what;
    QStringList duplicates;
    QStringList additional;
    QStringList rows; // every cell of a row joined by "|", in the query's order
};

// The saved texts find exactly the repeating rows, on a source whose names hold blanks and quotes.
TEST(DupeText, SavedTextsListTheRowsWhoseFieldsRepeat)
{
    MasterFile master;
    master.execute({
        "CREATE TABLE [Owner's list] ([last name] TEXT(20), [first name] TEXT(20), [it's] TEXT(20))",
        "INSERT INTO [Owner's list] VALUES ('Smith', 'Ann', '1')",
        "INSERT INTO [Owner's list] VALUES ('Smith', 'Ann', '2')",
        "INSERT INTO [Owner's list] VALUES ('Smith', 'Bob', '3')",
        "INSERT INTO [Owner's list] VALUES ('Jones', 'Cy', '4')",
        "INSERT INTO [Owner's list] VALUES ('Abel', 'Cy', '5')",
        "INSERT INTO [Owner's list] VALUES ('Abel', 'Dan', '6')",
        "CREATE TABLE [Empty one] ([last name] TEXT(20))",
    });
    const RunCase cases[] = {
        {"two fields", {"last name", "first name"}, {"it's"}, {"Smith|Ann|1", "Smith|Ann|2"}},
        {"one field, ordered by it", {"last name"}, {}, {"Abel", "Abel", "Smith", "Smith", "Smith"}},
        {"another field alone", {"first name"}, {}, {"Ann", "Ann", "Cy", "Cy"}},
        {"no repeats", {"it's"}, {}, {}},
    };
    db::Database database = master.open();
    int n = 0;
    for (const RunCase &c : cases) {
        const QString name = QStringLiteral("case %1").arg(++n);
        const QString sql = query::dupeQueryText("Owner's list", c.duplicates, c.additional);
        ASSERT_EQ(query::saveNamedQuery(database, name, sql).outcome, query::QuerySave::Saved) << c.what;
        QStringList rows;
        db::Recordset records = database.openRecordset(name, db::RecordsetType::Snapshot);
        for (; !records.eof(); records.moveNext()) {
            QStringList cells;
            for (int i = 0; i < records.fieldCount(); ++i)
                cells << records.value(i).toString();
            rows << cells.join('|');
        }
        // Rows of one group come in no fixed order; without additional fields they are alike.
        QStringList sortedRows = rows, sortedExpected = c.rows;
        sortedRows.sort();
        sortedExpected.sort();
        EXPECT_EQ(sortedRows, sortedExpected) << c.what;
        if (c.additional.isEmpty()) {
            EXPECT_EQ(rows, c.rows) << c.what << ": in order";
        }
    }
    // An empty source: the query is saved and lists nothing.
    const QString empty = query::dupeQueryText("Empty one", {"last name"}, {});
    ASSERT_EQ(query::saveNamedQuery(database, "Empty one Dupes", empty).outcome, query::QuerySave::Saved);
    EXPECT_EQ(master.count("Empty one Dupes"), 0);
}

} // namespace
