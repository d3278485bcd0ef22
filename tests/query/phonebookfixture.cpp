#include "phonebookfixture.h"

namespace {

QString listing(const char *last, const char *first, const char *city, const char *state, const char *zip)
{
    return QStringLiteral("INSERT INTO phonebook (ln, fn, mi, gs, sn, stnum, stdir, stnam, ud, un, c, s, z, z4, "
                          "p, ac) VALUES ('%1', '%2', 'A', 'Jr', 'Mary', '12', 'N', 'Main St', 'Apt', '4', "
                          "'%3', '%4', '%5', '1234', '5551234', '973')")
        .arg(QLatin1String(last), QLatin1String(first), QLatin1String(city), QLatin1String(state),
             QLatin1String(zip));
}

} // namespace

PhonebookFixture::PhonebookFixture()
{
    execute({
        "INSERT INTO USA (zip, city, state, county) VALUES ('07102', 'Newark', 'NJ', 'Essex')",
        "INSERT INTO USA (zip, city, state, county) VALUES ('07001', 'Avenel', 'NJ', 'Middlesex')",
        "INSERT INTO USA (zip, city, state, county) VALUES ('07003', 'Bloomfield', 'NJ', 'Essex')",
        "INSERT INTO USA (zip, city, state, county) VALUES ('10001', 'New York', 'NY', 'New York')",
        "INSERT INTO USA (zip, city, state, county) VALUES ('20607', 'Accokeek', 'MD', 'Prince George''s')",
        "INSERT INTO USA (zip, city, state, county) VALUES ('19103', 'Philadelphia', 'PA', Null)",
        "INSERT INTO USA (zip, city, state, county) VALUES ('99001', 'Airway Heights', 'WA', 'Spokane')",
        listing("Smith", "John", "Newark", "NJ", "07102"),
        listing("Jones", "Ann", "Newark", "NJ", "07102"),
        listing("Brown", "Carl", "Bloomfield", "NJ", "07003"),
        listing("Green", "Dora", "Avenel", "NJ", "07001"),
        listing("Stone", "Emil", "New York", "NY", "10001"),
        listing("Miller", "Fay", "Accokeek", "MD", "20607"),
        listing("Penn", "Gus", "Philadelphia", "PA", "19103"),
        listing("Ghost", "Hal", "Nowhere", "NJ", "00000"),
    });
}

QStringList PhonebookFixture::column(const QString &sql) const
{
    QStringList values;
    db::Recordset records = open().openRecordset(sql, db::RecordsetType::Snapshot);
    for (; !records.eof(); records.moveNext())
        values << (records.value(0).isNull() ? QStringLiteral("<null>") : records.value(0).toString());
    return values;
}
