// Every message of the core, each text written once, whole, through the
// catalog (orbisk/catalog.h): the names of the fields, why a text does not
// read, what no wheel or work can have, and the notes. A message is lower
// case and has no full stop (the audience's form is made in texts.h); the
// faults of the arithmetic keep the window's error box texts as they are
// shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "errors.h"
#include "orbisk/planning.h"
#include "orbisk/request.h"

namespace orbisk::detail {

/// The fields as messages name them, and what a value that no wheel or
/// work has is called ("number of teeth", "blank diameter").
enum class Field : std::uint8_t {
  WheelDiameter,
  Teeth,
  WorkDiameter,
  Pitch,
  TeethPerInch,
  DiametralPitch,
  PatternAngle,
  HelixAngle,
  Tilt,
  Growth,
  Blank,
  Tolerance,
  From,
  To,
  NumberOfTeeth,
  BlankDiameter,
  RangeDiameters,
};
inline constexpr Field kWheelDiameter = Field::WheelDiameter;
inline constexpr Field kTeeth = Field::Teeth;
inline constexpr Field kWorkDiameter = Field::WorkDiameter;
inline constexpr Field kPitch = Field::Pitch;
inline constexpr Field kTeethPerInch = Field::TeethPerInch;
inline constexpr Field kDiametralPitch = Field::DiametralPitch;
inline constexpr Field kPatternAngle = Field::PatternAngle;
inline constexpr Field kHelixAngle = Field::HelixAngle;
inline constexpr Field kTilt = Field::Tilt;
inline constexpr Field kGrowth = Field::Growth;
inline constexpr Field kBlank = Field::Blank;
inline constexpr Field kTolerance = Field::Tolerance;
inline constexpr Field kFrom = Field::From;
inline constexpr Field kTo = Field::To;
inline constexpr Field kNumberOfTeeth = Field::NumberOfTeeth;
inline constexpr Field kBlankDiameter = Field::BlankDiameter;
inline constexpr Field kRangeDiameters = Field::RangeDiameters;

/// The field's name, as a message's label: "wheel diameter".
[[nodiscard]] std::string FieldName(Field field);

/// What a plain number is, where a unit after it is refused.
enum class Plain : std::uint8_t { Count, Angle };
inline constexpr Plain kCount = Plain::Count;
inline constexpr Plain kAngle = Plain::Angle;

/// "Floating point division by zero." and the like: the window's.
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
[[nodiscard]] std::string Refusal(Field field, std::string_view text, Refused why);

// A text that does not read where the separator may be the cause: "work
// diameter: \"0,5\" is not a number; the decimal separator here is '.'".
[[nodiscard]] std::string NotANumberHere(Field field, std::string_view text, std::string_view separator);
[[nodiscard]] std::string TakesNoUnit(Field field, std::string_view text, Plain what);
[[nodiscard]] std::string NotDecimals(std::string_view text);
[[nodiscard]] std::string NotAUnit(std::string_view text);

// What no wheel or work has: "the pitch must be positive", "the tilt must
// be at least 0 and below 90 degrees", "the growth must not be negative".
[[nodiscard]] std::string MustBePositive(Field what);
[[nodiscard]] std::string AngleOutOfRange(Field what);
[[nodiscard]] std::string MustNotBeNegative(Field what);
[[nodiscard]] std::string NominalNotANumber();
[[nodiscard]] std::string RangeEndsBelowStart();
// Why a wheel's marking is not written as a wheel diameter and teeth, and
// why not without the work's unit.
[[nodiscard]] std::string NoDiameterFromPitch();
[[nodiscard]] std::string MarkingNeedsUnit();

/// Why a helix does not count for a wheel of this form (empty where it
/// does): such a wheel is counted round its rim.
[[nodiscard]] std::string HelixDoesNotCount(WheelForm form);
/// The same given a helix, pointing to the tilt as the audience names it.
[[nodiscard]] std::string HelixTakesTilt(WheelForm form, Audience audience);
[[nodiscard]] std::string HelixOrTilt();

/// The growth against the largest tracking diameter of an answer.
[[nodiscard]] std::string GrowthNotBelow(std::string_view diameter, std::int32_t count);
/// The note for the rows the growth leaves without a blank.
[[nodiscard]] std::string NoBlankUpTo(std::int32_t count, std::string_view diameter);

/// What the share of the pitch measures, in one sentence.
[[nodiscard]] std::string ShareMeaning();

/// A tolerance given as a length of half the pitch round the work or more.
[[nodiscard]] std::string ToleranceTooLarge(std::string_view text, std::string_view halfPitch);

/// A wheel diameter outside the knurl wheels' sizes (about 6 to 32 mm,
/// 1/4 to 1-1/4 in): "a 0.75 mm wheel: is its diameter in inches? ...",
/// where the other unit would give a wheel's size.
enum class OtherUnit : std::uint8_t { Neither, Inches, Millimetres };
[[nodiscard]] std::string WheelSizeNote(std::string_view diameter, std::string_view unit, OtherUnit other);

/// The note where the trade's wheels are not ranked.
[[nodiscard]] std::string NoUnitNoWheels();

/// A planner's range of more rows than it holds.
[[nodiscard]] std::string RangeTooLong(std::string_view rows);

/// A range reaching past the counts: the largest count and the largest
/// diameter within it.
[[nodiscard]] std::string RangeBeyondCounts(std::string_view largestCount, std::string_view largestDiameter);

}  // namespace orbisk::detail
