#pragma once

#include "appenddialog.h"
#include "calculatedfield.h"
#include "designerhost.h"
#include "joindialog.h"
#include "removalwarning.h"

#include <QPointer>

namespace query {

// The designer's dialogs as real windows: made on first use, raised when open, each closed with the
// designer. The tables handed on last fill a dialog's table lists as it opens.
class DesignerWindows : public DesignerDialogs
{
public:
    DesignerWindows(DesignerHost &host, QWidget *designer);
    ~DesignerWindows() override;

    void handTables(const QStringList &tables) override;
    void showCalculatedField() override;
    void showJoin() override;
    void showAppend() override;
    void showRemoval() override;

    CalculatedField *calculatedField() const { return m_calculatedField; }
    JoinDialog *join() const { return m_join; }
    AppendDialog *append() const { return m_append; }
    RemovalWarning *removal() const { return m_removal; }

private:
    DesignerHost &m_host;
    QWidget *m_designer;
    QStringList m_tables;
    QPointer<CalculatedField> m_calculatedField;
    QPointer<JoinDialog> m_join;
    QPointer<AppendDialog> m_append;
    QPointer<RemovalWarning> m_removal;
};

} // namespace query
