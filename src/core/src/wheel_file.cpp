// The saved wheels' file (wheel_file.h, doc/wheel-file.md): read with a
// JSON library into wheels as it parses, each checked as the list keeps
// it, and written back in the same format (an object's fields in the order
// of their names).
#include "orbisk/wheel_file.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "fields.h"
#include "orbisk/json_text.h"
#include "numtext.h"
#include "orbisk/catalog.h"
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

// The text cut to at most `units` UTF-16 units at the start of a character
// (one of two units across the cut is left out whole), then without the
// white space at its end.
std::string_view CutTo(std::string_view text, std::size_t units) {
  std::size_t end = 0;
  std::size_t length = 0;
  for (std::size_t at = 0; at < text.size();) {
    length += NextCharacter(text, at) > 0xFFFF ? 2U : 1U;
    if (length > units) break;
    end = at;
  }
  std::size_t kept = 0;
  for (std::size_t at = 0; at < end;) {
    if (!IsSpace(NextCharacter(text, at))) kept = at;
  }
  return text.substr(0, kept);
}

// The name an imported wheel named `name` is added under with `suffix`
// (" (imported)", " (imported 2)"), within the length of a name.
std::string ImportedName(std::string_view name, std::string_view suffix) {
  return std::string(CutTo(name, kMaxSavedText - suffix.size())).append(suffix);
}

// The suffix that an import gave a name (" (imported)", " (imported 12)"),
// or an empty text.
std::string_view ImportedSuffix(std::string_view name) {
  constexpr std::string_view kImported = " (imported";
  if (!name.ends_with(')')) return {};
  std::string_view head = name.substr(0, name.size() - 1);
  std::size_t digits = 0;
  while (digits < head.size() && head[head.size() - 1 - digits] >= '0' && head[head.size() - 1 - digits] <= '9') {
    ++digits;
  }
  head.remove_suffix(digits);
  if (digits > 0) {
    if (!head.ends_with(' ')) return {};
    head.remove_suffix(1);
  }
  if (!head.ends_with(kImported)) return {};
  return name.substr(head.size() - kImported.size());
}

// Whether a wheel kept under `kept` is one named `name`: that name, or the
// one an import gave it.
bool KeptAs(std::string_view kept, std::string_view name) {
  if (kept == name) return true;
  const std::string_view suffix = ImportedSuffix(kept);
  return !suffix.empty() && kept == ImportedName(name, suffix);
}

// A wheel's texts but its name, as one key: each text after its length.
std::string SetupKey(const SavedWheel& wheel) {
  std::string key;
  for (const std::string* text :
       {&wheel.form, &wheel.pattern, &wheel.unit, &wheel.value, &wheel.teeth, &wheel.angle, &wheel.tilt}) {
    key.append(WholeToStr(static_cast<std::int64_t>(text->size()))).append(":").append(*text);
  }
  return key;
}

// The decimal separator of every number text of a file in the file's form,
// under the file's name "decimal" (as a link names its own).
constexpr std::string_view kFileSeparatorName = "decimal";
constexpr std::string_view kFileSeparator = ".";

// The number texts of an older file's wheels carried to the file's form:
// a text that reads with "." stands; one that does not, but reads under
// the user's separator, has it replaced by "." (and any "." by it, as
// WithPoint does). Whether any was carried.
bool CarryToFileForm(std::vector<SavedWheel>& wheels, std::string_view separator) {
  separator = SeparatorOrPoint(separator);
  if (separator == kFileSeparator) return false;
  bool carried = false;
  for (SavedWheel& wheel : wheels) {
    for (std::string* text : {&wheel.value, &wheel.teeth, &wheel.angle, &wheel.tilt}) {
      if (detail::IsNumberText(*text, kFileSeparator) || !detail::IsNumberText(*text, separator)) continue;
      *text = WithPoint(*text, separator);
      carried = true;
    }
  }
  return carried;
}

using Json = nlohmann::json;

// The file's wheels read as the library parses the text, without building
// the whole document first: what the file's top holds and each wheel of
// its list. Of a name given twice in an object the last counts. (Through
// the library's reader with virtual calls, which the page's requests share:
// one reader in the page's program.)
class FileReader final : public nlohmann::json_sax<Json> {
 public:
  enum class Top : std::uint8_t { Other, List, Object };
  Top top = Top::Other;
  bool formatRight = false;   // "format" names this file's format
  bool versionRight = true;   // "version", where given, is one this core reads
  bool wheelsListed = false;  // "wheels" is a list
  bool fileForm = false;      // "decimal" is ".": every number text in the file's form
  std::vector<SavedWheel> wheels;
  std::size_t items = 0;     // the list's items, wheels or not
  std::size_t firstBad = 0;  // the first item that is no wheel, from 1; 0: none
  bool broken = false;       // not JSON

  bool null() override { return Scalar(Kind::Null); }
  bool boolean(bool /*value*/) override { return Scalar(Kind::Other); }
  bool number_integer(Json::number_integer_t value) override {
    version_ = value;
    return Scalar(Kind::Whole);
  }
  bool number_unsigned(Json::number_unsigned_t value) override {
    version_ = value > static_cast<Json::number_unsigned_t>(kWheelFileVersion) ? kWheelFileVersion + 1
                                                                                : static_cast<Json::number_integer_t>(value);
    return Scalar(Kind::Whole);
  }
  bool number_float(Json::number_float_t /*value*/, const Json::string_t& /*text*/) override { return Scalar(Kind::Other); }
  bool string(Json::string_t& text) override {
    text_ = &text;
    return Scalar(Kind::Text);
  }
  bool binary(Json::binary_t& /*value*/) override { return Scalar(Kind::Other); }
  bool start_object(std::size_t /*size*/) override { return Open(true); }
  bool start_array(std::size_t /*size*/) override { return Open(false); }
  bool key(Json::string_t& name) override {
    key_ = std::move(name);
    return true;
  }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t /*at*/, const std::string& /*token*/, const nlohmann::detail::exception& /*error*/) override {
    broken = true;
    return false;
  }

 private:
  enum class Kind : std::uint8_t { Null, Text, Whole, Other, Object, List };
  // What an open object or list is: the list of wheels, the file's top
  // object, a wheel, or anything else, passed over.
  enum class Place : std::uint8_t { Wheels, File, Wheel, Other };

  static constexpr std::array<std::string_view, 8> kFields = {"name", "form",  "pattern", "value",
                                                              "teeth", "angle", "tilt",    "unit"};

  bool Scalar(Kind kind) {
    Value(kind);
    return true;
  }

  bool Open(bool object) {
    places_.push_back(Value(object ? Kind::Object : Kind::List));
    return true;
  }

  bool Close() {
    const Place closed = places_.back();
    places_.pop_back();
    if (closed == Place::Wheel) EndWheel();
    return true;
  }

  // A value where the open object or list is; for an object or list, what
  // it is.
  Place Value(Kind kind) {
    const bool object = kind == Kind::Object;
    const bool list = kind == Kind::List;
    if (places_.empty()) {
      top = object ? Top::Object : list ? Top::List : Top::Other;
      if (list) StartWheels();
      return object ? Place::File : list ? Place::Wheels : Place::Other;
    }
    switch (places_.back()) {
      case Place::Wheels:
        ++items;
        if (object) {
          StartWheel();
          return Place::Wheel;
        }
        Bad();
        break;
      case Place::File:
        if (key_ == "format") formatRight = kind == Kind::Text && *text_ == kWheelFileFormat;
        if (key_ == "version") versionRight = kind == Kind::Whole && version_ <= kWheelFileVersion;
        if (key_ == kFileSeparatorName) fileForm = kind == Kind::Text && *text_ == kFileSeparator;
        if (key_ == "wheels") {
          wheelsListed = list;
          if (list) {
            StartWheels();
            return Place::Wheels;
          }
        }
        break;
      case Place::Wheel: Field(kind); break;
      case Place::Other: break;
    }
    return Place::Other;
  }

  void StartWheels() {
    wheels.clear();
    items = 0;
    firstBad = 0;
  }

  void StartWheel() {
    wheel_ = SavedWheel();
    badField_.fill(false);
  }

  void Field(Kind kind) {
    std::size_t k = 0;
    while (k < kFields.size() && kFields[k] != key_) ++k;
    if (k == kFields.size()) return;
    std::string* const texts[] = {&wheel_.name,  &wheel_.form,  &wheel_.pattern, &wheel_.value,
                                  &wheel_.teeth, &wheel_.angle, &wheel_.tilt,    &wheel_.unit};
    badField_[k] = kind != Kind::Text && kind != Kind::Null;
    if (kind == Kind::Text) {
      *texts[k] = std::move(*text_);
    } else {
      texts[k]->clear();
    }
  }

  void EndWheel() {
    bool bad = !Keepable(wheel_);
    for (const bool field : badField_) bad = bad || field;
    if (bad) {
      Bad();
    } else {
      wheels.push_back(std::move(wheel_));
    }
  }

  void Bad() {
    if (firstBad == 0) firstBad = items;
  }

  std::vector<Place> places_;
  Json::string_t key_;
  Json::string_t* text_ = nullptr;
  Json::number_integer_t version_ = 0;
  SavedWheel wheel_;
  std::array<bool, kFields.size()> badField_{};
};

}  // namespace

bool Keepable(const SavedWheel& wheel) {
  if (!OneOf(kForms, wheel.form) || !OneOf(kPatterns, wheel.pattern) || !OneOf(kUnits, wheel.unit)) return false;
  for (const std::string* text : {&wheel.name, &wheel.value, &wheel.teeth, &wheel.angle, &wheel.tilt}) {
    if (Utf16Length(*text) > kMaxSavedText) return false;
  }
  return !Blank(wheel.name);
}

WheelFileAnswer ReadWheelFile(std::string_view text, const Options& options) {
  const SpokenLanguage speaking(options.language);
  WheelFileAnswer answer;
  const auto refuse = [&](std::string message) {
    answer.outcome = Outcome::Refused;
    answer.message = std::move(message);
    answer.wheels.clear();
    return answer;
  };
  FileReader file;
  if (!Json::sax_parse(text, static_cast<nlohmann::json_sax<Json>*>(&file)) || file.broken) return refuse(Say("This file is not a list of wheels: it is not JSON."));
  if (file.top == FileReader::Top::Other ||
      (file.top == FileReader::Top::Object && (!file.formatRight || !file.wheelsListed))) {
    return refuse(Say("This file is not a list of wheels exported by Orbisk."));
  }
  if (!file.versionRight) {
    return refuse(Say("This file is a list of wheels of a later version than this version of Orbisk reads."));
  }
  if (file.items > kMaxSavedWheels) {
    return refuse(SayCount("This file holds {n} wheel; a list holds at most {most}.",
                           "This file holds {n} wheels; a list holds at most {most}.",
                           static_cast<std::int64_t>(file.items),
                           {{"most", WholeToStr(static_cast<std::int64_t>(kMaxSavedWheels))}}));
  }
  if (file.firstBad != 0) {
    return refuse(Say("This file is not a list of wheels: its wheel number {number} is incomplete or unknown.",
                      {{"number", WholeToStr(static_cast<std::int64_t>(file.firstBad))}}));
  }
  answer.wheels = std::move(file.wheels);
  if (!file.fileForm) answer.carried = CarryToFileForm(answer.wheels, options.separator);
  return answer;
}

WheelFileAnswer ReadKeptWheels(std::string_view text, std::string_view separator) {
  WheelFileAnswer answer;
  FileReader file;
  if (!Json::sax_parse(text, static_cast<nlohmann::json_sax<Json>*>(&file)) || file.broken) return answer;
  if (file.top == FileReader::Top::Other || (file.top == FileReader::Top::Object && !file.wheelsListed)) return answer;
  if (file.wheels.size() > kMaxSavedWheels) file.wheels.resize(kMaxSavedWheels);
  answer.wheels = std::move(file.wheels);
  if (!file.fileForm) answer.carried = CarryToFileForm(answer.wheels, separator);
  return answer;
}

std::string WriteWheelFile(const std::vector<SavedWheel>& wheels) {
  constexpr int kIndent = 2;
  JsonText file(kIndent);
  file.Open()
      .Field("format", kWheelFileFormat)
      .Name("version")
      .Whole(kWheelFileVersion)
      .Field(kFileSeparatorName, kFileSeparator)
      .Name("wheels")
      .OpenList();
  // Each wheel's fields in the order of their names.
  for (const SavedWheel& wheel : wheels) {
    file.Open()
        .Field("angle", wheel.angle)
        .Field("form", wheel.form)
        .Field("name", wheel.name)
        .Field("pattern", wheel.pattern)
        .Field("teeth", wheel.teeth)
        .Field("tilt", wheel.tilt)
        .Field("unit", wheel.unit)
        .Field("value", wheel.value)
        .Close();
  }
  file.CloseList().Close();
  return file.Take() + '\n';
}

WheelMergeAnswer MergeWheels(const std::vector<SavedWheel>& kept, std::vector<SavedWheel> imported) {
  WheelMergeAnswer answer;
  answer.wheels.reserve(kept.size() + imported.size());
  // By each wheel's texts (SetupKey, which starts with a digit), the names
  // under which they are kept; by "=" and a name, that the name is taken.
  // (One table for both: one table's code in the page's program.)
  std::unordered_map<std::string, std::vector<std::string>> known;
  const auto taken = [&](const std::string& name) { return known.contains("=" + name); };
  const auto keep = [&](SavedWheel wheel, std::string key) {
    known[std::move(key)].push_back(wheel.name);
    known.try_emplace("=" + wheel.name);
    answer.wheels.push_back(std::move(wheel));
  };
  for (const SavedWheel& wheel : kept) keep(wheel, SetupKey(wheel));
  for (SavedWheel& wheel : imported) {
    std::string key = SetupKey(wheel);
    const auto under = known.find(key);
    if (under != known.end() &&
        std::any_of(under->second.begin(), under->second.end(),
                    [&](const std::string& name) { return KeptAs(name, wheel.name); })) {
      continue;
    }
    if (taken(wheel.name)) {
      for (std::int64_t k = 1;; ++k) {
        std::string name = ImportedName(wheel.name, k > 1 ? " (imported " + WholeToStr(k) + ")" : " (imported)");
        if (taken(name)) continue;
        wheel.name = std::move(name);
        break;
      }
    }
    keep(std::move(wheel), std::move(key));
    ++answer.added;
  }
  if (answer.wheels.size() > kMaxSavedWheels) {
    answer.outcome = Outcome::Refused;
    answer.message = SayCount("With this file the list would hold {n} wheel; it holds at most {most}.",
                              "With this file the list would hold {n} wheels; it holds at most {most}.",
                              static_cast<std::int64_t>(answer.wheels.size()),
                              {{"most", WholeToStr(static_cast<std::int64_t>(kMaxSavedWheels))}});
    answer.wheels.clear();
    answer.added = 0;
  }
  return answer;
}

WheelNamesAnswer ReadWheelNames(std::string_view form, std::string_view pattern, const Options& options) {
  const SpokenLanguage speaking(options.language);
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
    return misused(Say("The wheel's form {form} is none of teeth, pitch, tpi and dp.", {{"form", Quoted(form)}}));
  }
  answer.form = kFormValues[k];
  k = 0;
  while (k < kPatterns.size() && kPatterns[k] != pattern) ++k;
  if (k == kPatterns.size()) {
    return misused(
        Say("The wheel's pattern {pattern} is none of straight, diagonal and diamond.", {{"pattern", Quoted(pattern)}}));
  }
  answer.pattern = kPatternValues[k];
  return answer;
}

}  // namespace orbisk
