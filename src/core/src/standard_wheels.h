// The trade's standard wheels, and how a list of wheels ranks on one blank:
// what a shop can buy instead of the wheel in use.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tracking.h"
#include "wheel.h"

namespace orbisk {

/// A wheel and its name as a shop asks for it: "96 DP", "0.8 mm
/// straight", "30 TPI diagonal or diamond 30°".
struct NamedWheel {
  std::string name;
  WheelDescription described;
};

/// The trade's standard wheels as they roll on work in `workUnit`: DP 64 to
/// 160 (one each: every pattern rolls as the straight one), the metric
/// pitches 0.5 to 1.6 mm and the common TPI, each straight and at 30
/// degrees (a diagonal and a diamond wheel at 30 degrees roll alike). None
/// on work whose unit is unnamed: a DP or a pitch in mm has no size there.
[[nodiscard]] std::vector<NamedWheel> StandardWheels(LengthUnit workUnit, std::string_view separator);

/// The tracking diameter nearest a blank above 0 (the one at or below it on
/// a tie). Throws as NearestTrackingDiameters.
[[nodiscard]] TrackingDiameter NearestTo(double blank, const Wheel& wheel);

/// One wheel of a list on a blank: its place in the list, its tracking
/// diameter nearest the blank, and the blank's distance from it as a share
/// of the pitch round the work, in per cent.
struct WheelOnBlank {
  std::size_t index = 0;
  TrackingDiameter nearest{};
  double share = 0;
  double growth = 0;  // the growth this wheel was judged with
  double judged = 0;  // the blank, plus that growth
};

/// Ranks wheels on a blank above 0, best first (the smallest share; a tie
/// in the list's order), each judged by what the blank grows to with its
/// own growth. A wheel that no wheel can be, or whose tracking diameters
/// fault on this blank, is left out; so is every wheel that rolls as
/// `inUse` does (untilted), when one is given.
[[nodiscard]] std::vector<WheelOnBlank> RankOnBlank(double blank, std::span<const WheelDescription> wheels,
                                                   const WheelDescription* inUse = nullptr, const Growth& growth = {});

}  // namespace orbisk
