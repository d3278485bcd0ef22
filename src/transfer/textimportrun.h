#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace transfer {

struct TextImportField {
    QString name;
    QString type; // a type word of the wizard's list: "TEXT", "DOUBLE", "AUTONUMBER" ...
};

// Everything one text import needs, as the wizard settled it.
struct TextImportPlan {
    QString sourcePath;
    QString masterPath;
    QString table;
    QList<TextImportField> fields;
    QString delimiter;
    QString qualifier; // the qualifier box's text
    bool firstRowNames = false;
};

struct TextImportOutcome {
    bool cancelled = false;
    qint64 rows = 0;
    qint64 failures = 0; // values left out and rows refused
};

// Told the bytes read so far of the total every little while; returns false to cancel.
using TextImportProgress = std::function<bool(qint64 bytesRead, qint64 totalBytes)>;

// The statement that creates the table: fields in order, AUTONUMBER as COUNTER, names in brackets.
QString createTableStatement(const QString &table, const QList<TextImportField> &fields);

// Replaces the table with the file's rows, all in one transaction of a workspace of its own, so the old
// table stays as it was unless the whole import succeeds. Each record becomes a row, its piece k going to
// field k as text (an empty piece as Null, an auto-increment field left to count); extra pieces are
// dropped, missing ones left Null. A value the field cannot take is left out of its row, a row the
// table refuses is skipped: both are counted. A cancel rolls back. Throws db::EngineError (the table
// cannot be made; 3125 for a table or field name the name check refuses, 3259 for a type that is not
// one word) or TextFileError (the file cannot be read), having rolled back.
TextImportOutcome runTextImport(const TextImportPlan &plan, const TextImportProgress &progress);

} // namespace transfer
