#include "expressionedit.h"

#include <dialecttext.h>

#include <QMetaType>

#include <algorithm>

namespace query {

namespace {

// The quote mark of the constant that position stands in, or a null character when it stands outside
// every quoted constant (bracketed names are not constants).
QChar enclosingQuote(const QString &text, qsizetype position)
{
    QChar closer;
    for (qsizetype i = 0; i < position && i < text.size(); ++i) {
        const QChar c = text[i];
        if (!closer.isNull()) {
            if (c == closer)
                closer = QChar();
        } else if (c == u'\'' || c == u'"') {
            closer = c;
        } else if (c == u'[') {
            closer = u']';
        }
    }
    return closer == u']' ? QChar() : closer;
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

ExpressionEdit insertText(const ExpressionEdit &edit, const QString &inserted, qsizetype caretOffset)
{
    const qsizetype start = std::clamp<qsizetype>(edit.selectionStart, 0, edit.text.size());
    const qsizetype length = std::clamp<qsizetype>(edit.selectionLength, 0, edit.text.size() - start);
    QString text = edit.text;
    text.replace(start, length, inserted);
    const qsizetype offset = caretOffset < 0 ? inserted.size() : std::min(caretOffset, inserted.size());
    return {text, start + offset, 0};
}

QString fieldReference(const QString &table, const QString &field)
{
    return QLatin1Char('[') + table + QLatin1String("].[") + field + QLatin1Char(']');
}

QString pickedValueText(const ExpressionEdit &edit, const QVariant &value)
{
    const QString text = value.toString();
    if (const QChar quote = enclosingQuote(edit.text, edit.selectionStart); !quote.isNull()) {
        QString doubled = text;
        return doubled.replace(quote, QString(2, quote));
    }
    return isNumber(value) ? text : db::dialectText(text);
}

} // namespace query
