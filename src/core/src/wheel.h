// Knurl wheels as machinists buy them, and the tracking diameters they roll.
//
// How a wheel is marked decides what an angle does to it:
//   - diameter D_w and teeth T: the teeth are counted round the wheel's rim,
//     so a helix of its teeth does not change what it rolls;
//   - diametral pitch DP: teeth per inch of work diameter, made so that a
//     diagonal or diamond die rolls as many teeth round the work as a
//     straight one: no helix either;
//   - circular pitch p (the tooth-to-tooth distance) or teeth per inch TPI
//     (p = 1/TPI inch): measured normal to the teeth, so round the work the
//     pitch is p / cos psi for a helix psi (30 degrees on the usual diagonal
//     and diamond wheels);
//   - a tilt tau, the knurl's axis set at an angle to the work's, changes
//     every marking's count by cos tau, whatever the helix of its teeth:
//     N = pi x D x cos psi x cos tau / p for a pitch or TPI wheel.
//
// Every form comes down to k, the crests per unit of work diameter, and the
// tracking diameter of N crests is N / k:
//   diameter, teeth   the recalculation's perfect diameter (N x p) x (1/pi)
//                     with p = (D_w x pi) / T, step for step and bit for
//                     bit, then divided by c_tau when tilted
//   circular pitch    k = ((pi x c_psi) / p) [x u] x c_tau
//   TPI               k = ((TPI x pi) x c_psi) [x u] x c_tau
//   DP                k = DP [x u] x c_tau   (no pi at all)
// where c is a cosine rounded to the 80-bit extended format (64-bit
// significand), pi is pi rounded to that format, u converts a marking in
// one unit to work diameters in the other (x 25.4 or / 25.4, the inch being
// 25.4 mm exactly: the exact product or quotient rounded once, not a
// rounding by the double nearest 25.4; left out when the units agree), every product and
// quotient is rounded to extended, and N / k is rounded to extended and then
// to double. The cosine is computed with integer arithmetic to about 2^-120,
// then rounded (it is exact for 0 and 60 degrees, whose cosines are 1 and
// 1/2), so the bits are the same on every machine.
//
// Exactness. The rounding to extended and then to double is the reader's
// (numtext.h), and each rounding keeps order. So where the tracking diameter
// N / k is exact in k's own arithmetic, as for every DP wheel set straight
// or at 60 degrees (N / DP, 2N / DP), a nominal diameter typed as the same
// decimal reads as the very same double: it counts its own N crests, never
// N - 1, and its difference is 0. (0.5 inch on a 96 DP wheel: 48 crests,
// 0.500, whatever its pattern.) Where the tracking diameter is irrational
// (any pi, any other angle), the roundings of k move it by at most about
// 2^-61 of itself, so the double is within a unit in its last place of the
// true one: the tolerance. A nominal diameter within that unit of a true
// tracking diameter may count on either side of it; every other one counts
// as exact arithmetic would. The wheel's value (pitch, TPI, DP) and the
// angles are taken as the doubles they read as.
//
// The count at or below a nominal diameter is the largest count whose
// tracking diameter (the double above) is at or below it, the way a range
// of tracking diameters is decided; the line above is the next count. It is
// found from an estimate by a search that doubles its step, so no answer
// costs more than a few dozen tracking diameters, whatever the nominal
// diameter. For the diameter-and-teeth wheel that count can be one more than
// the recalculation's own (10 mm, 12 teeth on 52.5: the recalculation gives
// 62, while the tracking diameter of 63 is 52.500 to the last bit);
// Wheel::CrestCount keeps the recalculation's for an untilted wheel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "errors.h"
#include "orbisk/planning.h"
#include "tracking.h"

namespace orbisk {

/// The unit of a length: of the work's diameters, or of a circular pitch.
/// Unnamed is "whatever the diameters are in": no conversion anywhere.
enum class LengthUnit : std::uint8_t { Unnamed, Inch, Millimetre };

/// True for the forms whose marking is measured normal to the teeth, so
/// that a helix changes what they roll: circular pitch and TPI.
[[nodiscard]] constexpr bool HelixCounts(WheelForm form) noexcept {
  return form == WheelForm::CircularPitch || form == WheelForm::TeethPerInch;
}

/// A wheel as it is given: its form, its marking, its angles in degrees and
/// the units. `teeth` is for the diameter-and-teeth form only, `helix` for
/// the forms where it counts (HelixCounts). A TPI or DP is per inch and is
/// converted when the work is in millimetres; a circular pitch in a unit of
/// its own (`pitchUnit`) is converted to the work's.
struct WheelDescription {
  WheelForm form = WheelForm::DiameterAndTeeth;
  double value = 0;  // wheel diameter, circular pitch, TPI or DP
  double teeth = 0;
  double helix = 0;
  double tilt = 0;
  LengthUnit workUnit = LengthUnit::Unnamed;
  LengthUnit pitchUnit = LengthUnit::Unnamed;  // Unnamed: the work's
};

class Wheel {
 public:
  /// Throws WheelError for a value no wheel has (a marking that is not
  /// positive and finite, an angle outside [0, 90), a helix where it does
  /// not count), and CalcError when the
  /// diameter-and-teeth wheel's pitch overflows.
  [[nodiscard]] static Wheel Make(const WheelDescription& described);

  /// The diameter-and-teeth wheel (the recalculation's): every front-end's
  /// first wheel.
  [[nodiscard]] static Wheel DiameterAndTeeth(double diameter, double teeth, double tiltDegrees = 0);
  [[nodiscard]] static Wheel CircularPitch(double pitch, double helixDegrees = 0, double tiltDegrees = 0);
  [[nodiscard]] static Wheel TeethPerInch(double tpi, double helixDegrees = 0, double tiltDegrees = 0);
  [[nodiscard]] static Wheel DiametralPitch(double dp, double tiltDegrees = 0);

  [[nodiscard]] const WheelDescription& description() const noexcept { return description_; }
  [[nodiscard]] WheelForm form() const noexcept { return description_.form; }

  /// The tracking diameter of `count` crests (count >= 0). Throws CalcError
  /// when it overflows the double range.
  [[nodiscard]] double TrackingDiameter(std::int32_t count) const;

  /// Crests round a nominal diameter of at least 0: for the untilted
  /// diameter-and-teeth wheel the recalculation's count,
  /// floor((D_n x pi) / p); otherwise the largest count whose tracking
  /// diameter is at or below it. Throws CalcError (CountOutOfRange) past the
  /// 32-bit range.
  [[nodiscard]] std::int32_t CrestCount(double nominal) const;

  /// A length as a share of the circular pitch round the work, in per cent:
  /// |length| x k / pi x 100 (|length| x c_tau / p x 100 for the
  /// diameter-and-teeth wheel), each step rounded to extended, then once to
  /// double.
  [[nodiscard]] double ShareOfPitch(double length) const;

  /// The tilt of the knurl's axis in degrees that makes a blank track with
  /// `count` crests, the teeth's helix kept (wheels are sold at 30 degrees:
  /// the holder's tilt is what a shop sets): cos a = count / (blank x k_1),
  /// with k_1 the wheel's crests per unit of work diameter untilted (pi / p,
  /// or the marking's k with its helix and without its tilt), rounded to
  /// extended; a the arc cosine rounded once to double. None where the
  /// count is more than the untilted wheel rolls there (cos a > 1), and for
  /// a blank not above 0.
  [[nodiscard]] std::optional<double> AngleThatTracks(double blank, std::int32_t count) const;

  /// The marking that makes a blank track with `count` crests, its angles
  /// kept: with x = blank [x c_psi] [x c_tau] (each factor where its angle
  /// is not 0), the wheel diameter (x x T) / N, the DP N / x, the TPI
  /// (N / x) / pi (both per inch: x 25.4 on millimetre work), or the
  /// circular pitch (x x pi) / N in the pitch's own unit; each step rounded
  /// to extended, then once to double. Throws CalcError when it overflows.
  [[nodiscard]] double MarkingThatTracks(double blank, std::int32_t count) const;

 private:
  Wheel() = default;  // a wheel comes from one of the factories above
  friend struct WheelAccess;
  WheelDescription description_;
  double pitch_ = 0;  // diameter and teeth: (D_w x pi) / T
  // As the core's extended values (whose type stays inside the core),
  // copied in and out: k for the marked forms, c_tau for a tilted
  // diameter-and-teeth wheel.
  alignas(16) std::array<unsigned char, 32> perUnit_{};
  alignas(16) std::array<unsigned char, 32> tiltCosine_{};
};

/// What knurling adds to the work's diameter: a length, the same on every
/// wheel, or a share of the pitch round the work (per cent), each wheel's
/// own: form knurling raises a coarse pitch more than a fine one.
struct Growth {
  double length = 0;
  std::optional<double> share;
  /// The growth on `wheel`, as a length: share / 100 x the pitch round the
  /// work.
  [[nodiscard]] double On(const Wheel& wheel) const { return share ? *share / wheel.ShareOfPitch(1) : length; }
};

/// The trade's standard markings of one system, as numbers, and how they
/// are written.
struct StandardSystem {
  const char* name;       // "metric pitch", "diametral pitch", "teeth per inch"
  const char* shortName;  // "pitch", "DP", "TPI"
  const char* unit;       // " mm" or ""
  int decimals;           // as written: 0.8 with 1, 96 with 0
  std::span<const double> markings;
};

inline constexpr std::array<double, 6> kMetricPitches = {0.5, 0.6, 0.8, 1.0, 1.2, 1.6};
inline constexpr std::array<double, 4> kDiametralPitches = {64, 96, 128, 160};
// The common ones, which an unmarked wheel is matched against too.
inline constexpr std::array<double, 11> kCommonTeethPerInch = {14, 16, 20, 21, 25, 30, 33, 35, 40, 47, 50};
inline constexpr StandardSystem kMetricPitchStandards{"metric pitch", "pitch", " mm", 1, kMetricPitches};
inline constexpr StandardSystem kDiametralPitchStandards{"diametral pitch", "DP", "", 0, kDiametralPitches};
inline constexpr StandardSystem kTeethPerInchStandards{"teeth per inch", "TPI", "", 0, kCommonTeethPerInch};

/// The standard markings of a wheel's form: none for diameter and teeth.
[[nodiscard]] const StandardSystem* StandardsOf(WheelForm form) noexcept;

/// A standard marking nearest an unmarked wheel's, and how far off it is.
struct StandardOff {
  const StandardSystem* system = nullptr;
  double standard = 0;
  double percent = 0;   // (wheel's - standard) / standard x 100, in doubles
};

/// An unmarked wheel by its diameter and teeth.
struct WheelIdentity {
  double pitchMillimetres = 0;  // round the rim
  double pitchInches = 0;
  double teethPerInch = 0;      // of circumference: 1 / pitch in inches
  double diametralPitch = 0;    // teeth per inch of wheel diameter
  /// The nearest metric pitch (0.5, 0.6, 0.8, 1.0, 1.2, 1.6 mm), DP (64, 96,
  /// 128, 160) and common TPI (kCommonTeethPerInch).
  std::array<StandardOff, 3> nearest;
};

/// The angle of the teeth of the trade's diagonal and diamond wheels.
inline constexpr double kPatternDegrees = 30;

/// The same wheel read with its teeth at 30 degrees: a diagonal or diamond
/// wheel's pitch is measured normal to its teeth, so its marked pitch is the
/// rim pitch times cos 30 (each of the two units' pitches times the cosine
/// rounded to extended, rounded to extended and then to double), its TPI 1
/// / that pitch in inches; its DP stays counted round the rim. The nearest
/// standards are the metric pitches' and TPI's of those, the DP's as it was.
[[nodiscard]] WheelIdentity AtPatternAngle(const WheelIdentity& rim);

/// A wheel matches a standard within this share, in per cent.
inline constexpr double kMatchPercent = 2;

/// Identifies a diameter-and-teeth wheel whose diameter is in inches or
/// millimetres (Unnamed: millimetres): the recalculation's pitch p, the
/// other unit's by x or / 25.4, the TPI 1 / p_in and the DP T / D_in, each
/// rounded to extended and then to double. Throws CalcError when one overflows.
[[nodiscard]] WheelIdentity Identify(const Wheel& wheel, LengthUnit unit);

/// Every standard marking within kMatchPercent of an identified wheel, best
/// first (the smallest |percent|), where the wheel's diameter (in `unit`;
/// Unnamed: millimetres) is a round size of one system only (a whole or
/// half millimetre: metric; a 64th of an inch: DP and TPI) that system's
/// first.
/// Without `withDiametralPitch`, the metric pitches and TPI only.
[[nodiscard]] std::vector<StandardOff> StandardsWithin(const WheelIdentity& identity, double diameter, LengthUnit unit,
                                                       bool withDiametralPitch = true);

/// The counts whose tracking diameters lie within [from, to] (0 <= from <=
/// to). Throws CalcError on a fault.
[[nodiscard]] TrackingCounts TrackingCountsWithin(double from, double to, const Wheel& wheel);

/// The tracking diameter at or just below a nominal diameter of at least 0
/// (when there is a count of at least 1 there) and the one just above it.
/// Throws WheelError for a negative or NaN nominal diameter, CalcError on a
/// fault or when the count above lies past the 32-bit range.
[[nodiscard]] NearestTracking NearestTrackingDiameters(double nominal, const Wheel& wheel);

/// The blank diameter to turn so that a knurl growing the work by `growth`
/// ends on `trackingDiameter`: trackingDiameter - growth, rounded once;
/// none where the growth is not below the tracking diameter. Throws
/// WheelError when the growth is negative.
[[nodiscard]] std::optional<double> BlankDiameter(double trackingDiameter, double growth);

}  // namespace orbisk
