#pragma once

#include <QWidget>

namespace query {

// Form10, "Find Unmatched Wizard": four steps to a saved query of the rows of one table or query without a
// match in another. Modeless, a separate window owned by the main window (deleted when closed).
class FindUnmatched : public QWidget
{
    Q_OBJECT
public:
    FindUnmatched(const QString &masterPath, QWidget *mainWindow);

    // The load steps: lists the sources and shows the welcome step.
    void load();

private:
    QString m_masterPath;
};

} // namespace query
