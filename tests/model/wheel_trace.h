// What the wheel functions give for one wheel and one nominal diameter, as
// named fields of text, so that the core and the model can be compared field
// by field (doubles as exact hexadecimal texts).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace knurl {

enum class WheelKind : std::uint8_t { DiameterAndTeeth, CircularPitch, TeethPerInch, DiametralPitch };

struct WheelInputs {
  WheelKind kind = WheelKind::DiametralPitch;
  double value = 96;  // wheel diameter, pitch, TPI or DP
  double teeth = 0;   // the window's wheel only
  double helix = 0;   // degrees, the pitch forms only
  double nominal = 0;
  double from = 0, to = 0;
  double growth = 0;
};

// Fields, in this order: "make" ("ok", "error:<text>" or "fault:<name>");
// then, once the wheel is made, "t1", "t2", "t3", "t1000", "tmax" (tracking
// diameters), "count", "near", "range" and "blank".
struct WheelTrace {
  std::vector<std::pair<std::string, std::string>> fields;
  void Add(std::string name, std::string value) { fields.emplace_back(std::move(name), std::move(value)); }
};

// A double's exact text ("%a").
[[nodiscard]] std::string Exact(double value);
[[nodiscard]] std::string Describe(const WheelInputs& in);
[[nodiscard]] std::string Format(const WheelTrace& t);
// "" when equal, else the first field that differs, both ways.
[[nodiscard]] std::string Difference(const WheelTrace& a, const WheelTrace& b);

// The counts whose tracking diameters the trace lists.
inline constexpr std::int32_t kTracedCounts[] = {1, 2, 3, 1000, 2147483647};
inline constexpr const char* kTracedNames[] = {"t1", "t2", "t3", "t1000", "tmax"};

}  // namespace knurl
