// The inch is 25.4 mm exactly; 25.4 as a double is not (it is
// 25.39999999999999857891...), and its error of 2^-54 shows after a rounding
// to the extended format. So a quantity is carried between the units by
// multiplying its significand by 127 / 5 or 5 / 127 (25.4 = 127 / 5) in
// integers, and rounded once.
#pragma once

#include "extended.h"

namespace orbisk::detail {

/// value x 25.4, rounded once to extended (nearest, ties to even).
[[nodiscard]] Extended TimesMillimetresPerInch(const Extended& value);
/// value / 25.4, rounded once to extended.
[[nodiscard]] Extended OverMillimetresPerInch(const Extended& value);
/// 25.4 / millimetres: how many lengths of `millimetres` an inch holds
/// (the teeth per inch of a pitch in mm), 25.4 rounded once to extended, the
/// quotient to extended and then to double. Throws CalcError when it
/// overflows.
[[nodiscard]] double PerInch(double millimetres);

}  // namespace orbisk::detail
