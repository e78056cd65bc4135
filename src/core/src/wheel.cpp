#include "wheel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cosine.h"
#include "extended.h"
#include "inch.h"
#include "messages.h"
#include "perfect_diameter.h"
#include "recalc_steps.h"

namespace orbisk {

// Reaches the wheel's private members from the functions of this file.
struct WheelAccess {
  using Extended = detail::Extended;
  static_assert(sizeof(Extended) <= 32 && alignof(Extended) <= 16);
  static_assert(std::is_trivially_copyable_v<Extended>);

  static Wheel FromPitch(double pitch) {
    Wheel wheel;
    wheel.pitch_ = pitch;
    Store(wheel.tiltCosine_, Extended(1));
    return wheel;
  }
  static void Store(std::array<unsigned char, 32>& bytes, const Extended& value) {
    std::memcpy(bytes.data(), &value, sizeof value);
  }
  static Extended Load(const std::array<unsigned char, 32>& bytes) {
    Extended value;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
  }
  static double Pitch(const Wheel& wheel) noexcept { return wheel.pitch_; }
  static Extended PerUnit(const Wheel& wheel) { return Load(wheel.perUnit_); }
  static Extended TiltCosine(const Wheel& wheel) { return Load(wheel.tiltCosine_); }
  static bool Tilted(const Wheel& wheel) noexcept { return wheel.description_.tilt != 0; }
  // Wheel::Make fills these in.
  static Wheel& Set(Wheel& wheel, const WheelDescription& described, double pitch, const Extended& perUnit,
                    const Extended& tiltCosine) {
    wheel.description_ = described;
    wheel.pitch_ = pitch;
    Store(wheel.perUnit_, perUnit);
    Store(wheel.tiltCosine_, tiltCosine);
    return wheel;
  }
};

namespace {

using detail::Extended;
using detail::Rounded;

// Counts as wide as one past the 32-bit range, where "beyond" begins.
constexpr std::int64_t kBeyond = std::int64_t{1} << 31;
constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();

// pi rounded to extended: 0xC90FDAA22168C235 x 2^-62.
constexpr Extended kPiExtended = detail::FromParts({false, false, 0xC90F'DAA2'2168'C235, -62});

// The cosines of the last few angles asked for are kept: a wheel asks for
// two (its helix and its tilt: 30 and 0 degrees, as a rule), a list of
// wheels for the same few over and over, and each cosine is a long series.
Extended Cosine(double degrees) {
  struct Kept {
    double degrees = 0;
    detail::ExtendedParts cosine{};
  };
  constexpr std::size_t kKept = 4;
  thread_local std::array<Kept, kKept> kept{};
  thread_local std::size_t known = 0;
  thread_local std::size_t next = 0;
  for (std::size_t k = 0; k < known; ++k) {
    if (kept[k].degrees == degrees) return detail::FromParts(kept[k].cosine);
  }
  kept[next] = {degrees, detail::CosineOfDegrees(degrees)};
  const detail::ExtendedParts& cosine = kept[next].cosine;
  next = (next + 1) % kKept;
  if (known < kKept) ++known;
  return detail::FromParts(cosine);
}

void CheckPositive(double value, detail::Field what, Input about) {
  if (!(value > 0) || std::isinf(value)) throw WheelError(detail::MustBePositive(what), about);
}

void CheckAngle(double degrees, detail::Field what, Input about) {
  if (!(degrees >= 0 && degrees < 90)) throw WheelError(detail::AngleOutOfRange(what), about);
}

void CheckNominal(double nominal) {
  if (std::isnan(nominal)) throw WheelError(detail::NominalNotANumber());
}

void CheckNotNegative(double nominal) {
  if (nominal < 0) throw WheelError(detail::MustNotBeNegative(detail::kWorkDiameter));
}

// k in the marking's own unit (per inch for TPI and DP), before the tilt.
Extended OwnPerUnit(const WheelDescription& described) {
  switch (described.form) {
    case WheelForm::CircularPitch:
      return detail::Div(detail::Mul(kPiExtended, Cosine(described.helix)), described.value);
    case WheelForm::TeethPerInch:
      return detail::Mul(detail::Mul(described.value, kPiExtended), Cosine(described.helix));
    case WheelForm::DiametralPitch:
    case WheelForm::DiameterAndTeeth:
      break;
  }
  return described.value;
}

// The unit the marking is measured in.
LengthUnit MarkingUnit(const WheelDescription& described) {
  switch (described.form) {
    case WheelForm::TeethPerInch:
    case WheelForm::DiametralPitch: return LengthUnit::Inch;
    case WheelForm::CircularPitch: return described.pitchUnit;
    case WheelForm::DiameterAndTeeth: break;
  }
  return LengthUnit::Unnamed;
}

// k converted from the marking's unit to the work's: crests per inch are
// 25.4 times fewer per millimetre.
Extended InWorkUnit(Extended perUnit, LengthUnit marking, LengthUnit work) {
  if (marking == LengthUnit::Unnamed || work == LengthUnit::Unnamed || marking == work) return perUnit;
  if (marking == LengthUnit::Inch) return detail::OverMillimetresPerInch(perUnit);
  return detail::TimesMillimetresPerInch(perUnit);
}

// The marking's k with no angle, in the work's unit: pi / p for the
// diameter-and-teeth wheel (the recalculation's pi and pitch).
Extended StraightPerUnit(const Wheel& wheel) {
  const WheelDescription& described = wheel.description();
  if (described.form == WheelForm::DiameterAndTeeth) return detail::Div(detail::kPi, WheelAccess::Pitch(wheel));
  WheelDescription straight = described;
  straight.helix = 0;
  return InWorkUnit(OwnPerUnit(straight), MarkingUnit(described), described.workUnit);
}

// The tracking diameter of `count` (0 to 2^31) as a double, +infinity past
// the double range.
double Tracking(const Wheel& wheel, std::int64_t count) {
  const detail::ExtendedScope scope;
  if (wheel.form() == WheelForm::DiameterAndTeeth) {
    // The recalculation's perfect diameter: (N x p) x (1/pi), over c_tau.
    const Extended perfect = detail::PerfectDiameterProduct(count, WheelAccess::Pitch(wheel));
    if (!WheelAccess::Tilted(wheel)) return detail::ToDouble(perfect);
    return detail::ToDouble(detail::Div(perfect, WheelAccess::TiltCosine(wheel)));
  }
  return detail::ToDouble(detail::Div(count, WheelAccess::PerUnit(wheel)));
}

// A first guess at the count at or below `nominal`, from 0 to 2^31; the
// search below corrects it, so it only has to be close.
std::int64_t Estimate(const Wheel& wheel, double nominal) {
  if (!(nominal > 0)) return 0;
  double crests = 0;
  {
    const detail::ExtendedScope scope;
    if (wheel.form() == WheelForm::DiameterAndTeeth) {
      const double pitch = WheelAccess::Pitch(wheel);
      Extended perUnit = detail::Div(detail::kPi, pitch);
      if (WheelAccess::Tilted(wheel)) perUnit = detail::Mul(perUnit, WheelAccess::TiltCosine(wheel));
      crests = detail::ToDouble(detail::Mul(nominal, perUnit));
    } else {
      crests = detail::ToDouble(detail::Mul(nominal, WheelAccess::PerUnit(wheel)));
    }
  }
  crests = std::floor(crests);
  if (!(crests >= 0)) return 0;
  if (crests >= static_cast<double>(kBeyond)) return kBeyond;
  return static_cast<std::int64_t>(crests);
}

// The largest count from 0 to 2^31 whose tracking diameter is at or below
// `nominal` (2^31 stands for "2^31 or more"); 0 when there is none. When
// `strictly`, the largest whose tracking diameter is below it, -1 for none.
// The tracking diameters never fall as the count rises (where they come
// down to the double's denormals neighbours can be equal), so `fits` holds
// for every count up to the answer and for none above it: from the
// estimate the search doubles its step until it passes the answer, then
// halves the interval, at most about 64 tracking diameters in all.
std::int64_t CountAtOrBelow(const Wheel& wheel, double nominal, bool strictly = false) {
  const auto fits = [&](std::int64_t count) {
    const double diameter = Tracking(wheel, count);
    return strictly ? diameter < nominal : diameter <= nominal;
  };
  if (!fits(0)) return strictly ? -1 : 0;
  // low fits; high, when below kBeyond + 1, does not.
  std::int64_t low = 0;
  std::int64_t high = kBeyond + 1;
  const std::int64_t guess = Estimate(wheel, nominal);
  if (fits(guess)) {
    low = guess;
    for (std::int64_t step = 1; low < kBeyond; step *= 2) {
      const std::int64_t next = std::min(low + step, kBeyond);
      if (!fits(next)) {
        high = next;
        break;
      }
      low = next;
    }
    if (low == kBeyond) return kBeyond;
  } else {
    high = guess;
    for (std::int64_t step = 1;; step *= 2) {
      const std::int64_t next = std::max<std::int64_t>(high - step, 0);
      if (fits(next)) {
        low = next;
        break;
      }
      high = next;
    }
  }
  while (high - low > 1) {
    const std::int64_t middle = low + (high - low) / 2;
    (fits(middle) ? low : high) = middle;
  }
  return low;
}

}  // namespace

double Wheel::ShareOfPitch(double length) const {
  const detail::ExtendedScope scope;
  const double magnitude = std::fabs(length);
  constexpr double kPercent = 100;
  if (form() == WheelForm::DiameterAndTeeth) {
    Extended share = magnitude;
    if (description_.tilt != 0) share = detail::Mul(share, WheelAccess::TiltCosine(*this));
    return Rounded(detail::Mul(detail::Div(share, pitch_), kPercent));
  }
  const Extended share = detail::Div(detail::Mul(magnitude, WheelAccess::PerUnit(*this)), kPiExtended);
  return Rounded(detail::Mul(share, kPercent));
}

std::optional<double> Wheel::AngleThatTracks(double blank, std::int32_t count) const {
  if (!(blank > 0) || count < 1) return std::nullopt;
  const detail::ExtendedScope scope;
  const Extended cosine = detail::Div(count, detail::Mul(blank, StraightPerUnit(*this)));
  const detail::ExtendedParts parts = detail::ToParts(cosine);
  // Above 1: more crests than the straight wheel rolls on this blank.
  constexpr std::uint64_t kOne = std::uint64_t{1} << 63;
  if (detail::IsInf(cosine) || parts.exponent > -63 || (parts.exponent == -63 && parts.significand > kOne)) {
    return std::nullopt;
  }
  const double degrees = detail::ArcCosineDegrees(parts);
  if (!(degrees < 90)) return std::nullopt;
  return degrees;
}

double Wheel::MarkingThatTracks(double blank, std::int32_t count) const {
  const detail::ExtendedScope scope;
  Extended x = blank;
  if (description_.helix != 0) x = detail::Mul(x, Cosine(description_.helix));
  if (description_.tilt != 0) x = detail::Mul(x, WheelAccess::TiltCosine(*this));
  const bool millimetreWork = description_.workUnit == LengthUnit::Millimetre;
  switch (form()) {
    case WheelForm::DiameterAndTeeth: return Rounded(detail::Div(detail::Mul(x, description_.teeth), count));
    case WheelForm::DiametralPitch: {
      const Extended dp = detail::Div(count, x);
      return Rounded(millimetreWork ? detail::TimesMillimetresPerInch(dp) : dp);
    }
    case WheelForm::TeethPerInch: {
      const Extended tpi = detail::Div(detail::Div(count, x), kPiExtended);
      return Rounded(millimetreWork ? detail::TimesMillimetresPerInch(tpi) : tpi);
    }
    case WheelForm::CircularPitch: break;
  }
  Extended pitch = detail::Div(detail::Mul(x, kPiExtended), count);
  // From the work's unit to the pitch's own.
  const LengthUnit own = description_.pitchUnit;
  if (own != LengthUnit::Unnamed && description_.workUnit != LengthUnit::Unnamed && own != description_.workUnit) {
    pitch = own == LengthUnit::Millimetre ? detail::TimesMillimetresPerInch(pitch)
                                         : detail::OverMillimetresPerInch(pitch);
  }
  return Rounded(pitch);
}

Wheel Wheel::Make(const WheelDescription& described) {
  switch (described.form) {
    case WheelForm::DiameterAndTeeth:
      CheckPositive(described.value, detail::kWheelDiameter, Input::WheelValue);
      CheckPositive(described.teeth, detail::kNumberOfTeeth, Input::Teeth);
      break;
    case WheelForm::CircularPitch: CheckPositive(described.value, detail::kPitch, Input::WheelValue); break;
    case WheelForm::TeethPerInch: CheckPositive(described.value, detail::kTeethPerInch, Input::WheelValue); break;
    case WheelForm::DiametralPitch:
      CheckPositive(described.value, detail::kDiametralPitch, Input::WheelValue);
      break;
  }
  CheckAngle(described.helix, detail::kHelixAngle, Input::Angle);
  CheckAngle(described.tilt, detail::kTilt, Input::Tilt);
  if (described.helix != 0 && !HelixCounts(described.form)) {
    throw WheelError(detail::HelixTakesTilt(described.form, Audience::Page), Input::Angle);
  }
  if (described.helix != 0 && described.tilt != 0) throw WheelError(detail::HelixOrTilt());
  const detail::ExtendedScope scope;
  const Extended tiltCosine = Cosine(described.tilt);
  Wheel wheel;
  if (described.form == WheelForm::DiameterAndTeeth) {
    return WheelAccess::Set(wheel, described, orbisk::Pitch(described.value, described.teeth), Extended(0), tiltCosine);
  }
  Extended perUnit = InWorkUnit(OwnPerUnit(described), MarkingUnit(described), described.workUnit);
  if (described.tilt != 0) perUnit = detail::Mul(perUnit, tiltCosine);
  return WheelAccess::Set(wheel, described, 0, perUnit, tiltCosine);
}

Wheel Wheel::DiameterAndTeeth(double diameter, double teeth, double tiltDegrees) {
  return Make({WheelForm::DiameterAndTeeth, diameter, teeth, 0, tiltDegrees});
}

Wheel Wheel::CircularPitch(double pitch, double helixDegrees, double tiltDegrees) {
  return Make({WheelForm::CircularPitch, pitch, 0, helixDegrees, tiltDegrees});
}

Wheel Wheel::TeethPerInch(double tpi, double helixDegrees, double tiltDegrees) {
  return Make({WheelForm::TeethPerInch, tpi, 0, helixDegrees, tiltDegrees});
}

Wheel Wheel::DiametralPitch(double dp, double tiltDegrees) {
  return Make({WheelForm::DiametralPitch, dp, 0, 0, tiltDegrees});
}

double Wheel::TrackingDiameter(std::int32_t count) const {
  if (form() == WheelForm::DiameterAndTeeth && description_.tilt == 0) return PerfectDiameter(count, pitch_);
  const double diameter = Tracking(*this, count);
  if (std::isinf(diameter)) throw CalcError(Fault::Overflow);
  return diameter;
}

std::int32_t Wheel::CrestCount(double nominal) const {
  CheckNominal(nominal);
  if (form() == WheelForm::DiameterAndTeeth && description_.tilt == 0) return orbisk::CrestCount(nominal, pitch_);
  CheckNotNegative(nominal);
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
  CheckNotNegative(nominal);
  const std::int64_t below = CountAtOrBelow(wheel, nominal);
  if (below >= kMaxCount) throw CalcError(Fault::CountOutOfRange);
  NearestTracking nearest{};
  const auto count = static_cast<std::int32_t>(below);
  if (count >= 1) nearest.below = TrackingDiameter{count, wheel.TrackingDiameter(count)};
  nearest.above = TrackingDiameter{count + 1, wheel.TrackingDiameter(count + 1)};
  return nearest;
}

namespace {

// (value - standard) / standard x 100, in doubles.
double PercentOff(double value, double standard) { return (value - standard) / standard * 100; }

// The standard of a system nearest a value; the first of two as near.
StandardOff NearestStandard(const StandardSystem& system, double value) {
  double best = system.markings.front();
  for (const double standard : system.markings) {
    if (std::fabs(PercentOff(value, standard)) < std::fabs(PercentOff(value, best))) best = standard;
  }
  return {&system, best, PercentOff(value, best)};
}

}  // namespace

WheelIdentity Identify(const Wheel& wheel, LengthUnit unit) {
  const WheelDescription& described = wheel.description();
  WheelIdentity identity;
  const double pitch = WheelAccess::Pitch(wheel);
  {
    const detail::ExtendedScope scope;
    const bool inches = unit == LengthUnit::Inch;
    identity.pitchMillimetres = inches ? Rounded(detail::TimesMillimetresPerInch(pitch)) : pitch;
    identity.pitchInches = inches ? pitch : Rounded(detail::OverMillimetresPerInch(pitch));
    identity.teethPerInch = Rounded(detail::Div(1, identity.pitchInches));
    const Extended diameterInches = inches ? Extended(described.value) : detail::OverMillimetresPerInch(described.value);
    identity.diametralPitch = Rounded(detail::Div(described.teeth, diameterInches));
  }
  identity.nearest = {{
      NearestStandard(kMetricPitchStandards, identity.pitchMillimetres),
      NearestStandard(kDiametralPitchStandards, identity.diametralPitch),
      NearestStandard(kTeethPerInchStandards, identity.teethPerInch),
  }};
  return identity;
}

std::vector<StandardOff> StandardsWithin(const WheelIdentity& identity, double diameter, LengthUnit unit) {
  // The systems of the diameter's round sizes: a whole or half millimetre
  // is metric, a 64th of an inch is inch.
  const double millimetres = unit == LengthUnit::Inch ? diameter * 25.4 : diameter;
  const double inches = unit == LengthUnit::Inch ? diameter : diameter / 25.4;
  const auto round = [](double value, double parts) {
    const double scaled = value * parts;
    return std::isfinite(scaled) && std::fabs(scaled - std::round(scaled)) <= 1e-6 * std::max(1.0, scaled);
  };
  constexpr double kHalves = 2;
  constexpr double kSixtyFourths = 64;
  const bool metric = round(millimetres, kHalves);
  const bool inch = round(inches, kSixtyFourths);
  const int hinted = metric == inch ? 0 : metric ? 1 : 2;  // 0: no hint; 1 metric; 2 inch
  struct Found {
    StandardOff off;
    bool first;
  };
  std::vector<Found> found;
  const auto add = [&](const StandardSystem& system, double value, bool metricSystem) {
    for (const double standard : system.markings) {
      const StandardOff off{&system, standard, PercentOff(value, standard)};
      if (std::fabs(off.percent) <= kMatchPercent) {
        found.push_back({off, hinted == (metricSystem ? 1 : 2)});
      }
    }
  };
  add(kMetricPitchStandards, identity.pitchMillimetres, true);
  add(kDiametralPitchStandards, identity.diametralPitch, false);
  add(kTeethPerInchStandards, identity.teethPerInch, false);
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.first != b.first) return a.first;
    return std::fabs(a.off.percent) < std::fabs(b.off.percent);
  });
  std::vector<StandardOff> within;
  within.reserve(found.size());
  for (const Found& f : found) within.push_back(f.off);
  return within;
}

const StandardSystem* StandardsOf(WheelForm form) noexcept {
  switch (form) {
    case WheelForm::CircularPitch: return &kMetricPitchStandards;
    case WheelForm::DiametralPitch: return &kDiametralPitchStandards;
    case WheelForm::TeethPerInch: return &kTeethPerInchStandards;
    case WheelForm::DiameterAndTeeth: break;
  }
  return nullptr;
}

std::optional<double> BlankDiameter(double trackingDiameter, double growth) {
  if (std::isnan(growth) || growth < 0) throw WheelError(detail::MustNotBeNegative(detail::kGrowth), Input::Growth);
  if (!(growth < trackingDiameter)) return std::nullopt;
  return trackingDiameter - growth;
}

// The diameter-and-teeth wheel given by its pitch, for the functions of
// tracking.h.
TrackingCounts TrackingCountsWithin(double from, double to, double pitch) {
  return TrackingCountsWithin(from, to, WheelAccess::FromPitch(pitch));
}

NearestTracking NearestTrackingDiameters(double workDiameter, double pitch) {
  return NearestTrackingDiameters(workDiameter, WheelAccess::FromPitch(pitch));
}

}  // namespace orbisk
