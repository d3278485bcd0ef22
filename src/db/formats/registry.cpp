#include "format.h"
#include "paradoxformat.h"
#include "textformat.h"

#include "engineerror.h"

namespace db::formats {

const Format &formatFor(const QString &connectType)
{
    struct Entry {
        const char *type;
        const Format &format;
    };
    static const TextFormat text;
    static const ParadoxFormat paradox3(ParadoxVersion::V3), paradox4(ParadoxVersion::V4),
        paradox5(ParadoxVersion::V5);
    static const Entry entries[] = {
        {"Text", text},
        {"Paradox 3.x", paradox3},
        {"Paradox 4.x", paradox4},
        {"Paradox 5.x", paradox5},
    };
    const QString wanted = connectType.trimmed();
    for (const Entry &e : entries) {
        if (wanted.compare(QLatin1String(e.type), Qt::CaseInsensitive) == 0)
            return e.format;
    }
    raise(Err::NoInstallableIsam);
}

} // namespace db::formats
