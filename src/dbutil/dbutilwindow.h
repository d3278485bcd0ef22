#pragma once

#include "dbutilcontrols.h"
#include "dbutilmenus.h"
#include "hierarchy.h"

#include <database.h>

#include <QHash>
#include <QWidget>

#include <exception>

class QAction;
class QMenu;
class QMenuBar;
class QTreeWidgetItem;

namespace dbutil {

// The item data role of a tree item's tag (its node number); the key is in ui::ItemKeyRole.
constexpr int ItemTagRole = Qt::UserRole + 1;

// frmDBofDAO, the database utility: any database file opened (or made) and shown as a catalogue tree
// with the properties of the node chosen, and the task panels reached from its menus.
class UtilityWindow : public QWidget
{
    Q_OBJECT
public:
    explicit UtilityWindow(QWidget *owner = nullptr);
    ~UtilityWindow() override;

    const UtilityControls &controls() const { return m_c; }
    // A database counts as open while the main panel's path label shows a path.
    bool databaseOpen() const;
    const db::Database &database() const { return m_database; }
    const CatalogueSnapshot &snapshot() const { return m_snapshot; }
    QAction *entry(const QString &name) const { return m_entries.value(name); }
    QMenu *popup() const { return m_popup; }

    // ShowPanel: the panel alone; the main panel gives way to the background while no database is open.
    void showPanel(QWidget *panel);
    // DBErrMsgProc: the common error message for what a handler trapped.
    void dbErrMsgProc(const QString &text, const std::exception &error);
    // GetSelectedTable: a table node's text, a field's or index's table; empty for anything else.
    QString selectedTable() const;

    // Database > Open, New, Clear; Help > Help.
    void openDatabase();
    void newDatabase();
    void clearDatabase();
    void showHelp();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    // Works out the entries of a top-level menu (by caption, "" for the popup) as it opens.
    void enableMenu(const QString &menu);
    MenuSituation situation() const;
    bool backgroundShown() const;

    // After a database was opened or made: every path label, the main panel and the tree.
    void takeDatabase(const db::Database &database, const QString &path, const QString &displayName);
    // BuildHierarchy: the snapshot read again and the tree made from its nodes; the root selected.
    void buildHierarchy();
    // ShowProperties for the tree's current node.
    void showProperties();
    void nodeClicked();
    void nodeExpandedOrCollapsed(QTreeWidgetItem *item);
    void treeMouseUp(const QPoint &position);
    void propertyClicked(QTreeWidgetItem *item);
    void releaseDatabases();

    // The new database shell's handlers.
    void newNameChanged();
    void browseNewName();
    void createShell();

    UtilityControls m_c;
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_popup = nullptr;
    QHash<QString, QAction *> m_entries;
    db::Database m_database;
    QString m_databasePath;
    QString m_displayName;
    QString m_password; // the open database's password, in memory only
    bool m_busy = false;
    CatalogueSnapshot m_snapshot;
};

} // namespace dbutil
