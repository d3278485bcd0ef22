#include "labelmerge.h"

#include <celltext.h>

#include <QHash>
#include <QTextCursor>
#include <QTextDocument>

namespace print {

LabelMerge::LabelMerge(const QTextDocument &labelTemplate, const QStringList &fieldNames)
    : m_template(labelTemplate.clone())
{
    QHash<QString, int> columns;
    for (int i = fieldNames.size() - 1; i >= 0; --i) // the first of two names equal in any case wins
        columns.insert(fieldNames.at(i).toCaseFolded(), i);

    // Positions in the raw text are the document's cursor positions.
    const QString text = m_template->toRawText();
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1Char('['), from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        const auto column = columns.constFind(text.mid(open + 1, close - open - 1).toCaseFolded());
        if (column == columns.constEnd()) {
            from = open + 1; // a "[" inside unknown text may open a placeholder
            continue;
        }
        QTextCursor atOpen(m_template.get());
        atOpen.setPosition(int(open) + 1); // the format of the character before the cursor: the "["
        m_placeholders.append({int(open), int(close - open + 1), *column, atOpen.charFormat()});
        from = close + 1;
    }
}

LabelMerge::~LabelMerge() = default;

std::unique_ptr<QTextDocument> LabelMerge::merge(const std::function<QVariant(int)> &value) const
{
    std::unique_ptr<QTextDocument> label(m_template->clone());
    QTextCursor cursor(label.get());
    // From the last placeholder back, so the template's positions of the earlier ones still hold.
    for (auto it = m_placeholders.crbegin(); it != m_placeholders.crend(); ++it) {
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        const QString text = valueText(value(it->column));
        if (text.isEmpty())
            cursor.removeSelectedText();
        else
            cursor.insertText(text, it->format);
    }
    return label;
}

QString LabelMerge::valueText(const QVariant &value)
{
    QString text = ui::cellText(value);
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}

} // namespace print
