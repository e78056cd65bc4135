#include "orbisk/planning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orbisk/wheel.h"

namespace {

using orbisk::Outcome;
using orbisk::PlanTexts;
using orbisk::WheelForm;

PlanTexts Dp96() {
  PlanTexts texts;
  texts.wheel = {WheelForm::DiametralPitch, "96", "", std::nullopt, std::nullopt};
  return texts;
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
      {"1e308", Outcome::Fault, "Number of crests is out of range."},
      {"1e400", Outcome::Refused, "work diameter: \"1e400\" is out of range"},
      {"-0", Outcome::Answered, "1"},
      {"1e-320", Outcome::Answered, "1"},
      {"0", Outcome::Answered, "1"},
      {"", Outcome::Refused, "work diameter: \"\" is not a number"},
      {"0,5", Outcome::Refused, "work diameter: \"0,5\" is not a number; the decimal separator here is '.'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nominal);
    const auto answer = orbisk::PlanNear(Dp96(), c.nominal, 3);
    EXPECT_EQ(answer.outcome, c.outcome);
    EXPECT_EQ(answer.outcome == Outcome::Answered ? answer.rows.front().crests : answer.message, c.first);
  }
}

// Rows round the nominal diameter: three each side, roles marked, zero
// differences unsigned, a blank only where the growth fits.
TEST(PlanNear, GivesRowsWithRolesAndOneGrowthRule) {
  PlanTexts texts = Dp96();
  texts.growth = "0.02";
  const auto answer = orbisk::PlanNear(texts, "0.5", 3);
  ASSERT_EQ(answer.outcome, Outcome::Answered);
  std::vector<std::string> rows;
  for (const auto& row : answer.rows) {
    rows.push_back(row.crests + " " + row.diameter + " " + row.difference + " " + row.blank + " " +
                   std::to_string(static_cast<int>(row.role)));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"46 0.479 -0.021 0.459 0", "47 0.490 -0.010 0.470 0",
                                            "48 0.500 0.000 0.480 1", "49 0.510 +0.010 0.490 2",
                                            "50 0.521 +0.021 0.501 0", "51 0.531 +0.031 0.511 0"}));
  EXPECT_TRUE(answer.notes.empty());
  // Near count 1 the rows start at 1, and the growth leaves the first none.
  texts.growth = "0.015";
  const auto small = orbisk::PlanNear(texts, "0.01", 3);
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
  EXPECT_EQ(orbisk::PlanTable(Dp96(), "1/32", "1/16", all).outcome, Outcome::Answered);
  EXPECT_EQ(all.lines, (std::vector<std::string>{"3 0.031 ", "4 0.042 ", "5 0.052 ", "6 0.063 "}));
  Rows two(2);
  EXPECT_EQ(orbisk::PlanTable(Dp96(), "0", "1", two).outcome, Outcome::Answered);
  EXPECT_EQ(two.lines.size(), 2U);
  Rows none;
  const auto beyond = orbisk::PlanTable(Dp96(), "0", "1e300", none);
  EXPECT_EQ(beyond.outcome, Outcome::Fault);
  EXPECT_TRUE(none.lines.empty());
}

// The page's vocabulary: a helix where it does not count points to the tilt.
TEST(PlanNear, SaysWhyAHelixDoesNotApply) {
  PlanTexts texts = Dp96();
  texts.wheel.helix = "30";
  const auto page = orbisk::PlanNear(texts, "0.5");
  EXPECT_EQ(page.outcome, Outcome::Misused);
  EXPECT_EQ(orbisk::Sentence(page.message),
            "A diametral pitch is counted round the wheel's rim, so its helix does not change the tracking "
            "diameters; a knurl whose axis is set at an angle takes a tilt.");
  EXPECT_EQ(orbisk::HelixNote(WheelForm::CircularPitch), "");
  EXPECT_NE(orbisk::HelixNote(WheelForm::DiameterAndTeeth), "");
}

// The verdict's bands and the drawing's numbers.
TEST(CheckBlank, GivesTheVerdictAndTheScale) {
  const auto exact = orbisk::CheckBlank(Dp96(), "0.5", std::nullopt);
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
  const auto off = orbisk::CheckBlank(Dp96(), "0.495", "0.006");
  EXPECT_EQ(off.verdict, orbisk::Verdict::DoubleTracking);
  EXPECT_EQ(orbisk::VerdictText(off.verdict), "double tracking likely");
  EXPECT_TRUE(off.withinTolerance);
  EXPECT_EQ(off.nearest.crests, "48");
  EXPECT_EQ(off.nearest.difference, "-0.005");
  EXPECT_NEAR(off.blankAt, 0.52, 1e-12);
  EXPECT_NEAR(off.toleranceBand, 0.006 * 96, 1e-12);
  // The same in words, for a reader and for a drawing's text alternative.
  EXPECT_EQ(exact.summary, "0.500 lies on 48 crests (0.500): 0.0 % of the pitch, precise; the tolerance of 8.0 % is met");
  EXPECT_EQ(off.summary,
            "0.495 lies 0.005 below 48 crests (0.500): 15.3 % of the pitch, double tracking likely; the tolerance "
            "of 0.006 is met");
  EXPECT_EQ(orbisk::CheckBlank(Dp96(), "0.505", "4%").summary,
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
    texts.decimals = "4";
    const auto round = orbisk::RoundTheWork(texts);
    ASSERT_EQ(round.outcome, Outcome::Answered) << round.message;
    EXPECT_EQ(round.sentence, c.sentence);
  }
  PlanTexts broken = Dp96();
  broken.wheel.value = "x";
  EXPECT_EQ(orbisk::RoundTheWork(broken).message, "diametral pitch: \"x\" is not a number");
}

// The angle and the marking that make a blank track do: at that angle, or
// with that marking, the blank counts its crests.
TEST(FitBlank, TheAnswersTrack) {
  using orbisk::Wheel;
  const Wheel wheels[] = {Wheel::DiametralPitch(96), Wheel::DiameterAndTeeth(19.05, 56), Wheel::CircularPitch(0.8, 30),
                          Wheel::TeethPerInch(21, 0, 10)};
  for (const Wheel& wheel : wheels) {
    for (const double blank : {0.495, 0.7, 12.0, 31.7}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(wheel.form()) << " on " << blank);
      const auto near = orbisk::NearestTrackingDiameters(blank, wheel);
      const std::int32_t count = near.below ? near.below->count : near.above.count;
      const auto angle = wheel.AngleThatTracks(blank, count);
      ASSERT_TRUE(angle);
      orbisk::WheelDescription at = wheel.description();
      (orbisk::HelixCounts(at.form) ? at.helix : at.tilt) = *angle;
      if (orbisk::HelixCounts(at.form)) at.tilt = 0;
      EXPECT_NEAR(Wheel::Make(at).TrackingDiameter(count), blank, blank * 1e-14);
      orbisk::WheelDescription marked = wheel.description();
      marked.value = wheel.MarkingThatTracks(blank, count);
      EXPECT_NEAR(Wheel::Make(marked).TrackingDiameter(count), blank, blank * 1e-14);
      // No angle makes a blank roll more crests than the straight wheel.
      EXPECT_FALSE(wheel.AngleThatTracks(blank, near.above.count + 1000000));
    }
  }
}

}  // namespace
