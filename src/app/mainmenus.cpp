// The main window's menus: one table of entries, each opening a command or calling a handler.
#include "getnumbers.h"

#include <QMenu>
#include <QMenuBar>

#include <optional>

namespace app {

namespace {

// One menu item: the title of its menu, its caption, its object name, the command that enables it,
// and the slot it triggers, which may be null when nothing is connected here.
struct MenuEntry {
    const char *menu;
    const char *caption;
    const char *name;
    std::optional<Command> command; // enabled with its command; none for entries always there
    void (GetNumbers::*handler)();
};

} // namespace

void GetNumbers::buildMenus()
{
    static const MenuEntry Entries[] = {
        {"&File", "Import. . .", "mnuImport", Command::Import, &GetNumbers::showImportWizard},
        {"&File", "Export. . .", "mnuExport", Command::Export, &GetNumbers::showExportWizard},
        {"&File", "Preferences", "mnuPreferences", std::nullopt, &GetNumbers::showPreferences},
        {"&File", "Quit", "mnuQuit", std::nullopt, &GetNumbers::quit},
        {"&Edit", "Simple Query. . .", "mnuSimpleQuery", Command::SimpleQuery, &GetNumbers::showSimpleQuery},
        {"&Edit", "Advanced Query. . .", "mnuAdvancedQuery", Command::AdvancedQuery,
         &GetNumbers::showAdvancedQuery},
        {"&Edit", "Prefix List. . .", "mnuPrefixList", Command::PrefixEditor, &GetNumbers::showPrefixEditor},
        {"&Edit", "Database. . .", "mnuDatabase", Command::DatabaseUtility, &GetNumbers::showDatabaseUtility},
        {"&Tools", "Compact/Repair Database", "mnuCompact", std::nullopt, &GetNumbers::compactRepair},
        {"&Tools", "Dupe Finder", "mnuDupeFinder", Command::DupeFinder, &GetNumbers::showDupeFinder},
        {"&Tools", "Find Unmatch", "mnuFindUnmatch", Command::FindUnmatch,
         &GetNumbers::showFindUnmatched},
        {"&Action", "Retrieve", "mnuRetrieve", Command::Retrieve, &GetNumbers::retrieveClicked},
        {"&Action", "Geocode", "mnuGeocode", Command::Geocode, &GetNumbers::geocodeClicked},
        {"&Action", "Update", "mnuUpdate", Command::Update, nullptr},
        {"&Help", "Help", "mnuHelp", std::nullopt, &GetNumbers::showHelp},
        {"&Help", "About", "mnuAbout", std::nullopt, &GetNumbers::firstUseStep},
    };

    QMenu *menu = nullptr;
    for (const MenuEntry &entry : Entries) {
        const QString title = QLatin1String(entry.menu);
        if (!menu || menu->title() != title) {
            menu = menuBar()->addMenu(title);
            // The menu's object name is "mnu" plus the title without its accelerator mark, so
            // "&File" gives "mnuFile".
            menu->setObjectName(QStringLiteral("mnu") + QString(title).remove(QLatin1Char('&')));
        }
        QAction *action = menu->addAction(QLatin1String(entry.caption));
        action->setObjectName(QLatin1String(entry.name));
        // Only entries that carry a command are registered with m_commands.
        if (entry.command)
            m_commands.add(*entry.command, action);
        // The Update entry has a null handler, so its triggered signal is not connected here.
        if (entry.handler)
            connect(action, &QAction::triggered, this, entry.handler);
    }
}

} // namespace app
