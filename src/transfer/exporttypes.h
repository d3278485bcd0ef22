#pragma once

#include <QString>
#include <QStringList>

#include <span>

namespace transfer {

// One entry of the export wizard's file type list.
struct ExportType {
    const char *name;        // the list text
    const char *connect;     // the type part of the target's connect text
    const char *filter;      // the save dialog's filter, in Qt's form
    bool fileIsDatabase;     // the chosen file is the target; otherwise its folder is
    const char *tableSuffix; // added to the target table's name
};

// The 21 types in list order.
std::span<const ExportType> exportTypes();

// The statement that copies the fields, in order, of every row of source into the target:
// SELECT [f1],[f2] INTO [connect;DATABASE=target;].[source+suffix] FROM [source];
QString exportStatement(const QString &source, const QStringList &fields, const ExportType &type,
                        const QString &targetPath);

// The target path for a chosen file: the file itself, or its folder (the part before the last separator,
// empty when there is none).
QString exportTargetPath(const QString &chosenFile, bool fileIsDatabase);

// A connect text ends a value at ';' and the bracketed target at ']': a path holding either cannot be
// carried whole.
bool fitsConnectText(const QString &path);

} // namespace transfer
