// Where the planning window keeps what the model hands it to keep: the
// saved wheels (wheels.json, in the wheels file format) and the inputs of
// the last session (planner.json), in the user's roaming application data,
// %APPDATA%\Orbisk. A file is always written whole to a temporary file in
// its own folder and then moved over the old one, so that a reader finds
// either the old text or the new, never half of one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orbisk::planner {

/// The folder %APPDATA%\Orbisk, made where it is missing; none where the
/// system gives no such folder or it cannot be made.
[[nodiscard]] std::optional<std::wstring> KeepingFolder();

/// A file's whole text, as bytes; none where there is no such file or it
/// cannot be read whole (`missing` says which, `error` the system's code).
struct FileText {
  bool missing = false;
  std::optional<std::string> text;
  unsigned long error = 0;
};
[[nodiscard]] FileText ReadWholeFile(const std::wstring& path, std::size_t limit);

/// Writes `text` whole to `path`: to a temporary file beside it, flushed,
/// then moved over it. False where any step fails; the old file, if any,
/// is then as it was, and `error`, where given, holds the system's code.
[[nodiscard]] bool WriteWholeFile(const std::wstring& path, std::string_view text, unsigned long* error = nullptr);

/// What the system says of its error code, as one phrase without a full
/// stop ("Access denied"), in its language.
[[nodiscard]] std::string SystemWords(unsigned long error);

/// Moves a file that must not be written over out of the way, to
/// PATH.damaged-<UTC time>; the new path, or none where it cannot be moved.
[[nodiscard]] std::optional<std::wstring> SetAside(const std::wstring& path);

/// A path without its folders: the file's name, as a user sees it.
[[nodiscard]] std::wstring FileName(const std::wstring& path);

}  // namespace orbisk::planner
