/*
 * Installs the translators for the language Spoken() settles on and takes them out again at the
 * end; with an empty language the constructor returns before loading either.
 */
#include "window_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "orbisk/user_language.h"

WindowLanguage::WindowLanguage() {
  const std::string& language = Spoken();
  if (language.empty()) return;
  speaking_.emplace(language);
  const QString name = QString::fromStdString(language);
  if (forms_.load(QStringLiteral(":/catalogs/") + name + QStringLiteral(".qm")))
    QCoreApplication::installTranslator(&forms_);
  // Qt's own words (the file and print dialogs' buttons), where the system
  // has them: qtbase_de.qm, else nothing.
  if (qt_.load(QLocale(name), QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&qt_);
}

// The application holds only pointers to the translators, so they are removed before the members
// are destroyed; removing one that was not installed does nothing.
WindowLanguage::~WindowLanguage() {
  QCoreApplication::removeTranslator(&qt_);
  QCoreApplication::removeTranslator(&forms_);
}

const std::string& WindowLanguage::Spoken() {
  static const std::string language = orbisk::LanguageToSpeak(orbisk::UserLanguages());
  return language;
}
