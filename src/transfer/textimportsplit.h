#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace transfer {

// Cuts one record of a delimited text file into its fields. The preview and the import both cut through
// here, so they always agree.
//
// A field is the text up to the next delimiter, trimmed of blanks and tabs. A field that starts (after
// blanks) with the qualifier runs to the qualifier that closes it: delimiters and line ends inside are
// text, a doubled qualifier stands for one, blanks inside are kept. A qualifier met anywhere else is
// plain text. An empty delimiter makes the whole record one field.
class TextSplitter
{
public:
    // qualifier "{none}" or empty: no qualifier.
    TextSplitter(const QString &delimiter, const QString &qualifier);

    // The fields of the record; nothing when the record ends inside a qualified field, so the next line
    // belongs to it too.
    std::optional<QStringList> split(const QString &record) const;

    const QString &delimiter() const { return m_delimiter; }
    const QString &qualifier() const { return m_qualifier; }

private:
    bool delimiterAt(const QString &text, qsizetype at) const;
    bool blankAt(const QString &text, qsizetype at) const;

    QString m_delimiter;
    QString m_qualifier;
    mutable qsizetype m_expectedFields = 4; // room made for the fields of a record, as records have had
};

// The qualifier box's text as the splitter takes it: "{none}" means none.
QString qualifierFromBox(const QString &boxText);

} // namespace transfer
