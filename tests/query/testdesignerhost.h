#pragma once

#include <designerhost.h>

#include <checklist.h>
#include <engine.h>

// The part of the designer its dialogs reach: the SQL text and a Tables/Query list with check marks,
// loaded from the master database as the designer loads it (saved queries, then user tables).
class TestDesignerHost : public query::DesignerHost
{
public:
    explicit TestDesignerHost(const QString &master) : m_master(master) { loadTables(); }

    QString masterPath() const override { return m_master; }
    QString sqlText() const override { return sql; }
    QStringList relations() const override { return {}; }
    void addRelation(const QString &) override {}
    void addCustomField(const QString &, const QString &) override {}

    QString currentTable() const override
    {
        const QListWidgetItem *item = tables.currentItem();
        return item ? item->text() : QString();
    }
    QStringList tickedTables() const override { return tables.tickedEntries(); }

    void reloadTables(const QStringList &retick, const QString &caption) override
    {
        ++reloads;
        dataCaption = caption;
        tables.clear();
        loadTables();
        for (int row = 0; row < tables.count(); ++row) {
            if (retick.contains(tables.item(row)->text()))
                tables.setTicked(row, true);
        }
    }

    void tick(const QString &name) { tables.setTicked(int(tables.entries().indexOf(name)), true); }
    void makeCurrent(const QString &name) { tables.setCurrentRow(int(tables.entries().indexOf(name))); }

    QString sql;
    ui::CheckList tables;
    QString dataCaption;
    int reloads = 0;

private:
    void loadTables()
    {
        db::Database master = db::Engine::instance().defaultWorkspace().openDatabase(m_master);
        for (const db::QueryDef &query : master.queryDefs().items())
            tables.addEntry(query.name());
        for (const db::TableDef &table : master.tableDefs().items()) {
            if (table.attributes() == 0)
                tables.addEntry(table.name());
        }
    }

    QString m_master;
};
