#include "inch.h"

#include <bit>
#include <cstdint>

#include "errors.h"

namespace orbisk::detail {
namespace {

__extension__ using UInt128 = unsigned __int128;

int LeadingZeros(UInt128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(x));
}

// value x numerator / denominator for small positive integers, rounded once:
// the significand times the numerator, moved up to fill 128 bits, divided
// with its remainder kept as a sticky bit, then rounded to 64 bits.
Extended Scaled(const Extended& value, std::uint64_t numerator, std::uint64_t denominator) {
  // Zeros, infinities and NaN stay as they are.
  if (IsZero(value) || IsInf(value) || IsNaN(value)) return value;
  const ExtendedParts parts = ToParts(value);
  UInt128 product = static_cast<UInt128>(parts.significand) * numerator;
  const int up = LeadingZeros(product);
  product <<= up;
  const UInt128 quotient = product / denominator;
  const bool sticky = product % denominator != 0;
  const int drop = (128 - LeadingZeros(quotient)) - 64;  // at least 57: the quotient has over 120 bits
  auto kept = static_cast<std::uint64_t>(quotient >> drop);
  const UInt128 rest = quotient & ((UInt128{1} << drop) - 1);
  const UInt128 half = UInt128{1} << (drop - 1);
  std::int32_t exponent = parts.exponent - up + drop;
  if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) {
    if (++kept == 0) {
      kept = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  return FromParts({parts.negative, false, kept, exponent});
}

}  // namespace

Extended TimesMillimetresPerInch(const Extended& value) { return Scaled(value, 127, 5); }
Extended OverMillimetresPerInch(const Extended& value) { return Scaled(value, 5, 127); }

double PerInch(double millimetres) {
  const ExtendedScope scope;
  return Rounded(Div(TimesMillimetresPerInch(1), millimetres));
}

}  // namespace orbisk::detail
