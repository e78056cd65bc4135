// Any bytes as the texts of the planner's one request (split at line ends:
// wheel form, marking, teeth, helix, tilt, unit, work diameter, growth,
// tolerance, decimals, from, to, pattern): it must answer promptly, never
// crash or trip a sanitizer, and answer coherently: a refusal or fault with
// a message and nothing else; an answer whose verdict, tolerance, fit and
// rows say the same thing, as the one-part requests do for the same texts.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "orbisk/planning.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

bool WithinWord(orbisk::Verdict verdict) {
  return verdict == orbisk::Verdict::Precise || verdict == orbisk::Verdict::General ||
         verdict == orbisk::Verdict::WithinTolerance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view separator = model::PickSeparator(data, size);
  const std::vector<std::string> fields = model::SplitFields(data, size, 13);
  const auto optional = [&](std::size_t k) -> std::optional<std::string_view> {
    if (fields[k].empty()) return std::nullopt;
    return fields[k];
  };
  const auto pick = [&](std::size_t k, unsigned count) {
    return fields[k].empty() ? 0U : static_cast<unsigned char>(fields[k][0]) % count;
  };
  orbisk::PlannerTexts texts;
  texts.wheel = {static_cast<orbisk::WheelForm>(pick(0, 4)), fields[1], fields[2], optional(3), optional(4),
                 static_cast<orbisk::Pattern>(pick(12, 4))};
  texts.unit = optional(5);
  texts.work = fields[6];
  texts.growth = optional(7);
  texts.tolerance = optional(8);
  texts.from = optional(10);
  texts.to = optional(11);
  texts.each = static_cast<int>(pick(9, 5)) + 1;
  const orbisk::Options options{separator, std::nullopt, static_cast<orbisk::Audience>(pick(9, 3))};

  const orbisk::PlannerAnswer plan = orbisk::Plan(texts, options);
  const orbisk::CheckAnswer check =
      orbisk::CheckBlank({static_cast<const orbisk::PlanTexts&>(texts), texts.work, texts.tolerance}, options);
  if (plan.outcome != orbisk::Outcome::Answered) {
    if (plan.message.empty()) Fail("unanswered without a message", "");
    if (!plan.rows.empty() || !plan.check.summary.empty() || !plan.fit.rows.empty() || !plan.notes.empty()) {
      Fail("a verdict or rows beside a refusal", plan.message);
    }
    // Every one-part request refuses the same texts (a range's own faults
    // aside).
    if (!texts.from && !texts.to && check.outcome == orbisk::Outcome::Answered) {
      Fail("the check answers what the planner refuses", plan.message);
    }
    return 0;
  }
  const orbisk::CheckAnswer& c = plan.check;
  if (c.around.empty() || c.around.size() > 2 || c.summary.empty() || c.scale.empty()) Fail("check's shape", c.share);
  if (WithinWord(c.verdict) != c.withinTolerance) Fail("verdict against tolerance", c.summary);
  if (plan.fit.tracks != c.withinTolerance) Fail("fit against tolerance", c.summary);
  if (plan.fit.share != c.share || plan.fit.verdict != c.verdict) Fail("fit's verdict against check's", c.share);
  if (plan.fit.tracks ? !plan.fit.rows.empty() || !plan.fit.wheels.empty() || plan.fit.already.empty()
                      : plan.fit.rows.empty() || plan.fit.rows.size() > 2 || plan.fit.wheels.size() > 5) {
    Fail("fit's shape", c.summary);
  }
  for (std::size_t k = 1; k < plan.fit.wheels.size(); ++k) {
    if (std::strtod(plan.fit.wheels[k].share.c_str(), nullptr) <
        std::strtod(plan.fit.wheels[k - 1].share.c_str(), nullptr)) {
      if (separator == ".") Fail("wheels out of order", plan.fit.wheels[k].name);
    }
  }
  if (!texts.from && !texts.to) {
    int above = 0;
    for (const orbisk::PlanRow& row : plan.rows) above += row.role == orbisk::RowRole::Above ? 1 : 0;
    if (above != 1) Fail("not one row above", std::to_string(above));
  }
  for (std::size_t k = 1; k < plan.rows.size(); ++k) {
    if (plan.rows[k].count != plan.rows[k - 1].count + 1) Fail("rows out of order", plan.rows[k].crests);
  }
  if (plan.setup.empty() || plan.round.sentence.empty() || plan.shareMeaning.empty()) Fail("planner's words", "");
  // The one-part check gives the same verdict on the same texts.
  if (check.outcome != orbisk::Outcome::Answered || check.share != c.share || check.verdict != c.verdict ||
      check.withinTolerance != c.withinTolerance || check.summary != c.summary) {
    Fail("the check differs from the planner's", check.message + c.summary);
  }
  return 0;
}
