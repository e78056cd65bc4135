// The page's way into the core: a few C functions that the page's script
// calls with texts in UTF-8 (pointer and length, so a text may be of any
// length and hold any character). The core reads the texts, computes and
// writes the results; the script only moves texts between the boxes and
// these functions. Results wait in this module until the next call, each
// fetched by ResultText and ResultLength.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cstddef>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orbisk/planning.h"
#include "orbisk/recalc.h"

namespace {

// The texts of the last call: what each output box is to show, the error
// box's text, the planning table and its notes, or a start text.
enum Slot { kCount, kDiameter, kError, kTable, kNotes, kStartText, kPanel, kSlots };
std::array<std::string, kSlots> results;

// What the last recalculation did, as bits of its result.
constexpr int kCountWritten = 1;
constexpr int kDiameterWritten = 2;
constexpr int kFault = 4;

std::string_view View(const char* text, std::size_t length) { return {text, length}; }

const std::string& Result(int slot) {
  static const std::string none;
  return slot >= 0 && slot < kSlots ? results[static_cast<std::size_t>(slot)] : none;
}

// The planning panel's wheel forms, by the names the page gives them.
orbisk::WheelForm FormNamed(std::string_view name) {
  if (name == "pitch") return orbisk::WheelForm::CircularPitch;
  if (name == "tpi") return orbisk::WheelForm::TeethPerInch;
  if (name == "dp") return orbisk::WheelForm::DiametralPitch;
  return orbisk::WheelForm::DiameterAndTeeth;
}

// An optional text: none when the page passes no pointer.
std::optional<std::string_view> Given(const char* text, std::size_t length) {
  if (text == nullptr) return std::nullopt;
  return View(text, length);
}

constexpr std::array<const char*, 3> kRoles = {"", "below", "above"};

// The panel's patterns, by the names the page gives them.
orbisk::Pattern PatternNamed(std::string_view name) {
  if (name == "straight") return orbisk::Pattern::Straight;
  if (name == "diagonal") return orbisk::Pattern::Diagonal;
  if (name == "diamond") return orbisk::Pattern::Diamond;
  return orbisk::Pattern::Unnamed;
}

// The panel's texts of a wheel and its work, in the order every panel
// function takes them: form, pattern, marking, teeth, pattern angle, tilt,
// unit, growth, decimals, separator (the angle, tilt, unit, growth and
// decimals may be null: not given).
#define ORBISK_SETUP_PARAMETERS                                                                                  \
  const char *form, std::size_t formLength, const char *pattern, std::size_t patternLength, const char *value,   \
      std::size_t valueLength, const char *teeth, std::size_t teethLength, const char *angle,                      \
      std::size_t angleLength, const char *tilt, std::size_t tiltLength, const char *unit, std::size_t unitLength, \
      const char *growth, std::size_t growthLength, const char *decimals, std::size_t decimalsLength,              \
      const char *separator, std::size_t separatorLength
#define ORBISK_SETUP_ARGUMENTS                                                                                 \
  form, formLength, pattern, patternLength, value, valueLength, teeth, teethLength, angle, angleLength, tilt, \
      tiltLength, unit, unitLength, growth, growthLength, decimals, decimalsLength, separator, separatorLength

// The panel's setup: its wheel and work, and how to read and write them.
struct Setup {
  orbisk::PlanTexts texts;
  orbisk::Options options;
};

Setup SetupOf(ORBISK_SETUP_PARAMETERS) {
  Setup setup;
  orbisk::PlanTexts& texts = setup.texts;
  texts.wheel.form = FormNamed(View(form, formLength));
  texts.wheel.pattern = PatternNamed(View(pattern, patternLength));
  texts.wheel.value = View(value, valueLength);
  texts.wheel.teeth = View(teeth, teethLength);
  texts.wheel.helix = Given(angle, angleLength);
  texts.wheel.tilt = Given(tilt, tiltLength);
  texts.unit = Given(unit, unitLength);
  texts.growth = Given(growth, growthLength);
  setup.options.decimals = Given(decimals, decimalsLength);
  setup.options.separator = View(separator, separatorLength);
  return setup;
}

// Lines of tab-separated fields, as the panel's slots hold them.
std::string Line(std::initializer_list<std::string_view> fields) {
  std::string line;
  bool first = true;
  for (const std::string_view field : fields) {
    if (!first) line += '\t';
    line += field;
    first = false;
  }
  return line + '\n';
}

std::string Notes(const std::vector<std::string>& notes) {
  std::string text;
  for (const std::string& note : notes) text += note + '\n';
  return text;
}

// The last check's layout numbers (fractions of a drawing's span, and the
// share for ordering), never shown; fetched by LayoutNumber.
std::array<double, 5> layout{};

// An answer that is not: the outcome returned, the message in the error slot.
int Unanswered(const orbisk::Answer& answer) {
  results[kError] = answer.message;
  return static_cast<int>(answer.outcome);
}

}  // namespace

extern "C" {

/// Recalculates from the three input texts under the page's decimal
/// separator. The result's bits say which output texts were written (1 the
/// count, 2 the perfect diameter, in that order) and whether it ended with a
/// fault (4), whose text is then the error box's, full stop included. A box
/// whose bit is clear keeps what it showed.
EMSCRIPTEN_KEEPALIVE int Recalculate(const char* wheel, std::size_t wheelLength, const char* teeth,
                                     std::size_t teethLength, const char* work,
                                     std::size_t workLength, const char* separator,
                                     std::size_t separatorLength) {
  const orbisk::RecalcAnswer answer =
      orbisk::Recalculate({View(wheel, wheelLength), View(teeth, teethLength), View(work, workLength)},
                          {View(separator, separatorLength), std::nullopt, orbisk::Audience::Page,
                           orbisk::Strictness::Lenient});
  int written = 0;
  if (answer.count) {
    results[kCount] = *answer.count;
    written |= kCountWritten;
  }
  if (answer.perfectDiameter) {
    results[kDiameter] = *answer.perfectDiameter;
    written |= kDiameterWritten;
  }
  if (answer.outcome == orbisk::Outcome::Answered) return written;
  results[kError] = answer.message;
  return written | kFault;
}

/// The planning panel: the tracking diameters round the panel's nominal
/// diameter, `each` rows at or below it and `each` above, for a wheel given
/// by `form`: "teeth" (wheel diameter `value` and `teeth`), "pitch", "tpi"
/// or "dp" (`value`). A text passed as a null pointer is not given (the
/// helix where it does not count, a growth or unit left empty). Returns the
/// core's outcome (0 answered, 1 refused, 2 misused, 3 fault); when
/// answered, the table slot holds one line a row, tab-separated: role
/// ("below" for the count at or just below the nominal diameter, "above"
/// for the next, else empty), crests, tracking diameter, difference from
/// the nominal diameter, blank diameter; and the notes slot the answer's
/// notes, one sentence a line. Otherwise the error slot says why.
EMSCRIPTEN_KEEPALIVE int Plan(const char* form, std::size_t formLength, const char* value, std::size_t valueLength,
                              const char* teeth, std::size_t teethLength, const char* helix, std::size_t helixLength,
                              const char* tilt, std::size_t tiltLength, const char* nominal,
                              std::size_t nominalLength, const char* growth, std::size_t growthLength,
                              const char* unit, std::size_t unitLength, const char* decimals,
                              std::size_t decimalsLength, const char* separator, std::size_t separatorLength,
                              int each) {
  orbisk::NearTexts texts;
  texts.wheel = {FormNamed(View(form, formLength)), View(value, valueLength), View(teeth, teethLength),
                 Given(helix, helixLength), Given(tilt, tiltLength)};
  texts.growth = Given(growth, growthLength);
  texts.unit = Given(unit, unitLength);
  texts.nominal = View(nominal, nominalLength);
  texts.each = each;
  const orbisk::PlanAnswer answer = orbisk::PlanNear(
      texts, {View(separator, separatorLength), Given(decimals, decimalsLength), orbisk::Audience::Page,
              orbisk::Strictness::Strict});
  if (answer.outcome != orbisk::Outcome::Answered) return Unanswered(answer);
  std::string table;
  for (const orbisk::PlanRow& row : answer.rows) {
    table += kRoles[static_cast<std::size_t>(row.role)];
    for (const std::string* cell : {&row.crests, &row.diameter, &row.difference, &row.blank}) {
      table += '\t';
      table += *cell;
    }
    table += '\n';
  }
  results[kTable] = std::move(table);
  results[kNotes] = Notes(answer.notes);
  return 0;
}

/// Why a helix does not apply to a wheel of the form named as for Plan, as
/// a sentence in the error slot; empty where it does.
EMSCRIPTEN_KEEPALIVE void HelixNote(const char* form, std::size_t formLength) {
  orbisk::WheelTexts wheel;
  wheel.form = FormNamed(View(form, formLength));
  results[kError] = orbisk::HelixNote(wheel, orbisk::Options());
}

/// A start text of the form, written in the page with "." as its decimal
/// point ("19.05"), as the user would type it under `separator` (the point
/// replaced by it), so that it reads as the same value. Returns 1 with the
/// text in its slot, or 0 when it could not be written; the page then keeps
/// its own text.
EMSCRIPTEN_KEEPALIVE int StartText(const char* text, std::size_t textLength, const char* separator,
                                   std::size_t separatorLength) {
  try {
    orbisk::Options options;
    options.separator = View(separator, separatorLength);
    results[kStartText] = orbisk::StartText(View(text, textLength), options);
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}

// The planning panel's requests. Each takes the setup's texts (see
// ORBISK_SETUP_PARAMETERS: form "teeth", "pitch", "tpi" or "dp"; pattern
// "straight", "diagonal" or "diamond"), returns the core's outcome (0
// answered, 1 refused, 2 misused, 3 fault) and, when not answered, leaves
// the reason as a sentence in the error slot.

/// The rows round the nominal diameter, `each` at or below it and `each`
/// above. The table slot holds a line a row: role ("below", "above" or
/// empty), crests, tracking diameter, difference, blank, share of the pitch
/// (the nominal diameter read as a blank against the row), its verdict
/// in words and the verdict's rank (0 precise, 1 general, 2 double
/// tracking likely); the notes slot the notes, a sentence a line; the panel slot
/// the setup in words (the panel's heading) and, on the next line, the
/// wheel round the work in a sentence (empty when it does not read).
EMSCRIPTEN_KEEPALIVE int PlanRows(ORBISK_SETUP_PARAMETERS, const char* nominal, std::size_t nominalLength, int each) {
  const Setup setup = SetupOf(ORBISK_SETUP_ARGUMENTS);
  const orbisk::NearTexts texts{setup.texts, View(nominal, nominalLength), each};
  const orbisk::RoundTheWorkAnswer round = orbisk::RoundTheWork(texts, setup.options);
  results[kPanel] = orbisk::DescribeSetup(texts, setup.options) + '\n' +
                    (round.outcome == orbisk::Outcome::Answered ? round.sentence : "") + '\n';
  const orbisk::PlanAnswer answer = orbisk::PlanNear(texts, setup.options);
  if (answer.outcome != orbisk::Outcome::Answered) return Unanswered(answer);
  std::string table;
  for (const orbisk::PlanRow& row : answer.rows) {
    table += Line({kRoles[static_cast<std::size_t>(row.role)], row.crests, row.diameter, row.difference, row.blank,
                   row.share, orbisk::VerdictText(row.verdict), std::to_string(static_cast<int>(row.verdict))});
  }
  results[kTable] = std::move(table);
  results[kNotes] = Notes(answer.notes);
  return 0;
}

/// Will the blank track? The panel slot holds, a line each: the verdict in
/// words, its rank (0 precise, 1 general, 2 double tracking likely), the
/// share of the pitch, 1 or 0 for within the tolerance or not, the
/// tolerance as read, and the nearest row's crests, diameter and
/// difference; the blank as the core writes it; the answer in a sentence;
/// the scale in words. The drawing's layout numbers (where the blank lies,
/// the half-widths of the 4 %, 8 % and tolerance bands, as fractions of the
/// scale, and the share as a number for ordering). The table slot holds the
/// tracking diameters round the blank as PlanRows' rows (without share and
/// verdict).
EMSCRIPTEN_KEEPALIVE int CheckBlank(ORBISK_SETUP_PARAMETERS, const char* blank, std::size_t blankLength,
                                    const char* tolerance, std::size_t toleranceLength) {
  const Setup setup = SetupOf(ORBISK_SETUP_ARGUMENTS);
  const orbisk::CheckAnswer check = orbisk::CheckBlank(
      {setup.texts, View(blank, blankLength), Given(tolerance, toleranceLength)}, setup.options);
  if (check.outcome != orbisk::Outcome::Answered) return Unanswered(check);
  const std::string rank = std::to_string(static_cast<int>(check.verdict));
  results[kPanel] =
      Line({orbisk::VerdictText(check.verdict), rank, check.share, check.withinTolerance ? "1" : "0", check.tolerance,
            check.nearest.crests, check.nearest.diameter, check.nearest.difference}) +
      check.blank + '\n' + check.summary + '\n' + check.scale + '\n';
  layout = {check.blankAt, check.preciseBand, check.generalBand, check.toleranceBand, check.shareValue};
  std::string table;
  for (const orbisk::PlanRow& row : check.around) {
    table += Line({kRoles[static_cast<std::size_t>(row.role)], row.crests, row.diameter, row.difference, row.blank});
  }
  results[kTable] = std::move(table);
  return 0;
}

/// What to change so that the blank tracks. The panel slot holds the
/// angle's name and the marking's name on its first line, then a line for
/// the count at or below the blank (where there is one) and one for the
/// count above: role, crests, tracking diameter, blank, angle, marking,
/// then the plain sentences. The notes slot holds the notes.
EMSCRIPTEN_KEEPALIVE int FitBlank(ORBISK_SETUP_PARAMETERS, const char* blank, std::size_t blankLength) {
  const Setup setup = SetupOf(ORBISK_SETUP_ARGUMENTS);
  const orbisk::FitAnswer fit = orbisk::FitBlank({setup.texts, View(blank, blankLength)}, setup.options);
  if (fit.outcome != orbisk::Outcome::Answered) return Unanswered(fit);
  std::string text = Line({fit.angleName, fit.markingName});
  for (const orbisk::FitRow& row : fit.rows) {
    std::string line = Line({kRoles[static_cast<std::size_t>(row.role)], row.crests, row.diameter, row.blank,
                             row.angle, row.marking});
    line.pop_back();
    for (const std::string& sentence : row.sentences) line += '\t' + sentence;
    text += line + '\n';
  }
  // A blank that tracks, and the standard wheels, as sentences of a line
  // of their own.
  std::string sentences;
  if (fit.tracks) sentences += '\t' + fit.already;
  for (const orbisk::WheelSuggestion& wheel : fit.wheels) sentences += '\t' + wheel.sentence;
  if (!sentences.empty()) text += "\t\t\t\t\t" + sentences + '\n';
  results[kPanel] = std::move(text);
  results[kNotes] = Notes(fit.notes);
  return 0;
}

/// An unmarked wheel from its measured diameter (in `unit`, "in" or "mm")
/// and counted teeth. The panel slot holds a line each: the pitch round the
/// rim in mm and in inches, the TPI and the DP; then the nearest standard of
/// each system (system, standard, per cent off, 1 or 0 for within 2 %); and
/// last the match in words.
EMSCRIPTEN_KEEPALIVE int IdentifyWheel(const char* diameter, std::size_t diameterLength, const char* teeth,
                                       std::size_t teethLength, const char* unit, std::size_t unitLength,
                                       const char* decimals, std::size_t decimalsLength, const char* separator,
                                       std::size_t separatorLength) {
  const orbisk::IdentifyAnswer wheel = orbisk::IdentifyWheel(
      {View(diameter, diameterLength), View(teeth, teethLength), Given(unit, unitLength)},
      {View(separator, separatorLength), Given(decimals, decimalsLength)});
  if (wheel.outcome != orbisk::Outcome::Answered) return Unanswered(wheel);
  std::string text = wheel.pitchMillimetres + '\n' + wheel.pitchInches + '\n' + wheel.teethPerInch + '\n' +
                     wheel.diametralPitch + '\n';
  for (const orbisk::StandardMatch& match : wheel.nearest) {
    text += Line({match.system, match.standard, match.off, match.within ? "1" : "0"});
  }
  results[kPanel] = text + wheel.match + '\n';
  return 0;
}

/// The trade's standard markings of a form named as for Plan, one a line,
/// in the panel slot, written with the separator.
EMSCRIPTEN_KEEPALIVE void StandardMarkings(const char* form, std::size_t formLength, const char* separator,
                                           std::size_t separatorLength) {
  std::string text;
  orbisk::WheelTexts wheel;
  wheel.form = FormNamed(View(form, formLength));
  orbisk::Options options;
  options.separator = View(separator, separatorLength);
  for (const std::string& marking : orbisk::StandardMarkings(wheel, options)) {
    text += marking + '\n';
  }
  results[kPanel] = std::move(text);
}

/// The last CheckBlank's layout numbers: 0 where the blank lies, 1 to 3
/// the half-widths of the 4 %, 8 % and tolerance bands, 4 the share of the
/// pitch for ordering; 0 for an unknown index.
EMSCRIPTEN_KEEPALIVE double LayoutNumber(int index) {
  return index >= 0 && index < static_cast<int>(layout.size()) ? layout[static_cast<std::size_t>(index)] : 0;
}

/// The text in a slot (0 count, 1 perfect diameter, 2 error, 3 table, 4
/// notes, 5 start text, 6 the panel's answer) and its length in bytes; an unknown slot holds the
/// empty text.
EMSCRIPTEN_KEEPALIVE const char* ResultText(int slot) { return Result(slot).data(); }
EMSCRIPTEN_KEEPALIVE std::size_t ResultLength(int slot) { return Result(slot).size(); }

}  // extern "C"
