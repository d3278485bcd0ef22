#pragma once

#include <designerhost.h>

#include <QStringList>

// The designer as the calculated field and join dialogs see it: its Relations list, its custom and sort
// lists as plain strings, recording what the dialogs add.
class RecordingHost : public query::DesignerHost
{
public:
    explicit RecordingHost(QString masterPath) : m_masterPath(std::move(masterPath)) {}

    QString masterPath() const override { return m_masterPath; }
    QString sqlText() const override { return QString(); }
    QStringList relations() const override { return relationList; }
    void addRelation(const QString &join) override { relationList << join; }
    void addCustomField(const QString &entry, const QString &sortEntry) override
    {
        customList << entry;
        sortList << sortEntry;
    }
    QString currentTable() const override { return QString(); }
    QStringList tickedTables() const override { return QStringList(); }
    void reloadTables(const QStringList &, const QString &) override {}

    QStringList relationList;
    QStringList customList;
    QStringList sortList;

private:
    QString m_masterPath;
};
