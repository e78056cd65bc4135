// Where the planning window keeps what outlives it: the saved wheels in
// $XDG_DATA_HOME/orbisk/wheels.json (~/.local/share by default), in the
// wheels file's format, and the inputs of the last session in
// $XDG_CONFIG_HOME/orbisk/planner.json (~/.config by default), as the model
// hands them out.
//
// A file is always written whole to a temporary file in its own folder and
// renamed over the old one, so that a crash or a full disk leaves the old
// file as it was. A wheels file that does not read (damaged, or of a later
// version) is never written over: it is renamed aside to
// wheels.json.damaged-<time> and the list starts empty. Before each change
// of the list the window reads the file again (Reread), so that what
// another window saved meanwhile is merged in first and nothing is lost.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

class WheelsFile {
 public:
  /// The file in `folder` (none given: the user's data folder).
  explicit WheelsFile(QString folder = {});

  /// The wheels file's text at start: none where there is no file or it
  /// was set aside (Notice says why). Says at once, in Notice, where the
  /// folder cannot be written.
  std::optional<std::string> Load();
  /// The file's text where it changed since it was last read or written
  /// (another window saved), for the model's WheelsKept; none where it is
  /// as it was, missing, or set aside.
  std::optional<std::string> Reread();
  /// Writes the text whole; false (Notice says why) where it could not.
  bool Write(const std::string& text);

  /// What the window says of the file, "" where there is nothing to say.
  [[nodiscard]] const std::string& Notice() const { return notice_; }
  [[nodiscard]] QString Path() const;

 private:
  enum class Read : std::uint8_t { Missing, Same, Changed, SetAside };
  Read ReadFile(std::string& text);

  QString folder_;
  std::string known_;  // the text last read or written
  bool stuck_ = false;  // a file that does not read could not be renamed aside
  std::string notice_;
};

/// The inputs of the last session.
class InputsFile {
 public:
  explicit InputsFile(QString folder = {});

  [[nodiscard]] std::string Load() const;
  /// Writes the text where it differs from what was written last; a
  /// failure leaves the old file and is not said: the inputs are a
  /// convenience, and the next change tries again.
  void Write(const std::string& text);

 private:
  QString folder_;
  std::string written_;
};

/// The folders by the XDG base directories: $XDG_DATA_HOME/orbisk and
/// $XDG_CONFIG_HOME/orbisk, each falling back to its default under $HOME
/// where unset or not absolute.
[[nodiscard]] QString DataFolder();
[[nodiscard]] QString ConfigFolder();
