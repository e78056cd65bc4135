// The wheels of every form, independently of the core, with MPFR, from the
// trade's rules: crests per unit of work diameter k from the marking
// (T / D_w through the window's pitch, DP, pi cos(helix) / p, pi TPI
// cos(helix)), converted between inch and millimetre with the inch at
// exactly 25.4 mm, times cos(tilt); the tracking diameter of N crests is
// N / k. The cosines come from MPFR's own pi and cosine, every extended step
// is an MPFR operation at 64-bit precision, every rounding to double one at
// 53 bits with the double's range; the count at or below a nominal diameter
// is found by bisection over all counts rather than by stepping from a
// guess.
//
// "Will it track?" likewise: a length as a share of the pitch round the
// work; the angle that makes a blank track, MPFR's arc cosine in degrees
// rounded correctly to double (its precision raised until the rounding is
// certain); the marking that does; an unmarked wheel identified in both
// units; and the texts of lengths, inch fractions among them, read by
// their own grammar with whole numbers of any size.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "wheel_trace.h"

namespace model::model {

// cos(degrees) correctly rounded to 64 significant bits: significand (top
// bit set) and binary exponent.
struct Cosine {
  std::uint64_t significand = 0;
  std::int32_t exponent = 0;
  friend bool operator==(const Cosine&, const Cosine&) = default;
};
[[nodiscard]] Cosine CosineOfDegrees(double degrees);

// An unmarked wheel identified: its pitch round the rim in both units, TPI
// and DP, and for the metric pitches, the DP and the common TPI the standard
// nearest it (the least per cent off, the first of equals) and the per cent
// off, (wheel's / standard - 1) x 100 in doubles.
struct Identity {
  double pitchMillimetres = 0, pitchInches = 0, teethPerInch = 0, diametralPitch = 0;
  struct Nearest {
    double standard = 0;
    double percent = 0;
  };
  std::array<Nearest, 3> nearest{};  // metric pitch, DP, TPI
};

// The same wheel read with its teeth at 30 degrees (a diagonal or diamond
// wheel's pitch is measured normal to its teeth).
[[nodiscard]] Identity AtPatternAngle(const Identity& rim);

// One wheel, made from the inputs' form, marking, angles and units.
class WheelModel {
 public:
  explicit WheelModel(const WheelInputs& in);
  ~WheelModel();
  WheelModel(const WheelModel&) = delete;
  WheelModel& operator=(const WheelModel&) = delete;

  // "ok", or the "error:<text>" or "fault:<name>" that stops it being made;
  // the functions below need a wheel that is made.
  [[nodiscard]] const std::string& Made() const { return made_; }
  [[nodiscard]] bool Ok() const { return made_ == "ok"; }

  // The tracking diameter of `count` (0 to 2^31); +infinity past the double
  // range.
  [[nodiscard]] double Tracking(std::int64_t count) const;
  // The largest count from 0 to 2^31 whose tracking diameter is at or
  // below (when `strictly`, below) `d`; -1 when strictly and none is.
  [[nodiscard]] std::int64_t Search(double d, bool strictly) const;
  // |length| as a share of the pitch round the work, in per cent; nothing
  // when it overflows.
  [[nodiscard]] std::optional<double> ShareOfPitch(double length) const;
  // The angle that makes `blank` track with `count` crests; nothing where
  // there is none.
  [[nodiscard]] std::optional<double> AngleThatTracks(double blank, std::int32_t count) const;
  // The marking that makes `blank` track with `count` crests; nothing when
  // it overflows.
  [[nodiscard]] std::optional<double> MarkingThatTracks(double blank, std::int32_t count) const;
  // The diameter-and-teeth wheel's pitch round its rim, (D_w x pi) / T.
  [[nodiscard]] double Pitch() const;
  // The diameter-and-teeth wheel identified with its diameter in `unit`
  // (unnamed: millimetres); nothing when a value overflows.
  [[nodiscard]] std::optional<Identity> Identify(Unit unit) const;

 private:
  struct State;  // the model's numbers, inside wheel_model.cpp
  std::unique_ptr<State> state_;
  std::string made_;
};

[[nodiscard]] WheelTrace RunWheel(const WheelInputs& in);

// How the text of a length reads, as LengthText describes: the unit first
// taken off its end ("mm" or "in" after something, spaces aside), then an
// inch fraction or mixed number, [sign] [whole ("-" | spaces)] numerator
// "/" denominator with spaces round it, whose exact value is rounded once
// to double; otherwise a number by the number grammar.
struct LengthReading {
  std::string outcome;  // "value", or why not: "zero", "large", "number", "unit"
  double value = 0;
  Unit unit = Unit::Unnamed;
};
[[nodiscard]] LengthReading ReadLength(std::string_view text, std::string_view separator, bool unitAllowed);
// The reading as the trace writes it.
[[nodiscard]] std::string LengthTrace(const LengthText& in);

}  // namespace model::model
