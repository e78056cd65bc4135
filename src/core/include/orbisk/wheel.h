// Knurl wheels as machinists buy them, and the tracking diameters they roll.
//
// A wheel is given in one of four ways:
//   - diameter and teeth (the window's): pitch p = (D_w x pi) / T, and the
//     tracking diameter of N crests is the window's perfect diameter
//     (N x p) x (1/pi), step for step and bit for bit;
//   - circular pitch p, the tooth-to-tooth distance in the diameters' unit;
//   - teeth per inch of circumference (TPI): p = 1/TPI inch, diameters in
//     inches;
//   - diametral pitch (DP): teeth per inch of work diameter, N = DP x D.
// The three pitch forms take a helix angle psi in degrees, 0 for a straight
// knurl, 30 for the usual diagonal and diamond knurls: their pitch is
// measured normal to the teeth, so round the work it is p / cos psi.
//
// Every pitch form comes down to k, the crests per unit of work diameter,
// and the tracking diameter of N crests is N / k:
//   circular pitch   k = (pi x c) / p
//   TPI              k = (TPI x pi) x c
//   DP               k = DP x c            (no pi at all)
// where c is cos psi rounded to the 80-bit extended format (64-bit
// significand), pi is pi rounded to that format, every product and quotient
// is rounded to it, and N / k is rounded to extended and then to double.
// The bits are the same on every machine: the cosine is computed with
// integer arithmetic to about 2^-120, then rounded (it is exact for 0 and 60
// degrees, whose cosines are 1 and 1/2).
//
// Exactness. The rounding to extended and then to double is the reader's
// (numtext.h), and each rounding keeps order. So where the tracking diameter
// N / k is exact in k's own arithmetic, as for every DP wheel of 0 or 60
// degrees (N / DP, 2N / DP), a nominal diameter typed as the same decimal
// reads as the very same double: it counts its own N crests, never N - 1,
// and its difference is 0. (0.5 inch on a 96 DP wheel: 48 crests, 0.500.)
// Where the tracking diameter is irrational (any pi, any other helix), the
// roundings of k move it by at most about 2^-61 of itself, so the double is
// within a unit in its last place of the true N x p / (pi x cos psi) (half a
// unit from its own rounding, a few thousandths from k's): the tolerance.
// A nominal diameter within that unit of a true tracking diameter may count
// on either side of it; every other one counts as exact arithmetic would.
// The wheel's value (pitch, TPI, DP) and the helix angle are taken as the
// doubles they read as; the trade's values (96, 1, 0.8, 30 ...) read exactly
// or, like 0.8, as the nearest double, which is then the pitch.
//
// The count at or below a nominal diameter is the largest count whose
// tracking diameter (the double above) is at or below it, the way a range
// of tracking diameters is decided; the line above is the next count. For
// the window's wheel that count can be one more than the window's own
// (10 mm, 12 teeth on 52.5: the window shows 62, while the tracking
// diameter of 63 is 52.500 to the last bit); CrestCount keeps the window's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "orbisk/tracking.h"

namespace orbisk {

/// Input that no wheel or growth can have, e.g. a pitch that is not
/// positive; what() says what is wrong, e.g. "the diametral pitch must be
/// positive".
class WheelError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

enum class WheelForm { DiameterAndTeeth, CircularPitch, TeethPerInch, DiametralPitch };

class Wheel {
 public:
  /// The window's wheel. Throws WheelError unless both are positive, and
  /// CalcError when the pitch overflows.
  [[nodiscard]] static Wheel DiameterAndTeeth(double diameter, double teeth);
  /// Throws WheelError unless the pitch is positive and the helix angle lies
  /// in [0, 90) degrees.
  [[nodiscard]] static Wheel CircularPitch(double pitch, double helixDegrees = 0);
  [[nodiscard]] static Wheel TeethPerInch(double tpi, double helixDegrees = 0);
  [[nodiscard]] static Wheel DiametralPitch(double dp, double helixDegrees = 0);

  [[nodiscard]] WheelForm form() const noexcept { return form_; }
  /// The value the wheel was given by: the pitch, TPI or DP, or for the
  /// window's wheel its diameter (and teeth()).
  [[nodiscard]] double value() const noexcept { return value_; }
  [[nodiscard]] double teeth() const noexcept { return teeth_; }
  [[nodiscard]] double helixDegrees() const noexcept { return helix_; }

  /// The tracking diameter of `count` crests (count >= 0). Throws CalcError
  /// when it overflows the double range.
  [[nodiscard]] double TrackingDiameter(std::int32_t count) const;

  /// Crests round a nominal diameter of at least 0: for the window's wheel
  /// the window's count, floor((D_n x pi) / p); for the pitch forms the
  /// largest count whose tracking diameter is at or below it. Throws
  /// CalcError (CountOutOfRange) past the 32-bit range.
  [[nodiscard]] std::int32_t CrestCount(double nominal) const;

 private:
  Wheel() = default;  // a wheel comes from one of the factories above
  friend struct WheelAccess;
  WheelForm form_ = WheelForm::DiameterAndTeeth;
  double value_ = 0;
  double teeth_ = 0;
  double helix_ = 0;
  double pitch_ = 0;  // the window's wheel: (D_w x pi) / T
  // The pitch forms: k, the crests per unit of work diameter, as the core's
  // extended value (whose type stays inside the core), copied in and out.
  alignas(16) std::array<unsigned char, 32> perUnit_{};
};

/// The counts whose tracking diameters lie within [from, to] (0 <= from <=
/// to). Throws CalcError on a fault.
[[nodiscard]] TrackingCounts TrackingCountsWithin(double from, double to, const Wheel& wheel);

/// The tracking diameter at or just below a nominal diameter (when there is
/// a count of at least 1 there) and the one just above it. Throws CalcError
/// on a fault, or when the count above lies past the 32-bit range.
[[nodiscard]] NearestTracking NearestTrackingDiameters(double nominal, const Wheel& wheel);

/// The blank diameter to turn so that a knurl growing the work by `growth`
/// ends on `trackingDiameter`: trackingDiameter - growth, rounded once.
/// Throws WheelError when the growth is negative or not below the tracking
/// diameter.
[[nodiscard]] double BlankDiameter(double trackingDiameter, double growth);

}  // namespace orbisk
