#include "orbisk/numtext.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <clocale>
#include <stdexcept>

#include "extended.h"

namespace orbisk {
namespace {

using detail::Extended;

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// 10^0 .. 10^27: all exact in the extended format (5^27 < 2^64).
constexpr std::array<Extended, 28> kExactPowersOfTen = [] {
  std::array<Extended, 28> p{};
  Extended v = 1;
  for (auto& x : p) {
    x = v;
    v = detail::Mul(v, 10);
  }
  return p;
}();

constexpr std::array<std::uint64_t, 16> kPowersOfTen = [] {
  std::array<std::uint64_t, 16> p{};
  std::uint64_t v = 1;
  for (auto& x : p) {
    x = v;
    v *= 10;
  }
  return p;
}();

// The mantissa as read: its digit runs without the separator, and, while it
// has at most 19 significant digits, their value and the power of ten that
// scales it (one step down for each fraction digit).
struct Mantissa {
  std::string_view integerDigits;
  std::string_view fractionDigits;
  std::uint64_t significand = 0;
  int significantDigits = 0;
  std::int64_t scale = 0;

  [[nodiscard]] bool Fits() const noexcept { return significantDigits <= 19; }

  // Reads a run of digits at `i`; leading zeros are not significant.
  std::string_view ReadRun(std::string_view text, std::size_t& i, bool fraction) noexcept {
    const std::size_t begin = i;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      if (fraction) --scale;
      if (significand == 0 && text[i] == '0') continue;
      if (++significantDigits <= 19) significand = significand * 10 + static_cast<std::uint64_t>(text[i] - '0');
    }
    return text.substr(begin, i - begin);
  }
};

// Any text to the nearest extended value. Returns infinity past the extended
// range.
Extended SlowToExtended(bool negative, const Mantissa& m, std::int64_t exponent) {
#ifdef ORBISK_PORTABLE_EXTENDED
  // Exact integer arithmetic: the C library's long double is not the
  // extended format here.
  return detail::FromParts(
      detail::DecimalToExtended(negative, m.integerDigits, m.fractionDigits, exponent));
#else
  // The C library's correctly rounding reader, in the "C" locale.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  std::string text;
  text.reserve(m.integerDigits.size() + m.fractionDigits.size() + 24);
  text += negative ? '-' : '+';
  text += m.integerDigits;
  text += m.fractionDigits;
  text += 'e';
  std::array<char, 24> buf{};
  const auto exp = exponent - static_cast<std::int64_t>(m.fractionDigits.size());
  const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), exp).ptr;
  text.append(buf.data(), end);
  return strtold_l(text.c_str(), nullptr, cLocale);
#endif
}

// The mantissa and exponent to the nearest extended value. When the
// significant digits fit 64 bits and the power of ten is exact, one extended
// multiplication or division rounds correctly; anything else goes the slow way.
Extended ToExtended(bool negative, const Mantissa& m, std::int64_t exponent) {
  const std::int64_t scale = m.scale + exponent;
  if (!m.Fits() || (m.significand != 0 && (scale > 27 || scale < -27)))
    return SlowToExtended(negative, m, exponent);
  Extended value(m.significand);
  if (m.significand != 0 && scale > 0)
    value = detail::Mul(value, kExactPowersOfTen[static_cast<std::size_t>(scale)]);
  if (m.significand != 0 && scale < 0)
    value = detail::Div(value, kExactPowersOfTen[static_cast<std::size_t>(-scale)]);
  return negative ? -value : value;
}

}  // namespace

NumberReading ReadNumberOrWhyNot(std::string_view text, std::string_view separator) noexcept {
  constexpr NumberReading kNotANumber{Reading::NotANumber, 0};
  constexpr NumberReading kOutOfRange{Reading::OutOfRange, 0};
  if (separator.empty()) separator = ".";
  std::size_t i = 0;
  const std::size_t n = text.size();
  const auto skipSpaces = [&] {
    while (i < n && text[i] == ' ') ++i;
  };

  skipSpaces();
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  Mantissa mantissa;
  mantissa.integerDigits = mantissa.ReadRun(text, i, false);
  const bool hasSeparator =
      n - i >= separator.size() && text[i] == separator[0] &&
      (separator.size() == 1 || text.substr(i, separator.size()) == separator);
  if (hasSeparator) {
    i += separator.size();
    mantissa.fractionDigits = mantissa.ReadRun(text, i, true);
  }
  if (mantissa.integerDigits.empty() && !hasSeparator) return kNotANumber;

  std::int64_t exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exponentNegative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
    // A digit that comes once the exponent has reached 500 is left over.
    while (i < n && IsDigit(text[i]) && exponent < 500) exponent = exponent * 10 + (text[i++] - '0');
    if (exponentNegative) exponent = -exponent;
  }
  skipSpaces();
  if (i != n) return kNotANumber;

  try {
    const detail::ExtendedScope scope;
    const Extended extended = ToExtended(negative, mantissa, exponent);
    if (detail::IsInf(extended)) return kOutOfRange;
    const double value = detail::ToDouble(extended);
    if (std::isinf(value)) return kOutOfRange;
    return {Reading::Number, value};
  } catch (...) {  // only the slow path's allocation can throw
    return kNotANumber;
  }
}

std::optional<double> ReadNumber(std::string_view text, std::string_view separator) noexcept {
  const NumberReading r = ReadNumberOrWhyNot(text, separator);
  if (r.reading != Reading::Number) return std::nullopt;
  return r.value;
}

double StrToFloatWithFallback(std::string_view text, double fallback,
                              std::string_view separator) noexcept {
  return ReadNumber(text, separator).value_or(fallback);
}

namespace {

using Buffer = std::array<char, 32>;
__extension__ using UInt128 = unsigned __int128;

// Appends `value` as exactly `width` digits, with leading zeros.
char* WriteDigits(char* out, std::uint64_t value, int width) {
  for (int k = width - 1; k >= 0; --k) {
    out[k] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return out + width;
}

// Scientific text for magnitudes of 2^49 and more, whose exact decimal
// expansion fixed notation with 3 decimals gives (their binary fraction has
// at most 3 bits). to_chars writes "." whatever the C library's locale.
std::string Scientific(bool negative, double magnitude, std::string_view separator) {
  std::array<char, 400> exact{};
  const char* end =
      std::to_chars(exact.data(), exact.data() + exact.size(), magnitude, std::chars_format::fixed, 3).ptr;
  const auto len = static_cast<int>(end - exact.data());
  std::string digits(exact.data(), static_cast<std::size_t>(len) - 4);  // integer digits
  digits += std::string_view(exact.data() + len - 3, 3);
  int exponent = len - 4 - 1;
  constexpr std::size_t kSignificant = 15;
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
  text += std::to_string(exponent);
  return text;
}

}  // namespace

std::string FloatToFixedStr(double value, int digits, std::string_view separator) {
  if (digits < 0 || digits > 15) throw std::invalid_argument("FloatToFixedStr: digits out of range");
  if (separator.empty()) separator = ".";
  if (separator.size() > 4) throw std::invalid_argument("FloatToFixedStr: separator is not one character");
  if (std::isnan(value)) return "NAN";
  const bool negative = std::signbit(value);
  if (std::isinf(value)) return negative ? "-INF" : "INF";
  const double magnitude = std::fabs(value);
  constexpr double kFixedLimit = 1e15;  // from here the integer part needs 16 digits
  if (magnitude >= kFixedLimit) return Scientific(negative, magnitude, separator);

  // magnitude = significand * 2^-shift exactly, with shift > 0 below 2^52.
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased = static_cast<int>(bits >> 52);
  std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
  int shift = 1074;
  if (biased != 0) {
    significand |= std::uint64_t{1} << 52;
    shift = 1075 - biased;
  }
  // 15 significant digits at most: fewer decimals for 13 to 15 integer digits.
  int decimals = digits;
  if (magnitude >= 1e12) decimals = std::min(digits, magnitude >= 1e14 ? 0 : magnitude >= 1e13 ? 1 : 2);

  // Round significand * 10^decimals / 2^shift half away from zero, exactly.
  const UInt128 scaled =
      static_cast<UInt128>(significand) * kPowersOfTen[static_cast<std::size_t>(decimals)];
  std::uint64_t rounded = 0;
  if (shift < 128) {
    const auto whole = scaled >> shift;
    const auto remainder = scaled - (whole << shift);
    const auto half = static_cast<UInt128>(1) << (shift - 1);
    rounded = static_cast<std::uint64_t>(whole) + (remainder >= half ? 1 : 0);
  }
  const std::uint64_t integerPart = rounded / kPowersOfTen[static_cast<std::size_t>(decimals)];
  if (integerPart >= 1'000'000'000'000'000) return Scientific(negative, magnitude, separator);

  // Sign, 16 integer digits, the separator (one UTF-8 character), 15 decimals.
  std::array<char, 40> buf{};
  char* out = buf.data();
  if (negative && rounded != 0) *out++ = '-';
  out = std::to_chars(out, buf.data() + buf.size(), integerPart).ptr;
  if (digits > 0) {
    out = std::copy(separator.begin(), separator.end(), out);
    out = WriteDigits(out, rounded % kPowersOfTen[static_cast<std::size_t>(decimals)], decimals);
    out = std::fill_n(out, digits - decimals, '0');
  }
  return {buf.data(), out};
}

std::string CountToStr(std::int32_t count) {
  Buffer buf{};
  const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), count).ptr;
  return {buf.data(), end};
}

}  // namespace orbisk
