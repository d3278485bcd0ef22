#include "dupefinder.h"

#include "dupetext.h"
#include "savedquery.h"
#include "wizardsources.h"

#include <controlsignals.h>
#include <dialogs.h>
#include <engine.h>
#include <engineerror.h>
#include <placement.h>
#include <wizardpanels.h>

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <iterator>

namespace query {

namespace {

const QString TooManyFields = QStringLiteral("Select up to 10 fields only!");

// When Next may be pressed on a step.
enum class NextWhen { SourceOpened, DuplicateChosen, Always };

struct StepLook {
    const char *header;      // nullptr: the header band keeps its text
    const char *explanation;
    QWidget *DupeFinderControls::*panel;
    const char *nextCaption;
    NextWhen nextWhen;
};

const StepLook Steps[] = {
    {nullptr, nullptr, &DupeFinderControls::welcomePanel, "Next>", NextWhen::SourceOpened},
    {"Select Fields with dupes", "Which fields might contain duplicate information?",
     &DupeFinderControls::duplicatePanel, "Next>", NextWhen::DuplicateChosen},
    {"Select additional Fields", "Select any additional fields you would like to display in your query.",
     &DupeFinderControls::additionalPanel, "Finish", NextWhen::Always},
};
constexpr int LastStep = int(std::size(Steps)) - 1;

void notice(QWidget *window, const QString &text)
{
    ui::Dialogs::instance().notice(window, text);
}

QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int r = 0; r < list->count(); ++r)
        texts << list->item(r)->text();
    return texts;
}

void setEntries(QListWidget *list, const QStringList &texts)
{
    list->clear();
    list->addItems(texts);
}

// Moves one field to the end of the other list. Nothing is left selected: a second press moves nothing.
void moveField(QListWidget *from, QListWidgetItem *field, QListWidget *to)
{
    to->addItem(from->takeItem(from->row(field)));
    from->setCurrentItem(nullptr);
    from->clearSelection();
}

QListWidgetItem *selectedEntry(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

} // namespace

DupeFinder::DupeFinder(const QString &masterPath, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window), m_masterPath(masterPath)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Dupe Finder"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_controls = buildDupeFinderControls(this);
    ui::centreOn(this, mainWindow);

    const DupeFinderControls &c = m_controls;
    connect(c.sources, &QListWidget::itemSelectionChanged, this, &DupeFinder::sourceChosen);
    connect(c.addDuplicate, &QPushButton::clicked, this, &DupeFinder::addDuplicate);
    connect(c.removeDuplicate, &QPushButton::clicked, this, &DupeFinder::removeDuplicate);
    connect(c.addChosen, &QPushButton::clicked, this, [c] { ui::moveListEntries(c.offered, c.chosen, false); });
    connect(c.removeChosen, &QPushButton::clicked, this, [c] { ui::moveListEntries(c.chosen, c.offered, false); });
    connect(c.addAll, &QPushButton::clicked, this, [c] { ui::moveListEntries(c.offered, c.chosen, true); });
    connect(c.removeAll, &QPushButton::clicked, this, [c] { ui::moveListEntries(c.chosen, c.offered, true); });
    connect(c.next, &QPushButton::clicked, this, &DupeFinder::next);
    connect(c.previous, &QPushButton::clicked, this, &DupeFinder::previous);
    connect(c.cancel, &QPushButton::clicked, this, &QWidget::close);
}

DupeFinder::~DupeFinder()
{
    ui::disconnectControls(this);
}

void DupeFinder::load()
{
    m_master = openWizardSources(m_masterPath, m_controls.sources, this);
    m_step.reset();
    showStep();
}

void DupeFinder::showStep()
{
    const DupeFinderControls &c = m_controls;
    const StepLook &look = Steps[m_step.value()];
    for (const StepLook &other : Steps)
        (c.*other.panel)->setVisible(&other == &look);
    c.headerBand->setVisible(m_step.value() > 0);
    if (look.header) {
        c.header->setText(QLatin1String(look.header));
        c.explanation->setText(QLatin1String(look.explanation));
    }
    c.next->setText(QLatin1String(look.nextCaption));
    c.next->setEnabled(nextAllowed());
    c.previous->setEnabled(m_step.value() > 0);
}

bool DupeFinder::nextAllowed() const
{
    switch (Steps[m_step.value()].nextWhen) {
    case NextWhen::SourceOpened:
        return !m_source.isEmpty();
    case NextWhen::DuplicateChosen:
        return m_controls.duplicates->count() > 0;
    case NextWhen::Always:
        break;
    }
    return true;
}

void DupeFinder::sourceChosen()
{
    const DupeFinderControls &c = m_controls;
    c.next->setEnabled(false);
    m_source.clear();
    // Fields of another source would name columns this one lacks.
    for (QListWidget *list : {c.available, c.duplicates, c.offered, c.chosen})
        list->clear();
    const QListWidgetItem *item = selectedEntry(c.sources);
    if (!item)
        return;
    QStringList fields;
    try {
        fields = m_master.fieldNames(item->text());
    } catch (const db::EngineError &error) {
        notice(this, error.description());
        return;
    }
    c.available->addItems(fields);
    m_source = item->text();
    c.next->setEnabled(true);
}

void DupeFinder::addDuplicate()
{
    const DupeFinderControls &c = m_controls;
    if (QListWidgetItem *field = selectedEntry(c.available)) {
        if (c.duplicates->count() >= MaxDuplicateFields)
            notice(this, TooManyFields);
        else
            moveField(c.available, field, c.duplicates);
    }
    c.next->setEnabled(nextAllowed());
}

void DupeFinder::removeDuplicate()
{
    const DupeFinderControls &c = m_controls;
    if (QListWidgetItem *field = selectedEntry(c.duplicates))
        moveField(c.duplicates, field, c.available);
    c.next->setEnabled(nextAllowed());
}

void DupeFinder::next()
{
    if (!nextAllowed())
        return;
    if (m_step.value() == LastStep) {
        finish();
        return;
    }
    if (m_step.value() == 1) {
        const DupeFinderControls &c = m_controls;
        const AdditionalFieldLists lists = followDuplicateChoice({entries(c.offered), entries(c.chosen)},
                                                                 entries(c.available), entries(c.duplicates));
        setEntries(c.offered, lists.offered);
        setEntries(c.chosen, lists.chosen);
    }
    m_step.next();
    showStep();
}

void DupeFinder::previous()
{
    m_step.previous();
    showStep();
}

void DupeFinder::finish()
{
    const DupeFinderControls &c = m_controls;
    const QString sql = dupeQueryText(m_source, entries(c.duplicates), entries(c.chosen));
    const QuerySave save = saveNamedQuery(m_master, dupeQueryName(m_source), sql);
    if (save.outcome == QuerySave::Saved) {
        c.sql->setPlainText(sql);
        ui::showBeforeMessage(c.sql);
    }
    notice(this, wizardSaveMessage(save));
    close();
}

} // namespace query
