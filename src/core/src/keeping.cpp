// The sentences of orbisk/keeping.h, in the catalog.
#include "orbisk/keeping.h"

#include "orbisk/catalog.h"

namespace orbisk {

// `reason` stands between two sentences with no punctuation after it, so it must be a sentence
// with its own full stop. Each name in the list has to match a placeholder in braces.
std::string WheelsSetAsideText(std::string_view reason, std::string_view aside) {
  return Say("Your saved wheels could not be read, so the list starts empty: {reason} The file was kept as "
             "\"{aside}\".",
             {{"reason", reason}, {"aside", aside}});
}

// Takes `reason` as a full sentence too; `file` is the original's name here, since nothing was
// moved.
std::string WheelsLeftAsTheyAreText(std::string_view reason, std::string_view file) {
  return Say("Your saved wheels could not be read, so the list starts empty: {reason} The file \"{file}\" could not "
             "be moved aside, so it is left as it is and no wheel saved now is kept.",
             {{"reason", reason}, {"file", file}});
}

// `why` goes inside parentheses before the full stop, so it should be a phrase without one.
std::string WheelsFolderNotWritableText(std::string_view folder, std::string_view why) {
  return Say("Wheels cannot be saved: the folder \"{folder}\" cannot be written ({why}).",
             {{"folder", folder}, {"why", why}});
}

// Says that the last change was undone, so it is true only once the caller has done that.
std::string WheelsNotWrittenText(std::string_view file, std::string_view why) {
  return Say("The saved wheels could not be written to \"{file}\" ({why}), so the last change was taken back.",
             {{"file", file}, {"why", why}});
}

std::string FileNotReadText(std::string_view file, std::string_view why) {
  return Say("\"{file}\" could not be read ({why}).", {{"file", file}, {"why", why}});
}

std::string FileNotWrittenText(std::string_view file, std::string_view why) {
  return Say("\"{file}\" could not be written ({why}).", {{"file", file}, {"why", why}});
}

}  // namespace orbisk
