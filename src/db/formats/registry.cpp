#include "format.h"
#include "textformat.h"
#include "xbaseformat.h"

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
        {"dBase III", XBaseFormat::forType("dBase III")},
        {"dBase IV", XBaseFormat::forType("dBase IV")},
        {"dBase 5.0", XBaseFormat::forType("dBase 5.0")},
        {"FoxPro 2.0", XBaseFormat::forType("FoxPro 2.0")},
        {"FoxPro 2.5", XBaseFormat::forType("FoxPro 2.5")},
        {"FoxPro 2.6", XBaseFormat::forType("FoxPro 2.6")},
        {"FoxPro 3.0", XBaseFormat::forType("FoxPro 3.0")},
    };
    const QString wanted = connectType.trimmed();
    for (const Entry &e : entries) {
        if (wanted.compare(QLatin1String(e.type), Qt::CaseInsensitive) == 0)
            return e.format;
    }
    raise(Err::NoInstallableIsam);
}

} // namespace db::formats
