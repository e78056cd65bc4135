// The steps of the window's calculation (recalc.h), each rounded as the
// window rounds it; the window's wheel among the wheel forms takes the same
// steps. Each throws CalcError at a fault.
#pragma once

#include <cstdint>

namespace orbisk {

/// The values an unreadable input text stands for, read leniently.
inline constexpr double kFallbackWheelDiameter = 19.1;
inline constexpr double kFallbackTeeth = 56;
inline constexpr double kFallbackWorkDiameter = 10;

/// Pitch of the wheel, (D_w x pi) / T, each step rounded to double.
[[nodiscard]] double Pitch(double wheelDiameter, double teeth);

/// Crests that fit round the nominal diameter: floor((D_n x pi) / p).
[[nodiscard]] std::int32_t CrestCount(double workDiameter, double pitch);

/// Diameter whose circumference holds exactly `count` pitches.
[[nodiscard]] double PerfectDiameter(std::int32_t count, double pitch);

}  // namespace orbisk
