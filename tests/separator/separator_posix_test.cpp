/*
 * Checks which decimal separator the environment yields by running a table of locale settings
 * through DecimalSeparatorFromEnvironment. Each row sets or unsets all three variables first, so
 * no value carries over from the row before.
 */
#include "orbisk/separator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets the locale variables for one test and restores them afterwards.
class LocaleEnvironment : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const char* name : kNames) unsetenv(name);
  }
  static void Set(const char* lcAll, const char* lcNumeric, const char* lang) {
    const char* values[] = {lcAll, lcNumeric, lang};
    for (int i = 0; i < 3; ++i) {
      // A null means unset, which differs from set but empty; the 1 overwrites an earlier row's
      // value.
      if (values[i] != nullptr) setenv(kNames[i], values[i], 1);
      else unsetenv(kNames[i]);
    }
  }
  // Set pairs these names with its arguments by index, so both orders must match.
  static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
};

TEST_F(LocaleEnvironment, FollowsLcAllThenLcNumericThenLang) {
  struct Case {
    const char *lcAll, *lcNumeric, *lang, *expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "."},
      {nullptr, nullptr, "de_DE.UTF-8", ","},
      {nullptr, "de_DE.UTF-8", "C.UTF-8", ","},
      {nullptr, "C.UTF-8", "de_DE.UTF-8", "."},
      {"C", "de_DE.UTF-8", "de_DE.UTF-8", "."},
      {"de_DE.UTF-8", "C", "C", ","},
      {nullptr, nullptr, "xx_NOWHERE.UTF-8", "."},  // unknown locale
  };
  for (const auto& c : cases) {
    Set(c.lcAll, c.lcNumeric, c.lang);
    // Names the failing row; the checks keep null pointers out of the string concatenation, where
    // they would be undefined behaviour.
    SCOPED_TRACE(std::string("LANG=") + (c.lang ? c.lang : "") + " LC_NUMERIC=" +
                 (c.lcNumeric ? c.lcNumeric : "") + " LC_ALL=" + (c.lcAll ? c.lcAll : ""));
    EXPECT_EQ(orbisk::DecimalSeparatorFromEnvironment(), c.expected);
  }
}

}  // namespace
