#pragma once

#include "dupefindercontrols.h"

#include <database.h>
#include <wizardstep.h>

#include <QWidget>

class QListWidget;

namespace query {

// Form9, "Dupe Finder": the dupe finder, a three-step wizard that saves the rows of a table or query whose
// chosen fields repeat as the query source + " Dupes". Modeless, a separate window owned by the main window
// (deleted when closed).
class DupeFinder : public QWidget
{
    Q_OBJECT
public:
    DupeFinder(const QString &masterPath, QWidget *mainWindow);
    ~DupeFinder() override;

    // The load steps: lists the sources and shows the welcome step.
    void load();

    int step() const { return m_step.value(); }

private:
    void showStep();
    bool nextAllowed() const;
    void sourceChosen();
    void addDuplicate();
    void removeDuplicate();
    void next();
    void previous();
    void finish();

    QString m_masterPath;
    // Open from load until the window closes.
    db::Database m_master;
    DupeFinderControls m_controls;
    ui::WizardStep m_step;
    // The source whose fields are listed; empty when none is, or it could not be opened.
    QString m_source;
};

} // namespace query
