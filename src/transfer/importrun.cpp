#include "importrun.h"

#include "importfields.h"

#include <engine.h>
#include <engineerror.h>
#include <rowappender.h>
#include <schema.h>
#include <workspacetransaction.h>

#include <QAtomicInteger>
#include <QElapsedTimer>

#include <memory>

namespace transfer
{

namespace
{

constexpr qint64 ReportEveryMs = 50;

// Failures that end the run: everything done so far is rolled back.
struct RunAborted {
    QString text;
};

db::Workspace ownWorkspace()
{
    static QAtomicInteger<int> runs;
    return db::Engine::instance().createWorkspace(QStringLiteral("Import%1").arg(++runs),
                                                  QStringLiteral("admin"), QString());
}

QList<ImportColumn> sourceColumns(const db::Recordset &source)
{
    QList<ImportColumn> columns;
    for (int i = 0; i < source.fieldCount(); ++i)
        columns.append({source.column(i).name, source.column(i).type});
    return columns;
}

QStringList columnNames(const QList<ImportColumn> &columns)
{
    QStringList names;
    for (const ImportColumn &column : columns)
        names << column.name;
    return names;
}

class Run
{
public:
    Run(const ImportPlan &plan, ImportProgress &progress) : m_plan(plan), m_progress(progress) {}

    ImportOutcome go()
    {
        ImportOutcome outcome;
        db::Workspace workspace;
        try {
            workspace = ownWorkspace();
            db::WorkspaceTransaction transaction(workspace);
            m_progress.status(QStringLiteral("Opening Source Table. . ."));
            try {
                m_master = workspace.openDatabase(m_plan.masterPath);
                if (m_plan.mode == ImportMode::Append)
                    openForAppend(workspace);
                else
                    build(workspace);
                if (m_plan.withData) copyRows();
            } catch (...) {
                release(); // before the rollback
                throw;
            }
            release();
            transaction.commit();
        } catch (const RunAborted &aborted) {
            outcome.failed = true;
            outcome.lastError = aborted.text;
            m_added = 0;
        } catch (const db::EngineError &error) {
            outcome.failed = true;
            outcome.lastError = error.description();
            m_added = 0;
        }
        if (workspace.isValid()) workspace.close();
        if (!outcome.failed && m_failures > 0) {
            outcome.failed = true;
            outcome.lastError = m_lastFailure;
        }
        outcome.rowsAdded = m_added;
        return outcome;
    }

private:
    void release()
    {
        m_appender.reset();
        m_source.close();
    }

    QString select() const { return sourceSelect(m_plan.selectList, m_plan.sourceTable); }

    db::Database openSource(db::Workspace &workspace)
    {
        return workspace.openDatabase(m_plan.sourcePath, false, false, m_plan.connect);
    }

    void openForAppend(db::Workspace &workspace)
    {
        m_progress.progress(0, 3);
        m_progress.status(QStringLiteral("Opening source database file. . ."));
        m_sourceDatabase = openSource(workspace);
        m_source = m_sourceDatabase.openRecordset(select(), db::RecordsetType::ForwardOnly);
        m_progress.progress(1, 3);
        m_progress.status(QStringLiteral("Getting Record count. . ."));
        // The SELECT names each column after its destination field.
        m_appender = std::make_unique<db::RowAppender>(m_master, m_plan.destination,
                                                       columnNames(sourceColumns(m_source)));
        m_progress.progress(2, 3);
    }

    void build(db::Workspace &workspace)
    {
        if (m_plan.selectList.isEmpty()) throw RunAborted{db::errorDescription(db::Err::NoFields)};
        m_sourceDatabase = openSource(workspace);
        m_source = m_sourceDatabase.openRecordset(select(), db::RecordsetType::ForwardOnly);
        m_progress.progress(1, 3);
        m_progress.status(QStringLiteral("Adding Fields. . . "));
        const QList<ImportColumn> columns = sourceColumns(m_source);
        for (qsizetype i = 0; i < columns.size(); ++i) {
            // The names go into the statement between brackets: one that cannot be a name cannot go.
            if (!db::isValidObjectName(columns[i].name)) db::raise(db::Err::InvalidName, columns[i].name);
            m_progress.progress(i + 1, columns.size());
        }
        m_progress.progress(0, 3);
        m_progress.status(QStringLiteral("Building Table"));
        const QString table = QLatin1Char('[') + m_plan.destination + QLatin1Char(']');
        try {
            m_master.execute(QLatin1String("DROP TABLE ") + table + QLatin1Char(';'));
        } catch (const db::EngineError &) {
            // No table of that name yet.
        }
        m_progress.progress(1, 3);
        try {
            m_master.execute(QLatin1String("CREATE TABLE ") + table + QLatin1Char('(') +
                             tableDefinition(columns) + QLatin1String(");"));
            m_appender =
                std::make_unique<db::RowAppender>(m_master, m_plan.destination, columnNames(columns));
        } catch (const db::EngineError &error) {
            const QString text = buildFailureText(error.number(), error.source(), error.description());
            m_progress.progress(2, 3);
            m_progress.status(text);
            throw RunAborted{text};
        }
        m_progress.progress(2, 3);
        m_progress.status(QStringLiteral("Table creation successful"));
        m_progress.progress(3, 3);
    }

    void copyRows()
    {
        m_progress.status(QStringLiteral("Appending records to table"));
        const qint64 total = m_sourceDatabase.countRows(select());
        m_progress.progress(0, total);
        const int fields = m_source.fieldCount();
        QList<QVariant> values(fields);
        QElapsedTimer sinceReport;
        sinceReport.start();
        for (; !m_source.eof(); m_source.moveNext()) {
            for (int i = 0; i < fields; ++i)
                values[i] = m_source.value(i);
            m_appender->append(values);
            ++m_rows;
            if (sinceReport.elapsed() >= ReportEveryMs) {
                m_progress.progress(m_rows, std::max(total, m_rows));
                sinceReport.restart();
            }
        }
        m_progress.progress(m_rows, std::max(total, m_rows));
        m_added = m_appender->added();
        m_failures = m_appender->failures();
        if (const std::optional<db::EngineError> &last = m_appender->lastFailure())
            m_lastFailure = last->description();
    }

    const ImportPlan &m_plan;
    ImportProgress &m_progress;
    db::Database m_master;
    db::Database m_sourceDatabase;
    db::Recordset m_source;
    std::unique_ptr<db::RowAppender> m_appender;
    qint64 m_rows = 0;
    qint64 m_added = 0;
    qint64 m_failures = 0;
    QString m_lastFailure;
};

} // namespace

QString buildFailureText(int number, const QString &source, const QString &description)
{
    return QStringLiteral("There was an error processing your request. Error# ") + QString::number(number) +
           QStringLiteral("\nSource: ") + source + QStringLiteral("\nDescription: ") + description;
}

ImportOutcome runImport(const ImportPlan &plan, ImportProgress &progress)
{
    return Run(plan, progress).go();
}

} // namespace transfer
