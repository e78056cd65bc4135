// Any bytes as the texts of the planning requests (split at line ends: wheel
// form, marking, teeth, helix, tilt, unit, nominal diameter or blank, end of
// range, growth, decimals, tolerance; an empty optional field is not given):
// every request must answer promptly (libFuzzer's timeout catches a search
// that steps through the counts), never crash or trip a sanitizer, and
// answer in the shape its header promises.
//
// And the answers must be the model's. Every text a request reads as a
// length reads as the model reads it (value, unit, or the reason it is
// refused), on every build of the core linked in. Where the texts read as
// numbers by the model, the wheel functions give the model's wheel trace
// (tracking diameters, counts, lines, range, blank, share of the pitch,
// angle and marking that make the blank track, identity), and the answered
// requests show the model's numbers: every tracking diameter, difference,
// share and verdict round the nominal diameter, the table's diameters, the
// check's nearest line and share, the fit's angles and markings, and the
// identified wheel's pitches, TPI, DP and nearest standards, as the model
// writes them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "model.h"
#include "orbisk/planning.h"
#include "wheel_core_paths.h"
#include "wheel_model.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

// The core as the product links it and, on x86, its software-rounding build.
const model::WheelCorePath* const kCores[] = {&model::kProductCoreWheel, KNURL_PORTABLE_WHEEL_CORE};

void Expect(const std::string& got, const std::string& expected, const char* what) {
  if (got != expected) Fail(what, "\"" + got + "\", the model's \"" + expected + "\"");
}

// The model's text of a number; an infinity as numtext.h writes it (the per
// cent off a standard of a wheel near the end of the double range).
std::string Text(double value, int decimals, std::string_view separator) {
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  return model::model::WriteFixed(value, decimals, separator);
}

// A difference with its sign where its digits are not all zero ("+0.010",
// "-0.238", "0.000").
std::string Signed(double value, int decimals, std::string_view separator) {
  std::string text = Text(value, decimals, separator);
  if (text.find_first_of("123456789") != std::string::npos && text.front() != '-') text.insert(0, "+");
  return text;
}

// What the texts read as, by the model.
struct Read {
  std::string_view separator;
  int decimals = 3;
  std::optional<model::WheelInputs> wheel;  // the planning requests' wheel, when every text of it reads
  std::optional<double> nominal, to, growth;
};

std::optional<double> Length(std::string_view text, std::string_view separator) {
  const auto r = model::model::ReadLength(text, separator, false);
  if (r.outcome != "value") return std::nullopt;
  return r.value;
}

// Takes rows up to a limit, checking that the counts rise one by one and
// that each diameter is the model's.
class Rows final : public orbisk::RowSink {
 public:
  Rows(const model::model::WheelModel* model, const Read& read) : model_(model), read_(read) {}
  bool Take(const orbisk::PlanRow& row) override {
    if (taken_ > 0 && row.count != last_ + 1) Fail("table rows out of order", row.crests);
    if (row.crests.empty() || row.diameter.empty()) Fail("table row without texts", row.crests);
    if (model_ != nullptr) {
      Expect(row.diameter, model::model::WriteFixed(model_->Tracking(row.count), read_.decimals, read_.separator),
             "table's tracking diameter");
    }
    last_ = row.count;
    return ++taken_ < 200;
  }

 private:
  const model::model::WheelModel* model_;
  const Read& read_;
  int taken_ = 0;
  std::int32_t last_ = 0;
};

void CheckAnswered(const orbisk::PlanAnswer& answer) {
  if (answer.outcome != orbisk::Outcome::Answered) {
    if (answer.message.empty()) Fail("unanswered without a message", "");
    return;
  }
  int above = 0;
  for (std::size_t k = 0; k < answer.rows.size(); ++k) {
    const orbisk::PlanRow& row = answer.rows[k];
    if (k > 0 && row.count != answer.rows[k - 1].count + 1) Fail("rows out of order", row.crests);
    if (row.difference.empty()) Fail("row without a difference", row.crests);
    above += row.role == orbisk::RowRole::Above ? 1 : 0;
  }
  if (above != 1) Fail("not one row above", std::to_string(above));
}

// The tolerance decides first; the trade's classes (4 %, 8 %) name each
// side of it.
orbisk::Verdict VerdictOf(double share, bool within) {
  if (within) {
    if (share <= 4) return orbisk::Verdict::Precise;
    if (share <= 8) return orbisk::Verdict::General;
    return orbisk::Verdict::WithinTolerance;
  }
  return share <= 8 ? orbisk::Verdict::BeyondTolerance : orbisk::Verdict::DoubleTracking;
}

// The blank as it is judged: with a growth, what it grows to.
double Judged(const Read& read) { return read.growth ? *read.nominal + *read.growth : *read.nominal; }

// The rows round the nominal diameter: the model's diameters, differences
// (the nominal diameter, with a growth what it grows to, less each row's),
// shares and verdicts.
void CheckNear(const orbisk::PlanAnswer& answer, const model::model::WheelModel& model, const Read& read) {
  const double judged = Judged(read);
  for (const orbisk::PlanRow& row : answer.rows) {
    const double diameter = model.Tracking(row.count);
    Expect(row.diameter, model::model::WriteFixed(diameter, read.decimals, read.separator), "tracking diameter");
    Expect(row.difference, Signed(judged - diameter, read.decimals, read.separator), "difference");
    const auto share = model.ShareOfPitch(judged - diameter);
    if (!share) Fail("a share the model finds past the double range", row.share);
    Expect(row.share, model::model::WriteFixed(*share, 1, read.separator), "share of the pitch");
    if (row.verdict != VerdictOf(*share, *share <= 8)) Fail("verdict", row.share);
  }
}

// The tracking diameters at or below the blank (from count 1) and above it.
struct Around {
  std::vector<std::int32_t> counts;
  std::vector<double> diameters;
};
Around AroundBlank(const model::model::WheelModel& model, double blank) {
  Around a;
  const std::int64_t below = model.Search(blank, false);
  for (std::int64_t n = below >= 1 ? below : 1; n <= below + 1; ++n) {
    a.counts.push_back(static_cast<std::int32_t>(n));
    a.diameters.push_back(model.Tracking(n));
  }
  return a;
}

void CheckCheck(const orbisk::CheckAnswer& check, const model::model::WheelModel& model, const Read& read,
                bool toleranceGiven) {
  const double blank = Judged(read);
  const Around around = AroundBlank(model, blank);
  // The nearer of the two; the one at or below on a tie.
  const std::size_t nearest =
      around.counts.size() == 2 && around.diameters[1] - blank < blank - around.diameters[0] ? 1 : 0;
  if (check.nearest.count != around.counts[nearest]) Fail("nearest line", check.nearest.crests);
  const auto share = model.ShareOfPitch(blank - around.diameters[nearest]);
  if (!share) Fail("a share the model finds past the double range", check.share);
  Expect(check.share, model::model::WriteFixed(*share, 1, read.separator), "check's share of the pitch");
  if (check.verdict != VerdictOf(*share, check.withinTolerance)) Fail("check's verdict", check.share);
  if (!toleranceGiven && check.withinTolerance != (*share <= 8)) Fail("check's tolerance", check.share);
}

void CheckFit(const orbisk::FitAnswer& fit, const model::model::WheelModel& model, const Read& read) {
  const double blank = Judged(read);
  const Around around = AroundBlank(model, blank);
  if (fit.tracks) return;
  if (fit.rows.size() != around.counts.size()) Fail("fit's rows", std::to_string(fit.rows.size()));
  for (std::size_t k = 0; k < fit.rows.size(); ++k) {
    const orbisk::FitRow& row = fit.rows[k];
    if (row.count != around.counts[k]) Fail("fit's count", row.crests);
    const auto angle = model.AngleThatTracks(blank, row.count);
    Expect(row.angle, angle ? model::model::WriteFixed(*angle, read.decimals, read.separator) : "",
           "angle that makes the blank track");
    const auto marking = model.MarkingThatTracks(blank, row.count);
    Expect(row.marking, marking ? model::model::WriteFixed(*marking, read.decimals, read.separator) : "",
           "marking that makes the blank track");
  }
}

void CheckIdentity(const orbisk::IdentifyAnswer& answer, const model::model::Identity& id, int decimals,
                   std::string_view separator) {
  using model::model::WriteFixed;
  // Read both ways, straight first: the second reading is the wheel with its
  // teeth at 30 degrees.
  if (answer.readings.size() != 2) Fail("readings", std::to_string(answer.readings.size()));
  const orbisk::IdentifyReading& straight = answer.readings[0];
  Expect(straight.pitchMillimetres, WriteFixed(id.pitchMillimetres, decimals, separator), "pitch in mm");
  Expect(straight.pitchInches, WriteFixed(id.pitchInches, decimals, separator), "pitch in inches");
  Expect(straight.teethPerInch, WriteFixed(id.teethPerInch, decimals, separator), "TPI");
  Expect(straight.diametralPitch, WriteFixed(id.diametralPitch, decimals, separator), "DP");
  static const char* const kUnits[] = {" mm", "", ""};
  static const char* const kShort[] = {"pitch", "DP", "TPI"};
  static const int kDecimals[] = {1, 0, 0};
  for (std::size_t k = 0; k < 3; ++k) {
    const auto& n = id.nearest[k];
    const std::string standard = WriteFixed(n.standard, kDecimals[k], separator) + kUnits[k];
    Expect(straight.nearest[k].standard, standard, "nearest standard");
    Expect(straight.nearest[k].off, Signed(n.percent, 1, separator), "per cent off the standard");
    const bool within = std::fabs(n.percent) <= 2;
    if (straight.nearest[k].within != within) Fail("within 2 %", straight.nearest[k].off);
    // Every nearest standard within 2 % is among the matches.
    const std::string match = standard + " " + kShort[k] + ", " + Signed(n.percent, 1, separator) + " %";
    if (within && std::find(answer.matches.begin(), answer.matches.end(), match) == answer.matches.end()) {
      Fail("a match left out", match);
    }
  }
  Expect(answer.match, answer.matches.empty() ? "none within 2 %" : answer.matches.front(), "match");
  const model::model::Identity angled = model::model::AtPatternAngle(id);
  const orbisk::IdentifyReading& at30 = answer.readings[1];
  Expect(at30.pitchMillimetres, WriteFixed(angled.pitchMillimetres, decimals, separator), "pitch at 30 degrees");
  Expect(at30.pitchInches, WriteFixed(angled.pitchInches, decimals, separator), "pitch in inches at 30 degrees");
  Expect(at30.teethPerInch, WriteFixed(angled.teethPerInch, decimals, separator), "TPI at 30 degrees");
  Expect(at30.diametralPitch, straight.diametralPitch, "DP at 30 degrees");
  for (const std::size_t k : {std::size_t{0}, std::size_t{2}}) {
    Expect(at30.nearest[k].off, Signed(angled.nearest[k].percent, 1, separator), "per cent off at 30 degrees");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view separator = model::PickSeparator(data, size);
  const std::vector<std::string> fields = model::SplitFields(data, size, 11);
  const auto optional = [&](std::size_t k) -> std::optional<std::string_view> {
    if (fields[k].empty()) return std::nullopt;
    return fields[k];
  };
  constexpr orbisk::WheelForm kForms[] = {orbisk::WheelForm::DiameterAndTeeth, orbisk::WheelForm::CircularPitch,
                                          orbisk::WheelForm::TeethPerInch, orbisk::WheelForm::DiametralPitch};
  const orbisk::WheelForm form = kForms[fields[0].empty() ? 0 : static_cast<unsigned char>(fields[0][0]) % 4];
  orbisk::PlanTexts texts;
  texts.wheel = {form, fields[1], fields[2], optional(3), optional(4)};
  texts.unit = optional(5);
  texts.growth = optional(8);
  const orbisk::Options options{separator, optional(9)};

  // Every text read as a length reads as the model reads it.
  for (const std::size_t k : {std::size_t{1}, std::size_t{6}, std::size_t{7}, std::size_t{8}, std::size_t{10}}) {
    for (const bool unit : {false, true}) {
      const model::LengthText length{fields[k], std::string(separator), unit};
      const std::string expected = model::model::LengthTrace(length);
      for (const model::WheelCorePath* core : kCores) {
        if (core != nullptr) Expect(core->length(length), expected, "length text");
      }
    }
  }

  // The wheel and the diameters as the model reads them.
  Read read;
  read.separator = separator;
  read.nominal = Length(fields[6], separator);
  read.to = Length(fields[7], separator);
  read.growth = Length(fields[8], separator);
  if (!fields[9].empty()) read.decimals = static_cast<unsigned char>(fields[9].back()) - '0';  // where it reads
  const auto plain = [&](std::size_t k) -> std::optional<double> {
    if (fields[k].empty()) return 0.0;  // not given
    return model::model::Read(fields[k], separator);
  };
  const auto unit = fields[5].empty() ? std::optional(model::Unit::Unnamed)
                    : fields[5] == "in" ? std::optional(model::Unit::Inch)
                    : fields[5] == "mm" ? std::optional(model::Unit::Millimetre)
                                        : std::nullopt;
  model::WheelInputs in;
  in.kind = static_cast<model::WheelKind>(form);
  std::optional<double> value;
  if (form == orbisk::WheelForm::DiameterAndTeeth || form == orbisk::WheelForm::CircularPitch) {
    const auto r = model::model::ReadLength(fields[1], separator, form == orbisk::WheelForm::CircularPitch);
    if (r.outcome == "value") value = r.value;
    in.pitchUnit = r.unit;
  } else {
    value = model::model::Read(fields[1], separator);
  }
  const std::optional<double> teeth = form == orbisk::WheelForm::DiameterAndTeeth ? plain(2) : 0.0;
  const std::optional<double> helix = plain(3), tilt = plain(4);
  // A growth given as a share of the pitch, or any length the model does not
  // read as the core's own, leaves the answers unchecked against the model.
  const bool growthRead = fields[8].empty() || read.growth;
  if (value && teeth && helix && tilt && unit && read.nominal && growthRead) {
    in.value = *value;
    in.teeth = *teeth;
    in.helix = *helix;
    in.tilt = *tilt;
    // A pitch with a unit and work in none: the work is in the pitch's.
    in.workUnit = *unit == model::Unit::Unnamed ? in.pitchUnit : *unit;
    in.nominal = *read.nominal;
    in.from = *read.nominal;
    in.to = read.to.value_or(*read.nominal);
    in.growth = read.growth.value_or(0);
    in.length = read.growth.value_or(*read.nominal);
    const double count = read.to.value_or(1);
    in.count = count >= 1 && count <= 2147483647 && std::floor(count) == count ? static_cast<std::int32_t>(count) : 1;
    read.wheel = in;
    const model::WheelTrace expected = model::model::RunWheel(in);
    for (const model::WheelCorePath* core : kCores) {
      if (core == nullptr) continue;
      const std::string diff = model::Difference(expected, core->trace(in));
      if (!diff.empty()) Fail(core->name, "differs from the model on " + model::Describe(in) + ": " + diff);
    }
  }
  std::optional<model::model::WheelModel> model;
  if (read.wheel) {
    model.emplace(*read.wheel);
    if (!model->Ok()) model.reset();
  }

  const orbisk::PlanAnswer near = orbisk::PlanNear({texts, fields[6], 3}, options);
  CheckAnswered(near);
  if (near.outcome == orbisk::Outcome::Answered && model) CheckNear(near, *model, read);
  Rows rows(model ? &*model : nullptr, read);
  const auto table = orbisk::PlanTable({texts, fields[6], fields[7]}, options, rows);
  if (table.outcome != orbisk::Outcome::Answered && table.message.empty()) Fail("table without a message", "");

  const orbisk::CheckAnswer check = orbisk::CheckBlank({texts, fields[6], optional(10)}, options);
  if (check.outcome == orbisk::Outcome::Answered) {
    if (check.around.empty() || check.around.size() > 2 || check.share.empty()) Fail("check's shape", check.share);
    if (!(check.blankAt >= 0 && check.blankAt <= 1.0000001)) Fail("blank off its scale", check.share);
    if (check.summary.empty() || check.scale.empty() || check.blank.empty()) Fail("check without words", check.share);
    if (model) CheckCheck(check, *model, read, !fields[10].empty());
  }
  const orbisk::RoundTheWorkAnswer round = orbisk::RoundTheWork(texts, options);
  if ((round.outcome == orbisk::Outcome::Answered) == round.sentence.empty()) Fail("round the work", round.message);
  const orbisk::FitAnswer fit = orbisk::FitBlank({texts, fields[6], optional(10)}, options);
  if (fit.outcome == orbisk::Outcome::Answered) {
    if (fit.tracks != (check.outcome == orbisk::Outcome::Answered && check.withinTolerance)) {
      Fail("fit and check disagree on the tolerance", fit.share);
    }
    if (fit.tracks ? !fit.rows.empty() || !fit.wheels.empty() : fit.rows.empty() || fit.rows.size() > 2) {
      Fail("fit's shape", fit.angleName);
    }
    if (model) CheckFit(fit, *model, read);
  }
  const orbisk::IdentifyAnswer identity = orbisk::IdentifyWheel({fields[1], fields[2], texts.unit}, options);
  // A measured diameter with its own unit is carried to the identification's
  // by the exact inch; the model reads it without.
  const bool ownUnit = model::model::ReadLength(fields[1], separator, true).unit != model::Unit::Unnamed;
  if (identity.outcome == orbisk::Outcome::Answered && !ownUnit) {
    if (identity.readings.empty() || identity.readings[0].nearest.size() != 3) Fail("identity's shape", "");
    // Answered, so the diameter, teeth, unit and decimals read.
    const model::model::WheelModel wheel({.kind = model::WheelKind::DiameterAndTeeth,
                                          .value = Length(fields[1], separator).value_or(0),
                                          .teeth = plain(2).value_or(0)});
    const auto id = wheel.Ok() ? wheel.Identify(unit.value_or(model::Unit::Millimetre)) : std::nullopt;
    if (!id) Fail("identified where the model finds no wheel or a fault", wheel.Made());
    CheckIdentity(identity, *id, fields[9].empty() ? 4 : read.decimals, separator);
  }
  return 0;
}
