// Spelling of whole texts.
#include "tools/spell_check.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <array>

#include "editor/spelling/live_spelling.h"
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

bool IsLetterByte(char c) {
    const char16_t u = ByteChars()[static_cast<unsigned char>(c)];
    return u && QChar(u).isLetter();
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

std::vector<TMisspelling> FindMisspellings(std::string_view text, editor::TSpellEngine& engine, bool skipMarkup) {
    std::vector<TMisspelling> found;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (skipMarkup && c == '<') {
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
        if (!IsLetterByte(c)) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && IsLetterByte(text[i])) ++i;
        // A word glued to digits or underscores is a name, not prose.
        const bool name = (start > 0 && (std::isdigit(static_cast<unsigned char>(text[start - 1])) || text[start - 1] == '_')) ||
                          (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '_'));
        if (name) continue;
        const AnsiString word(text.substr(start, i - start));
        if (!engine.IsWordAcceptable(SpellWord(word))) found.push_back({start, i - start, word});
    }
    return found;
}

std::vector<AnsiString> SpellingSuggestions(const AnsiString& word, editor::THunspellEngine& engine, size_t count) {
    std::vector<AnsiString> out;
    for (const std::u16string& s : engine.Suggest(SpellWord(word))) {
        if (out.size() >= count) break;
        const AnsiString ansi = platform::QStringToAnsi(QString::fromStdU16String(s));
        // A proposal the code page cannot hold would come back as references.
        if (ansi.find("&#") == AnsiString::npos) out.push_back(ansi);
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
