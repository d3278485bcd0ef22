#pragma once

#include "findunmatchedcontrols.h"
#include "unmatchedtext.h"

#include <database.h>
#include <wizardstep.h>

#include <QWidget>

#include <optional>

class QListWidget;

namespace query {

// Form10, "Find Unmatched Wizard": four steps to a saved query of the rows of one table or query without a
// match in another. Modeless, a separate window owned by the main window (deleted when closed).
class FindUnmatched : public QWidget
{
    Q_OBJECT
public:
    FindUnmatched(const QString &masterPath, QWidget *mainWindow);
    ~FindUnmatched() override;

    // The load steps: lists the sources and shows the welcome step.
    void load();

private:
    void showStep();
    bool nextAllowed() const;
    void updateNext();

    void firstSourceChosen();
    void secondSourceChosen();
    void pairFields();
    void forgetPairing();
    void nextClicked();
    void previousClicked();
    void finish();
    // Fills the list with the source's field names; a source that cannot be opened is shown and leaves
    // the list empty. True when the names were read.
    bool readFields(const QString &source, QListWidget *list);

    QString m_masterPath;
    db::Database m_database;
    FindUnmatchedControls m_controls;
    ui::WizardStep m_step;
    bool m_firstFieldsRead = false;
    bool m_secondFieldsRead = false;
    std::optional<UnmatchedPairing> m_pairing; // what the label shows; the query is built from it
};

} // namespace query
