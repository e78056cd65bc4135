// The catalog: placeholders filled in any order, the counted forms; which
// catalog a language tag names, the plural rules catalogs carry, a request
// answered in the language of its options, and the window's texts the same
// in every language.
#include "orbisk/catalog.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "embedded_catalogs.h"
#include "orbisk/planning.h"
#include "orbisk/recalc.h"
#include "plural_rule.h"

namespace {

using orbisk::Say;
using orbisk::SayCount;

// Checks how a text becomes what the user reads: a catalog may replace it, a plural rule picks the
// form for a count, and named placeholders are filled with values. The language in force belongs
// to a thread and lasts as long as the object that set it, which then gives back the one before.
// The catalogs themselves are shared by the whole program, and one added at run time stays. So the
// test that expects only the built-in languages has to run before the one that adds another.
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

// Values go in during a single pass and are not scanned again. With "{" for a and "b}" for b, the
// result happens to spell "{b}" and must stay so. Otherwise a name typed by the user could pull in
// other values.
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
  // English uses the singular for 1 alone; 0 and -1 take the plural.
  const Case cases[] = {
      {1, "1 crest"}, {0, "0 crests"}, {2, "2 crests"}, {-1, "-1 crests"}, {2147483647, "2147483647 crests"},
  };
  for (const Case& c : cases) EXPECT_EQ(SayCount("{n} crest", "{n} crests", c.count), c.said);
  EXPECT_EQ(SayCount("{n} crest at {d}", "{n} crests at {d}", 48, {{"d", "0.500"}}), "48 crests at 0.500");
}

}  // namespace

namespace fixture {
using orbisk::detail::EmbeddedCatalog;
// The bytes of tests/catalogs/three_forms.po, compiled as the build
// compiles po/ (tests/CMakeLists.txt).
#include "three_forms_catalog.inc"
}  // namespace fixture

namespace {

using orbisk::detail::PluralRule;

TEST(PluralRule, PicksEachCatalogsFormForACount) {
  struct Case {
    const char* rule;
    std::uint64_t n;
    std::uint64_t form;
  };
  // 22 ends in 2 and 22 % 100 is at least 20, so it takes form 1. 12 also ends in 2, but 12 % 100
  // lies between 10 and 19, so it takes form 2.
  constexpr const char* kThree = "n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2";
  // The last two digits decide for larger counts: 103 leaves 3 and takes form 3, 99 takes form 4,
  // and 100 leaves 0, which falls through to form 5.
  constexpr const char* kSix = "n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5";
  // Rules are full arithmetic, with comparisons worth 0 or 1: for 7, !(7 <= 1) gives 1, (7 >= 5)
  // gives 1 and the product gives 0, so the form is 2. The last row shows that the largest
  // unsigned 64-bit count passes through unchanged.
  const Case cases[] = {
      {"n != 1", 1, 0}, {"n != 1", 0, 1}, {"(n != 1)", 2, 1},
      {"0", 7, 0},  // one form for every count
      {"n > 1", 0, 0}, {"n>1", 2, 1},
      {kThree, 1, 0}, {kThree, 2, 1}, {kThree, 4, 1}, {kThree, 5, 2}, {kThree, 12, 2}, {kThree, 14, 2},
      {kThree, 22, 1}, {kThree, 111, 2}, {kThree, 1004, 1}, {kThree, 0, 2},
      {kSix, 0, 0}, {kSix, 1, 1}, {kSix, 2, 2}, {kSix, 103, 3}, {kSix, 11, 4}, {kSix, 99, 4}, {kSix, 100, 5},
      {"n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2", 21, 0}, {"n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2", 11, 1},
      {"n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2", 0, 2},
      {"!(n <= 1) + (n >= 5) - 0 * 3 / 1", 7, 2},
      {"n / 0 + n % 0", 9, 0},  // no trap: a division by zero is 0
      {"n", 18446744073709551615U, 18446744073709551615U},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " for " + std::to_string(c.n));
    EXPECT_EQ(PluralRule(c.rule).FormOf(c.n), c.form);
  }
}

TEST(PluralRule, RefusesWhatIsNotTheRulesC) {
  // Besides broken syntax this holds a number too large for 64 bits, and 200 nested parentheses,
  // which are valid C but deeper than the parser accepts.
  const std::vector<std::string> rules = {"", "n ==", "(n", "n)", "n ? 1", "n ? 1 :", "m", "n = 1", "n != 1;", "n & 1",
                                         "99999999999999999999", "1 2",
                                         std::string(200, '(') + "n" + std::string(200, ')'), std::string(200, '!')};
  for (const std::string& rule : rules) {
    SCOPED_TRACE(rule);
    // The refusal comes when the rule is constructed, before a count is ever asked for.
    EXPECT_THROW(PluralRule{rule}, std::invalid_argument);
  }
}

TEST(Catalog, ALanguageTagNamesItsCatalogOrEnglish) {
  struct Case {
    const char* tag;
    const char* catalog;
  };
  // The language part alone decides, in either case of letters; region, encoding and modifier are
  // ignored. It must match whole, so "d" and "deu" find nothing, and the region in "fr-DE" does
  // not make it German.
  const Case cases[] = {
      {"de", "de"}, {"de-DE", "de"}, {"de_DE.UTF-8", "de"}, {"de-AT", "de"}, {"de_CH.UTF-8", "de"},
      {"DE_de", "de"}, {"de@euro", "de"}, {"de_DE.ISO-8859-1@euro", "de"},
      {"", ""}, {"C", ""}, {"POSIX", ""}, {"C.UTF-8", ""}, {"en_US.UTF-8", ""}, {"fr", ""}, {"fr-DE", ""},
      {"d", ""}, {"deu", ""}, {"-de", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(orbisk::CatalogLanguage(c.tag), c.catalog);
  }
  // English is not listed, as it is the empty name and has no catalog. This holds only until a
  // catalog is added at run time, by a later test in this suite.
  EXPECT_EQ(orbisk::CatalogLanguages(), std::vector<std::string_view>{"de"});
}

TEST(Catalog, TheLanguageToSpeakIsTheUsersFirstWithACatalogOrEnglish) {
  struct Case {
    std::vector<std::string> languages;
    std::string spoken;
  };
  // A language without a catalog is passed over, so French followed by Austrian German gives
  // German. English has no catalog either, yet it ends the search.
  const std::vector<Case> cases = {
      {{}, ""},
      {{"de_DE.UTF-8"}, "de"},
      {{"fr_FR.UTF-8", "de_AT"}, "de"},
      {{"en_GB.UTF-8", "de"}, ""},  // English first is English, though German follows
      {{"en"}, ""},
      {{"eo", "fr"}, ""},
      {{"C", "POSIX"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.languages.empty() ? std::string("none") : c.languages.front());
    EXPECT_EQ(orbisk::LanguageToSpeak(c.languages), c.spoken);
  }
}

TEST(Catalog, ARequestAnswersInItsOptionsLanguage) {
  orbisk::NearTexts texts;
  texts.wheel.form = orbisk::WheelForm::CircularPitch;
  // The only wrong text in the request, so the message is about the pitch; the nominal diameter
  // reads.
  texts.wheel.value = "x";
  texts.nominal = "12";
  orbisk::Options options;
  options.audience = orbisk::Audience::Page;
  EXPECT_EQ(orbisk::PlanNear(texts, options).message, "Pitch: \"x\" is not a number.");
  for (const char* german : {"de", "de_AT.UTF-8"}) {
    options.language = german;
    EXPECT_EQ(orbisk::PlanNear(texts, options).message, "Teilung: \"x\" ist keine Zahl.");
  }
  options.language = "fr_FR.UTF-8";
  EXPECT_EQ(orbisk::PlanNear(texts, options).message, "Pitch: \"x\" is not a number.");
  // The language is the request's: none stays spoken after it.
  EXPECT_EQ(orbisk::Say("Pattern"), "Pattern");
  {
    // German is spoken on this thread until the end of the block, where the object's destruction
    // brings English back.
    const orbisk::SpokenLanguage german("de");
    EXPECT_EQ(orbisk::Say("Pattern"), "Muster");
    EXPECT_EQ(orbisk::SayCount("{n} crest", "{n} crests", 1), "1 Spitze");
    EXPECT_EQ(orbisk::SayCount("{n} crest", "{n} crests", -3), "-3 Spitzen");
    EXPECT_EQ(orbisk::VerdictText(orbisk::Verdict::DoubleTracking), "das Muster läuft wahrscheinlich doppelt");
    // A request without a language answers in English, whatever is spoken around it.
    options.language = {};
    EXPECT_EQ(orbisk::PlanNear(texts, options).message, "Pitch: \"x\" is not a number.");
    // The request above spoke English for itself and then restored what was in force before it,
    // not simply the default.
    EXPECT_EQ(orbisk::Say("Pattern"), "Muster");
  }
  EXPECT_EQ(orbisk::Say("Pattern"), "Pattern");
}

TEST(Catalog, TheWindowsTextsAreTheSameInEveryLanguage) {
  orbisk::Options options;
  options.audience = orbisk::Audience::Window;
  options.reading = orbisk::Strictness::Lenient;
  options.language = "de_DE.UTF-8";
  // The zero causes the division error. Its message stays English under a German tag because the
  // audience is the window.
  const orbisk::RecalcAnswer answer = orbisk::Recalculate({"19.05", "0", "10"}, options);
  EXPECT_EQ(answer.message, "Floating point division by zero.");
}

TEST(Catalog, EachThreadSpeaksItsOwnLanguage) {
  std::string english;
  std::string german;
  // The language object is made inside the thread, since it counts only for the thread that makes
  // it. Many rounds give the two threads a chance to overlap, so a language shared between them
  // would show.
  std::thread first([&] {
    const orbisk::SpokenLanguage spoken("en");
    for (int k = 0; k < 1000; ++k) english = orbisk::Say("Tolerance");
  });
  std::thread second([&] {
    const orbisk::SpokenLanguage spoken("de");
    for (int k = 0; k < 1000; ++k) german = orbisk::Say("Tolerance");
  });
  // Both threads must have ended before their strings are read here; each writes only its own.
  first.join();
  second.join();
  EXPECT_EQ(english, "Tolerance");
  EXPECT_EQ(german, "Toleranz");
}

TEST(Catalog, ACatalogsOwnPluralRuleAndOrderOfPlaceholders) {
  // Speaks the fixture directly, without adding it to the program's catalogs, so CatalogLanguages
  // does not change.
  const orbisk::detail::SpokenCatalog spoken(fixture::kCatalogs.front());
  struct Case {
    std::int64_t n;
    const char* crests;
  };
  for (const Case& c : {Case{1, "one:1"}, Case{2, "few:2"}, Case{4, "few:4"}, Case{5, "many:5"}, Case{12, "many:12"},
                        Case{22, "few:22"}, Case{0, "many:0"}, Case{-2, "few:-2"}}) {
    // For -2 the rule is asked about 2, the size of the count, while the text keeps the sign:
    // "few:-2".
    EXPECT_EQ(orbisk::SayCount("{n} crest", "{n} crests", c.n), c.crests);
  }
  // The translation puts the placeholders in another order and leaves out the English words around
  // them; the names, not the positions, tie values to places.
  EXPECT_EQ(orbisk::SayCount("{blank} lies on {n} crest ({diameter})", "{blank} lies on {n} crests ({diameter})", 3,
                             {{"blank", "9.5"}, {"diameter", "9.549"}}),
            "(9.549) few:3 <- 9.5");
  EXPECT_EQ(orbisk::Say("Renamed \"{old}\" to \"{name}\".", {{"old", "a"}, {"name", "{old}"}}), "\"{old}\" <- \"a\".");
  // A text the catalog lacks is English, by English's rule.
  EXPECT_EQ(orbisk::SayCount("Exported {n} wheel.", "Exported {n} wheels.", 2), "Exported 2 wheels.");
  EXPECT_EQ(orbisk::Say("Pattern"), "Pattern");
}

// A catalog fetched for its reader, added at run time (after the test of
// the built-in languages: the catalogs are the program's).
TEST(Catalog, ACatalogAddedAtRunTimeIsSpoken) {
  // The reference has the namespace's name, which works because a name before "::" is looked up
  // among namespaces and types, not variables.
  const orbisk::detail::EmbeddedCatalog& fixture = fixture::kCatalogs.front();
  EXPECT_FALSE(orbisk::AddCatalog("xx", "not a catalog"));
  // Refused bytes leave nothing behind: the tag still means English.
  EXPECT_EQ(orbisk::CatalogLanguage("xx"), "");
  // The size is given explicitly, as a binary catalog may contain zero bytes that would end a C
  // string.
  std::string bytes(reinterpret_cast<const char*>(fixture.bytes), fixture.size);
  ASSERT_TRUE(orbisk::AddCatalog("xx", std::move(bytes)));
  // A catalog added this way is found by the same matching of tags as a built-in one, with region
  // and encoding ignored.
  EXPECT_EQ(orbisk::CatalogLanguage("xx_YY.UTF-8"), "xx");
  const orbisk::SpokenLanguage spoken("xx-YY");
  EXPECT_EQ(orbisk::SayCount("{n} crest", "{n} crests", 3), "few:3");
  // A text the added catalog lacks falls back to English, even while its language is spoken.
  EXPECT_EQ(orbisk::Say("Pattern"), "Pattern");
}

TEST(Catalog, BytesThatAreNoCatalogAreRefused) {
  const unsigned char bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The bytes are checked on construction, so a damaged catalog fails here and not later, when a
  // text is looked up.
  EXPECT_THROW(orbisk::detail::SpokenCatalog({"xx", bytes, sizeof bytes}), std::invalid_argument);
  // The first catalog's header cut off: its offsets point past its end.
  const orbisk::detail::EmbeddedCatalog& whole = fixture::kCatalogs.front();
  EXPECT_THROW(orbisk::detail::SpokenCatalog({"xx", whole.bytes, 40}), std::invalid_argument);
}

}  // namespace
