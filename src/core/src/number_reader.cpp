// The reader of number texts (numtext.h).
#include "numtext.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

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
#if defined(ORBISK_PORTABLE_EXTENDED) || !defined(ORBISK_HAVE_STRTOLD_L)
  // Exact integer arithmetic: the C library's long double is not the
  // extended format here, or it has no reader that ignores its locale.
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
  separator = SeparatorOrPoint(separator);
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

}  // namespace orbisk
