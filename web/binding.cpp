// The page's way into the core: C functions that the page's script (core.js)
// calls with one request in UTF-8 (pointer and length, so a text may be of
// any length and hold any character), mostly a JSON object of texts by name.
// Each answers with one JSON object, read by name: "outcome" ("answered",
// "refused", "misused" or "fault"), "message" (why, when not answered),
// "notes" and the request's own fields, every text as the core wrote it.
// The answer waits in this module until the next call; each function
// returns where it starts, AnswerLength its length in bytes.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orbisk/planning.h"
#include "orbisk/recalc.h"
#include "orbisk/request.h"
#include "orbisk/wheel_file.h"

namespace {

using Json = nlohmann::json;

// The last answer, as text.
std::string answerText;

// The user's wheels, as the page last kept them (KeepWheels), which
// RankWheels ranks and WriteWheelFile writes, and their ranking, which
// keeps what it read of them from one request to the next.
std::vector<orbisk::SavedWheel> keptWheels;
std::optional<orbisk::WheelRanking> ranking;

const char* Answered(const Json& answer) {
  answerText = answer.dump(-1, ' ', false, Json::error_handler_t::replace);
  return answerText.c_str();
}

// A request's JSON, or null where it is not JSON.
Json Parsed(const char* text, std::size_t length) {
  return Json::parse(std::string_view(text, length), nullptr, false);
}

// A text of the request: empty where it is missing or not a text.
std::string_view Text(const Json& request, const char* name) {
  const auto found = request.find(name);
  return found != request.end() && found->is_string() ? std::string_view(found->get_ref<const std::string&>())
                                                      : std::string_view();
}

// An optional text of the request: none where it is missing or null.
std::optional<std::string_view> Present(const Json& request, const char* name) {
  const auto found = request.find(name);
  if (found == request.end() || !found->is_string()) return std::nullopt;
  return found->get_ref<const std::string&>();
}

bool BlankText(std::string_view text) { return text.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos; }

// An optional text that counts only where it is not blank.
std::optional<std::string_view> Given(const Json& request, const char* name) {
  const std::optional<std::string_view> text = Present(request, name);
  return text && !BlankText(*text) ? text : std::nullopt;
}

constexpr const char* OutcomeName(orbisk::Outcome outcome) {
  switch (outcome) {
    case orbisk::Outcome::Answered: return "answered";
    case orbisk::Outcome::Refused: return "refused";
    case orbisk::Outcome::Misused: return "misused";
    case orbisk::Outcome::Fault: break;
  }
  return "fault";
}

// What every answer holds before its own fields.
Json Head(const orbisk::Answer& answer) {
  return {{"outcome", OutcomeName(answer.outcome)}, {"message", answer.message}, {"notes", answer.notes}};
}

constexpr const char* RoleName(orbisk::RowRole role) {
  switch (role) {
    case orbisk::RowRole::AtOrBelow: return "below";
    case orbisk::RowRole::Above: return "above";
    case orbisk::RowRole::Other: break;
  }
  return "";
}

Json Row(const orbisk::PlanRow& row) {
  return {{"role", RoleName(row.role)}, {"crests", row.crests},         {"diameter", row.diameter},
          {"difference", row.difference}, {"blank", row.blank}};
}

void AddVerdict(Json& answer, orbisk::Verdict verdict) {
  answer["verdict"] = orbisk::VerdictText(verdict);
  answer["verdictName"] = orbisk::VerdictName(verdict);
}

orbisk::Options OptionsOf(const Json& request) {
  orbisk::Options options;
  options.separator = Text(request, "separator");
  options.decimals = Present(request, "decimals");
  return options;
}

bool Angled(orbisk::Pattern pattern) {
  return pattern == orbisk::Pattern::Diagonal || pattern == orbisk::Pattern::Diamond;
}

// A wheel's texts, by the names of the saved wheels' file: the pattern's
// angle where the pattern has one, the tilt where it is not blank. The
// texts stay in `wheel`.
orbisk::WheelTexts WheelOf(std::string_view value, std::string_view teeth, std::string_view angle,
                           std::string_view tilt, const orbisk::WheelNamesAnswer& names) {
  orbisk::WheelTexts texts;
  texts.form = names.form;
  texts.pattern = names.pattern;
  texts.value = value;
  texts.teeth = teeth;
  if (Angled(names.pattern)) texts.helix = angle;
  if (!BlankText(tilt)) texts.tilt = tilt;
  return texts;
}

// The panel's setup: its wheel ("wheel": form, pattern, value, teeth,
// angle, tilt) and work ("work": unit, growth, decimals, nominal,
// tolerance), with the separator; refused where the wheel's form or
// pattern is unknown.
struct Setup {
  orbisk::WheelNamesAnswer names;
  orbisk::PlanTexts texts;
  orbisk::Options options;
  std::string_view nominal;
  std::optional<std::string_view> tolerance;
};

Setup SetupOf(const Json& request) {
  static const Json none = Json::object();
  const Json& wheel = request.contains("wheel") ? request["wheel"] : none;
  const Json& work = request.contains("work") ? request["work"] : none;
  Setup setup;
  setup.options = OptionsOf(request);
  setup.options.decimals = Present(work, "decimals");
  setup.names = orbisk::ReadWheelNames(Text(wheel, "form"), Text(wheel, "pattern"), setup.options);
  setup.texts.wheel =
      WheelOf(Text(wheel, "value"), Text(wheel, "teeth"), Text(wheel, "angle"), Text(wheel, "tilt"), setup.names);
  setup.texts.unit = Present(work, "unit");
  setup.texts.growth = Given(work, "growth");
  setup.nominal = Text(work, "nominal");
  setup.tolerance = Given(work, "tolerance");
  return setup;
}

Json WheelsJson(const std::vector<orbisk::SavedWheel>& wheels) {
  Json list = Json::array();
  for (const orbisk::SavedWheel& wheel : wheels) {
    list.push_back({{"name", wheel.name},   {"form", wheel.form}, {"pattern", wheel.pattern},
                    {"value", wheel.value}, {"teeth", wheel.teeth}, {"angle", wheel.angle},
                    {"tilt", wheel.tilt},   {"unit", wheel.unit}});
  }
  return list;
}

}  // namespace

extern "C" {

/// The window's recalculation: "wheel", "teeth", "work" and "separator".
/// The answer's "count" and "perfectDiameter" are there where the boxes
/// are to show them (a box without one keeps what it showed); "message" is
/// the error box's text when the outcome is not "answered".
EMSCRIPTEN_KEEPALIVE const char* Recalculate(const char* request, std::size_t length) {
  const Json in = Parsed(request, length);
  const orbisk::RecalcAnswer answer = orbisk::Recalculate(
      {Text(in, "wheel"), Text(in, "teeth"), Text(in, "work")},
      {Text(in, "separator"), std::nullopt, orbisk::Audience::Page, orbisk::Strictness::Lenient});
  Json out = Head(answer);
  if (answer.count) out["count"] = *answer.count;
  if (answer.perfectDiameter) out["perfectDiameter"] = *answer.perfectDiameter;
  return Answered(out);
}

/// A start text "text", written in the page with "." as its decimal point
/// ("19.05"), as the user would type it under "separator": the answer's
/// "text"; refused where it could not be written (the page keeps its own).
EMSCRIPTEN_KEEPALIVE const char* StartText(const char* request, std::size_t length) {
  const Json in = Parsed(request, length);
  try {
    return Answered({{"outcome", "answered"}, {"text", orbisk::StartText(Text(in, "text"), OptionsOf(in))}});
  } catch (const std::exception& error) {
    return Answered({{"outcome", "refused"}, {"message", error.what()}});
  }
}

/// A wheel's form and pattern ("form", "pattern", "separator"): why a
/// helix does not apply to it ("helixNote", empty where it does) and the
/// trade's standard markings of its form ("markings").
EMSCRIPTEN_KEEPALIVE const char* WheelForm(const char* request, std::size_t length) {
  const Json in = Parsed(request, length);
  const orbisk::Options options = OptionsOf(in);
  const orbisk::WheelNamesAnswer names = orbisk::ReadWheelNames(Text(in, "form"), Text(in, "pattern"), options);
  Json out = Head(names);
  if (names.outcome != orbisk::Outcome::Answered) return Answered(out);
  orbisk::WheelTexts wheel;
  wheel.form = names.form;
  out["helixNote"] = orbisk::HelixNote(wheel, options);
  out["markings"] = orbisk::StandardMarkings(wheel, options);
  return Answered(out);
}

/// The panel's heading and table (a setup as SetupOf reads it, and "each"):
/// "setup" in words, "round" the wheel round the work in a sentence (empty
/// where it does not read), and "rows" round the nominal diameter, "each"
/// at or below it and "each" above: role ("below", "above" or ""), crests,
/// diameter, difference, blank, share, verdict and verdictName.
EMSCRIPTEN_KEEPALIVE const char* PlanRows(const char* request, std::size_t length) {
  const Json in = Parsed(request, length);
  const Setup setup = SetupOf(in);
  const auto each = in.find("each");
  const orbisk::NearTexts texts{setup.texts, setup.nominal,
                                each != in.end() && each->is_number_integer() ? each->get<int>() : 1};
  if (setup.names.outcome != orbisk::Outcome::Answered) {
    Json out = Head(setup.names);
    out["setup"] = "";
    out["round"] = "";
    return Answered(out);
  }
  const orbisk::RoundTheWorkAnswer round = orbisk::RoundTheWork(texts, setup.options);
  const orbisk::PlanAnswer answer = orbisk::PlanNear(texts, setup.options);
  Json out = Head(answer);
  out["setup"] = orbisk::DescribeSetup(texts, setup.options);
  out["round"] = round.outcome == orbisk::Outcome::Answered ? round.sentence : "";
  Json rows = Json::array();
  for (const orbisk::PlanRow& row : answer.rows) {
    Json line = Row(row);
    line["share"] = row.share;
    AddVerdict(line, row.verdict);
    rows.push_back(std::move(line));
  }
  out["rows"] = std::move(rows);
  return Answered(out);
}

/// Will the blank ("work"'s nominal) track? "verdict", "verdictName",
/// "share", "withinTolerance", "tolerance", "nearest" (crests, diameter,
/// difference), "blank", "summary", "scale", "around" (the tracking
/// diameters round the blank, as PlanRows' rows without share and verdict)
/// and "drawing": where the blank lies and the half-widths of the 4 %, 8 %
/// and tolerance bands, as fractions of the scale (layout only).
EMSCRIPTEN_KEEPALIVE const char* CheckBlank(const char* request, std::size_t length) {
  const Json in = Parsed(request, length);
  const Setup setup = SetupOf(in);
  if (setup.names.outcome != orbisk::Outcome::Answered) return Answered(Head(setup.names));
  const orbisk::CheckAnswer check =
      orbisk::CheckBlank({setup.texts, setup.nominal, setup.tolerance}, setup.options);
  Json out = Head(check);
  if (check.outcome != orbisk::Outcome::Answered) return Answered(out);
  AddVerdict(out, check.verdict);
  out["share"] = check.share;
  out["withinTolerance"] = check.withinTolerance;
  out["tolerance"] = check.tolerance;
  out["nearest"] = Row(check.nearest);
  out["blank"] = check.blank;
  out["summary"] = check.summary;
  out["scale"] = check.scale;
  Json around = Json::array();
  for (const orbisk::PlanRow& row : check.around) around.push_back(Row(row));
  out["around"] = std::move(around);
  out["drawing"] = {{"blankAt", check.blankAt},
                    {"preciseBand", check.preciseBand},
                    {"generalBand", check.generalBand},
                    {"toleranceBand", check.toleranceBand}};
  return Answered(out);
}

/// What to change so that the blank ("work"'s nominal) tracks:
/// "angleName", "markingName" and "rows" (role, crests, diameter, blank,
/// angle, marking, and "sentences", plain ones), "already" (the sentence
/// for a blank that tracks as it is, empty otherwise) and "wheels" (the
/// trade's standard wheels on this blank, a sentence each, the best first).
EMSCRIPTEN_KEEPALIVE const char* FitBlank(const char* request, std::size_t length) {
  const Json in = Parsed(request, length);
  const Setup setup = SetupOf(in);
  if (setup.names.outcome != orbisk::Outcome::Answered) return Answered(Head(setup.names));
  const orbisk::FitAnswer fit = orbisk::FitBlank({setup.texts, setup.nominal}, setup.options);
  Json out = Head(fit);
  if (fit.outcome != orbisk::Outcome::Answered) return Answered(out);
  out["angleName"] = fit.angleName;
  out["markingName"] = fit.markingName;
  Json rows = Json::array();
  for (const orbisk::FitRow& row : fit.rows) {
    rows.push_back({{"role", RoleName(row.role)}, {"crests", row.crests}, {"diameter", row.diameter},
                    {"blank", row.blank},         {"angle", row.angle},   {"marking", row.marking},
                    {"sentences", row.sentences}});
  }
  out["rows"] = std::move(rows);
  // A blank that tracks already, and the trade's standard wheels on it.
  out["already"] = fit.tracks ? fit.already : "";
  Json wheels = Json::array();
  for (const orbisk::WheelSuggestion& wheel : fit.wheels) wheels.push_back(wheel.sentence);
  out["wheels"] = std::move(wheels);
  return Answered(out);
}

/// An unmarked wheel from its measured "diameter" (in "unit", "in" or "mm")
/// and counted "teeth": "pitchMillimetres", "pitchInches", "teethPerInch",
/// "diametralPitch", "nearest" (the nearest standard of each system:
/// system, standard, off in per cent, within 2 %) and "match" in words.
EMSCRIPTEN_KEEPALIVE const char* IdentifyWheel(const char* request, std::size_t length) {
  const Json in = Parsed(request, length);
  const orbisk::IdentifyAnswer wheel = orbisk::IdentifyWheel(
      {Text(in, "diameter"), Text(in, "teeth"), Present(in, "unit")}, OptionsOf(in));
  Json out = Head(wheel);
  if (wheel.outcome != orbisk::Outcome::Answered) return Answered(out);
  out["pitchMillimetres"] = wheel.pitchMillimetres;
  out["pitchInches"] = wheel.pitchInches;
  out["teethPerInch"] = wheel.teethPerInch;
  out["diametralPitch"] = wheel.diametralPitch;
  Json nearest = Json::array();
  for (const orbisk::StandardMatch& match : wheel.nearest) {
    nearest.push_back(
        {{"system", match.system}, {"standard", match.standard}, {"off", match.off}, {"within", match.within}});
  }
  out["nearest"] = std::move(nearest);
  out["match"] = wheel.match;
  return Answered(out);
}

/// A saved wheels' file's text, as it is (not a JSON request): its
/// "wheels", or refused with the reason.
EMSCRIPTEN_KEEPALIVE const char* ReadWheelFile(const char* text, std::size_t length) {
  const orbisk::WheelFileAnswer file = orbisk::ReadWheelFile(std::string_view(text, length), {});
  Json out = Head(file);
  out["wheels"] = WheelsJson(file.wheels);
  return Answered(out);
}

/// Keeps the page's list of wheels (a JSON array of them, as the file
/// holds them) for RankWheels and WriteWheelFile: "count" wheels; refused,
/// keeping none, where it is not such a list.
EMSCRIPTEN_KEEPALIVE const char* KeepWheels(const char* list, std::size_t length) {
  orbisk::WheelFileAnswer file = orbisk::ReadWheelFile(std::string_view(list, length), {});
  keptWheels = std::move(file.wheels);
  std::vector<orbisk::WheelToRank> wheels;
  wheels.reserve(keptWheels.size());
  for (const orbisk::SavedWheel& wheel : keptWheels) {
    // A kept wheel's names are known (the file's reading checked them).
    const orbisk::WheelNamesAnswer names = orbisk::ReadWheelNames(wheel.form, wheel.pattern, {});
    wheels.push_back({WheelOf(wheel.value, wheel.teeth, wheel.angle, wheel.tilt, names), wheel.name, wheel.unit});
  }
  ranking.emplace(std::move(wheels));
  Json out = Head(file);
  out["count"] = keptWheels.size();
  return Answered(out);
}

/// The kept wheels as the file's "text".
EMSCRIPTEN_KEEPALIVE const char* WriteWheelFile() {
  return Answered({{"outcome", "answered"}, {"text", orbisk::WriteWheelFile(keptWheels)}});
}

/// The kept wheels ranked on the work ("work": unit, growth, decimals,
/// nominal, tolerance; "separator"), the best first, and the rows from
/// place "first" (0: the best), "count" of them: "total", the wheels
/// ranked, and "rows", each with "wheel" (its index in the list) and either
/// crests, diameter, difference, share, verdict and verdictName, or
/// "reason", why it is not ranked. The list is ranked again only where the
/// work changed since the last request.
EMSCRIPTEN_KEEPALIVE const char* RankWheels(const char* request, std::size_t length) {
  const Json in = Parsed(request, length);
  static const Json none = Json::object();
  const Json& work = in.contains("work") ? in["work"] : none;
  orbisk::Options options = OptionsOf(in);
  options.decimals = Present(work, "decimals");
  orbisk::RankWork texts;
  texts.unit = Present(work, "unit");
  texts.growth = Given(work, "growth");
  texts.blank = Text(work, "nominal");
  texts.tolerance = Given(work, "tolerance");
  const auto place = [&](const char* name, std::size_t otherwise) {
    const auto found = in.find(name);
    return found != in.end() && found->is_number_unsigned() ? found->get<std::size_t>() : otherwise;
  };
  texts.first = place("first", 0);
  texts.count = place("count", texts.count);
  if (!ranking) ranking.emplace(std::vector<orbisk::WheelToRank>());
  const orbisk::RankAnswer answer = ranking->Rank(texts, options);
  Json out = Head(answer);
  out["total"] = answer.total;
  Json rows = Json::array();
  for (const orbisk::RankedWheel& row : answer.rows) {
    if (!row.ranked) {
      rows.push_back({{"wheel", row.index}, {"reason", row.reason}});
      continue;
    }
    Json line = {{"wheel", row.index},
                 {"crests", row.nearest.crests},
                 {"diameter", row.nearest.diameter},
                 {"difference", row.nearest.difference},
                 {"share", row.share}};
    AddVerdict(line, row.verdict);
    rows.push_back(std::move(line));
  }
  out["rows"] = std::move(rows);
  return Answered(out);
}

/// The last answer's length in bytes.
EMSCRIPTEN_KEEPALIVE std::size_t AnswerLength() { return answerText.size(); }

}  // extern "C"
