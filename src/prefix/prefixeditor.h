#pragma once

#include "prefixqueries.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace ui {
class DataGrid;
class DataSource;
} // namespace ui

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

private:
    void buildControls();
    QComboBox *picker(Picker which) const;
    // The text of the picker's selected entry; typed text does not count.
    QString chosen(Picker which) const;
    // Reads the lists first and fills the pickers only when every query held; else the engine's message.
    std::optional<QString> fillPickers(const QList<PickerSource> &sources);
    // Shows a message, if any, with the normal pointer.
    void report(const std::optional<QString> &message);

    void stateChosen();
    void cityChosen();
    void buildQuery();
    void runQuery();
    void appendToList();
    void clearList();
    void resetList();

    // Shows the SQL text's rows in the upper grid; false when the engine refuses the text (the grid
    // keeps the rows it had).
    bool showRows(const QString &sql);
    QString prefixTable() const;
    void setStatus(const QString &action, const QString &count, const QString &unit);
    void showCount(qint64 count);
    // The main window's prefix list grid and the lower grid after rows were added or deleted.
    void refreshLists();

    QString m_programFolder;
    QString m_masterPath;
    PrefixEditorOwner m_owner;

    ui::DataSource *m_data1 = nullptr;
    ui::DataGrid *m_grid1 = nullptr;
    ui::DataSource *m_data2 = nullptr;
    ui::DataGrid *m_grid2 = nullptr;
    QComboBox *m_state = nullptr;
    QComboBox *m_areaCode = nullptr;
    QComboBox *m_city = nullptr;
    QComboBox *m_company = nullptr;
    QPlainTextEdit *m_query = nullptr;
    QLabel *m_status1 = nullptr;
    QLabel *m_status2 = nullptr;
    QLabel *m_status3 = nullptr;
};

} // namespace prefix
