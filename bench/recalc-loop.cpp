// The whole recalculation, from three input texts to the two output texts,
// timed with nothing but the standard library, so that the same program
// runs on every system the core is built for (Google Benchmark is not there
// for MinGW-w64): the same work as recalc-bench's Recalculate.
//   recalc-loop [SECONDS]   prints the best of several rounds in ns per call
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "orbisk/recalc.h"

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  const orbisk::Options window{".", std::nullopt, orbisk::Audience::Window, orbisk::Strictness::Lenient};
  orbisk::RecalcAnswer answer;
  constexpr int kCallsPerRound = 100000;
  double best = 1e300;
  int rounds = 0;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  do {
    const auto start = Clock::now();
    for (int k = 0; k < kCallsPerRound; ++k) answer = orbisk::Recalculate({"19.05", "56", "12.7"}, window);
    const std::chrono::duration<double, std::nano> took = Clock::now() - start;
    best = std::min(best, took.count() / kCallsPerRound);
    ++rounds;
  } while (Clock::now() < end);
  if (answer.count != "37" || answer.perfectDiameter != "12.587") {
    std::fprintf(stderr, "recalc-loop: wrong result %s %s\n", answer.count.value_or("-").c_str(),
                 answer.perfectDiameter.value_or("-").c_str());
    return 1;
  }
  std::printf("Recalculate: %.1f ns per call (best of %d rounds of %d)\n", best, rounds, kCallsPerRound);
  return 0;
}
