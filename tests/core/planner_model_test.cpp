// The planner's model: what the user edits, changed by commands, and the
// screen after each. Switches of the unit and the marking keep the wheel
// and give the texts back; every change of the saved wheels can be undone;
// messages name their boxes; counts are worded by their number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbisk/keeping.h"
#include "orbisk/planner_model.h"
#include "orbisk/wheel_file.h"

namespace {

using orbisk::PlannerAction;
using orbisk::PlannerBox;
using orbisk::PlannerCommand;
using orbisk::PlannerModel;
using orbisk::PlannerScreen;

PlannerCommand Set(PlannerBox box, std::string_view text) { return {PlannerAction::Set, box, text}; }
PlannerCommand Do(PlannerAction action) { return {action}; }
PlannerCommand Pick(std::size_t index) { return {PlannerAction::Pick, PlannerBox::Name, {}, index}; }

const std::string& Text(const PlannerScreen& screen, PlannerBox box) {
  return screen.boxes.at(static_cast<std::size_t>(box)).text;
}

double Number(const std::string& text) { return std::stod(text); }

// The model from its start texts (as the page opens without kept inputs).
PlannerModel Fresh() { return PlannerModel(orbisk::PlannerStart{"."}); }

PlannerScreen Apply(PlannerModel& model, std::initializer_list<PlannerCommand> commands) {
  PlannerScreen screen = model.Screen();
  for (const PlannerCommand& command : commands) screen = model.Apply(command);
  return screen;
}

std::vector<std::string> Names(const PlannerScreen& screen) {
  std::vector<std::string> names;
  for (const auto& entry : screen.wheels.page) names.push_back(entry.second);
  return names;
}

TEST(PlannerModel, StartsOnTheStartTextsAnswered) {
  PlannerModel model = Fresh();
  const PlannerScreen screen = model.Screen();
  EXPECT_EQ(Text(screen, PlannerBox::Value), "0.8");
  EXPECT_EQ(screen.plan.outcome, orbisk::Outcome::Answered);
  EXPECT_EQ(screen.waiting, "");
  EXPECT_EQ(screen.tableTitle, "Tracking diameters round the work diameter");
  ASSERT_EQ(screen.rows.size(), 6U);
  EXPECT_EQ(screen.rows[2].roleText, "at or below");
  EXPECT_EQ(screen.rows[3].roleText, "above");
  EXPECT_TRUE(screen.moreRows);
  EXPECT_EQ(screen.boxes.at(static_cast<std::size_t>(PlannerBox::Value)).label, "Circular pitch");
  EXPECT_FALSE(screen.boxes.at(static_cast<std::size_t>(PlannerBox::Teeth)).shown);
  EXPECT_TRUE(model.AnswerText().starts_with(
      "Will it track? 0.8 mm pitch, straight, on 12 mm\nNothing to change.\nVerdict: precise, 3.9 % of the pitch.\n"));
  EXPECT_EQ(screen.plan.action, "Nothing to change");
  EXPECT_NE(model.AnswerText().find("\n47\t11.968\t+0.032\t\t3.9\tprecise\n"), std::string::npos);
  // Under a decimal comma the start texts are written with it.
  PlannerModel comma(orbisk::PlannerStart{","});
  EXPECT_EQ(Text(comma.Screen(), PlannerBox::Value), "0,8");
}

// A German user's planner: every text of the screen in German, the numbers
// those of the English screen; a switch of language words the screen again.
TEST(PlannerModel, SpeaksTheUsersLanguage) {
  orbisk::PlannerStart start{","};
  start.language = "de_DE.UTF-8";
  PlannerModel german(start);
  PlannerModel english(orbisk::PlannerStart{","});
  const PlannerScreen de = german.Screen();
  const PlannerScreen en = english.Screen();
  EXPECT_EQ(de.tableTitle, "Durchmesser um den Werkstückdurchmesser, auf denen die Teilung aufgeht");
  EXPECT_EQ(de.boxes.at(static_cast<std::size_t>(PlannerBox::Value)).label, "Teilung");
  EXPECT_EQ(de.rows[2].roleText, "auf oder unter");
  EXPECT_EQ(de.plan.check.share, en.plan.check.share);
  ASSERT_EQ(de.rows.size(), en.rows.size());
  for (std::size_t k = 0; k < en.rows.size(); ++k) EXPECT_EQ(de.rows[k].row.diameter, en.rows[k].row.diameter);
  EXPECT_NE(german.AnswerText().find("Geht die Teilung auf?"), std::string::npos);
  const PlannerScreen typed = german.Apply({PlannerAction::Set, PlannerBox::Value, "x"});
  EXPECT_EQ(typed.waiting, "Der Befund wartet auf eine lesbare Teilung.");
  EXPECT_EQ(typed.message.text, "Teilung: \"x\" ist keine Zahl.");
  const PlannerScreen back = german.Apply({PlannerAction::Language, PlannerBox::Nominal, "en"});
  EXPECT_EQ(back.waiting, "The verdict waits for a circular pitch that reads.");
  EXPECT_EQ(back.boxes.at(static_cast<std::size_t>(PlannerBox::Value)).label, "Circular pitch");
}

// On 0.8 mm pitch and 12 mm work, switching to inches keeps the wheel: the
// pitch is written with the unit it was typed in, the work carried by the
// exact inch; the verdict and tracking diameters stay, up to the rounding.
TEST(PlannerModel, UnitSwitchKeepsTheWheel) {
  struct Case {
    const char* form;
    const char* value;
    const char* teeth;
    const char* written;  // the value after the switch
  };
  for (const Case& c : {Case{"pitch", "0.8", "", "0.8mm"}, Case{"teeth", "19.05", "56", "19.05mm"},
                        Case{"pitch", "0.8mm", "", "0.8mm"}, Case{"teeth", "3/4\"", "56", "3/4\""},
                        Case{"dp", "96", "", "96"}}) {
    SCOPED_TRACE(c.value);
    PlannerModel model = Fresh();
    const PlannerScreen before =
        Apply(model, {Set(PlannerBox::Form, c.form), Set(PlannerBox::Value, c.value), Set(PlannerBox::Teeth, c.teeth)});
    ASSERT_EQ(before.plan.outcome, orbisk::Outcome::Answered) << before.plan.message;
    const PlannerScreen after = model.Apply(Set(PlannerBox::Unit, "in"));
    ASSERT_EQ(after.plan.outcome, orbisk::Outcome::Answered) << after.plan.message;
    EXPECT_EQ(Text(after, PlannerBox::Value), c.written);
    EXPECT_EQ(Text(after, PlannerBox::Nominal), "0.4724");
    EXPECT_EQ(Text(after, PlannerBox::Decimals), "4");
    EXPECT_EQ(after.plan.check.verdict, before.plan.check.verdict);
    EXPECT_EQ(after.plan.check.share, before.plan.check.share);
    EXPECT_EQ(after.plan.check.nearest.count, before.plan.check.nearest.count);
    EXPECT_NEAR(Number(after.plan.check.nearest.diameter) * 25.4, Number(before.plan.check.nearest.diameter), 0.002);
  }
}

// A length carried to the other unit is answered as it was typed, until
// it is edited: then it means what it shows.
TEST(PlannerModel, ACarriedLengthIsAnsweredAsTypedUntilEdited) {
  PlannerModel model = Fresh();
  const PlannerScreen before = model.Screen();
  PlannerScreen screen = model.Apply(Set(PlannerBox::Unit, "in"));
  EXPECT_EQ(Text(screen, PlannerBox::Nominal), "0.4724");
  EXPECT_EQ(screen.plan.check.share, before.plan.check.share);
  EXPECT_EQ(screen.plan.setup, "0.8 mm pitch, straight, on 0.4724 in");
  screen = model.Apply(Set(PlannerBox::Nominal, "0.4724"));
  EXPECT_NE(screen.plan.check.share, before.plan.check.share);  // 11.999 mm
  screen = Apply(model, {Set(PlannerBox::Unit, "mm")});
  EXPECT_EQ(Text(screen, PlannerBox::Nominal), "11.999");
}

TEST(PlannerModel, WheelDiameterWithItsOwnUnitIsDescribedAsAPitchIs) {
  PlannerModel model = Fresh();
  const PlannerScreen screen = Apply(model, {Set(PlannerBox::Form, "teeth"), Set(PlannerBox::Value, "19.05"),
                                             Set(PlannerBox::Unit, "in")});
  EXPECT_EQ(screen.plan.setup, "19.05 mm wheel, 56 teeth, straight, on 0.4724 in");
}

// Each box gives back its text as typed when the unit is switched back,
// whatever was typed in the other boxes meanwhile.
TEST(PlannerModel, UnitRoundTripGivesTheTextsBack) {
  PlannerModel model = Fresh();
  Apply(model, {Set(PlannerBox::Growth, "0.1"), Set(PlannerBox::Rows, "range"), Set(PlannerBox::Tolerance, "0.02")});
  PlannerScreen screen = Apply(model, {Set(PlannerBox::Unit, "in"), Set(PlannerBox::Measured, "0.75"),
                                       Set(PlannerBox::Counted, "56")});
  EXPECT_EQ(Text(screen, PlannerBox::Nominal), "0.4724");
  screen = model.Apply(Set(PlannerBox::Unit, "mm"));
  EXPECT_EQ(Text(screen, PlannerBox::Nominal), "12");
  EXPECT_EQ(Text(screen, PlannerBox::To), "11");
  EXPECT_EQ(Text(screen, PlannerBox::From), "10");
  EXPECT_EQ(Text(screen, PlannerBox::Growth), "0.1");
  EXPECT_EQ(Text(screen, PlannerBox::Tolerance), "0.02");
  EXPECT_EQ(Text(screen, PlannerBox::Value), "0.8");
  EXPECT_EQ(Text(screen, PlannerBox::Decimals), "3");
  // The box typed into meanwhile is carried from what was typed there.
  EXPECT_EQ(Text(screen, PlannerBox::Measured), "19.050");
  // A box typed into after the switch is carried afresh from that text.
  screen = Apply(model, {Set(PlannerBox::Unit, "in"), Set(PlannerBox::Nominal, "0.5"), Set(PlannerBox::Unit, "mm")});
  EXPECT_EQ(Text(screen, PlannerBox::Nominal), "12.700");
  EXPECT_EQ(Text(screen, PlannerBox::Growth), "0.1");
}

TEST(PlannerModel, MarkingRoundTripGivesTheTextBack) {
  PlannerModel model = Fresh();
  PlannerScreen screen = Apply(model, {Set(PlannerBox::Form, "dp"), Set(PlannerBox::Value, "96")});
  screen = model.Apply(Set(PlannerBox::Form, "pitch"));
  EXPECT_EQ(Text(screen, PlannerBox::Value), "0.8312");
  screen = model.Apply(Set(PlannerBox::Form, "teeth"));  // no marking follows: the box empty
  EXPECT_EQ(Text(screen, PlannerBox::Value), "");
  screen = Apply(model, {Set(PlannerBox::Form, "tpi"), Set(PlannerBox::Unit, "in"), Set(PlannerBox::Form, "dp")});
  EXPECT_EQ(Text(screen, PlannerBox::Value), "96");
  screen = model.Apply(Set(PlannerBox::Unit, "mm"));
  EXPECT_EQ(Text(screen, PlannerBox::Nominal), "12");
}

TEST(PlannerModel, ImportCountsAreWordedByTheirNumber) {
  PlannerModel model = Fresh();
  const std::string one = orbisk::WriteWheelFile({{"A", "dp", "straight", "96", "", "30", "0", "in"}});
  PlannerScreen screen = model.Apply({PlannerAction::Import, PlannerBox::Name, one, {}, "one.json"});
  EXPECT_EQ(screen.wheels.status, "Imported 1 wheel from one.json; the list has 1.");
  ASSERT_TRUE(screen.keepWheels);
  screen = model.Apply(Do(PlannerAction::Exported));
  EXPECT_EQ(screen.wheels.status, "Exported 1 wheel.");
  EXPECT_FALSE(screen.keepWheels);
}

// Every change of the saved wheels is undone and done again, each with its
// message; the list handed out to keep after each.
TEST(PlannerModel, EveryChangeOfTheListUndoesAndRedoes) {
  PlannerModel model = Fresh();
  PlannerScreen screen = Apply(model, {Set(PlannerBox::Name, "A"), Do(PlannerAction::Save)});
  EXPECT_EQ(screen.wheels.status, "Saved \"A\".");
  EXPECT_EQ(screen.wheels.undo, "Undo");
  screen = Apply(model, {Set(PlannerBox::Name, "B"), Do(PlannerAction::Save), Pick(0), Set(PlannerBox::Name, "C"),
                         Do(PlannerAction::Rename)});
  EXPECT_EQ(screen.wheels.status, "Renamed \"A\" to \"C\".");
  EXPECT_EQ(Names(screen), (std::vector<std::string>{"C", "B"}));
  screen = Apply(model, {Pick(1), Do(PlannerAction::Delete)});
  EXPECT_EQ(screen.wheels.status, "Deleted \"B\".");
  EXPECT_EQ(Names(screen), (std::vector<std::string>{"C"}));
  screen = Apply(model, {Set(PlannerBox::Value, "1.2"), Set(PlannerBox::Name, "C"), Do(PlannerAction::Save)});
  EXPECT_EQ(screen.wheels.status, "Saved over \"C\".");

  struct Step {
    PlannerAction action;
    const char* status;
    std::vector<std::string> names;
  };
  for (const Step& step : {Step{PlannerAction::Undo, "\"C\" is back as it was.", {"C"}},
                           Step{PlannerAction::Undo, "\"B\" is back.", {"C", "B"}},
                           Step{PlannerAction::Undo, "\"C\" has its name \"A\" again.", {"A", "B"}},
                           Step{PlannerAction::Undo, "\"B\" is no longer saved.", {"A"}},
                           Step{PlannerAction::Undo, "\"A\" is no longer saved.", {}},
                           Step{PlannerAction::Undo, "There is nothing to undo.", {}},
                           Step{PlannerAction::Redo, "Saved \"A\".", {"A"}},
                           Step{PlannerAction::Redo, "Saved \"B\".", {"A", "B"}}}) {
    screen = model.Apply(Do(step.action));
    EXPECT_EQ(screen.wheels.status, step.status);
    EXPECT_EQ(Names(screen), step.names);
    const bool changed = std::string_view(step.status).find("nothing") == std::string_view::npos;
    EXPECT_EQ(screen.keepWheels.has_value(), changed) << step.status;
  }
  EXPECT_EQ(screen.wheels.redo, "Redo");
}

TEST(PlannerModel, ListNotKeptIsTakenBack) {
  PlannerModel model = Fresh();
  PlannerScreen screen = Apply(model, {Set(PlannerBox::Name, "A"), Do(PlannerAction::Save), Do(PlannerAction::NotKept)});
  EXPECT_EQ(screen.wheels.status,
            "This browser would not keep the wheels (its storage is off or full); the list is unchanged.");
  EXPECT_EQ(screen.wheels.total, 0U);
  EXPECT_EQ(screen.wheels.undo, "");
  EXPECT_FALSE(screen.keepWheels);
}

TEST(PlannerModel, NotKeptSaysTheDesktopsReason) {
  PlannerModel model = Fresh();
  const std::string why = orbisk::WheelsNotWrittenText("C:\\Orbisk\\wheels.json", "disk full");
  PlannerScreen screen = Apply(model, {Set(PlannerBox::Name, "A"), Do(PlannerAction::Save)});
  screen = model.Apply({PlannerAction::NotKept, PlannerBox::Name, why});
  EXPECT_EQ(screen.wheels.status, why);
  EXPECT_EQ(screen.wheels.total, 0U);
}

TEST(PlannerModel, KeptWheelsThatDoNotReadAreLeftOut) {
  PlannerModel model = Fresh();
  const PlannerScreen screen = model.Apply(
      {PlannerAction::WheelsKept, PlannerBox::Name,
       R"([{"name":"A","form":"dp","pattern":"straight","value":"96","teeth":"","angle":"30","tilt":"0","unit":"in"},)"
       R"({"name":"B","form":"sprocket"}])"});
  EXPECT_EQ(Names(screen), (std::vector<std::string>{"A"}));
  EXPECT_FALSE(screen.keepWheels);
  EXPECT_FALSE(screen.wheels.ranked);
  EXPECT_TRUE(model.Rank().wheels.ranked);
}

}  // namespace

// Each refusal is about the box whose text does not read: the screen's
// message names it, the box shows it as its problem, and the verdict says
// what it waits for.
TEST(PlannerModel, EveryMessageNamesItsBox) {
  struct Case {
    PlannerBox box;
    const char* text;
    PlannerBox about;
    const char* waiting;
  };
  const std::vector<Case> cases = {
      {PlannerBox::Value, "x", PlannerBox::Value, "The verdict waits for a circular pitch that reads."},
      {PlannerBox::Nominal, "abc", PlannerBox::Nominal, "The verdict waits for a work diameter that reads."},
      {PlannerBox::Nominal, "0", PlannerBox::Nominal, "The verdict waits for a work diameter that reads."},
      {PlannerBox::Tolerance, "4 %%", PlannerBox::Tolerance, "The verdict waits for a tolerance that reads."},
      {PlannerBox::Growth, "-1", PlannerBox::Growth, "The verdict waits for a growth allowance that reads."},
      {PlannerBox::Tilt, "95", PlannerBox::Tilt, "The verdict waits for a tilt that reads."},
      {PlannerBox::Unit, "ft", PlannerBox::Unit, "The verdict waits for a unit of the work that it knows."},
      {PlannerBox::Form, "sprocket", PlannerBox::Form,
       "The verdict waits for a way of giving the wheel that it knows."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PlannerModel model = Fresh();
    const PlannerScreen screen = model.Apply(Set(c.box, c.text));
    ASSERT_NE(screen.plan.outcome, orbisk::Outcome::Answered);
    EXPECT_EQ(screen.message.box, c.about);
    EXPECT_FALSE(screen.message.text.empty());
    EXPECT_EQ(screen.boxes.at(static_cast<std::size_t>(c.about)).problem, screen.message.text);
    EXPECT_EQ(screen.waiting, c.waiting);
  }
  // A range end and the identification's boxes alike.
  PlannerModel model = Fresh();
  PlannerScreen screen = Apply(model, {Set(PlannerBox::Rows, "range"), Set(PlannerBox::To, "z")});
  EXPECT_EQ(screen.message.box, PlannerBox::To);
  screen = Apply(model, {Set(PlannerBox::Measured, "19"), Set(PlannerBox::Counted, "5.5")});
  EXPECT_EQ(screen.identify.problem.box, PlannerBox::Counted);
  EXPECT_FALSE(screen.identify.usable);
  screen = Apply(model, {Set(PlannerBox::Counted, "56"), Set(PlannerBox::Measured, "-")});
  EXPECT_EQ(screen.identify.problem.box, PlannerBox::Measured);
  EXPECT_EQ(screen.boxes.at(static_cast<std::size_t>(PlannerBox::Measured)).problem, screen.identify.problem.text);
}

// The inputs kept from the last session and a link's, over the start
// texts; a link's numbers read under the reader's separator, and the link
// handed out writes them with ".".
TEST(PlannerModel, StartsFromKeptInputsAndALink) {
  PlannerModel first(orbisk::PlannerStart{","});
  const PlannerScreen kept = Apply(first, {Set(PlannerBox::Nominal, "12,7"), Do(PlannerAction::MoreRows)});
  EXPECT_NE(kept.keepInputs.find(R"("nominal":"12,7")"), std::string::npos);
  EXPECT_NE(kept.keepInputs.find(R"("each":6)"), std::string::npos);

  orbisk::PlannerStart start{",", kept.keepInputs, {{"value", "1.2"}, {"unit", "in"}, {"decimal", "."}}};
  PlannerModel model(start);
  const PlannerScreen screen = model.Screen();
  EXPECT_EQ(Text(screen, PlannerBox::Nominal), "12,7");
  EXPECT_EQ(Text(screen, PlannerBox::Value), "1,2");
  EXPECT_EQ(Text(screen, PlannerBox::Unit), "in");
  EXPECT_EQ(screen.rows.size(), 12U);
  const std::vector<std::pair<std::string, std::string>> link = screen.link;
  EXPECT_NE(std::find(link.begin(), link.end(), std::pair<std::string, std::string>("value", "1.2")), link.end());
  EXPECT_TRUE(std::none_of(link.begin(), link.end(), [](const auto& entry) { return entry.first == "from"; }));
  EXPECT_EQ(link.back(), (std::pair<std::string, std::string>("decimal", ".")));
  // A link that names no separator is older: its numbers as typed under the reader's.
  PlannerModel older(orbisk::PlannerStart{",", "", {{"value", "1,2"}}});
  EXPECT_EQ(Text(older.Screen(), PlannerBox::Value), "1,2");
  // Unreadable kept inputs are none.
  PlannerModel unread(orbisk::PlannerStart{".", "{not json"});
  EXPECT_EQ(Text(unread.Screen(), PlannerBox::Nominal), "12");
}

TEST(PlannerModel, RangeIsShownAPageOfAHundredRowsAtATime) {
  PlannerModel model = Fresh();
  PlannerScreen screen = Apply(model, {Set(PlannerBox::Rows, "range"), Set(PlannerBox::From, "10"),
                                       Set(PlannerBox::To, "100")});
  ASSERT_EQ(screen.plan.outcome, orbisk::Outcome::Answered) << screen.plan.message;
  EXPECT_EQ(screen.tableTitle, "Tracking diameters over the range");
  EXPECT_EQ(screen.rows.size(), 100U);
  EXPECT_FALSE(screen.moreRows);
  EXPECT_TRUE(screen.rowsPlace.shown);
  EXPECT_FALSE(screen.rowsPlace.previous);
  EXPECT_TRUE(screen.rowsPlace.next);
  EXPECT_EQ(screen.rowsPlace.place, "Rows 1 to 100 of 353.");
  for (int k = 0; k < 5; ++k) screen = model.Apply(Do(PlannerAction::NextRows));
  EXPECT_EQ(screen.rowsPlace.place, "Rows 301 to 353 of 353.");
  EXPECT_FALSE(screen.rowsPlace.next);
  // A keystroke in the panel shows the range from its start.
  screen = model.Apply(Set(PlannerBox::To, "99"));
  EXPECT_EQ(screen.rowsPlace.place, "Rows 1 to 100 of 349.");
}

// The CSV: every row of a range, the header with the unit, fields parted
// by ";" under a decimal comma, a field with the parting character quoted,
// lines ended by CR LF.
TEST(PlannerModel, CsvHoldsEveryRow) {
  PlannerModel model(orbisk::PlannerStart{","});
  Apply(model, {Set(PlannerBox::Rows, "range"), Set(PlannerBox::From, "10"), Set(PlannerBox::To, "100")});
  const std::string csv = model.CsvText();
  EXPECT_TRUE(csv.starts_with("Crests;Tracking diameter (mm);Difference: work - tracking (mm);Blank diameter (mm);"
                              "Share of the pitch (%);Verdict\r\n"));
  std::size_t lines = 0;
  for (std::size_t at = csv.find("\r\n"); at != std::string::npos; at = csv.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 354U);
  EXPECT_NE(csv.find("\r\n40;10,186;"), std::string::npos);
  PlannerModel near = Fresh();
  const std::string rows = near.CsvText();
  EXPECT_NE(rows.find(",precise\r\n"), std::string::npos);
  EXPECT_NE(rows.find(",double tracking likely\r\n"), std::string::npos);
  // A growth given: the growth each row assumed, after the blank; as a
  // share of the pitch, half of 0.8 mm.
  near.Apply(Set(PlannerBox::Growth, "50 %"));
  const std::string grown = near.CsvText();
  EXPECT_TRUE(grown.starts_with("Crests,Tracking diameter (mm),Difference: work - tracking (mm),Blank diameter (mm),"
                                "Growth (mm),Share of the pitch (%),Verdict\r\n"))
      << grown;
  EXPECT_NE(grown.find(",0.400,"), std::string::npos) << grown;
}

// A keystroke shows its answer without ranking; the ranking stays current
// where the work and the list did not change, and Rank makes it.
TEST(PlannerModel, RankingIsMadeOnRankWhereItWouldCost) {
  PlannerModel model = Fresh();
  PlannerScreen screen = model.Screen();
  EXPECT_EQ(screen.wheels.emptyRanking, "No wheel saved yet: name the panel's wheel and save it.");
  for (int k = 0; k < 25; ++k) {
    const std::string name = "W" + std::to_string(k);
    screen = Apply(model, {Set(PlannerBox::Value, k % 2 == 0 ? "0.8" : "1"), Set(PlannerBox::Name, name),
                           Do(PlannerAction::Save)});
  }
  EXPECT_FALSE(screen.wheels.ranked);
  screen = model.Rank();
  EXPECT_TRUE(screen.wheels.ranked);
  EXPECT_EQ(screen.wheels.ranking.size(), 20U);
  EXPECT_EQ(screen.wheels.rankingPlace.place, "Wheels 1 to 20 of 25, the best first.");
  screen = model.Apply(Set(PlannerBox::Value, "1.5"));  // the panel's wheel is not ranked
  EXPECT_TRUE(screen.wheels.ranked);
  screen = model.Apply(Do(PlannerAction::NextRanking));
  EXPECT_EQ(screen.wheels.ranking.size(), 5U);
  EXPECT_EQ(screen.wheels.rankingPlace.place, "Wheels 21 to 25 of 25, the best first.");
  screen = model.Apply(Set(PlannerBox::Nominal, "13"));
  EXPECT_FALSE(screen.wheels.ranked);
  EXPECT_EQ(screen.wheels.ranking.size(), 5U);  // the rows shown stay meanwhile
  screen = model.Rank();
  EXPECT_TRUE(screen.wheels.ranked);
  EXPECT_EQ(screen.wheels.rankingPlace.place, "Wheels 1 to 20 of 25, the best first.");
}

// A saved wheel or the unmarked wheel put into the panel.
TEST(PlannerModel, UsePutsAWheelIntoThePanel) {
  PlannerModel model = Fresh();
  PlannerScreen screen = Apply(model, {Set(PlannerBox::Measured, "19.05"), Set(PlannerBox::Counted, "56")});
  ASSERT_TRUE(screen.identify.usable);
  EXPECT_EQ(screen.identify.entries.front().first, "Pitch round the rim");
  EXPECT_EQ(screen.identify.entries.back().first, "Matches");
  screen = model.Apply(Do(PlannerAction::UseIdentified));
  EXPECT_EQ(Text(screen, PlannerBox::Form), "teeth");
  EXPECT_EQ(Text(screen, PlannerBox::Value), "19.05");
  EXPECT_EQ(screen.plan.setup, "19.05 mm wheel, 56 teeth, straight, on 12 mm");
  // Saved on millimetre work and used on inch work, the wheel keeps its unit.
  screen = Apply(model, {Set(PlannerBox::Name, "Ident"), Do(PlannerAction::Save), Set(PlannerBox::Unit, "in"),
                         Set(PlannerBox::Form, "dp"), Set(PlannerBox::Value, "96"), Pick(0), Do(PlannerAction::Use)});
  EXPECT_EQ(Text(screen, PlannerBox::Value), "19.05mm");
  EXPECT_EQ(Text(screen, PlannerBox::Unit), "in");
  EXPECT_EQ(screen.plan.setup, "19.05 mm wheel, 56 teeth, straight, on 0.4724 in");
  screen = Apply(model, {Pick(7), Do(PlannerAction::Use)});
  EXPECT_EQ(screen.wheels.status, "Pick a wheel in the list first.");
}

// Wheels saved on millimetre work (one imported with its pitch bare) rank
// on inch work in the unit they were saved under, as 20 mm of 60 teeth and
// 0.8 mm do on 1/2 in (12.7 mm); the list and its file keep them as saved.
TEST(PlannerModel, SavedWheelsRankOnWorkOfTheOtherUnit) {
  PlannerModel model = Fresh();
  const PlannerCommand import{PlannerAction::Import, PlannerBox::Name,
                              R"([{"name":"Bare 0.8","form":"pitch","pattern":"straight","value":"0.8","unit":"mm"}])",
                              std::nullopt, "old.json"};
  Apply(model, {Set(PlannerBox::Form, "teeth"), Set(PlannerBox::Value, "20"), Set(PlannerBox::Teeth, "60"),
                Set(PlannerBox::Name, "20 x 60"), Do(PlannerAction::Save), import, Set(PlannerBox::Unit, "in"),
                Set(PlannerBox::Nominal, "1/2")});
  const PlannerScreen screen = model.Rank();
  ASSERT_EQ(screen.wheels.ranking.size(), 2U);
  const struct {
    const char* name;
    const char* crests;
    const char* diameter;
    const char* share;
  } ranked[] = {{"20 x 60", "38", "0.4987", "3.2"}, {"Bare 0.8", "50", "0.5013", "4.0"}};
  for (std::size_t k = 0; k < 2; ++k) {
    const orbisk::ScreenRankedWheel& row = screen.wheels.ranking[k];
    EXPECT_EQ(row.name, ranked[k].name);
    ASSERT_TRUE(row.ranked.ranked) << row.ranked.reason;
    EXPECT_EQ(row.ranked.nearest.crests, ranked[k].crests);
    EXPECT_EQ(row.ranked.nearest.diameter, ranked[k].diameter);
    EXPECT_EQ(row.ranked.share, ranked[k].share);
  }
  EXPECT_NE(model.ExportText().find("\"unit\": \"mm\",\n      \"value\": \"20\"\n"), std::string::npos);
  // Put into the panel, the bare pitch keeps its unit, as the diameter does.
  EXPECT_EQ(Text(Apply(model, {Pick(1), Do(PlannerAction::Use)}), PlannerBox::Value), "0.8mm");
  // A pitch saved with the inch mark is kept as typed.
  Apply(model, {Set(PlannerBox::Value, "1/32\""), Set(PlannerBox::Name, "Marked"), Do(PlannerAction::Save)});
  EXPECT_NE(model.ExportText().find(R"("value": "1/32\"")"), std::string::npos) << model.ExportText();
}

// An unmarked 12 mm wheel of 41 teeth: no straight standard, a 0.8 mm
// wheel at 30°; read as the "Teeth at 30°?" choice says, both ways where
// it says nothing.
TEST(PlannerModel, IdentifiesTheWheelInEachPattern) {
  PlannerModel model = Fresh();
  const auto entry = [](const PlannerScreen& screen, std::string_view term) {
    std::vector<std::string> found;
    for (const auto& [name, value] : screen.identify.entries) {
      if (name == term) found.push_back(value);
    }
    return found;
  };
  PlannerScreen screen = Apply(model, {Set(PlannerBox::Measured, "12"), Set(PlannerBox::Counted, "41")});
  EXPECT_EQ(screen.boxes.at(static_cast<std::size_t>(PlannerBox::Lie)).label, "Teeth at 30\u00B0?");
  EXPECT_EQ(entry(screen, "Pitch round the rim"), std::vector<std::string>{"0.9195 mm, 0.0362 in"});
  EXPECT_EQ(entry(screen, "Pitch at 30\u00B0, from the rim"), std::vector<std::string>{"0.7963 mm, 0.0314 in"});
  EXPECT_EQ(entry(screen, "Diametral pitch").size(), 1U);  // counted round the rim, said once
  EXPECT_EQ(entry(screen, "Matches"), std::vector<std::string>{"0.8 mm pitch at 30\u00B0, -0.5 %"});
  screen = model.Apply(Set(PlannerBox::Lie, "straight"));
  EXPECT_EQ(entry(screen, "Matches"), std::vector<std::string>{"none within 2 %"});
  EXPECT_TRUE(entry(screen, "Pitch at 30\u00B0, from the rim").empty());
  screen = model.Apply(Set(PlannerBox::Lie, "diamond"));
  EXPECT_TRUE(entry(screen, "Pitch round the rim").empty());
  EXPECT_EQ(entry(screen, "Matches"), std::vector<std::string>{"0.8 mm pitch at 30\u00B0, -0.5 %"});
  screen = model.Apply(Set(PlannerBox::Lie, "sideways"));
  EXPECT_EQ(screen.identify.problem.box, PlannerBox::Lie);
}

// A 30° wheel in a tilted holder answers, and what to change is the
// holder's tilt, said first where the knurl is tilted already.
TEST(PlannerModel, TiltsAPatternWheel) {
  PlannerModel model = Fresh();
  PlannerScreen screen = Apply(model, {Set(PlannerBox::Pattern, "diagonal"), Set(PlannerBox::Angle, "30"),
                                       Set(PlannerBox::Tilt, "5"), Set(PlannerBox::Nominal, "20.15"),
                                       Set(PlannerBox::Tolerance, "2 %")});
  ASSERT_EQ(screen.plan.outcome, orbisk::Outcome::Answered) << screen.plan.message;
  EXPECT_EQ(screen.plan.setup, "0.8 mm pitch, diagonal 30\u00B0, tilted 5\u00B0, on 20.15 mm");
  EXPECT_TRUE(screen.plan.action.starts_with("Tilt the knurl ")) << screen.plan.action;
  EXPECT_EQ(screen.plan.fit.angleName, "tilt");
  for (const auto& row : screen.plan.fit.rows) {
    for (const std::string& sentence : row.sentences) EXPECT_EQ(sentence.find("teeth lie"), std::string::npos);
  }
  EXPECT_TRUE(model.AnswerText().find("\n" + screen.plan.action + ".\nVerdict: ") != std::string::npos);
  // The box is the pattern angle, and its message says so.
  screen = model.Apply(Set(PlannerBox::Angle, "95"));
  EXPECT_EQ(screen.message.box, PlannerBox::Angle);
  EXPECT_EQ(screen.message.text, "The pattern angle must be at least 0 and below 90 degrees.");
}

// What the list refuses, each with its message, the list unchanged.
TEST(PlannerModel, ListRefusalsSayWhy) {
  PlannerModel model = Fresh();
  const std::string longName(201, 'n');
  struct Case {
    std::vector<PlannerCommand> commands;
    std::string status;
  };
  const std::vector<Case> cases = {
      {{Set(PlannerBox::Name, "  "), Do(PlannerAction::Save)}, "Give the wheel a name first."},
      {{Set(PlannerBox::Name, longName), Do(PlannerAction::Save)},
       "A name has at most 200 characters; this one has 201. Nothing was saved."},
      {{Do(PlannerAction::Rename)}, "Pick a wheel in the list first."},
      {{Do(PlannerAction::Delete)}, "Pick a wheel in the list first."},
      {{Do(PlannerAction::Redo)}, "There is nothing to redo."},
      {{{PlannerAction::Import, PlannerBox::Name, "[1]", {}, "x.json"}},
       "This file is not a list of wheels: its wheel number 1 is incomplete or unknown. The list is unchanged."},
  };
  for (const Case& c : cases) {
    PlannerScreen screen = model.Screen();
    for (const PlannerCommand& command : c.commands) screen = model.Apply(command);
    EXPECT_EQ(screen.wheels.status, c.status);
    EXPECT_FALSE(screen.keepWheels);
  }
  PlannerScreen screen = Apply(model, {Set(PlannerBox::Name, "A"), Do(PlannerAction::Save), Set(PlannerBox::Name, "B"),
                                       Do(PlannerAction::Save), Set(PlannerBox::Name, "A"), Do(PlannerAction::Rename)});
  EXPECT_EQ(screen.wheels.status, "A wheel is already named \"A\".");
}

namespace {

// A text with each of the separator's decimal separators written as ".".
std::string Pointed(std::string text, const std::string& separator) {
  for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, at + 1)) {
    text.replace(at, separator.size(), ".");
  }
  return text;
}

struct Ranked {
  std::string name;
  std::string crests;
  std::string diameter;  // written with "."
  std::string share;
  bool ranked;
};

std::vector<Ranked> RankingOf(PlannerModel& model, const std::string& separator) {
  std::vector<Ranked> rows;
  for (const orbisk::ScreenRankedWheel& row : model.Rank().wheels.ranking) {
    rows.push_back({row.name, row.ranked.nearest.crests, Pointed(row.ranked.nearest.diameter, separator),
                    Pointed(row.ranked.share, separator), row.ranked.ranked});
  }
  return rows;
}

}  // namespace

// Wheels saved under one decimal separator, exported, imported or kept, and
// read under another: the file holds their numbers with ".", each ranks
// the same, and Use writes them with the reader's separator.
TEST(PlannerModel, SavedWheelsMeanTheSameUnderEverySeparator) {
  const struct {
    std::string from;
    std::string to;
  } cases[] = {{",", "."}, {".", ","}, {",", ","}, {"\xD9\xAB", ","}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from + " to " + c.to);
    const auto typed = [](const std::string& separator, const char* whole, const char* fraction) {
      return std::string(whole) + separator + fraction;
    };
    PlannerModel saver(orbisk::PlannerStart{c.from});
    const std::string pitch = typed(c.from, "0", "8");
    const std::string tilt = typed(c.from, "1", "5");
    const std::string diameter = typed(c.from, "19", "05");
    const std::string nominal = typed(c.from, "12", "7");
    Apply(saver, {Set(PlannerBox::Value, pitch), Set(PlannerBox::Pattern, "diagonal"), Set(PlannerBox::Tilt, tilt),
                  Set(PlannerBox::Name, "Fine"), Do(PlannerAction::Save), Set(PlannerBox::Form, "teeth"),
                  Set(PlannerBox::Value, diameter), Set(PlannerBox::Pattern, "straight"), Set(PlannerBox::Tilt, "0"),
                  Set(PlannerBox::Name, "Wheel"), Do(PlannerAction::Save), Set(PlannerBox::Nominal, nominal)});
    const std::string file = saver.ExportText();
    for (const char* held : {R"("value": "0.8mm")", R"("tilt": "1.5")", R"("value": "19.05")", R"("decimal": ".")"}) {
      EXPECT_NE(file.find(held), std::string::npos) << held << " in " << file;
    }
    const std::vector<Ranked> before = RankingOf(saver, c.from);
    ASSERT_EQ(before.size(), 2U);
    EXPECT_TRUE(before[0].ranked && before[1].ranked);

    // Imported as a file, and kept as the list another window saved.
    const PlannerCommand imported{PlannerAction::Import, PlannerBox::Name, file, std::nullopt, "wheels.json"};
    const PlannerCommand kept{PlannerAction::WheelsKept, PlannerBox::Name, file};
    for (const PlannerCommand& command : {imported, kept}) {
      PlannerModel reader(orbisk::PlannerStart{c.to});
      const PlannerScreen screen = Apply(reader, {Set(PlannerBox::Nominal, typed(c.to, "12", "7")), command});
      EXPECT_EQ(screen.keepWheels.has_value(), command.action == PlannerAction::Import);
      const std::vector<Ranked> after = RankingOf(reader, c.to);
      ASSERT_EQ(after.size(), before.size());
      for (std::size_t k = 0; k < after.size(); ++k) {
        EXPECT_EQ(after[k].name, before[k].name);
        EXPECT_EQ(after[k].crests, before[k].crests);
        EXPECT_EQ(after[k].diameter, before[k].diameter);
        EXPECT_EQ(after[k].share, before[k].share);
      }
      PlannerScreen used = Apply(reader, {Pick(0), Do(PlannerAction::Use)});
      EXPECT_EQ(Text(used, PlannerBox::Value), typed(c.to, "0", "8") + "mm");
      EXPECT_EQ(Text(used, PlannerBox::Tilt), typed(c.to, "1", "5"));
      EXPECT_EQ(used.plan.outcome, orbisk::Outcome::Answered) << used.plan.message;
      used = Apply(reader, {Pick(1), Do(PlannerAction::Use)});
      EXPECT_EQ(Text(used, PlannerBox::Value), typed(c.to, "19", "05"));
      // Saved again by the reader, the file is as it came.
      EXPECT_EQ(Apply(reader, {Set(PlannerBox::Name, "Wheel"), Do(PlannerAction::Save)}).wheels.status,
                "Saved over \"Wheel\".");
      EXPECT_EQ(reader.ExportText(), file);
    }
  }
}

// A list kept before its numbers had one form holds them as typed: under
// the separator they were typed with they are carried to "." and the list
// handed back to keep; a text that reads with "." stands, and so does one
// that reads under neither. A text that did not read where it was typed
// ("0.8" under ",") still does not, after the list is kept and read again.
TEST(PlannerModel, OlderKeptWheelsAreCarriedAndKept) {
  const auto older = [](const std::string& value) {
    return R"([{"name":"Old","form":"pitch","pattern":"straight","value":")" + value +
           R"(","teeth":"","angle":"30","tilt":"0","unit":"mm"}])";
  };
  const struct {
    std::string separator;
    std::string value;  // as kept
    bool carried;
    bool ranked;
    std::string used;  // the value Use puts into the box
  } cases[] = {
      {",", "0,8", true, true, "0,8"},
      {",", "0.8", false, true, "0,8"},
      {".", "0.8", false, true, "0.8"},
      {".", "0,8", false, false, "0,8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.separator + " " + c.value);
    PlannerModel model(orbisk::PlannerStart{c.separator});
    const PlannerScreen screen = model.Apply({PlannerAction::WheelsKept, PlannerBox::Name, older(c.value)});
    ASSERT_EQ(screen.keepWheels.has_value(), c.carried);
    if (c.carried) {
      EXPECT_NE(screen.keepWheels->find(R"("value": "0.8")"), std::string::npos) << *screen.keepWheels;
      // Read again, the list kept is the same and nothing more to keep.
      PlannerModel again(orbisk::PlannerStart{c.separator});
      EXPECT_FALSE(again.Apply({PlannerAction::WheelsKept, PlannerBox::Name, *screen.keepWheels}).keepWheels);
    }
    const PlannerScreen ranked = model.Rank();
    ASSERT_EQ(ranked.wheels.ranking.size(), 1U);
    EXPECT_EQ(ranked.wheels.ranking[0].ranked.ranked, c.ranked) << ranked.wheels.ranking[0].ranked.reason;
    EXPECT_EQ(Text(Apply(model, {Pick(0), Do(PlannerAction::Use)}), PlannerBox::Value), c.used);
  }

  // Typed where it does not read, saved, kept and read again: still not
  // ranked, under either separator, its reason quoting it as typed.
  PlannerModel typing(orbisk::PlannerStart{","});
  const PlannerScreen saved =
      Apply(typing, {Set(PlannerBox::Value, "0.8"), Set(PlannerBox::Name, "Typo"), Do(PlannerAction::Save)});
  ASSERT_TRUE(saved.keepWheels);
  for (const char* separator : {",", "."}) {
    SCOPED_TRACE(separator);
    PlannerModel reader(orbisk::PlannerStart{separator});
    EXPECT_FALSE(reader.Apply({PlannerAction::WheelsKept, PlannerBox::Name, *saved.keepWheels}).keepWheels);
    const PlannerScreen ranked = reader.Rank();
    ASSERT_EQ(ranked.wheels.ranking.size(), 1U);
    EXPECT_FALSE(ranked.wheels.ranking[0].ranked.ranked);
    const std::string quoted = std::string(separator) == "," ? "\"0.8mm\"" : "\"0,8mm\"";
    EXPECT_NE(ranked.wheels.ranking[0].ranked.reason.find(quoted), std::string::npos)
        << ranked.wheels.ranking[0].ranked.reason;
  }
}

// A switch of the separator leaves the saved wheels as they are and ranks
// them alike; Use writes them with the new one.
TEST(PlannerModel, ASwitchOfTheSeparatorRanksTheSavedWheelsAlike) {
  PlannerModel model(orbisk::PlannerStart{","});
  Apply(model, {Set(PlannerBox::Value, "0,8"), Set(PlannerBox::Name, "Fine"), Do(PlannerAction::Save)});
  const std::string file = model.ExportText();
  const std::vector<Ranked> before = RankingOf(model, ",");
  PlannerScreen screen = model.Apply({PlannerAction::Separator, PlannerBox::Nominal, "."});
  EXPECT_FALSE(screen.keepWheels);
  EXPECT_FALSE(screen.wheels.ranked);
  const std::vector<Ranked> after = RankingOf(model, ".");
  ASSERT_EQ(after.size(), 1U);
  EXPECT_TRUE(after[0].ranked);
  EXPECT_EQ(after[0].share, before[0].share);
  EXPECT_EQ(after[0].diameter, before[0].diameter);
  EXPECT_EQ(model.ExportText(), file);
  EXPECT_EQ(Text(Apply(model, {Pick(0), Do(PlannerAction::Use)}), PlannerBox::Value), "0.8mm");
}
