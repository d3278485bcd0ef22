/*
 * Renders parsed statements, selects and expressions as parenthesised prefix text, one form per
 * node kind, e.g. a comparison becomes "(= (col t.a) 1)". The dump overloads, dumpRef and list
 * call one another: expressions reach selects through subqueries, selects reach their sources, and
 * joins come back to expressions through their ON condition. Optional parts are written only when
 * set. Text is written as stored, with no escaping.
 */
#include "astdump.h"

#include <QStringList>

namespace db::sql {

namespace {

QString name(const QString &qualifier, const QString &text)
{
    // Without a qualifier the bare name is written, so "a" stays "a" and t with a becomes "t.a".
    return qualifier.isEmpty() ? text : qualifier + '.' + text;
}

QString dumpRef(const TableRef &r)
{
    QString out;
    switch (r.kind) {
    case TableRef::Kind::Table:
        // An external source is written in brackets before the name, as "(table [path].T".
        out = QStringLiteral("(table ") + (r.external.isEmpty() ? QString() : '[' + r.external + QStringLiteral("].")) + r.name;
        break;
    case TableRef::Kind::Subquery:
        out = QStringLiteral("(sub ") + dump(*r.subquery);
        break;
    case TableRef::Kind::Join: {
        // Indexed by the JoinKind value, so this order must stay Inner, Left, Right.
        static const char *const kinds[] = {"inner", "left", "right"};
        // A join renders as e.g. "(left (table A) (table B) (= (col A.id) (col B.id)))", each side
        // through dumpRef again.
        out = QStringLiteral("(%1 %2 %3 %4").arg(QLatin1String(kinds[int(r.join)]), dumpRef(*r.left), dumpRef(*r.right), dump(*r.on));
        break;
    }
    }
    // An alias is added inside the closing parenthesis for any kind of source, e.g. "(table T as
    // x)".
    if (!r.alias.isEmpty())
        out += QStringLiteral(" as ") + r.alias;
    return out + ')';
}

QString list(const std::vector<ExprPtr> &items)
{
    QStringList parts;
    for (const ExprPtr &e : items)
        parts << dump(*e);
    // Items are joined by single spaces; an empty list gives an empty string.
    return parts.join(' ');
}

} // namespace

QString dump(const Expr &e)
{
    switch (e.kind) {
    case Expr::Kind::Null:
        return QStringLiteral("null");
    case Expr::Kind::Boolean:
        return e.flag ? QStringLiteral("true") : QStringLiteral("false");
    case Expr::Kind::Number:
        return e.text;
    case Expr::Kind::Text:
        // Quotes inside the text are written unchanged.
        return '\'' + e.text + '\'';
    case Expr::Kind::Date:
        return '#' + e.text + '#';
    case Expr::Kind::Column:
        return QStringLiteral("(col ") + name(e.qualifier, e.text) + ')';
    case Expr::Kind::Star:
        return e.qualifier.isEmpty() ? QStringLiteral("*") : e.qualifier + QStringLiteral(".*");
    case Expr::Kind::Parameter:
        return QStringLiteral("(param ") + e.text + ')';
    case Expr::Kind::Unary:
        return '(' + e.op + ' ' + dump(*e.args[0]) + ')';
    case Expr::Kind::Binary:
        return '(' + e.op + ' ' + dump(*e.args[0]) + ' ' + dump(*e.args[1]) + ')';
    case Expr::Kind::Call:
        // Count(*) gives "(Count *)" and Count(DISTINCT x) gives "(Count distinct (col x))"; a
        // call with no arguments gets no trailing space.
        return '(' + e.text + (e.flag ? QStringLiteral(" *") : QString()) + (e.distinct ? QStringLiteral(" distinct") : QString()) +
               (e.args.empty() ? QString() : ' ' + list(e.args)) + ')';
    case Expr::Kind::In: {
        // args[0] is the tested value; a subquery comes first, then any listed values from index
        // 1, as in "(not-in (col x) 1 2)".
        QString rest = e.subquery ? dump(*e.subquery) : QString();
        for (size_t i = 1; i < e.args.size(); ++i)
            rest += (rest.isEmpty() ? QString() : QStringLiteral(" ")) + dump(*e.args[i]);
        return QStringLiteral("(%1in %2 %3)").arg(e.negated ? QStringLiteral("not-") : QString(), dump(*e.args[0]), rest);
    }
    case Expr::Kind::Between:
        return QStringLiteral("(%1between %2 %3 %4)")
            .arg(e.negated ? QStringLiteral("not-") : QString(), dump(*e.args[0]), dump(*e.args[1]), dump(*e.args[2]));
    case Expr::Kind::Like:
        return QStringLiteral("(%1like %2 %3)").arg(e.negated ? QStringLiteral("not-") : QString(), dump(*e.args[0]), dump(*e.args[1]));
    case Expr::Kind::IsNull:
        return QStringLiteral("(%1 %2)").arg(e.negated ? QStringLiteral("is-not-null") : QStringLiteral("is-null"), dump(*e.args[0]));
    case Expr::Kind::Exists:
        return QStringLiteral("(exists ") + dump(*e.subquery) + ')';
    case Expr::Kind::Subquery:
        return QStringLiteral("(value ") + dump(*e.subquery) + ')';
    }
    // Reached only by a kind value outside the enum.
    return QString();
}

QString dump(const Select &s)
{
    // Parts always come in one order: flags, top, items, into, from, where, group, having, order,
    // union, transform.
    QStringList parts{QStringLiteral("select")};
    if (s.distinct)
        parts << QStringLiteral("distinct");
    if (s.distinctRow)
        parts << QStringLiteral("distinctrow");
    if (s.top)
        parts << QStringLiteral("(top %1%2)").arg(*s.top).arg(s.topPercent ? QStringLiteral(" percent") : QString());
    QStringList items;
    for (const SelectItem &i : s.items)
        items << (i.alias.isEmpty() ? dump(*i.expr) : QStringLiteral("(as %1 %2)").arg(dump(*i.expr), i.alias));
    // The items part is always written, even when there are no items.
    parts << QStringLiteral("(items ") + items.join(' ') + ')';
    if (s.into)
        parts << QStringLiteral("(into ") + (s.into->external.isEmpty() ? QString() : '[' + s.into->external + QStringLiteral("].")) + s.into->name + ')';
    if (!s.from.empty()) {
        QStringList refs;
        for (const auto &r : s.from)
            refs << dumpRef(*r);
        parts << QStringLiteral("(from ") + refs.join(' ') + ')';
    }
    if (s.where)
        parts << QStringLiteral("(where ") + dump(*s.where) + ')';
    if (!s.groupBy.empty())
        parts << QStringLiteral("(group ") + list(s.groupBy) + ')';
    if (s.having)
        parts << QStringLiteral("(having ") + dump(*s.having) + ')';
    if (!s.orderBy.empty()) {
        QStringList order;
        for (const OrderItem &o : s.orderBy)
            order << dump(*o.expr) + (o.descending ? QStringLiteral(" desc") : QString());
        parts << QStringLiteral("(order ") + order.join(' ') + ')';
    }
    if (s.unionNext)
        parts << QStringLiteral("(union%1 ").arg(s.unionAll ? QStringLiteral("-all") : QString()) + dump(*s.unionNext) + ')';
    if (s.transform)
        parts << QStringLiteral("(transform %1 (pivot %2%3))")
                     .arg(dump(*s.transform), dump(*s.pivot), s.pivotIn.empty() ? QString() : QStringLiteral(" (in ") + list(s.pivotIn) + ')');
    return '(' + parts.join(' ') + ')';
}

QString dump(const Statement &s)
{
    switch (s.kind) {
    case Statement::Kind::Select:
        return dump(*s.select);
    case Statement::Kind::Insert: {
        // Only the target's name is shown, without its external part.
        QString out = QStringLiteral("(insert ") + s.target.name;
        if (!s.columns.isEmpty())
            out += QStringLiteral(" (") + s.columns.join(' ') + ')';
        for (const auto &row : s.rows)
            out += QStringLiteral(" (values ") + list(row) + ')';
        if (s.select)
            out += ' ' + dump(*s.select);
        return out + ')';
    }
    case Statement::Kind::Update: {
        QStringList sets;
        for (const auto &[column, value] : s.assignments)
            sets << '(' + dump(*column) + ' ' + dump(*value) + ')';
        // The first source stands for the updated table, so from must hold at least one entry.
        return QStringLiteral("(update %1 (set %2)%3)")
            .arg(dumpRef(*s.from.front()), sets.join(' '), s.where ? QStringLiteral(" (where ") + dump(*s.where) + ')' : QString());
    }
    case Statement::Kind::Delete: {
        QStringList refs;
        for (const auto &r : s.from)
            refs << dumpRef(*r);
        // Every source is listed; the deleteQualifier is not part of the text.
        return QStringLiteral("(delete %1%2)").arg(refs.join(' '), s.where ? QStringLiteral(" (where ") + dump(*s.where) + ')' : QString());
    }
    case Statement::Kind::CreateTable: {
        QStringList cols;
        for (const ColumnDef &c : s.columnDefs)
            cols << QStringLiteral("(%1 %2%3%4%5)")
                        .arg(c.name, c.typeWord, c.size >= 0 ? QStringLiteral(" %1").arg(c.size) : QString(),
                             c.notNull ? QStringLiteral(" not-null") : QString(), c.primaryKey ? QStringLiteral(" primary") : QString());
        for (const TableConstraint &c : s.constraints)
            cols << QStringLiteral("(%1 %2)").arg(c.primaryKey ? QStringLiteral("primary") : QStringLiteral("unique"), c.columns.join(' '));
        return QStringLiteral("(create-table %1 %2)").arg(s.target.name, cols.join(' '));
    }
    case Statement::Kind::DropTable:
        return QStringLiteral("(drop-table ") + s.target.name + ')';
    case Statement::Kind::AlterAdd:
        return QStringLiteral("(alter-add ") + s.target.name + ')';
    case Statement::Kind::AlterDrop:
        // For DROP COLUMN, indexName holds the dropped column.
        return QStringLiteral("(alter-drop %1 %2)").arg(s.target.name, s.indexName);
    case Statement::Kind::AlterColumn:
        // Only the first column definition is shown.
        return QStringLiteral("(alter-column %1 %2 %3)").arg(s.target.name, s.columnDefs.front().name, s.columnDefs.front().typeWord);
    case Statement::Kind::CreateIndex: {
        QStringList cols;
        for (const IndexColumn &c : s.indexColumns)
            cols << c.name + (c.descending ? QStringLiteral(" desc") : QString());
        // E.g. "(create-unique-index ix T (a b desc) PRIMARY)", with the option added only when
        // set.
        return QStringLiteral("(create-%1index %2 %3 (%4)%5)")
            .arg(s.uniqueIndex ? QStringLiteral("unique-") : QString(), s.indexName, s.target.name, cols.join(' '),
                 s.indexOption.isEmpty() ? QString() : ' ' + s.indexOption);
    }
    case Statement::Kind::DropIndex:
        return QStringLiteral("(drop-index %1 %2)").arg(s.indexName, s.target.name);
    }
    return QString();
}

} // namespace db::sql
