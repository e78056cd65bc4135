// The fields of a request as the user typed them: read strictly, with a
// message that names the field and quotes the text when one does not read
// (thrown as a RequestError, Outcome::Refused).
#pragma once

#include <optional>
#include <string_view>

#include "errors.h"
#include "messages.h"
#include "wheel.h"

namespace orbisk::detail {

enum class UnitSuffix : bool { Refused, Allowed };

struct Length {
  double value = 0;
  LengthUnit unit = LengthUnit::Unnamed;  // the suffix's, when one was allowed and given
};

/// A number by the number grammar of numtext.h.
[[nodiscard]] double ReadPlain(Field name, std::string_view text, std::string_view separator);

/// A plain number (a count, an angle): the number grammar of numtext.h; a
/// unit after it is refused, `what` saying what the field is ("a count").
[[nodiscard]] double ReadCount(Field name, std::string_view text, std::string_view separator, Plain what = kCount);

/// A length: a number, or an inch fraction or mixed number ("3/8", "1-1/4",
/// "1 1/4") whose exact value is rounded once; with UnitSuffix::Allowed
/// followed by "mm" or "in".
[[nodiscard]] Length ReadLength(Field name, std::string_view text, std::string_view separator,
                                UnitSuffix suffix = UnitSuffix::Refused);

/// Whether a text is a number or a length by the grammar of ReadLength
/// under `separator` (with a unit of its own or not), whatever its value:
/// a text whose decimal separator is `separator`'s where it has one.
[[nodiscard]] bool IsNumberText(std::string_view text, std::string_view separator);

/// The unit a length's text ends in ("mm", "in" or the inch mark '"'), as
/// ReadLength takes it; Unnamed where it has none of its own.
[[nodiscard]] LengthUnit OwnUnit(std::string_view text);

/// A length of the work (a work diameter, a range's end, a tolerance, a
/// growth): as ReadLength, with its own unit where it has one ("0.75in",
/// "3/4\"", "19.05mm"), carried to the work's by the exact inch (rounded
/// once to extended, then to double) where the two differ; on work of no
/// named unit a length's own unit is taken as the work's.
[[nodiscard]] double ReadWorkLength(Field name, std::string_view text, std::string_view separator, LengthUnit work);

/// The decimals of the numbers written where none are asked for.
inline constexpr int kDefaultDecimals = 3;

/// The count of decimals, 0 to 6; none given stands for `otherwise`.
[[nodiscard]] int ReadDecimals(std::optional<std::string_view> text, int otherwise = kDefaultDecimals);

/// The work's unit: "in" or "mm"; none given is unnamed.
[[nodiscard]] LengthUnit ReadUnit(std::optional<std::string_view> text);

}  // namespace orbisk::detail
