#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace compact {

// How a compact-and-repair went, handed by the compact program to the program it starts again, as
// arguments of its command line: "--compacted BYTES_BEFORE BYTES_AFTER" or
// "--compact-failed ERROR_NUMBER DESCRIPTION".
struct CompactOutcome {
    bool compacted = false;
    qint64 bytesBefore = 0;
    qint64 bytesAfter = 0;
    int errorNumber = 0;
    QString errorDescription;

    static CompactOutcome done(qint64 before, qint64 after);
    static CompactOutcome failed(int number, const QString &description);

    QStringList arguments() const;
    // What the program tells the user.
    QString message() const;

    // An outcome starting at args[index]: the number of arguments it takes, 0 when none starts there
    // (the outcome is left alone), -1 when one starts there but is malformed.
    static int parse(const QStringList &args, qsizetype index, CompactOutcome *outcome);

    bool operator==(const CompactOutcome &) const = default;
};

} // namespace compact
