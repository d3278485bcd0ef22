#include "exporttypes.h"

#include <iterator>

namespace transfer {

namespace {

const char *const FoxProFilter = "FoxPro (*.dbf *.dbc)";
const char *const LotusFilter = "Lotus (*.wk1 *.wk3 *.wk4 *.wks)";
const char *const ExcelFilter = "Excel (*.xls)";
const char *const DBaseFilter = "dBase (*.dbf)";
const char *const ParadoxFilter = "Paradox (*.db)";

const ExportType Types[] = {
    {"Microsoft ACCESS", "", "Microsoft ACCESS (*.mdb)", true, ""},
    {"dBASE III", "dBase III;", DBaseFilter, false, ".dbf"},
    {"dBASE IV", "dBase IV;", DBaseFilter, false, ".dbf"},
    {"dBASE 5", "dBase 5.0;", DBaseFilter, false, ".dbf"},
    {"Paradox 3.x", "Paradox 3.x;", ParadoxFilter, false, ".db"},
    {"Paradox 4.x", "Paradox 4.x;", ParadoxFilter, false, ".db"},
    {"Paradox 5.x", "Paradox 5.x;", ParadoxFilter, false, ".db"},
    {"Microsoft FoxPro 2.0", "FoxPro 2.0;", FoxProFilter, false, ".dbf"},
    {"Microsoft FoxPro 2.5", "FoxPro 2.5;", FoxProFilter, false, ".dbf"},
    {"Microsoft FoxPro 2.6", "FoxPro 2.6;", FoxProFilter, false, ".dbf"},
    {"Microsoft Visual FoxPro 3.0", "FoxPro 3.0;", FoxProFilter, false, ".dbf"},
    {"Microsoft Excel 3.0", "Excel 3.0;", ExcelFilter, true, ""},
    {"Microsoft Excel 4.0", "Excel 4.0;", ExcelFilter, true, ""},
    {"Microsoft Excel 95", "Excel 5.0;", ExcelFilter, true, ""},
    {"Microsoft Excel 97", "Excel 8.0;", ExcelFilter, true, ""},
    {"Lotus 1-2-3 WKS and WK1", "Lotus WK1;", LotusFilter, true, ""},
    {"Lotus 1-2-3 WK3", "Lotus WK3;", LotusFilter, true, ""},
    {"Lotus 1-2-3 WK4", "Lotus WK4;", LotusFilter, true, ""},
    {"Delimited ASCII Text", "Text;", "Text (*.txt *.csv)", false, ".txt"},
    {"HTML", "HTML Export;", "HTML (*.htm *.html *.shtml *.shtm *.mht)", false, ".htm"},
    {"Microsoft Exchange Server 4.0", "Exchange 4.0;", "Exchange (*)", true, ""},
};

} // namespace

std::span<const ExportType> exportTypes()
{
    return Types;
}

QString exportStatement(const QString &source, const QStringList &fields, const ExportType &type,
                        const QString &targetPath)
{
    QString fieldList;
    for (const QString &field : fields)
        fieldList += '[' + field + QStringLiteral("],");
    fieldList.chop(1);
    return QStringLiteral("SELECT ") + fieldList + QStringLiteral(" INTO [") + QLatin1String(type.connect)
           + QStringLiteral("DATABASE=") + targetPath + QStringLiteral(";].[") + source
           + QLatin1String(type.tableSuffix) + QStringLiteral("] FROM [") + source + QStringLiteral("];");
}

QString exportTargetPath(const QString &chosenFile, bool fileIsDatabase)
{
    if (fileIsDatabase)
        return chosenFile;
    const qsizetype separator = chosenFile.lastIndexOf('/');
    if (separator < 0)
        return {};
    return separator == 0 ? QStringLiteral("/") : chosenFile.left(separator); // the root keeps its slash
}

bool fitsConnectText(const QString &path)
{
    return !path.contains(';') && !path.contains(']');
}

} // namespace transfer
