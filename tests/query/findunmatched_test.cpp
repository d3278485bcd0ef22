// The find unmatched wizard offscreen over a real master database: driven through its steps by the
// driver's own clicks and ticks, its messages answered by script, the saved query read back through the
// engine.
#include "dialogdriving.h"
#include "phonebookfixture.h"

#include <findunmatched.h>

#include <checklist.h>
#include <dialogs.h>
#include <engineerror.h>

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "windowprobe.h"

#include <gtest/gtest.h>

namespace {

const QString Created = QStringLiteral("Query created successfully!");
const QString Exists = QStringLiteral("Query already exists please delete old query first!");
const QString Dupes = QStringLiteral("phonebook Dupes");
const QString Unmatched = QStringLiteral("phonebook without matching phonebook Dupes");
const QString UnmatchedSql =
    QStringLiteral("SELECT [phonebook].[ln], [phonebook].[fn] FROM [phonebook] LEFT JOIN [phonebook Dupes] ON "
                   "[phonebook].[index] = [phonebook Dupes].[index] WHERE ((([phonebook Dupes].[index]) IS NULL));");

QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int r = 0; r < list->count(); ++r)
        texts << list->item(r)->text();
    return texts;
}

class FindUnmatchedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startScriptedDialogs();
        // Smith John and Jones Ann listed twice: four listings repeat, six do not.
        master.execute({
            "INSERT INTO phonebook (ln, fn) VALUES ('Smith', 'John')",
            "INSERT INTO phonebook (ln, fn) VALUES ('Jones', 'Ann')",
            "CREATE TABLE Towns (c TEXT(50))",
        });
        master.open().createQueryDef(
            Dupes, QStringLiteral("SELECT [phonebook].[ln], [phonebook].[fn], [phonebook].[index] FROM [phonebook] "
                                  "WHERE ((([phonebook].[ln]) IN (SELECT [ln] FROM [phonebook] AS Tmp GROUP BY "
                                  "[ln], [fn] HAVING Count(*)>1  AND [ln]=[phonebook].[ln] AND "
                                  "[fn]=[phonebook].[fn]))) ORDER BY [phonebook].[ln], [phonebook].[fn];"));
        mainWindow = new QWidget;
        mainWindow->setGeometry(100, 100, 900, 700);
    }

    void TearDown() override
    {
        delete mainWindow; // takes the wizards still open with it
        ui::Dialogs::instance().clearQueues();
    }

    query::FindUnmatched *open()
    {
        auto *made = new query::FindUnmatched(master.path(), mainWindow);
        made->load();
        made->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(made));
        window = made;
        return made;
    }

    template <typename T = QWidget>
    T *control(const char *name) const { return findControl<T>(window, name); }
    QListWidget *list(const char *name) const { return control<QListWidget>(name); }
    QPushButton *button(const char *name) const { return control<QPushButton>(name); }
    QString label(const char *name) const { return control<QLabel>(name)->text(); }
    bool nextEnabled() const { return button("Command1")->isEnabled(); }
    QString nextCaption() const { return button("Command1")->text(); }

    void tick(const QString &field, bool ticked = true)
    {
        const QString why = ui::tickItem(control<ui::CheckList>("List5"), field, ticked);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        settle();
    }

    // Through the first three steps: the sources chosen, the fields paired.
    void pairOn(const QString &first, const QString &second, const QString &firstField, const QString &secondField)
    {
        clickOn(list("List1"), first);
        clickOn(button("Command1"));
        clickOn(list("List2"), second);
        clickOn(button("Command1"));
        clickOn(list("List3"), firstField);
        clickOn(list("List4"), secondField);
        clickOn(button("Command4"));
        clickOn(button("Command1"));
    }

    QStringList savedNames() const
    {
        QStringList names;
        for (const db::QueryDef &query : master.open().queryDefs().items())
            names << query.name();
        return names;
    }

    PhonebookFixture master;
    QWidget *mainWindow = nullptr;
    QPointer<query::FindUnmatched> window;
};

TEST_F(FindUnmatchedTest, EachStepShowsItsPanelTextsAndEnablesNextByItsRule)
{
    open();
    // The plain tables in catalogue order, then the saved queries.
    QStringList sources;
    for (const db::TableDef &table : master.open().tableDefs().items()) {
        if (table.attributes() == 0)
            sources << table.name();
    }
    ASSERT_TRUE(sources.contains(QStringLiteral("Towns")));
    ASSERT_EQ(entries(list("List1")), sources + QStringList{Dupes});
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Find Unmatched Wizard"));
    EXPECT_EQ(label("lblTitle"), QStringLiteral("Find Unmatched Wizard"));
    EXPECT_EQ(label("lblWelcome"), QStringLiteral("The Unmatched Wizard makes it easy to find records of a table the "
                                                  "does not match any records of another table."));
    EXPECT_EQ(label("lblPrompt"),
              QStringLiteral("Which table or query contains records you want displayed in the results."));
    EXPECT_EQ(button("Command3")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(button("Command2")->text(), QStringLiteral("<<Previous"));
    EXPECT_EQ(button("Command4")->text(), QStringLiteral("<==>"));
    EXPECT_FALSE(control("Text1")->isVisible());

    // Step 0, then the first source chosen: its fields in both field lists.
    const auto shown = [this](const char *panel) {
        QStringList visible;
        for (const char *name : {"picHeader", "picWizard(0)", "picWizard(1)", "picWizard(2)", "picWizard(3)"}) {
            if (control(name)->isVisible())
                visible << QLatin1String(name);
        }
        return visible == QStringList{QLatin1String(panel)} ||
               visible == QStringList{QStringLiteral("picHeader"), QLatin1String(panel)};
    };
    EXPECT_TRUE(shown("picWizard(0)"));
    EXPECT_FALSE(control("picHeader")->isVisible());
    EXPECT_FALSE(nextEnabled());
    EXPECT_FALSE(button("Command2")->isEnabled());
    EXPECT_EQ(nextCaption(), QStringLiteral("Next>>"));
    clickOn(list("List1"), QStringLiteral("phonebook"));
    const QStringList fields = master.open().fieldNames(QStringLiteral("phonebook"));
    EXPECT_EQ(entries(list("List3")), fields);
    EXPECT_EQ(control<ui::CheckList>("List5")->entries(), fields);
    EXPECT_TRUE(nextEnabled());

    // Step 1: every source but the first; Next waits for the second.
    clickOn(button("Command1"));
    EXPECT_TRUE(shown("picWizard(1)"));
    EXPECT_TRUE(control("picHeader")->isVisible());
    EXPECT_EQ(label("lblHeader"),
              QStringLiteral("Which table or query contains records that you want to unmatch against?"));
    EXPECT_EQ(label("lblStep"), QStringLiteral("For example if you are trying to find records that are not dupes of "
                                               "phonebook then select phonebook dupes here."));
    QStringList others = sources + QStringList{Dupes};
    others.removeOne(QStringLiteral("phonebook"));
    EXPECT_EQ(entries(list("List2")), others);
    EXPECT_FALSE(nextEnabled());
    EXPECT_TRUE(button("Command2")->isEnabled());
    clickOn(list("List2"), Dupes);
    EXPECT_EQ(entries(list("List4")), (QStringList{"ln", "fn", "index"}));
    EXPECT_TRUE(nextEnabled());

    // Step 2: Next follows the pairing label.
    clickOn(button("Command1"));
    EXPECT_TRUE(shown("picWizard(2)"));
    EXPECT_EQ(label("lblHeader"), QStringLiteral("Which fields have matching information?"));
    EXPECT_EQ(label("lblStep"),
              QStringLiteral("Select a field that is matching in both tables, normally you would select index here."));
    EXPECT_FALSE(nextEnabled());
    clickOn(list("List3"), QStringLiteral("index"));
    clickOn(list("List4"), QStringLiteral("index"));
    clickOn(button("Command4"));
    EXPECT_EQ(label("Label1"), QStringLiteral("[phonebook].[index] = [phonebook Dupes].[index]"));
    EXPECT_TRUE(nextEnabled());

    // Step 3: Finish exactly while a field is ticked.
    clickOn(button("Command1"));
    EXPECT_TRUE(shown("picWizard(3)"));
    EXPECT_EQ(label("lblHeader"), QStringLiteral("Which fields do you want in the query results?"));
    EXPECT_EQ(label("lblStep"), QStringLiteral("Select the fields that you want displayed in the final results."));
    EXPECT_EQ(nextCaption(), QStringLiteral("Finish"));
    EXPECT_FALSE(nextEnabled());
    tick(QStringLiteral("ln"));
    EXPECT_TRUE(nextEnabled());
    tick(QStringLiteral("ln"), false);
    EXPECT_FALSE(nextEnabled());

    // Back to the start: the texts of the last step shown stay, Previous stops at the welcome panel.
    for (int step = 2; step >= 0; --step) {
        clickOn(button("Command2"));
        EXPECT_TRUE(shown(step == 0 ? "picWizard(0)" : step == 1 ? "picWizard(1)" : "picWizard(2)")) << step;
    }
    EXPECT_FALSE(button("Command2")->isEnabled());
    EXPECT_EQ(nextCaption(), QStringLiteral("Next>>"));
    EXPECT_TRUE(nextEnabled());
    EXPECT_EQ(savedNames(), QStringList{Dupes});
}

TEST_F(FindUnmatchedTest, FinishSavesTheQueryWhoseRowsHaveNoPartnerThenCloses)
{
    open();
    pairOn(QStringLiteral("phonebook"), Dupes, QStringLiteral("index"), QStringLiteral("index"));
    tick(QStringLiteral("ln"));
    tick(QStringLiteral("fn"));
    tick(QStringLiteral("mi"));
    tick(QStringLiteral("mi"), false);
    clickOn(button("Command1"));
    EXPECT_EQ(shownMessages(), QStringList{Created});
    EXPECT_TRUE(window.isNull());

    db::Database database = master.open();
    EXPECT_EQ(database.queryDefs().item(Unmatched).sql(), UnmatchedSql);
    QStringList rows = master.column(QStringLiteral("SELECT * FROM [%1]").arg(Unmatched));
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"Brown", "Ghost", "Green", "Miller", "Penn", "Stone"}));
}

// A name already held, or one the engine refuses: its message, nothing written, the window closed.
TEST_F(FindUnmatchedTest, ATakenOrRefusedNameWritesNothing)
{
    // Short enough for a table, too long with " without matching Towns" for a query.
    const QString longName = QStringLiteral("a table whose name with the words after it is too long");
    master.execute({QStringLiteral("CREATE TABLE [%1] (k TEXT(10))").arg(longName)});
    struct Case {
        const char *taken; // a statement that takes the name first, or nullptr
        QString first, firstField, second, secondField, result;
        QString message; // empty: the engine's own message
    };
    const Case cases[] = {
        {nullptr, "phonebook", "c", "Towns", "c", "ln", Created},
        {nullptr, "phonebook", "c", "Towns", "c", "ln", Exists}, // the same pair saved twice
        {"CREATE TABLE [TOWNS without matching PHONEBOOK] (k TEXT(10))", "Towns", "c", "phonebook", "c", "c", Exists},
        {nullptr, longName, "k", "Towns", "c", "k", QString()},
    };
    for (const Case &c : cases) {
        if (c.taken)
            master.execute({QLatin1String(c.taken)});
        const QStringList before = savedNames();
        const QString name = query::unmatchedQueryName(c.first, c.second);
        const QString earlier = before.contains(name) ? master.open().queryDefs().item(name).sql() : QString();
        ui::Dialogs::instance().shown().clear();
        open();
        pairOn(c.first, c.second, c.firstField, c.secondField);
        tick(c.result);
        clickOn(button("Command1"));
        const QStringList messages = shownMessages();
        ASSERT_EQ(messages.size(), 1) << name.toStdString();
        if (c.message.isEmpty())
            EXPECT_FALSE(messages.first() == Created || messages.first() == Exists) << messages.first().toStdString();
        else
            EXPECT_EQ(messages.first(), c.message) << name.toStdString();
        EXPECT_TRUE(window.isNull());
        if (c.message == Created) {
            EXPECT_EQ(savedNames(), before + QStringList{name});
        } else {
            EXPECT_EQ(savedNames(), before) << name.toStdString();
            if (!earlier.isEmpty()) {
                EXPECT_EQ(master.open().queryDefs().item(name).sql(), earlier);
            }
        }
    }
}

// The label never names a source no longer chosen, nor a field not chosen: Finish then cannot be reached.
TEST_F(FindUnmatchedTest, ThePairingLabelEmptiesWhenItsSourcesOrAFieldGo)
{
    open();
    pairOn(QStringLiteral("phonebook"), Dupes, QStringLiteral("index"), QStringLiteral("index"));
    const QString pairing = QStringLiteral("[phonebook].[index] = [phonebook Dupes].[index]");
    struct Case {
        const char *what;
        int backTo; // the step gone back to
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a field deselected before <==>", 2,
         [this] {
             list("List4")->clearSelection();
             clickOn(button("Command4"));
         }},
        {"another second source", 1, [this] { clickOn(list("List2"), QStringLiteral("Towns")); }},
        {"another first source", 0, [this] { clickOn(list("List1"), QStringLiteral("Towns")); }},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(label("Label1"), pairing) << c.what;
        for (int step = 3; step > c.backTo; --step)
            clickOn(button("Command2"));
        c.act();
        EXPECT_TRUE(label("Label1").isEmpty()) << c.what;
        // Forward again as far as Next lets: never past the pairing step.
        for (int guard = 0; guard < 3 && nextEnabled(); ++guard)
            clickOn(button("Command1"));
        EXPECT_TRUE(control("picWizard(2)")->isVisible() || control("picWizard(1)")->isVisible()) << c.what;
        EXPECT_FALSE(control("picWizard(3)")->isVisible()) << c.what;
        EXPECT_FALSE(nextEnabled()) << c.what;
        // Back to the start and paired again for the next case.
        while (button("Command2")->isEnabled())
            clickOn(button("Command2"));
        list("List1")->clearSelection();
        settle();
        pairOn(QStringLiteral("phonebook"), Dupes, QStringLiteral("index"), QStringLiteral("index"));
    }
    EXPECT_EQ(savedNames(), QStringList{Dupes});
}

// A source the engine cannot open: its message, no fields, Next disabled; at either step.
TEST_F(FindUnmatchedTest, ASourceThatCannotBeOpenedLeavesTheFieldsEmpty)
{
    master.execute({"CREATE TABLE Gone (k TEXT(10))"});
    master.open().createQueryDef(QStringLiteral("Gone rows"), QStringLiteral("SELECT k FROM Gone;"));
    master.execute({"DROP TABLE Gone"});
    open();

    const QStringList engineMessage = {QStringLiteral("The database engine cannot find the input table or query "
                                                      "'Gone'. Make sure it exists and that its name is spelled "
                                                      "correctly.")};
    clickOn(list("List1"), QStringLiteral("Gone rows"));
    EXPECT_EQ(shownMessages(), engineMessage);
    EXPECT_EQ(list("List3")->count(), 0);
    EXPECT_EQ(list("List5")->count(), 0);
    EXPECT_FALSE(nextEnabled());

    ui::Dialogs::instance().shown().clear();
    clickOn(list("List1"), QStringLiteral("phonebook"));
    clickOn(button("Command1"));
    clickOn(list("List2"), QStringLiteral("Gone rows"));
    EXPECT_EQ(shownMessages(), engineMessage);
    EXPECT_EQ(list("List4")->count(), 0);
    EXPECT_FALSE(nextEnabled());
}

TEST_F(FindUnmatchedTest, CancelAtEveryStepClosesAndWritesNothing)
{
    for (int step = 0; step <= 3; ++step) {
        open();
        if (step == 0) {
            clickOn(list("List1"), QStringLiteral("phonebook"));
        } else {
            pairOn(QStringLiteral("phonebook"), Dupes, QStringLiteral("index"), QStringLiteral("index"));
            for (int back = 3; back > step; --back)
                clickOn(button("Command2"));
        }
        if (step == 3)
            tick(QStringLiteral("ln"));
        clickOn(button("Command3"));
        EXPECT_TRUE(window.isNull()) << step;
        EXPECT_EQ(savedNames(), QStringList{Dupes}) << step;
    }
    EXPECT_TRUE(shownMessages().isEmpty());
}

// Each window keeps its own step: one moving on leaves the other where it was.
TEST_F(FindUnmatchedTest, TwoOpenWizardsEachFinishOnTheirOwn)
{
    QPointer<query::FindUnmatched> first = open();
    clickOn(list("List1"), QStringLiteral("phonebook"));
    QPointer<query::FindUnmatched> second = open();
    pairOn(QStringLiteral("phonebook"), Dupes, QStringLiteral("index"), QStringLiteral("index"));
    tick(QStringLiteral("ln"));
    tick(QStringLiteral("fn"));

    window = first;
    EXPECT_TRUE(control("picWizard(0)")->isVisible());
    EXPECT_EQ(nextCaption(), QStringLiteral("Next>>"));
    pairOn(QStringLiteral("Towns"), QStringLiteral("phonebook"), QStringLiteral("c"), QStringLiteral("c"));
    tick(QStringLiteral("c"));
    clickOn(button("Command1"));
    EXPECT_TRUE(first.isNull());

    window = second;
    clickOn(button("Command1"));
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(shownMessages(), (QStringList{Created, Created}));
    EXPECT_EQ(master.open().queryDefs().item(Unmatched).sql(), UnmatchedSql);
    EXPECT_EQ(master.open().queryDefs().item(QStringLiteral("Towns without matching phonebook")).sql(),
              QStringLiteral("SELECT [Towns].[c] FROM [Towns] LEFT JOIN [phonebook] ON [Towns].[c] = "
                             "[phonebook].[c] WHERE ((([phonebook].[c]) IS NULL));"));

    // Saved from an empty table of one field it lists nothing; once the table is gone it fails with the
    // engine's message for a missing source.
    const QString towns = QStringLiteral("Towns without matching phonebook");
    EXPECT_TRUE(master.column(QStringLiteral("SELECT * FROM [%1]").arg(towns)).isEmpty());
    master.execute({"DROP TABLE Towns"});
    try {
        master.column(QStringLiteral("SELECT * FROM [%1]").arg(towns));
        ADD_FAILURE() << "a query over a removed table ran";
    } catch (const db::EngineError &error) {
        EXPECT_EQ(error.number(), 3078) << error.description().toStdString();
    }
}

} // namespace
