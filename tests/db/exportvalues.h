#pragma once

#include "testutil.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

// The values every export format is tried with: one table, "Values", whose rows each hold one case in
// every column its type allows, written into a real master file. Writers' tests export it with the
// SELECT ... INTO statement the export wizard runs and read the file back with a program of its own.
struct ExportCase {
    const char *name;   // what the row shows ("quote", "crlf" ...)
    QVariant text;      // TEXT(255); Null where the case has no text
    QVariant memo;      // MEMO
    QVariant number;    // DOUBLE
    QVariant whole;     // LONG
    QVariant money;     // CURRENCY
    QVariant flag;      // YESNO
    QVariant when;      // DATETIME
};

// The cases in row order; row i of the table (ordered by its "row" column) is case i.
const QList<ExportCase> &exportCases();

// The table's columns in order: row, name, text, memo, number, whole, money, flag, when.
QStringList exportColumns();

// A master file in the folder holding the Values table with every case.
db::Database createExportValues(const QString &path);

// Runs a program to read back what a writer wrote; its standard output, or a failed assertion with
// its standard error when it cannot run or fails.
QByteArray readBack(const QString &program, const QStringList &arguments);

// The rows of a CSV file (UTF-8) as Python's csv reader parses them.
QList<QStringList> csvFileRows(const QString &path);

// The names of a workbook's sheets, from the gnumeric file ssconvert makes of it.
QStringList sheetNames(const QString &workbook);
