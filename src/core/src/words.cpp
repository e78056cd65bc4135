// The requests that put a setup into words (planning.h): nothing is
// computed, only the user's texts read back and the trade's words.
#include <string>

#include "messages.h"
#include "numtext.h"
#include "orbisk/planning.h"
#include "texts.h"
#include "wheel.h"

namespace orbisk {

std::string DescribeSetup(const NearTexts& texts, const Options& options) {
  const WheelTexts& in = texts.wheel;
  const auto trimmed = [](std::string_view text) { return std::string(detail::Trimmed(text)); };
  std::string unit;
  if (texts.unit) {
    unit = " ";
    unit += detail::Trimmed(*texts.unit);
  }
  // A length of the wheel (its diameter, a pitch) with its own unit
  // ("19.05mm" is "19.05 mm"), else with the work's.
  const auto length = [&](std::string_view text) {
    std::string value = trimmed(text);
    for (const std::string_view suffix : {"mm", "in"}) {
      if (value.size() > 2 && value.ends_with(suffix)) {
        return trimmed(value.substr(0, value.size() - 2)) + " " + std::string(suffix);
      }
    }
    return value + unit;
  };
  std::string words;
  switch (in.form) {
    case WheelForm::DiameterAndTeeth: words = length(in.value) + " wheel, " + trimmed(in.teeth) + " teeth"; break;
    case WheelForm::CircularPitch: words = length(in.value) + " pitch"; break;
    case WheelForm::TeethPerInch: words = trimmed(in.value) + " TPI"; break;
    case WheelForm::DiametralPitch: words = trimmed(in.value) + " DP"; break;
  }
  const std::string angle = in.helix ? trimmed(*in.helix) + "\u00B0" : "";
  switch (in.pattern) {
    case Pattern::Diagonal: words += ", diagonal " + angle; break;
    case Pattern::Diamond: words += ", diamond " + angle; break;
    case Pattern::Straight: words += ", straight"; break;
    case Pattern::Unnamed: {
      const bool helix = in.helix && ReadNumber(*in.helix, options.separator) != 0.0;
      words += helix ? ", helix " + angle : ", straight";
      break;
    }
  }
  if (in.tilt && ReadNumber(*in.tilt, options.separator).value_or(1) != 0) {
    words += ", tilted " + trimmed(*in.tilt) + "\u00B0";
  }
  return words + ", on " + trimmed(texts.nominal) + unit;
}

std::vector<std::string> StandardMarkings(const WheelTexts& wheel, const Options& options) {
  std::vector<std::string> texts;
  const StandardSystem* standards = StandardsOf(wheel.form);
  if (standards == nullptr) return texts;
  texts.reserve(standards->markings.size());
  for (const double marking : standards->markings) {
    texts.push_back(FloatToFixedStr(marking, standards->decimals, options.separator));
  }
  return texts;
}

std::string HelixNote(const WheelTexts& wheel, const Options& options) {
  const std::string note = detail::HelixDoesNotCount(wheel.form);
  return note.empty() ? note : detail::Shown(note, options.audience);
}

std::string_view VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::Precise: return "precise";
    case Verdict::General: return "general";
    case Verdict::WithinTolerance: return "within your tolerance";
    case Verdict::BeyondTolerance: return "beyond your tolerance";
    case Verdict::DoubleTracking: break;
  }
  return "double tracking likely";
}

}  // namespace orbisk
