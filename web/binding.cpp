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
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "orbisk/numtext.h"
#include "orbisk/recalc.h"
#include "orbisk/tracking.h"
#include "orbisk/wheel.h"

namespace {

// The texts of the last call: what each output box is to show, the error
// box's text, the planning table or a start text.
enum Slot { kCount, kDiameter, kError, kTable, kStartText, kSlots };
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

// A text of the planning panel must read; the message names the one that
// does not, as the core names a value it cannot take.
double Read(std::string_view text, std::string_view separator, const char* what) {
  const auto value = orbisk::ReadNumber(text, separator);
  if (!value) throw orbisk::WheelError(std::string("the ") + what + " is not a number");
  return *value;
}

struct WheelTexts {
  std::string_view diameter, teeth, value, helix;
};

orbisk::Wheel MakeWheel(std::string_view form, const WheelTexts& texts, std::string_view separator) {
  if (form == "teeth") {
    return orbisk::Wheel::DiameterAndTeeth(
        orbisk::StrToFloatWithFallback(texts.diameter, orbisk::kFallbackWheelDiameter, separator),
        orbisk::StrToFloatWithFallback(texts.teeth, orbisk::kFallbackTeeth, separator));
  }
  const char* name = form == "pitch" ? "pitch" : form == "tpi" ? "TPI" : "diametral pitch";
  const double value = Read(texts.value, separator, name);
  const double helix = Read(texts.helix, separator, "helix angle");
  if (form == "pitch") return orbisk::Wheel::CircularPitch(value, helix);
  if (form == "tpi") return orbisk::Wheel::TeethPerInch(value, helix);
  return orbisk::Wheel::DiametralPitch(value, helix);
}

// A message of the core as a sentence of its own: a capital, a full stop.
std::string Sentence(std::string_view message) {
  std::string text = orbisk::ErrorText(message);
  if (!text.empty() && text.front() >= 'a' && text.front() <= 'z') {
    text.front() = static_cast<char>(text.front() - 'a' + 'A');
  }
  return text;
}

// A signed difference: its own sign, even where its digits round to 0.
std::string Signed(double value, int decimals, std::string_view separator) {
  std::string text = orbisk::FloatToFixedStr(value, decimals, separator);
  if (text.front() != '-') text.insert(text.begin(), value < 0 ? '-' : '+');
  return text;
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

/// The planning panel: the tracking diameters round the nominal diameter of
/// the form for a wheel given by `form`: "teeth" (the form's wheel diameter
/// and teeth, read as the form reads them), "pitch", "tpi" or "dp" (`value`,
/// with the helix angle `helix` in degrees). Returns 1 with the table's text
/// in its slot, one line a row, tab-separated: role ("below" for the count at
/// or just below the nominal diameter, "above" for the next, else empty),
/// crests, tracking diameter, difference from the nominal diameter, blank
/// diameter (the tracking diameter less the growth allowance), all with
/// `decimals` decimals. Returns 0 with the reason in the error slot.
EMSCRIPTEN_KEEPALIVE int Plan(const char* form, std::size_t formLength, const char* wheel,
                              std::size_t wheelLength, const char* teeth, std::size_t teethLength,
                              const char* work, std::size_t workLength, const char* value,
                              std::size_t valueLength, const char* helix, std::size_t helixLength,
                              const char* growth, std::size_t growthLength, const char* separatorText,
                              std::size_t separatorLength, int decimals) {
  const std::string_view separator = View(separatorText, separatorLength);
  try {
    const double nominal =
        orbisk::StrToFloatWithFallback(View(work, workLength), orbisk::kFallbackWorkDiameter, separator);
    const orbisk::Wheel knurl =
        MakeWheel(View(form, formLength),
                  {View(wheel, wheelLength), View(teeth, teethLength), View(value, valueLength),
                   View(helix, helixLength)},
                  separator);
    const double allowance = Read(View(growth, growthLength), separator, "growth");
    const orbisk::NearestTracking nearest = orbisk::NearestTrackingDiameters(nominal, knurl);
    // The growth must fit the line at or below the nominal diameter (else the
    // one above); a smaller line of the table that it does not fit has no
    // blank diameter.
    static_cast<void>(orbisk::BlankDiameter(nearest.below.value_or(nearest.above).diameter, allowance));
    const auto blank = [&](double diameter) {
      try {
        return orbisk::FloatToFixedStr(orbisk::BlankDiameter(diameter, allowance), decimals, separator);
      } catch (const orbisk::WheelError&) {
        return std::string();
      }
    };

    constexpr std::int32_t kRowsAround = 3;
    const std::int32_t above = nearest.above.count;
    const std::int32_t first = std::max(above - kRowsAround, 1);
    const std::int32_t last = above > std::numeric_limits<std::int32_t>::max() - kRowsAround + 1
                                  ? std::numeric_limits<std::int32_t>::max()
                                  : above + kRowsAround - 1;
    std::string table;
    for (std::int32_t count = first;; ++count) {
      const double diameter = knurl.TrackingDiameter(count);
      table += nearest.below && count == nearest.below->count ? "below" : count == above ? "above" : "";
      for (const std::string& cell :
           {orbisk::CountToStr(count), orbisk::FloatToFixedStr(diameter, decimals, separator),
            Signed(diameter - nominal, decimals, separator),
            blank(diameter)}) {
        table += '\t';
        table += cell;
      }
      table += '\n';
      if (count == last) break;
    }
    results[kTable] = std::move(table);
    return 1;
  } catch (const std::exception& error) {
    results[kError] = Sentence(error.what());
    return 0;
  }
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
/// start text) and its length in bytes; an unknown slot holds the empty text.
EMSCRIPTEN_KEEPALIVE const char* ResultText(int slot) { return Result(slot).data(); }
EMSCRIPTEN_KEEPALIVE std::size_t ResultLength(int slot) { return Result(slot).size(); }

}  // extern "C"
