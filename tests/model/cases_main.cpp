// Runs recalculation cases through the core and prints one trace line per
// case, so that builds on different machines can be compared line by line.
//   orbisk_cases run FILE              cases from FILE, one per line:
//                                      separator TAB wheel TAB teeth TAB work
//   orbisk_cases generate COUNT SEED   writes such a file (the documented
//                                      rows, then COUNT generated cases)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "core_paths.h"
#ifdef KNURL_WITH_GENERATOR
#include "cases.h"
#endif

namespace {

int Run(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "cannot read " << path << "\n";
    return 2;
  }
  std::string line;
  std::size_t count = 0;
  while (std::getline(file, line)) {
    model::Inputs in;
    std::string* fields[] = {&in.separator, &in.wheel, &in.teeth, &in.work};
    std::size_t start = 0;
    for (std::size_t f = 0; f < 4; ++f) {
      const std::size_t tab = f < 3 ? line.find('\t', start) : line.size();
      if (tab == std::string::npos) {
        std::cerr << "bad line " << count + 1 << "\n";
        return 2;
      }
      *fields[f] = line.substr(start, tab - start);
      start = tab + 1;
    }
    std::cout << model::Format(model::kProductCore.trace(in)) << '\n';
    ++count;
  }
  std::cerr << "ran " << count << " cases\n";
  return 0;
}

#ifdef KNURL_WITH_GENERATOR
void Put(const model::Inputs& in) {
  std::cout << in.separator << '\t' << in.wheel << '\t' << in.teeth << '\t' << in.work << '\n';
}

int Generate(unsigned long long count, unsigned long long seed) {
  for (const auto& in : model::CaseGenerator::FixedRows()) Put(in);
  model::CaseGenerator generator(seed);
  for (unsigned long long k = 0; k < count; ++k) {
    model::Inputs in = generator.Next();
    // Tabs and line ends are the file's own delimiters: such texts stay in
    // the differential test.
    if ((in.wheel + in.teeth + in.work).find_first_of("\t\n\r") != std::string::npos) continue;
    Put(in);
  }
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
  std::cerr << "usage: orbisk_cases run FILE | generate COUNT SEED\n";
  return 2;
}
