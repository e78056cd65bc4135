// A catalog's rule for its plural forms, as its header writes it in C
// ("n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2"):
// read once into a tree of its operations, then evaluated for each count
// in unsigned 64-bit arithmetic, as the rule's own n is unsigned. A
// division or remainder by zero is 0, never a trap.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace orbisk::detail {

class PluralRule {
 public:
  /// English's rule: "n != 1".
  PluralRule();
  /// Reads `expression`; throws std::invalid_argument where it is not the
  /// rule's C (n, decimal numbers, ! * / % + - < > <= >= == != && || ?:
  /// and parentheses) or nests too deep.
  explicit PluralRule(std::string_view expression);

  /// The index of the form for `n`.
  [[nodiscard]] std::uint64_t FormOf(std::uint64_t n) const;

 private:
  enum class Op : std::uint8_t {
    N, Number, Not, Multiply, Divide, Remainder, Add, Subtract, Less, Greater, LessOrEqual, GreaterOrEqual,
    Equal, NotEqual, And, Or, Choose
  };
  struct Node {
    Op op = Op::Number;
    std::uint64_t value = 0;
    int a = -1, b = -1, c = -1;  // the operands' nodes
  };
  class Reader;
  [[nodiscard]] std::uint64_t Evaluate(int node, std::uint64_t n) const;

  std::vector<Node> nodes_;
  int root_ = 0;
};

}  // namespace orbisk::detail
