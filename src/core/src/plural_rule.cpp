/*
 * Parses a C-like integer expression in n once, at construction, and then evaluates it for a given
 * n. Reader goes through the text left to right and appends a node for each operand and operator
 * to the rule's own vector, children before their parent, with links held as indexes. The
 * constructor keeps the index of the root, and FormOf walks the tree down from there without
 * changing it. Text that does not parse throws std::invalid_argument out of the constructor, so no
 * half-read rule comes to exist.
 */
#include "plural_rule.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace orbisk::detail {

// A recursive descent over the rule, one level of C's precedence a
// function, lowest first.
class PluralRule::Reader {
 public:
  // Holds a view and a reference, so the text and the vector must both outlive the reader.
  Reader(std::string_view text, std::vector<Node>& nodes) : text_(text), nodes_(nodes) {}

  int Whole() {
    const int root = Conditional();
    Skip();
    // Without this check, "n 1" would be accepted as plain "n".
    if (at_ != text_.size()) Fail();
    return root;
  }

 private:
  // Bounds the nesting of parentheses, conditionals and "!", so that such input fails before it
  // can exhaust the stack. The outermost expression counts as one level, which leaves room for 63
  // nested parentheses.
  static constexpr int kDeepest = 64;

  [[noreturn]] void Fail() const {
    // (Its place in digits by to_chars, which brings no printf into the page's program.)
    std::array<char, 24> digits{};
    const std::string_view place(digits.data(), static_cast<std::size_t>(
                                                    std::to_chars(digits.data(), digits.data() + digits.size(), at_).ptr -
                                                    digits.data()));
    throw std::invalid_argument("plural rule does not read at " + std::string(place) + ": " + std::string(text_));
  }
  void Skip() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n')) ++at_;
  }
  bool Take(std::string_view token) {
    Skip();
    // At the end of the text substr gives an empty view, which matches no token. A failed match
    // consumes only the blanks before it, so callers can try one token after another.
    if (text_.substr(at_, token.size()) != token) return false;
    // "<" is not the start of "<=", nor "!" of "!=".
    if (token.size() == 1 && at_ + 1 < text_.size() && text_[at_ + 1] == '=' &&
        (token == "<" || token == ">" || token == "!" || token == "=")) {
      return false;
    }
    at_ += token.size();
    return true;
  }
  // Returns an index, not a pointer, because push_back may move the nodes; -1 marks a child that
  // is not there.
  int Make(Op op, int a = -1, int b = -1, int c = -1, std::uint64_t value = 0) {
    nodes_.push_back({op, value, a, b, c});
    return static_cast<int>(nodes_.size()) - 1;
  }

  int Conditional() {
    if (++depth_ > kDeepest) Fail();
    const int test = Or();
    if (Take("?")) {
      const int then = Conditional();
      if (!Take(":")) Fail();
      // Recursing here makes the operator group to the right: "a ? b : c ? d : e" reads as "a ? b
      // : (c ? d : e)".
      const int otherwise = Conditional();
      --depth_;
      return Make(Op::Choose, test, then, otherwise);
    }
    --depth_;
    return test;
  }
  int Or() {
    int left = And();
    while (Take("||")) left = Make(Op::Or, left, And());
    return left;
  }
  int And() {
    // Folding into left groups equal operators from the left, here and in the other binary levels:
    // "10 - 4 - 3" gives 3, not 9.
    int left = Equality();
    while (Take("&&")) left = Make(Op::And, left, Equality());
    return left;
  }
  int Equality() {
    int left = Relation();
    for (;;) {
      if (Take("==")) {
        left = Make(Op::Equal, left, Relation());
      } else if (Take("!=")) {
        left = Make(Op::NotEqual, left, Relation());
      } else {
        return left;
      }
    }
  }
  int Relation() {
    int left = Sum();
    for (;;) {
      if (Take("<=")) {
        left = Make(Op::LessOrEqual, left, Sum());
      } else if (Take(">=")) {
        left = Make(Op::GreaterOrEqual, left, Sum());
      } else if (Take("<")) {
        left = Make(Op::Less, left, Sum());
      } else if (Take(">")) {
        left = Make(Op::Greater, left, Sum());
      } else {
        return left;
      }
    }
  }
  int Sum() {
    int left = Product();
    for (;;) {
      if (Take("+")) {
        left = Make(Op::Add, left, Product());
      } else if (Take("-")) {
        left = Make(Op::Subtract, left, Product());
      } else {
        return left;
      }
    }
  }
  int Product() {
    int left = Unary();
    for (;;) {
      if (Take("*")) {
        left = Make(Op::Multiply, left, Unary());
      } else if (Take("/")) {
        left = Make(Op::Divide, left, Unary());
      } else if (Take("%")) {
        left = Make(Op::Remainder, left, Unary());
      } else {
        return left;
      }
    }
  }
  int Unary() {
    if (Take("!")) {
      // "!" recurses without passing through Conditional, so it has to count its own depth.
      if (++depth_ > kDeepest) Fail();
      const int operand = Unary();
      --depth_;
      return Make(Op::Not, operand);
    }
    return Primary();
  }
  int Primary() {
    Skip();
    if (Take("(")) {
      const int inner = Conditional();
      if (!Take(")")) Fail();
      return inner;
    }
    if (at_ < text_.size() && text_[at_] == 'n') {
      ++at_;
      return Make(Op::N);
    }
    if (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      std::uint64_t value = 0;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
        const auto digit = static_cast<std::uint64_t>(text_[at_] - '0');
        // Tests before multiplying, since unsigned overflow would wrap silently. With
        // 1844674407370955161 read so far, a next digit of 5 gives exactly UINT64_MAX, while 6
        // fails.
        if (value > (UINT64_MAX - digit) / 10) Fail();
        value = value * 10 + digit;
        ++at_;
      }
      return Make(Op::Number, -1, -1, -1, value);
    }
    Fail();
  }

  std::string_view text_;
  std::vector<Node>& nodes_;
  std::size_t at_ = 0;
  int depth_ = 0;
};

// The default gives form 0 for n of 1 and form 1 for any other count, 0 included.
PluralRule::PluralRule() : PluralRule("n != 1") {}

PluralRule::PluralRule(std::string_view expression) {
  Reader reader(expression, nodes_);
  root_ = reader.Whole();
}

std::uint64_t PluralRule::FormOf(std::uint64_t n) const { return Evaluate(root_, n); }

std::uint64_t PluralRule::Evaluate(int node, std::uint64_t n) const {
  const Node& at = nodes_[static_cast<std::size_t>(node)];
  // Lambdas delay each child until its case asks for it, which lets And, Or and Choose skip
  // operands as C does.
  const auto a = [&] { return Evaluate(at.a, n); };
  const auto b = [&] { return Evaluate(at.b, n); };
  switch (at.op) {
    case Op::N: return n;
    case Op::Number: return at.value;
    case Op::Not: return a() == 0 ? 1 : 0;
    case Op::Multiply: return a() * b();
    case Op::Divide: {
      const std::uint64_t left = a();
      const std::uint64_t right = b();
      // Division by zero yields 0 here, and likewise for the remainder, where C++ would leave it
      // undefined.
      return right == 0 ? 0 : left / right;
    }
    case Op::Remainder: {
      const std::uint64_t left = a();
      const std::uint64_t right = b();
      return right == 0 ? 0 : left % right;
    }
    case Op::Add: return a() + b();
    // Arithmetic is unsigned and wraps: "n - 1" at n of 0 is UINT64_MAX, so "n - 1 < 5" is then 0.
    case Op::Subtract: return a() - b();
    case Op::Less: return a() < b() ? 1 : 0;
    case Op::Greater: return a() > b() ? 1 : 0;
    case Op::LessOrEqual: return a() <= b() ? 1 : 0;
    case Op::GreaterOrEqual: return a() >= b() ? 1 : 0;
    case Op::Equal: return a() == b() ? 1 : 0;
    case Op::NotEqual: return a() != b() ? 1 : 0;
    case Op::And: return a() != 0 && b() != 0 ? 1 : 0;
    case Op::Or: return a() != 0 || b() != 0 ? 1 : 0;
    case Op::Choose: return a() != 0 ? b() : Evaluate(at.c, n);
  }
  return 0;
}

}  // namespace orbisk::detail
