/*
 * Drives the two-step print window. Constructing it fills the source list, and picking a source
 * loads that source's field names into the fields list. "Print List" then switches the window to
 * choosing fields, where the same button becomes "Finish" and prints the chosen fields. The
 * m_choosingFields flag decides which step printListPressed takes and whether showButtons also
 * governs the print button. Fields move between the two lists one at a time, and every selection
 * change re-runs showButtons. A printed list emits listPrinted and closes the window, while the
 * labels button emits labelsChosen and only hides it.
 */
#include "printwindow.h"

#include "listprinting.h"

#include <controlsignals.h>
#include <dialogs.h>
#include <placement.h>
#include <waitcursor.h>
#include <widgetitems.h>
#include <wizardsources.h>

#include <engine.h>
#include <engineerror.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace print {

namespace {

// The first selected item, or null when the list has nothing selected; every caller returns early
// or disables a button on null.
QListWidgetItem *chosenItem(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace

PrintWindow::PrintWindow(const QString &masterPath, std::function<PrintSettings()> settings, QWidget *parent)
    : QWidget(parent, Qt::Window), m_masterPath(masterPath), m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Print Query"));
    // With this set, close() from Cancel or after a printed list destroys the window;
    // labelsPressed only hides it, so it and its state survive.
    setAttribute(Qt::WA_DeleteOnClose);
    m_controls = buildPrintWindowControls(this);
    ui::centreOn(this, nullptr);

    const PrintWindowControls &c = m_controls;
    // Selecting a source loads its fields; selecting in either field list only refreshes which
    // buttons are enabled.
    connect(c.sources, &QListWidget::itemSelectionChanged, this, &PrintWindow::chooseSource);
    connect(c.fields, &QListWidget::itemSelectionChanged, this, &PrintWindow::showButtons);
    connect(c.chosen, &QListWidget::itemSelectionChanged, this, &PrintWindow::showButtons);
    connect(c.add, &QPushButton::clicked, this, [this] { moveField(m_controls.fields, m_controls.chosen); });
    connect(c.remove, &QPushButton::clicked, this, [this] { moveField(m_controls.chosen, m_controls.fields); });
    connect(c.printList, &QPushButton::clicked, this, &PrintWindow::printListPressed);
    connect(c.labels, &QPushButton::clicked, this, &PrintWindow::labelsPressed);
    connect(c.cancel, &QPushButton::clicked, this, &QWidget::close);
    loadSources();
}

PrintWindow::~PrintWindow()
{
    ui::disconnectControls(this);
}

void PrintWindow::loadSources()
{
    ui::WaitCursor busy;
    // The file is open only while the list fills.
    query::openWizardSources(m_masterPath, m_controls.sources, this);
}

void PrintWindow::chooseSource()
{
    const QListWidgetItem *item = chosenItem(m_controls.sources);
    if (!item)
        return;
    QStringList names;
    bool opened = false;
    {
        // The wait cursor lives only for this block, so the lists below refill with the normal
        // cursor.
        ui::WaitCursor busy;
        try {
            // The names only: the source is prepared, not run.
            names = db::Engine::instance().defaultWorkspace().openDatabase(m_masterPath).fieldNames(item->text());
            opened = true;
        } catch (const db::EngineError &error) {
            ui::Dialogs::instance().notice(this, error.description());
        }
    }
    // On an engine error the names stay empty and opened stays false, so the fields list is
    // cleared, m_source becomes empty and Print List is disabled until a source opens.
    m_source = opened ? item->text() : QString();
    m_controls.fields->clear();
    m_controls.fields->addItems(names);
    m_controls.printList->setEnabled(opened);
}

void PrintWindow::printListPressed()
{
    // One button serves both steps: the first press shows the field lists, the next press prints
    // the chosen fields.
    if (m_choosingFields)
        printChosen();
    else
        showFieldChoice();
}

void PrintWindow::showFieldChoice()
{
    const PrintWindowControls &c = m_controls;
    // Set before showButtons runs, so from now on Print List is enabled only while the chosen list
    // holds at least one field.
    m_choosingFields = true;
    c.heading->setText(QStringLiteral("Select Field(s)"));
    c.printList->setText(QStringLiteral("Finish"));
    c.labels->setEnabled(false);
    c.sources->hide();
    for (QWidget *shown : {static_cast<QWidget *>(c.fields), static_cast<QWidget *>(c.chosen),
                           static_cast<QWidget *>(c.add), static_cast<QWidget *>(c.remove)})
        shown->show();
    showButtons();
}

void PrintWindow::moveField(QListWidget *from, QListWidget *to)
{
    QListWidgetItem *item = chosenItem(from);
    if (!item)
        return;
    {
        // Blocking from's signals keeps takeItem and clearSelection from running showButtons
        // halfway; the call at the end sees the finished move.
        const QSignalBlocker blocker(from);
        // takeItem removes the item without deleting it, and addItem gives it to the other list,
        // appended at the end.
        to->addItem(from->takeItem(from->row(item)));
        from->clearSelection();
    }
    to->clearSelection();
    showButtons();
}

void PrintWindow::showButtons()
{
    const PrintWindowControls &c = m_controls;
    c.add->setEnabled(chosenItem(c.fields) != nullptr);
    c.remove->setEnabled(chosenItem(c.chosen) != nullptr);
    // In the source step, chooseSource alone decides whether the print button is enabled, so it is
    // left alone here.
    if (m_choosingFields)
        c.printList->setEnabled(c.chosen->count() > 0);
}

void PrintWindow::printChosen()
{
    ListJob job;
    job.masterPath = m_masterPath;
    job.source = m_source;
    job.fields = ui::itemTexts(m_controls.chosen);
    // The settings callback is read now, not at construction; with no callback the default
    // PrintSettings apply.
    job.settings = m_settings ? m_settings() : PrintSettings();
    job.date = QDate::currentDate();
    if (printList(this, job) != PrintOutcome::Printed)
        return; // cancelled or told: the choice stays for another try
    emit listPrinted();
    close();
}

void PrintWindow::labelsPressed()
{
    const QListWidgetItem *item = chosenItem(m_controls.sources);
    emit labelsChosen(item ? item->text() : QString());
    // hide() does not trigger delete-on-close, so the window can be shown again as it was.
    hide();
}

} // namespace print
