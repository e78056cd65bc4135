// One whole recalculation, from three input texts to the two output texts,
// beside a plain version of the same steps (strtold to read, snprintf to
// write) as the yardstick.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orbisk/recalc.h"

namespace {

// The window's way of asking.
constexpr orbisk::Options kWindow{".", std::nullopt, orbisk::Audience::Window, orbisk::Strictness::Lenient};

void Recalculate(benchmark::State& state) {
  for (auto _ : state) {
    const orbisk::RecalcAnswer answer = orbisk::Recalculate({"19.05", "56", "12.7"}, kWindow);
    benchmark::DoNotOptimize(answer.perfectDiameter->data());
  }
}
BENCHMARK(Recalculate);

double PlainRead(const char* text, double fallback) {
  char* end = nullptr;
  const long double value = std::strtold(text, &end);
  return end == text || *end != '\0' ? fallback : static_cast<double>(value);
}

// The two output texts, as the yardstick writes them.
struct Boxes {
  std::string count;
  std::string diameter;
};

void PlainYardstick(benchmark::State& state) {
  Boxes boxes;
  constexpr long double kPi = 3.141592653589793;
  for (auto _ : state) {
    const double wheel = PlainRead("19.05", 19.1);
    const auto pitch = static_cast<double>(static_cast<double>(wheel * kPi) / static_cast<long double>(PlainRead("56", 56)));
    const auto crests = static_cast<int>(std::floor(static_cast<double>(PlainRead("12.7", 10) * kPi / pitch)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", crests);
    boxes.count = buf;
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(crests * static_cast<long double>(pitch) / kPi));
    boxes.diameter = buf;
    benchmark::DoNotOptimize(boxes.diameter.data());
  }
}
BENCHMARK(PlainYardstick);

}  // namespace
