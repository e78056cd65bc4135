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
/// positive", and about() which input it is about, where one is.
class WheelError : public std::invalid_argument {
 public:
  explicit WheelError(const std::string& message, Input about = Input::None)
      : std::invalid_argument(message), about_(about) {}
  [[nodiscard]] Input about() const noexcept { return about_; }

 private:
  Input about_;
};

namespace detail {

/// A request that cannot be answered, how it ends, and the input it is
/// about, where one is.
class RequestError : public std::runtime_error {
 public:
  RequestError(Outcome outcome, const std::string& message, Input about = Input::None)
      : std::runtime_error(message), outcome_(outcome), about_(about) {}
  [[nodiscard]] Outcome outcome() const noexcept { return outcome_; }
  [[nodiscard]] Input about() const noexcept { return about_; }

 private:
  Outcome outcome_;
  Input about_;
};

/// Runs `work`, the reading or checking of one input: what it refuses and
/// does not already say is about another input is about `input`.
template <class Work>
auto About(Input input, Work work) -> decltype(work()) {
  try {
    return work();
  } catch (const RequestError& error) {
    if (error.about() != Input::None) throw;
    throw RequestError(error.outcome(), error.what(), input);
  } catch (const WheelError& error) {
    if (error.about() != Input::None) throw;
    throw WheelError(error.what(), input);
  }
}

/// An extended result rounded to double; past the double range is an
/// overflow.
[[nodiscard]] inline double Rounded(Extended value) {
  const double rounded = ToDouble(value);
  if (std::isinf(rounded)) throw CalcError(Fault::Overflow);
  return rounded;
}

}  // namespace detail
}  // namespace orbisk
