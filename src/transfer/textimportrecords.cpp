/*
 * Joins physical lines into records and builds the wizard's preview. TextRecordReader asks the
 * splitter to cut the text gathered so far. While the splitter gives nothing, a qualified field is
 * still open, and the next line is added along with the line end it had. readTextPreview opens a
 * reader of its own, takes the first record as the pattern for the columns, and pads or cuts every
 * later row to that width.
 */
#include "textimportrecords.h"

#include <QFileInfo>

namespace transfer {

TextRecordReader::TextRecordReader(TextLineReader &lines, const TextSplitter &splitter)
    : m_lines(lines), m_splitter(splitter)
{
}

std::optional<QStringList> TextRecordReader::next()
{
    std::optional<QString> line = m_lines.nextLine();
    if (!line)
        return std::nullopt;
    QString record = *line;
    // The number of the record's first line, used in the error for a qualifier that never closes.
    const qint64 firstLine = m_lines.lineNumber();
    // Only a qualifier can close an open field: a line without one leaves the record open.
    bool mayClose = true;
    for (;;) {
        // A split is tried only when the line just added holds a qualifier, since no other line
        // could close the field.
        if (mayClose) {
            if (std::optional<QStringList> fields = m_splitter.split(record))
                return fields;
        }
        const QString lineEnd = m_lines.lastLineEnd();
        // An empty line end means the line just read was the file's last and had no end, so no
        // more lines are asked for.
        std::optional<QString> more = lineEnd.isEmpty() ? std::nullopt : m_lines.nextLine();
        if (!more)
            return m_splitter.split(record + m_splitter.qualifier()).value_or(QStringList{record});
        record += lineEnd + *more;
        mayClose = more->contains(m_splitter.qualifier());
        // The joined record's length in characters is held against the line limit in bytes.
        if (record.size() > TextLineReader::MaxLineBytes)
            throw TextFileError(QStringLiteral("The text qualifier opened on line %1 of '%2' is not closed within %3 "
                                               "bytes.")
                                    .arg(firstLine)
                                    .arg(m_lines.fileName())
                                    .arg(TextLineReader::MaxLineBytes));
    }
}

TextPreview readTextPreview(const QString &path, const TextSplitter &splitter, bool firstRowNames)
{
    TextLineReader lines(path);
    TextRecordReader records(lines, splitter);
    TextPreview preview;
    std::optional<QStringList> first = records.next();
    if (!first)
        throw TextFileError(QLatin1Char('\'') + QFileInfo(path).fileName() + QStringLiteral("' holds no text to import."));
    preview.firstRecord = *first;
    const qsizetype columns = first->size();
    if (!firstRowNames)
        preview.rows << *first;
    // shown starts at 1 because the first record counts even when it holds names and is not shown,
    // which leaves at most 6 data rows then.
    for (int shown = 1; shown < PreviewRecords; ++shown) {
        std::optional<QStringList> row = records.next();
        if (!row)
            break;
        // Pads short rows with empty strings and drops extra pieces.
        row->resize(columns);
        preview.rows << *row;
    }
    return preview;
}

} // namespace transfer
