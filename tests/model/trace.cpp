/*
 * Turns the traces of a recalculation into text, for failure messages and for comparing two of
 * them. The comparison works on the same renderings that are printed, so doubles agree only when
 * their bit patterns do. A step's number counts only if its outcome is a value; behind a fault it
 * is ignored.
 */
#include "trace.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace model {
namespace {

// The hex digits tell 0 from -0 and one NaN from another; the decimal is for the reader. 1.0 gives
// 3ff0000000000000(1).
std::string Bits(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);  // not std::bit_cast: the WebAssembly build lacks it
  char buf[64];
  std::snprintf(buf, sizeof buf, "%016" PRIx64 "(%.17g)", bits, v);
  return buf;
}

std::string Text(const std::optional<double>& v) { return v ? Bits(*v) : "none"; }
// The quotes keep an empty box, "", apart from one never reached.
std::string Text(const std::optional<std::string>& s) { return s ? '"' + *s + '"' : "unwritten"; }

const char* Text(Outcome o) {
  switch (o) {
    case Outcome::Value: return "value";
    case Outcome::DivisionByZero: return "division-by-zero";
    case Outcome::InvalidOperation: return "invalid";
    case Outcome::Overflow: return "overflow";
    case Outcome::CountOutOfRange: return "count-out-of-range";
    case Outcome::NotReached: return "not-reached";
  }
  return "?";
}

struct Field {
  const char* name;
  std::string a, b;
};

}  // namespace

std::string Format(const Trace& t) {
  std::string s = "wheel=" + Text(t.wheel) + " teeth=" + Text(t.teeth) + " work=" + Text(t.work);
  s += std::string(" pitch=") + Text(t.pitchOutcome);
  // An overflowed pitch may still hold an infinity, which is left out here.
  if (t.pitchOutcome == Outcome::Value) s += ':' + Bits(t.pitch);
  s += std::string(" count=") + Text(t.countOutcome);
  if (t.countOutcome == Outcome::Value) s += ':' + std::to_string(t.count);
  s += std::string(" diameter=") + Text(t.diameterOutcome);
  if (t.diameterOutcome == Outcome::Value) s += ':' + Bits(t.diameter);
  s += " boxes=" + Text(t.countText) + ',' + Text(t.diameterText) + " fault=" + Text(t.fault);
  return s;
}

std::string Difference(const Trace& a, const Trace& b) {
  const auto bitsOr = [](Outcome o, double v) { return o == Outcome::Value ? Bits(v) : ""; };
  // In order of calculation, so the first mismatch names the earliest step that went wrong, not a
  // later result of it.
  const Field fields[] = {
      {"wheel", Text(a.wheel), Text(b.wheel)},
      {"teeth", Text(a.teeth), Text(b.teeth)},
      {"work", Text(a.work), Text(b.work)},
      {"pitch", std::string(Text(a.pitchOutcome)) + bitsOr(a.pitchOutcome, a.pitch),
       std::string(Text(b.pitchOutcome)) + bitsOr(b.pitchOutcome, b.pitch)},
      {"count", std::string(Text(a.countOutcome)) + std::to_string(a.countOutcome == Outcome::Value ? a.count : 0),
       std::string(Text(b.countOutcome)) + std::to_string(b.countOutcome == Outcome::Value ? b.count : 0)},
      {"diameter", std::string(Text(a.diameterOutcome)) + bitsOr(a.diameterOutcome, a.diameter),
       std::string(Text(b.diameterOutcome)) + bitsOr(b.diameterOutcome, b.diameter)},
      {"count box", Text(a.countText), Text(b.countText)},
      {"diameter box", Text(a.diameterText), Text(b.diameterText)},
      {"fault", Text(a.fault), Text(b.fault)},
  };
  for (const auto& f : fields) {
    if (f.a != f.b) return std::string(f.name) + ": " + f.a + " vs " + f.b;
  }
  return "";
}

}  // namespace model
