#pragma once

#include <anchoring.h>

#include "builtinsite.h"
#include "commands.h"
#include "maincontrols.h"
#include "programfolder.h"
#include "sessionfile.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QTimer;

namespace retrieval {
class HttpTransfer;
class PageFetcher;
class RetrievalRun;
struct TransferDisplay;
} // namespace retrieval

namespace geocode {
class GeocodeRun;
}

namespace prefix {
class PrefixEditor;
}

namespace query {
class AdvancedQuery;
class DupeFinder;
class FindUnmatched;
class SimpleQuery;
}

namespace print {
class LabelWorkspace;
class PrintWindow;
struct PrintSettings;
}

namespace transfer {
class ExportWizard;
class ImportWizard;
class TextImportWizard;
}

namespace dbutil {
class UtilityWindow;
}

namespace app {

class HelpWindow;
class MainRunHost;
class PreferencesDialog;
class StatusWindow;
class TrayIcon;
class WelcomeWindow;

// The main window: the list and prefix list tables, the controls of a retrieval, and every command.
class GetNumbers : public QMainWindow
{
    Q_OBJECT
    // The last outcome of the column check: true when the retrieval commands may be used.
    Q_PROPERTY(bool retrievalReady READ retrievalReady NOTIFY retrievalReadyChanged)
public:
    static const QString MasterName;

    explicit GetNumbers(ProgramFolder folder, bool autostart = false);
    ~GetNumbers() override;

    // The load steps. False when the master database cannot be opened: the engine's error has been
    // shown and the program must end.
    bool load();

    const ProgramFolder &folder() const { return m_folder; }
    QString masterPath() const;
    const MainControls &controls() const { return m_controls; }
    bool retrievalReady() const { return m_retrievalReady; }

    // The status window, created hidden when there is none (it is deleted when closed).
    StatusWindow *statusWindow();
    PreferencesDialog *preferences() const { return m_preferences; }
    // The welcome window, created hidden when there is none.
    WelcomeWindow *welcomeWindow();
    // Help > Help: shows the help window, created when there is none.
    void showHelp();
    HelpWindow *helpWindow() const;

    // The column check (check_fields): enables or disables the retrieval commands and returns true when
    // they were disabled.
    bool checkFields();
    void setBusyMarkVisible(bool visible);

    // The tray icon (CreateIcon / DeleteIcon) and its mouse messages: 513 left press, 515 double-click.
    void createIcon();
    void deleteIcon();
    void trayMessage(int number);

    // Adds the tray icon, resets the run flags and shows the welcome window when it asks to be.
    void firstUseStep();

    // The one page fetcher of the runs, over the transfer control Inet1 and the spool file.
    retrieval::PageFetcher &pageFetcher() const { return *m_fetcher; }
    // The geocoding service's address (scheme, host and port), read at load.
    QString geocoderUrl() const { return m_geocoderUrl; }
    // The sample site started for "builtin" addresses.
    const BuiltinSite &builtinSite() const { return m_site; }
    // The Geocode command, also started by a finished retrieval run when "Auto Geocode" is ticked.
    void startGeocoding();
    // True once the window was closed while a run went on: the program ends when the run has.
    bool closing() const { return m_closing; }
    // Text1: what the run does (a later transfer state replaces it).
    void setTransferText(const QString &text);

    // "Edit Prefix List" and Edit > "Prefix List. . .": the prefix list editor, raised when open.
    void showPrefixEditor();
    // Edit > "Simple Query. . .": the simple query window, raised when open.
    void showSimpleQuery();
    // Edit > "Advanced Query. . .": the query designer, raised when open.
    void showAdvancedQuery();
    // Tools > "Dupe Finder" and "Find Unmatch": the two query wizards, raised when open.
    void showDupeFinder();
    void showFindUnmatched();
    // "Export" and File > "Export. . .": the export wizard at its first step.
    void showExportWizard();
    // "Import" and File > "Import. . .": the import data wizard on its welcome page.
    void showImportWizard();
    // The text import wizard, which the import data wizard hands delimited text to.
    void showTextImportWizard();
    // Edit > "Database. . .": the database utility, raised when open; the grids let go of the master
    // database while it opens and take it up again at once.
    void showDatabaseUtility();
    dbutil::UtilityWindow *databaseUtility() const;
    // "Print": the print window, raised when open.
    void showPrintWindow();
    print::PrintWindow *printWindow() const;
    // The print window's "Print Labels or Form letters": the label design workspace for the source.
    void showLabelWorkspace(const QString &labelSource);
    print::LabelWorkspace *labelWorkspace() const;
    // The preferences' printing settings and the program-wide print offsets, as they stand now.
    print::PrintSettings printSettings() const;
    prefix::PrefixEditor *prefixEditor() const;
    query::SimpleQuery *simpleQuery() const;
    query::AdvancedQuery *advancedQuery() const;

signals:
    void retrievalReadyChanged(bool ready);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // After an import: the table lists refilled, a shown table read again.
    void tableImported(const QString &table);
    void buildMenus();
    void connectControls();

    void pickListTable(int index);
    void pickPrefixTable(int index);
    // Re-reads the prefix list table shown in the lower grid, with its count.
    void readPrefixTable();
    void refreshListTable();
    // Reads the list view's rows again (Data1 and its grid), leaving the count label alone.
    void rereadListRows();
    void showListTable(const QString &name);
    void showListCount();
    void newListTable();
    void refillPickers();
    void clearRunPlace();
    void clearStatusLines();
    void busyMarkClicked();
    void statusAreaClicked();
    void showStatusWindow();
    void retrieveClicked();
    // Runs a retrieval or geocoding run to its end, keeping count of the runs under way for closing.
    void runToEnd(const std::function<void()> &run);
    void geocodeClicked();
    void showPreferences();
    void compactRepair();
    void quit();
    void followWindowState();
    // Keeps session.ini up to date with the tables shown, the mode, Auto Geocode and the help size.
    void rememberSessionOnChange();
    void rememberSession();
    void readServices();
    void showTransferState(const retrieval::TransferDisplay &display);

    ProgramFolder m_folder;
    bool m_autostart;
    MainControls m_controls;
    CommandControls m_commands;
    ui::AnchorRecord m_anchors;
    bool m_loaded = false;
    Session m_session;
    bool m_retrievalReady = false;
    TrayIcon *m_tray;
    PreferencesDialog *m_preferences;
    QPointer<StatusWindow> m_status;
    QPointer<WelcomeWindow> m_welcome;
    QPointer<HelpWindow> m_help;
    QPointer<prefix::PrefixEditor> m_prefixEditor;
    QPointer<query::SimpleQuery> m_simpleQuery;
    QPointer<query::AdvancedQuery> m_advancedQuery;
    QPointer<query::DupeFinder> m_dupeFinder;
    QPointer<query::FindUnmatched> m_findUnmatched;
    QPointer<transfer::ExportWizard> m_exportWizard;
    QPointer<transfer::ImportWizard> m_importWizard;
    QPointer<transfer::TextImportWizard> m_textImportWizard;
    QPointer<print::PrintWindow> m_printWindow;
    QPointer<dbutil::UtilityWindow> m_utility;
    QPointer<print::LabelWorkspace> m_labelWorkspace;
    BuiltinSite m_site;
    QString m_geocoderUrl;
    retrieval::HttpTransfer *m_transfer;
    QTimer *m_transferTextTimer;
    QString m_transferText;
    retrieval::PageFetcher *m_fetcher;
    std::unique_ptr<MainRunHost> m_runHost;
    std::unique_ptr<retrieval::RetrievalRun> m_retrieval;
    std::unique_ptr<geocode::GeocodeRun> m_geocode;
    int m_runsUnderWay = 0; // a run started inside another's page wait counts too
    bool m_closing = false;
};

} // namespace app
