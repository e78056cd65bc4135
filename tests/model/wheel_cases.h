// Generated wheel cases for the differential test: the trade's wheels and
// random ones of every form in every pair of units, tilts and helix angles
// over the whole range (near 0, 30, 45, 60 and 90 included), angles that do
// not go with the marking or with each other, nominal diameters on and a
// few units in the last place beside tracking diameters and between them
// (as nominal diameters and as blanks), ranges, growths, lengths to take as
// a share of the pitch, counts to fit a blank to (at, just above and well
// below the count the straight wheel rolls there), and every double the
// planning request may read: negatives, -0, denormals, huge values,
// infinities and NaN; and the texts of lengths, inch fractions among them.
#pragma once

#include <cstdint>
#include <vector>

#include "wheel_trace.h"

namespace model {

class WheelCaseGenerator {
 public:
  explicit WheelCaseGenerator(std::uint64_t seed) : state_(seed) {}
  WheelInputs Next();
  // An angle in [0, 90), biased to the places where a cosine is hard.
  double Angle();
  // The trade's worked answers and the rows around them.
  static std::vector<WheelInputs> FixedRows();
  // The text of a length: an inch fraction or mixed number made of random
  // whole numbers (small, near and past 2^53, zero denominators), spaces,
  // signs and units, now and then broken or a plain number.
  LengthText NextLength();
  // Fractions as the trade writes them and the ends of what reads.
  static std::vector<LengthText> FixedLengths();

 private:
  std::uint64_t Bits();
  std::uint64_t Below(std::uint64_t n) { return Bits() % n; }
  bool Chance(unsigned percent) { return Below(100) < percent; }
  double Uniform() { return static_cast<double>(Bits() >> 11) * 0x1p-53; }
  double Decimal(double max, int maxDecimals);
  double Pick(std::initializer_list<double> values);
  double Nudged(double value);
  double Edge();
  std::string WholeNumber();
  double Diameter(const WheelInputs& in);
  double Length(const WheelInputs& in);
  std::int32_t Count(const WheelInputs& in);

  std::uint64_t state_;
};

}  // namespace model
