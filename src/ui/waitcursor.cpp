/*
 * Keeps one module-wide flag that mirrors a single level of the application's override cursor. The
 * free functions flip it and do nothing when it is already in the asked state. WaitCursor records
 * the flag on entry and restores it on exit.
 */
#include "waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

namespace {

// Whether this module holds one level of the application's override cursor.
bool busyShown = false;

} // namespace

void setBusyPointer()
{
    if (busyShown)
        return;
    busyShown = true;
    // Without a GUI application the flag still changes, but the cursor is left alone.
    if (qGuiApp)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void setDefaultPointer()
{
    if (!busyShown)
        return;
    busyShown = false;
    if (qGuiApp)
        QGuiApplication::restoreOverrideCursor();
}

bool busyPointerShown()
{
    return busyShown;
}

WaitCursor::WaitCursor()
    : m_wasBusy(busyPointerShown())
{
    setBusyPointer();
}

WaitCursor::~WaitCursor()
{
    if (m_wasBusy)
        setBusyPointer();
    else
        setDefaultPointer();
}

} // namespace ui
