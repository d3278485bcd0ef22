#include "importtypes.h"

#include "exporttypes.h"

#include <QList>

#include <algorithm>
#include <iterator>

namespace transfer
{

namespace
{

const char *const HtmlImportConnect = "HTML Import;";

// The export list names the same sources; only HTML is read through a format of its own.
QList<ImportType> makeTypes()
{
    QList<ImportType> types;
    for (const ExportType &type : exportTypes()) {
        const bool html = qstrcmp(type.connect, "HTML Export;") == 0;
        types.append({type.name, html ? HtmlImportConnect : type.connect, type.filter, type.fileIsDatabase});
    }
    return types;
}

struct TypeWord {
    db::FieldType type;
    const char *word;
};

// "Integer" in a CREATE TABLE makes a Long: the two-byte type is "Short".
const TypeWord TypeWords[] = {
    {db::FieldType::Boolean, "Boolean"},   {db::FieldType::Byte, "Byte"},
    {db::FieldType::Integer, "Short"},     {db::FieldType::Long, "Long"},
    {db::FieldType::Currency, "Currency"}, {db::FieldType::Single, "Single"},
    {db::FieldType::Double, "Double"},     {db::FieldType::Date, "Date"},
    {db::FieldType::Text, "Text"},         {db::FieldType::LongBinary, "LongBinary"},
    {db::FieldType::Memo, "Memo"},         {db::FieldType::Guid, "Guid"},
};

} // namespace

std::span<const ImportType> importTypes()
{
    static const QList<ImportType> types = makeTypes();
    return types;
}

bool handsOverToTextImport(const QString &connect)
{
    return connect.compare(QLatin1String("Text;"), Qt::CaseInsensitive) == 0;
}

QString typeWord(db::FieldType type)
{
    const auto found = std::find_if(std::begin(TypeWords), std::end(TypeWords),
                                    [type](const TypeWord &entry) { return entry.type == type; });
    // Every engine type has its word; anything else is kept whole as text.
    return QLatin1String(found != std::end(TypeWords) ? found->word : "Memo");
}

} // namespace transfer
