// The shape of every request of the core. A front-end asks each of its
// questions the same way:
//
//   XAnswer Request(const XTexts& texts, const Options& options);
//
// `texts` are the user's texts of that question (what to compute), as typed;
// `options` say how to read and print them: the user's decimal separator,
// the decimals, who shows the answer, how strictly its texts read and in
// which language. The
// answer is an Answer (how the request ended, why, what else to say) and the
// request's own fields, every text of it ready to show: the front-end only
// lays them out. A request that cannot fail (the words of a setup, the
// standard markings) returns its texts alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbisk {

/// How a request ended; a program's exit status follows from it.
enum class Outcome : std::uint8_t {
  Answered,  // as asked (notes may say more)
  Refused,   // a text that does not read, a value no wheel or work has
  Misused,   // inputs that do not go together, such as a helix on a DP wheel
  Fault,     // a floating-point fault, or a count past the 32-bit range
};

/// Who shows the messages, and so how they are written.
enum class Audience : std::uint8_t {
  Window,       // the window's error box: "Floating point division by zero."
  Page,         // the page: sentences with a capital and a full stop; boxes named in words ("a tilt")
  CommandLine,  // orbisk-calc: the texts after "orbisk-calc: ", options named as typed ("--tilt")
};

/// How the texts of the window's form read (Recalculate); every other
/// request reads strictly.
enum class Strictness : std::uint8_t {
  Strict,   // a text that does not read is refused with a message that names it
  Lenient,  // the window's: a text that does not read stands for its box's fallback
};

/// How to read the texts of a request and write its answer.
struct Options {
  /// The user's decimal separator in UTF-8, up to three characters; empty
  /// stands for ".".
  std::string_view separator{};
  /// The decimals of the diameters, lengths and differences written, as
  /// the user gave them ("0" to "6"); none: the request's own (3; 4 for
  /// IdentifyWheel).
  std::optional<std::string_view> decimals{};
  Audience audience = Audience::Page;
  Strictness reading = Strictness::Strict;
  /// The language of the answer's texts: a BCP 47 or POSIX tag ("de",
  /// "de-AT", "de_DE.UTF-8"), spoken by the catalog it names (orbisk/
  /// catalog.h); English where none matches, and always for Recalculate's
  /// window texts.
  std::string_view language{};
};

/// The input of a request that a message is about: where a front-end
/// marks the box that holds it. None: the inputs together, or none.
enum class Input : std::uint8_t {
  None,
  WheelValue,    // the wheel diameter, circular pitch, TPI or DP
  Teeth,         // the wheel's teeth
  Angle,         // the pattern's angle or the helix
  Tilt,
  Unit,          // the work's unit
  Work,          // the work diameter, the blank or the nominal diameter
  Tolerance,
  Growth,
  From,          // a range's start
  To,            // and end
  Decimals,
  Measured,      // an unmarked wheel's measured diameter
  Counted,       // and its counted teeth
  Lie,           // and whether its teeth lie straight or at 30 degrees
};

/// What every answer holds before its own fields.
struct Answer {
  Outcome outcome = Outcome::Answered;
  std::string message;             // why, when not answered
  std::vector<std::string> notes;  // said beside an answer
  Input about = Input::None;       // what the message is about
};

/// A user's text as it can safely go into a message: in double quotes,
/// control bytes escaped, a long one cut after kQuotedLength bytes (on a
/// UTF-8 character boundary) and followed by "...".
inline constexpr std::size_t kQuotedLength = 48;
[[nodiscard]] std::string Quoted(std::string_view text);

}  // namespace orbisk
