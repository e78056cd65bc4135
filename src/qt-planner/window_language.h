// The language the planning window speaks: the first of the user's
// languages that a catalog of po/ speaks (orbisk::LanguageToSpeak), read
// once as the program starts; English where none does. The planner model
// words its screens in it (PlannerStart::language); the forms' own texts
// come from that catalog's .qm, built into the window (:/catalogs/LANG.qm),
// through the application's translator; Qt's own dialogs from Qt's
// translations, where the system has them; and the window's own sentences
// (orbisk::Say) from the core's catalog, spoken on the window's thread.
// For an English user none of it is loaded.
#pragma once

#include <QTranslator>
#include <optional>
#include <string>

#include "orbisk/catalog.h"

class WindowLanguage {
 public:
  /// Installs the translators of the language spoken into the application;
  /// made before the first window, so that its form is built in it. While
  /// it lives the window's thread speaks that language.
  WindowLanguage();
  ~WindowLanguage();
  WindowLanguage(const WindowLanguage&) = delete;
  WindowLanguage& operator=(const WindowLanguage&) = delete;
  WindowLanguage(WindowLanguage&&) = delete;
  WindowLanguage& operator=(WindowLanguage&&) = delete;

  /// The catalog spoken ("de"), "" for English: the user's language as it
  /// was when first asked.
  [[nodiscard]] static const std::string& Spoken();

 private:
  QTranslator forms_;
  QTranslator qt_;
  std::optional<orbisk::SpokenLanguage> speaking_;
};
