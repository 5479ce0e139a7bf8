// Search and replace over a text holding the stand-ins of characters outside the ANSI code
// page ("&#N;", one character of the file each): the rule itself, the engine's steps and
// Replace all over a plain model, and Replace all in opened UTF-8, UTF-16 and ISO-8859-5 pages,
// judged by the saved bytes against iconv.
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "common/code_page_bytes.h"
#include "documents/character_stand_ins.h"
#include "documents/search_engine.h"
#include "documents_fixture.h"
#include "editor/model/linear_offsets.h"

namespace {

using namespace documents;
using editor::TMemoSource;

// Checks that a reference standing for one character is found and replaced whole or not at all,
// while a reference written by the page's author stays ordinary text. The rule is tried first on
// bare strings through TStandIns. The engine then replaces, steps and lists matches over a model
// filled by Load, with results compared as working text. Last, whole pages are written, opened,
// changed and saved, and their bytes are compared with the same page built from the expected
// parts.
TEST(StandInRule, PlacesInsideAStandInAreSplitsAndOthersAreNot) {
    // "&#1055;" stands for a character outside Windows-1250; "&#65;" names one inside it and
    // "&amp;" is no character reference: both are plain text.
    const std::string text = "a&#1055;b&#65;c&amp;&#x41F;d";
    std::vector<size_t> splits;
    // The loop also asks about the place after the last character, which is a valid end of a
    // match.
    for (size_t at = 0; at <= text.size(); ++at)
        if (TStandIns().Splits(text, at)) splits.push_back(at);
    // The first reference fills offsets 1 to 7 and the hexadecimal one 20 to 26. The places before
    // their "&" (1 and 20) and after their ";" (8 and 27) are missing from the list, because a
    // match may begin or end there.
    EXPECT_EQ(splits, (std::vector<size_t>{2, 3, 4, 5, 6, 7, 21, 22, 23, 24, 25, 26}));
    for (size_t at = 0; at <= text.size(); ++at) EXPECT_FALSE(TStandIns::None().Splits(text, at)) << at;
    // A reference the text holds as written is text.
    const TStandIns literalFirst([](size_t start) { return start == 1; });
    // The predicate gets the offset of the reference's "&", not the place asked about: place 3
    // belongs to the reference starting at 1, which is declared text.
    EXPECT_FALSE(literalFirst.Splits(text, 3));
    EXPECT_TRUE(literalFirst.Splits(text, 22));
    EXPECT_TRUE(literalFirst.Shifted(1).Splits(text, 3)) << "offsets of a part count from the whole";
    // In the part the reference starts at 0; adding the shift of 1 gives 1, the start declared as
    // text.
    EXPECT_FALSE(literalFirst.Shifted(1).Splits(std::string_view(text).substr(1), 2)) << "the part starting at 0";
    // A match covering whole stand-ins is allowed; one cutting into them is not.
    EXPECT_TRUE(TStandIns().Allows(text, 1, 7));
    // The arguments are start and length. Start 1 with length 7 ends at 8, after the ";". Length 1
    // ends at 2, inside the reference, and start 4 with length 4 ends well but begins inside.
    EXPECT_FALSE(TStandIns().Allows(text, 1, 1));
    EXPECT_FALSE(TStandIns().Allows(text, 4, 4));
    // A mark in a copy of the text tells the references it holds as text.
    int made = 0;
    const TStandIns marked(LiteralsMarkedIn([&] {
        ++made;
        std::string copy = text;
        copy[20] = '\x01';
        return copy;
    }));
    EXPECT_TRUE(marked.Splits(text, 3));
    EXPECT_FALSE(marked.Splits(text, 22));
    EXPECT_FALSE(marked.Splits(text, 0));
    // Three queries share one copy; building it again for each place would cost a full copy of the
    // text every time.
    EXPECT_EQ(made, 1);
}

// Offsets: "<p>" 0, "&#1055;" 3, "&#1088;" 10, " & 10 # 1; " 17..27, "&#8470;" 28, "</p>" 35,
// break 39, "<p>" 40, "&#20250;" 43, " 2025" 51, "</p>" 56.
const std::string kStandInPage = "<p>&#1055;&#1088; & 10 # 1; &#8470;</p>\r\n<p>&#20250; 2025</p>";

// One Replace all over kStandInPage. The expected text has "\r" where the page has "\r\n", since
// the working text holds a line break as one character.
struct StandInReplaceCase {
    const char* name;
    std::string search, replacement;
    bool regExp;
    TSearchDirection direction;
    bool ask;
    std::string expect;  // the working text
    int count;
};

class StandInEngineTest : public ::testing::Test {
protected:
    static void Load(TMemoSource& model, const std::string& text) {
        // Clearing the undo list afterwards keeps the loading itself from being an undoable step.
        model.Lines().SetTextStr(text);
        model.ClearUndo();
    }
    static std::string Text(TMemoSource& model) { return MakeWorkingText(model.Lines().GetTextStr()); }
};

TEST_F(StandInEngineTest, ReplaceAllNeverCutsIntoACharacter) {
    // The page has more hits than the counts show. "1" also occurs in 1055 and 1088, but only the
    // one in "10" and the one after "# " count, giving 2. "[0-9]+" gives 3: 10, 1 and 2025. The
    // cases that ask expect replacements just as the silent ones do.
    const std::vector<StandInReplaceCase> cases = {
        {"ampersand", "&", "&amp;", false, TSearchDirection::Everywhere, false,
         "<p>&#1055;&#1088; &amp; 10 # 1; &#8470;</p>\r<p>&#20250; 2025</p>", 1},
        {"semicolon", ";", ",", false, TSearchDirection::Everywhere, false,
         "<p>&#1055;&#1088; & 10 # 1, &#8470;</p>\r<p>&#20250; 2025</p>", 1},
        {"hash", "#", "No", false, TSearchDirection::Everywhere, false,
         "<p>&#1055;&#1088; & 10 No 1; &#8470;</p>\r<p>&#20250; 2025</p>", 1},
        {"digit", "1", "one", false, TSearchDirection::Everywhere, false,
         "<p>&#1055;&#1088; & one0 # one; &#8470;</p>\r<p>&#20250; 2025</p>", 2},
        {"digits of a character's number", "2025", "2026", false, TSearchDirection::Everywhere, false,
         "<p>&#1055;&#1088; & 10 # 1; &#8470;</p>\r<p>&#20250; 2026</p>", 1},
        {"whole characters", "&#1088; &", "-", false, TSearchDirection::Everywhere, false,
         "<p>&#1055;- 10 # 1; &#8470;</p>\r<p>&#20250; 2025</p>", 1},
        {"backward", "1", "one", false, TSearchDirection::Backward, false,
         "<p>&#1055;&#1088; & one0 # one; &#8470;</p>\r<p>&#20250; 2025</p>", 2},
        {"with questions", "1", "one", false, TSearchDirection::Everywhere, true,
         "<p>&#1055;&#1088; & one0 # one; &#8470;</p>\r<p>&#20250; 2025</p>", 2},
        {"regular expression", "[0-9]+", "N", true, TSearchDirection::Everywhere, false,
         "<p>&#1055;&#1088; & N # N; &#8470;</p>\r<p>&#20250; N</p>", 3},
        {"regular expression with questions", "&|;", "_", true, TSearchDirection::Everywhere, true,
         "<p>&#1055;&#1088; _ 10 # 1_ &#8470;</p>\r<p>&#20250; 2025</p>", 2},
    };
    for (const StandInReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource model;
        Load(model, kStandInPage);
        // The end is measured on the working text, 60 characters, and not on the page, which is
        // one longer because of its "\r\n".
        const int end = static_cast<int>(MakeWorkingText(kStandInPage).size());
        // A backward replace works from the caret towards the top, so it has to start at the end;
        // from 0 it would have nothing before it.
        editor::SetSelStart(model, c.direction == TSearchDirection::Backward ? end : 0);
        TSearchEngine engine(model);
        TFindOptions o;
        o.Text = c.search;
        o.Replacement = c.replacement;
        o.RegExp = c.regExp;
        o.Direction = c.direction;
        int count = 0;
        EXPECT_EQ(engine.ReplaceAll(o, c.ask, count), TSearchResult::Found);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(Text(model), c.expect);
    }
}

TEST_F(StandInEngineTest, StepsAndEveryMatchSkipPlacesInsideACharacter) {
    struct Case {
        const char* name;
        std::string search;
        bool regExp;
        std::vector<int> starts;  // every match, from the top
    };
    // "2025" is also the start of the number 20250 at offset 45, yet only offset 52 is expected.
    // "p>&#10" would begin at a permitted place, offset 1, but end at 7 between the digits of
    // 1055, so it has no match.
    const std::vector<Case> cases = {
        {"ampersand", "&", false, {18}},
        {"digit", "1", false, {20, 25}},
        {"character number", "2025", false, {52}},
        {"whole character", "&#20250;", false, {43}},
        {"regex digits", "\\d+", true, {20, 25, 52}},
        {"regex ending inside", "p>&#10", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource model;
        Load(model, kStandInPage);
        TSearchEngine engine(model);
        TFindOptions o;
        o.Text = c.search;
        o.RegExp = c.regExp;
        o.Extended = false;
        std::vector<int> forward;
        // Each step searches on from the match the step before selected, so the loop collects the
        // starts from top to bottom.
        while (engine.FindNext(o, true, false) == TSearchResult::Found) {
            forward.push_back(static_cast<int>(editor::GetSelStart(model)));
            // A search that stopped advancing would loop for ever. The longest expected list has 3
            // entries, so giving up after 11 still fails the comparison.
            if (forward.size() > 10) break;
        }
        EXPECT_EQ(forward, c.starts);
        if (!c.regExp) {
            std::vector<int> backward;
            editor::SetSelStart(model, static_cast<int>(MakeWorkingText(kStandInPage).size()));
            while (engine.FindNext(o, false, false) == TSearchResult::Found) {
                // Matches arrive from the bottom up; inserting at the front gives the order of the
                // expected list.
                backward.insert(backward.begin(), static_cast<int>(editor::GetSelStart(model)));
                if (backward.size() > 10) break;
            }
            EXPECT_EQ(backward, c.starts);
        }
        std::vector<TMatchSpan> every;
        TRegExprEngine re;
        if (c.regExp) {
            // The expression has to be compiled before FindEveryMatch is given it. For a plain
            // search it stays uncompiled and the text of the pattern is used.
            ASSERT_TRUE(re.Compile(c.search, true, false));
        }
        TFindOptions all = o;
        // Works on a string instead of the model and must agree with the steps. The result is true
        // even for the case without matches, so it does not tell whether something was found.
        EXPECT_TRUE(FindEveryMatch(MakeWorkingText(kStandInPage), c.search, all, re, every));
        std::vector<int> starts;
        for (const TMatchSpan& m : every) starts.push_back(m.Start);
        EXPECT_EQ(starts, c.starts);
    }
}

// ---- opened pages

std::string StandInIconv(const char* to, const std::string& utf8) {
    const std::optional<std::string> out = vorlan::test::IconvConvert(to, "UTF-8", utf8);
    // A function returning a value cannot use ASSERT, so a failed conversion is recorded and an
    // empty string goes on to the caller.
    EXPECT_TRUE(out.has_value()) << to;
    return out.value_or(std::string());
}

// A file form turns UTF-8 text into the bytes of one encoding. The same function makes the page to
// open and the page expected after saving, so both differ only in the replaced parts.
struct StandInPageForm {
    const char* file;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    std::string (*bytes)(const std::string& utf8);
    bool holdsCjk;
};

// Each form puts a declaration of its own charset on the first line. The UTF-16 form adds the byte
// order mark itself, since converting to UTF-16LE writes none. ISO-8859-5 has no CJK characters,
// hence false.
const StandInPageForm kStandInForms[] = {
    {"utf8.html", [](const std::string& t) { return "<meta charset=\"utf-8\">\n" + t; }, true},
    {"utf16.html",
     [](const std::string& t) { return "\xFF\xFE" + StandInIconv("UTF-16LE", "<meta charset=\"utf-16\">\n" + t); }, true},
    {"iso5.html", [](const std::string& t) { return StandInIconv("ISO-8859-5", "<meta charset=\"iso-8859-5\">\n" + t); },
     false},
};

// Cyrillic, a CJK line where the page holds it, and a reference the author wrote as text
// between two places that change.
std::string StandInOpenedPage(bool cjk, const char* letter, const char* amp, const char* ten, const char* literal,
                       const char* number) {
    // The first Cyrillic letter is no parameter, so it must come through every replace unchanged.
    std::string page = std::string("<p>\xD0\x9F") + letter + " " + amp + " " + ten + "</p>\n";
    page += std::string("<script>var s = \"") + literal + "\"; // " + amp + "</script>\n";
    page += std::string("<p>") + (cjk ? "\xE4\xBC\x9A " : "") + number + "</p>\n";
    return page;
}

class StandInOpenedPageTest : public test::DocumentsTest {};

TEST_F(StandInOpenedPageTest, ReplaceAllInTheEditorSavesWholeCharactersAndTheAuthorsReferences) {
    struct Case {
        const char* name;
        std::string search, replacement;
        bool regExp;
        // The page's variable parts after the replace.
        const char *letter, *amp, *ten, *literal, *number;
    };
    // A search for "10" is a trap too, because the two Cyrillic letters are numbers 1055 and 1088.
    // In the ampersand case the author's own "&" does change, since that reference is text.
    const std::vector<Case> cases = {
        {"ampersand", "&", "&amp;", false, "\xD1\x80", "&amp;", "10", "&amp;#20013;", "2025"},
        {"numbers around the author's reference", "10|2025", "N", true, "\xD1\x80", "&", "N", "&#20013;", "N"},
        {"regular expression", "&|2025", "+", true, "\xD1\x80", "+", "10", "+#20013;", "+"},
        {"the character typed", "\xD1\x80", "r", false, "r", "&", "10", "&#20013;", "2025"},
    };
    for (const Case& c : cases) {
        for (const StandInPageForm& form : kStandInForms) {
            SCOPED_TRACE(std::string(c.name) + " in " + form.file);
            Write(form.file, form.bytes(StandInOpenedPage(form.holdsCjk, "\xD1\x80", "&", "10", "&#20013;", "2025")));
            TFileObjects list;
            ASSERT_TRUE(list.OpenDocument(Path(form.file), true));
            TFileObject* doc = list.GetDocument(0);
            // Only the reference in the script counts as literal; the page's real characters
            // outside the code page must not be counted.
            ASSERT_EQ(doc->LiteralReferenceCount(), 1);
            TSearchEngine engine(*doc->MemoSource);
            TFindOptions o;
            // The dialog gives the text typed in the program's own form.
            o.Text = platform::Utf8ToAnsi(c.search);
            // The replacements are plain ASCII and need no conversion.
            o.Replacement = c.replacement;
            o.RegExp = c.regExp;
            o.Direction = TSearchDirection::Everywhere;
            int count = 0;
            EXPECT_EQ(engine.ReplaceAll(o, false, count), TSearchResult::Found);
            ASSERT_TRUE(list.SaveDocument(0));
            EXPECT_EQ(Read(form.file), form.bytes(StandInOpenedPage(form.holdsCjk, c.letter, c.amp, c.ten, c.literal, c.number)));
        }
    }
}

// A windows-1250 page read under either interface: its reference written out is the file's
// text, so every piece of it is found and replaced like any other text; the letters of the
// page (stand-ins under English) stay whole.
TEST_F(StandInOpenedPageTest, AReferenceWrittenInAWindows1250PageIsTextUnderEitherInterface) {
    struct Case {
        const char* search;
        const char* replacement;
        const char* literal;  // the reference after the replace
        const char* rest;     // " x;" after the replace
    };
    const std::vector<Case> cases = {
        {";", "!", "&#20013!", " x!"},   {"&", "+", "+#20013;", " x;"},  {"#", "+", "&+20013;", " x;"},
        {"0", "o", "&#2oo13;", " x;"},   {"2", "Z", "&#Z0013;", " x;"},  {"20013", "N", "&#N;", " x;"},
    };
    auto page = [](const char* literal, const char* rest) {
        return StandInIconv("CP1250", std::string("<meta charset=\"windows-1250\">\n<p>za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 ") +
                                          literal + rest + "</p>\n");
    };
    for (const int ansiPage : {1250, 1252}) {
        const vorlan::test::ScopedAnsiPage scoped(ansiPage);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.search) + " under " + std::to_string(ansiPage));
            Write("cp1250.html", page("&#20013;", " x;"));
            TFileObjects list;
            ASSERT_TRUE(list.OpenDocument(Path("cp1250.html"), true));
            editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
            // The paragraph only: the declaration holds digits too.
            const int64_t from = editor::GetLinearOffset(model, editor::TPoint{0, 1});
            editor::SetSelStart(model, from);
            editor::SetSelLength(model, editor::GetLinearOffset(model, editor::TPoint{0, 2}) - from);
            TSearchEngine engine(model);
            TFindOptions o;
            o.Text = c.search;
            o.Replacement = c.replacement;
            o.Scope = TSearchScope::Selection;
            int count = 0;
            EXPECT_EQ(engine.ReplaceAll(o, false, count), TSearchResult::Found);
            ASSERT_TRUE(list.SaveDocument(0));
            EXPECT_EQ(Read("cp1250.html"), page(c.literal, c.rest));
        }
    }
}

} // namespace
