// orbisk-calc run as a process: its exit status, standard output and
// standard error for each way of calling it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

// Runs the command-line program as a child process and compares its exit status, standard output
// and standard error with the expected texts in tables of cases. RunCalc builds the arguments and
// a fresh environment, ties two pipes to the child, drains both through ReadAll and only then
// collects the exit status, handing all three back in a Result. The failed-write test goes through
// a shell instead, because it needs standard output on a device rather than a pipe. Status 0
// stands for an answer, 1 for a failed calculation or write or a check beyond tolerance, and 2 for
// refused input or usage. The tests share no changing state, so they can run in any order.
extern char** environ;

namespace {

// What one run left behind. A default Result is also what RunCalc returns when it cannot create
// its pipes.
struct Result {
  // An exit status lies between 0 and 255, so -1 equals no expected value: a child that could not
  // be started, or that a signal ended, fails the status comparison instead of passing for a real
  // answer.
  int status = -1;
  std::string out;
  std::string err;
};

// Reads until end of file or a read error and then closes `fd`, so the caller hands over ownership
// and must not close it again. End of file comes only once every write end of the pipe is closed,
// the parent's own included. The bytes are appended by length, so a zero byte in the output would
// be kept rather than cut the text short.
std::string ReadAll(int fd) {
  std::string text;
  std::array<char, 4096> buf{};
  ssize_t n = 0;
  while ((n = read(fd, buf.data(), buf.size())) > 0) text.append(buf.data(), static_cast<std::size_t>(n));
  close(fd);
  return text;
}

// Runs orbisk-calc with `args` under the numeric locale `locale`.
Result RunCalc(const std::vector<std::string>& args, const std::string& locale = "C.UTF-8") {
  // These two entries are the child's whole environment, so the locale of the person running the
  // tests cannot leak in. LC_ALL outranks LC_NUMERIC and LANG, which makes `locale` alone decide
  // the decimal separator.
  std::vector<std::string> env = {"LC_ALL=" + locale, "PATH=/usr/bin:/bin"};
  // posix_spawn takes pointers to non-const char but does not write through them, which is what
  // makes the casts acceptable. By convention the first entry is the program's own path, so the
  // caller's arguments start at index 1.
  std::vector<char*> argv = {const_cast<char*>(ORBISK_CALC)};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  // Both arrays need a closing null pointer, since posix_spawn is given no lengths.
  argv.push_back(nullptr);
  std::vector<char*> envp;
  // The pointers refer into the strings of `env`, so `env` must neither change nor go out of scope
  // before the spawn. The loop takes references for the same reason: a copy's pointer would dangle
  // after each round.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // In each pair, index 0 is the end the parent reads and index 1 the end the child writes.
  int out[2];
  int err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  posix_spawn_file_actions_t actions;
  // The actions run in the child, in the order added, before the program starts. Separate pipes
  // for the two streams let a test prove that an error left standard output empty. Standard input
  // comes from /dev/null, so a read would meet end of file at once instead of waiting on a
  // terminal.
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // posix_spawn, unlike posix_spawnp, does not search PATH, so exactly the program named by
  // ORBISK_CALC is run. It reports failure through its return value, which is kept for the status
  // step below.
  const int spawned = posix_spawn(&pid, ORBISK_CALC, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its copies of the write ends before reading. While they stay open the
  // pipes never reach end of file, and ReadAll would wait for ever.
  close(out[1]);
  close(err[1]);
  Result r;
  // Reading comes before waiting: a child whose output exceeds what a pipe holds, such as the
  // million-row table, blocks until someone reads, and waiting for it first would never return.
  r.out = ReadAll(out[0]);
  r.err = ReadAll(err[0]);
  int status = 0;
  // The checks run from left to right, so `pid` is used only after a successful spawn and `status`
  // only after waitpid has filled it. WEXITSTATUS has a meaning only for a normal exit, hence
  // WIFEXITED before it; otherwise the status stays -1.
  if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  return r;
}

// Covers the form with three bare arguments: wheel diameter, teeth, work diameter. For 19.05, 56
// and 10 the wheel gives 10 x 56 / 19.05 = 29.396 crests, cut to 29, and the perfect diameter is
// 29 x 19.05 / 56 = 9.865.
TEST(OrbiskCalc, PrintsTheCountThenThePerfectDiameter) {
  struct Case {
    std::vector<std::string> args;
    const char* locale;
    const char* out;
  };
  // With -56 teeth the quotient is -29.396 and the expected count -30, so rounding goes down, not
  // towards zero. The second row expects 62 although 52.5 x 12 / 10 is 63 on paper; --near expects
  // 63 for the same wheel further on, so the two forms must not be brought into line without
  // changing a table. Under the German locale the comma is both read and printed.
  const Case cases[] = {
      {{"19.05", "56", "10"}, "C.UTF-8", "29\n9.865\n"},
      {{"10", "12", "52.5"}, "C.UTF-8", "62\n51.667\n"},
      {{"19.05", "-56", "10"}, "C.UTF-8", "-30\n10.205\n"},  // a negative number is no option
      {{"--", "19.05", "-56", "10"}, "C.UTF-8", "-30\n10.205\n"},
      {{" 19.05 ", "56e", "+.5"}, "C.UTF-8", "1\n0.340\n"},  // what the window reads, reads here
      {{"19,05", "56", "10"}, "de_DE.UTF-8", "29\n9,865\n"},
  };
  for (const auto& c : cases) {
    // The trace indexes the first three arguments, so a case added here needs at least three.
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2] + " under " + c.locale);
    const Result r = RunCalc(c.args, c.locale);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

TEST(OrbiskCalc, FaultsPrintTheErrorBoxText) {
  struct Case {
    std::vector<std::string> args;
    const char* err;
  };
  // Each row reaches a different fault: a nonzero number over zero, zero over zero, a result near
  // 2.9e308 that a double cannot hold, and a count near 2.9e10 that is finite but too large.
  // Status 1 sets these apart from texts that cannot be read, which give 2.
  const Case cases[] = {
      {{"19.05", "0", "10"}, "orbisk-calc: Floating point division by zero.\n"},
      {{"0", "0", "10"}, "orbisk-calc: Invalid floating point operation.\n"},
      {{"19.05", "56", "1e308"}, "orbisk-calc: Floating point overflow.\n"},
      {{"19.05", "56", "1e10"}, "orbisk-calc: Number of crests is out of range.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const Result r = RunCalc(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// A text the window would replace by its fallback is an error here.
TEST(OrbiskCalc, RefusesTextsThatAreNotNumbers) {
  struct Case {
    std::vector<std::string> args;
    const char* locale;
    const char* err;
  };
  // The message names the argument at fault and quotes it. Control bytes come back as visible
  // escapes, so the tab and the escape byte cannot act on the terminal. The hint about the
  // separator is expected for "19.05" under the comma locale and "19,05" under the point locale,
  // but not for an empty text or a lone "-". Too large a value is "out of range", while one too
  // small, 1e-5000, is "not a number".
  const Case cases[] = {
      {{"", "56", "10"}, "C.UTF-8", "orbisk-calc: wheel diameter: \"\" is not a number\n"},
      {{"19.05", "-", "10"}, "C.UTF-8", "orbisk-calc: teeth: \"-\" is not a number\n"},
      {{"19.05", "56", "1e400"}, "C.UTF-8", "orbisk-calc: work diameter: \"1e400\" is out of range\n"},
      {{"19.05", "56", "1\t\x1b[2J"}, "C.UTF-8",
       "orbisk-calc: work diameter: \"1\\x09\\x1b[2J\" is not a number\n"},
      {{"19.05", "56", "10"}, "de_DE.UTF-8",
       "orbisk-calc: wheel diameter: \"19.05\" is not a number; the decimal separator here is ','\n"},
      {{"19,05", "56", "10"}, "C.UTF-8",
       "orbisk-calc: wheel diameter: \"19,05\" is not a number; the decimal separator here is '.'\n"},
      {{"19.05", "56", "1e-5000"}, "C.UTF-8", "orbisk-calc: work diameter: \"1e-5000\" is not a number\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const Result r = RunCalc(c.args, c.locale);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// Each line holds a count, its perfect diameter and the nominal diameter less that diameter, so a
// plus means the work is larger than the row's diameter.
TEST(OrbiskCalc, NearPrintsThePerfectDiametersRoundTheNominalOne) {
  struct Case {
    std::vector<std::string> args;
    const char* locale;
    const char* out;
  };
  // The rows are the count at or below the nominal diameter and the next one up. At 0.1 the wheel
  // gives 0.29 crests; a count of zero is no row, so only count 1 is printed. At 20 the lower
  // count fits exactly, and its zero difference has no sign.
  const Case cases[] = {
      {{"--near", "10", "19.05", "56"}, "C.UTF-8", "29\t9.865\t+0.135\n30\t10.205\t-0.205\n"},
      {{"--near", "10", "19,05", "56"}, "de_DE.UTF-8", "29\t9,865\t+0,135\n30\t10,205\t-0,205\n"},
      {{"--near", "0.1", "19.05", "56"}, "C.UTF-8", "1\t0.340\t-0.240\n"},  // no count below
      {{"--near", "20", "20", "40"}, "C.UTF-8", "40\t20.000\t0.000\n41\t20.500\t-0.500\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    const Result r = RunCalc(c.args, c.locale);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

// One wheel, one sign: --near, --check and --fit give the work (with
// --growth, what it grows to) less the tracking diameter.
TEST(OrbiskCalc, DifferencesHaveOneSignInEveryForm) {
  struct Case {
    std::vector<std::string> args;
    const char* out;
  };
  // A DP wheel's diameters are count / DP: 47 / 96 = 0.490 and 48 / 96 = 0.500. The percentage is
  // the difference over the pitch pi / 96 = 0.0327, so 0.005 gives 15.3 %. With growth, the last
  // column is the diameter less the growth, 0.490 - 0.005 = 0.485. In the millimetre row 10.5
  // grows to 10.6, so 32 / pi = 10.186 leaves +0.414.
  const Case cases[] = {
      {{"--near", "0.495", "--dp", "96"}, "47\t0.490\t+0.005\n48\t0.500\t-0.005\n"},
      {{"--check", "0.495", "--dp", "96"},
       "48\t0.500\t-0.005\t15.3%\tdouble tracking likely\n47\t0.490\t+0.005\n48\t0.500\t-0.005\n"},
      {{"--fit", "0.495", "--dp", "96", "--tolerance", "16%"},
       "nothing to change\t48\t0.500\t-0.005\t15.3%\twithin your tolerance\n"},
      {{"--near", "0.49", "--dp", "96", "--growth", "0.005"}, "47\t0.490\t+0.005\t0.485\n48\t0.500\t-0.005\t0.495\n"},
      {{"--check", "0.49", "--dp", "96", "--growth", "0.005"},
       "48\t0.500\t-0.005\t15.3%\tdouble tracking likely\n47\t0.490\t+0.005\t0.485\n48\t0.500\t-0.005\t0.495\n"},
      {{"--fit", "0.49", "--dp", "96", "--growth", "0.005", "--tolerance", "16%"},
       "nothing to change\t48\t0.500\t-0.005\t15.3%\twithin your tolerance\n"},
      {{"--near", "10.5", "--pitch", "1", "--unit", "mm", "--growth", "0.1"},
       "32\t10.186\t+0.414\t10.086\n33\t10.504\t+0.096\t10.404\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    // No status is compared, because the forms differ in it: --check exits with 1 for a blank
    // beyond the tolerance, while --near and --fit exit with 0 for these inputs.
    const Result r = RunCalc(c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

// Both ends of the range come before the wheel. Count 26 would give 8.845 and count 33 would give
// 11.226, so the rows from 27 to 32 are the complete answer for 9 to 11.
TEST(OrbiskCalc, TablePrintsEveryPerfectDiameterInRange) {
  const Result r = RunCalc({"--table", "9", "11", "19.05", "56"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "27\t9.185\n28\t9.525\n29\t9.865\n30\t10.205\n31\t10.546\n32\t10.886\n");
  // This range lies between count 29 at 9.865 and count 30 at 10.205. An empty table is still an
  // answer, hence status 0 and no text.
  const Result none = RunCalc({"--table", "9.9", "10.2", "19.05", "56"});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "");
  // A long table streams out whole: a million rows, the last one exact.
  const Result many = RunCalc({"--table", "0", "1000000", "1", "1"});
  EXPECT_EQ(many.status, 0);
  // The size follows from the rows. The counts 1 to 1000000 have 5888896 digits, written twice per
  // row, and each row adds a tab, ".000" and a newline, six characters: 2 x 5888896 + 6000000 =
  // 17777792. It also shows that a range starting at 0 prints no row for a count of zero.
  EXPECT_EQ(many.out.size(), 17777792U);
  EXPECT_TRUE(many.out.ends_with("\n1000000\t1000000.000\n"));
}

// The diameter in this text holds only for wheels whose tracking diameter equals the count, such
// as diameter 1 with one tooth or 1 DP. Another wheel in a case that uses it would need its own
// number.
constexpr const char* kPastTheLargestCount =
    "orbisk-calc: the range reaches crest counts past 2147483647; "
    "the largest diameter within that limit is 2147483647.000\n";

TEST(OrbiskCalc, NearAndTableRefuseBadRanges) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;
  };
  // Values that can be read but make no sense, like a reversed range or a negative diameter, give
  // 2 just as unreadable texts do. Status 1 is left for sound inputs whose answer passes the
  // largest count: 1e10 x 56 / 19.05 is about 2.9e10.
  const Case cases[] = {
      {{"--table", "11", "9", "19.05", "56"}, 2, "orbisk-calc: the range must not end below its start\n"},
      {{"--table", "-1", "9", "19.05", "56"}, 2, "orbisk-calc: the diameters of the range must not be negative\n"},
      {{"--table", "9", "11", "0", "56"}, 2, "orbisk-calc: the wheel diameter must be positive\n"},
      {{"--table", "9", "11", "19.05", "-56"}, 2, "orbisk-calc: the number of teeth must be positive\n"},
      {{"--table", "9", "x", "19.05", "56"}, 2, "orbisk-calc: to: \"x\" is not a number\n"},
      {{"--near", "-1", "19.05", "56"}, 2, "orbisk-calc: the work diameter must not be negative\n"},
      {{"--near", "10", "19.05", ""}, 2, "orbisk-calc: teeth: \"\" is not a number\n"},
      // The planner's faults name their field; teeth are whole.
      {{"--near", "1e10", "19.05", "56"}, 1,
       "orbisk-calc: work diameter: \"1e10\" holds more crests of this wheel than 2147483647\n"},
      {{"--table", "1e300", "1e308", "1e300", "1e-8"}, 2, "orbisk-calc: teeth: \"1e-8\" is not a whole number\n"},
      {{"--table", "1e300", "1e308", "1e300", "1"}, 2,
       "orbisk-calc: wheel diameter: \"1e300\" gives no tracking diameter a lathe can turn\n"},
      // Known to pass the largest count before the first line: nothing is printed.
      {{"--table", "0", "1e300", "1", "1"}, 1, kPastTheLargestCount},
      {{"--table", "1e10", "1e11", "1", "1"}, 1, kPastTheLargestCount},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const Result r = RunCalc(c.args);
    EXPECT_EQ(r.status, c.status);
    // An empty standard output proves that the refusal comes before the first row, so a caller
    // never receives part of a table followed by an error.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// The wheel as it is marked: circular pitch, TPI or DP, a helix angle beside
// them, a growth column and the decimals, in any order after the form.
TEST(OrbiskCalc, TakesTheWheelAsItIsMarked) {
  struct Case {
    std::vector<std::string> args;
    const char* locale;
    const char* out;
  };
  // A pitch wheel's diameters are count x pitch / (pi x cos angle): 32 / (pi x cos 30) = 11.762.
  // For a pitch, helix and tilt give equal results, as two rows here show. TPI works as the pitch
  // 1 / TPI, so 17 / (21 x pi) = 0.2577. A tilt of 60 degrees halves the crests of the 56-tooth
  // wheel from 29.4 to 14.7, hence the rows 14 and 15.
  const Case cases[] = {
      {{"--near", "0.5", "--dp", "96"}, "C.UTF-8", "48\t0.500\t0.000\n49\t0.510\t-0.010\n"},
      {{"--near", "12", "--pitch", "1", "--helix", "30"}, "C.UTF-8", "32\t11.762\t+0.238\n33\t12.129\t-0.129\n"},
      // A knurl set at 30 degrees in its holder: D x 96 x cos 30 crests.
      {{"--near", "--tilt=30", "0.75", "--dp=96"}, "C.UTF-8", "62\t0.746\t+0.004\n63\t0.758\t-0.008\n"},
      {{"--near", "10", "19.05", "56", "--tilt", "60"}, "C.UTF-8", "14\t9.525\t+0.475\n15\t10.205\t-0.205\n"},
      {{"--near", "12", "--pitch", "1", "--tilt", "30"}, "C.UTF-8", "32\t11.762\t+0.238\n33\t12.129\t-0.129\n"},
      {{"--near", "0.5", "--dp", "96", "--growth", "0.004", "--decimals", "4"}, "C.UTF-8",
       "48\t0.5000\t+0.0040\t0.4960\n49\t0.5104\t-0.0064\t0.5064\n"},
      {{"--near", "0,5", "--growth", "0,004", "--dp", "96"}, "de_DE.UTF-8",
       "48\t0,500\t+0,004\t0,496\n49\t0,510\t-0,006\t0,506\n"},
      // A difference whose digits are all zero carries no sign.
      {{"--near", "10", "19.05", "56", "--decimals", "0"}, "C.UTF-8", "29\t10\t0\n30\t10\t0\n"},
      {{"--near", "0.5004", "--dp", "96"}, "C.UTF-8", "48\t0.500\t0.000\n49\t0.510\t-0.010\n"},
      {{"--near", "10", "19.05", "56", "--decimals", "6"}, "C.UTF-8",
       "29\t9.865179\t+0.134821\n30\t10.205357\t-0.205357\n"},
      // The line at or below is decided as --table decides it: 63 is exact.
      {{"--near", "52.5", "10", "12"}, "C.UTF-8", "63\t52.500\t0.000\n64\t53.333\t-0.833\n"},
      {{"--table", "52.5", "52.5", "10", "12"}, "C.UTF-8", "63\t52.500\n"},
      {{"--table", "10", "11", "--pitch", "1"}, "C.UTF-8", "32\t10.186\n33\t10.504\n34\t10.823\n"},
      {{"--table", "0.25", "0.28", "--tpi", "21", "--decimals", "4", "--growth", "0.02"}, "C.UTF-8",
       "17\t0.2577\t0.2377\n18\t0.2728\t0.2528\n"},
      {{"--table", "9", "9.6", "19.05", "56", "--growth", "0.1"}, "C.UTF-8", "27\t9.185\t9.085\n28\t9.525\t9.425\n"},
  };
  for (const auto& c : cases) {
    // The whole command line is the trace, because some cases expect identical output and the
    // output alone would not tell which of them failed.
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const Result r = RunCalc(c.args, c.locale);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
  // A growth that leaves the smaller rows without a blank: those rows keep
  // their place with an empty blank column, and a note says why.
  const Result near = RunCalc({"--near", "0.5", "--dp", "96", "--growth", "0.5"});
  EXPECT_EQ(near.status, 0);
  EXPECT_EQ(near.out, "48\t0.500\t+0.500\t\n49\t0.510\t+0.490\t0.010\n");
  EXPECT_EQ(near.err,
            "orbisk-calc: note: the growth is not below the tracking diameter up to 48 crests (0.500), so no blank "
            "is given there\n");
  // Only count 1, at 0.0104, is not above the growth of 0.02; count 2 leaves 0.0208 - 0.02 =
  // 0.001. The search in the note checks the singular "1 crest".
  const Result small = RunCalc({"--table", "0", "0.032", "--dp", "96", "--growth", "0.02"});
  EXPECT_EQ(small.status, 0);
  EXPECT_EQ(small.out, "1\t0.010\t\n2\t0.021\t0.001\n3\t0.031\t0.011\n");
  EXPECT_NE(small.err.find("up to 1 crest (0.010)"), std::string::npos) << small.err;
  // Count 16 would give 0.243 and count 66 would give 1.0004, so 17 and 65 are the outermost rows
  // from 0.25 to 1.
  const Result table = RunCalc({"--table", "0.25", "1", "--tpi", "21"});
  EXPECT_EQ(table.status, 0);
  EXPECT_TRUE(table.out.starts_with("17\t0.258\n18\t0.273\n")) << table.out;
  EXPECT_TRUE(table.out.ends_with("\n64\t0.970\n65\t0.985\n")) << table.out;
}

TEST(OrbiskCalc, RefusesAWheelNoOneSells) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;
  };
  const char* const kTry = "Try 'orbisk-calc --help'\n";
  // These errors concern a value, so one line is expected, without the pointer to the help that
  // the usage errors below carry. The growth refusals name the largest row: 0.6 exceeds even the
  // 0.510 of 49 crests, so no row could have a blank. "3.0" is refused for the decimals although
  // its value is whole, so the spelling counts too.
  const Case cases[] = {
      {{"--near", "1", "--dp", "0"}, 2, "orbisk-calc: the diametral pitch must be positive\n"},
      {{"--near", "1", "--pitch", "-1"}, 2, "orbisk-calc: the pitch must be positive\n"},
      {{"--table", "1", "2", "--tpi", "0"}, 2, "orbisk-calc: the teeth per inch must be positive\n"},
      {{"--near", "1", "--pitch", "1", "--helix", "90"}, 2,
       "orbisk-calc: the helix angle must be at least 0 and below 90 degrees\n"},
      {{"--near", "1", "--tpi", "20", "--helix", "-5"}, 2,
       "orbisk-calc: the helix angle must be at least 0 and below 90 degrees\n"},
      {{"--near", "1", "--dp", "96", "--tilt", "90"}, 2, "orbisk-calc: the tilt must be at least 0 and below 90 degrees\n"},
      {{"--near", "1", "--dp", "x"}, 2, "orbisk-calc: diametral pitch: \"x\" is not a number\n"},
      {{"--near", "1", "--tpi", "21", "--helix", "30,5"}, 2,
       "orbisk-calc: helix angle: \"30,5\" is not a number; the decimal separator here is '.'\n"},
      // No row of the answer has a blank: refused; some rows without: a note.
      {{"--near", "0.5", "--dp", "96", "--growth", "0.6"}, 2,
       "orbisk-calc: the growth must be below the tracking diameter: 0.510 for 49 crests\n"},
      {{"--table", "0", "0.02", "--dp", "96", "--growth", "0.03"}, 2,
       "orbisk-calc: the growth must be below the tracking diameter: 0.010 for 1 crest\n"},
      {{"--near", "0.5", "--dp", "96", "--growth", "-0.1"}, 2, "orbisk-calc: the growth must not be negative\n"},
      {{"--near", "0.5", "--dp", "96", "--decimals", "7"}, 2,
       "orbisk-calc: decimals: \"7\" is not a whole number from 0 to 6\n"},
      {{"--near", "0.5", "--dp", "96", "--decimals", "3.0"}, 2,
       "orbisk-calc: decimals: \"3.0\" is not a whole number from 0 to 6\n"},
      {{"--table", "0", "1e300", "--dp", "1"}, 1,
       kPastTheLargestCount},
      {{"--near", "1", "--pitch", "1e308", "--helix", "89"}, 2,
       "orbisk-calc: pitch: \"1e308\" gives no tracking diameter a lathe can turn\n"},
      {{"--near", "0.5", "--tpi", "1e-308"}, 2,
       "orbisk-calc: teeth per inch: \"1e-308\" gives no tracking diameter a lathe can turn\n"},
      {{"--near", "0.5", "--dp", "1e308"}, 2,
       "orbisk-calc: diametral pitch: \"1e308\" gives tracking diameters closer together than a lathe can turn\n"},
      {{"--near", "0.5", "--dp", "96", "--tilt", "89.9999999"}, 2,
       "orbisk-calc: tilt: \"89.9999999\" gives no tracking diameter a lathe can turn\n"},
      {{"--near", "12", "19.05", "56.5"}, 2, "orbisk-calc: teeth: \"56.5\" is not a whole number\n"},
      {{"--identify", "19.05", "56.5"}, 2, "orbisk-calc: teeth: \"56.5\" is not a whole number\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const Result r = RunCalc(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
  // Usage: a repeated or conflicting option, a helix with no pitch form, and
  // a pitch form beside the wheel's diameter and teeth.
  const Case usage[] = {
      {{"--near", "1", "--dp", "96", "--pitch", "1"}, 2, "option --pitch conflicts with --dp"},
      {{"--near", "1", "--dp", "96", "--dp", "64"}, 2, "option --dp given twice"},
      {{"--near", "1", "--decimals", "4", "--dp", "96", "--decimals", "4"}, 2, "option --decimals given twice"},
      // A DP or diameter-and-teeth wheel is counted round its rim.
      {{"--near", "0.5", "--dp", "96", "--helix", "30"}, 2,
       "a diametral pitch is counted round the wheel's rim, so its helix does not change the tracking "
       "diameters; a knurl whose axis is set at an angle takes --tilt"},
      {{"--near", "1", "19.05", "56", "--helix", "30"}, 2,
       "a wheel given by its diameter and teeth is counted round its rim, so its helix does not change the "
       "tracking diameters; a knurl whose axis is set at an angle takes --tilt"},
      {{"--near", "12", "--pitch", "1", "--helix", "30", "--tilt", "5"}, 2,
       "give the helix of the teeth or the tilt of the knurl's axis, not both"},
      {{"--near", "1", "19.05", "56", "--dp", "96"}, 2,
       "--near: expected 1 argument, got 3 (\"19.05\" is one too many)"},
      {{"--table", "1", "--tpi", "21"}, 2, "--table: expected 2 arguments, got 1"},
      {{"1", "2", "3", "--dp", "96"}, 2,
       "option --dp does not go with WHEEL_DIAMETER TEETH WORK_DIAMETER; it goes with --near, --table, --check or "
       "--fit"},
      // A form's name after its arguments: the message shows where it goes.
      {{"--pitch", "0.8", "--near", "12"}, 2, "--near must come first: orbisk-calc --near --pitch 0.8 12"},
      {{"-n", "12", "--pitch", "0.8"}, 2,
       "option --pitch does not go with WHEEL_DIAMETER TEETH WORK_DIAMETER; it goes with --near, --table, "
       "--check or --fit"},
      {{"--pitch", "0.8", "12"}, 2, "option --pitch goes after the name of a form: --near, --table, --check or --fit"},
      {{"--identify", "19.05", "56", "--tilt", "5"}, 2,
       "option --tilt does not go with --identify; it goes with --near, --table, --check or --fit"},
  };
  for (const auto& c : usage) {
    SCOPED_TRACE(c.err);
    const Result r = RunCalc(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "orbisk-calc: " + std::string(c.err) + "\n" + kTry);
  }
}

TEST(OrbiskCalc, AFailedWriteIsAFailure) {
  // /dev/full refuses every write. The program's path is quoted for the
  // shell: a checkout may sit in a folder whose name has spaces.
  std::string quoted = "'";
  // Within single quotes the shell takes every character literally except the quote itself. Each
  // one is therefore written as a closing quote, an escaped quote and a reopening quote: it's
  // becomes 'it'\''s'.
  for (const char c : std::string_view(ORBISK_CALC)) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  // A small answer can sit in the output buffer until it is flushed, so the program must notice a
  // failure at that point as well. The error text is discarded because only the status is tested.
  const std::string command = quoted + " 19.05 56 10 >/dev/full 2>/dev/null";
  // std::system returns a wait status, not an exit code, so it needs the same two macros as in
  // RunCalc. The shell passes on the status of the command it ran.
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// A usage error is one line saying what is wrong and a pointer to the help.
TEST(OrbiskCalc, UsageErrorsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* what;
  };
  // When the first argument names a form, that form judges the rest: after -V, -h is merely one
  // argument too many. The first row has no arguments at all, which is why the trace uses the
  // expected text instead of indexing `args`.
  const Case cases[] = {
      {{}, "expected 3 arguments, got 0"},
      {{"19.05", "56"}, "expected 3 arguments, got 2"},
      {{"1", "2", "3", "4"}, "expected 3 arguments, got 4 (\"4\" is one too many)"},
      {{"--frobnicate", "1", "2"}, "unknown option \"--frobnicate\""},
      {{"--help", "extra"}, "--help: expected no arguments, got 1 (\"extra\" is one too many)"},
      {{"--version", "extra"}, "--version: expected no arguments, got 1 (\"extra\" is one too many)"},
      {{"-V", "-h"}, "-V: expected no arguments, got 1 (\"-h\" is one too many)"},
      {{"--near", "1", "2"}, "--near: expected 3 arguments, got 2"},
      {{"--table", "1", "2", "3", "--near"}, "--near must come first"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = RunCalc(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "orbisk-calc: " + std::string(c.what) + "\nTry 'orbisk-calc --help'\n");
  }
}

// The machinist's second question: will this blank track, what to change
// if not, and what is this unmarked wheel. Exit 0 within the tolerance, 1
// beyond it.
TEST(OrbiskCalc, ChecksFitsAndIdentifies) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;
  };
  // --check compares the grown diameter with the nearest count and also picks its rows by it:
  // 0.495 with a growth of 0.005 is judged at 0.500 and lists 48 and 49. For --fit, the tilt
  // solves 47 = 0.495 x 96 x cos t, giving 8.484 degrees; 48 would need a cosine above 1, so its
  // column is empty. A helix can also shrink, so both counts have one in the 0.8 mm case. --fit
  // exits with 0 even when it advises a change.
  const Case cases[] = {
      // 96 DP on 1/2 in tracks exactly; 0.495 does not.
      {{"--check", "1/2", "--dp", "96"}, 0, "48\t0.500\t0.000\t0.0%\tprecise\n48\t0.500\t0.000\n49\t0.510\t-0.010\n"},
      {{"--check", "0.495", "--dp", "96"}, 1,
       "48\t0.500\t-0.005\t15.3%\tdouble tracking likely\n47\t0.490\t+0.005\n48\t0.500\t-0.005\n"},
      // The tolerance decides the word and the status together; the
      // trade's classes name each side of it.
      {{"--check", "0.495", "--dp", "96", "--tolerance", "16%"}, 0,
       "48\t0.500\t-0.005\t15.3%\twithin your tolerance\n47\t0.490\t+0.005\n48\t0.500\t-0.005\n"},
      {{"--check", "0.499", "--dp", "96", "--tolerance", "0.0005"}, 1,
       "48\t0.500\t-0.001\t3.1%\tbeyond your tolerance\n47\t0.490\t+0.009\n48\t0.500\t-0.001\n"},
      {{"--check", "0.498", "--dp", "96", "--tolerance", "2%"}, 1,
       "48\t0.500\t-0.002\t6.1%\tbeyond your tolerance\n47\t0.490\t+0.008\n48\t0.500\t-0.002\n"},
      // With a growth the blank is judged by what it grows to.
      {{"--check", "0.495", "--dp", "96", "--growth", "0.005"}, 0,
       "48\t0.500\t0.000\t0.0%\tprecise\n48\t0.500\t0.000\t0.495\n49\t0.510\t-0.010\t0.505\n"},
      {{"--check", "0.498", "--dp", "96"}, 0,
       "48\t0.500\t-0.002\t6.1%\tgeneral\n47\t0.490\t+0.008\n48\t0.500\t-0.002\n"},
      // What to change: turn down to the count below, new stock for the
      // one above, the tilt (none for the count above the straight
      // wheel's), or a standard wheel, never the one in use.
      {{"--fit", "0.495", "--dp", "96"}, 0,
       "change\tcrests\ttracking diameter\ttilt for this blank\n"
       "turn down\t47\t0.490\t8.484\nnew stock\t48\t0.500\t\n"
       "standard wheel\tcrests\ttracking diameter\tdifference\tshare\tverdict\n"
       "0.5 mm straight\t79\t0.495\t0.000\t0.0%\tprecise\n"
       "0.6 mm diagonal or diamond 30\u00B0\t57\t0.495\t0.000\t0.4%\tprecise\n"
       "20 TPI diagonal or diamond 30\u00B0\t27\t0.496\t-0.001\t2.1%\tprecise\n"
       "1.2 mm straight\t33\t0.496\t-0.001\t2.7%\tprecise\n"
       "47 TPI straight\t73\t0.494\t+0.001\t2.8%\tprecise\n"},
      {{"--fit", "0.5", "--dp", "96"}, 0, "nothing to change\t48\t0.500\t0.000\t0.0%\tprecise\n"},
      {{"--fit", "0.495", "--dp", "96", "--growth", "0.005"}, 0,
       "nothing to change\t48\t0.500\t0.000\t0.0%\tprecise\n"},
      {{"--fit", "12", "--pitch", "0.8", "--helix", "30", "--unit", "mm"}, 0,
       "nothing to change\t41\t12.056\t-0.056\t6.0%\tgeneral\n"},
      {{"--fit", "12", "--pitch", "0.8", "--helix", "30", "--unit", "mm", "--tolerance", "4%"}, 0,
       "change\tcrests\ttracking diameter\thelix for this blank\n"
       "turn down\t40\t11.762\t31.916\nnew stock\t41\t12.056\t29.536\n"
       "standard wheel\tcrests\ttracking diameter\tdifference\tshare\tverdict\n"
       "14 TPI diagonal or diamond 30\u00B0\t18\t12.003\t-0.003\t0.2%\tprecise\n"
       "21 TPI diagonal or diamond 30\u00B0\t27\t12.003\t-0.003\t0.2%\tprecise\n"
       "35 TPI diagonal or diamond 30\u00B0\t45\t12.003\t-0.003\t0.4%\tprecise\n"
       "33 TPI straight\t49\t12.005\t-0.005\t0.7%\tprecise\n"
       "35 TPI straight\t52\t12.012\t-0.012\t1.7%\tprecise\n"},
      // A metric 2 mm wheel on inch stock: every 2 / (25.4 pi) in.
      {{"--near", "1/2", "--pitch", "2mm", "--unit", "in", "--decimals", "5"}, 0,
       "19\t0.47621\t+0.02379\n20\t0.50128\t-0.00128\n"},
      {{"--near", "12.7", "--dp", "96", "--unit", "mm"}, 0, "48\t12.700\t0.000\n49\t12.965\t-0.265\n"},
      {{"--table", "1-1/4", "1 9/32", "--dp", "32"}, 0, "40\t1.250\n41\t1.281\n"},
      {{"--identify", "0.75", "72", "--unit", "in"}, 0,
       "circular pitch\t0.8312 mm\t0.0327 in\nteeth per inch\t30.5577\ndiametral pitch\t96.0000\n"
       "nearest metric pitch\t0.8 mm\t+3.9 %\nnearest diametral pitch\t96\t0.0 %\n"
       "nearest teeth per inch\t30\t+1.9 %\nmatches\t96 DP, 0.0 %\nmatches\t30 TPI, +1.9 %\n"},
      // Only the trade's markings: a 20 mm wheel of 79 teeth is a 0.8 mm
      // pitch, and a 25 mm wheel of 40 teeth none.
      {{"--identify", "20", "79"}, 0,
       "circular pitch\t0.7953 mm\t0.0313 in\nteeth per inch\t31.9360\ndiametral pitch\t100.3300\n"
       "nearest metric pitch\t0.8 mm\t-0.6 %\nnearest diametral pitch\t96\t+4.5 %\n"
       "nearest teeth per inch\t33\t-3.2 %\nmatches\t0.8 mm pitch, -0.6 %\n"},
      {{"--identify", "25", "40", "--decimals", "2"}, 0,
       "circular pitch\t1.96 mm\t0.08 in\nteeth per inch\t12.94\ndiametral pitch\t40.64\n"
       "nearest metric pitch\t1.6 mm\t+22.7 %\nnearest diametral pitch\t64\t-36.5 %\n"
       "nearest teeth per inch\t14\t-7.6 %\nmatches\tnone within 2 %\n"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const Result r = RunCalc(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    // A blank beyond the tolerance sets status 1 but is still an answer, so its verdict belongs on
    // standard output and standard error stays empty.
    EXPECT_EQ(r.err, "");
  }
}

// Units and fractions: one clear line and exit status 2.
TEST(OrbiskCalc, RefusesUnitsAndFractionsThatDoNotApply) {
  struct Case {
    std::vector<std::string> args;
    const char* err;
  };
  // Fractions are read by --near but not by the form with three bare arguments, as the last row
  // shows. A bare tolerance is a length, so 8 is compared with half the pitch, pi / 96 / 2 =
  // 0.016, and refused, with a hint to write a percentage. The texts leave out the program's name
  // and the newline, which the loop adds.
  const Case cases[] = {
      {{"--near", "1/0", "--dp", "96"}, "work diameter: \"1/0\" divides by zero"},
      {{"--near", "3/", "--dp", "96"}, "work diameter: \"3/\" is not a number"},
      {{"--near", "2mm", "--dp", "96"}, "work diameter: \"2mm\" takes no unit of its own: it is in the work's unit"},
      {{"--near", "1", "--tpi", "20mm"}, "teeth per inch: \"20mm\" is a count and takes no unit"},
      {{"--near", "1", "19.05", "56in"}, "teeth: \"56in\" is a count and takes no unit"},
      {{"--near", "1", "--dp", "96", "--unit", "ft"}, "unit: \"ft\" is not a unit; give in or mm"},
      {{"--identify", "19.05", "56", "--unit", "cm"}, "unit: \"cm\" is not a unit; give in or mm"},
      {{"--check", "0.5", "--dp", "96", "--tolerance", "x%"}, "tolerance: \"x\" is not a number"},
      {{"--check", "0.5", "--dp", "96", "--tolerance", "-1%"}, "the tolerance must not be negative"},
      {{"--fit", "0", "--dp", "96"}, "the blank diameter must be positive"},
      {{"--check", "0", "--dp", "96"}, "the blank diameter must be positive"},
      {{"--check", "-0.5", "--dp", "96"}, "the blank diameter must be positive"},
      {{"--check", "0.495", "--dp", "96", "--tolerance", "8"},
       "tolerance: \"8\" is a length in the work's unit, and half the pitch round the work (0.016) or more; a "
       "share of the pitch is written with %, such as \"8%\""},
      {{"--identify", "0", "56"}, "the wheel diameter must be positive"},
      {{"19.05", "56", "1/2"}, "work diameter: \"1/2\" is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const Result r = RunCalc(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "orbisk-calc: " + std::string(c.err) + "\n");
  }
}

TEST(OrbiskCalc, HelpAndVersion) {
  for (const char* option : {"--help", "-h"}) {
    const Result help = RunCalc({option});
    EXPECT_EQ(help.status, 0);
    // Only fragments are searched for, so the help may be reworded or laid out anew as long as the
    // forms, the examples and the verdict words stay in it. The last fragment is the largest
    // possible share: half a crest is 0.5 / DP in diameter, and over the pitch pi / DP that makes
    // 1 / (2 pi).
    for (const char* form : {"orbisk-calc WHEEL_DIAMETER TEETH WORK_DIAMETER", "orbisk-calc 19.05 56 10",
                             "--near WORK_DIAMETER WHEEL [OPTION]...", "--table FROM TO WHEEL [OPTION]...",
                             "--check BLANK WHEEL [--tolerance T] [OPTION]...", "--fit BLANK WHEEL [--tolerance T] [OPTION]...",
                             "--identify WHEEL_DIAMETER TEETH [--unit in|mm]", "orbisk-calc --near 0.5 --dp 96",
                             "orbisk-calc --table 10 11 --pitch 1", "orbisk-calc --near 12 --pitch 1 --helix 30",
                             "orbisk-calc --check 0.495 --dp 96", "orbisk-calc --fit 0.495 --dp 96",
                             "orbisk-calc --identify 19.05 56", "--tilt DEGREES", "--unit in|mm", "LC_NUMERIC",
                             "within your tolerance", "beyond your tolerance", "1/(2 pi) = 15.9 %"}) {
      EXPECT_NE(help.out.find(form), std::string::npos) << form;
    }
    EXPECT_EQ(help.err, "");
  }
  for (const char* option : {"--version", "-V"}) {
    const Result version = RunCalc({option});
    EXPECT_EQ(version.status, 0);
    // ORBISK_VERSION must expand to a string literal, because it is joined to its neighbours at
    // compile time. The comparison is exact, so the version line can carry nothing else.
    EXPECT_EQ(version.out, "orbisk-calc " ORBISK_VERSION "\n");
  }
}

}  // namespace
