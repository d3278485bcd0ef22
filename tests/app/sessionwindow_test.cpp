// The main window remembers its tables, mode, Auto Geocode and the help window's size between starts:
// two loads of the window over one program folder.
#include "helpwindow.h"
#include "sessionfile.h"
#include "shellfixture.h"

#include <datasource.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace app;

namespace {

class SessionMemory : public ShellFixture
{
protected:
    GetNumbers &start()
    {
        GetNumbers &w = loadWindow();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }
    // Closes the window as the user would and starts the program again on the same folder.
    GetNumbers &startAgain()
    {
        window->close();
        window.reset();
        return start();
    }
    QString pickerText(const char *name) { return control<QComboBox>(name)->currentText(); }
};

} // namespace

TEST_F(SessionMemory, ChoicesComeBackAtTheNextStart)
{
    GetNumbers &first = start();
    chooseItem(control<QComboBox>("Combo1"), "imported");
    chooseItem(control<QComboBox>("Combo2"), "noPage");
    QTest::mouseClick(control("Option1(1)"), Qt::LeftButton);
    QTest::mouseClick(control("Check1"), Qt::LeftButton);
    first.showHelp();
    first.helpWindow()->resize(520, 410);
    ASSERT_EQ(pickerText("Combo1"), "imported");
    ASSERT_TRUE(control<QRadioButton>("Option1(1)")->isChecked());

    GetNumbers &second = startAgain();
    EXPECT_EQ(pickerText("Combo1"), "imported");
    EXPECT_EQ(control<QLabel>("Label3")->text(), "RecCount:1");
    EXPECT_EQ(pickerText("Combo2"), "noPage");
    EXPECT_TRUE(control<QRadioButton>("Option1(1)")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("Option1(0)")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("Check1")->isChecked());
    // "noPage" lacks a column of a prefix list: the check keeps retrieval off, as after a pick.
    EXPECT_FALSE(second.retrievalReady());
    second.showHelp();
    EXPECT_EQ(second.helpWindow()->size(), QSize(520, 410));

    // Back to Manual and no Auto Geocode: that is remembered too.
    QTest::mouseClick(control("Option1(0)"), Qt::LeftButton);
    QTest::mouseClick(control("Check1"), Qt::LeftButton);
    startAgain();
    EXPECT_TRUE(control<QRadioButton>("Option1(0)")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("Check1")->isChecked());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

TEST_F(SessionMemory, AReportShownInTheListViewLeavesTheChosenTable)
{
    start();
    chooseItem(control<QComboBox>("Combo1"), "imported");
    // What a geocoding run leaves in the list view at its end.
    window->controls().data1->setRecordSource("SELECT ln AS [Last Name] FROM imported;");
    window->controls().data1->refresh();
    startAgain();
    EXPECT_EQ(pickerText("Combo1"), "imported");
}

TEST_F(SessionMemory, AnUnreadableTableIsNotRemembered)
{
    start();
    control<QComboBox>("Combo1")->setEditText("no such table");
    QTest::mouseClick(control("Command1"), Qt::LeftButton); // Refresh
    ASSERT_EQ(control<QLabel>("Label3")->text(), "");
    startAgain();
    EXPECT_EQ(pickerText("Combo1"), "phonebook");
    EXPECT_EQ(control<QLabel>("Label3")->text(), "RecCount:3");
}

TEST_F(SessionMemory, TablesThatAreGoneFallBackToTheDefaultsWithoutAMessage)
{
    Session remembered;
    remembered.listTable = "dropped since";
    remembered.prefixTable = "PREFIXLIST"; // names are matched without regard to case
    remembered.manual = false;
    ASSERT_TRUE(SessionFile(homeFile(SessionFile::FileName)).write(remembered));
    GetNumbers &w = start();
    EXPECT_EQ(pickerText("Combo1"), "phonebook");
    EXPECT_EQ(control<QLabel>("Label3")->text(), "RecCount:3");
    EXPECT_EQ(pickerText("Combo2"), "prefixlist");
    EXPECT_TRUE(control<QRadioButton>("Option1(1)")->isChecked());
    EXPECT_TRUE(w.retrievalReady());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}
