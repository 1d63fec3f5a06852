#pragma once
// Integer rounding shared by the renderers: the nearest integer, halves to even.
#include "print/Printer.h"

namespace quarnell {

// numerator / denominator rounded to the nearest integer, halves to even
// (numerator >= 0, denominator > 0).
constexpr int divideRoundEven(long long numerator, long long denominator) {
    long long quotient = numerator / denominator;
    const long long twiceRest = 2 * (numerator % denominator);
    if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0)) ++quotient;
    return static_cast<int>(quotient);
}

// The most a line advance may move down: decipoints in the PCL stream, device
// pixels of a LayoutResolution printer on the canvas.
inline constexpr int MaxLineAdvance = 120;

// A fixed distance given in device pixels at LayoutResolution, in device
// pixels of a printer of `dpi` dots per inch (nearest, halves to even), so
// that it measures the same on paper.
constexpr int scaledPixels(int pixels, int dpi) {
    return divideRoundEven(static_cast<long long>(pixels) * dpi, LayoutResolution);
}

}  // namespace quarnell
