// The planner's model as a front-end drives it with a tool crib of saved
// wheels: "Keystroke", a new work diameter typed (the screen answered, the
// ranking left for Rank); "KeystrokeRanked", the same and then the ranking
// made on it, as the front-end asks the frame after; "WheelBox", a
// keystroke in the wheel's marking, which leaves the ranking as it is.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "orbisk/json_text.h"
#include "orbisk/planner_model.h"

namespace {

// The crib as the wheels file's text: pitches, TPI, DP and
// diameter-and-teeth wheels in turn, straight, diagonal and diamond.
std::string CribFile(std::size_t count) {
  constexpr std::array<std::string_view, 4> kForms = {"pitch", "tpi", "dp", "teeth"};
  constexpr std::array<std::string_view, 3> kPatterns = {"straight", "diagonal", "diamond"};
  orbisk::JsonText file;
  file.Open().Field("format", "orbisk-wheels").Name("version").Whole(1).Name("wheels").OpenList();
  for (std::size_t k = 0; k < count; ++k) {
    const double step = static_cast<double>(k) / static_cast<double>(count);
    const std::string_view form = kForms[k % 4];
    std::array<char, 32> value{};
    if (form == "pitch") std::snprintf(value.data(), value.size(), "%.5fmm", 0.3 + 1.5 * step);
    if (form == "tpi") std::snprintf(value.data(), value.size(), "%.4f", 10 + 60 * step);
    if (form == "dp") std::snprintf(value.data(), value.size(), "%.4f", 32 + 128 * step);
    if (form == "teeth") std::snprintf(value.data(), value.size(), "%.5f", 10 + 20 * step);
    file.Open().Field("name", "Crib " + std::to_string(k)).Field("form", form).Field("pattern", kPatterns[k % 3]);
    file.Field("value", value.data()).Field("teeth", form == "teeth" ? std::to_string(30 + k % 50) : "");
    file.Field("angle", "30").Field("tilt", "0").Field("unit", "mm").Close();
  }
  return file.CloseList().Close().Take();
}

orbisk::PlannerModel Crib(std::size_t count) {
  orbisk::PlannerModel model(orbisk::PlannerStart{"."});
  const std::string file = CribFile(count);
  static_cast<void>(model.Apply({orbisk::PlannerAction::WheelsKept, orbisk::PlannerBox::Name, file}));
  static_cast<void>(model.Rank());
  return model;
}

void Keystroke(benchmark::State& state) {
  orbisk::PlannerModel model = Crib(static_cast<std::size_t>(state.range(0)));
  const std::array<std::string_view, 2> works = {"12.5", "12.6"};
  std::size_t k = 0;
  for (auto _ : state) {
    const orbisk::PlannerScreen screen = model.Apply({orbisk::PlannerAction::Set, orbisk::PlannerBox::Nominal, works[k++ % 2]});
    benchmark::DoNotOptimize(screen.rows.data());
  }
}
BENCHMARK(Keystroke)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

void KeystrokeRanked(benchmark::State& state) {
  orbisk::PlannerModel model = Crib(static_cast<std::size_t>(state.range(0)));
  const std::array<std::string_view, 2> works = {"12.5", "12.6"};
  std::size_t k = 0;
  for (auto _ : state) {
    static_cast<void>(model.Apply({orbisk::PlannerAction::Set, orbisk::PlannerBox::Nominal, works[k++ % 2]}));
    const orbisk::PlannerScreen screen = model.Rank();
    benchmark::DoNotOptimize(screen.wheels.ranking.data());
  }
}
BENCHMARK(KeystrokeRanked)->Arg(10000)->Unit(benchmark::kMillisecond);

void WheelBox(benchmark::State& state) {
  orbisk::PlannerModel model = Crib(10000);
  const std::array<std::string_view, 2> values = {"0.8", "0.9"};
  std::size_t k = 0;
  for (auto _ : state) {
    const orbisk::PlannerScreen screen = model.Apply({orbisk::PlannerAction::Set, orbisk::PlannerBox::Value, values[k++ % 2]});
    benchmark::DoNotOptimize(screen.wheels.ranking.data());
  }
}
BENCHMARK(WheelBox)->Unit(benchmark::kMicrosecond);

}  // namespace
