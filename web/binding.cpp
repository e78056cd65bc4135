// The page's way into the core: C functions that the page's script (core.js)
// calls with one request in UTF-8 (pointer and length, so a text may be of
// any length and hold any character), a JSON object of texts by name. Each
// answers with one JSON object, read by name, every text as the core wrote
// it. The answer waits in this module until the next call; each function
// returns where it starts, AnswerLength its length in bytes.
//
// The classic window asks Recalculate and StartText. The planner is one
// orbisk::PlannerModel held here: PlannerStart makes it, PlannerApply hands
// it one of the user's actions, PlannerRank ranks the saved wheels, and
// each answers with the screen (PlannerScreen) as JSON (as PlannerOpening
// does with a planner of its own, for a next visit's start):
//   "boxes": by box name ("nominal"), each {"text", "label", "shown", "problem"};
//   "plan": the planner's answer: "outcome", "message", "notes", "setup",
//     and where answered "action" (what to do, said first), "round", "check" (the verdict and its scale, as
//     CheckFields writes it), "fit" ({"already", "wheels", "rows": [{"sentences"}]})
//     and "shareMeaning";
//   "message": {"box" (its name, "" for the whole), "text"};
//   "waiting", "verdictShare", "patternNote", "markings", "tableTitle";
//   "rows": [{"role" ("below", "above", ""), "roleText", "crests", "diameter",
//     "difference", "blank", "growth" (the growth the row assumed, "" without
//     one), and round the work diameter "share", "verdict",
//     "verdictName"}], "range", "rowsPlace" (a place, below), "moreRows";
//   "identify": {"asked", "entries": [[term, description]], "notes",
//     "problem" (a message, as above), "usable"};
//   "wheels": {"total", "page": [{"index", "name"}], "picked" (an index,
//     missing where none is), "listPlace", "status", "undo", "redo",
//     "ranked", "ranking": [{"index", "name", and "crests", "diameter",
//     "difference", "growth", "share", "verdict", "verdictName", or "reason"}],
//     "emptyRanking", "rankingPlace", "importLimit" (bytes)};
//   "keepInputs", "keepWheels" (missing where this command left the saved
//   wheels as they were), "link": [[name, text]];
// a place being {"shown", "place", "previous", "next"}. PlannerExport and
// PlannerCsv answer {"text"}: the wheels file and the table as CSV.
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orbisk/catalog.h"
#include "orbisk/json_fields.h"
#include "orbisk/json_text.h"
#include "orbisk/planner_model.h"
#include "orbisk/planning.h"
#include "orbisk/recalc.h"
#include "orbisk/request.h"

namespace {

using orbisk::JsonText;

// The last answer, as text.
std::string answerText;

// The planner, once PlannerStart has made it, and the language it speaks
// (the verdicts' and counts' words this file writes into its screen are
// spoken in it too).
std::optional<orbisk::PlannerModel> planner;
std::string plannerLanguage;

const char* Answered(JsonText& answer) {
  answerText = answer.Take();
  return answerText.c_str();
}

// A request's texts and whole numbers by name (orbisk/json_fields.h).
using Request = orbisk::JsonFields;

constexpr const char* OutcomeName(orbisk::Outcome outcome) {
  switch (outcome) {
    case orbisk::Outcome::Answered: return "answered";
    case orbisk::Outcome::Refused: return "refused";
    case orbisk::Outcome::Misused: return "misused";
    case orbisk::Outcome::Fault: break;
  }
  return "fault";
}

// What every answer holds before its own fields; the answer stays open
// for them.
JsonText& Head(JsonText& out, const orbisk::Answer& answer) {
  return out.Field("outcome", OutcomeName(answer.outcome)).Field("message", answer.message).Field("notes", answer.notes);
}

orbisk::Options OptionsOf(const Request& request) {
  orbisk::Options options;
  options.separator = request.Text("separator");
  options.decimals = request.Present("decimals");
  return options;
}

constexpr const char* RoleName(orbisk::RowRole role) {
  switch (role) {
    case orbisk::RowRole::AtOrBelow: return "below";
    case orbisk::RowRole::Above: return "above";
    case orbisk::RowRole::Other: break;
  }
  return "";
}

JsonText& Verdict(JsonText& out, orbisk::Verdict verdict) {
  return out.Field("verdict", orbisk::VerdictText(verdict)).Field("verdictName", orbisk::VerdictName(verdict));
}

// A row's crests, diameter, difference, blank and growth, in its object.
JsonText& Row(JsonText& out, const orbisk::PlanRow& row) {
  return out.Field("crests", row.crests)
      .Field("diameter", row.diameter)
      .Field("difference", row.difference)
      .Field("blank", row.blank)
      .Field("growth", row.growth);
}

// The verdict and its scale, in its open object: "verdict", "verdictName",
// "share", "withinTolerance", "tolerance", "blank", "marker" (the marker's
// label), "summary", "scale", "around" (the tracking diameters round the
// blank, each with its crests in words, "1 crest", for the scale's labels)
// and "drawing": where the blank lies and the half-widths of the 4 %, 8 %
// and tolerance bands, as fractions of the scale (layout only).
JsonText& CheckFields(JsonText& out, const orbisk::CheckAnswer& check) {
  Verdict(out, check.verdict);
  out.Field("share", check.share).Name("withinTolerance").Truth(check.withinTolerance);
  out.Field("tolerance", check.tolerance).Field("blank", check.blank).Field("marker", check.marker);
  out.Field("summary", check.summary).Field("scale", check.scale);
  out.Name("around").OpenList();
  for (const orbisk::PlanRow& row : check.around) {
    Row(out.Open(), row).Field("crestsText", orbisk::CrestsText(row.count)).Close();
  }
  out.CloseList();
  out.Name("drawing").Open();
  out.Name("blankAt").Number(check.blankAt).Name("preciseBand").Number(check.preciseBand);
  out.Name("generalBand").Number(check.generalBand).Name("toleranceBand").Number(check.toleranceBand);
  return out.Close();  // the drawing; the caller closes the check's object
}

JsonText& Index(JsonText& out, std::string_view name, std::size_t index) {
  return out.Name(name).Whole(static_cast<std::int64_t>(index));
}

// A message, with the name of the box it is about ("" for the whole).
JsonText& Message(JsonText& out, std::string_view name, const orbisk::BoxMessage& message) {
  out.Name(name).Open().Field("box", message.box ? orbisk::PlannerBoxName(*message.box) : std::string_view());
  return out.Field("text", message.text).Close();
}

JsonText& Place(JsonText& out, std::string_view name, const orbisk::PagePlace& place) {
  out.Name(name).Open().Name("shown").Truth(place.shown).Field("place", place.place);
  return out.Name("previous").Truth(place.previous).Name("next").Truth(place.next).Close();
}

// Pairs of texts as a list of two-item lists.
JsonText& Pairs(JsonText& out, std::string_view name, const std::vector<std::pair<std::string, std::string>>& pairs) {
  out.Name(name).OpenList();
  for (const auto& [first, second] : pairs) out.OpenList().Text(first).Text(second).CloseList();
  return out.CloseList();
}

JsonText& Plan(JsonText& out, const orbisk::PlannerAnswer& plan) {
  Head(out.Name("plan").Open(), plan).Field("setup", plan.setup);
  if (plan.outcome != orbisk::Outcome::Answered) return out.Close();
  out.Field("action", plan.action).Field("round", plan.round.sentence);
  CheckFields(out.Name("check").Open(), plan.check).Close();
  std::vector<std::string> wheels;
  wheels.reserve(plan.fit.wheels.size());
  for (const orbisk::WheelSuggestion& wheel : plan.fit.wheels) wheels.push_back(wheel.sentence);
  out.Name("fit").Open().Field("already", plan.fit.tracks ? plan.fit.already : "").Field("wheels", wheels);
  out.Name("rows").OpenList();
  for (const orbisk::FitRow& row : plan.fit.rows) out.Open().Field("sentences", row.sentences).Close();
  out.CloseList().Close();
  return out.Field("shareMeaning", plan.shareMeaning).Close();
}

JsonText& Wheels(JsonText& out, const orbisk::WheelsScreen& wheels) {
  Index(out.Name("wheels").Open(), "total", wheels.total).Name("page").OpenList();
  for (const auto& [index, name] : wheels.page) Index(out.Open(), "index", index).Field("name", name).Close();
  out.CloseList();
  if (wheels.picked) Index(out, "picked", *wheels.picked);
  Place(out, "listPlace", wheels.listPlace);
  out.Field("status", wheels.status).Field("undo", wheels.undo).Field("redo", wheels.redo);
  out.Name("ranked").Truth(wheels.ranked).Name("ranking").OpenList();
  for (const orbisk::ScreenRankedWheel& wheel : wheels.ranking) {
    Index(out.Open(), "index", wheel.index).Field("name", wheel.name);
    if (wheel.ranked.ranked) {
      out.Field("crests", wheel.ranked.nearest.crests).Field("diameter", wheel.ranked.nearest.diameter);
      out.Field("difference", wheel.ranked.nearest.difference).Field("growth", wheel.ranked.nearest.growth);
      out.Field("share", wheel.ranked.share);
      Verdict(out, wheel.ranked.verdict);
    } else {
      out.Field("reason", wheel.ranked.reason);
    }
    out.Close();
  }
  out.CloseList().Field("emptyRanking", wheels.emptyRanking);
  out.Name("importLimit").Whole(static_cast<std::int64_t>(wheels.importLimit));
  return Place(out, "rankingPlace", wheels.rankingPlace).Close();
}

// The screen, as the binding's comment at the top lays it out, its words
// in `language`.
const char* ScreenAnswer(const orbisk::PlannerScreen& screen, std::string_view language = plannerLanguage) {
  const orbisk::SpokenLanguage speaking(language);
  JsonText out;
  out.Open().Field("outcome", "answered").Name("boxes").Open();
  for (std::size_t k = 0; k < orbisk::kPlannerBoxes; ++k) {
    const orbisk::BoxScreen& box = screen.boxes.at(k);
    out.Name(orbisk::PlannerBoxName(static_cast<orbisk::PlannerBox>(k))).Open().Field("text", box.text);
    out.Field("label", box.label).Name("shown").Truth(box.shown).Field("problem", box.problem).Close();
  }
  out.Close();
  Plan(out, screen.plan);
  Message(out, "message", screen.message);
  out.Field("waiting", screen.waiting).Field("verdictShare", screen.verdictShare);
  out.Field("patternNote", screen.patternNote).Field("markings", screen.markings).Field("tableTitle", screen.tableTitle);
  out.Name("rows").OpenList();
  for (const orbisk::ScreenRow& row : screen.rows) {
    Row(out.Open().Field("role", RoleName(row.row.role)).Field("roleText", row.roleText), row.row);
    if (!screen.range) Verdict(out.Field("share", row.row.share), row.row.verdict);
    out.Close();
  }
  out.CloseList().Name("range").Truth(screen.range);
  Place(out, "rowsPlace", screen.rowsPlace).Name("moreRows").Truth(screen.moreRows);
  const orbisk::IdentifyScreen& identify = screen.identify;
  out.Name("identify").Open().Name("asked").Truth(identify.asked);
  Pairs(out, "entries", identify.entries).Field("notes", identify.notes);
  Message(out, "problem", identify.problem).Name("usable").Truth(identify.usable).Close();
  Wheels(out, screen.wheels);
  out.Field("keepInputs", screen.keepInputs);
  if (screen.keepWheels) out.Field("keepWheels", *screen.keepWheels);
  Pairs(out, "link", screen.link);
  return Answered(out.Close());
}

// The user's actions by the names the page sends them under.
constexpr std::array<std::pair<std::string_view, orbisk::PlannerAction>, 22> kActions{{
    {"set", orbisk::PlannerAction::Set},
    {"moreRows", orbisk::PlannerAction::MoreRows},
    {"previousRows", orbisk::PlannerAction::PreviousRows},
    {"nextRows", orbisk::PlannerAction::NextRows},
    {"previousRanking", orbisk::PlannerAction::PreviousRanking},
    {"nextRanking", orbisk::PlannerAction::NextRanking},
    {"previousList", orbisk::PlannerAction::PreviousList},
    {"nextList", orbisk::PlannerAction::NextList},
    {"pick", orbisk::PlannerAction::Pick},
    {"save", orbisk::PlannerAction::Save},
    {"rename", orbisk::PlannerAction::Rename},
    {"delete", orbisk::PlannerAction::Delete},
    {"use", orbisk::PlannerAction::Use},
    {"useIdentified", orbisk::PlannerAction::UseIdentified},
    {"undo", orbisk::PlannerAction::Undo},
    {"redo", orbisk::PlannerAction::Redo},
    {"import", orbisk::PlannerAction::Import},
    {"exported", orbisk::PlannerAction::Exported},
    {"notKept", orbisk::PlannerAction::NotKept},
    {"wheelsKept", orbisk::PlannerAction::WheelsKept},
    {"separator", orbisk::PlannerAction::Separator},
    {"language", orbisk::PlannerAction::Language},
}};

std::optional<orbisk::PlannerAction> ActionNamed(std::string_view name) {
  for (const auto& [named, action] : kActions) {
    if (named == name) return action;
  }
  return std::nullopt;
}

// The planner as a request starts it (PlannerStart's): none kept yet, the
// page's default inputs.
orbisk::PlannerModel& Planner() {
  if (!planner) planner.emplace(orbisk::PlannerStart{});
  return *planner;
}

}  // namespace

extern "C" {

/// The window's recalculation: "wheel", "teeth", "work" and "separator".
/// The answer's "count" and "perfectDiameter" are there where the boxes
/// are to show them (a box without one keeps what it showed); "message" is
/// the error box's text when the outcome is not "answered".
EMSCRIPTEN_KEEPALIVE const char* Recalculate(const char* request, std::size_t length) {
  const Request in(std::string_view(request, length));
  const orbisk::RecalcAnswer answer = orbisk::Recalculate(
      {in.Text("wheel"), in.Text("teeth"), in.Text("work")},
      {in.Text("separator"), std::nullopt, orbisk::Audience::Page, orbisk::Strictness::Lenient});
  JsonText out;
  Head(out.Open(), answer);
  if (answer.count) out.Field("count", *answer.count);
  if (answer.perfectDiameter) out.Field("perfectDiameter", *answer.perfectDiameter);
  return Answered(out.Close());
}

/// A start text "text", written in the page with "." as its decimal point
/// ("19.05"), as the user would type it under "separator": the answer's
/// "text"; refused where it could not be written (the page keeps its own).
EMSCRIPTEN_KEEPALIVE const char* StartText(const char* request, std::size_t length) {
  const Request in(std::string_view(request, length));
  JsonText out;
  try {
    const std::string text = orbisk::StartText(in.Text("text"), OptionsOf(in));
    out.Open().Field("outcome", "answered").Field("text", text);
  } catch (const std::exception& error) {
    out.Open().Field("outcome", "refused").Field("message", error.what());
  }
  return Answered(out.Close());
}

}  // extern "C"

namespace {

// A planner's start as a request gives it (PlannerStart's); its texts stay
// in `in`.
orbisk::PlannerStart StartOf(const Request& in) {
  orbisk::PlannerStart start;
  start.separator = in.Text("separator");
  start.language = in.Text("language");
  start.keptInputs = in.Text("kept");
  start.link = in.TextsIn("link");
  if (const std::optional<std::string_view> separator = in.Present("linkSeparator")) start.linkSeparator = *separator;
  return start;
}

}  // namespace

extern "C" {

/// Makes the planner afresh: "separator", "language" (the reader's, as
/// Options::language; "" for English), "kept" (the inputs a last
/// session kept, its screen's keepInputs as handed out), "link" (an object
/// of the link's texts by name, "decimal" among them where the link names
/// its separator) and "linkSeparator" (that of a link that does not;
/// missing: the separator's). The answer: the screen.
EMSCRIPTEN_KEEPALIVE const char* PlannerStart(const char* request, std::size_t length) {
  const Request in(std::string_view(request, length));
  planner.emplace(StartOf(in));
  plannerLanguage = in.Text("language");
  return ScreenAnswer(planner->Screen());
}

/// The screen that PlannerStart would answer with for the same request,
/// the planner in use left as it is: what a next visit opens on.
EMSCRIPTEN_KEEPALIVE const char* PlannerOpening(const char* request, std::size_t length) {
  const Request in(std::string_view(request, length));
  return ScreenAnswer(orbisk::PlannerModel(StartOf(in)).Screen(), in.Text("language"));
}

/// One of the user's actions: "action" (by the names of kActions), "box"
/// (a box's name), "text", "index" and "file", as orbisk::PlannerCommand
/// has them. The answer: the screen; an unknown action, or a box of no
/// name the planner has, changes nothing.
EMSCRIPTEN_KEEPALIVE const char* PlannerApply(const char* request, std::size_t length) {
  const Request in(std::string_view(request, length));
  orbisk::PlannerModel& model = Planner();
  const std::optional<orbisk::PlannerAction> action = ActionNamed(in.Text("action"));
  orbisk::PlannerCommand command;
  if (action) command.action = *action;
  const std::optional<orbisk::PlannerBox> box = orbisk::PlannerBoxNamed(in.Text("box"));
  if (box) command.box = *box;
  if (!action || (command.action == orbisk::PlannerAction::Set && !box)) return ScreenAnswer(model.Screen());
  command.text = in.Text("text");
  command.file = in.Text("file");
  if (command.action == orbisk::PlannerAction::Language) plannerLanguage = command.text;
  if (const std::optional<std::int64_t> index = in.Whole("index"); index && *index >= 0) {
    command.index = static_cast<std::size_t>(*index);
  }
  return ScreenAnswer(model.Apply(command));
}

/// The screen with the saved wheels ranked on the panel's work.
EMSCRIPTEN_KEEPALIVE const char* PlannerRank() { return ScreenAnswer(Planner().Rank()); }

/// The saved wheels as a wheels file's "text" (doc/wheel-file.md).
EMSCRIPTEN_KEEPALIVE const char* PlannerExport() {
  JsonText out;
  out.Open().Field("outcome", "answered").Field("text", Planner().ExportText());
  return Answered(out.Close());
}

/// Every row of the table as CSV, the "text".
EMSCRIPTEN_KEEPALIVE const char* PlannerCsv() {
  JsonText out;
  out.Open().Field("outcome", "answered").Field("text", Planner().CsvText());
  return Answered(out.Close());
}

/// Adds the catalog of the language named by the `length` bytes at
/// `language` ("de") from the `size` bytes of its .mo file at `bytes`
/// (orbisk::AddCatalog), for a reader of that language: the answer's
/// "outcome" is "answered", or "refused" where the bytes are no catalog.
EMSCRIPTEN_KEEPALIVE const char* AddCatalog(const char* language, std::size_t length, const char* bytes,
                                            std::size_t size) {
  const bool added = orbisk::AddCatalog(std::string_view(language, length), std::string(bytes, size));
  JsonText out;
  out.Open().Field("outcome", added ? "answered" : "refused");
  return Answered(out.Close());
}

/// The last answer's length in bytes.
EMSCRIPTEN_KEEPALIVE std::size_t AnswerLength() { return answerText.size(); }

}  // extern "C"
