#include "printsettings.h"

#include <algorithm>

namespace print {

namespace {

constexpr int DraftResolution = 150;
constexpr int DefaultBodySize = 10;
// The paper list's last standard entry; the one after it is "User Defined".
constexpr int LastStandardPaper = 40;

} // namespace

int resolutionFor(int printQuality)
{
    return DraftResolution << (std::clamp(printQuality, 1, 4) - 1);
}

QPageSize pageSizeFor(int paperSize)
{
    if (paperSize < 0 || paperSize > LastStandardPaper)
        return QPageSize(QPageSize::Letter);
    return QPageSize(QPageSize::id(paperSize + 1));
}

int bodyFontSize(const PrintSettings &settings)
{
    return settings.fontSize > 0 ? settings.fontSize : DefaultBodySize;
}

} // namespace print
