#include "storewhenfree.h"

#include "pagefetcher.h"
#include "runwait.h"

#include <engine.h>
#include <guarded.h>
#include <recordset.h>
#include <runflags.h>
#include <workspacetransaction.h>

#include <optional>

namespace retrieval
{

const QString DatabaseBusyText = QStringLiteral("Database busy. Please Wait will retry.");

bool isDatabaseBusy(const db::EngineError &error)
{
    return error.number() == db::Err::FileInUse || error.number() == db::Err::CurrentlyLocked;
}

bool saveRow(db::Recordset &rows)
{
    try {
        rows.update();
        return true;
    } catch (const db::EngineError &error) {
        ui::guarded([&] { rows.cancelUpdate(); });
        if (isDatabaseBusy(error)) throw;
        return false;
    }
}

bool saveColumns(db::Recordset &rows, const QList<QPair<QString, QVariant>> &columns)
{
    return saveColumns<QList<QPair<QString, QVariant>>>(rows, columns);
}

bool storeWhenFree(const std::function<void()> &store, const StatusLine &status)
{
    std::optional<QString> lineBefore;
    for (int repeat = 1;; ++repeat) {
        try {
            db::WorkspaceTransaction transaction;
            store();
            transaction.commit();
            if (lineBefore) status.setText(*lineBefore);
            return true;
        } catch (const db::EngineError &error) {
            if (!isDatabaseBusy(error)) throw;
        }
        if (!lineBefore) {
            lineBefore = status.text();
            status.setText(DatabaseBusyText);
        }
        if (!pauseRun(retryDelayMs(repeat))) return false;
    }
}

} // namespace retrieval
