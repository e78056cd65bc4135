// Times the recalculation: the rows of the recalculation table, over and
// over, through the whole of Recalculate (reading, arithmetic, writing).
// Prints the nanoseconds one recalculation takes. Built both for this
// machine and for WebAssembly, so that scripts/web.sh measure can set the
// two side by side.
//   recalc-speed [ROUNDS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "orbisk/recalc.h"

namespace {

constexpr orbisk::RecalcTexts kRows[] = {
    {"19.05", "56", "10"}, {"19.05", "54", "10"}, {"", "56", "10"},    {"19.05", "56", "12.7"},
    {"25.4", "50", "100"}, {"20", "40", "50"},    {"10", "10", "11"},  {"10", "12", "52.5"},
};

}  // namespace

int main(int argc, char** argv) {
  const long rounds = argc > 1 ? std::atol(argv[1]) : 100000;
  // The page's classic form asks as the window does, with its own texts.
  const orbisk::Options page{".", std::nullopt, orbisk::Audience::Page, orbisk::Strictness::Lenient};
  std::size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long k = 0; k < rounds; ++k) {
    for (const auto& row : kRows) {
      const orbisk::RecalcAnswer answer = orbisk::Recalculate(row, page);
      bytes += answer.count.value_or("").size() + answer.perfectDiameter.value_or("").size();
    }
  }
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  const double count = static_cast<double>(rounds) * static_cast<double>(std::size(kRows));
  std::printf("%.1f ns per recalculation (%zu bytes written)\n", elapsed.count() / count, bytes);
  return 0;
}
