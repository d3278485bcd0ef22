// The census row writer over a real master database: rows from saved pages, a table lacking a column,
// a value the engine refuses.
#include "censuswriter.h"
#include "savedcensus.h"
#include "savedpage.h"

#include "engineerror.h"
#include "masterlayout.h"
#include "recordset.h"
#include "tabledef.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace geocode;

namespace
{

// The tract written with every row; the writer stores it in the "Tract / BNA Code" column, as the
// first test's expected row shows.
const QString Tract = QStringLiteral("0099.00");

class CensusWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a new master database in its own temporary folder, so every census table
        // starts empty.
        ASSERT_TRUE(m_dir.isValid());
        m_database = schema::createMasterDatabase(m_dir.filePath("masterlist.mdb"));
    }

    db::Recordset openTable(CensusPage page)
    {
        // The name is bracketed so that a table name with spaces still parses.
        return m_database.openRecordset("SELECT * FROM [" + censusPageLayout(page).table + "];");
    }

    // Every row of a census table, each as column -> text.
    QList<QMap<QString, QString>> storedRows(CensusPage page)
    {
        QList<QMap<QString, QString>> rows;
        // Null is stored as "<null>" so a missing value cannot pass for an empty text. Every field
        // of the table goes into the map.
        db::Recordset rs = m_database.openRecordset("SELECT * FROM [" + censusPageLayout(page).table + "];",
                                                    db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QMap<QString, QString> row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row.insert(rs.column(i).name, rs.value(i).isNull() ? "<null>" : rs.value(i).toString());
            rows << row;
        }
        return rows;
    }

    static QList<CensusValue> valuesOf(CensusPage page, const char *file)
    {
        // Also checks that the saved page maps as Found, so a failure here points at the page and
        // not at the writer.
        const CensusRow row = mapCensusCells(page, cutCensusCells(savedPage(file)));
        EXPECT_EQ(row.status, CutStatus::Found) << file;
        return row.values;
    }

    QTemporaryDir m_dir;
    db::Database m_database;
};

} // namespace

TEST_F(CensusWriterTest, EachPageAddsOneRowToItsTable)
{
    using Row = QMap<QString, QString>;
    for (const SavedCensusPage &saved : savedCensusPages()) {
        db::Recordset table = openTable(saved.page);
        // storedRows maps every column of the table, so equality with a map of the tract plus the
        // saved figures means the row has nothing else set and no second row was added.
        appendCensusRow(table, saved.page, valuesOf(saved.page, saved.file), Tract);
        Row expected = {{"Tract / BNA Code", Tract}};
        for (const auto &[column, figure] : saved.figures)
            expected.insert(column, figure);
        EXPECT_EQ(storedRows(saved.page), QList<Row>{expected}) << saved.file;
    }
}

TEST_F(CensusWriterTest, TableLackingAColumnNamesTableAndColumnAndAddsNothing)
{
    const struct {
        CensusPage page;
        const char *file;
        QString dropped;
    } cases[] = {
        {CensusPage::Income, "income.htm", "3"},
        {CensusPage::Summary, "summary.htm", "Tract / BNA Code"},
    };
    for (const auto &c : cases) {
        const QString table = censusPageLayout(c.page).table;
        // The column is dropped from the table definition before the recordset opens. Both a
        // figure column ("3") and the tract column itself must be reported as ItemNotFound, naming
        // the table and the column. Nothing may be stored, and the recordset must be left out of
        // edit mode.
        m_database.tableDefs()[table].fields().remove(c.dropped);
        db::Recordset rs = openTable(c.page);
        try {
            appendCensusRow(rs, c.page, valuesOf(c.page, c.file), Tract);
            ADD_FAILURE() << "no error for " << c.dropped.toStdString();
        } catch (const db::EngineError &e) {
            EXPECT_EQ(e.number(), db::Err::ItemNotFound);
            EXPECT_EQ(e.description(),
                      QStringLiteral("The census table '%1' has no column '%2'.").arg(table, c.dropped));
        }
        EXPECT_TRUE(storedRows(c.page).isEmpty()) << c.file;
        EXPECT_EQ(rs.editMode(), db::EditMode::None);
    }
}

TEST_F(CensusWriterTest, RefusedValueDropsTheRowAndLeavesTheTableReady)
{
    db::Recordset table = openTable(CensusPage::Income);
    QList<CensusValue> values = valuesOf(CensusPage::Income, "income.htm");
    // Fifty-one characters overflow that column, so the engine refuses the row with FieldTooSmall.
    // The recordset must come back out of edit mode, or the next append below could not start a
    // new row on it.
    values[1].value = QString(51, QLatin1Char('9')); // longer than the column takes
    try {
        appendCensusRow(table, CensusPage::Income, values, Tract);
        ADD_FAILURE() << "a value too long for its column was taken";
    } catch (const db::EngineError &e) {
        EXPECT_EQ(e.number(), db::Err::FieldTooSmall);
    }
    EXPECT_EQ(table.editMode(), db::EditMode::None);
    EXPECT_TRUE(storedRows(CensusPage::Income).isEmpty());

    appendCensusRow(table, CensusPage::Income, valuesOf(CensusPage::Income, "income.htm"), "0100.00");
    ASSERT_EQ(storedRows(CensusPage::Income).size(), 1);
    EXPECT_EQ(storedRows(CensusPage::Income).first().value("Tract / BNA Code"), "0100.00");
}
