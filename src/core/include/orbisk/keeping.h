// What a window says about the files it keeps the planner's saved wheels and
// inputs in, and about the files a user imports or exports: the window does
// the keeping (where, how it writes, when it reads again); the sentences are
// the catalog's, as every other text a user reads.
#pragma once

#include <string>
#include <string_view>

namespace orbisk {

/// The saved wheels' file did not read as a wheels file (`reason`,
/// ReadWheelFile's message) and was renamed to `aside`: the list starts empty.
[[nodiscard]] std::string WheelsSetAsideText(std::string_view reason, std::string_view aside);

/// The saved wheels' file did not read (`reason`) and could not be moved
/// aside either: it is left as it is at `file`, never written over, and
/// nothing saved now lasts beyond the window.
[[nodiscard]] std::string WheelsLeftAsTheyAreText(std::string_view reason, std::string_view file);

/// The folder the saved wheels are kept in cannot be written (`why`, as the
/// system says it): nothing saved now lasts beyond the window.
[[nodiscard]] std::string WheelsFolderNotWritableText(std::string_view folder, std::string_view why);

/// The saved wheels could not be written to `file`: the change was taken back.
[[nodiscard]] std::string WheelsNotWrittenText(std::string_view file, std::string_view why);

/// A file the user chose could not be read, or written.
[[nodiscard]] std::string FileNotReadText(std::string_view file, std::string_view why);
[[nodiscard]] std::string FileNotWrittenText(std::string_view file, std::string_view why);

}  // namespace orbisk
