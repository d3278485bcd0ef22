#pragma once

#include "engine.h"
#include "engineerror.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fresh folder per test for real database files.
class TempFolder
{
public:
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Runs the statement and returns the engine error number it raised, or 0.
template <typename F>
int errorNumber(F &&f)
{
    try {
        f();
    } catch (const db::EngineError &e) {
        return e.number();
    }
    return 0;
}

// Every row of the statement's record set, each value as text and Null as "NULL".
QList<QStringList> textRows(db::Database &database, const QString &sql,
                            db::RecordsetType type = db::RecordsetType::Snapshot);

// The folder of files made by other programs, or empty when it is absent.
QString sharedTestData(const QString &relative);
