#include "textimportrun.h"

#include "textimportlines.h"
#include "textimportnames.h"
#include "textimportprogress.h"
#include "textimportrecords.h"

#include <engine.h>
#include <engineerror.h>
#include <rowappender.h>
#include <workspacetransaction.h>

#include <QRegularExpression>
#include <QVariant>

namespace transfer {

namespace {

const QString AutoNumber = QStringLiteral("AUTONUMBER");

bool counts(const TextImportField &field)
{
    return field.type.compare(AutoNumber, Qt::CaseInsensitive) == 0;
}

QString bracketed(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Closes the import's own workspace however the run ends.
class OwnWorkspace
{
public:
    OwnWorkspace()
        : m_workspace(db::Engine::instance().createWorkspace(QStringLiteral("TextImport"), QStringLiteral("admin"),
                                                              QString()))
    {
    }
    ~OwnWorkspace()
    {
        try {
            m_workspace.close();
        } catch (const db::EngineError &) {
            // Closing is tidying up; the run's own outcome is what counts.
        }
    }
    OwnWorkspace(const OwnWorkspace &) = delete;
    OwnWorkspace &operator=(const OwnWorkspace &) = delete;
    db::Workspace &operator*() { return m_workspace; }

private:
    db::Workspace m_workspace;
};

} // namespace

QString createTableStatement(const QString &table, const QList<TextImportField> &fields)
{
    QStringList definitions;
    for (const TextImportField &field : fields)
        definitions << bracketed(field.name) + QLatin1Char(' ') + (counts(field) ? QStringLiteral("COUNTER") : field.type);
    return QStringLiteral("CREATE TABLE ") + bracketed(table) + QLatin1Char('(') + definitions.join(QStringLiteral(", "))
           + QStringLiteral(");");
}

TextImportOutcome runTextImport(const TextImportPlan &plan, const TextImportProgress &progress)
{
    // Names go into the statements as they stand: only checked ones may.
    if (!validName(plan.table))
        db::raise(db::Err::InvalidName, plan.table);
    // A type is one word for the engine to take or refuse, never more of the statement.
    static const QRegularExpression typeWord(QStringLiteral("^[A-Za-z/]+$"));
    for (const TextImportField &field : plan.fields) {
        if (!validName(field.name))
            db::raise(db::Err::InvalidName, field.name);
        if (!typeWord.match(field.type).hasMatch())
            db::raise(db::Err::InvalidFieldType, field.type);
    }
    // The file is checked before the database is touched: a file that is not text changes nothing.
    TextLineReader lines(plan.sourcePath);
    const TextSplitter splitter(plan.delimiter, plan.qualifier);
    TextRecordReader records(lines, splitter);

    QStringList filled; // the fields the pieces go to
    QList<int> pieceOf;  // for each of them, the piece it takes
    for (int k = 0; k < plan.fields.size(); ++k) {
        if (!counts(plan.fields[k])) {
            filled << plan.fields[k].name;
            pieceOf << k;
        }
    }

    OwnWorkspace workspace;
    db::Database database = (*workspace).openDatabase(plan.masterPath);
    TextImportOutcome outcome;
    {
        db::WorkspaceTransaction transaction(*workspace);
        try {
            database.execute(QStringLiteral("DROP TABLE ") + bracketed(plan.table) + QLatin1Char(';'));
        } catch (const db::EngineError &) {
            // No such table yet.
        }
        database.execute(createTableStatement(plan.table, plan.fields));
        db::RowAppender appender(database, plan.table, filled);

        if (plan.firstRowNames)
            records.next();
        YieldClock clock;
        QList<QVariant> values(pieceOf.size());
        while (std::optional<QStringList> pieces = records.next()) {
            for (qsizetype i = 0; i < pieceOf.size(); ++i) {
                const int k = pieceOf[i];
                values[i] = k < pieces->size() && !pieces->at(k).isEmpty() ? QVariant(pieces->at(k)) : QVariant();
            }
            appender.append(values);
            if (clock.due() && !progress(lines.bytesRead(), lines.size())) {
                outcome.cancelled = true;
                return outcome;
            }
        }
        transaction.commit();
        outcome.rows = appender.added();
        outcome.failures = appender.failures();
    }
    database.close();
    return outcome;
}

} // namespace transfer
