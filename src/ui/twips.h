#pragma once

#include <QRect>
#include <QSize>

namespace ui {

// Window and control measurements are designed in twips; the screen is taken at 96 dpi.
constexpr int TwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }
constexpr int pixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

inline QSize twipsSize(int width, int height) { return {twipsToPixels(width), twipsToPixels(height)}; }
inline QRect twipsRect(int left, int top, int width, int height)
{
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

} // namespace ui
