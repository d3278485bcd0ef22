// The listing writer over a real master database: rows with every column, refused columns and rows,
// and the prefix row's position.
#include "listinglink.h"
#include "listingwriter.h"

#include "engine.h"
#include "engineerror.h"
#include "masterlayout.h"
#include "recordset.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace retrieval;
using listinglink::link;
using listinglink::sample;
using listinglink::sampleWith;
using V = ListingValue;

namespace {

const QDateTime When(QDate(2024, 5, 6), QTime(7, 8, 9));

Listing listingOf(const QStringList &rawValues)
{
    const ParsedItem parsed = parseListingItem(link(rawValues));
    EXPECT_EQ(parsed.kind, ParsedItem::Kind::Listing);
    return parsed.listing;
}

class ListingWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_database = schema::createMasterDatabase(m_dir.filePath("masterlist.mdb"));
    }

    db::Recordset openList() { return m_database.openRecordset("SELECT * FROM [phonebook];"); }

    // Every row of the list table, in the order the engine numbered them.
    QList<QVariantMap> storedRows()
    {
        QList<QVariantMap> rows;
        db::Recordset rs = m_database.openRecordset("SELECT * FROM phonebook ORDER BY [index]",
                                                    db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QVariantMap row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row.insert(rs.column(i).name, rs.value(i));
            rows << row;
        }
        return rows;
    }

    QTemporaryDir m_dir;
    db::Database m_database;
};

// The columns the listing writes hold its texts, except those named as left out, which stay Null.
void expectTexts(const QVariantMap &row, const Listing &listing, const QString &leftOut, const char *label)
{
    for (const auto &[column, text] : listing.columnTexts()) {
        const QVariant stored = row.value(column.toLower() == "name" ? "name" : column);
        if (column == leftOut) {
            EXPECT_TRUE(stored.isNull()) << label << ": " << column.toStdString();
            continue;
        }
        ASSERT_FALSE(stored.isNull()) << label << ": " << column.toStdString();
        EXPECT_EQ(stored.toString(), text) << label << ": " << column.toStdString();
    }
}

} // namespace

TEST_F(ListingWriterTest, StoresEveryColumnOfARow)
{
    db::Recordset list = openList();
    const ListingWriter writer(list);
    const Listing first = listingOf(sampleWith({{V::Mi, ""}, {V::Z4, ""}}));
    const Listing second = listingOf(sampleWith({{V::Ln, "JONES"}}));
    EXPECT_TRUE(writer.append(first, When));
    EXPECT_TRUE(writer.append(second, When.addSecs(60)));
    EXPECT_EQ(list.recordCount(), 2);

    const QList<QVariantMap> rows = storedRows();
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap &row = rows[0];
    ASSERT_EQ(row.size(), 32);
    const QVariantMap expected = {
        {"ln", "SMITH"},
        {"fn", "JOHN"},
        {"mi", ""},
        {"gs", "JR"},
        {"sn", "MARY"},
        {"stnum", "123"},
        {"stdir", "N"},
        {"stnam", "MAIN ST"},
        {"ud", "APT"},
        {"un", "4B"},
        {"c", "NEW YORK"},
        {"s", "NY"},
        {"z", "10001"},
        {"z4", ""},
        {"p", "5551234"},
        {"ac", "212"},
        {"Date", When},
        {"Street Address", QVariant()},
        {"City Name", QVariant()},
        {"State Abbreviation", QVariant()},
        {"Zip Code", QVariant()},
        {"MSA Code", QVariant()},
        {"State Code", QVariant()},
        {"County Code", QVariant()},
        {"Tract / BNA Code", QVariant()},
        {"name", "SMITH JOHN JR & MARY"},
        {"firstname", "JOHN JR"},
        {"firstname spousename", "JOHN JR & MARY"},
        {"formated phone", "(212) 555-1234"},
        {"address", "123 N MAIN ST APT 4B"},
        {"zip4", "10001-0000"},
        {"index", 1},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant stored = row.value(it.key());
        // Empty values are stored as empty texts, not Null; geocoding columns stay Null.
        EXPECT_EQ(stored.isNull(), it.value().isNull()) << it.key().toStdString();
        if (it.key() == "Date")
            EXPECT_EQ(stored.toDateTime(), When);
        else
            EXPECT_EQ(stored.toString(), it.value().toString()) << it.key().toStdString();
    }
    EXPECT_EQ(rows[1].value("ln").toString(), "JONES");
    EXPECT_EQ(rows[1].value("index").toLongLong(), 2);
    EXPECT_EQ(rows[1].value("Date").toDateTime(), When.addSecs(60));
}

TEST_F(ListingWriterTest, ATextTooLongForItsColumnLeavesOutThatColumnOnly)
{
    const QString fifty(50, 'X');
    struct Case {
        const char *label;
        Listing listing;
        QString leftOut;
    };
    const QList<Case> cases = {
        {"a value over its 50 characters", listingOf(sampleWith({{V::Stnam, QString(51, 'M')}})), "stnam"},
        // Five values of 50 fit their columns, but the whole name runs to 256 characters.
        {"a joined name over its 255 characters",
         listingOf(sampleWith({{V::Ln, fifty}, {V::Fn, fifty}, {V::Mi, fifty}, {V::Gs, fifty}, {V::Sn, fifty}})),
         "Name"},
    };
    db::Recordset list = openList();
    const ListingWriter writer(list);
    for (const Case &c : cases)
        EXPECT_TRUE(writer.append(c.listing, When)) << c.label;
    const QList<QVariantMap> rows = storedRows();
    ASSERT_EQ(rows.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        expectTexts(rows[i], cases[i].listing, cases[i].leftOut, cases[i].label);
        EXPECT_EQ(rows[i].value("Date").toDateTime(), When) << cases[i].label;
    }
}

TEST_F(ListingWriterTest, ARefusedRowIsReportedAndTheNextOneStillSaves)
{
    // A list table may carry an index of the user's; a duplicate is refused as the row is saved.
    m_database.execute("CREATE UNIQUE INDEX phone ON phonebook (p)");
    db::Recordset list = openList();
    const ListingWriter writer(list);
    const Listing listing = listingOf(sample());
    EXPECT_TRUE(writer.append(listing, When));
    EXPECT_FALSE(writer.append(listing, When));
    EXPECT_EQ(list.editMode(), db::EditMode::None);
    EXPECT_TRUE(writer.append(listingOf(sampleWith({{V::P, "5559999"}})), When));
    const QList<QVariantMap> rows = storedRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].value("p").toString(), "5559999");

    db::Recordset readOnly = m_database.openRecordset("phonebook", db::RecordsetType::Snapshot);
    EXPECT_FALSE(ListingWriter(readOnly).append(listing, When));
    EXPECT_EQ(storedRows().size(), 2);
}

TEST_F(ListingWriterTest, RecordsSuffixAndPageInTheCurrentPrefixRow)
{
    m_database.execute("INSERT INTO prefixlist (ac, pre, done) VALUES ('212', '555', False)");
    m_database.execute("INSERT INTO prefixlist (ac, pre, done) VALUES ('212', '556', False)");
    db::Recordset prefixes = m_database.openRecordset("SELECT * FROM [prefixlist]");
    prefixes.moveNext();
    EXPECT_TRUE(ListingWriter::recordPosition(prefixes, "37", " 4"));

    const auto position = [&](const QString &pre) {
        db::Recordset rs = m_database.openRecordset("SELECT XX, page FROM prefixlist WHERE pre = '" + pre + "'",
                                                    db::RecordsetType::Snapshot);
        return std::pair(rs.value(0), rs.value(1));
    };
    EXPECT_EQ(position("556").first.toString(), "37");
    EXPECT_EQ(position("556").second.toString(), " 4");
    EXPECT_TRUE(position("555").first.isNull());
    EXPECT_TRUE(position("555").second.isNull());

    // A suffix the column cannot take is left out; the page is still saved.
    EXPECT_TRUE(ListingWriter::recordPosition(prefixes, "100", " 5"));
    EXPECT_EQ(position("556").first.toString(), "37");
    EXPECT_EQ(position("556").second.toString(), " 5");

    prefixes.moveNext(); // past the last row: nothing to edit
    EXPECT_FALSE(ListingWriter::recordPosition(prefixes, "38", " 1"));
    EXPECT_EQ(prefixes.editMode(), db::EditMode::None);
}
