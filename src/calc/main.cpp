// orbisk-calc: the window's calculation from the command line.
//
//   orbisk-calc WHEEL_DIAMETER TEETH WORK_DIAMETER
//
// prints the crest count and the perfect work diameter, each exactly as the
// window's output boxes would show them for the same texts and locale. It
// reads strictly: a text the window would replace by its fallback is an error
// here, so that a script never computes with a value it was not given.
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbisk/numtext.h"
#include "orbisk/recalc.h"
#include "orbisk/separator.h"

namespace {

constexpr int kExitFault = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "Usage: orbisk-calc WHEEL_DIAMETER TEETH WORK_DIAMETER\n"
    "       orbisk-calc --help | --version\n"
    "\n"
    "Prints the number of crests of a knurl wheel that fit round the nominal\n"
    "work diameter, then the perfect work diameter whose circumference holds\n"
    "exactly that many pitches. Both diameters are in the same unit; numbers\n"
    "use the decimal separator of the locale (LC_ALL, LC_NUMERIC, LANG).\n"
    "\n"
    "Example:\n"
    "  orbisk-calc 19.05 56 10      prints 29 and 9.865\n"
    "\n"
    "Exit status: 0 on success, 1 on a floating-point fault (such as zero\n"
    "teeth), 2 on a text that is not a number or on wrong usage.\n";

void Write(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The argument as it can safely go to a terminal: control bytes escaped.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '"' || c == '\\') {
      constexpr std::string_view kHex = "0123456789abcdef";
      quoted += c == '"' || c == '\\' ? std::string{'\\', c}
                                      : std::string{'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

int UsageError(std::string_view why) {
  Write(STDERR_FILENO, "orbisk-calc: " + std::string(why) + "\n\n" + std::string(kUsage));
  return kExitUsage;
}

struct Argument {
  std::string_view name;
  std::string_view text;
};

// Reads each argument strictly; on the first that does not read, reports it.
std::optional<std::vector<double>> ReadAll(std::initializer_list<Argument> arguments,
                                           std::string_view separator) {
  std::vector<double> values;
  for (const auto& [name, text] : arguments) {
    const auto value = orbisk::ReadNumber(text, separator);
    if (!value) {
      Write(STDERR_FILENO, "orbisk-calc: " + std::string(name) + ": " + Quoted(text) +
                               " is not a number\n");
      return std::nullopt;
    }
    values.push_back(*value);
  }
  return values;
}

class CollectedOutputs final : public orbisk::OutputBoxes {
 public:
  void SetCount(std::string text) override { text_ = std::move(text) + '\n'; }
  void SetPerfectDiameter(std::string text) override { text_ += text + '\n'; }
  [[nodiscard]] const std::string& text() const { return text_; }

 private:
  std::string text_;
};

int Calculate(std::string_view wheel, std::string_view teeth, std::string_view work) {
  const std::string separator = orbisk::DecimalSeparatorFromEnvironment();
  if (!ReadAll({{"wheel diameter", wheel}, {"teeth", teeth}, {"work diameter", work}}, separator))
    return kExitUsage;
  CollectedOutputs outputs;
  try {
    orbisk::Recalculate({wheel, teeth, work}, separator, outputs);
  } catch (const orbisk::CalcError& error) {
    Write(STDERR_FILENO, orbisk::ErrorText(error.what()) + '\n');
    return kExitFault;
  }
  Write(STDOUT_FILENO, outputs.text());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (!args.empty() && args.front() == "--help") {
    Write(STDOUT_FILENO, kUsage);
    return 0;
  }
  if (!args.empty() && args.front() == "--version") {
    Write(STDOUT_FILENO, "orbisk-calc " ORBISK_VERSION "\n");
    return 0;
  }
  if (!args.empty() && args.front() == "--") args.erase(args.begin());
  else if (!args.empty() && args.front().starts_with("--"))
    return UsageError("unknown option " + Quoted(args.front()));
  if (args.size() != 3) return UsageError("expected 3 arguments, got " + std::to_string(args.size()));
  return Calculate(args[0], args[1], args[2]);
}
