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

// Compares byte by byte through tolower. A text that ends before the whole of `what` fits is no
// match, so callers may ask near the end of the text without a check of their own.
bool StartsNoCase(std::string_view text, size_t at, std::string_view what) {
    if (at + what.size() > text.size()) return false;
    for (size_t k = 0; k < what.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(text[at + k])) != std::tolower(static_cast<unsigned char>(what[k]))) return false;
    return true;
}

// Tries each position in turn. The bound adds to `at` rather than subtracting from the text's
// size, because an unsigned difference would wrap when the text is shorter than `what`.
size_t FindNoCase(std::string_view text, std::string_view what, size_t from) {
    for (size_t at = from; at + what.size() <= text.size(); ++at)
        if (StartsNoCase(text, at, what)) return at;
    return std::string_view::npos;
}

// The end of the markup that starts at `at` ("<"): a comment, a PHP or ASP block, a
// SCRIPT or STYLE element with its content, or one tag.
size_t SkipMarkup(std::string_view text, size_t at) {
    // The offset just after the closing mark. An unclosed construct runs to the end of the text,
    // so nothing behind it is checked.
    auto past = [&](std::string_view close, size_t from) {
        const size_t end = text.find(close, from);
        return end == std::string_view::npos ? text.size() : end + close.size();
    };
    // The special openings come before the plain tag: "<!-- a > b -->" taken as a tag would end at
    // its first ">" and leave "b --" as prose.
    if (text.compare(at, 4, "<!--") == 0) return past("-->", at + 4);
    if (text.compare(at, 2, "<?") == 0) return past("?>", at + 2);
    if (text.compare(at, 2, "<%") == 0) return past("%>", at + 2);
    for (std::string_view raw : {"script", "style"}) {
        if (StartsNoCase(text, at + 1, raw)) {
            // The closing tag is looked for without its ">", which `past` then finds, so "</SCRIPT
            // >" ends the element too.
            const size_t close = FindNoCase(text, "</" + std::string(raw), at + 1 + raw.size());
            return close == std::string_view::npos ? text.size() : past(">", close);
        }
    }
    return past(">", at + 1);
}

} // namespace

std::u16string SpellWord(const AnsiString& word) { return platform::AnsiToUtf16DecodingRefs(word); }

std::vector<TMisspelling> FindMisspellings(std::string_view text, editor::TSpellEngine& engine,
                                           const editor::TSpellOptions& options, const TLiteralReferences& literal) {
    // The prose as characters (a stand-in one), each with the bytes it comes from; what is no
    // prose becomes a blank (a reference) or a break (markup), which parts words.
    const editor::TSpellCharacters chars = editor::SpellCharacters(text, literal);
    // Three parallel lists: character n of the prose comes from the bytes starts[n] up to, but not
    // including, ends[n]. Each addition goes through `put`, which keeps them equally long.
    std::u16string prose;
    std::vector<size_t> starts, ends;
    prose.reserve(chars.text.size());
    starts.reserve(chars.text.size());
    ends.reserve(chars.text.size());
    auto put = [&](char16_t c, size_t from, size_t to) {
        prose += c;
        starts.push_back(from);
        ends.push_back(to);
    };
    size_t k = 0;
    while (k < chars.text.size()) {
        // k counts characters and i is the byte offset of character k; the two drift apart as soon
        // as a character takes more than one byte.
        const size_t i = chars.starts[k];
        const char c = text[i];
        size_t skipTo = i;
        char16_t standsFor = u' ';
        if (options.HTML && c == '<') {
            skipTo = SkipMarkup(text, i);
            standsFor = editor::kSpellMarkupBreak;
        } else if (c == '&' && chars.ends[k] == i + 1) {
            // A character reference written out is no part of a word.
            size_t end = i + 1;
            while (end < text.size() && end - i < 12 && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '#')) ++end;
            // Without the ";" within reach skipTo stays at i, and the "&" goes into the prose like
            // any other character.
            if (end < text.size() && text[end] == ';') skipTo = end + 1;
        }
        if (skipTo > i) {
            // One character stands for the whole skipped range, and k then passes the characters
            // that begin inside it. "a&nbsp;b" gives the prose "a b", whose blank covers bytes 1
            // to 7.
            put(standsFor, i, skipTo);
            while (k < chars.text.size() && chars.starts[k] < skipTo) ++k;
            continue;
        }
        put(chars.text[k], i, chars.ends[k]);
        ++k;
    }
    std::vector<TMisspelling> found;
    for (const editor::TSpellFault& f : editor::FindSpellFaults(prose, engine, options)) {
        const size_t from = starts[f.Start], to = ends[f.Start + f.Length - 1];
        // The word has a range of its own, since the range of a repetition is wider than the word.
        const size_t wordFrom = starts[f.WordStart], wordTo = ends[f.WordStart + f.WordLength - 1];
        found.push_back({from, to - from, AnsiString(text.substr(wordFrom, wordTo - wordFrom)), f.Repeated});
    }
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
        // The limit counts accepted proposals: one dropped below as the user's own word takes no
        // place, and a later one may fill it.
        if (out.size() >= count) break;
        // Letters outside the code page come as their stand-ins.
        const AnsiString ansi = platform::QStringToAnsi(QString::fromStdU16String(s));
        // Compared after the conversion, as the dictionary holds program text; the match is exact,
        // letter case included.
        if (primaryOnly && std::find(own.begin(), own.end(), ansi) != own.end()) continue;
        out.push_back(ansi);
    }
    return out;
}
AnsiString TUserDictionary::DefaultPath() { return foundation::UserDataFolder + "Settings/Dictionaries/user.dic"; }

// The path is kept before anything is read, so after a missing file the next Add creates it there.
// The list is replaced, but words given to the engine by an earlier Load are not withdrawn.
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
        // The engine comes first, because the next step moves the word away.
        if (engine) engine->AddWord(SpellWord(word));
        words_.push_back(std::move(word));
    }
}

bool TUserDictionary::Add(const AnsiString& word, editor::THunspellEngine* engine) {
    if (word.empty()) return true;
    // The engine gets the word even when the list already holds it, as this engine may not be the
    // one that was loaded. A word already listed causes no write.
    if (engine) engine->AddWord(SpellWord(word));
    if (std::find(words_.begin(), words_.end(), word) != words_.end()) return true;
    words_.push_back(word);
    if (path_.empty()) path_ = DefaultPath();
    AnsiString text;
    // The file is rewritten whole from the list, one word on each line.
    for (const AnsiString& w : words_) text += w + "\r\n";
    return foundation::SaveStringToFile(path_, text, false);
}

// The one dictionary shared by the program, made at the first call. SpellingSuggestions reads its
// words from here, so they must have been loaded or added to this object.
TUserDictionary& UserDictionary() {
    static TUserDictionary dictionary;
    return dictionary;
}

} // namespace tools
