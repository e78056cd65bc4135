#include "messages.h"

namespace orbisk::detail {
namespace {

std::string Refusal(std::string_view name, std::string_view text, std::string_view why) {
  std::string message(name);
  message += ": ";
  message += Quoted(text);
  message += ' ';
  message += why;
  return message;
}

constexpr std::string_view Why(Refused why) {
  switch (why) {
    case Refused::OutOfRange: return "is out of range";
    case Refused::NoUnitOfItsOwn: return "takes no unit of its own: it is in the work's unit";
    case Refused::DividesByZero: return "divides by zero";
    case Refused::FractionTooLarge: return "is a fraction too large to read exactly";
    case Refused::NotWhole: return "is not a whole number";
    case Refused::TooCoarse: return "gives no tracking diameter a lathe can turn";
    case Refused::TooFine: return "gives tracking diameters closer together than a lathe can turn";
    case Refused::BeyondCounts: return "holds more crests of this wheel than 2147483647";
    case Refused::GrowsBeyondCounts: return "grows the work to more crests of this wheel than 2147483647";
    case Refused::TooSmallToIdentify:
      return "is too small to identify a wheel by: its pitch, TPI or DP lies past the range of numbers";
    case Refused::TooLargeToIdentify:
      return "is too large to identify a wheel by: its pitch, TPI or DP lies past the range of numbers";
    case Refused::TooManyTeethToIdentify:
      return "is too many teeth to identify a wheel by: its pitch, TPI or DP lies past the range of numbers";
    case Refused::NotANumber: break;
  }
  return "is not a number";
}

}  // namespace

std::string Refusal(std::string_view name, std::string_view text, Refused why) {
  return Refusal(name, text, Why(why));
}

std::string_view FaultText(Fault fault) noexcept {
  switch (fault) {
    case Fault::DivisionByZero: return "Floating point division by zero.";
    case Fault::InvalidOperation: return "Invalid floating point operation.";
    case Fault::Overflow: return "Floating point overflow.";
    case Fault::CountOutOfRange: return "Number of crests is out of range.";
  }
  return "Floating point error.";
}

std::string NotANumberHere(std::string_view name, std::string_view text, std::string_view separator) {
  return Refusal(name, text, Refused::NotANumber) + "; the decimal separator here is '" + std::string(separator) + "'";
}

std::string TakesNoUnit(std::string_view name, std::string_view text, std::string_view what) {
  return Refusal(name, text, "is " + std::string(what) + " and takes no unit");
}

std::string NotDecimals(std::string_view text) {
  return Refusal("decimals", text, "is not a whole number from 0 to 6");
}

std::string NotAUnit(std::string_view text) { return Refusal("unit", text, "is not a unit; give in or mm"); }

std::string MustBePositive(std::string_view what) { return "the " + std::string(what) + " must be positive"; }

std::string AngleOutOfRange(std::string_view what) {
  return "the " + std::string(what) + " must be at least 0 and below 90 degrees";
}

std::string MustNotBeNegative(std::string_view what) { return "the " + std::string(what) + " must not be negative"; }

std::string HelixDoesNotCount(WheelForm form) {
  switch (form) {
    case WheelForm::DiametralPitch:
      return "a diametral pitch is counted round the wheel's rim, so its helix does not change the tracking "
             "diameters";
    case WheelForm::DiameterAndTeeth:
      return "a wheel given by its diameter and teeth is counted round its rim, so its helix does not change the "
             "tracking diameters";
    case WheelForm::CircularPitch:
    case WheelForm::TeethPerInch: break;
  }
  return {};
}

std::string HelixTakesTilt(WheelForm form, Audience audience) {
  return HelixDoesNotCount(form) + "; a knurl whose axis is set at an angle takes " +
         (audience == Audience::CommandLine ? "--tilt" : "a tilt");
}

std::string GrowthNotBelow(std::string_view diameter, std::string_view crests) {
  return std::string(kGrowthNotBelow) + ": " + std::string(diameter) + " for " + std::string(crests);
}

std::string NoBlankUpTo(std::string_view crests, std::string_view diameter) {
  return "the growth is not below the tracking diameter up to " + std::string(crests) + " (" + std::string(diameter) +
         "), so no blank is given there";
}

std::string RangeBeyondCounts(std::string_view largestCount, std::string_view largestDiameter) {
  return "the range reaches crest counts past " + std::string(largestCount) +
         "; the largest diameter within that limit is " + std::string(largestDiameter);
}

std::string ToleranceTooLarge(std::string_view text, std::string_view halfPitch) {
  return Refusal(kTolerance, text,
                 "is a length in the work's unit, and half the pitch round the work (" + std::string(halfPitch) +
                     ") or more; a share of the pitch is written with %, such as \"8%\"");
}

std::string RangeTooLong(std::string_view rows) {
  return "the range holds more than " + std::string(rows) + " tracking diameters; give a shorter one";
}

std::string WheelSizeNote(std::string_view diameter, std::string_view unit, std::string_view otherUnit) {
  std::string note = "a " + std::string(diameter) + " " + std::string(unit) + " wheel";
  note += otherUnit.empty() ? " is outside the knurl wheels' sizes: they are"
                            : ": is its diameter in " + std::string(otherUnit) + "? Knurl wheels are";
  return note + " about 6 to 32 mm (1/4 to 1-1/4 in) across";
}

}  // namespace orbisk::detail
