#pragma once

#include <QString>
#include <QStringList>

// A small master database made through the engine: phonebook and prefixlist with their full column sets
// and a few rows, and tables that fail the column check.
struct MasterFixture {
    static const QStringList ListColumns;   // the 32 columns of a list table, in order
    static const QStringList PrefixColumns; // the 6 columns of a prefix list table

    // phonebook (3 rows), prefixlist (2 rows), "imported" (a list table without zip4, 1 row),
    // "noPage" (a prefix list without page), "Named" (a list table whose name column is spelled "Name"),
    // and a saved query "Everyone".
    static void create(const QString &path);

    // Runs statements through the engine on the file.
    static void execute(const QString &path, const QStringList &statements);
    // The first cell of a query's first row.
    static QVariant scalar(const QString &path, const QString &sql);
};
