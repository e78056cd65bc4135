// The texts and whole numbers of a JSON object by name (orbisk/json_fields.h).
#include "orbisk/json_fields.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include <nlohmann/json.hpp>

namespace orbisk {

// Flattens the document while nlohmann parses it: key() remembers a name, Open() and Close() keep
// the path, and Leaf() files each named value under its dotted name in document order. No JSON
// tree is built.
struct JsonFields::Read final : public nlohmann::json_sax<nlohmann::json> {
  bool null() override { return Leaf(std::nullopt, std::nullopt); }
  bool boolean(bool /*value*/) override { return Leaf(std::nullopt, std::nullopt); }
  bool number_integer(std::int64_t value) override { return Leaf(std::nullopt, value); }
  bool number_unsigned(std::uint64_t value) override {
    constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // A value past the int64 range is held at its top, 9223372036854775807, where a plain cast
    // would make it negative.
    return Leaf(std::nullopt, static_cast<std::int64_t>(value < kLargest ? value : kLargest));
  }
  bool number_float(double /*value*/, const std::string& /*text*/) override { return Leaf(std::nullopt, std::nullopt); }
  bool string(std::string& text) override { return Leaf(std::move(text), std::nullopt); }
  bool binary(nlohmann::json::binary_t& /*value*/) override { return Leaf(std::nullopt, std::nullopt); }
  bool start_object(std::size_t /*size*/) override { return Open(true); }
  bool start_array(std::size_t /*size*/) override { return Open(false); }
  bool key(std::string& name) override {
    lastKey = std::move(name);
    return true;
  }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  // Returning false ends the parse and makes sax_parse report failure, on which the constructor
  // drops what was gathered.
  bool parse_error(std::size_t /*at*/, const std::string& /*token*/, const nlohmann::detail::exception& /*error*/) override {
    return false;
  }

  // The name of a value at the open place: the key, after the names of the
  // objects it is in; none inside a list.
  [[nodiscard]] std::optional<std::string> Name() const {
    // A top-level value that is no object's member has no name either, as no place is open yet.
    if (places.empty() || places.back() == kList) return std::nullopt;
    std::string name;
    // Starts at 1 because the top object's entry is the empty string. In {"a":{"b":1}} the places
    // are "" and "a", so the value is named "a.b".
    for (std::size_t k = 1; k < places.size(); ++k) name.append(places[k]).append(".");
    return name.append(lastKey);
  }

  bool Leaf(std::optional<std::string> text, std::optional<std::int64_t> whole) {
    std::optional<std::string> name = Name();
    // Values in lists are passed over, yet the parse goes on.
    if (!name) return true;
    // Copies the name, so it has to come before the line that moves it away.
    if (whole) wholes.emplace_back(*name, *whole);
    texts.emplace_back(std::move(*name), std::move(text));
    return true;
  }

  bool Open(bool object) {
    // Taken before the push below, while the path still describes the place this object or list
    // stands in.
    const std::optional<std::string> name = Name();
    const bool inList = !places.empty() && !name;
    if (places.empty()) top = object;
    // An object's own name (the top's is empty); a list, or anything in one, by kList.
    places.push_back(!object || inList ? std::string(kList) : places.empty() ? std::string() : lastKey);
    // The object or list itself is filed without a text, so it hides an earlier string of the same
    // name from Present.
    if (name) texts.emplace_back(*name, std::nullopt);
    return true;
  }

  bool Close() {
    // lastKey may now be stale, but inside an object a key comes before the next value, and values
    // in a list use none.
    places.pop_back();
    return true;
  }

  static constexpr std::string_view kList = "[]";
  bool top = false;
  // One entry for each object or list now open, outermost first.
  std::vector<std::string> places;
  std::string lastKey;
  // Holds named values of every kind; those that are not strings have no text.
  std::vector<std::pair<std::string, std::optional<std::string>>> texts;
  std::vector<std::pair<std::string, std::int64_t>> wholes;
};

JsonFields::JsonFields(std::string_view text) : read_(std::make_unique<Read>()) {
  // Malformed text does not throw: entries gathered before the error are cleared, so Object() is
  // false and the lookups find nothing.
  if (!nlohmann::json::sax_parse(text, static_cast<nlohmann::json_sax<nlohmann::json>*>(read_.get()))) {
    read_->texts.clear();
    read_->wholes.clear();
    read_->top = false;
  }
}

// Defaulted here, where Read is a complete type, as deleting it requires.
JsonFields::~JsonFields() = default;
JsonFields::JsonFields(JsonFields&&) noexcept = default;
JsonFields& JsonFields::operator=(JsonFields&&) noexcept = default;

bool JsonFields::Object() const { return read_->top; }

std::optional<std::string_view> JsonFields::Present(std::string_view name) const {
  // The last of a name counts.
  const auto& texts = read_->texts;
  // Searching from the back finds the last entry, and that one decides: for {"a":"x","a":null} the
  // result is empty, not "x". The view returned points into the Read and lasts as long as it does.
  const auto at = std::find_if(texts.rbegin(), texts.rend(), [name](const auto& text) { return text.first == name; });
  if (at == texts.rend() || !at->second) return std::nullopt;
  return std::string_view(*at->second);
}

// Gives the strings directly in `object`, in document order, a repeated name as often as it
// occurs. For "a", "a.b" is returned as "b" and "a.b.c" is left out.
std::vector<std::pair<std::string_view, std::string_view>> JsonFields::TextsIn(std::string_view object) const {
  std::vector<std::pair<std::string_view, std::string_view>> found;
  for (const auto& [name, text] : read_->texts) {
    const std::string_view full(name);
    if (!text) continue;
    if (object.empty()) {
      if (full.find('.') == std::string_view::npos) found.emplace_back(full, *text);
      continue;
    }
    // The size test keeps the index in range, and the dot test keeps "ab.c" from counting as a
    // member of "a".
    if (full.size() <= object.size() || !full.starts_with(object) || full[object.size()] != '.') continue;
    const std::string_view rest = full.substr(object.size() + 1);
    if (rest.find('.') == std::string_view::npos) found.emplace_back(rest, *text);
  }
  return found;
}

// Finds integers only; a number written with a fraction or exponent is never filed in `wholes`.
std::optional<std::int64_t> JsonFields::Whole(std::string_view name) const {
  const auto& wholes = read_->wholes;
  const auto at =
      std::find_if(wholes.rbegin(), wholes.rend(), [name](const auto& whole) { return whole.first == name; });
  if (at == wholes.rend()) return std::nullopt;
  return at->second;
}

}  // namespace orbisk
