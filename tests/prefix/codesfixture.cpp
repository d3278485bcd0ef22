/*
 * Fills the database that MasterFile provides with the Codes rows listed in the header, once, at
 * construction. It also reads any query back as one text line per row, so tests can compare
 * results as plain strings.
 */
#include "codesfixture.h"

#include <dialecttext.h>

CodesFixture::CodesFixture()
{
    // The last row has an empty place and a null company, so tests can tell empty text apart from
    // Null. The number of rows here must stay equal to CodesRows.
    const char *const rows[][5] = {
        {"201", "200", "NJ", "Jersey City", "Verizon"}, {"201", "216", "NJ", "Jersey City", "Verizon"},
        {"201", "224", "NJ", "Fort Lee", "Verizon"},    {"973", "300", "NJ", "Newark", "Verizon"},
        {"973", "301", "NJ", "Newark", "Comcast"},      {"973", "376", "NJ", "Springfield", "Verizon"},
        {"618", "624", "IL", "O'Fallon", "AT&T"},       {"217", "525", "IL", "Springfield", "AT&T"},
        {"636", "240", "MO", "O'Fallon", "CenturyLink"}, {"212", "555", "NY", "", nullptr},
    };
    QStringList inserts;
    for (const auto &row : rows) {
        QStringList values;
        for (const char *value : row)
            values << (value ? db::dialectText(QString::fromUtf8(value)) : QStringLiteral("Null"));
        inserts << QStringLiteral("INSERT INTO Codes (NPA, NXX, State, RC, Company) VALUES (%1)")
                       .arg(values.join(QStringLiteral(", ")));
    }
    execute(inserts);
}

QStringList CodesFixture::rows(const QString &sql, const QStringList &columns) const
{
    QStringList texts;
    db::Recordset records = open().openRecordset(sql, db::RecordsetType::Snapshot);
    for (; !records.eof(); records.moveNext()) {
        QStringList cells;
        for (const QString &column : columns) {
            const QVariant value = records.value(column);
            // "<null>" keeps Null apart from an empty string; an empty string shows as nothing
            // between two bars.
            cells << (value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        texts << cells.join(QLatin1Char('|'));
    }
    return texts;
}
