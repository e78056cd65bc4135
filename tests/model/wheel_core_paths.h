// The core's wheel functions as a WheelTrace, for each build of the core
// (see core_paths.h): kProductCoreWheel and, on x86, kPortableCoreWheel.
#pragma once

#include <cstdint>
#include <string>

#include "wheel_trace.h"

namespace model {

struct WheelCorePath {
  const char* name;
  WheelTrace (*trace)(const WheelInputs&);
  // The helix cosine as the core rounds it: significand and exponent.
  void (*cosine)(double degrees, std::uint64_t& significand, std::int32_t& exponent);
  // How the core reads the text of a length (as the model's LengthTrace).
  std::string (*length)(const LengthText& in);
};

extern const WheelCorePath kProductCoreWheel;
extern const WheelCorePath kPortableCoreWheel;

}  // namespace model
