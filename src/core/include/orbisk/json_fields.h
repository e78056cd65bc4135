// The texts and whole numbers of a JSON object by name, those of an object
// within it by both names ("work.nominal"), read as nlohmann's library
// parses the text (its reader with virtual calls, without building the
// document: one reader in the page's program). Anything else is passed
// over, and a text that is not JSON has none. Of a name given twice the
// last counts. For the small objects that front-ends hand the core: a
// request of the page, the inputs a front-end kept.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbisk {

class JsonFields {
 public:
  explicit JsonFields(std::string_view text);
  ~JsonFields();
  JsonFields(JsonFields&&) noexcept;
  JsonFields& operator=(JsonFields&&) noexcept;
  JsonFields(const JsonFields&) = delete;
  JsonFields& operator=(const JsonFields&) = delete;

  /// Whether the text was a JSON object.
  [[nodiscard]] bool Object() const;
  /// A text: none where it is missing or not a text.
  [[nodiscard]] std::optional<std::string_view> Present(std::string_view name) const;
  /// A text: empty where it is missing or not a text.
  [[nodiscard]] std::string_view Text(std::string_view name) const { return Present(name).value_or(""); }
  /// The texts directly within an object ("texts"), or at the top where
  /// `object` is empty, by their names there, in the text's order.
  [[nodiscard]] std::vector<std::pair<std::string_view, std::string_view>> TextsIn(std::string_view object) const;
  /// A whole number: none where it is missing or not one.
  [[nodiscard]] std::optional<std::int64_t> Whole(std::string_view name) const;

 private:
  struct Read;
  std::unique_ptr<Read> read_;
};

}  // namespace orbisk
