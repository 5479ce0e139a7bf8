/*
 * Runs Polish spelling over a whole page, a user dictionary kept on disk, thesaurus lookups and
 * the search for the word at a caret column. The spelling tests get a new engine from the fixture
 * for each test and pass their Polish text through Txt before the engine sees it. The dictionary
 * test goes through a file: one engine and dictionary write the word, a second pair reads it back.
 * The thesaurus lookup works without the fixture but needs the case alphabet installed first, and
 * the caret test uses plain strings and byte offsets.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/isolated_env.h"
#include "documents/message_hooks.h"
#include "editor/spelling/live_spelling.h"
#include "foundation/str_search.h"
#include "foundation/user_data_folder.h"
#include "tools/spell_check.h"
#include "tools/thesaurus.h"

using namespace tools;
using documents::Txt;

namespace {

class PolishSpelling : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        engine = editor::THunspellEngine::ForLanguage("pl_PL");  // Debian's hunspell-pl
        // A missing pl_PL dictionary stops the test here, before its body can dereference a null
        // engine.
        ASSERT_TRUE(engine);
    }
    std::unique_ptr<editor::THunspellEngine> engine;
};

// A Polish page: the mistakes are in the prose only; markup, scripts, styles, PHP,
// comments and references are never words to check.
TEST_F(PolishSpelling, PageWithMistakesAndTheirSuggestions) {
    const AnsiString page = Txt(
        "<html><head><title>Zażółć gęślą jaźń</title><style>p { colour: rde; }</style></head>\r\n"
        "<body class=\"główny\"><script>var xqz = 'bledny';</script><?php echo $zmiena; ?>\r\n"
        "<!-- komentaż bez sprawdzania -->\r\n"
        "<p>Ala ma kota, a kot ma Alę. W Krakowie jest pienkny rynek&nbsp;i&nbsp;stary zamek.</p>\r\n"
        "<p>Wczoraj byłem w szkole i rozmawiałem z nauczycielką o ksiąskach. id_x5 abc7</p>\r\n"
        "</body></html>");
    const std::vector<TMisspelling> found = FindMisspellings(page, *engine);
    std::vector<AnsiString> words;
    for (const TMisspelling& m : found) {
        words.push_back(m.Word);
        // Start and Length are offsets into the page with its markup, not into the extracted
        // prose, so an editor can mark the word where it stands.
        EXPECT_EQ(page.substr(m.Start, m.Length), m.Word);
    }
    EXPECT_EQ(words, (std::vector<AnsiString>{Txt("pienkny"), Txt("ksiąskach")}));
    const auto beautiful = SpellingSuggestions(Txt("pienkny"), *engine, 5);
    EXPECT_NE(std::find(beautiful.begin(), beautiful.end(), Txt("piękny")), beautiful.end());
    const auto books = SpellingSuggestions(Txt("ksiąskach"), *engine, 5);
    EXPECT_NE(std::find(books.begin(), books.end(), Txt("książkach")), books.end());
    EXPECT_LE(books.size(), 5u);
}

TEST_F(PolishSpelling, UserDictionaryAcceptsItsWordsAndKeepsThem) {
    foundation::UserDataFolder = env.UserDataDir().string() + "/";
    std::filesystem::create_directories(env.UserDataDir() / "Settings/Dictionaries");
    const AnsiString word = Txt("Vorlanowy");
    // The word must be unknown at first; otherwise the acceptance after Add would prove nothing.
    EXPECT_FALSE(engine->IsWordAcceptable(SpellWord(word)));
    TUserDictionary dictionary;
    dictionary.Load(TUserDictionary::DefaultPath(), engine.get());
    EXPECT_TRUE(dictionary.Words().empty());
    ASSERT_TRUE(dictionary.Add(word, engine.get()));
    EXPECT_TRUE(engine->IsWordAcceptable(SpellWord(word)));
    // A new speller learns it from the file.
    auto fresh = editor::THunspellEngine::ForLanguage("pl_PL");
    TUserDictionary again;
    again.Load(TUserDictionary::DefaultPath(), fresh.get());
    EXPECT_EQ(again.Words(), std::vector<AnsiString>{word});
    EXPECT_TRUE(fresh->IsWordAcceptable(SpellWord(word)));
}

TEST(Thesaurus, PolishAndEnglishMeanings) {
    // Lookup of "Szybki" has to lower its first letter, so the alphabet is installed before the
    // first lookup and reset at the end.
    foundation::InstallCodePageCaseAlphabet();
    const auto languages = TThesaurus::AvailableLanguages();
    ASSERT_NE(std::find(languages.begin(), languages.end(), "pl_PL"), languages.end()) << "Debian's mythes-pl is needed";
    TThesaurus polish("pl_PL");
    const auto meanings = polish.Lookup(Txt("Szybki"));  // found in lower case
    ASSERT_FALSE(meanings.empty());
    bool fast = false;
    for (const auto& m : meanings)
        for (const auto& s : m.Synonyms) fast = fast || s == Txt("prędki");
    EXPECT_TRUE(fast);
    EXPECT_TRUE(polish.Lookup("xqzzy").empty());
    TThesaurus english("en_US");
    const auto happy = english.Lookup("happy");
    ASSERT_FALSE(happy.empty());
    EXPECT_EQ(happy[0].Description, "(adj)");
    EXPECT_EQ(happy[0].Word, "blessed (similar term)");
    // A Polish meaning may come without a part of speech; its description is then empty, unlike
    // the "(adj)" of the English entry.
    EXPECT_EQ(meanings[0].Description, "");
    foundation::ResetCaseAlphabet();
}

TEST(Thesaurus, WordAtTheCaret) {
    const std::string line = "ala (ma) kota.";
    // The result is a half-open pair of zero-based offsets: "ma" fills 5 and 6, so its end is 7,
    // the closing bracket.
    EXPECT_EQ(WordAtColumn(line, 5), (std::pair<size_t, size_t>{5, 7}));
    EXPECT_EQ(WordAtColumn(line, 7), (std::pair<size_t, size_t>{5, 7}));  // just after the word
    EXPECT_EQ(WordAtColumn(line, 13), (std::pair<size_t, size_t>{9, 13}));
    EXPECT_EQ(WordAtColumn(line, 3).first, WordAtColumn(line, 3).second - 3);  // "ala" from its end
    // Column 2 lies between two blanks and touches no letter on either side, which gives an empty
    // range.
    const auto none = WordAtColumn("a  b", 2);
    EXPECT_EQ(none.first, none.second);
    // A stand-in is a letter of its word, from either side; a reference held as text is not.
    const std::string spanish = "el &#209;and\xFA &#209;x";
    EXPECT_EQ(WordAtColumn(spanish, 3), (std::pair<size_t, size_t>{3, 13}));
    EXPECT_EQ(WordAtColumn(spanish, 13), (std::pair<size_t, size_t>{3, 13}));
    // The callback names offset 14 as a reference held as text, so the word shrinks to the "x" at
    // 20. Without it the reference at 14 to 19 would count as a letter.
    EXPECT_EQ(WordAtColumn(spanish, 21, [](size_t at) { return at == 14; }), (std::pair<size_t, size_t>{20, 21}));
}

} // namespace
