// The page's way into the core: a few C functions that the page's script
// calls with texts in UTF-8 (pointer and length, so a text may be of any
// length and hold any character). The core reads the texts, computes and
// writes the results; the script only moves texts between the boxes and
// these functions. Results wait in this module until the next call, each
// fetched by ResultText and ResultLength.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "orbisk/numtext.h"
#include "orbisk/recalc.h"
#include "orbisk/planning.h"

namespace {

// The texts of the last call: what each output box is to show, the error
// box's text, the planning table and its notes, or a start text.
enum Slot { kCount, kDiameter, kError, kTable, kNotes, kStartText, kSlots };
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

class Boxes final : public orbisk::OutputBoxes {
 public:
  void SetCount(std::string text) override {
    results[kCount] = std::move(text);
    written |= kCountWritten;
  }
  void SetPerfectDiameter(std::string text) override {
    results[kDiameter] = std::move(text);
    written |= kDiameterWritten;
  }
  int written = 0;
};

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
  Boxes boxes;
  try {
    orbisk::Recalculate({View(wheel, wheelLength), View(teeth, teethLength), View(work, workLength)},
                        View(separator, separatorLength), boxes);
    return boxes.written;
  } catch (const std::exception& error) {
    results[kError] = orbisk::ErrorText(error.what());
    return boxes.written | kFault;
  }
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
  orbisk::PlanTexts texts;
  texts.wheel = {FormNamed(View(form, formLength)), View(value, valueLength), View(teeth, teethLength),
                 Given(helix, helixLength), Given(tilt, tiltLength)};
  texts.growth = Given(growth, growthLength);
  texts.unit = Given(unit, unitLength);
  texts.decimals = Given(decimals, decimalsLength);
  texts.separator = View(separator, separatorLength);
  const orbisk::PlanAnswer answer = orbisk::PlanNear(texts, View(nominal, nominalLength), each);
  if (answer.outcome != orbisk::Outcome::Answered) {
    results[kError] = orbisk::Sentence(answer.message);
    return static_cast<int>(answer.outcome);
  }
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
  std::string notes;
  for (const std::string& note : answer.notes) notes += orbisk::Sentence(note) + '\n';
  results[kNotes] = std::move(notes);
  return 0;
}

/// Why a helix does not apply to a wheel of the form named as for Plan, as
/// a sentence in the error slot; empty where it does.
EMSCRIPTEN_KEEPALIVE void HelixNote(const char* form, std::size_t formLength) {
  const std::string note = orbisk::HelixNote(FormNamed(View(form, formLength)));
  results[kError] = note.empty() ? note : orbisk::Sentence(note);
}

/// A start text of the form, written in the page with "." as its decimal
/// point ("19.05"), as the user would type it under `separator` (the point
/// replaced by it), so that it reads as the same value. Returns 1 with the
/// text in its slot, or 0 when it could not be written; the page then keeps
/// its own text.
EMSCRIPTEN_KEEPALIVE int StartText(const char* text, std::size_t textLength, const char* separator,
                                   std::size_t separatorLength) {
  try {
    results[kStartText] = orbisk::WithSeparator(View(text, textLength), View(separator, separatorLength));
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}

/// The text in a slot (0 count, 1 perfect diameter, 2 error, 3 table, 4
/// notes, 5 start text) and its length in bytes; an unknown slot holds the
/// empty text.
EMSCRIPTEN_KEEPALIVE const char* ResultText(int slot) { return Result(slot).data(); }
EMSCRIPTEN_KEEPALIVE std::size_t ResultLength(int slot) { return Result(slot).size(); }

}  // extern "C"
