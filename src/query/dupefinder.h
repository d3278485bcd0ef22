#pragma once

#include <QWidget>

namespace query {

// Form9, "Dupe Finder": the dupe finder, a three-step wizard that saves the rows of a table or query whose chosen fields repeat as the query source + " Dupes". Modeless, a separate window owned by the main window (deleted when closed).
class DupeFinder : public QWidget
{
    Q_OBJECT
public:
    DupeFinder(const QString &masterPath, QWidget *mainWindow);

    // The load steps: lists the sources and shows the welcome step.
    void load();

private:
    QString m_masterPath;
};

} // namespace query
