// The thesaurus: MyThes over Debian's thesauri (/usr/share/mythes/th_<language>_v2),
// each meaning of a word with its synonyms, and the word at the caret.
#pragma once

#include <iconv.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ansi_string.h"

class MyThes;

namespace tools {

using foundation::AnsiString;

struct TThesaurusMeaning {
    AnsiString Word;         // the meaning's first synonym, which names it
    AnsiString Description;  // part of speech or note ("(rzecz.)"), may be empty
    std::vector<AnsiString> Synonyms;  // the first one included
};

class TThesaurus {
public:
    // The languages with a thesaurus on this system ("pl_PL", "en_US").
    static std::vector<std::string> AvailableLanguages();
    // Throws foundation::Error when the files cannot be read.
    explicit TThesaurus(const std::string& language);
    ~TThesaurus();
    const std::string& Language() const { return language_; }

    // The meanings of a word (tried as written, then in lower case); program text.
    std::vector<TThesaurusMeaning> Lookup(const AnsiString& word);

private:
    std::string ToDictionary(const AnsiString& word) const;
    AnsiString FromDictionary(const char* text) const;

    std::string language_;
    std::unique_ptr<MyThes> thes_;
    std::string encoding_;
};

// The program's thesaurus of a language (made at first use; nullptr when it has none).
TThesaurus* SharedThesaurus(const std::string& language = "pl_PL");

// The thesaurus chosen by the setting Editor/ThesaurusFilename: the name of its files
// ("th_pl_PL_v2"); the first start's "english.adt" names the English one. The language,
// or empty when the setting names none installed here.
std::string ThesaurusLanguageOf(const std::string& fileName);
// The setting's value for a language's thesaurus.
std::string ThesaurusFileNameOf(const std::string& language);
// The chosen thesaurus; nullptr when none is chosen or it cannot be read.
TThesaurus* ActiveThesaurus();

// The 0-based start and end (exclusive) of the word at a 0-based column of a line: from the
// column leftwards to just after the nearest separator and rightwards to just before the
// next one. An empty range when there is no word there. The stand-in of a character
// outside the code page is one character of the word unless `literal` answers for its offset.
std::pair<size_t, size_t> WordAtColumn(std::string_view line, size_t column,
                                       const std::function<bool(size_t)>& literal = {});

} // namespace tools
