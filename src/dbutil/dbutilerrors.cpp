#include "dbutilerrors.h"

#include <engineerror.h>

namespace dbutil {

QString dbErrorText(const QString &text, const std::exception &error)
{
    const QString gap(5, QLatin1Char(' '));
    // Only the engine's errors are listed by the engine, with their source; anything else has number 0.
    const auto *engine = dynamic_cast<const db::EngineError *>(&error);
    const QString description = engine ? engine->description() : QString::fromUtf8(error.what());
    const int number = engine ? engine->number() : 0;
    QString message = text + QLatin1Char('\n') + gap + description + gap + QString::number(number) + QLatin1Char('\n');
    if (engine)
        message += gap + engine->source() + QLatin1Char('\n');
    return message;
}

} // namespace dbutil
