/*
 * Finds the program's data folder and its template folder from environment variables, and fills
 * the data folder with any template files it lacks. seed first lists the missing files and copies
 * them into a hidden staging folder beside the data folder. If the data folder does not exist yet,
 * the whole staging folder is renamed into place; otherwise the staged files are moved in one at a
 * time.
 */
#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace app {

ProgramFolder ProgramFolder::locate()
{
    // An empty variable counts as unset.
    const QString home = qEnvironmentVariable("PROSPECTRA_HOME");
    if (!home.isEmpty())
        return ProgramFolder(QDir::cleanPath(home));
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return ProgramFolder(QDir::cleanPath(data + QStringLiteral("/prospectra")));
}

QString ProgramFolder::templatesFolder()
{
    const QString templates = qEnvironmentVariable("PROSPECTRA_TEMPLATES");
    if (!templates.isEmpty())
        return QDir::cleanPath(templates);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/prospectra"));
}

QString ProgramFolder::filePath(const QString &name) const
{
    return m_path + QLatin1Char('/') + name;
}

bool ProgramFolder::seed(const QString &templates) const
{
    // Absolute, so the names found in it are relative to it (a relative folder gives them as they are).
    const QDir source(QFileInfo(templates).absoluteFilePath());
    // With no templates, the folder is still created, but the result is false.
    if (!source.exists()) {
        QDir().mkpath(m_path);
        return false;
    }
    QStringList missing;
    QDirIterator it(source.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = source.relativeFilePath(it.next());
        if (!QFileInfo::exists(filePath(relative)))
            missing << relative;
    }
    // When nothing is missing, the result is true and nothing is created.
    if (missing.isEmpty())
        return true;

    const QFileInfo folderInfo(m_path);
    if (!QDir().mkpath(folderInfo.absolutePath()))
        return false;
    // The staging folder sits in the same parent as the data folder, so the later renames stay
    // within one directory tree.
    QTemporaryDir staging(folderInfo.absolutePath() + QStringLiteral("/.") + folderInfo.fileName() +
                          QStringLiteral(".seeding-XXXXXX"));
    if (!staging.isValid())
        return false;
    bool ok = true;
    QStringList staged;
    for (const QString &relative : missing) {
        const QString to = staging.filePath(relative);
        QDir().mkpath(QFileInfo(to).absolutePath());
        // A failed copy makes the result false, but the remaining files are still copied.
        if (!QFile::copy(source.filePath(relative), to)) {
            ok = false;
            continue;
        }
        // Installed templates may be read-only; the program writes to its copies.
        QFile::setPermissions(to, QFile::permissions(to) | QFile::ReadOwner | QFile::WriteOwner);
        staged << relative;
    }

    // A new folder appears in one step, whole.
    if (!QFileInfo::exists(m_path) && QDir().rename(staging.path(), m_path)) {
        // The staging folder has become the data folder, so it must not be deleted.
        staging.setAutoRemove(false);
        return ok;
    }
    // Either the folder already existed or the rename failed. The staged files are moved one at a
    // time, and the staging folder, with anything left in it, is removed when it goes out of
    // scope.
    if (!QDir().mkpath(m_path))
        return false;
    for (const QString &relative : staged) {
        const QString to = filePath(relative);
        QDir().mkpath(QFileInfo(to).absolutePath());
        // A rename never replaces a file that appeared meanwhile.
        if (!QFile::rename(staging.filePath(relative), to) && !QFileInfo::exists(to))
            ok = false;
    }
    return ok;
}

} // namespace app
