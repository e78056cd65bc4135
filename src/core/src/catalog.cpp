// The catalog (orbisk/catalog.h): English, whose texts are their keys.
#include "orbisk/catalog.h"

#include <array>
#include <charconv>

namespace orbisk {
namespace {

// The text with its placeholders filled in: "{" NAME "}" where a value is
// given for NAME; every other brace as it is.
std::string Filled(std::string_view text, std::initializer_list<Placeholder> values) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view name = text.substr(open + 1, close - open - 1);
    const Placeholder* found = nullptr;
    for (const Placeholder& value : values) {
      if (value.name == name) found = &value;
    }
    out.append(text.substr(at, open - at));
    if (found != nullptr) {
      out.append(found->value);
      at = close + 1;
    } else {
      out.push_back('{');
      at = open + 1;
    }
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace

std::string Say(std::string_view text, std::initializer_list<Placeholder> values) { return Filled(text, values); }

std::string SayCount(std::string_view singular, std::string_view plural, std::int64_t count,
                     std::initializer_list<Placeholder> values) {
  std::array<char, 24> digits{};
  const std::string_view written(digits.data(),
                                 static_cast<std::size_t>(
                                     std::to_chars(digits.data(), digits.data() + digits.size(), count).ptr -
                                     digits.data()));
  const std::string_view form = count == 1 ? singular : plural;
  std::string counted = Filled(form, {{"n", written}});
  return Filled(counted, values);
}

}  // namespace orbisk
