// Compiled once per build of the core, beside core_path.cpp: CORE_PATH_NAME
// names the build, and the WheelCorePath defined here adds "Wheel" to it.
#include <cmath>
#include <optional>
#include <string>

#include "cosine.h"
#include "orbisk/recalc.h"
#include "orbisk/wheel.h"
#include "wheel_core_paths.h"

#ifndef CORE_PATH_NAME
#define CORE_PATH_NAME kProductCore
#endif

namespace knurl {
namespace {

std::string FaultName(orbisk::Fault f) {
  switch (f) {
    case orbisk::Fault::DivisionByZero: return "fault:DivisionByZero";
    case orbisk::Fault::InvalidOperation: return "fault:InvalidOperation";
    case orbisk::Fault::Overflow: return "fault:Overflow";
    case orbisk::Fault::CountOutOfRange: return "fault:CountOutOfRange";
  }
  return "fault:?";
}

// `step`'s text, or the text of what it throws.
template <class F>
std::string Field(F step) {
  try {
    return step();
  } catch (const orbisk::CalcError& e) {
    return FaultName(e.fault());
  } catch (const orbisk::WheelError& e) {
    return std::string("error:") + e.what();
  }
}

orbisk::Wheel Make(const WheelInputs& in) {
  switch (in.kind) {
    case WheelKind::DiameterAndTeeth: return orbisk::Wheel::DiameterAndTeeth(in.value, in.teeth);
    case WheelKind::CircularPitch: return orbisk::Wheel::CircularPitch(in.value, in.helix);
    case WheelKind::TeethPerInch: return orbisk::Wheel::TeethPerInch(in.value, in.helix);
    case WheelKind::DiametralPitch: break;
  }
  return orbisk::Wheel::DiametralPitch(in.value, in.helix);
}

WheelTrace Run(const WheelInputs& in) {
  WheelTrace t;
  std::optional<orbisk::Wheel> wheel;
  t.Add("make", Field([&] {
          wheel = Make(in);
          return std::string("ok");
        }));
  if (!wheel) return t;
  for (std::size_t k = 0; k < std::size(kTracedCounts); ++k)
    t.Add(kTracedNames[k], Field([&] { return Exact(wheel->TrackingDiameter(kTracedCounts[k])); }));
  t.Add("count", Field([&] { return std::to_string(wheel->CrestCount(in.nominal)); }));
  std::optional<double> line;
  t.Add("near", Field([&] {
          const auto near = orbisk::NearestTrackingDiameters(in.nominal, *wheel);
          line = near.below ? near.below->diameter : near.above.diameter;
          return (near.below ? std::to_string(near.below->count) + "," + Exact(near.below->diameter) : "-") + ";" +
                 std::to_string(near.above.count) + "," + Exact(near.above.diameter);
        }));
  t.Add("range", Field([&] {
          const auto range = orbisk::TrackingCountsWithin(in.from, in.to, *wheel);
          const std::string beyond = std::to_string(range.countsBeyondRange);
          if (range.empty()) return "empty," + beyond;
          return std::to_string(range.first) + "," + std::to_string(range.last) + "," + beyond;
        }));
  t.Add("blank", line ? Field([&] { return Exact(orbisk::BlankDiameter(*line, in.growth)); }) : "-");
  return t;
}

void Cosine(double degrees, std::uint64_t& significand, std::int32_t& exponent) {
  const auto parts = orbisk::detail::CosineOfDegrees(degrees);
  significand = parts.significand;
  exponent = parts.exponent;
}

}  // namespace

#define WHEEL_PATH_JOIN(a, b) a##b
#define WHEEL_PATH_NAME(core) WHEEL_PATH_JOIN(core, Wheel)
#define WHEEL_PATH_TEXT(name) #name
#define WHEEL_PATH_STRING(name) WHEEL_PATH_TEXT(name)
const WheelCorePath WHEEL_PATH_NAME(CORE_PATH_NAME) = {WHEEL_PATH_STRING(CORE_PATH_NAME), Run, Cosine};

}  // namespace knurl
