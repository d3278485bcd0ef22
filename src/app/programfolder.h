#pragma once

#include <QString>

namespace app {

// The folder the program reads and writes its files in (settings, master database, spool file, help).
class ProgramFolder
{
public:
    ProgramFolder() = default;
    explicit ProgramFolder(QString path) : m_path(std::move(path)) {}

    // $PROSPECTRA_HOME, else $XDG_DATA_HOME/prospectra, else ~/.local/share/prospectra.
    static ProgramFolder locate();
    // The installed templates: $PROSPECTRA_TEMPLATES, else <program dir>/../share/prospectra.
    static QString templatesFolder();

    QString path() const { return m_path; }
    // The folder followed by a separator and the name.
    QString filePath(const QString &name) const;

    // Adds a copy of every template file the folder lacks, creating the folder when it is missing; no
    // existing file is ever overwritten. The copies are made in a folder beside it and moved into place,
    // so a start killed half-way leaves each name either absent or whole, and the next start completes
    // the folder. False when the folder could not be made or a file could not be copied.
    bool seed(const QString &templates) const;

private:
    QString m_path;
};

} // namespace app
