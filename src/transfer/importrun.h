#pragma once

#include <QString>

namespace transfer
{

enum class ImportMode { Build, Append };

// What the import run copies, as the wizard's pages chose it.
struct ImportPlan {
    QString masterPath;
    QString sourcePath; // the source database: a file, or a folder of table files
    QString connect;    // the type part of its connect text
    QString sourceTable;
    QString selectList; // the field list of the source SELECT
    ImportMode mode = ImportMode::Build;
    QString destination;  // the table built, or the table appended to
    bool withData = true; // false: "Import Structure only"
};

// Where the run reports its steps; called often enough to keep a window painted.
class ImportProgress
{
public:
    virtual ~ImportProgress() = default;
    virtual void status(const QString &text) = 0;
    virtual void progress(qint64 value, qint64 maximum) = 0;
};

struct ImportOutcome {
    bool failed = false; // some value, row or step failed
    QString lastError;   // the text shown for the last failure
    qint64 rowsAdded = 0;
};

// Copies the source's rows into the master database in one transaction of a workspace of its own: a new
// table replaces the old one and takes the rows together, or nothing changes. A value or row the
// destination refuses is skipped and counted; a source that fails while read, or a table that cannot be
// built, undoes the whole run.
ImportOutcome runImport(const ImportPlan &plan, ImportProgress &progress);

// The status shown when the table cannot be built.
QString buildFailureText(int number, const QString &source, const QString &description);

} // namespace transfer
