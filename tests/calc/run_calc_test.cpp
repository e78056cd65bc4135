// orbisk-calc's logic in process, through a console that keeps what is
// written: the parser on a table of forms of its own, the quoting of
// arguments in messages, and failed writes.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "arguments.h"
#include "calc.h"
#include "orbisk/planning.h"
#include "orbisk/request.h"

namespace orbisk::calc {
namespace {

// Runs the calculator's parser, quoting and commands without a process, comparing exit codes and
// the exact text sent to the console. A command goes through Calc into RunCalc, which writes to a
// FakeConsole that keeps output and errors apart; the parser tests call ParseArguments directly on
// their own table of forms. A console can be told beforehand to fail its writes, and it counts the
// attempts, so the tests see when output stops as well as what was written. Each case that runs a
// command uses a fresh console, since the texts and the count add up.
class FakeConsole final : public Console {
 public:
  WriteOutcome WriteOutput(std::string_view text) override {
    // Counted before the failure is looked at, so a refused write counts too; the failed-write
    // test expects exactly one attempt.
    ++writes;
    if (failure.kind != WriteOutcome::Kind::Written) return failure;
    out += text;
    return {};
  }
  void WriteError(std::string_view text) override { err += text; }

  std::string out;
  std::string err;
  int writes = 0;
  // Set before the run to make each write fail with this outcome. Left at its default the kind is
  // Written, and text is kept.
  WriteOutcome failure;
};

// Returns the exit code of RunCalc. The arguments are views, so the strings behind them must
// outlive the call.
int Calc(std::vector<std::string_view> args, FakeConsole& console, std::string_view separator = ".") {
  return RunCalc(args, separator, console);
}

// A form with options as the wheel forms use them: a wheel given by pitch or
// by threads per inch stands for the two wheel operands.
constexpr std::array<OptionSyntax, 4> kWheelOptions = {{
    {"--pitch", true, 1, 2},
    {"--tpi", true, 1, 2},
    {"--decimals", true, 0, 0},
    {"--exact", false, 0, 0},
}};
// The order matters: the cases below name a form by its index here. The nameless form takes
// command lines that start with no form's name. Three operands are expected by --near, but only
// one once --pitch or --tpi replaces the two for the wheel.
constexpr std::array<FormSyntax, 3> kForms = {{
    {"", "", 3, {}},
    {"--near", "", 3, kWheelOptions},
    {"--help", "-h", 0, {}},
}};

TEST(ParseArguments, OptionsComeInAnyOrderAfterTheFormsName) {
  struct Case {
    std::vector<std::string_view> args;
    std::size_t form;
    std::vector<std::string_view> operands;
    std::vector<std::string_view> options;  // name=value, in the order given
  };
  // After "--" everything is an operand, so "-56" stays one. In the --exact row, --decimals takes
  // the "--" as its value, so that "--" ends nothing and --tpi is still read as an option.
  const Case cases[] = {
      {{"19.05", "56", "10"}, 0, {"19.05", "56", "10"}, {}},
      {{"--", "19.05", "-56", "--10"}, 0, {"19.05", "-56", "--10"}, {}},
      {{"-h"}, 2, {}, {}},
      {{"--near", "10", "19.05", "56"}, 1, {"10", "19.05", "56"}, {}},
      {{"--near", "--pitch", "1", "10"}, 1, {"10"}, {"--pitch=1"}},
      {{"--near", "10", "--pitch=-1", "--decimals", "4"}, 1, {"10"}, {"--pitch=-1", "--decimals=4"}},
      {{"--near", "--exact", "--decimals", "--", "-10", "--tpi", "21"},
       1,
       {"-10"},
       {"--exact=", "--decimals=--", "--tpi=21"}},  // an option's value may look like anything
      {{"--near", "10", "--", "--pitch", "1"}, 1, {"10", "--pitch", "1"}, {}},
  };
  for (const Case& c : cases) {
    // back() on an empty vector is undefined, hence the check for a case without arguments.
    SCOPED_TRACE(c.args.empty() ? "" : c.args.back());
    const ParsedArguments parsed = ParseArguments(c.args, kForms);
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.form, c.form);
    EXPECT_EQ(parsed.invocation.operands, c.operands);
    std::vector<std::string> options;
    // An option without a value becomes "--exact=", and "--pitch 1" and "--pitch=1" take the same
    // shape, so one list of texts covers both spellings.
    for (const auto& o : parsed.invocation.options) options.push_back(std::string(o.name) + "=" + std::string(o.value));
    EXPECT_EQ(options, std::vector<std::string>(c.options.begin(), c.options.end()));
  }
}

TEST(ParseArguments, NamesTheOptionThatIsWrong) {
  struct Case {
    std::vector<std::string_view> args;
    const char* error;
  };
  // Each row expects one message. In the row ending "1", "2", --pitch takes the "1" and stands for
  // two of the three operands, so one is expected while "10" and "2" are found. The nameless form
  // is called by its operands in messages, as it has no name to give.
  const Case cases[] = {
      {{"--near", "10", "--pitch", "1", "--pitch", "2"}, "option --pitch given twice"},
      {{"--near", "10", "--tpi", "21", "--pitch", "1"}, "option --pitch conflicts with --tpi"},
      {{"--near", "10", "--pitch"}, "option --pitch needs a value"},
      {{"--near", "10", "--exact=yes", "1", "2"}, "option --exact takes no value"},
      {{"--near", "10", "--pitch", "1", "--frob"}, "unknown option \"--frob\""},
      {{"19.05", "--pitch", "1", "10"}, "option --pitch does not go with WHEEL_DIAMETER TEETH WORK_DIAMETER; it goes with --near"},
      {{"--help", "--pitch", "1"}, "option --pitch does not go with --help; it goes with --near"},
      {{"--near", "10", "--help"}, "--help must come first"},
      {{"--near", "10", "--pitch", "1", "2"}, "--near: expected 1 argument, got 2 (\"2\" is one too many)"},
      {{"--near", "--tpi", "21"}, "--near: expected 1 argument, got 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(ParseArguments(c.args, kForms).error, c.error);
  }
}

TEST(Quoted, ShortensALongArgumentOnACharacterBoundary) {
  const std::string zeros(130'000, '0');
  // The dots stand outside the closing quote, so they cannot be taken for part of the argument.
  EXPECT_EQ(Quoted(zeros), "\"" + zeros.substr(0, kQuotedLength) + "\"...");
  // The limit is inclusive: a text of exactly kQuotedLength bytes comes out whole, without dots.
  EXPECT_EQ(Quoted(zeros.substr(0, kQuotedLength)), "\"" + zeros.substr(0, kQuotedLength) + "\"");
  // "é" is two bytes: one that would straddle the cut is left out whole.
  const std::string accented = std::string(kQuotedLength - 1, 'x') + "\xC3\xA9" + "yyy";
  EXPECT_EQ(Quoted(accented), "\"" + std::string(kQuotedLength - 1, 'x') + "\"...");
  // Quotes and backslashes get a backslash; the tab and the delete character become two-digit hex
  // escapes, so a message shows them instead of sending them to the terminal.
  EXPECT_EQ(Quoted("a\"b\\c\t\x7f"), "\"a\\\"b\\\\c\\x09\\x7f\"");

  FakeConsole console;
  // The last letter keeps the zeros from reading as a number, though the shortened quotation no
  // longer shows it.
  const std::string unreadable = zeros + "x";
  EXPECT_EQ(Calc({"19.05", "56", unreadable}, console), kExitUsage);
  EXPECT_EQ(console.err, "orbisk-calc: work diameter: \"" + zeros.substr(0, kQuotedLength) + "\"... is not a number\n");
}

// The separator hint names the separator in force, whichever it is; a text
// past the range of a double, or one that reads under neither, gets no hint.
TEST(RunCalc, SaysWhichSeparatorIsInForce) {
  struct Case {
    const char* text;
    const char* separator;
    const char* err;
  };
  // The hint depends on whether the text would read with another separator. "19,05" would under a
  // comma; "1.000,5" reads under neither. "-1,5e999" with its comma taken as the separator would
  // still be past the range, so it gets no hint.
  const Case cases[] = {
      {"19,05", "\xC2\xB7", "\"19,05\" is not a number; the decimal separator here is '\xC2\xB7'"},
      {"19.05", "\xC2\xB7", "\"19.05\" is not a number; the decimal separator here is '\xC2\xB7'"},
      {"1.000,5", ",", "\"1.000,5\" is not a number"},
      {"1e400", ",", "\"1e400\" is out of range"},
      {"-1,5e999", ".", "\"-1,5e999\" is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    FakeConsole console;
    // The work diameter comes first after --near, so the text under test is the one reported; the
    // two ones only fill the wheel's operands.
    EXPECT_EQ(Calc({"--near", c.text, "1", "1"}, console, c.separator), kExitUsage);
    EXPECT_EQ(console.err, "orbisk-calc: work diameter: " + std::string(c.err) + "\n");
  }
}

TEST(RunCalc, AFailedWriteIsReportedOnceAndClosedPipesQuietly) {
  struct Case {
    WriteOutcome failure;
    const char* err;
  };
  // A failure passes its reason on to the message, while a closed pipe says nothing; both end with
  // kExitFault.
  const Case cases[] = {
      {{WriteOutcome::Kind::Failed, "No space left on device"}, "orbisk-calc: write error: No space left on device\n"},
      {{WriteOutcome::Kind::ClosedPipe, "Broken pipe"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure.reason);
    FakeConsole console;
    console.failure = c.failure;
    // A long table stops at the first failed write.
    EXPECT_EQ(Calc({"--table", "0", "1000000", "1", "1"}, console), kExitFault);
    EXPECT_EQ(console.writes, 1);
    EXPECT_EQ(console.err, c.err);
  }
}

TEST(RunCalc, ATableGoesOutInLargeWrites) {
  FakeConsole console;
  EXPECT_EQ(Calc({"--table", "0", "100000", "1", "1"}, console), kExitSuccess);
  // The last row with its newline shows that what was still buffered at the end went out too.
  EXPECT_TRUE(console.out.ends_with("\n100000\t100000.000\n"));
  // Allows one write for each half capacity of output, plus one for the remainder: output of ten
  // capacities may take at most 21 writes.
  EXPECT_LE(console.writes, static_cast<int>(console.out.size() / (BufferedOutput::kCapacity / 2) + 1));
}

// --identify prints the identification's own lines and notes, and the page,
// which asks the same request, gets the same matches and notes.
TEST(Identify, PrintsTheAnswersLinesAndNotesAsThePageGetsThem) {
  struct Case {
    std::string_view diameter;
    std::string_view teeth;
    std::string_view unit;
    std::vector<std::string> matches;
    std::vector<std::string> notes;
  };
  // The same digits in two units. In inches, 72 / 0.75 is exactly 96 DP, and 72 / (pi * 0.75) is
  // about 30.56 threads per inch, 1.9 % above 30. In millimetres the wheel is too small to match,
  // and a note asks about the unit instead.
  const Case cases[] = {
      {"0.75", "72", "in", {"96 DP, 0.0 %", "30 TPI, +1.9 %"}, {}},
      {"0.75", "72", "mm", {},
       {"a 0.75 mm wheel: is its diameter in inches? Knurl wheels are about 6 to 32 mm (1/4 to 1-1/4 in) across"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    const IdentifyTexts texts{c.diameter, c.teeth, c.unit};
    const IdentifyAnswer line = IdentifyWheel(texts, {".", std::nullopt, Audience::CommandLine});
    const IdentifyAnswer page = IdentifyWheel(texts, {".", std::nullopt, Audience::Page});
    EXPECT_EQ(line.matches, c.matches);
    EXPECT_EQ(page.matches, c.matches);
    EXPECT_EQ(line.notes, c.notes);
    // Stops the test here on a mismatch, because the loop below indexes the page's notes by the
    // expected count.
    ASSERT_EQ(page.notes.size(), c.notes.size());
    // The page's note is the command line's as a sentence, with a capital and a full stop. This
    // relies on each expected note beginning with "a".
    for (std::size_t k = 0; k < c.notes.size(); ++k) EXPECT_EQ(page.notes[k], "A" + c.notes[k].substr(1) + ".");
    FakeConsole console;
    EXPECT_EQ(Calc({"--identify", c.diameter, c.teeth, "--unit", c.unit}, console), 0);
    std::string printed;
    // The expected output is built from the page's lines, not the command line's, so it also
    // proves that both audiences get the same ones: the term, then each value after a tab.
    for (const IdentifyLine& each : page.lines) {
      printed += each.term;
      for (const std::string& value : each.values) printed += "\t" + value;
      printed += "\n";
    }
    EXPECT_EQ(console.out, printed);
    std::string noted;
    // Notes go to the error stream, so output piped elsewhere holds only the answer's lines; the
    // exit code stays 0.
    for (const std::string& note : line.notes) noted += "orbisk-calc: note: " + note + "\n";
    EXPECT_EQ(console.err, noted);
  }
}

}  // namespace
}  // namespace orbisk::calc
