// The planning requests (planning.h): each reads its texts into a wheel and
// numbers, computes, and writes the answer's texts.
#include "orbisk/planning.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "answer.h"
#include "fields.h"
#include "inch.h"
#include "messages.h"
#include "numtext.h"
#include "texts.h"
#include "wheel.h"

namespace orbisk {
namespace {

using detail::RequestError;

constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();

constexpr double kPreciseShare = 4;
constexpr double kGeneralShare = 8;

Verdict VerdictOf(double share) {
  if (share <= kPreciseShare) return Verdict::Precise;
  if (share <= kGeneralShare) return Verdict::General;
  return Verdict::DoubleTracking;
}

// How the numbers of an answer are written.
struct Writing {
  std::string_view separator;
  int decimals = detail::kDefaultDecimals;

  [[nodiscard]] std::string Fixed(double value) const { return FloatToFixedStr(value, decimals, separator); }
  [[nodiscard]] std::string Signed(double value) const { return detail::Signed(value, decimals, separator); }
};

Writing WritingOf(const Options& options, int decimals = detail::kDefaultDecimals) {
  return {options.separator, detail::ReadDecimals(options.decimals, decimals)};
}

// Everything a planning request reads besides its diameters.
struct Setting {
  Wheel wheel;
  Writing writing;
  std::optional<double> growth;
};

Wheel ReadWheel(const PlanTexts& texts, LengthUnit workUnit, const Options& options) {
  const WheelTexts& in = texts.wheel;
  const std::string_view separator = options.separator;
  WheelDescription described;
  described.form = in.form;
  described.workUnit = workUnit;
  switch (in.form) {
    case WheelForm::DiameterAndTeeth:
      described.value = detail::ReadLength(detail::kWheelDiameter, in.value, separator).value;
      described.teeth = detail::ReadCount(detail::kTeeth, in.teeth, separator);
      break;
    case WheelForm::CircularPitch: {
      const detail::Length pitch =
          detail::ReadLength(detail::kPitch, in.value, separator, detail::UnitSuffix::Allowed);
      described.value = pitch.value;
      described.pitchUnit = pitch.unit;
      // A pitch with a unit and work in none: the work is in the pitch's.
      if (described.workUnit == LengthUnit::Unnamed) described.workUnit = pitch.unit;
      break;
    }
    case WheelForm::TeethPerInch: described.value = detail::ReadCount(detail::kTeethPerInch, in.value, separator); break;
    case WheelForm::DiametralPitch:
      described.value = detail::ReadCount(detail::kDiametralPitch, in.value, separator);
      break;
  }
  const bool patterned = in.pattern == Pattern::Diagonal || in.pattern == Pattern::Diamond;
  if (in.helix && patterned && HelixCounts(in.form)) {
    described.helix = detail::ReadCount(detail::kPatternAngle, *in.helix, separator, detail::kAngle);
  } else if (in.helix && in.pattern == Pattern::Unnamed) {
    if (!HelixCounts(in.form)) throw RequestError(Outcome::Misused, detail::HelixTakesTilt(in.form, options.audience));
    described.helix = detail::ReadCount(detail::kHelixAngle, *in.helix, separator, detail::kAngle);
  }
  if (in.tilt) described.tilt = detail::ReadCount(detail::kTilt, *in.tilt, separator, detail::kAngle);
  if (described.helix != 0 && described.tilt != 0) {
    throw RequestError(Outcome::Misused, std::string(detail::kHelixOrTilt));
  }
  return Wheel::Make(described);
}

Setting ReadSetting(const PlanTexts& texts, LengthUnit workUnit, const Options& options) {
  Setting setting{ReadWheel(texts, workUnit, options), WritingOf(options), std::nullopt};
  if (texts.growth) {
    setting.growth = detail::ReadLength(detail::kGrowth, *texts.growth, options.separator).value;
    if (*setting.growth < 0) throw WheelError(detail::MustNotBeNegative(detail::kGrowth));
  }
  return setting;
}

// A length the request refuses below 0.
double ReadNotNegative(std::string_view name, std::string_view what, std::string_view text, const Options& options) {
  const double value = detail::ReadLength(name, text, options.separator).value;
  if (value < 0) throw WheelError(detail::MustNotBeNegative(what));
  return value;
}

// A growth that leaves no row of the answer a blank is refused; one that
// leaves the smaller rows none is noted.
void CheckGrowth(const Setting& s, const TrackingDiameter& largest, std::optional<TrackingDiameter> smallest,
                 Answer& answer) {
  if (!s.growth) return;
  if (!BlankDiameter(largest.diameter, *s.growth)) {
    throw WheelError(detail::GrowthNotBelow(s.writing.Fixed(largest.diameter), detail::Crests(largest.count)));
  }
  if (!smallest || BlankDiameter(smallest->diameter, *s.growth)) return;
  // The largest count whose tracking diameter is at or below the growth.
  const TrackingCounts under = TrackingCountsWithin(0, *s.growth, s.wheel);
  const TrackingDiameter last{under.last, s.wheel.TrackingDiameter(under.last)};
  answer.notes.push_back(detail::NoBlankUpTo(detail::Crests(last.count), s.writing.Fixed(last.diameter)));
}

void FillRow(PlanRow& row, const Setting& s, std::int32_t count, double diameter) {
  row.count = count;
  row.crests = CountToStr(count);
  row.diameter = s.writing.Fixed(diameter);
  row.blank.clear();
  if (!s.growth) return;
  if (const std::optional<double> blank = BlankDiameter(diameter, *s.growth)) row.blank = s.writing.Fixed(*blank);
}

// The tracking diameters at or below a diameter (from count 1) and above it.
std::vector<TrackingDiameter> Around(const NearestTracking& nearest) {
  std::vector<TrackingDiameter> around;
  if (nearest.below) around.push_back(*nearest.below);
  around.push_back(nearest.above);
  return around;
}

// A share of the pitch: a number and "%" ("4%", "4 %").
std::optional<double> ReadShare(std::string_view text, std::string_view separator) {
  std::string_view number = detail::TrimmedAtEnd(text);
  if (!number.ends_with('%')) return std::nullopt;
  number.remove_suffix(1);
  return detail::ReadPlain(detail::kTolerance, number, separator);
}

const char* UnitName(LengthUnit unit) {
  switch (unit) {
    case LengthUnit::Inch: return " in";
    case LengthUnit::Millimetre: return " mm";
    case LengthUnit::Unnamed: break;
  }
  return "";
}

// The unit a circular pitch is given in: its own, else the work's.
LengthUnit PitchUnit(const WheelDescription& described) {
  return described.pitchUnit == LengthUnit::Unnamed ? described.workUnit : described.pitchUnit;
}

// "0.620 diameter", "0.812 mm pitch", "94.949 DP", "30.2 TPI".
std::string MarkingInWords(const WheelDescription& described, const std::string& marking) {
  switch (described.form) {
    case WheelForm::DiameterAndTeeth: return marking + " diameter";
    case WheelForm::DiametralPitch: return marking + " DP";
    case WheelForm::TeethPerInch: return marking + " TPI";
    case WheelForm::CircularPitch: break;
  }
  return marking + UnitName(PitchUnit(described)) + " pitch";
}

// "wheel diameter, mm", "circular pitch, in", "diametral pitch".
std::string MarkingName(const WheelDescription& described) {
  const auto withUnit = [](const char* name, LengthUnit unit) {
    const std::string_view unitName = UnitName(unit);
    return unitName.empty() ? std::string(name) : std::string(name) + "," + std::string(unitName);
  };
  switch (described.form) {
    case WheelForm::DiameterAndTeeth: return withUnit("wheel diameter", described.workUnit);
    case WheelForm::CircularPitch: return withUnit("circular pitch", PitchUnit(described));
    case WheelForm::TeethPerInch: return "teeth per inch";
    case WheelForm::DiametralPitch: break;
  }
  return "diametral pitch";
}

}  // namespace

RoundTheWorkAnswer RoundTheWork(const PlanTexts& texts, const Options& options) {
  return detail::Run<RoundTheWorkAnswer>(options, [&](RoundTheWorkAnswer& round) {
    const Setting s = ReadSetting(texts, detail::ReadUnit(texts.unit), options);
    const WheelDescription& described = s.wheel.description();
    // The work's unit: a pitch's own where the work's is unnamed; a TPI or
    // DP is per inch, so unconverted it is on inch work.
    LengthUnit unit = described.workUnit;
    const bool perInch = described.form == WheelForm::TeethPerInch || described.form == WheelForm::DiametralPitch;
    if (unit == LengthUnit::Unnamed && perInch) unit = LengthUnit::Inch;
    constexpr double kPercent = 100;
    const double pitch = kPercent / s.wheel.ShareOfPitch(1);
    round.pitch = s.writing.Fixed(pitch);
    round.step = s.writing.Fixed(s.wheel.TrackingDiameter(1));
    round.sentence = "round the work: a pitch of " + round.pitch + UnitName(unit);
    if (unit != LengthUnit::Unnamed) {
      round.teethPerInch = s.writing.Fixed(unit == LengthUnit::Inch ? 1 / pitch : detail::PerInch(pitch));
      round.sentence += ", " + round.teethPerInch + " TPI";
    }
    round.sentence += "; a tracking diameter every " + round.step + UnitName(unit);
    round.sentence = detail::Shown(round.sentence, options.audience);
  });
}

CheckAnswer CheckBlank(const CheckTexts& texts, const Options& options) {
  return detail::Run<CheckAnswer>(options, [&](CheckAnswer& check) {
    const LengthUnit unit = detail::ReadUnit(texts.unit);
    const double blank = ReadNotNegative(detail::kBlank, detail::kBlankDiameter, texts.blank, options);
    const Setting s = ReadSetting(texts, unit, options);
    const Writing& w = s.writing;
    // The tolerance: a share of the pitch, or a length.
    std::optional<double> toleranceShare = kGeneralShare;
    std::optional<double> toleranceLength;
    if (texts.tolerance) {
      toleranceShare = ReadShare(*texts.tolerance, options.separator);
      if (!toleranceShare) {
        toleranceLength = detail::ReadLength(detail::kTolerance, *texts.tolerance, options.separator).value;
      }
      if (toleranceShare.value_or(0) < 0 || toleranceLength.value_or(0) < 0) {
        throw WheelError(detail::MustNotBeNegative(detail::kTolerance));
      }
    }
    const std::vector<TrackingDiameter> around = Around(NearestTrackingDiameters(blank, s.wheel));
    // The nearer of the two; the one at or below on a tie.
    const TrackingDiameter& nearest =
        around.size() == 2 && (around[1].diameter - blank) < (blank - around[0].diameter) ? around[1] : around[0];
    const double difference = blank - nearest.diameter;
    const double share = s.wheel.ShareOfPitch(difference);
    for (const TrackingDiameter& t : around) {
      PlanRow row;
      FillRow(row, s, t.count, t.diameter);
      row.role = &t == &around.back() ? RowRole::Above : RowRole::AtOrBelow;
      row.difference = w.Signed(blank - t.diameter);
      if (t.count == nearest.count) check.nearest = row;
      check.around.push_back(std::move(row));
    }
    check.share = FloatToFixedStr(share, 1, w.separator);
    check.shareValue = share;
    check.verdict = VerdictOf(share);
    check.withinTolerance = toleranceShare ? share <= *toleranceShare : std::fabs(difference) <= *toleranceLength;
    check.tolerance = toleranceShare ? FloatToFixedStr(*toleranceShare, 1, w.separator) + " %"
                                     : w.Fixed(*toleranceLength);
    // The scale: from the tracking diameter below (or 0) to the one above.
    const double start = around.size() == 2 ? around[0].diameter : 0;
    const double span = around.back().diameter - start;
    const double spanShare = s.wheel.ShareOfPitch(span);
    check.blank = w.Fixed(blank);
    const std::string apart = w.Fixed(std::fabs(difference));
    const std::string tracking = detail::Crests(nearest.count) + " (" + check.nearest.diameter + ")";
    const std::string where = detail::IsZeroText(apart) ? " lies on "
                              : difference < 0           ? " lies " + apart + " below "
                                                         : " lies " + apart + " above ";
    check.summary = detail::Shown(check.blank + where + tracking + ": " + check.share + " % of the pitch, " +
                                      std::string(VerdictText(check.verdict)) + "; the tolerance of " +
                                      check.tolerance + (check.withinTolerance ? " is met" : " is not met"),
                                  options.audience);
    check.scale = detail::Shown(
        "a scale from " +
            (around.size() == 2 ? detail::Crests(around[0].count) + " (" + check.around[0].diameter + ")"
                                : w.Fixed(0)) +
            " to " + detail::Crests(around.back().count) + " (" + check.around.back().diameter +
            "), with bands of 4 % and 8 % of the pitch round each tracking diameter and the tolerance of " +
            check.tolerance + ", the blank " + check.blank + " marked on it",
        options.audience);
    check.blankAt = (blank - start) / span;
    check.preciseBand = kPreciseShare / spanShare;
    check.generalBand = kGeneralShare / spanShare;
    check.toleranceBand = toleranceShare ? *toleranceShare / spanShare : *toleranceLength / span;
  });
}

FitAnswer FitBlank(const FitTexts& texts, const Options& options) {
  return detail::Run<FitAnswer>(options, [&](FitAnswer& fit) {
    const LengthUnit unit = detail::ReadUnit(texts.unit);
    const double blank = detail::ReadLength(detail::kBlank, texts.blank, options.separator).value;
    if (!(blank > 0)) throw WheelError(detail::MustBePositive(detail::kBlankDiameter));
    const Setting s = ReadSetting(texts, unit, options);
    const Writing& w = s.writing;
    const std::vector<TrackingDiameter> around = Around(NearestTrackingDiameters(blank, s.wheel));
    const bool helixCounts = HelixCounts(s.wheel.form());
    for (const TrackingDiameter& t : around) {
      PlanRow plan;
      FillRow(plan, s, t.count, t.diameter);
      FitRow row{t.count, &t == &around.back() ? RowRole::Above : RowRole::AtOrBelow, plan.crests, plan.diameter,
                 plan.blank, {}, {}, {}};
      const std::optional<double> angle = s.wheel.AngleThatTracks(blank, t.count);
      if (angle) row.angle = w.Fixed(*angle);
      row.marking = w.Fixed(s.wheel.MarkingThatTracks(blank, t.count));
      const std::string crests = " (" + detail::Crests(t.count) + ")";
      row.sentences.push_back(s.growth && !row.blank.empty()
                                  ? "Turn the blank to " + row.blank + " so that it grows to " + row.diameter + crests
                                  : "Turn the blank to " + row.diameter + crests);
      if (angle) {
        const std::string degrees = FloatToFixedStr(*angle, 1, w.separator) + "\u00B0";
        std::string sentence = helixCounts ? "or use a wheel whose teeth lie at " : "or set the knurl's axis at ";
        sentence += degrees;
        sentence += helixCounts ? " to the work's axis" : " to the work's";
        sentence += crests;
        row.sentences.push_back(std::move(sentence));
      }
      row.sentences.push_back("or use a wheel of " + MarkingInWords(s.wheel.description(), row.marking) + crests);
      fit.rows.push_back(std::move(row));
    }
    CheckGrowth(s, around.back(), around.front(), fit);
    fit.angleName = helixCounts ? "helix" : "tilt";
    fit.markingName = MarkingName(s.wheel.description());
  });
}

IdentifyAnswer IdentifyWheel(const IdentifyTexts& texts, const Options& options) {
  return detail::Run<IdentifyAnswer>(options, [&](IdentifyAnswer& identity) {
    const LengthUnit unit = detail::ReadUnit(texts.unit) == LengthUnit::Inch ? LengthUnit::Inch : LengthUnit::Millimetre;
    const double diameter = detail::ReadLength(detail::kWheelDiameter, texts.diameter, options.separator).value;
    const double teeth = detail::ReadCount(detail::kTeeth, texts.teeth, options.separator);
    constexpr int kIdentifyDecimals = 4;
    const Writing w = WritingOf(options, kIdentifyDecimals);
    const WheelIdentity wheel = Identify(Wheel::DiameterAndTeeth(diameter, teeth), unit);
    identity.pitchMillimetres = w.Fixed(wheel.pitchMillimetres);
    identity.pitchInches = w.Fixed(wheel.pitchInches);
    identity.teethPerInch = w.Fixed(wheel.teethPerInch);
    identity.diametralPitch = w.Fixed(wheel.diametralPitch);
    const StandardOff* best = nullptr;
    for (const StandardOff& off : wheel.nearest) {
      StandardMatch match;
      match.system = off.system->name;
      match.standard = FloatToFixedStr(off.standard, off.system->decimals, w.separator) + off.system->unit;
      match.off = detail::Signed(off.percent, 1, w.separator);
      match.within = std::fabs(off.percent) <= kMatchPercent;
      if (match.within && (best == nullptr || std::fabs(off.percent) < std::fabs(best->percent))) best = &off;
      identity.nearest.push_back(std::move(match));
    }
    identity.match = best == nullptr ? "none within 2 %"
                                     : FloatToFixedStr(best->standard, best->system->decimals, w.separator) +
                                           best->system->unit + " " + best->system->shortName + ", " +
                                           detail::Signed(best->percent, 1, w.separator) + " %";
  });
}

PlanAnswer PlanNear(const NearTexts& texts, const Options& options) {
  return detail::Run<PlanAnswer>(options, [&](PlanAnswer& answer) {
    const LengthUnit unit = detail::ReadUnit(texts.unit);
    const double nominal = ReadNotNegative(detail::kWorkDiameter, detail::kWorkDiameter, texts.nominal, options);
    const Setting s = ReadSetting(texts, unit, options);
    const NearestTracking nearest = NearestTrackingDiameters(nominal, s.wheel);
    const int each = std::max(texts.each, 1);
    const std::int32_t below = nearest.below ? nearest.below->count : 0;
    const std::int32_t first = std::max(below - each + 1, 1);
    const std::int32_t last = nearest.above.count > kMaxCount - each + 1 ? kMaxCount : nearest.above.count + each - 1;
    for (std::int32_t count = first;; ++count) {
      PlanRow row;
      const double diameter = s.wheel.TrackingDiameter(count);
      FillRow(row, s, count, diameter);
      row.role = count == below ? RowRole::AtOrBelow : count == nearest.above.count ? RowRole::Above : RowRole::Other;
      row.difference = s.writing.Signed(diameter - nominal);
      const double share = s.wheel.ShareOfPitch(diameter - nominal);
      row.share = FloatToFixedStr(share, 1, s.writing.separator);
      row.verdict = VerdictOf(share);
      answer.rows.push_back(std::move(row));
      if (count == last) break;
    }
    const auto tracking = [&](const PlanRow& row) {
      return TrackingDiameter{row.count, s.wheel.TrackingDiameter(row.count)};
    };
    CheckGrowth(s, tracking(answer.rows.back()), tracking(answer.rows.front()), answer);
  });
}

Answer PlanTable(const TableTexts& texts, const Options& options, RowSink& sink) {
  return detail::Run<Answer>(options, [&](Answer& answer) {
    const LengthUnit unit = detail::ReadUnit(texts.unit);
    const double from = detail::ReadLength(detail::kFrom, texts.from, options.separator).value;
    const double to = detail::ReadLength(detail::kTo, texts.to, options.separator).value;
    if (from < 0 || to < 0) throw WheelError(detail::MustNotBeNegative(detail::kRangeDiameters));
    if (from > to) throw WheelError(std::string(detail::kRangeEndsBelowStart));
    const Setting s = ReadSetting(texts, unit, options);
    const TrackingCounts counts = TrackingCountsWithin(from, to, s.wheel);
    if (counts.countsBeyondRange) {
      // Known before the first row: said rather than billions of rows
      // printed and a failure at the end.
      throw RequestError(Outcome::Fault, detail::RangeBeyondCounts(CountToStr(kMaxCount),
                                                                   s.writing.Fixed(s.wheel.TrackingDiameter(kMaxCount))));
    }
    if (counts.empty()) return;
    CheckGrowth(s, {counts.last, s.wheel.TrackingDiameter(counts.last)},
                TrackingDiameter{counts.first, s.wheel.TrackingDiameter(counts.first)}, answer);
    PlanRow row;
    for (std::int64_t n = counts.first; n <= counts.last; ++n) {
      const auto count = static_cast<std::int32_t>(n);
      FillRow(row, s, count, s.wheel.TrackingDiameter(count));
      if (!sink.Take(row)) break;
    }
  });
}

}  // namespace orbisk
