#pragma once

#include <QString>
#include <QStringList>

namespace query {

// What the advanced query designer's dialogs read from it and write into it. The designer implements it;
// the dialogs hold a reference for their lifetime (the designer outlives them: it closes them as it goes).
class DesignerHost
{
public:
    virtual ~DesignerHost() = default;

    virtual QString masterPath() const = 0;
    // The SQL text box, as the append dialog reads it at load.
    virtual QString sqlText() const = 0;

    // The Relations list's entries, and one more appended unticked.
    virtual QStringList relations() const = 0;
    virtual void addRelation(const QString &join) = 0;
    // A calculated column or criterion appended unticked to the custom list, with its sort entry
    // (expression + " ASC" / " DESC", or "NONE") at the same place of the hidden sort list.
    virtual void addCustomField(const QString &entry, const QString &sortEntry) = 0;

    // The Tables/Query list's current entry (empty when none), and its ticked entries in list order.
    virtual QString currentTable() const = 0;
    virtual QStringList tickedTables() const = 0;
    // After a removal: empties the Tables/Query list, points the data source at the master database
    // with no record source and the caption, reloads the list, ticks again each of retick still listed
    // and runs the query once when any was ticked.
    virtual void reloadTables(const QStringList &retick, const QString &caption) = 0;
};

// The windows the designer opens. Each is modeless and one of a kind: showing an open one raises it.
class DesignerDialogs
{
public:
    virtual ~DesignerDialogs() = default;

    // The ticked tables and queries, handed on whenever the Fields list is rebuilt: they refill the
    // calculated field dialog's and the join dialog's table lists (now if open, else when they open), and
    // the join dialog's first join kind is selected.
    virtual void handTables(const QStringList &tables) = 0;
    virtual void showCalculatedField() = 0; // "Build Field"
    virtual void showJoin() = 0;            // "Add Join"
    virtual void showAppend() = 0;          // "Append to Table"
    virtual void showRemoval() = 0;         // a double click on an unprotected Tables/Query entry
};

} // namespace query
