/*
 * Helpers for the database tests. sharedTestData resolves a path under the shared test data beside
 * the source tree to its canonical form, or to an empty string when nothing is there. textRows
 * reads a record set into text rows, with Null as NULL.
 */
#include "testutil.h"

#include <QDir>
#include <QFileInfo>

QString sharedTestData(const QString &relative)
{
    const QString path = QDir(QStringLiteral(PROSPECTRA_SOURCE_DIR)).filePath(QStringLiteral("../shared/testdata/") + relative);
    return QFileInfo::exists(path) ? QFileInfo(path).canonicalFilePath() : QString();
}

QList<QStringList> textRows(db::Database &database, const QString &sql, db::RecordsetType type)
{
    QList<QStringList> out;
    db::Recordset rs = database.openRecordset(sql, type);
    for (; !rs.eof(); rs.moveNext()) {
        QStringList row;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant v = rs.value(i);
            row << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        out << row;
    }
    return out;
}
