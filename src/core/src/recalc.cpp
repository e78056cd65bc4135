#include "orbisk/recalc.h"

#include <cmath>

#include "answer.h"
#include "errors.h"
#include "extended.h"
#include "fields.h"
#include "messages.h"
#include "numtext.h"
#include "perfect_diameter.h"
#include "recalc_steps.h"

namespace orbisk {
namespace {

using detail::Extended;
using detail::kPi;
using detail::Rounded;

// A quotient by zero: 0/0 is invalid, anything else over 0 divides by zero.
[[noreturn]] void ThrowDivisionByZero(Extended dividend) {
  throw CalcError(detail::IsZero(dividend) ? Fault::InvalidOperation : Fault::DivisionByZero);
}

// One input text: its box's fallback where it does not read leniently, a
// refusal that names it where it does not read strictly.
double Read(detail::Field name, std::string_view text, double fallback, const Options& options) {
  if (options.reading == Strictness::Lenient) return StrToFloatWithFallback(text, fallback, options.separator);
  return detail::ReadPlain(name, text, options.separator);
}

}  // namespace

CalcError::CalcError(Fault fault) : std::runtime_error(std::string(detail::FaultText(fault))), fault_(fault) {}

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

RecalcAnswer Recalculate(const RecalcTexts& texts, const Options& options) {
  return detail::Run<RecalcAnswer>(
      options,
      [&](RecalcAnswer& answer) {
        // All three read before any arithmetic, so that a text that does not
        // read is told before a fault of the others.
        const double wheelDiameter = Read(detail::kWheelDiameter, texts.wheelDiameter, kFallbackWheelDiameter, options);
        const double teeth = Read(detail::kTeeth, texts.teeth, kFallbackTeeth, options);
        const double workDiameter = Read(detail::kWorkDiameter, texts.workDiameter, kFallbackWorkDiameter, options);
        const int decimals = detail::ReadDecimals(options.decimals);
        const double pitch = Pitch(wheelDiameter, teeth);
        const std::int32_t count = CrestCount(workDiameter, pitch);
        answer.count = CountToStr(count);
        answer.perfectDiameter = FloatToFixedStr(PerfectDiameter(count, pitch), decimals, options.separator);
      },
      detail::Written::Kept);
}

std::string StartText(std::string_view text, const Options& options) { return WithSeparator(text, options.separator); }

std::string CanonicalText(std::string_view text, const Options& options) { return WithPoint(text, options.separator); }

}  // namespace orbisk
