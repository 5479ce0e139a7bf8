// The speller's configuration and the word rules its options set.
#include "editor/spelling/spell_config.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "editor/model/memo_source.h"
#include "editor/spelling/live_spelling.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"
#include "platform/code_pages.h"
#include "platform/utf8.h"

namespace editor {

namespace {

// Keeps one process-wide speller configuration, filled from the settings store at first use, and
// turns text into spelling faults under it. For a page, the language on its root element is
// matched against the installed dictionaries, and the name found is passed to SharedSpeller, which
// owns the engines. For the check itself, SpellCharacters widens program text to UTF-16 with byte
// ranges, and FindSpellFaults cuts UTF-16 text into words, drops those the options exclude and
// asks the engine about the rest.
constexpr const char* kSection = "Spelling";
constexpr const char* kDefaultDictionary = "pl_PL";

struct TConfig {
    bool loaded = false;
    TSpellOptions options;
    std::string dictionary;
};

// The static is built at the first call, so code running during program start can ask for it
// whatever the order of initialisation.
TConfig& Config() {
    static TConfig config;
    return config;
}

// ReloadSpellConfiguration takes Config() directly and not through here, so the two do not call
// each other in a circle.
void EnsureLoaded() {
    if (!Config().loaded) ReloadSpellConfiguration();
}

// Both apostrophes count as word characters so that "don't" stays one run; FindSpellFaults trims
// those at the ends.
bool IsWordChar(char16_t c) { return QChar(c).isLetterOrNumber() || c == u'_' || c == u'\'' || c == u'\u2019'; }
bool IsBlank(char16_t c) { return QChar(c).isSpace(); }
bool IsApostrophe(char16_t c) { return c == u'\'' || c == u'\u2019'; }

// A web or e-mail address: "scheme://...", "www....", "mailto:..." or "name@host.domain".
bool IsAddress(std::u16string_view token) {
    // Asked of every word: one without ':' or '@' that does not start as "www." is none.
    if (token.find_first_of(u":@") == std::u16string_view::npos &&
        !(token.size() >= 4 && (token[0] == u'w' || token[0] == u'W')))
        return false;
    const QString t = QString::fromStdU16String(std::u16string(token)).toLower();
    if (t.contains(QLatin1String("://")) || t.startsWith(QLatin1String("www.")) || t.startsWith(QLatin1String("mailto:")))
        return true;
    const qsizetype at = t.indexOf(u'@');
    return at > 0 && t.indexOf(u'.', at + 2) > at + 1;
}

} // namespace

TSpellOptions ReadSpellOptions() {
    TSpellOptions o;
    o.Upcase = foundation::ReadSettingBool(kSection, "soUpcase", true);
    o.Numbers = foundation::ReadSettingBool(kSection, "soNumbers", true);
    o.HTML = foundation::ReadSettingBool(kSection, "soHTML", true);
    o.Internet = foundation::ReadSettingBool(kSection, "soInternet", true);
    o.Abbreviations = foundation::ReadSettingBool(kSection, "soAbbreviations", true);
    o.Repeated = foundation::ReadSettingBool(kSection, "soRepeated", true);
    o.PrimaryOnly = foundation::ReadSettingBool(kSection, "soPrimaryOnly", false);
    return o;
}

// The reference is to the live configuration, so a reload changes what its holder sees.
const TSpellOptions& CurrentSpellOptions() {
    EnsureLoaded();
    return Config().options;
}

namespace {
std::string& ChosenDictionaryFolder() {
    static std::string folder;
    return folder;
}
} // namespace

std::string DictionaryFolder() {
    const std::string& chosen = ChosenDictionaryFolder();
    return chosen.empty() ? std::string("/usr/share/hunspell/") : chosen;
}

void SetDictionaryFolder(std::string folder) { ChosenDictionaryFolder() = std::move(folder); }

// Errors go to the codes instead of being thrown: a folder that cannot be opened gives an empty
// list, and an error on the way ends the walk with the names found so far.
std::vector<std::string> AvailableDictionaries() {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(DictionaryFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() != ".dic") continue;
        std::filesystem::path aff = path;
        aff.replace_extension(".aff");
        std::error_code affError;
        if (std::filesystem::exists(aff, affError)) names.push_back(path.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

const std::string& ActiveDictionary() {
    EnsureLoaded();
    return Config().dictionary;
}

// Nothing is changed or stored until the name is found installed and its speller has loaded, so a
// failure keeps the dictionary in use.
bool SetActiveDictionary(const std::string& name) {
    const std::vector<std::string> all = AvailableDictionaries();
    if (std::find(all.begin(), all.end(), name) == all.end() || !SharedSpeller(name)) return false;
    // Loaded before the name is set; otherwise the first later access would load the configuration
    // and overwrite the field.
    EnsureLoaded();
    Config().dictionary = name;
    foundation::WriteSettingString(kSection, "ActiveDictionaries", name);
    return true;
}

void ReloadSpellConfiguration() {
    TConfig& config = Config();
    config.options = ReadSpellOptions();
    // The list of active dictionaries holds one name; the first counts.
    std::string stored = foundation::ReadSettingString(kSection, "ActiveDictionaries", kDefaultDictionary);
    // Cut at the first separator: "pl_PL|en_US" gives "pl_PL". Without a separator the whole text
    // stays, and a leading one leaves nothing, which selects the default.
    stored = stored.substr(0, stored.find_first_of("|\r\n"));
    config.dictionary = stored.empty() ? kDefaultDictionary : stored;
    config.loaded = true;
}

THunspellEngine* ActiveSpeller() { return SharedSpeller(ActiveDictionary()); }

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Where `what` (lower case) starts in the text, letter case ignored; npos when it does not.
size_t FindNoCase(std::string_view text, std::string_view what, size_t from = 0) {
    // The sum is compared, not a difference of sizes, which would wrap round when the text is
    // shorter than what is sought.
    for (size_t i = from; i + what.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < what.size() && Lower(text[i + k]) == what[k]) ++k;
        if (k == what.size()) return i;
    }
    return std::string_view::npos;
}

// The main dictionary of a language whose dictionaries are not named after it ("en" is not
// "en_EN").
const char* MainDictionaryOf(const std::string& language) {
    // Needed just for languages where doubling the code fails: "pl" finds pl_PL in
    // DictionaryForPage without an entry here.
    static const std::pair<const char*, const char*> mains[] = {
        {"en", "en_US"}, {"cs", "cs_CZ"}, {"da", "da_DK"}, {"sv", "sv_SE"}, {"nb", "nb_NO"},
        {"el", "el_GR"}, {"uk", "uk_UA"}, {"et", "et_EE"}, {"af", "af_ZA"}};
    for (const auto& [lang, dictionary] : mains)
        if (language == lang) return dictionary;
    return nullptr;
}

} // namespace

// The first real html tag decides: its attributes are read in turn, and the first non-empty lang
// or xml:lang is the answer.
std::string DeclaredPageLanguage(std::string_view text) {
    size_t at = 0;
    while ((at = FindNoCase(text, "<html", at)) != std::string_view::npos) {
        at += 5;
        // A longer tag name that merely begins with "<html" is passed over and the search goes on.
        if (at < text.size() && !IsSpace(text[at]) && text[at] != '>') continue;
        // A tag that is cut off by the end of the text is read as far as it goes.
        const size_t end = std::min(text.find('>', at), text.size());
        const std::string_view tag = text.substr(at, end - at);
        for (size_t i = 0; i < tag.size();) {
            while (i < tag.size() && IsSpace(tag[i])) ++i;
            const size_t nameStart = i;
            while (i < tag.size() && !IsSpace(tag[i]) && tag[i] != '=') ++i;
            std::string name;
            for (char c : tag.substr(nameStart, i - nameStart)) name += Lower(c);
            while (i < tag.size() && IsSpace(tag[i])) ++i;
            std::string value;
            if (i < tag.size() && tag[i] == '=') {
                ++i;
                while (i < tag.size() && IsSpace(tag[i])) ++i;
                if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
                    const char quote = tag[i++];
                    // Without a closing quote the value runs to the end of the tag; i then lands
                    // past the end, which the loop conditions allow for.
                    const size_t close = std::min(tag.find(quote, i), tag.size());
                    value = std::string(tag.substr(i, close - i));
                    i = close + 1;
                } else {
                    const size_t valueStart = i;
                    while (i < tag.size() && !IsSpace(tag[i])) ++i;
                    value = std::string(tag.substr(valueStart, i - valueStart));
                }
            }
            if (name.empty()) ++i;
            if ((name == "lang" || name == "xml:lang") && !value.empty()) {
                while (!value.empty() && IsSpace(value.back())) value.pop_back();
                while (!value.empty() && IsSpace(value.front())) value.erase(value.begin());
                // A value of blanks alone counts as none, so a later attribute can still answer.
                if (!value.empty()) return value;
            }
        }
        return {};
    }
    return {};
}

// Candidates are tried from the most exact to the loosest, and each but the final fallback must be
// installed.
std::string DictionaryForPage(std::string_view text) {
    const std::string declared = DeclaredPageLanguage(text);
    if (declared.empty()) return ActiveDictionary();
    // "en-GB" names the language and its country: en_GB.
    std::string language, country;
    const size_t dash = declared.find_first_of("-_");
    for (char c : declared.substr(0, dash)) language += Lower(c);
    // The country is the part up to the next separator, in capitals. For "en-GB" there is no
    // second separator, the length comes out huge, and substr clamps it to "GB".
    if (dash != std::string::npos)
        for (char c : declared.substr(dash + 1, declared.find_first_of("-_", dash + 1) - dash - 1)) country += Upper(c);
    const std::vector<std::string> all = AvailableDictionaries();
    auto installed = [&](const std::string& name) { return std::find(all.begin(), all.end(), name) != all.end(); };
    if (!country.empty() && installed(language + "_" + country)) return language + "_" + country;
    const std::string active = ActiveDictionary();
    // A prefix test; the underscore keeps a language code from matching a longer one. A page in
    // "en-AU" without en_AU is checked with an active en_GB.
    if (active.rfind(language + "_", 0) == 0 && installed(active)) return active;
    std::string upper;
    for (char c : language) upper += Upper(c);
    // Many dictionaries repeat the language as the country: "de" gives de_DE.
    if (installed(language + "_" + upper)) return language + "_" + upper;
    if (const char* main = MainDictionaryOf(language); main && installed(main)) return main;
    // The names are sorted, so the choice among several countries does not depend on the order of
    // the folder.
    for (const std::string& name : all)
        if (name.rfind(language + "_", 0) == 0) return name;
    return active;
}

THunspellEngine* SpellerForPage(std::string_view text) { return SharedSpeller(DictionaryForPage(text)); }

TSpellCharacters SpellCharacters(std::string_view text, const std::function<bool(size_t)>& literal) {
    TSpellCharacters out;
    const std::u16string wide = platform::AnsiToUtf16(text);
    // Below, wide[i] is taken as the character of byte i, which holds only when each byte became
    // one unit.
    if (wide.size() != text.size()) return out;
    out.text.reserve(text.size());
    out.starts.reserve(text.size());
    out.ends.reserve(text.size());
    // A page of letters outside the code page is a reference a letter: the page is looked up once.
    const platform::CodePage& page = platform::AnsiCodePageTable();
    for (size_t i = 0; i < text.size();) {
        char32_t value = 0;
        const size_t length = text[i] == '&' ? static_cast<size_t>(CharacterReferenceAt(text, i, page, value)) : 0;
        if (length > 0 && !(literal && literal(i))) {
            platform::AppendUtf16(out.text, value);
            // Resizing to the new text length gives each appended unit the same range: for
            // "a&#128512;" both surrogates get start 1 and end 10.
            out.starts.resize(out.text.size(), i);
            out.ends.resize(out.text.size(), i + length);
            i += length;
            continue;
        }
        out.text += wide[i];
        out.starts.push_back(i);
        out.ends.push_back(i + 1);
        ++i;
    }
    return out;
}

std::vector<TSpellFault> FindSpellFaults(std::u16string_view t, TSpellEngine& engine, const TSpellOptions& options) {
    std::vector<TSpellFault> faults;
    const size_t n = t.size();
    std::u16string_view previous;
    // npos says that no word has been met yet.
    size_t previousEnd = std::u16string_view::npos;
    size_t i = 0;
    while (i < n) {
        if (!IsWordChar(t[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && IsWordChar(t[end])) ++end;
        // Apostrophes around a word are quotes, not part of it.
        size_t a = i, b = end;
        while (a < b && IsApostrophe(t[a])) ++a;
        while (b > a && IsApostrophe(t[b - 1])) --b;
        // Moved on before the skips below, so each of them continues behind this run.
        i = end;
        if (a == b) continue;
        const std::u16string_view word = t.substr(a, b - a);
        bool letter = false, digit = false, underscore = false, lower = false;
        int letters = 0;
        for (char16_t c : word) {
            const QChar q(c);
            if (q.isLetter()) {
                letter = true;
                ++letters;
                lower |= q.isLower();
            }
            digit |= q.isDigit();
            underscore |= c == u'_';
        }
        // Only blanks between this word and the one before: a candidate for a repetition.
        bool afterBlanks = previousEnd != std::u16string_view::npos && previousEnd < a;
        // A comma, a quote or kSpellMarkupBreak in the gap ends the candidacy.
        for (size_t k = previousEnd; afterBlanks && k < a; ++k) afterBlanks = IsBlank(t[k]);
        const std::u16string_view before = previous;
        const size_t beforeEnd = previousEnd;
        // Remembered before the options may skip the word: with Upcase and Repeated set, "THE the"
        // is still reported as a repetition. In "the the the" the second and third are both
        // reported.
        previous = word;
        previousEnd = b;
        if (!letter || underscore) continue;
        if (options.Numbers && digit) continue;
        if (options.Upcase && !lower) continue;
        if (options.Internet) {
            size_t from = a, to = b;
            auto parts = [](char16_t c) { return IsBlank(c) || c == kSpellMarkupBreak; };
            while (from > 0 && !parts(t[from - 1])) --from;
            while (to < n && !parts(t[to])) ++to;
            if (IsAddress(t.substr(from, to - from))) continue;
        }
        // "prof." has four letters and is skipped; a word of five before a period is checked.
        if (options.Abbreviations && b < n && t[b] == u'.' && letters <= 4) continue;
        if (options.Repeated && afterBlanks && word.size() == before.size() &&
            QString::fromStdU16String(std::u16string(word))
                    .compare(QString::fromStdU16String(std::u16string(before)), Qt::CaseInsensitive) == 0) {
            // For "the the" the range is start 3, length 4 and the word start 4, length 3, so
            // deleting the range leaves "the". The word is then not asked of the engine, which
            // keeps it to one fault.
            faults.push_back({beforeEnd, b - beforeEnd, a, b - a, true});
            continue;
        }
        if (!engine.IsWordAcceptable(word)) faults.push_back({a, b - a, a, b - a, false});
    }
    return faults;
}

} // namespace editor
