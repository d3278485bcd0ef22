#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTextOption>
#include <QVariant>

#include <functional>
#include <optional>

class QTextDocument;

namespace print {

// One paragraph of a merged label: its text and the formats of its runs.
struct MergedParagraph {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    // The paragraph's one font when its one format says nothing but the font: laid out without formats.
    std::optional<QFont> font;
};

// A label: the template's paragraphs with one row's values in place.
struct MergedLabel {
    QList<MergedParagraph> paragraphs;
    // The paragraphs one a line; a value's line breaks stay U+2028.
    QString plainText() const;
};

// The label template merged with one row at a time. A placeholder is "[" up to the next "]" naming a
// column of the source in any case; it becomes the value's text in the format of its "[". Values go in
// as they are: a bracket inside a value is never read as a placeholder, so a value cannot make the
// label grow. Unknown names and a "[" without a "]" stay in the label.
class LabelMerge
{
public:
    // Placeholders are looked up in the template once, against the source's column names.
    LabelMerge(const QTextDocument &labelTemplate, const QStringList &fieldNames);

    struct Placeholder {
        int position = 0; // of the "[" in the template
        int length = 0;   // through the "]"
        int column = 0;   // in fieldNames
    };
    const QList<Placeholder> &placeholders() const { return m_placeholders; }

    // The template with the row's values, value(column) giving the column's value.
    MergedLabel merge(const std::function<QVariant(int column)> &value) const;

    // How each paragraph is laid out, as the template's editor lays it out: its alignment and wrapping,
    // and the font of an empty line.
    struct ParagraphStyle {
        QTextOption option;
        QFont font;
    };
    const QList<ParagraphStyle> &paragraphStyles() const { return m_styles; }
    // What the formats of the runs leave unsaid.
    const QFont &defaultFont() const { return m_defaultFont; }

    // The text a value takes in a label: the grids' text, its line ends as line breaks.
    static QString valueText(const QVariant &value);

private:
    // A run of a template paragraph: literal text, or the placeholder of a column.
    struct Piece {
        QString text;
        int column = -1;
        QTextCharFormat format;
        std::optional<QFont> font; // when the format is the font and nothing else
    };
    Piece piece(const QString &text, int column, const QTextCharFormat &format) const;
    void findPlaceholders(const QString &text, const QStringList &fieldNames);

    QList<Placeholder> m_placeholders;
    QList<QList<Piece>> m_paragraphs;
    QList<ParagraphStyle> m_styles;
    QFont m_defaultFont;
};

} // namespace print
