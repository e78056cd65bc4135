#include "orbisk/wheel.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "extended.h"
#include "orbisk/recalc.h"

namespace orbisk {

// Reaches the wheel's private parts from the functions of this file.
struct WheelAccess {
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
    const detail::ExtendedParts parts = detail::ToParts(perUnit);
    wheel.perUnitSignificand_ = parts.significand;
    wheel.perUnitExponent_ = parts.exponent;
    return wheel;
  }
  static double Pitch(const Wheel& wheel) noexcept { return wheel.pitch_; }
  static detail::Extended PerUnit(const Wheel& wheel) noexcept {
    return detail::FromParts({false, false, wheel.perUnitSignificand_, wheel.perUnitExponent_});
  }
};

namespace {

using detail::Extended;
__extension__ using UInt128 = unsigned __int128;

// Counts as wide as one past the 32-bit range, where "beyond" begins.
constexpr std::int64_t kBeyond = std::int64_t{1} << 31;
constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();

// The window's constants (see recalc.cpp): the double nearest to pi, and its
// reciprocal rounded to extended.
constexpr double kPi = 3.141592653589793;
constexpr Extended kInversePi = detail::FromParts({false, false, 0xA2F9'836E'4E44'16F4, -65});
static_assert(kInversePi == detail::Div(1, kPi));

// pi rounded to extended: 0xC90FDAA22168C235 x 2^-62.
constexpr Extended kPiExtended = detail::FromParts({false, false, 0xC90F'DAA2'2168'C235, -62});

// ---------------------------------------------------------------------------
// cos psi for psi in degrees, from integer arithmetic only, so that every
// machine gets the same bits. Values in [0, 2) are held as fixed-point
// numbers with 127 fraction bits ("Q1.127"); the result is within about
// 2^-120 of the true cosine before its one rounding to extended.

constexpr UInt128 kOne = UInt128{1} << 127;

// pi/180 x 2^133, rounded: 128 significant bits.
constexpr UInt128 kDegree = (UInt128{0x8EFA'3512'94E9'C8AE} << 64) | 0x0EC5'F66E'9485'C4D9;

struct Wide {  // a 256-bit unsigned integer
  UInt128 high = 0;
  UInt128 low = 0;
};

Wide Multiply(UInt128 a, UInt128 b) {
  const std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
  const std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
  const UInt128 p00 = static_cast<UInt128>(a0) * b0;
  const UInt128 p01 = static_cast<UInt128>(a0) * b1;
  const UInt128 p10 = static_cast<UInt128>(a1) * b0;
  const UInt128 p11 = static_cast<UInt128>(a1) * b1;
  const UInt128 middle = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
  Wide w;
  w.low = (middle << 64) | static_cast<std::uint64_t>(p00);
  w.high = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
  return w;
}

// The product of two Q1.127 numbers below 2, truncated.
UInt128 MultiplyFixed(UInt128 a, UInt128 b) {
  const Wide w = Multiply(a, b);
  return (w.high << 1) | (w.low >> 127);
}

int LeadingZeros(UInt128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(x));
}

// A positive number significand x 2^exponent with its top bit at bit 127.
struct Wide128 {
  UInt128 significand = 0;
  int exponent = 0;
};

// w x 2^exponent (w non-zero) with its top 128 bits; `sticky` tells whether
// any bit below them is set.
Wide128 Normalized(const Wide& w, int exponent, bool& sticky) {
  const int zeros = w.high != 0 ? LeadingZeros(w.high) : 128 + LeadingZeros(w.low);
  const int length = 256 - zeros;
  Wide128 n;
  if (length > 128) {
    const int drop = length - 128;
    n.significand = drop == 128 ? w.high : (w.high << (128 - drop)) | (w.low >> drop);
    sticky = drop == 128 ? w.low != 0 : (w.low << (128 - drop)) != 0;
    n.exponent = exponent + drop;
  } else {
    n.significand = w.low << (128 - length);
    sticky = false;
    n.exponent = exponent - (128 - length);
  }
  return n;
}

// The number rounded to 64 significant bits, to nearest with ties to even.
detail::ExtendedParts RoundedToExtended(const Wide128& n, bool sticky) {
  auto significand = static_cast<std::uint64_t>(n.significand >> 64);
  const auto rest = static_cast<std::uint64_t>(n.significand);
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  std::int32_t exponent = n.exponent + 64;
  if (rest > kHalf || (rest == kHalf && (sticky || (significand & 1) != 0))) {
    if (++significand == 0) {
      significand = kHalf;
      ++exponent;
    }
  }
  return {false, false, significand, exponent};
}

// theta = degrees x pi/180 for 0 < degrees < 90, to 128 significant bits.
Wide128 Radians(double degrees, bool& sticky) {
  int exponent = 0;
  const double fraction = std::frexp(degrees, &exponent);  // exact, in [1/2, 1)
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  return Normalized(Multiply(mantissa, kDegree), exponent - 53 - 133, sticky);
}

// A number below 1 as Q1.127, truncated.
UInt128 ToFixed(const Wide128& x) {
  const int shift = -(x.exponent + 127);  // at least 1 for x < 1
  return shift >= 128 ? 0 : x.significand >> shift;
}

// 1 - y/(d1)(1 - y/(d2)(...)) with the divisors (2j + offset)(2j + offset + 1)
// for j = 1, 2, ...: the cosine's series for offset -1, the sine's over
// theta for offset 0, with y = theta^2 <= (pi/4)^2.
UInt128 Series(UInt128 y, int offset) {
  UInt128 r = kOne;
  for (int j = 18; j >= 1; --j) {
    const auto divisor = static_cast<std::uint64_t>((2 * j + offset) * (2 * j + offset + 1));
    r = kOne - MultiplyFixed(y, r) / divisor;
  }
  return r;
}

// cos(degrees), 0 <= degrees < 90, rounded to extended. Below 45 degrees it
// is the cosine's series; from 45 on the sine's of 90 - degrees (exact in
// double), which keeps its relative precision as the angle nears 90.
Extended CosineOfDegrees(double degrees) {
  if (degrees == 0) return 1;
  bool sticky = false;
  if (degrees < 45) {
    const Wide128 theta = Radians(degrees, sticky);
    const UInt128 t = ToFixed(theta);
    const UInt128 c = Series(MultiplyFixed(t, t), -1);
    const Wide128 n = Normalized({0, c}, -127, sticky);
    return detail::FromParts(RoundedToExtended(n, false));
  }
  const Wide128 theta = Radians(90 - degrees, sticky);
  const UInt128 t = ToFixed(theta);
  const UInt128 s = Series(MultiplyFixed(t, t), 0);
  const Wide128 n = Normalized(Multiply(theta.significand, s), theta.exponent - 127, sticky);
  return detail::FromParts(RoundedToExtended(n, sticky));
}

// ---------------------------------------------------------------------------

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
    return detail::ToDouble(detail::Mul(detail::Mul(count, WheelAccess::Pitch(wheel)), kInversePi));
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
// `nominal`; 0 when none of at least 1 is (2^31 stands for "2^31 or more").
std::int64_t CountAtOrBelow(const Wheel& wheel, double nominal) {
  std::int64_t count = Estimate(wheel, nominal);
  while (count < kBeyond && Tracking(wheel, count + 1) <= nominal) ++count;
  while (count > 0 && Tracking(wheel, count) > nominal) --count;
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
  const Extended perUnit = detail::Div(detail::Mul(kPiExtended, CosineOfDegrees(helixDegrees)), pitch);
  return WheelAccess::WithPerUnit(WheelForm::CircularPitch, pitch, helixDegrees, perUnit);
}

Wheel Wheel::TeethPerInch(double tpi, double helixDegrees) {
  CheckPositive(tpi, "the teeth per inch must be positive");
  CheckHelix(helixDegrees);
  const detail::ExtendedScope scope;
  const Extended perUnit = detail::Mul(detail::Mul(tpi, kPiExtended), CosineOfDegrees(helixDegrees));
  return WheelAccess::WithPerUnit(WheelForm::TeethPerInch, tpi, helixDegrees, perUnit);
}

Wheel Wheel::DiametralPitch(double dp, double helixDegrees) {
  CheckPositive(dp, "the diametral pitch must be positive");
  CheckHelix(helixDegrees);
  const detail::ExtendedScope scope;
  const Extended perUnit = detail::Mul(dp, CosineOfDegrees(helixDegrees));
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
  std::int64_t first = CountAtOrBelow(wheel, from);
  if (first == 0 || Tracking(wheel, first) < from) ++first;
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
