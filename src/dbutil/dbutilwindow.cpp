/*
 * Builds the utility window and keeps its state: the database handle, its path, display name and
 * password, the catalogue snapshot, and the tree and properties list shown from it. Menus are
 * built from `menuEntries`, and each top-level menu works out its enabling from the window's
 * situation every time it is about to show. Opening or creating a database sets every path label,
 * shows the structure panel and rebuilds the tree. The first path label is what `databaseOpen`
 * reads, so clearing the labels is what closes the database for the menus and panels. `m_busy` is
 * raised while the tree or lists are rebuilt so that tree signals are ignored midway.
 */
#include "dbutilwindow.h"

#include "dbutilerrors.h"
#include "dbutilhelp.h"
#include "dbutilicons.h"
#include "dbutilpaths.h"

#include <dialogs.h>
#include <engine.h>
#include <placement.h>
#include <twips.h>
#include <waitcursor.h>
#include <widgetitems.h>

#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dbutil {

namespace {

// Minimum width of the property name column, in twips. `showProperties` widens column 0 to its
// contents but never below this.
constexpr int PropertyColumnTwips = 1600;

// The fixed client area in twips; the window's height adds the menu bar's size hint to it.
constexpr int ClientWidth = 9075;
constexpr int ClientHeight = 5640;

// The chosen file is still checked by `databasePath`, so a file picked through the second filter
// without the .mdb extension is refused afterwards.
const QString OpenFilter = QStringLiteral("(*.mdb);;(*.*)");

} // namespace

UtilityWindow::UtilityWindow(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDBofDAO"));
    setWindowTitle(QStringLiteral("Prospectra Database Utility"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(ui::twipsSize(ClientWidth, ClientHeight));
    layout->addWidget(client);
    m_c = buildUtilityControls(client);
    buildMenus();
    // The window is fixed to the client's size plus the menu bar, so it cannot be resized.
    setFixedSize(client->width(), client->height() + m_menuBar->sizeHint().height());
    ui::centreOn(this, owner);

    // Load: the properties list as a report of two columns, both lists empty, the background shown.
    m_busy = true;
    QTreeWidget *list = m_c.properties;
    list->header()->resizeSection(0, ui::twipsToPixels(PropertyColumnTwips));
    // Column 1 takes the list's width less 1700 twips.
    list->header()->resizeSection(1, list->width() - ui::twipsToPixels(1700));
    m_c.hierarchy->setContextMenuPolicy(Qt::CustomContextMenu);
    // With no database open yet, `showPanel` puts up the background in place of the structure
    // panel.
    showPanel(m_c.structure);
    m_busy = false;

    connect(m_c.hierarchy, &QTreeWidget::itemClicked, this, &UtilityWindow::nodeClicked);
    connect(m_c.hierarchy, &QTreeWidget::itemDoubleClicked, this, &UtilityWindow::nodeClicked);
    // Expanding or collapsing a node also makes it current and shows its properties, unless a
    // rebuild is under way.
    connect(m_c.hierarchy, &QTreeWidget::itemExpanded, this, &UtilityWindow::nodeExpandedOrCollapsed);
    connect(m_c.hierarchy, &QTreeWidget::itemCollapsed, this, &UtilityWindow::nodeExpandedOrCollapsed);
    // The context menu is a custom request so that `treeMouseUp` decides whether the popup
    // appears.
    connect(m_c.hierarchy, &QWidget::customContextMenuRequested, this, &UtilityWindow::treeMouseUp);
    connect(m_c.properties, &QTreeWidget::itemClicked, this, &UtilityWindow::propertyClicked);
    connect(m_c.hierarchyHeader, &QPushButton::clicked, m_c.hierarchy, qOverload<>(&QWidget::setFocus));
    // The close button empties the window rather than closing it. Exit closes the window, which
    // then deletes itself because of `WA_DeleteOnClose`.
    connect(m_c.close, &QPushButton::clicked, this, &UtilityWindow::clearDatabase);
    connect(m_c.exit, &QPushButton::clicked, this, &QWidget::close);
    connect(m_c.newName, &QLineEdit::textChanged, this, &UtilityWindow::newNameChanged);
    connect(m_c.browseNewName, &QPushButton::clicked, this, &UtilityWindow::browseNewName);
    connect(m_c.createShell, &QPushButton::clicked, this, &UtilityWindow::createShell);
    connect(m_c.cancelShell, &QPushButton::clicked, this, [this] { showPanel(m_c.structure); });
}

UtilityWindow::~UtilityWindow()
{
    releaseDatabases();
}

// Only the entries listed in `Handlers`, plus Exit, get a slot. Each top-level menu's
// `aboutToShow` recomputes its enabling, while the popup is enabled from `treeMouseUp`.
void UtilityWindow::buildMenus()
{
    static const QHash<QString, void (UtilityWindow::*)()> Handlers = {
        {QStringLiteral("mnuDBOpen"), &UtilityWindow::openDatabase},
        {QStringLiteral("mnuDBNew"), &UtilityWindow::newDatabase},
        {QStringLiteral("mnuDBClear"), &UtilityWindow::clearDatabase},
        {QStringLiteral("mnuHelpHelp"), &UtilityWindow::showHelp},
    };
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("mnuPopup"));
    QMenu *menu = nullptr;
    for (const MenuEntry &e : menuEntries()) {
        const QString title = QLatin1String(e.menu);
        // An empty caption switches to the popup, which is never put on the menu bar.
        if (title.isEmpty()) {
            menu = m_popup;
        } else if (!menu || menu->title() != title) {
            menu = m_menuBar->addMenu(title);
            // The object name is "mnu" plus the caption without its ampersand; for example,
            // "De&sign" gives mnuDesign.
            menu->setObjectName(QStringLiteral("mnu") + QString(title).remove(QLatin1Char('&')));
            connect(menu, &QMenu::aboutToShow, this, [this, title] { enableMenu(title); });
        }
        if (!e.caption) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(QLatin1String(e.caption));
        const QString name = QLatin1String(e.name);
        action->setObjectName(name);
        // Entries not yet built start disabled, and `enableMenu` keeps them so.
        action->setEnabled(e.built);
        m_entries.insert(name, action);
        if (const auto handler = Handlers.value(name))
            connect(action, &QAction::triggered, this, handler);
    }
    // Exit is connected separately because `QWidget::close` returns bool and so does not fit the
    // type of `Handlers`.
    connect(m_entries.value(QStringLiteral("mnuDBExit")), &QAction::triggered, this, &QWidget::close);
}

bool UtilityWindow::backgroundShown() const
{
    // `isVisibleTo` answers relative to this window, so the result holds even while the window
    // itself is hidden.
    return m_c.background->isVisibleTo(const_cast<UtilityWindow *>(this));
}

MenuSituation UtilityWindow::situation() const
{
    auto *self = const_cast<UtilityWindow *>(this);
    MenuSituation s;
    s.backgroundUp = backgroundShown();
    // The main panel counts as up while either the background or the structure panel shows, that
    // is, while no task panel is in front.
    s.mainPanelUp = s.backgroundUp || m_c.structure->isVisibleTo(self);
    s.open = databaseOpen();
    const QList<QTreeWidgetItem *> selected = m_c.hierarchy->selectedItems();
    if (!selected.isEmpty()) {
        // A selected node whose key does not parse gets the kind "?". That kind is non-empty, so
        // the Edit menu is still worked out for it.
        const std::optional<NodeKey> key = NodeKey::parse(selected.first()->data(0, ui::ItemKeyRole).toString());
        s.selectedKind = key ? key->kind : QStringLiteral("?");
    }
    return s;
}

void UtilityWindow::enableMenu(const QString &menu)
{
    // The built flags are read again so an unbuilt entry stays disabled whatever `menuEnabling`
    // says. Names missing from the states are not touched.
    QHash<QString, bool> built;
    for (const MenuEntry &e : menuEntries()) {
        if (e.caption)
            built.insert(QLatin1String(e.name), e.built);
    }
    const QHash<QString, bool> states = menuEnabling(menu, situation());
    for (auto it = states.begin(); it != states.end(); ++it) {
        if (QAction *action = m_entries.value(it.key()))
            action->setEnabled(it.value() && built.value(it.key()));
    }
}

bool UtilityWindow::databaseOpen() const
{
    return !m_c.fileSpec[0]->text().isEmpty();
}

// The background is hidden first, then only the given panel among `m_c.panels` is shown. A widget
// not in that list leaves every panel hidden.
void UtilityWindow::showPanel(QWidget *panel)
{
    m_c.background->hide();
    for (QGroupBox *p : m_c.panels)
        p->setVisible(p == panel);
    // Asking for the structure panel without an open database shows the background instead.
    if (panel == m_c.structure && !databaseOpen()) {
        m_c.structure->hide();
        m_c.background->show();
    }
}

void UtilityWindow::dbErrMsgProc(const QString &text, const std::exception &error)
{
    // The pointer is reset before the notice so that the message is not shown under a wait cursor.
    ui::setDefaultPointer();
    ui::Dialogs::instance().notice(this, dbErrorText(text, error));
}

QString UtilityWindow::selectedTable() const
{
    const QTreeWidgetItem *item = m_c.hierarchy->currentItem();
    if (!item)
        return QString();
    const std::optional<NodeKey> key = NodeKey::parse(item->data(0, ui::ItemKeyRole).toString());
    if (!key)
        return QString();
    if (key->kind == QLatin1String("TT"))
        return item->text(0);
    // Field and index nodes take their table from the parent item's text, so they must sit
    // directly under their table node.
    if ((key->kind == QLatin1String("FF") || key->kind == QLatin1String("II")) && item->parent())
        return item->parent()->text(0);
    return QString();
}

void UtilityWindow::openDatabase()
{
    ui::Dialogs &dialogs = ui::Dialogs::instance();
    ui::FileOptions options;
    options.mustExist = true;
    const QString chosen = dialogs.openFile(this, QStringLiteral("Open"), OpenFilter, options);
    if (chosen.isEmpty())
        return;
    const std::optional<QString> path = databasePath(chosen);
    if (!path) {
        dialogs.notice(this, MdbOnly);
        return;
    }
    // The comparison is made against the path label, so with no database open the empty label
    // never matches.
    if (sameFile(*path, m_c.fileSpec[0]->text())) {
        dialogs.notice(this, *path + QStringLiteral(" is currently opened"));
        return;
    }
    if (!isFileThere(*path)) {
        dialogs.notice(this, *path + QStringLiteral(" not found"));
        return;
    }
    QString password;
    // Loops until the open succeeds or ends in a message. The first try uses no password, a bad
    // password asks for another and tries again, and an empty answer gives up.
    for (;;) {
        try {
            ui::WaitCursor wait;
            db::Database opened =
                db::Engine::instance().defaultWorkspace().openDatabase(*path, true, false, QString(), password);
            m_password = password;
            // The password is kept only once the open has succeeded.
            takeDatabase(opened, *path, QFileInfo(*path).fileName());
            // `m_busy` is down by now, so expanding the root also makes it current and shows its
            // properties.
            if (QTreeWidgetItem *root = m_c.hierarchy->topLevelItem(0))
                root->setExpanded(true);
            return;
        } catch (const db::EngineError &e) {
            // A file that is not a database gets the repair hint and no retry.
            if (e.number() == db::Err::NotADatabase) {
                dialogs.notice(this, QStringLiteral("Errors manifested in file.  Try to run Repair"));
                return;
            }
            if (e.number() != db::Err::BadPassword) {
                dbErrMsgProc(QStringLiteral("cmdOpen_Click"), e);
                return;
            }
        } catch (const std::exception &e) {
            dbErrMsgProc(QStringLiteral("cmdOpen_Click"), e);
            return;
        }
        password = dialogs.password(this, QStringLiteral("DB is password-protected.\nEnter a password"));
        if (password.isEmpty())
            return;
    }
}

void UtilityWindow::takeDatabase(const db::Database &database, const QString &path, const QString &displayName)
{
    m_database = database;
    m_databasePath = path;
    m_displayName = displayName;
    for (QLabel *label : m_c.fileSpec)
        label->setText(path);
    showPanel(m_c.structure);
    buildHierarchy();
}

void UtilityWindow::clearDatabase()
{
    // Clearing the path labels first makes `databaseOpen` false for the `showPanel` call at the
    // end, so the background comes up.
    for (QLabel *label : m_c.fileSpec)
        label->clear();
    releaseDatabases();
    m_databasePath.clear();
    m_displayName.clear();
    m_password.clear();
    // The snapshot is reset so nothing of the closed catalogue is left for later property lookups.
    m_snapshot = CatalogueSnapshot();
    m_busy = true;
    m_c.hierarchy->clear();
    m_c.properties->clear();
    m_c.sql->hide();
    m_busy = false;
    showPanel(m_c.structure);
}

void UtilityWindow::releaseDatabases()
{
    // Close failures are swallowed so the engine cannot stop a clear or a window close, and the
    // handle is replaced either way.
    try {
        if (m_database.isOpen())
            m_database.close();
    } catch (const std::exception &) {
    }
    m_database = db::Database();
}

void UtilityWindow::showHelp()
{
    ui::Dialogs::instance().notice(this, helpText());
}

void UtilityWindow::closeEvent(QCloseEvent *event)
{
    releaseDatabases();
    event->accept();
}

// Rebuilds the tree in one pass: each node is hung under the item already made for its
// `parentKey`. A node whose parent has not come earlier in the list becomes a top-level item.
void UtilityWindow::buildHierarchy()
{
    ui::WaitCursor wait;
    m_busy = true;
    QTreeWidget *tree = m_c.hierarchy;
    tree->clear();
    m_c.properties->clear();
    m_c.sql->hide();
    QList<HierarchyNode> nodes;
    try {
        // `m_snapshot` goes to the builder, and `showProperties` reads from it later.
        nodes = dbutil::buildHierarchy(m_database, m_displayName, m_snapshot);
    } catch (const std::exception &) {
        // A build that fails keeps what it made, without a message.
    }
    QHash<QString, QTreeWidgetItem *> items;
    items.reserve(nodes.size());
    QList<QTreeWidgetItem *> topLevel;
    for (const HierarchyNode &node : nodes) {
        QTreeWidgetItem *parent = items.value(node.parentKey);
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem;
        if (!parent)
            topLevel << item;
        item->setText(0, node.text);
        item->setIcon(0, utilityIcon(node.image));
        item->setData(0, ui::ItemKeyRole, node.key);
        item->setData(0, ItemTagRole, node.tag);
        items.insert(node.key, item);
    }
    // Items are added in one batch once the children are attached, and the first top-level item
    // becomes current.
    tree->addTopLevelItems(topLevel);
    if (!topLevel.isEmpty())
        tree->setCurrentItem(topLevel.first());
    m_busy = false;
}

// Shows the current node's properties. The SQL box is hidden first and shown again only when the
// result carries SQL text.
void UtilityWindow::showProperties()
{
    QTreeWidget *list = m_c.properties;
    list->clear();
    m_c.sql->hide();
    const QTreeWidgetItem *item = m_c.hierarchy->currentItem();
    if (!item)
        return;
    try {
        ui::WaitCursor wait;
        const Properties shown = dbutil::showProperties(m_snapshot, item->data(0, ui::ItemKeyRole).toString(),
                                                        m_database, m_displayName);
        const QIcon icon = utilityIcon(QStringLiteral("imgProp"));
        QList<QTreeWidgetItem *> rows;
        for (const PropertyRow &row : shown.rows) {
            auto *r = new QTreeWidgetItem(QStringList{row.property, row.value});
            // Only rows flagged with an icon get the imgProp image.
            if (row.icon)
                r->setIcon(0, icon);
            rows << r;
        }
        list->addTopLevelItems(rows);
        // The icons take room the designed width left out: a property's name is never cut short.
        list->resizeColumnToContents(0);
        if (list->columnWidth(0) < ui::twipsToPixels(PropertyColumnTwips))
            list->setColumnWidth(0, ui::twipsToPixels(PropertyColumnTwips));
        if (shown.sql) {
            m_c.sql->setPlainText(*shown.sql);
            m_c.sql->show();
        }
    } catch (const std::exception &e) {
        dbErrMsgProc(QStringLiteral("ShowProperties"), e);
    }
}

void UtilityWindow::nodeClicked()
{
    // Clicks are ignored during a rebuild, on an empty tree, or with no current item.
    if (m_busy || m_c.hierarchy->topLevelItemCount() == 0 || !m_c.hierarchy->currentItem())
        return;
    showProperties();
}

void UtilityWindow::nodeExpandedOrCollapsed(QTreeWidgetItem *item)
{
    if (m_busy)
        return;
    m_c.hierarchy->setCurrentItem(item);
    nodeClicked();
}

void UtilityWindow::treeMouseUp(const QPoint &position)
{
    // The popup appears only over the structure panel with a node selected. Its entries are first
    // enabled under the popup's empty menu name.
    if (!m_c.structure->isVisible() || m_c.hierarchy->selectedItems().isEmpty())
        return;
    enableMenu(QString());
    m_popup->popup(m_c.hierarchy->viewport()->mapToGlobal(position));
}

void UtilityWindow::propertyClicked(QTreeWidgetItem *item)
{
    // Clicking a property shows the text of its value column in a notice.
    if (item)
        ui::Dialogs::instance().notice(this, item->text(1));
}

} // namespace dbutil
