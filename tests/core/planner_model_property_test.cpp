// The planner's model over random command sequences (a fixed seed):
// switches of the work's unit and of the wheel's marking never change the
// wheel or the work, and switched back give every text back; every change
// of the saved wheels is undone and done again, and undoing them all gives
// the list it started from.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "orbisk/planner_model.h"

namespace {

using orbisk::PlannerAction;
using orbisk::PlannerBox;
using orbisk::PlannerCommand;
using orbisk::PlannerModel;
using orbisk::PlannerScreen;

constexpr unsigned kSeed = 20270102;

PlannerCommand Set(PlannerBox box, std::string_view text) { return {PlannerAction::Set, box, text}; }
PlannerCommand Do(PlannerAction action) { return {action}; }

std::array<std::string, orbisk::kPlannerBoxes> Texts(const PlannerScreen& screen) {
  std::array<std::string, orbisk::kPlannerBoxes> texts;
  for (std::size_t k = 0; k < texts.size(); ++k) texts.at(k) = screen.boxes.at(k).text;
  return texts;
}

template <class Items>
const auto& AnyOf(std::mt19937& random, const Items& items) {
  return items.at(std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random));
}

// A number of the screen, written with "." or ",".
double Number(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return std::stod(text);
}

// A length of the screen in millimetres, from the unit shown.
double Millimetres(const std::string& text, const std::string& unit) {
  return Number(text) * (unit == "in" ? 25.4 : 1.0);
}

// What a switch must keep: the verdict, its count, its share and the
// tracking diameter (in millimetres); and the step between tracking
// diameters, which bounds what the roundings shown may move.
struct Kept {
  orbisk::Verdict verdict;
  std::int32_t count;
  double share;
  double diameter;
  double step;
};

Kept KeptOf(const PlannerScreen& screen) {
  const std::string& unit = screen.boxes.at(static_cast<std::size_t>(PlannerBox::Unit)).text;
  const orbisk::CheckAnswer& check = screen.plan.check;
  return {check.verdict, check.nearest.count, Number(check.share), Millimetres(check.nearest.diameter, unit),
          Millimetres(screen.plan.round.step, unit)};
}

// What the roundings shown may move on a switch: a marking written with 4
// decimals (a pitch in millimetres, about pi times the step, less on a
// diagonal, or the TPI of it), and the work and growth written with 4
// decimals in inches.
struct Bounds {
  double share;
  double diameter;
};

Bounds BoundsOf(const Kept& kept) {
  constexpr double kPi = 3.141592653589793;
  constexpr double kMarkingRounding = 0.5e-4;
  constexpr double kInchRounding = 0.5e-4 * 25.4;
  const double pitch = kPi * kept.step * 0.85;
  const double marking = kMarkingRounding / std::min(pitch, 25.4 / pitch);
  return {100 * (kept.count * marking + 2 * kInchRounding / kept.step) + 0.15,
          kept.diameter * marking + kInchRounding + 0.5e-3};
}

TEST(PlannerModelProperty, SwitchesKeepTheWheelAndGiveTheTextsBack) {
  std::mt19937 random(kSeed);
  const std::array<std::string_view, 3> forms = {"pitch", "tpi", "dp"};
  const std::array<std::string_view, 4> switched = {"pitch", "tpi", "dp", "teeth"};
  const std::array<std::string_view, 2> units = {"mm", "in"};
  const std::array<std::string_view, 2> patterns = {"straight", "diagonal"};
  const std::array<std::string_view, 6> nominals = {"12", "0.5", "1-1/4", "25.37", "7.9", "3/8"};
  const std::array<std::string_view, 4> values = {"0.8mm", "1.2mm", "0.05in", "1 mm"};
  const std::array<std::string_view, 4> counts = {"96", "128", "24", "33"};
  int checked = 0;
  for (int job = 0; job < 300; ++job) {
    PlannerModel model(orbisk::PlannerStart{AnyOf(random, std::array<std::string_view, 2>{".", ","})});
    const std::string_view form = AnyOf(random, forms);
    PlannerScreen screen = model.Apply(Set(PlannerBox::Unit, AnyOf(random, units)));
    for (const PlannerCommand& command :
         {Set(PlannerBox::Form, form), Set(PlannerBox::Pattern, AnyOf(random, patterns)),
          Set(PlannerBox::Value, form == "pitch" ? AnyOf(random, values) : AnyOf(random, counts)),
          Set(PlannerBox::Nominal, AnyOf(random, nominals)), Set(PlannerBox::Growth, AnyOf(random, nominals))}) {
      screen = model.Apply(command);
    }
    // A growth of the work's size leaves no blank: no growth then.
    if (screen.plan.outcome != orbisk::Outcome::Answered) screen = model.Apply(Set(PlannerBox::Growth, ""));
    if (screen.plan.outcome != orbisk::Outcome::Answered) continue;
    const Kept before = KeptOf(screen);
    // Away from the verdict's bounds and from half way between two
    // tracking diameters, where the rounding of a switch may move it.
    const Bounds bounds = BoundsOf(before);
    const auto near = [&](double bound) { return std::fabs(before.share - bound) < bounds.share; };
    if (near(4) || near(8) || near(50)) continue;
    const auto texts = Texts(screen);
    const std::string unit = texts.at(static_cast<std::size_t>(PlannerBox::Unit));
    const int steps = std::uniform_int_distribution<int>(1, 8)(random);
    for (int step = 0; step < steps; ++step) {
      screen = std::bernoulli_distribution(0.5)(random) ? model.Apply(Set(PlannerBox::Unit, AnyOf(random, units)))
                                                        : model.Apply(Set(PlannerBox::Form, AnyOf(random, switched)));
      if (screen.boxes.at(static_cast<std::size_t>(PlannerBox::Form)).text == "teeth") continue;
      ASSERT_EQ(screen.plan.outcome, orbisk::Outcome::Answered) << screen.plan.message;
      const Kept after = KeptOf(screen);
      EXPECT_EQ(after.verdict, before.verdict) << screen.plan.setup;
      EXPECT_EQ(after.count, before.count) << screen.plan.setup;
      EXPECT_NEAR(after.share, before.share, bounds.share) << screen.plan.setup;
      EXPECT_NEAR(after.diameter, before.diameter, bounds.diameter) << screen.plan.setup;
      ++checked;
    }
    // Back to the form, then the unit (or the other way round): every text
    // as it was.
    const std::array<PlannerCommand, 2> back = {Set(PlannerBox::Form, form), Set(PlannerBox::Unit, unit)};
    const bool formFirst = std::bernoulli_distribution(0.5)(random);
    model.Apply(back.at(formFirst ? 0 : 1));
    screen = model.Apply(back.at(formFirst ? 1 : 0));
    EXPECT_EQ(Texts(screen), texts) << screen.plan.setup;
  }
  EXPECT_GT(checked, 150);
}

TEST(PlannerModelProperty, NothingSavedIsLostWithoutAnUndo) {
  std::mt19937 random(kSeed);
  const std::array<std::string_view, 5> names = {"A", "B", "C", " D ", ""};
  const std::string imported =
      R"({"format":"orbisk-wheels","version":1,"wheels":[)"
      R"({"name":"A","form":"dp","pattern":"straight","value":"96","teeth":"","angle":"30","tilt":"0","unit":"in"},)"
      R"({"name":"E","form":"pitch","pattern":"diamond","value":"1mm","teeth":"","angle":"30","tilt":"0","unit":"mm"}]})";
  for (int run = 0; run < 40; ++run) {
    PlannerModel model(orbisk::PlannerStart{"."});
    // The list as the front-end keeps it, and as it kept it before the
    // last list it was handed.
    std::string kept = model.ExportText();
    std::string keptBefore = kept;
    const auto keep = [&](const PlannerScreen& screen) {
      if (!screen.keepWheels) return;
      keptBefore = kept;
      kept = *screen.keepWheels;
    };
    for (int step = 0; step < 60; ++step) {
      const std::string before = model.ExportText();
      PlannerCommand command;
      switch (std::uniform_int_distribution<int>(0, 9)(random)) {
        case 0: command = Set(PlannerBox::Name, AnyOf(random, names)); break;
        case 1: command = Set(PlannerBox::Value, AnyOf(random, std::array<std::string_view, 3>{"0.8", "1,2", "2mm"})); break;
        case 2: command = Do(PlannerAction::Save); break;
        case 3: command = Do(PlannerAction::Rename); break;
        case 4: command = Do(PlannerAction::Delete); break;
        case 5: command = {PlannerAction::Pick, PlannerBox::Name, {}, std::uniform_int_distribution<std::size_t>(0, 4)(random)}; break;
        case 6: command = {PlannerAction::Import, PlannerBox::Name, imported, {}, "wheels.json"}; break;
        case 7: command = Do(PlannerAction::Undo); break;
        case 8: command = Do(PlannerAction::Redo); break;
        default: command = Do(PlannerAction::NotKept); break;
      }
      const PlannerScreen screen = model.Apply(command);
      const std::string after = model.ExportText();
      if (command.action == PlannerAction::NotKept) {
        // The list the front-end could not keep is taken back: the one it kept.
        ASSERT_FALSE(screen.keepWheels);
        ASSERT_EQ(after, keptBefore);
        kept = keptBefore;
        continue;
      }
      keep(screen);
      // A list changed is handed out to keep; one handed out is a change.
      ASSERT_EQ(screen.keepWheels.has_value(), after != before) << screen.wheels.status;
      if (screen.keepWheels) {
        ASSERT_EQ(*screen.keepWheels, after);
        ASSERT_FALSE(screen.wheels.status.empty());
      }
      if (!screen.keepWheels || command.action == PlannerAction::Undo || command.action == PlannerAction::Redo) continue;
      // Each change undone gives the list before it, and done again the list after.
      EXPECT_EQ(screen.wheels.undo, "Undo");
      keep(model.Apply(Do(PlannerAction::Undo)));
      ASSERT_EQ(model.ExportText(), before);
      keep(model.Apply(Do(PlannerAction::Redo)));
      ASSERT_EQ(model.ExportText(), after);
    }
    // Undone to the start, the list is empty again; done again, as it was.
    const std::string last = model.ExportText();
    int undone = 0;
    for (PlannerScreen screen = model.Screen(); !screen.wheels.undo.empty(); ++undone) {
      screen = model.Apply(Do(PlannerAction::Undo));
    }
    EXPECT_EQ(model.Screen().wheels.total, 0U);
    for (int k = 0; k < undone; ++k) model.Apply(Do(PlannerAction::Redo));
    EXPECT_EQ(model.ExportText(), last);
  }
}

}  // namespace
