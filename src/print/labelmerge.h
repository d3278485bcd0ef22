#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QVariant>

#include <functional>
#include <memory>

class QTextDocument;

namespace print {

// The label template merged with one row at a time. A placeholder is "[" up to the next "]" naming a
// column of the source in any case; it becomes the value's text in the format of its "[". Values go in
// as they are: a bracket inside a value is never read as a placeholder, so a value cannot make the
// label grow. Unknown names and a "[" without a "]" stay in the label.
class LabelMerge
{
public:
    // Placeholders are looked up in the template once, against the source's column names.
    LabelMerge(const QTextDocument &labelTemplate, const QStringList &fieldNames);
    ~LabelMerge();

    struct Placeholder {
        int position = 0; // of the "[" in the template
        int length = 0;   // through the "]"
        int column = 0;   // in fieldNames
        QTextCharFormat format;
    };
    const QList<Placeholder> &placeholders() const { return m_placeholders; }

    // A new document: the template with the row's values, value(column) giving the column's value.
    std::unique_ptr<QTextDocument> merge(const std::function<QVariant(int column)> &value) const;

    // The text a value takes in a label: the grids' text, its line ends as line breaks.
    static QString valueText(const QVariant &value);

private:
    std::unique_ptr<QTextDocument> m_template;
    QList<Placeholder> m_placeholders;
};

} // namespace print
