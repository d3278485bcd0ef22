/*
 * Resolves the directory and geocoder addresses in three steps: the services file first, then the
 * environment, then the builtin default. Each step runs over a table of member pointers.
 */
#include "serviceaddresses.h"

#include <QFile>

namespace app {

namespace {

struct Setting {
    const char *key;
    const char *environment;
    QString ServiceAddresses::*field;
};

// Adding a setting takes one row here plus its field.
const Setting Settings[] = {
    {"directory", "PROSPECTRA_DIRECTORY_URL", &ServiceAddresses::directory},
    {"geocoder", "PROSPECTRA_GEOCODER_URL", &ServiceAddresses::geocoder},
};

} // namespace

ServiceAddresses readServiceAddresses(const QString &path)
{
    ServiceAddresses addresses;
    QFile file(path);
    // A settings file is a few short lines; a larger one is read only so far.
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QStringList lines = QString::fromUtf8(file.read(64 * 1024)).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            // Splits at the first '=', so a value may itself contain '=', as in
            // "directory=...?fid=p".
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals < 0)
                continue;
            const QString key = line.left(equals).trimmed();
            for (const Setting &setting : Settings) {
                // A later line for the same key replaces an earlier one.
                if (key.compare(QLatin1String(setting.key), Qt::CaseInsensitive) == 0)
                    addresses.*setting.field = line.mid(equals + 1).trimmed();
            }
        }
    }
    for (const Setting &setting : Settings) {
        const QString overridden = qEnvironmentVariable(setting.environment).trimmed();
        if (!overridden.isEmpty())
            addresses.*setting.field = overridden;
        // This is also reached when the file gave an empty value and no variable is set.
        if ((addresses.*setting.field).isEmpty())
            addresses.*setting.field = BuiltinService;
    }
    return addresses;
}

} // namespace app
