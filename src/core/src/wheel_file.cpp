// The saved wheels' file (wheel_file.h, doc/wheel-file.md): read with a
// JSON library into wheels, each checked as the list keeps it, and written
// back in the same format (an object's fields in the order of their names,
// which the library keeps: one kind of JSON value, the smaller program).
#include "orbisk/wheel_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orbisk/planning.h"
#include "orbisk/request.h"

namespace orbisk {
namespace {

constexpr std::array<std::string_view, 4> kForms = {"teeth", "pitch", "tpi", "dp"};
constexpr std::array<std::string_view, 3> kPatterns = {"straight", "diagonal", "diamond"};
constexpr std::array<std::string_view, 2> kUnits = {"in", "mm"};

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (const std::string_view known : names) {
    if (known == name) return true;
  }
  return false;
}

// The next character of UTF-8 text at `at` (a broken sequence as its lead
// byte), moving past it.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  const std::size_t more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t character = more == 0 ? lead : lead & (0x3FU >> more);
  for (std::size_t k = 0; k < more && at < text.size(); ++k) {
    character = (character << 6U) | (static_cast<unsigned char>(text[at++]) & 0x3FU);
  }
  return character;
}

// The text's length as a browser counts it: UTF-16 units.
std::size_t Utf16Length(std::string_view text) {
  std::size_t length = 0;
  for (std::size_t at = 0; at < text.size();) length += NextCharacter(text, at) > 0xFFFF ? 2U : 1U;
  return length;
}

bool IsSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

bool Blank(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (!IsSpace(NextCharacter(text, at))) return false;
  }
  return true;
}

using Json = nlohmann::json;

// A wheel from one item of a file; false for anything that is not one.
bool WheelFrom(const Json& item, SavedWheel& wheel) {
  if (!item.is_object()) return false;
  const std::array<std::pair<const char*, std::string*>, 8> fields = {{{"name", &wheel.name},
                                                                      {"form", &wheel.form},
                                                                      {"pattern", &wheel.pattern},
                                                                      {"value", &wheel.value},
                                                                      {"teeth", &wheel.teeth},
                                                                      {"angle", &wheel.angle},
                                                                      {"tilt", &wheel.tilt},
                                                                      {"unit", &wheel.unit}}};
  for (const auto& [name, text] : fields) {
    const auto found = item.find(name);
    if (found == item.end() || found->is_null()) continue;
    if (!found->is_string()) return false;
    *text = found->get<std::string>();
  }
  return Keepable(wheel);
}

}  // namespace

bool Keepable(const SavedWheel& wheel) {
  if (!OneOf(kForms, wheel.form) || !OneOf(kPatterns, wheel.pattern) || !OneOf(kUnits, wheel.unit)) return false;
  for (const std::string* text : {&wheel.name, &wheel.value, &wheel.teeth, &wheel.angle, &wheel.tilt}) {
    if (Utf16Length(*text) > kMaxSavedText) return false;
  }
  return !Blank(wheel.name);
}

WheelFileAnswer ReadWheelFile(std::string_view text, const Options& /*options*/) {
  WheelFileAnswer answer;
  const auto refuse = [&](std::string message) {
    answer.outcome = Outcome::Refused;
    answer.message = std::move(message);
    answer.wheels.clear();
    return answer;
  };
  const Json data = Json::parse(text, nullptr, false);
  if (data.is_discarded()) return refuse("This file is not a list of wheels: it is not JSON.");
  const Json* items = &data;
  if (!data.is_array()) {
    const auto format = data.is_object() ? data.find("format") : data.end();
    const auto wheels = data.is_object() ? data.find("wheels") : data.end();
    if (format == data.end() || *format != kWheelFileFormat || wheels == data.end() || !wheels->is_array()) {
      return refuse("This file is not a list of wheels exported by this page.");
    }
    const auto version = data.find("version");
    if (version != data.end() && !(version->is_number_integer() && *version <= kWheelFileVersion)) {
      return refuse("This file is a list of wheels of a later version than this page reads.");
    }
    items = &*wheels;
  }
  if (items->size() > kMaxSavedWheels) {
    return refuse("This file holds " + std::to_string(items->size()) + " wheels; a list holds at most " +
                  std::to_string(kMaxSavedWheels) + ".");
  }
  answer.wheels.reserve(items->size());
  for (const Json& item : *items) {
    SavedWheel wheel;
    if (!WheelFrom(item, wheel)) {
      return refuse("This file is not a list of wheels: its wheel number " + std::to_string(answer.wheels.size() + 1) +
                    " is incomplete or unknown.");
    }
    answer.wheels.push_back(std::move(wheel));
  }
  return answer;
}

std::string WriteWheelFile(const std::vector<SavedWheel>& wheels) {
  Json list = Json::array();
  for (const SavedWheel& wheel : wheels) {
    list.push_back({{"name", wheel.name},
                    {"form", wheel.form},
                    {"pattern", wheel.pattern},
                    {"value", wheel.value},
                    {"teeth", wheel.teeth},
                    {"angle", wheel.angle},
                    {"tilt", wheel.tilt},
                    {"unit", wheel.unit}});
  }
  const Json file = {{"format", kWheelFileFormat}, {"version", kWheelFileVersion}, {"wheels", std::move(list)}};
  return file.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

WheelNamesAnswer ReadWheelNames(std::string_view form, std::string_view pattern, const Options& /*options*/) {
  WheelNamesAnswer answer;
  const auto misused = [&](std::string message) {
    answer.outcome = Outcome::Misused;
    answer.message = std::move(message);
    return answer;
  };
  static constexpr std::array<WheelForm, 4> kFormValues = {WheelForm::DiameterAndTeeth, WheelForm::CircularPitch,
                                                           WheelForm::TeethPerInch, WheelForm::DiametralPitch};
  static constexpr std::array<Pattern, 3> kPatternValues = {Pattern::Straight, Pattern::Diagonal, Pattern::Diamond};
  std::size_t k = 0;
  while (k < kForms.size() && kForms[k] != form) ++k;
  if (k == kForms.size()) {
    return misused("The wheel's form " + Quoted(form) + " is none of teeth, pitch, tpi and dp.");
  }
  answer.form = kFormValues[k];
  k = 0;
  while (k < kPatterns.size() && kPatterns[k] != pattern) ++k;
  if (k == kPatterns.size()) {
    return misused("The wheel's pattern " + Quoted(pattern) + " is none of straight, diagonal and diamond.");
  }
  answer.pattern = kPatternValues[k];
  return answer;
}

}  // namespace orbisk
