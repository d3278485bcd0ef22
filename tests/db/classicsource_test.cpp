// Files of the classic desktop engine as an import source: opened as the import wizard opens its
// source (not exclusive, not read-only, an empty connect text), listed and read to the last row.
#include "testutil.h"

using namespace db;

namespace {

TEST(ClassicSource, OpensAsTheImportWizardOpensItsSource)
{
    const struct {
        const char *file;
        const char *table;
        qint64 rows;
    } cases[] = {
        {"nwind.mdb", "Customers", 91},
        {"nwind.mdb", "Umsätze", 830},
        {"DateTestDatabase.mdb", "DateTest", 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        const QString path = sharedTestData(QStringLiteral("jet/") + c.file);
        if (path.isEmpty())
            GTEST_SKIP() << "../shared/testdata/jet/" << c.file << " is absent";
        Database source = Engine::instance().defaultWorkspace().openDatabase(path, false, false, "");
        const QString table = QString::fromUtf8(c.table);
        QStringList userTables;
        for (const TableDef &t : source.tableDefs().items()) {
            if (t.attributes() == 0)
                userTables << t.name();
        }
        EXPECT_TRUE(userTables.contains(table)) << userTables.join(", ").toStdString();
        // Every row read through the record set the wizard opens, field by field.
        Recordset rs = source.openRecordset(QStringLiteral("SELECT * FROM [%1];").arg(table), RecordsetType::Snapshot);
        ASSERT_GT(rs.fieldCount(), 1);
        qint64 rows = 0;
        for (; !rs.eof(); rs.moveNext()) {
            for (int i = 0; i < rs.fieldCount(); ++i)
                rs.value(i);
            ++rows;
        }
        EXPECT_EQ(rows, c.rows);
    }
}

} // namespace
