// Ranking a list of wheels on one blank (RankWheels, WheelRanking,
// planning.h): each wheel checked as CheckBlank checks it, the list sorted
// by the share of the pitch, then by name. A kept list is read once per
// work (blank_check.h's steps), judged in numbers per blank, and written
// out only for the rows asked for.
#include <algorithm>
#include <cstddef>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "answer.h"
#include "blank_check.h"
#include "errors.h"
#include "fields.h"
#include "numtext.h"
#include "orbisk/catalog.h"
#include "orbisk/planning.h"
#include "orbisk/request.h"
#include "texts.h"

namespace orbisk {
namespace {

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names in order: letters of either case alike, then byte by byte.
bool NameBefore(std::string_view a, std::string_view b) {
  const bool folded = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [](char x, char y) { return Folded(x) < Folded(y); });
  if (folded) return true;
  const bool foldedAfter = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                        [](char x, char y) { return Folded(x) < Folded(y); });
  return !foldedAfter && a < b;
}

// An optional text as part of a key: whether it is there, its length, itself.
void AppendKey(std::string& key, std::optional<std::string_view> text) {
  key += text ? '+' : '-';
  if (!text) return;
  key += WholeToStr(static_cast<std::int64_t>(text->size()));
  key += ':';
  key += *text;
}

// A wheel read for the work: its setting, or why it cannot be checked.
struct WheelReading {
  std::optional<detail::Setting> setting;
  std::string reason;
};

// Whether a text reads as a length, as the wheel's reading would read it.
bool ReadsAsLength(std::string_view text, std::string_view separator) {
  try {
    static_cast<void>(detail::ReadLength(detail::kWheelDiameter, text, separator, detail::UnitSuffix::Allowed));
    return true;
  } catch (const detail::RequestError&) {
    return false;
  }
}

// A wheel judged on the blank.
struct Judged {
  bool ranked = false;
  detail::BlankOnWheel numbers;
  std::string reason;
};

}  // namespace

std::string_view VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::Precise: return "precise";
    case Verdict::General: return "general";
    case Verdict::WithinTolerance: return "within";
    case Verdict::BeyondTolerance: return "beyond";
    case Verdict::DoubleTracking: break;
  }
  return "double";
}

struct WheelRanking::State {
  std::vector<WheelToRank> wheels;
  // Each wheel's place among the list's names (ties by place in the list),
  // found once for the list.
  std::vector<std::size_t> nameOrder;
  // The unit, growth, separator, decimals and audience the wheels were
  // read under, each wheel's reading, and the texts the readings' writing
  // refers to.
  std::string readKey;
  std::vector<WheelReading> readings;
  std::string separator;
  std::optional<std::string> decimals;
  // The work the list was last ranked on, each wheel's judgement and the
  // places: order[0] is the best wheel's index.
  std::string rankKey;
  std::vector<Judged> judged;
  std::vector<std::size_t> order;

  void Read(const RankWork& work, const Options& options);
  void Judge(const RankWork& work, const Options& options);
  [[nodiscard]] RankedWheel Row(std::size_t index) const;
};

void WheelRanking::State::Read(const RankWork& work, const Options& options) {
  separator = options.separator;
  decimals = options.decimals ? std::optional<std::string>(*options.decimals) : std::nullopt;
  Options kept = options;
  kept.separator = separator;
  kept.decimals = decimals ? std::optional<std::string_view>(*decimals) : std::nullopt;
  readings.assign(wheels.size(), WheelReading());
  for (std::size_t k = 0; k < wheels.size(); ++k) {
    const WheelToRank& wheel = wheels[k];
    WheelReading& reading = readings[k];
    PlanTexts texts;
    texts.wheel = wheel.wheel;
    texts.unit = work.unit;
    texts.growth = work.growth;
    // A wheel diameter or circular pitch without a unit of its own is in
    // the unit the wheel was saved under: on work of another unit it is
    // read with that unit ("20mm"), and carried to the work's by the exact
    // inch as any length with a unit of its own. One that does not read is
    // refused as typed.
    const WheelForm form = wheel.wheel.form;
    const bool length = form == WheelForm::DiameterAndTeeth || form == WheelForm::CircularPitch;
    std::string carried;
    if (length && wheel.unit && !wheel.unit->empty() && wheel.unit != work.unit &&
        detail::OwnUnit(wheel.wheel.value) == LengthUnit::Unnamed && ReadsAsLength(wheel.wheel.value, separator)) {
      if (*wheel.unit != "mm" && *wheel.unit != "in") {
        reading.reason =
            form == WheelForm::DiameterAndTeeth
                ? Say("Its diameter was saved in \"{unit}\", which is neither mm nor in: it cannot be carried to "
                      "the work's unit.",
                      {{"unit", *wheel.unit}})
                : Say("Its pitch was saved in \"{unit}\", which is neither mm nor in: it cannot be carried to the "
                      "work's unit.",
                      {{"unit", *wheel.unit}});
        continue;
      }
      carried = std::string(detail::Trimmed(wheel.wheel.value)) + std::string(*wheel.unit);
      texts.wheel.value = carried;
    }
    const auto read = detail::Run<Answer>(
        kept, [&](Answer& /*answer*/) { reading.setting.emplace(detail::ReadCheckSetting(texts, kept)); });
    if (read.outcome != Outcome::Answered) {
      reading.setting.reset();
      reading.reason = read.message;
    }
  }
}

void WheelRanking::State::Judge(const RankWork& work, const Options& options) {
  // The work's unit and the blank, read first: where either does not read,
  // no wheel is checked, for that reason.
  double blank = 0;
  const auto common = detail::Run<Answer>(
      options, [&](Answer& /*answer*/) { detail::ReadWorkAndBlank(work.unit, work.blank, options, blank); });
  judged.assign(wheels.size(), Judged());
  for (std::size_t k = 0; k < wheels.size(); ++k) {
    const WheelReading& reading = readings[k];
    Judged& wheel = judged[k];
    if (common.outcome != Outcome::Answered) {
      wheel.reason = common.message;
      continue;
    }
    if (!reading.setting) {
      wheel.reason = reading.reason;
      continue;
    }
    const auto check = detail::Run<Answer>(options, [&](Answer& /*answer*/) {
      wheel.numbers = detail::JudgeBlank(blank, work.blank, work.growth, *reading.setting, work.tolerance, options);
    });
    wheel.ranked = check.outcome == Outcome::Answered;
    if (!wheel.ranked) wheel.reason = check.message;
  }
  // Sorted by keys side by side: ranked first, by share, then by name.
  struct Key {
    bool unranked;
    double share;
    std::size_t name;
    std::size_t index;
  };
  std::vector<Key> keys;
  keys.reserve(wheels.size());
  for (std::size_t k = 0; k < wheels.size(); ++k) {
    const bool ranked = judged[k].ranked;
    keys.push_back({!ranked, ranked ? judged[k].numbers.share : 0, nameOrder[k], k});
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.unranked != b.unranked) return b.unranked;
    if (a.share != b.share) return a.share < b.share;
    return a.name < b.name;
  });
  order.resize(wheels.size());
  for (std::size_t place = 0; place < keys.size(); ++place) order[place] = keys[place].index;
}

RankedWheel WheelRanking::State::Row(std::size_t index) const {
  RankedWheel row;
  row.index = index;
  const Judged& wheel = judged[index];
  row.ranked = wheel.ranked;
  if (!wheel.ranked) {
    row.reason = wheel.reason;
    return row;
  }
  detail::WriteJudged(wheel.numbers, *readings[index].setting, row.nearest, row.share);
  row.verdict = wheel.numbers.verdict;
  return row;
}

WheelRanking::WheelRanking(std::vector<WheelToRank> wheels) : state_(std::make_unique<State>()) {
  State& state = *state_;
  state.wheels = std::move(wheels);
  std::vector<std::size_t> byName(state.wheels.size());
  std::iota(byName.begin(), byName.end(), std::size_t{0});
  std::sort(byName.begin(), byName.end(), [&](std::size_t a, std::size_t b) {
    const std::string_view nameA = state.wheels[a].name;
    const std::string_view nameB = state.wheels[b].name;
    if (NameBefore(nameA, nameB)) return true;
    return !NameBefore(nameB, nameA) && a < b;
  });
  state.nameOrder.resize(byName.size());
  for (std::size_t place = 0; place < byName.size(); ++place) state.nameOrder[byName[place]] = place;
}
WheelRanking::~WheelRanking() = default;
WheelRanking::WheelRanking(WheelRanking&&) noexcept = default;
WheelRanking& WheelRanking::operator=(WheelRanking&&) noexcept = default;

RankAnswer WheelRanking::Rank(const RankWork& work, const Options& options) {
  const SpokenLanguage speaking(options.language);
  State& state = *state_;
  std::string readKey;
  AppendKey(readKey, work.unit);
  AppendKey(readKey, work.growth);
  AppendKey(readKey, options.separator);
  AppendKey(readKey, options.decimals);
  readKey += static_cast<char>('0' + static_cast<int>(options.audience));
  std::string rankKey = readKey;
  AppendKey(rankKey, work.blank);
  AppendKey(rankKey, work.tolerance);
  if (state.readings.size() != state.wheels.size() || readKey != state.readKey) {
    state.Read(work, options);
    state.readKey = std::move(readKey);
    state.rankKey.clear();
  }
  if (state.order.size() != state.wheels.size() || rankKey != state.rankKey) {
    state.Judge(work, options);
    state.rankKey = std::move(rankKey);
  }
  RankAnswer answer;
  answer.total = state.wheels.size();
  const std::size_t first = std::min(work.first, answer.total);
  const std::size_t last = first + std::min(work.count, answer.total - first);
  answer.rows.reserve(last - first);
  for (std::size_t place = first; place < last; ++place) answer.rows.push_back(state.Row(state.order[place]));
  return answer;
}

RankAnswer RankWheels(const RankTexts& texts, const Options& options) {
  const SpokenLanguage speaking(options.language);
  WheelRanking ranking(texts.wheels);
  return ranking.Rank(texts, options);
}

}  // namespace orbisk
