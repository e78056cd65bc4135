// A small parser of command lines made of forms: a form is picked by its
// name, the first argument (none for the form named ""); after it come its
// operands and its options, in any order. The forms and their options are
// tables given by the caller, so the parser knows nothing of what they do.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbisk::calc {

/// An option of a form: "--name VALUE", "--name=VALUE", or a bare "--name".
struct OptionSyntax {
  std::string_view name;  // with its dashes: "--decimals"
  bool takesValue = true;
  /// Options that share a non-zero group exclude each other (one way of
  /// giving the same thing).
  int group = 0;
  /// Operands of the form that the option stands in for.
  std::size_t replacesOperands = 0;
};

/// The arguments of a form, as given.
struct Invocation {
  std::vector<std::string_view> operands;
  struct Option {
    std::string_view name;
    std::string_view value;  // empty for an option without a value
  };
  std::vector<Option> options;  // in the order given

  [[nodiscard]] const Option* Find(std::string_view name) const;
  /// The value of the option of that name; none when it is not given.
  [[nodiscard]] std::optional<std::string_view> Value(std::string_view name) const;
};

/// A form of the command: its name ("" for the window's calculation), a
/// short name, the operands it takes with no option given, and its options.
struct FormSyntax {
  std::string_view name;
  std::string_view shortName;
  std::size_t operands = 0;
  std::span<const OptionSyntax> options;
};

/// What the parser makes of the arguments: the form (an index into the
/// table) and its invocation, or one line saying what is wrong.
struct ParsedArguments {
  std::size_t form = 0;
  Invocation invocation;
  std::string error;  // empty when the arguments fit a form
};

/// Picks the form by the first argument (the form named "" when it names
/// none) and splits the rest into operands and options. "--" ends the
/// options: what follows is an operand even when it starts with dashes; an
/// argument with a single dash ("-56") is an operand.
[[nodiscard]] ParsedArguments ParseArguments(std::span<const std::string_view> args,
                                             std::span<const FormSyntax> forms);

}  // namespace orbisk::calc
