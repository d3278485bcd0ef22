// The single-byte code pages of the older formats: every assigned byte comes back as it went, and a
// character a code page lacks is refused with the field and row named.
#include "testutil.h"

#include <engineerror.h>
#include <formats/codepage.h>

#include <gtest/gtest.h>

namespace {

using db::formats::CodePage;

TEST(CodePage, EveryAssignedByteRoundTrips)
{
    for (CodePage page : {CodePage::Windows1252, CodePage::Cp850}) {
        int assigned = 0;
        for (int b = 0; b < 256; ++b) {
            const QByteArray byte(1, char(b));
            const QString text = db::formats::decodeText(byte, page);
            if (text == QString(QChar(0xFFFD)))
                continue;
            ++assigned;
            EXPECT_EQ(db::formats::encodeText(text, page), byte) << int(page) << " byte " << b;
        }
        EXPECT_EQ(assigned, page == CodePage::Windows1252 ? 251 : 256);
    }
}

TEST(CodePage, KnownCharactersAndRefusals)
{
    struct Case {
        const char *text;
        CodePage page;
        const char *bytes; // nullptr: refused
    };
    const Case cases[] = {
        {"Smith, \"Jr\"", CodePage::Windows1252, "Smith, \"Jr\""},
        {"é ü ß", CodePage::Windows1252, "\xe9 \xfc \xdf"},
        {"é ü ß", CodePage::Cp850, "\x82 \x81 \xe1"},
        {"€5", CodePage::Windows1252, "\x80" "5"},
        {"€5", CodePage::Cp850, nullptr},
        {"Łódź", CodePage::Windows1252, nullptr},
        {"ā", CodePage::Cp850, nullptr},
        {"😀", CodePage::Windows1252, nullptr},
    };
    for (const Case &c : cases) {
        const auto bytes = db::formats::encodeText(QString::fromUtf8(c.text), c.page);
        if (c.bytes)
            EXPECT_EQ(bytes, QByteArray(c.bytes)) << c.text;
        else
            EXPECT_FALSE(bytes) << c.text;
    }
}

TEST(CodePage, AnExportedValueWithoutAByteNamesFieldAndRow)
{
    try {
        db::formats::encodeValue(QString::fromUtf8("Wałęsa"), CodePage::Windows1252, "ln", 12);
        FAIL() << "encoded";
    } catch (const db::EngineError &error) {
        EXPECT_EQ(error.number(), db::Err::ConversionError);
        EXPECT_TRUE(error.description().contains("'ln', row 12")) << error.description().toStdString();
        EXPECT_TRUE(error.description().contains(QString::fromUtf8("'ł'"))) << error.description().toStdString();
    }
    EXPECT_EQ(db::formats::encodeValue("Smith", CodePage::Cp850, "ln", 1), QByteArray("Smith"));
}

} // namespace
