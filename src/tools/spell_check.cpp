// Spelling of whole texts.
#include "tools/spell_check.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <array>

#include "editor/spelling/live_spelling.h"
#include "editor/spelling/spell_config.h"
#include "foundation/files.h"
#include "foundation/user_data_folder.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"

namespace tools {

namespace {

// The character of each byte of the program's code page (0 for none).
const std::array<char16_t, 256>& ByteChars() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 1; b < 256; ++b) {
            const std::u16string u = platform::AnsiToUtf16(std::string(1, static_cast<char>(b)));
            t[static_cast<size_t>(b)] = u.size() == 1 ? u[0] : 0;
        }
        return t;
    }();
    return table;
}

bool StartsNoCase(std::string_view text, size_t at, std::string_view what) {
    if (at + what.size() > text.size()) return false;
    for (size_t k = 0; k < what.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(text[at + k])) != std::tolower(static_cast<unsigned char>(what[k]))) return false;
    return true;
}

size_t FindNoCase(std::string_view text, std::string_view what, size_t from) {
    for (size_t at = from; at + what.size() <= text.size(); ++at)
        if (StartsNoCase(text, at, what)) return at;
    return std::string_view::npos;
}

// The end of the markup that starts at `at` ("<"): a comment, a PHP or ASP block, a
// SCRIPT or STYLE element with its content, or one tag.
size_t SkipMarkup(std::string_view text, size_t at) {
    auto past = [&](std::string_view close, size_t from) {
        const size_t end = text.find(close, from);
        return end == std::string_view::npos ? text.size() : end + close.size();
    };
    if (text.compare(at, 4, "<!--") == 0) return past("-->", at + 4);
    if (text.compare(at, 2, "<?") == 0) return past("?>", at + 2);
    if (text.compare(at, 2, "<%") == 0) return past("%>", at + 2);
    for (std::string_view raw : {"script", "style"}) {
        if (StartsNoCase(text, at + 1, raw)) {
            const size_t close = FindNoCase(text, "</" + std::string(raw), at + 1 + raw.size());
            return close == std::string_view::npos ? text.size() : past(">", close);
        }
    }
    return past(">", at + 1);
}

} // namespace

std::u16string SpellWord(const AnsiString& word) { return platform::AnsiToUtf16(word); }

std::vector<TMisspelling> FindMisspellings(std::string_view text, editor::TSpellEngine& engine,
                                           const editor::TSpellOptions& options) {
    // The text as characters, one per byte, with what is no prose turned into blanks.
    std::u16string prose(text.size(), u' ');
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (options.HTML && c == '<') {
            i = SkipMarkup(text, i);
            continue;
        }
        if (c == '&') {
            // A character reference is no part of a word.
            size_t end = i + 1;
            while (end < text.size() && end - i < 12 && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '#')) ++end;
            if (end < text.size() && text[end] == ';') {
                i = end + 1;
                continue;
            }
        }
        const char16_t u = ByteChars()[static_cast<unsigned char>(c)];
        if (u) prose[i] = u;
        ++i;
    }
    std::vector<TMisspelling> found;
    for (const editor::TSpellFault& f : editor::FindSpellFaults(prose, engine, options))
        found.push_back({f.Start, f.Length, AnsiString(text.substr(f.WordStart, f.WordLength)), f.Repeated});
    return found;
}

std::vector<TMisspelling> FindMisspellings(std::string_view text, editor::TSpellEngine& engine, bool skipMarkup) {
    editor::TSpellOptions options;
    options.HTML = skipMarkup;
    options.Numbers = true;
    return FindMisspellings(text, engine, options);
}

std::vector<AnsiString> SpellingSuggestions(const AnsiString& word, editor::THunspellEngine& engine, size_t count,
                                            bool primaryOnly) {
    std::vector<AnsiString> out;
    const std::vector<AnsiString>& own = UserDictionary().Words();
    for (const std::u16string& s : engine.Suggest(SpellWord(word))) {
        if (out.size() >= count) break;
        const AnsiString ansi = platform::QStringToAnsi(QString::fromStdU16String(s));
        // A proposal the code page cannot hold would come back as references.
        if (ansi.find("&#") != AnsiString::npos) continue;
        if (primaryOnly && std::find(own.begin(), own.end(), ansi) != own.end()) continue;
        out.push_back(ansi);
    }
    return out;
}
AnsiString TUserDictionary::DefaultPath() { return foundation::UserDataFolder + "Settings/Dictionaries/user.dic"; }

void TUserDictionary::Load(const AnsiString& path, editor::THunspellEngine* engine) {
    path_ = path;
    words_.clear();
    AnsiString text;
    try {
        text = foundation::LoadFileToString(path);
    } catch (const std::exception&) {
        return;
    }
    for (AnsiString& word : language::SplitLines(text)) {
        if (word.empty()) continue;
        if (engine) engine->AddWord(SpellWord(word));
        words_.push_back(std::move(word));
    }
}

bool TUserDictionary::Add(const AnsiString& word, editor::THunspellEngine* engine) {
    if (word.empty()) return true;
    if (engine) engine->AddWord(SpellWord(word));
    if (std::find(words_.begin(), words_.end(), word) != words_.end()) return true;
    words_.push_back(word);
    if (path_.empty()) path_ = DefaultPath();
    AnsiString text;
    for (const AnsiString& w : words_) text += w + "\r\n";
    return foundation::SaveStringToFile(path_, text, false);
}

TUserDictionary& UserDictionary() {
    static TUserDictionary dictionary;
    return dictionary;
}

} // namespace tools
