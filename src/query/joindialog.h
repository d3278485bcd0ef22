#pragma once

#include "joindialogcontrols.h"

#include <QWidget>

#include <optional>

namespace query {

class DesignerHost;
struct JoinSide;

// Form5, "Add Join": joins two of the designer's tables on one field each and adds the join to the
// designer's Relations list, unless a listed one already names both fields. Modeless, a separate window
// deleted when closed; it never runs the designer's query.
class JoinDialog : public QWidget
{
    Q_OBJECT
public:
    JoinDialog(DesignerHost &host, QWidget *parent);
    ~JoinDialog() override;

    // Refills both table lists with the designer's ticked tables and queries, in order, and selects the
    // first join kind.
    void setTables(const QStringList &tables);

private:
    void tableChosen(int side);
    void fieldChosen();
    void showKindCaptions();
    // The table and field chosen on the side (0 for Table1), nothing while either is missing.
    std::optional<JoinSide> chosen(int side) const;
    void accept();

    DesignerHost &m_host;
    JoinDialogControls m_controls;
    QString m_tables[2]; // the tables whose fields Join Field1 and Join Field 2 show
};

} // namespace query
