#include "orbisk/separator.h"

#include <langinfo.h>
#include <clocale>

namespace orbisk {

std::string DecimalSeparatorFromEnvironment() {
  // An empty name picks the locale from LC_ALL, LC_NUMERIC and LANG in turn.
  const locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return ".";
  const char* radix = nl_langinfo_l(RADIXCHAR, locale);
  std::string separator(radix != nullptr && *radix != '\0' ? radix : ".");
  freelocale(locale);
  return separator;
}

}  // namespace orbisk
