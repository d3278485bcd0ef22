#include "tablecopy.h"

#include "catalogue.h"
#include "sqlite.h"
#include "valuecodec.h"

namespace db::formats {

void fillTable(Connection &connection, const QString &qualifiedTable, Reader &reader)
{
    QStringList marks;
    for (qsizetype i = 0; i < reader.columns().size(); ++i)
        marks << QStringLiteral("?");
    Transaction tx(connection);
    Statement insert = connection.prepare(
        QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(qualifiedTable, marks.join(QStringLiteral(", "))));
    QList<QVariant> row;
    QList<QByteArray> kept(reader.columns().size());
    while (reader.next(row)) {
        for (int i = 0; i < row.size(); ++i)
            bindStored(insert.handle(), i + 1, row[i], reader.columns()[i].type, kept[i]);
        insert.exec();
        insert.reset();
    }
    tx.commit();
}

void copyTables(const Format &format, const QString &database, const QString &target)
{
    const QStringList tables = format.tables(database);
    Connection connection(target, Connection::Mode::Create);
    Transaction tx(connection);
    Catalogue::createSystemTables(connection);
    Catalogue catalogue(connection);
    catalogue.load();
    for (const QString &name : tables) {
        std::unique_ptr<Reader> reader = format.read(database, name);
        TableSchema table;
        table.name = name;
        for (const Column &c : reader->columns()) {
            FieldSchema f;
            f.name = c.name;
            f.type = c.type;
            f.size = c.size;
            f.allowZeroLength = true;
            table.fields << f;
        }
        if (table.fields.isEmpty())
            continue;
        catalogue.createTable(table);
        fillTable(connection, quoteName(name), *reader);
    }
    tx.commit();
}

} // namespace db::formats
