// The bytes of xBase headers and number fields, apart from any file.
#include "formats/xbaselayout.h"

#include "engineerror.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <limits>

using namespace db;
using namespace db::formats;

namespace {

XField numberField(int width, int decimals, FieldType source)
{
    XField f;
    f.type = 'N';
    f.width = width;
    f.decimals = decimals;
    f.source = source;
    return f;
}

TEST(XBaseLayout, NumbersTakeTheShortestTextThatFits)
{
    struct Case {
        double value;
        int width;
        int decimals;
        FieldType source;
        const char *text; // nullptr: cannot be shown
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.1, 20, 6, FieldType::Double, "0.1"},
        {1e15, 19, 6, FieldType::Double, "1000000000000000"},
        {1e-7, 20, 6, FieldType::Double, "0.0000001"},
        {123456789.125, 20, 6, FieldType::Double, "123456789.125"},
        {1e300, 20, 6, FieldType::Double, "1e+300"},
        {-1.2345678901234567e-300, 20, 6, FieldType::Double, "-1.234567890123e-300"},
        {inf, 20, 6, FieldType::Double, nullptr},
        {-2147483648.0, 11, 0, FieldType::Long, "-2147483648"},
        {1e11, 11, 0, FieldType::Long, nullptr},
        {-0.4, 11, 0, FieldType::Long, "0"},
        {2.5, 3, 0, FieldType::Byte, "3"},
        {-12.34, 20, 4, FieldType::Currency, "-12.3400"},
        {922337203685477.5807, 20, 4, FieldType::Currency, "922337203685477.5807"},
        {922337203685477.5807, 19, 4, FieldType::Currency, "922337203685477.6"},
        {-922337203685477.5808, 20, 4, FieldType::Currency, "-922337203685477.6"},
    };
    for (const Case &c : cases) {
        const std::optional<QByteArray> text = xbaseNumberText(c.value, numberField(c.width, c.decimals, c.source));
        if (c.text)
            EXPECT_EQ(text.value_or("(none)"), QByteArray(c.text)) << c.value;
        else
            EXPECT_FALSE(text) << c.value << " " << text->constData();
    }
}

TEST(XBaseLayout, CurrencyUnitsKeepTheWholeRange)
{
    const qint64 most = std::numeric_limits<qint64>::max();
    const qint64 least = std::numeric_limits<qint64>::min();
    const std::pair<double, std::optional<qint64>> cases[] = {
        {1.5, 15000},
        {-12.34, -123400},
        {922337203685477.5807, most},
        {-922337203685477.5808, least},
        {922337203685477.75, std::nullopt}, // the next double up
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto &[value, units] : cases)
        EXPECT_EQ(currencyUnits(value), units) << value;
}

// A text and a memo field in each version: the mark, the lengths, where the descriptors end and what
// FoxPro 3.0 adds (null flags, the backlink).
TEST(XBaseLayout, HeadersFollowTheirVersion)
{
    struct Case {
        const char *type;
        quint8 plainMark;
        quint8 memoMark;
        bool offsets;
        int headerLength;
        int recordLength;
    };
    const Case cases[] = {
        {"dBase III", 0x03, 0x83, false, 97, 16},   {"dBase IV", 0x03, 0x8B, false, 97, 16},
        {"dBase 5.0", 0x03, 0x8B, false, 97, 16},   {"FoxPro 2.0", 0x03, 0xF5, true, 97, 16},
        {"FoxPro 2.5", 0x03, 0xF5, true, 97, 16},   {"FoxPro 2.6", 0x03, 0xF5, true, 97, 16},
        {"FoxPro 3.0", 0x30, 0x30, true, 392, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const XBaseVersion *version = xbaseVersion(c.type);
        ASSERT_TRUE(version);
        const QList<XField> fields = xbaseFields({{"a", FieldType::Text, 5}, {"m", FieldType::Memo, 0}}, *version);
        const QByteArray header = xbaseHeader(fields, *version, true, 7, QDate(2026, 3, 4));
        ASSERT_EQ(header.size(), c.headerLength);
        EXPECT_EQ(quint8(header[0]), c.memoMark);
        EXPECT_EQ(quint8(xbaseHeader(fields, *version, false, 7, QDate(2026, 3, 4))[0]), c.plainMark);
        EXPECT_EQ(header.mid(1, 3), QByteArray("\x7e\x03\x04"));
        EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 4), 7u);
        EXPECT_EQ(qFromLittleEndian<quint16>(header.constData() + 8), c.headerLength);
        EXPECT_EQ(qFromLittleEndian<quint16>(header.constData() + 10), c.recordLength);
        EXPECT_EQ(header[29], '\x03');
        EXPECT_EQ(header.mid(64, 11), QByteArray("m\0\0\0\0\0\0\0\0\0\0", 11));
        EXPECT_EQ(header[75], 'M');
        EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 76), c.offsets ? 6u : 0u);
        const bool visual = version->visual;
        EXPECT_EQ(header[80], visual ? '\x04' : '\x0a');
        EXPECT_EQ(header[32 + 32 * (2 + visual)], '\r');
        if (visual) {
            EXPECT_EQ(header.mid(96, 11), QByteArray("_NullFlags\0", 11));
            EXPECT_EQ(header[96 + 11], '0');
            EXPECT_EQ(header[96 + 16], '\x01');
            EXPECT_EQ(header[28], '\x02'); // has a memo file
            EXPECT_EQ(header.mid(129), QByteArray(263, '\0'));
        }
    }
}

TEST(XBaseLayout, FieldCountsAndWidthsByVersion)
{
    const QList<Column> columns = {{"t", FieldType::Text, 255}, {"g", FieldType::Guid, 16},
                                   {"l", FieldType::Long, 4},   {"c", FieldType::Currency, 8},
                                   {"d", FieldType::Double, 8}, {"w", FieldType::Date, 8},
                                   {"b", FieldType::Boolean, 1}};
    const QList<XField> older = xbaseFields(columns, *xbaseVersion("dBase III"));
    const QList<XField> visual = xbaseFields(columns, *xbaseVersion("FoxPro 3.0"));
    QStringList olderShapes, visualShapes;
    for (const XField &f : older)
        olderShapes << QStringLiteral("%1%2.%3").arg(f.type).arg(f.width).arg(f.decimals);
    for (const XField &f : visual)
        visualShapes << QStringLiteral("%1%2.%3").arg(f.type).arg(f.width).arg(f.decimals);
    EXPECT_EQ(olderShapes.join(' '), "C254.0 C38.0 N11.0 N19.4 N19.6 D8.0 L1.0");
    EXPECT_EQ(visualShapes.join(' '), "C254.0 C38.0 I4.0 Y8.4 B8.6 T8.0 L1.0");
    EXPECT_EQ(xbaseFields(columns, *xbaseVersion("dBase IV"))[3].width, 20);
    EXPECT_EQ(xbaseVersion("Paradox 3.x"), nullptr);
}

} // namespace
