#include <windows.h>

#include <array>

#include "orbisk/separator.h"
#include "orbisk/wide.h"

namespace orbisk {

std::string DecimalSeparatorFromEnvironment() {
  // LOCALE_SDECIMAL holds at most three characters and the terminating null.
  std::array<wchar_t, 8> separator{};
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator.data(),
                                     static_cast<int>(separator.size()));
  if (length <= 1) return ".";
  return ToUtf8({separator.data(), static_cast<std::size_t>(length - 1)});
}

}  // namespace orbisk
