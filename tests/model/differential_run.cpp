/*
 * Supplies the case count and seed of the differential test and runs the test program. main lets
 * GoogleTest take its own flags first, then keeps the two remaining options as pointers into argv.
 * The getters prefer those to environment variables and otherwise use a million cases or a random
 * seed.
 */
#include "differential_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace model {
namespace {

const char* givenCases = nullptr;
const char* givenSeed = nullptr;

// An empty variable counts as unset, but an empty argument is returned and strtoull reads it as 0.
const char* Given(const char* argument, const char* variable) {
  if (argument != nullptr) return argument;
  const char* v = std::getenv(variable);
  return v != nullptr && *v != '\0' ? v : nullptr;
}

std::uint64_t NewSeed() {
  std::random_device device;
  return (std::uint64_t{device()} << 32) ^ device();
}

}  // namespace

std::uint64_t DifferentialCases() {
  const char* v = Given(givenCases, "ORBISK_DIFFERENTIAL_CASES");
  return v != nullptr ? std::strtoull(v, nullptr, 10) : 1'000'000;
}

std::uint64_t DifferentialSeed() {
  // Chosen and printed once, on the first call, so main must have parsed the arguments by then.
  static const std::uint64_t seed = [] {
    const char* v = Given(givenSeed, "ORBISK_DIFFERENTIAL_SEED");
    const std::uint64_t s = v != nullptr ? std::strtoull(v, nullptr, 10) : NewSeed();
    std::printf("differential seed %llu (%s); replay with ORBISK_DIFFERENTIAL_SEED=%llu\n",
                static_cast<unsigned long long>(s), v != nullptr ? "given" : "new",
                static_cast<unsigned long long>(s));
    std::fflush(stdout);
    return s;
  }();
  return seed;
}

}  // namespace model

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int k = 1; k < argc; ++k) {
    constexpr const char kCases[] = "--differential-cases=";
    constexpr const char kSeed[] = "--differential-seed=";
    // sizeof counts the terminating null, hence the - 1: "--differential-cases=500" leaves the
    // pointer at "500".
    if (std::strncmp(argv[k], kCases, sizeof kCases - 1) == 0) {
      model::givenCases = argv[k] + sizeof kCases - 1;
    } else if (std::strncmp(argv[k], kSeed, sizeof kSeed - 1) == 0) {
      model::givenSeed = argv[k] + sizeof kSeed - 1;
    } else {
      std::fprintf(stderr, "unknown argument %s\n", argv[k]);
      return 2;
    }
  }
  return RUN_ALL_TESTS();
}
