#pragma once

#include "removalwarningcontrols.h"

#include <QWidget>

namespace query {

class DesignerHost;

// Form6, the removal warning: asks before a table or saved query of the master database is removed for
// good, then removes it and has the designer reload its Tables/Query list. A modeless window without
// caption bar, owned by the designer (deleted when closed).
class RemovalWarning : public QWidget
{
    Q_OBJECT
public:
    RemovalWarning(DesignerHost &host, QWidget *parent);
    ~RemovalWarning() override;

    // Shows the name of the designer's current Tables/Query entry.
    void load();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void remove();

    DesignerHost &m_host;
    RemovalWarningControls m_controls;
};

} // namespace query
