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
