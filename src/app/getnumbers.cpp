#include "getnumbers.h"

#include "clickfilter.h"
#include "helpwindow.h"
#include "listtables.h"
#include "mainrunhost.h"
#include "preferencesdialog.h"
#include "prefsfile.h"
#include "serviceaddresses.h"
#include "sessionfile.h"
#include "statuswindow.h"
#include "testhosts.h"
#include "trayicon.h"
#include "welcomewindow.h"

#include <advancedquery.h>
#include <designerdialogs.h>
#include <dbutilwindow.h>
#include <dupefinder.h>
#include <findunmatched.h>
#include <exportwizard.h>
#include <importwizard.h>
#include <textimportwizard.h>
#include <printsettings.h>
#include <labelworkspace.h>
#include <printwindow.h>
#include <geocoderun.h>
#include <httptransfer.h>
#include <pagefetcher.h>
#include <prefixeditor.h>
#include <retrievalrun.h>
#include <simplequery.h>
#include <spoolreader.h>
#include <transferstate.h>

#include <datagrid.h>
#include <datasource.h>
#include <dialogs.h>
#include <guarded.h>
#include <paintlimiter.h>
#include <placement.h>
#include <runflags.h>
#include <textholder.h>
#include <twips.h>
#include <waitcursor.h>

#include <engine.h>
#include <engineerror.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

#include <functional>
#include <optional>

namespace app {

using ui::guarded;


namespace {

const QString RecCount = QStringLiteral("RecCount:");
// How long Text1 may lag behind the latest transfer state.
constexpr int TransferTextDelayMs = 20;

// The record count of a data source's record set, read at its last row; nothing when it is not open.
std::optional<qint64> countRecords(ui::DataSource *source)
{
    if (!source->isOpen())
        return std::nullopt;
    db::Recordset &records = source->recordset();
    std::optional<qint64> count;
    guarded([&] { records.moveLast(); });
    guarded([&] { count = records.recordCount(); });
    guarded([&] { records.moveFirst(); });
    return count;
}

// The catalogue's spelling of a remembered table name, when the table is still there.
std::optional<QString> existingTable(const QStringList &tables, const std::optional<QString> &name)
{
    if (!name)
        return std::nullopt;
    for (const QString &table : tables) {
        if (table.compare(*name, Qt::CaseInsensitive) == 0)
            return table;
    }
    return std::nullopt;
}

// Shows text in the picker with the entry of that text current, so its list opens on it.
void showPickerText(QComboBox *picker, const QString &text)
{
    picker->setCurrentIndex(picker->findText(text, Qt::MatchExactly));
    picker->setEditText(text);
}

} // namespace

const QString GetNumbers::MasterName = QStringLiteral("masterlist.mdb");

GetNumbers::GetNumbers(ProgramFolder folder, bool autostart)
    : m_folder(std::move(folder)), m_autostart(autostart), m_tray(new TrayIcon(this)), m_preferences(nullptr),
      m_transfer(new retrieval::HttpTransfer(this)),
      m_fetcher(new retrieval::PageFetcher(*m_transfer, m_folder.filePath(retrieval::SpoolFileName), this)),
      m_runHost(std::make_unique<MainRunHost>(*this)),
      m_retrieval(std::make_unique<retrieval::RetrievalRun>(*m_runHost)),
      m_geocode(std::make_unique<geocode::GeocodeRun>(*m_runHost))
{
    m_transfer->setObjectName(QStringLiteral("Inet1"));
    m_transfer->setHostLookup(unresolvableTestHosts());
    new ui::PaintLimiter(this);
    m_transferTextTimer = new QTimer(this);
    m_transferTextTimer->setSingleShot(true);
    m_transferTextTimer->setInterval(TransferTextDelayMs);
    connect(m_transferTextTimer, &QTimer::timeout, this,
            [this] { m_controls.transferState->setText(m_transferText); });
    setObjectName(QStringLiteral("GetNumbers"));
    setWindowTitle(QStringLiteral("Prospectra"));
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    m_controls = buildMainControls(central);
    setWindowIcon(m_controls.trayOwner->pixmap());
    buildMenus();
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(ui::twipsSize(11670, 6210));
    ui::centreOn(this, nullptr);

    const MainControls &c = m_controls;
    m_commands.add(Command::Import, c.import);
    m_commands.add(Command::Export, c.exportList);
    m_commands.add(Command::Print, c.print);
    m_commands.add(Command::Retrieve, c.retrieve);
    m_commands.add(Command::Geocode, c.geocode);
    m_commands.add(Command::PrefixEditor, c.editPrefixes);
    m_commands.apply(m_retrievalReady);
    connectControls();
}

GetNumbers::~GetNumbers()
{
    // While children go, an editable picker losing the focus reports a pick; nothing may answer it.
    for (QComboBox *picker : {m_controls.listPicker, m_controls.prefixPicker}) {
        picker->disconnect(this);
        picker->removeEventFilter(this);
    }
    // The status window goes first, while what it signals to is whole; the others are no children.
    delete m_status;
    delete m_welcome;
    delete m_help;
    delete m_preferences;
}

QString GetNumbers::masterPath() const
{
    return m_folder.filePath(MasterName);
}

void GetNumbers::connectControls()
{
    const MainControls &c = m_controls;
    connect(c.listPicker, &QComboBox::activated, this, &GetNumbers::pickListTable);
    connect(c.prefixPicker, &QComboBox::activated, this, &GetNumbers::pickPrefixTable);
    c.listPicker->installEventFilter(this);
    c.prefixPicker->installEventFilter(this);
    connect(c.newTable, &QPushButton::clicked, this, &GetNumbers::newListTable);
    connect(c.refresh, &QPushButton::clicked, this, &GetNumbers::refreshListTable);
    connect(c.retrieve, &QPushButton::clicked, this, &GetNumbers::retrieveClicked);
    connect(c.geocode, &QPushButton::clicked, this, &GetNumbers::geocodeClicked);
    connect(c.editPrefixes, &QPushButton::clicked, this, &GetNumbers::showPrefixEditor);
    connect(c.exportList, &QPushButton::clicked, this, &GetNumbers::showExportWizard);
    connect(c.import, &QPushButton::clicked, this, &GetNumbers::showImportWizard);
    connect(c.print, &QPushButton::clicked, this, &GetNumbers::showPrintWindow);
    connect(c.autoMode, &QRadioButton::clicked, this, &GetNumbers::clearRunPlace);
    connect(c.manualMode, &QRadioButton::clicked, this, &GetNumbers::clearRunPlace);
    connect(ClickFilter::install(c.busyMark), &ClickFilter::clicked, this, &GetNumbers::busyMarkClicked);
    // Label1 and Label2 pass their clicks on to the frame that holds them.
    connect(ClickFilter::install(c.frame3), &ClickFilter::clicked, this, &GetNumbers::statusAreaClicked);
    connect(m_tray, &TrayIcon::message, this, &GetNumbers::trayMessage);
    connect(m_fetcher, &retrieval::PageFetcher::displayChanged, this, &GetNumbers::showTransferState);
}

bool GetNumbers::load()
{
    const MainControls &c = m_controls;
    // Settings go into the preferences dialog, loaded hidden now; a missing file applies empty items.
    m_preferences = new PreferencesDialog(m_folder);
    guarded([&] {
        m_preferences->applyItems(readPreferenceItems(m_folder.filePath(QStringLiteral("prefs.ini"))));
    });
    m_preferences->applyOffsets();
    readServices();

    QStringList tables;
    try {
        const db::Database master = db::Engine::instance().defaultWorkspace().openDatabase(masterPath());
        tables = userTableNames(master);
        c.listPicker->addItems(tables);
        c.prefixPicker->addItems(tables);
    } catch (const db::EngineError &error) {
        ui::Dialogs::instance().notice(this, error.description());
        return false;
    }

    m_anchors = ui::recordAnchors(this, width(), height());

    // The tables shown when the program last ran, when they are still there.
    m_session = SessionFile(m_folder.filePath(SessionFile::FileName)).read();
    const QString listTable = existingTable(tables, m_session.listTable).value_or(QStringLiteral("phonebook"));
    const QString prefixTable =
        existingTable(tables, m_session.prefixTable).value_or(QStringLiteral("prefixlist"));
    if (m_session.manual)
        (*m_session.manual ? c.manualMode : c.autoMode)->setChecked(true);
    if (m_session.autoGeocode)
        c.autoGeocode->setChecked(*m_session.autoGeocode);

    c.data1->setDatabaseName(masterPath());
    c.data2->setDatabaseName(masterPath());
    showPickerText(c.listPicker, listTable);
    showPickerText(c.prefixPicker, prefixTable);
    c.data2->setRecordSource(prefixTable);
    c.data1->setRecordSource(listTable);
    guarded([&] { c.data1->refresh(); });
    guarded([&] { c.data2->refresh(); });
    if (const std::optional<qint64> count = countRecords(c.data1))
        c.recordCount->setText(RecCount + QString::number(*count));
    if (const std::optional<qint64> count = countRecords(c.data2))
        c.data2->setCaption(RecCount + QString::number(*count));

    // "autostart" is accepted and leaves nothing behind.
    if (m_autostart) {
        setWindowState(Qt::WindowMinimized);
        setWindowState(Qt::WindowNoState);
    }
    m_loaded = true;
    // The commands start in the state the shown tables allow.
    checkFields();
    rememberSessionOnChange();
    return true;
}

void GetNumbers::rememberSessionOnChange()
{
    const MainControls &c = m_controls;
    connect(c.data1, &ui::DataSource::reset, this, &GetNumbers::rememberSession);
    connect(c.data2, &ui::DataSource::reset, this, &GetNumbers::rememberSession);
    connect(c.manualMode, &QRadioButton::toggled, this, &GetNumbers::rememberSession);
    connect(c.autoGeocode, &QCheckBox::toggled, this, &GetNumbers::rememberSession);
}

void GetNumbers::rememberSession()
{
    const MainControls &c = m_controls;
    Session now = m_session;
    // Only a table the grid could read is worth showing again; a run's report shown there is no table.
    if (c.data1->isOpen() && c.data1->recordSource() == c.listPicker->currentText())
        now.listTable = c.data1->recordSource();
    if (c.data2->isOpen())
        now.prefixTable = c.data2->recordSource();
    now.manual = c.manualMode->isChecked();
    now.autoGeocode = c.autoGeocode->isChecked();
    if (m_help)
        now.helpSize = m_help->size();
    if (now == m_session)
        return;
    m_session = now;
    SessionFile(m_folder.filePath(SessionFile::FileName)).write(m_session);
}

bool GetNumbers::checkFields()
{
    const bool disabled = app::checkFields(masterPath(), m_controls.listPicker->currentText(),
                                           m_controls.prefixPicker->currentText());
    m_commands.apply(!disabled);
    if (m_retrievalReady == disabled) {
        m_retrievalReady = !disabled;
        emit retrievalReadyChanged(m_retrievalReady);
    }
    return disabled;
}

void GetNumbers::pickListTable(int index)
{
    const QString name = m_controls.listPicker->itemText(index);
    if (name.isEmpty())
        return;
    showListTable(name);
    // A table gone since the list was filled leaves the grid empty; the list then drops it.
    if (m_controls.recordCount->text().isEmpty())
        refillPickers();
}

void GetNumbers::refreshListTable()
{
    showListTable(m_controls.listPicker->currentText());
}

void GetNumbers::showListTable(const QString &name)
{
    const MainControls &c = m_controls;
    ui::setBusyPointer();
    showPickerText(c.listPicker, name);
    c.data1->setRecordSource(name);
    // A name that is no readable table leaves the grid empty and no count; the check disables retrieval.
    c.recordCount->clear();
    if (guarded([&] { c.data1->refresh(); })) {
        if (const std::optional<qint64> count = countRecords(c.data1))
            c.recordCount->setText(RecCount + QString::number(*count));
    }
    guarded([&] { c.grid1->refresh(); });
    checkFields();
    ui::setDefaultPointer();
}

void GetNumbers::pickPrefixTable(int index)
{
    const MainControls &c = m_controls;
    ui::setBusyPointer();
    checkFields();
    const QString name = c.prefixPicker->itemText(index);
    showPickerText(c.prefixPicker, name);
    c.data2->setRecordSource(name);
    readPrefixTable();
    checkFields();
    ui::setDefaultPointer();
    if (c.data2->caption().isEmpty())
        refillPickers();
}

void GetNumbers::readPrefixTable()
{
    const MainControls &c = m_controls;
    c.data2->setCaption(QString());
    if (guarded([&] { c.data2->refresh(); })) {
        if (const std::optional<qint64> count = countRecords(c.data2))
            c.data2->setCaption(RecCount + QString::number(*count));
    }
    guarded([&] { c.grid2->refresh(); });
}

void GetNumbers::newListTable()
{
    const QString name = ui::Dialogs::instance().input(this, QStringLiteral("Please enter New Table Name:"));
    try {
        createListTable(masterPath(), name);
    } catch (const db::EngineError &error) {
        ui::Dialogs::instance().notice(this, error.description());
        return;
    }
    m_controls.listPicker->addItem(name);
    showListTable(name);
}

namespace {

QStringList pickerEntries(const QComboBox *picker)
{
    QStringList entries;
    for (int i = 0; i < picker->count(); ++i)
        entries << picker->itemText(i);
    return entries;
}

// Puts the tables into a picker when its entries differ, keeping its text and the entry of that text.
void refillPicker(QComboBox *picker, const QStringList &tables)
{
    // Rows are left alone while the list is open or already right, so a choice in progress stands.
    if (picker->view()->isVisible() || pickerEntries(picker) == tables)
        return;
    const QString text = picker->currentText();
    const QSignalBlocker quiet(picker);
    picker->clear();
    picker->addItems(tables);
    showPickerText(picker, text);
}

} // namespace

bool GetNumbers::eventFilter(QObject *watched, QEvent *event)
{
    // The focus coming back as a picker's own list closes is no new visit: the choice is being made.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason &&
        (watched == m_controls.listPicker || watched == m_controls.prefixPicker))
        refillPickers();
    return QMainWindow::eventFilter(watched, event);
}

void GetNumbers::refillPickers()
{
    guarded([&] {
        const db::Database master = db::Engine::instance().defaultWorkspace().openDatabase(masterPath());
        const QStringList tables = userTableNames(master);
        for (QComboBox *picker : {m_controls.listPicker, m_controls.prefixPicker})
            refillPicker(picker, tables);
    });
}

void GetNumbers::clearRunPlace()
{
    m_controls.areaCode->clear();
    m_controls.prefix->clear();
}

void GetNumbers::setBusyMarkVisible(bool visible)
{
    m_controls.busyMark->setVisible(visible);
}

StatusWindow *GetNumbers::statusWindow()
{
    if (!m_status) {
        m_status = new StatusWindow(this);
        const MainControls &c = m_controls;
        connect(m_status, &StatusWindow::line1Changed, c.statusLine1, &QLabel::setText);
        connect(m_status, &StatusWindow::line2Changed, c.statusLine2, &QLabel::setText);
        connect(m_status, &StatusWindow::counterLineChanged, c.runCounter, &QLabel::setText);
        connect(m_status, &StatusWindow::busyMarkWanted, this, [this] { setBusyMarkVisible(true); });
        connect(m_status, &StatusWindow::closing, this, [this] {
            // Closed (Stop, or OK after a run), it belongs to no run any more: restoring the main window
            // or clicking its status lines must not bring back an empty one.
            ui::runFlags().statusInUse = false;
            clearStatusLines();
            setBusyMarkVisible(false);
        });
        // A run's texts must not outlive it.
        connect(m_status, &StatusWindow::released, this, &GetNumbers::clearStatusLines);
    }
    return m_status;
}

void GetNumbers::clearStatusLines()
{
    m_controls.statusLine1->clear();
    m_controls.statusLine2->clear();
}

void GetNumbers::busyMarkClicked()
{
    ui::runFlags().stop = true;
    if (m_status)
        m_status->hide();
    setBusyMarkVisible(false);
    clearStatusLines();
}

void GetNumbers::statusAreaClicked()
{
    if (!ui::runFlags().statusInUse)
        return;
    if (isMinimized()) {
        if (m_status)
            m_status->hide();
    } else {
        showStatusWindow();
    }
}

void GetNumbers::showStatusWindow()
{
    StatusWindow *status = statusWindow();
    status->show();
    status->raise();
}

void GetNumbers::createIcon()
{
    m_tray->create(QIcon(m_controls.trayOwner->pixmap()),
                   trayTip(m_controls.statusLine1->text(), m_controls.statusLine2->text()));
}

void GetNumbers::deleteIcon()
{
    m_tray->remove();
}

void GetNumbers::trayMessage(int number)
{
    if (number == TrayIcon::LeftButtonDown) {
        if (ui::runFlags().statusInUse)
            showStatusWindow();
    } else if (number == TrayIcon::LeftButtonDoubleClick) {
        showNormal();
        activateWindow();
    }
}

WelcomeWindow *GetNumbers::welcomeWindow()
{
    if (!m_welcome)
        m_welcome = new WelcomeWindow(m_folder.filePath(WelcomeWindow::DocumentName),
                                      m_folder.filePath(HelpWindow::FileName));
    return m_welcome;
}

void GetNumbers::firstUseStep()
{
    createIcon();
    ui::RunFlags &flags = ui::runFlags();
    flags.firstUse = true;
    flags.retry = false;
    flags.stop = false;
    WelcomeWindow *welcome = welcomeWindow();
    if (welcome->showAtStartup()) {
        if (welcome->isHidden())
            ui::centreOn(welcome, this);
        welcome->show();
    }
}

void GetNumbers::readServices()
{
    const ServiceAddresses addresses =
        m_site.resolve(readServiceAddresses(m_folder.filePath(ServicesFileName)));
    m_controls.directoryUrl->setText(addresses.directory);
    m_geocoderUrl = addresses.geocoder;
}

void GetNumbers::showTransferState(const retrieval::TransferDisplay &display)
{
    using retrieval::TransferIcon;
    const MainControls &c = m_controls;
    const std::pair<TransferIcon, QLabel *> icons[] = {
        {TransferIcon::Error, c.errorIcon},
        {TransferIcon::Link0, c.connectionIcons[0]},
        {TransferIcon::Link1, c.connectionIcons[1]},
        {TransferIcon::Link2, c.connectionIcons[2]},
        {TransferIcon::Request0, c.requestIcons[0]},
        {TransferIcon::Request1, c.requestIcons[1]},
        {TransferIcon::Request2, c.requestIcons[2]},
    };
    for (const auto &[icon, label] : icons)
        label->setVisible(icon == display.icon);
    // A request passes a dozen states in a few milliseconds, and laying out each text in the (hidden) box
    // cost a tenth of a fast run: the box takes the latest text at most every few milliseconds.
    if (display.setsText) {
        m_transferText = display.text;
        if (!m_transferTextTimer->isActive())
            m_transferTextTimer->start();
    }
}

void GetNumbers::retrieveClicked()
{
    runToEnd([this] {
        // The listings a run stored show at once; one that went on to geocode shows its own report.
        switch (m_retrieval->start()) {
        case retrieval::RunEnd::Finished:
        case retrieval::RunEnd::ListFinished:
        case retrieval::RunEnd::Stopped:
        case retrieval::RunEnd::TransferBusy:
            if (!m_closing)
                rereadListRows();
            break;
        default:
            break;
        }
    });
}

void GetNumbers::runToEnd(const std::function<void()> &run)
{
    // Once the window was closed no run starts (a finished retrieval would start geocoding).
    if (m_closing)
        return;
    ++m_runsUnderWay;
    run();
    --m_runsUnderWay;
    // The window closed during the run, which has now ended as after a Stop: so does the program.
    if (m_runsUnderWay == 0 && m_closing)
        QCoreApplication::quit();
}

void GetNumbers::startGeocoding()
{
    geocodeClicked();
}

void GetNumbers::geocodeClicked()
{
    runToEnd([this] { m_geocode->start(); });
}

void GetNumbers::setTransferText(const QString &text)
{
    // The run's own text wins over a transfer state still waiting to be shown.
    m_transferTextTimer->stop();
    m_transferText = text;
    m_controls.transferState->setText(text);
}

void GetNumbers::showHelp()
{
    if (!m_help) {
        m_help = new HelpWindow(m_folder.filePath(HelpWindow::FileName));
        if (m_session.helpSize)
            m_help->resize(*m_session.helpSize);
        ui::centreOn(m_help, this);
        connect(m_help, &HelpWindow::resized, this, &GetNumbers::rememberSession);
    }
    m_help->show();
    m_help->raise();
}

HelpWindow *GetNumbers::helpWindow() const
{
    return m_help;
}

void GetNumbers::showPrefixEditor()
{
    if (!m_prefixEditor) {
        ui::setBusyPointer();
        prefix::PrefixEditorOwner owner{[this] { return m_controls.prefixPicker->currentText(); },
                                        [this] { readPrefixTable(); }};
        m_prefixEditor = new prefix::PrefixEditor(m_folder.path(), masterPath(), std::move(owner), this);
        m_prefixEditor->load();
    }
    m_prefixEditor->show();
    m_prefixEditor->raise();
}

prefix::PrefixEditor *GetNumbers::prefixEditor() const
{
    return m_prefixEditor;
}

namespace {

// Shows the wizard, made and loaded first when it is not open.
template <typename Wizard>
void showWizard(QPointer<Wizard> &wizard, const QString &masterPath, QWidget *mainWindow)
{
    if (!wizard) {
        wizard = new Wizard(masterPath, mainWindow);
        wizard->load();
    }
    wizard->show();
    wizard->raise();
}

} // namespace

void GetNumbers::showSimpleQuery()
{
    if (m_simpleQuery) {
        m_simpleQuery->show();
        m_simpleQuery->raise();
        return;
    }
    query::SimpleQueryOwner owner{[this] {
        refreshListTable();
        readPrefixTable();
    }};
    m_simpleQuery = new query::SimpleQuery(masterPath(), std::move(owner), this);
    connect(m_simpleQuery, &query::SimpleQuery::exportChosen, this, &GetNumbers::showExportWizard);
    m_simpleQuery->show();
    m_simpleQuery->load();
}

query::SimpleQuery *GetNumbers::simpleQuery() const
{
    return m_simpleQuery;
}

void GetNumbers::showAdvancedQuery()
{
    if (!m_advancedQuery) {
        m_advancedQuery = new query::AdvancedQuery(m_folder.path(), masterPath(), nullptr, this);
        m_advancedQuery->ownDialogs(std::make_unique<query::DesignerWindows>(*m_advancedQuery, m_advancedQuery));
        // The designer opens the wizard where it stands.
        connect(m_advancedQuery, &query::AdvancedQuery::exportChosen, this, [this] {
            showWizard(m_exportWizard, masterPath(), this);
        });
        m_advancedQuery->load();
    }
    m_advancedQuery->show();
    m_advancedQuery->raise();
}

void GetNumbers::showDatabaseUtility()
{
    MainControls &c = m_controls;
    guarded([&] {
        c.data1->closeDatabase();
        c.data2->closeDatabase();
    });
    guarded([&] {
        if (!m_utility)
            m_utility = new dbutil::UtilityWindow(this);
        m_utility->show();
        m_utility->raise();
        m_utility->activateWindow();
    });
    guarded([&] {
        c.data1->setDatabaseName(masterPath());
        c.data2->setDatabaseName(masterPath());
        c.data1->refresh();
        c.data2->refresh();
    });
}

dbutil::UtilityWindow *GetNumbers::databaseUtility() const
{
    return m_utility;
}

void GetNumbers::showDupeFinder()
{
    showWizard(m_dupeFinder, masterPath(), this);
}

void GetNumbers::showFindUnmatched()
{
    showWizard(m_findUnmatched, masterPath(), this);
}

void GetNumbers::showExportWizard()
{
    if (m_exportWizard)
        m_exportWizard->restart();
    showWizard(m_exportWizard, masterPath(), this);
}

void GetNumbers::showImportWizard()
{
    if (m_importWizard)
        m_importWizard->restart();
    showWizard(m_importWizard, masterPath(), this);
    connect(m_importWizard, &transfer::ImportWizard::textImportChosen, this, &GetNumbers::showTextImportWizard,
            Qt::UniqueConnection);
    connect(m_importWizard, &transfer::ImportWizard::imported, this, &GetNumbers::tableImported,
            Qt::UniqueConnection);
}

void GetNumbers::showTextImportWizard()
{
    showWizard(m_textImportWizard, masterPath(), this);
    connect(m_textImportWizard, &transfer::TextImportWizard::imported, this, &GetNumbers::tableImported,
            Qt::UniqueConnection);
}

void GetNumbers::showLabelWorkspace(const QString &labelSource)
{
    if (!m_labelWorkspace)
        m_labelWorkspace = new print::LabelWorkspace(masterPath(), m_folder.path(), [this] { return printSettings(); },
                                                     this);
    m_labelWorkspace->showFor(labelSource);
}

print::LabelWorkspace *GetNumbers::labelWorkspace() const
{
    return m_labelWorkspace;
}

void GetNumbers::showPrintWindow()
{
    if (!m_printWindow) {
        m_printWindow = new print::PrintWindow(masterPath(), [this] { return printSettings(); }, this);
        connect(m_printWindow, &print::PrintWindow::labelsChosen, this, &GetNumbers::showLabelWorkspace);
        // A list printed ends the workspace as well.
        connect(m_printWindow, &print::PrintWindow::listPrinted, this, [this] {
            if (m_labelWorkspace)
                m_labelWorkspace->endWorkspace();
        });
    }
    m_printWindow->show();
    m_printWindow->raise();
    m_printWindow->activateWindow();
}

print::PrintWindow *GetNumbers::printWindow() const
{
    return m_printWindow;
}

print::PrintSettings GetNumbers::printSettings() const
{
    print::PrintSettings settings;
    settings.printQuality = m_preferences->printQuality();
    settings.fontName = m_preferences->fontName();
    // A size that is no number reads as none chosen.
    settings.fontSize = m_preferences->fontSize().trimmed().toInt();
    settings.paperSize = m_preferences->preferences().paperSize;
    settings.horizontalOffset = ui::printOffsets().horizontal;
    settings.verticalOffset = ui::printOffsets().vertical;
    return settings;
}

void GetNumbers::tableImported(const QString &table)
{
    refillPickers();
    // A table replaced or appended to while shown gets its rows and count again.
    if (m_controls.listPicker->currentText().compare(table, Qt::CaseInsensitive) == 0)
        refreshListTable();
    if (m_controls.prefixPicker->currentText().compare(table, Qt::CaseInsensitive) == 0)
        readPrefixTable();
}

query::AdvancedQuery *GetNumbers::advancedQuery() const
{
    return m_advancedQuery;
}

void GetNumbers::showPreferences()
{
    if (m_preferences->isHidden())
        ui::centreOn(m_preferences, this);
    m_preferences->show();
    m_preferences->raise();
}

void GetNumbers::compactRepair()
{
    if (!ui::Dialogs::instance().confirm(this,
                                         QStringLiteral("This will close prospectra, and could take several "
                                                        "minutes.  Are you sure you want to continue?")))
        return;
    // The compact program gets the file to itself, and starts the program again when it is done.
    m_controls.data1->closeDatabase();
    m_controls.data2->closeDatabase();
    QProcess::startDetached(QCoreApplication::applicationDirPath() + QStringLiteral("/prospectra-compact"),
                            {QStringLiteral("--restart"), QCoreApplication::applicationFilePath(), masterPath()});
    quit();
}

void GetNumbers::quit()
{
    close();
}

void GetNumbers::closeEvent(QCloseEvent *event)
{
    deleteIcon();
    for (QWidget *window : {static_cast<QWidget *>(m_status), static_cast<QWidget *>(m_welcome),
                            static_cast<QWidget *>(m_help), static_cast<QWidget *>(m_preferences)}) {
        if (window)
            window->hide();
    }
    event->accept();
    if (m_runsUnderWay > 0) {
        // Ending now would leave the run's page wait turning with nothing to wake it. The run ends as
        // after a Stop (its page rolled back, the prefix row's place kept), then the program ends.
        m_closing = true;
        ui::runFlags().stop = true;
        return;
    }
    QCoreApplication::quit();
}

bool GetNumbers::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        if (m_loaded && !ui::runFlags().firstUse)
            firstUseStep();
        ui::setDefaultPointer();
    }
    return QMainWindow::event(event);
}

void GetNumbers::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        followWindowState();
}

void GetNumbers::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    followWindowState();
}

void GetNumbers::followWindowState()
{
    if (!m_loaded)
        return;
    const bool statusInUse = ui::runFlags().statusInUse;
    if (isMinimized()) {
        if (statusInUse && m_status)
            m_status->hide();
        // Hidden only when the tray icon is there to bring it back.
        if (m_tray->shown())
            hide();
    } else {
        if (statusInUse)
            statusWindow()->show();
        if (isHidden())
            show();
    }
    ui::applyAnchors(this, m_anchors);
    rereadListRows();
    guarded([&] { m_controls.grid2->refresh(); });
}

void GetNumbers::rereadListRows()
{
    guarded([&] { m_controls.data1->refresh(); });
    guarded([&] { m_controls.grid1->refresh(); });
}

} // namespace app
