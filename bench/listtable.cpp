#include "listtable.h"

namespace bench {

QStringList listColumns()
{
    return {"ln", "fn", "mi", "gs", "sn", "stnum", "stdir", "stnam", "ud", "un", "c", "s", "z", "z4", "p", "ac",
            "Date", "Street Address", "City Name", "State Abbreviation", "Zip Code", "MSA Code", "State Code",
            "County Code", "Tract / BNA Code", "name", "firstname", "firstname spousename", "formated phone",
            "address", "zip4", "index"};
}

void createListTable(db::Database &database, const QString &name)
{
    db::TableDef table = database.createTableDef(name);
    for (const QString &column : listColumns()) {
        if (column == QLatin1String("Date")) {
            table.fields().append(db::Field(column, db::FieldType::Date));
        } else if (column == QLatin1String("index")) {
            db::Field counter(column, db::FieldType::Long);
            counter.setAttributes(db::FieldAttr::AutoIncrement);
            table.fields().append(counter);
        } else {
            db::Field text(column, db::FieldType::Text, 50);
            text.setAllowZeroLength(true);
            table.fields().append(text);
        }
    }
    database.tableDefs().append(table);
}

QList<ListRow> makeRowPool(int size, const QList<Place> &places)
{
    static const char *const last[] = {"Smith", "Johnson", "Williams", "Brown", "Jones", "Garcia", "Miller"};
    static const char *const first[] = {"Mary", "John", "Linda", "James", "Susan", "Robert", "Karen", "David"};
    static const char *const streets[] = {"Main", "Oak", "Maple", "Cedar", "Elm", "Washington", "Lake"};
    QList<ListRow> pool;
    for (int i = 0; i < size; ++i) {
        const QString ln = QString::fromLatin1(last[i % 7]);
        const QString fn = QString::fromLatin1(first[i % 8]);
        const QString mi = QString(QChar('A' + i % 26));
        const QString sn = QString::fromLatin1(first[(i + 3) % 8]);
        const QString stnum = QString::number(100 + i % 9000);
        const QString stnam = QString::fromLatin1(streets[i % 7]) + QStringLiteral(" St");
        const Place place = places.isEmpty()
                                ? Place{QStringLiteral("%1").arg(10000 + (i * 37) % 89999, 5, 10, QChar('0')),
                                        QStringLiteral("Springfield"), QStringLiteral("IL")}
                                : places[i % places.size()];
        const QString &zip = place.zip;
        const QString z4 = QStringLiteral("%1").arg(i % 10000, 4, 10, QChar('0'));
        const QString phone = QStringLiteral("%1").arg(5550000 + i % 10000);
        ListRow row;
        row.texts = {ln, fn, mi, QString(), sn, stnum, QStringLiteral("N"), stnam, QString(), QString(),
                     place.city, place.state, zip, z4, phone, QStringLiteral("217"),
                     QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                     ln + ' ' + fn + ' ' + mi + QStringLiteral(" & ") + sn, fn + ' ' + mi, fn + ' ' + mi + QStringLiteral(" & ") + sn,
                     QStringLiteral("(217) ") + phone.left(3) + '-' + phone.mid(3), stnum + QStringLiteral(" N ") + stnam,
                     zip + '-' + z4};
        row.retrieved = QDateTime(QDate(2026, 1, 1 + i % 28), QTime(i % 24, i % 60, 0));
        pool << row;
    }
    return pool;
}

void fillListTable(db::Database &database, const QString &name, const QList<ListRow> &pool, qint64 rows)
{
    const QStringList columns = listColumns().mid(0, 31); // all but the counter
    QStringList names;
    for (const QString &column : columns)
        names << QLatin1Char('[') + column + QLatin1Char(']');
    const QString columnList = names.join(QStringLiteral(", "));

    db::Recordset table = database.openRecordset(name);
    db::Workspace workspace = db::Engine::instance().defaultWorkspace();
    workspace.beginTrans();
    for (const ListRow &row : pool) {
        table.addNew();
        for (int i = 0; i < 16; ++i)
            table.setValue(i, row.texts[i]);
        table.setValue(16, row.retrieved);
        for (int i = 16; i < row.texts.size(); ++i)
            table.setValue(i + 1, row.texts[i]);
        table.update();
    }
    table.close();
    qint64 count = pool.size();
    while (count < rows) {
        const qint64 take = std::min(count, rows - count);
        database.execute(QStringLiteral("INSERT INTO [%1] (%2) SELECT TOP %3 %2 FROM [%1]")
                             .arg(name, columnList)
                             .arg(take));
        count += take;
    }
    workspace.commitTrans();
}

} // namespace bench
