#include "jetqueries.h"

#include <QStringList>

#include <vector>

namespace db::formats {

namespace {

// What each row of a saved query holds.
enum Attribute : int {
    Kind = 1,
    Parameter = 2,
    Options = 3,
    RemoteDatabase = 4,
    Table = 5,
    Column = 6,
    Join = 7,
    Where = 8,
    GroupBy = 9,
    Having = 10,
    OrderBy = 11,
};

enum QueryKind : int { SelectKind = 1, CrosstabKind = 6, UnionKind = 9 };

// Bits of the options row; TOP keeps its number in name1.
enum Option : int {
    SelectStar = 0x01,
    Distinct = 0x02, // for a union: UNION rather than UNION ALL
    OwnerAccess = 0x04,
    DistinctRow = 0x08,
    Top = 0x10,
    Percent = 0x20,
};

// Columns of a crosstab: the value is the one without a flag.
enum CrosstabRole : int { Value = 0, PivotHeading = 1, RowHeading = 2 };

const char *const UnionParts[] = {"X7YZ_____1", "X7YZ_____2"};

QString bracketed(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Parameter names such as Forms!Dialog!Start name each part on its own.
QString parameterName(const QString &name)
{
    if (name.contains(QLatin1Char('[')))
        return name;
    QStringList parts = name.split(QLatin1Char('!'));
    for (QString &part : parts)
        part = bracketed(part);
    return parts.join(QLatin1Char('!'));
}

QString parameterType(int code)
{
    static const struct {
        int code;
        const char *name;
    } types[] = {{1, "Bit"},        {2, "Byte"},       {3, "Short"},  {4, "Long"},        {5, "Currency"},
                 {6, "IEEESingle"}, {7, "IEEEDouble"}, {8, "DateTime"}, {9, "Binary"},    {10, "Text"},
                 {11, "LongBinary"}, {12, "Memo"},      {15, "Guid"}};
    for (const auto &t : types)
        if (t.code == code)
            return QString::fromLatin1(t.name);
    return QStringLiteral("Value");
}

QString withAlias(const QString &text, const QString &alias)
{
    return alias.isEmpty() ? text : text + QStringLiteral(" AS ") + bracketed(alias);
}

// The FROM list: tables, and the joins that combine them; a join used inside another is parenthesised.
class FromList
{
public:
    void addTable(const JetQueryRow &row)
    {
        Node n;
        n.names << (row.name2.isEmpty() ? row.name1 : row.name2);
        n.text = withAlias(bracketed(row.name1), row.name2);
        m_nodes.push_back(n);
        m_roots << int(m_nodes.size() - 1);
    }

    // False for a join naming a table the query does not list.
    bool addJoin(const JetQueryRow &row)
    {
        static const char *const words[] = {"INNER JOIN", "LEFT JOIN", "RIGHT JOIN"};
        const int left = rootHolding(row.name1);
        const int right = rootHolding(row.name2);
        if (left < 0 || right < 0)
            return false;
        if (left == right) { // a second condition between tables already joined
            m_nodes[size_t(left)].on << row.expression;
            return true;
        }
        Node n;
        n.left = left;
        n.right = right;
        n.word = QString::fromLatin1(words[row.flag >= 1 && row.flag <= 3 ? row.flag - 1 : 0]);
        n.on << row.expression;
        n.names = m_nodes[size_t(left)].names + m_nodes[size_t(right)].names;
        m_nodes.push_back(n);
        const int joined = int(m_nodes.size() - 1);
        m_roots[m_roots.indexOf(left)] = joined;
        m_roots.removeOne(right);
        return true;
    }

    QString text() const
    {
        QStringList parts;
        for (int root : m_roots)
            parts << render(root, false);
        return parts.join(QStringLiteral(", "));
    }

private:
    struct Node {
        QStringList names; // the tables (or their aliases) inside
        QString text;      // a table
        int left = -1;     // a join
        int right = -1;
        QString word;
        QStringList on;
    };

    int rootHolding(const QString &name) const
    {
        for (int root : m_roots)
            if (m_nodes[size_t(root)].names.contains(name, Qt::CaseInsensitive))
                return root;
        return -1;
    }

    QString render(int index, bool nested) const
    {
        const Node &n = m_nodes[size_t(index)];
        if (n.left < 0)
            return n.text;
        QStringList on = n.on;
        if (on.size() > 1)
            for (QString &condition : on)
                condition = QLatin1Char('(') + condition + QLatin1Char(')');
        const QString text = render(n.left, true) + QLatin1Char(' ') + n.word + QLatin1Char(' ') + render(n.right, true) +
                             QStringLiteral(" ON ") + on.join(QStringLiteral(" AND "));
        return nested ? QLatin1Char('(') + text + QLatin1Char(')') : text;
    }

    std::vector<Node> m_nodes;
    QList<int> m_roots;
};

QList<const JetQueryRow *> rowsOf(const QList<JetQueryRow> &rows, int attribute)
{
    QList<const JetQueryRow *> found;
    for (const JetQueryRow &row : rows)
        if (row.attribute == attribute)
            found << &row;
    return found;
}

QString listOf(const QList<const JetQueryRow *> &rows, bool (*keep)(const JetQueryRow &),
               QString (*show)(const JetQueryRow &))
{
    QStringList parts;
    for (const JetQueryRow *row : rows)
        if (keep(*row))
            parts << show(*row);
    return parts.join(QStringLiteral(", "));
}

QString orderBy(const QList<JetQueryRow> &rows)
{
    const QString list = listOf(
        rowsOf(rows, OrderBy), [](const JetQueryRow &) { return true; },
        [](const JetQueryRow &r) {
            return r.expression + (r.name1.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" DESC")
                                                                                                   : QString());
        });
    return list.isEmpty() ? QString() : QStringLiteral("\nORDER BY ") + list;
}

QString conditionClause(const QList<JetQueryRow> &rows, int attribute, const char *keyword)
{
    const QList<const JetQueryRow *> found = rowsOf(rows, attribute);
    if (found.isEmpty() || found.first()->expression.isEmpty())
        return QString();
    return QLatin1Char('\n') + QString::fromLatin1(keyword) + QLatin1Char(' ') + found.first()->expression;
}

QString unionSql(const QList<JetQueryRow> &rows, int options)
{
    QStringList parts;
    for (const char *part : UnionParts) {
        for (const JetQueryRow *row : rowsOf(rows, Table)) {
            if (row->name2 != QLatin1String(part))
                continue;
            QString text = row->expression.trimmed();
            if (text.endsWith(QLatin1Char(';')))
                text.chop(1);
            parts << (text.isEmpty() ? QStringLiteral("SELECT * FROM ") + bracketed(row->name1) : text.trimmed());
        }
    }
    if (parts.size() != 2)
        return QString();
    const QString word = options & Distinct ? QStringLiteral("\nUNION\n") : QStringLiteral("\nUNION ALL\n");
    return parts.join(word) + orderBy(rows);
}

} // namespace

QString jetQuerySql(const QList<JetQueryRow> &rows)
{
    const QList<const JetQueryRow *> kinds = rowsOf(rows, Kind);
    const int kind = kinds.isEmpty() ? 0 : kinds.first()->flag;
    const QList<const JetQueryRow *> optionRows = rowsOf(rows, Options);
    const JetQueryRow noOptions;
    const JetQueryRow &options = optionRows.isEmpty() ? noOptions : *optionRows.first();
    if (kind == UnionKind)
        return unionSql(rows, options.flag);
    // Tables of another file keep it in a row whose layout is not known here; reading ours instead would
    // give other rows.
    if ((kind != SelectKind && kind != CrosstabKind) || !rowsOf(rows, RemoteDatabase).isEmpty())
        return QString();
    const bool crosstab = kind == CrosstabKind;

    QString sql = listOf(
        rowsOf(rows, Parameter), [](const JetQueryRow &) { return true; },
        [](const JetQueryRow &r) { return parameterName(r.name1) + QLatin1Char(' ') + parameterType(r.flag); });
    if (!sql.isEmpty())
        sql = QStringLiteral("PARAMETERS ") + sql + QStringLiteral(";\n");

    const QList<const JetQueryRow *> columns = rowsOf(rows, Column);
    const auto show = [](const JetQueryRow &r) { return withAlias(r.expression, r.name1); };
    if (crosstab)
        sql += QStringLiteral("TRANSFORM ") +
               listOf(columns, [](const JetQueryRow &r) { return r.flag == Value; }, show) + QLatin1Char('\n');
    sql += QStringLiteral("SELECT ");
    if (options.flag & Distinct)
        sql += QStringLiteral("DISTINCT ");
    if (options.flag & DistinctRow)
        sql += QStringLiteral("DISTINCTROW ");
    if (options.flag & Top)
        sql += QStringLiteral("TOP ") + options.name1 + (options.flag & Percent ? QStringLiteral(" PERCENT ") : QStringLiteral(" "));
    QString selected = crosstab ? listOf(columns, [](const JetQueryRow &r) { return r.flag == RowHeading; }, show)
                                : listOf(columns, [](const JetQueryRow &) { return true; }, show);
    if (options.flag & SelectStar)
        selected = selected.isEmpty() ? QStringLiteral("*") : QStringLiteral("*, ") + selected;
    sql += selected;

    FromList from;
    for (const JetQueryRow *row : rowsOf(rows, Table))
        from.addTable(*row);
    for (const JetQueryRow *row : rowsOf(rows, Join))
        if (!from.addJoin(*row))
            return QString(); // a cross join in its place would give other rows
    sql += QStringLiteral("\nFROM ") + from.text();

    sql += conditionClause(rows, Where, "WHERE");
    const QString groups = listOf(
        rowsOf(rows, GroupBy),
        crosstab ? +[](const JetQueryRow &r) { return r.flag != PivotHeading; } : +[](const JetQueryRow &) { return true; },
        [](const JetQueryRow &r) { return r.expression; });
    if (!groups.isEmpty())
        sql += QStringLiteral("\nGROUP BY ") + groups;
    sql += conditionClause(rows, Having, "HAVING");
    sql += orderBy(rows);
    if (crosstab)
        sql += QStringLiteral("\nPIVOT ") +
               listOf(columns, [](const JetQueryRow &r) { return r.flag == PivotHeading; },
                      [](const JetQueryRow &r) { return r.expression; });
    if (options.flag & OwnerAccess)
        sql += QStringLiteral("\nWITH OWNERACCESS OPTION");
    return sql;
}

} // namespace db::formats
