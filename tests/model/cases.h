// Generated recalculation cases for the differential test and the
// cross-platform comparison: realistic wheels and work, nominal diameters
// that are perfect in exact arithmetic, values at the edges of the double
// range, and reader texts that stress the two roundings and the grammar.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "trace.h"

namespace model {

class CaseGenerator {
 public:
  explicit CaseGenerator(std::uint64_t seed);
  // The next case; the same seed always gives the same sequence.
  Inputs Next();
  // Rows fixed by hand: the documented edge cases and texts known to round
  // differently through the extended format than straight to double.
  static std::vector<Inputs> FixedRows();

 private:
  std::uint64_t Bits();
  std::uint64_t Below(std::uint64_t n) { return Bits() % n; }
  bool Chance(unsigned percent) { return Below(100) < percent; }

  std::string Separator();
  std::string Digits(std::size_t count);
  std::string Decimal(std::uint64_t maxInteger, int maxDecimals);
  std::string Realistic(int slot);
  void Perfect(Inputs& in);
  std::string Extreme();
  std::string NearMidpoint();
  std::string LongMantissa();
  std::string Decorated(std::string text);
  std::string Junk();
  // Replaces the "." of a text written in the "C" locale by the separator.
  std::string WithSeparator(std::string text) const;

  std::uint64_t state_;
  std::string separator_ = ".";
  std::vector<std::string> shortMidpoints_;
};

}  // namespace model
