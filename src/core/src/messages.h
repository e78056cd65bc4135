// Every message of the core, each text written once: the names of the
// fields, why a text does not read, what no wheel or work can have, the
// faults of the arithmetic and the notes. A message is lower case and has no
// full stop (the audience's form is made in texts.h), but for a fault's,
// which is the window's error box text as it is shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "errors.h"
#include "orbisk/planning.h"
#include "orbisk/request.h"

namespace orbisk::detail {

// The fields as messages name them.
inline constexpr std::string_view kWheelDiameter = "wheel diameter";
inline constexpr std::string_view kTeeth = "teeth";
inline constexpr std::string_view kWorkDiameter = "work diameter";
inline constexpr std::string_view kPitch = "pitch";
inline constexpr std::string_view kTeethPerInch = "teeth per inch";
inline constexpr std::string_view kDiametralPitch = "diametral pitch";
inline constexpr std::string_view kPatternAngle = "pattern angle";
inline constexpr std::string_view kHelixAngle = "helix angle";
inline constexpr std::string_view kTilt = "tilt";
inline constexpr std::string_view kGrowth = "growth";
inline constexpr std::string_view kBlank = "blank";
inline constexpr std::string_view kTolerance = "tolerance";
inline constexpr std::string_view kFrom = "from";
inline constexpr std::string_view kTo = "to";
// What a value that no wheel or work has is called.
inline constexpr std::string_view kNumberOfTeeth = "number of teeth";
inline constexpr std::string_view kBlankDiameter = "blank diameter";
inline constexpr std::string_view kRangeDiameters = "diameters of the range";
// What a plain number is, where a unit after it is refused.
inline constexpr std::string_view kCount = "a count";
inline constexpr std::string_view kAngle = "an angle in degrees";

/// "Floating point division by zero." and the like.
[[nodiscard]] std::string_view FaultText(Fault fault) noexcept;

/// Why a field's text is refused, each said after the field's name and its
/// text: "teeth: \"56.5\" is not a whole number". A number that does not
/// read, is out of range, divides by zero, is a fraction too large to read
/// exactly, or carries a unit where the field's unit is the work's; teeth
/// that are not whole; a marking whose tracking diameters no lathe turns,
/// too far apart (or past the double range) or too close together; a work
/// diameter whose crests lie past the 32-bit counts, or a growth that takes
/// the work there; an unmarked wheel's diameter or teeth whose pitch, TPI
/// or DP lie past the double range.
enum class Refused : std::uint8_t {
  NotANumber,
  OutOfRange,
  NoUnitOfItsOwn,
  DividesByZero,
  FractionTooLarge,
  NotWhole,
  TooCoarse,
  TooFine,
  BeyondCounts,
  GrowsBeyondCounts,
  TooSmallToIdentify,
  TooLargeToIdentify,
  TooManyTeethToIdentify,
};
[[nodiscard]] std::string Refusal(std::string_view name, std::string_view text, Refused why);

// A text that does not read where the separator may be the cause: "work
// diameter: \"0,5\" is not a number; the decimal separator here is '.'".
[[nodiscard]] std::string NotANumberHere(std::string_view name, std::string_view text, std::string_view separator);
[[nodiscard]] std::string TakesNoUnit(std::string_view name, std::string_view text, std::string_view what);
[[nodiscard]] std::string NotDecimals(std::string_view text);
[[nodiscard]] std::string NotAUnit(std::string_view text);

// What no wheel or work has: "the pitch must be positive", "the tilt must
// be at least 0 and below 90 degrees", "the growth must not be negative".
[[nodiscard]] std::string MustBePositive(std::string_view what);
[[nodiscard]] std::string AngleOutOfRange(std::string_view what);
[[nodiscard]] std::string MustNotBeNegative(std::string_view what);
inline constexpr std::string_view kNominalNotANumber = "the work diameter is not a number";
inline constexpr std::string_view kRangeEndsBelowStart = "the range must not end below its start";
// Why a wheel's marking is not written as a wheel diameter and teeth, and
// why not without the work's unit.
inline constexpr std::string_view kNoDiameterFromPitch =
    "a wheel diameter and its teeth are two numbers that no pitch gives";
inline constexpr std::string_view kMarkingNeedsUnit = "the work's unit is needed to write the wheel in another marking";

/// Why a helix does not count for a wheel of this form (empty where it
/// does): such a wheel is counted round its rim.
[[nodiscard]] std::string HelixDoesNotCount(WheelForm form);
/// The same given a helix, pointing to the tilt as the audience names it.
[[nodiscard]] std::string HelixTakesTilt(WheelForm form, Audience audience);
inline constexpr std::string_view kHelixOrTilt = "give the helix of the teeth or the tilt of the knurl's axis, not both";

/// The growth against a tracking diameter; with the diameter and count
/// where it is the largest of an answer.
inline constexpr std::string_view kGrowthNotBelow = "the growth must be below the tracking diameter";
[[nodiscard]] std::string GrowthNotBelow(std::string_view diameter, std::string_view crests);
/// The note for the rows the growth leaves without a blank.
[[nodiscard]] std::string NoBlankUpTo(std::string_view crests, std::string_view diameter);

/// What the share of the pitch measures, in one sentence.
inline constexpr std::string_view kShareMeaning =
    "the share is the blank's distance from the nearest tracking diameter as a share of the circular pitch round "
    "the work; a blank halfway between two tracking diameters is 1/(2\u03C0) \u2248 15.9 % for every wheel";

/// A tolerance given as a length of half the pitch round the work or more.
[[nodiscard]] std::string ToleranceTooLarge(std::string_view text, std::string_view halfPitch);

/// A wheel diameter outside the knurl wheels' sizes (about 6 to 32 mm,
/// 1/4 to 1-1/4 in): "a 0.75 mm wheel: is its diameter in inches? ...".
/// `otherUnit` is "inches" or "millimetres" where the other unit would
/// give a wheel's size, else empty.
[[nodiscard]] std::string WheelSizeNote(std::string_view diameter, std::string_view unit, std::string_view otherUnit);

/// The note where the trade's wheels are not ranked.
inline constexpr std::string_view kNoUnitNoWheels =
    "the work's unit is not named, so the trade's standard wheels are not ranked on this blank";

/// A planner's range of more rows than it holds.
[[nodiscard]] std::string RangeTooLong(std::string_view rows);

/// A range reaching past the counts: the largest count and the largest
/// diameter within it.
[[nodiscard]] std::string RangeBeyondCounts(std::string_view largestCount, std::string_view largestDiameter);

}  // namespace orbisk::detail
