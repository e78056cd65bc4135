#include "orbisk/planning.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "fields.h"
#include "orbisk/numtext.h"
#include "orbisk/recalc.h"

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

// Everything a planning request reads besides its diameters.
struct Setting {
  Wheel wheel;
  int decimals = 3;
  std::optional<double> growth;
  std::string_view separator;
};

constexpr std::string_view kAngle = "an angle in degrees";

Wheel ReadWheel(const PlanTexts& texts, LengthUnit workUnit) {
  const WheelTexts& in = texts.wheel;
  const std::string_view separator = texts.separator;
  WheelDescription described;
  described.form = in.form;
  described.workUnit = workUnit;
  switch (in.form) {
    case WheelForm::DiameterAndTeeth:
      described.value = detail::ReadLength("wheel diameter", in.value, separator).value;
      described.teeth = detail::ReadCount("teeth", in.teeth, separator);
      break;
    case WheelForm::CircularPitch: {
      const detail::Length pitch = detail::ReadLength("pitch", in.value, separator, detail::UnitSuffix::Allowed);
      described.value = pitch.value;
      described.pitchUnit = pitch.unit;
      // A pitch with a unit and work in none: the work is in the pitch's.
      if (described.workUnit == LengthUnit::Unnamed) described.workUnit = pitch.unit;
      break;
    }
    case WheelForm::TeethPerInch: described.value = detail::ReadCount("teeth per inch", in.value, separator); break;
    case WheelForm::DiametralPitch: described.value = detail::ReadCount("diametral pitch", in.value, separator); break;
  }
  const bool patterned = in.pattern == Pattern::Diagonal || in.pattern == Pattern::Diamond;
  if (in.helix && patterned && HelixCounts(in.form)) {
    described.helix = detail::ReadCount("pattern angle", *in.helix, separator, kAngle);
  } else if (in.helix && in.pattern == Pattern::Unnamed) {
    if (!HelixCounts(in.form)) {
      throw RequestError(Outcome::Misused,
                         HelixNote(in.form) + "; a knurl whose axis is set at an angle takes " +
                             (texts.audience == Audience::CommandLine ? "--tilt" : "a tilt"));
    }
    described.helix = detail::ReadCount("helix angle", *in.helix, separator, kAngle);
  }
  if (in.tilt) described.tilt = detail::ReadCount("tilt", *in.tilt, separator, kAngle);
  if (described.helix != 0 && described.tilt != 0) {
    throw RequestError(Outcome::Misused, "give the helix of the teeth or the tilt of the knurl's axis, not both");
  }
  return Wheel::Make(described);
}

Setting ReadSetting(const PlanTexts& texts, LengthUnit workUnit) {
  Setting setting{ReadWheel(texts, workUnit), 3, std::nullopt, {}};
  setting.separator = texts.separator.empty() ? std::string_view(".") : texts.separator;
  setting.decimals = detail::ReadDecimals(texts.decimals);
  if (texts.growth) {
    setting.growth = detail::ReadLength("growth", *texts.growth, texts.separator).value;
    if (*setting.growth < 0) throw WheelError("the growth must not be negative");
  }
  return setting;
}

std::string Crests(std::int32_t count) { return CountToStr(count) + (count == 1 ? " crest" : " crests"); }

// A difference with its sign, where its digits are not all zero.
std::string Signed(double value, int decimals, std::string_view separator) {
  std::string text = FloatToFixedStr(value, decimals, separator);
  const bool zero = text.find_first_of("123456789") == std::string::npos;
  if (!zero && text.front() != '-') text.insert(text.begin(), '+');
  return text;
}

// A growth that leaves no row of the answer a blank is refused; one that
// leaves the smaller rows none is noted.
void CheckGrowth(const Setting& s, const TrackingDiameter& largest, std::optional<TrackingDiameter> smallest,
                 PlanAnswer& answer) {
  if (!s.growth) return;
  if (!(*s.growth < largest.diameter)) {
    throw WheelError("the growth must be below the tracking diameter: " +
                     FloatToFixedStr(largest.diameter, s.decimals, s.separator) + " for " + Crests(largest.count));
  }
  if (!smallest || *s.growth < smallest->diameter) return;
  // The largest count whose tracking diameter is at or below the growth.
  const TrackingCounts under = TrackingCountsWithin(0, *s.growth, s.wheel);
  const TrackingDiameter last{under.last, s.wheel.TrackingDiameter(under.last)};
  answer.notes.push_back("the growth is not below the tracking diameter up to " + Crests(last.count) + " (" +
                         FloatToFixedStr(last.diameter, s.decimals, s.separator) + "), so no blank is given there");
}

void FillRow(PlanRow& row, const Setting& s, std::int32_t count, double diameter) {
  row.count = count;
  row.crests = CountToStr(count);
  row.diameter = FloatToFixedStr(diameter, s.decimals, s.separator);
  row.blank.clear();
  if (s.growth && *s.growth < diameter) row.blank = FloatToFixedStr(diameter - *s.growth, s.decimals, s.separator);
}

// Runs a request, turning what it throws into the answer's outcome.
template <class Request>
PlanAnswer Answer(Request request) {
  PlanAnswer answer;
  const auto unanswered = [&](Outcome outcome, std::string message) {
    answer = PlanAnswer();
    answer.outcome = outcome;
    answer.message = std::move(message);
  };
  try {
    request(answer);
  } catch (const RequestError& error) {
    unanswered(error.outcome(), error.what());
  } catch (const WheelError& error) {
    unanswered(Outcome::Refused, error.what());
  } catch (const CalcError& error) {
    unanswered(Outcome::Fault, ErrorText(error.what()));
  }
  return answer;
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
  std::string_view number = text;
  while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
  if (!number.ends_with('%')) return std::nullopt;
  number.remove_suffix(1);
  return detail::ReadPlain("tolerance", number, separator);
}


const char* UnitName(LengthUnit unit) {
  switch (unit) {
    case LengthUnit::Inch: return ", in";
    case LengthUnit::Millimetre: return ", mm";
    case LengthUnit::Unnamed: break;
  }
  return "";
}

// "0.620 diameter", "0.812 mm pitch", "94.949 DP", "30.2 TPI".
std::string MarkingInWords(const WheelDescription& described, const std::string& marking) {
  switch (described.form) {
    case WheelForm::DiameterAndTeeth: return marking + " diameter";
    case WheelForm::DiametralPitch: return marking + " DP";
    case WheelForm::TeethPerInch: return marking + " TPI";
    case WheelForm::CircularPitch: break;
  }
  const LengthUnit unit = described.pitchUnit == LengthUnit::Unnamed ? described.workUnit : described.pitchUnit;
  return marking + (unit == LengthUnit::Inch ? " in" : unit == LengthUnit::Millimetre ? " mm" : "") + " pitch";
}

}  // namespace

std::string DescribeSetup(const PlanTexts& texts, std::string_view nominal) {
  const WheelTexts& in = texts.wheel;
  const auto trimmed = [](std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
  };
  const std::string unit = texts.unit ? " " + trimmed(*texts.unit) : "";
  std::string words;
  switch (in.form) {
    case WheelForm::DiameterAndTeeth:
      words = trimmed(in.value) + unit + " wheel, " + trimmed(in.teeth) + " teeth";
      break;
    case WheelForm::CircularPitch: {
      std::string value = trimmed(in.value);
      for (const std::string_view suffix : {"mm", "in"}) {
        if (value.size() > 2 && value.ends_with(suffix)) {
          value = trimmed(value.substr(0, value.size() - 2)) + " " + std::string(suffix);
          break;
        }
      }
      if (value == trimmed(in.value)) value += unit;
      words = value + " pitch";
      break;
    }
    case WheelForm::TeethPerInch: words = trimmed(in.value) + " TPI"; break;
    case WheelForm::DiametralPitch: words = trimmed(in.value) + " DP"; break;
  }
  const std::string angle = in.helix ? trimmed(*in.helix) + "\u00B0" : "";
  switch (in.pattern) {
    case Pattern::Diagonal: words += ", diagonal " + angle; break;
    case Pattern::Diamond: words += ", diamond " + angle; break;
    case Pattern::Straight: words += ", straight"; break;
    case Pattern::Unnamed: {
      const bool helix = in.helix && ReadNumber(*in.helix, texts.separator.empty() ? "." : texts.separator) != 0.0;
      words += helix ? ", helix " + angle : ", straight";
      break;
    }
  }
  if (in.tilt && ReadNumber(*in.tilt, texts.separator.empty() ? "." : texts.separator).value_or(1) != 0) {
    words += ", tilted " + trimmed(*in.tilt) + "\u00B0";
  }
  return words + ", on " + trimmed(nominal) + unit;
}

RoundTheWorkAnswer RoundTheWork(const PlanTexts& texts) {
  RoundTheWorkAnswer round;
  const PlanAnswer outcome = Answer([&](PlanAnswer&) {
    const Setting s = ReadSetting(texts, detail::ReadUnit(texts.unit));
    const WheelDescription& described = s.wheel.description();
    // The work's unit: a pitch's own where the work's is unnamed; a TPI or
    // DP is per inch, so unconverted it is on inch work.
    LengthUnit unit = described.workUnit;
    const bool perInch = described.form == WheelForm::TeethPerInch || described.form == WheelForm::DiametralPitch;
    if (unit == LengthUnit::Unnamed && perInch) unit = LengthUnit::Inch;
    constexpr double kPercent = 100;
    constexpr double kMillimetresPerInch = 25.4;
    const double pitch = kPercent / s.wheel.ShareOfPitch(1);
    const double step = s.wheel.TrackingDiameter(1);
    round.pitch = FloatToFixedStr(pitch, s.decimals, s.separator);
    round.step = FloatToFixedStr(step, s.decimals, s.separator);
    const std::string unitName = unit == LengthUnit::Inch ? " in" : unit == LengthUnit::Millimetre ? " mm" : "";
    round.sentence = "round the work: a pitch of " + round.pitch + unitName;
    if (unit != LengthUnit::Unnamed) {
      const double tpi = (unit == LengthUnit::Inch ? 1 : kMillimetresPerInch) / pitch;
      round.teethPerInch = FloatToFixedStr(tpi, s.decimals, s.separator);
      round.sentence += ", " + round.teethPerInch + " TPI";
    }
    round.sentence += "; a tracking diameter every " + round.step + unitName;
  });
  if (outcome.outcome != Outcome::Answered) {
    round = RoundTheWorkAnswer();
    round.outcome = outcome.outcome;
    round.message = outcome.message;
  }
  return round;
}

std::vector<std::string> StandardMarkings(WheelForm form, std::string_view separator) {
  std::vector<std::string_view> values;
  switch (form) {
    case WheelForm::CircularPitch: values = {"0.5", "0.6", "0.8", "1.0", "1.2", "1.6"}; break;
    case WheelForm::DiametralPitch: values = {"64", "96", "128", "160"}; break;
    case WheelForm::TeethPerInch: values = {"14", "16", "20", "21", "25", "30", "33", "35", "40", "47", "50"}; break;
    case WheelForm::DiameterAndTeeth: break;
  }
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (const std::string_view value : values) texts.push_back(WithSeparator(value, separator));
  return texts;
}

std::string_view VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::Precise: return "precise";
    case Verdict::General: return "general";
    case Verdict::DoubleTracking: break;
  }
  return "double tracking likely";
}

CheckAnswer CheckBlank(const PlanTexts& texts, std::string_view blankText,
                       std::optional<std::string_view> toleranceText) {
  CheckAnswer check;
  const PlanAnswer outcome = Answer([&](PlanAnswer&) {
    const LengthUnit unit = detail::ReadUnit(texts.unit);
    const double blank = detail::ReadLength("blank", blankText, texts.separator).value;
    if (blank < 0) throw WheelError("the blank diameter must not be negative");
    const Setting s = ReadSetting(texts, unit);
    // The tolerance: a share of the pitch, or a length.
    std::optional<double> toleranceShare = kGeneralShare;
    std::optional<double> toleranceLength;
    if (toleranceText) {
      toleranceShare = ReadShare(*toleranceText, texts.separator);
      if (!toleranceShare) toleranceLength = detail::ReadLength("tolerance", *toleranceText, texts.separator).value;
      if (toleranceShare.value_or(0) < 0 || toleranceLength.value_or(0) < 0) {
        throw WheelError("the tolerance must not be negative");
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
      row.difference = Signed(blank - t.diameter, s.decimals, s.separator);
      if (t.count == nearest.count) check.nearest = row;
      check.around.push_back(std::move(row));
    }
    check.share = FloatToFixedStr(share, 1, s.separator);
    check.shareValue = share;
    check.verdict = VerdictOf(share);
    check.withinTolerance = toleranceShare ? share <= *toleranceShare : std::fabs(difference) <= *toleranceLength;
    check.tolerance = toleranceShare ? FloatToFixedStr(*toleranceShare, 1, s.separator) + " %"
                                     : FloatToFixedStr(*toleranceLength, s.decimals, s.separator);
    // The scale: from the tracking diameter below (or 0) to the one above.
    const double start = around.size() == 2 ? around[0].diameter : 0;
    const double span = around.back().diameter - start;
    const double spanShare = s.wheel.ShareOfPitch(span);
    check.blank = FloatToFixedStr(blank, s.decimals, s.separator);
    const std::string apart = FloatToFixedStr(std::fabs(difference), s.decimals, s.separator);
    const bool zero = apart.find_first_of("123456789") == std::string::npos;
    const std::string tracking = Crests(nearest.count) + " (" + check.nearest.diameter + ")";
    const std::string where = zero             ? " lies on "
                              : difference < 0 ? " lies " + apart + " below "
                                               : " lies " + apart + " above ";
    check.summary = check.blank + where + tracking + ": " + check.share + " % of the pitch, " + std::string(VerdictText(check.verdict)) +
                    "; the tolerance of " + check.tolerance + (check.withinTolerance ? " is met" : " is not met");
    check.scale = "a scale from " +
                  (around.size() == 2 ? Crests(around[0].count) + " (" + check.around[0].diameter + ")"
                                      : FloatToFixedStr(0, s.decimals, s.separator)) +
                  " to " + Crests(around.back().count) + " (" + check.around.back().diameter +
                  "), with bands of 4 % and 8 % of the pitch round each tracking diameter and the tolerance of " +
                  check.tolerance + ", the blank " + check.blank + " marked on it";
    check.blankAt = (blank - start) / span;
    check.preciseBand = kPreciseShare / spanShare;
    check.generalBand = kGeneralShare / spanShare;
    check.toleranceBand = toleranceShare ? *toleranceShare / spanShare : *toleranceLength / span;
  });
  if (outcome.outcome != Outcome::Answered) {
    check = CheckAnswer();
    check.outcome = outcome.outcome;
    check.message = outcome.message;
  }
  return check;
}

FitAnswer FitBlank(const PlanTexts& texts, std::string_view blankText) {
  FitAnswer fit;
  const PlanAnswer outcome = Answer([&](PlanAnswer& notes) {
    const LengthUnit unit = detail::ReadUnit(texts.unit);
    const double blank = detail::ReadLength("blank", blankText, texts.separator).value;
    if (!(blank > 0)) throw WheelError("the blank diameter must be positive");
    const Setting s = ReadSetting(texts, unit);
    const std::vector<TrackingDiameter> around = Around(NearestTrackingDiameters(blank, s.wheel));
    const bool helixCounts = HelixCounts(s.wheel.form());
    for (const TrackingDiameter& t : around) {
      PlanRow plan;
      FillRow(plan, s, t.count, t.diameter);
      FitRow row{t.count, &t == &around.back() ? RowRole::Above : RowRole::AtOrBelow, plan.crests, plan.diameter,
                 plan.blank, {}, {}, {}};
      const std::optional<double> angle = s.wheel.AngleThatTracks(blank, t.count);
      if (angle) row.angle = FloatToFixedStr(*angle, s.decimals, s.separator);
      const double marking = s.wheel.MarkingThatTracks(blank, t.count);
      row.marking = FloatToFixedStr(marking, s.decimals, s.separator);
      const std::string crests = " (" + Crests(t.count) + ")";
      row.sentences.push_back(s.growth && !row.blank.empty()
                                  ? "Turn the blank to " + row.blank + " so that it grows to " + row.diameter + crests
                                  : "Turn the blank to " + row.diameter + crests);
      if (angle) {
        const std::string degrees = FloatToFixedStr(*angle, 1, s.separator) + "\u00B0";
        std::string sentence = helixCounts ? "or use a wheel whose teeth lie at " : "or set the knurl's axis at ";
        sentence += degrees;
        sentence += helixCounts ? " to the work's axis" : " to the work's";
        sentence += crests;
        row.sentences.push_back(std::move(sentence));
      }
      row.sentences.push_back("or use a wheel of " + MarkingInWords(s.wheel.description(), row.marking) + crests);
      fit.rows.push_back(std::move(row));
    }
    CheckGrowth(s, around.back(), around.front(), notes);
    fit.notes = notes.notes;
    const WheelDescription& described = s.wheel.description();
    fit.angleName = helixCounts ? "helix" : "tilt";
    switch (described.form) {
      case WheelForm::DiameterAndTeeth: fit.markingName = std::string("wheel diameter") + UnitName(described.workUnit); break;
      case WheelForm::CircularPitch:
        fit.markingName = std::string("circular pitch") +
                          UnitName(described.pitchUnit == LengthUnit::Unnamed ? described.workUnit : described.pitchUnit);
        break;
      case WheelForm::TeethPerInch: fit.markingName = "teeth per inch"; break;
      case WheelForm::DiametralPitch: fit.markingName = "diametral pitch"; break;
    }
  });
  if (outcome.outcome != Outcome::Answered) {
    fit = FitAnswer();
    fit.outcome = outcome.outcome;
    fit.message = outcome.message;
  }
  return fit;
}

IdentifyAnswer IdentifyWheel(std::string_view diameterText, std::string_view teethText,
                             std::optional<std::string_view> unitText, std::optional<std::string_view> decimalsText,
                             std::string_view separator) {
  IdentifyAnswer identity;
  const PlanAnswer outcome = Answer([&](PlanAnswer&) {
    const LengthUnit unit = detail::ReadUnit(unitText) == LengthUnit::Inch ? LengthUnit::Inch : LengthUnit::Millimetre;
    const double diameter = detail::ReadLength("wheel diameter", diameterText, separator).value;
    const double teeth = detail::ReadCount("teeth", teethText, separator);
    const int decimals = decimalsText ? detail::ReadDecimals(decimalsText) : 4;
    const std::string_view sep = separator.empty() ? std::string_view(".") : separator;
    const WheelIdentity wheel = Identify(Wheel::DiameterAndTeeth(diameter, teeth), unit);
    identity.pitchMillimetres = FloatToFixedStr(wheel.pitchMillimetres, decimals, sep);
    identity.pitchInches = FloatToFixedStr(wheel.pitchInches, decimals, sep);
    identity.teethPerInch = FloatToFixedStr(wheel.teethPerInch, decimals, sep);
    identity.diametralPitch = FloatToFixedStr(wheel.diametralPitch, decimals, sep);
    const StandardOff* best = nullptr;
    for (const StandardOff& off : wheel.nearest) {
      StandardMatch match;
      match.system = std::string(off.system);
      match.standard = FloatToFixedStr(off.standard, off.decimals, sep) + std::string(off.unit);
      match.off = Signed(off.percent, 1, sep);
      match.within = std::fabs(off.percent) <= kMatchPercent;
      if (match.within && (best == nullptr || std::fabs(off.percent) < std::fabs(best->percent))) best = &off;
      identity.nearest.push_back(std::move(match));
    }
    identity.match = best == nullptr ? "none within 2 %"
                                     : FloatToFixedStr(best->standard, best->decimals, sep) + std::string(best->unit) +
                                           " " + std::string(best->shortName) + ", " +
                                           Signed(best->percent, 1, sep) + " %";
  });
  if (outcome.outcome != Outcome::Answered) {
    identity = IdentifyAnswer();
    identity.outcome = outcome.outcome;
    identity.message = outcome.message;
  }
  return identity;
}

PlanAnswer PlanNear(const PlanTexts& texts, std::string_view nominalText, int each) {
  return Answer([&](PlanAnswer& answer) {
    const LengthUnit unit = detail::ReadUnit(texts.unit);
    const double nominal = detail::ReadLength("work diameter", nominalText, texts.separator).value;
    if (nominal < 0) throw WheelError("the work diameter must not be negative");
    const Setting s = ReadSetting(texts, unit);
    const NearestTracking nearest = NearestTrackingDiameters(nominal, s.wheel);
    each = std::max(each, 1);
    const std::int32_t below = nearest.below ? nearest.below->count : 0;
    const std::int32_t first = std::max(below - each + 1, 1);
    const std::int32_t last = nearest.above.count > kMaxCount - each + 1 ? kMaxCount : nearest.above.count + each - 1;
    for (std::int32_t count = first;; ++count) {
      PlanRow row;
      const double diameter = s.wheel.TrackingDiameter(count);
      FillRow(row, s, count, diameter);
      row.role = count == below ? RowRole::AtOrBelow : count == nearest.above.count ? RowRole::Above : RowRole::Other;
      row.difference = Signed(diameter - nominal, s.decimals, s.separator);
      const double share = s.wheel.ShareOfPitch(diameter - nominal);
      row.share = FloatToFixedStr(share, 1, s.separator);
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

PlanAnswer PlanTable(const PlanTexts& texts, std::string_view fromText, std::string_view toText, RowSink& sink) {
  return Answer([&](PlanAnswer& answer) {
    const LengthUnit unit = detail::ReadUnit(texts.unit);
    const double from = detail::ReadLength("from", fromText, texts.separator).value;
    const double to = detail::ReadLength("to", toText, texts.separator).value;
    if (from < 0 || to < 0) throw WheelError("the diameters of the range must not be negative");
    if (from > to) throw WheelError("the range must not end below its start");
    const Setting s = ReadSetting(texts, unit);
    const TrackingCounts counts = TrackingCountsWithin(from, to, s.wheel);
    if (counts.countsBeyondRange) {
      // Known before the first row: said rather than billions of rows
      // printed and a failure at the end.
      throw RequestError(Outcome::Fault, "the range reaches crest counts past " + CountToStr(kMaxCount) +
                                             "; the largest diameter within that limit is " +
                                             FloatToFixedStr(s.wheel.TrackingDiameter(kMaxCount), s.decimals,
                                                             s.separator));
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

std::string WhyNotANumber(std::string_view name, std::string_view text, std::string_view separator) {
  try {
    static_cast<void>(detail::ReadPlain(name, text, separator));
  } catch (const RequestError& error) {
    return error.what();
  }
  return {};
}

std::string HelixNote(WheelForm form) {
  switch (form) {
    case WheelForm::DiametralPitch:
      return "a diametral pitch is counted round the wheel's rim, so its helix does not change the tracking "
             "diameters";
    case WheelForm::DiameterAndTeeth:
      return "a wheel given by its diameter and teeth is counted round its rim, so its helix does not change the "
             "tracking diameters";
    case WheelForm::CircularPitch:
    case WheelForm::TeethPerInch: break;
  }
  return {};
}

std::string Quoted(std::string_view text) {
  const bool cut = text.size() > kQuotedLength;
  if (cut) {
    std::size_t end = kQuotedLength;
    // Back off the continuation bytes of a character that the cut would split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text = text.substr(0, end);
  }
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += {'\\', c};
    } else if (byte < 0x20 || byte == 0x7F) {
      constexpr std::string_view kHex = "0123456789abcdef";
      quoted += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  if (cut) quoted += "...";
  return quoted;
}

std::string Sentence(std::string_view message) {
  std::string text = ErrorText(message);
  if (!text.empty() && text.front() >= 'a' && text.front() <= 'z') {
    text.front() = static_cast<char>(text.front() - 'a' + 'A');
  }
  return text;
}

}  // namespace orbisk
