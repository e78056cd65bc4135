// The requests that put a setup into words (planning.h): nothing is
// computed, only the user's texts read back and the trade's words.
#include <string>

#include "messages.h"
#include "numtext.h"
#include "orbisk/catalog.h"
#include "orbisk/planning.h"
#include "texts.h"
#include "wheel.h"

namespace orbisk {

// Builds three phrases, the wheel, the pattern and the work, and joins them at the end. Numbers
// appear as typed, only trimmed; the helix and the tilt are parsed just to choose the wording, so
// text that is no number still shows up rather than failing.
std::string DescribeSetup(const NearTexts& texts, const Options& options) {
  const WheelTexts& in = texts.wheel;
  const auto trimmed = [](std::string_view text) { return std::string(detail::Trimmed(text)); };
  // A length as typed, with the work's unit where one is named.
  const auto withUnit = [&](std::string_view length) {
    if (!texts.unit) return std::string(length);
    return Say("{length} {unit}", {{"length", length}, {"unit", detail::Trimmed(*texts.unit)}});
  };
  // A length of the wheel (its diameter, a pitch) with its own unit where
  // it has one ("19.05mm" is "19.05 mm"), else with the work's.
  const auto wheelLength = [&](std::string_view text) {
    const std::string typed = trimmed(text);
    for (const std::string_view suffix : {"mm", "in"}) {
      // The suffix match is case-sensitive, and the size test keeps a bare "mm" from becoming a
      // unit without a number. For "19.05mm", seven characters, the first five are kept; the
      // second trim makes "19.05 mm" come out the same.
      if (typed.size() > 2 && typed.ends_with(suffix)) {
        const std::string number = trimmed(typed.substr(0, typed.size() - 2));
        return suffix == "mm" ? Say("{length} mm", {{"length", number}}) : Say("{length} in", {{"length", number}});
      }
    }
    return withUnit(typed);
  };
  std::string wheel;
  switch (in.form) {
    case WheelForm::DiameterAndTeeth:
      wheel = Say("{diameter} wheel, {teeth} teeth", {{"diameter", wheelLength(in.value)}, {"teeth", trimmed(in.teeth)}});
      break;
    case WheelForm::CircularPitch: wheel = Say("{pitch} pitch", {{"pitch", wheelLength(in.value)}}); break;
    case WheelForm::TeethPerInch: wheel = Say("{tpi} TPI", {{"tpi", trimmed(in.value)}}); break;
    case WheelForm::DiametralPitch: wheel = Say("{dp} DP", {{"dp", trimmed(in.value)}}); break;
  }
  const std::string angle = in.helix ? Say("{degrees}\u00B0", {{"degrees", trimmed(*in.helix)}}) : "";
  std::string pattern;
  switch (in.pattern) {
    case Pattern::Diagonal: pattern = Say("diagonal {angle}", {{"angle", angle}}); break;
    case Pattern::Diamond: pattern = Say("diamond {angle}", {{"angle", angle}}); break;
    case Pattern::Straight: pattern = Say("straight"); break;
    case Pattern::Unnamed: {
      // A helix that does not parse is an empty optional, which compares unequal to 0.0, so it is
      // named as typed; a missing helix or one that reads as zero gives "straight".
      const bool helix = in.helix && ReadNumber(*in.helix, options.separator) != 0.0;
      pattern = helix ? Say("helix {angle}", {{"angle", angle}}) : Say("straight");
      break;
    }
  }
  const std::string work = withUnit(trimmed(texts.nominal));
  // The fallback of 1 makes an unreadable tilt count as tilted, so its text is shown; "0" drops
  // the tilt from the sentence.
  if (in.tilt && ReadNumber(*in.tilt, options.separator).value_or(1) != 0) {
    return Say("{wheel}, {pattern}, tilted {tilt}\u00B0, on {work}",
               {{"wheel", wheel}, {"pattern", pattern}, {"tilt", trimmed(*in.tilt)}, {"work", work}});
  }
  return Say("{wheel}, {pattern}, on {work}", {{"wheel", wheel}, {"pattern", pattern}, {"work", work}});
}

std::vector<std::string> StandardMarkings(const WheelTexts& wheel, const Options& options) {
  std::vector<std::string> texts;
  const StandardSystem* standards = StandardsOf(wheel.form);
  // A form without a standard system gives an empty list, not an error.
  if (standards == nullptr) return texts;
  texts.reserve(standards->markings.size());
  for (const double marking : standards->markings) {
    texts.push_back(FloatToFixedStr(marking, standards->decimals, options.separator));
  }
  return texts;
}

std::string HelixNote(const WheelTexts& wheel, const Options& options) {
  const std::string note = detail::HelixDoesNotCount(wheel.form);
  // An empty note is returned as it is; only a real one is passed on to be worded for the
  // audience.
  return note.empty() ? note : detail::Shown(note, options.audience);
}

std::string VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::Precise: return Say("precise");
    case Verdict::General: return Say("general");
    case Verdict::WithinTolerance: return Say("within your tolerance");
    case Verdict::BeyondTolerance: return Say("beyond your tolerance");
    // Leaves the switch for the return below it, which also gives every path of the function a
    // value.
    case Verdict::DoubleTracking: break;
  }
  return Say("double tracking likely");
}

}  // namespace orbisk
