/*
 * Runs the window where the user builds a prefix query and edits the prefix list. Controls come
 * from the Design table and are found again by name. The upper grid shows Codes or the current
 * query, and the lower grid shows the prefix table. The four pickers are filled through
 * pickerItems. Choosing a state or a city refills some of them. Append, Clear and Reset open the
 * master database anew and work through PrefixListOps on the table prefixTable names. The
 * constructor only builds the controls; load fills them.
 */
#include "prefixeditor.h"

#include "pickeritems.h"
#include "prefixlistops.h"

#include <columnfit.h>
#include <controldesign.h>
#include <datagrid.h>
#include <datasource.h>
#include <dialogs.h>
#include <engine.h>
#include <guarded.h>
#include <paintlimiter.h>
#include <placement.h>
#include <twips.h>
#include <urllink.h>
#include <waitcursor.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include <optional>

namespace prefix {

namespace {

// Shown when the upper grid cannot show a built or typed query, and when the append query is
// refused.
const QString SqlError = QStringLiteral("Error in SQL Query!");
// The table the lower grid shows, and the one the list operations use when the owner gives no
// prefixTable callback.
const QString DefaultPrefixTable = QStringLiteral("prefixlist");

using ui::ControlKind;

// The upper grid over the whole width; below it the prefix list on the left, the pickers with their labels
// and the status beside it, the query text and the buttons under them. Order is creation order.
const ui::ControlDesign Design[] = {
    {"DBGrid1", ControlKind::Grid, nullptr, "", 120, 120, 9960, 3000},
    {"Data1", ControlKind::Data, nullptr, "Area Code / Prefix List", 120, 3150, 9960, 330},
    {"DBGrid2", ControlKind::Grid, nullptr, "", 120, 3600, 3600, 3960},
    {"Data2", ControlKind::Data, nullptr, "Prefix List", 120, 7590, 3600, 330},
    {"Label1", ControlKind::Label, nullptr, "State", 3840, 3630, 1000, 255},
    {"Combo1", ControlKind::Picker, nullptr, "", 4860, 3600, 2400, 315},
    {"Label2", ControlKind::Label, nullptr, "Area Code", 3840, 4050, 1000, 255},
    {"Combo2", ControlKind::Picker, nullptr, "", 4860, 4020, 2400, 315},
    {"Label3", ControlKind::Label, nullptr, "City", 3840, 4470, 1000, 255},
    {"Combo3", ControlKind::Picker, nullptr, "", 4860, 4440, 2400, 315},
    {"Label4", ControlKind::Label, nullptr, "Company", 3840, 4890, 1000, 255},
    {"Combo4", ControlKind::Picker, nullptr, "", 4860, 4860, 2400, 315},
    {"status1", ControlKind::Label, nullptr, "", 7380, 3630, 2700, 255},
    {"status2", ControlKind::Label, nullptr, "", 7380, 4050, 2700, 255},
    {"status3", ControlKind::Label, nullptr, "", 7380, 4470, 2700, 255},
    {"Text1", ControlKind::TextArea, nullptr, "", 3840, 5280, 6240, 1140},
    {"Command3", ControlKind::Button, nullptr, "Build Query", 3840, 6540, 1980, 375},
    {"Command6", ControlKind::Button, nullptr, "Run Query", 5970, 6540, 1980, 375},
    {"Command4", ControlKind::Button, nullptr, "Append  to List", 8100, 6540, 1980, 375},
    {"Command5", ControlKind::Button, nullptr, "Clear list", 3840, 6990, 1980, 375},
    {"Command2", ControlKind::Button, nullptr, "Reset List", 5970, 6990, 1980, 375},
    {"Command1", ControlKind::Button, nullptr, "Close", 8100, 6990, 1980, 375},
    {"URLLink1", ControlKind::Link, nullptr, "", 3840, 7590, 6240, 285},
};

struct PickerDesign {
    Picker picker;
    const char *name;
    const char *prompt;
};

// Each picker shows its prompt while nothing is chosen.
const PickerDesign pickerDesigns[] = {
    {Picker::State, "Combo1", "Select State"},
    {Picker::AreaCode, "Combo2", "Select Area Code"},
    {Picker::City, "Combo3", "Select City"},
    {Picker::Company, "Combo4", "Select Company"},
};

// Finds a picker's entry by searching the four designs; a picker without an entry is marked
// unreachable.
const PickerDesign &design(Picker picker)
{
    for (const PickerDesign &d : pickerDesigns) {
        if (d.picker == picker)
            return d;
    }
    Q_UNREACHABLE();
}

// Each caller opens the database anew through the engine's default workspace; the editor keeps no
// handle of its own.
db::Database openMaster(const QString &path)
{
    return db::Engine::instance().defaultWorkspace().openDatabase(path);
}

} // namespace

// The flags leave a title bar with only a close button; the editor is a separate window whose
// parent is the main window.
PrefixEditor::PrefixEditor(const QString &programFolder, const QString &masterPath, PrefixEditorOwner owner,
                           QWidget *mainWindow)
    : QWidget(mainWindow,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_programFolder(programFolder), m_masterPath(masterPath), m_owner(std::move(owner))
{
    setObjectName(QStringLiteral("frmPrefix"));
    setWindowTitle(QStringLiteral("Edit prefix list"));
    // Closing by the Close button or by the title bar deletes the editor.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ui::twipsSize(10200, 8100));
    // Append and Clear show their count per row; the window paints it at most every 20 ms.
    new ui::PaintLimiter(this);
    buildControls();
    ui::centreOn(this, mainWindow);
}

PrefixEditor::~PrefixEditor()
{
    // The children outlive this part of the object: none of them may reach a handler any more.
    for (QComboBox *combo : {m_state, m_city})
        combo->disconnect(this);
}

// Creates every control of Design in its listed order, then looks each one up by name; each grid
// is bound to its data source before anything is loaded.
void PrefixEditor::buildControls()
{
    ui::buildControls(this, Design);
    m_grid1 = ui::control<ui::DataGrid>(this, "DBGrid1");
    m_data1 = ui::control<ui::DataSource>(this, "Data1");
    m_grid2 = ui::control<ui::DataGrid>(this, "DBGrid2");
    m_data2 = ui::control<ui::DataSource>(this, "Data2");
    m_grid1->setDataSource(m_data1);
    m_grid2->setDataSource(m_data2);
    for (ui::DataGrid *grid : {m_grid1, m_grid2}) {
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, grid,
                [grid](int column) { ui::fitColumn(grid, column); });
    }

    for (const PickerDesign &d : pickerDesigns) {
        QComboBox *combo = picker(d.picker);
        // A combo box takes typed text that matches an entry as a choice when the field loses the focus;
        // here only an entry picked from the list counts.
        disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
        // The prompt is only edit text, not an entry, so the still-empty combo keeps currentIndex
        // -1 and chosen reports nothing.
        combo->setEditText(QLatin1String(d.prompt));
    }
    m_state = picker(Picker::State);
    m_areaCode = picker(Picker::AreaCode);
    m_city = picker(Picker::City);
    m_company = picker(Picker::Company);
    // activated fires only when the user picks an entry, so the setCurrentIndex(-1) of a refill
    // starts no further refill. The area code and company pickers have no handler.
    connect(m_state, &QComboBox::activated, this, &PrefixEditor::stateChosen);
    connect(m_city, &QComboBox::activated, this, &PrefixEditor::cityChosen);

    m_status1 = ui::control<QLabel>(this, "status1");
    m_status2 = ui::control<QLabel>(this, "status2");
    m_status3 = ui::control<QLabel>(this, "status3");
    m_query = ui::control<QPlainTextEdit>(this, "Text1");

    struct ButtonAction {
        const char *name;
        void (PrefixEditor::*handler)();
    };
    // Buttons that run a member handler; Close is connected on its own because it calls
    // QWidget::close.
    const ButtonAction actions[] = {
        {"Command3", &PrefixEditor::buildQuery},
        {"Command6", &PrefixEditor::runQuery},
        {"Command4", &PrefixEditor::appendToList},
        {"Command5", &PrefixEditor::clearList},
        {"Command2", &PrefixEditor::resetList},
    };
    for (const ButtonAction &a : actions)
        connect(ui::control<QPushButton>(this, a.name), &QPushButton::clicked, this, a.handler);
    connect(ui::control<QPushButton>(this, "Command1"), &QPushButton::clicked, this, &QWidget::close);
}

// Searches the direct children by object name on each call.
QComboBox *PrefixEditor::picker(Picker which) const
{
    return findChild<QComboBox *>(QLatin1String(design(which).name), Qt::FindDirectChildrenOnly);
}

// Gives the text of the chosen entry, or an empty string when none is chosen. For example, a
// picker showing its Select State prompt has currentIndex -1.
QString PrefixEditor::chosen(Picker which) const
{
    const QComboBox *combo = picker(which);
    return combo->currentIndex() < 0 ? QString() : combo->itemText(combo->currentIndex());
}

// Points the upper source at Codes and the lower at the prefix table, then refreshes each in turn.
// A failing refresh stops neither the other refresh nor the picker fill. The first data source
// error is reported in place of any picker error, so at most one notice appears.
void PrefixEditor::load()
{
    std::optional<QString> error;
    m_data1->setDatabaseName(m_masterPath);
    m_data1->setRecordSource(QStringLiteral("Codes"));
    m_data2->setDatabaseName(m_masterPath);
    m_data2->setRecordSource(DefaultPrefixTable);
    for (ui::DataSource *source : {m_data1, m_data2}) {
        try {
            source->refresh();
        } catch (const db::EngineError &e) {
            if (!error)
                error = e.description();
        }
    }
    findChild<ui::URLLink *>(QStringLiteral("URLLink1"))
        ->setUrl(QUrl::fromLocalFile(m_programFolder + QStringLiteral("/terms.htm")).toString());
    const std::optional<QString> pickerError = fillPickers(initialPickerSources());
    ui::setDefaultPointer();
    report(error ? error : pickerError);
}

// Reads every list through one open database before it touches any combo, so an engine error
// leaves all pickers as they were and returns the error's description. lists[i] belongs to
// sources[i].
std::optional<QString> PrefixEditor::fillPickers(const QList<PickerSource> &sources)
{
    QList<QStringList> lists;
    try {
        const db::Database master = openMaster(m_masterPath);
        for (const PickerSource &source : sources)
            lists << pickerItems(master, source);
    } catch (const db::EngineError &e) {
        return e.description();
    }
    for (qsizetype i = 0; i < sources.size(); ++i) {
        QComboBox *combo = picker(sources[i].picker);
        combo->clear();
        combo->addItems(lists[i]);
        // Adding to an empty list selects the first entry; a refilled picker has nothing chosen.
        combo->setCurrentIndex(-1);
        combo->setEditText(QLatin1String(design(sources[i].picker).prompt));
        combo->update();
    }
    return std::nullopt;
}

// No error means no notice. The pointer is reset before the notice is shown.
void PrefixEditor::report(const std::optional<QString> &error)
{
    if (!error)
        return;
    ui::setDefaultPointer();
    ui::Dialogs::instance().notice(this, *error);
}

// Refills the pickers that statePickerSources lists for the chosen state, under a wait cursor.
void PrefixEditor::stateChosen()
{
    ui::WaitCursor busy;
    report(fillPickers(statePickerSources(chosen(Picker::State))));
}

// Refills only the picker that cityPickerSource names, using both the chosen city and the chosen
// state.
void PrefixEditor::cityChosen()
{
    ui::WaitCursor busy;
    report(fillPickers({cityPickerSource(chosen(Picker::City), chosen(Picker::State))}));
}

// On an engine error the previous record source is put back and refreshed, any failure of that
// refresh is ignored, and false is returned so the caller can report it.
bool PrefixEditor::showRows(const QString &sql)
{
    const QString previous = m_data1->recordSource();
    m_data1->setRecordSource(sql);
    try {
        m_data1->refresh();
        return true;
    } catch (const db::EngineError &) {
        m_data1->setRecordSource(previous);
        ui::guarded([&] { m_data1->refresh(); });
        return false;
    }
}

// The built text goes into the query box before it runs, so a query the grid rejects can still be
// read and edited there.
void PrefixEditor::buildQuery()
{
    ui::WaitCursor busy;
    const QString text = buildQueryText(
        {chosen(Picker::State), chosen(Picker::AreaCode), chosen(Picker::City), chosen(Picker::Company)});
    m_query->setPlainText(text);
    if (!showRows(text))
        report(SqlError);
}

void PrefixEditor::runQuery()
{
    // Runs the query text as the user left it. No wait cursor is taken, but the pointer is reset
    // afterwards.
    const bool shown = showRows(m_query->toPlainText());
    ui::setDefaultPointer();
    if (!shown)
        report(SqlError);
}

QString PrefixEditor::prefixTable() const
{
    return m_owner.prefixTable ? m_owner.prefixTable() : DefaultPrefixTable;
}

// The three labels read as action, running count and unit, for example Appending, 120, Records.
void PrefixEditor::setStatus(const QString &action, const QString &count, const QString &unit)
{
    m_status1->setText(action);
    m_status2->setText(count);
    m_status3->setText(unit);
}

void PrefixEditor::showCount(qint64 count)
{
    m_status2->setText(QString::number(count));
    // Painted at once, or with the next paint the limiter lets through.
    m_status2->repaint();
}

// The owner's refresh runs first; a failing refresh of the lower grid is ignored.
void PrefixEditor::refreshLists()
{
    if (m_owner.refreshPrefixList)
        m_owner.refreshPrefixList();
    ui::guarded([&] { m_data2->refresh(); });
}

// A refused query gets the fixed SQL message, and any other engine error gets its description. In
// both cases the status is cleared before the notice. On success the total, for example Finished
// Appending 120 records, is shown before the lists refresh.
void PrefixEditor::appendToList()
{
    ui::WaitCursor busy;
    const QString query = m_query->toPlainText();
    // Only an empty text is refused here; a text of blanks goes on to PrefixListOps.
    if (query.isEmpty()) {
        report(QStringLiteral("You must first create a query!"));
        return;
    }
    std::optional<QString> error;
    qint64 count = 0;
    try {
        PrefixListOps list(openMaster(m_masterPath), prefixTable());
        setStatus(QStringLiteral("Appending"), QString(), QStringLiteral("Records"));
        count = list.append(query, [this](qint64 n) { showCount(n); });
    } catch (const QueryRefused &) {
        error = SqlError;
    } catch (const db::EngineError &e) {
        error = e.description();
    }
    if (error) {
        setStatus(QString(), QString(), QString());
        report(error);
        return;
    }
    report(QStringLiteral("Finished Appending ") + QString::number(count) +
                                             QStringLiteral(" records to prefix list!"));
    refreshLists();
    setStatus(QString(), QString(), QString());
}

// Asks first; declining changes nothing. An empty table gets its own notice and returns before the
// status is set, so nothing needs clearing.
void PrefixEditor::clearList()
{
    if (!ui::Dialogs::instance().confirm(this,
                                         QStringLiteral("This will delete your prefix list are you sure?")))
        return;
    qint64 count = 0;
    try {
        PrefixListOps list(openMaster(m_masterPath), prefixTable());
        if (list.count() == 0) {
            ui::Dialogs::instance().notice(this, QStringLiteral("You have no records to delete!"));
            return;
        }
        setStatus(QStringLiteral("Deleting"), QString(), QStringLiteral("Records"));
        count = list.clear([this](qint64 n) { showCount(n); });
    } catch (const db::EngineError &e) {
        setStatus(QString(), QString(), QString());
        ui::Dialogs::instance().notice(this, e.description());
        return;
    }
    ui::Dialogs::instance().notice(this, QStringLiteral("Finished deleting ") + QString::number(count) +
                                             QStringLiteral(" records from prefix list!"));
    refreshLists();
    setStatus(QString(), QString(), QString());
}

// Resets the prefix table through PrefixListOps with no status count and no list refresh; only the
// outcome notice is shown.
void PrefixEditor::resetList()
{
    try {
        PrefixListOps(openMaster(m_masterPath), prefixTable()).reset();
    } catch (const db::EngineError &e) {
        // Only a table that cannot be opened or a change that cannot be kept gets here; row failures are
        // skipped inside.
        ui::Dialogs::instance().notice(this, e.description());
        return;
    }
    ui::Dialogs::instance().notice(this, QStringLiteral("Finished reseting list!"));
}

} // namespace prefix
