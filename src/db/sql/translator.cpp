/*
 * Translates one parsed statement of the program's SQL dialect into SQLite text, together with the
 * schema changes, parameter answers and attached files it needs. A Translator is built over a
 * catalogue, and statement() first asks for the declared parameters, then branches on the
 * statement's kind. For a SELECT, select() reads FROM through source() and tableSource() into a
 * Scope, then translates expressions through expr() into Emitted values. Each Emitted carries a
 * value type and whether its text is a 1/0 condition. Saved queries are inlined by parsing and
 * translating their text again; m_inlining refuses cycles and m_depth counts nesting. When a
 * select can be keyed, the keyed texts a dynaset needs are also filled into the Translation, along
 * with the attachments gathered on the way.
 */
#include "translator.h"

#include "attachedfiles.h"
#include "catalogue.h"
#include "connecttext.h"
#include "formats/format.h"
#include "engineerror.h"
#include "astdump.h"
#include "nesting.h"
#include "parameters.h"
#include "parser.h"
#include "typewords.h"
#include "sqlite.h"
#include "valuecodec.h"

#include <QHash>

#include <cmath>
#include <functional>
#include <utility>

namespace db::sql {

namespace {

// Maps a stored field type to the type an expression sees. Text, Memo and Guid read as text and
// LongBinary as unknown; every type not listed, the numeric ones included, falls to Number.
ValueType valueTypeOf(FieldType type)
{
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Guid:
        return ValueType::Text;
    case FieldType::Date:
        return ValueType::Date;
    case FieldType::Boolean:
        return ValueType::Boolean;
    case FieldType::LongBinary:
        return ValueType::Unknown;
    default:
        return ValueType::Number;
    }
}

// Counts Unknown as text. Two operands of unknown type, such as undeclared parameters or columns
// of another file's table, therefore compare, sort and group without regard to case.
bool isTextLike(ValueType t)
{
    return t == ValueType::Text || t == ValueType::Unknown;
}

// A source of rows in FROM, as a query sees it.
struct Source {
    QString alias; // the name that qualifies its columns
    // Empty together with an empty table: another file's table, whose columns are only read when
    // the statement runs. column() and selectList() test for this pair.
    QList<OutputColumn> columns;
    QString table; // the base table, when the source is one
    // A source a dynaset can key: the base table whose row key it carries. A saved query carries it in
    // a hidden column of its keyed texts (with and without its conditions).
    QString keyTable;
    // Set only for a saved query whose own select was keyed over exactly one source. keysSql adds
    // the inner WHERE and ORDER BY tail; rowSql has neither and so reaches any row by its key.
    QString keysSql;
    QString rowSql;
};

// The FROM texts of a keyed SELECT beside its plain one.
struct KeyedFrom {
    // For a plain table or subquery both equal the plain FROM text; a keyed saved query gives its
    // keysSql and rowSql instead, and a join nests the two sides' texts.
    QString keys;
    QString row;
};

// The hidden column in which a saved query inlined into a keyed SELECT carries its base table's row key;
// "!" keeps it apart from any field name.
const QString rowKeyColumn = QStringLiteral("!rowkey");

// The names visible while one SELECT is read. column() walks outer from the innermost level
// outward, so a correlated subquery resolves its own sources first and its enclosing selects
// after.
struct Scope {
    const Scope *outer = nullptr;
    QList<Source> sources;
    QList<OutputColumn> aliases; // select-list aliases, which ORDER BY and HAVING may name
    bool aggregate = false;      // the select groups or aggregates: single-table keying is off
};

struct Emitted {
    QString sql;
    // The type chooses NOCASE collation and the form of "+" and "-" in binaryOp(); it stays
    // Unknown where no rule gives one.
    ValueType type = ValueType::Unknown;
    bool boolean = false; // a comparison or logical operation (1/0 in SQLite)
};

// Declared ahead of the class because its members call these helpers, whose definitions follow it.
QStringList sourceNames(const db::sql::Select &s);
void andTerms(const Expr &e, std::vector<const Expr *> &terms);
bool isGroupingColumn(const Expr &e, const db::sql::Select &s, const QStringList &inner);
bool isOuterColumn(const Expr &e, const QStringList &inner);
bool namesOnlyGroupingColumns(const Expr &e, const db::sql::Select &s);

class Translator
{
public:
    // Keeps the catalogue by reference, so the catalogue must outlive the translator.
    explicit Translator(const Catalogue &catalogue) : m_catalogue(catalogue) {}

    Translation statement(const Statement &s);

    // How an IN subquery is rewritten when its correlation can be lifted: HAVING terms to leave out and
    // grouping expressions to add to its select list.
    struct Rewrite {
        std::vector<const Expr *> skipHaving;
        std::vector<const Expr *> extraItems;
    };

    // Returns the SQLite text of one SELECT and fills columns with its output columns. outer is
    // the scope of an enclosing select, for correlated names. A non-null keyed asks for the keyed
    // texts, which are filled only when the select qualifies. rewrite lifts a correlated IN as
    // built by in().
    QString select(const Select &s, const Scope *outer, QList<OutputColumn> *columns, Translation *keyed = nullptr,
                   const Rewrite *rewrite = nullptr);

private:
    Emitted expr(const Expr &e, const Scope &scope);
    // Turns a condition into a value: SQLite's 1 for true becomes -1 by negation, so "a = b"
    // yields -1 or 0. A condition is left raw, since WHERE, ON and CASE WHEN only test its truth.
    QString value(const Expr &e, const Scope &scope) { return asValue(expr(e, scope)); }
    QString condition(const Expr &e, const Scope &scope) { return expr(e, scope).sql; }
    static QString asValue(const Emitted &e) { return e.boolean ? QStringLiteral("(-(%1))").arg(e.sql) : e.sql; }

    Emitted column(const Expr &e, const Scope &scope);
    void declare(const std::vector<ParameterDecl> &parameters);
    Emitted parameter(const QString &name);
    struct NamedItem;
    QStringList selectList(const Select &s, Scope &scope, QList<OutputColumn> *columns, QStringList *values,
                           QStringList *referenced, QStringList *keyedItems);
    QStringList crosstabColumns(const Select &s, const Scope &scope, const QStringList &fromParts,
                                QList<OutputColumn> *columns);
    QList<QVariant> pivotValues(const QString &sql);
    Emitted binaryOp(const Expr &e, const Scope &scope);
    Emitted call(const Expr &e, const Scope &scope);
    Emitted like(const Expr &e, const Scope &scope);
    Emitted in(const Expr &e, const Scope &scope);

    QString source(const TableRef &ref, Scope &scope, KeyedFrom *keyedFrom = nullptr);
    void addLinks(const Expr &on, const Scope &scope);
    Source tableSource(const QString &name, const QString &alias, const QString &external, QString *sql);
    static QString keyedStar(const Scope &scope, const QString &qualifier, const QString &star);
    QString externalTable(const QString &external, const QString &table);
    [[noreturn]] void missingName(const QString &name);

    QString targetTable(const Target &target, const TableSchema **schema);
    QString insert(const Statement &s, Translation *t);
    QString update(const Statement &s);
    QString remove(const Statement &s);
    const TableRef *changedTable(const Statement &s, const QString &qualifier);
    struct ChangedRows;
    ChangedRows changedRows(const Statement &s, const QString &qualifier);
    static FieldSchema fieldOf(const ColumnDef &c);
    static IndexSchema constraintIndex(const TableConstraint &c);
    static TableSchema createTable(const Statement &s);
    QList<RelationSchema> relations(const Statement &s) const;

    const Catalogue &m_catalogue;
    QStringList m_inlining; // saved queries being inlined, to refuse cycles
    // Declarations of this statement and of every saved query inlined so far, searched by
    // parameter() for a declared type.
    std::vector<ParameterDecl> m_declared;
    QHash<QString, Emitted> m_answers; // by case-folded parameter name
    QString m_pivotCondition;          // while a crosstab's value is emitted: the rows of one pivot value
    QStringList m_referenced;          // sources the select list of m_referencingScope names
    const Scope *m_referencingScope = nullptr;
    // Other files a statement names, numbered ext1, ext2 and so on in the order met, and copied
    // into the Translation at the end.
    QList<Attachment> m_attachments;
    // Set by column() when a name resolves to a select-list alias; select() resets it around each
    // ORDER BY key to see which keys went through an alias.
    bool m_aliasUsed = false;
    int m_depth = 0; // levels of nesting open, saved queries inlined included; see Nesting
    QList<JoinLink> *m_links = nullptr; // the ON equalities of the select whose FROM is being read
};

// ---- names ----------------------------------------------------------------------------------

[[noreturn]] void Translator::missingName(const QString &name)
{
    // The classic engine stops at the first name it cannot find and asks for one parameter.
    Q_UNUSED(name);
    // The name itself is not reported; the error always counts one parameter.
    raise(Err::ParametersExpected, QStringLiteral("1"));
}

// ---- parameters -----------------------------------------------------------------------------

// The answer to a parameter as a constant of its declared type; an undeclared one is text.
Emitted parameterConstant(const QString &answer, const ParameterRequest &request)
{
    // An empty answer is Null of unknown type, whatever type was declared.
    if (answer.isEmpty())
        return {QStringLiteral("NULL"), ValueType::Unknown};
    // An undeclared name is asked as text of unknown type, so it compares without case and "+"
    // goes through jet_plus.
    if (!request.declared)
        return {quoteText(answer), ValueType::Unknown};
    const ValueType type = valueTypeOf(request.type);
    switch (type) {
    case ValueType::Text:
    case ValueType::Unknown:
        return {quoteText(answer), type};
    case ValueType::Date: {
        // A date is read in the user's form and stored in the file's stored form as quoted text. A
        // text that does not parse is a type mismatch.
        const QDateTime date = parseUserDate(answer.trimmed());
        if (!date.isValid())
            raise(Err::TypeMismatch);
        return {quoteText(formatStoredDate(date)), type};
    }
    case ValueType::Boolean: {
        // Words are matched after trimming and upper-casing, so " yes " gives -1 and "off" gives
        // 0; any other word is a type mismatch.
        static const QStringList yes = {"TRUE", "YES", "ON", "-1"};
        static const QStringList no = {"FALSE", "NO", "OFF", "0"};
        const QString word = answer.trimmed().toUpper();
        if (yes.contains(word))
            return {QStringLiteral("-1"), type};
        if (no.contains(word))
            return {QStringLiteral("0"), type};
        raise(Err::TypeMismatch);
    }
    case ValueType::Number:
        break;
    }
    bool ok = false;
    // Text that is not a number, or that reads as infinite or not a number, is refused.
    const double number = answer.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        raise(Err::TypeMismatch);
    // Seventeen significant digits keep the double exact. The parentheses keep a negative answer
    // one operand: " -2 " becomes "(-2)", so "x - (-2)" cannot read as "x --2".
    return {QStringLiteral("(%1)").arg(QString::number(number, 'g', 17)), type};
}

// A statement's declared parameters are asked for in their order as soon as it is met, used or not.
void Translator::declare(const std::vector<ParameterDecl> &parameters)
{
    // Every declaration is checked and recorded before the first prompt, so an unknown type word
    // raises with nothing asked.
    for (const ParameterDecl &p : parameters) {
        fieldFromTypeWord(p.typeWord, p.size); // an unknown type is refused before anything is asked
        m_declared.push_back(p);
    }
    // Without a provider the error counts the declared parameters: three declarations report "3".
    if (!parameters.empty() && !ParameterPrompt::current())
        raise(Err::ParametersExpected, QString::number(parameters.size()));
    // Asked in declaration order. The answers are cached, so a later use of the same name in the
    // statement returns the cached constant.
    for (const ParameterDecl &p : parameters)
        parameter(p.name);
}

// The value of a name the query declares or does not know, asked once per statement.
Emitted Translator::parameter(const QString &name)
{
    // Case-folded, so [Start] and [start] share one answer and one prompt.
    const QString key = name.toCaseFolded();
    const auto known = m_answers.constFind(key);
    if (known != m_answers.constEnd())
        return *known;
    const ParameterProvider *provider = ParameterPrompt::current();
    // With nobody to ask, an unknown name ends the statement as a missing parameter.
    if (!provider)
        missingName(name);
    ParameterRequest request;
    request.name = name;
    // The loop does not stop at a match, so when the statement and an inlined query declare the
    // same name, the last declaration met gives the type.
    for (const ParameterDecl &p : m_declared) {
        if (sameName(p.name, name)) {
            request.declared = true;
            request.type = fieldFromTypeWord(p.typeWord, p.size).type;
        }
    }
    // No answer means the user cancelled the prompt.
    const std::optional<QString> answer = (*provider)(request);
    if (!answer)
        raise(Err::OperationCanceled);
    // parameterConstant() may raise on a malformed answer; then nothing is cached.
    const Emitted value = parameterConstant(*answer, request);
    m_answers.insert(key, value);
    return value;
}

QString Translator::externalTable(const QString &external, const QString &table)
{
    // The connect text must name a DATABASE path. A named format is looked up first, so an
    // unreadable format fails before the missing path does.
    const ConnectText connect = parseConnectText(external);
    const QString path = connect.value(QStringLiteral("DATABASE"));
    if (!connect.format.isEmpty())
        formats::formatFor(connect.format); // 3170 for a format the engine has no reader for
    if (path.isEmpty())
        raise(Err::SyntaxInFrom);
    // Another engine file is attached once, whatever number of its tables the statement names; a table
    // of another format is copied aside for the statement and named on its own.
    for (const Attachment &a : std::as_const(m_attachments)) {
        // Another engine file is matched by path and password and reused under its schema name, so
        // two tables of one file share one attachment.
        if (a.connect.isEmpty() && connect.format.isEmpty() && a.path == path &&
            a.password == connect.value(QStringLiteral("pwd")))
            return a.schema + '.' + quoteName(table);
        // A file of another format is reused only for the same format, path and table, since each
        // such table is copied aside under its own name.
        if (!a.connect.isEmpty() && sameName(a.connect, connect.format) && a.path == path && a.table == table)
            return QStringLiteral("temp.") + quoteName(a.schema);
    }
    Attachment a;
    // Schema names follow the attachment count: a third attachment is named ext3.
    a.schema = QStringLiteral("ext%1").arg(m_attachments.size() + 1);
    a.path = path;
    a.connect = connect.format;
    // The table is kept only for another format, where the copy stands for that one table.
    a.table = connect.format.isEmpty() ? QString() : table;
    a.password = connect.value(QStringLiteral("pwd"));
    m_attachments << a;
    return connect.format.isEmpty() ? a.schema + '.' + quoteName(table) : QStringLiteral("temp.") + quoteName(a.schema);
}

// Looks a name up in order: another file when external is given, then a catalogue table, then a
// saved query, else TableNotFound. A table therefore hides a saved query of the same name.
Source Translator::tableSource(const QString &name, const QString &alias, const QString &external, QString *sql)
{
    Source src;
    // Without an alias a source is named by the name as written.
    src.alias = alias.isEmpty() ? name : alias;
    if (!external.isEmpty()) {
        // The other file's table is read when the statement runs; here its columns stay unknown.
        *sql = externalTable(external, name) + QStringLiteral(" AS ") + quoteName(src.alias);
        return src;
    }
    if (const TableSchema *t = m_catalogue.table(name)) {
        for (const FieldSchema &f : t->fields)
            src.columns << OutputColumn{f.name, valueTypeOf(f.type), f, t->name};
        src.table = t->name;
        // Only a table with a row id can key a dynaset; one without leaves keyTable empty, which
        // keeps the select unkeyed.
        if (t->hasRowId)
            src.keyTable = t->name;
        *sql = quoteName(t->name);
        if (!alias.isEmpty())
            *sql += QStringLiteral(" AS ") + quoteName(alias);
        return src;
    }
    if (const QuerySchema *q = m_catalogue.query(name)) {
        // Any query already being inlined is a cycle, such as Q1 naming Q2, which names Q1.
        for (const QString &open : std::as_const(m_inlining)) {
            if (sameName(open, q->name))
                raise(Err::CircularReference, q->name);
        }
        m_inlining << q->name;
        const Statement inner = parse(q->sql);
        // Only a saved plain SELECT can stand in FROM; an action query or a SELECT ... INTO is
        // reported as no table.
        if (inner.kind != Statement::Kind::Select || inner.select->into)
            raise(Err::TableNotFound, name);
        // Parameters of the saved query are asked when it is met, in its own order.
        declare(inner.parameters);
        QList<OutputColumn> columns;
        Translation keys;
        // No outer scope: a saved query cannot see the columns of the query that uses it. Passing
        // keys asks whether its select can be keyed.
        const QString text = select(*inner.select, nullptr, &columns, &keys);
        m_inlining.removeLast();
        src.columns = columns;
        *sql = QStringLiteral("(%1) AS %2").arg(text, quoteName(src.alias));
        // Keyed texts are built only when the inner select keys one source. The head selects its
        // keyed columns plus that source's key under the hidden column, and both texts wrap as the
        // same alias.
        if (keys.keyed && keys.keyedSources.size() == 1) {
            const QString head = QStringLiteral("SELECT %1, %2 AS %3 FROM ")
                                     .arg(keys.keyedColumns, keys.keyedSources.first().key, quoteName(rowKeyColumn));
            const QString tail = keys.keyedTail.isEmpty() ? QString() : ' ' + keys.keyedTail;
            src.keyTable = keys.keyedSources.first().table;
            src.keysSql = QStringLiteral("(%1%2%3) AS %4").arg(head, keys.keyedFrom, tail, quoteName(src.alias));
            src.rowSql = QStringLiteral("(%1%2) AS %3").arg(head, keys.keyedRowFrom, quoteName(src.alias));
        }
        return src;
    }
    raise(Err::TableNotFound, name);
}

QString Translator::source(const TableRef &ref, Scope &scope, KeyedFrom *keyedFrom)
{
    // The guard counts this level in m_depth for as long as the call runs.
    const Nesting nesting(m_depth);
    switch (ref.kind) {
    case TableRef::Kind::Table: {
        QString sql;
        // The source is appended to the scope before its text is used, so later sources and the ON
        // clause can name it.
        const Source &src = scope.sources.emplace_back(tableSource(ref.name, ref.alias, ref.external, &sql));
        if (keyedFrom) {
            keyedFrom->keys = src.keysSql.isEmpty() ? sql : src.keysSql;
            keyedFrom->row = src.rowSql.isEmpty() ? sql : src.rowSql;
        }
        return sql;
    }
    case TableRef::Kind::Subquery: {
        QList<OutputColumn> columns;
        // A derived table sees the enclosing select's scope but not its sibling sources.
        const QString text = select(*ref.subquery, scope.outer, &columns);
        // An unnamed subquery is named after its place: the third source becomes Query3.
        const QString alias = ref.alias.isEmpty() ? QStringLiteral("Query%1").arg(scope.sources.size() + 1) : ref.alias;
        // With no keyTable, a subquery in FROM makes its select unkeyable.
        scope.sources << Source{alias, columns, {}, {}, {}, {}};
        const QString sql = QStringLiteral("(%1) AS %2").arg(text, quoteName(alias));
        if (keyedFrom)
            *keyedFrom = {sql, sql};
        return sql;
    }
    case TableRef::Kind::Join: {
        // Indexed by the join kind's value, so the order must stay inner, left, right.
        static const char *const words[] = {"INNER JOIN", "LEFT JOIN", "RIGHT JOIN"};
        KeyedFrom leftKeyed, rightKeyed;
        // Both sides are read first so that the ON clause can name their columns.
        const QString left = source(*ref.left, scope, &leftKeyed);
        const QString right = source(*ref.right, scope, &rightKeyed);
        const QString on = condition(*ref.on, scope);
        // Links are collected only while select() reads its FROM; elsewhere m_links is null.
        if (m_links)
            addLinks(*ref.on, scope);
        // Each join is wrapped in parentheses, so nested joins keep their grouping.
        const QString join = QStringLiteral("(%1 %2 %3 ON %4)");
        const QLatin1String word(words[int(ref.join)]);
        if (keyedFrom) {
            keyedFrom->keys = join.arg(leftKeyed.keys, word, rightKeyed.keys, on);
            keyedFrom->row = join.arg(leftKeyed.row, word, rightKeyed.row, on);
        }
        return join.arg(left, word, right, on);
    }
    }
    raise(Err::SyntaxInFrom);
}

// A star of a keyed SELECT: a saved query's columns are named one by one, leaving out its hidden key.
QString Translator::keyedStar(const Scope &scope, const QString &qualifier, const QString &star)
{
    // With no keyed saved query in scope the star stands unchanged. Otherwise a plain source stays
    // alias.* and a keyed query's columns are listed by name, which keeps the hidden "!rowkey"
    // column out of the result.
    const auto keyedQuery = [](const Source &src) { return !src.keysSql.isEmpty(); };
    if (std::none_of(scope.sources.begin(), scope.sources.end(), keyedQuery))
        return star;
    QStringList names;
    for (const Source &src : scope.sources) {
        // A qualified star expands only the source it names.
        if (!qualifier.isEmpty() && !sameName(src.alias, qualifier))
            continue;
        if (!keyedQuery(src)) {
            names << quoteName(src.alias) + QStringLiteral(".*");
            continue;
        }
        for (const OutputColumn &c : src.columns)
            names << quoteName(src.alias) + '.' + quoteName(c.name);
    }
    return names.join(QStringLiteral(", "));
}

// Records the terms alias.field = alias.field of an ON clause, with the base fields they name.
void Translator::addLinks(const Expr &on, const Scope &scope)
{
    // One end of a link: a source alias and the base field name behind the column.
    struct End {
        QString alias, field;
    };
    // Resolves a column to a source and a base field. A computed column without a field gives
    // nothing, and so does a name that matches in two places.
    const auto resolve = [&](const Expr &e) -> std::optional<End> {
        if (e.kind != Expr::Kind::Column)
            return std::nullopt;
        std::optional<End> found;
        for (const Source &src : scope.sources) {
            if (!e.qualifier.isEmpty() && !sameName(src.alias, e.qualifier))
                continue;
            for (const OutputColumn &c : src.columns) {
                if (!sameName(c.name, e.text) || !c.field)
                    continue;
                if (found)
                    return std::nullopt;
                found = End{src.alias, c.field->name};
            }
        }
        return found;
    };
    std::vector<const Expr *> terms;
    andTerms(on, terms);
    // Only "=" terms of the top-level AND chain count; an OR or any other operator gives no link.
    for (const Expr *term : terms) {
        if (term->kind != Expr::Kind::Binary || term->op != QLatin1String("="))
            continue;
        const std::optional<End> left = resolve(*term->args[0]);
        const std::optional<End> right = resolve(*term->args[1]);
        if (left && right)
            *m_links << JoinLink{left->alias, left->field, right->alias, right->field};
    }
}

Emitted Translator::column(const Expr &e, const Scope &scope)
{
    const QString &name = e.text;
    // Searches this select's sources first, then each enclosing select outward.
    for (const Scope *level = &scope; level; level = level->outer) {
        // A qualified name is looked for only in the source of that alias at each level; a level
        // without that alias passes the search outward.
        if (!e.qualifier.isEmpty()) {
            for (const Source &s : level->sources) {
                if (!sameName(s.alias, e.qualifier))
                    continue;
                // Columns of another file's table are passed through unchecked, with unknown type.
                if (s.columns.isEmpty() && s.table.isEmpty()) // another file's table: checked when run
                    return {quoteName(s.alias) + '.' + quoteName(name), ValueType::Unknown};
                for (const OutputColumn &c : s.columns) {
                    if (!sameName(c.name, name))
                        continue;
                    // Records which sources the select list currently being read draws on, for
                    // DISTINCTROW; other levels are not recorded.
                    if (level == m_referencingScope)
                        m_referenced << s.alias;
                    return {quoteName(s.alias) + '.' + quoteName(c.name), c.type};
                }
                // A known alias without that column makes alias.name a parameter to ask for.
                return parameter(e.qualifier + '.' + name);
            }
            continue;
        }
        // Unqualified: every source is searched. The same name in two different sources is
        // ambiguous; within one source the last match is kept.
        const Source *found = nullptr;
        const OutputColumn *foundColumn = nullptr;
        bool unknownSource = false;
        for (const Source &s : level->sources) {
            if (s.columns.isEmpty() && s.table.isEmpty())
                unknownSource = true;
            for (const OutputColumn &c : s.columns) {
                if (!sameName(c.name, name))
                    continue;
                if (found && found != &s)
                    raise(Err::AmbiguousField, name);
                found = &s;
                foundColumn = &c;
            }
        }
        if (found) {
            if (level == m_referencingScope)
                m_referenced << found->alias;
            // An outer query's column is qualified so that an inner source cannot capture it.
            const QString sql = level == &scope ? quoteName(foundColumn->name)
                                                : quoteName(found->alias) + '.' + quoteName(foundColumn->name);
            return {sql, foundColumn->type};
        }
        // Select-list aliases are tried after the sources, so a source column wins over an alias
        // of the same name.
        for (const OutputColumn &alias : level->aliases) {
            if (sameName(alias.name, name)) {
                m_aliasUsed = true;
                return {quoteName(alias.name), alias.type};
            }
        }
        // When a source of this level has unknown columns, an unfound name may be one of them: it
        // is passed through unqualified.
        if (unknownSource)
            return {quoteName(name), ValueType::Unknown};
    }
    // A name found nowhere is a parameter, so [Enter date] prompts once per statement.
    return parameter(e.qualifier.isEmpty() ? name : e.qualifier + '.' + name);
}

// ---- expressions ----------------------------------------------------------------------------

Emitted Translator::expr(const Expr &e, const Scope &scope)
{
    // Each level of expression nesting is counted.
    const Nesting nesting(m_depth);
    switch (e.kind) {
    case Expr::Kind::Null:
        return {QStringLiteral("NULL"), ValueType::Unknown};
    case Expr::Kind::Boolean:
        return {e.flag ? QStringLiteral("-1") : QStringLiteral("0"), ValueType::Boolean};
    case Expr::Kind::Number:
        // The number's text is emitted as the parser gave it.
        return {e.text, ValueType::Number};
    case Expr::Kind::Text:
        return {quoteText(e.text), ValueType::Text};
    case Expr::Kind::Date:
        // A date literal is quoted text typed Date, so "+" and "-" pick the date forms.
        return {quoteText(e.text), ValueType::Date};
    case Expr::Kind::Column:
        return column(e, scope);
    case Expr::Kind::Star:
        // A star is allowed only as a select item or in Count(*).
        raise(Err::SyntaxInExpression, QStringLiteral("*"));
    case Expr::Kind::Parameter:
        // A positional "?" cannot be answered by name; it stops as a missing parameter.
        missingName(QStringLiteral("?%1").arg(e.position));
    case Expr::Kind::Unary: {
        // NOT stays a condition; any other unary operator, such as "-", takes its operand as a
        // value and gives a number.
        if (e.op == QLatin1String("NOT"))
            return {QStringLiteral("(NOT %1)").arg(condition(*e.args[0], scope)), ValueType::Boolean, true};
        const Emitted operand = expr(*e.args[0], scope);
        return {QStringLiteral("(%1%2)").arg(e.op, asValue(operand)), ValueType::Number};
    }
    case Expr::Kind::Binary:
        return binaryOp(e, scope);
    case Expr::Kind::Call:
        return call(e, scope);
    case Expr::Kind::Like:
        return like(e, scope);
    case Expr::Kind::In:
        return in(e, scope);
    case Expr::Kind::Between: {
        const Emitted subject = expr(*e.args[0], scope);
        // A text-like subject compares its bounds without regard to case.
        const QString collate = isTextLike(subject.type) ? QStringLiteral(" COLLATE NOCASE") : QString();
        return {QStringLiteral("(%1%2 %3BETWEEN %4 AND %5)")
                    .arg(asValue(subject), collate, e.negated ? QStringLiteral("NOT ") : QString(),
                         value(*e.args[1], scope), value(*e.args[2], scope)),
                ValueType::Boolean, true};
    }
    case Expr::Kind::IsNull:
        return {QStringLiteral("(%1 IS %2NULL)").arg(value(*e.args[0], scope), e.negated ? QStringLiteral("NOT ") : QString()),
                ValueType::Boolean, true};
    case Expr::Kind::Exists: {
        QList<OutputColumn> ignored;
        // Only the rows matter, so the subquery's columns are discarded.
        return {QStringLiteral("(EXISTS (%1))").arg(select(*e.subquery, &scope, &ignored)), ValueType::Boolean, true};
    }
    case Expr::Kind::Subquery: {
        QList<OutputColumn> columns;
        const QString text = select(*e.subquery, &scope, &columns);
        // A scalar subquery takes the type of its first column, or Unknown when there is none.
        return {'(' + text + ')', columns.isEmpty() ? ValueType::Unknown : columns.first().type};
    }
    }
    raise(Err::SyntaxInExpression);
}

Emitted Translator::binaryOp(const Expr &e, const Scope &scope)
{
    const QString &op = e.op;
    // AND and OR join conditions and stay conditions.
    if (op == QLatin1String("AND") || op == QLatin1String("OR")) {
        return {QStringLiteral("(%1 %2 %3)").arg(condition(*e.args[0], scope), op, condition(*e.args[1], scope)),
                ValueType::Boolean, true};
    }
    if (op == QLatin1String("XOR") || op == QLatin1String("EQV") || op == QLatin1String("IMP")) {
        // Each side becomes 1 or 0, and a Null side counts as 0. XOR tests that they differ, EQV
        // that they match, IMP that a <= b. That is false only for true then false: 1 <= 0.
        const QString a = QStringLiteral("(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(condition(*e.args[0], scope));
        const QString b = QStringLiteral("(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(condition(*e.args[1], scope));
        const QString form = op == QLatin1String("XOR")   ? QStringLiteral("(%1 <> %2)")
                             : op == QLatin1String("EQV") ? QStringLiteral("(%1 = %2)")
                                                          : QStringLiteral("(%1 <= %2)");
        return {form.arg(a, b), ValueType::Boolean, true};
    }
    const Emitted a = expr(*e.args[0], scope);
    const Emitted b = expr(*e.args[1], scope);
    const QString l = asValue(a), r = asValue(b);
    static const QStringList comparisons = {"=", "<>", "<", ">", "<=", ">="};
    if (comparisons.contains(op)) {
        // Text compares without regard to case, as the classic engine does.
        const bool text = (isTextLike(a.type) && isTextLike(b.type)) ||
                          a.type == ValueType::Text || b.type == ValueType::Text;
        return {QStringLiteral("(%1 %2 %3%4)").arg(l, op, r, text ? QStringLiteral(" COLLATE NOCASE") : QString()),
                ValueType::Boolean, true};
    }
    if (op == QLatin1String("+")) {
        // Two numbers add, and two texts join with ||, so a Null on either side gives Null.
        if (a.type == ValueType::Number && b.type == ValueType::Number)
            return {QStringLiteral("(%1 + %2)").arg(l, r), ValueType::Number};
        if (a.type == ValueType::Text && b.type == ValueType::Text)
            return {QStringLiteral("(%1 || %2)").arg(l, r), ValueType::Text}; // Null propagates
        // Mixed or unknown operands go to jet_plus. The result is typed Date if either side is a
        // date, else Text if either is text, else Unknown.
        const ValueType type = a.type == ValueType::Date || b.type == ValueType::Date ? ValueType::Date
                               : a.type == ValueType::Text || b.type == ValueType::Text ? ValueType::Text
                                                                                         : ValueType::Unknown;
        return {QStringLiteral("jet_plus(%1, %2)").arg(l, r), type};
    }
    if (op == QLatin1String("&"))
        return {QStringLiteral("jet_concat(%1, %2)").arg(l, r), ValueType::Text};
    if (op == QLatin1String("-")) {
        // Date minus date is a number; date minus number is a date. A number minus a date counts
        // as a number, since only b's type is tested.
        if (a.type == ValueType::Date || b.type == ValueType::Date)
            return {QStringLiteral("jet_minus(%1, %2)").arg(l, r), b.type == ValueType::Date ? ValueType::Number : ValueType::Date};
        return {QStringLiteral("(%1 - %2)").arg(l, r), ValueType::Number};
    }
    if (op == QLatin1String("*"))
        return {QStringLiteral("(%1 * %2)").arg(l, r), ValueType::Number};
    // Division, integer division and MOD go through jet_ functions; "^" uses SQLite's pow().
    if (op == QLatin1String("/"))
        return {QStringLiteral("jet_div(%1, %2)").arg(l, r), ValueType::Number};
    if (op == QLatin1String("\\"))
        return {QStringLiteral("jet_intdiv(%1, %2)").arg(l, r), ValueType::Number};
    if (op == QLatin1String("MOD"))
        return {QStringLiteral("jet_mod(%1, %2)").arg(l, r), ValueType::Number};
    if (op == QLatin1String("^"))
        return {QStringLiteral("pow(%1, %2)").arg(l, r), ValueType::Number};
    raise(Err::SyntaxInExpression, op);
}

// The classic wildcards * ? # [a-z] [!a] as an SQLite LIKE pattern, when they translate exactly.
bool likePattern(const QString &pattern, QString *out)
{
    // "*" becomes "%" and "?" becomes "_". "#", "[" and "]" have no LIKE form, so the caller falls
    // back. SQLite's own "%", "_" and "\" are escaped for ESCAPE '\'; "a_b*" becomes "a\_b%".
    QString result;
    for (const QChar c : pattern) {
        if (c == '*')
            result += '%';
        else if (c == '?')
            result += '_';
        else if (c == '#' || c == '[' || c == ']')
            return false;
        else if (c == '%' || c == '_' || c == '\\')
            result += QStringLiteral("\\") + c;
        else
            result += c;
    }
    *out = result;
    return true;
}

Emitted Translator::like(const Expr &e, const Scope &scope)
{
    const QString subject = value(*e.args[0], scope);
    const QString negation = e.negated ? QStringLiteral("NOT ") : QString();
    QString pattern;
    // Only a literal text pattern that translates exactly becomes LIKE. A column, a parameter, or
    // a pattern with # or brackets goes to jet_like when the statement runs.
    if (e.args[1]->kind == Expr::Kind::Text && likePattern(e.args[1]->text, &pattern))
        return {QStringLiteral("(%1 %2LIKE %3 ESCAPE '\\')").arg(subject, negation, quoteText(pattern)), ValueType::Boolean, true};
    return {QStringLiteral("(%1jet_like(%2, %3))").arg(negation, subject, value(*e.args[1], scope)), ValueType::Boolean, true};
}

Emitted Translator::in(const Expr &e, const Scope &scope)
{
    const Emitted subject = expr(*e.args[0], scope);
    const QString collate = isTextLike(subject.type) ? QStringLiteral(" COLLATE NOCASE") : QString();
    const QString negation = e.negated ? QStringLiteral("NOT ") : QString();
    // A list of values: each is translated as a value, and the subject's collation covers the
    // list.
    if (!e.subquery) {
        QStringList items;
        for (size_t i = 1; i < e.args.size(); ++i)
            items << value(*e.args[i], scope);
        return {QStringLiteral("(%1%2 %3IN (%4))").arg(asValue(subject), collate, negation, items.join(QStringLiteral(", "))),
                ValueType::Boolean, true};
    }
    // x IN (SELECT .. GROUP BY g .. HAVING .. AND g = outer.c) asks, for each outer row, for one group:
    // lifted out as (x, outer.c) IN (SELECT .., g .. GROUP BY g HAVING ..) the subquery runs once.
    Rewrite rewrite;
    QStringList outerValues;
    const Select &sub = *e.subquery;
    // Lifting applies only to a positive IN over a subquery with HAVING and no UNION.
    if (!e.negated && sub.having && !sub.unionNext) {
        const QStringList inner = sourceNames(sub);
        std::vector<const Expr *> terms;
        andTerms(*sub.having, terms);
        for (const Expr *term : terms) {
            // Looks for "group = outer.c" terms, either way round, among the AND terms of HAVING.
            if (term->kind != Expr::Kind::Binary || term->op != QLatin1String("="))
                continue;
            for (int side = 0; side < 2; ++side) {
                const Expr &group = *term->args[side];
                const Expr &outerSide = *term->args[1 - side];
                if (isGroupingColumn(group, sub, inner) && isOuterColumn(outerSide, inner)) {
                    rewrite.skipHaving.push_back(term);
                    rewrite.extraItems.push_back(&group);
                    // The outer side is translated in the outer scope; it becomes part of the row
                    // value that is tested.
                    outerValues << value(outerSide, scope);
                    break;
                }
            }
        }
    }
    QList<OutputColumn> columns;
    // Nothing to lift: the subquery stays correlated and runs with each outer row.
    if (rewrite.skipHaving.empty()) {
        const QString inner = select(sub, &scope, &columns);
        return {QStringLiteral("(%1%2 %3IN (%4))").arg(asValue(subject), collate, negation, inner), ValueType::Boolean, true};
    }
    const QString inner = select(sub, &scope, &columns, nullptr, &rewrite);
    // The grouping expressions are appended last to the inner select list, in the order of
    // outerValues. x IN (SELECT a ... GROUP BY a, g HAVING n > 1 AND g = O.c) becomes ((x, O.c) IN
    // (SELECT a, g ... HAVING n > 1)).
    return {QStringLiteral("((%1, %2) IN (%3))").arg(asValue(subject), outerValues.join(QStringLiteral(", ")), inner),
            ValueType::Boolean, true};
}

// ---- functions ------------------------------------------------------------------------------

struct FunctionRule {
    // Upper case, compared with the called name after it is upper-cased and a trailing "$" is
    // removed.
    const char *name;
    int minArgs;
    int maxArgs;
    // Unknown means the first argument's type, except for NZ, SWITCH and CHOOSE, which stay
    // Unknown.
    ValueType type;
    const char *form; // %1.. are the arguments; "*" marks a plain SQLite function of the same arguments
};

// The dialect's functions, by name without regard to case; "$" forms share the plain form's rule.
const FunctionRule functionRules[] = {
    {"LEFT", 2, 2, ValueType::Text, "substr(%1, 1, max(%2, 0))"},
    {"RIGHT", 2, 2, ValueType::Text, "jet_right(%1, %2)"},
    {"MID", 2, 3, ValueType::Text, "jet_mid(*)"},
    {"LEN", 1, 1, ValueType::Number, "length(%1)"},
    {"TRIM", 1, 1, ValueType::Text, "trim(%1, ' ')"},
    {"LTRIM", 1, 1, ValueType::Text, "ltrim(%1, ' ')"},
    {"RTRIM", 1, 1, ValueType::Text, "rtrim(%1, ' ')"},
    {"UCASE", 1, 1, ValueType::Text, "jet_ucase(%1)"},
    {"LCASE", 1, 1, ValueType::Text, "jet_lcase(%1)"},
    {"INSTR", 2, 3, ValueType::Number, "jet_instr(*)"},
    {"STR", 1, 1, ValueType::Text, "jet_str(%1)"},
    {"VAL", 1, 1, ValueType::Number, "jet_val(%1)"},
    {"CSTR", 1, 1, ValueType::Text, "jet_cstr(%1)"},
    {"CINT", 1, 1, ValueType::Number, "jet_cint(%1, 16)"},
    {"CLNG", 1, 1, ValueType::Number, "jet_cint(%1, 32)"},
    {"CDBL", 1, 1, ValueType::Number, "jet_cdbl(%1)"},
    {"CSNG", 1, 1, ValueType::Number, "jet_cdbl(%1)"},
    {"CCUR", 1, 1, ValueType::Number, "round(jet_cdbl(%1), 4)"},
    {"CDATE", 1, 1, ValueType::Date, "jet_cdate(%1)"},
    {"DATEVALUE", 1, 1, ValueType::Date, "substr(jet_cdate(%1), 1, 10) || ' 00:00:00'"},
    {"NZ", 1, 2, ValueType::Unknown, "jet_nz(*)"},
    {"DATE", 0, 0, ValueType::Date, "strftime('%Y-%m-%d 00:00:00', 'now', 'localtime')"},
    {"NOW", 0, 0, ValueType::Date, "strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')"},
    {"TIME", 0, 0, ValueType::Date, "strftime('1899-12-30 %H:%M:%S', 'now', 'localtime')"},
    {"YEAR", 1, 1, ValueType::Number, "CAST(strftime('%Y', %1) AS INTEGER)"},
    {"MONTH", 1, 1, ValueType::Number, "CAST(strftime('%m', %1) AS INTEGER)"},
    {"DAY", 1, 1, ValueType::Number, "CAST(strftime('%d', %1) AS INTEGER)"},
    {"HOUR", 1, 1, ValueType::Number, "CAST(strftime('%H', %1) AS INTEGER)"},
    {"MINUTE", 1, 1, ValueType::Number, "CAST(strftime('%M', %1) AS INTEGER)"},
    {"SECOND", 1, 1, ValueType::Number, "CAST(strftime('%S', %1) AS INTEGER)"},
    {"WEEKDAY", 1, 2, ValueType::Number, "jet_weekday(*)"},
    {"FORMAT", 1, 4, ValueType::Text, "jet_format(*)"},
    {"ABS", 1, 1, ValueType::Number, "abs(%1)"},
    {"INT", 1, 1, ValueType::Number, "CAST(floor(%1) AS INTEGER)"},
    {"FIX", 1, 1, ValueType::Number, "CAST(trunc(%1) AS INTEGER)"},
    {"SGN", 1, 1, ValueType::Number, "sign(%1)"},
    {"SQR", 1, 1, ValueType::Number, "sqrt(%1)"},
    {"ROUND", 1, 2, ValueType::Number, "jet_round(*)"},
    {"SPACE", 1, 1, ValueType::Text, "substr(printf('%*s', %1, ''), 1, %1)"},
    {"STRING", 2, 2, ValueType::Text, "jet_string(%1, %2)"},
    {"ASC", 1, 1, ValueType::Number, "unicode(%1)"},
    {"CHR", 1, 1, ValueType::Text, "char(%1)"},
    {"COUNT", 1, 1, ValueType::Number, "count(%1)"},
    {"SUM", 1, 1, ValueType::Number, "sum(%1)"},
    {"AVG", 1, 1, ValueType::Number, "avg(%1)"},
    {"MIN", 1, 1, ValueType::Unknown, "min(%1)"},
    {"MAX", 1, 1, ValueType::Unknown, "max(%1)"},
    {"FIRST", 1, 1, ValueType::Unknown, "jet_first(%1)"},
    {"LAST", 1, 1, ValueType::Unknown, "jet_last(%1)"},
    {"DATEADD", 3, 3, ValueType::Date, "jet_dateadd(%1, %2, %3)"},
    {"DATEDIFF", 3, 5, ValueType::Number, "jet_datediff(*)"},
    {"DATEPART", 2, 4, ValueType::Number, "jet_datepart(*)"},
    {"REPLACE", 3, 6, ValueType::Text, "jet_replace(*)"},
    {"SWITCH", 2, 254, ValueType::Unknown, "jet_switch(*)"},
    {"CHOOSE", 2, 254, ValueType::Unknown, "jet_choose(*)"},
    {"STDEV", 1, 1, ValueType::Number, "jet_stdev(%1)"},
    {"STDEVP", 1, 1, ValueType::Number, "jet_stdevp(%1)"},
    {"VAR", 1, 1, ValueType::Number, "jet_var(%1)"},
    {"VARP", 1, 1, ValueType::Number, "jet_varp(%1)"},
};

// Thrown directly so that the message names the function as written in the query.
[[noreturn]] void wrongArguments(const QString &function)
{
    throw EngineError(Err::SyntaxInExpression,
                      QStringLiteral("Wrong number of arguments used with function in query expression '%1'.").arg(function));
}

// Ignores case; callers remove a trailing "$" first.
bool isAggregateName(const QString &name)
{
    static const QStringList names = {"COUNT", "SUM", "AVG", "MIN", "MAX", "FIRST", "LAST", "STDEV", "STDEVP", "VAR", "VARP"};
    return names.contains(name.toUpper());
}

Emitted Translator::call(const Expr &e, const Scope &scope)
{
    // A trailing "$" is dropped, so Left$ uses the LEFT rule.
    QString name = e.text.toUpper();
    if (name.endsWith('$'))
        name.chop(1);
    // The parser's flag on a call marks (*); only Count accepts it.
    if (e.flag) { // Count(*)
        if (name != QLatin1String("COUNT"))
            raise(Err::SyntaxInExpression, e.text + QStringLiteral("(*)"));
        // A crosstab's cell counts the rows of its pivot value; a cell without rows is empty.
        if (!m_pivotCondition.isEmpty())
            return {QStringLiteral("nullif(count(CASE WHEN %1 THEN 1 END), 0)").arg(m_pivotCondition), ValueType::Number};
        return {QStringLiteral("count(*)"), ValueType::Number};
    }
    // IIF takes its first argument as a condition and its other two as values. It is typed only
    // when both branches agree.
    if (name == QLatin1String("IIF")) {
        if (e.args.size() != 3)
            wrongArguments(e.text);
        const Emitted a = expr(*e.args[1], scope);
        const Emitted b = expr(*e.args[2], scope);
        return {QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(condition(*e.args[0], scope), asValue(a), asValue(b)),
                a.type == b.type ? a.type : ValueType::Unknown};
    }
    if (name == QLatin1String("ISNULL")) {
        if (e.args.size() != 1)
            wrongArguments(e.text);
        return {QStringLiteral("(%1 IS NULL)").arg(value(*e.args[0], scope)), ValueType::Boolean, true};
    }
    // The rule table is searched in order by name.
    const auto rule = std::find_if(std::begin(functionRules), std::end(functionRules),
                                   [&](const FunctionRule &r) { return name == QLatin1String(r.name); });
    if (rule == std::end(functionRules))
        raise(Err::UndefinedFunction, e.text);
    // An argument count outside the rule's range raises the classic message.
    if (int(e.args.size()) < rule->minArgs || int(e.args.size()) > rule->maxArgs)
        wrongArguments(e.text);
    QStringList args;
    ValueType firstType = ValueType::Unknown;
    // Every argument is translated as a value; the first one's type may become the result's.
    for (const ExprPtr &arg : e.args) {
        const Emitted a = expr(*arg, scope);
        if (args.isEmpty())
            firstType = a.type;
        args << asValue(a);
    }
    QString form = QLatin1String(rule->form);
    // Right$ of a constant length is SQLite's own substr from the end.
    if (name == QLatin1String("RIGHT") && e.args[1]->kind == Expr::Kind::Number && e.args[1]->text.toInt() > 0)
        form = QStringLiteral("substr(%1, -%2)");
    // In a crosstab cell an aggregate sees only the current pivot value's rows: Sum(x) becomes
    // sum(CASE WHEN cond THEN x END). Count wraps in nullif, so a count of zero leaves the cell
    // empty.
    if (!m_pivotCondition.isEmpty() && isAggregateName(name) && !args.isEmpty()) {
        args.first() = QStringLiteral("CASE WHEN %1 THEN %2 END").arg(m_pivotCondition, args.first());
        if (name == QLatin1String("COUNT"))
            form = QStringLiteral("nullif(count(%1), 0)");
    }
    // DISTINCT goes before the first argument, as in count(DISTINCT x).
    if (e.distinct && isAggregateName(name))
        args.first().prepend(QStringLiteral("DISTINCT "));
    // A "(*)" form passes every argument in order: Mid(s, 2, 3) becomes jet_mid(s, 2, 3).
    if (form.endsWith(QLatin1String("(*)"))) {
        form.chop(3);
        form += '(' + args.join(QStringLiteral(", ")) + ')';
    } else {
        // Each %n is replaced wherever it stands; SPACE uses %1 twice.
        for (int i = 0; i < args.size(); ++i)
            form.replace(QStringLiteral("%%1").arg(i + 1), args[i]);
    }
    ValueType type = rule->type;
    static const QStringList valueOfAnyArgument = {"NZ", "SWITCH", "CHOOSE"};
    if (type == ValueType::Unknown && !valueOfAnyArgument.contains(name))
        type = firstType;
    return {form, type};
}

// ---- SELECT ---------------------------------------------------------------------------------

bool usesAggregate(const Expr &e)
{
    // Count(*) or any aggregate name makes the expression aggregate. The search follows arguments
    // but not subqueries.
    if (e.kind == Expr::Kind::Call && (e.flag || isAggregateName(e.text.endsWith('$') ? e.text.chopped(1) : e.text)))
        return true;
    for (const ExprPtr &a : e.args) {
        if (a && usesAggregate(*a))
            return true;
    }
    return false;
}

// Terms of an AND chain.
void andTerms(const Expr &e, std::vector<const Expr *> &terms)
{
    // Flattens nested ANDs left to right: (a AND b) AND c gives a, b, c.
    if (e.kind == Expr::Kind::Binary && e.op == QLatin1String("AND")) {
        andTerms(*e.args[0], terms);
        andTerms(*e.args[1], terms);
    } else {
        terms.push_back(&e);
    }
}

bool onlyInnerJoins(const TableRef &ref)
{
    // A subquery or another file's table rules keying out; a join qualifies only when it is inner
    // and both sides qualify.
    if (ref.kind == TableRef::Kind::Subquery || !ref.external.isEmpty())
        return false;
    return ref.kind == TableRef::Kind::Table ||
           (ref.join == JoinKind::Inner && onlyInnerJoins(*ref.left) && onlyInnerJoins(*ref.right));
}

bool onlyInnerJoins(const std::vector<std::unique_ptr<TableRef>> &from)
{
    // A comma list qualifies when each item does; an empty list qualifies too.
    return std::all_of(from.begin(), from.end(), [](const auto &ref) { return onlyInnerJoins(*ref); });
}

// The names a FROM list makes visible: aliases, or table names where there is no alias.
void sourceNames(const TableRef &ref, QStringList &names)
{
    if (ref.kind == TableRef::Kind::Join) {
        sourceNames(*ref.left, names);
        sourceNames(*ref.right, names);
    } else {
        // A joined pair contributes both sides; any other reference contributes its alias, or its
        // name when there is none.
        names << (ref.alias.isEmpty() ? ref.name : ref.alias);
    }
}

QStringList sourceNames(const Select &s)
{
    QStringList names;
    for (const auto &ref : s.from)
        sourceNames(*ref, names);
    return names;
}

bool containsName(const QStringList &names, const QString &name)
{
    return std::any_of(names.begin(), names.end(), [&](const QString &n) { return sameName(n, name); });
}

// A plain column of the select's own sources that it groups by.
bool isGroupingColumn(const Expr &e, const Select &s, const QStringList &inner)
{
    // The column must be unqualified or qualified by one of the select's own sources. It then
    // matches a GROUP BY column by name, with qualifiers compared only when both sides have one.
    if (e.kind != Expr::Kind::Column || (!e.qualifier.isEmpty() && !containsName(inner, e.qualifier)))
        return false;
    return std::any_of(s.groupBy.begin(), s.groupBy.end(), [&](const ExprPtr &g) {
        return g->kind == Expr::Kind::Column && sameName(g->text, e.text) &&
               (g->qualifier.isEmpty() || e.qualifier.isEmpty() || sameName(g->qualifier, e.qualifier));
    });
}

// A column that a qualifier ties to a source outside the select.
bool isOuterColumn(const Expr &e, const QStringList &inner)
{
    // Qualified by a name that none of the select's sources bears.
    return e.kind == Expr::Kind::Column && !e.qualifier.isEmpty() && !containsName(inner, e.qualifier);
}

bool namesOnlyGroupingColumns(const Expr &e, const Select &s)
{
    const QStringList inner = sourceNames(s);
    std::function<bool(const Expr &)> check = [&](const Expr &x) -> bool {
        // A subquery, a star, a positional parameter or an aggregate disqualifies the term. A
        // column must be grouped or outer, and any other node passes when all its arguments pass,
        // so a bare literal passes.
        if (x.subquery || x.kind == Expr::Kind::Star || x.kind == Expr::Kind::Parameter)
            return false;
        if (x.kind == Expr::Kind::Call && (x.flag || isAggregateName(x.text.endsWith('$') ? x.text.chopped(1) : x.text)))
            return false;
        if (x.kind == Expr::Kind::Column)
            return isGroupingColumn(x, s, inner) || isOuterColumn(x, inner);
        return std::all_of(x.args.begin(), x.args.end(), [&](const ExprPtr &a) { return check(*a); });
    };
    // Without GROUP BY no term is moved from HAVING to WHERE.
    return !s.groupBy.empty() && check(e);
}

} // namespace

// One column of a select list before it is named for good.
struct Translator::NamedItem {
    QString value;        // the SQL of its value
    OutputColumn column;
    QString source;       // the source a plain column comes from
    bool plain = false;   // a column of a source under its own name, which a clash qualifies
    int star = -1;        // the * it comes from
    bool unknown = false; // all columns of another file's table, known only when the statement runs
};

// The select list in SQLite's dialect. Where two sources give columns of the same name, each is named
// after its source ("A.ac", "B.ac"); a * that gives such a column is spelled out.
QStringList Translator::selectList(const Select &s, Scope &scope, QList<OutputColumn> *columns, QStringList *values,
                                   QStringList *referenced, QStringList *keyedItems)
{
    // The referencing scope and its list are swapped for this select's, so a subquery inside the
    // list records its own names. Both are restored after the items are read.
    const Scope *outerReferencing = std::exchange(m_referencingScope, &scope);
    QStringList outerReferenced = std::exchange(m_referenced, QStringList());
    QList<NamedItem> named;
    // Computed items are named from Expr1000 up: the second unaliased computed item is Expr1001.
    int expressionNumber = 1000;
    for (int i = 0; i < int(s.items.size()); ++i) {
        const SelectItem &item = s.items[i];
        // A star adds one item per column of each source it covers, each marked with the star's
        // index.
        if (item.expr->kind == Expr::Kind::Star) {
            const QString &qualifier = item.expr->qualifier;
            bool matched = false;
            for (const Source &src : scope.sources) {
                if (!qualifier.isEmpty() && !sameName(src.alias, qualifier))
                    continue;
                matched = true;
                m_referenced << src.alias;
                // A source with unknown columns stands as alias.* and adds no output column.
                if (src.columns.isEmpty() && src.table.isEmpty()) {
                    NamedItem unknown;
                    unknown.value = quoteName(src.alias) + QStringLiteral(".*");
                    unknown.star = i;
                    unknown.unknown = true;
                    named << unknown;
                }
                for (const OutputColumn &c : src.columns)
                    named << NamedItem{quoteName(src.alias) + '.' + quoteName(c.name), c, src.alias, true, i, false};
            }
            // A qualified star that names no source stops as a missing parameter.
            if (!qualifier.isEmpty() && !matched)
                missingName(qualifier + QStringLiteral(".*"));
            continue;
        }
        const Emitted e = expr(*item.expr, scope);
        NamedItem n;
        n.value = asValue(e);
        n.column.type = e.type;
        if (item.expr->kind == Expr::Kind::Column) {
            n.column.name = item.expr->text;
            n.plain = item.alias.isEmpty();
            // Finds where a plain column comes from: the innermost level with a matching column,
            // and within it the first match, whose field and base table are carried along.
            for (const Scope *level = &scope; level && n.source.isEmpty(); level = level->outer) {
                for (const Source &src : level->sources) {
                    if (!item.expr->qualifier.isEmpty() && !sameName(src.alias, item.expr->qualifier))
                        continue;
                    for (const OutputColumn &c : src.columns) {
                        if (!sameName(c.name, item.expr->text) || !n.source.isEmpty())
                            continue;
                        n.source = src.alias;
                        n.column.name = c.name;
                        if (c.field) {
                            n.column.field = c.field;
                            n.column.baseTable = c.baseTable;
                        }
                    }
                }
            }
        } else {
            n.column.name = QStringLiteral("Expr%1").arg(expressionNumber++);
        }
        // An alias replaces the column's name; it also stops the item counting as plain.
        if (!item.alias.isEmpty())
            n.column.name = item.alias;
        named << n;
    }
    *referenced = std::exchange(m_referenced, outerReferenced);
    m_referencingScope = outerReferencing;

    // Counts each output name, case-folded, so that clashes can be found.
    QHash<QString, int> uses;
    for (const NamedItem &n : std::as_const(named))
        ++uses[n.column.name.toCaseFolded()];
    QSet<int> spelledOut;
    for (NamedItem &n : named) {
        // A plain column whose name occurs more than once is renamed after its source, so A.ac and
        // B.ac stay apart. The star it came from must then list its columns one by one.
        if (n.plain && !n.source.isEmpty() && uses.value(n.column.name.toCaseFolded()) > 1) {
            n.column.name = n.source + '.' + n.column.name;
            if (n.star >= 0)
                spelledOut.insert(n.star);
        }
    }

    QStringList items;
    // The lists are rebuilt from scratch, so a caller's earlier contents are lost.
    columns->clear();
    values->clear();
    keyedItems->clear();
    int lastStar = -1;
    for (const NamedItem &n : std::as_const(named)) {
        // Items with unknown columns add SQL but no output column.
        if (!n.unknown) {
            *columns << n.column;
            *values << n.value;
        }
        // A star that needs no spelling out is emitted once, as * or q.*, for its whole run of
        // items.
        if (n.star >= 0 && !spelledOut.contains(n.star)) {
            if (n.star != lastStar) {
                const QString &qualifier = s.items[n.star].expr->qualifier;
                items << (qualifier.isEmpty() ? QStringLiteral("*") : quoteName(qualifier) + QStringLiteral(".*"));
                *keyedItems << keyedStar(scope, qualifier, items.last());
            }
        } else {
            // An unknown source's alias.* stands bare; every other item gets its output name.
            items << (n.unknown ? n.value : n.value + QStringLiteral(" AS ") + quoteName(n.column.name));
            *keyedItems << items.last();
        }
        lastStar = n.star;
    }
    return items;
}

// Crosstab cap: a pivot with more values than this is refused before any column is made.
constexpr int maxPivotValues = 1000;

// The distinct values of a crosstab's pivot, read from the file: its columns depend on its data.
QList<QVariant> Translator::pivotValues(const QString &sql)
{
    // Runs at translation time on the catalogue's connection, with the attachments met so far
    // handed to AttachedFiles.
    Connection &connection = m_catalogue.connection();
    AttachedFiles attached(connection, m_attachments);
    db::Statement query = connection.prepare(sql);
    QList<QVariant> found;
    while (query.step()) {
        // The query is limited to one row past the cap, so reaching the 1001st value raises.
        if (found.size() == maxPivotValues)
            raise(Err::TooManyFields);
        found << query.columnValue(0);
    }
    return found;
}

// A column heading from a pivot value: the value as text, "<>" for Null.
QString pivotHeading(const QVariant &value, ValueType type)
{
    if (value.isNull())
        return QStringLiteral("<>");
    // A date at midnight heads its column with the date only; any other time adds the time.
    if (type == ValueType::Date) {
        const QDateTime date = parseStoredDate(value.toString());
        if (date.isValid())
            return date.time() == QTime(0, 0) ? date.toString(QStringLiteral("M/d/yyyy"))
                                              : date.toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
    }
    // Fifteen digits hide the noise of a double: a stored 0.30000000000000004 heads "0.3".
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

// TRANSFORM's value once per pivot value, as the columns after the row headings.
QStringList Translator::crosstabColumns(const Select &s, const Scope &scope, const QStringList &fromParts,
                                        QList<OutputColumn> *columns)
{
    // The pivot is translated once; its value and collation are reused in every heading's
    // condition.
    const Emitted pivot = expr(*s.pivot, scope);
    const QString pivotValue = asValue(pivot);
    const QString collate = isTextLike(pivot.type) ? QStringLiteral(" COLLATE NOCASE") : QString();
    struct Heading {
        QString name;
        QString condition;
    };
    QList<Heading> headings;
    // A PIVOT ... IN list fixes the columns in the given order, with no read of the data.
    if (!s.pivotIn.empty()) {
        if (int(s.pivotIn.size()) > maxPivotValues)
            raise(Err::TooManyFields);
        for (const ExprPtr &v : s.pivotIn) {
            const Emitted e = expr(*v, scope);
            // A text or number literal heads its column with its own text; any other expression
            // with its dumped form.
            const QString name = v->kind == Expr::Kind::Text || v->kind == Expr::Kind::Number ? v->text : dump(*v);
            headings << Heading{name, QStringLiteral("(%1 = %2%3)").arg(pivotValue, asValue(e), collate)};
        }
    } else {
        // Reads the distinct pivot values from the same FROM and WHERE, sorted, so the columns
        // come in value order.
        QString sql = QStringLiteral("SELECT DISTINCT %1%2").arg(pivotValue, collate);
        if (!fromParts.isEmpty())
            sql += QStringLiteral(" FROM ") + fromParts.join(QStringLiteral(", "));
        if (s.where)
            sql += QStringLiteral(" WHERE ") + condition(*s.where, scope);
        sql += QStringLiteral(" ORDER BY 1 LIMIT %1").arg(maxPivotValues + 1);
        for (const QVariant &value : pivotValues(sql)) {
            QString constant;
            // A Null value gets an IS NULL condition. Text is quoted, a double keeps seventeen
            // digits, and any other value is written as its text.
            if (value.isNull())
                constant = QString();
            else if (value.typeId() == QMetaType::QString)
                constant = quoteText(value.toString());
            else if (value.typeId() == QMetaType::Double)
                constant = QString::number(value.toDouble(), 'g', 17);
            else
                constant = value.toString();
            headings << Heading{pivotHeading(value, pivot.type),
                                constant.isEmpty() ? QStringLiteral("(%1 IS NULL)").arg(pivotValue)
                                                   : QStringLiteral("(%1 = %2%3)").arg(pivotValue, constant, collate)};
        }
    }
    QStringList items;
    for (const Heading &h : std::as_const(headings)) {
        // The heading's condition is set only while the TRANSFORM value is translated, which
        // restricts its aggregates to that pivot value's rows.
        m_pivotCondition = h.condition;
        const Emitted cell = expr(*s.transform, scope);
        m_pivotCondition.clear();
        items << asValue(cell) + QStringLiteral(" AS ") + quoteName(h.name);
        *columns << OutputColumn{h.name, cell.type, std::nullopt, QString()};
    }
    return items;
}

QString Translator::select(const Select &s, const Scope *outer, QList<OutputColumn> *columns, Translation *keyed,
                           const Rewrite *rewrite)
{
    // Each nested select is counted in m_depth.
    const Nesting nesting(m_depth);
    Scope scope;
    scope.outer = outer;
    QStringList fromParts, keysFromParts, rowFromParts;
    QList<JoinLink> links;
    // Collects ON links only while this select's FROM is read; the enclosing select's collector
    // comes back after.
    QList<JoinLink> *const outerLinks = std::exchange(m_links, &links);
    for (const auto &ref : s.from) {
        KeyedFrom keyedFrom;
        fromParts << source(*ref, scope, &keyedFrom);
        keysFromParts << keyedFrom.keys;
        rowFromParts << keyedFrom.row;
    }
    m_links = outerLinks;

    // Grouping, HAVING, or an aggregate in any non-star item makes the select aggregate.
    scope.aggregate = !s.groupBy.empty() || s.having;
    for (const SelectItem &item : s.items) {
        if (item.expr->kind != Expr::Kind::Star && usesAggregate(*item.expr))
            scope.aggregate = true;
    }

    QStringList values; // each item's value, for TOP's ties
    QStringList referenced; // the sources the select list names
    QStringList keyedItems; // items without the hidden key columns that keyed saved queries add
    QStringList items = selectList(s, scope, columns, &values, &referenced, &keyedItems);
    // Crosstab columns follow the row headings.
    if (s.transform)
        items << crosstabColumns(s, scope, fromParts, columns);
    // Grouping expressions for a lifted IN go last in the select list, with no output column.
    if (rewrite) {
        for (const Expr *extra : rewrite->extraItems)
            items << value(*extra, scope);
    }
    // Set only after the list is translated, so items cannot name each other's aliases, but later
    // clauses can.
    scope.aliases = *columns;

    QString sql = QStringLiteral("SELECT ");
    if (s.distinct)
        sql += QStringLiteral("DISTINCT ");
    sql += items.join(QStringLiteral(", "));
    QStringList whereTerms;
    // WHERE is translated once the aliases are known.
    if (s.where)
        whereTerms << condition(*s.where, scope);
    // HAVING terms that name only grouping columns filter rows, not groups: as WHERE terms they run
    // before the grouping and can use an index.
    QStringList havingTerms;
    if (s.having) {
        std::vector<const Expr *> terms;
        andTerms(*s.having, terms);
        for (const Expr *term : terms) {
            // Terms lifted into the outer row value are left out.
            if (rewrite && std::find(rewrite->skipHaving.begin(), rewrite->skipHaving.end(), term) != rewrite->skipHaving.end())
                continue;
            // A term naming only grouping or outer columns moves to WHERE: HAVING g = 1 filters
            // rows before the grouping.
            if (namesOnlyGroupingColumns(*term, s))
                whereTerms << condition(*term, scope);
            else
                havingTerms << condition(*term, scope);
        }
    }
    const QString where = whereTerms.join(QStringLiteral(" AND "));
    QStringList groups;
    for (const ExprPtr &g : s.groupBy) {
        const Emitted e = expr(*g, scope);
        // Text groups ignore case, so "a" and "A" form one group.
        groups << asValue(e) + (isTextLike(e.type) ? QStringLiteral(" COLLATE NOCASE") : QString());
    }
    // DISTINCTROW over a join gives each row of the tables its list names once, however many rows of the
    // other tables it joins.
    bool rowsOnce = false;
    // DISTINCTROW is applied only to a non-aggregate select over several base tables whose list
    // names at least one of them.
    if (s.distinctRow && !scope.aggregate && scope.sources.size() > 1 && !referenced.isEmpty() &&
        std::all_of(scope.sources.begin(), scope.sources.end(), [](const Source &src) { return !src.table.isEmpty(); })) {
        QStringList keys;
        for (const Source &src : scope.sources) {
            if (containsName(referenced, src.alias))
                keys << quoteName(src.alias) + QStringLiteral("._rowid_");
        }
        // When the list names fewer tables than the join has, the groups are the row ids of the
        // named ones. SELECT DISTINCTROW A.* FROM A JOIN B groups by A's rowid, giving each A row
        // once.
        if (keys.size() < scope.sources.size()) {
            groups = keys;
            rowsOnce = true;
        }
    }
    const QString having = havingTerms.join(QStringLiteral(" AND "));
    // Kept apart from the select list so that TOP's ties query can reuse it.
    QString body; // FROM to HAVING
    if (!fromParts.isEmpty())
        body += QStringLiteral(" FROM ") + fromParts.join(QStringLiteral(", "));
    if (!where.isEmpty())
        body += QStringLiteral(" WHERE ") + where;
    if (!groups.isEmpty())
        body += QStringLiteral(" GROUP BY ") + groups.join(QStringLiteral(", "));
    if (!having.isEmpty())
        body += QStringLiteral(" HAVING ") + having;
    sql += body;
    // The next select of a UNION is translated with the same outer scope; its column names are
    // discarded.
    if (s.unionNext) {
        QList<OutputColumn> ignored;
        sql += s.unionAll ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION ");
        sql += select(*s.unionNext, outer, &ignored);
    }
    QStringList order;
    QStringList orderKeys; // the same keys as values of the select's own rows, for TOP's ties
    QStringList rankedKeys;
    // Saves the flag so that this select's keys can be tested one at a time and the union of all
    // of them kept.
    bool aliasUsed = m_aliasUsed;
    for (const OrderItem &o : s.orderBy) {
        m_aliasUsed = false;
        const Emitted e = expr(*o.expr, scope);
        const bool viaAlias = m_aliasUsed;
        aliasUsed = aliasUsed || viaAlias;
        // A number in ORDER BY is a position, so it takes no collation.
        const bool position = o.expr->kind == Expr::Kind::Number;
        const QString collate = !position && isTextLike(e.type) ? QStringLiteral(" COLLATE NOCASE") : QString();
        const QString direction = o.descending ? QStringLiteral(" DESC") : QString();
        order << asValue(e) + collate + direction;
        QString key = asValue(e);
        // ORDER BY 2 sorts on the second item, so its key is values[1]. A key reached through an
        // alias is cleared so that it is looked up by name below.
        if (position && e.sql.toInt() >= 1 && e.sql.toInt() <= values.size())
            key = values[e.sql.toInt() - 1];
        else if (viaAlias)
            key.clear(); // a select-list alias: its item's value
        // A key still empty is looked up by output name; if none matches it stays empty, which
        // later turns off ties.
        for (int i = 0; key.isEmpty() && i < columns->size() && i < values.size(); ++i) {
            if (sameName((*columns)[i].name, o.expr->text))
                key = values[i];
        }
        // Keys are named jet_key1, jet_key2 and so on, in ORDER BY order.
        const QString name = QStringLiteral("jet_key%1").arg(orderKeys.size() + 1);
        orderKeys << key + QStringLiteral(" AS ") + name;
        rankedKeys << name + collate + direction;
    }
    m_aliasUsed = aliasUsed;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    if (s.top) {
        // A percent rounds up by integer arithmetic: 7 rows at TOP 25 PERCENT give (175 + 99) /
        // 100 = 2.
        const QString total = QStringLiteral("(SELECT (count(*) * %2 + 99) / 100 FROM (%1))").arg(sql).arg(*s.top);
        const QString count = s.topPercent ? total : QString::number(*s.top);
        // Ties need an order, no UNION, and every key known; an empty key leaves only " AS name"
        // and disables them.
        const bool ties = !order.isEmpty() && !s.unionNext &&
                          std::none_of(orderKeys.begin(), orderKeys.end(), [](const QString &k) { return k.startsWith(QLatin1String(" AS ")); });
        if (ties) {
            // TOP n counts rows by their sort keys: every row that ties with the nth comes too.
            const QString keysQuery = QStringLiteral("SELECT %1%2, %3%4")
                                          .arg(s.distinct ? QStringLiteral("DISTINCT ") : QString(), items.join(QStringLiteral(", ")),
                                               orderKeys.join(QStringLiteral(", ")), body);
            // The limit is the count of rows ranked at or under n. Keys 5, 7, 7, 9 with TOP 2 rank
            // 1, 2, 2, 4, so three rows come.
            sql += QStringLiteral(" LIMIT (SELECT count(*) FROM (SELECT rank() OVER (ORDER BY %1) AS jet_rank FROM (%2)) "
                                  "WHERE jet_rank <= %3)")
                       .arg(rankedKeys.join(QStringLiteral(", ")), keysQuery, count);
        } else if (s.topPercent) {
            // Without ties a percent wraps the whole select, so the count is taken over its sorted
            // rows.
            sql = QStringLiteral("SELECT * FROM (%1) LIMIT %2").arg(sql, total);
        } else {
            sql += QStringLiteral(" LIMIT %1").arg(*s.top);
        }
    }

    // Keying needs plain rows: no grouping, DISTINCTROW groups, DISTINCT, TOP or UNION. It also
    // needs at least one source, and every source must carry a key.
    const bool plain = !scope.aggregate && !rowsOnce && !s.distinct && !s.top && !s.unionNext && !scope.sources.isEmpty() &&
                       std::all_of(scope.sources.begin(), scope.sources.end(), [](const Source &src) { return !src.keyTable.isEmpty(); });
    const bool oneTable = s.from.size() == 1 && s.from.front()->kind == TableRef::Kind::Table && scope.sources.size() == 1;
    // Fills the keyed texts only when the caller asked and the select has one table or only inner
    // joins.
    if (keyed && plain && (oneTable || onlyInnerJoins(s.from))) {
        keyed->keyed = true;
        // The first source's key table is the base table.
        keyed->baseTable = scope.sources.first().keyTable;
        for (const Source &src : scope.sources) {
            // A base table is keyed by its row id, a keyed saved query by its hidden column.
            const QString key = src.keysSql.isEmpty() ? QStringLiteral("_rowid_") : quoteName(rowKeyColumn);
            keyed->keyedSources << KeyedSource{src.alias, src.keyTable, quoteName(src.alias) + '.' + key};
        }
        keyed->keyedLinks = links;
        keyed->keyedColumns = keyedItems.join(QStringLiteral(", "));
        keyed->keyedFrom = keysFromParts.join(QStringLiteral(", "));
        keyed->keyedRowFrom = rowFromParts.join(QStringLiteral(", "));
        // The keyed tail repeats the WHERE and ORDER BY; TOP and grouping never reach here.
        QString tail;
        if (!where.isEmpty())
            tail += QStringLiteral("WHERE ") + where;
        if (!order.isEmpty())
            tail += (tail.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("ORDER BY ") + order.join(QStringLiteral(", "));
        keyed->keyedTail = tail;
        keyed->keyedUsesAlias = m_aliasUsed;
    }
    return sql;
}

Translation Translator::statement(const Statement &s)
{
    Translation t;
    t.kind = s.kind;
    // Declared parameters are asked before anything else is translated, whether used or not.
    declare(s.parameters);
    switch (s.kind) {
    case Statement::Kind::Select:
        t.sql = select(*s.select, nullptr, &t.columns, &t);
        t.into = s.select->into;
        // A SELECT ... INTO makes a table, so its rows are never keyed.
        if (t.into)
            t.keyed = false;
        break;
    case Statement::Kind::Insert:
        t.sql = insert(s, &t);
        break;
    case Statement::Kind::Update:
        t.sql = update(s);
        break;
    case Statement::Kind::Delete:
        t.sql = remove(s);
        break;
    case Statement::Kind::CreateTable:
        t.table = createTable(s);
        t.relations = relations(s);
        break;
    case Statement::Kind::AlterColumn:
        t.table.name = s.target.name;
        // The column to alter is the statement's first column definition.
        t.table.fields << fieldOf(s.columnDefs.front());
        t.objectName = s.columnDefs.front().name;
        t.relations = relations(s);
        break;
    case Statement::Kind::AlterAdd:
        t.relations = relations(s);
        // A constraint added alone makes an index unless it only references another table, which
        // makes a relation only.
        if (s.columnDefs.empty()) {
            if (!s.constraints.front().references)
                t.index = constraintIndex(s.constraints.front());
        } else {
            t.table.fields << fieldOf(s.columnDefs.front());
            // An added column marked primary key or unique also gets a one-column index.
            if (s.columnDefs.front().primaryKey || s.columnDefs.front().unique)
                t.index = constraintIndex({s.columnDefs.front().constraintName, s.columnDefs.front().primaryKey,
                                           {s.columnDefs.front().name}, std::nullopt});
        }
        t.table.name = s.target.name;
        break;
    case Statement::Kind::CreateIndex: {
        t.table.name = s.target.name;
        t.index.name = s.indexName;
        for (const IndexColumn &c : s.indexColumns)
            t.index.fields << IndexField{c.name, c.descending};
        t.index.unique = s.uniqueIndex;
        // The index option text sets at most one of primary, required or ignore-nulls.
        t.index.primary = s.indexOption == QLatin1String("PRIMARY");
        t.index.required = s.indexOption == QLatin1String("DISALLOW NULL");
        t.index.ignoreNulls = s.indexOption == QLatin1String("IGNORE NULL");
        break;
    }
    case Statement::Kind::DropTable:
    case Statement::Kind::DropIndex:
    case Statement::Kind::AlterDrop:
        t.table.name = s.target.name;
        t.objectName = s.kind == Statement::Kind::DropTable ? s.target.name : s.indexName;
        t.index.name = s.uniqueIndex ? s.indexName : QString(); // ALTER ... DROP CONSTRAINT
        break;
    }
    t.attachments = m_attachments;
    return t;
}

// ---- action statements ----------------------------------------------------------------------

QString Translator::targetTable(const Target &target, const TableSchema **schema)
{
    *schema = nullptr;
    // Another engine file can be changed; another format cannot.
    if (!target.external.isEmpty()) {
        if (!parseConnectText(target.external).format.isEmpty())
            raise(Err::NotSupported); // other formats take new tables only, by SELECT ... INTO
        return externalTable(target.external, target.name);
    }
    const TableSchema *t = m_catalogue.table(target.name);
    if (!t) {
        // A saved query is reported as not updatable rather than as missing.
        if (m_catalogue.query(target.name))
            raise(Err::NotUpdatableQuery);
        raise(Err::TableNotFound, target.name);
    }
    // System tables are read-only.
    if (t->isSystem())
        raise(Err::ReadOnly);
    *schema = t;
    return quoteName(t->name);
}

QString Translator::insert(const Statement &s, Translation *t)
{
    const TableSchema *table = nullptr;
    const QString target = targetTable(s.target, &table);
    QStringList names = s.columns;
    QString body;
    if (s.select) {
        QList<OutputColumn> columns;
        // The select is translated with no outer scope, so it cannot name the target.
        body = select(*s.select, nullptr, &columns);
        if (names.isEmpty()) {
            // Without a column list the select's columns go to the target's fields of the same names.
            for (const OutputColumn &c : columns)
                names << c.name;
        }
        // The number of names must equal the number of selected columns.
        if (int(names.size()) != int(columns.size()))
            raise(Err::QueryValuesMismatch);
    } else {
        // VALUES rows have no sources: any name in them is asked as a parameter.
        Scope none;
        QStringList rows;
        for (const auto &row : s.rows) {
            QStringList values;
            for (const ExprPtr &v : row)
                values << value(*v, none);
            // Each row must match the column list, else the table's field count. With neither, for
            // another file's table, any length passes.
            const qsizetype expected = !names.isEmpty() ? names.size() : table ? table->fields.size() : values.size();
            if (values.size() != expected)
                raise(Err::QueryValuesMismatch);
            rows << '(' + values.join(QStringLiteral(", ")) + ')';
        }
        body = QStringLiteral("VALUES ") + rows.join(QStringLiteral(", "));
    }
    QStringList quoted;
    // Names take the catalogue's spelling; an unknown one is refused. Another file's fields pass
    // unchecked.
    for (QString &n : names) {
        if (table) {
            const FieldSchema *f = table->field(n);
            if (!f)
                raise(Err::UnknownInsertField, n);
            n = f->name;
        }
        quoted << quoteName(n);
    }
    // Records the target so the result can show what the statement changes.
    t->into = s.target;
    const QString list = quoted.isEmpty() ? QString() : QStringLiteral(" (") + quoted.join(QStringLiteral(", ")) + ')';
    return QStringLiteral("INSERT INTO %1%2 %3").arg(target, list, body);
}

// The one table an UPDATE or DELETE changes: the only source, or the one its qualifier names.
const TableRef *Translator::changedTable(const Statement &s, const QString &qualifier)
{
    std::vector<const TableRef *> tables;
    // Only base tables count; a subquery in FROM cannot be the changed table.
    std::function<void(const TableRef &)> collect = [&](const TableRef &r) {
        if (r.kind == TableRef::Kind::Join) {
            collect(*r.left);
            collect(*r.right);
        } else if (r.kind == TableRef::Kind::Table) {
            tables.push_back(&r);
        }
    };
    for (const auto &ref : s.from)
        collect(*ref);
    if (tables.empty())
        raise(Err::NotUpdatableQuery);
    // Without a qualifier, the first table in FROM order is changed.
    if (qualifier.isEmpty())
        return tables.front();
    for (const TableRef *r : tables) {
        if (sameName(r->alias.isEmpty() ? r->name : r->alias, qualifier))
            return r;
    }
    // A qualifier that names no table stops as a missing parameter.
    missingName(qualifier + QStringLiteral(".*"));
}

// The rows an UPDATE or DELETE changes: of one table, filtered by its sources (a join) and WHERE.
struct Translator::ChangedRows {
    QString target;             // the changed table as SQLite names it
    const TableSchema *table = nullptr;
    Scope scope;
    QString source;             // the FROM text when the statement has one plain table
    QString filter;             // " WHERE ..." choosing the changed rows
};

Translator::ChangedRows Translator::changedRows(const Statement &s, const QString &qualifier)
{
    ChangedRows rows;
    const TableRef *changed = changedTable(s, qualifier);
    // The changed table must exist, be a table, and be writable; its schema lets assignments use
    // the stored field names.
    rows.target = targetTable(Target{changed->name, changed->external}, &rows.table);
    QStringList fromParts;
    for (const auto &ref : s.from)
        fromParts << source(*ref, rows.scope);
    const QString where = s.where ? QStringLiteral(" WHERE ") + condition(*s.where, rows.scope) : QString();
    // A single table is changed in place, with its FROM text and alias and the plain WHERE.
    if (s.from.size() == 1 && s.from.front()->kind == TableRef::Kind::Table) {
        rows.source = fromParts.first();
        rows.filter = where;
    } else {
        // Over a join: the rows of the changed table that the join keeps.
        const QString alias = quoteName(changed->alias.isEmpty() ? changed->name : changed->alias);
        // Over a join the changed table takes its alias and keeps only the rows whose row id the
        // join yields.
        rows.target += QStringLiteral(" AS ") + alias;
        rows.filter = QStringLiteral(" WHERE _rowid_ IN (SELECT %1._rowid_ FROM %2%3)")
                          .arg(alias, fromParts.join(QStringLiteral(", ")), where);
    }
    return rows;
}

QString Translator::update(const Statement &s)
{
    // The qualifier of the first assignment chooses the changed table; with no assignments the
    // first table is changed.
    ChangedRows rows = changedRows(s, s.assignments.empty() ? QString() : s.assignments.front().first->qualifier);
    QStringList sets;
    for (const auto &[column, expression] : s.assignments) {
        this->column(*column, rows.scope); // a name that is no field is refused here
        // Stored field names are used where the schema knows them; another file's names stand as
        // written.
        const FieldSchema *f = rows.table ? rows.table->field(column->text) : nullptr;
        sets << quoteName(f ? f->name : column->text) + QStringLiteral(" = ") + value(*expression, rows.scope);
    }
    // A single table is updated under its own FROM text, so its alias stays valid in SET and
    // WHERE.
    return QStringLiteral("UPDATE %1 SET %2%3")
        .arg(rows.source.isEmpty() ? rows.target : rows.source, sets.join(QStringLiteral(", ")), rows.filter);
}

QString Translator::remove(const Statement &s)
{
    // An explicit DELETE qualifier picks the table whose rows go.
    const ChangedRows rows = changedRows(s, s.deleteQualifier);
    return QStringLiteral("DELETE FROM %1%2").arg(rows.source.isEmpty() ? rows.target : rows.source, rows.filter);
}

// ---- definitions ----------------------------------------------------------------------------

FieldSchema Translator::fieldOf(const ColumnDef &c)
{
    FieldSchema f = fieldFromTypeWord(c.typeWord, c.size);
    f.name = c.name;
    // A primary key column is always required.
    f.required = c.notNull || c.primaryKey;
    if (c.defaultValue) {
        const Expr &d = *c.defaultValue;
        // The default is kept as expression text: text quoted with double quotes, a date between #
        // signs, anything else dumped.
        f.defaultValue = d.kind == Expr::Kind::Text ? '"' + d.text + '"' : d.kind == Expr::Kind::Date ? '#' + d.text + '#' : dump(d);
    }
    return f;
}

IndexSchema Translator::constraintIndex(const TableConstraint &c)
{
    IndexSchema index;
    // An unnamed constraint is named PrimaryKey, or Index_ followed by its columns joined with
    // "_", such as Index_a_b.
    index.name = !c.name.isEmpty() ? c.name : c.primaryKey ? QStringLiteral("PrimaryKey") : QStringLiteral("Index_") + c.columns.join('_');
    for (const QString &column : c.columns)
        index.fields << IndexField{column, false};
    index.primary = c.primaryKey;
    // Every constraint index is unique, but only a primary key forbids Nulls.
    index.unique = true;
    index.required = c.primaryKey;
    return index;
}

TableSchema Translator::createTable(const Statement &s)
{
    TableSchema table;
    table.name = s.target.name;
    for (const ColumnDef &c : s.columnDefs) {
        table.fields << fieldOf(c);
        // A column marked primary key or unique becomes a one-column index under its constraint
        // name.
        if (c.primaryKey || c.unique)
            table.indexes << constraintIndex({c.constraintName, c.primaryKey, {c.name}, std::nullopt});
    }
    for (const TableConstraint &c : s.constraints) {
        // A table constraint with REFERENCES makes a relation, not an index.
        if (!c.references)
            table.indexes << constraintIndex(c);
    }
    return table;
}

// The relations a statement's REFERENCES clauses make: the referenced table is the primary one; without
// a column list its primary key is meant.
QList<RelationSchema> Translator::relations(const Statement &s) const
{
    // Gathers foreign keys from both column definitions and table constraints, in that order.
    std::vector<const ForeignKey *> keys;
    for (const ColumnDef &c : s.columnDefs) {
        if (c.references)
            keys.push_back(&*c.references);
    }
    for (const TableConstraint &c : s.constraints) {
        if (c.references)
            keys.push_back(&*c.references);
    }
    QList<RelationSchema> list;
    for (const ForeignKey *key : keys) {
        RelationSchema r;
        r.table = key->table;
        r.foreignTable = s.target.name;
        // An unnamed relation joins the two table names: Customers referenced by Orders gives
        // CustomersOrders.
        r.name = key->name.isEmpty() ? key->table + s.target.name : key->name;
        const TableSchema *primary = m_catalogue.table(key->table);
        if (!primary)
            raise(Err::TableNotFound, key->table);
        QStringList referenced = key->referenced;
        // Without a column list the referenced table's primary index fields are used; a table with
        // none is refused.
        if (referenced.isEmpty()) {
            for (const IndexSchema &index : primary->indexes) {
                if (index.primary) {
                    for (const IndexField &f : index.fields)
                        referenced << f.name;
                }
            }
            if (referenced.isEmpty())
                raise(Err::InvalidFieldInIndex, key->table);
        }
        // The two column lists must have the same length, and are paired by position.
        if (referenced.size() != key->columns.size())
            raise(Err::InvalidFieldInIndex, key->table);
        for (qsizetype i = 0; i < referenced.size(); ++i)
            r.fields << RelationField{referenced[i], key->columns[i]};
        if (key->updateCascade)
            r.attributes |= RelationAttr::UpdateCascade;
        if (key->deleteCascade)
            r.attributes |= RelationAttr::DeleteCascade;
        list << r;
    }
    return list;
}

// A fresh translator for each statement, so parameter answers and attachments never carry from one
// statement to the next.
Translation translate(const Statement &statement, const Catalogue &catalogue)
{
    return Translator(catalogue).statement(statement);
}

Translation translate(const QString &sql, const Catalogue &catalogue)
{
    // Parses first; syntax errors are raised before any parameter is asked.
    return translate(parse(sql), catalogue);
}

} // namespace db::sql
