// The extended search over pages holding characters outside the ANSI code page: those live in
// the text as references "&#N;" that stand for one character each, so no match begins or ends
// inside one, in files on disk (UTF-8, UTF-16, ISO-8859-5) and in open documents, judged by the
// bytes saved against iconv.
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

// The whole of `in` converted by iconv (no character may be missing in `to`).
std::string StandInIconv(const char* to, const char* from, const std::string& in) {
    const std::optional<std::string> out = vorlan::test::IconvConvert(to, from, in);
    EXPECT_TRUE(out.has_value()) << "iconv to " << to << " of " << in;
    return out.value_or(std::string());
}

// A page in three encodings: its UTF-8 text (without the declaration) turned into the bytes
// of each file.
struct StandInPageForm {
    const char* file;
    std::string (*bytes)(const std::string& utf8);
    bool holdsCjk;  // the encoding holds the CJK characters of the page
};

std::string StandInUtf8(const std::string& utf8) {
    return "<meta charset=\"utf-8\">\r\n" + utf8;
}
std::string StandInUtf16(const std::string& utf8) {
    return "\xFF\xFE" + StandInIconv("UTF-16LE", "UTF-8", "<meta charset=\"utf-16\">\r\n" + utf8);
}
std::string StandInIso5(const std::string& utf8) {
    return StandInIconv("ISO-8859-5", "UTF-8", "<meta charset=\"iso-8859-5\">\r\n" + utf8);
}

const StandInPageForm kStandInForms[] = {
    {"utf8.htm", StandInUtf8, true},
    {"utf16.htm", StandInUtf16, true},
    {"iso5.htm", StandInIso5, false},
};

// The page: Cyrillic text with the characters a replacement could cut into, a CJK line (not in
// the ISO page), and a reference the author wrote as text in a script, which is text like any
// other.
std::string StandInPage(bool cjk) {
    std::string page = "<p>\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 & 10 # 1; \xE2\x84\x96</p>\r\n";  // Привет … №
    if (cjk) page += "<p>\xE4\xBC\x9A 2025</p>\r\n";                                                   // 会 = U+4F1A = 20250
    page += "<script>var s = \"&#20013;\";</script>\r\n";
    return page;
}

struct StandInCase {
    const char* name;
    std::string search;  // the program's text (Windows-1250 with references)
    std::string replace;
    const char* mode;
    // The page after the replace, in UTF-8, for the encodings with and without CJK.
    std::string Expected(bool cjk) const { return expect(cjk); }
    std::string (*expect)(bool cjk);
};

class StandInFolderReplace : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        documents::SetQuestionHook([](const AnsiString&, const AnsiString&, int) { return documents::mrNo; });
        documents::SetMessageHook([](documents::TMessageKind, const AnsiString&, const AnsiString&) {});
        root = env.Root() / "site";
    }
    void TearDown() override {
        documents::SetQuestionHook(nullptr);
        documents::SetMessageHook(nullptr);
    }
    TExtSearcher Job(const StandInCase& c, const char* source) const {
        TExtSearcher s;
        AskHtmPagesOf(s, opReplace, source, root);
        s.Properties.Add("Search", c.search);
        s.Properties.Add("Replace", c.replace);
        s.Properties.Add("SearchMode", c.mode);
        s.Properties.Add("SearchMatchCase", "No");
        s.Properties.Add("WholeWordsOnly", "No");
        return s;
    }
    fs::path root;
};

std::string StandInReplaced(bool cjk, const char* p, const char* cjkLine, const char* script) {
    std::string page = p;
    if (cjk) page += cjkLine;
    return page + script;
}

const std::vector<StandInCase>& StandInCases() {
    static const std::vector<StandInCase> cases = {
        {"Ampersand", "&", "&amp;", "Normal",
         [](bool cjk) {
             return StandInReplaced(cjk, "<p>\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 &amp; 10 # 1; \xE2\x84\x96</p>\r\n",
                             "<p>\xE4\xBC\x9A 2025</p>\r\n", "<script>var s = \"&amp;#20013;\";</script>\r\n");
         }},
        {"Semicolon", ";", ",", "Normal",
         [](bool cjk) {
             return StandInReplaced(cjk, "<p>\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 & 10 # 1, \xE2\x84\x96</p>\r\n",
                             "<p>\xE4\xBC\x9A 2025</p>\r\n", "<script>var s = \"&#20013,\",</script>\r\n");
         }},
        {"Hash", "#", "No", "Normal",
         [](bool cjk) {
             return StandInReplaced(cjk, "<p>\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 & 10 No 1; \xE2\x84\x96</p>\r\n",
                             "<p>\xE4\xBC\x9A 2025</p>\r\n", "<script>var s = \"&No20013;\";</script>\r\n");
         }},
        // A digit the charset declarations lack: the pages keep their encodings.
        {"Digit", "0", "zero", "Normal",
         [](bool cjk) {
             return StandInReplaced(cjk, "<p>\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 & 1zero # 1; \xE2\x84\x96</p>\r\n",
                             "<p>\xE4\xBC\x9A 2zero25</p>\r\n", "<script>var s = \"&#2zerozero13;\";</script>\r\n");
         }},
        {"DigitsOfACharacterNumber", "2025", "2026", "Normal",
         [](bool cjk) {
             return StandInReplaced(cjk, "<p>\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 & 10 # 1; \xE2\x84\x96</p>\r\n",
                             "<p>\xE4\xBC\x9A 2026</p>\r\n", "<script>var s = \"&#20013;\";</script>\r\n");
         }},
        {"RegularExpressionOfDigits", "0+", "N", "Regexp",
         [](bool cjk) {
             return StandInReplaced(cjk, "<p>\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 & 1N # 1; \xE2\x84\x96</p>\r\n",
                             "<p>\xE4\xBC\x9A 2N25</p>\r\n", "<script>var s = \"&#2N13;\";</script>\r\n");
         }},
        // The word typed in the dialog is its characters' references: whole stand-ins, found.
        {"WholeCharacters", platform::Utf8ToAnsi("\xD1\x80\xD0\xB8\xD0\xB2"), "-", "Normal",
         [](bool cjk) {
             return StandInReplaced(cjk, "<p>\xD0\x9F-\xD0\xB5\xD1\x82 & 10 # 1; \xE2\x84\x96</p>\r\n",
                             "<p>\xE4\xBC\x9A 2025</p>\r\n", "<script>var s = \"&#20013;\";</script>\r\n");
         }},
        // The same word as a regular expression: each reference is one character, its '#' no comment.
        {"WholeCharactersOfAnExpression", platform::Utf8ToAnsi("\xD1\x80\xD0\xB8\xD0\xB2"), "-", "Regexp",
         [](bool cjk) {
             return StandInReplaced(cjk, "<p>\xD0\x9F-\xD0\xB5\xD1\x82 & 10 # 1; \xE2\x84\x96</p>\r\n",
                             "<p>\xE4\xBC\x9A 2025</p>\r\n", "<script>var s = \"&#20013;\";</script>\r\n");
         }},
    };
    return cases;
}

class StandInFolderReplaceTable : public StandInFolderReplace, public ::testing::WithParamInterface<StandInCase> {};

TEST_P(StandInFolderReplaceTable, FilesOnDiskKeepEveryCharacterWhole) {
    const StandInCase& c = GetParam();
    for (const StandInPageForm& form : kStandInForms) WriteFileBytes(root / form.file, form.bytes(StandInPage(form.holdsCjk)));
    TExtSearcher s = Job(c, "Folder");
    s.Execute(false);
    for (const StandInPageForm& form : kStandInForms)
        EXPECT_EQ(ReadFileBytes(root / form.file), form.bytes(c.Expected(form.holdsCjk))) << form.file;
}

TEST_P(StandInFolderReplaceTable, OpenDocumentsKeepEveryCharacterWhole) {
    const StandInCase& c = GetParam();
    auto& list = documents::FileObjects();
    for (const StandInPageForm& form : kStandInForms) {
        WriteFileBytes(root / form.file, form.bytes(StandInPage(form.holdsCjk)));
        ASSERT_TRUE(list.OpenDocument((root / form.file).string(), true)) << form.file;
    }
    TExtSearcher s = Job(c, "AllDocuments");
    s.Execute(false);
    for (const StandInPageForm& form : kStandInForms) {
        const int index = list.IndexOfFile((root / form.file).string());
        ASSERT_GE(index, 0) << form.file;
        ASSERT_TRUE(list.SaveDocument(index)) << form.file;
        EXPECT_EQ(ReadFileBytes(root / form.file), form.bytes(c.Expected(form.holdsCjk))) << form.file;
    }
    while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
    list.SelectDocument(-1);
}

INSTANTIATE_TEST_SUITE_P(Cases, StandInFolderReplaceTable, ::testing::ValuesIn(StandInCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// One '&' before Cyrillic letters is one replacement, as the summary says.
TEST_F(StandInFolderReplace, OneAmpersandIsOneReplacement) {
    WriteFileBytes(root / "a.htm", StandInUtf8("<p>\xD0\x9F\xD1\x80\xD0\xB8 & \xD0\xB2\xD0\xB5</p>\r\n"));
    TExtSearcher s = Job(StandInCases()[0], "Folder");
    s.Execute(false);
    EXPECT_EQ(s.InfoMessage, documents::Txt("Zamieniono 1 wystąpienie szukanego tekstu (w 1 dokumencie)."));
    EXPECT_EQ(ReadFileBytes(root / "a.htm"), StandInUtf8("<p>\xD0\x9F\xD1\x80\xD0\xB8 &amp; \xD0\xB2\xD0\xB5</p>\r\n"));
}

// A find lists the hits a replace would change: none inside a character.
TEST_F(StandInFolderReplace, FindListsNoHitInsideACharacter) {
    WriteFileBytes(root / "a.htm", StandInUtf8("<p>\xE4\xBC\x9A 2025; \xD0\x9F</p>\r\n"));
    for (const auto& [search, columns] : std::vector<std::pair<std::string, std::vector<int>>>{
             {"2025", {13}}, {";", {17}}, {"&", {}}, {"#", {}}, {platform::Utf8ToAnsi("\xE4\xBC\x9A"), {4}}}) {
        TExtSearcher s = Job({"", search, "", "Normal", nullptr}, "Folder");
        s.Properties.Operation = opFind;
        s.Execute(false);
        std::vector<int> got;
        for (const auto& r : s.Results) got.push_back(r.Column);
        EXPECT_EQ(got, columns) << search;
    }
}

} // namespace
