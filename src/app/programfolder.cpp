#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace app {

ProgramFolder ProgramFolder::locate()
{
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
    QDir folder(m_path);
    if (folder.exists() && !folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        return true;
    if (!folder.mkpath(QStringLiteral(".")))
        return false;
    const QDir source(templates);
    if (!source.exists())
        return false;
    bool ok = true;
    QDirIterator it(templates, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = filePath(source.relativeFilePath(from));
        if (QFileInfo::exists(to))
            continue;
        folder.mkpath(QFileInfo(to).absolutePath());
        if (!QFile::copy(from, to)) {
            ok = false;
            continue;
        }
        // Installed templates may be read-only; the program writes to its copies.
        QFile::setPermissions(to, QFile::permissions(to) | QFile::ReadOwner | QFile::WriteOwner);
    }
    return ok;
}

} // namespace app
