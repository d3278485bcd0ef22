#include "biffformat.h"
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
        {"Excel 3.0", excelFormat(biff::Version::Biff3)},
        {"Excel 4.0", excelFormat(biff::Version::Biff4)},
        {"Excel 5.0", excelFormat(biff::Version::Biff5)},
        {"Excel 8.0", excelFormat(biff::Version::Biff8)},
    };
    const QString wanted = connectType.trimmed();
    for (const Entry &e : entries) {
        if (wanted.compare(QLatin1String(e.type), Qt::CaseInsensitive) == 0)
            return e.format;
    }
    raise(Err::NoInstallableIsam);
}

} // namespace db::formats
