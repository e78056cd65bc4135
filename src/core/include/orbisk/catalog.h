// The catalog of every sentence a user reads from the planner: each text is
// written once, whole, in English, where the code says it, with named
// placeholders ("Saved \"{name}\".") that a translation may put in any
// order, and with its plural forms where it holds a count. The English text
// is the text's key (as GNU gettext's msgid), so that the catalog of another
// language maps these keys to its own texts; the tools that gather them
// know the two calls below by their names (xgettext --keyword=Say:1
// --keyword=SayCount:1,2).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace orbisk {

/// A placeholder's value: "{name}" in a text stands for `value`.
struct Placeholder {
  std::string_view name;
  std::string_view value;
};

/// The text `text` in the catalog's language with its placeholders filled
/// in, once each, left to right: a value is never read as a placeholder
/// itself. A placeholder with no value stays as it is written.
[[nodiscard]] std::string Say(std::string_view text, std::initializer_list<Placeholder> values = {});

/// The form of a text for `count` ("{n} wheel", "{n} wheels"): `singular`
/// or `plural` by the catalog language's rule (English: one, or any other
/// count), "{n}" standing for the count in digits.
[[nodiscard]] std::string SayCount(std::string_view singular, std::string_view plural, std::int64_t count,
                                   std::initializer_list<Placeholder> values = {});

}  // namespace orbisk
