// The planner as one model: what the user edits (every box as typed, with
// the unit it was typed in; the rows asked for and the page of them shown;
// the saved wheels and the one picked; what can be undone), changed only by
// the user's actions as commands, and after each command the one answer the
// screen shows (PlannerScreen). Every front-end (the page, the planning
// windows) holds one PlannerModel, hands it the user's actions and the
// platform's settings, keeps what the model hands it to keep (its inputs and
// its saved wheels, as texts), and lays out the screen: it decides,
// converts, counts and words nothing itself.
//
// A switch never changes what the user means. Switching the work's unit
// keeps the wheel (a pitch or a wheel diameter typed without a unit of its
// own is written with the unit it was typed in, "0.8mm") and carries the
// work's lengths to the new unit by the exact inch; switching back gives
// every length back as it was typed, as long as that box was not edited
// since. Switching how the wheel is given shows the same wheel in the new
// marking; switching back before the marking is edited shows it as typed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbisk/planning.h"
#include "orbisk/request.h"

namespace orbisk {

/// The planner's boxes. Their names (PlannerBoxName) are those its inputs
/// are kept and linked under: "form", "pattern", "value", "teeth", "angle",
/// "tilt", "unit", "nominal", "tolerance", "growth", "decimals", "rows",
/// "from", "to", "measured", "counted", "name", "lie".
enum class PlannerBox : std::uint8_t {
  Form,       // how the wheel is given: "pitch", "tpi", "dp", "teeth"
  Pattern,    // "straight", "diagonal", "diamond"
  Value,      // the marking: circular pitch, TPI, DP or the wheel diameter
  Teeth,      // the wheel's teeth (a wheel given by diameter and teeth)
  Angle,      // the pattern's angle, degrees (diagonal, diamond)
  Tilt,       // the tilt of the knurl's axis, degrees
  Unit,       // the work's unit: "mm", "in"
  Nominal,    // the work diameter
  Tolerance,  // a share of the pitch ("8 %") or a length
  Growth,     // what knurling adds to the diameter; empty: none
  Decimals,   // "0" to "6"
  Rows,       // "near": round the work diameter; "range": from one diameter to another
  From,       // the range's start
  To,         // the range's end
  Measured,   // an unmarked wheel's measured diameter, in the work's unit
  Counted,    // its counted teeth
  Name,       // the name to save the wheel under, or to rename the picked one to
  /// How the unmarked wheel's teeth lie, as the user sees them: "" (not
  /// said: it is read both ways, straight first), "straight", or
  /// "diagonal" or "diamond" (at 30°): a choice, "Teeth at 30°?".
  Lie,
};
inline constexpr std::size_t kPlannerBoxes = 18;

[[nodiscard]] std::string_view PlannerBoxName(PlannerBox box);
[[nodiscard]] std::optional<PlannerBox> PlannerBoxNamed(std::string_view name);

/// What the user does.
enum class PlannerAction : std::uint8_t {
  Set,              // `box` now holds `text` (typed, or chosen in a list)
  MoreRows,         // more rows round the work diameter
  PreviousRows,     // the range's page before the one shown
  NextRows,         // and after it
  PreviousRanking,  // the ranking's page before the one shown
  NextRanking,
  PreviousList,     // the saved wheels' page before the one shown
  NextList,
  Pick,             // the saved wheel `index` picked in the list: the name box takes its name
  Save,             // the panel's wheel saved under the name box's text (over a wheel of that name)
  Rename,           // the picked wheel renamed to the name box's text
  Delete,           // the picked wheel deleted
  Use,              // the picked wheel (or wheel `index`, where given) put into the panel
  UseIdentified,    // the unmarked wheel, as identified, put into the panel
  Undo,             // the last change of the saved wheels undone
  Redo,             // and done again
  Import,           // `text`, a wheels file's text, named `file`, merged into the list
  Exported,         // the list was handed out as a file (ExportText)
  NotKept,          // the front-end could not keep the wheels the last answer handed it: that change is taken back;
                    // `text`, where given, says why in the front-end's words (else the browser's storage is meant)
  WheelsKept,       // `text` is the saved wheels as the front-end keeps them (another window or tab changed them)
  Separator,        // the platform's decimal separator is now `text`
  Language,         // the user's language is now `text` (a tag, as Options::language)
};

struct PlannerCommand {
  PlannerAction action = PlannerAction::Set;
  PlannerBox box = PlannerBox::Nominal;
  std::string_view text{};
  std::optional<std::size_t> index{};
  std::string_view file{};  // Import: the file's name, as the user sees it
};

/// Where the planner starts: the platform's decimal separator, the inputs
/// the front-end kept from the last session (PlannerScreen::keepInputs, as
/// it was handed out; empty or unreadable: none), and the inputs of a link
/// or the command that opened it (by box name, as PlannerScreen::link
/// hands them out: its numbers written with the separator that its
/// "decimal" names, "." whatever the sharer's; a link without one is older,
/// its numbers as typed under `linkSeparator`, or where that is empty under
/// the platform's).
/// The saved wheels come after the first answer (WheelsKept), so that a
/// long list never holds it up.
struct PlannerStart {
  std::string_view separator{};
  std::string_view keptInputs{};
  std::vector<std::pair<std::string_view, std::string_view>> link{};
  std::string_view linkSeparator{};
  /// The user's language, as Options::language: every text of the screen
  /// in it.
  std::string_view language{};
};

/// A message, with the box it is about (none: about the whole).
struct BoxMessage {
  std::optional<PlannerBox> box{};
  std::string text;
};

/// A page of a list: "Rows 101 to 200 of 2500." and whether there is one
/// before and after; `shown` false where the whole list is on one page.
struct PagePlace {
  bool shown = false;
  std::string place;
  bool previous = false;
  bool next = false;
};

/// One box as the screen shows it.
struct BoxScreen {
  std::string text;      // the text in it (for a list, the value chosen)
  std::string label;     // its label, where the model words it ("Circular pitch")
  bool shown = true;     // hidden: the box does not apply (teeth of a pitch wheel)
  std::string problem;   // why its text does not read, "" where it does
};

/// A row of the planner's table (PlanRow's texts, the difference the work
/// less the tracking diameter) with its role in words ("at or below").
struct ScreenRow {
  PlanRow row;
  std::string roleText;
};

/// A row of the ranking: the saved wheel's index and name, and what
/// CheckBlank says of it on the panel's work, or why it is not ranked.
struct ScreenRankedWheel {
  std::size_t index = 0;
  std::string name;
  RankedWheel ranked;
};

/// The unmarked wheel, identified: its terms and descriptions as the list
/// shows them ("Pitch round the rim", "0.8000 mm, 0.0315 in"), the notes,
/// or the problem with the box it is about; `usable` where it can be put
/// into the panel.
struct IdentifyScreen {
  bool asked = false;  // either box holds something
  std::vector<std::pair<std::string, std::string>> entries;
  std::vector<std::string> notes;
  BoxMessage problem;
  bool usable = false;
};

/// The saved wheels: the page of the list shown (index and name), the
/// picked one, the list's message with the undo or redo it offers, and the
/// ranking's page.
struct WheelsScreen {
  std::size_t total = 0;
  std::vector<std::pair<std::size_t, std::string>> page;
  std::optional<std::size_t> picked{};
  PagePlace listPlace;
  std::string status;
  std::string undo;  // the undo button's words where one change can be undone ("Undo"), else ""
  std::string redo;
  /// The ranking on the panel's work; `ranked` false where it was not made
  /// for this answer (a keystroke shows its answer first: Rank makes it).
  bool ranked = false;
  std::vector<ScreenRankedWheel> ranking;
  std::string emptyRanking;  // "No wheel saved yet: ..." where the list is empty
  PagePlace rankingPlace;
  /// The longest wheels file an import reads, in bytes: a front-end reads
  /// a file picked to import no further than one byte beyond it (so that a
  /// file of any size is refused by its length, never read whole).
  std::size_t importLimit = 0;
};

/// The one answer a screen shows after a command.
struct PlannerScreen {
  std::array<BoxScreen, kPlannerBoxes> boxes;
  /// The planner's answer on the panel's inputs, answered or not; its
  /// message (where not answered) also in `message`, with its box. Its
  /// rows are left out (a range's may be many): the table's page of them
  /// is `rows`, and CsvText writes them all.
  PlannerAnswer plan;
  BoxMessage message;
  /// What the verdict says where there is none: what it waits for.
  std::string waiting;
  std::string verdictShare;  // "3.9 % of the pitch"
  std::string patternNote;   // why the pattern's angle does not count, "" where it does
  std::vector<std::string> markings;  // the trade's markings of the wheel's form, to offer
  std::string tableTitle;
  std::vector<ScreenRow> rows;  // the rows of the table shown (a range's page)
  bool range = false;
  PagePlace rowsPlace;
  bool moreRows = false;  // "More rows" can add some
  IdentifyScreen identify;
  WheelsScreen wheels;
  /// What the front-end keeps: the inputs, always; the saved wheels where
  /// this command changed them, or read a list kept before its numbers had
  /// the file's form and carried one to it (then `keepWheels` holds their
  /// text, and a front-end that cannot keep it says so with NotKept); the link's
  /// inputs, by box name, numbers written with ".", and last "decimal",
  /// which names that separator.
  std::string keepInputs;
  std::optional<std::string> keepWheels;
  std::vector<std::pair<std::string, std::string>> link;
};

class PlannerModel {
 public:
  explicit PlannerModel(const PlannerStart& start);
  ~PlannerModel();
  PlannerModel(PlannerModel&&) noexcept;
  PlannerModel& operator=(PlannerModel&&) noexcept;
  PlannerModel(const PlannerModel&) = delete;
  PlannerModel& operator=(const PlannerModel&) = delete;

  /// Carries out the command and answers with the screen. Never throws
  /// for anything typed: a text that does not read is a box's problem.
  PlannerScreen Apply(const PlannerCommand& command);
  /// The screen as it is, with the ranking of the saved wheels made.
  PlannerScreen Rank();
  /// The screen as it is.
  [[nodiscard]] PlannerScreen Screen() const;

  /// The saved wheels as a wheels file's text (doc/wheel-file.md).
  [[nodiscard]] std::string ExportText() const;
  /// Every row of the table (a range's whole) as CSV: the separator of
  /// fields "," (";" under a decimal comma), lines ended by CR LF.
  [[nodiscard]] std::string CsvText() const;
  /// The answer as plain text, for copying or printing.
  [[nodiscard]] std::string AnswerText() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace orbisk
