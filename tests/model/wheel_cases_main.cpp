// Runs wheel cases through the core's wheel functions and prints one trace
// line per case, so that builds on different machines can be compared line
// by line, as orbisk_cases does for the recalculation.
//   orbisk_wheel_cases run FILE              cases from FILE, one per line:
//                                            kind work-unit pitch-unit value
//                                            teeth helix tilt nominal from to
//                                            growth length count (kind 0 to
//                                            3, count a whole number, units 0 to 2
//                                            as orbisk::LengthUnit, the
//                                            doubles in C's hexadecimal form,
//                                            "inf", "-inf" or "nan")
//   orbisk_wheel_cases generate COUNT SEED   writes such a file (the fixed
//                                            rows, then COUNT generated cases)
// The trace writes every double as its bit pattern, which reads the same
// whatever C library wrote it.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "wheel_core_paths.h"
#ifdef KNURL_WITH_GENERATOR
#include "wheel_cases.h"
#endif

namespace {

// The trace's hexadecimal doubles ("0x1.8p+5", "-0x0p+0") as bit patterns.
std::string WithBitPatterns(const std::string& line) {
  std::string out;
  std::size_t k = 0;
  while (k < line.size()) {
    const bool negative = line.compare(k, 3, "-0x") == 0;
    if (negative || line.compare(k, 2, "0x") == 0) {
      char* end = nullptr;
      const double value = std::strtod(line.c_str() + k, &end);
      std::uint64_t bits = 0;
      std::memcpy(&bits, &value, sizeof bits);
      char buf[24];
      std::snprintf(buf, sizeof buf, "%016" PRIx64, bits);
      out += buf;
      k = static_cast<std::size_t>(end - line.c_str());
    } else {
      out += line[k++];
    }
  }
  return out;
}

int Run(const char* path) {
  std::ifstream file(path);
  if (!file) {
    std::cerr << "cannot read " << path << "\n";
    return 2;
  }
  std::string line;
  std::size_t count = 0;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    int kind = 0, workUnit = 0, pitchUnit = 0;
    long long crests = 0;
    std::string values[9];
    fields >> kind >> workUnit >> pitchUnit;
    for (auto& value : values) fields >> value;
    fields >> crests;
    if (!fields || kind < 0 || kind > 3 || workUnit < 0 || workUnit > 2 || pitchUnit < 0 || pitchUnit > 2) {
      std::cerr << "bad line " << count + 1 << "\n";
      return 2;
    }
    const auto read = [](const std::string& text) { return std::strtod(text.c_str(), nullptr); };
    model::WheelInputs in;
    in.kind = static_cast<model::WheelKind>(kind);
    in.workUnit = static_cast<model::Unit>(workUnit);
    in.pitchUnit = static_cast<model::Unit>(pitchUnit);
    in.value = read(values[0]);
    in.teeth = read(values[1]);
    in.helix = read(values[2]);
    in.tilt = read(values[3]);
    in.nominal = read(values[4]);
    in.from = read(values[5]);
    in.to = read(values[6]);
    in.growth = read(values[7]);
    in.length = read(values[8]);
    in.count = static_cast<std::int32_t>(crests);
    std::cout << WithBitPatterns(model::Format(model::kProductCoreWheel.trace(in))) << '\n';
    ++count;
  }
  std::cerr << "ran " << count << " wheel cases\n";
  return 0;
}

#ifdef KNURL_WITH_GENERATOR
void Put(const model::WheelInputs& in) {
  std::printf("%d %d %d", static_cast<int>(in.kind), static_cast<int>(in.workUnit), static_cast<int>(in.pitchUnit));
  for (const double value :
       {in.value, in.teeth, in.helix, in.tilt, in.nominal, in.from, in.to, in.growth, in.length})
    std::printf(" %s", model::Exact(value).c_str());
  std::printf(" %d\n", static_cast<int>(in.count));
}

int Generate(unsigned long long count, unsigned long long seed) {
  for (const auto& in : model::WheelCaseGenerator::FixedRows()) Put(in);
  model::WheelCaseGenerator generator(seed);
  for (unsigned long long k = 0; k < count; ++k) Put(generator.Next());
  return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // Lines end in "\n" alone, as on the machines the traces are compared with.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "run" && argc == 3) return Run(argv[2]);
#ifdef KNURL_WITH_GENERATOR
  if (mode == "generate" && argc == 4)
    return Generate(std::strtoull(argv[2], nullptr, 10), std::strtoull(argv[3], nullptr, 10));
#endif
  std::cerr << "usage: orbisk_wheel_cases run FILE | generate COUNT SEED\n";
  return 2;
}
