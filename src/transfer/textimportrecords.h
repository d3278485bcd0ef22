#pragma once

#include "textimportlines.h"
#include "textimportsplit.h"

#include <QList>

namespace transfer {

// The records of a delimited text file, each cut into its fields: a line, joined with the lines after it
// while a qualified field is still open. A qualifier left open at the end of the file closes there.
class TextRecordReader
{
public:
    TextRecordReader(TextLineReader &lines, const TextSplitter &splitter);

    // The next record's fields; nothing after the last. TextFileError for an unreadable file or a
    // qualified field that runs on past the longest line allowed.
    std::optional<QStringList> next();

private:
    TextLineReader &m_lines;
    const TextSplitter &m_splitter;
};

// What the preview shows: the pieces of the first record, and the first records (at most rows, the first
// included) with the names record left out when it names the fields; every row has one cell per piece of
// the first record.
struct TextPreview {
    QStringList firstRecord;
    QList<QStringList> rows;
};

inline constexpr int PreviewRecords = 7;

// TextFileError when the file cannot be read or holds no line.
TextPreview readTextPreview(const QString &path, const TextSplitter &splitter, bool firstRowNames);

} // namespace transfer
