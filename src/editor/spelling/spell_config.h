// The speller's configuration: its options (kept in the store's section "Spelling") and the
// one active dictionary among the hunspell dictionaries installed on the system.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

class TSpellEngine;
class THunspellEngine;

struct TSpellOptions {
    bool Upcase = false;         // words written in capitals only are not checked
    bool Numbers = false;        // words holding digits are not checked
    bool HTML = false;           // markup is not checked
    bool Internet = false;       // web and e-mail addresses are not checked
    bool Abbreviations = false;  // a short word followed by a period is an abbreviation, not checked
    bool Repeated = false;       // a word written twice in a row is reported
    bool PrimaryOnly = false;    // proposals come from the dictionary only, not from the user's words

    bool operator==(const TSpellOptions&) const = default;
};

// The options as stored ("Spelling"/"soUpcase"...; each on by default but soPrimaryOnly).
TSpellOptions ReadSpellOptions();
// The options the checks use now: read at the first use and again by ReloadSpellConfiguration.
const TSpellOptions& CurrentSpellOptions();

// Folder of the system's hunspell dictionaries, with its final slash.
std::string DictionaryFolder();
// Looks for dictionaries in another folder (with its final slash); empty: the system's again.
// Tests give their own, so that what they list does not depend on the machine.
void SetDictionaryFolder(std::string folder);
// Names of the dictionaries found there ("de_DE", "en_US", "pl_PL"), each a .dic with its .aff,
// sorted.
std::vector<std::string> AvailableDictionaries();
// The chosen dictionary ("Spelling"/"ActiveDictionaries", one name; Polish when none).
const std::string& ActiveDictionary();
// Makes the name the one active dictionary and stores it. False when it cannot be read.
bool SetActiveDictionary(const std::string& name);
// Reads the options and the active dictionary from the store again.
void ReloadSpellConfiguration();

// The speller of the active dictionary (shared, made at its first use); nullptr when the
// dictionary cannot be read.
THunspellEngine* ActiveSpeller();

// The language a page declares on its root element (<html lang="en-GB">, or xml:lang), as
// written; empty when it declares none.
std::string DeclaredPageLanguage(std::string_view text);
// The dictionary that checks a page (program text): the installed one of the language the
// page declares (of its country when it names one; else the active dictionary when that is
// of the language; else the language's main one); the active dictionary when the page
// declares no language or none of its dictionaries is installed.
std::string DictionaryForPage(std::string_view text);
// The shared speller of that dictionary; nullptr when it cannot be read.
THunspellEngine* SpellerForPage(std::string_view text);

// A fault of a text: an unacceptable word, or a word repeated right after itself (then the
// range starts at the blanks before it, so that replacing it by nothing removes it cleanly).
struct TSpellFault {
    size_t Start = 0;  // index in the text
    size_t Length = 0;
    size_t WordStart = 0;
    size_t WordLength = 0;
    bool Repeated = false;
};

// Stands in a check text where markup or other non-prose was: it parts words as a blank
// does, but two words with it between them are no repetition.
inline constexpr char16_t kSpellMarkupBreak = u'\uFFFC';

// The characters of a piece of program text for spelling, each unit with the byte range it
// comes from: the stand-in "&#N;" of a character outside the code page is that character (two
// units beyond the BMP), unless `literal` answers for its offset (a reference held as text).
// Empty for a text that is not of a single-byte page.
struct TSpellCharacters {
    std::u16string text;
    std::vector<size_t> starts, ends;
};
TSpellCharacters SpellCharacters(std::string_view text, const std::function<bool(size_t)>& literal = {});

// The faults of a text in order, under the options. A word is a run of letters, digits,
// underscores and inner apostrophes; runs without a letter and names with underscores are
// no words. Blanks in the text separate words, markup to be skipped is given as
// kSpellMarkupBreak.
std::vector<TSpellFault> FindSpellFaults(std::u16string_view text, TSpellEngine& engine, const TSpellOptions& options);

} // namespace editor
