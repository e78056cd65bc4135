// What one recalculation does, step by step, so that two ways of computing it
// can be compared on every intermediate value and not only on the texts the
// boxes show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace model {

// How a step ended: with a value, or with one of the faults.
enum class Outcome : std::uint8_t {
  Value,
  DivisionByZero,
  InvalidOperation,
  Overflow,
  CountOutOfRange,
  NotReached,
};

// Three input texts and the regional decimal separator.
struct Inputs {
  std::string wheel;
  std::string teeth;
  std::string work;
  std::string separator = ".";
};

struct Trace {
  // The three readings; nothing where the text does not read.
  std::optional<double> wheel, teeth, work;
  Outcome pitchOutcome = Outcome::NotReached;
  double pitch = 0;
  Outcome countOutcome = Outcome::NotReached;
  std::int32_t count = 0;
  Outcome diameterOutcome = Outcome::NotReached;
  double diameter = 0;
  // What the whole recalculation wrote into the boxes (nothing where it
  // stopped before) and the fault it ended with.
  std::optional<std::string> countText, diameterText;
  Outcome fault = Outcome::Value;
};

// One line: every field, doubles as their bit patterns.
[[nodiscard]] std::string Format(const Trace& t);

// "" when equal, else the first field that differs, both ways.
[[nodiscard]] std::string Difference(const Trace& a, const Trace& b);

}  // namespace model
