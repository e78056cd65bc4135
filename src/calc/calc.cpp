#include "calc.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arguments.h"
#include "orbisk/catalog.h"
#include "orbisk/planning.h"
#include "orbisk/recalc.h"
#include "usage.h"

namespace orbisk::calc {
namespace {

// One run: the separator, the streams, and how each kind of failure ends it.
class Session {
 public:
  Session(std::string_view separator, std::string_view language, Console& console)
      : separator_(separator), language_(language), console_(console), out_(console) {}

  // How the core reads and writes for this form: the user's separator, the
  // decimals of --decimals where the form takes them, and the command
  // line's messages.
  [[nodiscard]] Options OptionsFor(const Invocation& in) const {
    return {separator_, in.Value("--decimals"), Audience::CommandLine, Strictness::Strict, language_};
  }
  BufferedOutput& out() { return out_; }

  // Ends the output; a write that failed turns success into failure.
  int Finish(int status) {
    out_.Flush();
    if (!out_.failed()) return status;
    if (out_.outcome().kind == WriteOutcome::Kind::Failed) {
      Error(Say("write error: {reason}", {{"reason", out_.outcome().reason}}));
    }
    return kExitFault;
  }
  void Error(std::string_view why) { console_.WriteError(Say("orbisk-calc: {message}", {{"message", why}}) + "\n"); }
  int UsageError(std::string_view why) {
    Error(why);
    console_.WriteError(Say("Try 'orbisk-calc --help'") + "\n");
    return kExitUsage;
  }

  // Ends a request that was not answered as its outcome says; says the
  // notes of one that was.
  int Unanswered(const Answer& answer) {
    switch (answer.outcome) {
      case Outcome::Misused: return UsageError(answer.message);
      case Outcome::Fault: Error(answer.message); return Finish(kExitFault);
      case Outcome::Refused:
      case Outcome::Answered: break;
    }
    Error(answer.message);
    return kExitUsage;
  }
  void Notes(const Answer& answer) {
    for (const std::string& note : answer.notes) Error(Say("note: {note}", {{"note", note}}));
  }

 private:
  std::string_view separator_;
  std::string_view language_;
  Console& console_;
  BufferedOutput out_;
};

int Help(const Invocation& /*unused*/, Session& s) {
  s.out().Append(Usage());
  return s.Finish(kExitSuccess);
}

int Version(const Invocation& /*unused*/, Session& s) {
  s.out().Append("orbisk-calc " ORBISK_VERSION "\n");
  return s.Finish(kExitSuccess);
}

int Calculate(const Invocation& in, Session& s) {
  const std::vector<std::string_view>& args = in.operands;
  const RecalcAnswer answer = Recalculate({args[0], args[1], args[2]}, s.OptionsFor(in));
  if (answer.outcome != Outcome::Answered) return s.Unanswered(answer);
  s.out().Append(*answer.count + '\n' + *answer.perfectDiameter + '\n');
  return s.Finish(kExitSuccess);
}

// The wheel and the work's unit and growth of every wheel form: a marking
// option (--pitch, --tpi, --dp) or else the operands WHEEL_DIAMETER TEETH.
PlanTexts ReadPlanTexts(const Invocation& in, std::span<const std::string_view> wheelOperands) {
  PlanTexts texts;
  texts.unit = in.Value("--unit");
  texts.growth = in.Value("--growth");
  texts.wheel.helix = in.Value("--helix");
  texts.wheel.tilt = in.Value("--tilt");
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

// A share of the pitch in a column: "15.3%".
std::string Share(std::string_view share) { return Say("{share}%", {{"share", share}}); }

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
  const NearTexts texts{ReadPlanTexts(in, std::span(in.operands).subspan(1)), in.operands[0]};
  const PlanAnswer answer = PlanNear(texts, s.OptionsFor(in));
  if (answer.outcome != Outcome::Answered) return s.Unanswered(answer);
  std::string text;
  for (const PlanRow& row : answer.rows) AppendRow(text, row, true, texts.growth.has_value());
  s.out().Append(text);
  s.Notes(answer);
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
  const TableTexts texts{ReadPlanTexts(in, std::span(in.operands).subspan(2)), in.operands[0], in.operands[1]};
  TableWriter writer(s, texts.growth.has_value());
  const Answer answer = PlanTable(texts, s.OptionsFor(in), writer);
  if (answer.outcome != Outcome::Answered) return s.Unanswered(answer);
  s.Notes(answer);
  return s.Finish(kExitSuccess);
}

// The planner's answer on the blank that --check and --fit print parts of.
PlannerAnswer PlanOnBlank(const Invocation& in, Session& s) {
  PlannerTexts texts;
  static_cast<PlanTexts&>(texts) = ReadPlanTexts(in, std::span(in.operands).subspan(1));
  texts.work = in.operands[0];
  texts.tolerance = in.Value("--tolerance");
  return Plan(texts, s.OptionsFor(in));
}

// --check: the verdict line, then the tracking diameters round the blank
// (as judged: with a growth, what it grows to); exit 0 within the
// tolerance, 1 beyond it.
int Check(const Invocation& in, Session& s) {
  const PlannerAnswer plan = PlanOnBlank(in, s);
  if (plan.outcome != Outcome::Answered) return s.Unanswered(plan);
  const CheckAnswer& check = plan.check;
  std::string text = check.nearest.crests + '\t' + check.nearest.diameter + '\t' + check.nearest.difference + '\t' +
                     Share(check.share) + '\t' + VerdictText(check.verdict) + '\n';
  for (const PlanRow& row : check.around) AppendRow(text, row, true, in.Value("--growth").has_value());
  s.out().Append(text);
  s.Notes(plan);
  return s.Finish(check.withinTolerance ? kExitSuccess : kExitFault);
}

// --fit: first the one thing to do; where the blank tracks within the
// tolerance, one line saying so; otherwise the counts to turn down to and
// to start from as new stock, each with the tilt that makes this blank
// track (and for a wheel given by its diameter and teeth, the wheel
// diameter to grind or order), then the standard wheels best on this blank.
int Fit(const Invocation& in, Session& s) {
  const PlannerAnswer plan = PlanOnBlank(in, s);
  if (plan.outcome != Outcome::Answered) return s.Unanswered(plan);
  const FitAnswer& fit = plan.fit;
  std::string text = plan.action + '\n';
  if (fit.tracks) {
    text += Say("nothing to change") + '\t' + fit.nearest.crests + '\t' + fit.nearest.diameter + '\t' +
            fit.nearest.difference + '\t' + Share(fit.share) + '\t' + VerdictText(fit.verdict) + '\n';
  } else {
    const bool blank = in.Value("--growth").has_value();
    const bool madeToSize = in.Find("--pitch") == nullptr && in.Find("--tpi") == nullptr && in.Find("--dp") == nullptr;
    text += Say("change") + '\t' + Say("crests") + '\t' + Say("tracking diameter") + '\t';
    if (blank) text += Say("blank to turn") + '\t';
    text += Say("{angle} for this blank", {{"angle", fit.angleName}});
    if (madeToSize) text += '\t' + Say("wheel to grind or order");
    text += '\n';
    for (const FitRow& row : fit.rows) {
      text += (row.role == RowRole::Above ? Say("new stock") : Say("turn down")) + '\t' + row.crests + '\t' +
              row.diameter + '\t';
      if (blank) text += row.blank + '\t';
      text += row.angle;
      if (madeToSize) text += '\t' + row.marking;
      text += '\n';
    }
    if (!fit.wheels.empty()) {
      // With a growth, the one each wheel was judged with (a share of the
      // pitch is each wheel's own).
      text += Say("standard wheel") + '\t' + Say("crests") + '\t' + Say("tracking diameter") + '\t' +
              Say("difference") + '\t' + Say("share") + '\t' + Say("verdict");
      text += blank ? '\t' + Say("growth") + '\n' : std::string("\n");
      for (const WheelSuggestion& wheel : fit.wheels) {
        text += wheel.name + '\t' + wheel.crests + '\t' + wheel.diameter + '\t' + wheel.difference + '\t' +
                Share(wheel.share) + '\t' + VerdictText(wheel.verdict);
        if (blank) text += '\t' + wheel.growth;
        text += '\n';
      }
    }
  }
  s.out().Append(text);
  s.Notes(plan);
  return s.Finish(kExitSuccess);
}

// --identify: the identification's lines, tab-separated.
int Identify(const Invocation& in, Session& s) {
  IdentifyTexts texts{in.operands[0], in.operands[1], in.Value("--unit")};
  texts.pattern = in.Value("--pattern");
  const IdentifyAnswer wheel = IdentifyWheel(texts, s.OptionsFor(in));
  if (wheel.outcome != Outcome::Answered) return s.Unanswered(wheel);
  std::string text;
  for (const IdentifyLine& line : wheel.lines) {
    text += line.term;
    for (const std::string& value : line.values) text += '\t' + value;
    text += '\n';
  }
  s.out().Append(text);
  s.Notes(wheel);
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
// --check and --fit: a tolerance besides.
constexpr auto kCheckOptions = Joined(
    kWheel,
    std::array<OptionSyntax, 3>{{{"--growth", true, 0, 0}, {"--decimals", true, 0, 0}, {"--tolerance", true, 0, 0}}});

struct Form {
  FormSyntax syntax;
  int (*run)(const Invocation&, Session&);
};

constexpr std::array<OptionSyntax, 3> kIdentifyOptions = {{
    {"--unit", true, 0, 0},
    {"--pattern", true, 0, 0},
    {"--decimals", true, 0, 0},
}};

constexpr std::array<Form, 8> kForms = {{
    {{"", "", 3, {}}, Calculate},  // the window's calculation
    {{"--near", "", 3, kWheelOptions}, Near},
    {{"--table", "", 4, kWheelOptions}, Table},
    {{"--check", "", 3, kCheckOptions}, Check},
    {{"--fit", "", 3, kCheckOptions}, Fit},
    {{"--identify", "", 2, kIdentifyOptions}, Identify},
    {{"--help", "-h", 0, {}}, Help},
    {{"--version", "-V", 0, {}}, Version},
}};

}  // namespace

int RunCalc(std::span<const std::string_view> args, std::string_view separator, std::string_view language,
            Console& console) {
  // orbisk-calc's own texts (the help, the usage errors) in the user's
  // language, as the core's.
  const SpokenLanguage speaking(language);
  std::array<FormSyntax, kForms.size()> syntaxes{};
  std::transform(kForms.begin(), kForms.end(), syntaxes.begin(), [](const Form& form) { return form.syntax; });
  Session session(separator, language, console);
  const ParsedArguments parsed = ParseArguments(args, syntaxes);
  if (!parsed.error.empty()) return session.UsageError(parsed.error);
  return kForms[parsed.form].run(parsed.invocation, session);
}

int RunCalc(std::span<const std::string_view> args, std::string_view separator, Console& console) {
  return RunCalc(args, separator, "", console);
}

}  // namespace orbisk::calc
