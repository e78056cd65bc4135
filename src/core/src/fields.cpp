/*
 * Turns the texts a user typed into doubles, units and a count of decimals, and throws a
 * RequestError for a text that does not read. A length passes through TakeUnit, which cuts the
 * suffix off, then ReadFraction, and goes on to ReadNumberField only when it has no fraction's
 * form. The helpers that take a string_view by reference consume what they recognise, so the order
 * of the calls matters. No state is kept between calls.
 */
#include "fields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "extended.h"
#include "inch.h"
#include "numtext.h"
#include "texts.h"

namespace orbisk::detail {
namespace {

// Compares the char itself, so the locale has no say and a negative char is simply no digit.
constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// As it never returns, the switch cases and function ends that call it need no break or return
// after it.
[[noreturn]] void Refuse(const std::string& message, Input about = Input::None) {
  throw RequestError(Outcome::Refused, message, about);
}

// The digits at the front of `text`, taken off it.
std::string_view TakeDigits(std::string_view& text) {
  // Only the view's start moves: the digits returned still point into the caller's characters.
  // Without a digit in front the result is empty and `text` stays as it was.
  const auto end = std::find_if_not(text.begin(), text.end(), IsDigit);
  const std::string_view digits = text.substr(0, static_cast<std::size_t>(end - text.begin()));
  text.remove_prefix(digits.size());
  return digits;
}

// Digits as a whole number below 2^53, where a double holds every integer.
std::optional<std::uint64_t> SmallWhole(std::string_view digits) {
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 53;
  std::uint64_t value = 0;
  for (const char c : digits) {
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Tested after each digit, so the value multiplied next is below 2^53 and ten times it plus 9
    // stays below 2^57: no length of input can overflow. No digits at all give 0, which
    // ReadFraction needs for a missing whole part.
    if (value >= kLimit) return std::nullopt;
  }
  return value;
}

// NotOne leaves the text to the number grammar; ZeroDenominator and TooLarge have a fraction's
// form but no usable value, so ReadLength refuses them at once.
enum class Fraction : std::uint8_t { NotOne, Value, ZeroDenominator, TooLarge };

// [sign] [whole ("-" | " "+)] numerator "/" denominator, all whole numbers:
// the value (whole x denominator + numerator) / denominator with both terms
// below 2^53, so that the one division of doubles rounds it once.
Fraction ReadFraction(std::string_view text, double& value) {
  text = Trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::string_view first = TakeDigits(text);
  std::string_view whole;
  // The first digits are the whole part only if a '-' or a space follows them. "1-1/4" gives whole
  // 1, numerator 1 and denominator 4, so 5 / 4 = 1.25; "3/8" skips this and has no whole part.
  if (!first.empty() && !text.empty() && (text.front() == '-' || text.front() == ' ')) {
    whole = first;
    // One '-' or a run of spaces, not a mix: in "1 - 1/4" the '-' is left where the numerator
    // should start, and the text is NotOne.
    text.remove_prefix(text.front() == '-' ? 1 : text.find_first_not_of(' '));
    first = TakeDigits(text);
  }
  if (first.empty() || text.empty() || text.front() != '/') return Fraction::NotOne;
  text.remove_prefix(1);
  const std::string_view denominatorDigits = TakeDigits(text);
  if (denominatorDigits.empty() || !text.empty()) return Fraction::NotOne;
  const auto numerator = SmallWhole(first);
  const auto denominator = SmallWhole(denominatorDigits);
  const auto wholePart = SmallWhole(whole);
  if (!numerator || !denominator || !wholePart) return Fraction::TooLarge;
  if (*denominator == 0) return Fraction::ZeroDenominator;
  // whole x denominator + numerator, still below 2^53.
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 53;
  // Dividing the room left under the limit avoids forming a product that could overflow. The
  // numerator is already below 2^53, so the subtraction cannot wrap, and a whole part of 0 is
  // skipped since it would be the divisor.
  if (*wholePart != 0 && *denominator > (kLimit - 1 - *numerator) / *wholePart) return Fraction::TooLarge;
  const std::uint64_t top = *wholePart * *denominator + *numerator;
  value = static_cast<double>(top) / static_cast<double>(*denominator);
  // The sign covers the whole mixed number: "-1-1/4" is -1.25, not -0.75.
  if (negative) value = -value;
  return Fraction::Value;
}

// The unit at the end of a length, taken off it: "mm", "in" or the inch
// mark '"'.
LengthUnit TakeUnit(std::string_view& text) {
  // `text` is changed only when a unit is found, and may then still end in the space that stood
  // before it.
  const std::string_view trimmed = Trimmed(text);
  // Something must stand before the mark, so a lone '"' is no unit; the suffixes below ask the
  // same.
  if (trimmed.size() > 1 && trimmed.ends_with('"')) {
    text = trimmed.substr(0, trimmed.size() - 1);
    return LengthUnit::Inch;
  }
  for (const auto& [suffix, unit] : {std::pair{std::string_view("mm"), LengthUnit::Millimetre},
                                     std::pair{std::string_view("in"), LengthUnit::Inch}}) {
    if (trimmed.size() > suffix.size() && trimmed.ends_with(suffix)) {
      text = trimmed.substr(0, trimmed.size() - suffix.size());
      return unit;
    }
  }
  return LengthUnit::Unnamed;
}

// `shown` is what the messages quote and `text` is what gets read; ReadLength passes the text with
// its unit as the first and without it as the second.
double ReadNumberField(Field name, std::string_view shown, std::string_view text,
                       std::string_view separator) {
  separator = SeparatorOrPoint(separator);
  const NumberReading r = ReadNumberOrWhyNot(text, separator);
  if (r.reading == Reading::Number) return r.value;
  if (r.reading == Reading::OutOfRange) Refuse(Refusal(name, shown, Refused::OutOfRange));
  // A text that reads with the other of point and comma gets a message naming the separator in
  // force, which tells the user more than "not a number".
  for (const std::string_view other : {".", ","}) {
    if (other != separator && ReadNumber(text, other)) Refuse(NotANumberHere(name, shown, separator));
  }
  Refuse(Refusal(name, shown, Refused::NotANumber));
}

}  // namespace

double ReadPlain(Field name, std::string_view text, std::string_view separator) {
  return ReadNumberField(name, text, text, separator);
}

double ReadCount(Field name, std::string_view text, std::string_view separator, Plain what) {
  std::string_view number = text;
  // The message about units is kept for a real number with a unit, such as "12mm"; otherwise the
  // full text is read below and refused for what it is.
  if (TakeUnit(number) != LengthUnit::Unnamed && ReadNumber(number, separator)) {
    Refuse(TakesNoUnit(name, text, what));
  }
  return ReadNumberField(name, text, text, separator);
}

// `text` is this function's own copy of the view, so what TakeUnit cuts off is not lost to the
// caller.
LengthUnit OwnUnit(std::string_view text) { return TakeUnit(text); }

bool IsNumberText(std::string_view text, std::string_view separator) {
  std::string_view number = text;
  static_cast<void>(TakeUnit(number));
  double fraction = 0;
  // Only the form counts: "1/0" is true here although ReadLength refuses it, and so is a number
  // out of range.
  if (ReadFraction(number, fraction) != Fraction::NotOne) return true;
  return ReadNumberOrWhyNot(number, SeparatorOrPoint(separator)).reading != Reading::NotANumber;
}

Length ReadLength(Field name, std::string_view text, std::string_view separator, UnitSuffix suffix) {
  Length length;
  std::string_view number = text;
  // Must come before ReadFraction, which allows nothing after the denominator: "3/8in" with its
  // unit still on would be NotOne.
  length.unit = TakeUnit(number);
  double fraction = 0;
  switch (ReadFraction(number, fraction)) {
    case Fraction::Value: length.value = fraction; break;
    case Fraction::ZeroDenominator: Refuse(Refusal(name, text, Refused::DividesByZero));
    case Fraction::TooLarge: Refuse(Refusal(name, text, Refused::FractionTooLarge));
    case Fraction::NotOne: length.value = ReadNumberField(name, text, number, separator); break;
  }
  // Tested after the value, so a text that has no readable value is refused for that first, even
  // where no unit is allowed.
  if (length.unit != LengthUnit::Unnamed && suffix == UnitSuffix::Refused) {
    Refuse(Refusal(name, text, Refused::NoUnitOfItsOwn));
  }
  return length;
}

double ReadWorkLength(Field name, std::string_view text, std::string_view separator, LengthUnit work) {
  const Length length = ReadLength(name, text, separator, UnitSuffix::Allowed);
  if (length.unit == LengthUnit::Unnamed || work == LengthUnit::Unnamed || length.unit == work) return length.value;
  const ExtendedScope scope;
  const double carried = ToDouble(length.unit == LengthUnit::Inch ? TimesMillimetresPerInch(length.value)
                                                                  : OverMillimetresPerInch(length.value));
  if (std::isinf(carried)) Refuse(Refusal(name, text, Refused::OutOfRange));
  return carried;
}

int ReadDecimals(std::optional<std::string_view> given, int otherwise) {
  if (!given) return otherwise;
  const std::string_view text = *given;
  const bool digits = std::all_of(text.begin(), text.end(), IsDigit);
  const std::size_t significant = text.find_first_not_of('0');
  // Leading zeros are skipped and at most one digit from 1 to 6 may remain: "003" gives 3 and
  // "000" gives 0, while "10" and "7" are refused.
  if (!digits || (significant != std::string_view::npos && (text.size() - significant > 1 || text[significant] > '6'))) {
    Refuse(NotDecimals(text), Input::Decimals);
  }
  return significant == std::string_view::npos ? 0 : text[significant] - '0';
}

// The match is exact: capitals, spaces round the text and the inch mark are refused here, though
// TakeUnit accepts the mark after a length.
LengthUnit ReadUnit(std::optional<std::string_view> given) {
  if (!given) return LengthUnit::Unnamed;
  const std::string_view text = *given;
  if (text == "in") return LengthUnit::Inch;
  if (text == "mm") return LengthUnit::Millimetre;
  Refuse(NotAUnit(text), Input::Unit);
}

}  // namespace orbisk::detail
