// Tracking diameters: the perfect work diameters a knurl wheel tracks on, one
// for each crest count of at least 1, computed exactly as the recalculation
// computes the perfect diameter for that count. They rise with the count.
// The functions here take the diameter-and-teeth wheel by its pitch; wheel.h has the
// same for every form of wheel.
#pragma once

#include <cstdint>
#include <optional>

namespace orbisk {

struct TrackingDiameter {
  std::int32_t count;
  double diameter;
};

/// The counts whose tracking diameters lie within [from, to]: first to last
/// inclusive, none when first > last. `countsBeyondRange` is set when counts
/// above the 32-bit range would lie within it as well.
struct TrackingCounts {
  std::int32_t first = 1;
  std::int32_t last = 0;
  bool countsBeyondRange = false;
  [[nodiscard]] bool empty() const noexcept { return first > last; }
};

/// Needs 0 <= from <= to and a positive pitch. Throws CalcError on a fault.
[[nodiscard]] TrackingCounts TrackingCountsWithin(double from, double to, double pitch);

/// The tracking diameters round a nominal one: at or just below it (the
/// largest count of at least 1 whose tracking diameter is at or below it,
/// as a range decides) and the next count above.
struct NearestTracking {
  std::optional<TrackingDiameter> below;
  TrackingDiameter above;
};

/// Needs a positive pitch. Throws CalcError on a fault, or when the count
/// above lies past the 32-bit range.
[[nodiscard]] NearestTracking NearestTrackingDiameters(double workDiameter, double pitch);

}  // namespace orbisk
