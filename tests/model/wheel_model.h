// The wheels of every form, independently of the core, with MPFR: the helix
// cosine from MPFR's own pi and cosine, every extended step at 64-bit
// precision with the extended range, every rounding to double at 53 bits
// with the double's range; the count at or below a nominal diameter by
// bisection over all counts rather than by stepping from a guess.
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
