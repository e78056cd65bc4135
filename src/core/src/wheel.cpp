#include "orbisk/wheel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "cosine.h"
#include "extended.h"
#include "perfect_diameter.h"
#include "orbisk/recalc.h"

namespace orbisk {

// Reaches the wheel's private parts from the functions of this file.
struct WheelAccess {
  using Extended = detail::Extended;
  static Wheel FromPitch(double pitch) {
    Wheel wheel;
    wheel.pitch_ = pitch;
    return wheel;
  }
  static Wheel WithPerUnit(WheelForm form, double value, double helix, const detail::Extended& perUnit) {
    Wheel wheel;
    wheel.form_ = form;
    wheel.value_ = value;
    wheel.helix_ = helix;
    static_assert(sizeof(Extended) <= sizeof(wheel.perUnit_) && alignof(Extended) <= 16);
    static_assert(std::is_trivially_copyable_v<Extended>);
    std::memcpy(wheel.perUnit_.data(), &perUnit, sizeof perUnit);
    return wheel;
  }
  static double Pitch(const Wheel& wheel) noexcept { return wheel.pitch_; }
  static detail::Extended PerUnit(const Wheel& wheel) noexcept {
    detail::Extended perUnit;
    std::memcpy(&perUnit, wheel.perUnit_.data(), sizeof perUnit);
    return perUnit;
  }
};

namespace {

using detail::Extended;

// Counts as wide as one past the 32-bit range, where "beyond" begins.
constexpr std::int64_t kBeyond = std::int64_t{1} << 31;
constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();

// pi rounded to extended: 0xC90FDAA22168C235 x 2^-62.
constexpr Extended kPiExtended = detail::FromParts({false, false, 0xC90F'DAA2'2168'C235, -62});

Extended Cosine(double degrees) { return detail::FromParts(detail::CosineOfDegrees(degrees)); }

void CheckPositive(double value, const char* message) {
  if (!(value > 0) || std::isinf(value)) throw WheelError(message);
}

void CheckHelix(double degrees) {
  if (!(degrees >= 0 && degrees < 90)) throw WheelError("the helix angle must be at least 0 and below 90 degrees");
}

void CheckNominal(double nominal) {
  if (std::isnan(nominal)) throw WheelError("the work diameter is not a number");
}

// The tracking diameter of `count` (0 to 2^31) as a double, +infinity past
// the double range.
double Tracking(const Wheel& wheel, std::int64_t count) {
  const detail::ExtendedScope scope;
  if (wheel.form() == WheelForm::DiameterAndTeeth) {
    // The window's perfect diameter: (N x p) x (1/pi).
    return detail::ToDouble(detail::PerfectDiameterProduct(count, WheelAccess::Pitch(wheel)));
  }
  return detail::ToDouble(detail::Div(count, WheelAccess::PerUnit(wheel)));
}

// A first guess at the count at or below `nominal` (>= 0), from 0 to 2^31.
std::int64_t Estimate(const Wheel& wheel, double nominal) {
  double crests = 0;
  if (wheel.form() == WheelForm::DiameterAndTeeth) {
    try {
      crests = CrestCount(nominal, WheelAccess::Pitch(wheel));
    } catch (const CalcError& error) {
      if (error.fault() != Fault::CountOutOfRange && error.fault() != Fault::Overflow) throw;
      return kBeyond;
    }
  } else {
    const detail::ExtendedScope scope;
    crests = std::floor(detail::ToDouble(detail::Mul(nominal, WheelAccess::PerUnit(wheel))));
  }
  if (!(crests >= 0)) return 0;
  if (crests >= static_cast<double>(kBeyond)) return kBeyond;
  return static_cast<std::int64_t>(crests);
}

// The largest count from 0 to 2^31 whose tracking diameter is at or below
// `nominal` (2^31 stands for "2^31 or more"); 0 when there is none. When
// `strictly`, the largest whose tracking diameter is below it, -1 for none.
// The tracking diameters never fall as the count rises, but where they come
// down to the double's denormals neighbours can be equal.
std::int64_t CountAtOrBelow(const Wheel& wheel, double nominal, bool strictly = false) {
  const auto fits = [&](std::int64_t count) {
    const double diameter = Tracking(wheel, count);
    return strictly ? diameter < nominal : diameter <= nominal;
  };
  std::int64_t count = Estimate(wheel, nominal);
  while (count < kBeyond && fits(count + 1)) ++count;
  while (count > 0 && !fits(count)) --count;
  if (count == 0 && strictly && !fits(0)) return -1;
  return count;
}

}  // namespace

Wheel Wheel::DiameterAndTeeth(double diameter, double teeth) {
  CheckPositive(diameter, "the wheel diameter must be positive");
  CheckPositive(teeth, "the number of teeth must be positive");
  Wheel wheel = WheelAccess::FromPitch(orbisk::Pitch(diameter, teeth));
  wheel.value_ = diameter;
  wheel.teeth_ = teeth;
  return wheel;
}

Wheel Wheel::CircularPitch(double pitch, double helixDegrees) {
  CheckPositive(pitch, "the pitch must be positive");
  CheckHelix(helixDegrees);
  const detail::ExtendedScope scope;
  const Extended perUnit = detail::Div(detail::Mul(kPiExtended, Cosine(helixDegrees)), pitch);
  return WheelAccess::WithPerUnit(WheelForm::CircularPitch, pitch, helixDegrees, perUnit);
}

Wheel Wheel::TeethPerInch(double tpi, double helixDegrees) {
  CheckPositive(tpi, "the teeth per inch must be positive");
  CheckHelix(helixDegrees);
  const detail::ExtendedScope scope;
  const Extended perUnit = detail::Mul(detail::Mul(tpi, kPiExtended), Cosine(helixDegrees));
  return WheelAccess::WithPerUnit(WheelForm::TeethPerInch, tpi, helixDegrees, perUnit);
}

Wheel Wheel::DiametralPitch(double dp, double helixDegrees) {
  CheckPositive(dp, "the diametral pitch must be positive");
  CheckHelix(helixDegrees);
  const detail::ExtendedScope scope;
  const Extended perUnit = detail::Mul(dp, Cosine(helixDegrees));
  return WheelAccess::WithPerUnit(WheelForm::DiametralPitch, dp, helixDegrees, perUnit);
}

double Wheel::TrackingDiameter(std::int32_t count) const {
  if (form_ == WheelForm::DiameterAndTeeth) return PerfectDiameter(count, pitch_);
  const double diameter = Tracking(*this, count);
  if (std::isinf(diameter)) throw CalcError(Fault::Overflow);
  return diameter;
}

std::int32_t Wheel::CrestCount(double nominal) const {
  if (form_ == WheelForm::DiameterAndTeeth) return orbisk::CrestCount(nominal, pitch_);
  CheckNominal(nominal);
  if (nominal < 0) throw WheelError("the work diameter must not be negative");
  const std::int64_t count = CountAtOrBelow(*this, nominal);
  if (count > kMaxCount) throw CalcError(Fault::CountOutOfRange);
  return static_cast<std::int32_t>(count);
}

TrackingCounts TrackingCountsWithin(double from, double to, const Wheel& wheel) {
  CheckNominal(from);
  CheckNominal(to);
  TrackingCounts counts;
  const std::int64_t last = CountAtOrBelow(wheel, to);
  counts.countsBeyondRange = last >= kBeyond;
  // The first count at or above `from`: one past the last below it.
  const std::int64_t first = std::max<std::int64_t>(CountAtOrBelow(wheel, from, true) + 1, 1);
  if (first > kMaxCount || first > last) return counts;  // empty
  counts.first = static_cast<std::int32_t>(first);
  counts.last = static_cast<std::int32_t>(last >= kBeyond ? kMaxCount : last);
  return counts;
}

NearestTracking NearestTrackingDiameters(double nominal, const Wheel& wheel) {
  CheckNominal(nominal);
  const std::int64_t below = CountAtOrBelow(wheel, nominal);
  if (below >= kMaxCount) throw CalcError(Fault::CountOutOfRange);
  NearestTracking nearest{};
  const auto count = static_cast<std::int32_t>(below);
  if (count >= 1) nearest.below = TrackingDiameter{count, wheel.TrackingDiameter(count)};
  nearest.above = TrackingDiameter{count + 1, wheel.TrackingDiameter(count + 1)};
  return nearest;
}

double BlankDiameter(double trackingDiameter, double growth) {
  if (std::isnan(growth) || growth < 0) throw WheelError("the growth must not be negative");
  if (!(growth < trackingDiameter)) throw WheelError("the growth must be below the tracking diameter");
  return trackingDiameter - growth;
}

// The window's wheel given by its pitch, for the functions of tracking.h.
TrackingCounts TrackingCountsWithin(double from, double to, double pitch) {
  return TrackingCountsWithin(from, to, WheelAccess::FromPitch(pitch));
}

NearestTracking NearestTrackingDiameters(double workDiameter, double pitch) {
  return NearestTrackingDiameters(workDiameter, WheelAccess::FromPitch(pitch));
}

}  // namespace orbisk
