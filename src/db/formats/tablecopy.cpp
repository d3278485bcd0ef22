#include "tablecopy.h"

#include "catalogue.h"
#include "externaltables.h"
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

void linkTables(const QString &connectType, const QString &database, const QString &target)
{
    const QStringList tables = formatFor(connectType).tables(database);
    Connection connection(target, Connection::Mode::Create);
    Transaction tx(connection);
    Catalogue::createSystemTables(connection);
    QStringList linked;
    for (const QString &name : tables) {
        if (linked.contains(name, Qt::CaseInsensitive))
            continue; // files whose names differ only in case: the engine's names do not
        linkExternalTable(connection, quoteName(name), connectType, database, name);
        linked << name;
    }
    tx.commit();
}

} // namespace db::formats
