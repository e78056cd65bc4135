// The built-in catalogs: the bytes that cmake/CompileCatalogs.cmake wrote
// from po/*.po into the build's embedded_catalogs.inc.
#include "embedded_catalogs.h"

namespace orbisk::detail {
namespace {

#include "embedded_catalogs.inc"

}  // namespace
}  // namespace orbisk::detail

std::span<const orbisk::detail::EmbeddedCatalog> orbisk::detail::EmbeddedCatalogs() { return kCatalogs; }
