#pragma once

#include <exception>

namespace ui {

// Runs one step of a handler whose steps are guarded: a step that fails is skipped, silently.
// True when the step held.
template <typename Step>
bool guarded(Step &&step) noexcept
{
    try {
        step();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace ui
