#include "simplequery.h"

namespace query {

SimpleQuery::SimpleQuery(const QString &, SimpleQueryOwner, QWidget *mainWindow) : QWidget(mainWindow, Qt::Window)
{
    setObjectName(QStringLiteral("frmExport"));
    setAttribute(Qt::WA_DeleteOnClose);
}

SimpleQuery::~SimpleQuery() = default;

void SimpleQuery::load() {}

} // namespace query
