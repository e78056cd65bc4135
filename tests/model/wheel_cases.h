// Generated wheel cases for the differential test: the trade's wheels and
// random ones of every form in every pair of units, tilts and helix angles
// over the whole range (near 0, 30, 45, 60 and 90 included), angles that do
// not go with the marking or with each other, nominal diameters on and a
// few units in the last place beside tracking diameters, ranges, growths,
// and every double the planning request may read: negatives, -0,
// denormals, huge values, infinities and NaN.
#pragma once

#include <cstdint>
#include <vector>

#include "wheel_trace.h"

namespace knurl {

class WheelCaseGenerator {
 public:
  explicit WheelCaseGenerator(std::uint64_t seed) : state_(seed) {}
  WheelInputs Next();
  // An angle in [0, 90), biased to the places where a cosine is hard.
  double Angle();
  // The trade's worked answers and the rows around them.
  static std::vector<WheelInputs> FixedRows();

 private:
  std::uint64_t Bits();
  std::uint64_t Below(std::uint64_t n) { return Bits() % n; }
  bool Chance(unsigned percent) { return Below(100) < percent; }
  double Uniform() { return static_cast<double>(Bits() >> 11) * 0x1p-53; }
  double Decimal(double max, int maxDecimals);
  double Pick(std::initializer_list<double> values);
  double Nudged(double value);
  double Edge();
  double Diameter(const WheelInputs& in);

  std::uint64_t state_;
};

}  // namespace knurl
