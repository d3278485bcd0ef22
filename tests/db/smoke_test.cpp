#include "testutil.h"

using namespace db;

TEST(Smoke, CreateAppendReadBack)
{
    TempFolder tmp;
    Workspace ws = Engine::instance().defaultWorkspace();
    Database database = ws.createDatabase(tmp.path("a.mdb"));
    database.execute("CREATE TABLE [list one] (id COUNTER, ln TEXT(10))");
    Recordset rs = database.openRecordset("list one");
    rs.addNew();
    rs.setValue("LN", "Smith");
    rs.update();
    rs.requery();
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value("ln").toString(), "Smith");
    EXPECT_EQ(rs.value("id").toInt(), 1);
    EXPECT_EQ(errorNumber([&] { rs.value("nosuch"); }), Err::ItemNotFound);
}
