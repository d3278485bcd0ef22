// The export wizard's plain logic: its 21 file types, the statement each runs, and the target path a
// chosen file gives.
#include <exporttypes.h>

#include <gtest/gtest.h>

#include <iterator>

namespace {

using transfer::ExportType;
using transfer::exportTypes;

struct TypeCase {
    const char *name;
    const char *target; // the target path of the chosen file /out/mylist.x
    const char *statement;
    const char *filter;
};

// Every type, in list order, exporting ln and fn of phonebook.
const TypeCase Cases[] = {
    {"Microsoft ACCESS", "/out/mylist.mdb",
     "SELECT [ln],[fn] INTO [DATABASE=/out/mylist.mdb;].[phonebook] FROM [phonebook];", "Microsoft ACCESS (*.mdb)"},
    {"dBASE III", "/out", "SELECT [ln],[fn] INTO [dBase III;DATABASE=/out;].[phonebook.dbf] FROM [phonebook];",
     "dBase (*.dbf)"},
    {"dBASE IV", "/out", "SELECT [ln],[fn] INTO [dBase IV;DATABASE=/out;].[phonebook.dbf] FROM [phonebook];",
     "dBase (*.dbf)"},
    {"dBASE 5", "/out", "SELECT [ln],[fn] INTO [dBase 5.0;DATABASE=/out;].[phonebook.dbf] FROM [phonebook];",
     "dBase (*.dbf)"},
    {"Paradox 3.x", "/out", "SELECT [ln],[fn] INTO [Paradox 3.x;DATABASE=/out;].[phonebook.db] FROM [phonebook];",
     "Paradox (*.db)"},
    {"Paradox 4.x", "/out", "SELECT [ln],[fn] INTO [Paradox 4.x;DATABASE=/out;].[phonebook.db] FROM [phonebook];",
     "Paradox (*.db)"},
    {"Paradox 5.x", "/out", "SELECT [ln],[fn] INTO [Paradox 5.x;DATABASE=/out;].[phonebook.db] FROM [phonebook];",
     "Paradox (*.db)"},
    {"Microsoft FoxPro 2.0", "/out",
     "SELECT [ln],[fn] INTO [FoxPro 2.0;DATABASE=/out;].[phonebook.dbf] FROM [phonebook];", "FoxPro (*.dbf *.dbc)"},
    {"Microsoft FoxPro 2.5", "/out",
     "SELECT [ln],[fn] INTO [FoxPro 2.5;DATABASE=/out;].[phonebook.dbf] FROM [phonebook];", "FoxPro (*.dbf *.dbc)"},
    {"Microsoft FoxPro 2.6", "/out",
     "SELECT [ln],[fn] INTO [FoxPro 2.6;DATABASE=/out;].[phonebook.dbf] FROM [phonebook];", "FoxPro (*.dbf *.dbc)"},
    {"Microsoft Visual FoxPro 3.0", "/out",
     "SELECT [ln],[fn] INTO [FoxPro 3.0;DATABASE=/out;].[phonebook.dbf] FROM [phonebook];", "FoxPro (*.dbf *.dbc)"},
    {"Microsoft Excel 3.0", "/out/mylist.x",
     "SELECT [ln],[fn] INTO [Excel 3.0;DATABASE=/out/mylist.x;].[phonebook] FROM [phonebook];", "Excel (*.xls)"},
    {"Microsoft Excel 4.0", "/out/mylist.x",
     "SELECT [ln],[fn] INTO [Excel 4.0;DATABASE=/out/mylist.x;].[phonebook] FROM [phonebook];", "Excel (*.xls)"},
    {"Microsoft Excel 95", "/out/mylist.x",
     "SELECT [ln],[fn] INTO [Excel 5.0;DATABASE=/out/mylist.x;].[phonebook] FROM [phonebook];", "Excel (*.xls)"},
    {"Microsoft Excel 97", "/out/mylist.x",
     "SELECT [ln],[fn] INTO [Excel 8.0;DATABASE=/out/mylist.x;].[phonebook] FROM [phonebook];", "Excel (*.xls)"},
    {"Lotus 1-2-3 WKS and WK1", "/out/mylist.x",
     "SELECT [ln],[fn] INTO [Lotus WK1;DATABASE=/out/mylist.x;].[phonebook] FROM [phonebook];",
     "Lotus (*.wk1 *.wk3 *.wk4 *.wks)"},
    {"Lotus 1-2-3 WK3", "/out/mylist.x",
     "SELECT [ln],[fn] INTO [Lotus WK3;DATABASE=/out/mylist.x;].[phonebook] FROM [phonebook];",
     "Lotus (*.wk1 *.wk3 *.wk4 *.wks)"},
    {"Lotus 1-2-3 WK4", "/out/mylist.x",
     "SELECT [ln],[fn] INTO [Lotus WK4;DATABASE=/out/mylist.x;].[phonebook] FROM [phonebook];",
     "Lotus (*.wk1 *.wk3 *.wk4 *.wks)"},
    {"Delimited ASCII Text", "/out", "SELECT [ln],[fn] INTO [Text;DATABASE=/out;].[phonebook.txt] FROM [phonebook];",
     "Text (*.txt *.csv)"},
    {"HTML", "/out", "SELECT [ln],[fn] INTO [HTML Export;DATABASE=/out;].[phonebook.htm] FROM [phonebook];",
     "HTML (*.htm *.html *.shtml *.shtm *.mht)"},
    {"Microsoft Exchange Server 4.0", "/out/mylist.x",
     "SELECT [ln],[fn] INTO [Exchange 4.0;DATABASE=/out/mylist.x;].[phonebook] FROM [phonebook];",
     "Exchange (*)"},
};

TEST(ExportTypes, EveryTypeBuildsItsStatementFromTheChosenFile)
{
    ASSERT_EQ(exportTypes().size(), std::size(Cases));
    for (size_t i = 0; i < std::size(Cases); ++i) {
        const ExportType &type = exportTypes()[i];
        const TypeCase &expected = Cases[i];
        EXPECT_STREQ(type.name, expected.name);
        EXPECT_STREQ(type.filter, expected.filter) << expected.name;
        const QString chosen = type.fileIsDatabase ? QStringLiteral("/out/mylist.%1").arg(i == 0 ? "mdb" : "x")
                                                   : QStringLiteral("/out/mylist.dbf");
        const QString target = transfer::exportTargetPath(chosen, type.fileIsDatabase);
        EXPECT_EQ(target, QLatin1String(expected.target)) << expected.name;
        EXPECT_EQ(transfer::exportStatement(QStringLiteral("phonebook"), {"ln", "fn"}, type, target),
                  QLatin1String(expected.statement))
            << expected.name;
    }
}

TEST(ExportTypes, StatementKeepsTheFieldOrderAndTakesTheTargetAsGiven)
{
    const ExportType &dBase3 = exportTypes()[1];
    EXPECT_EQ(transfer::exportStatement(QStringLiteral("phonebook"), {"ln", "fn"}, dBase3, QStringLiteral("C:\\out")),
              QStringLiteral("SELECT [ln],[fn] INTO [dBase III;DATABASE=C:\\out;].[phonebook.dbf] FROM [phonebook];"));
    EXPECT_EQ(transfer::exportStatement(QStringLiteral("Sales 2020"), {"z", "ln", "first name"}, exportTypes()[18],
                                        QStringLiteral("/a b")),
              QStringLiteral("SELECT [z],[ln],[first name] INTO [Text;DATABASE=/a b;].[Sales 2020.txt] FROM [Sales 2020];"));
}

TEST(ExportTypes, TargetPathIsTheFileOrTheFolderBeforeItsLastSlash)
{
    struct Case {
        const char *chosen;
        bool fileIsDatabase;
        const char *target;
    } cases[] = {
        {"/home/ann/lists/mylist.dbf", false, "/home/ann/lists"},
        {"/home/ann/lists/mylist.xls", true, "/home/ann/lists/mylist.xls"},
        {"/home/a.b/c", false, "/home/a.b"},
        {"/mylist.dbf", false, "/"},
        {"mylist.dbf", false, ""},
        {"mylist.mdb", true, "mylist.mdb"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(transfer::exportTargetPath(QLatin1String(c.chosen), c.fileIsDatabase), QLatin1String(c.target))
            << c.chosen;
}

TEST(ExportTypes, PathsHoldingConnectTextDelimitersDoNotFit)
{
    const struct {
        const char *path;
        bool fits;
    } cases[] = {
        {"/out/a;b.dbf", false},
        {"/out]x/list.xls", false},
        {"/out/my list [old.dbf", true},
        {"/home/ann/lists,2020/my=list.dbf", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(transfer::fitsConnectText(QLatin1String(c.path)), c.fits) << c.path;
}

} // namespace
