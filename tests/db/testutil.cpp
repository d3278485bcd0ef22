#include "testutil.h"

#include <QDir>
#include <QFileInfo>

QString sharedTestData(const QString &relative)
{
    const QString path = QDir(QStringLiteral(PROSPECTRA_SOURCE_DIR)).filePath(QStringLiteral("../shared/testdata/") + relative);
    return QFileInfo::exists(path) ? QFileInfo(path).canonicalFilePath() : QString();
}
