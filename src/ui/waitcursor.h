#pragma once

namespace ui {

// The program-wide mouse pointer: handlers set it busy and back to default as separate steps,
// so this is a state (set twice, reset once), not a stack.
void setBusyPointer();
void setDefaultPointer();
bool busyPointerShown();

// Shows the busy pointer for a scope and puts back whatever was shown before.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_wasBusy;
};

} // namespace ui
