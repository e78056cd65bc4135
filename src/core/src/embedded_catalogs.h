// The catalogs of po/, compiled at build time by msgfmt and embedded as the
// bytes of their .mo files (cmake/CompileCatalogs.cmake writes the table).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace orbisk::detail {

struct EmbeddedCatalog {
  std::string_view language;  // as the .po file is named: "de", "pt_BR"
  const unsigned char* bytes;
  std::size_t size;
};

/// Every catalog built in, in the order of their names.
[[nodiscard]] std::span<const EmbeddedCatalog> EmbeddedCatalogs();

}  // namespace orbisk::detail
