// The saved wheels' file: a user's own wheels, each under a name, as a
// front-end keeps them and as a file carries them from one program or
// browser to another (doc/wheel-file.md describes the file). The core reads
// a file's text into wheels, or refuses it with the reason, writes wheels as
// the file's text and merges an imported file into a list; a front-end
// keeps the list and has the core rank it (RankWheels, planning.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbisk/planning.h"
#include "orbisk/request.h"

namespace orbisk {

/// A saved wheel: its name and its texts, by the names the file gives
/// them: form "teeth", "pitch", "tpi" or "dp"; pattern "straight",
/// "diagonal" or "diamond"; the marking (`value`), teeth, pattern angle and
/// tilt, the number texts as typed but with "." as their decimal separator
/// whatever the user's (the file's form, read alike by every reader); and
/// the work's unit it was saved under, "in" or "mm".
struct SavedWheel {
  std::string name;
  std::string form;
  std::string pattern;
  std::string value;
  std::string teeth;
  std::string angle;
  std::string tilt;
  std::string unit;
};

/// The file's limits: at most this many wheels, each text (the name too)
/// at most kMaxSavedText characters as a browser counts them (UTF-16
/// units).
inline constexpr std::size_t kMaxSavedWheels = 10000;
inline constexpr std::size_t kMaxSavedText = 200;

/// The file's name for its format and the version this core writes.
inline constexpr std::string_view kWheelFileFormat = "orbisk-wheels";
inline constexpr int kWheelFileVersion = 1;

/// Whether a wheel is one the file can carry: a known form, pattern and
/// unit, a name that is not blank, every text within kMaxSavedText.
[[nodiscard]] bool Keepable(const SavedWheel& wheel);

/// A file's wheels, in its order; refused, saying why in words every
/// front-end shows alike ("exported by Orbisk"), for a text that is not
/// such a file (not JSON, another format or a later version, more than
/// kMaxSavedWheels wheels, a wheel that is incomplete or unknown). Reads
/// this core's files and those written before the format was versioned: a
/// bare array of wheels. A file written before its number texts had one
/// form (no "decimal" of "." in it) holds them as typed: a text that does
/// not read with "." but reads under `options.separator` is carried to the
/// file's form (the user's separator replaced by ".").
struct WheelFileAnswer : Answer {
  std::vector<SavedWheel> wheels;
  bool carried = false;  // a text was carried: the list is to be kept again in the file's form
};

[[nodiscard]] WheelFileAnswer ReadWheelFile(std::string_view text, const Options& options);

/// The wheels of a list that a front-end kept, read as ReadWheelFile reads
/// a file under `separator`, but each wheel that does not read left out
/// instead of the whole refused (the list was changed outside the program),
/// at most kMaxSavedWheels of them; none where the text is no list of
/// wheels. Always answered.
[[nodiscard]] WheelFileAnswer ReadKeptWheels(std::string_view text, std::string_view separator);

/// The wheels as the file's text (format kWheelFileFormat, version
/// kWheelFileVersion, "decimal" "."), ending in a line break.
[[nodiscard]] std::string WriteWheelFile(const std::vector<SavedWheel>& wheels);

/// A list with an import merged into it, in time that grows with the two
/// lists' lengths: the list as it was, then the imported wheels that it
/// does not hold yet, in the file's order. An imported wheel whose texts
/// (all but the name) and name are a kept wheel's is left out, and so is one
/// kept under the name an earlier import gave it; one whose name only is
/// taken is added as "NAME (imported)", or "NAME (imported 2)" and so on
/// where that is taken too, NAME cut (by UTF-16 units, a character of two
/// units across the cut left out whole) and its white space at the end
/// left out where the whole would be longer than kMaxSavedText. Refused,
/// with no wheels (the list stays as it was), where it would hold more than
/// kMaxSavedWheels.
struct WheelMergeAnswer : Answer {
  std::vector<SavedWheel> wheels;  // the whole list
  std::size_t added = 0;           // the imported wheels added, at its end
};

[[nodiscard]] WheelMergeAnswer MergeWheels(const std::vector<SavedWheel>& kept, std::vector<SavedWheel> imported);

/// A wheel's form and pattern read from the names above; refused, saying
/// which name is unknown, for any other.
struct WheelNamesAnswer : Answer {
  WheelForm form = WheelForm::DiameterAndTeeth;
  Pattern pattern = Pattern::Unnamed;
};

[[nodiscard]] WheelNamesAnswer ReadWheelNames(std::string_view form, std::string_view pattern,
                                              const Options& options);

}  // namespace orbisk
