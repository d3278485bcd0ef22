// The new database shell panel (fraNewDBShell) of the utility window.
#include "dbutilpaths.h"
#include "dbutilwindow.h"

#include <dialogs.h>
#include <engine.h>
#include <waitcursor.h>

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dbutil {

// Both fields are emptied before the panel shows. `newNameChanged` is called directly because
// clearing an already empty field emits no `textChanged`, which would leave the create button in
// its old state.
void UtilityWindow::newDatabase()
{
    m_c.newName->clear();
    m_c.newPassword->clear();
    newNameChanged();
    showPanel(m_c.newShell);
    m_c.newName->setFocus();
}

void UtilityWindow::newNameChanged()
{
    m_c.createShell->setEnabled(!m_c.newName->text().isEmpty());
}

// The open-file dialog is used with `mustExist` off so that a name that does not exist yet can be
// picked. Picking the open database's own file is refused.
void UtilityWindow::browseNewName()
{
    ui::FileOptions options;
    options.mustExist = false;
    const QString path = ui::Dialogs::instance().openFile(this, QStringLiteral("Create New Database Shell"),
                                                          QStringLiteral("mdb (*.mdb)"), options);
    if (path.isEmpty())
        return;
    if (sameFile(path, m_databasePath)) {
        ui::Dialogs::instance().notice(this, path + QStringLiteral(" is currently opened"));
        return;
    }
    m_c.newName->setText(path);
}

void UtilityWindow::createShell()
{
    ui::Dialogs &dialogs = ui::Dialogs::instance();
    const QString name = m_c.newName->text().trimmed();
    if (name.isEmpty()) {
        dialogs.notice(this, QStringLiteral("Database name not entered yet"));
        return;
    }
    // `databasePath` appends .MDB to a name without a dot, so "sales" becomes "sales.MDB", and it
    // refuses any other extension.
    const std::optional<QString> path = databasePath(name);
    if (!path) {
        dialogs.notice(this, MdbOnly);
        return;
    }
    if (databaseOpen() && sameFile(*path, m_databasePath)) {
        dialogs.notice(this, *path + QStringLiteral(" is currently opened"));
        return;
    }
    db::Workspace workspace = db::Engine::instance().defaultWorkspace();
    try {
        // An existing file is removed only after the user confirms. `removeDatabaseFile` throws
        // while the file is still held, and the catch below reports it.
        if (isFileThere(*path)) {
            if (!dialogs.confirm(this, QStringLiteral("File of same name already exists, delete it?")))
                return;
            removeDatabaseFile(workspace, *path);
        }
        const QString password = m_c.newPassword->text().trimmed();
        ui::WaitCursor wait;
        // The handle from creation is closed at once and the file opened again with the password.
        // The members change only after both steps succeed.
        workspace.createDatabase(*path, db::GeneralLocale, password).close();
        const db::Database made = workspace.openDatabase(*path, true, false, QString(), password);
        m_password = password;
        m_database = made;
    } catch (const std::exception &e) {
        dbErrMsgProc(QStringLiteral("cmdCreateDB_Click"), e);
        return;
    }
    m_databasePath = *path;
    m_displayName = QFileInfo(*path).fileName();
    for (QLabel *label : m_c.fileSpec)
        label->setText(*path);
    dialogs.notice(this, QStringLiteral("New database shell created, you may proceed to add table(s)"));
    showPanel(m_c.structure);
    buildHierarchy();
}

} // namespace dbutil
