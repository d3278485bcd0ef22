/*
 * Tests how a database becomes a catalogue tree and how property rows come from it. The helpers
 * build tables, indexes, saved queries and a relation. buildHierarchy walks the database into
 * nodes whose keys are a kind, a running number and a slot, and fills the fixture's
 * CatalogueSnapshot. showProperties then looks a key up in that snapshot to give rows. So keys()
 * has to run before rows() can find anything, and a rebuild is what refreshes what rows() reports.
 */
#include "hierarchy.h"

#include "qtprint.h"
#include "testutil.h"

#include <QRegularExpression>

#include <functional>

using namespace db;
using namespace dbutil;

namespace {

Workspace workspace()
{
    return Engine::instance().defaultWorkspace();
}

// size -1 is the default for types given no size, such as Long; attributes 0 means no attributes
// are set.
struct FieldSpec {
    const char *name;
    FieldType type;
    int size = -1;
    qint32 attributes = 0;
};

// A table of the given fields with an optional index; "+a;-b" names the index's fields.
void makeTable(Database &database, const QString &name, const QList<FieldSpec> &fields,
               const QString &indexName = QString(), const QString &indexFields = QString(), bool primary = false)
{
    TableDef t = database.createTableDef(name);
    for (const FieldSpec &f : fields) {
        Field field = t.createField(QLatin1String(f.name), f.type, f.size);
        // Attributes are set only when nonzero, so a zero leaves the field as createField made it.
        if (f.attributes)
            field.setAttributes(f.attributes);
        t.fields().append(field);
    }
    if (!indexName.isEmpty()) {
        Index index = t.createIndex(indexName);
        index.setFields(indexFields);
        index.setPrimary(primary);
        // An index is unique exactly when it is primary, so ByName in makeFull is neither primary
        // nor unique.
        index.setUnique(primary);
        t.indexes().append(index);
    }
    database.tableDefs().append(t);
}

// Two tables A (x, y; a primary index on x) and B (z, no index).
void makeAB(Database &database)
{
    makeTable(database, "A", {{"x", FieldType::Long}, {"y", FieldType::Text, 20}}, "PrimaryKey", "+x", true);
    makeTable(database, "B", {{"z", FieldType::Text, 10}});
}

// A and B, then a counter table Zed sorting after the system tables, a descending index on Zed, two saved
// queries and a relation from A to Zed whose foreign index sits on Zed.
void makeFull(Database &database)
{
    makeAB(database);
    makeTable(database, "Zed",
              {{"id", FieldType::Long, -1, FieldAttr::AutoIncrement},
               {"Nam", FieldType::Text, 30},
               {"Name", FieldType::Text, 30},
               {"ax", FieldType::Long}},
              "ByName", "-Name;+id");
    database.createQueryDef("qSelect", "SELECT * FROM A");
    database.createQueryDef("qDelete", "DELETE FROM B");
    // 4352 is a relation attribute value that convRelationAttr shows as "0", which is why RR17:0
    // lists Attributes|0.
    Relation r = database.createRelation("AZed", "A", "Zed", 4352);
    // Pairs A's key field x with Zed's field ax; the RR17:0 rows show x as KeyField.
    r.appendField("x", "ax");
    database.relations().append(r);
}

// Each node becomes "key parent text image tag", and a root's empty parent shows as "-", as in
// "DD0:0 - cat.mdb imgDatabase 0".
QStringList nodeLines(const QList<HierarchyNode> &nodes)
{
    QStringList lines;
    for (const HierarchyNode &n : nodes)
        lines << QStringLiteral("%1 %2 %3 %4 %5").arg(n.key, n.parentKey.isEmpty() ? "-" : n.parentKey, n.text,
                                                      n.image, QString::number(n.tag));
    return lines;
}

// Joins property and value with "|" when the row has an icon and "!" otherwise, as in "Name|A".
QStringList rowLines(const Properties &p)
{
    QStringList lines;
    for (const PropertyRow &r : p.rows)
        lines << r.property + (r.icon ? "|" : "!") + r.value;
    return lines;
}

class HierarchyTest : public ::testing::Test
{
protected:
    // Each test gets its own cat.mdb inside a TempFolder, so tests never see each other's tables.
    void SetUp() override { database = workspace().createDatabase(folder.path("cat.mdb")); }
    // Closes and opens the same file but leaves the snapshot alone, so the next keys() call
    // rebuilds it from the reopened file.
    void reopen()
    {
        database.close();
        database = workspace().openDatabase(folder.path("cat.mdb"), true);
    }
    QStringList keys()
    {
        QStringList list;
        // Passes the fixture's snapshot for buildHierarchy to fill, and rows() later reads from
        // that same snapshot.
        for (const HierarchyNode &n : buildHierarchy(database, "cat.mdb", snapshot))
            list << n.key;
        return list;
    }
    QStringList rows(const QString &key) { return rowLines(showProperties(snapshot, key, database, "cat.mdb")); }

    TempFolder folder;
    Database database;
    CatalogueSnapshot snapshot;
};

} // namespace

TEST(Converters, GiveTheEngineCodesAsText)
{
    struct Case {
        std::function<QString(qint32)> convert;
        qint32 value;
        const char *text;
    };
    const std::function<QString(qint32)> type = [](qint32 v) { return convType(v); };
    // As these cases show, unknown type codes give "", attribute flags come out as names each
    // followed by a space, convAttr gives "Unknown" when no known flag is set, and convTableAttr
    // gives "0". For example, 0x2 alone gives "0" while 0x80000002 gives dbSystemObject.
    const Case cases[] = {
        {type, 1, "dbBoolean"},
        {type, 4, "dbLong"},
        {type, 8, "dbDate"},
        {type, 10, "dbText"},
        {type, 12, "dbMemo"},
        {type, 9, ""},
        {type, 15, ""},
        {type, -1, ""},
        {convAttr, 0x22, "dbVariableField dbUpdatableField "},
        {convAttr, 0x31, "dbFixedField dbAutoIncrField dbUpdatableField "},
        {convAttr, 0xA000, "dbSystemField dbHyperlinkField "},
        {convAttr, 0, "Unknown"},
        {convAttr, 0x4, "Unknown"},
        {convTableAttr, qint32(0x80000002u), "dbSystemObject "},
        {convTableAttr, 0x1, "dbHiddenObject "},
        {convTableAttr, 0x40000000, "dbAttachedTable "},
        {convTableAttr, 0x20000, "dbAttachSavePWD "},
        {convTableAttr, 0, "0"},
        {convTableAttr, 0x2, "0"},
        {convTableAttr, 0x40010000, "0"},
        {convRelationAttr, 2, "dbRelationDontEnforce "},
        {convRelationAttr, 4096, "dbRelationDeleteCascade "},
        {convRelationAttr, 4352, "0"},
        {convRelationAttr, 0, "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.convert(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(IsFieldInIndex, MatchesWholeNamesWithoutSignOrCase)
{
    struct Case {
        const char *fields;
        const char *field;
        bool in;
    };
    // The sign before a name is dropped and case is ignored, but only whole names match: "Nam" is
    // not found in "+Name". A field holding a sign or a ";" matches nothing.
    const Case cases[] = {
        {"+Name", "Name", true},     {"+Name", "Nam", false},     {"+Nam", "Name", false},
        {"-Name", "name", true},     {"+id;-Name", "Name", true}, {"+id;-Name", "id", true},
        {"+id;-Name", "-Name", false}, {"Name", "Name", true},    {"", "Name", false},
        {"+a;+b", "a;+b", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isFieldInIndex(c.fields, c.field), c.in) << c.fields << " " << c.field;
}

TEST(NodeKey, TakesApartOnlyWellFormedKeys)
{
    struct Case {
        const char *key;
        const char *kind;
        int number, slot;
    };
    // A good key is two capital letters of a known kind, a number, a colon and a slot.
    const Case good[] = {{"DD0:0", "DD", 0, 0}, {"TT7:2", "TT", 7, 2}, {"RR123:45", "RR", 123, 45}};
    for (const Case &c : good) {
        const auto key = NodeKey::parse(c.key);
        ASSERT_TRUE(key) << c.key;
        EXPECT_EQ(key->kind, c.kind);
        EXPECT_EQ(key->number, c.number);
        EXPECT_EQ(key->slot, c.slot);
    }
    // These fail because of: a missing slot, a missing number, an unknown or lowercase kind,
    // trailing text, a one-letter kind, a negative slot, and a number too big for an int.
    for (const char *bad : {"", "TT7", "TT:2", "XX1:2", "tt1:2", "TT1:2x", "T1:2", "TT1:-2", "TT99999999999:1"})
        EXPECT_FALSE(NodeKey::parse(bad)) << bad;
}

TEST_F(HierarchyTest, TwoTablesGiveTheirNodesInCreationOrder)
{
    makeAB(database);
    const QList<HierarchyNode> nodes = buildHierarchy(database, "cat.mdb", snapshot);
    // Numbers run across all nodes in order, and the slot counts within a kind. So y is FF3:1 as
    // the second field, and B is TT5:1 as the second table. Here the tag equals the number.
    EXPECT_EQ(nodeLines(nodes), QStringList({"DD0:0 - cat.mdb imgDatabase 0", "TT1:0 DD0:0 A imgTable 1",
                                             "FF2:0 TT1:0 x imgField 2", "FF3:1 TT1:0 y imgField 3",
                                             "II4:0 TT1:0 PrimaryKey imgIndex 4", "TT5:1 DD0:0 B imgTable 5",
                                             "FF6:2 TT5:1 z imgField 6"}));
    EXPECT_EQ(snapshot.tables.size(), snapshot.tableCount);
    EXPECT_EQ(snapshot.userTableCount(), 2);
    // x is indexed because PrimaryKey names it; y is in no index.
    EXPECT_TRUE(snapshot.fields[0].indexed);
    EXPECT_FALSE(snapshot.fields[1].indexed);
}

// Slots count the system tables before Zed, the counter's sequence table included, and stay the same
// when the file is opened again.
TEST_F(HierarchyTest, QueriesRelationsAndSystemTablesKeepTheirSlotsAcrossOpenings)
{
    makeFull(database);
    // Zed is TT7:9 because table slots 2 to 8 hold seven system tables. Its fields go on from
    // field slot 3. The QUERIES and RELATIONS headers each use up a number but sit at slot 0, and
    // qDelete takes query slot 0 ahead of qSelect.
    const QStringList expected = {"DD0:0",  "TT1:0",  "FF2:0",  "FF3:1",  "II4:0",  "TT5:1",  "FF6:2",
                                  "TT7:9",  "FF8:3",  "FF9:4",  "FF10:5", "FF11:6", "II12:1", "QH13:0",
                                  "QQ14:0", "QQ15:1", "RH16:0", "RR17:0"};
    EXPECT_EQ(keys(), expected);
    // 10 = A, B and Zed plus the seven system tables.
    EXPECT_EQ(snapshot.tableCount, 10);
    EXPECT_EQ(snapshot.systemTableCount, 7);
    // sqlite_sequence appears because Zed's id counts up on its own.
    EXPECT_EQ(snapshot.tables[8].name, "sqlite_sequence");
    EXPECT_TRUE(snapshot.tables[8].system);
    reopen();
    EXPECT_EQ(keys(), expected);
}

TEST_F(HierarchyTest, PropertyRowsOfEachKind)
{
    makeFull(database);
    {
        Recordset rs = database.openRecordset("A");
        for (int x : {1, 2, 3}) {
            rs.addNew();
            rs.setValue("x", x);
            rs.update();
        }
    }
    const QStringList all = keys();
    ASSERT_EQ(all.size(), 18);
    // Matches a numeric date with a four-digit year and a twelve-hour time, because the test
    // cannot know the exact creation time.
    const QString date = QStringLiteral(R"(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d\d:\d\d [AP]M)");
    struct Case {
        QString key;
        QStringList rows; // a row as property, "|" (icon) or "!" (none), value: a pattern
    };
    // Each row is a regular expression anchored at both ends, so dots, brackets and plus signs are
    // escaped, and ".*" only holds a row's place. Database Fields|7 is 2 + 1 + 4, and Indexes|2 is
    // PrimaryKey plus ByName.
    const QList<Case> cases = {
        {"DD0:0",
         {"Name|cat\\.mdb", "Object Type|Database", "Version|\\d\\.\\d", "Updatable|True", "Tables|3",
          "  \\(Total\\)!  \\(10\\)", "  \\(System\\)!  \\(7\\)", "Fields|7", "Indexes|2", "Queries|2",
          "Relations|1"}},
        {"TT1:0",
         {"Name|A", "Object Type|Table", "Parent|cat\\.mdb", "Created|" + date, "Last Update|" + date,
          "Updatable|True", "Attributes|0", "No\\. of Records|3", "No\\. of Fields|2", "No\\. of Indexes|1"}},
        {"TT7:9", {"Name|Zed", ".*", ".*", ".*", ".*", ".*", ".*", "No\\. of Records|0", "No\\. of Fields|4",
                   "No\\. of Indexes|2"}},
        {"FF8:3",
         {"Name|id", "Object Type|Field", "Parent|Zed", "OrdinalPosition|0",
          "Attributes|dbFixedField dbAutoIncrField dbUpdatableField ", "Field Type|dbLong", "Size|4",
          "Decimal Places|", "Default Value|", "Allow Zero Length|False", "Required|False", "Indexed On|True"}},
        {"FF9:4", {"Name|Nam", ".*", ".*", "OrdinalPosition|1", "Attributes|dbVariableField dbUpdatableField ",
                   "Field Type|dbText", "Size|30", "Decimal Places|", ".*", ".*", ".*", "Indexed On|False"}},
        {"FF10:5", {"Name|Name", ".*", ".*", ".*", ".*", ".*", ".*", ".*", ".*", ".*", ".*", "Indexed On|True"}},
        {"FF11:6", {"Name|ax", ".*", ".*", ".*", ".*", ".*", ".*", ".*", ".*", ".*", ".*", "Indexed On|False"}},
        {"II4:0",
         {"Name|PrimaryKey", "Object Type|Index", "Parent|A", "Index On|\\+x", "Primary|True", "Unique|True",
          "IgnoreNulls|False", "Required|True", "Sort|Ascending", "Foreign|False"}},
        {"II12:1", {"Name|ByName", ".*", "Parent|Zed", "Index On|-Name;\\+id", "Primary|False", ".*", ".*", ".*",
                    "Sort|Descending", "Foreign|False"}},
        {"QH13:0", {"Name|QUERIES", "Total Queries|2"}},
        {"QQ15:1",
         {"Name|qSelect", "Object Type|Query", "Created|" + date, "Last Updated|" + date, "Returns Records|True",
          "Max Records|0", "Type|0", "SQL|"}},
        {"QQ14:0", {"Name|qDelete", ".*", ".*", ".*", "Returns Records|False", ".*", "Type|32", "SQL|"}},
        {"RH16:0", {"Name|RELATIONS", "Total Relations|1"}},
        {"RR17:0",
         {"Name|AZed", "Object Type|Relation", "Attributes|0", "Table|A", "ForeignTable|Zed", "KeyField|x"}},
    };
    for (const Case &c : cases) {
        const QStringList got = rows(c.key);
        ASSERT_EQ(got.size(), c.rows.size()) << c.key.toStdString() << ": " << got.join(" / ").toStdString();
        for (qsizetype i = 0; i < got.size(); ++i)
            EXPECT_TRUE(QRegularExpression("^" + c.rows[i] + "$").match(got[i]).hasMatch())
                << c.key.toStdString() << ": " << got[i].toStdString() << " vs " << c.rows[i].toStdString();
    }
    // sql is optional and holds the statement only for a query key; the SQL row itself stays
    // empty.
    EXPECT_EQ(showProperties(snapshot, "QQ15:1", database, "cat.mdb").sql, QStringLiteral("SELECT * FROM A"));
    EXPECT_FALSE(showProperties(snapshot, "TT1:0", database, "cat.mdb").sql);
}

TEST_F(HierarchyTest, RecordCountIsReadOnceAndKeptUntilTheNextBuild)
{
    makeAB(database);
    keys();
    // A build leaves the record count unread; the first rows() call reads it, giving 0, and keeps
    // it.
    EXPECT_FALSE(snapshot.tables[0].recordCount);
    EXPECT_TRUE(rows("TT1:0").contains("No. of Records|0"));
    database.execute("INSERT INTO A (x) VALUES (1)");
    // The inserted row is not seen because the kept count stands until the next build.
    EXPECT_TRUE(rows("TT1:0").contains("No. of Records|0"));
    keys();
    EXPECT_TRUE(rows("TT1:0").contains("No. of Records|1"));
}

TEST_F(HierarchyTest, KeysNamingNoRecordShowNothing)
{
    makeAB(database);
    keys();
    // Slot 2 is a system table, slot 3 a field record past the end.
    for (const char *key : {"", "TT1", "TT1:2", "TT1:40", "FF2:3", "II4:1", "QQ1:0", "RR1:0", "XX0:0"})
        EXPECT_TRUE(rows(key).isEmpty()) << key;
}
