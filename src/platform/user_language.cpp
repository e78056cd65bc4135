/*
 * Finds the user's preferred languages as a list of tags, by one of two routes chosen at compile
 * time. On Windows UserLanguages asks the system and narrows its UTF-16 names; elsewhere it hands
 * std::getenv to LanguagesOfEnvironment. That function is compiled on both and touches the
 * environment only through the lookup it is given.
 */
#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>

#include "orbisk/user_language.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace orbisk {

std::vector<std::string> LanguagesOfEnvironment(const char* (*get)(const char* name)) {
  // Unset and set but empty look the same from here on, so an empty LC_ALL falls through to
  // LC_MESSAGES.
  const auto value = [&](const char* name) -> std::string_view {
    const char* text = get(name);
    return text == nullptr ? std::string_view() : std::string_view(text);
  };
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = value(name);
    if (!locale.empty()) break;
  }
  // Cuts the codeset and modifier for the test only: "C.UTF-8" counts as "C" and ends here, before
  // LANGUAGE is looked at.
  const std::string_view language = locale.substr(0, locale.find_first_of(".@"));
  if (language.empty() || language == "C" || language == "POSIX") return {};
  std::vector<std::string> languages;
  std::string_view list = value("LANGUAGE");
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    if (!entry.empty()) languages.emplace_back(entry);
    // The last entry needs its own case: npos + 1 wraps to 0, which would keep the whole list and
    // loop forever.
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  if (languages.empty()) languages.emplace_back(locale);
  return languages;
}

#ifdef _WIN32

namespace {

std::string Narrow(const wchar_t* text) {
  std::string narrow;
  for (; *text != L'\0'; ++text) narrow.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
  return narrow;
}

}  // namespace

std::vector<std::string> UserLanguages() {
  std::vector<std::string> languages;
  ULONG count = 0;
  ULONG size = 0;
  // This first call, without a buffer, only yields the size needed, in characters.
  if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) != FALSE && size > 0) {
    std::wstring names(size, L'\0');
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size) != FALSE) {
      // NUL-separated, ending on two NULs.
      for (const wchar_t* name = names.c_str(); *name != L'\0'; name += std::wcslen(name) + 1) {
        languages.push_back(Narrow(name));
      }
    }
  }
  if (languages.empty()) {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) > 0) {
      languages.push_back(Narrow(name));
    }
  }
  return languages;
}

#else

std::vector<std::string> UserLanguages() {
  return LanguagesOfEnvironment([](const char* name) -> const char* { return std::getenv(name); });
}

#endif

}  // namespace orbisk
