#include "orbisk/catalog.h"

#include <gtest/gtest.h>

namespace {

using orbisk::Say;
using orbisk::SayCount;

TEST(Say, FillsNamedPlaceholdersInAnyOrder) {
  struct Case {
    const char* text;
    const char* said;
  };
  const Case cases[] = {
      {"{a} then {b}", "one then two"},
      {"{b} before {a}", "two before one"},
      {"{a}, {a} and {b}", "one, one and two"},
      {"no placeholder", "no placeholder"},
      {"{unknown} stays, {a} fills", "{unknown} stays, one fills"},
      {"{ {a} }", "{ one }"},
      {"unclosed {a", "unclosed {a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Say(c.text, {{"a", "one"}, {"b", "two"}}), c.said) << c.text;
}

TEST(Say, NeverReadsAValueAsAPlaceholder) {
  EXPECT_EQ(Say("Saved \"{name}\".", {{"name", "{other}"}, {"other", "x"}}), "Saved \"{other}\".");
  EXPECT_EQ(Say("{a}{b}", {{"a", "{"}, {"b", "b}"}}), "{b}");
  EXPECT_EQ(SayCount("{n} wheel named {name}", "{n} wheels named {name}", 2, {{"name", "{n}"}}), "2 wheels named {n}");
}

TEST(SayCount, TakesTheFormForTheCount) {
  struct Case {
    std::int64_t count;
    const char* said;
  };
  const Case cases[] = {
      {1, "1 crest"}, {0, "0 crests"}, {2, "2 crests"}, {-1, "-1 crests"}, {2147483647, "2147483647 crests"},
  };
  for (const Case& c : cases) EXPECT_EQ(SayCount("{n} crest", "{n} crests", c.count), c.said);
  EXPECT_EQ(SayCount("{n} crest at {d}", "{n} crests at {d}", 48, {{"d", "0.500"}}), "48 crests at 0.500");
}

}  // namespace
