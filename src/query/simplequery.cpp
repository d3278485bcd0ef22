#include "simplequery.h"

#include "deleterows.h"
#include "pickerlists.h"

#include <controlsignals.h>
#include <datagrid.h>
#include <datasource.h>
#include <dialogs.h>
#include <engine.h>
#include <engineerror.h>
#include <guarded.h>
#include <placement.h>
#include <waitcursor.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

namespace query {

namespace {

const QString NoRecordsToQuery = QStringLiteral("You have no records to query!");
const QString NoTableName = QStringLiteral("You must supply a table name!");
const QString TableExists = QStringLiteral("Table Exists! Please choose a different table name!");
const QString QueryError = QStringLiteral("Error in query!");
const QString ClearQuestion = QStringLiteral("This will delete your entire phone book are you sure?");
const QString NoRecordsToDelete = QStringLiteral("You have no records to delete!");

enum Picker { County, Zip, City, State };

// Choosing an entry in a picker puts these others back to their prompts, so that at most one of
// county, ZIP code and city is chosen.
const QList<int> pickerResets[4] = {
    {City, Zip},
    {City, County, State},
    {County, Zip},
    {},
};

void notice(QWidget *window, const QString &text)
{
    ui::Dialogs::instance().notice(window, text);
}

// The rows of a record set, counted by moving to its last row; it is left at its first row. Fails on an
// empty set, which has no last row.
qint64 countToLastRow(db::Recordset &rows)
{
    rows.moveLast();
    const qint64 count = rows.absolutePosition() + 1;
    rows.moveFirst();
    return count;
}

} // namespace

SimpleQuery::SimpleQuery(const QString &masterPath, SimpleQueryOwner owner, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window), m_masterPath(masterPath), m_owner(std::move(owner))
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Simple Query"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_controls = buildSimpleQueryControls(this);
    m_controls.data->setDatabaseName(m_masterPath);
    ui::centreOn(this, mainWindow);

    const SimpleQueryControls &c = m_controls;
    for (int i = 0; i < c.boxes.size(); ++i) {
        const Box box = Box(i + 1);
        connect(c.boxes[i], &QCheckBox::clicked, this, [this, box] { boxClicked(box); });
    }
    const QList<QComboBox *> pickers = c.pickers();
    for (int p = 0; p < pickers.size(); ++p)
        connect(pickers[p], &QComboBox::activated, this, [this, p](int index) { pickerActivated(p, index); });
    connect(c.customQuery, &QPlainTextEdit::textChanged, c.testCustomQuery,
            [button = c.testCustomQuery] { button->setEnabled(true); });
    connect(c.testCustomQuery, &QPushButton::clicked, this, &SimpleQuery::testCustomQuery);
    connect(c.executeQuery, &QPushButton::clicked, this, &SimpleQuery::executeQuery);
    connect(c.testQuery, &QPushButton::clicked, this, &SimpleQuery::testQuery);
    connect(c.buildTable, &QPushButton::clicked, this, &SimpleQuery::buildTable);
    connect(c.clearDatabase, &QPushButton::clicked, this, &SimpleQuery::clearDatabase);
    connect(c.exportTable, &QPushButton::clicked, this, &SimpleQuery::exportChosen);
    connect(c.close, &QPushButton::clicked, this, &QWidget::close);
}

SimpleQuery::~SimpleQuery()
{
    ui::disconnectControls(this);
}

db::Database SimpleQuery::openMaster() const
{
    return db::Engine::instance().defaultWorkspace().openDatabase(m_masterPath);
}

void SimpleQuery::load()
{
    std::optional<QString> failure;
    {
        ui::WaitCursor busy;
        m_text.reset();
        try {
            const db::Database master = openMaster();
            // Counted on the grid's own record set, so a million-row list is opened once.
            ui::DataSource *data = m_controls.data;
            data->setRecordSource(m_text.sql());
            data->refresh();
            if (data->recordset().eof()) {
                data->setRecordSource(QString());
                data->closeDatabase();
                failure = NoRecordsToQuery;
            } else {
                data->setCaption(recordsCountCaption(countToLastRow(data->recordset())));
                fillPickers(readPickerLists(master));
            }
        } catch (const db::EngineError &error) {
            failure = error.description();
        }
    }
    if (failure)
        notice(this, *failure);
}

void SimpleQuery::fillPickers(const PickerLists &lists)
{
    const QStringList *values[] = {&lists.counties, &lists.zips, &lists.cities, &lists.states};
    const QList<QComboBox *> pickers = m_controls.pickers();
    for (int p = 0; p < pickers.size(); ++p) {
        QComboBox *picker = pickers[p];
        const QString prompt = QLatin1String(PickerPrompts[p]);
        picker->clear();
        picker->addItem(prompt);
        picker->addItems(*values[p]);
        picker->setCurrentIndex(0);
        picker->setEditText(prompt);
    }
}

void SimpleQuery::resetPicker(int picker)
{
    QComboBox *combo = m_controls.pickers()[picker];
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
    combo->setEditText(QLatin1String(PickerPrompts[picker]));
}

void SimpleQuery::pickerActivated(int picker, int index)
{
    QComboBox *combo = m_controls.pickers()[picker];
    combo->setCurrentIndex(index);
    combo->setEditText(combo->itemText(index));
    for (const int other : pickerResets[picker])
        resetPicker(other);
}

Boxes SimpleQuery::ticks() const
{
    Boxes boxes;
    for (int i = 0; i < m_controls.boxes.size(); ++i)
        boxes[Box(i + 1)] = m_controls.boxes[i]->isChecked();
    return boxes;
}

PickerChoice SimpleQuery::choice() const
{
    // County, ZIP code and city count by the entry chosen from their lists, the state by its text.
    const auto chosen = [](const QComboBox *picker) {
        return picker->currentIndex() > 0 ? picker->itemText(picker->currentIndex()) : QString();
    };
    const SimpleQueryControls &c = m_controls;
    const QString state = c.state->currentText();
    return {chosen(c.county), chosen(c.zip), chosen(c.city),
            state == QLatin1String(PickerPrompts[State]) ? QString() : state};
}

void SimpleQuery::boxClicked(Box box)
{
    std::optional<ui::WaitCursor> busy;
    if (box != Box::AllFields)
        busy.emplace();
    Boxes boxes = ticks();
    m_text.click(box, boxes);
    const SimpleQueryControls &c = m_controls;
    for (int i = 0; i < c.boxes.size(); ++i)
        c.boxes[i]->setChecked(boxes[Box(i + 1)]);
    if (box == Box::NoSpouse)
        c.boxes[int(Box::SeparateSpouse) - 1]->setEnabled(!boxes.noSpouse);
    if (box == Box::AllFields) {
        for (int i = 0; i < int(Box::AllFields) - 1; ++i)
            c.boxes[i]->setEnabled(!boxes.allFields);
    }
    c.data->setRecordSource(m_text.sql());
    // Only "Export all Fields." drops the WHERE text, and with it maybe rows.
    refreshRows(box == Box::AllFields);
}

void SimpleQuery::refreshRows(bool recount)
{
    ui::DataSource *data = m_controls.data;
    ui::guarded([&] {
        data->refresh();
        if (recount) {
            db::Recordset &rows = data->recordset();
            data->setCaption(recordsCountCaption(rows.eof() ? 0 : countToLastRow(rows)));
        }
    });
}

void SimpleQuery::showQuery(const QString &sql)
{
    m_controls.customQuery->setPlainText(sql);
}

void SimpleQuery::testQuery()
{
    m_text.setFrom(ticks().noCounty);
    m_text.setWhere(SimpleQueryText::whereFor(choice()));
    showQuery(m_text.sql());
    testCustomQuery();
}

void SimpleQuery::testCustomQuery()
{
    ui::DataSource *data = m_controls.data;
    const QString previous = data->recordSource();
    std::optional<qint64> count;
    {
        ui::WaitCursor busy;
        // Counted on the grid's own record set: a million-row query is opened once, not twice.
        data->setRecordSource(m_controls.customQuery->toPlainText());
        ui::guarded([&] {
            data->refresh();
            count = countToLastRow(data->recordset());
        });
        if (!count) {
            // The grid goes on showing what it showed.
            data->setRecordSource(previous);
            ui::guarded([&] { data->refresh(); });
        }
    }
    if (count)
        data->setCaption(recordsCountCaption(*count));
    else
        notice(this, QueryError);
}

void SimpleQuery::executeQuery()
{
    bool done = false;
    {
        ui::WaitCursor busy;
        done = ui::guarded([&] { openMaster().execute(m_controls.customQuery->toPlainText()); });
    }
    if (!done)
        notice(this, QueryError);
}

void SimpleQuery::buildTable()
{
    const QString table = m_controls.tableName->text();
    if (table.isEmpty()) {
        notice(this, NoTableName);
        return;
    }
    if (!SimpleQueryText::acceptableTableName(table)) {
        notice(this, TableExists);
        return;
    }
    const bool noCounty = ticks().noCounty;
    m_text.setInto(table, noCounty);
    m_text.setWhere(SimpleQueryText::whereFor(choice()));
    showQuery(m_text.sql());
    bool built = false;
    {
        ui::WaitCursor busy;
        built = ui::guarded([&] { openMaster().execute(m_text.sql()); });
    }
    m_text.setFrom(noCounty);
    if (!built)
        notice(this, TableExists);
}

void SimpleQuery::clearDatabase()
{
    if (!ui::Dialogs::instance().confirm(this, ClearQuestion))
        return;
    std::optional<qint64> deleted;
    QString failure;
    {
        ui::WaitCursor busy;
        try {
            const db::Database master = openMaster();
            db::Recordset rows = master.openRecordset(QStringLiteral("SELECT * FROM phonebook"));
            if (rows.eof())
                failure = NoRecordsToDelete;
            else
                deleted = deleteEveryRow(rows);
        } catch (const db::EngineError &error) {
            failure = error.description();
        }
    }
    if (!deleted) {
        notice(this, failure);
        return;
    }
    notice(this, QStringLiteral("Finished deleting ") + signedNumberText(*deleted) +
                     QStringLiteral(" records from phonebook!"));
    {
        ui::WaitCursor busy;
        refreshRows(true);
    }
    if (m_owner.refreshTables)
        m_owner.refreshTables();
}

} // namespace query
