// What the wheel functions give for one wheel and one nominal diameter, as
// named fields of text, so that the core and the model can be compared field
// by field (doubles as exact hexadecimal texts); and how a length's text
// reads.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace model {

// As orbisk::WheelForm and orbisk::LengthUnit, value for value.
enum class WheelKind : std::uint8_t { DiameterAndTeeth, CircularPitch, TeethPerInch, DiametralPitch };
enum class Unit : std::uint8_t { Unnamed, Inch, Millimetre };

struct WheelInputs {
  WheelKind kind = WheelKind::DiametralPitch;
  double value = 96;  // wheel diameter, pitch, TPI or DP
  double teeth = 0;   // the diameter-and-teeth wheel only
  double helix = 0;   // degrees; counts for circular pitch and TPI only
  double tilt = 0;    // degrees, the knurl's axis to the work's; any wheel
  Unit workUnit = Unit::Unnamed;
  Unit pitchUnit = Unit::Unnamed;  // a circular pitch's own unit
  double nominal = 0;  // also the blank that "Will it track?" asks about
  double from = 0, to = 0;
  double growth = 0;
  double length = 0;       // a length to take as a share of the pitch
  std::int32_t count = 1;  // a count to fit the blank to, beside those round it
};

// Fields, in this order: "make" ("ok", "error:<text>" or "fault:<name>");
// then, once the wheel is made, "t1", "t2", "t3", "t1000", "tmax" (tracking
// diameters), "count", "near", "range" and "blank"; "share" (the length as a
// share of the pitch); "fit" for each count at or below and above the
// nominal diameter taken as a blank (where "near" found them) and for
// `count`: "<count>,<angle or ->,<marking>"; and for the diameter-and-teeth
// wheel "identify": the wheel identified in the work's unit (millimetres
// when unnamed), "<mm pitch>,<inch pitch>,<TPI>,<DP>", and (where it is)
// "standards": "<standard>,<per cent off>;" for each system.
struct WheelTrace {
  std::vector<std::pair<std::string, std::string>> fields;
  void Add(std::string name, std::string value) { fields.emplace_back(std::move(name), std::move(value)); }
};

// A double's exact text ("%a"); "nan" for every NaN, whatever its sign.
[[nodiscard]] std::string Exact(double value);
[[nodiscard]] std::string Describe(const WheelInputs& in);
[[nodiscard]] std::string Format(const WheelTrace& t);
// "" when equal, else the first field that differs, both ways.
[[nodiscard]] std::string Difference(const WheelTrace& a, const WheelTrace& b);

// The counts whose tracking diameters the trace lists.
inline constexpr std::int32_t kTracedCounts[] = {1, 2, 3, 1000, 2147483647};
inline constexpr const char* kTracedNames[] = {"t1", "t2", "t3", "t1000", "tmax"};

// How the text of a length reads (orbisk::detail::ReadLength): "value:<exact>"
// with ",in" or ",mm" for a unit given; or "refused:" and why: "zero" (a
// fraction over 0), "large" (a fraction's term past 2^53), "number" (no
// number by the grammar, or past the double range), "unit" (a unit where
// none is taken).
struct LengthText {
  std::string text;
  std::string separator = ".";
  bool unitAllowed = false;
};
[[nodiscard]] std::string Describe(const LengthText& in);

}  // namespace model
