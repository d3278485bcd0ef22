// Rows streamed out reuse their cells: every value must still read as stored, and a copy a writer kept
// of an earlier row must not change when the cell takes the next one.
#include <valuecodec.h>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

TEST(ReadStoredInto, ReusedCellsReadEveryValueAndLeaveKeptCopiesAlone)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_exec(db,
                 "CREATE TABLE t (v TEXT);"
                 "INSERT INTO t VALUES ('a rather long first name'), ('Zoë'), ('ab'), (NULL), (''), (42), ('xyz');",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT v FROM t ORDER BY rowid", -1, &rows, nullptr), SQLITE_OK);

    const QList<QVariant> expected = {QString("a rather long first name"), QString::fromUtf8("Zoë"), QString("ab"),
                                      QVariant(), QString(""), QString("42"), QString("xyz")};
    QVariant cell;
    QList<QVariant> kept;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        db::readStoredInto(rows, 0, db::FieldType::Text, cell);
        kept << cell;
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);

    ASSERT_EQ(kept.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(kept[i].isNull(), expected[i].isNull()) << i;
        EXPECT_EQ(kept[i].toString(), expected[i].toString()) << i;
    }
}

} // namespace
