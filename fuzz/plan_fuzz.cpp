// Any bytes as the texts of the planning requests (split at line ends: wheel
// form, marking, teeth, helix, tilt, unit, nominal diameter or blank, end of
// range, growth, decimals, tolerance; an empty optional field is not given):
// every request must answer promptly (libFuzzer's timeout catches a search
// that steps through the counts), never crash or trip a sanitizer, and
// answer in the shape its header promises.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "orbisk/planning.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

// Takes rows up to a limit, checking that the counts rise one by one.
class Rows final : public orbisk::RowSink {
 public:
  bool Take(const orbisk::PlanRow& row) override {
    if (taken_ > 0 && row.count != last_ + 1) Fail("table rows out of order", row.crests);
    if (row.crests.empty() || row.diameter.empty()) Fail("table row without texts", row.crests);
    last_ = row.count;
    return ++taken_ < 200;
  }

 private:
  int taken_ = 0;
  std::int32_t last_ = 0;
};

void CheckAnswered(const orbisk::PlanAnswer& answer) {
  if (answer.outcome != orbisk::Outcome::Answered) {
    if (answer.message.empty()) Fail("unanswered without a message", "");
    return;
  }
  int above = 0;
  for (std::size_t k = 0; k < answer.rows.size(); ++k) {
    const orbisk::PlanRow& row = answer.rows[k];
    if (k > 0 && row.count != answer.rows[k - 1].count + 1) Fail("rows out of order", row.crests);
    if (row.difference.empty()) Fail("row without a difference", row.crests);
    above += row.role == orbisk::RowRole::Above ? 1 : 0;
  }
  if (above != 1) Fail("not one row above", std::to_string(above));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view separator = knurl::PickSeparator(data, size);
  std::vector<std::string> fields(11);
  std::size_t field = 0;
  for (std::size_t k = 0; k < size; ++k) {
    if (data[k] == '\n' && field + 1 < fields.size()) {
      ++field;
    } else {
      fields[field] += static_cast<char>(data[k]);
    }
  }
  const auto optional = [&](std::size_t k) -> std::optional<std::string_view> {
    if (fields[k].empty()) return std::nullopt;
    return fields[k];
  };
  constexpr orbisk::WheelForm kForms[] = {orbisk::WheelForm::DiameterAndTeeth, orbisk::WheelForm::CircularPitch,
                                          orbisk::WheelForm::TeethPerInch, orbisk::WheelForm::DiametralPitch};
  orbisk::PlanTexts texts;
  texts.wheel = {kForms[fields[0].empty() ? 0 : static_cast<unsigned char>(fields[0][0]) % 4], fields[1], fields[2],
                 optional(3), optional(4)};
  texts.unit = optional(5);
  texts.growth = optional(8);
  texts.decimals = optional(9);
  texts.separator = separator;

  CheckAnswered(orbisk::PlanNear(texts, fields[6], 3));
  Rows rows;
  const auto table = orbisk::PlanTable(texts, fields[6], fields[7], rows);
  if (table.outcome != orbisk::Outcome::Answered && table.message.empty()) Fail("table without a message", "");

  const orbisk::CheckAnswer check = orbisk::CheckBlank(texts, fields[6], optional(10));
  if (check.outcome == orbisk::Outcome::Answered) {
    if (check.around.empty() || check.around.size() > 2 || check.share.empty()) Fail("check's shape", check.share);
    if (!(check.blankAt >= 0 && check.blankAt <= 1.0000001)) Fail("blank off its scale", check.share);
    if (check.summary.empty() || check.scale.empty() || check.blank.empty()) Fail("check without words", check.share);
  }
  const orbisk::RoundTheWorkAnswer round = orbisk::RoundTheWork(texts);
  if ((round.outcome == orbisk::Outcome::Answered) == round.sentence.empty()) Fail("round the work", round.message);
  const orbisk::FitAnswer fit = orbisk::FitBlank(texts, fields[6]);
  if (fit.outcome == orbisk::Outcome::Answered && (fit.rows.empty() || fit.rows.size() > 2)) {
    Fail("fit's shape", fit.angleName);
  }
  const orbisk::IdentifyAnswer identity =
      orbisk::IdentifyWheel(fields[1], fields[2], texts.unit, texts.decimals, separator);
  if (identity.outcome == orbisk::Outcome::Answered && identity.nearest.size() != 3) Fail("identity's shape", "");
  return 0;
}
