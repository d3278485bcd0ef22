#include "appenddialog.h"

#include "appendrows.h"
#include "designerhost.h"
#include "simplequerytext.h"

#include <controlsignals.h>
#include <dialogs.h>
#include <engine.h>
#include <engineerror.h>
#include <paintlimiter.h>
#include <placement.h>
#include <waitcursor.h>
#include <widgetitems.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>

#include <limits>
#include <optional>

namespace query {

namespace {

const QString QueryError = QStringLiteral("Error in query!");

db::Database openMaster(const DesignerHost &host)
{
    return db::Engine::instance().defaultWorkspace().openDatabase(host.masterPath());
}

// A list showing the entries with one selected (none for -1); rebuilt only when its entries changed.
void showList(QListWidget *list, const QStringList &entries, int selected)
{
    const QSignalBlocker blocker(list);
    if (ui::itemTexts(list) != entries) {
        list->clear();
        list->addItems(entries);
    }
    list->setCurrentRow(selected, selected < 0 ? QItemSelectionModel::Clear : QItemSelectionModel::ClearAndSelect);
}

int selectedRow(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

} // namespace

AppendDialog::AppendDialog(DesignerHost &host, QWidget *parent) : QWidget(parent, Qt::Window), m_host(host)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("Append to Table"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_controls = buildAppendDialogControls(this);
    // The copy sets the bar after every row; the window paints it at most every 20 ms.
    new ui::PaintLimiter(this);
    if (parent)
        ui::centreOn(this, parent);

    const AppendDialogControls &c = m_controls;
    connect(c.destination, &QComboBox::activated, this, &AppendDialog::chooseDestination);
    connect(c.sources, &QListWidget::itemSelectionChanged, this, [this] {
        m_pairs.selectSource(selectedRow(m_controls.sources));
        showPairs();
    });
    connect(c.destinations, &QListWidget::itemSelectionChanged, this, [this] {
        m_pairs.selectDestination(selectedRow(m_controls.destinations));
        showPairs();
    });
    connect(c.pairs, &QListWidget::itemSelectionChanged, this, [this] {
        m_pairs.selectPair(selectedRow(m_controls.pairs));
        showPairs();
    });
    connect(c.pairOne, &QPushButton::clicked, this, &AppendDialog::pairOne);
    connect(c.pairByName, &QPushButton::clicked, this, &AppendDialog::pairByName);
    connect(c.unpairOne, &QPushButton::clicked, this, &AppendDialog::unpairOne);
    connect(c.unpairAll, &QPushButton::clicked, this, &AppendDialog::unpairAll);
    connect(c.ok, &QPushButton::clicked, this, &AppendDialog::copy);
    connect(c.cancel, &QPushButton::clicked, this, &QWidget::close);
    showPairs();
}

AppendDialog::~AppendDialog()
{
    ui::disconnectControls(this);
}

bool AppendDialog::load()
{
    QStringList fields;
    QStringList tables;
    bool loaded = false;
    {
        ui::WaitCursor busy;
        m_sql = m_host.sqlText();
        try {
            const db::Database master = openMaster(m_host);
            // Only the names: a million-row query is prepared, not run.
            fields = master.fieldNames(m_sql);
            tables = destinationTables(master);
            loaded = true;
        } catch (const db::EngineError &) {
        }
    }
    if (!loaded) {
        ui::Dialogs::instance().notice(this, QueryError);
        close();
        return false;
    }
    m_pairs.setSource(fields);
    QComboBox *destination = m_controls.destination;
    destination->clear();
    destination->addItems(tables);
    destination->setCurrentIndex(-1);
    destination->setEditText(QLatin1String(DestinationPrompt));
    showPairs();
    return true;
}

void AppendDialog::chooseDestination(int index)
{
    QComboBox *destination = m_controls.destination;
    const QString table = destination->itemText(index);
    destination->setEditText(table);
    QStringList fields;
    {
        ui::WaitCursor busy;
        try {
            fields = openMaster(m_host).fieldNames(table);
        } catch (const db::EngineError &) {
            // A table gone meanwhile lists no fields; OK then reports it.
        }
    }
    m_destination = table;
    m_pairs.setDestination(fields);
    showPairs();
}

void AppendDialog::pairOne()
{
    m_pairs.pairSelected();
    showPairs();
}

void AppendDialog::pairByName()
{
    m_pairs.pairByName();
    showPairs();
}

void AppendDialog::unpairOne()
{
    m_pairs.unpairSelected();
    showPairs();
}

void AppendDialog::unpairAll()
{
    m_pairs.unpairAll();
    showPairs();
}

void AppendDialog::showPairs()
{
    const AppendDialogControls &c = m_controls;
    showList(c.sources, m_pairs.sources(), m_pairs.selectedSource());
    showList(c.destinations, m_pairs.destinations(), m_pairs.selectedDestination());
    showList(c.pairs, m_pairs.pairTexts(), m_pairs.selectedPair());
    const FieldPairs::Buttons buttons = m_pairs.buttons();
    c.pairOne->setEnabled(buttons.pairOne);
    c.pairByName->setEnabled(buttons.pairByName);
    c.unpairOne->setEnabled(buttons.unpairOne);
    c.unpairAll->setEnabled(buttons.unpairAll);
    c.ok->setEnabled(buttons.ok);
}

void AppendDialog::copy()
{
    const AppendDialogControls &c = m_controls;
    AppendProgress progress;
    progress.started = [&c](qint64 rows) {
        c.progress->setRange(0, int(std::min<qint64>(rows, std::numeric_limits<int>::max())));
        c.progress->setValue(0);
        c.destinationLabel->setText(QStringLiteral("Appending"));
        c.progress->show();
    };
    progress.rowDone = [&c](qint64 row) {
        c.progress->setValue(int(std::min<qint64>(row, std::numeric_limits<int>::max())));
    };
    std::optional<qint64> added;
    QString failure;
    {
        ui::WaitCursor busy;
        try {
            added = appendRows(openMaster(m_host), m_sql, m_destination, m_pairs.pairs(), progress);
        } catch (const db::EngineError &error) {
            failure = error.description();
        }
    }
    if (!added) {
        // Nothing was added; the user may choose another destination or pairs.
        c.progress->hide();
        c.destinationLabel->setText(QStringLiteral("Destination Table"));
        ui::Dialogs::instance().notice(this, failure);
        return;
    }
    ui::Dialogs::instance().notice(this, QStringLiteral("Finished appending ") + signedNumberText(*added) +
                                             QStringLiteral(" records!"));
    close();
}

} // namespace query
