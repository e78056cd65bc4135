/*
 * Turns a command line into the form it asks for, an index into the caller's table of forms, with
 * its options and operands. ParseArguments settles the form first, since that decides which
 * options are known and how many operands are due. It then walks the remaining arguments once and
 * counts the operands at the end. The first problem met stops the parse with a message, which the
 * helpers word by looking through all the forms. Once parsed, an Invocation is asked for its
 * options by name.
 */
#include "arguments.h"

#include <algorithm>
#include <string>
#include <utility>

#include "orbisk/catalog.h"
#include "orbisk/request.h"

namespace orbisk::calc {

// The pointer leads into this Invocation's own list of options, so it must not be kept once that
// list changes or goes away.
const Invocation::Option* Invocation::Find(std::string_view name) const {
  const auto found = std::find_if(options.begin(), options.end(),
                                  [&](const Option& option) { return option.name == name; });
  return found == options.end() ? nullptr : &*found;
}

// Keeps absence apart from emptiness: nothing for an option not given, an empty text for one that
// takes no value or was written as "--name=".
std::optional<std::string_view> Invocation::Value(std::string_view name) const {
  const Option* option = Find(name);
  if (option == nullptr) return std::nullopt;
  return option->value;
}

namespace {

// An empty name must match nothing, because the plain form has an empty name and would otherwise
// be found for an empty argument.
bool IsFormName(std::string_view name, std::span<const FormSyntax> forms) {
  return std::any_of(forms.begin(), forms.end(), [&](const FormSyntax& form) {
    return !name.empty() && (form.name == name || form.shortName == name);
  });
}

// The option of that name among `options`, or their end.
auto FindOption(std::span<const OptionSyntax> options, std::string_view name) {
  // The iterator points into the caller's table, not into the span passed by value, so it can be
  // compared with the end of the same options after the return.
  return std::find_if(options.begin(), options.end(), [&](const OptionSyntax& option) { return option.name == name; });
}

bool IsOptionOfAnyForm(std::string_view name, std::span<const FormSyntax> forms) {
  return std::any_of(forms.begin(), forms.end(),
                     [&](const FormSyntax& form) { return FindOption(form.options, name) != form.options.end(); });
}

// The forms that take an option, in words: "--near, --table or --fit".
std::string FormsTaking(std::string_view option, std::span<const FormSyntax> forms) {
  std::vector<std::string_view> names;
  // The plain form is passed over, as it has no name to print.
  for (const FormSyntax& form : forms) {
    if (!form.name.empty() && FindOption(form.options, option) != form.options.end()) names.push_back(form.name);
  }
  std::string text;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k == 0) {
      text = names[k];
    } else if (k + 1 == names.size()) {
      // The last name is joined with "or", the ones between with commas: three names grow from
      // "--near" to "--near, --table" to "--near, --table or --fit", and two go straight to "or".
      text = Say("{list} or {last}", {{"list", text}, {"last", names[k]}});
    } else {
      text = Say("{list}, {next}", {{"list", text}, {"next", names[k]}});
    }
  }
  return text;
}

// The operands given against those the form takes, the one too many quoted
// where there are more.
std::string WrongOperands(std::size_t expected, std::size_t given, std::string_view tooMany) {
  const std::string got = std::to_string(given);
  const std::string quoted = Quoted(tooMany);
  const std::initializer_list<Placeholder> values{{"given", got}, {"extra", quoted}};
  const auto count = static_cast<std::int64_t>(expected);
  // Zero is worded apart from the counted sentences in both branches, so SayCount is only asked
  // about one or more.
  if (given > expected) {
    if (expected == 0) return Say("expected no arguments, got {given} ({extra} is one too many)", values);
    return SayCount("expected {n} argument, got {given} ({extra} is one too many)",
                    "expected {n} arguments, got {given} ({extra} is one too many)", count, values);
  }
  if (expected == 0) return Say("expected no arguments, got {given}", values);
  return SayCount("expected {n} argument, got {given}", "expected {n} arguments, got {given}", count, values);
}

// The arguments as they would be with the form's name moved to the front,
// for a message that shows where it goes.
std::string FormFirst(std::span<const std::string_view> args, std::size_t form) {
  std::string line = "orbisk-calc " + std::string(args[form]);
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (k == form) continue;
    // An argument is quoted when it is empty or holds a blank, a quote, a backslash or a control
    // character, so that its bounds stay visible in the line. With "240" and "--table", form being
    // 1, the line reads "orbisk-calc --table 240".
    const bool plain = !args[k].empty() && args[k].find_first_of(" \t\"'\\") == std::string_view::npos &&
                       std::all_of(args[k].begin(), args[k].end(),
                                   [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F; });
    line += ' ';
    line += plain ? std::string(args[k]) : Quoted(args[k]);
  }
  return line;
}

}  // namespace

ParsedArguments ParseArguments(std::span<const std::string_view> args, std::span<const FormSyntax> forms) {
  ParsedArguments parsed;
  // What was gathered before the fault stays in the result, so a caller must look at the error
  // before using the rest.
  const auto fail = [&](std::string why) {
    parsed.error = std::move(why);
    return parsed;
  };
  const auto plain = std::find_if(forms.begin(), forms.end(), [](const FormSyntax& f) { return f.name.empty(); });
  const std::string_view first = args.empty() ? std::string_view() : args.front();
  // Without the test for an empty text, no arguments at all would match the plain form's empty
  // name here, and the first argument would then be cut from an empty span.
  auto form = std::find_if(forms.begin(), forms.end(), [&](const FormSyntax& f) {
    return !first.empty() && (f.name == first || f.shortName == first);
  });
  bool optionsEnded = false;
  if (form == forms.end()) {
    // A form's name after other arguments: show where it goes.
    for (std::size_t k = 1; k < args.size() && args[k] != "--"; ++k) {
      if (IsFormName(args[k], forms)) {
        return fail(Say("{form} must come first: {line}", {{"form", args[k]}, {"line", FormFirst(args, k)}}));
      }
    }
    // The name ends at the first "=", or is the whole argument where there is none.
    if (first.starts_with("--") && IsOptionOfAnyForm(first.substr(0, first.find('=')), forms)) {
      const std::string_view name = first.substr(0, first.find('='));
      return fail(Say("option {option} goes after the name of a form: {forms}",
                      {{"option", name}, {"forms", FormsTaking(name, forms)}}));
    }
  }
  if (form != forms.end()) {
    args = args.subspan(1);
  } else if (first == "--") {
    form = plain;  // the window's calculation, whatever the operands look like
    args = args.subspan(1);
    optionsEnded = true;
  } else if (first.starts_with("--")) {
    return fail(Say("unknown option {option}", {{"option", Quoted(first)}}));
  } else {
    form = plain;
  }
  if (form == forms.end()) return fail(Say("no form of the command fits"));
  parsed.form = static_cast<std::size_t>(form - forms.begin());
  // The form as the user named it ("-V" or "--version").
  const std::string_view formName = form->name.empty() ? std::string_view() : first;

  std::size_t operands = form->operands;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string_view arg = args[k];
    // Only two dashes mark an option, so a negative number such as "-5" is an operand.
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
      if (IsFormName(name, forms)) return fail(Say("{form} must come first", {{"form", name}}));
      if (IsOptionOfAnyForm(name, forms)) {
        return fail(Say("option {option} does not go with {form}; it goes with {forms}",
                        {{"option", name},
                         {"form", form->name.empty() ? "WHEEL_DIAMETER TEETH WORK_DIAMETER" : form->name},
                         {"forms", FormsTaking(name, forms)}}));
      }
      return fail(Say("unknown option {option}", {{"option", Quoted(name)}}));
    }
    // Comes before the test of groups, where a repeated option would be reported as conflicting
    // with itself.
    if (parsed.invocation.Find(name) != nullptr) return fail(Say("option {option} given twice", {{"option", name}}));
    // Options sharing a group other than 0 exclude each other; group 0 sets no such limit.
    if (known->group != 0) {
      for (const auto& given : parsed.invocation.options) {
        // The lookup cannot fail, since the names stored come from this same form's table.
        if (FindOption(form->options, given.name)->group == known->group)
          return fail(Say("option {option} conflicts with {other}", {{"option", name}, {"other", given.name}}));
      }
    }
    std::string_view value;
    if (!known->takesValue && equals != std::string_view::npos)
      return fail(Say("option {option} takes no value", {{"option", name}}));
    // Only the first "=" separates, so "--name=a=b" has the value "a=b", and "--name=" counts as
    // given with an empty value.
    if (known->takesValue && equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (known->takesValue) {
      if (k + 1 == args.size()) return fail(Say("option {option} needs a value", {{"option", name}}));
      // The next argument is taken unexamined and skipped by the loop, so a "--" in this place is
      // a value and does not end the options.
      value = args[++k];
    }
    parsed.invocation.options.push_back({known->name, value});
    // An option may stand in for operands: with three due and one replaced, two remain. The
    // minimum stops the unsigned count at 0 where it would otherwise wrap round.
    operands -= std::min(operands, known->replacesOperands);
  }
  const std::size_t given = parsed.invocation.operands.size();
  // Compared only after the loop, because an option written behind the operands can still lower
  // the number due.
  if (given != operands) {
    // The operand at index `operands` is the first one too many: with three due and five given,
    // the fourth is quoted.
    const std::string why =
        WrongOperands(operands, given, given > operands ? parsed.invocation.operands[operands] : std::string_view());
    // Named by the form as the user wrote it ("-V" or "--version").
    return fail(formName.empty() ? why : Say("{form}: {message}", {{"form", formName}, {"message", why}}));
  }
  return parsed;
}

}  // namespace orbisk::calc
