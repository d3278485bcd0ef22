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

// City, state and the first three ZIP digits of an area code.
struct Area {
    const char *areaCode;
    const char *city;
    const char *state;
    const char *zip3;
};

// The area of a known area code; any other code gets one of the known areas, always the same one.
const Area &areaFor(QByteArrayView areaCode);
std::span<const Area> knownAreas();

} // namespace simulator
