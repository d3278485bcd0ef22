// prospectra-sql: runs one SQL text against a database file from the command line.
#include "formats/csvfield.h"

#include "engine.h"
#include "engineerror.h"
#include "parameters.h"
#include "sql/parser.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

const char usage[] = "usage: prospectra-sql [--create] [--password P] FILE.mdb [\"SQL\"]\n";

void writeLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Every line ends in CRLF, whatever the platform.
    std::fputs("\r\n", stdout);
}

// A query that gives rows, as opposed to an action query (SELECT ... INTO among them).
bool returnsRows(const QString &sql)
{
    // SELECT ... INTO parses as a Select with into set, so it goes to execute() and reports
    // affected rows.
    const db::sql::Statement statement = db::sql::parse(sql);
    return statement.kind == db::sql::Statement::Kind::Select && !statement.select->into;
}

// Column names go through csvField too, so a name containing a comma is quoted in the header.
void printResult(db::Recordset &rs)
{
    QStringList header;
    for (int i = 0; i < rs.fieldCount(); ++i)
        header << db::formats::csvField(rs.column(i).name);
    writeLine(header.join(','));
    while (!rs.eof()) {
        QStringList fields;
        for (int i = 0; i < rs.fieldCount(); ++i)
            fields << db::formats::csvField(rs.value(i));
        writeLine(fields.join(','));
        rs.moveNext();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The first argument is the program name, so it is dropped.
    QStringList args = app.arguments().mid(1);
    bool create = false;
    QString password;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--create")) {
            create = true;
        } else if (args[i] == QLatin1String("--password") && i + 1 < args.size()) {
            password = args[++i];
        } else if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
            std::fputs(usage, stdout);
            return 0;
        } else {
            positional << args[i];
        }
    }
    // Usage errors exit with 2, engine errors with 1.
    if (positional.isEmpty() || positional.size() > 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    const QString file = positional[0];
    // value(1) gives an empty string when no SQL is given; the file is then only opened or
    // created.
    const QString sql = positional.value(1);
    // Nobody is there to answer a parameter: the query stops with an error that names it.
    const db::ParameterPrompt noAnswers([](const db::ParameterRequest &request) -> std::optional<QString> {
        // The prompt throws instead of answering, so any parameter in the SQL ends the run through
        // the catch below.
        throw db::EngineError(db::Err::ParametersExpected,
                              db::errorDescription(db::Err::ParametersExpected, QStringLiteral("1")) +
                                  QStringLiteral(" No value given for parameter '%1'.").arg(request.name));
    });
    try {
        db::Workspace ws = db::Engine::instance().defaultWorkspace();
        // The password goes whole, as its own argument: in a connect text ';' would end it.
        db::Database database = create ? ws.createDatabase(file, db::GeneralLocale, password)
                                       : ws.openDatabase(file, false, false, QString(), password);
        if (sql.trimmed().isEmpty())
            return 0;
        if (returnsRows(sql)) {
            db::Recordset rs = database.openRecordset(sql, db::RecordsetType::ForwardOnly);
            printResult(rs);
        } else {
            const qint64 affected = database.execute(sql);
            writeLine(QStringLiteral("%1 rows affected").arg(affected));
        }
        // stdout is flushed before returning, and before an error goes to stderr, so rows printed
        // before a failure appear ahead of the error message.
        std::fflush(stdout);
        return 0;
    } catch (const db::EngineError &e) {
        std::fflush(stdout);
        std::fprintf(stderr, "Error %d: %s\n", e.number(), e.description().toUtf8().constData());
        return 1;
    }
}
