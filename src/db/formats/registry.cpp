#include "format.h"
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
    static const Entry entries[] = {
        {"Text", text},
    };
    const QString wanted = connectType.trimmed();
    for (const Entry &e : entries) {
        if (wanted.compare(QLatin1String(e.type), Qt::CaseInsensitive) == 0)
            return e.format;
    }
    raise(Err::NoInstallableIsam);
}

} // namespace db::formats
