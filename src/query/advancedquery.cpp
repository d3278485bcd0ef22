#include "advancedquery.h"

#include "deleterows.h"
#include "designercommands.h"
#include "savedquery.h"
#include "simplequerytext.h"

#include <checklist.h>
#include <columnfit.h>
#include <controlsignals.h>
#include <datagrid.h>
#include <datasource.h>
#include <dialogs.h>
#include <engine.h>
#include <engineerror.h>
#include <guarded.h>
#include <placement.h>
#include <urllink.h>
#include <waitcursor.h>
#include <widgetitems.h>

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace query {

namespace {

const QString NoRecordsFound = QStringLiteral("No Records selected or none found.");
const QString QueryNamePrompt = QStringLiteral("Please enter a query name:");
const QString DuplicateQuery = QStringLiteral("Please check query Name! (Duplicate query names not allowed!)");
const QString TableNamePrompt = QStringLiteral("Please enter a table name:");
const QString DuplicateTable = QStringLiteral("Please check table Name! (Duplicate table names not allowed)");
const QString DeleteQuestion =
    QStringLiteral("This will delete all records in datagrid. Are you sure you want to continue?");
const QString NoRecordsToDelete = QStringLiteral("You have no records to delete!");
const QString CannotDelete = QStringLiteral("You cannot delete this table!");

void notice(QWidget *window, const QString &text)
{
    ui::Dialogs::instance().notice(window, text);
}

QList<CheckedEntry> checkedEntries(const ui::CheckList *list)
{
    QList<CheckedEntry> entries;
    for (int r = 0; r < list->count(); ++r)
        entries << CheckedEntry{list->item(r)->text(), list->isTicked(r)};
    return entries;
}

} // namespace

AdvancedQuery::AdvancedQuery(const QString &programFolder, const QString &masterPath, DesignerDialogs *dialogs,
                             QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window), m_programFolder(programFolder), m_masterPath(masterPath), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Advanced Query"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_controls = buildAdvancedQueryControls(this);
    ui::centreOn(this, mainWindow);

    const AdvancedQueryControls &c = m_controls;
    connect(c.tables, &ui::CheckList::tickChanged, this, &AdvancedQuery::tableTicked);
    connect(c.tables, &QListWidget::itemClicked, this, &AdvancedQuery::tableClicked);
    connect(c.tables, &QListWidget::itemDoubleClicked, this, &AdvancedQuery::tableDoubleClicked);
    connect(c.fields, &ui::CheckList::tickChanged, this, [this] { run(); });
    for (ui::CheckList *list : {c.relations, c.custom}) {
        connect(list, &ui::CheckList::tickChanged, this, [this] {
            markTicked();
            run();
        });
        connect(list, &QListWidget::itemClicked, this, [this] {
            if (!clickWasTick())
                run();
        });
    }
    connect(c.relations, &QListWidget::itemDoubleClicked, this, &AdvancedQuery::removeRelation);
    connect(c.custom, &QListWidget::itemDoubleClicked, this, &AdvancedQuery::removeCustomField);
    for (ui::CheckList *list : c.checkLists()) {
        // The tool tip shows the current entry, which may be wider than the list.
        connect(list, &QListWidget::currentTextChanged, list, [list](const QString &text) { list->setToolTip(text); });
    }

    connect(c.toTop, &QPushButton::clicked, this, &AdvancedQuery::tableClicked);
    connect(c.up, &QPushButton::clicked, this, [this] { moveField(-1); });
    connect(c.down, &QPushButton::clicked, this, [this] { moveField(1); });
    connect(c.designView, &QRadioButton::toggled, this, &AdvancedQuery::viewChosen);
    connect(c.refresh, &QPushButton::clicked, this, [this] { run(); });
    connect(c.saveQuery, &QPushButton::clicked, this, &AdvancedQuery::saveQuery);
    connect(c.buildTable, &QPushButton::clicked, this, &AdvancedQuery::buildTable);
    connect(c.deleteRows, &QPushButton::clicked, this, &AdvancedQuery::deleteRows);
    connect(c.clear, &QPushButton::clicked, this, &AdvancedQuery::clear);
    connect(c.append, &QPushButton::clicked, this, &AdvancedQuery::showAppend);
    connect(c.buildField, &QPushButton::clicked, this, &AdvancedQuery::buildField);
    connect(c.addJoin, &QPushButton::clicked, this, &AdvancedQuery::addJoin);
    connect(c.exportFile, &QPushButton::clicked, this, &AdvancedQuery::exportChosen);
    connect(c.close, &QPushButton::clicked, this, &QWidget::close);
    ui::DataGrid *grid = c.grid;
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, grid,
            [grid](int column) { ui::fitColumn(grid, column); });
}

AdvancedQuery::~AdvancedQuery()
{
    ui::disconnectControls(this);
}

db::Database AdvancedQuery::openMaster() const
{
    return db::Engine::instance().defaultWorkspace().openDatabase(m_masterPath);
}

void AdvancedQuery::ownDialogs(std::unique_ptr<DesignerDialogs> dialogs)
{
    m_ownedDialogs = std::move(dialogs);
    m_dialogs = m_ownedDialogs.get();
}

void AdvancedQuery::load()
{
    m_anchors = ui::recordAnchors(this, width(), height());
    m_loaded = true;
    m_controls.grid->hide();
    m_controls.link->setUrl(QUrl::fromLocalFile(m_programFolder + QStringLiteral("/census.htm")).toString());
    m_controls.data->setDatabaseName(m_masterPath);
    m_controls.data->setRecordSource(QString());
    loadTables();
}

void AdvancedQuery::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_loaded)
        ui::applyAnchors(this, m_anchors);
}

DesignerLists AdvancedQuery::lists() const
{
    const AdvancedQueryControls &c = m_controls;
    return {checkedEntries(c.tables), checkedEntries(c.fields), checkedEntries(c.relations),
            checkedEntries(c.custom), ui::itemTexts(c.sorts)};
}

bool AdvancedQuery::designView() const
{
    return m_controls.designView->isChecked();
}

bool AdvancedQuery::run()
{
    ui::DataSource *data = m_controls.data;
    std::optional<qint64> count;
    {
        ui::WaitCursor busy;
        if (designView())
            m_controls.sql->setPlainText(assembleDesignerSql(lists()));
        data->setRecordSource(m_controls.sql->toPlainText());
        // Counted on the grid's own record set: a million-row query is opened once, not twice.
        ui::guarded([&] {
            data->refresh();
            db::Recordset &rows = data->recordset();
            if (rows.eof())
                return;
            rows.moveLast();
            count = rows.absolutePosition() + 1;
            rows.moveFirst();
        });
    }
    if (!count) {
        failedRun();
        return false;
    }
    m_controls.grid->show();
    data->setCaption(recordsFoundCaption(*count));
    return true;
}

void AdvancedQuery::failedRun()
{
    QApplication::beep();
    ui::DataSource *data = m_controls.data;
    data->setRecordSource(QString());
    data->setCaption(NoRecordsFound);
    ui::guarded([&] { data->refresh(); }); // an empty source opens nothing: the grid empties
    m_controls.grid->refresh();
    m_controls.grid->hide();
}

void AdvancedQuery::loadTables()
{
    std::optional<QString> failure;
    {
        ui::WaitCursor busy;
        m_controls.tables->clear();
        try {
            for (const QString &name : designerTableNames(openMaster()))
                m_controls.tables->addEntry(name);
        } catch (const db::EngineError &error) {
            failure = error.description();
        }
    }
    if (failure)
        notice(this, *failure);
}

bool AdvancedQuery::retickTables(const QStringList &names)
{
    bool any = false;
    ui::CheckList *tables = m_controls.tables;
    for (int r = 0; r < tables->count(); ++r) {
        if (names.contains(tables->item(r)->text())) {
            tables->setTicked(r, true);
            any = true;
        }
    }
    return any;
}

bool AdvancedQuery::rebuildFields()
{
    ui::WaitCursor busy;
    ui::CheckList *fields = m_controls.fields;
    const QStringList remembered = fields->tickedEntries();
    const QStringList tables = m_controls.tables->tickedEntries();
    QStringList found;
    std::optional<db::Database> master;
    ui::guarded([&] { master = openMaster(); });
    for (const QString &table : tables) {
        found << QLatin1Char('[') + table + QStringLiteral("].*");
        // A table or query that cannot be read gives its star entry alone.
        ui::guarded([&] {
            if (!master)
                return;
            for (const QString &field : master->fieldNames(table))
                found << QLatin1Char('[') + table + QStringLiteral("].[") + field + QLatin1Char(']');
        });
    }

    QStringList kept;
    for (const QString &entry : remembered) {
        if (found.contains(entry) && !kept.contains(entry))
            kept << entry;
    }
    fields->clear();
    for (const QString &entry : kept)
        fields->addEntry(entry, true);
    for (const QString &entry : found) {
        if (!kept.contains(entry))
            fields->addEntry(entry);
    }
    if (m_dialogs)
        m_dialogs->handTables(tables);
    return !kept.isEmpty();
}

void AdvancedQuery::markTicked()
{
    // A click that changed a mark reports the click right after the mark, in the same event.
    m_tickInThisEvent = true;
    QTimer::singleShot(0, this, [this] { m_tickInThisEvent = false; });
}

bool AdvancedQuery::clickWasTick()
{
    const bool was = m_tickInThisEvent;
    m_tickInThisEvent = false;
    return was;
}

void AdvancedQuery::tableTicked()
{
    markTicked();
    rebuildFields();
    run();
}

void AdvancedQuery::tableClicked()
{
    if (clickWasTick())
        return;
    if (rebuildFields())
        run();
}

void AdvancedQuery::tableDoubleClicked(QListWidgetItem *item)
{
    if (isProtectedName(item->text())) {
        notice(this, CannotDelete);
        return;
    }
    m_controls.tables->setCurrentItem(item);
    if (m_dialogs)
        m_dialogs->showRemoval();
}

void AdvancedQuery::moveField(int offset)
{
    ui::CheckList *fields = m_controls.fields;
    const int row = fields->currentRow();
    const int target = row + offset;
    if (row < 0 || target < 0 || target >= fields->count())
        return;
    const QString entry = fields->item(row)->text();
    delete fields->takeItem(row);
    fields->insertEntry(target, entry, true);
    fields->setCurrentRow(target);
    run();
}

void AdvancedQuery::removeRelation(QListWidgetItem *item)
{
    delete m_controls.relations->takeItem(m_controls.relations->row(item));
}

void AdvancedQuery::removeCustomField(QListWidgetItem *item)
{
    const int row = m_controls.custom->row(item);
    delete m_controls.custom->takeItem(row);
    delete m_controls.sorts->takeItem(row);
}

void AdvancedQuery::viewChosen()
{
    m_controls.sql->setVisible(!designView());
}

void AdvancedQuery::saveQuery()
{
    const QString name = ui::Dialogs::instance().input(this, QueryNamePrompt);
    run();
    std::optional<QString> failure;
    if (!name.isEmpty()) {
        ui::WaitCursor busy;
        std::optional<db::Database> master;
        ui::guarded([&] { master = openMaster(); });
        if (master) {
            const QuerySave save = saveNamedQuery(*master, name, m_controls.sql->toPlainText());
            if (save.outcome == QuerySave::Exists)
                failure = DuplicateQuery;
            else if (save.outcome == QuerySave::Refused)
                failure = save.engineMessage;
        }
    }
    if (failure)
        notice(this, *failure);

    m_controls.data->setRecordSource(QString());
    const QStringList ticked = m_controls.tables->tickedEntries();
    loadTables();
    if (retickTables(ticked))
        run();
}

void AdvancedQuery::buildTable()
{
    const QString name = ui::Dialogs::instance().input(this, TableNamePrompt);
    if (!SimpleQueryText::acceptableTableName(name)) {
        notice(this, DuplicateTable);
        return;
    }
    run();
    bool built = false;
    {
        ui::WaitCursor busy;
        const std::optional<QString> statement = intoStatement(m_controls.sql->toPlainText(), name);
        built = !name.isEmpty() && statement && ui::guarded([&] { openMaster().execute(*statement); });
    }
    if (!built) {
        notice(this, DuplicateTable);
        run();
    }
}

void AdvancedQuery::deleteRows()
{
    if (!ui::Dialogs::instance().confirm(this, DeleteQuestion))
        return;
    bool opened = false;
    std::optional<qint64> deleted;
    QString failure;
    {
        ui::WaitCursor busy;
        try {
            const db::Database master = openMaster();
            db::Recordset rows = master.openRecordset(m_controls.sql->toPlainText(), db::RecordsetType::Dynaset);
            opened = true;
            if (rows.eof())
                failure = NoRecordsToDelete;
            else
                deleted = deleteEveryRow(rows);
        } catch (const db::EngineError &error) {
            failure = error.description();
        }
    }
    if (!opened) {
        failedRun();
        return;
    }
    if (!deleted) {
        notice(this, failure);
        return;
    }
    notice(this, QStringLiteral("Finished deleting ") + signedNumberText(*deleted) + QStringLiteral(" records!"));
    ui::guarded([&] { m_controls.data->refresh(); });
    run();
}

void AdvancedQuery::clear()
{
    const AdvancedQueryControls &c = m_controls;
    for (QListWidget *list : {static_cast<QListWidget *>(c.tables), static_cast<QListWidget *>(c.fields),
                              static_cast<QListWidget *>(c.relations), static_cast<QListWidget *>(c.custom), c.sorts})
        list->clear();
    c.data->setDatabaseName(m_masterPath);
    c.data->setRecordSource(QString());
    loadTables();
}

void AdvancedQuery::showAppend()
{
    if (m_dialogs)
        m_dialogs->showAppend();
    run();
}

void AdvancedQuery::buildField()
{
    if (!m_dialogs)
        return;
    m_dialogs->handTables(m_controls.tables->tickedEntries());
    m_dialogs->showCalculatedField();
}

void AdvancedQuery::addJoin()
{
    if (m_dialogs)
        m_dialogs->showJoin();
}

QString AdvancedQuery::sqlText() const
{
    return m_controls.sql->toPlainText();
}

QStringList AdvancedQuery::relations() const
{
    return m_controls.relations->entries();
}

void AdvancedQuery::addRelation(const QString &join)
{
    m_controls.relations->addEntry(join);
}

void AdvancedQuery::addCustomField(const QString &entry, const QString &sortEntry)
{
    m_controls.custom->addEntry(entry);
    m_controls.sorts->addItem(sortEntry);
}

QString AdvancedQuery::currentTable() const
{
    const QListWidgetItem *item = m_controls.tables->currentItem();
    return item ? item->text() : QString();
}

QStringList AdvancedQuery::tickedTables() const
{
    return m_controls.tables->tickedEntries();
}

void AdvancedQuery::reloadTables(const QStringList &retick, const QString &caption)
{
    ui::DataSource *data = m_controls.data;
    data->setDatabaseName(m_masterPath);
    data->setRecordSource(QString());
    data->closeDatabase(); // the rows of a removed table are not read again
    data->setCaption(caption);
    loadTables();
    const bool any = retickTables(retick);
    // Fields of a table no longer ticked go with it.
    rebuildFields();
    if (any)
        run();
}

} // namespace query
