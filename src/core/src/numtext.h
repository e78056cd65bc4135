// Number texts: the bridge between the texts of the boxes and the doubles of
// the calculation; the reader in number_reader.cpp, the writer in
// number_writer.cpp.
//
// A text reads by this grammar, with the regional decimal separator:
//   spaces* [+|-] mantissa [(E|e) [+|-] digits*] spaces* end
// where the mantissa is digits, optionally followed by the separator and more
// digits, and holds at least one digit or the separator. Only the space
// character is skipped (not tabs); exponent digits are read only while the
// exponent read so far is below 500. The value is rounded twice: first to the
// nearest 80-bit extended value, then that to double. A value beyond the
// double range does not read; one too small for a double reads as 0 or a
// denormal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbisk {

/// The decimal separator a text is read or written with: the user's, "."
/// where none is given.
[[nodiscard]] constexpr std::string_view SeparatorOrPoint(std::string_view separator) noexcept {
  return separator.empty() ? std::string_view(".") : separator;
}

/// How a text reads: a number, no number by the grammar, or a number by the
/// grammar whose value lies past the double range.
enum class Reading { Number, NotANumber, OutOfRange };

struct NumberReading {
  Reading reading = Reading::NotANumber;
  double value = 0;  // set for Reading::Number
};

/// The text read, telling a text that breaks the grammar from one whose
/// value a double cannot hold. `separator` as for ReadNumber.
[[nodiscard]] NumberReading ReadNumberOrWhyNot(std::string_view text,
                                               std::string_view separator) noexcept;

/// The text's value, or nothing when the text does not read.
/// `separator` is the decimal separator in UTF-8, usually one character
/// (Windows allows up to three); an empty one stands for ".".
[[nodiscard]] std::optional<double> ReadNumber(std::string_view text,
                                               std::string_view separator) noexcept;

/// The text's value, or `fallback` when the text does not read. Never fails.
[[nodiscard]] double StrToFloatWithFallback(std::string_view text, double fallback,
                                            std::string_view separator) noexcept;

/// Fixed-point text of `value` with `digits` decimals (0 to 15): a "-" for a
/// negative value, at least one integer digit, then the separator and the
/// decimals; no grouping. Rounded once, half away from zero by the exact
/// binary value, to `digits` decimals or to 15 significant digits, whichever
/// keeps fewer. `separator` is up to three characters in UTF-8 (12 bytes).
/// When the integer part would need more than 15 digits the
/// text is scientific: 15 significant digits, "E+" and the exponent
/// ("1.23456789012346E+17"). A value that rounds to zero carries no sign.
/// Infinities and NaN, which the calculation never passes, give "INF",
/// "-INF" and "NAN". Throws std::invalid_argument for `digits` out of range
/// or a separator longer than 12 bytes.
[[nodiscard]] std::string FloatToFixedStr(double value, int digits, std::string_view separator);

/// A number text written with "." as its decimal point (a start text of a
/// form, "19.05"; a shared link's text) as the user would type it: the
/// point replaced by `separator` (an empty one stands for "."), so that it
/// reads back as the same value under that separator. The separator's own
/// characters, where the text holds them, become the point: a text that
/// did not read where it was written ("0,5" under ".") still does not.
[[nodiscard]] std::string WithSeparator(std::string_view text, std::string_view separator);

/// The reverse: a text typed under `separator` with each of its separators
/// replaced by "." and each "." by the separator ("0.5" under "," does not
/// read, and "0,5" does not read under "." either); an empty separator or
/// "." leaves it as it is.
[[nodiscard]] std::string WithPoint(std::string_view text, std::string_view separator);

/// Decimal text of a crest count: "-" for a negative count, no grouping.
[[nodiscard]] std::string CountToStr(std::int32_t count);

/// Decimal text of a whole number, as CountToStr (without the C library's
/// printf, which the page's program leaves out).
[[nodiscard]] std::string WholeToStr(std::int64_t number);

}  // namespace orbisk
