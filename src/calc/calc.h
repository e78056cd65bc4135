// orbisk-calc: the window's calculation and the planning requests from the
// command line, with no system include; each system's entry (main_posix.cpp,
// main_windows.cpp) reads the arguments and the decimal separator and hands
// them to RunCalc. The forms (the window's calculation, --near, --table,
// --check, --fit, --identify, --help, --version) are listed in usage.cpp,
// their options in a table in calc.cpp read by the parser of arguments.h.
//
// The window's calculation prints the crest count and the perfect work
// diameter, each exactly as the window's output boxes would show them for
// the same texts and separator. Every form reads strictly: a text the window
// would replace by its fallback is an error here, so that a script never
// computes with a value it was not given.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console.h"

namespace orbisk::calc {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFault = 1;  // a floating-point fault, a count out of range, a failed write
inline constexpr int kExitUsage = 2;  // wrong usage, or an argument that is not a valid number

/// Runs orbisk-calc on its arguments (without the program's name), with the
/// user's decimal separator, speaking `language` (a tag that the core's
/// catalogs match, orbisk/catalog.h; English where none does); returns the
/// exit status.
int RunCalc(std::span<const std::string_view> args, std::string_view separator, std::string_view language,
            Console& console);
/// RunCalc in English.
int RunCalc(std::span<const std::string_view> args, std::string_view separator, Console& console);

}  // namespace orbisk::calc
