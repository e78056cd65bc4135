// The page's way into the core: C functions that the page's script (core.js)
// calls with one request in UTF-8 (pointer and length, so a text may be of
// any length and hold any character), mostly a JSON object of texts by name.
// Each answers with one JSON object, read by name: "outcome" ("answered",
// "refused", "misused" or "fault"), "message" (why, when not answered),
// "notes" and the request's own fields, every text as the core wrote it.
// The answer waits in this module until the next call; each function
// returns where it starts, AnswerLength its length in bytes.
#include <emscripten/emscripten.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orbisk/catalog.h"
#include "orbisk/json_text.h"
#include "orbisk/planning.h"
#include "orbisk/recalc.h"
#include "orbisk/request.h"
#include "orbisk/wheel_file.h"

namespace {

using orbisk::JsonText;

// The last answer, as text.
std::string answerText;

// The user's wheels, as the page last kept them (KeepWheels), which
// RankWheels ranks and WriteWheelFile writes, and their ranking, which
// keeps what it read of them from one request to the next.
std::vector<orbisk::SavedWheel> keptWheels;
std::optional<orbisk::WheelRanking> ranking;

const char* Answered(JsonText& answer) {
  answerText = answer.Take();
  return answerText.c_str();
}

// A request's texts and whole numbers by name, those of an object within
// it by both names ("work.nominal"), read as the JSON library parses the
// request; anything else is passed over, and a request that is not JSON
// has none. Of a name given twice the last counts. (Through the library's
// reader with virtual calls, as the core's saved wheels' file: one reader
// in the program.)
class Request final : public nlohmann::json_sax<nlohmann::json> {
 public:
  Request(const char* text, std::size_t length) {
    if (!nlohmann::json::sax_parse(std::string_view(text, length), static_cast<nlohmann::json_sax<nlohmann::json>*>(this))) {
      texts_.clear();
      wholes_.clear();
    }
  }

  // A text: none where it is missing or not a text.
  [[nodiscard]] std::optional<std::string_view> Present(std::string_view name) const {
    for (auto at = texts_.rbegin(); at != texts_.rend(); ++at) {
      if (at->first == name) return at->second ? std::optional<std::string_view>(*at->second) : std::nullopt;
    }
    return std::nullopt;
  }

  // A text: empty where it is missing or not a text.
  [[nodiscard]] std::string_view Text(std::string_view name) const { return Present(name).value_or(""); }

  // The texts directly within an object of the request ("texts"), by their
  // names there, in the request's order.
  [[nodiscard]] std::vector<std::pair<std::string_view, std::string_view>> TextsIn(std::string_view object) const {
    std::vector<std::pair<std::string_view, std::string_view>> found;
    for (const auto& [name, text] : texts_) {
      const std::string_view full(name);
      if (!text || full.size() <= object.size() || !full.starts_with(object) || full[object.size()] != '.') continue;
      found.emplace_back(full.substr(object.size() + 1), *text);
    }
    return found;
  }

  // A whole number: none where it is missing or not one.
  [[nodiscard]] std::optional<std::int64_t> Whole(std::string_view name) const {
    for (auto at = wholes_.rbegin(); at != wholes_.rend(); ++at) {
      if (at->first == name) return at->second;
    }
    return std::nullopt;
  }

  // The library's reader calls these.
  bool null() override { return Leaf(std::nullopt, std::nullopt); }
  bool boolean(bool /*value*/) override { return Leaf(std::nullopt, std::nullopt); }
  bool number_integer(std::int64_t value) override { return Leaf(std::nullopt, value); }
  bool number_unsigned(std::uint64_t value) override {
    constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return Leaf(std::nullopt, static_cast<std::int64_t>(value < kLargest ? value : kLargest));
  }
  bool number_float(double /*value*/, const std::string& /*text*/) override { return Leaf(std::nullopt, std::nullopt); }
  bool string(std::string& text) override { return Leaf(std::move(text), std::nullopt); }
  bool binary(nlohmann::json::binary_t& /*value*/) override { return Leaf(std::nullopt, std::nullopt); }
  bool start_object(std::size_t /*size*/) override { return Open(true); }
  bool start_array(std::size_t /*size*/) override { return Open(false); }
  bool key(std::string& name) override {
    key_ = std::move(name);
    return true;
  }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t /*at*/, const std::string& /*token*/, const nlohmann::detail::exception& /*error*/) override {
    return false;
  }

 private:
  // The name of a value at the open place: the key, after the names of the
  // objects it is in; none inside a list.
  [[nodiscard]] std::optional<std::string> Name() const {
    if (places_.empty() || places_.back() == kList) return std::nullopt;
    std::string name;
    for (std::size_t k = 1; k < places_.size(); ++k) name.append(places_[k]).append(".");
    return name.append(key_);
  }

  bool Leaf(std::optional<std::string> text, std::optional<std::int64_t> whole) {
    std::optional<std::string> name = Name();
    if (!name) return true;
    if (whole) wholes_.emplace_back(*name, *whole);
    texts_.emplace_back(std::move(*name), std::move(text));
    return true;
  }

  bool Open(bool object) {
    const std::optional<std::string> name = Name();
    const bool inList = !places_.empty() && !name;
    // An object's own name (the top's is empty); a list, or anything in one, by kList.
    places_.push_back(!object || inList ? std::string(kList) : places_.empty() ? std::string() : key_);
    if (name) texts_.emplace_back(*name, std::nullopt);
    return true;
  }

  bool Close() {
    places_.pop_back();
    return true;
  }

  static constexpr std::string_view kList = "[]";
  std::vector<std::string> places_;
  std::string key_;
  std::vector<std::pair<std::string, std::optional<std::string>>> texts_;
  std::vector<std::pair<std::string, std::int64_t>> wholes_;
};

bool BlankText(std::string_view text) { return text.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos; }

// An optional text that counts only where it is not blank.
std::optional<std::string_view> Given(const Request& request, std::string_view name) {
  const std::optional<std::string_view> text = request.Present(name);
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

// What every answer holds before its own fields; the answer stays open
// for them.
JsonText Head(const orbisk::Answer& answer) {
  JsonText out;
  out.Open().Field("outcome", OutcomeName(answer.outcome)).Field("message", answer.message).Field("notes", answer.notes);
  return out;
}

// An answer of its head alone.
const char* HeadOnly(const orbisk::Answer& answer) {
  JsonText out = Head(answer);
  return Answered(out.Close());
}

constexpr const char* RoleName(orbisk::RowRole role) {
  switch (role) {
    case orbisk::RowRole::AtOrBelow: return "below";
    case orbisk::RowRole::Above: return "above";
    case orbisk::RowRole::Other: break;
  }
  return "";
}

// A row's fields, in its object.
JsonText& Row(JsonText& out, const orbisk::PlanRow& row) {
  return out.Field("role", RoleName(row.role))
      .Field("crests", row.crests)
      .Field("diameter", row.diameter)
      .Field("difference", row.difference)
      .Field("blank", row.blank);
}

JsonText& Verdict(JsonText& out, orbisk::Verdict verdict) {
  return out.Field("verdict", orbisk::VerdictText(verdict)).Field("verdictName", orbisk::VerdictName(verdict));
}

orbisk::Options OptionsOf(const Request& request) {
  orbisk::Options options;
  options.separator = request.Text("separator");
  options.decimals = request.Present("decimals");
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

// The work's options: the separator and the work's decimals.
orbisk::Options WorkOptionsOf(const Request& request) {
  orbisk::Options options = OptionsOf(request);
  options.decimals = request.Present("work.decimals");
  return options;
}

Setup SetupOf(const Request& request) {
  Setup setup;
  setup.options = WorkOptionsOf(request);
  setup.names = orbisk::ReadWheelNames(request.Text("wheel.form"), request.Text("wheel.pattern"), setup.options);
  setup.texts.wheel = WheelOf(request.Text("wheel.value"), request.Text("wheel.teeth"), request.Text("wheel.angle"),
                              request.Text("wheel.tilt"), setup.names);
  setup.texts.unit = request.Present("work.unit");
  setup.texts.growth = Given(request, "work.growth");
  setup.nominal = request.Text("work.nominal");
  setup.tolerance = Given(request, "work.tolerance");
  return setup;
}

// Keeps a list of wheels for RankWheels and WriteWheelFile, to be ranked
// afresh.
void Keep(std::vector<orbisk::SavedWheel> list) {
  keptWheels = std::move(list);
  std::vector<orbisk::WheelToRank> wheels;
  wheels.reserve(keptWheels.size());
  for (const orbisk::SavedWheel& wheel : keptWheels) {
    // A kept wheel's names are known (the file's reading checked them).
    const orbisk::WheelNamesAnswer names = orbisk::ReadWheelNames(wheel.form, wheel.pattern, {});
    wheels.push_back({WheelOf(wheel.value, wheel.teeth, wheel.angle, wheel.tilt, names), wheel.name, wheel.unit});
  }
  ranking.emplace(std::move(wheels));
}

// A wheel's texts by the file's names, in its object.
JsonText& WheelFields(JsonText& out, const orbisk::SavedWheel& wheel) {
  out.Field("name", wheel.name).Field("form", wheel.form).Field("pattern", wheel.pattern);
  out.Field("value", wheel.value).Field("teeth", wheel.teeth).Field("angle", wheel.angle);
  return out.Field("tilt", wheel.tilt).Field("unit", wheel.unit);
}

}  // namespace

extern "C" {

/// The window's recalculation: "wheel", "teeth", "work" and "separator".
/// The answer's "count" and "perfectDiameter" are there where the boxes
/// are to show them (a box without one keeps what it showed); "message" is
/// the error box's text when the outcome is not "answered".
EMSCRIPTEN_KEEPALIVE const char* Recalculate(const char* request, std::size_t length) {
  const Request in(request, length);
  const orbisk::RecalcAnswer answer = orbisk::Recalculate(
      {in.Text("wheel"), in.Text("teeth"), in.Text("work")},
      {in.Text("separator"), std::nullopt, orbisk::Audience::Page, orbisk::Strictness::Lenient});
  JsonText out = Head(answer);
  if (answer.count) out.Field("count", *answer.count);
  if (answer.perfectDiameter) out.Field("perfectDiameter", *answer.perfectDiameter);
  return Answered(out.Close());
}

/// A start text "text", written in the page with "." as its decimal point
/// ("19.05"), as the user would type it under "separator": the answer's
/// "text"; refused where it could not be written (the page keeps its own).
EMSCRIPTEN_KEEPALIVE const char* StartText(const char* request, std::size_t length) {
  const Request in(request, length);
  JsonText out;
  try {
    const std::string text = orbisk::StartText(in.Text("text"), OptionsOf(in));
    out.Open().Field("outcome", "answered").Field("text", text);
  } catch (const std::exception& error) {
    out.Open().Field("outcome", "refused").Field("message", error.what());
  }
  return Answered(out.Close());
}

/// A wheel's form and pattern ("form", "pattern", "separator"): why a
/// helix does not apply to it ("helixNote", empty where it does) and the
/// trade's standard markings of its form ("markings").
EMSCRIPTEN_KEEPALIVE const char* WheelForm(const char* request, std::size_t length) {
  const Request in(request, length);
  const orbisk::Options options = OptionsOf(in);
  const orbisk::WheelNamesAnswer names = orbisk::ReadWheelNames(in.Text("form"), in.Text("pattern"), options);
  if (names.outcome != orbisk::Outcome::Answered) return HeadOnly(names);
  orbisk::WheelTexts wheel;
  wheel.form = names.form;
  JsonText out = Head(names);
  out.Field("helixNote", orbisk::HelixNote(wheel, options));
  out.Field("markings", orbisk::StandardMarkings(wheel, options));
  return Answered(out.Close());
}

/// An unmarked wheel from its measured "diameter" (in "unit", "in" or "mm")
/// and counted "teeth": "pitchMillimetres", "pitchInches", "teethPerInch",
/// "diametralPitch", "nearest" (the nearest standard of each system:
/// system, standard, off in per cent, within 2 %), "match" in words and
/// every one within 2 % as "matches".
EMSCRIPTEN_KEEPALIVE const char* IdentifyWheel(const char* request, std::size_t length) {
  const Request in(request, length);
  const orbisk::IdentifyAnswer wheel = orbisk::IdentifyWheel(
      {in.Text("diameter"), in.Text("teeth"), in.Present("unit")}, OptionsOf(in));
  if (wheel.outcome != orbisk::Outcome::Answered) return HeadOnly(wheel);
  JsonText out = Head(wheel);
  out.Field("pitchMillimetres", wheel.pitchMillimetres).Field("pitchInches", wheel.pitchInches);
  out.Field("teethPerInch", wheel.teethPerInch).Field("diametralPitch", wheel.diametralPitch);
  out.Name("nearest").OpenList();
  for (const orbisk::StandardMatch& match : wheel.nearest) {
    out.Open().Field("system", match.system).Field("standard", match.standard).Field("off", match.off);
    out.Name("within").Truth(match.within).Close();
  }
  out.CloseList();
  return Answered(out.Field("match", wheel.match).Field("matches", wheel.matches).Close());
}

/// A saved wheels' file's text, as it is (not a JSON request): its
/// "wheels", or refused with the reason.
EMSCRIPTEN_KEEPALIVE const char* ReadWheelFile(const char* text, std::size_t length) {
  const orbisk::WheelFileAnswer file = orbisk::ReadWheelFile(std::string_view(text, length), {});
  JsonText out = Head(file);
  out.Name("wheels").OpenList();
  for (const orbisk::SavedWheel& wheel : file.wheels) WheelFields(out.Open(), wheel).Close();
  return Answered(out.CloseList().Close());
}

/// Keeps the page's list of wheels (a JSON array of them, as the file
/// holds them) for RankWheels and WriteWheelFile: "count" wheels; refused,
/// keeping none, where it is not such a list.
EMSCRIPTEN_KEEPALIVE const char* KeepWheels(const char* list, std::size_t length) {
  orbisk::WheelFileAnswer file = orbisk::ReadWheelFile(std::string_view(list, length), {});
  Keep(std::move(file.wheels));
  JsonText out = Head(file);
  return Answered(out.Name("count").Whole(static_cast<std::int64_t>(keptWheels.size())).Close());
}

/// A saved wheels' file's text, as it is (not a JSON request), read once
/// and merged into the kept list (orbisk::MergeWheels), which then holds
/// the merged list: "read", the file's wheels, "count", the list's, and
/// "added", the wheels added at the list's end as it names them. Refused
/// with the reason, the kept list unchanged, for a file that is not a list
/// of wheels or that would make the list too long.
EMSCRIPTEN_KEEPALIVE const char* ImportWheels(const char* text, std::size_t length) {
  orbisk::WheelFileAnswer file = orbisk::ReadWheelFile(std::string_view(text, length), {});
  if (file.outcome != orbisk::Outcome::Answered) return HeadOnly(file);
  const std::size_t read = file.wheels.size();
  orbisk::WheelMergeAnswer merged = orbisk::MergeWheels(keptWheels, std::move(file.wheels));
  if (merged.outcome != orbisk::Outcome::Answered) return HeadOnly(merged);
  const std::size_t added = merged.added;
  Keep(std::move(merged.wheels));
  JsonText out = Head(merged);
  out.Name("read").Whole(static_cast<std::int64_t>(read));
  out.Name("count").Whole(static_cast<std::int64_t>(keptWheels.size()));
  out.Name("added").OpenList();
  for (std::size_t k = keptWheels.size() - added; k < keptWheels.size(); ++k) WheelFields(out.Open(), keptWheels[k]).Close();
  return Answered(out.CloseList().Close());
}

/// The kept wheels as the file's "text".
EMSCRIPTEN_KEEPALIVE const char* WriteWheelFile() {
  JsonText out;
  out.Open().Field("outcome", "answered").Field("text", orbisk::WriteWheelFile(keptWheels));
  return Answered(out.Close());
}

/// The kept wheels ranked on the work ("work": unit, growth, decimals,
/// nominal, tolerance; "separator"), the best first, and the rows from
/// place "first" (0: the best), "count" of them: "total", the wheels
/// ranked, and "rows", each with "wheel" (its index in the list) and either
/// crests, diameter, difference, share, verdict and verdictName, or
/// "reason", why it is not ranked. The list is ranked again only where the
/// work changed since the last request.
EMSCRIPTEN_KEEPALIVE const char* RankWheels(const char* request, std::size_t length) {
  const Request in(request, length);
  const orbisk::Options options = WorkOptionsOf(in);
  orbisk::RankWork work;
  work.unit = in.Present("work.unit");
  work.growth = Given(in, "work.growth");
  work.blank = in.Text("work.nominal");
  work.tolerance = Given(in, "work.tolerance");
  const auto place = [&](std::string_view name, std::size_t otherwise) {
    const std::optional<std::int64_t> whole = in.Whole(name);
    return whole && *whole >= 0 ? static_cast<std::size_t>(*whole) : otherwise;
  };
  work.first = place("first", 0);
  work.count = place("count", work.count);
  if (!ranking) ranking.emplace(std::vector<orbisk::WheelToRank>());
  const orbisk::RankAnswer answer = ranking->Rank(work, options);
  JsonText out = Head(answer);
  out.Name("total").Whole(static_cast<std::int64_t>(answer.total));
  out.Name("rows").OpenList();
  for (const orbisk::RankedWheel& row : answer.rows) {
    out.Open().Name("wheel").Whole(static_cast<std::int64_t>(row.index));
    if (!row.ranked) {
      out.Field("reason", row.reason).Close();
      continue;
    }
    out.Field("crests", row.nearest.crests).Field("diameter", row.nearest.diameter);
    out.Field("difference", row.nearest.difference).Field("share", row.share);
    Verdict(out, row.verdict).Close();
  }
  return Answered(out.CloseList().Close());
}

/// The last answer's length in bytes.
EMSCRIPTEN_KEEPALIVE std::size_t AnswerLength() { return answerText.size(); }

}  // extern "C"

namespace {

// The verdict and its scale of the planner's answer, in its open object:
// "verdict", "verdictName", "share", "withinTolerance", "tolerance",
// "blank", "marker" (the marker's label), "summary", "scale", "around"
// (the tracking diameters round the blank, each with its crests in words,
// "1 crest", for the scale's labels)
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

// A whole number in digits (without the C library's printf, which the
// page's core does not carry).
std::string WholeText(int number) {
  std::array<char, 16> digits{};
  return {digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr};
}

// A whole number of the request, within [least, most]; `otherwise` where it
// is missing or not a whole number.
int Whole(const Request& request, std::string_view name, int least, int most, int otherwise) {
  const std::optional<std::int64_t> value = request.Whole(name);
  if (!value) return otherwise;
  return *value < least ? least : *value > most ? most : static_cast<int>(*value);
}

}  // namespace

extern "C" {

/// The texts of a link ("texts", an object of texts by name) from the
/// decimal separator "from" to "to": a shared link carries its numbers with
/// "." whatever the sharer's separator, and the reader's page writes them
/// under its own. The answer's "texts" by the same names.
EMSCRIPTEN_KEEPALIVE const char* LinkTexts(const char* request, std::size_t length) {
  const Request in(request, length);
  orbisk::Options from;
  from.separator = in.Text("from");
  orbisk::Options to;
  to.separator = in.Text("to");
  JsonText out;
  out.Open().Field("outcome", "answered").Name("texts").Open();
  for (const auto& [name, text] : in.TextsIn("texts")) {
    out.Field(name, orbisk::StartText(orbisk::CanonicalText(text, from), to));
  }
  return Answered(out.Close().Close());
}

/// The work's lengths ("texts", an object of texts by name: the work
/// diameter, a tolerance, a growth) from the unit "from" to "to", with
/// "decimals" and "separator", when the user switches the work's unit: the
/// answer's "texts", each converted, or as it was where it does not convert
/// (a share, a text that does not read).
EMSCRIPTEN_KEEPALIVE const char* ConvertLengths(const char* request, std::size_t length) {
  const Request in(request, length);
  const orbisk::Options options = OptionsOf(in);
  JsonText out;
  out.Open().Field("outcome", "answered").Name("texts").Open();
  for (const auto& [name, typed] : in.TextsIn("texts")) {
    const orbisk::ConvertAnswer converted =
        orbisk::ConvertLength({typed, in.Present("from"), in.Present("to")}, options);
    out.Field(name, converted.outcome == orbisk::Outcome::Answered ? std::string_view(converted.text) : typed);
  }
  return Answered(out.Close().Close());
}

/// The panel's wheel (a setup as SetupOf reads it) in the marking "to"
/// ("pitch", "tpi", "dp"), when the user switches how the wheel is given:
/// the same wheel's "text" in that marking; refused where it has none (a
/// wheel diameter and teeth, a wheel that does not read).
EMSCRIPTEN_KEEPALIVE const char* ConvertMarking(const char* request, std::size_t length) {
  const Request in(request, length);
  const Setup setup = SetupOf(in);
  if (setup.names.outcome != orbisk::Outcome::Answered) return HeadOnly(setup.names);
  const orbisk::WheelNamesAnswer to = orbisk::ReadWheelNames(in.Text("to"), in.Text("wheel.pattern"), setup.options);
  if (to.outcome != orbisk::Outcome::Answered) return HeadOnly(to);
  orbisk::MarkingTexts texts;
  static_cast<orbisk::PlanTexts&>(texts) = setup.texts;
  texts.to = to.form;
  const orbisk::ConvertAnswer converted = orbisk::ConvertMarking(texts, setup.options);
  if (converted.outcome != orbisk::Outcome::Answered) return HeadOnly(converted);
  return Answered(Head(converted).Field("text", converted.text).Close());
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
  const Request in(request, length);
  const Setup setup = SetupOf(in);
  orbisk::PlannerTexts texts;
  static_cast<orbisk::PlanTexts&>(texts) = setup.texts;
  texts.work = setup.nominal;
  texts.workName = orbisk::WorkName::WorkDiameter;  // as the page's box is labelled
  texts.tolerance = setup.tolerance;
  texts.each = Whole(in, "each", 1, 1000, 1);
  const bool range = in.Present("work.from") || in.Present("work.to");
  if (range) {
    texts.from = in.Text("work.from");
    texts.to = in.Text("work.to");
  }
  const orbisk::NearTexts described{setup.texts, setup.nominal, texts.each};
  if (setup.names.outcome != orbisk::Outcome::Answered) {
    JsonText out = Head(setup.names);
    return Answered(out.Field("setup", "").Close());
  }
  const orbisk::PlannerAnswer plan = orbisk::Plan(texts, setup.options);
  const bool answered = plan.outcome == orbisk::Outcome::Answered;
  JsonText out = Head(plan);
  out.Field("setup", answered ? plan.setup : orbisk::DescribeSetup(described, setup.options));
  if (!answered) return Answered(out.Close());
  out.Field("round", plan.round.sentence);
  CheckFields(out.Name("check").Open(), plan.check).Close();
  std::vector<std::string> wheels;
  for (const orbisk::WheelSuggestion& wheel : plan.fit.wheels) wheels.push_back(wheel.sentence);
  out.Name("fit").Open().Field("already", plan.fit.tracks ? plan.fit.already : "").Field("wheels", wheels);
  out.Name("rows").OpenList();
  for (const orbisk::FitRow& row : plan.fit.rows) out.Open().Field("sentences", row.sentences).Close();
  out.CloseList().Close();
  out.Field("shareMeaning", plan.shareMeaning);
  const int total = static_cast<int>(plan.rows.size());
  const int asked = Whole(in, "count", 1, total > 0 ? total : 1, total);
  // A page past the end (the range has shrunk) is the last page.
  int first = Whole(in, "first", 0, total, 0);
  if (first >= total) first = total > asked ? (total - 1) / asked * asked : 0;
  const int count = asked < total - first ? asked : total - first;
  if (first > 0) out.Name("previous").Whole(first > asked ? first - asked : 0);
  if (first + count < total) out.Name("next").Whole(first + count);
  if (first > 0 || first + count < total) {
    out.Field("place", orbisk::Say("Rows {first} to {last} of {total}.", {{"first", WholeText(first + 1)},
                                                                          {"last", WholeText(first + count)},
                                                                          {"total", WholeText(total)}}));
  }
  out.Name("first").Whole(first).Name("rowCount").Whole(total);
  out.Name("rows").OpenList();
  for (int k = first; k < first + count; ++k) {
    const orbisk::PlanRow& row = plan.rows[static_cast<std::size_t>(k)];
    out.Open().Field("role", RoleName(row.role)).Field("crests", row.crests).Field("diameter", row.diameter);
    out.Field("difference", row.difference).Field("blank", row.blank);
    if (!range) Verdict(out.Field("share", row.share), row.verdict);
    out.Close();
  }
  return Answered(out.CloseList().Close());
}

}  // extern "C"
