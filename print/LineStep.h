#pragma once
// Integer rounding shared by the renderers: the nearest integer, halves to even.

namespace quarnell {

// numerator / denominator rounded to the nearest integer, halves to even
// (numerator >= 0, denominator > 0).
constexpr int divideRoundEven(long long numerator, long long denominator) {
    long long quotient = numerator / denominator;
    const long long twiceRest = 2 * (numerator % denominator);
    if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0)) ++quotient;
    return static_cast<int>(quotient);
}

// The most a line advance may move down, in decipoints or device pixels.
inline constexpr int MaxLineAdvance = 120;

}  // namespace quarnell
