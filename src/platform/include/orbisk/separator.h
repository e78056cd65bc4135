// The user's decimal separator, read where each program meets its platform.
// The core never reads it: the programs pass it to every reading and writing
// of a number.
#pragma once

#include <string>

namespace orbisk {

/// The decimal separator of the user's settings, in UTF-8; "." when they
/// give none. On Linux it comes from the numeric locale (LC_ALL, then
/// LC_NUMERIC, then LANG) in the C library's locale data; on Windows from the
/// regional settings (GetLocaleInfoEx, LOCALE_SDECIMAL), which allow up to
/// three characters. The window and orbisk-calc of a system both read it
/// here, so the two always agree.
[[nodiscard]] std::string DecimalSeparatorFromEnvironment();

}  // namespace orbisk
