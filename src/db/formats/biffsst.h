#pragma once

#include <QHash>
#include <QStringList>

namespace db::formats::biff {

// BIFF8's shared string table: each distinct text of the sheet once, cells pointing at it by number.
class SharedStrings
{
public:
    // The text's number in the table; counts one more use.
    quint32 add(const QString &text);

    // The SST record with the CONTINUE records its strings run on in, then the EXTSST index, for a
    // table starting at streamPos of the workbook stream.
    QByteArray records(qint64 streamPos) const;

private:
    QHash<QString, quint32> m_numbers;
    QStringList m_strings;
    qint64 m_uses = 0;
};

} // namespace db::formats::biff
