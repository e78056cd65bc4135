// Arithmetic in the 80-bit extended format (64-bit significand), as the
// calculation needs it: products and quotients rounded to nearest in that
// format, and extended values rounded to double. Here it is the hardware's
// long double; ExtendedScope makes sure the unit rounds to nearest with a
// 64-bit significand and all exceptions masked while the core computes, and
// puts back whatever the caller had.
#pragma once

#include <cfloat>
#include <cstdint>

namespace orbisk::detail {

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "long double must be the 80-bit extended format");

using Extended = long double;

[[nodiscard]] inline Extended Mul(Extended a, Extended b) noexcept { return a * b; }
[[nodiscard]] inline Extended Div(Extended a, Extended b) noexcept { return a / b; }
[[nodiscard]] inline double ToDouble(Extended a) noexcept { return static_cast<double>(a); }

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

}  // namespace orbisk::detail
