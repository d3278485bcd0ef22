/*
 * Turns SQLite result codes and messages into the engine's numbered errors. A message
 * "E<number>:<argument>" raised by a trigger or a dialect function becomes that error directly.
 * Constraint failures are sorted by extended code and CHECK name, while other codes map by primary
 * code and then by SQLite's message text. A thread-local pending error takes the place of the next
 * plain SQLITE_ERROR mapped on that thread.
 */
#include "sqliteerror.h"

#include <QRegularExpression>

#include <optional>
#include <sqlite3.h>

namespace db {

QString triggerMessage(int number, const QString &arg)
{
    // triggerMessage(42, "x") gives "E42:x", the form raisedError reads back.
    return QStringLiteral("E%1:%2").arg(number).arg(arg);
}

namespace {

EngineError make(int number, const QString &arg = QString())
{
    return EngineError(number, errorDescription(number, arg));
}

QString after(const QString &message, const QString &prefix)
{
    // Returns the trimmed text after the first occurrence of prefix, or an empty string when
    // prefix is absent.
    const qsizetype at = message.indexOf(prefix);
    return at < 0 ? QString() : message.mid(at + prefix.size()).trimmed();
}

// A trigger or one of the dialect's functions raised the engine's own error by number.
std::optional<EngineError> raisedError(const QString &message)
{
    // The anchored pattern requires the whole message to be E, digits, a colon and an argument
    // that may be empty.
    static const QRegularExpression raised(QStringLiteral("^E(\\d+):(.*)$"));
    if (const auto m = raised.match(message); m.hasMatch())
        return make(m.captured(1).toInt(), m.captured(2));
    return std::nullopt;
}

EngineError constraintError(int extendedCode, const QString &message, const ConstraintNamer &namer)
{
    // A raised message is checked first because a trigger's RAISE reports as a constraint failure,
    // which the switch below would otherwise map.
    if (const auto raised = raisedError(message))
        return *raised;
    switch (extendedCode) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        return make(Err::DuplicateKey);
    case SQLITE_CONSTRAINT_NOTNULL: {
        const QString column = after(message, QStringLiteral("NOT NULL constraint failed:"));
        // From "NOT NULL constraint failed: t.Name", the text after the last dot (Name) becomes
        // the argument; with no dot, the whole text stays.
        return make(Err::RequiredNull, column.mid(column.lastIndexOf('.') + 1));
    }
    case SQLITE_CONSTRAINT_CHECK: {
        const QString name = after(message, QStringLiteral("CHECK constraint failed:"));
        const QString field = namer ? namer(name) : QString();
        // The CHECK name's prefix picks the error. Only the zls_ case passes on the field the
        // namer gives.
        if (name.startsWith(QLatin1String("size_")))
            return make(Err::FieldTooSmall);
        if (name.startsWith(QLatin1String("zls_")))
            return make(Err::ZeroLength, field);
        if (name.startsWith(QLatin1String("type_")))
            return make(Err::ConversionError);
        return make(Err::ValidationRuleViolation);
    }
    default:
        return make(Err::ValidationRuleViolation);
    }
}

} // namespace

namespace {

thread_local std::optional<EngineError> pendingError;

} // namespace

void keepPendingError(const EngineError &error)
{
    pendingError = error;
}

EngineError mapSqliteError(int extendedCode, const QString &message, const QString &path,
                           const ConstraintNamer &namer)
{
    // A kept error replaces only a plain SQLITE_ERROR and is cleared once used; under any other
    // code it waits for a later mapping.
    if (pendingError && (extendedCode & 0xff) == SQLITE_ERROR) {
        const EngineError kept = *pendingError;
        pendingError.reset();
        return kept;
    }
    // The low byte of an extended code is its primary code; SQLITE_CONSTRAINT_UNIQUE, for example,
    // reduces to SQLITE_CONSTRAINT.
    switch (extendedCode & 0xff) {
    case SQLITE_CONSTRAINT:
        return constraintError(extendedCode, message, namer);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return make(Err::NotADatabase, path);
    case SQLITE_CANTOPEN:
        return make(Err::FileNotFound, path);
    case SQLITE_READONLY:
        return make(Err::ReadOnly);
    case SQLITE_BUSY: // another connection holds the file
        return make(Err::FileInUse, path);
    case SQLITE_LOCKED: // this connection still reads the table being changed
        return make(Err::TableLocked, after(message, QStringLiteral("locked:")));
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_PERM:
        return make(Err::DiskIO, path);
    case SQLITE_NOMEM:
        return make(Err::ResourceExceeded);
    case SQLITE_TOOBIG:
        return make(Err::FieldTooSmall);
    case SQLITE_MISMATCH:
        return make(Err::ConversionError);
    case SQLITE_ERROR:
        if (const auto raised = raisedError(message))
            return *raised;
        break;
    default:
        break;
    }
    static const QRegularExpression noTable(QStringLiteral("^no such table: (?:\\w+\\.)?(.*)$"));
    static const QRegularExpression noColumn(QStringLiteral("^no such column: (.*)$"));
    static const QRegularExpression tableExists(QStringLiteral("^table (.*) already exists$"));
    static const QRegularExpression indexExists(QStringLiteral("^index (.*) already exists$"));
    // A schema prefix such as main. is skipped and double quotes are removed, so the error names
    // the bare table.
    if (const auto m = noTable.match(message); m.hasMatch())
        return make(Err::TableNotFound, m.captured(1).remove('"'));
    // An unknown column yields ParametersExpected with argument 1; the column's name is not passed
    // on.
    if (noColumn.match(message).hasMatch())
        return make(Err::ParametersExpected, QStringLiteral("1"));
    if (const auto m = tableExists.match(message); m.hasMatch())
        return make(Err::TableExists, m.captured(1).remove('"'));
    if (message == QLatin1String("Data type mismatch in criteria expression.")) // raised by the dialect's functions
        return make(Err::TypeMismatch);
    if (indexExists.match(message).hasMatch())
        return make(Err::IndexExists);
    if (message.contains(QLatin1String("syntax error")) || message.startsWith(QLatin1String("near ")))
        return make(Err::SyntaxInExpression, message);
    // Anything left keeps SQLite's own message under ReservedError, which prepareUserSql turns
    // into a syntax error.
    return EngineError(Err::ReservedError, message);
}

} // namespace db
