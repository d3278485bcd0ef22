#pragma once

#include "simplequerycontrols.h"
#include "simplequerytext.h"

#include <QWidget>

#include <functional>

namespace db {
class Database;
}

namespace query {

struct PickerLists;

// What the simple query needs of the main window.
struct SimpleQueryOwner {
    // Re-reads the main window's two grids and their counts (after Clear Database).
    std::function<void()> refreshTables;
};

// frmExport, "Simple Query": phonebook joined with USA as a formatted mailing list, filtered by county,
// ZIP code, city and state; built into a new table; a free SQL box. Modeless, a separate window owned
// by the main window (deleted when closed).
class SimpleQuery : public QWidget
{
    Q_OBJECT
public:
    SimpleQuery(const QString &masterPath, SimpleQueryOwner owner, QWidget *mainWindow);
    ~SimpleQuery() override;

    // The load steps: counts the query's rows and fills the four pickers. Shows and restores the busy
    // pointer itself.
    void load();

signals:
    // "Export . . .": the owner opens the export wizard at its first step.
    void exportChosen();

private:
    db::Database openMaster() const;
    Boxes ticks() const;
    PickerChoice choice() const;
    void fillPickers(const PickerLists &lists);
    void resetPicker(int picker);
    void showQuery(const QString &sql);
    // Re-reads the grid's rows; when their number may have changed, the caption counts them again.
    void refreshRows(bool recount);

    void boxClicked(Box box);
    void pickerActivated(int picker, int index);
    void testQuery();
    void testCustomQuery();
    void executeQuery();
    void buildTable();
    void clearDatabase();

    QString m_masterPath;
    SimpleQueryOwner m_owner;
    SimpleQueryControls m_controls;
    SimpleQueryText m_text;
};

} // namespace query
