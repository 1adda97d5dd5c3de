#pragma once
// What the finder takes: the values parts are made in, the resistances a
// network of them may be asked to make and the voltages of a divider. Beyond
// these there are no parts; within them the search's arithmetic (a pair's
// product, a total's ratio to the target) stays far from a double's limits.
// The terminal and the window refuse what lies outside, before searching.

struct TBounds {
    double Low, High;
    // False for NaN, as for anything outside.
    constexpr bool Holds(double x) const { return x >= Low && x <= High; }
};

// 1 mΩ to 1000 GΩ: shunts to high-voltage and electrometer resistors.
inline constexpr TBounds kPartOhms{1e-3, 1e12};
// Four parts make a quarter of the smallest to four times the largest; a
// tenth to ten times leaves room to ask just beyond.
inline constexpr TBounds kTargetOhms{kPartOhms.Low / 10, kPartOhms.High * 10};
// 1 µV to 1 MV, the input and the output of a divider alike.
inline constexpr TBounds kDividerVolts{1e-6, 1e6};
