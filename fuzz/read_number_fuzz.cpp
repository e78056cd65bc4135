// Any bytes as a text to read: the core must not crash, hang or trip a
// sanitizer, and its value must be the model's, bit for bit, on every build
// of the core linked in.
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "core_paths.h"
#include "fuzz_input.h"
#include "model.h"

namespace {

std::string Show(const std::optional<double>& v) {
  if (!v) return "none";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", *v);
  return buf;
}

bool Same(const std::optional<double>& a, const std::optional<double>& b) {
  return a.has_value() == b.has_value() &&
         (!a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b));
}

}  // namespace

// The core as the product links it and, on x86, its software-rounding build.
const model::CorePath* const kCores[] = {&model::kProductCore, KNURL_PORTABLE_CORE};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view separator = model::PickSeparator(data, size);
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto expected = model::model::Read(text, separator);
  for (const model::CorePath* core : kCores) {
    if (core == nullptr) continue;
    const auto got = core->read(text, separator);
    if (!Same(got, expected)) {
      std::fprintf(stderr, "%s reads \"%s\" as %s, the model as %s\n", core->name, text.c_str(),
                   Show(got).c_str(), Show(expected).c_str());
      std::abort();
    }
  }
  return 0;
}
