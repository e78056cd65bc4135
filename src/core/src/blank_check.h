// CheckBlank in steps, for ranking a list of wheels on one blank after
// another (ranking.cpp): each wheel read once for the work, then judged on
// each blank in numbers, and the texts of its row written only where the
// row is shown. Each step throws what CheckBlank's own would, so a wheel
// ranked this way gets CheckBlank's answer or message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orbisk/planning.h"
#include "orbisk/request.h"
#include "fields.h"
#include "wheel.h"

namespace orbisk::detail {

/// How the numbers of an answer are written.
struct Writing {
  std::string_view separator;
  int decimals = kDefaultDecimals;

  [[nodiscard]] std::string Fixed(double value) const;
  [[nodiscard]] std::string Signed(double value) const;
};

/// Everything a planning request reads besides its diameters. The writing
/// refers to the options' separator.
struct Setting {
  Wheel wheel;
  Writing writing;
  std::optional<double> growth;
};

/// The work's unit and the blank, as CheckBlank reads them first.
void ReadWorkAndBlank(std::optional<std::string_view> unit, std::string_view blank, const Options& options,
                      double& blankValue);

/// The wheel, growth and writing of a check on the work's unit.
[[nodiscard]] Setting ReadCheckSetting(const PlanTexts& texts, const Options& options);

/// A blank judged on a wheel, in numbers: the nearest tracking diameter
/// (at or below the blank, or above it), what the blank is judged as, its
/// share of the pitch and the verdict.
struct BlankOnWheel {
  std::int32_t count = 0;
  double diameter = 0;
  bool above = false;
  double judged = 0;
  double share = 0;
  Verdict verdict = Verdict::Precise;
};

[[nodiscard]] BlankOnWheel JudgeBlank(double blank, std::string_view blankText, std::optional<std::string_view> growth,
                                      const Setting& s, std::optional<std::string_view> tolerance,
                                      const Options& options);

/// The texts CheckBlank writes of it: the nearest row (its difference the
/// blank less it) and the share.
void WriteJudged(const BlankOnWheel& judged, const Setting& s, PlanRow& nearest, std::string& share);

}  // namespace orbisk::detail
