// Storing a named query: a name taken by a table or query in any letter case and a name the engine
// refuses write nothing; a stored query keeps its text exactly.
#include "phonebookfixture.h"

#include <savedquery.h>

#include <gtest/gtest.h>

namespace {

using query::QuerySave;

TEST(SavedQuery, StoresOnlyFreeNamesWithTheirTextExactly)
{
    PhonebookFixture master;
    const QString text = QStringLiteral("SELECT [phonebook].[ln] FROM [phonebook] WHERE [ln]='O''Hara';");
    db::Database database = master.open();
    ASSERT_EQ(query::saveNamedQuery(database, QStringLiteral("Names"), text).outcome, QuerySave::Saved);
    EXPECT_EQ(database.queryDefs().item(QStringLiteral("Names")).sql(), text);

    struct Case {
        const char *name;
        QuerySave::Outcome outcome;
    };
    const Case cases[] = {
        {"NAMES", QuerySave::Exists},
        {"PhoneBook", QuerySave::Exists},
        {"a]b", QuerySave::Refused},
        {"a name far longer than the sixty-four characters that a name may hold", QuerySave::Refused},
    };
    for (const Case &c : cases) {
        const QuerySave save = query::saveNamedQuery(database, QString::fromUtf8(c.name), QStringLiteral("SELECT 1;"));
        EXPECT_EQ(save.outcome, c.outcome) << c.name;
        EXPECT_EQ(save.outcome == QuerySave::Refused, !save.engineMessage.isEmpty()) << c.name;
    }
    EXPECT_EQ(database.queryDefs().items().size(), 1);
    EXPECT_EQ(database.queryDefs().item(QStringLiteral("Names")).sql(), text);
}

TEST(SavedQuery, WizardMessages)
{
    EXPECT_EQ(query::wizardSaveMessage({QuerySave::Saved, {}}), QStringLiteral("Query created successfully!"));
    EXPECT_EQ(query::wizardSaveMessage({QuerySave::Exists, {}}),
              QStringLiteral("Query already exists please delete old query first!"));
    EXPECT_EQ(query::wizardSaveMessage({QuerySave::Refused, QStringLiteral("bad name")}), QStringLiteral("bad name"));
}

} // namespace
