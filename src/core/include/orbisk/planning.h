// Planning requests: the tracking diameters round a nominal diameter or
// within a range, for a wheel in any of its forms, from the texts a user
// typed to the texts a front-end shows. Every front-end (orbisk-calc, the
// page) reads its arguments or boxes into a PlanTexts and lays out the rows
// that come back; the reading, the arithmetic, the texts of the numbers and
// every message are made here, once.
//
// Reading is strict: a text that does not read is refused with a message
// that names it ("pitch: \"0,8\" is not a number; the decimal separator here
// is '.'"), never replaced by a fallback. Lengths (diameters, a circular
// pitch, the growth) also read as inch fractions and mixed numbers ("1/2",
// "1-1/4", "1 1/4"), the fraction's exact value rounded once to double; a
// circular pitch may carry its own unit ("2mm", "0.05in"). Counts (teeth,
// TPI, DP) and angles read as plain numbers.
//
// A row's blank diameter is its tracking diameter less the growth, where
// the growth is below the tracking diameter; a row where it is not has no
// blank (an empty text) and the answer says so in a note, the same for
// every row of a table and of the rows round a nominal diameter. A request
// in which no row would have a blank is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbisk/wheel.h"

namespace orbisk {

/// How a request ended; a program's exit status follows from it.
enum class Outcome : std::uint8_t {
  Answered,  // the rows as asked (notes may say more)
  Refused,   // a text that does not read, a value no wheel or work has
  Misused,   // inputs that do not go together, such as a helix on a DP wheel
  Fault,     // a floating-point fault, or a count past the 32-bit range
};

/// The wheel as the user gives it, in texts.
struct WheelTexts {
  WheelForm form = WheelForm::DiameterAndTeeth;
  std::string_view value;  // wheel diameter, circular pitch ("0.8", "2mm"), TPI or DP
  std::string_view teeth;  // the diameter-and-teeth form only
  std::optional<std::string_view> helix;  // counts for circular pitch and TPI only
  std::optional<std::string_view> tilt;
};

/// Who shows the messages: orbisk-calc names its options ("--tilt"), the
/// page its boxes in words ("a tilt").
enum class Audience : std::uint8_t { Page, CommandLine };

/// What every planning request reads besides its diameters.
struct PlanTexts {
  WheelTexts wheel;
  std::optional<std::string_view> unit;      // the work's unit, "in" or "mm"; none: unnamed
  std::optional<std::string_view> growth;    // none: no blank column
  std::optional<std::string_view> decimals;  // of the diameters and differences, 0 to 6; none: 3
  std::string_view separator;  // the user's decimal separator; empty stands for "."
  Audience audience = Audience::Page;
};

enum class RowRole : std::uint8_t { Other, AtOrBelow, Above };

/// One tracking diameter, as texts.
struct PlanRow {
  std::int32_t count = 0;
  RowRole role = RowRole::Other;
  std::string crests;      // the count
  std::string diameter;    // the tracking diameter
  std::string difference;  // tracking less nominal, signed ("+0.010", "-0.238", "0.000"); empty in a table
  std::string blank;       // the blank diameter to turn; empty without a growth or where it does not fit
};

struct PlanAnswer {
  Outcome outcome = Outcome::Answered;
  std::string message;             // why, when not answered
  std::vector<PlanRow> rows;       // PlanNear's; PlanTable hands its rows to a sink
  std::vector<std::string> notes;  // said beside an answer
};

/// The tracking diameters round a nominal diameter: `each` rows at or
/// below it (fewer near count 1) and `each` above it (fewer near the end of
/// the 32-bit range), in the order of their counts. orbisk-calc's --near
/// asks for 1.
[[nodiscard]] PlanAnswer PlanNear(const PlanTexts& texts, std::string_view nominal, int each = 1);

/// Takes the rows of a table one at a time.
class RowSink {
 public:
  virtual ~RowSink() = default;
  /// False stops the table (a failed write, say).
  virtual bool Take(const PlanRow& row) = 0;

 protected:
  RowSink() = default;
  RowSink(const RowSink&) = default;
  RowSink& operator=(const RowSink&) = default;
};

/// Every count whose tracking diameter lies within [from, to], in order,
/// handed to `sink` as it is made (the answer's rows stay empty). A range
/// that reaches counts past the 32-bit range is refused before the first
/// row, as a fault.
[[nodiscard]] PlanAnswer PlanTable(const PlanTexts& texts, std::string_view from, std::string_view to,
                                   RowSink& sink);

/// Why the text does not read as a plain number under the separator, as
/// a message naming the field ("teeth: \"5,6\" is not a number; the decimal
/// separator here is '.'"); empty when it reads.
[[nodiscard]] std::string WhyNotANumber(std::string_view name, std::string_view text, std::string_view separator);

/// Why a helix does not apply to a wheel of this form (empty where it
/// does): such a wheel is counted round its rim.
[[nodiscard]] std::string HelixNote(WheelForm form);

/// A user's text as it can safely go into a message: in double quotes,
/// control bytes escaped, a long one cut after kQuotedLength bytes (on a
/// UTF-8 character boundary) and followed by "...".
inline constexpr std::size_t kQuotedLength = 48;
[[nodiscard]] std::string Quoted(std::string_view text);

/// A message as a sentence of its own: a capital first letter and the
/// error box's full stop.
[[nodiscard]] std::string Sentence(std::string_view message);

}  // namespace orbisk
