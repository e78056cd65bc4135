#pragma once

#include <string>

namespace orbisk {

/// The decimal separator of the user's numeric locale (LC_ALL, then
/// LC_NUMERIC, then LANG), from the C library's locale data; "." when the
/// locale is unset, unknown or gives none. The window and orbisk-calc both
/// read it here, so the two always agree.
[[nodiscard]] std::string DecimalSeparatorFromEnvironment();

}  // namespace orbisk
