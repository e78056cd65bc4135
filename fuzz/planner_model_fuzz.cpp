// Any bytes as a run of the user's commands on the planner's model (after
// the separator's byte, one command a line: its action's byte, its box's
// byte, an index's byte, then its text): it must never crash, throw or trip
// a sanitizer, and after each command the screen must hold together: a
// refusal names what the verdict waits for, a list changed is handed out
// to keep, and a switch of the unit or of the marking and
// its reverse give every box's text back byte for byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "orbisk/planner_model.h"
#include "orbisk/wheel_file.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

using orbisk::PlannerAction;
using orbisk::PlannerBox;
using orbisk::PlannerCommand;
using orbisk::PlannerScreen;

constexpr int kActions = static_cast<int>(PlannerAction::Separator) + 1;
// The commands of one input at most (the last line takes the rest).
constexpr std::size_t kCommands = 12;

std::array<std::string, orbisk::kPlannerBoxes> Texts(const PlannerScreen& screen) {
  std::array<std::string, orbisk::kPlannerBoxes> texts;
  for (std::size_t k = 0; k < texts.size(); ++k) texts.at(k) = screen.boxes.at(k).text;
  return texts;
}

void CheckScreen(const PlannerScreen& screen) {
  if (screen.plan.outcome == orbisk::Outcome::Answered) {
    if (!screen.waiting.empty() || screen.message.box) Fail("a verdict that waits", screen.waiting);
  } else if (screen.plan.message.empty() || screen.waiting.empty() || screen.message.text != screen.plan.message) {
    Fail("a refusal that says nothing", screen.plan.message);
  }
  if (screen.rows.size() > 100) Fail("a page of more than 100 rows", screen.plan.setup);
  if (screen.wheels.page.size() > 100 || screen.wheels.ranking.size() > 20) Fail("a page too long", "");
  if (screen.wheels.total > orbisk::kMaxSavedWheels) Fail("a list past its limit", "");
}

// A switch of `box` to `other` and back gives every text back.
void CheckSwitch(orbisk::PlannerModel& model, PlannerBox box, std::string_view other) {
  const PlannerScreen before = model.Screen();
  const std::string shown = before.boxes.at(static_cast<std::size_t>(box)).text;
  if (shown == other) return;
  CheckScreen(model.Apply({PlannerAction::Set, box, other}));
  const PlannerScreen after = model.Apply({PlannerAction::Set, box, shown});
  CheckScreen(after);
  if (Texts(after) != Texts(before)) Fail("a switch and its reverse changed a text", shown + " / " + std::string(other));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view separator = model::PickSeparator(data, size);
  const std::vector<std::string> lines = model::SplitFields(data, size, kCommands);
  orbisk::PlannerModel model(orbisk::PlannerStart{separator});
  CheckScreen(model.Screen());
  for (const std::string& line : lines) {
    if (line.size() < 3) continue;
    const auto action = static_cast<PlannerAction>(static_cast<unsigned char>(line[0]) % kActions);
    const auto box = static_cast<PlannerBox>(static_cast<unsigned char>(line[1]) % orbisk::kPlannerBoxes);
    const auto index = static_cast<std::size_t>(static_cast<unsigned char>(line[2]) % 8);
    const std::string_view text = std::string_view(line).substr(3);
    const std::string before = model.ExportText();
    PlannerCommand command{action, box, text, index, "fuzz.json"};
    if (action == PlannerAction::Use && (line[2] & 1) != 0) command.index.reset();
    const PlannerScreen screen = model.Apply(command);
    CheckScreen(screen);
    const std::string after = model.ExportText();
    // (A wheel's texts that are not UTF-8 are written as U+FFFD, so two
    // wheels may be written alike.)
    if (action != PlannerAction::NotKept && action != PlannerAction::WheelsKept && !screen.keepWheels &&
        after != before) {
      Fail("a list changed and not handed out", screen.wheels.status);
    }
    if (screen.keepWheels && *screen.keepWheels != after) Fail("the list handed out is not the list", "");
    // The unit and the marking switched and back, now and then.
    switch (static_cast<unsigned char>(line[2]) / 8 % 4) {
      case 1: CheckSwitch(model, PlannerBox::Unit, screen.boxes.at(static_cast<std::size_t>(PlannerBox::Unit)).text == "mm" ? "in" : "mm"); break;
      case 2: CheckSwitch(model, PlannerBox::Form, line[2] & 1 ? "dp" : "pitch"); break;
      case 3: CheckSwitch(model, PlannerBox::Form, line[2] & 1 ? "tpi" : "teeth"); break;
      default: break;
    }
  }
  (void)model.CsvText();
  (void)model.AnswerText();
  (void)model.Rank();
  return 0;
}
