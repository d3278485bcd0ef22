#include "importwizard.h"

#include "exporttypes.h"
#include "importfields.h"
#include "importtypes.h"

#include <controlsignals.h>
#include <datagrid.h>
#include <datasource.h>
#include <dialogs.h>
#include <engine.h>
#include <engineerror.h>
#include <placement.h>
#include <schema.h>
#include <waitcursor.h>
#include <widgetitems.h>
#include <wizardpanels.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <initializer_list>

namespace transfer
{

namespace
{

const QString NewTable = QStringLiteral("New Table");
const QString BuildCaption = QStringLiteral("Build Table>>");
const QString AppendCaption = QStringLiteral("Append Table>>");
const QString FinishCaption = QStringLiteral("Finish");
const QString ActionNextCaption = QStringLiteral("Next>>");
const QString FieldsHeader = QStringLiteral("Choose Source / Destination Fields");

const char *const SourceChosenText = "Please enter a data source or browse for a source using the Browse "
                                     "button.  This is the file you want to "
                                     "import into Prospectra.";
const char *const SourceAgainText =
    "Please select a data source.  This is the file you want to import into Prospectra.";

// Lines end with the toolkit's own break, so the box and the driver read them alike.
QString errorBoxText(const db::EngineError &error)
{
    return QStringLiteral("Error# ") + QString::number(error.number()) + QStringLiteral("\nSource: ") +
           error.source() + QStringLiteral("\nDescription: ") + error.description();
}

void setShown(std::initializer_list<QWidget *> controls, bool shown)
{
    for (QWidget *control : controls)
        control->setVisible(shown);
}

QListWidgetItem *selectedItem(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void refill(QListWidget *list, const QStringList &entries)
{
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(entries);
}

// Reports the run's steps in the run frame, keeping the window painted.
class RunFrame : public ImportProgress
{
public:
    explicit RunFrame(const ImportWizardControls &controls) : m_c(controls) {}

    void status(const QString &text) override
    {
        m_c.status->setText(text);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    void progress(qint64 value, qint64 maximum) override
    {
        // The bar counts in int: large counts go in thousandths.
        const bool scaled = maximum > std::numeric_limits<int>::max();
        m_c.progress->setRange(0, scaled ? 1000 : int(maximum));
        m_c.progress->setValue(scaled ? int(value * 1000 / maximum) : int(value));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    const ImportWizardControls &m_c;
};

} // namespace

ImportWizard::ImportWizard(const QString &masterPath, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window), m_masterPath(masterPath)
{
    setObjectName(QStringLiteral("frmImportDBASE"));
    setWindowTitle(QStringLiteral("Import Data Wizard"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_controls = buildImportWizardControls(this);
    ui::centreOn(this, mainWindow);

    const ImportWizardControls &c = m_controls;
    connect(c.types, &QListWidget::itemSelectionChanged, this, &ImportWizard::typeChosen);
    connect(c.next, &QPushButton::clicked, this, &ImportWizard::nextClicked);
    connect(c.previous, &QPushButton::clicked, this, &ImportWizard::previousClicked);
    connect(c.sourcePath, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controls.next->setEnabled(!text.isEmpty()); });
    connect(c.browse, &QPushButton::clicked, this, &ImportWizard::browse);
    connect(c.sourceTables, &QListWidget::itemSelectionChanged, this, &ImportWizard::sourceTableChosen);
    connect(c.destinations, &QListWidget::itemSelectionChanged, this, &ImportWizard::destinationChosen);
    connect(c.tableName, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_step.value() == 2) m_controls.action->setEnabled(!m_sourceTable.isEmpty() && !text.isEmpty());
    });
    connect(c.action, &QPushButton::clicked, this, &ImportWizard::actionClicked);
    connect(c.buildAdd, &QPushButton::clicked, this, [this] { moveBuildFields(true, false); });
    connect(c.buildAddAll, &QPushButton::clicked, this, [this] { moveBuildFields(true, true); });
    connect(c.buildRemove, &QPushButton::clicked, this, [this] { moveBuildFields(false, false); });
    connect(c.buildRemoveAll, &QPushButton::clicked, this, [this] { moveBuildFields(false, true); });
    connect(c.pairAll, &QPushButton::clicked, this, &ImportWizard::pairAll);
    connect(c.pairOne, &QPushButton::clicked, this, &ImportWizard::pairOne);
    connect(c.unpairOne, &QPushButton::clicked, this, [this] { unpair(false); });
    connect(c.unpairAll, &QPushButton::clicked, this, [this] { unpair(true); });
    connect(c.clearAll, &QPushButton::clicked, this, &ImportWizard::clearAll);
    connect(c.cancel, &QPushButton::clicked, this, &ImportWizard::cancelClicked);
}

ImportWizard::~ImportWizard()
{
    ui::disconnectControls(this);
}

void ImportWizard::load()
{
    clearAll();
    const QSignalBlocker quiet(m_controls.types);
    m_controls.types->clear();
    for (const ImportType &type : importTypes())
        m_controls.types->addItem(QLatin1String(type.name));
    m_controls.next->setEnabled(false);
}

void ImportWizard::restart()
{
    if (!m_running) clearAll();
}

void ImportWizard::showPage(QWidget *page)
{
    const ImportWizardControls &c = m_controls;
    for (QWidget *each : {c.welcomePanel, c.sourcePage, c.tablesPage, c.buildPage, c.appendPage, c.runPage})
        each->setVisible(each == page);
    c.headerBand->setVisible(page != c.welcomePanel);
}

void ImportWizard::showSourcePage(const char *explanation)
{
    const ImportWizardControls &c = m_controls;
    showPage(c.sourcePage);
    c.header->setText(QStringLiteral("Choose a Data Source"));
    c.explanation->setText(QLatin1String(explanation));
    setShown({c.action}, false);
    setShown({c.next}, true);
    c.next->setEnabled(!c.sourcePath->text().isEmpty());
    c.previous->setEnabled(true);
}

void ImportWizard::showTablesPage()
{
    const ImportWizardControls &c = m_controls;
    showPage(c.tablesPage);
    {
        const QSignalBlocker quietName(c.tableName);
        c.tableName->clear();
    }
    for (QListWidget *list : {c.sourceTables, c.destinations}) {
        const QSignalBlocker quiet(list);
        list->clearSelection();
        list->setCurrentItem(nullptr);
    }
    setShown({c.tableNameLabel, c.tableName}, false);
    c.action->setText(ActionNextCaption);
    c.action->setEnabled(false);
    setShown({c.action}, true);
    setShown({c.next}, false);
    c.next->setEnabled(false);
    c.header->setText(QStringLiteral("Choose Source / Destination Tables"));
    c.explanation->setText(
        QStringLiteral("Please select the Source and destination tables. (The Default "
                       "Destination Table is a New Table with same name as import table.)"));
    c.clearAll->show();
    c.previous->setEnabled(true);
}

void ImportWizard::clearAll()
{
    const ImportWizardControls &c = m_controls;
    m_step.reset();
    {
        const QSignalBlocker quietPath(c.sourcePath);
        const QSignalBlocker quietName(c.tableName);
        c.sourcePath->clear();
        m_openedPath.clear();
        c.tableName->clear();
    }
    for (QListWidget *list : {c.sourceTables, c.destinations, c.buildOffered, c.buildChosen, c.appendSources,
                              c.appendDestinations, c.pairs})
        refill(list, {});
    m_sourceTable.clear();
    m_sourceFields.clear();
    m_destinationFields.clear();
    c.preview->closeDatabase();
    showPage(c.welcomePanel);
    {
        const QSignalBlocker quiet(c.types);
        c.types->clearSelection();
        c.types->setCurrentItem(nullptr);
    }
    setShown({c.next}, true);
    c.next->setEnabled(m_type != nullptr && !c.types->selectedItems().isEmpty());
    c.previous->setEnabled(false);
    c.action->setText(ActionNextCaption);
    setShown({c.action, c.clearAll}, false);
    c.action->setEnabled(false);
    c.cancel->setEnabled(true);
    c.clearAll->setEnabled(true);
}

void ImportWizard::typeChosen()
{
    const ImportWizardControls &c = m_controls;
    const QListWidgetItem *item = selectedItem(c.types);
    if (!item) return;
    c.sourcePath->clear();
    m_openedPath.clear();
    m_type = &importTypes()[c.types->row(item)];
    c.next->setEnabled(true);
}

void ImportWizard::nextClicked()
{
    if (!m_type || m_step.value() > 1) return;
    if (handsOverToTextImport(QLatin1String(m_type->connect))) {
        emit textImportChosen();
        close();
        return;
    }
    if (m_step.value() == 0) {
        showSourcePage(SourceChosenText);
    } else {
        // A path typed rather than browsed for is opened here, so the lists are never left empty.
        openTypedSource();
        showTablesPage();
    }
    m_step.next();
}

void ImportWizard::openTypedSource()
{
    const ImportWizardControls &c = m_controls;
    const QString typed = c.sourcePath->text();
    if (typed == m_openedPath) return;
    // A folder format takes the folder itself as well as one of its files.
    const QString path = !m_type->fileIsDatabase && QFileInfo(typed).isDir()
                             ? typed
                             : exportTargetPath(typed, m_type->fileIsDatabase);
    {
        const QSignalBlocker quiet(c.sourcePath);
        c.sourcePath->setText(path);
    }
    setShown({c.tableNameLabel, c.tableName}, false);
    c.tableName->clear();
    m_sourceTable.clear();
    openSource();
}

void ImportWizard::previousClicked()
{
    const ImportWizardControls &c = m_controls;
    switch (m_step.value()) {
    case 0:
        return;
    case 1:
        showPage(c.welcomePanel);
        setShown({c.next}, true);
        c.previous->setEnabled(false);
        c.next->setEnabled(m_type != nullptr);
        break;
    case 2:
        showSourcePage(SourceAgainText);
        break;
    case 3:
        showTablesPage();
        break;
    default:
        break;
    }
    m_step.previous();
    c.action->setText(ActionNextCaption);
}

void ImportWizard::browse()
{
    const ImportWizardControls &c = m_controls;
    if (!m_type) return;
    setShown({c.tableNameLabel, c.tableName}, false);
    c.tableName->clear();
    refill(c.sourceTables, {});
    refill(c.destinations, {});
    m_sourceTable.clear();
    const QString chosen = ui::Dialogs::instance().openFile(this, QStringLiteral("Find Source File"),
                                                            QLatin1String(m_type->filter));
    if (chosen.isEmpty()) return;
    c.sourcePath->setText(exportTargetPath(chosen, m_type->fileIsDatabase));
    openSource();
}

void ImportWizard::openSource()
{
    const ImportWizardControls &c = m_controls;
    m_openedPath = c.sourcePath->text();
    QStringList sourceTables;
    try {
        const ui::WaitCursor busy;
        db::Workspace workspace = db::Engine::instance().defaultWorkspace();
        m_master = workspace.openDatabase(m_masterPath);
        m_source = db::Database();
        m_source = workspace.openDatabase(c.sourcePath->text(), false, false, QLatin1String(m_type->connect));
        QStringList destinations{NewTable};
        for (const db::TableDef &table : m_master.tableDefs().items()) {
            if (table.attributes() == 0) destinations << table.name();
        }
        refill(c.destinations, destinations);
        for (const db::TableDef &table : m_source.tableDefs().items()) {
            if (table.attributes() == 0) sourceTables << table.name();
        }
    } catch (const db::EngineError &error) {
        ui::Dialogs::instance().notice(this, errorBoxText(error));
        return;
    }
    refill(c.sourceTables, sourceTables);
}

void ImportWizard::sourceTableChosen()
{
    const ImportWizardControls &c = m_controls;
    const QListWidgetItem *item = selectedItem(c.sourceTables);
    if (!item) return;
    {
        const QSignalBlocker quiet(c.destinations);
        c.destinations->clearSelection();
    }
    for (QListWidget *list : {c.appendSources, c.buildOffered, c.appendDestinations, c.buildChosen, c.pairs})
        refill(list, {});
    m_sourceFields.clear();
    m_destinationFields.clear();
    m_sourceTable = item->text();
    {
        const QSignalBlocker quiet(c.tableName);
        c.tableName->setText(m_sourceTable);
    }
    setShown({c.tableNameLabel, c.tableName}, true);
    c.action->setText(BuildCaption);
    setShown({c.action}, true);
    c.action->setEnabled(true);
    setShown({c.next}, false);
    if (c.destinations->count() > 0) c.destinations->setCurrentRow(0);
    try {
        const ui::WaitCursor busy;
        m_sourceFields = m_source.fieldNames(QLatin1Char('[') + m_sourceTable + QLatin1Char(']'));
    } catch (const db::EngineError &) {
        // A table that cannot be read offers no fields.
    }
    refill(c.appendSources, m_sourceFields);
    refill(c.buildOffered, m_sourceFields);
    c.action->setEnabled(!m_sourceTable.isEmpty() && !c.tableName->text().isEmpty());
}

void ImportWizard::destinationChosen()
{
    const ImportWizardControls &c = m_controls;
    const QListWidgetItem *item = selectedItem(c.destinations);
    if (!item) return;
    refill(c.appendDestinations, {});
    m_destinationFields.clear();
    const QSignalBlocker quiet(c.tableName);
    if (!c.tableName->text().isEmpty() && c.destinations->row(item) > 0) {
        c.tableName->setText(item->text());
        c.action->setText(AppendCaption);
        try {
            m_destinationFields =
                m_master.fieldNames(QStringLiteral("SELECT * FROM [") + item->text() + QStringLiteral("];"));
        } catch (const db::EngineError &) {
            // Left empty: nothing can be paired.
        }
        refill(c.appendDestinations, m_destinationFields);
    } else {
        c.tableName->setText(m_sourceTable);
        c.action->setText(BuildCaption);
    }
    setShown({c.tableNameLabel, c.tableName}, true);
}

void ImportWizard::actionClicked()
{
    const QString caption = m_controls.action->text();
    if (caption == BuildCaption)
        buildChosen();
    else if (caption == AppendCaption)
        appendChosen();
    else if (caption == FinishCaption)
        runImport();
}

void ImportWizard::buildChosen()
{
    const ImportWizardControls &c = m_controls;
    const QString name = c.tableName->text();
    // The name goes into the statements between brackets: it must be one the engine can hold.
    if (!db::isValidObjectName(name)) {
        ui::Dialogs::instance().notice(this, db::errorDescription(db::Err::InvalidName, name));
        c.tableName->setFocus();
        c.tableName->selectAll();
        return;
    }
    const QStringList taken = ui::itemTexts(c.destinations);
    const bool exists = std::any_of(taken.begin(), taken.end(), [&name](const QString &table) {
        return table.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (exists &&
        ui::Dialogs::instance().question(this,
                                         QStringLiteral("There is already a table with that name do you want "
                                                        "to replace it?"),
                                         ui::Buttons::YesNo) != ui::Answer::Yes) {
        c.tableName->setFocus();
        c.tableName->selectAll();
        return;
    }
    m_step.set(3);
    // Every source field is offered again: none may be lost by coming back to this page.
    refill(c.buildOffered, m_sourceFields);
    refill(c.buildChosen, {});
    c.action->setText(FinishCaption);
    c.action->setEnabled(false);
    c.header->setText(FieldsHeader);
    c.explanation->setText(QStringLiteral("Please add the fields you would like to import."));
    showPage(c.buildPage);
    m_mode = ImportMode::Build;
    refreshPreview();
}

void ImportWizard::appendChosen()
{
    const ImportWizardControls &c = m_controls;
    m_step.set(3);
    c.action->setText(FinishCaption);
    c.action->setEnabled(false);
    c.header->setText(FieldsHeader);
    c.explanation->setText(
        QStringLiteral("Please add the fields you would like to import.  If the fields have "
                       "different names then select the field from source, then "
                       "destination, then add to output table."));
    showPage(c.appendPage);
    refill(c.appendSources, m_sourceFields);
    refill(c.appendDestinations, m_destinationFields);
    refill(c.pairs, {});
    m_mode = ImportMode::Append;
    pairAll();
}

void ImportWizard::moveBuildFields(bool toOutput, bool all)
{
    const ImportWizardControls &c = m_controls;
    if (toOutput)
        ui::moveListEntries(c.buildOffered, c.buildChosen, all);
    else
        ui::moveListEntries(c.buildChosen, c.buildOffered, all);
    refreshPreview();
}

void ImportWizard::pairAll()
{
    const ImportWizardControls &c = m_controls;
    QStringList sources = ui::itemTexts(c.appendSources);
    QStringList destinations = ui::itemTexts(c.appendDestinations);
    const QList<ImportPair> made = pairByName(sources, destinations);
    refill(c.appendSources, sources);
    refill(c.appendDestinations, destinations);
    for (const ImportPair &pair : made)
        c.pairs->addItem(pair.text());
    refreshPreview();
}

void ImportWizard::pairOne()
{
    const ImportWizardControls &c = m_controls;
    QListWidgetItem *source = selectedItem(c.appendSources);
    QListWidgetItem *destination = selectedItem(c.appendDestinations);
    if (!source || !destination) return;
    c.pairs->addItem(ImportPair{source->text(), destination->text()}.text());
    delete c.appendSources->takeItem(c.appendSources->row(source));
    delete c.appendDestinations->takeItem(c.appendDestinations->row(destination));
    refreshPreview();
}

void ImportWizard::unpair(bool all)
{
    const ImportWizardControls &c = m_controls;
    for (int r = c.pairs->count() - 1; r >= 0; --r) {
        if (!all && !c.pairs->item(r)->isSelected()) continue;
        const ImportPair pair = ImportPair::fromText(c.pairs->item(r)->text());
        delete c.pairs->takeItem(r);
        c.appendSources->addItem(pair.source);
        c.appendDestinations->addItem(pair.destination);
    }
    refreshPreview();
}

QString ImportWizard::selectList() const
{
    const ImportWizardControls &c = m_controls;
    if (m_mode == ImportMode::Build) return buildSelectList(ui::itemTexts(c.buildChosen));
    QList<ImportPair> pairs;
    for (const QString &text : ui::itemTexts(c.pairs))
        pairs.append(ImportPair::fromText(text));
    return appendSelectList(pairs);
}

void ImportWizard::refreshPreview()
{
    const ImportWizardControls &c = m_controls;
    c.action->setEnabled(true);
    ui::DataSource *preview = c.preview;
    bool shown = false;
    try {
        const ui::WaitCursor busy;
        preview->setDatabaseName(c.sourcePath->text());
        preview->setConnect(QLatin1String(m_type->connect));
        preview->setRecordSource(sourceSelect(selectList(), m_sourceTable));
        preview->refresh();
        shown = true;
    } catch (const db::EngineError &) {
        preview->setRecordSource(QString());
    }
    setShown({c.buildPreview, c.appendPreview}, shown);
}

void ImportWizard::runImport()
{
    const ImportWizardControls &c = m_controls;
    m_step.set(4);
    c.header->setText(QStringLiteral("Importing Data. . ."));
    c.explanation->setText(QStringLiteral("Please wait while the Import Data Wizard imports your data."));
    showPage(c.runPage);
    setShown({c.cancel, c.clearAll, c.action}, true);
    for (QPushButton *button : {c.cancel, c.clearAll, c.action})
        button->setEnabled(false);
    c.previous->setEnabled(true);
    c.preview->closeDatabase();

    ImportPlan plan;
    plan.masterPath = m_masterPath;
    plan.sourcePath = c.sourcePath->text();
    plan.connect = QLatin1String(m_type->connect);
    plan.sourceTable = m_sourceTable;
    plan.selectList = selectList();
    plan.mode = m_mode;
    const QListWidgetItem *destination = selectedItem(c.destinations);
    plan.destination =
        m_mode == ImportMode::Append && destination ? destination->text() : c.tableName->text();
    plan.withData = c.structureAndData->isChecked();

    m_running = true;
    RunFrame frame(c);
    ImportOutcome outcome;
    {
        const ui::WaitCursor busy;
        outcome = transfer::runImport(plan, frame);
    }
    m_running = false;
    // Rows a failed run kept are in the table as well.
    emit imported(plan.destination);
    if (outcome.failed) {
        c.status->setText(outcome.lastError);
        ui::Dialogs::instance().notice(this, QStringLiteral("Some errors occurred while importing"));
    } else {
        ui::Dialogs::instance().notice(this, QStringLiteral("Import successful!"));
    }
    close();
}

void ImportWizard::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void ImportWizard::cancelClicked()
{
    if (ui::Dialogs::instance().confirm(this,
                                        QStringLiteral("Are you sure you want to cancel the Import Wizard?")))
        close();
}

} // namespace transfer
