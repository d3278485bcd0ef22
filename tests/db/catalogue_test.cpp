#include "rawsqlite.h"
#include "testutil.h"

#include <QSet>
#include <QThread>

using namespace db;

namespace {

Workspace workspace()
{
    return Engine::instance().defaultWorkspace();
}

QStringList tableNames(const Database &database, bool withSystem = false)
{
    QStringList names;
    for (const TableDef &t : database.tableDefs().items()) {
        if (withSystem || !t.schema().isSystem())
            names << t.name();
    }
    return names;
}

QStringList fieldNames(const TableDef &table)
{
    QStringList names;
    for (const Field &f : table.fields().items())
        names << f.name();
    return names;
}

QStringList indexNames(const TableDef &table)
{
    QStringList names;
    for (const Index &i : table.indexes().items())
        names << i.name();
    return names;
}

bool sortedWithoutCase(const QStringList &names)
{
    for (qsizetype i = 1; i < names.size(); ++i) {
        if (names[i - 1].compare(names[i], Qt::CaseInsensitive) > 0)
            return false;
    }
    return true;
}

// A table "T" of a counter "id" and a text "name"(20) holding the given names in that order.
void makeNamesTable(Database &database, const QStringList &names, const QString &table = QStringLiteral("T"))
{
    TableDef t = database.createTableDef(table);
    Field id = t.createField("id", FieldType::Long);
    id.setAttributes(FieldAttr::AutoIncrement);
    t.fields().append(id);
    t.fields().append(t.createField("name", FieldType::Text, 20));
    database.tableDefs().append(t);
    Recordset rs = database.openRecordset(table);
    for (const QString &name : names) {
        rs.addNew();
        rs.setValue("name", name);
        rs.update();
    }
}

QStringList columnValues(const Database &database, const QString &sql)
{
    QStringList values;
    Recordset rs = database.openRecordset(sql, RecordsetType::Snapshot);
    while (!rs.eof()) {
        values << (rs.value(0).isNull() ? QStringLiteral("<null>") : rs.value(0).toString());
        rs.moveNext();
    }
    return values;
}

struct FieldCase {
    const char *name;
    FieldType type;
    int size;         // given at creation; -1 for the type's own
    int reportedSize; // what the field reports afterwards
    bool required;
    bool allowZeroLength;
    const char *defaultValue;
};

const FieldCase everyType[] = {
    {"flag", FieldType::Boolean, -1, 1, false, false, "Yes"},
    {"tiny", FieldType::Byte, -1, 1, false, false, ""},
    {"small", FieldType::Integer, -1, 2, false, false, ""},
    {"whole", FieldType::Long, -1, 4, true, false, "7"},
    {"money", FieldType::Currency, -1, 8, false, false, ""},
    {"single", FieldType::Single, -1, 4, false, false, ""},
    {"dbl", FieldType::Double, 99, 8, false, false, "2.5"},
    {"stamp", FieldType::Date, -1, 8, false, false, "Now()"},
    {"name", FieldType::Text, 30, 30, true, true, "\"abc\""},
    {"picture", FieldType::LongBinary, -1, 0, false, false, ""},
    {"notes", FieldType::Memo, -1, 0, false, true, ""},
    {"guid", FieldType::Guid, -1, 16, false, false, ""},
};

struct IndexCase {
    const char *name;
    const char *fields;
    bool primary, unique, ignoreNulls, required;
};

const IndexCase everyIndexKind[] = {
    {"PrimaryKey", "+id", true, true, false, true},
    {"ByName", "+name;-stamp", false, true, true, false},
    {"ByWhole", "-whole", false, false, false, true},
    {"BySmall", "+small;+tiny", false, false, true, false},
};

} // namespace

TEST(Catalogue, TableOfEveryFieldTypeAndIndexKindSurvivesReopening)
{
    TempFolder tmp;
    const QString path = tmp.path("types.mdb");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    {
        Database database = workspace().createDatabase(path);
        TableDef t = database.createTableDef("Everything");
        Field id = t.createField("id", FieldType::Long);
        id.setAttributes(FieldAttr::AutoIncrement);
        t.fields().append(id);
        for (const FieldCase &c : everyType) {
            Field f = t.createField(c.name, c.type, c.size);
            f.setRequired(c.required);
            f.setAllowZeroLength(c.allowZeroLength);
            f.setDefaultValue(c.defaultValue);
            t.fields().append(f);
        }
        for (const IndexCase &c : everyIndexKind) {
            Index i = t.createIndex(c.name);
            i.setFields(c.fields);
            i.setPrimary(c.primary);
            i.setUnique(c.unique);
            i.setIgnoreNulls(c.ignoreNulls);
            i.setRequired(c.required);
            t.indexes().append(i);
        }
        database.tableDefs().append(t);
        EXPECT_FALSE(t.isDetached());
        database.close();
    }
    const QDateTime after = QDateTime::currentDateTime().addSecs(2);

    Database database = workspace().openDatabase(path);
    TableDef t = database.tableDefs()["EVERYTHING"];
    EXPECT_EQ(t.name(), "Everything");
    EXPECT_EQ(t.attributes(), 0);
    EXPECT_TRUE(t.updatable());
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_GE(t.dateCreated(), before);
    EXPECT_LE(t.dateCreated(), after);
    EXPECT_GE(t.lastUpdated(), t.dateCreated());

    ASSERT_EQ(t.fields().count(), int(std::size(everyType)) + 1);
    Field id = t.fields()["ID"];
    EXPECT_EQ(id.typeCode(), 4);
    EXPECT_EQ(id.attributes(), FieldAttr::Fixed | FieldAttr::AutoIncrement | FieldAttr::Updatable);
    EXPECT_EQ(id.ordinalPosition(), 0);
    int position = 1;
    for (const FieldCase &c : everyType) {
        SCOPED_TRACE(c.name);
        const Field f = t.fields()[position];
        EXPECT_EQ(f.name(), c.name);
        EXPECT_EQ(f.type(), c.type);
        EXPECT_EQ(f.size(), c.reportedSize);
        EXPECT_EQ(f.required(), c.required);
        EXPECT_EQ(f.allowZeroLength(), c.allowZeroLength);
        EXPECT_EQ(f.defaultValue(), c.defaultValue);
        EXPECT_EQ(f.ordinalPosition(), position);
        const bool variable = c.type == FieldType::Text || c.type == FieldType::Memo || c.type == FieldType::LongBinary;
        EXPECT_EQ(f.attributes(), (variable ? FieldAttr::Variable : FieldAttr::Fixed) | FieldAttr::Updatable);
        ++position;
    }

    ASSERT_EQ(indexNames(t), QStringList({"PrimaryKey", "ByName", "ByWhole", "BySmall"}));
    for (const IndexCase &c : everyIndexKind) {
        SCOPED_TRACE(c.name);
        const Index i = t.indexes()[QString(c.name).toLower()];
        EXPECT_EQ(i.fields(), c.fields);
        EXPECT_EQ(i.primary(), c.primary);
        EXPECT_EQ(i.unique(), c.unique);
        EXPECT_EQ(i.ignoreNulls(), c.ignoreNulls);
        EXPECT_EQ(i.required(), c.required);
        EXPECT_FALSE(i.foreign());
    }

    // The defaults are the file's own: a row that names only the required text takes them.
    database.execute("INSERT INTO Everything (name) VALUES ('x')");
    Recordset rs = database.openRecordset("Everything");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value("id").toInt(), 1);
    EXPECT_EQ(rs.value("whole").toInt(), 7);
    EXPECT_EQ(rs.value("dbl").toDouble(), 2.5);
    EXPECT_TRUE(rs.value("flag").toBool());
    EXPECT_TRUE(rs.value("stamp").toDateTime().isValid());
    EXPECT_TRUE(rs.value("tiny").isNull());
    EXPECT_EQ(t.recordCount(), 1);
}

TEST(Catalogue, TableAttributesAndTheSystemTables)
{
    TempFolder tmp;
    const QString path = tmp.path("attr.mdb");
    {
        Database database = workspace().createDatabase(path);
        TableDef hidden = database.createTableDef("Secret", TableAttr::Hidden);
        hidden.fields().append(hidden.createField("a", FieldType::Long));
        database.tableDefs().append(hidden);
        makeNamesTable(database, {"x"}, "Plain");
        TableDef later = database.tableDefs()["plain"];
        later.setAttributes(TableAttr::Hidden);
        // A user table cannot make itself a system table.
        TableDef other = database.tableDefs()["secret"];
        EXPECT_NE(errorNumber([&] { other.setAttributes(TableAttr::SystemObject); }), 0);
        EXPECT_EQ(other.attributes(), TableAttr::Hidden);
        database.close();
    }
    Database database = workspace().openDatabase(path);
    EXPECT_EQ(database.tableDefs()["Secret"].attributes(), TableAttr::Hidden);
    EXPECT_EQ(database.tableDefs()["Plain"].attributes(), TableAttr::Hidden);

    QSet<QString> systemNames;
    for (const TableDef &t : database.tableDefs().items()) {
        if (t.attributes() & TableAttr::SystemObject) {
            SCOPED_TRACE(t.name().toStdString());
            EXPECT_EQ(t.attributes(), 0x80000002LL);
            EXPECT_FALSE(t.updatable());
            systemNames.insert(t.name().toLower());
        }
    }
    for (const char *name : {"psysdatabase", "psystables", "psysfields", "psysindexes", "psysqueries", "psysrelations"})
        EXPECT_TRUE(systemNames.contains(name)) << name;
    EXPECT_EQ(tableNames(database), QStringList({"Plain", "Secret"}));

    // System tables take no changes through the object model.
    TableDef system = database.tableDefs()["PSysTables"];
    EXPECT_NE(errorNumber([&] { system.fields().append(Field("extra", FieldType::Long)); }), 0);
    EXPECT_NE(errorNumber([&] { database.tableDefs().remove("PSysFields"); }), 0);
    EXPECT_NE(errorNumber([&] { system.setName("Mine"); }), 0);
    EXPECT_TRUE(database.tableDefs().contains("PSysTables"));

    // A read-only handle reports its tables as not updatable.
    Database reader = workspace().openDatabase(path, false, true);
    EXPECT_FALSE(reader.tableDefs()["Plain"].updatable());
    EXPECT_TRUE(database.tableDefs()["Plain"].updatable());
}

TEST(Catalogue, TablesAppendDeleteAndRenameInCatalogueOrder)
{
    TempFolder tmp;
    const QString path = tmp.path("tables.mdb");
    {
        Database database = workspace().createDatabase(path);
        for (const char *name : {"gamma", "Alpha", "beta"})
            makeNamesTable(database, {QString(name) + "1", QString(name) + "2"}, name);
        EXPECT_EQ(tableNames(database), QStringList({"Alpha", "beta", "gamma"}));
        EXPECT_TRUE(sortedWithoutCase(tableNames(database, true)));

        database.tableDefs()["BETA"].setName("Delta");
        database.tableDefs()["alpha"].setName("ALPHA"); // only the case changes
        database.tableDefs().remove("Gamma");
        EXPECT_EQ(tableNames(database), QStringList({"ALPHA", "Delta"}));

        // Refusals leave everything as it was.
        TableDef twin = database.createTableDef("delta");
        twin.fields().append(twin.createField("a", FieldType::Long));
        EXPECT_EQ(errorNumber([&] { database.tableDefs().append(twin); }), Err::TableExists);
        EXPECT_EQ(errorNumber([&] { database.tableDefs()["ALPHA"].setName("DELTA"); }), Err::TableExists);
        EXPECT_EQ(errorNumber([&] { database.tableDefs().remove("gamma"); }), Err::ItemNotFound);
        EXPECT_EQ(tableNames(database), QStringList({"ALPHA", "Delta"}));
        database.close();
    }
    Database database = workspace().openDatabase(path);
    EXPECT_EQ(tableNames(database), QStringList({"ALPHA", "Delta"}));
    EXPECT_EQ(columnValues(database, "SELECT name FROM Delta ORDER BY id"), QStringList({"beta1", "beta2"}));
    EXPECT_EQ(columnValues(database, "SELECT name FROM alpha ORDER BY id"), QStringList({"Alpha1", "Alpha2"}));
    EXPECT_EQ(database.tableDefs()["delta"].recordCount(), 2);
    // Data and constraints moved with the renamed tables.
    EXPECT_EQ(errorNumber([&] { database.execute("INSERT INTO Delta (name) VALUES ('123456789012345678901')"); }),
              Err::FieldTooSmall);
    EXPECT_EQ(errorNumber([&] { database.openRecordset("gamma"); }), Err::TableNotFound);
}

TEST(Catalogue, CollectionsRaiseItemNotFoundForMissingItems)
{
    TempFolder tmp;
    Database database = workspace().createDatabase(tmp.path("c.mdb"));
    makeNamesTable(database, {});
    TableDef t = database.tableDefs()["t"];
    struct Case {
        const char *what;
        std::function<void()> lookup;
    };
    const Case cases[] = {
        {"table by name", [&] { database.tableDefs()["nosuch"]; }},
        {"table by position", [&] { database.tableDefs()[database.tableDefs().count()]; }},
        {"table by negative position", [&] { database.tableDefs()[-1]; }},
        {"field", [&] { t.fields()["nosuch"]; }},
        {"field by position", [&] { t.fields()[2]; }},
        {"index", [&] { t.indexes()["nosuch"]; }},
        {"query", [&] { database.queryDefs()["nosuch"]; }},
        {"relation", [&] { database.relations()["nosuch"]; }},
        {"field to delete", [&] { t.fields().remove("nosuch"); }},
        {"index to delete", [&] { t.indexes().remove("nosuch"); }},
        {"query to delete", [&] { database.queryDefs().remove("nosuch"); }},
        {"relation to delete", [&] { database.relations().remove("nosuch"); }},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorNumber(c.lookup), Err::ItemNotFound) << c.what;
    EXPECT_EQ(t.fields()["NAME"].name(), "name");
}

TEST(Catalogue, FieldsAddDeleteAndRenameOnATableWithRows)
{
    TempFolder tmp;
    const QString path = tmp.path("fields.mdb");
    {
        Database database = workspace().createDatabase(path);
        makeNamesTable(database, {"ann", "bob", "cy"});
        TableDef t = database.tableDefs()["T"];
        Index byName = t.createIndex("ByName");
        byName.setFields("name");
        t.indexes().append(byName);

        t.fields().append(t.createField("score", FieldType::Long));
        Field note = t.createField("note", FieldType::Text, 5);
        t.fields().append(note);
        EXPECT_EQ(note.table(), "T");
        EXPECT_EQ(t.recordCount(), 3);
        EXPECT_EQ(columnValues(database, "SELECT score FROM T"), QStringList({"<null>", "<null>", "<null>"}));
        // The appended text field carries its size and zero-length rules.
        EXPECT_EQ(errorNumber([&] { database.execute("UPDATE T SET note = '123456'"); }), Err::FieldTooSmall);
        EXPECT_EQ(errorNumber([&] { database.execute("UPDATE T SET note = ''"); }), Err::ZeroLength);

        t.fields()["NAME"].setName("FullName");
        EXPECT_EQ(t.indexes()["ByName"].fields(), "+FullName");
        t.fields().remove("note");
        EXPECT_EQ(fieldNames(t), QStringList({"id", "FullName", "score"}));

        EXPECT_EQ(errorNumber([&] { t.fields().append(t.createField("SCORE", FieldType::Text)); }),
                  Err::NameInCollection);
        EXPECT_EQ(errorNumber([&] { t.fields()["score"].setName("fullname"); }), Err::NameInCollection);
        EXPECT_EQ(errorNumber([&] { t.fields().remove("FullName"); }), Err::FieldInIndex);
        EXPECT_EQ(fieldNames(t), QStringList({"id", "FullName", "score"}));
        database.close();
    }
    Database database = workspace().openDatabase(path);
    TableDef t = database.tableDefs()["T"];
    EXPECT_EQ(fieldNames(t), QStringList({"id", "FullName", "score"}));
    EXPECT_EQ(t.indexes()["ByName"].fields(), "+FullName");
    EXPECT_EQ(columnValues(database, "SELECT FullName FROM T ORDER BY id"), QStringList({"ann", "bob", "cy"}));
    // The renamed field keeps its size rule.
    EXPECT_EQ(errorNumber([&] { database.execute("UPDATE T SET FullName = '123456789012345678901'"); }),
              Err::FieldTooSmall);
}

TEST(Catalogue, FieldThatTheRowsCannotTakeIsRefusedAndChangesNothing)
{
    TempFolder tmp;
    Database database = workspace().createDatabase(tmp.path("refuse.mdb"));
    makeNamesTable(database, {"ann", "bob"});
    TableDef t = database.tableDefs()["T"];
    Field required = t.createField("code", FieldType::Text, 10);
    required.setRequired(true);
    EXPECT_EQ(errorNumber([&] { t.fields().append(required); }), Err::RequiredNull);
    EXPECT_EQ(fieldNames(t), QStringList({"id", "name"}));
    EXPECT_EQ(columnValues(database, "SELECT name FROM T ORDER BY id"), QStringList({"ann", "bob"}));
    // With a default for the existing rows the same field goes in.
    Field withDefault = t.createField("code", FieldType::Text, 10);
    withDefault.setRequired(true);
    withDefault.setDefaultValue("\"none\"");
    t.fields().append(withDefault);
    EXPECT_EQ(columnValues(database, "SELECT code FROM T ORDER BY id"), QStringList({"none", "none"}));
    EXPECT_EQ(errorNumber([&] { database.execute("UPDATE T SET code = Null"); }), Err::RequiredNull);
}

TEST(Catalogue, IndexesAddDeleteAndRename)
{
    TempFolder tmp;
    const QString path = tmp.path("indexes.mdb");
    {
        Database database = workspace().createDatabase(path);
        makeNamesTable(database, {"ann", "bob", "ann"});
        TableDef t = database.tableDefs()["T"];

        Index primary = t.createIndex("PrimaryKey");
        primary.setFields("id");
        primary.setPrimary(true);
        t.indexes().append(primary);
        Index plain = t.createIndex("ByName");
        plain.setFields("-name");
        t.indexes().append(plain);

        // A unique index over duplicate rows is refused and not left behind.
        Index unique = t.createIndex("UniqueName");
        unique.setFields("name");
        unique.setUnique(true);
        EXPECT_EQ(errorNumber([&] { t.indexes().append(unique); }), Err::DuplicateKey);
        // So is a required index over a Null.
        database.execute("INSERT INTO T (name) VALUES (Null)");
        Index required = t.createIndex("NameRequired");
        required.setFields("name");
        required.setRequired(true);
        EXPECT_EQ(errorNumber([&] { t.indexes().append(required); }), Err::IndexNullValue);
        EXPECT_EQ(indexNames(t), QStringList({"PrimaryKey", "ByName"}));

        t.indexes()["byname"].setName("NameOrder");
        Index extra = t.createIndex("Extra");
        extra.setFields("+name;+id");
        t.indexes().append(extra);
        t.indexes().remove("EXTRA");
        EXPECT_EQ(errorNumber([&] { t.indexes()["NameOrder"].setName("primarykey"); }), Err::IndexExists);
        EXPECT_EQ(indexNames(t), QStringList({"PrimaryKey", "NameOrder"}));
        database.close();
    }
    Database database = workspace().openDatabase(path);
    TableDef t = database.tableDefs()["T"];
    EXPECT_EQ(indexNames(t), QStringList({"PrimaryKey", "NameOrder"}));
    EXPECT_EQ(t.indexes()["nameorder"].fields(), "-name");
    EXPECT_TRUE(t.indexes()["PrimaryKey"].primary());
    // The deleted index is gone from the file too: a fresh one of the same name goes in.
    Index again = t.createIndex("Extra");
    again.setFields("id");
    again.setUnique(true);
    t.indexes().append(again);
    EXPECT_TRUE(t.indexes()["extra"].unique());
}

TEST(Catalogue, SavedQueriesKeepTheirTypeSqlAndDates)
{
    struct Case {
        const char *name;
        const char *sql;
        int type;
        bool returnsRecords;
    };
    const Case cases[] = {
        {"qSelect", "SELECT * FROM T", 0x0, true},
        {"qCrosstab", "TRANSFORM Count(id) SELECT name FROM T GROUP BY name PIVOT name", 0x10, true},
        {"qDelete", "DELETE FROM T WHERE id > 100", 0x20, false},
        {"qUpdate", "UPDATE T SET name = 'x' WHERE id > 100", 0x30, false},
        {"qAppend", "INSERT INTO T (name) VALUES ('new')", 0x40, false},
        {"qMakeTable", "SELECT * INTO Copy FROM T", 0x50, false},
        {"qDdl", "CREATE TABLE Other (a LONG)", 0x60, false},
        {"qUnion", "SELECT name FROM T UNION SELECT name FROM T", 0x80, true},
    };
    TempFolder tmp;
    const QString path = tmp.path("queries.mdb");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    {
        Database database = workspace().createDatabase(path);
        makeNamesTable(database, {"ann", "bob", "cy"});
        for (const Case &c : cases)
            database.createQueryDef(c.name, c.sql);
        QueryDef temp = database.createQueryDef(QString(), "SELECT * FROM T");
        EXPECT_TRUE(temp.isTemporary());
        EXPECT_EQ(database.queryDefs().count(), int(std::size(cases)));

        QueryDef changed = database.queryDefs()["QSELECT"];
        changed.setSql("DELETE FROM T WHERE id = 0");
        EXPECT_EQ(changed.type(), 0x20);
        changed.setSql("SELECT name FROM T ORDER BY id");
        changed.setMaxRecords(2);
        changed.setName("FirstTwo");
        database.queryDefs().remove("qddl");

        EXPECT_EQ(errorNumber([&] { database.createQueryDef("t", "SELECT 1"); }), Err::ObjectExists);
        EXPECT_EQ(errorNumber([&] { database.createQueryDef("qunion", "SELECT 1"); }), Err::ObjectExists);
        EXPECT_EQ(errorNumber([&] { database.queryDefs()["qUnion"].setName("QAPPEND"); }), Err::ObjectExists);
        // A table cannot take a query's name either.
        TableDef clash = database.createTableDef("qAppend");
        clash.fields().append(clash.createField("a", FieldType::Long));
        EXPECT_EQ(errorNumber([&] { database.tableDefs().append(clash); }), Err::TableExists);
        database.close();
    }
    const QDateTime after = QDateTime::currentDateTime().addSecs(2);

    Database database = workspace().openDatabase(path);
    QStringList names;
    for (const QueryDef &q : database.queryDefs().items())
        names << q.name();
    EXPECT_EQ(names, QStringList({"FirstTwo", "qAppend", "qCrosstab", "qDelete", "qMakeTable", "qUnion", "qUpdate"}));
    for (const Case &c : cases) {
        if (!database.queryDefs().contains(c.name))
            continue;
        SCOPED_TRACE(c.name);
        const QueryDef q = database.queryDefs()[QString(c.name).toUpper()];
        EXPECT_EQ(q.sql(), c.sql);
        EXPECT_EQ(q.type(), c.type);
        EXPECT_EQ(q.returnsRecords(), c.returnsRecords);
        EXPECT_EQ(q.maxRecords(), 0);
        EXPECT_GE(q.dateCreated(), before);
        EXPECT_LE(q.lastUpdated(), after);
        EXPECT_GE(q.lastUpdated(), q.dateCreated());
    }
    const QueryDef firstTwo = database.queryDefs()["firsttwo"];
    EXPECT_EQ(firstTwo.sql(), "SELECT name FROM T ORDER BY id");
    EXPECT_EQ(firstTwo.type(), 0);
    EXPECT_EQ(firstTwo.maxRecords(), 2);
    Recordset rs = firstTwo.openRecordset(RecordsetType::Snapshot);
    QStringList rows;
    for (; !rs.eof(); rs.moveNext())
        rows << rs.value(0).toString();
    EXPECT_EQ(rows, QStringList({"ann", "bob"}));
}

TEST(Catalogue, RelationsAddAForeignIndexAndGuardTheirTables)
{
    TempFolder tmp;
    const QString path = tmp.path("relations.mdb");
    {
        Database database = workspace().createDatabase(path);
        makeNamesTable(database, {"ann"}, "Customers");
        TableDef orders = database.createTableDef("Orders");
        orders.fields().append(orders.createField("orderNo", FieldType::Long));
        orders.fields().append(orders.createField("customerId", FieldType::Long));
        database.tableDefs().append(orders);

        Relation r = database.createRelation("CustomerOrders", "customers", "ORDERS", RelationAttr::DontEnforce);
        r.appendField("ID", "CustomerID");
        database.relations().append(r);

        Relation empty = database.createRelation("Nothing", "Customers", "Orders");
        EXPECT_EQ(errorNumber([&] { database.relations().append(empty); }), Err::NoRelationFields);
        Relation badField = database.createRelation("BadField", "Customers", "Orders");
        badField.appendField("id", "nosuch");
        EXPECT_NE(errorNumber([&] { database.relations().append(badField); }), 0);
        Relation twin = database.createRelation("customerorders", "Customers", "Orders");
        twin.appendField("id", "orderNo");
        EXPECT_NE(errorNumber([&] { database.relations().append(twin); }), 0);
        EXPECT_EQ(database.relations().count(), 1);
        EXPECT_EQ(indexNames(database.tableDefs()["Orders"]), QStringList({"CustomerOrders"}));

        EXPECT_EQ(errorNumber([&] { database.tableDefs().remove("Customers"); }), Err::InRelationship);
        EXPECT_EQ(errorNumber([&] { database.tableDefs().remove("Orders"); }), Err::InRelationship);
        EXPECT_NE(errorNumber([&] { database.tableDefs()["Orders"].fields().remove("customerId"); }), 0);
        EXPECT_NE(errorNumber([&] { database.tableDefs()["Orders"].indexes().remove("CustomerOrders"); }), 0);
        database.close();
    }
    {
        Database database = workspace().openDatabase(path);
        ASSERT_EQ(database.relations().count(), 1);
        const Relation r = database.relations()["customerORDERS"];
        EXPECT_EQ(r.name(), "CustomerOrders");
        EXPECT_EQ(r.table(), "Customers");
        EXPECT_EQ(r.foreignTable(), "Orders");
        EXPECT_EQ(r.attributes(), RelationAttr::DontEnforce);
        ASSERT_EQ(r.fields().size(), 1);
        EXPECT_EQ(r.fields()[0].name, "id");
        EXPECT_EQ(r.fields()[0].foreignName, "customerId");
        const Index foreign = database.tableDefs()["Orders"].indexes()["CustomerOrders"];
        EXPECT_TRUE(foreign.foreign());
        EXPECT_FALSE(foreign.unique());
        EXPECT_EQ(foreign.fields(), "+customerId");

        // Renaming a related table or field carries the relation along.
        database.tableDefs()["Customers"].setName("Clients");
        EXPECT_EQ(database.relations()["CustomerOrders"].table(), "Clients");
        database.tableDefs()["Orders"].fields()["CUSTOMERID"].setName("ClientId");
        EXPECT_EQ(database.relations()["CustomerOrders"].fields()[0].foreignName, "ClientId");
        EXPECT_EQ(errorNumber([&] { database.tableDefs()["Clients"].fields().remove("id"); }), Err::InRelationship);
        database.close();
        database = workspace().openDatabase(path);
        EXPECT_EQ(database.relations()["CustomerOrders"].table(), "Clients");
        EXPECT_EQ(database.relations()["CustomerOrders"].fields()[0].foreignName, "ClientId");
        EXPECT_EQ(database.tableDefs()["Orders"].indexes()["CustomerOrders"].fields(), "+ClientId");
        database.relations().remove("CUSTOMERORDERS");
        EXPECT_EQ(database.relations().count(), 0);
        EXPECT_TRUE(indexNames(database.tableDefs()["Orders"]).isEmpty());
        database.close();
    }
    Database database = workspace().openDatabase(path);
    EXPECT_EQ(database.relations().count(), 0);
    EXPECT_TRUE(indexNames(database.tableDefs()["Orders"]).isEmpty());
    database.tableDefs().remove("Clients");
    database.tableDefs()["Orders"].fields().remove("ClientId");
    EXPECT_EQ(tableNames(database), QStringList({"Orders"}));
}

TEST(Catalogue, InvalidNamesAreRefusedEverywhere)
{
    TempFolder tmp;
    Database database = workspace().createDatabase(tmp.path("names.mdb"));
    makeNamesTable(database, {"ann"});
    const QString names[] = {"", " lead", "a.b", "a!b", "a`b", "[a]", "a\tb", QString(65, 'x')};
    for (const QString &bad : names) {
        SCOPED_TRACE(bad.toStdString());
        TableDef t = database.createTableDef(bad);
        t.fields().append(t.createField("a", FieldType::Long));
        EXPECT_EQ(errorNumber([&] { database.tableDefs().append(t); }), Err::InvalidName);
        TableDef existing = database.tableDefs()["T"];
        EXPECT_EQ(errorNumber([&] { existing.fields().append(Field(bad, FieldType::Long)); }), Err::InvalidName);
        EXPECT_EQ(errorNumber([&] { existing.fields()["name"].setName(bad); }), Err::InvalidName);
        EXPECT_EQ(errorNumber([&] { existing.setName(bad); }), Err::InvalidName);
        Index i(bad);
        i.setFields("name");
        EXPECT_EQ(errorNumber([&] { existing.indexes().append(i); }), Err::InvalidName);
        EXPECT_EQ(errorNumber([&] { database.createQueryDef(bad.isEmpty() ? " " : bad, "SELECT 1"); }),
                  Err::InvalidName);
    }
    // A name of 64 characters with spaces and punctuation the engine allows is fine.
    const QString longest = QString(60, 'y') + " #$%";
    TableDef ok = database.createTableDef(longest);
    ok.fields().append(ok.createField("a b-c", FieldType::Long));
    database.tableDefs().append(ok);
    EXPECT_EQ(tableNames(database), QStringList({"T", longest}));
    EXPECT_EQ(fieldNames(database.tableDefs()["T"]), QStringList({"id", "name"}));
    EXPECT_EQ(database.queryDefs().count(), 0);
}

TEST(Catalogue, TwoHandlesOnOneFileShareTheCatalogue)
{
    TempFolder tmp;
    const QString path = tmp.path("shared.mdb");
    Database first = workspace().createDatabase(path);
    Database second = workspace().openDatabase(path);
    makeNamesTable(first, {"ann"});
    EXPECT_TRUE(second.tableDefs().contains("T"));
    EXPECT_EQ(second.tableDefs()["t"].recordCount(), 1);
    second.tableDefs()["T"].setName("Renamed");
    EXPECT_EQ(tableNames(first), QStringList({"Renamed"}));
    first.createQueryDef("q", "SELECT * FROM Renamed");
    EXPECT_TRUE(second.queryDefs().contains("Q"));
    // Closing one handle leaves the other working.
    first.close();
    EXPECT_EQ(second.tableDefs()["Renamed"].recordCount(), 1);
}

TEST(Catalogue, ChangesMadeByAnotherToolAreSeenAfterRefresh)
{
    TempFolder tmp;
    const QString path = tmp.path("outside.mdb");
    Database database = workspace().createDatabase(path);
    makeNamesTable(database, {"ann"});
    {
        RawSqlite raw(path);
        ASSERT_EQ(raw.exec("CREATE TABLE outside (a INTEGER, b VARCHAR(12)); INSERT INTO outside VALUES (1, 'x');"),
                  SQLITE_OK)
            << raw.message().toStdString();
    }
    database.tableDefs().refresh();
    ASSERT_TRUE(database.tableDefs().contains("OUTSIDE"));
    TableDef t = database.tableDefs()["outside"];
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fields()["b"].type(), FieldType::Text);
    EXPECT_EQ(t.fields()["b"].size(), 12);
    EXPECT_EQ(tableNames(database), QStringList({"outside", "T"}));
}

TEST(Catalogue, NamesWithQuotesSpacesAndPunctuationSurviveEveryChange)
{
    const QString table = "O'Brien \"list\"";
    const QString field = "it's; \"x\" ";
    const QString other = "-minus + plus";
    TempFolder tmp;
    const QString path = tmp.path("odd names.mdb");
    {
        Database database = workspace().createDatabase(path);
        TableDef t = database.createTableDef(table);
        t.fields().append(t.createField(field, FieldType::Text, 10));
        Field f = t.createField(other, FieldType::Long);
        f.setRequired(true);
        f.setDefaultValue("0");
        t.fields().append(f);
        Index i = t.createIndex("by \"it's\"; both");
        i.appendField(field);
        i.appendField(other, true);
        i.setUnique(true);
        i.setRequired(true);
        t.indexes().append(i);
        database.tableDefs().append(t);
        Recordset rs = database.openRecordset(table);
        rs.addNew();
        rs.setValue(field, "v'1");
        rs.update();
        // A new counter builds the table afresh.
        Field n = t.createField("n", FieldType::Long);
        n.setAttributes(FieldAttr::AutoIncrement);
        t.fields().append(n);
        database.close();
    }
    Database database = workspace().openDatabase(path);
    ASSERT_EQ(tableNames(database), QStringList({table}));
    TableDef t = database.tableDefs()[table];
    EXPECT_EQ(fieldNames(t), QStringList({field, other, "n"}));
    ASSERT_EQ(t.indexes().count(), 1);
    const IndexSchema index = t.indexes()[0].schema();
    ASSERT_EQ(index.fields.size(), 2);
    EXPECT_EQ(index.fields[0].name, field);
    EXPECT_FALSE(index.fields[0].descending);
    EXPECT_EQ(index.fields[1].name, other);
    EXPECT_TRUE(index.fields[1].descending);
    Recordset rs = database.openRecordset(table);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value(field).toString(), "v'1");
    EXPECT_EQ(rs.value("n").toInt(), 1);
    rs.addNew();
    rs.setValue(field, "v'1");
    EXPECT_EQ(errorNumber([&] { rs.update(); }), Err::DuplicateKey);
    rs.cancelUpdate();
    t.setName("plain");
    t.fields()[field].setName("f");
    EXPECT_EQ(t.indexes()[0].fields(), "+f;-" + other);
}

TEST(Catalogue, FieldPropertyChangesApplyToTheFileOrChangeNothing)
{
    TempFolder tmp;
    const QString path = tmp.path("props.mdb");
    Database database = workspace().createDatabase(path);
    makeNamesTable(database, {"ann", "bob", "cy"});
    database.execute("INSERT INTO T (name) VALUES (Null)");
    TableDef t = database.tableDefs()["T"];
    t.fields()["name"].setAllowZeroLength(true);
    database.execute("UPDATE T SET name = '' WHERE id = 2");
    Field name = t.fields()["name"];
    const QStringList rows = columnValues(database, "SELECT name FROM T ORDER BY id");
    ASSERT_EQ(rows, QStringList({"ann", "", "cy", "<null>"}));

    struct Case {
        const char *what;
        std::function<void()> change;
        int error;
    };
    const Case refused[] = {
        {"Required over a Null", [&] { name.setRequired(true); }, Err::RequiredNull},
        {"no zero length over a zero-length value", [&] { name.setAllowZeroLength(false); }, Err::ZeroLength},
        {"type of an appended field", [&] { name.setType(FieldType::Memo); }, Err::InvalidOperation},
        {"size of an appended field", [&] { name.setSize(40); }, Err::InvalidOperation},
        {"counter on an appended field", [&] { t.fields()["id"].setAttributes(0); }, Err::InvalidOperation},
    };
    for (const Case &c : refused) {
        EXPECT_EQ(errorNumber(c.change), c.error) << c.what;
        EXPECT_FALSE(name.required());
        EXPECT_TRUE(name.allowZeroLength());
        EXPECT_EQ(name.type(), FieldType::Text);
        EXPECT_EQ(name.size(), 20);
        EXPECT_EQ(columnValues(database, "SELECT name FROM T ORDER BY id"), rows);
    }

    database.execute("UPDATE T SET name = 'x' WHERE name IS NULL OR name = ''");
    name.setRequired(true);
    name.setAllowZeroLength(false);
    name.setDefaultValue("\"dflt\"");
    database.close();
    database = workspace().openDatabase(path);
    name = database.tableDefs()["T"].fields()["name"];
    EXPECT_TRUE(name.required());
    EXPECT_FALSE(name.allowZeroLength());
    EXPECT_EQ(name.defaultValue(), "\"dflt\"");
    EXPECT_EQ(columnValues(database, "SELECT name FROM T ORDER BY id"), QStringList({"ann", "x", "cy", "x"}));
    RawSqlite raw(path);
    EXPECT_EQ(raw.exec("INSERT INTO T (name) VALUES (Null)"), SQLITE_CONSTRAINT);
    EXPECT_EQ(raw.exec("INSERT INTO T (name) VALUES ('')"), SQLITE_CONSTRAINT);
    EXPECT_EQ(raw.exec("INSERT INTO T (id) VALUES (99)"), SQLITE_OK);
    EXPECT_EQ(raw.scalar("SELECT name FROM T WHERE id = 99").toString(), "dflt");
}

TEST(Catalogue, ChangesThatBuildATableAfreshLeaveTablesOfSimilarNamesAlone)
{
    TempFolder tmp;
    const QString path = tmp.path("neighbours.mdb");
    Database database = workspace().createDatabase(path);
    makeNamesTable(database, {"mine"}, "T");
    makeNamesTable(database, {"neighbour 1"}, "T~rebuild");
    makeNamesTable(database, {"neighbour 2"}, "T~");
    TableDef t = database.tableDefs()["T"];
    Field required = t.createField("level", FieldType::Long);
    required.setRequired(true);
    required.setDefaultValue("1");
    t.fields().append(required);  // builds T afresh
    t.setName("t");               // a rename that only changes case
    t.fields().remove("level");
    // An index name once used by a renamed table is free for a new table of that name in other case.
    Index byName = t.createIndex("ByName");
    byName.setFields("name");
    t.indexes().append(byName);
    t.setName("Old");
    makeNamesTable(database, {"new"}, "T");
    TableDef fresh = database.tableDefs()["T"];
    Index again = fresh.createIndex("BYNAME");
    again.setFields("name");
    fresh.indexes().append(again);
    database.close();

    database = workspace().openDatabase(path);
    EXPECT_EQ(tableNames(database), QStringList({"Old", "T", "T~", "T~rebuild"}));
    EXPECT_EQ(columnValues(database, "SELECT name FROM [T~rebuild]"), QStringList({"neighbour 1"}));
    EXPECT_EQ(columnValues(database, "SELECT name FROM [T~]"), QStringList({"neighbour 2"}));
    EXPECT_EQ(columnValues(database, "SELECT name FROM Old"), QStringList({"mine"}));
    EXPECT_EQ(indexNames(database.tableDefs()["Old"]), QStringList({"ByName"}));
    EXPECT_EQ(indexNames(database.tableDefs()["T"]), QStringList({"BYNAME"}));
}

TEST(Catalogue, TableNamesSqliteKeepsForItselfAreInvalid)
{
    TempFolder tmp;
    Database database = workspace().createDatabase(tmp.path("reserved.mdb"));
    makeNamesTable(database, {"a"});
    TableDef t = database.createTableDef("sqlite_mine");
    t.fields().append(t.createField("a", FieldType::Long));
    EXPECT_EQ(errorNumber([&] { database.tableDefs().append(t); }), Err::InvalidName);
    EXPECT_EQ(errorNumber([&] { database.tableDefs()["T"].setName("SQLITE_x"); }), Err::InvalidName);
    EXPECT_EQ(tableNames(database), QStringList({"T"}));
}

TEST(Catalogue, ATableBeingReadCannotBeChangedUnderTheReader)
{
    TempFolder tmp;
    Database database = workspace().createDatabase(tmp.path("busy.mdb"));
    makeNamesTable(database, {"ann", "bob"});
    TableDef t = database.tableDefs()["T"];
    Recordset reader = database.openRecordset("T", RecordsetType::ForwardOnly);
    ASSERT_FALSE(reader.eof());
    struct Case {
        const char *what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"delete the table", [&] { database.tableDefs().remove("T"); }},
        {"build it afresh for a counter", [&] {
             Field required = t.createField("level", FieldType::Long);
             required.setRequired(true);
             required.setDefaultValue("1");
             t.fields().append(required);
         }},
        {"change a field's rules", [&] { t.fields()["name"].setRequired(true); }},
        {"delete the counter", [&] { t.fields().remove("id"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.change();
            ADD_FAILURE() << "changed while being read";
        } catch (const EngineError &e) {
            EXPECT_EQ(e.number(), Err::TableLocked);
            EXPECT_TRUE(e.description().contains("'T'")) << e.description().toStdString();
        }
        EXPECT_EQ(fieldNames(t), QStringList({"id", "name"}));
        EXPECT_FALSE(t.fields()["name"].required());
    }
    EXPECT_EQ(reader.value("name").toString(), "ann");
    reader.moveNext();
    EXPECT_EQ(reader.value("name").toString(), "bob");
    reader.close();
    database.tableDefs().remove("T");
    EXPECT_TRUE(tableNames(database).isEmpty());
}
