#pragma once

#include <database.h>
#include <engine.h>
#include <masterlayout.h>

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

// An empty master database with the program's layout in its own temporary folder, read and changed
// through the engine. Fixtures derive from it and add their rows.
class MasterFile
{
public:
    MasterFile() : m_path(m_dir.filePath(QStringLiteral("masterlist.mdb")))
    {
        schema::createMasterDatabase(m_path).close();
    }

    QString folder() const { return m_dir.path(); }
    QString path() const { return m_path; }

    db::Database open() const { return db::Engine::instance().defaultWorkspace().openDatabase(m_path); }

    void execute(const QStringList &statements) const
    {
        db::Database database = open();
        for (const QString &sql : statements)
            database.execute(sql);
    }

    // The first cell of the query's first row; invalid when it has no rows.
    QVariant scalar(const QString &sql) const
    {
        db::Recordset records = open().openRecordset(sql, db::RecordsetType::Snapshot);
        return records.eof() ? QVariant() : records.value(0);
    }

    qint64 count(const QString &table) const
    {
        return scalar(QStringLiteral("SELECT Count(*) FROM [%1]").arg(table)).toLongLong();
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};
