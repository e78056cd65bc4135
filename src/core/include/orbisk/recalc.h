// The recalculation: from the three input texts (wheel diameter D_w, teeth T,
// nominal work diameter D_n) to the two output texts (crest count N and
// perfect work diameter D_p).
//
//   pitch          p   = (D_w x pi) / T
//   crest count    N   = floor((D_n x pi) / p)
//   perfect dia.   D_p = (N x p) x (1/pi)
//
// Every product and quotient is formed in the 80-bit extended format and
// rounded to double at fixed points (see recalc.cpp); the order matters,
// because it decides whether a nominal diameter that is already perfect
// lands on N or just below it. Faults of the arithmetic are detected from
// the operands and results, never by hardware traps, and thrown as
// CalcError at the step where they arise.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orbisk {

/// The values an unreadable input text stands for.
inline constexpr double kFallbackWheelDiameter = 19.1;
inline constexpr double kFallbackTeeth = 56;
inline constexpr double kFallbackWorkDiameter = 10;

enum class Fault { DivisionByZero, InvalidOperation, Overflow, CountOutOfRange };

/// A fault of the arithmetic; what() is the message the error box shows
/// before its full stop, e.g. "Floating point division by zero".
class CalcError : public std::runtime_error {
 public:
  explicit CalcError(Fault fault);
  [[nodiscard]] Fault fault() const noexcept { return fault_; }

 private:
  Fault fault_;
};

/// The text of an error as shown to the user: the message with a full stop
/// appended when its last character sorts after ".".
[[nodiscard]] std::string ErrorText(std::string_view message);

/// Pitch of the wheel, (D_w x pi) / T, each step rounded to double.
[[nodiscard]] double Pitch(double wheelDiameter, double teeth);

/// Crests that fit round the nominal diameter: floor((D_n x pi) / p).
[[nodiscard]] std::int32_t CrestCount(double workDiameter, double pitch);

/// Diameter whose circumference holds exactly `count` pitches.
[[nodiscard]] double PerfectDiameter(std::int32_t count, double pitch);

/// Where the recalculation writes its two texts, in this order.
class OutputBoxes {
 public:
  virtual ~OutputBoxes() = default;
  virtual void SetCount(std::string text) = 0;
  virtual void SetPerfectDiameter(std::string text) = 0;

 protected:
  OutputBoxes() = default;
  OutputBoxes(const OutputBoxes&) = default;
  OutputBoxes& operator=(const OutputBoxes&) = default;
};

struct InputTexts {
  std::string_view wheelDiameter;
  std::string_view teeth;
  std::string_view workDiameter;
};

/// The whole recalculation. Unreadable texts stand for their fallbacks. On a
/// fault it throws CalcError; the count is written before the perfect
/// diameter is computed, so only a fault of that last step leaves a new count
/// beside the old diameter.
void Recalculate(const InputTexts& inputs, std::string_view separator, OutputBoxes& outputs);

}  // namespace orbisk
