// The cosine of a helix angle in degrees, from integer arithmetic only, so
// that every machine gets the same bits whatever its floating-point unit and
// C library.
#pragma once

#include "decimal_to_extended.h"

namespace orbisk::detail {

// cos(degrees) for 0 <= degrees < 90, rounded to nearest in the extended
// format. The series is summed with 127-bit fixed-point numbers to within
// about 2^-120 of the true cosine, so the rounding is the correct one unless
// the cosine lies that close to a midpoint between two extended values (it
// is exact for 0 and 60 degrees: 1 and 1/2).
[[nodiscard]] ExtendedParts CosineOfDegrees(double degrees);

// The angle in degrees whose cosine is c, for 0 < c <= 1 (an extended
// value), rounded to the nearest double: the double angle whose cosine lies
// nearest c on the side of the true angle, found by halving the doubles
// from 0 to 90 with the cosine above (before its rounding), then the nearer
// of the two angles that enclose the true one (their cosines' differences
// from c decide it: the cosine is straight to far below a double's unit
// across one unit of the angle).
[[nodiscard]] double ArcCosineDegrees(const ExtendedParts& c);

}  // namespace orbisk::detail
