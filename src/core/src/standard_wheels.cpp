/*
 * Builds a catalogue of wheels a shop can buy and orders a list of wheels by how closely each fits
 * a given blank. StandardWheels only pairs names with descriptions; no description is checked
 * until RankOnBlank hands it to Wheel::Make. From there NearestTo picks the closest tracking
 * diameter, and the distance left over, as a share of the pitch, becomes the sort key. Results
 * point back into the caller's list by index, so that list must keep its order while they are in
 * use.
 */
#include "standard_wheels.h"

#include <algorithm>
#include <cmath>

#include "numtext.h"
#include "orbisk/catalog.h"

namespace orbisk {
namespace {

// The angle of the usual diagonal and diamond wheels, in degrees.
constexpr double kPatternDegrees = 30;

// The step between tracking diameters of a wheel set straight in its
// holder; 0 where it faults.
double UntiltedStep(WheelDescription described) {
  // The helix stays, so an angled wheel remains distinct from a straight one: for a 1 mm pitch on
  // millimetre work the step is 0.3676 at 30 degrees against 0.3183 straight.
  described.tilt = 0;
  try {
    return Wheel::Make(described).TrackingDiameter(1);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

std::vector<NamedWheel> StandardWheels(LengthUnit workUnit, std::string_view separator) {
  std::vector<NamedWheel> wheels;
  if (workUnit == LengthUnit::Unnamed) return wheels;
  const auto add = [&](std::string name, WheelForm form, double value, double helix, LengthUnit pitchUnit) {
    WheelDescription described;
    described.form = form;
    described.value = value;
    described.helix = helix;
    described.workUnit = workUnit;
    described.pitchUnit = pitchUnit;
    wheels.push_back({std::move(name), described});
  };
  for (const double dp : kDiametralPitches) {
    add(Say("{dp} DP", {{"dp", FloatToFixedStr(dp, 0, separator)}}), WheelForm::DiametralPitch, dp, 0,
        LengthUnit::Unnamed);
  }
  const std::string degrees = FloatToFixedStr(kPatternDegrees, 0, separator);
  for (const double pitch : kMetricPitches) {
    const std::string value = FloatToFixedStr(pitch, 1, separator);
    add(Say("{pitch} mm straight", {{"pitch", value}}), WheelForm::CircularPitch, pitch, 0, LengthUnit::Millimetre);
    add(Say("{pitch} mm diagonal or diamond {degrees}\u00B0", {{"pitch", value}, {"degrees", degrees}}),
        WheelForm::CircularPitch, pitch, kPatternDegrees, LengthUnit::Millimetre);
  }
  for (const double tpi : kCommonTeethPerInch) {
    const std::string value = FloatToFixedStr(tpi, 0, separator);
    add(Say("{tpi} TPI straight", {{"tpi", value}}), WheelForm::TeethPerInch, tpi, 0, LengthUnit::Unnamed);
    add(Say("{tpi} TPI diagonal or diamond {degrees}\u00B0", {{"tpi", value}, {"degrees", degrees}}),
        WheelForm::TeethPerInch, tpi, kPatternDegrees, LengthUnit::Unnamed);
  }
  return wheels;
}

TrackingDiameter NearestTo(double blank, const Wheel& wheel) {
  const NearestTracking around = NearestTrackingDiameters(blank, wheel);
  // With a blank smaller than the one-crest diameter there is no lower neighbour, so this test
  // must come before the dereference.
  if (!around.below) return around.above;
  return (around.above.diameter - blank) < (blank - around.below->diameter) ? around.above : *around.below;
}

std::vector<WheelOnBlank> RankOnBlank(double blank, std::span<const WheelDescription> wheels,
                                     const WheelDescription* inUse) {
  // 0 turns the filter in the loop off, both when no wheel is in use and when the one in use
  // faults.
  const double inUseStep = inUse == nullptr ? 0 : UntiltedStep(*inUse);
  std::vector<WheelOnBlank> ranked;
  for (std::size_t index = 0; index < wheels.size(); ++index) {
    try {
      const Wheel wheel = Wheel::Make(wheels[index]);
      // The same wheel, however it is marked: the same step to the last
      // few bits.
      constexpr double kSame = 1e-12;
      if (inUseStep > 0 && std::fabs(UntiltedStep(wheels[index]) - inUseStep) <= kSame * inUseStep) continue;
      const TrackingDiameter nearest = NearestTo(blank, wheel);
      // ShareOfPitch takes the magnitude, so too large and too small count alike. A straight 1 mm
      // wheel on a 10 mm blank tracks at 9.868 with 31 crests and 10.186 with 32; 31 is nearer,
      // and the share is about 41.6.
      ranked.push_back({index, nearest, wheel.ShareOfPitch(blank - nearest.diameter)});
    } catch (const std::exception&) {  // a wheel that cannot roll on this blank is left out
      continue;
    }
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const WheelOnBlank& a, const WheelOnBlank& b) { return a.share < b.share; });
  return ranked;
}

}  // namespace orbisk
