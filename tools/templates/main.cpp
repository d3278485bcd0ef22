// Writes the program folder's templates: the master database with its reference tables filled, the
// label stock database and the label sheet pictures. Each database is made under a temporary name and
// takes its own name only when it is complete.

#include "csvload.h"
#include "engineerror.h"
#include "labelpicture.h"
#include "labelstock.h"
#include "masterlayout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <functional>

namespace {

void removeDatabaseFile(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// Makes the file through make() under a temporary name, then puts it in place of any older one.
void replaceWith(const QString &path, const std::function<void(const QString &)> &make)
{
    const QString temp = path + QStringLiteral(".new");
    removeDatabaseFile(temp);
    try {
        make(temp);
    } catch (...) {
        removeDatabaseFile(temp);
        throw;
    }
    removeDatabaseFile(path);
    if (!QFile::rename(temp, path))
        db::raise(db::Err::DiskIO, path);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: prospectra-templates OUTDIR CODES.csv USA.csv\n");
        return 2;
    }
    const QString folder = QFile::decodeName(argv[1]);
    const QString codes = QFile::decodeName(argv[2]);
    const QString usa = QFile::decodeName(argv[3]);
    try {
        if (!QDir().mkpath(folder))
            db::raise(db::Err::InvalidPath, folder);
        const QDir out(folder);
        QElapsedTimer timer;
        timer.start();
        qint64 codeRows = 0;
        qint64 zipRows = 0;
        replaceWith(out.filePath(QStringLiteral("masterlist.mdb")), [&](const QString &path) {
            schema::createMasterDatabase(path).close();
            codeRows = schema::loadCsv(path, schema::CodesTable, codes);
            zipRows = schema::loadCsv(path, schema::UsaTable, usa);
        });
        replaceWith(out.filePath(QStringLiteral("labels.mdb")), &schema::createLabelDatabase);
        const QStringList pictures = schema::writeLabelPictures(schema::labelStocks(), folder);
        std::printf("prospectra-templates: masterlist.mdb (Codes %lld rows, USA %lld rows), labels.mdb (%lld "
                    "label sheets), %lld pictures in %.1f s\n",
                    codeRows, zipRows, qint64(schema::labelStocks().size()), qint64(pictures.size()),
                    timer.elapsed() / 1000.0);
    } catch (const db::EngineError &e) {
        std::fprintf(stderr, "prospectra-templates: Error %d: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    return 0;
}
