// Planning requests: the tracking diameters round a nominal diameter or
// within a range, for a wheel in any of its forms, from the texts a user
// typed to the texts a front-end shows. Every front-end (orbisk-calc, the
// page) puts its arguments or boxes into the texts of a request and lays out
// the rows that come back; the reading, the arithmetic, the texts of the
// numbers and every message are made here, once. Each request has the shape
// of request.h.
//
// Reading is strict: a text that does not read is refused with a message
// that names it ("pitch: \"0,8\" is not a number; the decimal separator here
// is '.'"), never replaced by a fallback. Lengths (diameters, a circular
// pitch, the growth) also read as inch fractions and mixed numbers ("1/2",
// "1-1/4", "1 1/4"), the fraction's exact value rounded once to double; a
// circular pitch or a wheel diameter may carry its own unit ("2mm",
// "0.05in", "19.05mm"), which on work of the other unit is carried to the
// work's by the exact inch; so may every length of the work (its diameters,
// a range's ends, a tolerance, a growth: "3/4\"", "0.75in", "19.05mm"). A
// growth may also be a share of the pitch round the work ("30 %"), each
// wheel's own. Counts (teeth, TPI, DP) and angles read as plain numbers.
//
// Every difference a request writes has one sign: the work (read as a
// blank; with a growth, what it grows to, the blank plus the growth) less
// the tracking diameter, so "+0.005" is work above its tracking diameter
// and "-0.005" below it: in the rows round a nominal diameter, the check,
// the fit, the planner's rows and the ranking alike.
//
// A row's blank diameter is its tracking diameter less the growth, where
// the growth is below the tracking diameter; a row where it is not has no
// blank (an empty text) and the answer says so in a note, the same for
// every row of a table and of the rows round a nominal diameter. A request
// in which no row would have a blank is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbisk/request.h"

namespace orbisk {

/// How a wheel is marked: by its diameter and teeth, its circular pitch,
/// its teeth per inch of circumference or its diametral pitch.
enum class WheelForm : std::uint8_t { DiameterAndTeeth, CircularPitch, TeethPerInch, DiametralPitch };

/// A wheel's pattern as it is sold. Diagonal and diamond wheels have their
/// teeth at an angle (30 degrees as a rule), which counts for a circular
/// pitch or TPI and not for a DP or diameter-and-teeth wheel.
enum class Pattern : std::uint8_t { Unnamed, Straight, Diagonal, Diamond };

/// The wheel as the user gives it, in texts.
struct WheelTexts {
  WheelForm form = WheelForm::DiameterAndTeeth;
  std::string_view value{};  // wheel diameter ("19.05", "19.05mm"), circular pitch ("0.8", "2mm"), TPI or DP
  std::string_view teeth{};  // the diameter-and-teeth form only
  /// The angle of the teeth. Unnamed pattern: the helix, refused where it
  /// does not count. Diagonal or diamond: the pattern's angle, the helix
  /// where it counts and left aside where it does not. Straight: unused.
  std::optional<std::string_view> helix{};
  std::optional<std::string_view> tilt{};
  Pattern pattern = Pattern::Unnamed;
};

/// What every planning request reads besides its diameters.
struct PlanTexts {
  WheelTexts wheel{};
  std::optional<std::string_view> unit{};  // the work's unit, "in" or "mm"; none: unnamed
  /// What knurling adds to the diameter: a length ("0.1", "0.004in") or a
  /// share of the pitch round the work ("30 %"), each wheel's own; none:
  /// no blank column.
  std::optional<std::string_view> growth{};
};

/// How well a blank tracks, by its distance from the nearest tracking
/// diameter as a share of the circular pitch round the work, and by the
/// user's tolerance (8 % of the pitch when none is given), which decides
/// first: no blank beyond it is called precise or general, none within it
/// double tracking likely. The trade's two classes stay visible on each
/// side of it.
enum class Verdict : std::uint8_t {
  Precise,          // within the tolerance and within 4 %
  General,          // within the tolerance and within 8 %
  DoubleTracking,   // beyond the tolerance and beyond 8 %: "double tracking likely"
  WithinTolerance,  // within the tolerance, beyond 8 %: "within your tolerance"
  BeyondTolerance,  // beyond the tolerance, within 8 %: "beyond your tolerance"
};

/// The verdict's words: "precise", "general", "within your tolerance",
/// "beyond your tolerance", "double tracking likely".
[[nodiscard]] std::string VerdictText(Verdict verdict);

enum class RowRole : std::uint8_t { Other, AtOrBelow, Above };

/// One tracking diameter, as texts.
struct PlanRow {
  std::int32_t count = 0;
  RowRole role = RowRole::Other;
  std::string crests;      // the count
  std::string diameter;    // the tracking diameter
  std::string difference;  // the work (plus any growth) less the tracking diameter, signed ("-0.010",
                           // "+0.238", "0.000"); empty in a table
  std::string blank;       // the blank diameter to turn; empty without a growth or where it does not fit
  std::string growth;      // the growth assumed, as a length ("0.240"); empty without one
  /// PlanNear's: the nominal diameter read as a blank (with a growth, what
  /// it grows to) against this row: |difference| as a share of the pitch round the work (per cent, one
  /// decimal) and its verdict.
  std::string share;
  Verdict verdict = Verdict::Precise;
};

/// The tracking diameters round a nominal diameter: `each` rows at or
/// below it (fewer near count 1) and `each` above it (fewer near the end of
/// the 32-bit range), in the order of their counts. orbisk-calc's --near
/// asks for 1.
struct NearTexts : PlanTexts {
  std::string_view nominal{};
  int each = 1;
};

struct PlanAnswer : Answer {
  std::vector<PlanRow> rows;
};

[[nodiscard]] PlanAnswer PlanNear(const NearTexts& texts, const Options& options);

/// Takes the rows of a table one at a time.
class RowSink {
 public:
  virtual ~RowSink() = default;
  /// False stops the table (a failed write, say).
  virtual bool Take(const PlanRow& row) = 0;

 protected:
  RowSink() = default;
  RowSink(const RowSink&) = default;
  RowSink& operator=(const RowSink&) = default;
};

/// Every count whose tracking diameter lies within [from, to].
struct TableTexts : PlanTexts {
  std::string_view from{};
  std::string_view to{};
};

/// The table's rows, in order, each handed to `sink` as it is made; the
/// answer holds the notes. A range that reaches counts past the 32-bit
/// range is refused before the first row, as a fault.
[[nodiscard]] Answer PlanTable(const TableTexts& texts, const Options& options, RowSink& sink);

/// Will a blank track? `tolerance` is a share of the pitch ("4%") or a
/// length in the diameters' unit ("0.002", "1/500"); none given is 8 %. A
/// length of half the pitch round the work or more is refused (it is most
/// likely a share without its "%"). With a growth the blank is judged by
/// what it grows to, the blank plus the growth.
struct CheckTexts : PlanTexts {
  std::string_view blank{};
  std::optional<std::string_view> tolerance{};
};

/// The tracking diameter nearest the blank, how far the blank lies from
/// it, the verdict, and whether that is within the user's tolerance.
struct CheckAnswer : Answer {
  /// The nearest tracking diameter: its count and diameter, and as its
  /// difference the blank less it, signed.
  PlanRow nearest;
  std::string share;  // |blank - tracking| / pitch round the work, per cent, one decimal: "15.3"
  double shareValue = 0;  // the same, for ordering (never shown)
  Verdict verdict = Verdict::Precise;
  bool withinTolerance = false;
  std::string tolerance;  // as read: "8.0 %" or a length "0.002"
  /// The tracking diameters at or below and above the blank (the first
  /// missing below count 1), their differences the blank less them.
  std::vector<PlanRow> around;
  /// For drawing a scale from the first of `around` to the last: where the
  /// blank lies and the half-widths of the 4 % and 8 % bands and of the
  /// tolerance, as fractions of that span (layout only, never shown).
  double blankAt = 0;
  double preciseBand = 0;
  double generalBand = 0;
  double toleranceBand = 0;
  /// The blank as read, written with the diameters' decimals: "0.500";
  /// and what it is judged as: the same, or with a growth what it grows to.
  std::string blank;
  std::string judged;
  /// The scale's marker, labelled with what it stands for: the blank, or
  /// with a growth the blank and what it grows to, "0.495 → 0.500".
  std::string marker;
  /// The answer in one sentence, as the audience shows it: "0.495 lies
  /// 0.005 below 48 crests (0.500): 15.3 % of the pitch, double tracking
  /// likely; the tolerance of 0.006 is met".
  std::string summary;
  /// What a drawing of the scale shows, in words (its text alternative):
  /// "a scale from 47 crests (0.490) to 48 crests (0.500), with bands of
  /// 4 % and 8 % of the pitch round each tracking diameter and the
  /// tolerance of 8.0 %, the blank 0.495 marked on it".
  std::string scale;
  /// What the share measures, in one sentence, as the audience shows it.
  std::string shareMeaning;
};

[[nodiscard]] CheckAnswer CheckBlank(const CheckTexts& texts, const Options& options);

/// What to change so that a blank tracks; the tolerance as for CheckTexts.
struct FitTexts : PlanTexts {
  std::string_view blank{};
  std::optional<std::string_view> tolerance{};
};

/// What to change so that a blank tracks, for one count.
struct FitRow {
  std::int32_t count = 0;
  RowRole role = RowRole::Other;
  std::string crests;
  std::string diameter;  // the blank that tracks: the tracking diameter
  std::string blank;     // that less the growth, with a growth given (empty where it does not fit)
  /// The tilt of the knurl's axis (degrees, the teeth's helix kept) that
  /// makes this blank track; empty where there is none.
  std::string angle;
  /// The wheel diameter, pitch, TPI or DP that would make it track (empty
  /// where it faults): offered only for a wheel given by its diameter and
  /// teeth, the same teeth on a wheel ground or ordered to this diameter;
  /// a pitch, TPI or DP this exact is no wheel that is sold.
  std::string marking;
  /// The same in plain sentences: "Turn the blank down to 0.490 (47
  /// crests)", "or set the knurl's axis at 8.5° to the work's (47 crests)",
  /// "or grind or order a 0.617 in wheel of 37 teeth (24 crests)";
  /// for the count above, "or start from 0.500 stock (48 crests)": a
  /// turned blank cannot grow.
  std::vector<std::string> sentences;
};

/// A standard wheel on the blank, in place of the wheel in use.
struct WheelSuggestion {
  std::string name;        // "128 DP", "0.8 mm diagonal or diamond 30°", "30 TPI straight"
  std::string crests;      // its count nearest the blank
  std::string diameter;    // that tracking diameter
  std::string difference;  // the blank (as judged with this wheel's growth) less it, signed
  std::string share;       // per cent, one decimal
  /// The growth assumed for this wheel, as a length: the one given, or
  /// its own share of its pitch; empty without one.
  std::string growth;
  Verdict verdict = Verdict::Precise;
  /// "or use a 128 DP wheel: 63 crests at 0.492, 2.1 % of the pitch, precise"
  std::string sentence;
};

struct FitAnswer : Answer {
  /// The one thing to do, said first: "Nothing to change", "Turn the blank
  /// down to 0.4866 in", "Tilt the knurl 10.5°" (with a knurl already
  /// tilted, or no blank to turn down to), "Start from 0.5104 in stock".
  std::string action;
  /// The blank tracks within the tolerance: nothing to change, and
  /// `already` says so; rows and wheels are empty.
  bool tracks = false;
  std::string already;  // "0.500 already tracks on 48 crests (0.0 % of the pitch, precise): nothing to change"
  /// The verdict on the blank as it is (as CheckBlank gives it).
  PlanRow nearest;
  std::string share;
  Verdict verdict = Verdict::Precise;
  /// Turn down to the count at or below the blank (where there is one),
  /// then the count above, as new stock.
  std::vector<FitRow> rows;
  /// The trade's standard wheels ranked on this blank, best first, a
  /// handful, never the wheel in use; none on work of no named unit (a note
  /// says so).
  std::vector<WheelSuggestion> wheels;
  /// What the angle is: "tilt" of the knurl's axis, for every wheel; and
  /// what the marking is, in words with its unit where it has one ("wheel
  /// diameter, mm", "circular pitch, in", "diametral pitch", "teeth per
  /// inch").
  std::string angleName;
  std::string markingName;
};

/// What makes a blank track: turning it down, tilting the knurl, or a
/// standard wheel; nothing where it already tracks within the tolerance.
[[nodiscard]] FitAnswer FitBlank(const FitTexts& texts, const Options& options);

/// Whether an unmarked wheel's teeth lie parallel to its axis or at 30
/// degrees (a diagonal or diamond wheel), as the user sees it on the wheel;
/// unsaid, the answer reads it both ways, straight first.
enum class TeethLie : std::uint8_t { Unsaid, Straight, AtPatternAngle };

/// An unmarked wheel by its measured diameter, in `unit` ("in" or "mm";
/// none given: mm), and its counted teeth.
struct IdentifyTexts {
  std::string_view diameter{};
  std::string_view teeth{};
  std::optional<std::string_view> unit{};
  TeethLie lie = TeethLie::Unsaid;
  /// The same as the command line gives it, read in place of `lie` where
  /// given: "straight", "diagonal" or "diamond" (both at 30 degrees).
  std::optional<std::string_view> pattern{};
};

/// The nearest standard of one system.
struct StandardMatch {
  std::string system;    // "metric pitch", "diametral pitch", "teeth per inch"
  std::string standard;  // "0.8 mm", "96", "24"
  std::string off;       // the wheel's value against it, per cent, signed, one decimal: "-1.2"
  bool within = false;   // within 2 %
};

/// One line of an identification: what it is and its values, in order:
/// "circular pitch", {"0.8312 mm", "0.0327 in"}; "nearest diametral pitch",
/// {"96", "0.0 %"}; "matches", {"96 DP, 0.0 %"}.
struct IdentifyLine {
  std::string term;
  std::vector<std::string> values;
};

/// One reading of an unmarked wheel: straight, its pitch round the rim; at
/// 30 degrees, the rim pitch times cos 30, as a diagonal or diamond wheel's
/// pitch is measured normal to its teeth (its DP stays counted round the
/// rim); and the nearest standard of each system for that reading.
struct IdentifyReading {
  bool atPatternAngle = false;
  std::string pitchMillimetres;
  std::string pitchInches;
  std::string teethPerInch;
  std::string diametralPitch;
  std::vector<StandardMatch> nearest;  // metric pitch, DP, TPI
  /// This reading's standards within 2 %, in words, as `matches` below.
  std::vector<std::string> matches;
};

/// Its pitch round the rim in both units, its TPI and DP (4 decimals
/// unless asked otherwise), and the nearest standard of each system (the
/// metric pitches, the DP series, the common TPI), read straight, at 30
/// degrees, or both ways (straight first) as the user said or did not.
/// Fractional teeth are refused; a diameter outside the knurl wheels' sizes
/// gets a note. Every front-end shows the same lines, matches and notes.
struct IdentifyAnswer : Answer {
  /// Each reading, straight first.
  std::vector<IdentifyReading> readings;
  /// Every standard within 2 %, in words ("96 DP, -1.2 %", "0.8 mm pitch
  /// at 30°, -0.5 %"), the straight reading's first, each reading's best
  /// first; where the wheel's diameter is a round size of one system (a
  /// whole or half millimetre, a 64th of an inch) that system's first. Read
  /// both ways, the DP is the straight reading's only: it is the same.
  std::vector<std::string> matches;
  /// The first of them, or "none within 2 %".
  std::string match;
  /// All of the above as lines, as orbisk-calc --identify prints them
  /// (a tab between the term and each value): for each reading the pitch,
  /// the TPI, the DP, the nearest standard of each system (at 30 degrees
  /// each term says so: "circular pitch at 30°"; read both ways, its DP
  /// lines are left out), then a "matches" line for each match (one saying
  /// "none within 2 %" where there is none).
  std::vector<IdentifyLine> lines;
};

[[nodiscard]] IdentifyAnswer IdentifyWheel(const IdentifyTexts& texts, const Options& options);

/// The wheel round the work: its circular pitch there and its teeth per
/// inch of circumference (where the work's unit is known), and the step
/// between tracking diameters, in the diameters' unit and decimals.
struct RoundTheWorkAnswer : Answer {
  std::string pitch;         // "1.467"
  std::string teethPerInch;  // "17.321"; empty where the unit is unnamed
  std::string step;          // "0.467"
  /// The same in words, as the audience shows it: "round the work: a pitch
  /// of 1.467 mm, 17.321 TPI; a tracking diameter every 0.467 mm".
  std::string sentence;
};

/// How a wheel, its angles and units taken into account, rolls round the
/// work: 20 TPI normal on a 30 degree diagonal is 17.32 TPI round the work.
[[nodiscard]] RoundTheWorkAnswer RoundTheWork(const PlanTexts& texts, const Options& options);

/// What the planner's messages call its work diameter: the blank, as
/// orbisk-calc's --check and --fit take it, or the work diameter, as the
/// page's box is labelled ("the work diameter must be positive").
enum class WorkName : std::uint8_t { Blank, WorkDiameter };

/// The planner's question: the wheel, a work diameter (the nominal
/// diameter of the rows and the blank judged, above 0), the tolerance, the
/// rows round the work diameter (`each` on each side) or, with `from` and
/// `to`, every row of that range.
struct PlannerTexts : PlanTexts {
  std::string_view work{};
  WorkName workName = WorkName::Blank;
  std::optional<std::string_view> tolerance{};
  int each = 1;
  std::optional<std::string_view> from{};
  std::optional<std::string_view> to{};
};

/// The planner's whole answer, from one reading of its texts: its parts
/// cannot disagree. The parts are answered (their own outcome is
/// Answered) when the whole is; the notes are the whole's.
struct PlannerAnswer : Answer {
  std::string action;             // the fit's: what to do, said first
  std::string setup;              // DescribeSetup's words
  RoundTheWorkAnswer round;       // the wheel round the work
  CheckAnswer check;              // the verdict and its scale, on the work diameter as a blank
  FitAnswer fit;                  // what to change
  /// Round the work diameter as judged (with a growth, what it grows to:
  /// the differences, shares and verdicts are the check's), or over the
  /// range.
  std::vector<PlanRow> rows;
  std::string shareMeaning;       // what the share measures
};

[[nodiscard]] PlannerAnswer Plan(const PlannerTexts& texts, const Options& options);

/// The setup in words, for heading an answer: "0.8 mm pitch, straight, on
/// 12 mm", "96 DP, diamond 30°, tilted 5°, on 1/2 in". The user's texts
/// as typed; only the helix and tilt are read, to leave out an angle of 0.
[[nodiscard]] std::string DescribeSetup(const NearTexts& texts, const Options& options);

/// The trade's standard markings of the wheel's form, as texts under the
/// separator, to offer as suggestions: metric pitches (0.5 to 1.6 mm), DP
/// (64, 96, 128, 160), common TPI; none for diameter and teeth.
[[nodiscard]] std::vector<std::string> StandardMarkings(const WheelTexts& wheel, const Options& options);

/// Why a helix does not apply to a wheel of this form, as the audience
/// shows it; empty where it does: such a wheel is counted round its rim.
[[nodiscard]] std::string HelixNote(const WheelTexts& wheel, const Options& options);

/// A count of crests in words: "1 crest", "48 crests".
[[nodiscard]] std::string CrestsText(std::int32_t count);

/// A length of the work typed in one unit ("1/2", "12,7", "0.002"), as the
/// same length in the other, for a front-end that switches the work's unit:
/// carried by the exact inch (25.4 mm) and written with the options'
/// decimals (none given: 4 in inches, 3 in millimetres). A share of the
/// pitch ("8 %"), a blank text and a text for the unit it is in stay as they
/// are; a text that does not read is refused, as is a length past the
/// double range.
struct ConvertTexts {
  std::string_view text{};
  std::optional<std::string_view> from{};  // "in" or "mm"
  std::optional<std::string_view> to{};
};

struct ConvertAnswer : Answer {
  std::string text;
};

[[nodiscard]] ConvertAnswer ConvertLength(const ConvertTexts& texts, const Options& options);

/// The panel's wheel (as the planner reads it, on work of `unit`) in the
/// marking `to`, for a user who switches how the wheel is given: the same
/// wheel, tracking on the same diameters, its marking written with up to 4
/// decimals ("96 DP" is "0.8312" mm of circular pitch, "30.5577" teeth per
/// inch; a pitch on inch work with " mm"). The pattern's angle stays, and
/// means what each marking makes of it. Refused for a wheel diameter and
/// teeth (no pitch gives the two), work of no unit, and a wheel that does
/// not read.
struct MarkingTexts : PlanTexts {
  WheelForm to = WheelForm::DiametralPitch;
};

[[nodiscard]] ConvertAnswer ConvertMarking(const MarkingTexts& texts, const Options& options);

}  // namespace orbisk

namespace orbisk {

/// The verdict as a name for styling it: "precise", "general", "within"
/// (within the user's tolerance, beyond the trade's classes), "beyond"
/// (beyond the user's tolerance, within them), "double".
[[nodiscard]] std::string_view VerdictName(Verdict verdict);

/// One wheel of a list to rank: its texts, its name (ties are ranked by
/// it) and the work's unit it was described under, where it was: a wheel
/// diameter or circular pitch without a unit of its own is in that unit,
/// and on work of the other unit is carried to the work's by the exact
/// inch ("20" saved in mm ranks on inch work as "20mm" would). A TPI or DP
/// means the same on work of either unit.
struct WheelToRank {
  WheelTexts wheel{};
  std::string_view name{};
  std::optional<std::string_view> unit{};
};

/// The work a list of wheels is ranked on (the unit, growth, blank and
/// tolerance as CheckBlank reads them) and the rows of the ranking to
/// write out: from place `first` (0: the best), at most `count`.
struct RankWork {
  std::optional<std::string_view> unit{};
  std::optional<std::string_view> growth{};
  std::string_view blank{};
  std::optional<std::string_view> tolerance{};
  std::size_t first = 0;
  std::size_t count = static_cast<std::size_t>(-1);
};

/// A list of wheels on one blank.
struct RankTexts : RankWork {
  std::vector<WheelToRank> wheels;
};

/// A wheel's place in the ranking: its index in the list and, where it
/// could be checked, the tracking diameter nearest the blank (crests,
/// diameter, the blank less it), the share of the pitch and the verdict;
/// else the reason, as the audience shows it.
struct RankedWheel {
  std::size_t index = 0;
  bool ranked = false;
  PlanRow nearest;
  std::string share;
  Verdict verdict = Verdict::Precise;
  std::string reason;
};

struct RankAnswer : Answer {
  std::size_t total = 0;          // the wheels ranked, every one
  std::vector<RankedWheel> rows;  // the rows asked for, the best first
};

/// Every wheel of the list checked on the blank, the best first: by the
/// share of the pitch, then by name (letters of either case alike, then
/// byte by byte), then by place in the list; a wheel that cannot be checked
/// last, with its reason. Each row says what CheckBlank would of that
/// wheel, its length in the unit it was saved under. Only a length saved
/// under a unit that is neither "mm" nor "in" is refused for its unit.
[[nodiscard]] RankAnswer RankWheels(const RankTexts& texts, const Options& options);

/// A list of wheels kept for ranking on one work after another, as a user
/// types: each wheel is read once for the work's unit, growth, separator
/// and decimals, the list ranked again (in numbers) only when the blank or
/// tolerance changes too, and the texts written only for the rows asked
/// for, so that turning the pages of one ranking costs only its rows.
class WheelRanking {
 public:
  /// The list; its texts must outlive the ranking.
  explicit WheelRanking(std::vector<WheelToRank> wheels);
  ~WheelRanking();
  WheelRanking(WheelRanking&&) noexcept;
  WheelRanking& operator=(WheelRanking&&) noexcept;
  WheelRanking(const WheelRanking&) = delete;
  WheelRanking& operator=(const WheelRanking&) = delete;

  /// RankWheels of the list on this work.
  [[nodiscard]] RankAnswer Rank(const RankWork& work, const Options& options);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace orbisk
