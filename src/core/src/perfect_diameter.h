// The window's constants and its perfect-diameter product, shared by the
// recalculation and the window's wheel among the wheel forms.
#pragma once

#include <cstdint>

#include "extended.h"

namespace orbisk::detail {

// The double nearest to pi; it enters both products by pi as a double.
inline constexpr double kPi = 3.141592653589793;
// The reciprocal of that double, rounded to extended (not the extended value
// nearest to the true 1/pi). The perfect diameter multiplies by it.
// Significand 0xA2F9836E4E4416F4, exponent -2: 0x1.45F306DC9C882DE8p-2.
inline constexpr Extended kInversePi = FromParts({false, false, 0xA2F9'836E'4E44'16F4, -65});
static_assert(kInversePi == Div(1, kPi));

/// (N x p) x (1/pi) in extended, before its rounding to double; the count
/// may reach 2^31, one past the window's range, where a range ends.
[[nodiscard]] inline Extended PerfectDiameterProduct(std::int64_t count, double pitch) {
  return Mul(Mul(count, pitch), kInversePi);
}

}  // namespace orbisk::detail
