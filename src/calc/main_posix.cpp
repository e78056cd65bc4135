// orbisk-calc's entry on POSIX systems: the arguments, the decimal separator
// of the locale (LC_ALL, LC_NUMERIC, LANG) and the two streams through
// write(2).
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "calc.h"
#include "orbisk/catalog.h"
#include "orbisk/separator.h"
#include "orbisk/user_language.h"

namespace {

class PosixConsole final : public orbisk::calc::Console {
 public:
  orbisk::calc::WriteOutcome WriteOutput(std::string_view text) override {
    using Kind = orbisk::calc::WriteOutcome::Kind;
    while (!text.empty()) {
      const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0 && errno == EPIPE) return {Kind::ClosedPipe, std::strerror(errno)};
      if (written < 0) return {Kind::Failed, std::strerror(errno)};
      if (written == 0) return {Kind::Failed, std::strerror(EIO)};
      text.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
  }

  void WriteError(std::string_view text) override {
    while (!text.empty()) {
      const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;
      text.remove_prefix(static_cast<std::size_t>(written));
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe ends the output with a failed write, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  PosixConsole console;
  const std::string language = orbisk::LanguageToSpeak(orbisk::UserLanguages());
  return orbisk::calc::RunCalc(args, orbisk::DecimalSeparatorFromEnvironment(), language, console);
}
