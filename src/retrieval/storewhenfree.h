#pragma once

#include <engineerror.h>
#include <recordset.h>

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

namespace retrieval
{

// The status text while a store waits for another program to let go of the database.
extern const QString DatabaseBusyText;

// True for an engine error saying another program holds the database for now: the same store may
// succeed later, so it is no refusal of the data.
bool isDatabaseBusy(const db::EngineError &error);

// Runs a step whose refusal costs only that step (a value its column cannot take): false when the
// engine refused it. A busy database is no refusal: its error goes on to the caller.
template <typename Step> bool refusable(Step &&step)
{
    try {
        step();
        return true;
    } catch (const db::EngineError &error) {
        if (isDatabaseBusy(error)) throw;
        return false;
    }
}

// Saves the row being edited: true when saved. A refused save is cancelled, so the record set is not left
// mid-edit; after a busy database's error, cancelled as well, the error goes on to the caller.
bool saveRow(db::Recordset &rows);

// Edits the current row, sets each column, a list of (name, value) pairs (a value the engine refuses is
// left out, the others are still set), and saves it as saveRow does.
template <typename Columns> bool saveColumns(db::Recordset &rows, const Columns &columns)
{
    refusable([&] { rows.edit(); });
    for (const auto &pair : columns) // not a structured binding: clang before 16 cannot capture one
        refusable([&] { rows.setValue(pair.first, pair.second); });
    return saveRow(rows);
}
bool saveColumns(db::Recordset &rows, const QList<QPair<QString, QVariant>> &columns);

// The status line that tells why a store waits: read before, set while waiting, set back after.
struct StatusLine {
    std::function<QString()> text;
    std::function<void(const QString &)> setText;
};

// The second line of a run's status window, through the host of either run.
template <typename Host> StatusLine secondStatusLine(Host &host)
{
    return {[&host] { return host.statusLine2(); },
            [&host](const QString &text) { host.setStatusLine2(text); }};
}

// Runs `store` in one transaction until it is kept. While the database is busy the transaction is rolled
// back, the status line reads DatabaseBusyText and, after the pause before a repeated request
// (retryDelayMs) with the user interface live, `store` runs again from the start; once kept, the line
// reads as before. False when a Stop or the application's end came first: nothing of `store` is kept.
// Any other engine error rolls back and goes on to the caller.
bool storeWhenFree(const std::function<void()> &store, const StatusLine &status);

} // namespace retrieval
