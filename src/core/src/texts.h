// Small texts shared by the requests: a user's text trimmed, a message in
// the form its audience shows it, a signed difference, a count of crests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orbisk/request.h"

namespace orbisk::detail {

/// The text without the spaces at its end, or at either end.
[[nodiscard]] std::string_view TrimmedAtEnd(std::string_view text) noexcept;
[[nodiscard]] std::string_view Trimmed(std::string_view text) noexcept;

/// A message as a sentence of its own: a capital first letter and the
/// error box's full stop, added where its last character sorts after ".".
[[nodiscard]] std::string Sentence(std::string_view message);

/// A message or note as `audience` shows it: on the command line as it is,
/// in the window and on the page as a sentence.
[[nodiscard]] std::string Shown(std::string_view message, Audience audience);

/// True for a number's text whose digits are all zero ("0.000", "-0.0").
[[nodiscard]] bool IsZeroText(std::string_view number) noexcept;

/// A difference with its sign where its digits are not all zero ("+0.010",
/// "-0.238", "0.000").
[[nodiscard]] std::string Signed(double value, int decimals, std::string_view separator);

/// "1 crest", "48 crests".
[[nodiscard]] std::string Crests(std::int32_t count);

}  // namespace orbisk::detail
