// The writer of number texts (numtext.h).
#include "numtext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace orbisk {
namespace {

using Buffer = std::array<char, 32>;
// Three characters of up to 4 bytes each: Windows allows a decimal separator
// of up to three characters.
constexpr std::size_t kMaxSeparatorBytes = 12;
__extension__ using UInt128 = unsigned __int128;

// Appends `value` as exactly `width` digits, with leading zeros.
char* WriteDigits(char* out, std::uint64_t value, int width) {
  for (int k = width - 1; k >= 0; --k) {
    out[k] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return out + width;
}

int DecimalDigits(std::uint64_t value) {
  int n = 1;
  while (value >= 10) {
    value /= 10;
    ++n;
  }
  return n;
}

// A finite magnitude as significand * 2^exponent exactly (significand below
// 2^53). The bits are copied rather than cast, for C++ libraries without
// std::bit_cast.
struct Binary {
  std::uint64_t significand;
  int exponent;
};

Binary Decompose(double magnitude) {
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof magnitude);
  std::memcpy(&bits, &magnitude, sizeof bits);
  const auto biased = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) return {fraction, -1074};
  return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

// The exact decimal digits of a non-negative integer significand * 2^shift,
// through base-10^9 limbs (least significant first). Values up to 2^1027
// come here, so the limbs stay few.
std::string ExactDigits(std::uint64_t significand, int shift) {
  constexpr std::uint32_t kBase = 1'000'000'000;
  std::vector<std::uint32_t> limbs;
  for (; significand != 0; significand /= kBase) limbs.push_back(static_cast<std::uint32_t>(significand % kBase));
  while (shift > 0) {
    const int step = std::min(shift, 29);  // a limb times 2^29 stays below 2^59
    shift -= step;
    std::uint64_t carry = 0;
    for (auto& limb : limbs) {
      const std::uint64_t v = (std::uint64_t{limb} << step) + carry;
      limb = static_cast<std::uint32_t>(v % kBase);
      carry = v / kBase;
    }
    if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
  }
  std::string digits = limbs.empty() ? "0" : WholeToStr(limbs.back());
  for (std::size_t k = limbs.size() - 1; k-- > 0;) {
    std::array<char, 9> limb{};
    WriteDigits(limb.data(), limbs[k], 9);
    digits.append(limb.data(), limb.size());
  }
  return digits;
}

// Scientific text with 15 significant digits for magnitudes whose integer
// part needs more than 15 digits (2^49 and more: their binary fraction has
// at most 3 bits, so the magnitude times 1000 is a whole number).
std::string Scientific(bool negative, double magnitude, std::string_view separator) {
  const Binary b = Decompose(magnitude);
  // magnitude * 1000 = significand * 125 * 2^(exponent + 3), with exponent >= -3.
  std::string digits = ExactDigits(b.significand * 125, b.exponent + 3);
  int exponent = static_cast<int>(digits.size()) - 3 - 1;
  constexpr std::size_t kSignificant = 15;
  // Half away from zero: a 5 in the 16th digit rounds up whatever follows.
  const bool roundUp = digits[kSignificant] >= '5';
  digits.resize(kSignificant);
  if (roundUp) {
    std::size_t k = kSignificant;
    while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
    if (k == 0) {
      digits[0] = '1';
      ++exponent;
    } else {
      ++digits[k - 1];
    }
  }
  std::string text;
  if (negative) text += '-';
  text += digits[0];
  text += separator;
  text.append(digits, 1);
  text += "E+";
  text += WholeToStr(exponent);
  return text;
}

constexpr std::array<std::uint64_t, 16> kPowersOfTen = [] {
  std::array<std::uint64_t, 16> p{};
  std::uint64_t v = 1;
  for (auto& x : p) {
    x = v;
    v *= 10;
  }
  return p;
}();

}  // namespace

std::string FloatToFixedStr(double value, int digits, std::string_view separator) {
  if (digits < 0 || digits > 15) throw std::invalid_argument("FloatToFixedStr: digits out of range");
  separator = SeparatorOrPoint(separator);
  if (separator.size() > kMaxSeparatorBytes) throw std::invalid_argument("FloatToFixedStr: separator too long");
  if (std::isnan(value)) return "NAN";
  const bool negative = std::signbit(value);
  if (std::isinf(value)) return negative ? "-INF" : "INF";
  const double magnitude = std::fabs(value);
  constexpr double kFixedLimit = 1e15;  // from here the integer part needs 16 digits
  if (magnitude >= kFixedLimit) return Scientific(negative, magnitude, separator);

  // magnitude = significand * 2^-shift exactly, with shift >= 3 below 10^15.
  const Binary b = Decompose(magnitude);
  const int shift = -b.exponent;
  const std::uint64_t integerPart = shift < 64 ? b.significand >> shift : 0;
  // 15 significant digits at most: a value of k integer digits keeps at most
  // 15 - k decimals. A value below 1 keeps them all (digits <= 15). Should
  // the rounding carry into one more integer digit, the result is a power of
  // ten, whose text is the same with one decimal less.
  const int decimals = integerPart == 0 ? digits : std::min(digits, 15 - DecimalDigits(integerPart));

  // Round significand * 10^decimals / 2^shift half away from zero, exactly:
  // the product stays below 2^53 * 10^15 < 2^103, and the result, with at
  // most 15 significant digits, at or below 10^15.
  const std::uint64_t power = kPowersOfTen[static_cast<std::size_t>(decimals)];
  const UInt128 scaled = static_cast<UInt128>(b.significand) * power;
  std::uint64_t rounded = 0;
  if (shift < 128) {
    const UInt128 whole = scaled >> shift;
    const UInt128 remainder = scaled - (whole << shift);
    const UInt128 half = static_cast<UInt128>(1) << (shift - 1);
    rounded = static_cast<std::uint64_t>(whole) + (remainder >= half ? 1 : 0);
  }
  const std::uint64_t roundedInteger = rounded / power;
  const std::uint64_t roundedFraction = rounded % power;
  if (roundedInteger >= kPowersOfTen[15]) return Scientific(negative, magnitude, separator);

  // Sign, 15 integer digits, the separator, 15 decimals.
  std::array<char, 32 + kMaxSeparatorBytes> buf{};
  char* out = buf.data();
  if (negative && rounded != 0) *out++ = '-';
  out = std::to_chars(out, buf.data() + buf.size(), roundedInteger).ptr;
  if (digits > 0) {
    out = std::copy(separator.begin(), separator.end(), out);
    out = WriteDigits(out, roundedFraction, decimals);
    out = std::fill_n(out, digits - decimals, '0');
  }
  return {buf.data(), out};
}

std::string CountToStr(std::int32_t count) { return WholeToStr(count); }

std::string WholeToStr(std::int64_t number) {
  Buffer buf{};
  const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), number).ptr;
  return {buf.data(), end};
}

namespace {

// The text with `one` and `other` swapped wherever either stands: a text
// moves between a user's separator and the point so, and a point the user
// typed (which does not read under their separator) becomes their separator
// on the way, so that it still does not read on the other side.
std::string Swapped(std::string_view text, std::string_view one, std::string_view other) {
  std::string written;
  written.reserve(text.size() + one.size() + other.size());
  while (!text.empty()) {
    if (one != other && text.starts_with(one)) {
      written += other;
      text.remove_prefix(one.size());
    } else if (one != other && text.starts_with(other)) {
      written += one;
      text.remove_prefix(other.size());
    } else {
      written += text.front();
      text.remove_prefix(1);
    }
  }
  return written;
}

}  // namespace

std::string WithSeparator(std::string_view text, std::string_view separator) {
  return Swapped(text, ".", SeparatorOrPoint(separator));
}

std::string WithPoint(std::string_view text, std::string_view separator) {
  return Swapped(text, SeparatorOrPoint(separator), ".");
}

}  // namespace orbisk
