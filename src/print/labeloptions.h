#pragma once

#include "labelstockreader.h"

#include <labelstock.h>

#include <QWidget>

class QComboBox;
class QLabel;

namespace print {

// Form13, "Label Options": the label stock picked from labels.mdb in the program folder, its
// measurements shown on a diagram of a sheet. The chosen stock stays the current one until another is
// picked; before any, every value is 0.
class LabelOptions : public QWidget
{
    Q_OBJECT
public:
    LabelOptions(const QString &programFolder, QWidget *parent = nullptr);

    // The load steps: the picker filled from the stock file (a file that cannot be read shows why and
    // leaves the picker empty).
    void load();
    const schema::LabelStock &currentStock() const { return m_current; }
    // A picker entry chosen: the picture, the diagram's values and the current stock follow it.
    void choose(int index);

signals:
    // OK: the layout takes the current stock's label size.
    void confirmed();
    void stockChosen();

private:
    QString m_programFolder;
    QList<schema::LabelStock> m_stocks;
    schema::LabelStock m_current;
    QComboBox *m_picker;
    QLabel *m_picture;
};

} // namespace print
