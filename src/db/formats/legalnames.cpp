#include "legalnames.h"

#include <QSet>

namespace db::formats {

namespace {

bool plainNameCharacter(QChar c)
{
    return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
}

} // namespace

QStringList legalFieldNames(const QStringList &names, int maxLength)
{
    QStringList legal;
    QSet<QString> taken;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString base;
        for (QChar c : names[i])
            base += plainNameCharacter(c) ? c : QLatin1Char('_');
        if (base.isEmpty())
            base = QStringLiteral("Field%1").arg(i + 1);
        QString name = base.left(maxLength);
        for (int n = 1; taken.contains(name.toLower()); ++n) {
            const QString suffix = QString::number(n);
            name = base.left(maxLength - suffix.size()) + suffix;
        }
        taken.insert(name.toLower());
        legal << name;
    }
    return legal;
}

QStringList importColumnNames(const QStringList &names)
{
    QStringList bases;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString base = names[i].trimmed();
        for (QChar &c : base) {
            if (c == QLatin1Char('.'))
                c = QLatin1Char('#');
            else if (QStringLiteral("!`[]").contains(c))
                c = QLatin1Char('_');
        }
        bases << (base.isEmpty() ? QStringLiteral("F%1").arg(i + 1) : base);
    }
    // A numbered name never takes a name given later in the row ("Name", "Name", "Name2").
    QSet<QString> given;
    for (const QString &base : std::as_const(bases))
        given.insert(base.toLower());
    QSet<QString> taken;
    QStringList legal;
    for (const QString &base : std::as_const(bases)) {
        QString name = base;
        if (taken.contains(name.toLower())) {
            const auto free = [&](int n) {
                const QString key = (base + QString::number(n)).toLower();
                return !taken.contains(key) && !given.contains(key);
            };
            int n = 2;
            while (!free(n))
                ++n;
            name = base + QString::number(n);
        }
        taken.insert(name.toLower());
        legal << name;
    }
    return legal;
}

QString legalSheetName(const QString &name)
{
    QString legal = name.left(31);
    for (QChar &c : legal) {
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    }
    return legal.isEmpty() ? QStringLiteral("Sheet1") : legal;
}

} // namespace db::formats
