// Any bytes as the three input texts (split at line ends): the whole
// recalculation must not crash, hang or trip a sanitizer, and every reading,
// step, fault and box text must be the model's, on every build of the core
// linked in.
#include <cstdio>
#include <cstdlib>

#include "core_paths.h"
#include "fuzz_input.h"
#include "model.h"

// The core as the product links it and, on x86, its software-rounding build.
const model::CorePath* const kCores[] = {&model::kProductCore, KNURL_PORTABLE_CORE};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  model::Inputs in;
  in.separator = model::PickSeparator(data, size);
  std::string* fields[] = {&in.wheel, &in.teeth, &in.work};
  std::size_t field = 0;
  for (std::size_t k = 0; k < size; ++k) {
    if (data[k] == '\n' && field < 2) {
      ++field;
    } else {
      *fields[field] += static_cast<char>(data[k]);
    }
  }
  const model::Trace expected = model::model::Recalculate(in);
  for (const model::CorePath* core : kCores) {
    if (core == nullptr) continue;
    const model::Trace got = core->trace(in);
    const std::string diff = model::Difference(expected, got);
    if (!diff.empty()) {
      std::fprintf(stderr, "%s differs from the model on \"%s\" \"%s\" \"%s\": %s\n", core->name,
                   in.wheel.c_str(), in.teeth.c_str(), in.work.c_str(), diff.c_str());
      std::abort();
    }
  }
  return 0;
}
