#include "orbisk/recalc.h"

#include <cmath>

#include "extended.h"
#include "perfect_diameter.h"
#include "orbisk/numtext.h"

namespace orbisk {
namespace {

using detail::Extended;

using detail::kPi;

const char* Message(Fault fault) {
  switch (fault) {
    case Fault::DivisionByZero: return "Floating point division by zero";
    case Fault::InvalidOperation: return "Invalid floating point operation";
    case Fault::Overflow: return "Floating point overflow";
    case Fault::CountOutOfRange: return "Number of crests is out of range";
  }
  return "Floating point error";
}

// Rounds an extended result to double; past the double range is an overflow.
double Rounded(Extended value) {
  const double rounded = detail::ToDouble(value);
  if (std::isinf(rounded)) throw CalcError(Fault::Overflow);
  return rounded;
}

// A quotient by zero: 0/0 is invalid, anything else over 0 divides by zero.
[[noreturn]] void ThrowDivisionByZero(Extended dividend) {
  throw CalcError(detail::IsZero(dividend) ? Fault::InvalidOperation : Fault::DivisionByZero);
}

}  // namespace

CalcError::CalcError(Fault fault) : std::runtime_error(Message(fault)), fault_(fault) {}

std::string ErrorText(std::string_view message) {
  std::string text(message);
  // As unsigned bytes, so that a message ending in a non-ASCII character
  // gets its full stop whatever the signedness of char.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
  return text;
}

double Pitch(double wheelDiameter, double teeth) {
  const detail::ExtendedScope scope;
  const double circumference = Rounded(detail::Mul(wheelDiameter, kPi));
  if (teeth == 0) ThrowDivisionByZero(circumference);
  return Rounded(detail::Div(circumference, teeth));
}

std::int32_t CrestCount(double workDiameter, double pitch) {
  const detail::ExtendedScope scope;
  const Extended workCircumference = detail::Mul(workDiameter, kPi);
  if (pitch == 0) ThrowDivisionByZero(workCircumference);
  const double crests = std::floor(Rounded(detail::Div(workCircumference, pitch)));
  if (!(crests >= -0x1p31 && crests < 0x1p31)) throw CalcError(Fault::CountOutOfRange);
  return static_cast<std::int32_t>(crests);
}

double PerfectDiameter(std::int32_t count, double pitch) {
  const detail::ExtendedScope scope;
  return Rounded(detail::PerfectDiameterProduct(count, pitch));
}

void Recalculate(const InputTexts& inputs, std::string_view separator, OutputBoxes& outputs) {
  const double wheelDiameter =
      StrToFloatWithFallback(inputs.wheelDiameter, kFallbackWheelDiameter, separator);
  const double teeth = StrToFloatWithFallback(inputs.teeth, kFallbackTeeth, separator);
  const double pitch = Pitch(wheelDiameter, teeth);
  const double workDiameter =
      StrToFloatWithFallback(inputs.workDiameter, kFallbackWorkDiameter, separator);
  const std::int32_t count = CrestCount(workDiameter, pitch);
  outputs.SetCount(CountToStr(count));
  outputs.SetPerfectDiameter(FloatToFixedStr(PerfectDiameter(count, pitch), 3, separator));
}

}  // namespace orbisk
