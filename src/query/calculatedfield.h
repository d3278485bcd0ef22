#pragma once

#include "calculatedfieldcontrols.h"

#include <QWidget>

class QListWidgetItem;

namespace query {

class DesignerHost;
struct ExpressionEdit;
struct KeypadKey;

// Form4, "Add Calculated Field": composes an expression from keys, field references and a field's values
// and hands it to the designer as a calculated column or criterion with its sort order. Modeless, a
// separate window deleted when closed; it never runs the designer's query.
class CalculatedField : public QWidget
{
    Q_OBJECT
public:
    CalculatedField(DesignerHost &host, QWidget *parent);
    ~CalculatedField() override;

    // Refills the "Table / Query" list with the designer's ticked tables and queries, in order.
    void setTables(const QStringList &tables);

private:
    ExpressionEdit expression() const;
    void setExpression(const ExpressionEdit &edit);

    void keyPressed(const KeypadKey &key);
    void listFields(const QListWidgetItem *table);
    void insertField(const QListWidgetItem *field);
    void getValues();
    void valueChosen(int index);
    void accept();

    DesignerHost &m_host;
    CalculatedFieldControls m_controls;
    QString m_fieldsTable; // the table whose fields the Field List shows
};

} // namespace query
