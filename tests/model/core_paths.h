// The core's calculation as a Trace. The same source is compiled against the
// core as the product builds it and, on x86, against a second build of the
// core that rounds in software, so that the two can be run side by side.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "trace.h"

namespace model {

struct CorePath {
  const char* name;
  Trace (*trace)(const Inputs&);
  std::optional<double> (*read)(std::string_view text, std::string_view separator);
  std::string (*write)(double value, int decimals, std::string_view separator);
};

// The core as the product links it (the x87 unit on x86).
extern const CorePath kProductCore;
// The core built with its software rounding (x86 test builds only).
extern const CorePath kPortableCore;

}  // namespace model
