#pragma once

#include "advancedquerycontrols.h"
#include "designerhost.h"
#include "designersql.h"

#include <anchoring.h>

#include <QWidget>

#include <memory>

class QListWidgetItem;

namespace db {
class Database;
}

namespace query {

// Form1, "Advanced Query": tables, queries and fields ticked, joins and calculated columns or criteria
// added by its dialogs, the assembled SELECT run at once into the grid; the query saved, built into a
// table or its rows deleted. Modeless, a separate window owned by the main window (deleted when closed).
class AdvancedQuery : public QWidget, public DesignerHost
{
    Q_OBJECT
public:
    // dialogs may be null: the buttons that open a dialog then do nothing.
    AdvancedQuery(const QString &programFolder, const QString &masterPath, DesignerDialogs *dialogs,
                  QWidget *mainWindow);
    ~AdvancedQuery() override;

    // The load steps: records the anchoring, hides the grid, points the link and the data source, lists
    // the tables and queries.
    void load();
    // Takes the dialogs over, kept and closed with the window.
    void ownDialogs(std::unique_ptr<DesignerDialogs> dialogs);

    // The designer's lists with their check marks, as the SQL assembly reads them.
    DesignerLists lists() const;

    // DesignerHost
    QString masterPath() const override { return m_masterPath; }
    QString sqlText() const override;
    QStringList relations() const override;
    void addRelation(const QString &join) override;
    void addCustomField(const QString &entry, const QString &sortEntry) override;
    QString currentTable() const override;
    QStringList tickedTables() const override;
    void reloadTables(const QStringList &retick, const QString &caption) override;

signals:
    // "Export to file": the owner opens the export wizard.
    void exportChosen();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    db::Database openMaster() const;
    bool designView() const;
    // Assembles (in Design View) and opens the text in the grid; a failed run beeps, hides the grid and
    // says so in the caption. True when rows were found.
    bool run();
    void failedRun();
    // Lists the queries and tables anew; a failure is shown.
    void loadTables();
    // Ticks again, silently, the names still listed; true when any was.
    bool retickTables(const QStringList &names);
    // Algorithm of a click in the Tables/Query list: the ticked tables' fields, the ticked ones kept on
    // top and ticked again silently. True when any was.
    bool rebuildFields();

    void tableTicked();
    void tableClicked();
    void tableDoubleClicked(QListWidgetItem *item);
    void moveField(int offset);
    void removeRelation(QListWidgetItem *item);
    void removeCustomField(QListWidgetItem *item);
    void viewChosen();
    void saveQuery();
    void buildTable();
    void deleteRows();
    void clear();
    void showAppend();
    void buildField();
    void addJoin();

    // A mark changed by a click comes with the click itself; the click is not acted on twice.
    void markTicked();
    bool clickWasTick();

    QString m_programFolder;
    QString m_masterPath;
    DesignerDialogs *m_dialogs;
    std::unique_ptr<DesignerDialogs> m_ownedDialogs;
    AdvancedQueryControls m_controls;
    ui::AnchorRecord m_anchors;
    bool m_loaded = false;
    bool m_tickInThisEvent = false;
};

} // namespace query
