// Arithmetic in the 80-bit extended format (64-bit significand), as the
// calculation needs it: products and quotients rounded to nearest in that
// format, and extended values rounded to double.
//
// On x86 it is the hardware's long double; ExtendedScope makes sure the unit
// rounds to nearest with a 64-bit significand and all exceptions masked while
// the core computes, and puts back whatever the caller had. Where long double
// is another format (IEEE quad on aarch64, double elsewhere), or when the
// build defines ORBISK_PORTABLE_EXTENDED, the same roundings are done in
// software (soft_extended.h) and ExtendedScope has nothing to do. Both give
// the same bits for every operation.
//
// The code that uses this header sees one interface either way: the type
// Extended (built from doubles and integers, negated with unary minus),
// Mul, Div, ToDouble, IsZero, IsInf, IsNaN, ToParts, FromParts and ExtendedScope.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "decimal_to_extended.h"

#if !defined(ORBISK_PORTABLE_EXTENDED) && \
    !((defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384)
#define ORBISK_PORTABLE_EXTENDED 1
#endif

#ifdef ORBISK_PORTABLE_EXTENDED
#include "soft_extended.h"
#endif

namespace orbisk::detail {

#ifdef ORBISK_PORTABLE_EXTENDED

using Extended = SoftExtended;

[[nodiscard]] constexpr bool IsZero(const Extended& a) noexcept { return a.IsZero(); }
[[nodiscard]] constexpr bool IsInf(const Extended& a) noexcept { return a.IsInfinite(); }
[[nodiscard]] constexpr bool IsNaN(const Extended& a) noexcept { return a.IsNotANumber(); }

[[nodiscard]] constexpr Extended FromParts(const ExtendedParts& parts) noexcept {
  if (parts.infinite) return Extended::Infinity(parts.negative);
  return Extended::FromParts(parts.negative, parts.significand, parts.exponent);
}

// A finite value's parts (a zero has a zero significand).
[[nodiscard]] constexpr ExtendedParts ToParts(const Extended& a) noexcept {
  return {a.Negative(), false, a.Significand(), a.Exponent()};
}

// Nothing to set up: the software rounding needs no floating-point state.
// (Not trivial, so that a scope held only for its effect draws no warning.)
class ExtendedScope {
 public:
  ExtendedScope() noexcept {}  // NOLINT(modernize-use-equals-default)
  ~ExtendedScope() {}          // NOLINT(modernize-use-equals-default)
  ExtendedScope(const ExtendedScope&) = delete;
  ExtendedScope& operator=(const ExtendedScope&) = delete;
};

#else  // the x87 unit

using Extended = long double;

[[nodiscard]] constexpr Extended Mul(Extended a, Extended b) noexcept { return a * b; }
[[nodiscard]] constexpr Extended Div(Extended a, Extended b) noexcept { return a / b; }
[[nodiscard]] constexpr double ToDouble(Extended a) noexcept { return static_cast<double>(a); }
[[nodiscard]] constexpr bool IsZero(Extended a) noexcept { return a == 0; }
[[nodiscard]] inline bool IsInf(Extended a) noexcept { return std::isinf(a); }
[[nodiscard]] inline bool IsNaN(Extended a) noexcept { return std::isnan(a); }

// Exact: the parts are an extended value already.
[[nodiscard]] constexpr Extended FromParts(const ExtendedParts& parts) noexcept {
  Extended value = 0;
  if (parts.infinite) {
    value = std::numeric_limits<Extended>::infinity();
  } else if (std::is_constant_evaluated()) {
    value = static_cast<Extended>(parts.significand);
    for (std::int32_t k = 0; k < parts.exponent; ++k) value *= 2;
    for (std::int32_t k = 0; k > parts.exponent; --k) value /= 2;
  } else {
    value = std::ldexp(static_cast<Extended>(parts.significand), parts.exponent);
  }
  return parts.negative ? -value : value;
}

// A finite value's parts (a zero has a zero significand).
[[nodiscard]] inline ExtendedParts ToParts(Extended a) noexcept {
  int exponent = 0;
  const Extended fraction = std::frexp(std::fabs(a), &exponent);  // exact, in [1/2, 1)
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  return {std::signbit(a), false, significand, exponent - 64};
}

class ExtendedScope {
 public:
  ExtendedScope() noexcept {
    __asm__ volatile("fnstcw %0" : "=m"(saved_));
    const auto wanted = static_cast<std::uint16_t>((saved_ & ~kControlMask) | kControlWanted);
    changed_ = wanted != saved_;
    if (changed_) __asm__ volatile("fldcw %0" : : "m"(wanted) : "memory");
  }
  ~ExtendedScope() {
    if (changed_) __asm__ volatile("fldcw %0" : : "m"(saved_) : "memory");
  }
  ExtendedScope(const ExtendedScope&) = delete;
  ExtendedScope& operator=(const ExtendedScope&) = delete;

 private:
  // Rounding (bits 10-11), precision (8-9) and the six exception masks (0-5).
  static constexpr std::uint16_t kControlMask = 0x0F3F;
  // Round to nearest, 64-bit significand, every exception masked.
  static constexpr std::uint16_t kControlWanted = 0x033F;
  std::uint16_t saved_ = 0;
  bool changed_ = false;
};

#endif

}  // namespace orbisk::detail
