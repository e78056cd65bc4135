// The languages the user reads, read where each program meets its platform.
// The core never reads them: a program picks the first with a catalog
// (orbisk/catalog.h CatalogLanguage) and passes it in every request's
// options.
#pragma once

#include <string>
#include <vector>

namespace orbisk {

/// The user's languages, most preferred first, as tags ("de_DE.UTF-8",
/// "de-DE"); none where the user's settings name none, or name the C
/// locale, which is English. On POSIX systems as GNU programs read them:
/// the locale of messages is the first set of LC_ALL, LC_MESSAGES and LANG;
/// unless it is C or POSIX, the colon list of LANGUAGE where one is set,
/// else that locale. On Windows the user's interface languages
/// (GetUserPreferredUILanguages, else GetUserDefaultUILanguage).
[[nodiscard]] std::vector<std::string> UserLanguages();

/// UserLanguages as read from `get` (an environment's lookup: null where a
/// variable is not set): POSIX systems' rule, on every system, for tests.
[[nodiscard]] std::vector<std::string> LanguagesOfEnvironment(const char* (*get)(const char* name));

}  // namespace orbisk
