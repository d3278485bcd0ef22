/*
 * Merges a rich-text label template with one row of values at a time. The constructor scans the
 * template's raw text once for "[name]" placeholders that match column names. It then walks each
 * block's format runs and splits them into literal pieces and column pieces, so each placeholder
 * keeps the format of the run that holds its "[". It also records each paragraph's text option and
 * empty-line font. merge replays those pieces for a row, fetches each column's value through the
 * callback and joins neighbouring runs that share a format.
 */
#include "labelmerge.h"

#include <celltext.h>

#include <algorithm>

#include <QHash>
#include <QMap>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>

namespace print {

// Paragraphs are joined with "\n", so an empty label gives an empty string and one paragraph gives
// its text alone.
QString MergedLabel::plainText() const
{
    QStringList lines;
    for (const MergedParagraph &paragraph : paragraphs)
        lines << paragraph.text;
    return lines.join(QLatin1Char('\n'));
}

LabelMerge::LabelMerge(const QTextDocument &labelTemplate, const QStringList &fieldNames)
    : m_defaultFont(labelTemplate.defaultFont())
{
    // Positions in the raw text are the document's cursor positions.
    findPlaceholders(labelTemplate.toRawText(), fieldNames);
    // Maps each placeholder's "[" position to it; the pointers stay valid because m_placeholders
    // is not changed again while this map is used.
    QHash<int, const Placeholder *> startingAt;
    for (const Placeholder &placeholder : std::as_const(m_placeholders))
        startingAt.insert(placeholder.position, &placeholder);

    for (QTextBlock block = labelTemplate.begin(); block.isValid(); block = block.next()) {
        QList<Piece> pieces;
        int skipUntil = 0; // the end of a placeholder running over several format runs
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString text = fragment.text();
            const int start = fragment.position();
            const int end = start + fragment.length();
            // Starting at skipUntil drops what is left of a placeholder begun in an earlier
            // fragment: "[Na" plain then "me]" bold at position 0 sets skipUntil to 6, the bold
            // fragment (3 to 6) adds nothing, and the value takes the plain format of "[".
            for (int at = std::max(start, skipUntil); at < end;) {
                // A placeholder piece has empty text and its column, and at jumps past the whole
                // placeholder, even beyond this fragment's end.
                if (const Placeholder *placeholder = startingAt.value(at)) {
                    pieces.append(piece(QString(), placeholder->column, fragment.charFormat()));
                    at = skipUntil = at + placeholder->length;
                    continue;
                }
                // Literal text runs up to the next placeholder start or the fragment's end: "To
                // [Name]!" with a placeholder at 3 gives "To ", the column piece (at goes to 9),
                // then "!".
                int next = at + 1;
                while (next < end && !startingAt.contains(next))
                    ++next;
                pieces.append(piece(text.mid(at - start, next - at), -1, fragment.charFormat()));
                at = next;
            }
        }
        m_paragraphs.append(pieces);

        // The alignment is made visual for the block's direction, so leading and trailing
        // alignments become left or right before layout.
        QTextOption option = labelTemplate.defaultTextOption();
        option.setAlignment(QStyle::visualAlignment(block.textDirection(), block.blockFormat().alignment()));
        option.setTextDirection(block.textDirection());
        option.setUseDesignMetrics(true);
        // The block's font, filled in from the default font, is the one an empty line is measured
        // with.
        m_styles.append({option, block.charFormat().font().resolve(labelTemplate.defaultFont())});
    }
}

// A format counts as font-only when every property it sets is a font property other than size
// adjustment, with underline allowed only as none or single. An empty format passes too, because
// all_of is true on no properties. Only then does the piece carry a resolved font.
LabelMerge::Piece LabelMerge::piece(const QString &text, int column, const QTextCharFormat &format) const
{
    Piece piece{text, column, format, std::nullopt};
    const QMap<int, QVariant> properties = format.properties();
    const bool fontOnly = std::all_of(properties.keyBegin(), properties.keyEnd(), [&](int property) {
        if (property == QTextFormat::TextUnderlineStyle)
            return format.underlineStyle() == QTextCharFormat::NoUnderline
                   || format.underlineStyle() == QTextCharFormat::SingleUnderline;
        return property >= QTextFormat::FirstFontProperty && property <= QTextFormat::LastFontProperty
               && property != QTextFormat::FontSizeAdjustment;
    });
    if (fontOnly)
        piece.font = format.font().resolve(m_defaultFont);
    return piece;
}

void LabelMerge::findPlaceholders(const QString &text, const QStringList &fieldNames)
{
    QHash<QString, int> columns;
    for (int i = fieldNames.size() - 1; i >= 0; --i) // the first of two names equal in any case wins
        columns.insert(fieldNames.at(i).toCaseFolded(), i);
    // Each "[" is paired with the first "]" after it. With only Name known, "[a [Name]" first
    // tries "a [Name", fails, resumes at 1 and then finds "[Name]" at 3.
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1Char('['), from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
        // No "]" after this "[" means none after any later "[" either, so the search ends.
        if (close < 0)
            break;
        const auto column = columns.constFind(text.mid(open + 1, close - open - 1).toCaseFolded());
        if (column == columns.constEnd()) {
            from = open + 1; // a "[" inside unknown text may open a placeholder
            continue;
        }
        m_placeholders.append({int(open), int(close - open + 1), *column});
        from = close + 1;
    }
}

// paragraph.font is taken while the paragraph has one run and cleared unless exactly one run
// results. "Dear " and a value in the same format make one run and keep the font; a value in
// another format makes two runs and drops it.
MergedLabel LabelMerge::merge(const std::function<QVariant(int)> &value) const
{
    MergedLabel label;
    label.paragraphs.reserve(m_paragraphs.size());
    for (const QList<Piece> &pieces : m_paragraphs) {
        MergedParagraph paragraph;
        for (const Piece &piece : pieces) {
            // value is called once per placeholder piece, so a column placed twice is fetched
            // twice.
            const QString text = piece.column < 0 ? piece.text : valueText(value(piece.column));
            // Empty text is skipped so no zero-length run is added.
            if (text.isEmpty())
                continue;
            // One run for neighbours alike: each run is drawn as a text item of its own.
            if (!paragraph.formats.isEmpty() && paragraph.formats.last().format == piece.format)
                paragraph.formats.last().length += int(text.size());
            else
                paragraph.formats.append({int(paragraph.text.size()), int(text.size()), piece.format});
            paragraph.text += text;
            if (paragraph.formats.size() == 1)
                paragraph.font = piece.font;
        }
        if (paragraph.formats.size() != 1)
            paragraph.font.reset();
        label.paragraphs.append(std::move(paragraph));
    }
    return label;
}

// "\r\n" is replaced before the lone "\r" and "\n", so a Windows line end becomes one U+2028
// rather than two. U+2028 breaks the line inside the paragraph instead of starting a new one.
QString LabelMerge::valueText(const QVariant &value)
{
    QString text = ui::cellText(value);
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}

} // namespace print
