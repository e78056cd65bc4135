// Where orbisk-calc meets its system: standard output and standard error.
// Each system's entry implements Console; everything else of orbisk-calc is
// the same source on every system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orbisk::calc {

/// The outcome of a write to standard output.
struct WriteOutcome {
  enum class Kind { Written, ClosedPipe, Failed };
  Kind kind = Kind::Written;
  std::string reason;  // the system's description of a failure
};

class Console {
 public:
  virtual ~Console() = default;
  /// Writes the whole of `text` to standard output, or tells why not.
  virtual WriteOutcome WriteOutput(std::string_view text) = 0;
  /// Writes `text` to standard error as far as it goes (a failure there has
  /// nowhere left to be reported).
  virtual void WriteError(std::string_view text) = 0;

 protected:
  Console() = default;
  Console(const Console&) = default;
  Console& operator=(const Console&) = default;
};

/// Standard output through one buffer, so that long tables go out in large
/// writes. The first failed write is remembered and ends the output.
class BufferedOutput {
 public:
  static constexpr std::size_t kCapacity = std::size_t{1} << 16;

  explicit BufferedOutput(Console& console);
  void Append(std::string_view text);
  void Flush();
  [[nodiscard]] bool failed() const { return outcome_.kind != WriteOutcome::Kind::Written; }
  [[nodiscard]] const WriteOutcome& outcome() const { return outcome_; }

 private:
  void Write(std::string_view text);

  Console& console_;
  std::string buffer_;
  WriteOutcome outcome_;
};

}  // namespace orbisk::calc
