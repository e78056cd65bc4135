// The catalog (orbisk/catalog.h): English, whose texts are their keys, and
// the built-in catalogs of other languages, read from their .mo bytes once,
// on first use.
#include "orbisk/catalog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <memory>
#include <mutex>
#include <utility>

#include "embedded_catalogs.h"
#include "plural_rule.h"

namespace orbisk {
namespace {

// The text with its placeholders filled in: "{" NAME "}" where a value is
// given for NAME; every other brace as it is.
std::string Filled(std::string_view text, std::initializer_list<Placeholder> values) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view name = text.substr(open + 1, close - open - 1);
    const Placeholder* found = nullptr;
    for (const Placeholder& value : values) {
      if (value.name == name) found = &value;
    }
    out.append(text.substr(at, open - at));
    if (found != nullptr) {
      out.append(found->value);
      at = close + 1;
    } else {
      out.push_back('{');
      at = open + 1;
    }
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace

// A language's catalog: its texts by their English keys (a counted text by
// its singular), each with its forms separated by NUL bytes as in the .mo.
struct detail::Catalog {
  // An added catalog's own bytes and name (AddCatalog); a built-in one's
  // are the program's.
  std::string bytes;
  std::string name;
  std::string_view language;
  std::string tag;  // the language as CatalogLanguage compares it: "pt-br"
  std::vector<std::pair<std::string_view, std::string_view>> texts;  // sorted by key
  detail::PluralRule plural;
  std::uint64_t forms = 2;

  [[nodiscard]] const std::string_view* Find(std::string_view key) const {
    const auto found = std::lower_bound(texts.begin(), texts.end(), key,
                                        [](const auto& entry, std::string_view k) { return entry.first < k; });
    if (found == texts.end() || found->first != key) return nullptr;
    return &found->second;
  }
};

namespace {

using detail::Catalog;

// "de_DE.UTF-8@euro" as "de-de": no codeset or modifier, "-" between its
// parts, lower case.
std::string Tag(std::string_view language) {
  const std::size_t end = language.find_first_of(".@");
  std::string tag(language.substr(0, end));
  for (char& c : tag) {
    if (c == '_') c = '-';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return tag;
}

// The .mo file's 32-bit words, in the byte order its magic number says.
class MoReader {
 public:
  MoReader(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {
    if (Word(0, false) == kMagic) {
      big_ = false;
    } else if (Word(0, true) == kMagic) {
      big_ = true;
    } else {
      throw std::invalid_argument("not a catalog");
    }
  }
  [[nodiscard]] std::uint32_t Word(std::size_t at) const { return Word(at, big_); }
  // The string of the table at `table`, entry `k`: its length, then its offset.
  [[nodiscard]] std::string_view String(std::uint32_t table, std::uint32_t k) const {
    const std::size_t entry = std::size_t{table} + std::size_t{k} * 8;
    const std::uint32_t length = Word(entry);
    const std::uint32_t offset = Word(entry + 4);
    if (std::size_t{offset} + length > size_) throw std::invalid_argument("catalog cut short");
    return {reinterpret_cast<const char*>(bytes_) + offset, length};
  }

 private:
  static constexpr std::uint32_t kMagic = 0x950412deU;
  [[nodiscard]] std::uint32_t Word(std::size_t at, bool big) const {
    if (at + 4 > size_) throw std::invalid_argument("catalog cut short");
    std::uint32_t word = 0;
    for (int k = 0; k < 4; ++k) {
      const unsigned char byte = bytes_[at + static_cast<std::size_t>(big ? k : 3 - k)];
      word = (word << 8) | byte;
    }
    return word;
  }
  const unsigned char* bytes_;
  std::size_t size_;
  bool big_ = false;
};

// The header's "Plural-Forms: nplurals=3; plural=...;": the count of forms
// and the rule; English's where the header has none.
void ReadPluralForms(std::string_view header, Catalog& catalog) {
  const std::size_t line = header.find("Plural-Forms:");
  if (line == std::string_view::npos) return;
  std::string_view forms = header.substr(line);
  forms = forms.substr(0, forms.find('\n'));
  const std::size_t count = forms.find("nplurals=");
  const std::size_t rule = forms.find("plural=", count == std::string_view::npos ? 0 : count + 9);
  if (count == std::string_view::npos || rule == std::string_view::npos) return;
  std::uint64_t n = 0;
  const char* first = forms.data() + count + 9;
  if (std::from_chars(first, forms.data() + forms.size(), n).ec != std::errc()) return;
  std::string_view expression = forms.substr(rule + 7);
  expression = expression.substr(0, expression.find(';'));
  catalog.plural = detail::PluralRule(expression);
  catalog.forms = n;
}

// Reads the catalog into `catalog`, whose texts are then views of the
// catalog's bytes.
void ReadInto(Catalog& catalog, const detail::EmbeddedCatalog& embedded) {
  catalog.language = embedded.language;
  catalog.tag = Tag(embedded.language);
  const MoReader mo(embedded.bytes, embedded.size);
  const std::uint32_t count = mo.Word(8);
  const std::uint32_t originals = mo.Word(12);
  const std::uint32_t translations = mo.Word(16);
  catalog.texts.reserve(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    std::string_view key = mo.String(originals, k);
    key = key.substr(0, key.find('\0'));
    const std::string_view text = mo.String(translations, k);
    if (key.empty()) {
      ReadPluralForms(text, catalog);
    } else {
      catalog.texts.emplace_back(key, text);
    }
  }
  std::sort(catalog.texts.begin(), catalog.texts.end());
}

Catalog Read(const detail::EmbeddedCatalog& embedded) {
  Catalog catalog;
  ReadInto(catalog, embedded);
  return catalog;
}

// The catalogs: the built-in ones, read on first use, and those added
// since. A catalog is never moved nor removed, so that a thread may speak
// it while another adds one.
class Registry {
 public:
  static Registry& Only() {
    static Registry registry;
    return registry;
  }

  [[nodiscard]] const Catalog* For(std::string_view language) const {
    const std::string tag = Tag(language);
    if (tag.empty() || tag == "c" || tag == "posix") return nullptr;
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto named = [&](std::string_view wanted) -> const Catalog* {
      // The latest catalog of a language is the one spoken.
      const auto found = std::find_if(catalogs_.rbegin(), catalogs_.rend(),
                                      [&](const std::unique_ptr<Catalog>& catalog) { return catalog->tag == wanted; });
      return found == catalogs_.rend() ? nullptr : found->get();
    };
    if (const Catalog* whole = named(tag)) return whole;
    return named(std::string_view(tag).substr(0, tag.find('-')));
  }

  [[nodiscard]] std::vector<std::string_view> Languages() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string_view> languages;
    for (const auto& catalog : catalogs_) {
      if (std::find(languages.begin(), languages.end(), catalog->language) == languages.end()) {
        languages.push_back(catalog->language);
      }
    }
    return languages;
  }

  void Add(std::unique_ptr<Catalog> catalog) {
    const std::lock_guard<std::mutex> lock(mutex_);
    catalogs_.push_back(std::move(catalog));
  }

 private:
  Registry() {
    for (const detail::EmbeddedCatalog& embedded : detail::EmbeddedCatalogs()) {
      try {
        catalogs_.push_back(std::make_unique<Catalog>(Read(embedded)));
      } catch (const std::invalid_argument&) {
        // A catalog the build checked always reads; one that does not is
        // left out, and its language spoken in English.
      }
    }
  }

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Catalog>> catalogs_;
};

const Catalog* CatalogFor(std::string_view language) { return Registry::Only().For(language); }

thread_local const Catalog* spoken = nullptr;

}  // namespace

SpokenLanguage::SpokenLanguage(std::string_view language) : before_(spoken) { spoken = CatalogFor(language); }

detail::SpokenCatalog::SpokenCatalog(const EmbeddedCatalog& catalog)
    : catalog_(std::make_unique<Catalog>(Read(catalog))), before_(spoken) {
  spoken = catalog_.get();
}

detail::SpokenCatalog::~SpokenCatalog() { spoken = before_; }

SpokenLanguage::~SpokenLanguage() { spoken = static_cast<const Catalog*>(before_); }

std::string_view CatalogLanguage(std::string_view language) {
  const Catalog* catalog = CatalogFor(language);
  return catalog == nullptr ? std::string_view() : catalog->language;
}

std::vector<std::string_view> CatalogLanguages() { return Registry::Only().Languages(); }

bool AddCatalog(std::string_view language, std::string bytes) {
  // Read where it stays: its texts are views of its own bytes and name.
  auto catalog = std::make_unique<Catalog>();
  catalog->bytes = std::move(bytes);
  catalog->name = language;
  try {
    ReadInto(*catalog, {catalog->name, reinterpret_cast<const unsigned char*>(catalog->bytes.data()),
                        catalog->bytes.size()});
  } catch (const std::invalid_argument&) {
    return false;
  }
  Registry::Only().Add(std::move(catalog));
  return true;
}

std::string Say(std::string_view text, std::initializer_list<Placeholder> values) {
  if (spoken != nullptr) {
    if (const std::string_view* found = spoken->Find(text)) {
      const std::string_view first = found->substr(0, found->find('\0'));
      if (!first.empty()) return Filled(first, values);
    }
  }
  return Filled(text, values);
}

std::string SayCount(std::string_view singular, std::string_view plural, std::int64_t count,
                     std::initializer_list<Placeholder> values) {
  std::array<char, 24> digits{};
  const std::string_view written(digits.data(),
                                 static_cast<std::size_t>(
                                     std::to_chars(digits.data(), digits.data() + digits.size(), count).ptr -
                                     digits.data()));
  std::string_view form = count == 1 ? singular : plural;
  if (spoken != nullptr) {
    if (const std::string_view* found = spoken->Find(singular)) {
      const std::uint64_t magnitude =
          count < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
      std::uint64_t index = spoken->plural.FormOf(magnitude);
      std::string_view forms = *found;
      for (; index > 0 && forms.find('\0') != std::string_view::npos; --index) forms.remove_prefix(forms.find('\0') + 1);
      const std::string_view translated = forms.substr(0, forms.find('\0'));
      if (index == 0 && !translated.empty()) form = translated;
    }
  }
  std::string counted = Filled(form, {{"n", written}});
  return Filled(counted, values);
}

std::string LanguageToSpeak(std::span<const std::string> languages) {
  for (const std::string& language : languages) {
    // English, the texts as written, needs no catalog.
    const bool english = language == "en" || language.starts_with("en_") || language.starts_with("en-") ||
                         language.starts_with("en.") || language.starts_with("en@");
    if (english) return {};
    const std::string_view catalog = CatalogLanguage(language);
    if (!catalog.empty()) return std::string(catalog);
  }
  return {};
}

}  // namespace orbisk
