// The 80-bit extended format done in software, for machines whose long double
// is something else (IEEE quad on aarch64, plain double elsewhere).
//
// A value is a sign, a 64-bit significand with its top bit set, and a binary
// exponent: significand * 2^exponent. Products and quotients are rounded to
// 64 significant bits, to nearest with ties to even, exactly as the x87 unit
// rounds with its precision set to 64 bits; ToDouble then rounds that result
// a second time, to the double format with its denormals.
//
// The exponent here is wider than the extended format's. The calculation only
// multiplies and divides doubles, crest counts and exact powers of ten, whose
// results lie far inside the extended range, so no product or quotient can
// overflow or become denormal there. The one place where values reach the
// edges of the extended range is the reader, which rounds texts to the format
// (denormals and overflow included) by itself before they get here.
//
// Only 64-bit integer arithmetic is used, so this builds wherever C++20 does.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <limits>

namespace orbisk::detail {

// The bits of one trivially copyable type as another of the same size, in
// constant expressions too (std::bit_cast, which not every standard library
// the core is built with provides yet).
template <class To, class From>
[[nodiscard]] constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}

class SoftExtended {
 public:
  constexpr SoftExtended() noexcept = default;

  // Exact: every double is an extended value.
  constexpr SoftExtended(double value) noexcept {  // NOLINT(google-explicit-constructor)
    const auto bits = BitCast<std::uint64_t>(value);
    negative_ = (bits >> 63) != 0;
    const auto biased = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) {
      kind_ = fraction == 0 ? Kind::Infinite : Kind::NotANumber;
    } else if (biased == 0) {
      SetFinite(fraction, -1074);
    } else {
      SetFinite(fraction | (std::uint64_t{1} << 52), biased - 1075);
    }
  }

  // Exact for any integer of at most 64 bits.
  template <std::integral I>
  constexpr SoftExtended(I value) noexcept {  // NOLINT(google-explicit-constructor)
    if constexpr (std::signed_integral<I>) {
      negative_ = value < 0;
      // The magnitude, taken without overflowing at the most negative value.
      const auto magnitude =
          negative_ ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
      SetFinite(magnitude, 0);
    } else {
      SetFinite(static_cast<std::uint64_t>(value), 0);
    }
  }

  // (-1)^negative * significand * 2^exponent, which must fit 64 bits exactly.
  static constexpr SoftExtended FromParts(bool negative, std::uint64_t significand,
                                          std::int32_t exponent) noexcept {
    SoftExtended x;
    x.negative_ = negative;
    x.SetFinite(significand, exponent);
    return x;
  }

  static constexpr SoftExtended Infinity(bool negative) noexcept {
    SoftExtended x;
    x.negative_ = negative;
    x.kind_ = Kind::Infinite;
    return x;
  }

  constexpr SoftExtended operator-() const noexcept {
    SoftExtended x = *this;
    x.negative_ = !negative_;
    return x;
  }

  // Same value (zeros of either sign are equal; a NaN equals nothing).
  friend constexpr bool operator==(const SoftExtended& a, const SoftExtended& b) noexcept {
    if (a.kind_ == Kind::NotANumber || b.kind_ == Kind::NotANumber) return false;
    if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero) return a.kind_ == b.kind_;
    return a.kind_ == b.kind_ && a.negative_ == b.negative_ &&
           (a.kind_ == Kind::Infinite ||
            (a.significand_ == b.significand_ && a.exponent_ == b.exponent_));
  }

  [[nodiscard]] constexpr bool IsZero() const noexcept { return kind_ == Kind::Zero; }
  [[nodiscard]] constexpr bool IsNotANumber() const noexcept { return kind_ == Kind::NotANumber; }
  // Sign, significand (top bit set) and exponent of a finite value.
  [[nodiscard]] constexpr bool Negative() const noexcept { return negative_; }
  [[nodiscard]] constexpr std::uint64_t Significand() const noexcept { return significand_; }
  [[nodiscard]] constexpr std::int32_t Exponent() const noexcept { return exponent_; }
  [[nodiscard]] constexpr bool IsInfinite() const noexcept { return kind_ == Kind::Infinite; }

  friend constexpr SoftExtended Mul(const SoftExtended& a, const SoftExtended& b) noexcept {
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == Kind::NotANumber || b.kind_ == Kind::NotANumber) return NotANumber();
    if (a.kind_ == Kind::Infinite || b.kind_ == Kind::Infinite) {
      if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero) return NotANumber();
      return Infinity(negative);
    }
    if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero) return Zero(negative);

    // The 128-bit product of the significands lies in [2^126, 2^128).
    const Wide product = MultiplyWide(a.significand_, b.significand_);
    std::int32_t exponent = a.exponent_ + b.exponent_;
    std::uint64_t kept = 0;
    bool roundUp = false;
    if ((product.high >> 63) != 0) {  // 128 bits: keep the high word
      kept = product.high;
      exponent += 64;
      roundUp = product.low > kHalf || (product.low == kHalf && (kept & 1) != 0);
    } else {  // 127 bits: keep the high word and the top bit of the low one
      kept = (product.high << 1) | (product.low >> 63);
      exponent += 63;
      const std::uint64_t rest = product.low & (kHalf - 1);
      roundUp = rest > kHalf / 2 || (rest == kHalf / 2 && (kept & 1) != 0);
    }
    return Rounded(negative, kept, exponent, roundUp);
  }

  friend constexpr SoftExtended Div(const SoftExtended& a, const SoftExtended& b) noexcept {
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == Kind::NotANumber || b.kind_ == Kind::NotANumber) return NotANumber();
    if (a.kind_ == Kind::Infinite) return b.kind_ == Kind::Infinite ? NotANumber() : Infinity(negative);
    if (b.kind_ == Kind::Infinite) return Zero(negative);
    if (b.kind_ == Kind::Zero) return a.kind_ == Kind::Zero ? NotANumber() : Infinity(negative);
    if (a.kind_ == Kind::Zero) return Zero(negative);

    // Division of the significands, giving 65 bits of the quotient (the 64
    // to keep and the rounding bit) and whether anything remains. The
    // significands' ratio lies in (1/2, 2).
    std::uint64_t remainder = a.significand_;
    std::int32_t exponent = a.exponent_ - b.exponent_;
    if (remainder >= b.significand_) {  // ratio in [1, 2): the leading 1 is the integer bit
      remainder -= b.significand_;
    } else {  // ratio in (1/2, 1): the leading 1 is the first fraction bit
      remainder = (remainder << 1) - b.significand_;  // wraps back into range
      exponent -= 1;
    }
    // The 64 bits after the leading 1: remainder * 2^64 / divisor.
    const std::uint64_t bits = DivideWide(remainder, b.significand_, remainder);
    const std::uint64_t kept = kHalf | (bits >> 1);
    const bool roundUp = (bits & 1) != 0 && (remainder != 0 || (kept & 1) != 0);
    return Rounded(negative, kept, exponent - 63, roundUp);
  }

  // Rounds to the nearest double, ties to even, with denormals; beyond the
  // double range the result is an infinity.
  friend constexpr double ToDouble(const SoftExtended& a) noexcept {
    const std::uint64_t sign = a.negative_ ? std::uint64_t{1} << 63 : 0;
    switch (a.kind_) {
      case Kind::Zero: return BitCast<double>(sign);
      case Kind::Infinite: return BitCast<double>(sign | kDoubleInfinity);
      case Kind::NotANumber: return std::numeric_limits<double>::quiet_NaN();
      case Kind::Finite: break;
    }
    // The value lies in [2^top, 2^(top+1)).
    const std::int32_t top = a.exponent_ + 63;
    if (top > 1023) return BitCast<double>(sign | kDoubleInfinity);
    // A double keeps bits down to 2^(top-52), or down to 2^-1074 for denormals.
    const std::int32_t lowest = top - 52 > -1074 ? top - 52 : -1074;
    const std::int32_t dropped = lowest - a.exponent_;  // 11 or more
    if (dropped > 64) return BitCast<double>(sign);  // below half the least denormal
    std::uint64_t kept = 0;
    bool roundUp = false;
    if (dropped == 64) {
      roundUp = a.significand_ > kHalf;  // a tie goes to the even 0
    } else {
      kept = a.significand_ >> dropped;
      const std::uint64_t rest = a.significand_ & ((std::uint64_t{1} << dropped) - 1);
      const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
      roundUp = rest > half || (rest == half && (kept & 1) != 0);
    }
    if (roundUp) ++kept;  // may carry into the next binade, which the bits below absorb
    // kept * 2^lowest, with kept < 2^54; place it in the double's fields.
    if (lowest == -1074 && kept < (std::uint64_t{1} << 52)) return BitCast<double>(sign | kept);
    std::int32_t biased = lowest + 1075;
    if (kept == (std::uint64_t{1} << 53)) {
      kept >>= 1;
      ++biased;
    }
    if (biased >= 0x7FF) return BitCast<double>(sign | kDoubleInfinity);
    return BitCast<double>(sign | (static_cast<std::uint64_t>(biased) << 52) |
                                 (kept & ((std::uint64_t{1} << 52) - 1)));
  }

 private:
  enum class Kind : std::uint8_t { Zero, Finite, Infinite, NotANumber };
  static constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kDoubleInfinity = std::uint64_t{0x7FF} << 52;

  struct Wide {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
  };

  // The full product of two 64-bit numbers, from four 32-bit products.
  static constexpr Wide MultiplyWide(std::uint64_t a, std::uint64_t b) noexcept {
    const std::uint64_t mask = 0xFFFF'FFFF;
    const std::uint64_t aLow = a & mask, aHigh = a >> 32, bLow = b & mask, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highHigh = aHigh * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (highLow & mask) + (lowHigh & mask);
    return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & mask)};
  }

  // floor(high * 2^64 / divisor), and the remainder, for high < divisor and
  // a divisor with its top bit set: long division in two steps of 32 bits,
  // each estimating its digit from the divisor's top half and correcting the
  // estimate (at most twice) from its bottom half. All in 64-bit words.
  static constexpr std::uint64_t DivideWide(std::uint64_t high, std::uint64_t divisor,
                                            std::uint64_t& remainder) noexcept {
    constexpr std::uint64_t kDigit = std::uint64_t{1} << 32;
    const std::uint64_t top = divisor >> 32;
    const std::uint64_t bottom = divisor & (kDigit - 1);
    // The next 32-bit digit of the quotient, from the partial remainder
    // (< divisor) with 32 zero bits brought down.
    const auto digit = [&](std::uint64_t partial) {
      std::uint64_t q = partial / top;
      std::uint64_t rest = partial - q * top;
      while (q >= kDigit || q * bottom > (rest << 32)) {
        --q;
        rest += top;
        if (rest >= kDigit) break;
      }
      return q;
    };
    const std::uint64_t q1 = digit(high);
    const std::uint64_t middle = (high << 32) - q1 * divisor;  // < divisor, modulo 2^64
    const std::uint64_t q0 = digit(middle);
    remainder = (middle << 32) - q0 * divisor;
    return (q1 << 32) | q0;
  }

  static constexpr SoftExtended Zero(bool negative) noexcept {
    SoftExtended x;
    x.negative_ = negative;
    return x;
  }

  static constexpr SoftExtended NotANumber() noexcept {
    SoftExtended x;
    x.kind_ = Kind::NotANumber;
    return x;
  }

  // kept * 2^exponent, plus one unit in the last place when rounding up.
  static constexpr SoftExtended Rounded(bool negative, std::uint64_t kept, std::int32_t exponent,
                                        bool roundUp) noexcept {
    if (roundUp && ++kept == 0) {  // all ones plus one: the next power of two
      kept = kHalf;
      ++exponent;
    }
    return FromParts(negative, kept, exponent);
  }

  constexpr void SetFinite(std::uint64_t significand, std::int32_t exponent) noexcept {
    if (significand == 0) {
      kind_ = Kind::Zero;
      return;
    }
    const int shift = std::countl_zero(significand);
    kind_ = Kind::Finite;
    significand_ = significand << shift;
    exponent_ = exponent - shift;
  }

  bool negative_ = false;
  Kind kind_ = Kind::Zero;
  std::uint64_t significand_ = 0;
  std::int32_t exponent_ = 0;
};

// Visible to qualified calls (detail::Mul) as well as found by argument.
constexpr SoftExtended Mul(const SoftExtended& a, const SoftExtended& b) noexcept;
constexpr SoftExtended Div(const SoftExtended& a, const SoftExtended& b) noexcept;
constexpr double ToDouble(const SoftExtended& a) noexcept;

}  // namespace orbisk::detail
