#pragma once

#include "exportwizardcontrols.h"

#include <database.h>
#include <wizardstep.h>

#include <QWidget>

namespace transfer {

struct ExportType;

// Form8, "Export Database Wizard": chosen fields of a table or saved query of the master database go,
// by one SELECT ... INTO, into a file of one of 21 types. Modeless, a separate window owned by the main
// window (deleted when closed).
class ExportWizard : public QWidget
{
    Q_OBJECT
public:
    ExportWizard(const QString &masterPath, QWidget *mainWindow);
    ~ExportWizard() override;

    // The load steps: opens the master database, lists the sources and shows the welcome step.
    void load();
    // Back to the welcome step, as the main window and the simple query open it.
    void restart();

private:
    void showStep();
    bool nextAllowed() const;
    void updateNext();

    void sourceChosen();
    void moveFields(bool toExport, bool all);
    void typeChosen();
    void browse();
    void nextClicked();
    void previousClicked();
    void runExport();

    QString m_masterPath;
    db::Database m_database;
    ExportWizardControls m_controls;
    ui::WizardStep m_step;
    QString m_source;                  // the chosen table or query
    const ExportType *m_type = nullptr; // kept when going back: only a new choice replaces it
    QString m_targetPath;
};

} // namespace transfer
