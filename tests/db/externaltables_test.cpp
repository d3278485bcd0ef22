// A folder opened with a connect text links its files as tables: their rows are read when a statement
// reads them, and a reader's failure reaches the caller as the engine's own error.
#include "testutil.h"

#include <QDir>
#include <QFile>

using namespace db;

namespace {

class LinkedFolder : public ::testing::Test
{
protected:
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    TempFolder tmp;
    QString folder = tmp.path("");
};

TEST_F(LinkedFolder, RowsAreReadWhenUsedNotWhenOpened)
{
    write("list.csv", "id,name\r\n1,Ann\r\n2,Bob\r\n");
    Database source = Engine::instance().defaultWorkspace().openDatabase(folder, false, true, "Text;");
    // Rows written after the open are what a statement sees: nothing was copied at the open.
    write("list.csv", "id,name\r\n1,Ann\r\n2,Bob\r\n3,Cy\r\n");
    EXPECT_EQ(textRows(source, "SELECT id, name FROM [list#csv] ORDER BY id DESC"),
              (QList<QStringList>{{"3", "Cy"}, {"2", "Bob"}, {"1", "Ann"}}));
    EXPECT_EQ(source.countRows("list#csv"), 3);
}

TEST_F(LinkedFolder, ADynasetMovesEitherWayOverALinkedTable)
{
    QByteArray text = "n,sq\r\n";
    for (int i = 1; i <= 200; ++i)
        text += QByteArray::number(i) + ',' + QByteArray::number(i * i) + "\r\n";
    write("numbers.csv", text);
    Database source = Engine::instance().defaultWorkspace().openDatabase(folder, false, true, "Text;");
    Recordset rs = source.openRecordset("SELECT n, sq FROM [numbers#csv]", RecordsetType::Dynaset);
    rs.moveLast();
    EXPECT_EQ(rs.recordCount(), 200);
    EXPECT_EQ(rs.value(1).toInt(), 40000);
    for (int i = 0; i < 50; ++i)
        rs.movePrevious();
    EXPECT_EQ(rs.value(0).toInt(), 150);
    rs.moveFirst();
    rs.moveNext();
    EXPECT_EQ(rs.value(1).toInt(), 4);
    rs.move(120);
    EXPECT_EQ(rs.value(0).toInt(), 122);
}

TEST_F(LinkedFolder, AFileGoneAfterTheOpenFailsTheStatementWithTheReadersError)
{
    write("list.csv", "id\r\n1\r\n");
    Database source = Engine::instance().defaultWorkspace().openDatabase(folder, false, true, "Text;");
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath("list.csv")));
    try {
        textRows(source, "SELECT * FROM [list#csv]");
        ADD_FAILURE() << "read a removed file";
    } catch (const EngineError &e) {
        EXPECT_EQ(e.number(), int(Err::ObjectNotFound));
        EXPECT_TRUE(e.description().contains("list.csv")) << e.description().toStdString();
    }
    // The next failure of another kind is not mistaken for the reader's.
    EXPECT_EQ(errorNumber([&] { textRows(source, "SELECT * FROM [absent#csv]"); }), int(Err::TableNotFound));
}

TEST_F(LinkedFolder, AFileItsFormatCannotReadIsLeftOutUnlessItIsTheOnlyOne)
{
    write("bad.csv", "");
    EXPECT_EQ(errorNumber([&] { Engine::instance().defaultWorkspace().openDatabase(folder, false, true, "Text;"); }),
              int(Err::ExternalFormat));
    write("good.csv", "a\r\n1\r\n");
    Database source = Engine::instance().defaultWorkspace().openDatabase(folder, false, true, "Text;");
    EXPECT_EQ(source.countRows("good#csv"), 1);
    EXPECT_EQ(errorNumber([&] { textRows(source, "SELECT * FROM [bad#csv]"); }), int(Err::TableNotFound));
}

} // namespace
