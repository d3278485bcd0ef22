#include "compactoutcome.h"

#include <QLocale>

namespace compact {

namespace {

const QString CompactedOption = QStringLiteral("--compacted");
const QString FailedOption = QStringLiteral("--compact-failed");

QString kilobytes(qint64 bytes)
{
    return QLocale(QLocale::English).toString((bytes + 1023) / 1024) + QStringLiteral(" KB");
}

} // namespace

CompactOutcome CompactOutcome::done(qint64 before, qint64 after)
{
    CompactOutcome outcome;
    outcome.compacted = true;
    outcome.bytesBefore = before;
    outcome.bytesAfter = after;
    return outcome;
}

CompactOutcome CompactOutcome::failed(int number, const QString &description)
{
    CompactOutcome outcome;
    outcome.errorNumber = number;
    outcome.errorDescription = description;
    return outcome;
}

QStringList CompactOutcome::arguments() const
{
    if (compacted)
        return {CompactedOption, QString::number(bytesBefore), QString::number(bytesAfter)};
    return {FailedOption, QString::number(errorNumber), errorDescription};
}

QString CompactOutcome::message() const
{
    if (compacted)
        return QStringLiteral("Compact/Repair finished: the master database was %1 and is now %2.")
            .arg(kilobytes(bytesBefore), kilobytes(bytesAfter));
    return QStringLiteral("Compact/Repair failed; the master database was left as it was.  Error %1: %2")
        .arg(errorNumber)
        .arg(errorDescription);
}

int CompactOutcome::parse(const QStringList &args, qsizetype index, CompactOutcome *outcome)
{
    const QString option = args.value(index);
    if (option != CompactedOption && option != FailedOption)
        return 0;
    if (index + 2 >= args.size())
        return -1;
    bool firstOk = false;
    bool secondOk = true;
    CompactOutcome parsed;
    if (option == CompactedOption) {
        const qint64 before = args[index + 1].toLongLong(&firstOk);
        const qint64 after = args[index + 2].toLongLong(&secondOk);
        parsed = done(before, after);
        secondOk = secondOk && before >= 0 && after >= 0;
    } else {
        parsed = failed(args[index + 1].toInt(&firstOk), args[index + 2]);
    }
    if (!firstOk || !secondOk)
        return -1;
    *outcome = parsed;
    return 3;
}

} // namespace compact
