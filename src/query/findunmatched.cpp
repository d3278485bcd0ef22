#include "findunmatched.h"

#include "savedquery.h"
#include "wizardsources.h"

#include <checklist.h>
#include <controlsignals.h>
#include <dialogs.h>
#include <engine.h>
#include <engineerror.h>
#include <placement.h>
#include <wizardpanels.h>

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace query {

namespace {

// What each step shows: its header line and explanation (null: left as they are), the caption of Next.
struct StepDesign {
    const char *header;
    const char *explanation;
    const char *next;
};

const StepDesign Steps[] = {
    {nullptr, nullptr, "Next>>"},
    {"Which table or query contains records that you want to unmatch against?",
     "For example if you are trying to find records that are not dupes of phonebook then select phonebook dupes "
     "here.",
     "Next>>"},
    {"Which fields have matching information?",
     "Select a field that is matching in both tables, normally you would select index here.", "Next>>"},
    {"Which fields do you want in the query results?",
     "Select the fields that you want displayed in the final results.", "Finish"},
};

constexpr int LastStep = int(std::size(Steps)) - 1;

QString chosenText(const QListWidget *list)
{
    const QList<QListWidgetItem *> chosen = list->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int r = 0; r < list->count(); ++r)
        texts << list->item(r)->text();
    return texts;
}

} // namespace

FindUnmatched::FindUnmatched(const QString &masterPath, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window), m_masterPath(masterPath)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Find Unmatched Wizard"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_controls = buildFindUnmatchedControls(this);
    ui::centreOn(this, mainWindow);

    const FindUnmatchedControls &c = m_controls;
    connect(c.firstSources, &QListWidget::itemSelectionChanged, this, &FindUnmatched::firstSourceChosen);
    connect(c.secondSources, &QListWidget::itemSelectionChanged, this, &FindUnmatched::secondSourceChosen);
    connect(c.pair, &QPushButton::clicked, this, &FindUnmatched::pairFields);
    connect(c.resultFields, &ui::CheckList::tickChanged, this, &FindUnmatched::updateNext);
    connect(c.next, &QPushButton::clicked, this, &FindUnmatched::nextClicked);
    connect(c.previous, &QPushButton::clicked, this, &FindUnmatched::previousClicked);
    connect(c.cancel, &QPushButton::clicked, this, &QWidget::close);
}

FindUnmatched::~FindUnmatched()
{
    ui::disconnectControls(this);
}

void FindUnmatched::load()
{
    m_database = openWizardSources(m_masterPath, m_controls.firstSources, this);
    m_step.reset();
    showStep();
}

void FindUnmatched::showStep()
{
    const FindUnmatchedControls &c = m_controls;
    const int step = qMin(m_step.value(), LastStep);
    const StepDesign &design = Steps[step];
    if (design.header)
        c.headerLine->setText(QLatin1String(design.header));
    if (design.explanation)
        c.explanation->setText(QLatin1String(design.explanation));
    c.header->setVisible(step > 0);
    for (int i = 0; i < int(c.panels.size()); ++i)
        c.panels[i]->setVisible(i == step);
    c.next->setText(QLatin1String(design.next));
    c.previous->setEnabled(step > 0);
    updateNext();
}

bool FindUnmatched::nextAllowed() const
{
    const FindUnmatchedControls &c = m_controls;
    switch (m_step.value()) {
    case 0:
        return m_firstFieldsRead;
    case 1:
        return m_secondFieldsRead;
    case 2:
        return m_pairing.has_value();
    default:
        return m_pairing.has_value() && !c.resultFields->tickedEntries().isEmpty();
    }
}

void FindUnmatched::updateNext()
{
    m_controls.next->setEnabled(nextAllowed());
}

bool FindUnmatched::readFields(const QString &source, QListWidget *list)
{
    QStringList names;
    try {
        names = m_database.fieldNames(source);
    } catch (const db::EngineError &error) {
        ui::Dialogs::instance().notice(this, error.description());
        return false;
    }
    list->addItems(names);
    return true;
}

void FindUnmatched::firstSourceChosen()
{
    const FindUnmatchedControls &c = m_controls;
    c.firstFields->clear();
    c.resultFields->clear();
    forgetPairing();
    const QString source = chosenText(c.firstSources);
    m_firstFieldsRead = !source.isEmpty() && readFields(source, c.firstFields);
    if (m_firstFieldsRead) {
        for (const QString &field : entries(c.firstFields))
            c.resultFields->addEntry(field);
    }
    updateNext();
}

void FindUnmatched::secondSourceChosen()
{
    const FindUnmatchedControls &c = m_controls;
    c.secondFields->clear();
    forgetPairing();
    const QString source = chosenText(c.secondSources);
    m_secondFieldsRead = !source.isEmpty() && readFields(source, c.secondFields);
    updateNext();
}

void FindUnmatched::pairFields()
{
    const FindUnmatchedControls &c = m_controls;
    const QString firstField = chosenText(c.firstFields);
    const QString secondField = chosenText(c.secondFields);
    if (firstField.isEmpty() || secondField.isEmpty()) {
        // An emptied label takes Next with it: the query is never built without a pairing.
        forgetPairing();
    } else {
        m_pairing = UnmatchedPairing{chosenText(c.firstSources), firstField, chosenText(c.secondSources), secondField};
        c.pairing->setText(pairingText(*m_pairing));
    }
    updateNext();
}

void FindUnmatched::forgetPairing()
{
    m_pairing.reset();
    m_controls.pairing->clear();
}

void FindUnmatched::nextClicked()
{
    const FindUnmatchedControls &c = m_controls;
    if (!nextAllowed())
        return;
    if (m_step.value() >= LastStep) {
        finish();
        return;
    }
    if (m_step.value() == 0) {
        // Rebuilt each time: the first source may have changed.
        const QSignalBlocker quiet(c.secondSources);
        c.secondSources->clear();
        c.secondSources->addItems(secondSources(entries(c.firstSources), c.firstSources->currentRow()));
        c.secondFields->clear();
        m_secondFieldsRead = false;
        forgetPairing();
    }
    m_step.next();
    showStep();
}

void FindUnmatched::previousClicked()
{
    m_step.previous();
    showStep();
}

void FindUnmatched::finish()
{
    const FindUnmatchedControls &c = m_controls;
    const QStringList fields = c.resultFields->tickedEntries();
    if (!m_pairing || fields.isEmpty())
        return;
    const QString sql = unmatchedSql(*m_pairing, fields);
    c.sql->setPlainText(sql);
    ui::showBeforeMessage(c.sql);
    const QuerySave save =
        saveNamedQuery(m_database, unmatchedQueryName(m_pairing->firstSource, m_pairing->secondSource), sql);
    ui::Dialogs::instance().notice(this, wizardSaveMessage(save));
    close();
}

} // namespace query
