#pragma once

#include <QWidget>

#include <functional>

namespace query {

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
};

} // namespace query
