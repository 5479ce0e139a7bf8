// The extended search over characters the code page cannot hold (stand-ins "&#N;" in the
// text), under the Polish interface (windows-1250) and the English one (windows-1252): classes
// and ranges, letter case, whole words, \b and groups, counted by Find and replaced in files on
// disk (UTF-8 and UTF-16, bytes from iconv) and in open documents.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/code_page_bytes.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "platform/ansi_text.h"
#include "tools/extended_searcher.h"
#include "htm_pages_job.h"

namespace {

using namespace tools;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;
namespace fs = std::filesystem;

std::string Utf16Page(const std::string& utf8) {
    const std::optional<std::string> out =
        vorlan::test::IconvConvert("UTF-16LE", "UTF-8", "<meta charset=\"utf-16\">\r\n" + utf8);
    EXPECT_TRUE(out.has_value());
    return "\xFF\xFE" + out.value_or(std::string());
}
std::string Utf8Page(const std::string& utf8) { return "<meta charset=\"utf-8\">\r\n" + utf8; }

struct TPageForm {
    const char* file;
    std::string (*bytes)(const std::string& utf8);
};
const TPageForm kForms[] = {{"utf8.htm", Utf8Page}, {"utf16.htm", Utf16Page}};

// A paragraph that changes and a reference its author wrote as text, which stays.
std::string Page(const std::string& paragraph) {
    return "<p>" + paragraph + "</p>\r\n<script>var s = \"&#20013;\";</script>\r\n";
}

struct TExpressionCase {
    const char* name;
    std::string paragraph, search, replace;
    const char* mode;
    bool matchCase, wholeWords;
    std::string expect;
    int count;
    int onlyUnder = 0;  // the interface's code page the case runs under (0: both)
};

const std::vector<TExpressionCase>& Cases() {
    static const std::vector<TExpressionCase> cases = {
        {"class", "Привет привет ПРИВЕТ", "[Пп]ривет", "X", "Regexp", true, false, "X X ПРИВЕТ", 2},
        {"range without letter case", "Привет мир ok", "[а-я]+", "r", "Regexp", false, false, "r r ok", 2},
        {"negated class", "П-中П", "П[^П<]+", "_", "Regexp", true, false, "_П", 1},
        {"Polish letters in a class", "mąka ręka", "[ąę]", "e", "Regexp", true, false, "meka reka", 2},
        {"plain text without letter case", "Привет ПРИВЕТ", "привет", "x", "Normal", false, false, "x x", 2},
        {"Polish word without letter case", "ŻÓŁW żółw", "żółw", "x", "Normal", false, false, "x x", 2, 1252},
        {"ñ without letter case", "NIÑO niño", "niño", "x", "Normal", false, false, "x x", 2, 1250},
        {"whole words", "мир мирный МИР", "мир", "x", "Normal", false, true, "x мирный x", 2},
        {"whole words beside such letters", "ła a ał", "a", "x", "Normal", true, true, "ła x ał", 1},
        {"word boundaries", "мир мирный", "\\bмир\\b", "x", "Regexp", true, false, "x мирный", 1},
        {"groups", "mąka", "m([ąa])ka", "<$1>", "Regexp", true, false, "<ą>", 1},
        {"the author's reference is no character", "中", "[中]", "Z", "Regexp", true, false, "Z", 1},
    };
    return cases;
}

class StandInExpressionSearch : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        documents::SetQuestionHook([](const AnsiString&, const AnsiString&, int) { return documents::mrNo; });
        documents::SetMessageHook([](documents::TMessageKind, const AnsiString&, const AnsiString&) {});
        root = env.Root() / "site";
        fs::create_directories(root);
    }
    void TearDown() override {
        documents::SetQuestionHook(nullptr);
        documents::SetMessageHook(nullptr);
        CloseAll();
    }
    static void CloseAll() {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
    }
    TExtSearcher Job(const TExpressionCase& c, TSearchOperation operation, const char* source) const {
        TExtSearcher s;
        AskHtmPagesOf(s, operation, source, root);
        // As the dialog gives the text typed.
        s.Properties.Add("Search", platform::Utf8ToAnsi(c.search));
        s.Properties.Add("Replace", platform::Utf8ToAnsi(c.replace));
        s.Properties.Add("SearchMode", c.mode);
        s.Properties.Add("SearchMatchCase", c.matchCase ? "Yes" : "No");
        s.Properties.Add("WholeWordsOnly", c.wholeWords ? "Yes" : "No");
        return s;
    }
    void WritePages(const TExpressionCase& c) const {
        for (const TPageForm& form : kForms) WriteFileBytes(root / form.file, form.bytes(Page(c.paragraph)));
    }
    fs::path root;
};

TEST_F(StandInExpressionSearch, FindCountsAndReplaceWritesEachCharacterAsOne) {
    for (const int ansiPage : {1250, 1252}) {
        const vorlan::test::ScopedAnsiPage scoped(ansiPage);
        for (const TExpressionCase& c : Cases()) {
            if (c.onlyUnder != 0 && c.onlyUnder != ansiPage) continue;
            SCOPED_TRACE(std::string(c.name) + " under " + std::to_string(ansiPage));
            // Find over the folder: the hits of both files.
            WritePages(c);
            TExtSearcher find = Job(c, opFind, "Folder");
            find.Execute(false);
            EXPECT_EQ(find.Results.size(), static_cast<size_t>(2 * c.count));
            // Replace in the files on disk.
            TExtSearcher replace = Job(c, opReplace, "Folder");
            replace.Execute(false);
            for (const TPageForm& form : kForms)
                EXPECT_EQ(ReadFileBytes(root / form.file), form.bytes(Page(c.expect))) << form.file;
            // Replace in open documents, saved.
            WritePages(c);
            auto& list = documents::FileObjects();
            for (const TPageForm& form : kForms) ASSERT_TRUE(list.OpenDocument((root / form.file).string(), true));
            TExtSearcher inDocuments = Job(c, opReplace, "AllDocuments");
            inDocuments.Execute(false);
            for (const TPageForm& form : kForms) {
                const int index = list.IndexOfFile((root / form.file).string());
                ASSERT_GE(index, 0) << form.file;
                ASSERT_TRUE(list.SaveDocument(index)) << form.file;
                EXPECT_EQ(ReadFileBytes(root / form.file), form.bytes(Page(c.expect))) << form.file << " open";
            }
            CloseAll();
        }
    }
}

// A typed search text hands over the character and the same reference typed out as the same
// bytes: plain text finds either (typed entity text finds the author's own); an expression
// tells them apart.
TEST_F(StandInExpressionSearch, TypedReferenceFindsTheCharacterAndTheTextAlikeUnlessAnExpressionSaysWhich) {
    struct Case {
        const char* search;
        const char* mode;
        size_t perFile;
    };
    const Case cases[] = {{"&#20013;", "Normal", 3}, {"\xE4\xB8\xAD", "Normal", 3}, {"&\\#20013;", "Regexp", 2},
                          {"&#20013;", "Regexp", 1}};
    for (const int ansiPage : {1250, 1252}) {
        const vorlan::test::ScopedAnsiPage scoped(ansiPage);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.search) + " " + c.mode + " under " + std::to_string(ansiPage));
            // The paragraph: the character, then the reference written as text; the script's too.
            for (const TPageForm& form : kForms) WriteFileBytes(root / form.file, form.bytes(Page("\xE4\xB8\xAD &#20013;")));
            TExpressionCase job{"typed", "", c.search, "", c.mode, true, false, "", 0};
            TExtSearcher find = Job(job, opFind, "Folder");
            find.Execute(false);
            EXPECT_EQ(find.Results.size(), 2 * c.perFile);
        }
    }
}

} // namespace
