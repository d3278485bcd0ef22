#pragma once

#include "importrun.h"
#include "importwizardcontrols.h"

#include <database.h>
#include <wizardstep.h>

#include <QStringList>
#include <QWidget>

namespace transfer
{

struct ImportType;

// frmImportDBASE, "Import Data Wizard": one table of another database file or document becomes a new
// table of the master database, or is appended to one field by field. Modeless, a separate window owned
// by the main window (deleted when closed).
class ImportWizard : public QWidget
{
    Q_OBJECT
public:
    ImportWizard(const QString &masterPath, QWidget *mainWindow);
    ~ImportWizard() override;

    // The load steps: the welcome page with the 21 types.
    void load();
    // Back to the welcome page, as the main window opens it.
    void restart();

protected:
    // The run keeps the window painted: a close asked for meanwhile waits for its end.
    void closeEvent(QCloseEvent *event) override;

signals:
    // "Delimited ASCII Text" was chosen and Next pressed: its own wizard takes over; this one closes.
    void textImportChosen();
    // A run finished and its table is in the master file: lists showing its tables may refill.
    void imported(const QString &table);

private:
    void showPage(QWidget *page);
    void showSourcePage(const char *explanation);
    void showTablesPage();
    void clearAll();

    void typeChosen();
    void nextClicked();
    void previousClicked();
    void browse();
    // Opens the source path box's database and lists its tables, or shows the engine's error box.
    void openSource();
    void openTypedSource();
    void sourceTableChosen();
    void destinationChosen();
    void actionClicked();
    void buildChosen();
    void appendChosen();
    void moveBuildFields(bool toOutput, bool all);
    void pairAll();
    void pairOne();
    void unpair(bool all);
    void refreshPreview();
    QString selectList() const;
    void runImport();
    void cancelClicked();

    QString m_masterPath;
    ImportWizardControls m_controls;
    ui::WizardStep m_step;
    const ImportType *m_type = nullptr;
    db::Database m_master;
    db::Database m_source;
    QString m_sourceTable;
    QString m_openedPath; // the source path whose tables the lists show
    QStringList m_sourceFields;      // the source table's fields, in order
    QStringList m_destinationFields; // the destination table's, when appending
    ImportMode m_mode = ImportMode::Build;
    bool m_running = false;
};

} // namespace transfer
