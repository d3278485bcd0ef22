#pragma once

#include <QString>

class QObject;
class QWidget;

namespace ui {

// What a PATH names: "Window" is the window itself, "Window/Control" a control found anywhere in it
// by objectName (control arrays are named like "Option1(1)").
struct Located {
    QWidget *window = nullptr;
    QObject *object = nullptr; // the control, or the window itself
    QString why;               // set when nothing was found
    bool isWindow() const;
    QWidget *widget() const;
};

// A window by objectName: a top-level widget (hidden ones too), else the form inside an MDI child
// window. A visible one wins over hidden ones of the same name.
QWidget *findWindow(const QString &name);

Located locate(const QString &path);

// Windows count as shown while visible and not minimised (an MDI form: its child window).
bool windowShown(const QWidget *window);

} // namespace ui
