#pragma once

#include "appenddialogcontrols.h"
#include "fieldpairs.h"

#include <QWidget>

namespace query {

class DesignerHost;

// Form11, "Append to Table": copies every row of the designer's query into a table of the master
// database along pairs of source and destination fields. Modeless, a separate window owned by the
// designer (deleted when closed).
class AppendDialog : public QWidget
{
    Q_OBJECT
public:
    AppendDialog(DesignerHost &host, QWidget *parent);
    ~AppendDialog() override;

    // Reads the designer's SQL text and lists its fields and the destination tables. When the text is no
    // query, shows "Error in query!", closes the dialog and returns false.
    bool load();

private:
    void chooseDestination(int index);
    void pairOne();
    void pairByName();
    void unpairOne();
    void unpairAll();
    void copy();
    // Puts the pairing state on the three lists and the buttons.
    void showPairs();

    DesignerHost &m_host;
    AppendDialogControls m_controls;
    FieldPairs m_pairs;
    QString m_sql;
    QString m_destination;
};

} // namespace query
