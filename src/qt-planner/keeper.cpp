/*
 * Keeps two JSON files on disk for the planner, the wheels and the last session's inputs, both
 * written through MakeFolder and WriteWhole. WheelsFile compares what it reads with known_, the
 * text it last read or wrote, to tell another program's change from its own. Load and Reread share
 * ReadFile, which moves a file that does not parse out of the way; where that fails, stuck_ makes
 * Write refuse. Problems are left as text in notice_, which Load clears first and later failures
 * replace.
 */
#include "keeper.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "orbisk/keeping.h"
#include "orbisk/wheel_file.h"

namespace {

QString XdgFolder(const char* variable, const char* fallback) {
  const QString set = qEnvironmentVariable(variable);
  const QString base = !set.isEmpty() && QDir::isAbsolutePath(set) ? set : QDir::homePath() + QLatin1String(fallback);
  return base + QStringLiteral("/orbisk");
}

std::string Utf8(const QString& text) { return text.toStdString(); }

// Makes the folder and those above it; false with the system's reason where
// it cannot ("Not a directory").
bool MakeFolder(const QString& folder, QString& why) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(folder.toStdString()), error);
  if (!error) return true;
  why = QString::fromStdString(error.message());
  return false;
}

// Writes `text` whole: to a temporary file beside `path`, then renamed over it.
bool WriteWhole(const QString& path, const std::string& text, QString& why) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    why = file.errorString();
    return false;
  }
  // The result is not tested here because QSaveFile remembers a failed write and commit then
  // fails, leaving the old file in place.
  file.write(text.data(), static_cast<qint64>(text.size()));
  if (!file.commit()) {
    why = file.errorString();
    return false;
  }
  return true;
}

}  // namespace

QString DataFolder() { return XdgFolder("XDG_DATA_HOME", "/.local/share"); }

QString ConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", "/.config"); }

WheelsFile::WheelsFile(QString folder) : folder_(folder.isEmpty() ? DataFolder() : std::move(folder)) {}

QString WheelsFile::Path() const { return folder_ + QStringLiteral("/wheels.json"); }

std::optional<std::string> WheelsFile::Load() {
  notice_.clear();
  // The folder is tried at once, so that a user is told before saving a
  // wheel that it would not last.
  QString why;
  if (!MakeFolder(folder_, why)) {
    notice_ = orbisk::WheelsFolderNotWritableText(Utf8(QDir::toNativeSeparators(folder_)), Utf8(why));
  } else {
    // Making the folder also succeeds where it already exists but is read-only, so a real file is
    // created to find out. It is removed again when the probe goes out of scope.
    QTemporaryFile probe(folder_ + QStringLiteral("/.wheels-XXXXXX"));
    if (!probe.open())
      notice_ = orbisk::WheelsFolderNotWritableText(Utf8(QDir::toNativeSeparators(folder_)), Utf8(probe.errorString()));
  }
  std::string text;
  // A notice set while reading replaces the one about the folder.
  if (ReadFile(text) != Read::Changed) return std::nullopt;
  return text;
}

std::optional<std::string> WheelsFile::Reread() {
  std::string text;
  if (ReadFile(text) != Read::Changed) return std::nullopt;
  return text;
}

// Fills `text` with the file's content once it could be opened, whatever the outcome, so callers
// use it only on Changed.
WheelsFile::Read WheelsFile::ReadFile(std::string& text) {
  QFile file(Path());
  if (!file.exists()) return Read::Missing;
  if (!file.open(QIODevice::ReadOnly)) {
    notice_ = orbisk::FileNotReadText(Utf8(QDir::toNativeSeparators(Path())), Utf8(file.errorString()));
    return Read::Missing;
  }
  const QByteArray bytes = file.readAll();
  file.close();
  text.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // Spares parsing an unchanged file. Before anything was read known_ is empty, so an empty file
  // also counts as Same and is not set aside.
  if (text == known_) return Read::Same;
  const orbisk::WheelFileAnswer read = orbisk::ReadWheelFile(text, {});
  if (read.outcome == orbisk::Outcome::Answered) {
    known_ = text;
    return Read::Changed;
  }
  // Never written over: kept aside under a name of its own.
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString aside = Path() + QStringLiteral(".damaged-") + stamp;
  // The stamp is exact to the second; a second file set aside within it gets "-2" at the end, the
  // next "-3".
  for (int n = 2; QFileInfo::exists(aside); ++n)
    aside = Path() + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
  if (!QFile::rename(Path(), aside)) {
    // Not renamed: then it must not be written over either.
    stuck_ = true;
    notice_ = orbisk::WheelsNotWrittenText(Utf8(QDir::toNativeSeparators(Path())), read.message);
    return Read::SetAside;
  }
  notice_ = orbisk::WheelsSetAsideText(read.message, Utf8(QFileInfo(aside).fileName()));
  // Forgetting the old text matters if the same good file is put back later: it then reads as
  // Changed, not as Same.
  known_.clear();
  return Read::SetAside;
}

bool WheelsFile::Write(const std::string& text) {
  QString why;
  // The block holds only while the file is there: once it has been moved or deleted, by hand or by
  // a later ReadFile, writing resumes.
  if (stuck_ && QFileInfo::exists(Path())) return false;  // a file that does not read is never written over
  stuck_ = false;
  if (MakeFolder(folder_, why) && WriteWhole(Path(), text, why)) {
    known_ = text;
    return true;
  }
  notice_ = orbisk::WheelsNotWrittenText(Utf8(QDir::toNativeSeparators(Path())), Utf8(why));
  return false;
}

InputsFile::InputsFile(QString folder) : folder_(folder.isEmpty() ? ConfigFolder() : std::move(folder)) {}

std::string InputsFile::Load() const {
  QFile file(folder_ + QStringLiteral("/planner.json"));
  // A missing or unreadable file gives the same empty text as an empty one.
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

void InputsFile::Write(const std::string& text) {
  // written_ starts empty and Load does not set it, so the session's first text that is not empty
  // is written even if the file already holds it.
  if (text == written_) return;
  QString why;
  // Remembered only after success, so the same text is tried again after a failure.
  if (MakeFolder(folder_, why) && WriteWhole(folder_ + QStringLiteral("/planner.json"), text, why)) written_ = text;
}
