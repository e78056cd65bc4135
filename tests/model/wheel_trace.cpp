/*
 * Turns wheel inputs, length texts and traces into plain text, and finds the first place where two
 * traces part. Exact writes doubles in hexadecimal, so the description of a wheel loses no bits of
 * its numbers. Difference pairs fields by position, not by name, so both traces must list theirs
 * in the same order.
 */
#include "wheel_trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace model {

std::string Exact(double value) {
  if (std::isnan(value)) return "nan";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", value);
  return buf;
}

std::string Describe(const WheelInputs& in) {
  // Indexed by the enums' values, so the names must stay in the order of WheelKind and Unit.
  static const char* const kKinds[] = {"diameter-and-teeth", "pitch", "tpi", "dp"};
  static const char* const kUnits[] = {"unnamed", "in", "mm"};
  return std::string(kKinds[static_cast<int>(in.kind)]) + " " + Exact(in.value) + " teeth " + Exact(in.teeth) +
         " helix " + Exact(in.helix) + " tilt " + Exact(in.tilt) + " work " + kUnits[static_cast<int>(in.workUnit)] +
         " pitch-unit " + kUnits[static_cast<int>(in.pitchUnit)] + " nominal " + Exact(in.nominal) + " range " +
         Exact(in.from) + " " + Exact(in.to) + " growth " + Exact(in.growth) + " length " + Exact(in.length) + " count " + std::to_string(in.count);
}

std::string Describe(const LengthText& in) {
  std::string quoted = "\"";
  for (const char c : in.text) {
    // Where char is signed, a byte such as 0xC3 would be negative and print as ffffffc3; taken as
    // unsigned it prints as \xc3.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", byte);
      quoted += buf;
    } else {
      quoted += c;
    }
  }
  return quoted + "\" separator \"" + in.separator + "\"" + (in.unitAllowed ? " unit allowed" : "");
}

std::string Format(const WheelTrace& t) {
  std::string line;
  for (const auto& [name, value] : t.fields) line.append(name).append("=").append(value).append(" ");
  return line;
}

std::string Difference(const WheelTrace& a, const WheelTrace& b) {
  // Runs to the end of the longer list, so a field that only one trace has shows up against
  // "(none)".
  const std::size_t n = std::max(a.fields.size(), b.fields.size());
  for (std::size_t k = 0; k < n; ++k) {
    const std::string left = k < a.fields.size() ? a.fields[k].first + "=" + a.fields[k].second : "(none)";
    const std::string right = k < b.fields.size() ? b.fields[k].first + "=" + b.fields[k].second : "(none)";
    if (left != right) return std::string(left).append(" vs ").append(right);
  }
  return "";
}

}  // namespace model
