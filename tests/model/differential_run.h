// The size and seed of a differential run, shared by the recalculation's and
// the wheels' tests. ORBISK_DIFFERENTIAL_CASES sets the number of cases
// (default 1000000). ORBISK_DIFFERENTIAL_SEED replays a run; without it
// every run draws a new seed, so that each run covers cases the others did
// not, and prints it once, before the first case, so that a failure can be
// replayed with it. The arguments --differential-cases=N and
// --differential-seed=N, which the quick tier gives (ctest's environment
// for a discovered test holds one variable only), come before both.
#pragma once

#include <cstdint>

namespace model {

[[nodiscard]] std::uint64_t DifferentialCases();
[[nodiscard]] std::uint64_t DifferentialSeed();

}  // namespace model
