// Ranking a tool crib's saved wheels on the work diameter as the page asks
// for it: 10000 wheels of every form, kept between keystrokes, one page of
// 20 rows written. "Keystroke": a new blank on the kept list; "NewWork": a
// new unit or growth, which reads every wheel again; "Page": another page of
// the same ranking.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "orbisk/planning.h"

namespace {

// Owns its texts as strings. Each benchmark declares its crib before the ranking built from it, so
// the texts outlive the ranking. Crib fills the fields by position, so their order matters.
struct CribWheel {
  std::string name;
  std::string value;
  std::string teeth;
  orbisk::WheelForm form;
  orbisk::Pattern pattern;
  std::string unit;
};

// The page's measuring crib (web/test/browser.mjs): pitches, TPI, DP and
// diameter-and-teeth wheels in turn, straight, diagonal and diamond.
std::vector<CribWheel> Crib(std::size_t count) {
  constexpr std::array<orbisk::WheelForm, 4> kForms = {orbisk::WheelForm::CircularPitch,
                                                       orbisk::WheelForm::TeethPerInch,
                                                       orbisk::WheelForm::DiametralPitch,
                                                       orbisk::WheelForm::DiameterAndTeeth};
  // Three patterns against four forms: as 3 and 4 share no factor, any 12 wheels in a row hold
  // every pairing of form and pattern once.
  constexpr std::array<orbisk::Pattern, 3> kPatterns = {orbisk::Pattern::Straight, orbisk::Pattern::Diagonal,
                                                        orbisk::Pattern::Diamond};
  std::vector<CribWheel> crib;
  for (std::size_t k = 0; k < count; ++k) {
    // Runs from 0 to just below 1, so each form sweeps its range without reaching the upper end. A
    // count of 0 never gets here to divide.
    const double step = static_cast<double>(k) / static_cast<double>(count);
    const orbisk::WheelForm form = kForms[k % 4];
    std::array<char, 32> value{};
    switch (form) {
      // Wheel 400 of 1000 has step 0.4 and gives "0.90000mm"; this is the one form whose value
      // carries its own unit.
      case orbisk::WheelForm::CircularPitch: std::snprintf(value.data(), value.size(), "%.5fmm", 0.3 + 1.5 * step); break;
      case orbisk::WheelForm::TeethPerInch: std::snprintf(value.data(), value.size(), "%.4f", 10 + 60 * step); break;
      case orbisk::WheelForm::DiametralPitch: std::snprintf(value.data(), value.size(), "%.4f", 32 + 128 * step); break;
      case orbisk::WheelForm::DiameterAndTeeth: std::snprintf(value.data(), value.size(), "%.5f", 10 + 20 * step); break;
    }
    // k % 8 == 3 implies k % 4 == 3, so inches fall only on diameter-and-teeth wheels, on every
    // second one: wheel 3 has 33 teeth and "in", wheel 7 has 37 and "mm".
    crib.push_back({"Crib " + std::to_string(k), value.data(),
                    form == orbisk::WheelForm::DiameterAndTeeth ? std::to_string(30 + k % 50) : "", form,
                    kPatterns[k % 3], k % 8 == 3 ? "in" : "mm"});
  }
  return crib;
}

std::vector<orbisk::WheelToRank> ToRank(const std::vector<CribWheel>& crib) {
  std::vector<orbisk::WheelToRank> wheels;
  for (const CribWheel& wheel : crib) {
    orbisk::WheelTexts texts{wheel.form, wheel.value, wheel.teeth, std::nullopt, "0", wheel.pattern};
    // A straight wheel keeps its helix not given, rather than given as zero.
    if (wheel.pattern != orbisk::Pattern::Straight) texts.helix = "30";
    wheels.push_back({texts, wheel.name, wheel.unit});
  }
  return wheels;
}

orbisk::RankWork Work(std::string_view blank) {
  orbisk::RankWork work;
  work.unit = "mm";
  work.blank = blank;
  work.count = 20;
  return work;
}

void Keystroke(benchmark::State& state) {
  const std::vector<CribWheel> crib = Crib(static_cast<std::size_t>(state.range(0)));
  orbisk::WheelRanking ranking(ToRank(crib));
  const std::array<std::string_view, 2> blanks = {"12.5", "12.6"};
  // An untimed first call with a third blank, so that the timed calls find the wheels already read
  // and even the first of them brings a new blank.
  static_cast<void>(ranking.Rank(Work("12"), {}));
  std::size_t k = 0;
  for (auto _ : state) {
    const orbisk::RankAnswer answer = ranking.Rank(Work(blanks[k++ % 2]), {});
    benchmark::DoNotOptimize(answer.rows.data());
  }
}
BENCHMARK(Keystroke)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void NewWork(benchmark::State& state) {
  const std::vector<CribWheel> crib = Crib(static_cast<std::size_t>(state.range(0)));
  orbisk::WheelRanking ranking(ToRank(crib));
  const std::array<std::string_view, 2> growths = {"0.1", "0.2"};
  std::size_t k = 0;
  for (auto _ : state) {
    orbisk::RankWork work = Work("12.5");
    // The growth differs from the previous call's each time while the blank stays, so no call
    // repeats the work before it.
    work.growth = growths[k++ % 2];
    const orbisk::RankAnswer answer = ranking.Rank(work, {});
    benchmark::DoNotOptimize(answer.rows.data());
  }
}
BENCHMARK(NewWork)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void Page(benchmark::State& state) {
  const std::vector<CribWheel> crib = Crib(10000);
  orbisk::WheelRanking ranking(ToRank(crib));
  std::size_t k = 0;
  for (auto _ : state) {
    orbisk::RankWork work = Work("12.5");
    // Steps through 0, 20 and so on to 9980, the last full page of the 10000 wheels, then starts
    // again at 0. The 500 depends on both the crib's size and Work's count of 20.
    work.first = 20 * (k++ % 500);
    const orbisk::RankAnswer answer = ranking.Rank(work, {});
    benchmark::DoNotOptimize(answer.rows.data());
  }
}
BENCHMARK(Page)->Unit(benchmark::kMicrosecond);

}  // namespace
