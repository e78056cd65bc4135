#include "calc.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <utility>

#include "orbisk/numtext.h"
#include "orbisk/planning.h"
#include "orbisk/recalc.h"
#include "orbisk/tracking.h"
#include "orbisk/wheel.h"

namespace orbisk::calc {

const Invocation::Option* Invocation::Find(std::string_view name) const {
  const auto found = std::find_if(options.begin(), options.end(),
                                  [&](const Option& option) { return option.name == name; });
  return found == options.end() ? nullptr : &*found;
}

namespace {

std::string Plural(std::size_t n, std::string_view noun) {
  if (n == 0) return "no " + std::string(noun) + "s";
  return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

bool IsFormName(std::string_view name, std::span<const FormSyntax> forms) {
  return std::any_of(forms.begin(), forms.end(), [&](const FormSyntax& form) {
    return !name.empty() && (form.name == name || form.shortName == name);
  });
}

// The option of that name among `options`, or their end.
auto FindOption(std::span<const OptionSyntax> options, std::string_view name) {
  return std::find_if(options.begin(), options.end(), [&](const OptionSyntax& option) { return option.name == name; });
}

bool IsOptionOfAnyForm(std::string_view name, std::span<const FormSyntax> forms) {
  return std::any_of(forms.begin(), forms.end(),
                     [&](const FormSyntax& form) { return FindOption(form.options, name) != form.options.end(); });
}

// The forms that take an option, in words: "--near, --table or --fit".
std::string FormsTaking(std::string_view option, std::span<const FormSyntax> forms) {
  std::vector<std::string_view> names;
  for (const FormSyntax& form : forms) {
    if (!form.name.empty() && FindOption(form.options, option) != form.options.end()) names.push_back(form.name);
  }
  std::string text;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) text += k + 1 == names.size() ? " or " : ", ";
    text += names[k];
  }
  return text;
}

// The arguments as they would be with the form's name moved to the front,
// for a message that shows where it goes.
std::string FormFirst(std::span<const std::string_view> args, std::size_t form) {
  std::string line = "orbisk-calc " + std::string(args[form]);
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (k == form) continue;
    const bool plain = !args[k].empty() && args[k].find_first_of(" \t\"'\\") == std::string_view::npos &&
                       std::all_of(args[k].begin(), args[k].end(),
                                   [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F; });
    line += ' ';
    line += plain ? std::string(args[k]) : Quoted(args[k]);
  }
  return line;
}

}  // namespace

ParsedArguments ParseArguments(std::span<const std::string_view> args, std::span<const FormSyntax> forms) {
  ParsedArguments parsed;
  const auto fail = [&](std::string why) {
    parsed.error = std::move(why);
    return parsed;
  };
  const auto plain = std::find_if(forms.begin(), forms.end(), [](const FormSyntax& f) { return f.name.empty(); });
  const std::string_view first = args.empty() ? std::string_view() : args.front();
  auto form = std::find_if(forms.begin(), forms.end(), [&](const FormSyntax& f) {
    return !first.empty() && (f.name == first || f.shortName == first);
  });
  bool optionsEnded = false;
  if (form == forms.end()) {
    // A form's name after other arguments: show where it goes.
    for (std::size_t k = 1; k < args.size() && args[k] != "--"; ++k) {
      if (IsFormName(args[k], forms)) {
        return fail(std::string(args[k]) + " must come first: " + FormFirst(args, k));
      }
    }
    if (first.starts_with("--") && IsOptionOfAnyForm(first.substr(0, first.find('=')), forms)) {
      const std::string_view name = first.substr(0, first.find('='));
      return fail("option " + std::string(name) + " goes after the name of a form: " + FormsTaking(name, forms));
    }
  }
  if (form != forms.end()) {
    args = args.subspan(1);
  } else if (first == "--") {
    form = plain;  // the window's calculation, whatever the operands look like
    args = args.subspan(1);
    optionsEnded = true;
  } else if (first.starts_with("--")) {
    return fail("unknown option " + Quoted(first));
  } else {
    form = plain;
  }
  if (form == forms.end()) return fail("no form of the command fits");
  parsed.form = static_cast<std::size_t>(form - forms.begin());
  // The form as the user named it ("-V" or "--version").
  const std::string formPrefix = form->name.empty() ? "" : std::string(first) + ": ";

  std::size_t operands = form->operands;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string_view arg = args[k];
    if (optionsEnded || !arg.starts_with("--")) {
      parsed.invocation.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const auto known = FindOption(form->options, name);
    if (known == form->options.end()) {
      if (IsFormName(name, forms)) return fail(std::string(name) + " must come first");
      if (IsOptionOfAnyForm(name, forms)) {
        return fail("option " + std::string(name) + " does not go with " +
                    (form->name.empty() ? "WHEEL_DIAMETER TEETH WORK_DIAMETER" : std::string(form->name)) +
                    "; it goes with " + FormsTaking(name, forms));
      }
      return fail("unknown option " + Quoted(name));
    }
    if (parsed.invocation.Find(name) != nullptr) return fail("option " + std::string(name) + " given twice");
    if (known->group != 0) {
      for (const auto& given : parsed.invocation.options) {
        if (FindOption(form->options, given.name)->group == known->group)
          return fail("option " + std::string(name) + " conflicts with " + std::string(given.name));
      }
    }
    std::string_view value;
    if (!known->takesValue && equals != std::string_view::npos)
      return fail("option " + std::string(name) + " takes no value");
    if (known->takesValue && equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (known->takesValue) {
      if (k + 1 == args.size()) return fail("option " + std::string(name) + " needs a value");
      value = args[++k];
    }
    parsed.invocation.options.push_back({known->name, value});
    operands -= std::min(operands, known->replacesOperands);
  }
  const std::size_t given = parsed.invocation.operands.size();
  if (given != operands) {
    std::string why = formPrefix + "expected " + Plural(operands, "argument") + ", got " + std::to_string(given);
    if (given > operands) why += " (" + Quoted(parsed.invocation.operands[operands]) + " is one too many)";
    return fail(why);
  }
  return parsed;
}

namespace {

// Where the user's decimal separator comes from, as each system sets it.
#ifdef _WIN32
#define ORBISK_SEPARATOR_SOURCE "the regional settings' (Settings > Time & language > Region)"
#else
#define ORBISK_SEPARATOR_SOURCE "the locale's (LC_ALL, LC_NUMERIC, LANG)"
#endif

constexpr std::string_view kUsage =
    "Usage: orbisk-calc WHEEL_DIAMETER TEETH WORK_DIAMETER\n"
    "       orbisk-calc --near WORK_DIAMETER WHEEL [OPTION]...\n"
    "       orbisk-calc --table FROM TO WHEEL [OPTION]...\n"
    "       orbisk-calc --check BLANK WHEEL [--tolerance T] [OPTION]...\n"
    "       orbisk-calc --fit BLANK WHEEL [OPTION]...\n"
    "       orbisk-calc --identify WHEEL_DIAMETER TEETH [--unit in|mm]\n"
    "       orbisk-calc --help | -h | --version | -V\n"
    "\n"
    "A knurl wheel tracks cleanly on work whose circumference holds a whole\n"
    "number of its pitches: the tracking (perfect) diameters. Numbers use the\n"
    "user's decimal separator, " ORBISK_SEPARATOR_SOURCE ".\n"
    "\n"
    "  orbisk-calc 19.05 56 10\n"
    "      The crests that fit round the nominal work diameter, then the\n"
    "      perfect work diameter for that count, as the window shows them:\n"
    "      29 and 9.865. All three texts are read as plain numbers.\n"
    "\n"
    "WHEEL is WHEEL_DIAMETER TEETH, or the wheel as it is marked:\n"
    "  --pitch P        circular pitch, tooth to tooth, in the diameters' unit\n"
    "                   or with its own: 0.8mm, 0.05in\n"
    "  --tpi N          teeth per inch of circumference\n"
    "  --dp N           diametral pitch: teeth per inch of work diameter\n"
    "How a wheel is marked decides what an angle does. Diameter and teeth,\n"
    "and DP, are counted round the rim: a diagonal or diamond pattern rolls\n"
    "as many teeth as a straight one (96 DP: 48 on 1/2 in), so they take no\n"
    "helix. A circular pitch or TPI is measured normal to the teeth: round\n"
    "the work it is P / cos(helix).\n"
    "  --helix DEGREES  the teeth's angle to the wheel's axis, for --pitch and\n"
    "                   --tpi (30 for the usual diagonal and diamond wheels)\n"
    "  --tilt DEGREES   the knurl's axis set at an angle to the work's, for\n"
    "                   every wheel: counts N = D x DP x cos(tilt); not with\n"
    "                   --helix\n"
    "  --unit in|mm     the unit of the work diameters and of all printed;\n"
    "                   TPI and DP are per inch and are converted to it\n"
    "Diameters and pitches also read as inch fractions: 1/2, 1-1/4, \"1 1/4\".\n"
    "\n"
    "  orbisk-calc --near 0.5 --dp 96\n"
    "      The tracking diameters at or just below and just above a nominal\n"
    "      one: count, diameter and difference (tracking less nominal):\n"
    "      48  0.500  0.000\n"
    "      49  0.510  +0.010\n"
    "  orbisk-calc --table 10 11 --pitch 1\n"
    "      Every count whose tracking diameter lies within the range:\n"
    "      32  10.186\n"
    "      33  10.504\n"
    "      34  10.823\n"
    "  orbisk-calc --near 12 --pitch 1 --helix 30 --growth 0.1\n"
    "      --growth G adds the blank to turn, the tracking diameter less the\n"
    "      growth G of a test piece (empty where G does not fit):\n"
    "      32  11.762  -0.238  11.662\n"
    "      33  12.129  +0.129  12.029\n"
    "  orbisk-calc --check 0.495 --dp 96\n"
    "      Will this blank track? The nearest tracking diameter, the blank less\n"
    "      it, that as a share of the pitch round the work, and the verdict\n"
    "      (within 4 % precise, within 8 % general, beyond: double tracking\n"
    "      likely), then the tracking diameters round the blank. Exit status 0\n"
    "      within the tolerance, 1 beyond it; --tolerance 4% (a share of the\n"
    "      pitch) or 0.002 (a length), 8% when not given:\n"
    "      48  0.500  -0.005  15.3%  double tracking likely\n"
    "  orbisk-calc --fit 0.495 --dp 96\n"
    "      What to change: for the counts at or below and above the blank, the\n"
    "      blank that tracks, the angle that makes this blank track (the tilt\n"
    "      for DP and diameter-and-teeth, the teeth's angle to the work's axis\n"
    "      for a pitch or TPI; none where the count is past the straight\n"
    "      wheel's) and the wheel diameter, pitch, TPI or DP that does:\n"
    "      47  0.490  8.484  94.949\n"
    "  orbisk-calc --identify 19.05 56\n"
    "      An unmarked wheel, measured in mm (--unit in for inches): its pitch\n"
    "      round the rim, TPI and DP, the nearest metric pitch, DP and TPI, and\n"
    "      the one it matches within 2 %, if any.\n"
    "Options of every form but the first:\n"
    "  --decimals N     decimals of the diameters and differences, 0 to 6\n"
    "                   (3 when not given; 4 for --identify)\n"
    "\n"
    "Exit status: 0 on success, 1 on a floating-point fault (such as zero\n"
    "teeth), a crest count past 2147483647, a failed write or a blank beyond\n"
    "its tolerance, 2 on a text that is not a number or on wrong usage.\n";

constexpr std::string_view kProgram = "orbisk-calc: ";

// One run: the separator, the streams, and how each kind of failure ends it.
class Session {
 public:
  Session(std::string_view separator, Console& console)
      : separator_(separator.empty() ? "." : separator), console_(console), out_(console) {}

  [[nodiscard]] std::string_view separator() const { return separator_; }
  BufferedOutput& out() { return out_; }

  // Ends the output; a write that failed turns success into failure.
  int Finish(int status) {
    out_.Flush();
    if (!out_.failed()) return status;
    if (out_.outcome().kind == WriteOutcome::Kind::Failed) Error("write error: " + out_.outcome().reason);
    return kExitFault;
  }
  void Error(std::string_view why) { console_.WriteError(std::string(kProgram) + std::string(why) + "\n"); }
  int UsageError(std::string_view why) {
    Error(why);
    console_.WriteError("Try 'orbisk-calc --help'\n");
    return kExitUsage;
  }
  int InputError(std::string_view why) {
    Error(why);
    return kExitUsage;
  }
  int Fault(const CalcError& error) {
    out_.Flush();
    Error(ErrorText(error.what()));
    return kExitFault;
  }

  // Reads an argument strictly; reports one that does not read.
  std::optional<double> Read(std::string_view name, std::string_view text) {
    const std::string why = WhyNotANumber(name, text, separator_);
    if (why.empty()) return ReadNumber(text, separator_);
    InputError(why);
    return std::nullopt;
  }

 private:
  std::string_view separator_;
  Console& console_;
  BufferedOutput out_;
};

using Operands = std::vector<std::string_view>;

class CollectedOutputs final : public OutputBoxes {
 public:
  void SetCount(std::string text) override { text_ = std::move(text) + '\n'; }
  void SetPerfectDiameter(std::string text) override { text_ += text + '\n'; }
  [[nodiscard]] const std::string& text() const { return text_; }

 private:
  std::string text_;
};

int Help(const Invocation& /*unused*/, Session& s) {
  s.out().Append(kUsage);
  return s.Finish(kExitSuccess);
}

int Version(const Invocation& /*unused*/, Session& s) {
  s.out().Append("orbisk-calc " ORBISK_VERSION "\n");
  return s.Finish(kExitSuccess);
}

int Calculate(const Invocation& in, Session& s) {
  const Operands& args = in.operands;
  if (!s.Read("wheel diameter", args[0]) || !s.Read("teeth", args[1]) || !s.Read("work diameter", args[2]))
    return kExitUsage;
  CollectedOutputs outputs;
  try {
    Recalculate({args[0], args[1], args[2]}, s.separator(), outputs);
  } catch (const CalcError& error) {
    return s.Fault(error);
  }
  s.out().Append(outputs.text());
  return s.Finish(kExitSuccess);
}

// The wheel and the options of --near and --table as the planning
// request reads them: a marking option (--pitch, --tpi, --dp) or else the
// operands WHEEL_DIAMETER TEETH.
PlanTexts ReadPlanTexts(const Invocation& in, std::span<const std::string_view> wheelOperands, const Session& s) {
  const auto value = [&](std::string_view name) -> std::optional<std::string_view> {
    const auto* option = in.Find(name);
    if (option == nullptr) return std::nullopt;
    return option->value;
  };
  PlanTexts texts;
  texts.separator = s.separator();
  texts.audience = Audience::CommandLine;
  texts.unit = value("--unit");
  texts.growth = value("--growth");
  texts.decimals = value("--decimals");
  texts.wheel.helix = value("--helix");
  texts.wheel.tilt = value("--tilt");
  for (const auto& [option, form] : {std::pair{"--pitch", WheelForm::CircularPitch},
                                     std::pair{"--tpi", WheelForm::TeethPerInch},
                                     std::pair{"--dp", WheelForm::DiametralPitch}}) {
    if (const auto* given = in.Find(option)) {
      texts.wheel.form = form;
      texts.wheel.value = given->value;
      return texts;
    }
  }
  texts.wheel.form = WheelForm::DiameterAndTeeth;
  texts.wheel.value = wheelOperands[0];
  texts.wheel.teeth = wheelOperands[1];
  return texts;
}

// Ends a request that was not answered as its outcome says.
int Unanswered(const PlanAnswer& answer, Session& s) {
  switch (answer.outcome) {
    case Outcome::Misused: return s.UsageError(answer.message);
    case Outcome::Fault: s.Error(answer.message); return s.Finish(kExitFault);
    case Outcome::Refused:
    case Outcome::Answered: break;
  }
  return s.InputError(answer.message);
}

void Notes(const PlanAnswer& answer, Session& s) {
  for (const std::string& note : answer.notes) s.Error("note: " + note);
}

// Appends the row's texts to `line`, tab-separated, with a line end.
void AppendRow(std::string& line, const PlanRow& row, bool difference, bool blank) {
  line += row.crests;
  line += '\t';
  line += row.diameter;
  if (difference) {
    line += '\t';
    line += row.difference;
  }
  if (blank) {
    line += '\t';
    line += row.blank;
  }
  line += '\n';
}

int Near(const Invocation& in, Session& s) {
  const PlanTexts texts = ReadPlanTexts(in, std::span(in.operands).subspan(1), s);
  const PlanAnswer answer = PlanNear(texts, in.operands[0]);
  if (answer.outcome != Outcome::Answered) return Unanswered(answer, s);
  std::string text;
  for (const PlanRow& row : answer.rows) AppendRow(text, row, true, texts.growth.has_value());
  s.out().Append(text);
  Notes(answer, s);
  return s.Finish(kExitSuccess);
}

// Writes each row of a table as it comes; stops at a failed write.
class TableWriter final : public RowSink {
 public:
  TableWriter(Session& s, bool blank) : s_(s), blank_(blank) {}
  bool Take(const PlanRow& row) override {
    line_.clear();
    AppendRow(line_, row, false, blank_);
    s_.out().Append(line_);
    return !s_.out().failed();
  }

 private:
  Session& s_;
  bool blank_;
  std::string line_;
};

int Table(const Invocation& in, Session& s) {
  const PlanTexts texts = ReadPlanTexts(in, std::span(in.operands).subspan(2), s);
  TableWriter writer(s, texts.growth.has_value());
  const PlanAnswer answer = PlanTable(texts, in.operands[0], in.operands[1], writer);
  if (answer.outcome != Outcome::Answered) return Unanswered(answer, s);
  Notes(answer, s);
  return s.Finish(kExitSuccess);
}

// --check: the verdict line, then the tracking diameters round the blank;
// exit 0 within the tolerance, 1 beyond it.
int Check(const Invocation& in, Session& s) {
  const PlanTexts texts = ReadPlanTexts(in, std::span(in.operands).subspan(1), s);
  const auto* tolerance = in.Find("--tolerance");
  const CheckAnswer check = CheckBlank(texts, in.operands[0],
                                       tolerance == nullptr ? std::nullopt : std::optional(tolerance->value));
  if (check.outcome != Outcome::Answered) return Unanswered({check.outcome, check.message, {}, {}}, s);
  std::string text = check.nearest.crests + '\t' + check.nearest.diameter + '\t' + check.nearest.difference + '\t' +
                     check.share + "%\t" + std::string(VerdictText(check.verdict)) + '\n';
  for (const PlanRow& row : check.around) AppendRow(text, row, true, false);
  s.out().Append(text);
  return s.Finish(check.withinTolerance ? kExitSuccess : kExitFault);
}

// --fit: a line naming the columns, then one for the count at or below the
// blank and one for the count above.
int Fit(const Invocation& in, Session& s) {
  const PlanTexts texts = ReadPlanTexts(in, std::span(in.operands).subspan(1), s);
  const FitAnswer fit = FitBlank(texts, in.operands[0]);
  if (fit.outcome != Outcome::Answered) return Unanswered({fit.outcome, fit.message, {}, {}}, s);
  const bool blank = texts.growth.has_value();
  std::string text = "crests\ttracking diameter\t";
  if (blank) text += "blank to turn\t";
  text += fit.angleName + " for this blank\t" + fit.markingName + " for this blank\n";
  for (const FitRow& row : fit.rows) {
    text += row.crests + '\t' + row.diameter + '\t';
    if (blank) text += row.blank + '\t';
    text += row.angle + '\t' + row.marking + '\n';
  }
  s.out().Append(text);
  Notes({Outcome::Answered, {}, {}, fit.notes}, s);
  return s.Finish(kExitSuccess);
}

// --identify: the wheel's pitch, TPI and DP, the nearest standards and the
// match, a line each.
int Identify(const Invocation& in, Session& s) {
  const auto option = [&](std::string_view name) -> std::optional<std::string_view> {
    const auto* given = in.Find(name);
    if (given == nullptr) return std::nullopt;
    return given->value;
  };
  const IdentifyAnswer wheel =
      IdentifyWheel(in.operands[0], in.operands[1], option("--unit"), option("--decimals"), s.separator());
  if (wheel.outcome != Outcome::Answered) return Unanswered({wheel.outcome, wheel.message, {}, {}}, s);
  std::string text = "circular pitch\t" + wheel.pitchMillimetres + " mm\t" + wheel.pitchInches + " in\n" +
                     "teeth per inch\t" + wheel.teethPerInch + '\n' + "diametral pitch\t" + wheel.diametralPitch +
                     '\n';
  for (const StandardMatch& match : wheel.nearest) {
    text += "nearest " + match.system + '\t' + match.standard + '\t' + match.off + " %\n";
  }
  text += "matches\t" + wheel.match + '\n';
  s.out().Append(text);
  return s.Finish(kExitSuccess);
}

// The wheel as it is marked stands for the operands WHEEL_DIAMETER TEETH;
// the three ways exclude each other. Its angles and the work's unit go with
// every form that takes a wheel.
constexpr std::array<OptionSyntax, 6> kWheel = {{
    {"--pitch", true, 1, 2},
    {"--tpi", true, 1, 2},
    {"--dp", true, 1, 2},
    {"--helix", true, 0, 0},
    {"--tilt", true, 0, 0},
    {"--unit", true, 0, 0},
}};

template <std::size_t N, std::size_t M>
constexpr std::array<OptionSyntax, N + M> Joined(const std::array<OptionSyntax, N>& first,
                                                 const std::array<OptionSyntax, M>& second) {
  std::array<OptionSyntax, N + M> joined{};
  std::copy(first.begin(), first.end(), joined.begin());
  std::copy(second.begin(), second.end(), joined.begin() + N);
  return joined;
}

constexpr auto kWheelOptions =
    Joined(kWheel, std::array<OptionSyntax, 2>{{{"--growth", true, 0, 0}, {"--decimals", true, 0, 0}}});
// --check: a tolerance instead of the growth.
constexpr auto kCheckOptions =
    Joined(kWheel, std::array<OptionSyntax, 2>{{{"--decimals", true, 0, 0}, {"--tolerance", true, 0, 0}}});

struct Form {
  FormSyntax syntax;
  int (*run)(const Invocation&, Session&);
};

constexpr std::array<OptionSyntax, 2> kIdentifyOptions = {{
    {"--unit", true, 0, 0},
    {"--decimals", true, 0, 0},
}};

constexpr std::array<Form, 8> kForms = {{
    {{"", "", 3, {}}, Calculate},  // the window's calculation
    {{"--near", "", 3, kWheelOptions}, Near},
    {{"--table", "", 4, kWheelOptions}, Table},
    {{"--check", "", 3, kCheckOptions}, Check},
    {{"--fit", "", 3, kWheelOptions}, Fit},
    {{"--identify", "", 2, kIdentifyOptions}, Identify},
    {{"--help", "-h", 0, {}}, Help},
    {{"--version", "-V", 0, {}}, Version},
}};

}  // namespace

int RunCalc(std::span<const std::string_view> args, std::string_view separator, Console& console) {
  std::array<FormSyntax, kForms.size()> syntaxes{};
  std::transform(kForms.begin(), kForms.end(), syntaxes.begin(), [](const Form& form) { return form.syntax; });
  Session session(separator, console);
  const ParsedArguments parsed = ParseArguments(args, syntaxes);
  if (!parsed.error.empty()) return session.UsageError(parsed.error);
  return kForms[parsed.form].run(parsed.invocation, session);
}

}  // namespace orbisk::calc
