// The wheels of every form, independently of the core, with MPFR, from the
// trade's rules: crests per unit of work diameter k from the marking
// (T / D_w through the window's pitch, DP, pi cos(helix) / p, pi TPI
// cos(helix)), converted between inch and millimetre with the inch at
// exactly 25.4 mm, times cos(tilt); the tracking diameter of N crests is
// N / k. The cosines come from MPFR's own pi and cosine, every extended step
// is an MPFR operation at 64-bit precision, every rounding to double one at
// 53 bits with the double's range; the count at or below a nominal diameter
// is found by bisection over all counts rather than by stepping from a
// guess.
#pragma once

#include <cstdint>

#include "wheel_trace.h"

namespace knurl::model {

// cos(degrees) correctly rounded to 64 significant bits: significand (top
// bit set) and binary exponent.
struct Cosine {
  std::uint64_t significand = 0;
  std::int32_t exponent = 0;
  friend bool operator==(const Cosine&, const Cosine&) = default;
};
[[nodiscard]] Cosine CosineOfDegrees(double degrees);

[[nodiscard]] WheelTrace RunWheel(const WheelInputs& in);

}  // namespace knurl::model
