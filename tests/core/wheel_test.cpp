#include "wheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

#include "numtext.h"
#include "recalc_steps.h"
#include "tracking.h"

namespace {

using orbisk::Wheel;

std::string Fixed(double value, int decimals = 3) { return orbisk::FloatToFixedStr(value, decimals, "."); }

// The decimal text of n / d when it terminates within 12 decimals.
std::optional<std::string> ExactDecimal(long long n, long long d) {
  long long scale = 1;
  for (int decimals = 0; decimals <= 12; ++decimals, scale *= 10) {
    if ((n * scale) % d != 0) continue;
    std::string digits = std::to_string(n * scale / d);
    if (decimals == 0) return digits;
    if (digits.size() <= static_cast<std::size_t>(decimals))
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    return digits;
  }
  return std::nullopt;
}

TEST(Wheel, GivesTheTradesAnswers) {
  // 96 DP on 1/2 inch stock rolls 48 teeth, with nothing to spare.
  const auto dp96 = orbisk::NearestTrackingDiameters(0.5, Wheel::DiametralPitch(96));
  ASSERT_TRUE(dp96.below);
  EXPECT_EQ(dp96.below->count, 48);
  EXPECT_EQ(dp96.below->diameter, 0.5);
  EXPECT_EQ(dp96.above.count, 49);
  EXPECT_EQ(Fixed(dp96.above.diameter, 4), "0.5104");

  // A 1 mm pitch tracks at N / pi: 32, 33 and 34 crests between 10 and 11 mm.
  const Wheel metric = Wheel::CircularPitch(1);
  const auto within = orbisk::TrackingCountsWithin(10, 11, metric);
  EXPECT_EQ(within.first, 32);
  EXPECT_EQ(within.last, 34);
  EXPECT_EQ(Fixed(metric.TrackingDiameter(32)), "10.186");
  EXPECT_EQ(Fixed(metric.TrackingDiameter(34)), "10.823");

  // 21 TPI: p = 1/21 inch, tracking diameters N / (21 pi) inches.
  const Wheel tpi = Wheel::TeethPerInch(21);
  const auto inches = orbisk::TrackingCountsWithin(0.25, 1, tpi);
  EXPECT_EQ(inches.first, 17);
  EXPECT_EQ(inches.last, 65);
  EXPECT_EQ(Fixed(tpi.TrackingDiameter(17), 4), "0.2577");

  // A DP die's pattern does not change its count: a 96 DP diagonal or
  // diamond die rolls 48 teeth on 1/2 inch like a straight one, so a DP wheel
  // takes no helix. A knurl set at 30 degrees in its holder (a tilt) rolls
  // N = floor(D x 96 x cos 30).
  EXPECT_THROW((void)Wheel::Make({orbisk::WheelForm::DiametralPitch, 96, 0, 30}), orbisk::WheelError);
  EXPECT_EQ(Wheel::DiametralPitch(96).CrestCount(0.5), 48);
  struct Diagonal {
    double diameter;
    std::int32_t count;
  };
  const Wheel diagonal = Wheel::DiametralPitch(96, 30);
  for (const auto& [diameter, count] :
       {Diagonal{0.25, 20}, Diagonal{0.5, 41}, Diagonal{0.75, 62}, Diagonal{1, 83}, Diagonal{2, 166}}) {
    SCOPED_TRACE(diameter);
    EXPECT_EQ(diagonal.CrestCount(diameter), count);
    EXPECT_NEAR(diagonal.TrackingDiameter(count), count / (96 * std::cos(std::numbers::pi / 6)), 1e-15);
  }
  // The same pitch round the work as a 1 mm diagonal: p / cos psi; and
  // 20 TPI normal on a 30 degree diagonal is 17.32 TPI round the work.
  const double cos30 = std::cos(std::numbers::pi / 6);
  EXPECT_NEAR(Wheel::CircularPitch(1, 30).TrackingDiameter(10), 10 / (std::numbers::pi * cos30), 1e-14);
  EXPECT_NEAR(Wheel::TeethPerInch(20, 30).TrackingDiameter(100), 100 / (std::numbers::pi * 20 * cos30), 1e-14);
  EXPECT_EQ(Fixed(20 * cos30, 2), "17.32");
  // A tilt changes every marking's count by cos tau, the pitch forms' too.
  EXPECT_NEAR(Wheel::CircularPitch(1, 0, 30).TrackingDiameter(10), 10 / (std::numbers::pi * cos30), 1e-14);
}

// Units: a TPI or DP is per inch, a circular pitch in its own unit; both are
// converted to the work's, the inch being 25.4 mm.
TEST(Wheel, ConvertsAMarkingToTheWorksUnit) {
  using orbisk::LengthUnit;
  using orbisk::WheelForm;
  // A 2 mm wheel on inch stock tracks every 2 / (25.4 pi) inch.
  const Wheel metricOnInch = Wheel::Make({WheelForm::CircularPitch, 2, 0, 0, 0, LengthUnit::Inch, LengthUnit::Millimetre});
  for (const std::int32_t n : {1, 20, 1000}) {
    EXPECT_NEAR(metricOnInch.TrackingDiameter(n), n * 2 / (25.4 * std::numbers::pi), 1e-15 * n) << n;
  }
  // 96 DP on millimetre work: 48 crests on 12.7 mm; 0.05 inch pitch on mm work.
  const Wheel dpOnMillimetres = Wheel::Make({WheelForm::DiametralPitch, 96, 0, 0, 0, LengthUnit::Millimetre});
  EXPECT_EQ(Fixed(dpOnMillimetres.TrackingDiameter(48), 6), "12.700000");
  const Wheel inchOnMillimetres =
      Wheel::Make({WheelForm::CircularPitch, 0.05, 0, 0, 0, LengthUnit::Millimetre, LengthUnit::Inch});
  EXPECT_NEAR(inchOnMillimetres.TrackingDiameter(10), 10 * 0.05 * 25.4 / std::numbers::pi, 1e-14);
  // The same unit on both sides, or none named, converts nothing.
  EXPECT_EQ(Wheel::Make({WheelForm::TeethPerInch, 21, 0, 0, 0, LengthUnit::Inch}).TrackingDiameter(17),
            Wheel::TeethPerInch(21).TrackingDiameter(17));
}

// Whatever double the nominal diameter is, the answer comes at once and
// says what it is: the search never steps through the counts one by one.
TEST(Wheel, AnswersForEveryNominalDiameter) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Wheel wheels[] = {Wheel::DiameterAndTeeth(19.05, 56), Wheel::DiameterAndTeeth(19.05, 56, 20),
                          Wheel::CircularPitch(0.8), Wheel::TeethPerInch(21, 30), Wheel::DiametralPitch(96, 10)};
  for (const Wheel& wheel : wheels) {
    SCOPED_TRACE(static_cast<int>(wheel.form()));
    for (const double nominal : {-1e10, -1e308, -inf, -1.0, -1e-320}) {
      EXPECT_THROW((void)orbisk::NearestTrackingDiameters(nominal, wheel), orbisk::WheelError) << nominal;
    }
    EXPECT_THROW((void)orbisk::NearestTrackingDiameters(nan, wheel), orbisk::WheelError);
    for (const double nominal : {1e308, inf, 2e9}) {
      EXPECT_THROW((void)orbisk::NearestTrackingDiameters(nominal, wheel), orbisk::CalcError) << nominal;
    }
    for (const double nominal : {-0.0, 0.0, 1e-320, 1e-300}) {
      const auto near = orbisk::NearestTrackingDiameters(nominal, wheel);
      EXPECT_FALSE(near.below) << nominal;
      EXPECT_EQ(near.above.count, 1) << nominal;
    }
    const auto far = orbisk::TrackingCountsWithin(0, 1e308, wheel);
    EXPECT_TRUE(far.countsBeyondRange);
  }
}

// A nominal diameter that is a tracking diameter in exact arithmetic counts
// its own crests, typed as a decimal where the decimal ends, else as the
// double nearest to it; a 60 degree tilt halves the DP exactly.
TEST(Wheel, ExactDiametralPitchDiametersCountTheirOwnCrests) {
  for (const double tilt : {0.0, 60.0}) {
    for (const long long dp : {64, 96, 128, 160}) {
      const Wheel wheel = Wheel::DiametralPitch(static_cast<double>(dp), tilt);
      const long long perUnit = tilt == 0 ? dp : dp / 2;
      for (std::int32_t n = 1; n <= 2000; ++n) {
        const auto text = ExactDecimal(n, perUnit);
        const double nominal =
            text ? orbisk::ReadNumber(*text, ".").value() : static_cast<double>(n) / static_cast<double>(perUnit);
        SCOPED_TRACE(testing::Message() << dp << " DP, tilt " << tilt << ", " << n << " crests on " << text.value_or("~"));
        ASSERT_EQ(wheel.CrestCount(nominal), n);
        ASSERT_EQ(wheel.TrackingDiameter(n), nominal);
        const auto near = orbisk::NearestTrackingDiameters(nominal, wheel);
        ASSERT_TRUE(near.below);
        ASSERT_EQ(near.below->count, n);
        ASSERT_EQ(near.below->diameter - nominal, 0.0);
        const auto exact = orbisk::TrackingCountsWithin(nominal, nominal, wheel);
        ASSERT_EQ(exact.first, n);
        ASSERT_EQ(exact.last, n);
      }
    }
  }
}

// The diameter-and-teeth wheel keeps the recalculation's steps: its
// tracking diameters are the perfect diameters, and its own count is the
// recalculation's, one short where the roundings put a perfect nominal
// diameter just below the whole number. Tilted by 60 degrees it tracks on
// exactly twice the diameters.
TEST(Wheel, DiameterAndTeethKeepsTheRecalculationsSteps) {
  const Wheel wheel = Wheel::DiameterAndTeeth(10, 12);
  const double pitch = orbisk::Pitch(10, 12);
  const Wheel tilted = Wheel::DiameterAndTeeth(10, 12, 60);
  for (std::int32_t n = 0; n < 500; ++n) {
    ASSERT_EQ(wheel.TrackingDiameter(n), orbisk::PerfectDiameter(n, pitch)) << n;
    ASSERT_EQ(tilted.TrackingDiameter(n), 2 * orbisk::PerfectDiameter(n, pitch)) << n;
  }
  EXPECT_EQ(tilted.CrestCount(105), 63);
  EXPECT_EQ(wheel.CrestCount(52.5), 62);
  EXPECT_EQ(wheel.CrestCount(52.5), orbisk::CrestCount(52.5, pitch));

  // The line at or below is decided as a range decides it: 63 lands on 52.5.
  for (const auto& near : {orbisk::NearestTrackingDiameters(52.5, wheel), orbisk::NearestTrackingDiameters(52.5, pitch)}) {
    ASSERT_TRUE(near.below);
    EXPECT_EQ(near.below->count, 63);
    EXPECT_EQ(near.below->diameter, 52.5);
    EXPECT_EQ(near.above.count, 64);
  }
  const auto table = orbisk::TrackingCountsWithin(52.5, 52.5, wheel);
  EXPECT_EQ(table.first, 63);
  EXPECT_EQ(table.last, 63);
}

// Each edge of a range and each nearest line against the tracking diameters
// themselves, for every form.
TEST(Wheel, RangesAndNearestLinesMeetTheTrackingDiameters) {
  const Wheel wheels[] = {Wheel::DiameterAndTeeth(19.05, 56), Wheel::CircularPitch(0.8), Wheel::CircularPitch(1.2, 30),
                          Wheel::TeethPerInch(33, 45),        Wheel::DiametralPitch(128, 30), Wheel::DiametralPitch(16, 89.5)};
  for (const Wheel& wheel : wheels) {
    for (const double nominal : {0.0, 0.01, 0.3, 1.0, 9.99, 12.7, 250.0}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(wheel.form()) << " " << wheel.description().value << " on " << nominal);
      const auto near = orbisk::NearestTrackingDiameters(nominal, wheel);
      const std::int32_t below = near.below ? near.below->count : 0;
      if (near.below) {
        EXPECT_LE(near.below->diameter, nominal);
      }
      EXPECT_EQ(near.above.count, below + 1);
      EXPECT_GT(near.above.diameter, nominal);
      const auto range = orbisk::TrackingCountsWithin(nominal, nominal + 10, wheel);
      ASSERT_FALSE(range.empty());
      EXPECT_EQ(range.first, near.below && near.below->diameter == nominal ? below : below + 1);
      EXPECT_GE(wheel.TrackingDiameter(range.first), nominal);
      if (range.first > 1) {
        EXPECT_LT(wheel.TrackingDiameter(range.first - 1), nominal);
      }
      EXPECT_LE(wheel.TrackingDiameter(range.last), nominal + 10);
      EXPECT_GT(wheel.TrackingDiameter(range.last + 1), nominal + 10);
    }
  }
}

TEST(Wheel, StopsAtTheEndOfTheCountRange) {
  const Wheel wheel = Wheel::DiametralPitch(1);  // the tracking diameter is the count
  const auto top = orbisk::TrackingCountsWithin(2147483640, 1e12, wheel);
  EXPECT_EQ(top.first, 2147483640);
  EXPECT_EQ(top.last, std::numeric_limits<std::int32_t>::max());
  EXPECT_TRUE(top.countsBeyondRange);
  EXPECT_THROW((void)orbisk::NearestTrackingDiameters(2147483647, wheel), orbisk::CalcError);
  EXPECT_THROW((void)wheel.CrestCount(1e10), orbisk::CalcError);
  EXPECT_THROW((void)Wheel::CircularPitch(1e308, 89).TrackingDiameter(1000), orbisk::CalcError);
}

// The one blank rule: the tracking diameter less the growth, none where the
// growth is not below it.
TEST(Wheel, BlankDiameterIsTheTrackingDiameterLessTheGrowth) {
  EXPECT_EQ(orbisk::BlankDiameter(0.5, 0.004), 0.496);
  EXPECT_EQ(orbisk::BlankDiameter(10.186, 0), 10.186);
  EXPECT_FALSE(orbisk::BlankDiameter(0.5, 0.5));
  EXPECT_FALSE(orbisk::BlankDiameter(0.5, 0.7));
}

// The tilt and the marking that make a blank track do: at that tilt (the
// teeth's helix kept), or with that marking, the blank counts its crests.
TEST(Wheel, TheAngleAndMarkingThatTrackABlankDo) {
  const Wheel wheels[] = {Wheel::DiametralPitch(96), Wheel::DiameterAndTeeth(19.05, 56), Wheel::CircularPitch(0.8, 30),
                          Wheel::TeethPerInch(21, 0, 10), Wheel::TeethPerInch(25, 30, 5)};
  for (const Wheel& wheel : wheels) {
    for (const double blank : {0.495, 0.7, 12.0, 31.7}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(wheel.form()) << " on " << blank);
      const auto near = orbisk::NearestTrackingDiameters(blank, wheel);
      const std::int32_t count = near.below ? near.below->count : near.above.count;
      const auto angle = wheel.AngleThatTracks(blank, count);
      ASSERT_TRUE(angle);
      orbisk::WheelDescription at = wheel.description();
      at.tilt = *angle;
      EXPECT_NEAR(Wheel::Make(at).TrackingDiameter(count), blank, blank * 1e-14);
      orbisk::WheelDescription marked = wheel.description();
      marked.value = wheel.MarkingThatTracks(blank, count);
      EXPECT_NEAR(Wheel::Make(marked).TrackingDiameter(count), blank, blank * 1e-14);
      // No tilt makes a blank roll more crests than the untilted wheel.
      EXPECT_FALSE(wheel.AngleThatTracks(blank, near.above.count + 1000000));
    }
  }
}

TEST(Wheel, RejectsWhatNoWheelHas) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::function<void()> make;
    const char* message;
  };
  const Case cases[] = {
      {[] { (void)Wheel::DiameterAndTeeth(0, 56); }, "the wheel diameter must be positive"},
      {[] { (void)Wheel::DiameterAndTeeth(19.05, -56); }, "the number of teeth must be positive"},
      {[] { (void)Wheel::CircularPitch(0); }, "the pitch must be positive"},
      {[=] { (void)Wheel::CircularPitch(inf); }, "the pitch must be positive"},
      {[] { (void)Wheel::TeethPerInch(-21); }, "the teeth per inch must be positive"},
      {[=] { (void)Wheel::DiametralPitch(nan); }, "the diametral pitch must be positive"},
      {[] { (void)Wheel::DiametralPitch(96, -1); }, "the tilt must be at least 0 and below 90 degrees"},
      {[] { (void)Wheel::DiameterAndTeeth(19.05, 56, 90); }, "the tilt must be at least 0 and below 90 degrees"},
      {[] { (void)Wheel::CircularPitch(1, 90); }, "the helix angle must be at least 0 and below 90 degrees"},
      {[=] { (void)Wheel::TeethPerInch(21, nan); }, "the helix angle must be at least 0 and below 90 degrees"},
      {[] { (void)orbisk::BlankDiameter(0.5, -0.01); }, "the growth must not be negative"},
      {[] { (void)Wheel::DiametralPitch(96).CrestCount(-1); }, "the work diameter must not be negative"},
  };
  for (const Case& c : cases) {
    try {
      c.make();
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const orbisk::WheelError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // Faults of the arithmetic stay faults of the arithmetic.
  EXPECT_THROW((void)Wheel::DiameterAndTeeth(1e308, 1), orbisk::CalcError);
}

}  // namespace
