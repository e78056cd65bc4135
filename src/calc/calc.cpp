#include "calc.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arguments.h"
#include "orbisk/numtext.h"
#include "orbisk/planning.h"
#include "orbisk/recalc.h"
#include "usage.h"

namespace orbisk::calc {

namespace {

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

// The wheel and the options of every wheel form as the planning request
// reads them: a marking option (--pitch, --tpi, --dp) or else the operands
// WHEEL_DIAMETER TEETH.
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
