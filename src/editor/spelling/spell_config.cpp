// The speller's configuration and the word rules its options set.
#include "editor/spelling/spell_config.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "editor/spelling/live_spelling.h"
#include "foundation/settings_store.h"

namespace editor {

namespace {

constexpr const char* kSection = "Spelling";
constexpr const char* kDefaultDictionary = "pl_PL";

struct TConfig {
    bool loaded = false;
    TSpellOptions options;
    std::string dictionary;
};

TConfig& Config() {
    static TConfig config;
    return config;
}

void EnsureLoaded() {
    if (!Config().loaded) ReloadSpellConfiguration();
}

bool IsWordChar(char16_t c) { return QChar(c).isLetterOrNumber() || c == u'_' || c == u'\'' || c == u'\u2019'; }
bool IsBlank(char16_t c) { return QChar(c).isSpace(); }
bool IsApostrophe(char16_t c) { return c == u'\'' || c == u'\u2019'; }

// A web or e-mail address: "scheme://...", "www....", "mailto:..." or "name@host.domain".
bool IsAddress(std::u16string_view token) {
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

const TSpellOptions& CurrentSpellOptions() {
    EnsureLoaded();
    return Config().options;
}

std::string DictionaryFolder() { return "/usr/share/hunspell/"; }

std::vector<std::string> AvailableDictionaries() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(DictionaryFolder(), ec)) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() != ".dic") continue;
        std::filesystem::path aff = path;
        aff.replace_extension(".aff");
        if (std::filesystem::exists(aff, ec)) names.push_back(path.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

const std::string& ActiveDictionary() {
    EnsureLoaded();
    return Config().dictionary;
}

bool SetActiveDictionary(const std::string& name) {
    const std::vector<std::string> all = AvailableDictionaries();
    if (std::find(all.begin(), all.end(), name) == all.end() || !SharedSpeller(name)) return false;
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
    stored = stored.substr(0, stored.find_first_of("|\r\n"));
    config.dictionary = stored.empty() ? kDefaultDictionary : stored;
    config.loaded = true;
}

THunspellEngine* ActiveSpeller() { return SharedSpeller(ActiveDictionary()); }

std::vector<TSpellFault> FindSpellFaults(std::u16string_view t, TSpellEngine& engine, const TSpellOptions& options) {
    std::vector<TSpellFault> faults;
    const size_t n = t.size();
    std::u16string_view previous;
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
        for (size_t k = previousEnd; afterBlanks && k < a; ++k) afterBlanks = IsBlank(t[k]);
        const std::u16string_view before = previous;
        const size_t beforeEnd = previousEnd;
        previous = word;
        previousEnd = b;
        if (!letter || underscore) continue;
        if (options.Numbers && digit) continue;
        if (options.Upcase && !lower) continue;
        if (options.Internet) {
            size_t from = a, to = b;
            while (from > 0 && !IsBlank(t[from - 1])) --from;
            while (to < n && !IsBlank(t[to])) ++to;
            if (IsAddress(t.substr(from, to - from))) continue;
        }
        if (options.Abbreviations && b < n && t[b] == u'.' && letters <= 4) continue;
        if (options.Repeated && afterBlanks &&
            QString::fromStdU16String(std::u16string(word))
                    .compare(QString::fromStdU16String(std::u16string(before)), Qt::CaseInsensitive) == 0) {
            faults.push_back({beforeEnd, b - beforeEnd, a, b - a, true});
            continue;
        }
        if (!engine.IsWordAcceptable(word)) faults.push_back({a, b - a, a, b - a, false});
    }
    return faults;
}

} // namespace editor
