// The planning requests (planning.h): each reads its texts into a wheel and
// numbers, computes, and writes the answer's texts.
#include "orbisk/planning.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>

#include "answer.h"
#include "blank_check.h"
#include "fields.h"
#include "inch.h"
#include "messages.h"
#include "numtext.h"
#include "orbisk/catalog.h"
#include "standard_wheels.h"
#include "texts.h"
#include "wheel.h"

namespace orbisk {
namespace {

using detail::About;
using detail::RequestError;

constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();

constexpr double kPreciseShare = 4;
constexpr double kGeneralShare = 8;

// A length of tolerance at half the pitch round the work is refused.
constexpr double kHalfPitchShare = 50;
// The standard wheels a fit offers.
constexpr std::size_t kWheelsOffered = 5;
// The rows a planner answer holds over a range; orbisk-calc's --table
// streams any number.
constexpr std::int64_t kPlannerRows = 100000;
// Tracking diameters this far apart or closer (in the work's unit, be it
// inches or millimetres) are no wheel's.
constexpr double kCoarsestStep = 1000;
constexpr double kFinestStep = 1e-6;
// The knurl wheels' sizes, generously: about 6 to 32 mm.
constexpr double kSmallestWheelMillimetres = 4;
constexpr double kLargestWheelMillimetres = 40;
constexpr double kMillimetresPerInch = 25.4;

// The tolerance decides first; the trade's classes name each side of it.
Verdict VerdictOf(double share, bool within) {
  if (within) {
    if (share <= kPreciseShare) return Verdict::Precise;
    if (share <= kGeneralShare) return Verdict::General;
    return Verdict::WithinTolerance;
  }
  return share <= kGeneralShare ? Verdict::BeyondTolerance : Verdict::DoubleTracking;
}

using detail::Setting;
using detail::Writing;

Writing WritingOf(const Options& options, int decimals = detail::kDefaultDecimals) {
  return {options.separator, detail::ReadDecimals(options.decimals, decimals)};
}

// The name of the field that carries the wheel's marking.
detail::Field MarkingField(WheelForm form) {
  switch (form) {
    case WheelForm::DiameterAndTeeth: return detail::kWheelDiameter;
    case WheelForm::CircularPitch: return detail::kPitch;
    case WheelForm::TeethPerInch: return detail::kTeethPerInch;
    case WheelForm::DiametralPitch: break;
  }
  return detail::kDiametralPitch;
}

// Teeth: a whole number, for every request but the window's.
double ReadTeeth(std::string_view text, std::string_view separator) {
  const double teeth = detail::ReadCount(detail::kTeeth, text, separator);
  if (teeth > 0 && std::isfinite(teeth) && std::floor(teeth) != teeth) {
    throw RequestError(Outcome::Refused, detail::Refusal(detail::kTeeth, text, detail::Refused::NotWhole));
  }
  return teeth;
}

// The work's unit: a pitch's own where the work's is unnamed; a TPI or DP
// is per inch, so unconverted it is on inch work.
LengthUnit WorkUnitOf(const WheelDescription& described) {
  const bool perInch = described.form == WheelForm::TeethPerInch || described.form == WheelForm::DiametralPitch;
  return described.workUnit == LengthUnit::Unnamed && perInch ? LengthUnit::Inch : described.workUnit;
}

// The unit the work's lengths are read in, before the wheel is: the unit
// named; else, as the wheel makes it, inches for a TPI or DP and a pitch's
// or wheel diameter's own unit.
LengthUnit LengthsUnit(const PlanTexts& texts) {
  const LengthUnit named = detail::ReadUnit(texts.unit);
  if (named != LengthUnit::Unnamed) return named;
  if (texts.wheel.form == WheelForm::TeethPerInch || texts.wheel.form == WheelForm::DiametralPitch) {
    return LengthUnit::Inch;
  }
  const std::string_view value = detail::Trimmed(texts.wheel.value);
  if (value.ends_with("mm")) return LengthUnit::Millimetre;
  if (value.ends_with("in") || value.ends_with('"')) return LengthUnit::Inch;
  return LengthUnit::Unnamed;
}

// A share of the pitch: a number and "%" ("4%", "4 %").
std::optional<double> ReadShare(detail::Field name, std::string_view text, std::string_view separator) {
  std::string_view number = detail::TrimmedAtEnd(text);
  if (!number.ends_with('%')) return std::nullopt;
  number.remove_suffix(1);
  return detail::ReadPlain(name, number, separator);
}

// The teeth's angle to the work's axis, where the wheel's form measures its
// pitch normal to the teeth: a diagonal or diamond pattern's angle, or a
// helix given without a pattern; 0 otherwise.
double ReadHelix(const WheelTexts& in, const Options& options) {
  const bool patterned = in.pattern == Pattern::Diagonal || in.pattern == Pattern::Diamond;
  if (in.helix && patterned && HelixCounts(in.form)) {
    // Said by the box's own name, the pattern angle.
    const double degrees = detail::ReadCount(detail::kPatternAngle, *in.helix, options.separator, detail::kAngle);
    if (!(degrees >= 0 && degrees < 90)) {
      throw WheelError(detail::AngleOutOfRange(detail::kPatternAngle), Input::Angle);
    }
    return degrees;
  }
  if (in.helix && in.pattern == Pattern::Unnamed) {
    if (!HelixCounts(in.form)) {
      throw RequestError(Outcome::Misused, detail::HelixTakesTilt(in.form, options.audience), Input::Angle);
    }
    return detail::ReadCount(detail::kHelixAngle, *in.helix, options.separator, detail::kAngle);
  }
  return 0;
}

Wheel ReadWheel(const PlanTexts& texts, LengthUnit workUnit, const Options& options) {
  const WheelTexts& in = texts.wheel;
  const std::string_view separator = options.separator;
  WheelDescription described;
  described.form = in.form;
  described.workUnit = workUnit;
  About(Input::WheelValue, [&] {
    switch (in.form) {
      case WheelForm::DiameterAndTeeth: {
        // A wheel diameter may carry its own unit, as a pitch may: on work
        // of the other unit it is carried to the work's by the exact inch.
        const detail::Length diameter =
            detail::ReadLength(detail::kWheelDiameter, in.value, separator, detail::UnitSuffix::Allowed);
        described.value = diameter.value;
        if (described.workUnit == LengthUnit::Unnamed) {
          described.workUnit = diameter.unit;
        } else if (diameter.unit != LengthUnit::Unnamed && diameter.unit != described.workUnit) {
          const detail::ExtendedScope scope;
          described.value = detail::Rounded(diameter.unit == LengthUnit::Inch
                                                ? detail::TimesMillimetresPerInch(diameter.value)
                                                : detail::OverMillimetresPerInch(diameter.value));
        }
        break;
      }
      case WheelForm::CircularPitch: {
        const detail::Length pitch =
            detail::ReadLength(detail::kPitch, in.value, separator, detail::UnitSuffix::Allowed);
        described.value = pitch.value;
        described.pitchUnit = pitch.unit;
        // A pitch with a unit and work in none: the work is in the pitch's.
        if (described.workUnit == LengthUnit::Unnamed) described.workUnit = pitch.unit;
        break;
      }
      case WheelForm::TeethPerInch:
        described.value = detail::ReadCount(detail::kTeethPerInch, in.value, separator);
        break;
      case WheelForm::DiametralPitch:
        described.value = detail::ReadCount(detail::kDiametralPitch, in.value, separator);
        break;
    }
  });
  if (in.form == WheelForm::DiameterAndTeeth) {
    described.teeth = About(Input::Teeth, [&] { return ReadTeeth(in.teeth, separator); });
  }
  described.helix = About(Input::Angle, [&] { return ReadHelix(in, options); });
  if (in.tilt) {
    described.tilt =
        About(Input::Tilt, [&] { return detail::ReadCount(detail::kTilt, *in.tilt, separator, detail::kAngle); });
  }
  // A marking whose tracking diameters no lathe turns is refused by its
  // field (the tilt's where the untilted wheel would do), never as a bare
  // fault.
  const auto step = [](const WheelDescription& d) -> std::optional<double> {
    try {
      return Wheel::Make(d).TrackingDiameter(1);
    } catch (const CalcError&) {
      return std::nullopt;
    }
  };
  WheelDescription untilted = described;
  untilted.tilt = 0;
  const detail::Field field = MarkingField(in.form);
  const std::optional<double> straight = step(untilted);
  if (!straight || *straight > kCoarsestStep) {
    // Teeth are whole, so a wheel diameter and teeth this coarse is the
    // diameter's.
    throw WheelError(detail::Refusal(field, in.value, detail::Refused::TooCoarse), Input::WheelValue);
  }
  if (*straight < kFinestStep) {
    // The teeth's where the diameter with one tooth would do.
    WheelDescription oneTooth = untilted;
    oneTooth.teeth = 1;
    const std::optional<double> coarsest = in.form == WheelForm::DiameterAndTeeth ? step(oneTooth) : std::nullopt;
    if (coarsest && *coarsest >= kFinestStep) {
      throw WheelError(detail::Refusal(detail::kTeeth, in.teeth, detail::Refused::TooFine), Input::Teeth);
    }
    throw WheelError(detail::Refusal(field, in.value, detail::Refused::TooFine), Input::WheelValue);
  }
  const std::optional<double> tilted = step(described);
  if (!tilted || *tilted > kCoarsestStep) {
    throw WheelError(detail::Refusal(detail::kTilt, in.tilt.value_or(""), detail::Refused::TooCoarse), Input::Tilt);
  }
  return Wheel::Make(described);
}

// A note for a wheel diameter outside the knurl wheels' sizes, on work of a
// named unit; the same for the identification.
std::optional<std::string> WheelSizeNote(double diameter, LengthUnit unit, const std::string& written) {
  if (unit == LengthUnit::Unnamed) return std::nullopt;
  const bool inches = unit == LengthUnit::Inch;
  const double millimetres = inches ? diameter * kMillimetresPerInch : diameter;
  const auto fits = [](double mm) { return mm >= kSmallestWheelMillimetres && mm <= kLargestWheelMillimetres; };
  if (fits(millimetres)) return std::nullopt;
  const double other = inches ? diameter : diameter * kMillimetresPerInch;
  using detail::OtherUnit;
  const OtherUnit otherUnit = inches ? OtherUnit::Millimetres : OtherUnit::Inches;
  return detail::WheelSizeNote(written, inches ? "in" : "mm", fits(other) ? otherUnit : OtherUnit::Neither);
}

Setting ReadSetting(const PlanTexts& texts, LengthUnit workUnit, const Options& options) {
  Setting setting{ReadWheel(texts, workUnit, options), WritingOf(options), std::nullopt, std::nullopt};
  if (texts.growth) {
    About(Input::Growth, [&] {
      // A share of the pitch round the work ("30 %"), or a length.
      setting.growthShare = ReadShare(detail::kGrowth, *texts.growth, options.separator);
      if (setting.growthShare.value_or(0) < 0) {
        throw WheelError(detail::MustNotBeNegative(detail::kGrowth), Input::Growth);
      }
      setting.growth = setting.growthShare ? Growth{0, setting.growthShare}.On(setting.wheel)
                                           : detail::ReadWorkLength(detail::kGrowth, *texts.growth, options.separator,
                                                                    WorkUnitOf(setting.wheel.description()));
    });
    if (*setting.growth < 0) throw WheelError(detail::MustNotBeNegative(detail::kGrowth), Input::Growth);
  }
  return setting;
}

// The notes on the setting itself.
void SettingNotes(const PlanTexts& texts, const Setting& s, Answer& answer) {
  const WheelDescription& described = s.wheel.description();
  if (described.form != WheelForm::DiameterAndTeeth) return;
  // A diameter with its own unit is noted in that unit, as typed.
  std::string_view typed = detail::Trimmed(texts.wheel.value);
  const detail::Length own = detail::ReadLength(detail::kWheelDiameter, typed, s.writing.separator, detail::UnitSuffix::Allowed);
  double diameter = described.value;
  LengthUnit unit = described.workUnit;
  if (own.unit != LengthUnit::Unnamed) {
    constexpr std::size_t kUnitLength = 2;  // "mm", "in"
    typed = detail::Trimmed(typed.substr(0, typed.size() - kUnitLength));
    diameter = own.value;
    unit = own.unit;
  }
  if (auto note = WheelSizeNote(diameter, unit, std::string(typed))) answer.notes.push_back(std::move(*note));
}

// What the work diameter or blank asks of the wheel; a count past the
// 32-bit range is said by the field's name.
template <class Work>
auto ForField(detail::Field name, std::string_view text, Work work) {
  try {
    return work();
  } catch (const CalcError&) {
    throw RequestError(Outcome::Fault, detail::Refusal(name, text, detail::Refused::BeyondCounts), Input::Work);
  }
}

// A length the request refuses below 0.
double ReadNotNegative(detail::Field name, detail::Field what, std::string_view text, LengthUnit unit,
                       const Options& options) {
  const double value = About(Input::Work, [&] { return detail::ReadWorkLength(name, text, options.separator, unit); });
  if (value < 0) throw WheelError(detail::MustNotBeNegative(what), Input::Work);
  return value;
}

// A growth that leaves no row of the answer a blank is refused; one that
// leaves the smaller rows none is noted.
void CheckGrowth(const Setting& s, const TrackingDiameter& largest, std::optional<TrackingDiameter> smallest,
                 Answer& answer) {
  if (!s.growth) return;
  if (!BlankDiameter(largest.diameter, *s.growth)) {
    throw WheelError(detail::GrowthNotBelow(s.writing.Fixed(largest.diameter), largest.count),
                     Input::Growth);
  }
  if (!smallest || BlankDiameter(smallest->diameter, *s.growth)) return;
  // The largest count whose tracking diameter is at or below the growth.
  const TrackingCounts under = TrackingCountsWithin(0, *s.growth, s.wheel);
  const TrackingDiameter last{under.last, s.wheel.TrackingDiameter(under.last)};
  answer.notes.push_back(detail::NoBlankUpTo(last.count, s.writing.Fixed(last.diameter)));
}

void FillRow(PlanRow& row, const Setting& s, std::int32_t count, double diameter) {
  row.count = count;
  row.crests = CountToStr(count);
  row.diameter = s.writing.Fixed(diameter);
  row.blank.clear();
  row.growth.clear();
  if (!s.growth) return;
  row.growth = s.writing.Fixed(*s.growth);
  if (const std::optional<double> blank = BlankDiameter(diameter, *s.growth)) row.blank = s.writing.Fixed(*blank);
}

// The tracking diameters at or below a diameter (from count 1) and above it.
std::vector<TrackingDiameter> Around(const NearestTracking& nearest) {
  std::vector<TrackingDiameter> around;
  if (nearest.below) around.push_back(*nearest.below);
  around.push_back(nearest.above);
  return around;
}

// A length with its unit, where it has one: "0.467 mm".
std::string WithUnit(std::string_view length, LengthUnit unit) {
  switch (unit) {
    case LengthUnit::Inch: return Say("{length} in", {{"length", length}});
    case LengthUnit::Millimetre: return Say("{length} mm", {{"length", length}});
    case LengthUnit::Unnamed: break;
  }
  return std::string(length);
}

// A share of the pitch as written: "8.0 %".
std::string PerCent(std::string_view share) { return Say("{share} %", {{"share", share}}); }

// A tracking diameter by its count: "48 crests (0.500)".
std::string CrestsAt(std::int32_t count, std::string_view diameter) {
  return SayCount("{n} crest ({diameter})", "{n} crests ({diameter})", count, {{"diameter", diameter}});
}

// The unit a circular pitch is given in: its own, else the work's.
LengthUnit PitchUnit(const WheelDescription& described) {
  return described.pitchUnit == LengthUnit::Unnamed ? described.workUnit : described.pitchUnit;
}

// "wheel diameter, mm", "circular pitch, in", "diametral pitch".
std::string MarkingName(const WheelDescription& described) {
  switch (described.form) {
    case WheelForm::DiameterAndTeeth:
      switch (described.workUnit) {
        case LengthUnit::Inch: return Say("wheel diameter, in");
        case LengthUnit::Millimetre: return Say("wheel diameter, mm");
        case LengthUnit::Unnamed: break;
      }
      return Say("wheel diameter");
    case WheelForm::CircularPitch:
      switch (PitchUnit(described)) {
        case LengthUnit::Inch: return Say("circular pitch, in");
        case LengthUnit::Millimetre: return Say("circular pitch, mm");
        case LengthUnit::Unnamed: break;
      }
      return Say("circular pitch");
    case WheelForm::TeethPerInch: return Say("teeth per inch");
    case WheelForm::DiametralPitch: break;
  }
  return Say("diametral pitch");
}

// The user's tolerance: a share of the pitch, or a length in the work's
// unit below half the pitch round the work.
struct Tolerance {
  double share = kGeneralShare;  // per cent; a length's own share where given as one
  std::optional<double> length;
  std::string text;  // as written: "8.0 %", "0.002"

  // Whether a blank at `difference` from its tracking diameter, `share` of
  // the pitch, is within it.
  [[nodiscard]] bool Within(double blankShare, double difference) const {
    return length ? std::fabs(difference) <= *length : blankShare <= share;
  }
};

// The tolerance's numbers, without its text.
Tolerance ReadToleranceValue(std::optional<std::string_view> text, const Setting& s, const Options& options) {
  Tolerance tolerance;
  if (text) {
    const std::optional<double> share = ReadShare(detail::kTolerance, *text, options.separator);
    if (share) {
      tolerance.share = *share;
    } else {
      tolerance.length =
          detail::ReadWorkLength(detail::kTolerance, *text, options.separator, WorkUnitOf(s.wheel.description()));
    }
    if (share.value_or(0) < 0 || tolerance.length.value_or(0) < 0) {
      throw WheelError(detail::MustNotBeNegative(detail::kTolerance), Input::Tolerance);
    }
    if (tolerance.length) {
      const double half = kHalfPitchShare / s.wheel.ShareOfPitch(1);
      if (!(*tolerance.length < half)) throw WheelError(detail::ToleranceTooLarge(*text, s.writing.Fixed(half)));
      tolerance.share = s.wheel.ShareOfPitch(*tolerance.length);
    }
  }
  return tolerance;
}

Tolerance ReadTolerance(std::optional<std::string_view> text, const Setting& s, const Options& options) {
  Tolerance tolerance = About(Input::Tolerance, [&] { return ReadToleranceValue(text, s, options); });
  tolerance.text = tolerance.length ? s.writing.Fixed(*tolerance.length)
                                    : PerCent(FloatToFixedStr(tolerance.share, 1, options.separator));
  return tolerance;
}

// A blank above 0 as the planner reads it: "the blank diameter must be
// positive" otherwise.
double ReadBlank(detail::Field name, detail::Field what, std::string_view text, LengthUnit unit,
                 const Options& options) {
  const double blank = About(Input::Work, [&] { return detail::ReadWorkLength(name, text, options.separator, unit); });
  if (!(blank > 0)) throw WheelError(detail::MustBePositive(what), Input::Work);
  return blank;
}

// A blank judged against the wheel, once, for every part of an answer.
struct Judgement {
  double blank = 0;
  double judged = 0;  // the blank, or what it grows to
  std::vector<TrackingDiameter> around;
  TrackingDiameter nearest{};
  double difference = 0;  // judged less nearest
  double share = 0;
  bool within = false;
  Verdict verdict = Verdict::Precise;
};

// `growth` is the growth's text, where one is given.
Judgement Judge(double blank, detail::Field name, std::string_view text, std::optional<std::string_view> growth,
                const Setting& s, const Tolerance& tolerance) {
  Judgement j;
  j.blank = blank;
  j.judged = s.growth ? blank + *s.growth : blank;
  try {
    j.around = Around(NearestTrackingDiameters(j.judged, s.wheel));
  } catch (const CalcError&) {
    // Past the counts: the growth's doing where the blank alone is not.
    const bool blankFits = [&] {
      try {
        static_cast<void>(NearestTrackingDiameters(blank, s.wheel));
        return true;
      } catch (const CalcError&) {
        return false;
      }
    }();
    if (s.growth && growth && blankFits) {
      throw RequestError(Outcome::Fault, detail::Refusal(detail::kGrowth, *growth, detail::Refused::GrowsBeyondCounts),
                         Input::Growth);
    }
    throw RequestError(Outcome::Fault, detail::Refusal(name, text, detail::Refused::BeyondCounts), Input::Work);
  }
  // The nearer of the two; the one at or below on a tie.
  j.nearest = j.around.size() == 2 && (j.around[1].diameter - j.judged) < (j.judged - j.around[0].diameter)
                  ? j.around[1]
                  : j.around[0];
  j.difference = j.judged - j.nearest.diameter;
  j.share = s.wheel.ShareOfPitch(j.difference);
  j.within = tolerance.Within(j.share, j.difference);
  j.verdict = VerdictOf(j.share, j.within);
  return j;
}

// "0.495 lies 0.005 below 48 crests (0.500)", "0.495 grows to 0.500, on 48
// crests (0.500)".
std::string WhereItLies(const Judgement& j, const Setting& s, const std::string& blank, const std::string& judged,
                        const std::string& diameter) {
  const std::string apart = s.writing.Fixed(std::fabs(j.difference));
  const std::int32_t n = j.nearest.count;
  const std::initializer_list<Placeholder> values{
      {"blank", blank}, {"judged", judged}, {"apart", apart}, {"diameter", diameter}};
  if (s.growth) {
    if (detail::IsZeroText(apart)) {
      return SayCount("{blank} grows to {judged}, which lies on {n} crest ({diameter})",
                      "{blank} grows to {judged}, which lies on {n} crests ({diameter})", n, values);
    }
    if (j.difference < 0) {
      return SayCount("{blank} grows to {judged}, which lies {apart} below {n} crest ({diameter})",
                      "{blank} grows to {judged}, which lies {apart} below {n} crests ({diameter})", n, values);
    }
    return SayCount("{blank} grows to {judged}, which lies {apart} above {n} crest ({diameter})",
                    "{blank} grows to {judged}, which lies {apart} above {n} crests ({diameter})", n, values);
  }
  if (detail::IsZeroText(apart)) {
    return SayCount("{blank} lies on {n} crest ({diameter})", "{blank} lies on {n} crests ({diameter})", n, values);
  }
  if (j.difference < 0) {
    return SayCount("{blank} lies {apart} below {n} crest ({diameter})",
                    "{blank} lies {apart} below {n} crests ({diameter})", n, values);
  }
  return SayCount("{blank} lies {apart} above {n} crest ({diameter})",
                  "{blank} lies {apart} above {n} crests ({diameter})", n, values);
}

void FillRound(RoundTheWorkAnswer& round, const Setting& s, const Options& options) {
  const LengthUnit unit = WorkUnitOf(s.wheel.description());
  constexpr double kPercent = 100;
  const double pitch = kPercent / s.wheel.ShareOfPitch(1);
  round.pitch = s.writing.Fixed(pitch);
  round.step = s.writing.Fixed(s.wheel.TrackingDiameter(1));
  const std::string pitchText = WithUnit(round.pitch, unit);
  const std::string stepText = WithUnit(round.step, unit);
  if (unit != LengthUnit::Unnamed) {
    round.teethPerInch = s.writing.Fixed(unit == LengthUnit::Inch ? 1 / pitch : detail::PerInch(pitch));
    round.sentence = Say("round the work: a pitch of {pitch}, {tpi} TPI; a tracking diameter every {step}",
                         {{"pitch", pitchText}, {"tpi", round.teethPerInch}, {"step", stepText}});
  } else {
    round.sentence = Say("round the work: a pitch of {pitch}; a tracking diameter every {step}",
                         {{"pitch", pitchText}, {"step", stepText}});
  }
  round.sentence = detail::Shown(round.sentence, options.audience);
}

void FillCheck(CheckAnswer& check, const Judgement& j, const Setting& s, const Tolerance& tolerance,
               const Options& options) {
  const Writing& w = s.writing;
  for (const TrackingDiameter& t : j.around) {
    PlanRow row;
    FillRow(row, s, t.count, t.diameter);
    row.role = &t == &j.around.back() ? RowRole::Above : RowRole::AtOrBelow;
    row.difference = w.Signed(j.judged - t.diameter);
    if (t.count == j.nearest.count) check.nearest = row;
    check.around.push_back(std::move(row));
  }
  check.share = FloatToFixedStr(j.share, 1, w.separator);
  check.shareValue = j.share;
  check.verdict = j.verdict;
  check.withinTolerance = j.within;
  check.tolerance = tolerance.text;
  // The scale: from the tracking diameter below (or 0) to the one above.
  const double start = j.around.size() == 2 ? j.around[0].diameter : 0;
  const double span = j.around.back().diameter - start;
  const double spanShare = s.wheel.ShareOfPitch(span);
  check.blank = w.Fixed(j.blank);
  check.judged = w.Fixed(j.judged);
  const std::string where = WhereItLies(j, s, check.blank, check.judged, check.nearest.diameter);
  const std::string verdict = VerdictText(check.verdict);
  const std::initializer_list<Placeholder> summary{
      {"where", where}, {"share", check.share}, {"verdict", verdict}, {"tolerance", check.tolerance}};
  check.summary = detail::Shown(
      check.withinTolerance
          ? Say("{where}: {share} % of the pitch, {verdict}; the tolerance of {tolerance} is met", summary)
          : Say("{where}: {share} % of the pitch, {verdict}; the tolerance of {tolerance} is not met", summary),
      options.audience);
  const std::string from = j.around.size() == 2 ? CrestsAt(j.around[0].count, check.around[0].diameter) : w.Fixed(0);
  const std::string to = CrestsAt(j.around.back().count, check.around.back().diameter);
  const std::initializer_list<Placeholder> scale{
      {"from", from}, {"to", to}, {"tolerance", check.tolerance}, {"blank", check.blank}, {"judged", check.judged}};
  check.scale = detail::Shown(
      s.growth ? Say("a scale from {from} to {to}, with bands of 4 % and 8 % of the pitch round each tracking diameter "
                     "and the tolerance of {tolerance}, the blank {blank}, as it grows to {judged}, marked on it",
                     scale)
               : Say("a scale from {from} to {to}, with bands of 4 % and 8 % of the pitch round each tracking diameter "
                     "and the tolerance of {tolerance}, the blank {judged} marked on it",
                     scale),
      options.audience);
  check.marker =
      s.growth ? Say("{blank} \u2192 {judged}", {{"blank", check.blank}, {"judged", check.judged}}) : check.blank;
  check.blankAt = (j.judged - start) / span;
  check.preciseBand = kPreciseShare / spanShare;
  check.generalBand = kGeneralShare / spanShare;
  check.toleranceBand = tolerance.length ? *tolerance.length / span : tolerance.share / spanShare;
  check.shareMeaning = detail::Shown(detail::ShareMeaning(), options.audience);
}

// The standard wheels on the blank, best first, a handful.
void SuggestWheels(FitAnswer& fit, const Judgement& j, const Setting& s, const Tolerance& tolerance) {
  const WheelDescription& described = s.wheel.description();
  const std::vector<NamedWheel> standards = StandardWheels(WorkUnitOf(described), s.writing.separator);
  if (standards.empty()) {
    fit.notes.push_back(detail::NoUnitNoWheels());
    return;
  }
  std::vector<WheelDescription> descriptions;
  descriptions.reserve(standards.size());
  for (const NamedWheel& standard : standards) descriptions.push_back(standard.described);
  // Each wheel grows the blank by its own share of the pitch, where the
  // growth is one; else by the one length.
  const Growth growth{s.growth.value_or(0), s.growthShare};
  const std::vector<WheelOnBlank> ranked = RankOnBlank(j.blank, descriptions, &described, growth);
  const Writing& w = s.writing;
  for (std::size_t k = 0; k < ranked.size() && k < kWheelsOffered; ++k) {
    const WheelOnBlank& r = ranked[k];
    WheelSuggestion wheel;
    wheel.name = standards[r.index].name;
    wheel.crests = CountToStr(r.nearest.count);
    wheel.diameter = w.Fixed(r.nearest.diameter);
    if (s.growth) wheel.growth = w.Fixed(r.growth);
    const double difference = r.judged - r.nearest.diameter;
    wheel.difference = w.Signed(difference);
    wheel.share = FloatToFixedStr(r.share, 1, w.separator);
    wheel.verdict = VerdictOf(r.share, tolerance.Within(r.share, difference));
    const std::string verdict(VerdictText(wheel.verdict));
    const std::initializer_list<Placeholder> values{{"wheel", wheel.name},
                                                    {"diameter", wheel.diameter},
                                                    {"share", wheel.share},
                                                    {"verdict", verdict},
                                                    {"growth", wheel.growth}};
    wheel.sentence =
        s.growth ? SayCount("or use a {wheel} wheel: {n} crest at {diameter}, {share} % of the pitch, {verdict}, "
                            "with a growth of {growth}",
                            "or use a {wheel} wheel: {n} crests at {diameter}, {share} % of the pitch, {verdict}, "
                            "with a growth of {growth}",
                            r.nearest.count, values)
                 : SayCount("or use a {wheel} wheel: {n} crest at {diameter}, {share} % of the pitch, {verdict}",
                            "or use a {wheel} wheel: {n} crests at {diameter}, {share} % of the pitch, {verdict}",
                            r.nearest.count, values);
    fit.wheels.push_back(std::move(wheel));
  }
}

// What to change for one count: turn the blank down to it or, above, start
// from new stock (a turned blank only gets smaller), with a growth so that
// it grows to the tracking diameter; the first change a sentence of its
// own, the others "or ...".
std::string ChangeSentence(const FitRow& row, std::int32_t count, bool above, bool first, bool growth) {
  const bool grows = growth && !row.blank.empty();
  const std::string& turned = row.blank.empty() ? row.diameter : row.blank;
  const std::initializer_list<Placeholder> values{{"turned", turned}, {"diameter", row.diameter}};
  if (!above) {
    return grows ? SayCount("Turn the blank down to {turned} so that it grows to {diameter} ({n} crest)",
                            "Turn the blank down to {turned} so that it grows to {diameter} ({n} crests)", count,
                            values)
                 : SayCount("Turn the blank down to {turned} ({n} crest)", "Turn the blank down to {turned} ({n} crests)",
                            count, values);
  }
  if (first) {
    return grows ? SayCount("Start from {turned} stock so that it grows to {diameter} ({n} crest)",
                            "Start from {turned} stock so that it grows to {diameter} ({n} crests)", count, values)
                 : SayCount("Start from {turned} stock ({n} crest)", "Start from {turned} stock ({n} crests)", count,
                            values);
  }
  return grows ? SayCount("or start from {turned} stock so that it grows to {diameter} ({n} crest)",
                          "or start from {turned} stock so that it grows to {diameter} ({n} crests)", count,
                          values)
               : SayCount("or start from {turned} stock ({n} crest)", "or start from {turned} stock ({n} crests)", count,
                          values);
}

// What a tilt or another wheel diameter must make track on `count` crests:
// the blank as judged; with a growth that is a share s of the pitch round
// the work, the growth changes with the wheel (s x pi / k), so the blank B
// tracks where B x k + s x pi = N: as the wheel sees it, the blank B x N /
// (N - s x pi). None where the growth alone is N crests or more.
std::optional<double> Target(const Judgement& j, const Setting& s, std::int32_t count) {
  if (!s.growthShare) return j.judged;
  constexpr double kPercent = 100;
  const double rest = count - *s.growthShare / kPercent * std::numbers::pi;
  if (!(rest > 0)) return std::nullopt;
  return j.blank * count / rest;
}

// The one thing to do first, for a blank that does not track: turn it down
// to the count at or below it; with a tilted knurl (the shop has a holder
// that tilts), or where there is no blank to turn down to, the tilt that
// makes it track; else new stock.
std::string FirstAction(const FitAnswer& fit, const Judgement& j, const Setting& s) {
  const LengthUnit unit = WorkUnitOf(s.wheel.description());
  const FitRow* below = nullptr;
  for (const FitRow& row : fit.rows) {
    if (row.role == RowRole::AtOrBelow) below = &row;
  }
  const bool turnable = below != nullptr && (!s.growth || !below->blank.empty());
  const std::optional<double> target = below != nullptr ? Target(j, s, below->count) : std::nullopt;
  const std::optional<double> tilt = target ? s.wheel.AngleThatTracks(*target, below->count) : std::nullopt;
  if (tilt && (!turnable || s.wheel.description().tilt != 0)) {
    return Say("Tilt the knurl {angle}\u00B0", {{"angle", FloatToFixedStr(*tilt, 1, s.writing.separator)}});
  }
  if (turnable) {
    return Say("Turn the blank down to {diameter}",
               {{"diameter", WithUnit(s.growth ? below->blank : below->diameter, unit)}});
  }
  const FitRow& above = fit.rows.back();
  const std::string& stock = above.blank.empty() ? above.diameter : above.blank;
  return Say("Start from {diameter} stock", {{"diameter", WithUnit(stock, unit)}});
}

void FillFit(FitAnswer& fit, const Judgement& j, const Setting& s, const Tolerance& tolerance,
             const Options& options) {
  const Writing& w = s.writing;
  const bool madeToSize = s.wheel.form() == WheelForm::DiameterAndTeeth;
  const std::string teeth = FloatToFixedStr(s.wheel.description().teeth, 0, w.separator);
  fit.angleName = Say("tilt");
  fit.markingName = MarkingName(s.wheel.description());
  FillRow(fit.nearest, s, j.nearest.count, j.nearest.diameter);
  fit.nearest.difference = w.Signed(j.difference);
  fit.share = FloatToFixedStr(j.share, 1, w.separator);
  fit.verdict = j.verdict;
  if (j.within) {
    fit.tracks = true;
    fit.action = Say("Nothing to change");
    const std::string where = WhereItLies(j, s, w.Fixed(j.blank), w.Fixed(j.judged), fit.nearest.diameter);
    const std::string verdict = VerdictText(j.verdict);
    fit.already = detail::Shown(
        Say("{where}: {share} % of the pitch, {verdict}, within the tolerance of {tolerance}; nothing to change",
            {{"where", where}, {"share", fit.share}, {"verdict", verdict}, {"tolerance", tolerance.text}}),
        options.audience);
    return;
  }
  for (const TrackingDiameter& t : j.around) {
    PlanRow plan;
    FillRow(plan, s, t.count, t.diameter);
    const bool above = &t == &j.around.back();
    FitRow row{t.count, above ? RowRole::Above : RowRole::AtOrBelow, plan.crests, plan.diameter, plan.blank, {}, {},
               {}};
    const std::optional<double> target = Target(j, s, t.count);
    const std::optional<double> angle = target ? s.wheel.AngleThatTracks(*target, t.count) : std::nullopt;
    if (angle) row.angle = w.Fixed(*angle);
    try {
      if (target) row.marking = w.Fixed(s.wheel.MarkingThatTracks(*target, t.count));
    } catch (const CalcError&) {
      row.marking.clear();
    }
    row.sentences.push_back(ChangeSentence(row, t.count, above, fit.rows.empty(), s.growth.has_value()));
    if (angle) {
      // The holder's tilt, whatever the wheel: wheels are sold at 30°.
      row.sentences.push_back(SayCount("or set the knurl's axis at {angle}\u00B0 to the work's ({n} crest)",
                                       "or set the knurl's axis at {angle}\u00B0 to the work's ({n} crests)", t.count,
                                       {{"angle", FloatToFixedStr(*angle, 1, w.separator)}}));
    }
    if (madeToSize && !row.marking.empty()) {
      // A bump or cut knurl is ground or ordered to its diameter.
      row.sentences.push_back(SayCount("or grind or order a {diameter} wheel of {teeth} teeth ({n} crest)",
                                       "or grind or order a {diameter} wheel of {teeth} teeth ({n} crests)", t.count,
                                       {{"diameter", WithUnit(row.marking, WorkUnitOf(s.wheel.description()))},
                                        {"teeth", teeth}}));
    }
    fit.rows.push_back(std::move(row));
  }
  fit.action = FirstAction(fit, j, s);
  CheckGrowth(s, j.around.back(), j.around.front(), fit);
  SuggestWheels(fit, j, s, tolerance);
}

// The rows round a nominal diameter, each with `judged` (the work as a
// blank, or what it grows to) against it.
void FillNear(std::vector<PlanRow>& rows, Answer& answer, const Setting& s, double nominal, double judged,
              detail::Field name, std::string_view text, int each, const Tolerance& tolerance) {
  const NearestTracking nearest = ForField(name, text, [&] { return NearestTrackingDiameters(nominal, s.wheel); });
  each = std::max(each, 1);
  const std::int32_t below = nearest.below ? nearest.below->count : 0;
  const std::int32_t first = std::max(below - each + 1, 1);
  const std::int32_t last = nearest.above.count > kMaxCount - each + 1 ? kMaxCount : nearest.above.count + each - 1;
  const std::size_t start = rows.size();
  for (std::int32_t count = first;; ++count) {
    PlanRow row;
    FillRow(row, s, count, s.wheel.TrackingDiameter(count));
    row.role = count == below ? RowRole::AtOrBelow : count == nearest.above.count ? RowRole::Above : RowRole::Other;
    rows.push_back(std::move(row));
    if (count == last) break;
  }
  const auto tracking = [&](const PlanRow& row) {
    return TrackingDiameter{row.count, s.wheel.TrackingDiameter(row.count)};
  };
  CheckGrowth(s, tracking(rows.back()), tracking(rows[start]), answer);
  // The work read as a blank (with a growth, what it grows to) less each
  // row's tracking diameter: the sign of every difference the core writes.
  for (std::size_t k = start; k < rows.size(); ++k) {
    PlanRow& row = rows[k];
    const double difference = judged - s.wheel.TrackingDiameter(row.count);
    row.difference = s.writing.Signed(difference);
    const double share = s.wheel.ShareOfPitch(difference);
    row.share = FloatToFixedStr(share, 1, s.writing.separator);
    row.verdict = VerdictOf(share, tolerance.Within(share, difference));
  }
}

// A range's start or end.
double ReadEnd(detail::Field name, Input input, std::string_view text, LengthUnit unit, const Options& options) {
  return About(input, [&] { return detail::ReadWorkLength(name, text, options.separator, unit); });
}

// A range that goes below 0 or ends below its start is refused.
void CheckRange(double from, double to) {
  if (from < 0 || to < 0) {
    throw WheelError(detail::MustNotBeNegative(detail::kRangeDiameters), from < 0 ? Input::From : Input::To);
  }
  if (from > to) throw WheelError(detail::RangeEndsBelowStart(), Input::To);
}

// The counts of a range, after its growth is checked; refused at once when
// it reaches past the 32-bit counts.
TrackingCounts RangeCounts(double from, double to, const Setting& s, Answer& answer) {
  CheckRange(from, to);
  const TrackingCounts counts = TrackingCountsWithin(from, to, s.wheel);
  if (counts.countsBeyondRange) {
    // Known before the first row: said rather than billions of rows
    // printed and a failure at the end.
    throw RequestError(Outcome::Fault,
                       detail::RangeBeyondCounts(CountToStr(kMaxCount),
                                                 s.writing.Fixed(s.wheel.TrackingDiameter(kMaxCount))),
                       Input::To);
  }
  if (!counts.empty()) {
    CheckGrowth(s, {counts.last, s.wheel.TrackingDiameter(counts.last)},
                TrackingDiameter{counts.first, s.wheel.TrackingDiameter(counts.first)}, answer);
  }
  return counts;
}

void StreamRows(const TrackingCounts& counts, const Setting& s, RowSink& sink) {
  PlanRow row;
  for (std::int64_t n = counts.first; n <= counts.last; ++n) {
    const auto count = static_cast<std::int32_t>(n);
    FillRow(row, s, count, s.wheel.TrackingDiameter(count));
    if (!sink.Take(row)) break;
  }
}

// Collects rows, up to a limit.
class RowsKept final : public RowSink {
 public:
  explicit RowsKept(std::vector<PlanRow>& rows) : rows_(rows) {}
  bool Take(const PlanRow& row) override {
    rows_.push_back(row);
    return true;
  }

 private:
  std::vector<PlanRow>& rows_;
};

// Notes said once, in the order first said.
void AddNotes(Answer& to, std::vector<std::string>& from) {
  for (std::string& note : from) {
    if (std::find(to.notes.begin(), to.notes.end(), note) == to.notes.end()) to.notes.push_back(std::move(note));
  }
  from.clear();
}

// The blank of a check or a fit judged under its wheel and work, read in
// the order their faults are named: the blank, then the wheel and the work,
// then the tolerance.
template <typename Texts, typename Use>
void JudgeTheBlank(const Texts& texts, const Options& options, const Use& use) {
  const LengthUnit unit = detail::ReadUnit(texts.unit);
  const double blank = ReadBlank(detail::kBlank, detail::kBlankDiameter, texts.blank, LengthsUnit(texts), options);
  const Setting s = ReadSetting(texts, unit, options);
  const Tolerance tolerance = ReadTolerance(texts.tolerance, s, options);
  use(Judge(blank, detail::kBlank, texts.blank, texts.growth, s, tolerance), s, tolerance);
}

}  // namespace

RoundTheWorkAnswer RoundTheWork(const PlanTexts& texts, const Options& options) {
  return detail::Run<RoundTheWorkAnswer>(options, [&](RoundTheWorkAnswer& round) {
    FillRound(round, ReadSetting(texts, detail::ReadUnit(texts.unit), options), options);
  });
}

CheckAnswer CheckBlank(const CheckTexts& texts, const Options& options) {
  return detail::Run<CheckAnswer>(options, [&](CheckAnswer& check) {
    JudgeTheBlank(texts, options, [&](const Judgement& j, const Setting& s, const Tolerance& tolerance) {
      FillCheck(check, j, s, tolerance, options);
      CheckGrowth(s, j.around.back(), j.around.front(), check);
      SettingNotes(texts, s, check);
    });
  });
}

FitAnswer FitBlank(const FitTexts& texts, const Options& options) {
  return detail::Run<FitAnswer>(options, [&](FitAnswer& fit) {
    JudgeTheBlank(texts, options, [&](const Judgement& j, const Setting& s, const Tolerance& tolerance) {
      FillFit(fit, j, s, tolerance, options);
      SettingNotes(texts, s, fit);
    });
  });
}

PlannerAnswer Plan(const PlannerTexts& texts, const Options& options) {
  return detail::Run<PlannerAnswer>(options, [&](PlannerAnswer& plan) {
    const LengthUnit unit = detail::ReadUnit(texts.unit);
    // The work diameter is judged as a blank, and named as the asker calls it.
    const bool blankNamed = texts.workName == WorkName::Blank;
    const detail::Field name = blankNamed ? detail::kBlank : detail::kWorkDiameter;
    const LengthUnit lengths = LengthsUnit(texts);
    const double work =
        ReadBlank(name, blankNamed ? detail::kBlankDiameter : detail::kWorkDiameter, texts.work, lengths, options);
    std::optional<std::pair<double, double>> range;
    if (texts.from || texts.to) {
      range = {ReadEnd(detail::kFrom, Input::From, texts.from.value_or(""), lengths, options),
               ReadEnd(detail::kTo, Input::To, texts.to.value_or(""), lengths, options)};
    }
    const Setting s = ReadSetting(texts, unit, options);
    const Tolerance tolerance = ReadTolerance(texts.tolerance, s, options);
    NearTexts setup;
    static_cast<PlanTexts&>(setup) = static_cast<const PlanTexts&>(texts);
    setup.nominal = texts.work;
    plan.setup = DescribeSetup(setup, options);
    FillRound(plan.round, s, options);
    const Judgement j = Judge(work, name, texts.work, texts.growth, s, tolerance);
    FillCheck(plan.check, j, s, tolerance, options);
    FillFit(plan.fit, j, s, tolerance, options);
    plan.action = plan.fit.action;
    if (range) {
      const TrackingCounts counts = RangeCounts(range->first, range->second, s, plan);
      if (!counts.empty() && std::int64_t{counts.last} - counts.first >= kPlannerRows) {
        throw WheelError(detail::RangeTooLong(CountToStr(static_cast<std::int32_t>(kPlannerRows))));
      }
      RowsKept kept(plan.rows);
      if (!counts.empty()) StreamRows(counts, s, kept);
    } else {
      // Round the blank as judged, so that the rows' verdicts are the check's.
      FillNear(plan.rows, plan, s, j.judged, j.judged, name, texts.work, texts.each, tolerance);
    }
    CheckGrowth(s, j.around.back(), j.around.front(), plan.check);
    AddNotes(plan, plan.check.notes);
    AddNotes(plan, plan.fit.notes);
    SettingNotes(texts, s, plan);
    plan.shareMeaning = detail::Shown(detail::ShareMeaning(), options.audience);
  });
}

namespace {

// The trade's systems of standard markings.
enum class Standard : std::uint8_t { MetricPitch, DiametralPitch, TeethPerInch };

Standard StandardOf(const StandardSystem* system) {
  if (system == &kMetricPitchStandards) return Standard::MetricPitch;
  return system == &kDiametralPitchStandards ? Standard::DiametralPitch : Standard::TeethPerInch;
}

// "metric pitch", "diametral pitch", "teeth per inch".
std::string SystemName(Standard standard) {
  switch (standard) {
    case Standard::MetricPitch: return Say("metric pitch");
    case Standard::DiametralPitch: return Say("diametral pitch");
    case Standard::TeethPerInch: break;
  }
  return Say("teeth per inch");
}

// The identification's line of the nearest standard of a system, at 30
// degrees where the reading is.
std::string NearestTerm(Standard standard, bool angled) {
  switch (standard) {
    case Standard::MetricPitch: return angled ? Say("nearest metric pitch at 30\u00B0") : Say("nearest metric pitch");
    case Standard::DiametralPitch: return Say("nearest diametral pitch");
    case Standard::TeethPerInch: break;
  }
  return angled ? Say("nearest teeth per inch at 30\u00B0") : Say("nearest teeth per inch");
}

// A standard an unmarked wheel matches: "0.8 mm pitch, -0.6 %", "96 DP,
// 0.0 %", "30 TPI, +1.9 %"; read at 30 degrees, "0.8 mm pitch at 30°, -0.5 %".
std::string MatchText(Standard standard, std::string_view value, std::string_view off, bool angled) {
  const std::initializer_list<Placeholder> values{{"value", value}, {"off", off}};
  switch (standard) {
    case Standard::MetricPitch:
      return angled ? Say("{value} mm pitch at 30\u00B0, {off} %", values) : Say("{value} mm pitch, {off} %", values);
    case Standard::DiametralPitch: return Say("{value} DP, {off} %", values);
    case Standard::TeethPerInch: break;
  }
  return angled ? Say("{value} TPI at 30\u00B0, {off} %", values) : Say("{value} TPI, {off} %", values);
}

// How an unmarked wheel's teeth lie, as the command line names its pattern.
TeethLie ReadTeethLie(std::string_view text) {
  const std::string_view trimmed = detail::Trimmed(text);
  if (trimmed == "straight") return TeethLie::Straight;
  if (trimmed == "diagonal" || trimmed == "diamond") return TeethLie::AtPatternAngle;
  throw RequestError(Outcome::Misused, detail::NotAPattern(text), Input::Lie);
}

// The unmarked wheel's numbers; what no wheel has is the measured
// diameter's or the counted teeth's, and so is a pitch, TPI or DP past the
// double range: the teeth's where one tooth on that diameter would do.
WheelIdentity IdentifyMeasured(const IdentifyTexts& texts, double diameter, double teeth, LengthUnit unit) {
  const auto identified = [&](double count) -> std::optional<WheelIdentity> {
    try {
      return Identify(Wheel::DiameterAndTeeth(diameter, count), unit);
    } catch (const CalcError&) {
      return std::nullopt;
    }
  };
  std::optional<WheelIdentity> wheel;
  try {
    wheel = identified(teeth);
  } catch (const WheelError& error) {
    throw WheelError(error.what(), error.about() == Input::Teeth ? Input::Counted : Input::Measured);
  }
  if (wheel) return *wheel;
  if (identified(1)) {
    throw RequestError(Outcome::Fault,
                       detail::Refusal(detail::kTeeth, texts.teeth, detail::Refused::TooManyTeethToIdentify),
                       Input::Counted);
  }
  const detail::Refused why = diameter < 1 ? detail::Refused::TooSmallToIdentify : detail::Refused::TooLargeToIdentify;
  throw RequestError(Outcome::Fault, detail::Refusal(detail::kWheelDiameter, texts.diameter, why), Input::Measured);
}

}  // namespace

IdentifyAnswer IdentifyWheel(const IdentifyTexts& texts, const Options& options) {
  return detail::Run<IdentifyAnswer>(options, [&](IdentifyAnswer& identity) {
    const LengthUnit unit = detail::ReadUnit(texts.unit) == LengthUnit::Inch ? LengthUnit::Inch : LengthUnit::Millimetre;
    const double diameter = About(Input::Measured, [&] {
      return detail::ReadWorkLength(detail::kWheelDiameter, texts.diameter, options.separator, unit);
    });
    const double teeth = About(Input::Counted, [&] { return ReadTeeth(texts.teeth, options.separator); });
    constexpr int kIdentifyDecimals = 4;
    const Writing w = WritingOf(options, kIdentifyDecimals);
    const WheelIdentity rim = IdentifyMeasured(texts, diameter, teeth, unit);
    const TeethLie lie = texts.pattern ? ReadTeethLie(*texts.pattern) : texts.lie;
    const bool both = lie == TeethLie::Unsaid;
    std::vector<std::pair<WheelIdentity, bool>> readings;
    if (lie != TeethLie::AtPatternAngle) readings.emplace_back(rim, false);
    if (lie != TeethLie::Straight) readings.emplace_back(AtPatternAngle(rim), true);
    for (const auto& [wheel, angled] : readings) {
      IdentifyReading reading;
      reading.atPatternAngle = angled;
      reading.pitchMillimetres = w.Fixed(wheel.pitchMillimetres);
      reading.pitchInches = w.Fixed(wheel.pitchInches);
      reading.teethPerInch = w.Fixed(wheel.teethPerInch);
      reading.diametralPitch = w.Fixed(wheel.diametralPitch);
      // Read both ways, the DP is the straight reading's: the same wheel's.
      const bool dpLines = !(angled && both);
      std::vector<IdentifyLine> nearestLines;
      for (const StandardOff& off : wheel.nearest) {
        const Standard standard = StandardOf(off.system);
        const std::string value = FloatToFixedStr(off.standard, off.system->decimals, w.separator);
        StandardMatch match;
        match.system = SystemName(standard);
        match.standard = standard == Standard::MetricPitch ? WithUnit(value, LengthUnit::Millimetre) : value;
        match.off = detail::Signed(off.percent, 1, w.separator);
        match.within = std::fabs(off.percent) <= kMatchPercent;
        if (dpLines || standard != Standard::DiametralPitch) {
          nearestLines.push_back({NearestTerm(standard, angled), {match.standard, PerCent(match.off)}});
        }
        reading.nearest.push_back(std::move(match));
      }
      for (const StandardOff& off : StandardsWithin(wheel, diameter, unit, dpLines)) {
        reading.matches.push_back(MatchText(StandardOf(off.system),
                                            FloatToFixedStr(off.standard, off.system->decimals, w.separator),
                                            detail::Signed(off.percent, 1, w.separator), angled));
      }
      identity.lines.push_back({angled ? Say("circular pitch at 30\u00B0") : Say("circular pitch"),
                                {WithUnit(reading.pitchMillimetres, LengthUnit::Millimetre),
                                 WithUnit(reading.pitchInches, LengthUnit::Inch)}});
      identity.lines.push_back(
          {angled ? Say("teeth per inch at 30\u00B0") : Say("teeth per inch"), {reading.teethPerInch}});
      if (dpLines) identity.lines.push_back({Say("diametral pitch"), {reading.diametralPitch}});
      for (IdentifyLine& line : nearestLines) identity.lines.push_back(std::move(line));
      identity.matches.insert(identity.matches.end(), reading.matches.begin(), reading.matches.end());
      identity.readings.push_back(std::move(reading));
    }
    identity.match = identity.matches.empty() ? Say("none within 2 %") : identity.matches.front();
    const std::string matchesTerm = Say("matches");
    if (identity.matches.empty()) identity.lines.push_back({matchesTerm, {identity.match}});
    for (const std::string& match : identity.matches) identity.lines.push_back({matchesTerm, {match}});
    if (auto note = WheelSizeNote(diameter, unit, std::string(detail::Trimmed(texts.diameter)))) {
      identity.notes.push_back(std::move(*note));
    }
  });
}

std::string CrestsText(std::int32_t count) { return detail::Crests(count); }


ConvertAnswer ConvertLength(const ConvertTexts& texts, const Options& options) {
  return detail::Run<ConvertAnswer>(options, [&](ConvertAnswer& converted) {
    const LengthUnit from = detail::ReadUnit(texts.from);
    const LengthUnit to = detail::ReadUnit(texts.to);
    const std::string_view text = detail::Trimmed(texts.text);
    if (from == to || from == LengthUnit::Unnamed || to == LengthUnit::Unnamed || text.empty() ||
        text.ends_with('%')) {
      converted.text = texts.text;
      return;
    }
    const detail::Length read =
        detail::ReadLength(detail::kWorkDiameter, text, options.separator, detail::UnitSuffix::Allowed);
    // A length with its own unit means the same in either unit of the work.
    if (read.unit != LengthUnit::Unnamed) {
      converted.text = texts.text;
      return;
    }
    const double length = read.value;
    constexpr int kInchDecimals = 4;
    const detail::ExtendedScope scope;
    const detail::Extended exact =
        to == LengthUnit::Millimetre ? detail::TimesMillimetresPerInch(length) : detail::OverMillimetresPerInch(length);
    // Past the double range in the other unit: the length is out of range.
    const double carried = detail::ToDouble(exact);
    if (std::isinf(carried)) {
      throw RequestError(Outcome::Fault, detail::Refusal(detail::kWorkDiameter, text, detail::Refused::OutOfRange));
    }
    converted.text = WritingOf(options, to == LengthUnit::Inch ? kInchDecimals : detail::kDefaultDecimals).Fixed(carried);
  });
}

ConvertAnswer ConvertMarking(const MarkingTexts& texts, const Options& options) {
  return detail::Run<ConvertAnswer>(options, [&](ConvertAnswer& converted) {
    if (texts.to == texts.wheel.form) {
      converted.text = texts.wheel.value;
      return;
    }
    if (texts.to == WheelForm::DiameterAndTeeth) throw WheelError(detail::NoDiameterFromPitch());
    const LengthUnit unit = detail::ReadUnit(texts.unit);
    if (unit == LengthUnit::Unnamed) throw WheelError(detail::MarkingNeedsUnit(), Input::Unit);
    // The same wheel has the same step between tracking diameters in every
    // marking; each marking's step is inversely proportional to its number
    // (teeth per inch, DP) or proportional to it (a pitch), so the marking
    // that gives the wheel's step is the ratio of its step to that of the
    // marking 1. The tilt is the holder's, the same in every marking.
    WheelDescription wheel = ReadWheel(texts, unit, options).description();
    wheel.tilt = 0;
    WheelDescription one;
    one.form = texts.to;
    one.value = 1;
    one.helix = ReadHelix({.form = texts.to, .helix = texts.wheel.helix, .pattern = texts.wheel.pattern}, options);
    one.workUnit = unit;
    one.pitchUnit = LengthUnit::Millimetre;  // pitches are marked in millimetres
    const double step = Wheel::Make(wheel).TrackingDiameter(1);
    const double stepOfOne = Wheel::Make(one).TrackingDiameter(1);
    const double marking = texts.to == WheelForm::CircularPitch ? step / stepOfOne : stepOfOne / step;
    constexpr int kMarkingDecimals = 4;
    std::string text = FloatToFixedStr(marking, kMarkingDecimals, options.separator);
    // "31.75", not "31.7500"; "96", not "96.0000".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with(options.separator)) text.erase(text.size() - options.separator.size());
    if (unit != LengthUnit::Millimetre && texts.to == WheelForm::CircularPitch) {
      text = WithUnit(text, LengthUnit::Millimetre);
    }
    converted.text = std::move(text);
  });
}

PlanAnswer PlanNear(const NearTexts& texts, const Options& options) {
  return detail::Run<PlanAnswer>(options, [&](PlanAnswer& answer) {
    const LengthUnit unit = detail::ReadUnit(texts.unit);
    const double nominal =
        ReadNotNegative(detail::kWorkDiameter, detail::kWorkDiameter, texts.nominal, LengthsUnit(texts), options);
    const Setting s = ReadSetting(texts, unit, options);
    const double judged = s.growth ? nominal + *s.growth : nominal;
    FillNear(answer.rows, answer, s, nominal, judged, detail::kWorkDiameter, texts.nominal, texts.each,
             ReadTolerance({}, s, options));
    SettingNotes(texts, s, answer);
  });
}

Answer PlanTable(const TableTexts& texts, const Options& options, RowSink& sink) {
  return detail::Run<Answer>(options, [&](Answer& answer) {
    const LengthUnit unit = detail::ReadUnit(texts.unit);
    const double from = ReadEnd(detail::kFrom, Input::From, texts.from, LengthsUnit(texts), options);
    const double to = ReadEnd(detail::kTo, Input::To, texts.to, LengthsUnit(texts), options);
    CheckRange(from, to);
    const Setting s = ReadSetting(texts, unit, options);
    const TrackingCounts counts = RangeCounts(from, to, s, answer);
    SettingNotes(texts, s, answer);
    if (!counts.empty()) StreamRows(counts, s, sink);
  });
}

namespace detail {

std::string Writing::Fixed(double value) const { return FloatToFixedStr(value, decimals, separator); }
std::string Writing::Signed(double value) const { return detail::Signed(value, decimals, separator); }

void ReadWorkAndBlank(std::optional<std::string_view> unit, std::string_view blank, const Options& options,
                      double& blankValue) {
  static_cast<void>(ReadUnit(unit));
  blankValue = ReadBlank(kBlank, kBlankDiameter, blank, ReadUnit(unit), options);
}

Setting ReadCheckSetting(const PlanTexts& texts, const Options& options) {
  return ReadSetting(texts, ReadUnit(texts.unit), options);
}

BlankOnWheel JudgeBlank(double blank, std::string_view blankText, std::optional<std::string_view> growth,
                        const Setting& s, std::optional<std::string_view> tolerance, const Options& options) {
  const Tolerance read = About(Input::Tolerance, [&] { return ReadToleranceValue(tolerance, s, options); });
  const Judgement j = Judge(blank, kBlank, blankText, growth, s, read);
  // What the check's growth would refuse, refused here too. (Its scale
  // spans one step of tracking diameters, about 100/pi % of the pitch: a
  // share that never overflows.)
  Answer notes;
  CheckGrowth(s, j.around.back(), j.around.front(), notes);
  return {j.nearest.count, j.nearest.diameter, j.nearest.count == j.around.back().count, j.judged, j.share, j.verdict};
}

void WriteJudged(const BlankOnWheel& judged, const Setting& s, PlanRow& nearest, std::string& share) {
  FillRow(nearest, s, judged.count, judged.diameter);
  nearest.role = judged.above ? RowRole::Above : RowRole::AtOrBelow;
  nearest.difference = s.writing.Signed(judged.judged - judged.diameter);
  share = FloatToFixedStr(judged.share, 1, s.writing.separator);
}

}  // namespace detail
}  // namespace orbisk
