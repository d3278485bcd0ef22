#pragma once

namespace ui {

// The page a wizard window shows: 0 is its welcome page. Each wizard window owns one, so opening one
// wizard never moves another that is open.
class WizardStep
{
public:
    int value() const { return m_value; }
    void reset() { m_value = 0; }
    int next() { return ++m_value; }
    // Never below the welcome page.
    int previous() { return m_value = m_value > 0 ? m_value - 1 : 0; }
    void set(int step) { m_value = step > 0 ? step : 0; }

private:
    int m_value = 0;
};

} // namespace ui
