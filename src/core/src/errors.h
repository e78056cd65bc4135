// What a request throws on its way to an answer; the runner (answer.h) turns
// each into the answer's outcome and message.
#pragma once

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "extended.h"
#include "orbisk/request.h"

namespace orbisk {

enum class Fault : std::uint8_t { DivisionByZero, InvalidOperation, Overflow, CountOutOfRange };

/// A fault of the arithmetic; what() is the error box's text, e.g.
/// "Floating point division by zero.".
class CalcError : public std::runtime_error {
 public:
  explicit CalcError(Fault fault);
  [[nodiscard]] Fault fault() const noexcept { return fault_; }

 private:
  Fault fault_;
};

/// Input that no wheel or growth can have, e.g. a pitch that is not
/// positive; what() says what is wrong, e.g. "the diametral pitch must be
/// positive".
class WheelError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

namespace detail {

/// A request that cannot be answered, and how it ends.
class RequestError : public std::runtime_error {
 public:
  RequestError(Outcome outcome, const std::string& message) : std::runtime_error(message), outcome_(outcome) {}
  [[nodiscard]] Outcome outcome() const noexcept { return outcome_; }

 private:
  Outcome outcome_;
};

/// An extended result rounded to double; past the double range is an
/// overflow.
[[nodiscard]] inline double Rounded(Extended value) {
  const double rounded = ToDouble(value);
  if (std::isinf(rounded)) throw CalcError(Fault::Overflow);
  return rounded;
}

}  // namespace detail
}  // namespace orbisk
