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
                    (form->name.empty() ? "WHEEL_DIAMETER TEETH WORK_DIAMETER" : std::string(form->name)));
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

constexpr std::string_view kUsage =
    "Usage: orbisk-calc WHEEL_DIAMETER TEETH WORK_DIAMETER\n"
    "       orbisk-calc --near WORK_DIAMETER WHEEL [OPTION]...\n"
    "       orbisk-calc --table FROM TO WHEEL [OPTION]...\n"
    "       orbisk-calc --help | -h | --version | -V\n"
    "\n"
    "A knurl wheel of diameter WHEEL_DIAMETER with TEETH teeth tracks cleanly\n"
    "on work whose circumference holds a whole number of its pitches: the\n"
    "perfect work diameters. All diameters are in the same unit; numbers use\n"
    "the user's decimal separator: on Linux the locale's (LC_ALL, LC_NUMERIC,\n"
    "LANG), on Windows the regional settings'.\n"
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
    "WHEEL is WHEEL_DIAMETER TEETH, or the wheel as it is marked:\n"
    "  --pitch P        circular pitch, tooth to tooth round the work, in the\n"
    "                   diameters' unit (1 for a 1 mm wheel, diameters in mm)\n"
    "  --tpi N          teeth per inch of circumference; diameters in inches\n"
    "  --dp N           diametral pitch, teeth per inch of work diameter;\n"
    "                   diameters in inches\n"
    "  --helix DEGREES  with one of these: the helix angle of a diagonal or\n"
    "                   diamond knurl (30 as a rule), whose pitch is measured\n"
    "                   normal to the teeth; 0, straight, when not given\n"
    "Options of --near and --table, in any order after the form's name:\n"
    "  --growth G       a last column: the blank diameter to turn, the tracking\n"
    "                   diameter less the growth G measured on a test piece\n"
    "  --decimals N     decimals of the diameters and differences, 0 to 6\n"
    "                   (3 when not given)\n"
    "\n"
    "  orbisk-calc --near 0.5 --dp 96\n"
    "      48  0.500  +0.000\n"
    "      49  0.510  +0.010\n"
    "  orbisk-calc --near 12 --pitch 1 --helix 30\n"
    "      32  11.762  -0.238\n"
    "      33  12.129  +0.129\n"
    "  orbisk-calc --table 0.25 1 --tpi 21\n"
    "      17  0.258\n"
    "      ...\n"
    "      65  0.985\n"
    "  orbisk-calc --near 0.5 --dp 96 --growth 0.004 --decimals 4\n"
    "      48  0.5000  +0.0000  0.4960\n"
    "      49  0.5104  +0.0104  0.5064\n"
    "\n"
    "Exit status: 0 on success, 1 on a floating-point fault (such as zero\n"
    "teeth), a crest count past 2147483647 or a failed write, 2 on a text that\n"
    "is not a number or on wrong usage.\n";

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

// The wheel as it is marked stands for the operands WHEEL_DIAMETER TEETH;
// the three ways exclude each other.
constexpr std::array<OptionSyntax, 8> kWheelOptions = {{
    {"--pitch", true, 1, 2},
    {"--tpi", true, 1, 2},
    {"--dp", true, 1, 2},
    {"--helix", true, 0, 0},
    {"--tilt", true, 0, 0},
    {"--unit", true, 0, 0},
    {"--growth", true, 0, 0},
    {"--decimals", true, 0, 0},
}};

struct Form {
  FormSyntax syntax;
  int (*run)(const Invocation&, Session&);
};

constexpr std::array<Form, 5> kForms = {{
    {{"", "", 3, {}}, Calculate},  // the window's calculation
    {{"--near", "", 3, kWheelOptions}, Near},
    {{"--table", "", 4, kWheelOptions}, Table},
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
