#include "biffformat.h"
#include "format.h"
#include "htmlformat.h"
#include "lotusformat.h"
#include "paradoxformat.h"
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
    static const LotusFormat wk1(LotusVersion::Wk1), wk3(LotusVersion::Wk3), wk4(LotusVersion::Wk4);
    static const HtmlFormat html;
    static const ParadoxFormat paradox3(ParadoxVersion::V3), paradox4(ParadoxVersion::V4),
        paradox5(ParadoxVersion::V5);
    static const Entry entries[] = {
        {"Text", text},
        {"Lotus WK1", wk1},
        {"Lotus WK3", wk3},
        {"Lotus WK4", wk4},
        {"HTML Export", html},
        {"HTML Import", html},
        {"Excel 3.0", excelFormat(biff::Version::Biff3)},
        {"Excel 4.0", excelFormat(biff::Version::Biff4)},
        {"Excel 5.0", excelFormat(biff::Version::Biff5)},
        {"Excel 8.0", excelFormat(biff::Version::Biff8)},
        {"dBase III", XBaseFormat::forType("dBase III")},
        {"dBase IV", XBaseFormat::forType("dBase IV")},
        {"dBase 5.0", XBaseFormat::forType("dBase 5.0")},
        {"FoxPro 2.0", XBaseFormat::forType("FoxPro 2.0")},
        {"FoxPro 2.5", XBaseFormat::forType("FoxPro 2.5")},
        {"FoxPro 2.6", XBaseFormat::forType("FoxPro 2.6")},
        {"FoxPro 3.0", XBaseFormat::forType("FoxPro 3.0")},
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
