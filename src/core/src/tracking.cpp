#include "orbisk/tracking.h"

#include <algorithm>
#include <limits>

#include "orbisk/recalc.h"

namespace orbisk {
namespace {

constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();

// The window's count for `diameter`, or kMaxCount when it lies past the range.
std::int32_t CountAtMost(double diameter, double pitch, bool& beyondRange) {
  try {
    return CrestCount(diameter, pitch);
  } catch (const CalcError& error) {
    if (error.fault() != Fault::CountOutOfRange) throw;
    beyondRange = true;
    return kMaxCount;
  }
}

}  // namespace

TrackingCounts TrackingCountsWithin(double from, double to, double pitch) {
  TrackingCounts counts;
  // The window's count is the count at or just below a diameter, up to the
  // roundings; step from it to the exact edges.
  bool fromBeyond = false;
  std::int32_t first = std::max(CountAtMost(from, pitch, fromBeyond), 1);
  if (fromBeyond) {
    counts.countsBeyondRange = true;
    return counts;  // empty
  }
  while (first > 1 && PerfectDiameter(first - 1, pitch) >= from) --first;
  while (first < kMaxCount && PerfectDiameter(first, pitch) < from) ++first;

  std::int32_t last = std::max(CountAtMost(to, pitch, counts.countsBeyondRange), 0);
  while (last >= first && PerfectDiameter(last, pitch) > to) --last;
  while (last < kMaxCount && PerfectDiameter(last + 1, pitch) <= to) ++last;
  counts.first = first;
  counts.last = last;
  if (PerfectDiameter(first, pitch) < from) counts.last = first - 1;  // nothing in range
  return counts;
}

NearestTracking NearestTrackingDiameters(double workDiameter, double pitch) {
  NearestTracking nearest{};
  const std::int32_t count = CrestCount(workDiameter, pitch);
  if (count >= 1) nearest.below = TrackingDiameter{count, PerfectDiameter(count, pitch)};
  if (count == kMaxCount) throw CalcError(Fault::CountOutOfRange);
  const std::int32_t above = std::max(count + 1, 1);
  nearest.above = TrackingDiameter{above, PerfectDiameter(above, pitch)};
  return nearest;
}

}  // namespace orbisk
