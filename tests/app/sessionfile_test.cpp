// session.ini: what the program remembers between starts, written and read back through the file.
#include "sessionfile.h"
#include "testfiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace app;

TEST(SessionFile, WhatIsWrittenIsReadBack)
{
    QTemporaryDir dir;
    const SessionFile file(dir.filePath(SessionFile::FileName));
    // The new temporary folder has no session file yet, so reading yields a default Session with
    // nothing set.
    EXPECT_EQ(file.read(), Session()) << "no file: nothing remembered";

    Session session;
    // The comma and the apostrophe check that such characters survive a write and a read.
    session.listTable = QStringLiteral("nj 201 [2024], O'Neil");
    session.prefixTable = QStringLiteral("Summary Data");
    session.manual = false;
    session.autoGeocode = true;
    session.helpSize = QSize(640, 480);
    ASSERT_TRUE(file.write(session));
    EXPECT_EQ(file.read(), session);

    // A later write of some values keeps the others.
    Session later;
    later.manual = true;
    ASSERT_TRUE(file.write(later));
    // Only manual changes in the expected session; the tables, autoGeocode and helpSize from the
    // first write stay, because the later Session left them unset.
    session.manual = true;
    EXPECT_EQ(file.read(), session);
}

TEST(SessionFile, ValuesThatCannotBeReadAreAbsent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(SessionFile::FileName);
    writeTestFile(path, "[main]\n"
                        "listTable=\"   \"\n"
                        "prefixTable=mine\n"
                        "mode=sometimes\n"
                        "autoGeocode=yes please\n"
                        "[help]\n"
                        "size=0x400\n");
    // Only prefixTable survives: a blank listTable, an unknown mode, a non-boolean autoGeocode and
    // a size with zero width each read as absent.
    Session expected;
    expected.prefixTable = QStringLiteral("mine");
    EXPECT_EQ(SessionFile(path).read(), expected);

    // Each text lacks a part, has an extra part, or has a negative or non-numeric part; all leave
    // helpSize empty.
    for (const char *size : {"640", "640x", "x480", "-5x480", "wide x tall", "640x480x2"}) {
        writeTestFile(path, QByteArray("[help]\nsize=") + size + "\n");
        EXPECT_FALSE(SessionFile(path).read().helpSize) << size;
    }
    // Blanks around the numbers and the x are accepted, and mode and autoGeocode match without
    // regard to case: AUTO reads as manual false.
    writeTestFile(path, "[help]\nsize=\" 800 x 600 \"\n[main]\nmode=AUTO\nautoGeocode=False\n");
    const Session read = SessionFile(path).read();
    EXPECT_EQ(read.helpSize, QSize(800, 600));
    EXPECT_EQ(read.manual, false);
    EXPECT_EQ(read.autoGeocode, false);
}
