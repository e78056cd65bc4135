// orbisk-calc: the window's calculation from the command line.
//
//   orbisk-calc WHEEL_DIAMETER TEETH WORK_DIAMETER
//   orbisk-calc --near WORK_DIAMETER WHEEL_DIAMETER TEETH
//   orbisk-calc --table FROM TO WHEEL_DIAMETER TEETH
//
// The first form prints the crest count and the perfect work diameter, each
// exactly as the window's output boxes would show them for the same texts and
// locale. Every form reads strictly: a text the window would replace by its
// fallback is an error here, so that a script never computes with a value it
// was not given.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orbisk/numtext.h"
#include "orbisk/recalc.h"
#include "orbisk/separator.h"
#include "orbisk/tracking.h"

namespace {

// Turns command-line texts into an exit status. main picks a form from the first argument, checks
// the number of operands and passes them with the locale's separator to Calculate, Near or Table.
// These read the texts through ReadAll, leave the arithmetic to the orbisk functions and send
// their results through an Output, while messages go straight to standard error. An Output has no
// destructor that flushes, so a path that appends to one must end in Finish, which also settles
// the exit status.
constexpr int kExitFault = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "Usage: orbisk-calc WHEEL_DIAMETER TEETH WORK_DIAMETER\n"
    "       orbisk-calc --near WORK_DIAMETER WHEEL_DIAMETER TEETH\n"
    "       orbisk-calc --table FROM TO WHEEL_DIAMETER TEETH\n"
    "       orbisk-calc --help | --version\n"
    "\n"
    "A knurl wheel of diameter WHEEL_DIAMETER with TEETH teeth tracks cleanly\n"
    "on work whose circumference holds a whole number of its pitches: the\n"
    "perfect work diameters. All diameters are in the same unit; numbers use\n"
    "the decimal separator of the locale (LC_ALL, LC_NUMERIC, LANG).\n"
    "\n"
    "  orbisk-calc 19.05 56 10\n"
    "      The number of crests that fit round the nominal work diameter, then\n"
    "      the perfect work diameter for that count, as the window shows them:\n"
    "      29 and 9.865.\n"
    "\n"
    "  orbisk-calc --near 10 19.05 56\n"
    "      The perfect diameters at or just below and just above the nominal\n"
    "      one, each as count, diameter and signed difference, tab-separated:\n"
    "      29  9.865  -0.135\n"
    "      30  10.205  +0.205\n"
    "\n"
    "  orbisk-calc --table 9 11 19.05 56\n"
    "      Every crest count whose perfect diameter lies within 9 to 11\n"
    "      inclusive, with that diameter, tab-separated, one line each:\n"
    "      27  9.185\n"
    "      ...\n"
    "      32  10.886\n"
    "\n"
    "Exit status: 0 on success, 1 on a floating-point fault (such as zero\n"
    "teeth) or a failed write, 2 on a text that is not a number or on wrong\n"
    "usage.\n";

// Standard output through one buffer, so that long tables go out in large
// writes. A failed write is remembered and ends the output.
class Output {
 public:
  void Append(std::string_view text) {
    // With 65530 of the 65536 bytes used, a 10-byte line exceeds the 6 left, so the buffer is
    // written out first and the line starts again at offset 0.
    if (text.size() > buffer_.size() - used_) Flush();
    // A text larger than the whole buffer has already forced the flush above, so writing it
    // directly keeps the output in order.
    if (text.size() > buffer_.size()) {
      WriteAll(text);
      return;
    }
    text.copy(buffer_.data() + used_, text.size());
    used_ += text.size();
  }
  void Flush() {
    WriteAll({buffer_.data(), used_});
    // Reset even after a failed write: the buffered text is dropped, and later appends still find
    // room.
    used_ = 0;
  }
  [[nodiscard]] bool failed() const { return error_ != 0; }
  [[nodiscard]] int error() const { return error_; }

 private:
  void WriteAll(std::string_view text) {
    // The first error sticks, so later calls write nothing and error() keeps the original cause. A
    // short write just loops with the remainder.
    while (!text.empty() && error_ == 0) {
      const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        // A write that returns 0 sets no errno, so EIO stands in; a stale or zero errno could make
        // the failure look like success.
        error_ = written < 0 ? errno : EIO;
        return;
      }
      text.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  std::array<char, 1 << 16> buffer_{};
  std::size_t used_ = 0;
  int error_ = 0;
};

// Unbuffered, and gives up silently when standard error itself fails, as there is nowhere left to
// report that.
void WriteError(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The argument as it can safely go to a terminal: control bytes escaped.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, a byte from 0x80 up would be negative, pass the test for control bytes
    // and give a negative index into kHex. As unsigned it falls through to the last branch, so
    // UTF-8 text stays readable.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += {'\\', c};
    } else if (byte < 0x20 || byte == 0x7F) {
      constexpr std::string_view kHex = "0123456789abcdef";
      // High nibble first: a newline, 0x0A, gives digits 0 and 10 and comes out as \x0a.
      quoted += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

// For a wrong command shape, so the whole help follows the reason. InputError, for a bad value in
// a well-formed command, prints the reason alone; both give status 2.
int UsageError(std::string_view why) {
  WriteError("orbisk-calc: " + std::string(why) + "\n\n" + std::string(kUsage));
  return kExitUsage;
}

int InputError(std::string_view why) {
  WriteError("orbisk-calc: " + std::string(why) + "\n");
  return kExitUsage;
}

int FaultError(const orbisk::CalcError& error) {
  WriteError(orbisk::ErrorText(error.what()) + '\n');
  return kExitFault;
}

// Ends the output; a write that failed turns success into failure.
int Finish(Output& out, int status) {
  out.Flush();
  if (!out.failed()) return status;
  if (out.error() != EPIPE) WriteError("orbisk-calc: write error: " + std::string(std::strerror(out.error())) + "\n");
  return kExitFault;
}

struct Argument {
  const char* name;
  std::string_view text;
};

// Reads each argument strictly; on the first that does not read, reports it.
template <std::size_t N>
std::optional<std::array<double, N>> ReadAll(const std::array<Argument, N>& arguments,
                                             std::string_view separator) {
  std::array<double, N> values{};
  for (std::size_t i = 0; i < N; ++i) {
    const auto value = orbisk::ReadNumber(arguments[i].text, separator);
    if (!value) {
      InputError(std::string(arguments[i].name) + ": " + Quoted(arguments[i].text) + " is not a number");
      return std::nullopt;
    }
    values[i] = *value;
  }
  return values;
}

// Holds the two results as lines until Recalculate has returned, so a fault midway prints no
// partial answer. SetCount replaces the text and SetPerfectDiameter appends to it, so the count
// has to arrive first.
class CollectedOutputs final : public orbisk::OutputBoxes {
 public:
  void SetCount(std::string text) override { text_ = std::move(text) + '\n'; }
  void SetPerfectDiameter(std::string text) override { text_ += text + '\n'; }
  [[nodiscard]] const std::string& text() const { return text_; }

 private:
  std::string text_;
};

int Calculate(std::span<const std::string_view> args, const std::string& separator) {
  // Only a gate: the values read are discarded, and Recalculate gets the original texts to read
  // for itself.
  if (!ReadAll<3>({{{"wheel diameter", args[0]}, {"teeth", args[1]}, {"work diameter", args[2]}}}, separator))
    return kExitUsage;
  CollectedOutputs outputs;
  try {
    orbisk::Recalculate({args[0], args[1], args[2]}, separator, outputs);
  } catch (const orbisk::CalcError& error) {
    return FaultError(error);
  }
  Output out;
  out.Append(outputs.text());
  return Finish(out, 0);
}

// The wheel's pitch from two arguments that must both be positive numbers.
std::optional<double> ReadWheel(std::string_view wheel, std::string_view teeth, const std::string& separator,
                                int& status) {
  const auto values = ReadAll<2>({{{"wheel diameter", wheel}, {"teeth", teeth}}}, separator);
  status = kExitUsage;
  if (!values) return std::nullopt;
  // Written as a negated comparison so that a NaN is refused along with zero and negative values.
  if (!((*values)[0] > 0)) {
    InputError("the wheel diameter must be positive");
    return std::nullopt;
  }
  if (!((*values)[1] > 0)) {
    InputError("the number of teeth must be positive");
    return std::nullopt;
  }
  try {
    return orbisk::Pitch((*values)[0], (*values)[1]);
  } catch (const orbisk::CalcError& error) {
    status = FaultError(error);
    return std::nullopt;
  }
}

// Appends "count<TAB>diameter" to `line`.
void AppendTracking(std::string& line, const orbisk::TrackingDiameter& t, const std::string& separator) {
  std::array<char, 16> count{};
  // A 32-bit count needs at most 11 characters with its sign, so 16 leave room and the error code
  // of to_chars goes unchecked.
  line.append(count.data(), std::to_chars(count.data(), count.data() + count.size(), t.count).ptr);
  line += '\t';
  line += orbisk::FloatToFixedStr(t.diameter, 3, separator);
}

// Builds both rows in a string before creating the Output, so a fault in either leaves standard
// output empty.
int Near(std::span<const std::string_view> args, const std::string& separator) {
  const auto work = ReadAll<1>({{{"work diameter", args[0]}}}, separator);
  if (!work) return kExitUsage;
  if ((*work)[0] < 0) return InputError("the work diameter must not be negative");
  int status = 0;
  const auto pitch = ReadWheel(args[1], args[2], separator, status);
  if (!pitch) return status;
  std::string text;
  try {
    const auto nearest = orbisk::NearestTrackingDiameters((*work)[0], *pitch);
    // Wrapping `above` gives both list elements the same optional type. `below` may be absent, and
    // then only the upper row is printed.
    for (const auto& tracking : {nearest.below, std::optional(nearest.above)}) {
      if (!tracking) continue;
      AppendTracking(text, *tracking, separator);
      const std::string difference = orbisk::FloatToFixedStr(tracking->diameter - (*work)[0], 3, separator);
      text += '\t';
      // Only negative numbers bring their own sign. For nominal 10, 9.865 gives -0.135 as it
      // stands and 10.205 gives 0.205, which becomes +0.205; an exact match also gets a plus.
      if (difference.front() != '-') text += '+';
      text += difference;
      text += '\n';
    }
  } catch (const orbisk::CalcError& error) {
    return FaultError(error);
  }
  Output out;
  out.Append(text);
  return Finish(out, 0);
}

// Unlike Near, streams its rows as they are made, since a range can hold very many; a fault can
// therefore follow rows already written.
int Table(std::span<const std::string_view> args, const std::string& separator) {
  const auto bounds = ReadAll<2>({{{"from", args[0]}, {"to", args[1]}}}, separator);
  if (!bounds) return kExitUsage;
  const auto [from, to] = *bounds;
  if (from < 0 || to < 0) return InputError("the diameters of the range must not be negative");
  // Equal bounds pass, and ask whether that single diameter is a perfect one.
  if (from > to) return InputError("the range must not end below its start");
  int status = 0;
  const auto pitch = ReadWheel(args[2], args[3], separator, status);
  if (!pitch) return status;

  // Declared outside the try block so that the handler can still flush the rows made before a
  // fault.
  Output out;
  try {
    const orbisk::TrackingCounts counts = orbisk::TrackingCountsWithin(from, to, *pitch);
    std::string line;
    // The 64-bit counter can step past a last count of 2147483647 and end the loop, where a 32-bit
    // one would overflow. Testing failed() stops a long table soon after its reader has gone.
    for (std::int64_t n = counts.first; n <= counts.last && !out.failed(); ++n) {
      const auto count = static_cast<std::int32_t>(n);
      line.clear();
      AppendTracking(line, {count, orbisk::PerfectDiameter(count, *pitch)}, separator);
      line += '\n';
      out.Append(line);
    }
    // Raised only after the loop, so the counts that do fit are printed before the run ends with
    // status 1.
    if (counts.countsBeyondRange) throw orbisk::CalcError(orbisk::Fault::CountOutOfRange);
  } catch (const orbisk::CalcError& error) {
    // Flushes first so that the rows precede the fault message. The result is ignored because the
    // status is a fault either way.
    Finish(out, 0);
    return FaultError(error);
  }
  return Finish(out, 0);
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe ends the output with a failed write, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  // The views point into argv, which lasts as long as main.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const std::string_view mode = args.empty() ? "" : args.front();
  // Recognised only as the first argument; whatever follows --help or --version is ignored.
  if (mode == "--help") {
    Output out;
    out.Append(kUsage);
    return Finish(out, 0);
  }
  if (mode == "--version") {
    Output out;
    out.Append("orbisk-calc " ORBISK_VERSION "\n");
    return Finish(out, 0);
  }
  struct Form {
    std::string_view option;
    std::size_t operands;
    int (*run)(std::span<const std::string_view>, const std::string&);
  };
  // The operand counts must match the highest index each function reads from `args`, as the
  // functions do no size check of their own. "--" selects the plain calculation explicitly.
  constexpr std::array<Form, 3> kForms = {
      {{"--near", 3, Near}, {"--table", 4, Table}, {"--", 3, Calculate}}};
  Form form{"", 3, Calculate};  // no option: the window's calculation
  // Only a double dash marks an option, so "-5" is taken as an operand and judged when it is read
  // as a number.
  if (mode.starts_with("--")) {
    const auto* known = std::find_if(kForms.begin(), kForms.end(),
                                     [&](const Form& f) { return f.option == mode; });
    if (known == kForms.end()) return UsageError("unknown option " + Quoted(mode));
    form = *known;
  }
  // An empty option means no argument was used up by a form. "19.05 56 10" keeps all three, and
  // "--near 10 19.05 56" drops the first and also leaves three.
  const auto operands = std::span<const std::string_view>(args).subspan(form.option.empty() ? 0 : 1);
  if (operands.size() != form.operands) {
    return UsageError("expected " + std::to_string(form.operands) + " arguments, got " +
                      std::to_string(operands.size()));
  }
  return form.run(operands, orbisk::DecimalSeparatorFromEnvironment());
}
