#pragma once

#include <fieldtype.h>

#include <QString>

#include <span>

namespace transfer
{

// One entry of the import wizard's source type list.
struct ImportType {
    const char *name;    // the list text
    const char *connect; // the type part of the source's connect text
    const char *filter;  // the open dialog's filter, in Qt's form
    bool fileIsDatabase; // the chosen file is the source; otherwise its folder is
};

// The 21 types in list order: the export wizard's types, HTML read by its import format.
std::span<const ImportType> importTypes();

// Delimited text has a wizard of its own.
bool handsOverToTextImport(const QString &connect);

// The word that creates a new table's column of the source field's type: "Boolean" ... "Guid".
QString typeWord(db::FieldType type);

} // namespace transfer
