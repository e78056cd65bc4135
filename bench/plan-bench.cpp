// The planner's one request as the page sends it at each keystroke in the
// work diameter: the panel's start wheel (0.8 mm circular pitch, straight),
// work in millimetres with 3 decimals, a tolerance of 8 %, 3 rows each side.
// "Keystroke": the work diameter alternating as typed; "Angled": the same on
// a diagonal 30° wheel; "Growth": with a growth, which adds the blanks.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string_view>

#include "orbisk/planning.h"

namespace {

orbisk::PlannerTexts PanelTexts(std::string_view work) {
  orbisk::PlannerTexts texts;
  texts.wheel.form = orbisk::WheelForm::CircularPitch;
  texts.wheel.pattern = orbisk::Pattern::Straight;
  texts.wheel.value = "0.8";
  texts.wheel.tilt = "0";
  texts.unit = "mm";
  texts.work = work;
  texts.tolerance = "8 %";
  texts.each = 3;
  return texts;
}

orbisk::Options PanelOptions() {
  orbisk::Options options;
  options.separator = ".";
  options.decimals = "3";
  return options;
}

template <typename Change>
void Run(benchmark::State& state, const Change& change) {
  const std::array<std::string_view, 2> works = {"12.5", "12.6"};
  const orbisk::Options options = PanelOptions();
  std::size_t k = 0;
  for (auto _ : state) {
    orbisk::PlannerTexts texts = PanelTexts(works[k++ % 2]);
    change(texts);
    const orbisk::PlannerAnswer answer = orbisk::Plan(texts, options);
    benchmark::DoNotOptimize(answer.rows.data());
  }
}

void Keystroke(benchmark::State& state) {
  Run(state, [](orbisk::PlannerTexts&) {});
}
BENCHMARK(Keystroke)->Unit(benchmark::kMicrosecond);

void Angled(benchmark::State& state) {
  Run(state, [](orbisk::PlannerTexts& texts) {
    texts.wheel.pattern = orbisk::Pattern::Diagonal;
    texts.wheel.helix = "30";
  });
}
BENCHMARK(Angled)->Unit(benchmark::kMicrosecond);

void Growth(benchmark::State& state) {
  Run(state, [](orbisk::PlannerTexts& texts) { texts.growth = "0.1"; });
}
BENCHMARK(Growth)->Unit(benchmark::kMicrosecond);

}  // namespace
