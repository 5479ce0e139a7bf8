// Spelling of whole texts: the words of a page outside its markup (tags, comments,
// scripts, styles, PHP and ASP blocks, character references) checked by a speller, the
// speller's proposals, and the user's own dictionary of accepted words.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace editor {
class TSpellEngine;
class THunspellEngine;
struct TSpellOptions;
}

namespace tools {

using foundation::AnsiString;

struct TMisspelling {
    size_t Start = 0;   // byte offset in the text
    size_t Length = 0;
    AnsiString Word;
    // A word written twice in a row: Start and Length take the blanks before it too.
    bool Repeated = false;
};

// Answers whether the reference at this offset of the text is held as text, not the
// stand-in of a character outside the code page.
using TLiteralReferences = std::function<bool(size_t offset)>;

// The faults of the text in order under the speller's options: markup (tags, comments,
// scripts, styles, PHP and ASP blocks) is skipped with the HTML option, character
// references written out always; a stand-in is the character it is, a letter of its word.
// A repetition is two words with nothing but blanks between them (markup parts them).
std::vector<TMisspelling> FindMisspellings(std::string_view text, editor::TSpellEngine& engine,
                                           const editor::TSpellOptions& options, const TLiteralReferences& literal = {});
// The unacceptable words of the text in order; words glued to digits are names, not words.
// With skipMarkup off every word counts.
std::vector<TMisspelling> FindMisspellings(std::string_view text, editor::TSpellEngine& engine, bool skipMarkup = true);
// At most `count` proposals for a word, as program text (letters outside the code page as
// their stand-ins). With primaryOnly the words of the user's dictionary are not proposed.
std::vector<AnsiString> SpellingSuggestions(const AnsiString& word, editor::THunspellEngine& engine, size_t count,
                                            bool primaryOnly = false);
// A word as the speller asks for it.
std::u16string SpellWord(const AnsiString& word);

// Settings/Dictionaries/user.dic of the user data folder: one word per line.
class TUserDictionary {
public:
    static AnsiString DefaultPath();
    // Words of the file (none when it is missing), each given to the engine too.
    void Load(const AnsiString& path, editor::THunspellEngine* engine);
    // Adds the word (once), writes the file and gives the word to the engine. False when
    // the file could not be written.
    bool Add(const AnsiString& word, editor::THunspellEngine* engine);
    const std::vector<AnsiString>& Words() const { return words_; }

private:
    AnsiString path_;
    std::vector<AnsiString> words_;
};

TUserDictionary& UserDictionary();

} // namespace tools
