// The catalog of every sentence a user reads from the planner: each text is
// written once, whole, in English, where the code says it, with named
// placeholders ("Saved \"{name}\".") that a translation may put in any
// order, and with its plural forms where it holds a count. The English text
// is the text's key (as GNU gettext's msgid), so that the catalog of another
// language maps these keys to its own texts; the tools that gather them
// know the two calls below by their names (xgettext --keyword=Say:1
// --keyword=SayCount:1,2). The catalogs of po/ are built into the core; the
// language spoken is the request's (Options::language), set for the
// thread by a SpokenLanguage while the request is answered.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbisk {

/// While it lives, Say and SayCount on this thread speak the catalog that
/// `language` names (a BCP 47 or POSIX tag: "de", "de-AT", "de_DE.UTF-8";
/// English where none matches); then the language spoken before. Every
/// request that takes Options speaks its options' language so; a front-end
/// sets one itself only around a call without Options (VerdictText).
class SpokenLanguage {
 public:
  explicit SpokenLanguage(std::string_view language);
  ~SpokenLanguage();
  SpokenLanguage(const SpokenLanguage&) = delete;
  SpokenLanguage& operator=(const SpokenLanguage&) = delete;
  SpokenLanguage(SpokenLanguage&&) = delete;
  SpokenLanguage& operator=(SpokenLanguage&&) = delete;

 private:
  const void* before_;
};

/// The catalog that `language` names, by its file's name ("de" for
/// "de_AT.UTF-8": the whole tag, else its language alone); "" for English
/// (no catalog, "C", "POSIX", "en").
[[nodiscard]] std::string_view CatalogLanguage(std::string_view language);

/// The languages of the catalogs (built in, or added), English not among
/// them.
[[nodiscard]] std::vector<std::string_view> CatalogLanguages();

/// The catalog ("de") of the first of the user's languages that is English
/// or that a catalog speaks; "" (English) for English or where none is.
[[nodiscard]] std::string LanguageToSpeak(std::span<const std::string> languages);

/// Adds the catalog of `language` ("fr", as its file po/fr.po is named)
/// from the bytes of its .mo file, as msgfmt compiles it: for a program
/// that fetches a catalog only for a reader of its language (a build
/// without built-in catalogs, ORBISK_BUILT_IN_CATALOGS=OFF). It is spoken
/// from then on, before a catalog of the same language added or built in
/// earlier. False, and nothing added, where the bytes are not a catalog's
/// or its plural rule does not read. Safe beside requests on other threads.
bool AddCatalog(std::string_view language, std::string bytes);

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
/// count; another language: its catalog's Plural-Forms, for the count's
/// magnitude), "{n}" standing for the count in digits.
[[nodiscard]] std::string SayCount(std::string_view singular, std::string_view plural, std::int64_t count,
                                   std::initializer_list<Placeholder> values = {});

}  // namespace orbisk
