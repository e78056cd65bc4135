/*
 * Checks the search for whole crest counts at a given pitch: those whose perfect diameter lies in
 * a range, ends included, and the two on either side of a nominal diameter. Pitch supplies the
 * spacing and PerfectDiameter the expected diameters, so edges are compared as exact doubles.
 */
#include "tracking.h"

#include <gtest/gtest.h>

#include <limits>

#include "recalc_steps.h"

namespace {

using orbisk::PerfectDiameter;
using orbisk::Pitch;

// Each count in range, and its neighbours outside it, checked against the
// perfect diameters themselves.
void ExpectExactEdges(double from, double to, double pitch) {
  const auto counts = orbisk::TrackingCountsWithin(from, to, pitch);
  if (counts.empty()) {
    // At the pitch used below, 99 counts reach about 33.7, well past the empty ranges, which end
    // at 10.2.
    for (std::int32_t n = 1; n < 100; ++n) {
      const double d = PerfectDiameter(n, pitch);
      EXPECT_FALSE(d >= from && d <= to) << n;
    }
    return;
  }
  EXPECT_GE(PerfectDiameter(counts.first, pitch), from);
  EXPECT_LE(PerfectDiameter(counts.last, pitch), to);
  // Counts start at 1, so the first has no neighbour below.
  if (counts.first > 1) {
    EXPECT_LT(PerfectDiameter(counts.first - 1, pitch), from);
  }
  EXPECT_GT(PerfectDiameter(counts.last + 1, pitch), to);
}

TEST(TrackingCountsWithin, FindsExactlyTheCountsInRange) {
  const double pitch = Pitch(19.05, 56);
  // Diameters lie 19.05 / 56 = 0.34018 apart: 9 / 0.34018 is 26.5 and 11 / 0.34018 is 32.3.
  const auto counts = orbisk::TrackingCountsWithin(9, 11, pitch);
  EXPECT_EQ(counts.first, 27);
  EXPECT_EQ(counts.last, 32);
  EXPECT_FALSE(counts.countsBeyondRange);

  struct Range {
    double from, to;
  };
  // Count 1 just misses 0.34, and count 29, at 9.86518, just misses 9.865.
  for (const auto& [from, to] : {Range{0, 0}, Range{0, 0.2}, Range{0, 0.34}, Range{9.865, 9.865},
                                 Range{9.86, 9.87}, Range{9.9, 10.2}, Range{1000, 1000.5}}) {
    SCOPED_TRACE(testing::Message() << from << " to " << to);
    ExpectExactEdges(from, to, pitch);
  }
  // A bound that is a perfect diameter to the last bit is inside the range.
  const double d29 = PerfectDiameter(29, pitch);
  const auto exact = orbisk::TrackingCountsWithin(d29, d29, pitch);
  EXPECT_EQ(exact.first, 29);
  EXPECT_EQ(exact.last, 29);
}

TEST(TrackingCountsWithin, StopsAtTheEndOfTheCountRange) {
  const double pitch = Pitch(1, 1);  // the perfect diameter is the count
  const auto top = orbisk::TrackingCountsWithin(2147483640, 1e12, pitch);
  EXPECT_EQ(top.first, 2147483640);
  EXPECT_EQ(top.last, std::numeric_limits<std::int32_t>::max());
  EXPECT_TRUE(top.countsBeyondRange);
  const auto beyond = orbisk::TrackingCountsWithin(1e12, 2e12, pitch);
  EXPECT_TRUE(beyond.empty());
  // The flag tells a range past the last count from one that falls between two counts.
  EXPECT_TRUE(beyond.countsBeyondRange);
}

TEST(NearestTrackingDiameters, GivesTheCountAtOrBelowAndTheNextAbove) {
  const double pitch = Pitch(19.05, 56);
  const auto near = orbisk::NearestTrackingDiameters(10, pitch);
  ASSERT_TRUE(near.below);
  EXPECT_EQ(near.below->count, 29);
  EXPECT_EQ(near.above.count, 30);
  EXPECT_EQ(near.above.diameter, PerfectDiameter(30, pitch));

  const auto small = orbisk::NearestTrackingDiameters(0.1, pitch);
  // 0.1 is below the first diameter, so only the line above exists.
  EXPECT_FALSE(small.below);
  EXPECT_EQ(small.above.count, 1);
}

}  // namespace
