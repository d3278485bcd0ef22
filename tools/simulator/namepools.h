#pragma once

#include <QByteArrayView>

#include <span>

namespace simulator
{

// Word lists the synthetic listings are drawn from: upper case, as a white-pages site shows them, with
// blanks and apostrophes in some entries.
struct NamePools {
    static std::span<const char *const> surnames();
    static std::span<const char *const> firstNames();
    static std::span<const char *const> generations();
    static std::span<const char *const> directions();
    static std::span<const char *const> streets();
    static std::span<const char *const> unitDesignators();
};

} // namespace simulator
