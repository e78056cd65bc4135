// Windows hands out texts in UTF-16; the core reads and writes UTF-8. Every
// text crosses between the two here, and nowhere else.
#pragma once

#include <string>
#include <string_view>

namespace orbisk {

/// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
[[nodiscard]] std::string ToUtf8(std::wstring_view text);

/// UTF-8 to UTF-16; a byte that starts no valid sequence becomes U+FFFD.
[[nodiscard]] std::wstring ToUtf16(std::string_view text);

}  // namespace orbisk
