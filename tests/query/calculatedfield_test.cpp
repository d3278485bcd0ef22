// The calculated field dialog offscreen over a real master database, as a user drives it; what it adds
// goes to a designer that records it.
#include "phonebookfixture.h"

#include <calculatedfield.h>
#include <keypad.h>

#include <dialogs.h>
#include <waitcursor.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "dialogdriving.h"
#include "recordinghost.h"
#include "windowprobe.h"

#include <gtest/gtest.h>

namespace {

const QString NoField = QStringLiteral("You must have a field selected!");

QStringList listItems(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; list && i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

class CalculatedFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startScriptedDialogs();
        master.execute({
            "INSERT INTO phonebook (ln, fn, c, s, z) VALUES ('Kerr', 'Ida', 'Los Angeles', 'CA', '90001')",
            "INSERT INTO phonebook (ln, fn, c, s, z) VALUES ('Ott', 'Jo', 'O''Fallon', 'MO', '63366')",
        });
    }

    void TearDown() override
    {
        delete window;
        delete designer;
        ui::Dialogs::instance().clearQueues();
        ui::setDefaultPointer();
    }

    // Opens the dialog as the designer does: its ticked tables handed over, then shown.
    query::CalculatedField &open(const QStringList &tables = {"phonebook", "USA"})
    {
        designer = new QWidget;
        designer->setGeometry(100, 100, 900, 700);
        window = new query::CalculatedField(host, designer);
        window->setTables(tables);
        window->show();
        settle();
        return *window;
    }

    template <typename T = QWidget>
    T *control(const char *name) const { return findControl<T>(window, name); }
    QPlainTextEdit *expressionBox() const { return control<QPlainTextEdit>("Text1"); }
    QString expression() const { return expressionBox()->toPlainText(); }
    int caret() const { return expressionBox()->textCursor().position(); }
    QString fieldName() const { return control<QLineEdit>("Text2")->text(); }
    QStringList values() const { return comboItems(control<QComboBox>("Combo1")); }

    void key(int index)
    {
        const QByteArray name = "Command2(" + QByteArray::number(index) + ')';
        clickOn(control<QPushButton>(name.constData()));
    }
    // Types at the end of the expression.
    void typeExpression(const QString &text)
    {
        clickOn(expressionBox());
        QTest::keyClick(expressionBox(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(expressionBox(), text);
    }
    // Replaces the field name.
    void typeFieldName(const QString &text)
    {
        clickOn(control<QLineEdit>("Text2"));
        control<QLineEdit>("Text2")->selectAll();
        QTest::keyClicks(control<QLineEdit>("Text2"), text);
    }
    void pickField(const QString &table, const QString &field)
    {
        doubleClickOn(control<QListWidget>("List1"), table);
        doubleClickOn(control<QListWidget>("List2"), field);
    }
    void getValues() { clickOn(control<QPushButton>("Command4")); }
    void chooseValue(const QString &value) { chooseItem(control<QComboBox>("Combo1"), value); }
    // The expression's condition, as the designer's query would filter with it.
    qint64 rowsMatching(const QString &criterion) const
    {
        return master.scalar("SELECT Count(*) FROM phonebook " + criterion).toLongLong();
    }

    PhonebookFixture master;
    RecordingHost host{master.path()};
    QWidget *designer = nullptr;
    QPointer<query::CalculatedField> window;
};

TEST_F(CalculatedFieldTest, AModelessWindowWithItsControls)
{
    open();
    EXPECT_EQ(window->objectName(), "Form4");
    EXPECT_EQ(window->windowTitle(), "Add Calculated Field");
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), designer);
    EXPECT_EQ(window->windowModality(), Qt::NonModal);

    for (const query::KeypadKey &key : query::keypadKeys()) {
        const QByteArray name = "Command2(" + QByteArray::number(key.index) + ')';
        auto *button = control<QPushButton>(name.constData());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(key.caption)) << name.constData();
        EXPECT_TRUE(button->isVisible());
    }
    EXPECT_EQ(window->findChild<QPushButton *>("Command2(19)"), nullptr);
    const struct {
        const char *name;
        const char *caption;
    } buttons[] = {{"Command4", "Get from Field"}, {"Command1", "OK"}, {"Command3", "Cancel"},
                   {"Option1(0)", "Ascending"},    {"Option1(1)", "Descending"}, {"Option1(2)", "None"}};
    for (const auto &b : buttons)
        EXPECT_EQ(control<QAbstractButton>(b.name)->text(), b.caption) << b.name;

    EXPECT_TRUE(control<QRadioButton>("Option1(2)")->isChecked());
    EXPECT_FALSE(control<QPushButton>("Command1")->isEnabled());
    EXPECT_TRUE(fieldName().isEmpty());
    EXPECT_TRUE(values().isEmpty());
    EXPECT_TRUE(control<QComboBox>("Combo1")->currentText().isEmpty());
    EXPECT_EQ(listItems(control<QListWidget>("List1")), QStringList({"phonebook", "USA"}));
    EXPECT_TRUE(listItems(control<QListWidget>("List2")).isEmpty());

    window->setTables({"USA"});
    EXPECT_EQ(listItems(control<QListWidget>("List1")), QStringList({"USA"}));
}

TEST_F(CalculatedFieldTest, CriterionFromAFieldTheKeypadAndAPickedValue)
{
    open();
    doubleClickOn(control<QListWidget>("List1"), "phonebook");
    const QStringList fields = listItems(control<QListWidget>("List2"));
    EXPECT_EQ(fields, master.open().fieldNames("phonebook"));
    ASSERT_TRUE(fields.contains("s"));

    doubleClickOn(control<QListWidget>("List2"), "s");
    EXPECT_EQ(expression(), "[phonebook].[s]");
    EXPECT_EQ(caret(), expression().size());
    EXPECT_EQ(fieldName(), "s");
    EXPECT_TRUE(control<QPushButton>("Command1")->isEnabled());

    key(6);  // "="
    key(18); // the quote
    EXPECT_EQ(expression(), "WHERE [phonebook].[s]=''");
    getValues();
    EXPECT_EQ(values(), master.column("SELECT s FROM phonebook GROUP BY s"));
    EXPECT_EQ(control<QComboBox>("Combo1")->currentText(), "Select Value");
    chooseValue("CA");
    EXPECT_EQ(expression(), "WHERE [phonebook].[s]='CA'");
    EXPECT_EQ(caret(), expression().size() - 1);
    EXPECT_EQ(rowsMatching(expression()), 1);
    EXPECT_TRUE(shownMessages().isEmpty());

    typeFieldName("State");
    clickOn(control<QRadioButton>("Option1(0)"));
    clickOn(control<QPushButton>("Command1"));
    EXPECT_EQ(host.customList, QStringList({"WHERE [phonebook].[s]='CA' AS [State]"}));
    EXPECT_EQ(host.sortList, QStringList({"[phonebook].[s] ASC"}));
    EXPECT_TRUE(host.relationList.isEmpty());
    EXPECT_TRUE(window.isNull()) << "OK closes the dialog";
}

TEST_F(CalculatedFieldTest, CalculatedColumnSortsOnTheWholeExpression)
{
    open();
    pickField("phonebook", "ln");
    key(0);
    key(18);
    QTest::keyClicks(expressionBox(), " ");
    QTest::keyClick(expressionBox(), Qt::Key_End);
    key(0);
    doubleClickOn(control<QListWidget>("List2"), "fn");
    EXPECT_EQ(expression(), "[phonebook].[ln]+' '+[phonebook].[fn]");
    typeFieldName("Name");
    clickOn(control<QRadioButton>("Option1(1)"));
    clickOn(control<QPushButton>("Command1"));
    EXPECT_EQ(host.customList, QStringList({"[phonebook].[ln]+' '+[phonebook].[fn] AS [Name]"}));
    EXPECT_EQ(host.sortList, QStringList({"[phonebook].[ln]+' '+[phonebook].[fn] DESC"}));
}

TEST_F(CalculatedFieldTest, EqualsOnAnEmptyExpressionIsRefused)
{
    open();
    key(6);
    EXPECT_EQ(shownMessages(), QStringList({"You must have an exspresion before the equal sign!"}));
    EXPECT_TRUE(expression().isEmpty());
    EXPECT_TRUE(expressionBox()->hasFocus());

    key(3); // "<" needs nothing before it
    EXPECT_EQ(expression(), "WHERE <");
    EXPECT_EQ(caret(), 7);
}

TEST_F(CalculatedFieldTest, KeysReplaceTheSelectionAndClearEmptiesBoth)
{
    open();
    pickField("USA", "zip");
    typeExpression("+1");
    // Select "[USA]" and put a function in its place: the caret lands at its first argument.
    QTextCursor cursor = expressionBox()->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    expressionBox()->setTextCursor(cursor);
    key(14);
    EXPECT_EQ(expression(), "LEFT$(,).[zip]+1");
    EXPECT_EQ(caret(), 6);
    EXPECT_TRUE(expressionBox()->hasFocus());

    EXPECT_EQ(fieldName(), "zip");
    key(21);
    EXPECT_TRUE(expression().isEmpty());
    EXPECT_TRUE(fieldName().isEmpty());
    EXPECT_FALSE(control<QPushButton>("Command1")->isEnabled());
}

TEST_F(CalculatedFieldTest, AKeyCanBeUndone)
{
    open();
    typeExpression("[a]");
    key(6);
    EXPECT_EQ(expression(), "WHERE [a]=");
    QTest::keyClick(expressionBox(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(expression(), "[a]");
}

TEST_F(CalculatedFieldTest, FieldNameEnablesOk)
{
    open();
    auto *ok = control<QPushButton>("Command1");
    typeFieldName("X");
    EXPECT_TRUE(ok->isEnabled());
    QTest::keyClick(control<QLineEdit>("Text2"), Qt::Key_Backspace);
    EXPECT_FALSE(ok->isEnabled());
}

TEST_F(CalculatedFieldTest, GetFromFieldWithoutAFieldOrWithoutRows)
{
    master.execute({"CREATE TABLE [Empty] (x TEXT(10))"});
    open({"phonebook", "Empty"});
    getValues(); // no table, no field
    EXPECT_EQ(shownMessages(), QStringList({NoField}));

    doubleClickOn(control<QListWidget>("List1"), "phonebook");
    getValues(); // a table, no field
    EXPECT_EQ(shownMessages(), QStringList({NoField, NoField}));
    EXPECT_TRUE(values().isEmpty());

    pickField("Empty", "x");
    getValues();
    EXPECT_EQ(shownMessages(), QStringList({NoField, NoField, NoField}));
    EXPECT_TRUE(values().isEmpty());
    EXPECT_FALSE(ui::busyPointerShown());
}

TEST_F(CalculatedFieldTest, ValuesSkipEmptyAndNullAndKeepTheirKind)
{
    master.execute({
        "CREATE TABLE [Amounts] (n LONG)",
        "INSERT INTO Amounts (n) VALUES (7)",
        "INSERT INTO Amounts (n) VALUES (12)",
        "INSERT INTO Amounts (n) VALUES (Null)",
        "INSERT INTO Amounts (n) VALUES (7)",
        "INSERT INTO phonebook (ln, s, z) VALUES ('Blank', '', '')",
        "INSERT INTO phonebook (ln, s, z) VALUES ('Void', Null, Null)",
    });
    open({"Amounts", "phonebook"});
    pickField("Amounts", "n");
    getValues();
    EXPECT_EQ(values(), QStringList({"7", "12"}));
    key(6);
    chooseValue("12");
    EXPECT_EQ(expression(), "WHERE [Amounts].[n]=12");
    EXPECT_EQ(master.scalar("SELECT Count(*) FROM Amounts " + expression()).toLongLong(), 1);

    key(8);
    doubleClickOn(control<QListWidget>("List1"), "phonebook");
    EXPECT_TRUE(values().isEmpty()) << "another table empties the value picker";
    clickOn(control<QListWidget>("List2"), "s");
    getValues();
    EXPECT_EQ(values(), QStringList({"CA", "MD", "MO", "NJ", "NY", "PA"}));

    // A ZIP code is text, however it looks.
    doubleClickOn(control<QListWidget>("List2"), "z");
    key(6);
    getValues();
    chooseValue("07102");
    EXPECT_EQ(expression(), "WHERE [Amounts].[n]=12 OR [phonebook].[z]='07102'");
    EXPECT_EQ(rowsMatching("WHERE [phonebook].[z]='07102'"), 2);
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(CalculatedFieldTest, AValueWithAQuoteStaysOneLiteral)
{
    open();
    pickField("phonebook", "c");
    key(6);
    key(18);
    getValues();
    chooseValue("O'Fallon");
    EXPECT_EQ(expression(), "WHERE [phonebook].[c]='O''Fallon'");
    EXPECT_EQ(caret(), expression().size() - 1);
    EXPECT_EQ(rowsMatching(expression()), 1);

    // Without the quote key the value comes quoted.
    key(21);
    doubleClickOn(control<QListWidget>("List2"), "c");
    key(6);
    chooseValue("O'Fallon");
    EXPECT_EQ(expression(), "WHERE [phonebook].[c]='O''Fallon'");
    EXPECT_EQ(caret(), expression().size());
    EXPECT_EQ(rowsMatching(expression()), 1);
}

TEST_F(CalculatedFieldTest, NamesWithBlanksAndQuotes)
{
    master.execute({
        "CREATE TABLE [O'Brien list] ([last name] TEXT(20))",
        "INSERT INTO [O'Brien list] ([last name]) VALUES ('Kerr')",
    });
    open({"O'Brien list"});
    pickField("O'Brien list", "last name");
    EXPECT_EQ(expression(), "[O'Brien list].[last name]");
    EXPECT_EQ(fieldName(), "last name");
    key(6);
    getValues();
    EXPECT_EQ(values(), QStringList({"Kerr"}));
    chooseValue("Kerr");
    EXPECT_EQ(expression(), "WHERE [O'Brien list].[last name]='Kerr'");
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(CalculatedFieldTest, AQueryThatCannotBeReadIsReported)
{
    master.execute({"CREATE TABLE [Gone] (x TEXT(10))"});
    master.open().createQueryDef("Broken", "SELECT x FROM Gone");
    master.execute({"DROP TABLE [Gone]"});
    open({"Broken"});
    doubleClickOn(control<QListWidget>("List1"), "Broken");
    ASSERT_EQ(shownMessages().size(), 1);
    EXPECT_FALSE(shownMessages().first().isEmpty());
    EXPECT_TRUE(listItems(control<QListWidget>("List2")).isEmpty());
    EXPECT_FALSE(ui::busyPointerShown());
}

TEST_F(CalculatedFieldTest, CancelAddsNothing)
{
    open();
    pickField("phonebook", "ln");
    clickOn(control<QPushButton>("Command3"));
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(host.customList.isEmpty());
    EXPECT_TRUE(host.sortList.isEmpty());
}

} // namespace
