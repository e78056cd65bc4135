#include "cosine.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace orbisk::detail {
namespace {

__extension__ using UInt128 = unsigned __int128;

// Numbers in [0, 2) are held as fixed-point numbers with 127 fraction bits
// ("Q1.127").

constexpr UInt128 kOne = UInt128{1} << 127;

// pi/180 x 2^133, rounded: 128 significant bits.
constexpr UInt128 kDegree = (UInt128{0x8EFA'3512'94E9'C8AE} << 64) | 0x0EC5'F66E'9485'C4D9;

struct Wide {  // a 256-bit unsigned integer
  UInt128 high = 0;
  UInt128 low = 0;
};

Wide Multiply(UInt128 a, UInt128 b) {
  const auto a0 = static_cast<std::uint64_t>(a);
  const auto a1 = static_cast<std::uint64_t>(a >> 64);
  const auto b0 = static_cast<std::uint64_t>(b);
  const auto b1 = static_cast<std::uint64_t>(b >> 64);
  const UInt128 p00 = static_cast<UInt128>(a0) * b0;
  const UInt128 p01 = static_cast<UInt128>(a0) * b1;
  const UInt128 p10 = static_cast<UInt128>(a1) * b0;
  const UInt128 p11 = static_cast<UInt128>(a1) * b1;
  const UInt128 middle = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
  Wide w;
  w.low = (middle << 64) | static_cast<std::uint64_t>(p00);
  w.high = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
  return w;
}

// The product of two Q1.127 numbers below 2, truncated.
UInt128 MultiplyFixed(UInt128 a, UInt128 b) {
  const Wide w = Multiply(a, b);
  return (w.high << 1) | (w.low >> 127);
}

int LeadingZeros(UInt128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(x));
}

// A positive number significand x 2^exponent with its top bit at bit 127.
struct Wide128 {
  UInt128 significand = 0;
  int exponent = 0;
};

// w x 2^exponent (w non-zero) with its top 128 bits; `sticky` tells whether
// any bit below them is set.
Wide128 Normalized(const Wide& w, int exponent, bool& sticky) {
  const int zeros = w.high != 0 ? LeadingZeros(w.high) : 128 + LeadingZeros(w.low);
  const int length = 256 - zeros;
  Wide128 n;
  if (length > 128) {
    const int drop = length - 128;
    n.significand = drop == 128 ? w.high : (w.high << (128 - drop)) | (w.low >> drop);
    sticky = drop == 128 ? w.low != 0 : (w.low << (128 - drop)) != 0;
    n.exponent = exponent + drop;
  } else {
    n.significand = w.low << (128 - length);
    sticky = false;
    n.exponent = exponent - (128 - length);
  }
  return n;
}

// The number rounded to 64 significant bits, to nearest with ties to even.
ExtendedParts RoundedToExtended(const Wide128& n, bool sticky) {
  auto significand = static_cast<std::uint64_t>(n.significand >> 64);
  const auto rest = static_cast<std::uint64_t>(n.significand);
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  std::int32_t exponent = n.exponent + 64;
  if (rest > kHalf || (rest == kHalf && (sticky || (significand & 1) != 0))) {
    if (++significand == 0) {
      significand = kHalf;
      ++exponent;
    }
  }
  return {false, false, significand, exponent};
}

// theta = degrees x pi/180 for 0 < degrees < 90, to 128 significant bits.
Wide128 Radians(double degrees, bool& sticky) {
  int exponent = 0;
  const double fraction = std::frexp(degrees, &exponent);  // exact, in [1/2, 1)
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  return Normalized(Multiply(mantissa, kDegree), exponent - 53 - 133, sticky);
}

// A number below 1 as Q1.127, truncated.
UInt128 ToFixed(const Wide128& x) {
  const int shift = -(x.exponent + 127);  // at least 1 for x < 1
  return shift >= 128 ? 0 : x.significand >> shift;
}

// 1 - y/(d1)(1 - y/(d2)(...)) with the divisors (2j + offset)(2j + offset + 1)
// for j = 1, 2, ...: the cosine's series for offset -1, the sine's over
// theta for offset 0, with y = theta^2 <= (pi/4)^2.
UInt128 Series(UInt128 y, int offset) {
  UInt128 r = kOne;
  for (int j = 18; j >= 1; --j) {
    const int first = 2 * j + offset;
    const auto divisor = static_cast<std::uint64_t>(first) * static_cast<std::uint64_t>(first + 1);
    r = kOne - MultiplyFixed(y, r) / divisor;
  }
  return r;
}

// cos(degrees) for 0 <= degrees < 90 as Q1.127, truncated, to within about
// 2^-120: the cosine's series below 45 degrees, the sine's of 90 - degrees
// (exact in double) from 45 on.
UInt128 FixedCosine(double degrees) {
  if (degrees == 0) return kOne;
  bool sticky = false;
  if (degrees < 45) {
    const UInt128 t = ToFixed(Radians(degrees, sticky));
    return Series(MultiplyFixed(t, t), -1);
  }
  const Wide128 theta = Radians(90 - degrees, sticky);
  const UInt128 t = ToFixed(theta);
  const UInt128 s = Series(MultiplyFixed(t, t), 0);
  // theta x s, with theta's exponent at most -128: shift it into Q1.127.
  const Wide product = Multiply(theta.significand, s);
  const int shift = -theta.exponent - 128;
  return shift >= 128 ? 0 : product.high >> shift;
}

// A double's bits and back (std::bit_cast is missing from the web
// toolchain's library).
std::uint64_t BitsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
double DoubleOf(std::uint64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// An extended value in (0, 1] as Q1.127, truncated.
UInt128 FixedOf(const ExtendedParts& c) {
  const int shift = 127 + c.exponent;
  if (shift >= 0) return static_cast<UInt128>(c.significand) << shift;  // shift <= 64 for c <= 1
  return -shift >= 64 ? 0 : static_cast<UInt128>(c.significand >> -shift);
}

}  // namespace

double ArcCosineDegrees(const ExtendedParts& c) {
  const UInt128 wanted = FixedOf(c);
  if (wanted >= kOne) return 0;
  // The largest double angle below 90 whose cosine is at least c; the
  // cosine falls as the angle rises, and so do the angles' bit patterns.
  std::uint64_t low = 0;                                // 0 degrees: cosine 1
  std::uint64_t high = BitsOf(90.0);  // cosine 0, below c
  while (high - low > 1) {
    const std::uint64_t middle = low + (high - low) / 2;
    (FixedCosine(DoubleOf(middle)) >= wanted ? low : high) = middle;
  }
  const UInt128 above = FixedCosine(DoubleOf(low)) - wanted;
  const UInt128 below = high == BitsOf(90.0) ? wanted : wanted - FixedCosine(DoubleOf(high));
  if (above < below || (above == below && (low & 1) == 0)) return DoubleOf(low);
  return DoubleOf(high);
}

// Below 45 degrees the cosine's series; from 45 on the sine's of
// 90 - degrees (exact in double), which keeps its relative precision as the
// angle nears 90.
ExtendedParts CosineOfDegrees(double degrees) {
  if (degrees == 0) return {false, false, std::uint64_t{1} << 63, -63};
  bool sticky = false;
  if (degrees < 45) {
    const Wide128 theta = Radians(degrees, sticky);
    const UInt128 t = ToFixed(theta);
    const UInt128 c = Series(MultiplyFixed(t, t), -1);
    const Wide128 n = Normalized({0, c}, -127, sticky);
    return RoundedToExtended(n, false);
  }
  const Wide128 theta = Radians(90 - degrees, sticky);
  const UInt128 t = ToFixed(theta);
  const UInt128 s = Series(MultiplyFixed(t, t), 0);
  const Wide128 n = Normalized(Multiply(theta.significand, s), theta.exponent - 127, sticky);
  return RoundedToExtended(n, sticky);
}

}  // namespace orbisk::detail
