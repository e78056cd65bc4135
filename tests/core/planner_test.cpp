// The planner's one answer over random setups: its verdict, its tolerance
// and its status never disagree, and every change it offers does what it
// says. The seed is printed; ORBISK_PLANNER_SEED replays one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "orbisk/planning.h"

namespace {

using orbisk::Outcome;
using orbisk::PlannerAnswer;
using orbisk::PlannerTexts;
using orbisk::Verdict;
using orbisk::WheelForm;

// Six decimals, so that a diameter or angle as written is the one meant to
// the shown precision of the share.
const orbisk::Options kSix{".", "6", orbisk::Audience::CommandLine};

// A setup (a job) as texts, kept alive for the request's string_views.
struct Job {
  WheelForm form = WheelForm::DiametralPitch;
  std::string value, teeth, helix, tilt, unit, work, growth, tolerance;

  [[nodiscard]] PlannerTexts Texts() const {
    PlannerTexts texts;
    texts.wheel.form = form;
    texts.wheel.value = value;
    texts.wheel.teeth = teeth;
    if (!helix.empty()) texts.wheel.helix = helix;
    if (!tilt.empty()) texts.wheel.tilt = tilt;
    if (!unit.empty()) texts.unit = unit;
    texts.work = work;
    if (!growth.empty()) texts.growth = growth;
    if (!tolerance.empty()) texts.tolerance = tolerance;
    return texts;
  }
  [[nodiscard]] std::string Describe() const {
    return "form " + std::to_string(static_cast<int>(form)) + " value " + value + " teeth " + teeth + " helix " +
           helix + " tilt " + tilt + " unit " + unit + " work " + work + " growth " + growth + " tolerance " +
           tolerance;
  }
};

std::string Text(double value, int decimals) {
  std::string text(64, '\0');
  text.resize(static_cast<std::size_t>(std::snprintf(text.data(), text.size(), "%.*f", decimals, value)));
  return text;
}

Job RandomSetup(std::mt19937_64& random) {
  const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  const auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
  Job s;
  const bool inch = chance(0.5);
  s.unit = inch ? "in" : "mm";
  switch (std::uniform_int_distribution<int>(0, 3)(random)) {
    case 0:
      s.form = WheelForm::DiameterAndTeeth;
      s.value = Text(inch ? uniform(0.25, 1.25) : uniform(6, 32), 3);
      s.teeth = std::to_string(std::uniform_int_distribution<int>(20, 120)(random));
      break;
    case 1:
      s.form = WheelForm::CircularPitch;
      s.value = Text(uniform(0.4, 2), 2) + "mm";
      break;
    case 2: s.form = WheelForm::TeethPerInch; s.value = Text(uniform(12, 50), 1); break;
    default: s.form = WheelForm::DiametralPitch; s.value = Text(uniform(48, 180), 0); break;
  }
  const bool helixCounts = s.form == WheelForm::CircularPitch || s.form == WheelForm::TeethPerInch;
  // A helix and a tilt, each or both: a tilted holder takes any wheel.
  if (helixCounts && chance(0.5)) s.helix = "30";
  if (chance(0.3)) s.tilt = Text(uniform(0, 25), 2);
  s.work = Text(inch ? uniform(0.2, 2) : uniform(5, 50), 4);
  // A growth as a length, or as a share of the pitch round the work, each
  // wheel's own.
  if (chance(0.3)) {
    s.growth = chance(0.5) ? Text(inch ? uniform(0, 0.01) : uniform(0, 0.2), 4) : Text(uniform(0, 100), 1) + " %";
  }
  switch (std::uniform_int_distribution<int>(0, 2)(random)) {
    case 0: break;
    case 1: s.tolerance = Text(uniform(0.5, 20), 1) + "%"; break;
    // A length below half the pitch of the finest wheel drawn.
    default: s.tolerance = Text(inch ? uniform(0.0001, 0.0015) : uniform(0.002, 0.04), 4); break;
  }
  return s;
}

bool WithinWord(Verdict verdict) {
  return verdict == Verdict::Precise || verdict == Verdict::General || verdict == Verdict::WithinTolerance;
}

// The verdict's word against its share and the tolerance's decision.
void ExpectCoherent(const orbisk::CheckAnswer& check) {
  const double share = check.shareValue;
  EXPECT_EQ(WithinWord(check.verdict), check.withinTolerance) << check.summary;
  switch (check.verdict) {
    case Verdict::Precise: EXPECT_LE(share, 4) << check.summary; break;
    case Verdict::General: EXPECT_TRUE(share > 4 && share <= 8) << check.summary; break;
    case Verdict::WithinTolerance:
    case Verdict::DoubleTracking: EXPECT_GT(share, 8) << check.summary; break;
    case Verdict::BeyondTolerance: EXPECT_LE(share, 8) << check.summary; break;
  }
  // A share tolerance decides by the share, as the exit status does.
  if (check.tolerance.ends_with(" %")) {
    EXPECT_EQ(check.withinTolerance, share <= std::stod(check.tolerance)) << check.summary;
  }
}

// The setup with a change applied tracks: precise, 0.0 % of the pitch.
void ExpectTracks(const Job& changed, const std::string& what) {
  const PlannerAnswer plan = orbisk::Plan(changed.Texts(), kSix);
  ASSERT_EQ(plan.outcome, Outcome::Answered) << what << ": " << plan.message << " on " << changed.Describe();
  EXPECT_EQ(plan.check.share, "0.0") << what << " on " << changed.Describe();
  EXPECT_EQ(plan.check.verdict, Verdict::Precise) << what << " on " << changed.Describe();
}

// A standard wheel as its name gives it: "96 DP", "0.8 mm straight",
// "30 TPI diagonal or diamond 30°".
Job WithWheel(Job s, const std::string& name) {
  const std::size_t space = name.find(' ');
  const std::string value = name.substr(0, space);
  const std::string_view rest = std::string_view(name).substr(space + 1);
  s.teeth.clear();
  s.tilt.clear();
  s.helix = rest.find("diagonal") != std::string_view::npos ? "30" : "";
  if (rest.starts_with("DP")) {
    s.form = WheelForm::DiametralPitch;
    s.value = value;
  } else if (rest.starts_with("mm")) {
    s.form = WheelForm::CircularPitch;
    s.value = value + "mm";
  } else {
    s.form = WheelForm::TeethPerInch;
    s.value = value;
  }
  return s;
}

TEST(Planner, VerdictToleranceStatusAndChangesAgree) {
  std::uint64_t seed = std::random_device{}();
  if (const char* given = std::getenv("ORBISK_PLANNER_SEED")) seed = std::strtoull(given, nullptr, 10);
  std::cout << "seed " << seed << " (ORBISK_PLANNER_SEED=" << seed << " replays it)\n";
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 random(seed);
  for (int run = 0; run < 300 && !HasFailure(); ++run) {
    const Job setup = RandomSetup(random);
    SCOPED_TRACE(setup.Describe());
    const PlannerAnswer plan = orbisk::Plan(setup.Texts(), kSix);
    ASSERT_EQ(plan.outcome, Outcome::Answered) << plan.message;
    ExpectCoherent(plan.check);
    // One answer: the fit and the rows say what the check says.
    EXPECT_EQ(plan.fit.tracks, plan.check.withinTolerance);
    EXPECT_EQ(plan.fit.share, plan.check.share);
    EXPECT_EQ(plan.fit.verdict, plan.check.verdict);
    EXPECT_FALSE(plan.shareMeaning.empty());
    // What to do, said first.
    EXPECT_EQ(plan.action, plan.fit.action);
    if (plan.fit.tracks) {
      EXPECT_EQ(plan.action, "Nothing to change");
    } else {
      EXPECT_TRUE(plan.action.starts_with("Turn the blank down to ") || plan.action.starts_with("Tilt the knurl ") ||
                  plan.action.starts_with("Start from "))
          << plan.action;
    }
    if (plan.fit.tracks) {
      EXPECT_TRUE(plan.fit.rows.empty() && plan.fit.wheels.empty() && !plan.fit.already.empty());
      continue;
    }
    for (const orbisk::FitRow& row : plan.fit.rows) {
      // Turning down (or starting from new stock) to the blank given.
      Job turned = setup;
      turned.work = row.blank.empty() ? row.diameter : row.blank;
      if (turned.growth.empty() || !row.blank.empty()) ExpectTracks(turned, "turned to " + turned.work);
      // Setting the holder's tilt given, the wheel's helix kept.
      if (!row.angle.empty()) {
        Job tilted = setup;
        tilted.tilt = row.angle;
        ExpectTracks(tilted, "tilt " + row.angle);
      }
      // A wheel of the same teeth ground or ordered to the diameter given.
      if (setup.form == WheelForm::DiameterAndTeeth && !row.marking.empty()) {
        Job made = setup;
        made.value = row.marking;
        ExpectTracks(made, "wheel made to " + row.marking);
      }
    }
    double previous = 0;
    for (const orbisk::WheelSuggestion& wheel : plan.fit.wheels) {
      // Best first, as the verdict of that wheel's own check.
      const double share = std::stod(wheel.share);
      EXPECT_GE(share, previous) << wheel.name;
      previous = share;
      const Job other = WithWheel(setup, wheel.name);
      EXPECT_FALSE(other.form == setup.form && other.value == setup.value && other.helix == setup.helix)
          << "the wheel in use offered: " << wheel.name;
      const PlannerAnswer used = orbisk::Plan(other.Texts(), kSix);
      ASSERT_EQ(used.outcome, Outcome::Answered) << wheel.name << ": " << used.message;
      // The growth it was ranked with is the one its own answer assumes.
      EXPECT_EQ(used.check.nearest.growth, wheel.growth) << wheel.name;
      EXPECT_EQ(used.check.share, wheel.share) << wheel.name;
      EXPECT_EQ(used.check.verdict, wheel.verdict) << wheel.name;
      ExpectCoherent(used.check);
    }
  }
}

// The reproductions: one answer that never contradicts itself.
TEST(Planner, AnswersTheReproductionsCoherently) {
  const orbisk::Options cli{".", std::nullopt, orbisk::Audience::CommandLine};
  Job s;
  s.value = "96";
  s.unit = "in";
  s.work = "0.495";
  s.growth = "0.005";
  PlannerAnswer plan = orbisk::Plan(s.Texts(), cli);
  ASSERT_EQ(plan.outcome, Outcome::Answered);
  EXPECT_EQ(plan.check.summary,
            "0.495 grows to 0.500, which lies on 48 crests (0.500): 0.0 % of the pitch, precise; the tolerance of "
            "8.0 % is met");
  EXPECT_TRUE(plan.fit.tracks);
  // The scale's marker stands where the blank grows to, and says both.
  EXPECT_EQ(plan.check.marker, "0.495 \u2192 0.500");
  EXPECT_TRUE(plan.check.scale.ends_with("the blank 0.495, as it grows to 0.500, marked on it"));
  s.growth.clear();
  s.tolerance = "20%";
  plan = orbisk::Plan(s.Texts(), cli);
  EXPECT_EQ(orbisk::VerdictText(plan.check.verdict), "within your tolerance");
  EXPECT_TRUE(plan.check.withinTolerance);
  s.tolerance = "8";
  EXPECT_EQ(orbisk::Plan(s.Texts(), cli).outcome, Outcome::Refused);
  s.tolerance.clear();
  s.work = "0";
  plan = orbisk::Plan(s.Texts(), cli);
  EXPECT_EQ(plan.message, "the blank diameter must be positive");
  EXPECT_TRUE(plan.check.summary.empty());
  // The page's box is labelled "Work diameter", and its messages say so.
  orbisk::PlannerTexts boxed = s.Texts();
  boxed.workName = orbisk::WorkName::WorkDiameter;
  EXPECT_EQ(orbisk::Plan(boxed, cli).message, "the work diameter must be positive");
  boxed.work = "half";
  EXPECT_TRUE(orbisk::Plan(boxed, cli).message.starts_with(R"(work diameter: "half" is not a number)"));
  // A 0.75 mm wheel is answered, with a note asking for its unit.
  s = {};
  s.form = WheelForm::DiameterAndTeeth;
  s.value = "0.75";
  s.teeth = "72";
  s.unit = "mm";
  s.work = "12";
  plan = orbisk::Plan(s.Texts(), cli);
  ASSERT_EQ(plan.outcome, Outcome::Answered);
  EXPECT_EQ(plan.notes, std::vector<std::string>{"a 0.75 mm wheel: is its diameter in inches? Knurl wheels are about "
                                                 "6 to 32 mm (1/4 to 1-1/4 in) across"});
  // Rows over a range, and "1 crest".
  s = {};
  s.form = WheelForm::CircularPitch;
  s.value = "1mm";
  s.work = "10.5";
  PlannerTexts texts = s.Texts();
  texts.from = "10";
  texts.to = "11";
  plan = orbisk::Plan(texts, cli);
  ASSERT_EQ(plan.rows.size(), 3U);
  EXPECT_EQ(plan.rows[0].crests + " " + plan.rows[0].diameter, "32 10.186");
}

}  // namespace

namespace {

// A wheel switched to another marking is the same wheel: it tracks on the
// same diameters, its pattern's angle meaning what each marking makes of
// it (a DP is round the rim, a pitch or TPI normal to the teeth).
TEST(Planner, WritesTheSameWheelInAnotherMarking) {
  using orbisk::Pattern;
  const orbisk::Options options{".", std::nullopt, orbisk::Audience::Window};
  struct Case {
    WheelForm from;
    std::string_view value, teeth;
    Pattern pattern;
    std::string_view angle, unit;
    WheelForm to;
    std::string_view expected;  // "" where refused
  };
  const std::vector<Case> cases = {
      {WheelForm::CircularPitch, "0.8", "", Pattern::Straight, "", "mm", WheelForm::DiametralPitch, "99.7456"},
      {WheelForm::CircularPitch, "0.8", "", Pattern::Straight, "", "mm", WheelForm::TeethPerInch, "31.75"},
      {WheelForm::DiametralPitch, "96", "", Pattern::Straight, "", "in", WheelForm::CircularPitch, "0.8312 mm"},
      {WheelForm::DiametralPitch, "96", "", Pattern::Straight, "", "mm", WheelForm::TeethPerInch, "30.5577"},
      // A diagonal DP die's teeth are finer along their normal.
      {WheelForm::DiametralPitch, "96", "", Pattern::Diagonal, "30", "in", WheelForm::TeethPerInch, "35.285"},
      {WheelForm::DiametralPitch, "96", "", Pattern::Diamond, "30", "mm", WheelForm::CircularPitch, "0.7199"},
      {WheelForm::TeethPerInch, "20", "", Pattern::Diagonal, "30", "in", WheelForm::DiametralPitch, "54.414"},
      // A 3/4 in wheel of 60 teeth is 80 DP, in either unit of the work.
      {WheelForm::DiameterAndTeeth, "19.05", "60", Pattern::Straight, "", "mm", WheelForm::DiametralPitch, "80"},
      {WheelForm::DiameterAndTeeth, "0.75", "60", Pattern::Straight, "", "in", WheelForm::DiametralPitch, "80"},
      {WheelForm::DiametralPitch, "96", "", Pattern::Straight, "", "in", WheelForm::DiametralPitch, "96"},
      {WheelForm::DiametralPitch, "96", "", Pattern::Straight, "", "in", WheelForm::DiameterAndTeeth, ""},
      {WheelForm::DiametralPitch, "96", "", Pattern::Straight, "", "", WheelForm::TeethPerInch, ""},
      {WheelForm::DiametralPitch, "", "", Pattern::Straight, "", "in", WheelForm::TeethPerInch, ""},
      {WheelForm::DiametralPitch, "1e-308", "", Pattern::Straight, "", "in", WheelForm::TeethPerInch, ""},
  };
  for (const Case& c : cases) {
    orbisk::MarkingTexts texts;
    texts.wheel = {.form = c.from, .value = c.value, .teeth = c.teeth, .pattern = c.pattern};
    if (!c.angle.empty()) texts.wheel.helix = c.angle;
    if (!c.unit.empty()) texts.unit = c.unit;
    texts.to = c.to;
    const orbisk::ConvertAnswer converted = orbisk::ConvertMarking(texts, options);
    const std::string shown = std::string(c.value) + " to form " + std::to_string(static_cast<int>(c.to));
    if (c.expected.empty()) {
      EXPECT_EQ(converted.outcome, Outcome::Refused) << shown;
      EXPECT_FALSE(converted.message.empty()) << shown;
      continue;
    }
    ASSERT_EQ(converted.outcome, Outcome::Answered) << shown << ": " << converted.message;
    EXPECT_EQ(converted.text, c.expected) << shown;
  }
  // Under a decimal comma, as the user types.
  orbisk::MarkingTexts comma;
  comma.wheel = {.form = WheelForm::CircularPitch, .value = "1,6", .pattern = Pattern::Straight};
  comma.unit = "mm";
  comma.to = WheelForm::TeethPerInch;
  EXPECT_EQ(orbisk::ConvertMarking(comma, {",", std::nullopt, orbisk::Audience::Window}).text, "15,875");
}

}  // namespace
