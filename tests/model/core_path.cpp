// Compiled once per build of the core: CORE_PATH_NAME names the CorePath it
// defines (see core_paths.h and CMakeLists.txt).
#include <string>
#include <utility>

#include "core_paths.h"
#include "errors.h"
#include "numtext.h"
#include "orbisk/recalc.h"
#include "recalc_steps.h"

#ifndef CORE_PATH_NAME
// A build that sets no name defines the product core's path.
#define CORE_PATH_NAME kProductCore
#endif

namespace model {
namespace {

// A value outside the four named faults leaves the switch and becomes NotReached.
Outcome FromFault(orbisk::Fault f) {
  switch (f) {
    case orbisk::Fault::DivisionByZero: return Outcome::DivisionByZero;
    case orbisk::Fault::InvalidOperation: return Outcome::InvalidOperation;
    case orbisk::Fault::Overflow: return Outcome::Overflow;
    case orbisk::Fault::CountOutOfRange: return Outcome::CountOutOfRange;
  }
  return Outcome::NotReached;
}

// The fault whose error box text the answer shows.
Outcome FromMessage(const std::string& message) {
  // Rebuilds each fault's text and compares it whole, so a message that matches none of them gives
  // NotReached.
  for (const orbisk::Fault f : {orbisk::Fault::DivisionByZero, orbisk::Fault::InvalidOperation,
                                orbisk::Fault::Overflow, orbisk::Fault::CountOutOfRange}) {
    if (message == orbisk::CalcError(f).what()) return FromFault(f);
  }
  return Outcome::NotReached;
}

// Runs `step`, storing its value or the fault it throws; true on a value.
template <class T, class F>
bool Step(Outcome& outcome, T& value, F step) {
  // Only CalcError is caught, and any other exception leaves Run. On a fault the assignment never
  // happens, so `value` keeps what it held before.
  try {
    value = step();
    outcome = Outcome::Value;
  } catch (const orbisk::CalcError& e) {
    outcome = FromFault(e.fault());
  }
  return outcome == Outcome::Value;
}

Trace Run(const Inputs& in) {
  Trace t;
  t.wheel = orbisk::ReadNumber(in.wheel, in.separator);
  t.teeth = orbisk::ReadNumber(in.teeth, in.separator);
  t.work = orbisk::ReadNumber(in.work, in.separator);
  // A text without a number is calculated with the fallback, while the trace keeps the empty
  // optional, so the two cases stay distinguishable.
  const double wheel = t.wheel.value_or(orbisk::kFallbackWheelDiameter);
  const double teeth = t.teeth.value_or(orbisk::kFallbackTeeth);
  const double work = t.work.value_or(orbisk::kFallbackWorkDiameter);
  // The && stops at the first fault: if the pitch throws, the count and diameter steps don't run
  // and their outcomes keep the values a new Trace starts with.
  if (Step(t.pitchOutcome, t.pitch, [&] { return orbisk::Pitch(wheel, teeth); }) &&
      Step(t.countOutcome, t.count, [&] { return orbisk::CrestCount(work, t.pitch); })) {
    Step(t.diameterOutcome, t.diameter, [&] { return orbisk::PerfectDiameter(t.count, t.pitch); });
  }
  // As the window asks.
  const orbisk::RecalcAnswer answer = orbisk::Recalculate(
      {in.wheel, in.teeth, in.work},
      {in.separator, std::nullopt, orbisk::Audience::Window, orbisk::Strictness::Lenient});
  t.countText = answer.count;
  t.diameterText = answer.perfectDiameter;
  // The fault is taken back from the message text, independently of the step outcomes above.
  if (answer.outcome != orbisk::Outcome::Answered) t.fault = FromMessage(answer.message);
  return t;
}

std::optional<double> Read(std::string_view text, std::string_view separator) {
  return orbisk::ReadNumber(text, separator);
}

std::string Write(double value, int decimals, std::string_view separator) {
  return orbisk::FloatToFixedStr(value, decimals, separator);
}

}  // namespace

// A namespace-scope const has internal linkage by default; this declaration makes any chosen name
// visible to other translation units.
extern const CorePath CORE_PATH_NAME;
#define CORE_PATH_TEXT(name) #name
// The extra level expands the argument before # quotes it; used directly, CORE_PATH_TEXT would
// give "CORE_PATH_NAME".
#define CORE_PATH_STRING(name) CORE_PATH_TEXT(name)
const CorePath CORE_PATH_NAME = {CORE_PATH_STRING(CORE_PATH_NAME), Run, Read, Write};

}  // namespace model
