// Ranking a list of wheels on one blank (RankWheels, planning.h): each
// wheel checked as CheckBlank checks it, the list sorted by the share of
// the pitch, then by name.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orbisk/planning.h"
#include "orbisk/request.h"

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

RankAnswer RankWheels(const RankTexts& texts, const Options& options) {
  RankAnswer answer;
  answer.rows.reserve(texts.wheels.size());
  // The share of each wheel's row, for ordering.
  std::vector<double> shares(texts.wheels.size(), 0);
  for (std::size_t k = 0; k < texts.wheels.size(); ++k) {
    const WheelToRank& wheel = texts.wheels[k];
    RankedWheel row;
    row.index = k;
    // Under the other unit, a wheel's diameter would be another wheel's.
    if (wheel.wheel.form == WheelForm::DiameterAndTeeth && wheel.unit && !wheel.unit->empty() &&
        wheel.unit != texts.unit) {
      row.reason = "Its diameter is in ";
      row.reason.append(*wheel.unit).append(": rank it with the work in ").append(*wheel.unit).append(".");
      answer.rows.push_back(std::move(row));
      continue;
    }
    CheckTexts check;
    check.wheel = wheel.wheel;
    check.unit = texts.unit;
    check.growth = texts.growth;
    check.blank = texts.blank;
    check.tolerance = texts.tolerance;
    CheckAnswer checked = CheckBlank(check, options);
    if (checked.outcome == Outcome::Answered) {
      row.ranked = true;
      row.nearest = std::move(checked.nearest);
      row.share = std::move(checked.share);
      row.verdict = checked.verdict;
      shares[k] = checked.shareValue;
    } else {
      row.reason = std::move(checked.message);
    }
    answer.rows.push_back(std::move(row));
  }
  std::sort(answer.rows.begin(), answer.rows.end(), [&](const RankedWheel& a, const RankedWheel& b) {
    if (a.ranked != b.ranked) return a.ranked;
    if (a.ranked && shares[a.index] != shares[b.index]) return shares[a.index] < shares[b.index];
    const std::string_view nameA = texts.wheels[a.index].name;
    const std::string_view nameB = texts.wheels[b.index].name;
    if (NameBefore(nameA, nameB)) return true;
    if (NameBefore(nameB, nameA)) return false;
    return a.index < b.index;
  });
  return answer;
}

}  // namespace orbisk
