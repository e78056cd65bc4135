// JSON text written as it goes, for the saved wheels' file and the page's
// answers: objects and lists opened and closed, a field by its name, texts,
// whole numbers, numbers for layout and true or false. Texts are escaped
// as RFC 8259 asks: the quote, the backslash and the control characters
// (\b, \f, \n, \r, \t, the rest as \u00XX); UTF-8 is passed through, and a
// byte that is not part of well-formed UTF-8 is replaced by U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbisk {

class JsonText {
 public:
  /// Compact, or with a line for each field and item, indented by `indent`
  /// spaces a level (a field's name then ": ").
  explicit JsonText(int indent = -1) : indent_(indent) {}

  JsonText& Open();       // {
  JsonText& Close();      // }
  JsonText& OpenList();   // [
  JsonText& CloseList();  // ]
  /// The next field's name, in an object.
  JsonText& Name(std::string_view name);
  JsonText& Text(std::string_view text);
  JsonText& Whole(std::int64_t number);
  /// A number for layout, to nine decimals (null where it is not finite).
  JsonText& Number(double number);
  JsonText& Truth(bool value);
  /// A field of each kind: Name, then the value.
  JsonText& Field(std::string_view name, std::string_view text) { return Name(name).Text(text); }
  JsonText& Field(std::string_view name, const char* text) { return Name(name).Text(text); }
  JsonText& Field(std::string_view name, const std::vector<std::string>& texts);

  [[nodiscard]] const std::string& text() const { return text_; }
  [[nodiscard]] std::string Take() { return std::move(text_); }

 private:
  JsonText& Begin(char bracket);
  JsonText& End(char bracket);
  void BeforeValue();
  void NewLine();

  std::string text_;
  int indent_;
  int depth_ = 0;
  // Whether the object or list open at each depth has an item yet ('1'),
  // as characters (a smaller program than a vector of bools).
  std::string filled_;
  bool named_ = false;
};

}  // namespace orbisk
