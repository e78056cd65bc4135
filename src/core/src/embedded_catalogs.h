// The catalogs of po/, compiled at build time by msgfmt and embedded as the
// bytes of their .mo files (cmake/CompileCatalogs.cmake writes the table).
#pragma once

#include <cstddef>
#include <memory>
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

struct Catalog;

/// While it lives, Say and SayCount on this thread speak `catalog`, read
/// from its bytes (which it does not copy): a catalog that is not built
/// in, such as a test's. Throws std::invalid_argument where the bytes are
/// not a catalog's or its plural rule does not read.
class SpokenCatalog {
 public:
  explicit SpokenCatalog(const EmbeddedCatalog& catalog);
  ~SpokenCatalog();
  SpokenCatalog(const SpokenCatalog&) = delete;
  SpokenCatalog& operator=(const SpokenCatalog&) = delete;
  SpokenCatalog(SpokenCatalog&&) = delete;
  SpokenCatalog& operator=(SpokenCatalog&&) = delete;

 private:
  std::unique_ptr<Catalog> catalog_;
  const Catalog* before_;
};

}  // namespace orbisk::detail
