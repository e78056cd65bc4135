// Compiled once per build of the core, beside core_path.cpp: CORE_PATH_NAME
// names the build, and the WheelCorePath defined here adds "Wheel" to it.
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cosine.h"
#include "fields.h"
#include "messages.h"
#include "numtext.h"
#include "orbisk/request.h"
#include "wheel.h"
#include "wheel_core_paths.h"

#ifndef CORE_PATH_NAME
#define CORE_PATH_NAME kProductCore
#endif

namespace model {
namespace {

// The trace's kinds and units are the core's, value for value.
template <class Ours, class Core>
constexpr bool Same(Ours ours, Core core) {
  return static_cast<int>(ours) == static_cast<int>(core);
}
// Make and Run cast kinds and units by number alone, so a reordered enumerator on either side
// would quietly test another wheel; these checks stop the build instead.
static_assert(Same(WheelKind::DiameterAndTeeth, orbisk::WheelForm::DiameterAndTeeth) &&
              Same(WheelKind::CircularPitch, orbisk::WheelForm::CircularPitch) &&
              Same(WheelKind::TeethPerInch, orbisk::WheelForm::TeethPerInch) &&
              Same(WheelKind::DiametralPitch, orbisk::WheelForm::DiametralPitch));
static_assert(Same(Unit::Unnamed, orbisk::LengthUnit::Unnamed) && Same(Unit::Inch, orbisk::LengthUnit::Inch) &&
              Same(Unit::Millimetre, orbisk::LengthUnit::Millimetre));

std::string FaultName(orbisk::Fault f) {
  switch (f) {
    case orbisk::Fault::DivisionByZero: return "fault:DivisionByZero";
    case orbisk::Fault::InvalidOperation: return "fault:InvalidOperation";
    case orbisk::Fault::Overflow: return "fault:Overflow";
    case orbisk::Fault::CountOutOfRange: return "fault:CountOutOfRange";
  }
  // Reached only by a fault outside the four above. With no default label, a compiler that checks
  // switches can point out an enumerator added later.
  return "fault:?";
}

// `step`'s text, or the text of what it throws.
template <class F>
std::string Field(F step) {
  // Only the core's two error types become text; any other exception leaves Field and ends the
  // whole trace.
  try {
    return step();
  } catch (const orbisk::CalcError& e) {
    return FaultName(e.fault());
  } catch (const orbisk::WheelError& e) {
    return std::string("error:") + e.what();
  }
}

orbisk::Wheel Make(const WheelInputs& in) {
  orbisk::WheelDescription described;
  described.form = static_cast<orbisk::WheelForm>(in.kind);
  described.value = in.value;
  described.teeth = in.teeth;
  described.helix = in.helix;
  described.tilt = in.tilt;
  described.workUnit = static_cast<orbisk::LengthUnit>(in.workUnit);
  described.pitchUnit = static_cast<orbisk::LengthUnit>(in.pitchUnit);
  return orbisk::Wheel::Make(described);
}

// Each step runs in its own Field, so a fault is recorded as that step's text and the later steps
// still run.
WheelTrace Run(const WheelInputs& in) {
  WheelTrace t;
  std::optional<orbisk::Wheel> wheel;
  t.Add("make", Field([&] {
          wheel = Make(in);
          return std::string("ok");
        }));
  // A throw in Make skips the assignment, so the trace ends with "make" alone; every step below
  // dereferences the wheel.
  if (!wheel) return t;
  for (std::size_t k = 0; k < std::size(kTracedCounts); ++k)
    t.Add(kTracedNames[k], Field([&] { return Exact(wheel->TrackingDiameter(kTracedCounts[k])); }));
  t.Add("count", Field([&] { return std::to_string(wheel->CrestCount(in.nominal)); }));
  // Filled inside the "near" step and read after it. If that step throws before filling them,
  // "blank" is "-" and only the requested count is fitted.
  std::optional<double> line;
  std::vector<std::int32_t> around;  // the counts of the lines round the nominal diameter
  t.Add("near", Field([&] {
          const auto near = orbisk::NearestTrackingDiameters(in.nominal, *wheel);
          line = near.below ? near.below->diameter : near.above.diameter;
          if (near.below) around.push_back(near.below->count);
          around.push_back(near.above.count);
          return (near.below ? std::to_string(near.below->count) + "," + Exact(near.below->diameter) : "-") + ";" +
                 std::to_string(near.above.count) + "," + Exact(near.above.diameter);
        }));
  t.Add("range", Field([&] {
          const auto range = orbisk::TrackingCountsWithin(in.from, in.to, *wheel);
          const std::string beyond = std::to_string(range.countsBeyondRange);
          // An empty range has no first or last count to compare, but the number beyond the range
          // is still written.
          if (range.empty()) return "empty," + beyond;
          return std::to_string(range.first) + "," + std::to_string(range.last) + "," + beyond;
        }));
  // A growth that leaves no blank comes back as an empty optional, not a throw, so its text is
  // given the "error:" form Field uses.
  t.Add("blank", line ? Field([&] {
    const std::optional<double> blank = orbisk::BlankDiameter(*line, in.growth);
    return blank ? Exact(*blank) : std::string("error:the growth must be below the tracking diameter");
  })
                      : "-");

  // Will the nominal diameter, as a blank, track?
  t.Add("share", Field([&] { return Exact(wheel->ShareOfPitch(in.length)); }));
  // Duplicates stay: 96 DP at 0.495 in rolls 47.52 crests, so with a requested count of 47 the
  // fits are for 47, 48 and 47 again.
  around.push_back(in.count);
  for (const std::int32_t count : around) {
    // The marking comes before the angle, so its error is the one recorded if both would throw;
    // either error replaces the whole field, count included.
    t.Add("fit", Field([&] {
            const double marking = wheel->MarkingThatTracks(in.nominal, count);
            const auto angle = wheel->AngleThatTracks(in.nominal, count);
            return std::to_string(count) + "," + (angle ? Exact(*angle) : "-") + "," + Exact(marking);
          }));
  }
  if (in.kind == WheelKind::DiameterAndTeeth) {
    std::optional<orbisk::WheelIdentity> id;
    t.Add("identify", Field([&] {
            id = orbisk::Identify(*wheel, static_cast<orbisk::LengthUnit>(in.workUnit));
            return Exact(id->pitchMillimetres) + "," + Exact(id->pitchInches) + "," + Exact(id->teethPerInch) +
                   "," + Exact(id->diametralPitch);
          }));
    // Still empty if Identify threw, in which case the trace has no "standards" field at all.
    if (id) {
      std::string standards;
      for (const auto& n : id->nearest) standards += Exact(n.standard) + "," + Exact(n.percent) + ";";
      t.Add("standards", standards);
    }
  }
  return t;
}

// The reading, or why it is refused, from the words of the core's message.
std::string Length(const LengthText& in) {
  try {
    const orbisk::detail::Length length = orbisk::detail::ReadLength(
        orbisk::detail::kWorkDiameter, in.text, in.separator,
        in.unitAllowed ? orbisk::detail::UnitSuffix::Allowed : orbisk::detail::UnitSuffix::Refused);
    const char* unit = length.unit == orbisk::LengthUnit::Inch         ? ",in"
                       : length.unit == orbisk::LengthUnit::Millimetre ? ",mm"
                                                                       : "";
    return "value:" + Exact(length.value) + unit;
  } catch (const orbisk::detail::RequestError& e) {
    const std::string separator(orbisk::SeparatorOrPoint(in.separator));
    // Three wordings share "number", so builds that differ only in which of them they use still
    // agree. The whole message must match, quoted text and separator included.
    const std::pair<const char*, std::string> kinds[] = {
        {"zero", "divides by zero"},
        {"large", "is a fraction too large to read exactly"},
        {"unit", "takes no unit of its own: it is in the work's unit"},
        {"number", "is not a number"},
        {"number", "is out of range"},
        {"number", "is not a number; the decimal separator here is '" + separator + "'"},
    };
    const std::string message = e.what();
    for (const auto& [kind, why] : kinds) {
      if (message == "work diameter: " + orbisk::Quoted(in.text) + " " + why) return std::string("refused:") + kind;
    }
    // An unknown message is kept in full, so a changed wording shows up as a difference.
    return "refused:" + message;
  }
}

void Cosine(double degrees, std::uint64_t& significand, std::int32_t& exponent) {
  const auto parts = orbisk::detail::CosineOfDegrees(degrees);
  significand = parts.significand;
  exponent = parts.exponent;
}

}  // namespace

// Operands of ## and # are not macro-expanded, hence the extra level: kProductCore gives the
// variable kProductCoreWheel and the string "kProductCore", where one level would paste the
// letters CORE_PATH_NAME.
#define WHEEL_PATH_JOIN(a, b) a##b
#define WHEEL_PATH_NAME(core) WHEEL_PATH_JOIN(core, Wheel)
#define WHEEL_PATH_TEXT(name) #name
#define WHEEL_PATH_STRING(name) WHEEL_PATH_TEXT(name)
// A const at namespace scope is local to its file unless declared extern earlier, so each build's
// name needs such a declaration in wheel_core_paths.h to be linked from elsewhere.
const WheelCorePath WHEEL_PATH_NAME(CORE_PATH_NAME) = {WHEEL_PATH_STRING(CORE_PATH_NAME), Run, Cosine,
                                                             Length};

}  // namespace model
