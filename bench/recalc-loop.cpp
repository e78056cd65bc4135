// The whole recalculation, from three input texts to the two output texts,
// timed with nothing but the standard library, so that the same program
// runs on every system the core is built for (Google Benchmark is not there
// for MinGW-w64): the same work as recalc-bench's Recalculate.
//   recalc-loop [SECONDS]   prints the best of several rounds in ns per call
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orbisk/recalc.h"

namespace {

struct Boxes final : orbisk::OutputBoxes {
  std::string count;
  std::string diameter;
  void SetCount(std::string text) override { count = std::move(text); }
  void SetPerfectDiameter(std::string text) override { diameter = std::move(text); }
};

}  // namespace

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  Boxes boxes;
  constexpr int kCallsPerRound = 100000;
  double best = 1e300;
  int rounds = 0;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  do {
    const auto start = Clock::now();
    for (int k = 0; k < kCallsPerRound; ++k) orbisk::Recalculate({"19.05", "56", "12.7"}, ".", boxes);
    const std::chrono::duration<double, std::nano> took = Clock::now() - start;
    best = std::min(best, took.count() / kCallsPerRound);
    ++rounds;
  } while (Clock::now() < end);
  if (boxes.count != "37" || boxes.diameter != "12.587") {
    std::fprintf(stderr, "recalc-loop: wrong result %s %s\n", boxes.count.c_str(), boxes.diameter.c_str());
    return 1;
  }
  std::printf("Recalculate: %.1f ns per call (best of %d rounds of %d)\n", best, rounds, kCallsPerRound);
  return 0;
}
