#include "orbisk/planning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using orbisk::Outcome;
using orbisk::PlanTexts;
using orbisk::WheelForm;

// The texts as orbisk-calc shows them: as they are made.
const orbisk::Options kCommandLine{".", std::nullopt, orbisk::Audience::CommandLine};

PlanTexts Dp96() {
  PlanTexts texts;
  texts.wheel = {WheelForm::DiametralPitch, "96", "", std::nullopt, std::nullopt};
  return texts;
}

orbisk::NearTexts Near(const PlanTexts& texts, std::string_view nominal, int each = 1) {
  return {texts, nominal, each};
}

orbisk::CheckTexts Check(std::string_view blank, std::optional<std::string_view> tolerance = std::nullopt) {
  return {Dp96(), blank, tolerance};
}

class Rows final : public orbisk::RowSink {
 public:
  explicit Rows(std::size_t stopAfter = 1000) : stopAfter_(stopAfter) {}
  bool Take(const orbisk::PlanRow& row) override {
    lines.push_back(row.crests + " " + row.diameter + " " + row.blank);
    return lines.size() < stopAfter_;
  }
  std::vector<std::string> lines;

 private:
  std::size_t stopAfter_;
};

// Whatever the page's work-diameter box holds, the request answers with
// rows or one message, never by stepping through the counts.
TEST(PlanNear, AnswersEveryNominalTextAtOnce) {
  struct Case {
    const char* nominal;
    Outcome outcome;
    const char* first;  // the first row's count, or the message
  };
  const Case cases[] = {
      {"-1e10", Outcome::Refused, "the work diameter must not be negative"},
      {"-1", Outcome::Refused, "the work diameter must not be negative"},
      {"1e308", Outcome::Fault, "work diameter: \"1e308\" holds more crests of this wheel than 2147483647"},
      {"1e400", Outcome::Refused, "work diameter: \"1e400\" is out of range"},
      {"-0", Outcome::Answered, "1"},
      {"1e-320", Outcome::Answered, "1"},
      {"0", Outcome::Answered, "1"},
      {"", Outcome::Refused, "work diameter: \"\" is not a number"},
      {"0,5", Outcome::Refused, "work diameter: \"0,5\" is not a number; the decimal separator here is '.'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nominal);
    const auto answer = orbisk::PlanNear(Near(Dp96(), c.nominal, 3), kCommandLine);
    EXPECT_EQ(answer.outcome, c.outcome);
    EXPECT_EQ(answer.outcome == Outcome::Answered ? answer.rows.front().crests : answer.message, c.first);
  }
}

// Rows round the nominal diameter: three each side, roles marked, zero
// differences unsigned, a blank only where the growth fits.
TEST(PlanNear, GivesRowsWithRolesAndOneGrowthRule) {
  PlanTexts texts = Dp96();
  texts.growth = "0.02";
  const auto answer = orbisk::PlanNear(Near(texts, "0.5", 3), kCommandLine);
  ASSERT_EQ(answer.outcome, Outcome::Answered);
  std::vector<std::string> rows;
  for (const auto& row : answer.rows) {
    rows.push_back(row.crests + " " + row.diameter + " " + row.difference + " " + row.blank + " " +
                   std::to_string(static_cast<int>(row.role)));
  }
  // The differences are what 0.5 grows to, 0.52, less each row.
  EXPECT_EQ(rows, (std::vector<std::string>{"46 0.479 +0.041 0.459 0", "47 0.490 +0.030 0.470 0",
                                            "48 0.500 +0.020 0.480 1", "49 0.510 +0.010 0.490 2",
                                            "50 0.521 -0.001 0.501 0", "51 0.531 -0.011 0.511 0"}));
  EXPECT_TRUE(answer.notes.empty());
  // Near count 1 the rows start at 1, and the growth leaves the first none.
  texts.growth = "0.015";
  const auto small = orbisk::PlanNear(Near(texts, "0.01", 3), kCommandLine);
  ASSERT_EQ(small.outcome, Outcome::Answered);
  ASSERT_EQ(small.rows.size(), 3U);
  EXPECT_EQ(small.rows[0].crests, "1");
  EXPECT_EQ(small.rows[0].role, orbisk::RowRole::Above);
  EXPECT_EQ(small.rows[0].blank, "");
  EXPECT_EQ(small.rows[1].blank, "0.006");
  EXPECT_EQ(small.notes, (std::vector<std::string>{
                             "the growth is not below the tracking diameter up to 1 crest (0.010), so no blank is "
                             "given there"}));
}

TEST(PlanTable, HandsRowsToTheSinkUntilItStops) {
  Rows all;
  EXPECT_EQ(orbisk::PlanTable({Dp96(), "1/32", "1/16"}, kCommandLine, all).outcome, Outcome::Answered);
  EXPECT_EQ(all.lines, (std::vector<std::string>{"3 0.031 ", "4 0.042 ", "5 0.052 ", "6 0.063 "}));
  Rows two(2);
  EXPECT_EQ(orbisk::PlanTable({Dp96(), "0", "1"}, kCommandLine, two).outcome, Outcome::Answered);
  EXPECT_EQ(two.lines.size(), 2U);
  Rows none;
  const auto beyond = orbisk::PlanTable({Dp96(), "0", "1e300"}, kCommandLine, none);
  EXPECT_EQ(beyond.outcome, Outcome::Fault);
  EXPECT_TRUE(none.lines.empty());
}

// Each audience's vocabulary: a helix where it does not count points to
// the tilt, in a sentence on the page, by its option on the command line.
TEST(PlanNear, SaysWhyAHelixDoesNotApply) {
  PlanTexts texts = Dp96();
  texts.wheel.helix = "30";
  const auto page = orbisk::PlanNear(Near(texts, "0.5"), {});
  EXPECT_EQ(page.outcome, Outcome::Misused);
  EXPECT_EQ(page.message,
            "A diametral pitch is counted round the wheel's rim, so its helix does not change the tracking "
            "diameters; a knurl whose axis is set at an angle takes a tilt.");
  EXPECT_EQ(orbisk::PlanNear(Near(texts, "0.5"), kCommandLine).message,
            "a diametral pitch is counted round the wheel's rim, so its helix does not change the tracking "
            "diameters; a knurl whose axis is set at an angle takes --tilt");
  EXPECT_EQ(orbisk::HelixNote({WheelForm::CircularPitch}, {}), "");
  EXPECT_EQ(orbisk::HelixNote({WheelForm::DiameterAndTeeth}, {}),
            "A wheel given by its diameter and teeth is counted round its rim, so its helix does not change the "
            "tracking diameters.");
}

// On the page every message, note and answer in words comes as a sentence.
TEST(PlanNear, WritesSentencesForThePage) {
  PlanTexts texts = Dp96();
  texts.growth = "0.015";
  const auto near = orbisk::PlanNear(Near(texts, "0.01", 3), {});
  EXPECT_EQ(near.notes, (std::vector<std::string>{
                            "The growth is not below the tracking diameter up to 1 crest (0.010), so no blank is "
                            "given there."}));
  EXPECT_EQ(orbisk::PlanNear(Near(Dp96(), "-1"), {}).message, "The work diameter must not be negative.");
  EXPECT_EQ(orbisk::CheckBlank(Check("0.5"), {}).summary,
            "0.500 lies on 48 crests (0.500): 0.0 % of the pitch, precise; the tolerance of 8.0 % is met.");
  EXPECT_EQ(orbisk::RoundTheWork(Dp96(), {}).sentence,
            "Round the work: a pitch of 0.033 in, 30.558 TPI; a tracking diameter every 0.010 in.");
}

// The verdict's bands and the drawing's numbers.
TEST(CheckBlank, GivesTheVerdictAndTheScale) {
  const auto exact = orbisk::CheckBlank(Check("0.5"), kCommandLine);
  ASSERT_EQ(exact.outcome, Outcome::Answered);
  EXPECT_EQ(exact.share, "0.0");
  EXPECT_EQ(exact.verdict, orbisk::Verdict::Precise);
  EXPECT_TRUE(exact.withinTolerance);
  EXPECT_EQ(exact.tolerance, "8.0 %");
  EXPECT_DOUBLE_EQ(exact.blankAt, 0);
  // The gap between tracking diameters is 1/pi of the pitch round the work:
  // 8 % of the pitch is 0.08 pi of the span.
  EXPECT_NEAR(exact.generalBand, 0.08 * 3.141592653589793, 1e-12);
  EXPECT_NEAR(exact.preciseBand, 0.04 * 3.141592653589793, 1e-12);
  const auto off = orbisk::CheckBlank(Check("0.495", "0.006"), kCommandLine);
  // Within the user's tolerance, so not "double tracking likely".
  EXPECT_EQ(off.verdict, orbisk::Verdict::WithinTolerance);
  EXPECT_EQ(orbisk::VerdictText(off.verdict), "within your tolerance");
  EXPECT_TRUE(off.withinTolerance);
  EXPECT_EQ(off.nearest.crests, "48");
  EXPECT_EQ(off.nearest.difference, "-0.005");
  EXPECT_NEAR(off.blankAt, 0.52, 1e-12);
  EXPECT_NEAR(off.toleranceBand, 0.006 * 96, 1e-12);
  // The same in words, for a reader and for a drawing's text alternative.
  EXPECT_EQ(exact.summary, "0.500 lies on 48 crests (0.500): 0.0 % of the pitch, precise; the tolerance of 8.0 % is met");
  EXPECT_EQ(off.summary,
            "0.495 lies 0.005 below 48 crests (0.500): 15.3 % of the pitch, within your tolerance; the tolerance "
            "of 0.006 is met");
  EXPECT_EQ(orbisk::CheckBlank(Check("0.505", "4%"), kCommandLine).summary,
            "0.505 lies 0.005 above 48 crests (0.500): 15.3 % of the pitch, double tracking likely; the tolerance "
            "of 4.0 % is not met");
  EXPECT_EQ(off.scale,
            "a scale from 47 crests (0.490) to 48 crests (0.500), with bands of 4 % and 8 % of the pitch round "
            "each tracking diameter and the tolerance of 0.006, the blank 0.495 marked on it");
}

// The worked answers: 20 TPI normal on a 30 degree diagonal is 17.32 TPI
// round the work; a 1 mm pitch tracks every 1/pi mm; a DP is per inch
// whatever the work's unit.
TEST(RoundTheWork, GivesThePitchRoundTheWork) {
  struct Case {
    WheelForm form;
    const char* value;
    orbisk::Pattern pattern;
    const char* unit;  // nullptr: none
    const char* sentence;
  };
  using orbisk::Pattern;
  const Case cases[] = {
      {WheelForm::TeethPerInch, "20", Pattern::Diagonal, "in",
       "round the work: a pitch of 0.0577 in, 17.3205 TPI; a tracking diameter every 0.0184 in"},
      {WheelForm::CircularPitch, "1", Pattern::Straight, "mm",
       "round the work: a pitch of 1.0000 mm, 25.4000 TPI; a tracking diameter every 0.3183 mm"},
      {WheelForm::CircularPitch, "1", Pattern::Straight, nullptr,
       "round the work: a pitch of 1.0000; a tracking diameter every 0.3183"},
      {WheelForm::DiametralPitch, "96", Pattern::Diamond, nullptr,
       "round the work: a pitch of 0.0327 in, 30.5577 TPI; a tracking diameter every 0.0104 in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    PlanTexts texts;
    texts.wheel = {c.form, c.value, "", "30", std::nullopt, c.pattern};
    if (c.unit != nullptr) texts.unit = c.unit;
    const auto round = orbisk::RoundTheWork(texts, {".", "4", orbisk::Audience::CommandLine});
    ASSERT_EQ(round.outcome, Outcome::Answered) << round.message;
    EXPECT_EQ(round.sentence, c.sentence);
  }
  PlanTexts broken = Dp96();
  broken.wheel.value = "x";
  EXPECT_EQ(orbisk::RoundTheWork(broken, kCommandLine).message, "diametral pitch: \"x\" is not a number");
}

// The blank, angle and marking that make a blank track, for the counts
// round it; the marking named with the unit it is in.
TEST(FitBlank, GivesTheAngleAndMarkingForEachCount) {
  orbisk::FitTexts texts{Dp96()};
  texts.blank = "0.495";
  const auto fit = orbisk::FitBlank(texts, kCommandLine);
  ASSERT_EQ(fit.outcome, Outcome::Answered);
  ASSERT_EQ(fit.rows.size(), 2U);
  EXPECT_EQ(fit.rows[0].crests + " " + fit.rows[0].diameter + " " + fit.rows[0].angle + " " + fit.rows[0].marking,
            "47 0.490 8.484 94.949");
  EXPECT_FALSE(fit.tracks);
  EXPECT_EQ(fit.rows[1].sentences, std::vector<std::string>{"or start from 0.500 stock (48 crests)"});
  ASSERT_EQ(fit.wheels.size(), 5U);
  EXPECT_EQ(fit.wheels[0].sentence, "or use a 0.5 mm straight wheel: 79 crests at 0.495, 0.0 % of the pitch, precise");
  EXPECT_EQ(fit.rows[1].angle, "");  // past the straight wheel's count
  EXPECT_EQ(fit.angleName, "tilt");
  EXPECT_EQ(fit.markingName, "diametral pitch");
  EXPECT_EQ(fit.rows[0].sentences,
            (std::vector<std::string>{"Turn the blank down to 0.490 (47 crests)",
                                      "or set the knurl's axis at 8.5\u00B0 to the work's (47 crests)"}));
  texts.wheel = {WheelForm::CircularPitch, "0.8mm", "", "30", std::nullopt};
  texts.unit = "in";
  const auto pitch = orbisk::FitBlank(texts, kCommandLine);
  EXPECT_EQ(pitch.angleName, "tilt");  // the holder's, whatever the wheel
  EXPECT_EQ(pitch.markingName, "circular pitch, mm");
  texts.blank = "0";
  EXPECT_EQ(orbisk::FitBlank(texts, kCommandLine).message, "the blank diameter must be positive");
}

// The trade's markings, written under the user's separator from one table.
TEST(StandardMarkings, WritesTheTradesMarkings) {
  const orbisk::Options comma{","};
  EXPECT_EQ(orbisk::StandardMarkings({WheelForm::CircularPitch}, comma),
            (std::vector<std::string>{"0,5", "0,6", "0,8", "1,0", "1,2", "1,6"}));
  EXPECT_EQ(orbisk::StandardMarkings({WheelForm::DiametralPitch}, comma),
            (std::vector<std::string>{"64", "96", "128", "160"}));
  EXPECT_EQ(orbisk::StandardMarkings({WheelForm::TeethPerInch}, {}).size(), 11U);
  EXPECT_TRUE(orbisk::StandardMarkings({WheelForm::DiameterAndTeeth}, {}).empty());
}

}  // namespace

namespace {

// A work's length carried to the other unit by the exact inch, with the
// page's decimals for that unit unless others are asked for; what is no
// length of the work (a share, a blank, a text that does not read) is left
// as it is.
TEST(ConvertLength, CarriesALengthByTheExactInch) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    std::optional<std::string_view> decimals;
    Outcome outcome;
    const char* converted;
  };
  const Case cases[] = {
      {"12.7", "mm", "in", std::nullopt, Outcome::Answered, "0.5000"},
      {"1/2", "in", "mm", std::nullopt, Outcome::Answered, "12.700"},
      {"1-1/4", "in", "mm", "2", Outcome::Answered, "31.75"},
      {"0.05", "mm", "in", std::nullopt, Outcome::Answered, "0.0020"},
      {"25.4", "mm", "in", "6", Outcome::Answered, "1.000000"},
      {"8 %", "mm", "in", std::nullopt, Outcome::Answered, "8 %"},
      {" ", "mm", "in", std::nullopt, Outcome::Answered, " "},
      {"12", "mm", "mm", std::nullopt, Outcome::Answered, "12"},
      {"x", "mm", "in", std::nullopt, Outcome::Refused, ""},
      {"1e308", "in", "mm", std::nullopt, Outcome::Fault, ""},
  };
  for (const Case& c : cases) {
    orbisk::Options options;
    options.decimals = c.decimals;
    const orbisk::ConvertAnswer answer = orbisk::ConvertLength({c.text, c.from, c.to}, options);
    EXPECT_EQ(answer.outcome, c.outcome) << c.text;
    EXPECT_EQ(answer.text, c.converted) << c.text;
  }
  orbisk::Options comma;
  comma.separator = ",";
  EXPECT_EQ(orbisk::ConvertLength({"12,7", "mm", "in"}, comma).text, "0,5000");
  EXPECT_EQ(orbisk::ConvertLength({"1e308", "in", "mm"}, kCommandLine).message,
            "work diameter: \"1e308\" is out of range");
}

TEST(CrestsText, SaysOneCrestAndMany) {
  EXPECT_EQ(orbisk::CrestsText(1), "1 crest");
  EXPECT_EQ(orbisk::CrestsText(48), "48 crests");
}

}  // namespace

namespace {

// One sign for every difference: the work (with a growth, what it grows
// to) less the tracking diameter, whichever request writes it. 96 DP on
// 0.495, and on 0.49 growing by 0.005: 47 crests (0.490) lie 0.005 below,
// 48 (0.500) 0.005 above.
TEST(Differences, HaveOneSignInEveryRequest) {
  struct Case {
    const char* blank;
    std::optional<std::string_view> growth;
  };
  for (const Case c : {Case{"0.495", std::nullopt}, Case{"0.49", "0.005"}}) {
    SCOPED_TRACE(c.blank);
    PlanTexts texts = Dp96();
    texts.growth = c.growth;
    const auto near = orbisk::PlanNear(Near(texts, c.blank), kCommandLine);
    ASSERT_EQ(near.rows.size(), 2U);
    orbisk::CheckTexts check{texts, c.blank, std::nullopt};
    const auto checked = orbisk::CheckBlank(check, kCommandLine);
    ASSERT_EQ(checked.around.size(), 2U);
    const auto fit = orbisk::FitBlank({texts, c.blank, "16%"}, kCommandLine);
    orbisk::PlannerTexts planner;
    static_cast<PlanTexts&>(planner) = texts;
    planner.work = c.blank;
    const auto plan = orbisk::Plan(planner, kCommandLine);
    ASSERT_EQ(plan.rows.size(), 2U);
    orbisk::RankTexts rank;
    rank.growth = c.growth;
    rank.blank = c.blank;
    rank.wheels = {{texts.wheel, "96 DP", std::nullopt}};
    const auto ranked = orbisk::RankWheels(rank, kCommandLine);
    ASSERT_EQ(ranked.rows.size(), 1U);
    const std::vector<std::string> below{near.rows[0].difference, checked.around[0].difference,
                                         plan.rows[0].difference};
    const std::vector<std::string> above{near.rows[1].difference, checked.around[1].difference,
                                         checked.nearest.difference, fit.nearest.difference, plan.rows[1].difference,
                                         ranked.rows[0].nearest.difference};
    EXPECT_EQ(below, std::vector<std::string>(3, "+0.005"));
    EXPECT_EQ(above, std::vector<std::string>(6, "-0.005"));
  }
}

// With a growth, --near's rows stay round the nominal diameter and their
// differences are what it grows to less them: 10.6 less 10.504.
TEST(Differences, OfTheRowsRoundANominalDiameterCountTheGrowth) {
  PlanTexts texts;
  texts.wheel = {WheelForm::CircularPitch, "1", "", std::nullopt, std::nullopt};
  texts.unit = "mm";
  texts.growth = "0.1";
  const auto near = orbisk::PlanNear(Near(texts, "10.5"), kCommandLine);
  ASSERT_EQ(near.rows.size(), 2U);
  EXPECT_EQ(near.rows[1].crests + " " + near.rows[1].diameter + " " + near.rows[1].difference + " " +
                near.rows[1].blank,
            "33 10.504 +0.096 10.404");
}

}  // namespace

namespace {

using orbisk::Input;

// A refusal names the input it is about and says why, in the planner and in
// the identification alike.
TEST(Refusals, NameTheInputTheyAreAbout) {
  struct Case {
    const char* name;
    orbisk::PlannerTexts texts;
    std::optional<std::string_view> decimals;
    Input about;
    const char* message;
  };
  const auto planner = [](WheelForm form, std::string_view value, std::string_view work) {
    orbisk::PlannerTexts texts;
    texts.wheel = {form, value, "56", std::nullopt, std::nullopt};
    texts.work = work;
    return texts;
  };
  const auto with = [](orbisk::PlannerTexts texts, auto change) {
    change(texts);
    return texts;
  };
  const orbisk::PlannerTexts pitch = planner(WheelForm::CircularPitch, "1", "12");
  const Case cases[] = {
      {"growth past the counts", with(pitch, [](auto& t) { t.growth = "1e308"; }), std::nullopt, Input::Growth,
       "growth: \"1e308\" grows the work to more crests of this wheel than 2147483647"},
      {"negative growth", with(pitch, [](auto& t) { t.growth = "-1"; }), std::nullopt, Input::Growth,
       "the growth must not be negative"},
      {"teeth too many", with(planner(WheelForm::DiameterAndTeeth, "19.05", "12"), [](auto& t) {
         t.wheel.teeth = "1e308";
       }),
       std::nullopt, Input::Teeth, "teeth: \"1e308\" gives tracking diameters closer together than a lathe can turn"},
      {"work past the counts", planner(WheelForm::CircularPitch, "1", "1e10"), std::nullopt, Input::Work,
       "blank: \"1e10\" holds more crests of this wheel than 2147483647"},
      {"work not positive", planner(WheelForm::CircularPitch, "1", "0"), std::nullopt, Input::Work,
       "the blank diameter must be positive"},
      {"tolerance", with(pitch, [](auto& t) { t.tolerance = "1"; }), std::nullopt, Input::Tolerance,
       "tolerance: \"1\" is a length in the work's unit, and half the pitch round the work (0.500) or more; a share "
       "of the pitch is written with %, such as \"8%\""},
      {"from", with(pitch, [](auto& t) { t.from = "x"; t.to = "11"; }), std::nullopt, Input::From,
       "from: \"x\" is not a number"},
      {"to", with(pitch, [](auto& t) { t.from = "11"; t.to = "10"; }), std::nullopt, Input::To,
       "the range must not end below its start"},
      {"pitch", planner(WheelForm::CircularPitch, "-1", "12"), std::nullopt, Input::WheelValue,
       "the pitch must be positive"},
      {"wheel diameter too small", planner(WheelForm::DiameterAndTeeth, "1e-9", "12"), std::nullopt,
       Input::WheelValue, "wheel diameter: \"1e-9\" gives tracking diameters closer together than a lathe can turn"},
      {"angle", with(planner(WheelForm::DiametralPitch, "96", "0.5"), [](auto& t) { t.wheel.helix = "30"; }),
       std::nullopt, Input::Angle,
       "a diametral pitch is counted round the wheel's rim, so its helix does not change the tracking diameters; a "
       "knurl whose axis is set at an angle takes --tilt"},
      {"tilt", with(pitch, [](auto& t) { t.wheel.tilt = "90"; }), std::nullopt, Input::Tilt,
       "the tilt must be at least 0 and below 90 degrees"},
      {"unit", with(pitch, [](auto& t) { t.unit = "cm"; }), std::nullopt, Input::Unit,
       "unit: \"cm\" is not a unit; give in or mm"},
      {"decimals", pitch, "7", Input::Decimals, "decimals: \"7\" is not a whole number from 0 to 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orbisk::Options options = kCommandLine;
    options.decimals = c.decimals;
    const auto plan = orbisk::Plan(c.texts, options);
    EXPECT_NE(plan.outcome, Outcome::Answered);
    EXPECT_EQ(plan.about, c.about);
    EXPECT_EQ(plan.message, c.message);
  }
  // Rows round a nominal diameter that the growth leaves no blank.
  PlanTexts grown = Dp96();
  grown.growth = "1";
  const auto near = orbisk::PlanNear(Near(grown, "0.5"), kCommandLine);
  EXPECT_EQ(near.about, Input::Growth);
  EXPECT_EQ(near.message, "the growth must be below the tracking diameter: 0.510 for 49 crests");
}

TEST(Refusals, OfAnUnmarkedWheelNameItsDiameterOrTeeth) {
  struct Case {
    orbisk::IdentifyTexts texts;
    Outcome outcome;
    Input about;
    const char* message;
  };
  const Case cases[] = {
      {{"1e-308", "72"}, Outcome::Fault, Input::Measured,
       "wheel diameter: \"1e-308\" is too small to identify a wheel by: its pitch, TPI or DP lies past the range of "
       "numbers"},
      {{"1e308", "72"}, Outcome::Fault, Input::Measured,
       "wheel diameter: \"1e308\" is too large to identify a wheel by: its pitch, TPI or DP lies past the range of "
       "numbers"},
      {{"1", "1e308"}, Outcome::Fault, Input::Counted,
       "teeth: \"1e308\" is too many teeth to identify a wheel by: its pitch, TPI or DP lies past the range of "
       "numbers"},
      {{"0", "72"}, Outcome::Refused, Input::Measured, "the wheel diameter must be positive"},
      {{"19.05", "0"}, Outcome::Refused, Input::Counted, "the number of teeth must be positive"},
      {{"19.05", "56.5"}, Outcome::Refused, Input::Counted, "teeth: \"56.5\" is not a whole number"},
      {{"x", "56"}, Outcome::Refused, Input::Measured, "wheel diameter: \"x\" is not a number"},
      {{"19.05", "56", "ft"}, Outcome::Refused, Input::Unit, "unit: \"ft\" is not a unit; give in or mm"},
      {{"12", "41", "mm", orbisk::TeethLie::Unsaid, "30"}, Outcome::Misused, Input::Lie,
       "pattern: \"30\" is not a pattern; give straight, diagonal or diamond"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const auto wheel = orbisk::IdentifyWheel(c.texts, kCommandLine);
    EXPECT_EQ(wheel.outcome, c.outcome);
    EXPECT_EQ(wheel.about, c.about);
    EXPECT_EQ(wheel.message, c.message);
  }
}

// An unmarked wheel read straight and at 30 degrees: a 30 degree wheel's
// pitch is measured normal to its teeth, so it carries fewer teeth than a
// straight one of the same pitch and diameter (pi x D x cos 30 / p), and
// its marked pitch is the rim pitch times cos 30. Wheels made by that rule
// for every metric pitch and common TPI are found in the reading of their
// pattern; a few worked by hand.
TEST(IdentifyWheel, ReadsStraightAndThirtyDegreeWheels) {
  using orbisk::TeethLie;
  const double cos30 = std::sqrt(3.0) / 2;
  struct Made {
    std::string diameter, teeth, unit, match;
    bool angled;
  };
  std::vector<Made> made;
  // A wheel of whole teeth near a nominal diameter, and its diameter for
  // them (teeth x pitch / (pi x cos)), as measured to a thousandth.
  const auto add = [&](double nominal, double pitch, const std::string& unit, const std::string& match, bool angled) {
    const double cosine = angled ? cos30 : 1;
    const long teeth = std::lround(std::numbers::pi * nominal * cosine / pitch);
    char diameter[32];
    std::snprintf(diameter, sizeof diameter, "%.3f", static_cast<double>(teeth) * pitch / (std::numbers::pi * cosine));
    made.push_back({diameter, std::to_string(teeth), unit, match, angled});
  };
  for (const double pitch : {0.5, 0.6, 0.8, 1.0, 1.2, 1.6}) {
    char value[8];
    std::snprintf(value, sizeof value, "%.1f", pitch);
    for (const double mm : {8.0, 12.0, 16.0, 20.0, 25.0}) {
      add(mm, pitch, "mm", std::string(value) + " mm pitch, ", false);
      add(mm, pitch, "mm", std::string(value) + " mm pitch at 30\u00B0, ", true);
    }
  }
  for (const int tpi : {14, 16, 20, 21, 25, 30, 33, 35, 40, 47, 50}) {
    for (const double inches : {0.375, 0.5, 0.75, 1.0}) {
      add(inches, 1.0 / tpi, "in", std::to_string(tpi) + " TPI, ", false);
      add(inches, 1.0 / tpi, "in", std::to_string(tpi) + " TPI at 30\u00B0, ", true);
    }
  }
  for (const Made& m : made) {
    SCOPED_TRACE(m.diameter + " " + m.unit + ", " + m.teeth + " teeth: " + m.match);
    const auto has = [&](const std::vector<std::string>& matches) {
      return std::any_of(matches.begin(), matches.end(), [&](const std::string& t) { return t.starts_with(m.match); });
    };
    // Said to lie as they do: one reading, and the wheel among its matches.
    const TeethLie said = m.angled ? TeethLie::AtPatternAngle : TeethLie::Straight;
    const auto one = orbisk::IdentifyWheel({m.diameter, m.teeth, m.unit, said}, kCommandLine);
    ASSERT_EQ(one.outcome, Outcome::Answered) << one.message;
    ASSERT_EQ(one.readings.size(), 1U);
    EXPECT_EQ(one.readings[0].atPatternAngle, m.angled);
    EXPECT_TRUE(has(one.matches));
    // Not said: both readings, straight first, and the wheel in its own.
    const auto both = orbisk::IdentifyWheel({m.diameter, m.teeth, m.unit}, kCommandLine);
    ASSERT_EQ(both.readings.size(), 2U);
    EXPECT_FALSE(both.readings[0].atPatternAngle);
    EXPECT_TRUE(both.readings[1].atPatternAngle);
    EXPECT_TRUE(has(both.readings[m.angled ? 1 : 0].matches));
    EXPECT_TRUE(has(both.matches));
  }
  // By hand. 12 mm, 41 teeth: pi x 12 / 41 = 0.9195 mm round the rim, no
  // straight standard; x cos 30 = 0.7963 mm, a 0.8 mm wheel at 30 degrees.
  const auto twelve = orbisk::IdentifyWheel({"12", "41", "mm"}, kCommandLine);
  EXPECT_EQ(twelve.readings[0].pitchMillimetres, "0.9195");
  EXPECT_TRUE(twelve.readings[0].matches.empty());
  EXPECT_EQ(twelve.readings[1].pitchMillimetres, "0.7963");
  EXPECT_EQ(twelve.readings[1].diametralPitch, twelve.readings[0].diametralPitch);  // counted round the rim
  EXPECT_EQ(twelve.match, "0.8 mm pitch at 30\u00B0, -0.5 %");
  // 3/4 in, 72 teeth: 96 DP in every pattern; 30.56 TPI straight (30 TPI,
  // +1.9 %), 35.28 at 30 degrees (35 TPI, +0.8 %), the DP said once.
  const auto inch = orbisk::IdentifyWheel({"3/4", "72", "in"}, kCommandLine);
  EXPECT_EQ(inch.matches,
            (std::vector<std::string>{"96 DP, 0.0 %", "30 TPI, +1.9 %", "35 TPI at 30\u00B0, +0.8 %"}));
  EXPECT_EQ(inch.readings[1].teethPerInch, "35.2850");
  const auto said = orbisk::IdentifyWheel({"3/4", "72", "in", TeethLie::AtPatternAngle}, kCommandLine);
  EXPECT_EQ(said.matches, (std::vector<std::string>{"96 DP, 0.0 %", "35 TPI at 30\u00B0, +0.8 %"}));
  ASSERT_EQ(said.readings.size(), 1U);
  EXPECT_EQ(said.readings[0].teethPerInch, "35.2850");
}

}  // namespace

namespace {

// A wheel diameter with its own unit is the same wheel on work of either
// unit: carried by the exact inch, described and noted in its own unit.
TEST(WheelDiameter, MayCarryItsOwnUnit) {
  const auto rows = [](std::string_view diameter, std::string_view unit, std::string_view nominal) {
    PlanTexts texts;
    texts.wheel = {WheelForm::DiameterAndTeeth, diameter, "56", std::nullopt, std::nullopt};
    texts.unit = unit;
    const orbisk::Options inches{".", "4", orbisk::Audience::Page};
    const orbisk::PlanAnswer answer = orbisk::PlanNear(Near(texts, nominal, 2), unit == "in" ? inches : kCommandLine);
    EXPECT_EQ(answer.outcome, Outcome::Answered) << answer.message;
    std::vector<std::string> lines;
    for (const orbisk::PlanRow& row : answer.rows) lines.push_back(row.crests + " " + row.diameter);
    return lines;
  };
  EXPECT_EQ(rows("19.05mm", "in", "0.5"), rows("0.75", "in", "0.5"));
  EXPECT_EQ(rows("0.75 in", "mm", "12.7"), rows("19.05", "mm", "12.7"));
  EXPECT_EQ(rows("19.05mm", "mm", "12.7"), rows("19.05", "mm", "12.7"));

  PlanTexts texts;
  texts.wheel = {WheelForm::DiameterAndTeeth, "190.5mm", "56", std::nullopt, std::nullopt};
  texts.unit = "in";
  EXPECT_EQ(orbisk::DescribeSetup(Near(texts, "1/2"), kCommandLine), "190.5 mm wheel, 56 teeth, straight, on 1/2 in");
  const orbisk::PlanAnswer answer = orbisk::PlanNear(Near(texts, "12"), kCommandLine);
  ASSERT_EQ(answer.notes.size(), 1U);
  EXPECT_EQ(answer.notes[0].rfind("a 190.5 mm wheel is outside the knurl wheels' sizes", 0), 0U) << answer.notes[0];
}

}  // namespace
