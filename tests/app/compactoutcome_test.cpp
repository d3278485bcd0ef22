// The outcome of a compact-and-repair as it travels on the program's command line.
#include "compactoutcome.h"

#include <gtest/gtest.h>

using compact::CompactOutcome;

TEST(CompactOutcome, TravelsAsArgumentsAndIsToldPlainly)
{
    const struct {
        CompactOutcome outcome;
        QStringList arguments;
        QString message;
    } cases[] = {
        {CompactOutcome::done(2'097'152, 1'049'000), {"--compacted", "2097152", "1049000"},
         "Compact/Repair finished: the master database was 2,048 KB and is now 1,025 KB."},
        {CompactOutcome::done(0, 0), {"--compacted", "0", "0"},
         "Compact/Repair finished: the master database was 0 KB and is now 0 KB."},
        {CompactOutcome::failed(3045, "Couldn't use 'x.mdb'; file already in use."),
         {"--compact-failed", "3045", "Couldn't use 'x.mdb'; file already in use."},
         "Compact/Repair failed; the master database was left as it was.  Error 3045: Couldn't use 'x.mdb'; "
         "file already in use."},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.outcome.arguments(), c.arguments);
        EXPECT_EQ(c.outcome.message(), c.message);
        const QStringList command = QStringList{"autostart"} + c.arguments + QStringList{"--script", "-"};
        CompactOutcome parsed;
        EXPECT_EQ(CompactOutcome::parse(command, 1, &parsed), 3);
        EXPECT_EQ(parsed, c.outcome);
        EXPECT_EQ(CompactOutcome::parse(command, 0, &parsed), 0) << "no outcome starts at autostart";
    }
}

TEST(CompactOutcome, MalformedArgumentsAreRefused)
{
    const QStringList cases[] = {
        {"--compacted"},
        {"--compacted", "100"},
        {"--compacted", "many", "100"},
        {"--compacted", "100", "-1"},
        {"--compact-failed", "3045"},
        {"--compact-failed", "bad", "text"},
    };
    for (const QStringList &args : cases) {
        CompactOutcome parsed = CompactOutcome::done(1, 1);
        EXPECT_EQ(CompactOutcome::parse(args, 0, &parsed), -1) << args.join(' ').toStdString();
        EXPECT_EQ(parsed, CompactOutcome::done(1, 1)) << "left alone";
    }
}
