// Compiled once per build of the core: CORE_PATH_NAME names the CorePath it
// defines (see core_paths.h and CMakeLists.txt).
#include <string>
#include <utility>

#include "core_paths.h"
#include "orbisk/numtext.h"
#include "orbisk/recalc.h"

#ifndef CORE_PATH_NAME
#define CORE_PATH_NAME kProductCore
#endif

namespace model {
namespace {

Outcome FromFault(orbisk::Fault f) {
  switch (f) {
    case orbisk::Fault::DivisionByZero: return Outcome::DivisionByZero;
    case orbisk::Fault::InvalidOperation: return Outcome::InvalidOperation;
    case orbisk::Fault::Overflow: return Outcome::Overflow;
    case orbisk::Fault::CountOutOfRange: return Outcome::CountOutOfRange;
  }
  return Outcome::NotReached;
}

struct Boxes final : orbisk::OutputBoxes {
  Trace* trace;
  explicit Boxes(Trace* t) : trace(t) {}
  void SetCount(std::string text) override { trace->countText = std::move(text); }
  void SetPerfectDiameter(std::string text) override { trace->diameterText = std::move(text); }
};

// Runs `step`, storing its value or the fault it throws; true on a value.
template <class T, class F>
bool Step(Outcome& outcome, T& value, F step) {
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
  const double wheel = t.wheel.value_or(orbisk::kFallbackWheelDiameter);
  const double teeth = t.teeth.value_or(orbisk::kFallbackTeeth);
  const double work = t.work.value_or(orbisk::kFallbackWorkDiameter);
  if (Step(t.pitchOutcome, t.pitch, [&] { return orbisk::Pitch(wheel, teeth); }) &&
      Step(t.countOutcome, t.count, [&] { return orbisk::CrestCount(work, t.pitch); })) {
    Step(t.diameterOutcome, t.diameter, [&] { return orbisk::PerfectDiameter(t.count, t.pitch); });
  }
  Boxes boxes(&t);
  try {
    orbisk::Recalculate({in.wheel, in.teeth, in.work}, in.separator, boxes);
  } catch (const orbisk::CalcError& e) {
    t.fault = FromFault(e.fault());
  }
  return t;
}

std::optional<double> Read(std::string_view text, std::string_view separator) {
  return orbisk::ReadNumber(text, separator);
}

std::string Write(double value, int decimals, std::string_view separator) {
  return orbisk::FloatToFixedStr(value, decimals, separator);
}

}  // namespace

extern const CorePath CORE_PATH_NAME;
#define CORE_PATH_TEXT(name) #name
#define CORE_PATH_STRING(name) CORE_PATH_TEXT(name)
const CorePath CORE_PATH_NAME = {CORE_PATH_STRING(CORE_PATH_NAME), Run, Read, Write};

}  // namespace model
