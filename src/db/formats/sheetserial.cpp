#include "sheetserial.h"

namespace db::formats {

std::optional<double> sheetSerial(const QDateTime &when)
{
    const QDate date = when.date();
    if (!date.isValid() || date < QDate(1900, 1, 1))
        return std::nullopt;
    qint64 days = QDate(1899, 12, 30).daysTo(date);
    if (date < QDate(1900, 3, 1))
        --days; // before the phantom day, serials run one behind
    const double fraction = when.time().msecsSinceStartOfDay() / 86400000.0;
    return double(days) + fraction;
}

} // namespace db::formats
