#include "criterion.h"

#include <QList>

namespace query {

namespace {

const QString Where = QStringLiteral("WHERE");
constexpr qsizetype ConditionStart = 6; // after "WHERE "

// Which characters of text stand outside quoted constants and bracketed names; an opening quote or
// bracket counts as outside, what it encloses and its closing mark as inside.
QList<bool> outsideQuotes(const QString &text)
{
    QList<bool> outside(text.size(), true);
    QChar closer;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!closer.isNull()) {
            outside[i] = false;
            if (c == closer)
                closer = QChar();
        } else if (c == u'\'' || c == u'"') {
            closer = c; // the opening mark itself still stands outside: " AS [" ends with one
        } else if (c == u'[') {
            closer = u']';
        }
    }
    return outside;
}

} // namespace

bool isCriterion(const QString &expression)
{
    return expression.startsWith(Where);
}

qsizetype indexOutsideQuotes(const QString &text, const QString &needle, Qt::CaseSensitivity caseSensitivity)
{
    const QList<bool> outside = outsideQuotes(text);
    for (qsizetype from = 0;; ++from) {
        from = text.indexOf(needle, from, caseSensitivity);
        if (from < 0)
            return -1;
        bool clear = true;
        for (qsizetype i = from; i < from + needle.size() && clear; ++i)
            clear = outside[i];
        if (clear)
            return from;
    }
}

QString criterionLeftSide(const QString &criterion)
{
    const QString condition = criterion.mid(ConditionStart);
    for (const char *op : {"=", "<>", "<", ">"}) {
        qsizetype at = indexOutsideQuotes(condition, QLatin1String(op));
        if (at < 0)
            continue;
        if (at > 0 && (condition[at - 1] == u'<' || condition[at - 1] == u'>'))
            --at; // "<=" or ">=": the operator starts one earlier
        return condition.left(at);
    }
    qsizetype first = -1;
    for (const char *keyword : {" LIKE ", " NOT ", " IN ", " IS ", " BETWEEN "}) {
        const qsizetype at = indexOutsideQuotes(condition, QLatin1String(keyword), Qt::CaseInsensitive);
        if (at >= 0 && (first < 0 || at < first))
            first = at;
    }
    return first < 0 ? condition : condition.left(first);
}

} // namespace query
