// The window's calculation: from the three input texts (wheel diameter D_w,
// teeth T, nominal work diameter D_n) to the two output texts (crest count N
// and perfect work diameter D_p).
//
//   pitch          p   = (D_w x pi) / T
//   crest count    N   = floor((D_n x pi) / p)
//   perfect dia.   D_p = (N x p) x (1/pi)
//
// Every product and quotient is formed in the 80-bit extended format and
// rounded to double at fixed points (see recalc.cpp); the order matters,
// because it decides whether a nominal diameter that is already perfect
// lands on N or just below it. Faults of the arithmetic are detected from
// the operands and results, never by hardware traps, and end the request
// at the step where they arise.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orbisk/request.h"

namespace orbisk {

struct RecalcTexts {
  std::string_view wheelDiameter{};
  std::string_view teeth{};
  std::string_view workDiameter{};
};

/// The two output texts, each present once written. The count is written
/// before the perfect diameter is computed, so a fault of that last step
/// leaves a count and no diameter: the window shows the new count beside
/// the old diameter. A fault ends the request as Outcome::Fault with the
/// error box's text ("Floating point division by zero.").
struct RecalcAnswer : Answer {
  std::optional<std::string> count;
  std::optional<std::string> perfectDiameter;
};

/// The whole recalculation. Read leniently (the window), a text that does
/// not read stands for its box's fallback (19.1, 56, 10); read strictly
/// (orbisk-calc), it is refused with a message that names it ("wheel
/// diameter: \"x\" is not a number", with a hint where it reads with the
/// other decimal separator, or "is out of range").
[[nodiscard]] RecalcAnswer Recalculate(const RecalcTexts& texts, const Options& options);

/// A start text of a form, written there with "." ("19.05"), as the user
/// types it under options.separator, so that it reads as the same value.
[[nodiscard]] std::string StartText(std::string_view text, const Options& options);

/// The reverse of StartText: a text the user typed under
/// options.separator, written with "." as its decimal separator ("0,8" is
/// "0.8"). A shared link carries its texts so, and StartText writes them
/// back under the reader's separator: the same values in any language.
[[nodiscard]] std::string CanonicalText(std::string_view text, const Options& options);

}  // namespace orbisk
