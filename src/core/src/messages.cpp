/*
 * Builds the sentences shown to the user. Each is a whole template given to Say or SayCount, with
 * the variable parts passed by placeholder name, so that no sentence is glued together from
 * fragments. A refused field goes from Refusal through FieldName and Quoted into Why, which picks
 * the template by reason. FaultText stands apart: it returns fixed literals without going through
 * Say. Nothing is stored between calls, and numbers arrive as text already formatted, except the
 * crest counts given to SayCount.
 */
#include "messages.h"

#include "orbisk/catalog.h"

namespace orbisk::detail {
namespace {

// The reason's whole text, the field's name and the quoted text its
// placeholders.
std::string Why(Refused why, std::string_view field, std::string_view quoted) {
  // One list serves all the reasons, so each template may use only {field} and {text}.
  const std::initializer_list<Placeholder> values{{"field", field}, {"text", quoted}};
  // There is no default case, so a compiler that checks switches over enums can point out a reason
  // added without a sentence.
  switch (why) {
    case Refused::OutOfRange: return Say("{field}: {text} is out of range", values);
    case Refused::NoUnitOfItsOwn:
      return Say("{field}: {text} takes no unit of its own: it is in the work's unit", values);
    case Refused::DividesByZero: return Say("{field}: {text} divides by zero", values);
    case Refused::FractionTooLarge: return Say("{field}: {text} is a fraction too large to read exactly", values);
    case Refused::NotWhole: return Say("{field}: {text} is not a whole number", values);
    case Refused::TooCoarse: return Say("{field}: {text} gives no tracking diameter a lathe can turn", values);
    case Refused::TooFine:
      return Say("{field}: {text} gives tracking diameters closer together than a lathe can turn", values);
    // 2147483647 is the largest std::int32_t, the type the crest counts have in GrowthNotBelow and
    // NoBlankUpTo; the number is written into the text and would have to change with that type.
    case Refused::BeyondCounts: return Say("{field}: {text} holds more crests of this wheel than 2147483647", values);
    case Refused::GrowsBeyondCounts:
      return Say("{field}: {text} grows the work to more crests of this wheel than 2147483647", values);
    case Refused::TooSmallToIdentify:
      return Say("{field}: {text} is too small to identify a wheel by: its pitch, TPI or DP lies past the range of "
                 "numbers",
                 values);
    case Refused::TooLargeToIdentify:
      return Say("{field}: {text} is too large to identify a wheel by: its pitch, TPI or DP lies past the range of "
                 "numbers",
                 values);
    case Refused::TooManyTeethToIdentify:
      return Say("{field}: {text} is too many teeth to identify a wheel by: its pitch, TPI or DP lies past the range "
                 "of numbers",
                 values);
    // Leaves the switch for the sentence after it, which also gives the function a result for a
    // value outside the enum.
    case Refused::NotANumber: break;
  }
  return Say("{field}: {text} is not a number", values);
}

}  // namespace

// The name alone, without article or capital, because the templates put it before a colon, as in
// "pitch: ...". Sentences that need "the pitch" are written out in full elsewhere.
std::string FieldName(Field field) {
  switch (field) {
    case Field::WheelDiameter: return Say("wheel diameter");
    case Field::Teeth: return Say("teeth");
    case Field::WorkDiameter: return Say("work diameter");
    case Field::Pitch: return Say("pitch");
    case Field::TeethPerInch: return Say("teeth per inch");
    case Field::DiametralPitch: return Say("diametral pitch");
    case Field::PatternAngle: return Say("pattern angle");
    case Field::HelixAngle: return Say("helix angle");
    case Field::Tilt: return Say("tilt");
    case Field::Growth: return Say("growth");
    case Field::Blank: return Say("blank");
    case Field::Tolerance: return Say("tolerance");
    case Field::From: return Say("from");
    case Field::To: return Say("to");
    case Field::NumberOfTeeth: return Say("number of teeth");
    case Field::BlankDiameter: return Say("blank diameter");
    // Handled by the return after the switch, so that every path yields a name.
    case Field::RangeDiameters: break;
  }
  return Say("diameters of the range");
}

std::string Refusal(Field field, std::string_view text, Refused why) {
  // Why gets views of the two temporary strings. They live until the full expression ends, and by
  // then Say has built its result, so nothing dangles.
  return Why(why, FieldName(field), Quoted(text));
}

// Returns views of string literals, which last as long as the program, so it allocates nothing and
// can keep its noexcept promise.
std::string_view FaultText(Fault fault) noexcept {
  switch (fault) {
    case Fault::DivisionByZero: return "Floating point division by zero.";
    case Fault::InvalidOperation: return "Invalid floating point operation.";
    case Fault::Overflow: return "Floating point overflow.";
    case Fault::CountOutOfRange: return "Number of crests is out of range.";
  }
  return "Floating point error.";
}

// ReadNumberField calls this when the text would read with the other separator, and passes the
// separator it actually read with, not the one its caller gave.
std::string NotANumberHere(Field field, std::string_view text, std::string_view separator) {
  return Say("{field}: {text} is not a number; the decimal separator here is '{separator}'",
             {{"field", FieldName(field)}, {"text", Quoted(text)}, {"separator", separator}});
}

std::string TakesNoUnit(Field field, std::string_view text, Plain what) {
  const std::string name = FieldName(field);
  const std::string quoted = Quoted(text);
  // Angle alone has its own sentence; any other value of Plain is described as a count.
  if (what == Plain::Angle) {
    return Say("{field}: {text} is an angle in degrees and takes no unit", {{"field", name}, {"text", quoted}});
  }
  return Say("{field}: {text} is a count and takes no unit", {{"field", name}, {"text", quoted}});
}

// The range in the sentence repeats the limit tested in ReadDecimals, so the two must change
// together. "decimals" is written out because it is no Field and has no FieldName.
std::string NotDecimals(std::string_view text) {
  return Say("decimals: {text} is not a whole number from 0 to 6", {{"text", Quoted(text)}});
}

// Names the two texts ReadUnit accepts, exactly as they must be typed.
std::string NotAUnit(std::string_view text) {
  return Say("unit: {text} is not a unit; give in or mm", {{"text", Quoted(text)}});
}

// Fields with a sentence of their own read naturally with an article. The rest share the template
// at the end, so Field::Growth would give "growth: must be positive".
std::string MustBePositive(Field what) {
  switch (what) {
    case Field::WheelDiameter: return Say("the wheel diameter must be positive");
    case Field::NumberOfTeeth: return Say("the number of teeth must be positive");
    case Field::Pitch: return Say("the pitch must be positive");
    case Field::TeethPerInch: return Say("the teeth per inch must be positive");
    case Field::DiametralPitch: return Say("the diametral pitch must be positive");
    case Field::BlankDiameter: return Say("the blank diameter must be positive");
    case Field::WorkDiameter: return Say("the work diameter must be positive");
    // With a default, a new Field draws no compiler warning here; it silently gets the general
    // sentence.
    default: break;
  }
  return Say("{field}: must be positive", {{"field", FieldName(what)}});
}

// The range is half open: 0 is allowed and 90 is not. The pattern angle has no case of its own and
// would get the general sentence.
std::string AngleOutOfRange(Field what) {
  switch (what) {
    case Field::HelixAngle: return Say("the helix angle must be at least 0 and below 90 degrees");
    case Field::Tilt: return Say("the tilt must be at least 0 and below 90 degrees");
    default: break;
  }
  return Say("{field}: must be at least 0 and below 90 degrees", {{"field", FieldName(what)}});
}

// Zero is allowed by these sentences, unlike those of MustBePositive. The work diameter has one in
// both, so a caller must pick the one that matches the test it made.
std::string MustNotBeNegative(Field what) {
  switch (what) {
    case Field::Growth: return Say("the growth must not be negative");
    case Field::Tolerance: return Say("the tolerance must not be negative");
    case Field::WorkDiameter: return Say("the work diameter must not be negative");
    case Field::RangeDiameters: return Say("the diameters of the range must not be negative");
    default: break;
  }
  return Say("{field}: must not be negative", {{"field", FieldName(what)}});
}

std::string NominalNotANumber() { return Say("the work diameter is not a number"); }

std::string RangeEndsBelowStart() { return Say("the range must not end below its start"); }

std::string NoDiameterFromPitch() { return Say("a wheel diameter and its teeth are two numbers that no pitch gives"); }

std::string MarkingNeedsUnit() { return Say("the work's unit is needed to write the wheel in another marking"); }

// An empty result means there is nothing to say: for a circular pitch or teeth per inch no
// sentence applies, and the caller has to expect that.
std::string HelixDoesNotCount(WheelForm form) {
  switch (form) {
    case WheelForm::DiametralPitch:
      return Say("a diametral pitch is counted round the wheel's rim, so its helix does not change the tracking "
                 "diameters");
    case WheelForm::DiameterAndTeeth:
      return Say("a wheel given by its diameter and teeth is counted round its rim, so its helix does not change "
                 "the tracking diameters");
    case WheelForm::CircularPitch:
    case WheelForm::TeethPerInch: break;
  }
  return {};
}

// Meant for the two forms counted round the rim. Unlike HelixDoesNotCount it has no empty result:
// any form but DiametralPitch gets the sentence about diameter and teeth, so a circular pitch must
// not be passed.
std::string HelixTakesTilt(WheelForm form, Audience audience) {
  const bool dp = form == WheelForm::DiametralPitch;
  // The two audiences differ only at the end of the sentence: the command line is told of the
  // option --tilt, others of a tilt.
  if (audience == Audience::CommandLine) {
    return dp ? Say("a diametral pitch is counted round the wheel's rim, so its helix does not change the tracking "
                    "diameters; a knurl whose axis is set at an angle takes --tilt")
              : Say("a wheel given by its diameter and teeth is counted round its rim, so its helix does not change "
                    "the tracking diameters; a knurl whose axis is set at an angle takes --tilt");
  }
  return dp ? Say("a diametral pitch is counted round the wheel's rim, so its helix does not change the tracking "
                  "diameters; a knurl whose axis is set at an angle takes a tilt")
            : Say("a wheel given by its diameter and teeth is counted round its rim, so its helix does not change the "
                  "tracking diameters; a knurl whose axis is set at an angle takes a tilt");
}

std::string HelixOrTilt() { return Say("give the helix of the teeth or the tilt of the knurl's axis, not both"); }

// The singular and the plural are both given whole, and SayCount chooses by `count`. {n} is
// missing from the list because it comes from `count` itself.
std::string GrowthNotBelow(std::string_view diameter, std::int32_t count) {
  return SayCount("the growth must be below the tracking diameter: {diameter} for {n} crest",
                  "the growth must be below the tracking diameter: {diameter} for {n} crests", count,
                  {{"diameter", diameter}});
}

// Here {n} is the last count for which the growth is still too large, and `diameter` is the
// tracking diameter that belongs to it.
std::string NoBlankUpTo(std::int32_t count, std::string_view diameter) {
  return SayCount("the growth is not below the tracking diameter up to {n} crest ({diameter}), so no blank is given "
                  "there",
                  "the growth is not below the tracking diameter up to {n} crests ({diameter}), so no blank is given "
                  "there",
                  count, {{"diameter", diameter}});
}

// With pitch p, n crests track at the diameter n x p / π, so neighbours lie p / π apart. Halfway
// is p / (2π) from either, and divided by p that is 1 / (2π), about 0.159. The pitch cancels,
// which is why it holds for every wheel.
std::string ShareMeaning() {
  return Say("the share is the blank's distance from the nearest tracking diameter as a share of the circular pitch "
             "round the work; a blank halfway between two tracking diameters is 1/(2\u03C0) \u2248 15.9 % for every "
             "wheel");
}

// Both values describe the limit, not the user's range: the highest count allowed and the diameter
// it gives.
std::string RangeBeyondCounts(std::string_view largestCount, std::string_view largestDiameter) {
  return Say("the range reaches crest counts past {count}; the largest diameter within that limit is {diameter}",
             {{"count", largestCount}, {"diameter", largestDiameter}});
}

// The field is fixed, as only the tolerance can be meant. The hint about % is for someone who
// typed 8 meaning 8 %, which would otherwise be taken as a length of 8 in the work's unit.
std::string ToleranceTooLarge(std::string_view text, std::string_view halfPitch) {
  return Say("{field}: {text} is a length in the work's unit, and half the pitch round the work ({half}) or more; a "
             "share of the pitch is written with %, such as \"8%\"",
             {{"field", FieldName(Field::Tolerance)}, {"text", Quoted(text)}, {"half", halfPitch}});
}

// `rows` is the limit that was passed, not the number of rows the range would have.
std::string RangeTooLong(std::string_view rows) {
  return Say("the range holds more than {rows} tracking diameters; give a shorter one", {{"rows", rows}});
}

// The caller judges the size; `other` only selects the question. A 0.75 mm wheel suits Inches,
// since 0.75 in is 19.05 mm and lies within the usual sizes, and a 19 in wheel suits Millimetres.
std::string WheelSizeNote(std::string_view diameter, std::string_view unit, OtherUnit other) {
  const std::initializer_list<Placeholder> values{{"diameter", diameter}, {"unit", unit}};
  switch (other) {
    case OtherUnit::Inches:
      return Say("a {diameter} {unit} wheel: is its diameter in inches? Knurl wheels are about 6 to 32 mm (1/4 to "
                 "1-1/4 in) across",
                 values);
    case OtherUnit::Millimetres:
      return Say("a {diameter} {unit} wheel: is its diameter in millimetres? Knurl wheels are about 6 to 32 mm (1/4 "
                 "to 1-1/4 in) across",
                 values);
    // No other unit explains the size, so the note states the usual range and asks nothing.
    case OtherUnit::Neither: break;
  }
  return Say("a {diameter} {unit} wheel is outside the knurl wheels' sizes: they are about 6 to 32 mm (1/4 to 1-1/4 "
             "in) across",
             values);
}

std::string NoUnitNoWheels() {
  return Say("the work's unit is not named, so the trade's standard wheels are not ranked on this blank");
}

}  // namespace orbisk::detail
