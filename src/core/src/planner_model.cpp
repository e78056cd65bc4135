// The planner's model (orbisk/planner_model.h): the boxes as typed, the
// rows and pages asked for and the saved wheels with their undo and redo,
// changed by commands; every answer comes from the core's requests.
#include "orbisk/planner_model.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orbisk/catalog.h"
#include "orbisk/json_fields.h"
#include "orbisk/json_text.h"
#include "orbisk/recalc.h"
#include "orbisk/wheel_file.h"
#include "fields.h"
#include "numtext.h"
#include "texts.h"

namespace orbisk {
namespace {

constexpr std::array<std::string_view, kPlannerBoxes> kBoxNames = {
    "form", "pattern", "value", "teeth",    "angle", "tilt",     "unit",    "nominal", "tolerance",
    "growth", "decimals", "rows", "from", "to", "measured", "counted", "name", "lie"};

// What each box holds when nothing was kept or linked, written with ".".
constexpr std::array<std::string_view, kPlannerBoxes> kStartTexts = {
    "pitch", "straight", "0.8", "56", "30", "0", "mm", "12", "8 %", "", "3", "near", "10", "11", "", "", "", ""};

constexpr std::size_t At(PlannerBox box) { return static_cast<std::size_t>(box); }

// The work's lengths, which a change of its unit carries over.
constexpr std::array<PlannerBox, 6> kLengths = {PlannerBox::Nominal, PlannerBox::Tolerance, PlannerBox::Growth,
                                                PlannerBox::From,    PlannerBox::To,        PlannerBox::Measured};
// The boxes that may hold a number with a decimal separator.
constexpr std::array<PlannerBox, 11> kNumbers = {
    PlannerBox::Value,  PlannerBox::Teeth, PlannerBox::Angle, PlannerBox::Tilt,     PlannerBox::Nominal, PlannerBox::Tolerance,
    PlannerBox::Growth, PlannerBox::From,  PlannerBox::To,    PlannerBox::Measured, PlannerBox::Counted};
// What a link carries: every input of the answer.
constexpr std::array<PlannerBox, 14> kShared = {
    PlannerBox::Form,    PlannerBox::Pattern,   PlannerBox::Value,  PlannerBox::Teeth,    PlannerBox::Angle,
    PlannerBox::Tilt,    PlannerBox::Unit,      PlannerBox::Nominal, PlannerBox::Tolerance, PlannerBox::Growth,
    PlannerBox::Decimals, PlannerBox::Rows,     PlannerBox::From,   PlannerBox::To};

// The name under which a link names the separator its numbers are written with.
constexpr std::string_view kLinkSeparatorName = "decimal";

constexpr int kStartEach = 3;
constexpr int kEachStep = 3;
constexpr int kMostEach = 15;
constexpr std::size_t kRangePage = 100;
constexpr std::size_t kRankingPage = 20;
constexpr std::size_t kListPage = 100;
// A file to import at most this long: as large as any list a browser's
// storage holds exports to.
constexpr std::size_t kMaxFileBytes = 10'000'000;
constexpr std::string_view kMaxFileMegabytes = "10";

std::string Digits(std::size_t number) {
  std::array<char, 24> digits{};
  return {digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr};
}

bool Blank(std::string_view text) { return text.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos; }

// The decimals of a unit unless the user picks others.
std::string_view UnitDecimals(std::string_view unit) {
  if (unit == "in") return "4";
  if (unit == "mm") return "3";
  return "";
}

// Whether a wheel's length ends in a unit of its own ("0.8mm", "0.05 in",
// "3/4\""), as the requests read it.
bool HasOwnUnit(std::string_view text) { return detail::OwnUnit(text) != LengthUnit::Unnamed; }

// A form whose marking is a length in the work's unit unless it has its own.
bool LengthForm(std::string_view form) { return form == "pitch" || form == "teeth"; }

bool Angled(std::string_view pattern) { return pattern == "diagonal" || pattern == "diamond"; }

// A text's length as a browser counts it: UTF-16 units.
std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0U) != 0x80U) ++units;           // a character's first byte
    if ((byte & 0xF8U) == 0xF0U) ++units;           // one beyond the 16-bit range: two units
  }
  return units;
}

// A decimal separator the core reads and writes: up to three characters
// of UTF-8 (Options::separator).
bool UsableSeparator(std::string_view separator) {
  constexpr std::size_t kMostCharacters = 3;
  constexpr std::size_t kMostBytes = 12;
  return separator.size() <= kMostBytes && Utf16Length(separator) <= kMostCharacters;
}

std::optional<PlannerBox> BoxOf(Input input) {
  switch (input) {
    case Input::None: return std::nullopt;
    case Input::WheelValue: return PlannerBox::Value;
    case Input::Teeth: return PlannerBox::Teeth;
    case Input::Angle: return PlannerBox::Angle;
    case Input::Tilt: return PlannerBox::Tilt;
    case Input::Unit: return PlannerBox::Unit;
    case Input::Work: return PlannerBox::Nominal;
    case Input::Tolerance: return PlannerBox::Tolerance;
    case Input::Growth: return PlannerBox::Growth;
    case Input::From: return PlannerBox::From;
    case Input::To: return PlannerBox::To;
    case Input::Decimals: return PlannerBox::Decimals;
    case Input::Measured: return PlannerBox::Measured;
    case Input::Counted: return PlannerBox::Counted;
    case Input::Lie: return PlannerBox::Lie;
  }
  return std::nullopt;
}

// The label of the box that holds the wheel's marking, by its form.
std::string ValueLabel(std::string_view form) {
  if (form == "teeth") return Say("Wheel diameter");
  if (form == "pitch") return Say("Circular pitch");
  if (form == "tpi") return Say("Teeth per inch");
  if (form == "dp") return Say("Diametral pitch");
  return {};
}

std::string Label(PlannerBox box, std::string_view form) {
  switch (box) {
    case PlannerBox::Form: return Say("Wheel given by");
    case PlannerBox::Pattern: return Say("Pattern");
    case PlannerBox::Value: return ValueLabel(form);
    case PlannerBox::Teeth: return Say("Teeth on the wheel");
    case PlannerBox::Angle: return Say("Pattern angle, degrees");
    case PlannerBox::Tilt: return Say("Tilt of the knurl's axis, degrees");
    case PlannerBox::Unit: return Say("Unit of the work");
    case PlannerBox::Nominal: return Say("Work diameter");
    case PlannerBox::Tolerance: return Say("Tolerance");
    case PlannerBox::Growth: return Say("Growth allowance");
    case PlannerBox::Decimals: return Say("Decimals");
    case PlannerBox::Rows: return Say("Rows of the table");
    case PlannerBox::From: return Say("From diameter");
    case PlannerBox::To: return Say("To diameter");
    case PlannerBox::Measured: return Say("Measured wheel diameter");
    case PlannerBox::Counted: return Say("Counted teeth");
    case PlannerBox::Name: return Say("Name");
    case PlannerBox::Lie: return Say("Teeth at 30\u00B0?");
  }
  return {};
}

// What the verdict waits for, where the planner's answer is refused for
// the text of `box`.
std::string Waiting(const Answer& plan, std::optional<PlannerBox> box, std::string_view form) {
  if (box == PlannerBox::Form) return Say("The verdict waits for a way of giving the wheel that it knows.");
  if (box == PlannerBox::Pattern) return Say("The verdict waits for a pattern that it knows.");
  if (plan.outcome == Outcome::Misused) return Say("The verdict waits for inputs that go together.");
  if (plan.outcome == Outcome::Fault) return Say("The verdict waits for inputs within what it can compute.");
  if (!box) return Say("The verdict waits for inputs that read.");
  switch (*box) {
    case PlannerBox::Value:
      if (form == "teeth") return Say("The verdict waits for a wheel diameter that reads.");
      if (form == "tpi") return Say("The verdict waits for teeth per inch that read.");
      if (form == "dp") return Say("The verdict waits for a diametral pitch that reads.");
      return Say("The verdict waits for a circular pitch that reads.");
    case PlannerBox::Teeth: return Say("The verdict waits for a count of teeth that reads.");
    case PlannerBox::Angle: return Say("The verdict waits for a pattern angle that reads.");
    case PlannerBox::Tilt: return Say("The verdict waits for a tilt that reads.");
    case PlannerBox::Unit: return Say("The verdict waits for a unit of the work that it knows.");
    case PlannerBox::Nominal: return Say("The verdict waits for a work diameter that reads.");
    case PlannerBox::Tolerance: return Say("The verdict waits for a tolerance that reads.");
    case PlannerBox::Growth: return Say("The verdict waits for a growth allowance that reads.");
    case PlannerBox::Decimals: return Say("The verdict waits for decimals from 0 to 6.");
    case PlannerBox::From: return Say("The verdict waits for a start of the range that reads.");
    case PlannerBox::To: return Say("The verdict waits for an end of the range that reads.");
    case PlannerBox::Form:
    case PlannerBox::Pattern:
    case PlannerBox::Rows:
    case PlannerBox::Measured:
    case PlannerBox::Counted:
    case PlannerBox::Name:
    case PlannerBox::Lie: break;
  }
  return Say("The verdict waits for inputs that read.");
}

// A wheel's texts, by the names of the saved wheels' file; the texts stay
// in the strings given.
WheelTexts WheelOf(std::string_view value, std::string_view teeth, std::string_view angle, std::string_view tilt,
                   const WheelNamesAnswer& names) {
  WheelTexts texts;
  texts.form = names.form;
  texts.pattern = names.pattern;
  texts.value = value;
  texts.teeth = teeth;
  if (names.pattern == Pattern::Diagonal || names.pattern == Pattern::Diamond) texts.helix = angle;
  if (!Blank(tilt)) texts.tilt = tilt;
  return texts;
}

// A saved wheel's number texts (value, teeth, angle, tilt) carried from
// the file's form, "." their decimal separator, to the user's, as the
// boxes show them; and back. Text operations (WithSeparator, WithPoint):
// a text that did not read where it was typed still does not.
SavedWheel InUsersForm(SavedWheel wheel, std::string_view separator) {
  for (std::string* text : {&wheel.value, &wheel.teeth, &wheel.angle, &wheel.tilt}) *text = WithSeparator(*text, separator);
  return wheel;
}

SavedWheel InFileForm(SavedWheel wheel, std::string_view separator) {
  for (std::string* text : {&wheel.value, &wheel.teeth, &wheel.angle, &wheel.tilt}) *text = WithPoint(*text, separator);
  return wheel;
}

std::optional<std::string_view> Given(std::string_view text) {
  return Blank(text) ? std::nullopt : std::optional<std::string_view>(text);
}

// A change of the saved wheels: at `at`, the wheels `before` replaced by
// `after` (a save adds one, a delete takes one away, an import adds its
// wheels at the end); done again or undone by the same splice.
struct WheelChange {
  std::size_t at = 0;
  std::vector<SavedWheel> before;
  std::vector<SavedWheel> after;
  std::string done;    // what the list's message says when it is made (or made again)
  std::string undone;  // and when it is undone
  std::optional<std::size_t> pickedBefore;
  std::optional<std::size_t> pickedAfter;
};

// A length's text as shown in a unit: first as it was typed, then as it
// was carried to each unit it was shown in since.
struct LengthView {
  std::string text;
  std::string unit;
};

// The wheel's value and teeth as shown in a form on work of a unit: first
// as typed, then in each marking and unit shown since.
struct WheelView {
  std::string value;
  std::string teeth;
  std::string form;
  std::string unit;
};

// What the front-end was last handed to keep, and how it was changed: a
// change, or one undone or done again.
enum class LastKept : std::uint8_t { None, Done, Undone, Redone };

}  // namespace

std::string_view PlannerBoxName(PlannerBox box) { return kBoxNames.at(At(box)); }

std::optional<PlannerBox> PlannerBoxNamed(std::string_view name) {
  for (std::size_t k = 0; k < kPlannerBoxes; ++k) {
    if (kBoxNames.at(k) == name) return static_cast<PlannerBox>(k);
  }
  return std::nullopt;
}

struct PlannerModel::State {
  std::string separator;
  std::string language;  // of every text of the screen (Options::language)
  std::array<std::string, kPlannerBoxes> texts;
  int each = kStartEach;
  std::size_t rangeFirst = 0;

  // What each length (and the decimals) was typed as, and shown as in each
  // unit since, from the first switch after it was typed; the same for the
  // wheel, by form and unit. A switch back shows what the box last showed
  // there, so that a switch and its reverse give every text back.
  std::array<std::vector<LengthView>, kPlannerBoxes> lengthViews;
  // The work's lengths as the requests read them (MeantText).
  std::array<std::string, kPlannerBoxes> meant;
  std::vector<WheelView> wheelViews;

  // The planner's answer and the identification, made after each command
  // that changes their inputs.
  PlannerAnswer plan;  // its rows taken out into `rows`: a screen shows a page of them
  std::vector<PlanRow> rows;
  bool planNamesRefused = false;
  IdentifyAnswer identity;
  std::optional<PlannerBox> identityBox;

  // The saved wheels and what can be undone and done again.
  std::vector<SavedWheel> wheels;
  std::size_t listVersion = 0;
  std::optional<std::size_t> picked;
  std::size_t listPage = 0;
  std::string status;
  std::vector<WheelChange> undo;
  std::vector<WheelChange> redo;
  LastKept lastKept = LastKept::None;
  std::vector<WheelChange> redoBefore;  // the redo a change dropped, until it is kept
  bool keepWheels = false;              // the command changed the list

  // The ranking: the list read for it (its number texts as the user reads
  // them, which the ranking refers to), and the last one made, for the list
  // version and work it was made on.
  std::vector<SavedWheel> rankedWheels;
  std::optional<WheelRanking> ranking;
  bool rankedOnce = false;
  std::size_t rankedVersion = 0;
  std::string rankedKey;
  std::size_t rankingPage = 0;
  std::size_t rankingTotal = 0;
  std::vector<ScreenRankedWheel> rankingRows;

  [[nodiscard]] const std::string& Text(PlannerBox box) const { return texts.at(At(box)); }
  std::string& Text(PlannerBox box) { return texts.at(At(box)); }

  // The length a box means, for the requests: as shown, or where it shows
  // a length carried from another unit and was not edited since, that
  // length as typed with its unit ("12mm" where "0.4724" is shown on inch
  // work), so that switching the unit leaves every answer exactly as it was.
  [[nodiscard]] std::string MeantText(PlannerBox box) const {
    const std::vector<LengthView>& views = lengthViews.at(At(box));
    if (views.empty()) return Text(box);
    const LengthView& typed = views.front();
    if (typed.unit == Text(PlannerBox::Unit) || typed.text == Text(box) || HasOwnUnit(typed.text) ||
        UnitDecimals(typed.unit).empty()) {
      return Text(box);
    }
    return std::string(detail::Trimmed(typed.text)) + typed.unit;
  }
  void Remean() {
    for (const PlannerBox box : kLengths) meant.at(At(box)) = MeantText(box);
  }
  [[nodiscard]] const std::string& Meant(PlannerBox box) const { return meant.at(At(box)); }

  [[nodiscard]] Options ReadOptions() const {
    Options options;
    options.separator = separator;
    options.language = language;
    options.decimals = Text(PlannerBox::Decimals);
    return options;
  }

  // A box set by the user: what it was typed as before is forgotten, and
  // so is what was carried from texts it changes the meaning of: the
  // lengths carried with other decimals, the markings of another pattern.
  void Typing(PlannerBox box, std::string_view text) {
    Text(box) = text;
    lengthViews.at(At(box)).clear();
    if (box == PlannerBox::Value || box == PlannerBox::Teeth) wheelViews.clear();
    if (box == PlannerBox::Decimals) {
      for (std::vector<LengthView>& views : lengthViews) {
        if (views.size() > 1) views.resize(1);
      }
    }
    if ((box == PlannerBox::Pattern || box == PlannerBox::Angle || box == PlannerBox::Tilt) && wheelViews.size() > 1) {
      wheelViews.resize(1);
    }
  }

  void Start(const PlannerStart& start);
  void SetBox(PlannerBox box, std::string_view text);
  void SwitchUnit(const std::string& to);
  void SwitchForm(const std::string& to);
  void ShowWheel(const std::string& fromForm, const std::string& fromUnit, const std::string& form,
                 const std::string& unit);
  void SwitchSeparator(std::string_view to);

  void Replan();
  void Reidentify();
  [[nodiscard]] std::string RankingKey() const;
  [[nodiscard]] RankWork Work() const;
  void ReadRanking();
  void RankPage();

  // The saved wheels.
  void Splice(std::size_t at, std::size_t removed, const std::vector<SavedWheel>& added);
  void Change(WheelChange change);
  void UndoLast();
  void RedoLast();
  void TakeBack(std::string_view why);
  void LoadWheels(std::string_view text);
  void Save();
  void Rename();
  void Delete();
  void Use(std::optional<std::size_t> index);
  void UseIdentified();
  void Import(std::string_view text, std::string_view file);
  void ShowPicked();

  [[nodiscard]] PlannerScreen Screen() const;
  [[nodiscard]] std::string KeptInputs() const;
};

void PlannerModel::State::Start(const PlannerStart& start) {
  separator = UsableSeparator(start.separator) ? start.separator : ".";
  language = start.language;
  Options options;
  options.separator = separator;
  options.language = language;
  for (std::size_t k = 0; k < kPlannerBoxes; ++k) {
    const std::string_view text = kStartTexts.at(k);
    texts.at(k) = text.find('.') == std::string_view::npos ? std::string(text) : StartText(text, options);
  }
  // The inputs kept from the last session: any box by its name, and the
  // rows asked for each side.
  if (!start.keptInputs.empty()) {
    const JsonFields kept(start.keptInputs);
    for (const auto& [name, value] : kept.TextsIn("")) {
      const std::optional<PlannerBox> box = PlannerBoxNamed(name);
      if (box && *box != PlannerBox::Name) Text(*box) = std::string(value);
    }
    if (const std::optional<std::int64_t> keptEach = kept.Whole("each")) {
      each = static_cast<int>(std::clamp<std::int64_t>(*keptEach, 1, kMostEach));
    }
  }
  // A link's: its numbers written with its separator, read under ours.
  Options linked;
  linked.separator = start.linkSeparator.empty() ? separator : start.linkSeparator;
  for (const auto& [name, text] : start.link) {
    if (name == kLinkSeparatorName) linked.separator = text;
  }
  for (const auto& [name, text] : start.link) {
    const std::optional<PlannerBox> box = PlannerBoxNamed(name);
    if (!box) continue;
    const bool number = std::find(kNumbers.begin(), kNumbers.end(), *box) != kNumbers.end();
    Text(*box) = number ? StartText(CanonicalText(text, linked), options) : std::string(text);
  }
  Replan();
  Reidentify();
}

void PlannerModel::State::SetBox(PlannerBox box, std::string_view text) {
  if (box == PlannerBox::Unit) {
    SwitchUnit(std::string(text));
  } else if (box == PlannerBox::Form) {
    SwitchForm(std::string(text));
  } else {
    Typing(box, text);
  }
  if (box != PlannerBox::Measured && box != PlannerBox::Counted && box != PlannerBox::Name) rangeFirst = 0;
}

namespace {

// What `views` showed in `unit`, where they showed anything there.
template <class View, class Matches>
const View* Shown(const std::vector<View>& views, Matches matches) {
  const auto found = std::find_if(views.begin(), views.end(), matches);
  return found == views.end() ? nullptr : &*found;
}

// What `views` now show in `unit`, kept among them.
template <class View, class Matches>
void KeepShown(std::vector<View>& views, View shown, Matches matches) {
  const auto found = std::find_if(views.begin(), views.end(), matches);
  if (found == views.end()) {
    views.push_back(std::move(shown));
  } else if (found != views.begin()) {
    *found = std::move(shown);
  }
}

}  // namespace

// The work's lengths carried to the unit `to` from what each was typed as,
// the decimals to the new unit's where they were the old unit's, and a
// wheel's length without a unit of its own written with the unit it was
// typed in. Where a box showed a text in `to` since it was typed, it shows
// that again.
void PlannerModel::State::SwitchUnit(const std::string& to) {
  const std::string from = Text(PlannerBox::Unit);
  if (from == to) return;
  Text(PlannerBox::Unit) = to;
  const auto in = [](const std::string& unit) { return [&unit](const LengthView& view) { return view.unit == unit; }; };
  // Each box's views, with the one it leaves; what it shows in `to`, where
  // it showed anything there.
  const auto leave = [&](PlannerBox box) -> const LengthView* {
    std::vector<LengthView>& views = lengthViews.at(At(box));
    KeepShown(views, LengthView{Text(box), from}, in(from));
    return Shown(views, in(to));
  };
  if (const LengthView* shown = leave(PlannerBox::Decimals)) {
    Text(PlannerBox::Decimals) = shown->text;
  } else {
    const LengthView& typed = lengthViews.at(At(PlannerBox::Decimals)).front();
    const bool unitsOwn = typed.text == UnitDecimals(typed.unit) && !UnitDecimals(to).empty();
    Text(PlannerBox::Decimals) = unitsOwn ? std::string(UnitDecimals(to)) : typed.text;
  }
  Options options;
  options.separator = separator;
  options.language = language;
  options.decimals = Text(PlannerBox::Decimals);
  for (const PlannerBox box : kLengths) {
    if (const LengthView* shown = leave(box)) {
      Text(box) = shown->text;
      continue;
    }
    const LengthView& typed = lengthViews.at(At(box)).front();
    const ConvertAnswer carried = ConvertLength({typed.text, typed.unit, to}, options);
    Text(box) = carried.outcome == Outcome::Answered ? carried.text : typed.text;
  }
  ShowWheel(Text(PlannerBox::Form), from, Text(PlannerBox::Form), to);
}

// The same wheel in the marking `to`; as typed where that is the marking it
// was typed in.
void PlannerModel::State::SwitchForm(const std::string& to) {
  const std::string from = Text(PlannerBox::Form);
  if (from == to) return;
  Text(PlannerBox::Form) = to;
  ShowWheel(from, Text(PlannerBox::Unit), to, Text(PlannerBox::Unit));
}

// The wheel shown in `form` on work in `unit`, after it was shown in
// `fromForm` on work in `fromUnit`: what it showed there before, else the
// wheel as typed in that marking, its length with the unit it was typed in.
void PlannerModel::State::ShowWheel(const std::string& fromForm, const std::string& fromUnit, const std::string& form,
                                    const std::string& unit) {
  const auto at = [](const std::string& f, const std::string& u) {
    return [&f, &u](const WheelView& view) { return view.form == f && view.unit == u; };
  };
  KeepShown(wheelViews, WheelView{Text(PlannerBox::Value), Text(PlannerBox::Teeth), fromForm, fromUnit},
            at(fromForm, fromUnit));
  if (const WheelView* shown = Shown(wheelViews, at(form, unit))) {
    Text(PlannerBox::Value) = shown->value;
    Text(PlannerBox::Teeth) = shown->teeth;
    return;
  }
  const WheelView wheel = wheelViews.front();
  const auto ownUnit = [&](std::string text) {
    if (LengthForm(form) && unit != wheel.unit && !Blank(text) && !HasOwnUnit(text)) {
      text = std::string(detail::Trimmed(text)) + wheel.unit;
    }
    return text;
  };
  Text(PlannerBox::Teeth) = wheel.teeth;
  if (form == wheel.form) {
    Text(PlannerBox::Value) = ownUnit(wheel.value);
    return;
  }
  Options options;
  options.separator = separator;
  options.language = language;
  const WheelNamesAnswer names = ReadWheelNames(wheel.form, Text(PlannerBox::Pattern), options);
  const WheelNamesAnswer target = ReadWheelNames(form, Text(PlannerBox::Pattern), options);
  if (names.outcome == Outcome::Answered && target.outcome == Outcome::Answered) {
    MarkingTexts marking;
    marking.wheel = WheelOf(wheel.value, wheel.teeth, Text(PlannerBox::Angle), Text(PlannerBox::Tilt), names);
    marking.unit = wheel.unit;
    marking.to = target.form;
    const ConvertAnswer converted = ConvertMarking(marking, options);
    if (converted.outcome == Outcome::Answered) {
      Text(PlannerBox::Value) = ownUnit(converted.text);
      return;
    }
  }
  // No marking of this form follows: what it showed in it on work of
  // another unit, or an empty box.
  const WheelView* shown = Shown(wheelViews, [&form](const WheelView& view) { return view.form == form; });
  Text(PlannerBox::Value) = shown != nullptr ? shown->value : std::string();
  if (shown != nullptr) Text(PlannerBox::Teeth) = shown->teeth;
}

// The numbers typed under the old separator written under the new one.
void PlannerModel::State::SwitchSeparator(std::string_view to) {
  if (to == separator || !UsableSeparator(to)) return;
  Options before;
  before.separator = separator;
  Options after;
  after.separator = to;
  for (const PlannerBox box : kNumbers) Text(box) = StartText(CanonicalText(Text(box), before), after);
  separator = to;
  for (std::vector<LengthView>& views : lengthViews) views.clear();
  wheelViews.clear();
  // The saved wheels stay in the file's form; the ranking reads them anew
  // under the new separator.
  ranking.reset();
}

void PlannerModel::State::Replan() {
  Remean();
  const Options options = ReadOptions();
  planNamesRefused = false;
  rows.clear();
  const WheelNamesAnswer names = ReadWheelNames(Text(PlannerBox::Form), Text(PlannerBox::Pattern), options);
  if (names.outcome != Outcome::Answered) {
    plan = PlannerAnswer();
    plan.outcome = names.outcome;
    plan.message = names.message;
    plan.about = names.about;
    planNamesRefused = true;
    return;
  }
  PlannerTexts in;
  in.wheel = WheelOf(Text(PlannerBox::Value), Text(PlannerBox::Teeth), Text(PlannerBox::Angle), Text(PlannerBox::Tilt),
                     names);
  in.unit = Text(PlannerBox::Unit);
  in.growth = Given(Meant(PlannerBox::Growth));
  in.work = Meant(PlannerBox::Nominal);
  in.workName = WorkName::WorkDiameter;
  in.tolerance = Given(Meant(PlannerBox::Tolerance));
  in.each = each;
  if (Text(PlannerBox::Rows) == "range") {
    in.from = Meant(PlannerBox::From);
    in.to = Meant(PlannerBox::To);
  }
  plan = Plan(in, options);
  rows = std::move(plan.rows);
  plan.rows.clear();
  // The setup in the words of the boxes as shown.
  NearTexts described;
  described.wheel = in.wheel;
  described.unit = in.unit;
  described.growth = Given(Text(PlannerBox::Growth));
  described.nominal = Text(PlannerBox::Nominal);
  described.each = in.each;
  plan.setup = DescribeSetup(described, options);
}

void PlannerModel::State::Reidentify() {
  identity = IdentifyAnswer();
  identityBox.reset();
  if (Blank(Text(PlannerBox::Measured)) && Blank(Text(PlannerBox::Counted))) return;
  Options options;
  options.separator = separator;
  options.language = language;
  Remean();
  IdentifyTexts asked{Meant(PlannerBox::Measured), Text(PlannerBox::Counted), Text(PlannerBox::Unit)};
  if (!Blank(Text(PlannerBox::Lie))) asked.pattern = Text(PlannerBox::Lie);
  identity = IdentifyWheel(asked, options);
  if (identity.outcome != Outcome::Answered) {
    identityBox = BoxOf(identity.about);
    if (identityBox != PlannerBox::Counted && identityBox != PlannerBox::Lie) identityBox = PlannerBox::Measured;
  }
}

RankWork PlannerModel::State::Work() const {
  RankWork work;
  work.unit = Text(PlannerBox::Unit);
  work.growth = Given(Meant(PlannerBox::Growth));
  work.blank = Meant(PlannerBox::Nominal);
  work.tolerance = Given(Meant(PlannerBox::Tolerance));
  return work;
}

// What a ranking is made on: the work and how its texts read.
std::string PlannerModel::State::RankingKey() const {
  std::string key;
  for (const PlannerBox box : {PlannerBox::Unit, PlannerBox::Growth, PlannerBox::Nominal, PlannerBox::Tolerance,
                               PlannerBox::Decimals}) {
    key += Text(box);
    key.push_back('\0');
  }
  return key + separator;
}

// The list read for ranking, afresh after each change of it or of the
// separator (the ranking holds its texts): each wheel's texts in the file's
// form, read as the user reads them (InUsersForm), so that a wheel ranks
// alike under every separator and its reason quotes what Use puts into
// the boxes.
void PlannerModel::State::ReadRanking() {
  ranking.reset();
  rankedWheels.clear();
  rankedWheels.reserve(wheels.size());
  for (const SavedWheel& wheel : wheels) rankedWheels.push_back(InUsersForm(wheel, separator));
  std::vector<WheelToRank> list;
  list.reserve(rankedWheels.size());
  for (const SavedWheel& wheel : rankedWheels) {
    const WheelNamesAnswer names = ReadWheelNames(wheel.form, wheel.pattern, {});
    list.push_back({WheelOf(wheel.value, wheel.teeth, wheel.angle, wheel.tilt, names), wheel.name, wheel.unit});
  }
  ranking.emplace(std::move(list));
}

// The ranking's page shown, on the work as it is.
void PlannerModel::State::RankPage() {
  const std::string key = RankingKey();
  if (!rankedOnce || rankedVersion != listVersion || rankedKey != key) rankingPage = 0;
  if (!ranking) ReadRanking();
  RankWork work = Work();
  work.first = rankingPage * kRankingPage;
  work.count = kRankingPage;
  const RankAnswer answer = ranking->Rank(work, ReadOptions());
  rankingTotal = answer.total;
  rankingRows.clear();
  for (const RankedWheel& row : answer.rows) {
    rankingRows.push_back({row.index, row.index < wheels.size() ? wheels[row.index].name : std::string(), row});
  }
  rankedOnce = true;
  rankedVersion = listVersion;
  rankedKey = key;
}

void PlannerModel::State::Splice(std::size_t at, std::size_t removed, const std::vector<SavedWheel>& added) {
  const auto start = wheels.begin() + static_cast<std::ptrdiff_t>(at);
  wheels.erase(start, start + static_cast<std::ptrdiff_t>(removed));
  wheels.insert(wheels.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
  ++listVersion;
  ranking.reset();
  rankingRows.clear();
  keepWheels = true;
}

// A change of the list made, to be undone.
void PlannerModel::State::Change(WheelChange change) {
  Splice(change.at, change.before.size(), change.after);
  picked = change.pickedAfter;
  status = change.done;
  redoBefore = std::move(redo);
  redo.clear();
  undo.push_back(std::move(change));
  lastKept = LastKept::Done;
  ShowPicked();
}

void PlannerModel::State::UndoLast() {
  if (undo.empty()) {
    status = Say("There is nothing to undo.");
    return;
  }
  WheelChange change = std::move(undo.back());
  undo.pop_back();
  Splice(change.at, change.after.size(), change.before);
  picked = change.pickedBefore;
  status = change.undone;
  redo.push_back(std::move(change));
  lastKept = LastKept::Undone;
  ShowPicked();
}

void PlannerModel::State::RedoLast() {
  if (redo.empty()) {
    status = Say("There is nothing to redo.");
    return;
  }
  WheelChange change = std::move(redo.back());
  redo.pop_back();
  Splice(change.at, change.before.size(), change.after);
  picked = change.pickedAfter;
  status = change.done;
  undo.push_back(std::move(change));
  lastKept = LastKept::Redone;
  ShowPicked();
}

// The last change handed out to keep, taken back: the front-end kept the
// list as it was before it.
void PlannerModel::State::TakeBack(std::string_view why) {
  switch (lastKept) {
    case LastKept::None: break;
    case LastKept::Done: {
      WheelChange change = std::move(undo.back());
      undo.pop_back();
      Splice(change.at, change.after.size(), change.before);
      picked = change.pickedBefore;
      redo = std::move(redoBefore);
      break;
    }
    case LastKept::Undone: {
      WheelChange change = std::move(redo.back());
      redo.pop_back();
      Splice(change.at, change.before.size(), change.after);
      picked = change.pickedAfter;
      undo.push_back(std::move(change));
      break;
    }
    case LastKept::Redone: {
      WheelChange change = std::move(undo.back());
      undo.pop_back();
      Splice(change.at, change.after.size(), change.before);
      picked = change.pickedBefore;
      redo.push_back(std::move(change));
      break;
    }
  }
  // The list is as the front-end keeps it already.
  keepWheels = false;
  lastKept = LastKept::None;
  redoBefore.clear();
  // A desktop window says why in its own words (its file); the page's
  // storage says nothing of why.
  status = !why.empty() ? std::string(why)
                        : Say("This browser would not keep the wheels (its storage is off or full); the list is unchanged.");
  ShowPicked();
}

// The list as the front-end keeps it: a wheels file's text, or a list
// of wheels written before the format was versioned; a wheel that does not
// read left out (the list was changed outside the planner). A list kept
// before its number texts had the file's form is handed back to keep in
// it where a text was carried, so that it reads alike for every reader.
void PlannerModel::State::LoadWheels(std::string_view text) {
  WheelFileAnswer kept = ReadKeptWheels(text, separator);
  wheels = std::move(kept.wheels);
  keepWheels = kept.carried;
  ++listVersion;
  ranking.reset();
  rankingRows.clear();
  // Another window's change: this one's undoing no longer applies to it.
  undo.clear();
  redo.clear();
  lastKept = LastKept::None;
  if (picked && *picked >= wheels.size()) picked.reset();
  listPage = std::min(listPage, wheels.empty() ? 0 : (wheels.size() - 1) / kListPage);
}

void PlannerModel::State::ShowPicked() {
  if (picked && *picked >= wheels.size()) picked.reset();
  if (picked) listPage = *picked / kListPage;
  listPage = std::min(listPage, wheels.empty() ? 0 : (wheels.size() - 1) / kListPage);
}

bool Same(const SavedWheel& one, const SavedWheel& other) {
  return one.name == other.name && one.form == other.form && one.pattern == other.pattern &&
         one.value == other.value && one.teeth == other.teeth && one.angle == other.angle && one.tilt == other.tilt &&
         one.unit == other.unit;
}

// Why a name cannot be kept, or "".
std::string NameProblem(std::string_view name) {
  const std::size_t length = Utf16Length(name);
  if (length <= kMaxSavedText) return {};
  return SayCount("A name has at most {most} characters; this one has {n}.",
                  "A name has at most {most} characters; this one has {n}.", static_cast<std::int64_t>(length),
                  {{"most", Digits(kMaxSavedText)}});
}

void PlannerModel::State::Save() {
  const std::string name(detail::Trimmed(Text(PlannerBox::Name)));
  if (name.empty()) {
    status = Say("Give the wheel a name first.");
    return;
  }
  if (const std::string problem = NameProblem(name); !problem.empty()) {
    status = Say("{problem} Nothing was saved.", {{"problem", problem}});
    return;
  }
  SavedWheel wheel{name,
                   Text(PlannerBox::Form),
                   Text(PlannerBox::Pattern),
                   Text(PlannerBox::Value),
                   Text(PlannerBox::Teeth),
                   Text(PlannerBox::Angle),
                   Text(PlannerBox::Tilt),
                   Text(PlannerBox::Unit)};
  // A pitch without a unit of its own is in the work's: it keeps that unit.
  if (wheel.form == "pitch" && !HasOwnUnit(wheel.value)) wheel.value = std::string(detail::Trimmed(wheel.value)) + wheel.unit;
  // Kept in the file's form, whatever the user's separator.
  wheel = InFileForm(std::move(wheel), separator);
  const std::array<std::pair<PlannerBox, const std::string*>, 4> parts = {{{PlannerBox::Value, &wheel.value},
                                                                          {PlannerBox::Teeth, &wheel.teeth},
                                                                          {PlannerBox::Angle, &wheel.angle},
                                                                          {PlannerBox::Tilt, &wheel.tilt}}};
  for (const auto& [box, text] : parts) {
    const std::size_t length = Utf16Length(*text);
    if (length > kMaxSavedText) {
      status = SayCount("A saved wheel's texts have at most {most} characters; {label} has {n}. Nothing was saved.",
                        "A saved wheel's texts have at most {most} characters; {label} has {n}. Nothing was saved.",
                        static_cast<std::int64_t>(length),
                        {{"most", Digits(kMaxSavedText)}, {"label", Label(box, wheel.form)}});
      return;
    }
  }
  if (!Keepable(wheel)) {
    status = Say("This wheel cannot be kept as it is. Nothing was saved.");
    return;
  }
  const auto found = std::find_if(wheels.begin(), wheels.end(), [&](const SavedWheel& kept) { return kept.name == name; });
  WheelChange change;
  change.pickedBefore = picked;
  if (found != wheels.end()) {
    change.at = static_cast<std::size_t>(found - wheels.begin());
    change.before = {*found};
    change.done = Say("Saved over \"{name}\".", {{"name", name}});
    // The same wheel saved again changes nothing, and leaves nothing to undo.
    if (Same(*found, wheel)) {
      status = change.done;
      picked = change.at;
      ShowPicked();
      return;
    }
    change.undone = Say("\"{name}\" is back as it was.", {{"name", name}});
  } else {
    if (wheels.size() >= kMaxSavedWheels) {
      status = Say("The list holds at most {most} wheels; delete one first. Nothing was saved.",
                   {{"most", Digits(kMaxSavedWheels)}});
      return;
    }
    change.at = wheels.size();
    change.done = Say("Saved \"{name}\".", {{"name", name}});
    change.undone = Say("\"{name}\" is no longer saved.", {{"name", name}});
  }
  change.pickedAfter = change.at;
  change.after = {std::move(wheel)};
  Change(std::move(change));
}

void PlannerModel::State::Rename() {
  const std::string name(detail::Trimmed(Text(PlannerBox::Name)));
  if (!picked) {
    status = Say("Pick a wheel in the list first.");
    return;
  }
  if (name.empty()) {
    status = Say("Type the new name into Name first.");
    return;
  }
  if (const std::string problem = NameProblem(name); !problem.empty()) {
    status = Say("{problem} The wheel keeps its name.", {{"problem", problem}});
    return;
  }
  const std::size_t index = *picked;
  for (std::size_t k = 0; k < wheels.size(); ++k) {
    if (k != index && wheels[k].name == name) {
      status = Say("A wheel is already named \"{name}\".", {{"name", name}});
      return;
    }
  }
  const std::string old = wheels[index].name;
  WheelChange change;
  change.at = index;
  change.before = {wheels[index]};
  change.after = {wheels[index]};
  change.after.front().name = name;
  change.pickedBefore = index;
  change.pickedAfter = index;
  change.done = Say(R"(Renamed "{old}" to "{name}".)", {{"old", old}, {"name", name}});
  if (old == name) {  // nothing changes, nothing to undo
    status = change.done;
    return;
  }
  change.undone = Say(R"("{name}" has its name "{old}" again.)", {{"name", name}, {"old", old}});
  Change(std::move(change));
}

void PlannerModel::State::Delete() {
  if (!picked) {
    status = Say("Pick a wheel in the list first.");
    return;
  }
  const std::size_t index = *picked;
  WheelChange change;
  change.at = index;
  change.before = {wheels[index]};
  change.pickedBefore = index;
  if (wheels.size() > 1) change.pickedAfter = std::min(index, wheels.size() - 2);
  change.done = Say("Deleted \"{name}\".", {{"name", wheels[index].name}});
  change.undone = Say("\"{name}\" is back.", {{"name", wheels[index].name}});
  Change(std::move(change));
}

// A saved wheel put into the panel as it was saved, its numbers written
// with the user's separator: a wheel diameter or pitch saved under the
// other unit keeps that unit as its own, and the work its unit.
void PlannerModel::State::Use(std::optional<std::size_t> index) {
  if (!index) index = picked;
  if (!index || *index >= wheels.size()) {
    status = Say("Pick a wheel in the list first.");
    return;
  }
  const SavedWheel wheel = InUsersForm(wheels[*index], separator);
  Typing(PlannerBox::Form, wheel.form);
  Typing(PlannerBox::Pattern, wheel.pattern);
  Typing(PlannerBox::Teeth, wheel.teeth);
  Typing(PlannerBox::Angle, wheel.angle);
  Typing(PlannerBox::Tilt, wheel.tilt);
  std::string value = wheel.value;
  if (LengthForm(wheel.form) && !wheel.unit.empty() && wheel.unit != Text(PlannerBox::Unit) && !Blank(value) &&
      !HasOwnUnit(value)) {
    value = std::string(detail::Trimmed(value)) + wheel.unit;
  }
  Typing(PlannerBox::Value, value);
  wheelViews.clear();
  rangeFirst = 0;
}

// The unmarked wheel as identified: a straight wheel of its diameter, in
// the work's unit, and teeth.
void PlannerModel::State::UseIdentified() {
  if (identity.outcome != Outcome::Answered || (Blank(Text(PlannerBox::Measured)) && Blank(Text(PlannerBox::Counted)))) {
    return;
  }
  Typing(PlannerBox::Form, "teeth");
  Typing(PlannerBox::Pattern, "straight");
  Typing(PlannerBox::Value, Meant(PlannerBox::Measured));
  Typing(PlannerBox::Teeth, Text(PlannerBox::Counted));
  Typing(PlannerBox::Tilt, "0");
  wheelViews.clear();
  rangeFirst = 0;
}

void PlannerModel::State::Import(std::string_view text, std::string_view file) {
  if (text.size() > kMaxFileBytes) {
    status = Say(
        "This file is too large to be a list of wheels: a list holds at most {most} wheels and its file at most "
        "{megabytes} MB. The list is unchanged.",
        {{"most", Digits(kMaxSavedWheels)}, {"megabytes", kMaxFileMegabytes}});
    return;
  }
  Options older;  // how a file written before the file's form is read
  older.separator = separator;
  WheelFileAnswer read = ReadWheelFile(text, older);
  if (read.outcome != Outcome::Answered) {
    status = Say("{reason} The list is unchanged.", {{"reason", read.message}});
    return;
  }
  const std::size_t count = read.wheels.size();
  WheelMergeAnswer merged = MergeWheels(wheels, std::move(read.wheels));
  if (merged.outcome != Outcome::Answered) {
    status = Say("{reason} The list is unchanged.", {{"reason", merged.message}});
    return;
  }
  const std::string done = SayCount("Imported {n} wheel from {file}; the list has {count}.",
                                    "Imported {n} wheels from {file}; the list has {count}.",
                                    static_cast<std::int64_t>(count),
                                    {{"file", file}, {"count", Digits(merged.wheels.size())}});
  if (merged.added == 0) {
    status = done;
    return;
  }
  WheelChange change;
  change.at = wheels.size();
  change.after.assign(std::make_move_iterator(merged.wheels.end() - static_cast<std::ptrdiff_t>(merged.added)),
                      std::make_move_iterator(merged.wheels.end()));
  change.pickedBefore = picked;
  change.pickedAfter = picked;
  change.done = done;
  change.undone = Say("The import is undone: the list is as it was.");
  Change(std::move(change));
}

std::string PlannerModel::State::KeptInputs() const {
  JsonText out;
  out.Open();
  for (std::size_t k = 0; k < kPlannerBoxes; ++k) {
    if (static_cast<PlannerBox>(k) == PlannerBox::Name) continue;
    out.Field(kBoxNames.at(k), texts.at(k));
  }
  return out.Name("each").Whole(each).Close().Take();
}

namespace {

// Where a page of `size` entries from `first` lies in `total`, worded by
// `words` from the place's first, last and total (as texts).
template <class Words>
PagePlace Place(std::size_t first, std::size_t size, std::size_t total, Words words) {
  PagePlace place;
  if (total <= size) return place;
  const std::size_t last = std::min(first + size, total);
  place.shown = true;
  place.place = words(Digits(first + 1), Digits(last), Digits(total));
  place.previous = first > 0;
  place.next = last < total;
  return place;
}

std::string RoleText(RowRole role) {
  switch (role) {
    case RowRole::AtOrBelow: return Say("at or below");
    case RowRole::Above: return Say("above");
    case RowRole::Other: break;
  }
  return {};
}

}  // namespace

PlannerScreen PlannerModel::State::Screen() const {
  PlannerScreen screen;
  const std::string& form = Text(PlannerBox::Form);
  const bool range = Text(PlannerBox::Rows) == "range";
  for (std::size_t k = 0; k < kPlannerBoxes; ++k) {
    const auto box = static_cast<PlannerBox>(k);
    BoxScreen& shown = screen.boxes.at(k);
    shown.text = texts.at(k);
    shown.label = Label(box, form);
    if (box == PlannerBox::Teeth) shown.shown = form == "teeth";
    if (box == PlannerBox::Angle) shown.shown = Angled(Text(PlannerBox::Pattern));
    if (box == PlannerBox::From || box == PlannerBox::To) shown.shown = range;
  }

  // The planner's answer; its rows are the table's, below.
  screen.plan = plan;
  const bool answered = plan.outcome == Outcome::Answered;
  if (!answered) {
    std::optional<PlannerBox> box = BoxOf(plan.about);
    if (planNamesRefused) {
      Options options;
      options.separator = separator;
      options.language = language;
      box = ReadWheelNames(form, "straight", options).outcome == Outcome::Answered ? PlannerBox::Pattern
                                                                                 : PlannerBox::Form;
    }
    screen.message = {box, plan.message};
    if (box) screen.boxes.at(At(*box)).problem = plan.message;
    screen.waiting = Waiting(plan, box, form);
  } else {
    screen.verdictShare = Say("{share} % of the pitch", {{"share", plan.check.share}});
  }
  Options options;
  options.separator = separator;
  options.language = language;
  const WheelNamesAnswer names = ReadWheelNames(form, Text(PlannerBox::Pattern), options);
  if (names.outcome == Outcome::Answered) {
    WheelTexts wheel;
    wheel.form = names.form;
    if (Angled(Text(PlannerBox::Pattern))) screen.patternNote = HelixNote(wheel, options);
    screen.markings = StandardMarkings(wheel, options);
  }

  // The table: round the work diameter, or a page of the range.
  screen.range = range;
  screen.tableTitle = range ? Say("Tracking diameters over the range") : Say("Tracking diameters round the work diameter");
  if (answered) {
    const std::size_t total = rows.size();
    std::size_t first = 0;
    std::size_t count = total;
    if (range) {
      first = std::min(rangeFirst, total);
      if (first >= total) first = total > kRangePage ? (total - 1) / kRangePage * kRangePage : 0;
      count = std::min(kRangePage, total - first);
      screen.rowsPlace = Place(first, kRangePage, total, [](const std::string& from, const std::string& to,
                                                            const std::string& of) {
        return Say("Rows {first} to {last} of {total}.", {{"first", from}, {"last", to}, {"total", of}});
      });
      if (screen.rowsPlace.shown) screen.rowsPlace.previous = first > 0;
    }
    for (std::size_t k = first; k < first + count; ++k) {
      PlanRow row = rows[k];
      std::string role = RoleText(row.role);
      screen.rows.push_back({std::move(row), std::move(role)});
    }
  }
  screen.moreRows = !range && each < kMostEach;

  // The unmarked wheel.
  IdentifyScreen& identify = screen.identify;
  identify.asked = !Blank(Text(PlannerBox::Measured)) || !Blank(Text(PlannerBox::Counted));
  if (identify.asked && identity.outcome == Outcome::Answered) {
    for (const IdentifyReading& reading : identity.readings) {
      const bool angled = reading.atPatternAngle;
      const bool dp = !angled || identity.readings.size() == 1;
      const std::initializer_list<Placeholder> pitch{{"millimetres", reading.pitchMillimetres},
                                                     {"inches", reading.pitchInches}};
      identify.entries.emplace_back(angled ? Say("Pitch at 30\u00B0, from the rim") : Say("Pitch round the rim"),
                                    Say("{millimetres} mm, {inches} in", pitch));
      identify.entries.emplace_back(angled ? Say("Teeth per inch at 30\u00B0") : Say("Teeth per inch"),
                                    reading.teethPerInch);
      if (dp) identify.entries.emplace_back(Say("Diametral pitch"), reading.diametralPitch);
      for (const StandardMatch& match : reading.nearest) {
        if (!dp && &match == &reading.nearest[1]) continue;  // the DP, the straight reading's
        identify.entries.emplace_back(
            angled && &match != &reading.nearest[1] ? Say("Nearest {system} at 30\u00B0", {{"system", match.system}})
                                                     : Say("Nearest {system}", {{"system", match.system}}),
            Say("{standard} ({off} %)", {{"standard", match.standard}, {"off", match.off}}));
      }
    }
    if (identity.matches.empty()) identify.entries.emplace_back(Say("Matches"), identity.match);
    for (const std::string& match : identity.matches) identify.entries.emplace_back(Say("Matches"), match);
    identify.notes = identity.notes;
    identify.usable = true;
  } else if (identify.asked) {
    identify.problem = {identityBox, identity.message};
    if (identityBox) screen.boxes.at(At(*identityBox)).problem = identity.message;
  }

  // The saved wheels.
  WheelsScreen& list = screen.wheels;
  list.total = wheels.size();
  list.importLimit = kMaxFileBytes;
  const std::size_t firstListed = listPage * kListPage;
  for (std::size_t k = firstListed; k < std::min(firstListed + kListPage, wheels.size()); ++k) {
    list.page.emplace_back(k, wheels[k].name);
  }
  list.picked = picked;
  list.listPlace = Place(firstListed, kListPage, wheels.size(),
                         [](const std::string& from, const std::string& to, const std::string& of) {
                           return Say("Wheels {first} to {last} of {total}.",
                                      {{"first", from}, {"last", to}, {"total", of}});
                         });
  list.status = status;
  if (!undo.empty()) list.undo = Say("Undo");
  if (!redo.empty()) list.redo = Say("Redo");
  list.ranked = rankedOnce && rankedVersion == listVersion && rankedKey == RankingKey();
  if (rankedVersion == listVersion) {
    list.ranking = rankingRows;
    list.rankingPlace = Place(rankingPage * kRankingPage, kRankingPage, rankingTotal,
                              [](const std::string& from, const std::string& to, const std::string& of) {
                                return Say("Wheels {first} to {last} of {total}, the best first.",
                                           {{"first", from}, {"last", to}, {"total", of}});
                              });
  }
  if (wheels.empty()) list.emptyRanking = Say("No wheel saved yet: name the panel's wheel and save it.");

  screen.keepInputs = KeptInputs();
  if (keepWheels) screen.keepWheels = WriteWheelFile(wheels);
  for (const PlannerBox box : kShared) {
    if (!range && (box == PlannerBox::From || box == PlannerBox::To)) continue;
    const bool number = std::find(kNumbers.begin(), kNumbers.end(), box) != kNumbers.end();
    screen.link.emplace_back(PlannerBoxName(box), number ? CanonicalText(Text(box), options) : Text(box));
  }
  screen.link.emplace_back(kLinkSeparatorName, ".");
  return screen;
}

PlannerModel::PlannerModel(const PlannerStart& start) : state_(std::make_unique<State>()) {
  const SpokenLanguage speaking(start.language);
  state_->Start(start);
}
PlannerModel::~PlannerModel() = default;
PlannerModel::PlannerModel(PlannerModel&&) noexcept = default;
PlannerModel& PlannerModel::operator=(PlannerModel&&) noexcept = default;

PlannerScreen PlannerModel::Apply(const PlannerCommand& command) {
  State& s = *state_;
  if (command.action == PlannerAction::Language) s.language = command.text;
  const SpokenLanguage speaking(s.language);
  s.keepWheels = false;
  bool replan = false;
  bool reidentify = false;
  switch (command.action) {
    case PlannerAction::Set:
      s.SetBox(command.box, command.text);
      replan = command.box != PlannerBox::Measured && command.box != PlannerBox::Counted &&
               command.box != PlannerBox::Name && command.box != PlannerBox::Lie;
      reidentify = command.box == PlannerBox::Measured || command.box == PlannerBox::Counted ||
                   command.box == PlannerBox::Unit || command.box == PlannerBox::Lie;
      break;
    case PlannerAction::MoreRows:
      s.each = std::min(s.each + kEachStep, kMostEach);
      replan = true;
      break;
    case PlannerAction::PreviousRows: s.rangeFirst = s.rangeFirst > kRangePage ? s.rangeFirst - kRangePage : 0; break;
    case PlannerAction::NextRows:
      if (s.rangeFirst + kRangePage < s.rows.size()) s.rangeFirst += kRangePage;
      break;
    case PlannerAction::PreviousRanking:
    case PlannerAction::NextRanking: {
      s.RankPage();
      const std::size_t pages = (s.rankingTotal + kRankingPage - 1) / kRankingPage;
      if (command.action == PlannerAction::PreviousRanking && s.rankingPage > 0) --s.rankingPage;
      if (command.action == PlannerAction::NextRanking && s.rankingPage + 1 < pages) ++s.rankingPage;
      s.RankPage();
      break;
    }
    case PlannerAction::PreviousList:
      if (s.listPage > 0) --s.listPage;
      break;
    case PlannerAction::NextList:
      if ((s.listPage + 1) * kListPage < s.wheels.size()) ++s.listPage;
      break;
    case PlannerAction::Pick:
      if (command.index && *command.index < s.wheels.size()) {
        s.picked = command.index;
        s.Text(PlannerBox::Name) = s.wheels[*command.index].name;
        s.ShowPicked();
      } else {
        s.picked.reset();
      }
      break;
    case PlannerAction::Save: s.Save(); break;
    case PlannerAction::Rename: s.Rename(); break;
    case PlannerAction::Delete: s.Delete(); break;
    case PlannerAction::Use:
      s.Use(command.index);
      replan = true;
      break;
    case PlannerAction::UseIdentified:
      s.UseIdentified();
      replan = true;
      break;
    case PlannerAction::Undo: s.UndoLast(); break;
    case PlannerAction::Redo: s.RedoLast(); break;
    case PlannerAction::Import: s.Import(command.text, command.file); break;
    case PlannerAction::Exported:
      s.status = SayCount("Exported {n} wheel.", "Exported {n} wheels.", static_cast<std::int64_t>(s.wheels.size()));
      break;
    case PlannerAction::NotKept: s.TakeBack(command.text); break;
    case PlannerAction::WheelsKept: s.LoadWheels(command.text); break;
    case PlannerAction::Separator:
      s.SwitchSeparator(command.text);
      replan = true;
      reidentify = true;
      break;
    case PlannerAction::Language:
      // The answers made again in it; a status said before stays as said.
      replan = true;
      reidentify = true;
      if (s.rankedOnce) s.RankPage();
      break;
  }
  if (replan) s.Replan();
  if (reidentify) s.Reidentify();
  // A list of no wheels is ranked at no cost.
  if (s.wheels.empty()) s.RankPage();
  PlannerScreen screen = s.Screen();
  s.keepWheels = false;
  return screen;
}

PlannerScreen PlannerModel::Rank() {
  State& s = *state_;
  const SpokenLanguage speaking(s.language);
  const bool current = s.rankedOnce && s.rankedVersion == s.listVersion && s.rankedKey == s.RankingKey();
  if (!current) s.RankPage();
  return s.Screen();
}

PlannerScreen PlannerModel::Screen() const {
  const SpokenLanguage speaking(state_->language);
  return state_->Screen();
}

std::string PlannerModel::ExportText() const { return WriteWheelFile(state_->wheels); }

std::string PlannerModel::CsvText() const {
  const State& s = *state_;
  const SpokenLanguage speaking(s.language);
  const std::string between = s.separator == "," ? ";" : ",";
  const auto field = [&](std::string_view value) {
    if (value.find(between) == std::string_view::npos && value.find_first_of("\"\r\n") == std::string_view::npos) {
      return std::string(value);
    }
    std::string quoted = "\"";
    for (const char c : value) {
      if (c == '"') quoted.push_back('"');
      quoted.push_back(c);
    }
    return quoted + "\"";
  };
  const std::string& unit = s.Text(PlannerBox::Unit);
  // The growth each row assumed, after the blank, where a growth is given.
  const bool range = s.Text(PlannerBox::Rows) == "range";
  const bool grown = s.plan.outcome == Outcome::Answered &&
                     std::any_of(s.rows.begin(), s.rows.end(), [](const PlanRow& row) { return !row.growth.empty(); });
  std::string csv;
  const auto line = [&](std::vector<std::string> cells, const std::string& growth) {
    if (grown) cells.insert(cells.begin() + 4, growth);
    bool first = true;
    for (const auto& cell : cells) {
      if (!first) csv += between;
      csv += field(cell);
      first = false;
    }
    csv += "\r\n";
  };
  line({Say("Crests"), Say("Tracking diameter ({unit})", {{"unit", unit}}),
        Say("Difference: work - tracking ({unit})", {{"unit", unit}}), Say("Blank diameter ({unit})", {{"unit", unit}}),
        Say("Share of the pitch (%)"), Say("Verdict")},
       Say("Growth ({unit})", {{"unit", unit}}));
  if (s.plan.outcome != Outcome::Answered) return csv;
  for (const PlanRow& row : s.rows) {
    line({row.crests, row.diameter, row.difference, row.blank, range ? std::string() : row.share,
          range ? std::string() : std::string(VerdictText(row.verdict))},
         row.growth);
  }
  return csv;
}

std::string PlannerModel::AnswerText() const {
  const State& s = *state_;
  const SpokenLanguage speaking(s.language);
  const PlannerAnswer& plan = s.plan;
  std::string text = Say("Will it track? {setup}", {{"setup", plan.setup}}) + "\n";
  if (plan.outcome != Outcome::Answered) return text + plan.message + "\n";
  // What to do, first; then the verdict.
  text += Say("{action}.", {{"action", plan.action}}) + "\n";
  text += Say("Verdict: {verdict}, {share} % of the pitch.",
              {{"verdict", VerdictText(plan.check.verdict)}, {"share", plan.check.share}}) +
          "\n";
  text += plan.check.summary + "\n" + plan.round.sentence + "\n";
  if (plan.fit.tracks) text += plan.fit.already + "\n";
  for (const FitRow& row : plan.fit.rows) {
    for (const std::string& sentence : row.sentences) text += sentence + "\n";
  }
  for (const WheelSuggestion& wheel : plan.fit.wheels) text += wheel.sentence + "\n";
  for (const std::string& note : plan.notes) text += note + "\n";
  // The table, its columns parted by tabs, a range's every row.
  const bool range = s.Text(PlannerBox::Rows) == "range";
  text += "\n" +
          (range ? Say("Tracking diameters over the range") : Say("Tracking diameters round the work diameter")) +
          "\n";
  const std::array<std::string, 6> header = {Say("Crests"),         Say("Tracking diameter"),
                                             Say("Difference, work \u2212 tracking"), Say("Blank diameter"),
                                             Say("% of the pitch"), Say("Verdict")};
  const auto line = [&](const std::array<std::string, 6>& cells) {
    for (std::size_t k = 0; k < cells.size(); ++k) text += (k == 0 ? "" : "\t") + cells.at(k);
    text += "\n";
  };
  line(header);
  for (const PlanRow& row : s.rows) {
    line({row.crests, row.diameter, row.difference, row.blank, range ? std::string() : row.share,
          range ? std::string() : std::string(VerdictText(row.verdict))});
  }
  return text;
}

}  // namespace orbisk
