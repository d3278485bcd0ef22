#pragma once

#include <QWidget>

#include <functional>

namespace prefix {

// What the editor needs of the main window.
struct PrefixEditorOwner {
    // The current prefix list table: the text of the main window's prefix list picker.
    std::function<QString()> prefixTable;
    // Re-reads the main window's prefix list grid and its count after rows were added or deleted.
    std::function<void()> refreshPrefixList;
};

// frmPrefix, "Edit prefix list": builds a prefix list table from the area code/prefix table Codes.
// Modeless, fixed in size, a separate window owned by the main window (deleted when closed).
class PrefixEditor : public QWidget
{
    Q_OBJECT
public:
    PrefixEditor(const QString &programFolder, const QString &masterPath, PrefixEditorOwner owner,
                 QWidget *mainWindow);
    ~PrefixEditor() override;

    // The load steps: binds both grids, points the link at the terms page and fills the pickers. The
    // caller has shown the busy pointer; load restores it.
    void load();
};

} // namespace prefix
