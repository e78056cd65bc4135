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
// RankWheels ranks and WriteWheelFile writes.
std::vector<orbisk::SavedWheel> keptWheels;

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
  Json out = Head(file);
  out["count"] = keptWheels.size();
  return Answered(out);
}

/// The kept wheels as the file's "text".
EMSCRIPTEN_KEEPALIVE const char* WriteWheelFile() {
  return Answered({{"outcome", "answered"}, {"text", orbisk::WriteWheelFile(keptWheels)}});
}

/// The kept wheels ranked on the work ("work": unit, growth, decimals,
/// nominal, tolerance; "separator"), the best first: "rows", each with
/// "wheel" (its index in the list) and either crests, diameter, difference,
/// share, verdict and verdictName, or "reason", why it is not ranked.
EMSCRIPTEN_KEEPALIVE const char* RankWheels(const char* request, std::size_t length) {
  const Json in = Parsed(request, length);
  static const Json none = Json::object();
  const Json& work = in.contains("work") ? in["work"] : none;
  orbisk::Options options = OptionsOf(in);
  options.decimals = Present(work, "decimals");
  orbisk::RankTexts texts;
  texts.unit = Present(work, "unit");
  texts.growth = Given(work, "growth");
  texts.blank = Text(work, "nominal");
  texts.tolerance = Given(work, "tolerance");
  texts.wheels.reserve(keptWheels.size());
  for (const orbisk::SavedWheel& wheel : keptWheels) {
    // A kept wheel's names are known (the file's reading checked them).
    const orbisk::WheelNamesAnswer names = orbisk::ReadWheelNames(wheel.form, wheel.pattern, options);
    texts.wheels.push_back(
        {WheelOf(wheel.value, wheel.teeth, wheel.angle, wheel.tilt, names), wheel.name, wheel.unit});
  }
  const orbisk::RankAnswer answer = orbisk::RankWheels(texts, options);
  Json out = Head(answer);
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

namespace {

// The verdict and its scale of the planner's answer: "verdict",
// "verdictName", "share", "withinTolerance", "tolerance", "blank",
// "summary", "scale", "around" (the tracking diameters round the blank,
// each with its crests in words, "1 crest", for the scale's labels) and
// "drawing": where the blank lies and the half-widths of the 4 %, 8 % and
// tolerance bands, as fractions of the scale (layout only).
Json CheckJson(const orbisk::CheckAnswer& check) {
  Json out;
  AddVerdict(out, check.verdict);
  out["share"] = check.share;
  out["withinTolerance"] = check.withinTolerance;
  out["tolerance"] = check.tolerance;
  out["blank"] = check.blank;
  out["summary"] = check.summary;
  out["scale"] = check.scale;
  Json around = Json::array();
  for (const orbisk::PlanRow& row : check.around) {
    Json line = Row(row);
    line["crestsText"] = orbisk::CrestsText(row.count);
    around.push_back(std::move(line));
  }
  out["around"] = std::move(around);
  out["drawing"] = {{"blankAt", check.blankAt},
                    {"preciseBand", check.preciseBand},
                    {"generalBand", check.generalBand},
                    {"toleranceBand", check.toleranceBand}};
  return out;
}

// A whole number of the request, within [least, most]; `otherwise` where it
// is missing or not a whole number.
int Whole(const Json& request, const char* name, int least, int most, int otherwise) {
  const auto found = request.find(name);
  if (found == request.end() || !found->is_number_integer()) return otherwise;
  const auto value = found->get<long long>();
  return value < least ? least : value > most ? most : static_cast<int>(value);
}

}  // namespace

extern "C" {

/// The texts of a link ("texts", an object of texts by name) from the
/// decimal separator "from" to "to": a shared link carries its numbers with
/// "." whatever the sharer's separator, and the reader's page writes them
/// under its own. The answer's "texts" by the same names.
EMSCRIPTEN_KEEPALIVE const char* LinkTexts(const char* request, std::size_t length) {
  const Json in = Parsed(request, length);
  orbisk::Options from;
  from.separator = Text(in, "from");
  orbisk::Options to;
  to.separator = Text(in, "to");
  Json texts = Json::object();
  if (const auto given = in.find("texts"); given != in.end() && given->is_object()) {
    for (const auto& [name, text] : given->items()) {
      if (!text.is_string()) continue;
      texts[name] = orbisk::StartText(orbisk::CanonicalText(text.get_ref<const std::string&>(), from), to);
    }
  }
  return Answered({{"outcome", "answered"}, {"texts", std::move(texts)}});
}

/// The work's lengths ("texts", an object of texts by name: the work
/// diameter, a tolerance, a growth) from the unit "from" to "to", with
/// "decimals" and "separator", when the user switches the work's unit: the
/// answer's "texts", each converted, or as it was where it does not convert
/// (a share, a text that does not read).
EMSCRIPTEN_KEEPALIVE const char* ConvertLengths(const char* request, std::size_t length) {
  const Json in = Parsed(request, length);
  const orbisk::Options options = OptionsOf(in);
  Json texts = Json::object();
  if (const auto given = in.find("texts"); given != in.end() && given->is_object()) {
    for (const auto& [name, text] : given->items()) {
      if (!text.is_string()) continue;
      const std::string& typed = text.get_ref<const std::string&>();
      const orbisk::ConvertAnswer converted =
          orbisk::ConvertLength({typed, Present(in, "from"), Present(in, "to")}, options);
      texts[name] = converted.outcome == orbisk::Outcome::Answered ? converted.text : typed;
    }
  }
  return Answered({{"outcome", "answered"}, {"texts", std::move(texts)}});
}

/// The planner's whole answer from one request (a setup as SetupOf reads
/// it; "each" rows at or below the work diameter and "each" above it, or
/// with "from" and "to" every row of that range; "first" and "count", the
/// rows of it to send): "setup" in words (there where the rest is refused
/// too), "round" the wheel round the work in a sentence, "check" (the
/// verdict and its scale), "fit" ("already", "wheels" and "rows", each with
/// its "sentences"), "shareMeaning", "rowCount" and "rows" (role, crests,
/// diameter, "difference" the work less the tracking diameter as every
/// table of the page has it, blank, and round the work diameter share,
/// verdict and verdictName).
EMSCRIPTEN_KEEPALIVE const char* Plan(const char* request, std::size_t length) {
  const Json in = Parsed(request, length);
  const Setup setup = SetupOf(in);
  static const Json none = Json::object();
  const Json& work = in.contains("work") ? in["work"] : none;
  orbisk::PlannerTexts texts;
  static_cast<orbisk::PlanTexts&>(texts) = setup.texts;
  texts.work = setup.nominal;
  texts.tolerance = setup.tolerance;
  texts.each = Whole(in, "each", 1, 1000, 1);
  const bool range = Present(work, "from") || Present(work, "to");
  if (range) {
    texts.from = Text(work, "from");
    texts.to = Text(work, "to");
  }
  const orbisk::NearTexts described{setup.texts, setup.nominal, texts.each};
  if (setup.names.outcome != orbisk::Outcome::Answered) {
    Json out = Head(setup.names);
    out["setup"] = "";
    return Answered(out);
  }
  const orbisk::PlannerAnswer plan = orbisk::Plan(texts, setup.options);
  Json out = Head(plan);
  out["setup"] = plan.outcome == orbisk::Outcome::Answered ? plan.setup
                                                           : orbisk::DescribeSetup(described, setup.options);
  if (plan.outcome != orbisk::Outcome::Answered) return Answered(out);
  out["round"] = plan.round.sentence;
  out["check"] = CheckJson(plan.check);
  Json fitRows = Json::array();
  for (const orbisk::FitRow& row : plan.fit.rows) fitRows.push_back({{"sentences", row.sentences}});
  Json wheels = Json::array();
  for (const orbisk::WheelSuggestion& wheel : plan.fit.wheels) wheels.push_back(wheel.sentence);
  out["fit"] = {{"already", plan.fit.tracks ? plan.fit.already : ""}, {"wheels", std::move(wheels)},
                {"rows", std::move(fitRows)}};
  out["shareMeaning"] = plan.shareMeaning;
  const int total = static_cast<int>(plan.rows.size());
  const int asked = Whole(in, "count", 1, total > 0 ? total : 1, total);
  // A page past the end (the range has shrunk) is the last page.
  int first = Whole(in, "first", 0, total, 0);
  if (first >= total) first = total > asked ? (total - 1) / asked * asked : 0;
  const int count = asked < total - first ? asked : total - first;
  if (first > 0) out["previous"] = first > asked ? first - asked : 0;
  if (first + count < total) out["next"] = first + count;
  if (out.contains("previous") || out.contains("next")) {
    out["place"] = "Rows " + std::to_string(first + 1) + " to " + std::to_string(first + count) + " of " +
                   std::to_string(total) + ".";
  }
  out["first"] = first;
  Json rows = Json::array();
  for (int k = first; k < first + count; ++k) {
    const orbisk::PlanRow& row = plan.rows[static_cast<std::size_t>(k)];
    Json line = Row(row);
    line["difference"] = orbisk::OppositeDifference(row.difference);
    if (!range) {
      line["share"] = row.share;
      AddVerdict(line, row.verdict);
    }
    rows.push_back(std::move(line));
  }
  out["rowCount"] = total;
  out["rows"] = std::move(rows);
  return Answered(out);
}

}  // extern "C"
