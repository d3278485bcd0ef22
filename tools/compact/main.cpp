// prospectra-compact [MASTER.mdb]: checks a database file and compacts it in place. Without an argument
// it works on the program folder's master database. Prints one line saying how it went; exit code 0 when
// the file was compacted, 1 when it was left as it was.

#include "compact.h"
#include "engineerror.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// The program folder: $PROSPECTRA_HOME, else $XDG_DATA_HOME/prospectra, else ~/.local/share/prospectra.
QString programFolder()
{
    const QString home = qEnvironmentVariable("PROSPECTRA_HOME");
    if (!home.isEmpty())
        return home;
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(data).filePath(QStringLiteral("prospectra"));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: prospectra-compact [MASTER.mdb]\n");
        return 1;
    }
    const QString path = argc == 2 ? QFile::decodeName(argv[1])
                                   : QDir(programFolder()).filePath(QStringLiteral("masterlist.mdb"));
    const qint64 before = QFileInfo(path).size();
    try {
        db::compactDatabase(path);
    } catch (const db::EngineError &e) {
        std::printf("Not compacted: Error %d: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    std::printf("Compacted %s: %lld KB before, %lld KB after.\n", qPrintable(QDir::toNativeSeparators(path)),
                before / 1024, QFileInfo(path).size() / 1024);
    return 0;
}
