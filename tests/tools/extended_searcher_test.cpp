// The extended search: the match table of one text (plain, whole words, wildcards, regular
// expressions, substitution, empty matches), runs over a folder of files in several
// encodings and line-break styles, the summary, and the reports.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <tuple>
#include <filesystem>
#include <string>
#include <vector>

#include "common/code_page_bytes.h"
#include "common/isolated_env.h"
#include "documents/message_hooks.h"
#include "foundation/encoding_detection.h"
#include "foundation/encodings.h"
#include "foundation/file_io.h"
#include "foundation/global_options.h"
#include "foundation/str_search.h"
#include "platform/ansi_text.h"
#include "tools/extended_search_matcher.h"
#include "tools/extended_searcher.h"
#include "htm_pages_job.h"

namespace {

using namespace tools;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;
namespace fs = std::filesystem;

TExtSearcher MakeJob(TSearchOperation op, const std::string& search, const std::string& mode, bool matchCase = false,
                     bool wholeWords = false, const std::string& replace = "") {
    TExtSearcher s;
    s.Properties.Operation = op;
    s.Properties.Add("Source", "CurrentDocument");
    s.Properties.Add("Search", EncodeStoredBreaks(search));
    if (op == opReplace) s.Properties.Add("Replace", EncodeStoredBreaks(replace));
    s.Properties.Add("SearchMode", mode);
    s.Properties.Add("SearchMatchCase", matchCase ? "Yes" : "No");
    s.Properties.Add("WholeWordsOnly", wholeWords ? "Yes" : "No");
    return s;
}

struct FindCase {
    const char* name;
    std::string text;
    std::string search;
    std::string mode;
    bool matchCase;
    bool wholeWords;
    // Each hit as "line:column:text".
    std::vector<std::string> hits;
};

// A plain find of `search` in the .htm pages of `root` (not its subfolders).
void AskFindInFolder(TExtSearcher& run, const fs::path& root, std::string_view search, bool matchCase, bool wholeWords,
                     bool ignoreDeclarations = false) {
    run.Properties.Operation = opFind;
    run.Properties.Add("Source", "Folder");
    run.Properties.Add("Folder", root.string());
    run.Properties.Add("FolderFilter", "*.htm");
    run.Properties.Add("FolderSubs", "No");
    run.Properties.Add("IgnoreCharsetDeclarations", ignoreDeclarations ? "Yes" : "No");
    run.Properties.Add("Search", search);
    run.Properties.Add("SearchMode", "Normal");
    run.Properties.Add("SearchMatchCase", matchCase ? "Yes" : "No");
    run.Properties.Add("WholeWordsOnly", wholeWords ? "Yes" : "No");
}

// A plain find of `search` in one page.
void AskFindInPage(TExtSearcher& run, const fs::path& page, std::string_view search, bool matchCase) {
    run.Properties.Operation = opFind;
    run.Properties.Add("Source", "Files");
    run.Properties.Add("Files", page.string());
    run.Properties.Add("IgnoreCharsetDeclarations", "No");
    run.Properties.Add("Search", search);
    run.Properties.Add("SearchMode", "Normal");
    run.Properties.Add("SearchMatchCase", matchCase ? "Yes" : "No");
    run.Properties.Add("WholeWordsOnly", "No");
}

// A replace without letter case of `search` (UTF-8, given as the dialog gives it) in the .htm
// pages of `root`.
void AskCaseBlindReplaceInFolder(TExtSearcher& run, const fs::path& root, const char* search, const char* replace,
                                 const char* mode) {
    AskHtmPagesOf(run, opReplace, "Folder", root);
    run.Properties.Add("Search", platform::Utf8ToAnsi(search));
    run.Properties.Add("Replace", replace);
    run.Properties.Add("SearchMode", mode);
    run.Properties.Add("SearchMatchCase", "No");
    run.Properties.Add("WholeWordsOnly", "No");
}

std::vector<std::string> Hits(const TExtSearcher& s) {
    std::vector<std::string> out;
    for (const auto& r : s.Results) out.push_back(std::to_string(r.Line) + ":" + std::to_string(r.Column) + ":" + r.Text.str());
    return out;
}

class FindTable : public ::testing::TestWithParam<FindCase> {
protected:
    void SetUp() override {
        foundation::InstallCodePageCaseAlphabet();
    }
    void TearDown() override { foundation::ResetCaseAlphabet(); }
};

TEST_P(FindTable, Hits) {
    const FindCase& c = GetParam();
    TExtSearcher s = MakeJob(opFind, c.search, c.mode, c.matchCase, c.wholeWords);
    const int n = s.FindInText("/x.htm", -1, c.text);
    EXPECT_EQ(Hits(s), c.hits);
    EXPECT_EQ(n, static_cast<int>(c.hits.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Matching, FindTable,
    ::testing::Values(
        FindCase{"OverlappingPlain", "aaaa", "aa", "Normal", false, false, {"1:1:aa", "1:2:aa", "1:3:aa"}},
        FindCase{"CaseIgnoredNational", "\xAF\xF3\xB3w \xBF\xF3\xB3w", "\xBF\xD3\xA3W", "Normal", false, false,
                 {"1:1:\xAF\xF3\xB3w", "1:6:\xBF\xF3\xB3w"}},
        FindCase{"CaseCounts", "Cat cat", "cat", "Normal", true, false, {"1:5:cat"}},
        FindCase{"WholeWords", "cat tomcat cat.", "cat", "Normal", false, true, {"1:1:cat", "1:12:cat"}},
        FindCase{"QuestionMarkIsLiteralInPlain", "a?b axb", "a?b", "Normal", false, false, {"1:1:a?b"}},
        FindCase{"QuestionMarkInWildcards", "a?b axb", "a?b", "Wildcards", false, false, {"1:1:a?b", "1:5:axb"}},
        FindCase{"WildcardShortest", "<b>one</b> and <b>two</b>", "<b>*</b>", "Wildcards", false, false,
                 {"1:1:<b>one</b>", "1:16:<b>two</b>"}},
        FindCase{"RegexBlanksIgnored", "ab a b", "a b", "Regexp", false, false, {"1:1:ab"}},
        FindCase{"RegexEscapedBlank", "ab a b", "a\\ b", "Regexp", false, false, {"1:4:a b"}},
        FindCase{"RegexHashStartsComment", "#fff fff", "fff # colour", "Regexp", false, false, {"1:2:fff", "1:6:fff"}},
        FindCase{"RegexDotMatchesBreak", "a\r\nb", "a.+b", "Regexp", false, false, {"1:1:a b"}},
        FindCase{"RegexLineStarts", "x1\ny2\r\nz3", "^\\w", "Regexp", false, false, {"1:1:x", "2:1:y", "3:1:z"}},
        FindCase{"RegexEmptyMatches", "ab", "x*", "Regexp", false, false, {"1:1:", "1:2:", "1:3:"}},
        FindCase{"WholeWordsPlayNoPartInRegex", "tomcat", "cat", "Regexp", false, true, {"1:4:cat"}},
        FindCase{"SearchTextWithBreakMatchesLf", "one\ntwo", "one\r\ntwo", "Normal", false, false, {"1:1:one two"}},
        FindCase{"PlainAfterEveryKindOfBreak", "ex\rb ex\nex\r\nd\n\rx ex", "ex", "Normal", true, false,
                 {"1:1:ex", "2:3:ex", "3:1:ex", "6:3:ex"}},
        FindCase{"WholeWordsAtLoneBreaks", "cat\ncat\rcat", "cat", "Normal", false, true, {"1:1:cat", "2:1:cat", "3:1:cat"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReplaceCase {
    const char* name;
    std::string text;
    std::string search;
    std::string replace;
    std::string mode;
    std::string expected;
    int count;
    std::vector<std::string> hits;
};

class ReplaceTable : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTable, Result) {
    const ReplaceCase& c = GetParam();
    TExtSearcher s = MakeJob(opReplace, c.search, c.mode, false, false, c.replace);
    AnsiString text = c.text;
    EXPECT_EQ(s.ReplaceInText("/x.htm", -1, text), c.count);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(Hits(s), c.hits);
}

INSTANTIATE_TEST_SUITE_P(
    Replacing, ReplaceTable,
    ::testing::Values(
        ReplaceCase{"NonOverlapping", "aaaa", "aa", "b", "Normal", "bb", 2, {"1:1:b", "1:2:b"}},
        ReplaceCase{"ResumesAfterInsertedText", "aaa", "a", "aa", "Normal", "aaaaaa", 3, {"1:1:aa", "1:3:aa", "1:5:aa"}},
        ReplaceCase{"EmptyReplacementCountsWithoutHits", "xax", "a", "", "Normal", "xx", 1, {}},
        ReplaceCase{"GroupSubstitution", "id=12 id=345", "id=(\\d+)", "[$1]", "Regexp", "[12] [345]", 2,
                    {"1:1:[12]", "1:6:[345]"}},
        ReplaceCase{"WholeMatchAndBraces", "ab", "(a)(b)", "$&-${2}$0\\$", "Regexp", "ab-bab$", 1, {"1:1:ab-bab$"}},
        ReplaceCase{"EmptyMatchesReplaceNothing", "ab", "x*", "Q", "Regexp", "ab", 0, {}},
        ReplaceCase{"LineBreaksComeBackAsCrLf", "a\nb\n", "b", "c", "Normal", "a\r\nc\r\n", 1, {"2:1:c"}},
        // A text of CR LF breaks alone is searched as it stands; one lone break anywhere is not.
        ReplaceCase{"CrLfBreaksOnly", "b\r\nb", "b", "c", "Normal", "c\r\nc", 2, {"1:1:c", "2:1:c"}},
        ReplaceCase{"LoneCrBesideCrLf", "a\r\nb\rb", "b", "c", "Normal", "a\r\nc\r\nc", 2, {"2:1:c", "3:1:c"}},
        ReplaceCase{"LfAfterCrLf", "b\r\n\nb", "b", "c", "Normal", "c\r\n\r\nc", 2, {"1:1:c", "3:1:c"}},
        ReplaceCase{"CrAtTheEnd", "b\r", "b", "c", "Normal", "c\r\n", 1, {"1:1:c"}},
        ReplaceCase{"LfAtTheStart", "\nb", "b", "c", "Normal", "\r\nc", 1, {"2:1:c"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceInText, DoNotShowResultsRecordsNothing) {
    TExtSearcher s = MakeJob(opReplace, "a", "Normal", false, false, "b");
    s.Properties.DoNotShowResults = true;
    AnsiString text = "aa";
    EXPECT_EQ(s.ReplaceInText("/x", -1, text), 2);
    EXPECT_TRUE(s.Results.empty());
}

TEST(ReplaceInText, VariablesOfTheFile) {
    TExtSearcher s = MakeJob(opReplace, "X", "Normal", false, false, "%VOR_FILENAME%|%vor_filepath%|%vor_filerelpath%");
    AnsiString text = "X";
    s.ReplaceInText("/site/sub/page.htm", -1, text);
    EXPECT_EQ(text, "page.htm|/site/sub/|");
}

// ---- runs over a folder

const std::string kCp1250Head = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">\r\n";
const std::string kUtf8Head = "<meta charset=\"utf-8\">\r\n";

class FolderRun : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::InstallCodePageCaseAlphabet();
        documents::SetQuestionHook([](const AnsiString&, const AnsiString&, int) { return documents::mrNo; });
        documents::SetMessageHook([](documents::TMessageKind, const AnsiString&, const AnsiString&) {});
        root = env.Root() / "site";
        // The word "żółw" in Windows-1250, in UTF-8, and in a UTF-8 file with LF only.
        cp1250 = kCp1250Head + "<p>Ma\xB3y \xBF\xF3\xB3w</p>\r\n<p>\xBF\xF3\xB3w</p>\r\n";
        utf8 = kUtf8Head + "<p>Ma\xC5\x82y \xC5\xBC\xC3\xB3\xC5\x82w</p>\r\n";
        lfOnly = kUtf8Head.substr(0, kUtf8Head.size() - 2) + "\nline\n\xC5\xBC\xC3\xB3\xC5\x82w end\n";
        none = "<p>nothing here</p>\n";
        WriteFileBytes(root / "a.htm", cp1250);
        WriteFileBytes(root / "b.htm", utf8);
        WriteFileBytes(root / "sub/c.htm", lfOnly);
        WriteFileBytes(root / "d.htm", none);
        WriteFileBytes(root / "bak.e.htm", utf8);
        WriteFileBytes(root / "f.txt", utf8);
    }
    void TearDown() override {
        documents::SetQuestionHook(nullptr);
        documents::SetMessageHook(nullptr);
        foundation::ResetCaseAlphabet();
    }
    TExtSearcher Job(TSearchOperation op, const std::string& replace = "", bool backup = false) {
        TExtSearcher s;
        s.Properties.Operation = op;
        s.Properties.Add("Source", "Folder");
        s.Properties.Add("Folder", root.string());
        s.Properties.Add("FolderFilter", "*.htm;*.html");
        s.Properties.Add("FolderSubs", "Yes");
        s.Properties.Add("MakeBackup", backup ? "Yes" : "No");
        s.Properties.Add("IgnoreCharsetDeclarations", "No");
        s.Properties.Add("IgnoreGivenFiles", "No");
        s.Properties.Add("Search", "\xBF\xF3\xB3w");  // the program's text: Windows-1250
        if (op == opReplace) s.Properties.Add("Replace", replace);
        s.Properties.Add("SearchMode", "Normal");
        s.Properties.Add("SearchMatchCase", "No");
        s.Properties.Add("WholeWordsOnly", "No");
        return s;
    }
    fs::path root;
    std::string cp1250, utf8, lfOnly, none;
};

TEST_F(FolderRun, FindGivesLinesAndColumnsInEveryEncoding) {
    TExtSearcher s = Job(opFind);
    s.Execute(false);
    std::vector<std::string> got;
    for (const auto& r : s.Results)
        got.push_back(fs::path(r.FileName.str()).filename().string() + ":" + std::to_string(r.Line) + ":" +
                      std::to_string(r.Column));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"a.htm:2:9", "a.htm:3:4", "b.htm:2:9", "c.htm:3:1"}));
    EXPECT_EQ(s.InfoMessage, documents::Txt("Znaleziono 4 wystąpienia szukanego tekstu (w 3 dokumentach)."));
    EXPECT_FALSE(s.Stopped);
}

// Stop pressed while the list of files is still being made ends the run as a stop, with
// the summary of what was done (nothing searched, nothing found), from a folder or a project.
TEST_F(FolderRun, StopWhileTheFileListIsMadeIsAStopWithItsSummary) {
    for (const bool project : {false, true}) {
        SCOPED_TRACE(project ? "project" : "folder");
        TExtSearcher s = Job(opFind);
        if (project) {
            for (AnsiString& line : s.Properties.Lines)
                if (line.rfind("Source=", 0) == 0) line = "Source=Project";
            s.Properties.Add("ProjectName", "site");
            s.Hooks.ListProjectFiles = [](const AnsiString&, const AnsiString&, const std::function<bool()>& stop,
                                          std::vector<AnsiString>&) { return !stop(); };
        }
        s.Hooks.StopRequested = [] { return true; };
        int shown = 0;
        s.OnResultsChanged = [&](bool cleared, bool) { shown += cleared ? 0 : 1; };
        s.Execute(false);
        EXPECT_TRUE(s.Stopped);
        EXPECT_EQ(s.InfoMessage, documents::Txt("Szukany tekst nie został znaleziony."));
        EXPECT_TRUE(s.Results.empty());
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(FolderRun, ReplaceChangesOnlyMatchingFilesAndKeepsTheirBytes) {
    const auto stampD = fs::last_write_time(root / "d.htm");
    TExtSearcher s = Job(opReplace, "\xA3\xF3\xBF" "ko", true);  // "Łóżko"
    s.Execute(false);
    EXPECT_EQ(ReadFileBytes(root / "a.htm"), kCp1250Head + "<p>Ma\xB3y \xA3\xF3\xBFko</p>\r\n<p>\xA3\xF3\xBFko</p>\r\n");
    EXPECT_EQ(ReadFileBytes(root / "b.htm"), kUtf8Head + "<p>Ma\xC5\x82y \xC5\x81\xC3\xB3\xC5\xBCko</p>\r\n");
    // LF only stays LF only.
    EXPECT_EQ(ReadFileBytes(root / "sub/c.htm"),
              kUtf8Head.substr(0, kUtf8Head.size() - 2) + "\nline\n\xC5\x81\xC3\xB3\xC5\xBCko end\n");
    EXPECT_EQ(ReadFileBytes(root / "d.htm"), none);
    EXPECT_EQ(fs::last_write_time(root / "d.htm"), stampD);
    // Backups were not searched, nor files outside the masks.
    EXPECT_EQ(ReadFileBytes(root / "bak.e.htm"), utf8);
    EXPECT_EQ(ReadFileBytes(root / "f.txt"), utf8);
    // The asked backup holds the old bytes; a file the replace left alone needs none.
    EXPECT_EQ(ReadFileBytes(root / "bak.a.htm"), cp1250);
    EXPECT_EQ(ReadFileBytes(root / "sub/bak.c.htm"), lfOnly);
    EXPECT_FALSE(fs::exists(root / "bak.d.htm"));
    EXPECT_EQ(s.InfoMessage, documents::Txt("Zamieniono 4 wystąpienia szukanego tekstu (w 3 dokumentach)."));
}

// File names count letter case: "A.htm" beside "a.htm" is a file of its own, searched
// and changed like any other.
TEST_F(FolderRun, NamesDifferingOnlyInCaseAreBothSearchedAndReplaced) {
    WriteFileBytes(root / "A.htm", utf8);
    TExtSearcher find = Job(opFind);
    find.Execute(false);
    std::vector<std::string> names;
    for (const auto& r : find.Results) names.push_back(fs::path(r.FileName.str()).filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.htm", "a.htm", "a.htm", "b.htm", "c.htm"}));
    TExtSearcher replace = Job(opReplace, "x");
    replace.Execute(false);
    EXPECT_EQ(ReadFileBytes(root / "A.htm"), kUtf8Head + "<p>Ma\xC5\x82y x</p>\r\n");
    EXPECT_EQ(ReadFileBytes(root / "a.htm"), kCp1250Head + "<p>Ma\xB3y x</p>\r\n<p>x</p>\r\n");
}

// The rows of one file hold its name, shown name and title once between them; each file
// keeps its own, titles read later go to the rows of their own file, and a report loaded
// back shares them again.
TEST_F(FolderRun, RowsOfOneFileShareItsTextsAndEachFileKeepsItsOwn) {
    WriteFileBytes(root / "t1.htm", kUtf8Head + "<title>One</title>\r\n\xC5\xBC\xC3\xB3\xC5\x82w \xC5\xBC\xC3\xB3\xC5\x82w\r\n");
    WriteFileBytes(root / "t2.htm", kUtf8Head + "<title>Two</title>\r\n\xC5\xBC\xC3\xB3\xC5\x82w\r\n");
    TExtSearcher s = Job(opFind);
    s.Execute(false);
    auto rowsOf = [&](const TExtSearcher& run, const char* name) {
        std::vector<const TExtSearcherResultItem*> rows;
        for (const auto& r : run.Results)
            if (fs::path(r.FileName.str()).filename() == name) rows.push_back(&r);
        return rows;
    };
    const auto a = rowsOf(s, "a.htm"), t1 = rowsOf(s, "t1.htm"), t2 = rowsOf(s, "t2.htm");
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(t1.size(), 2u);
    ASSERT_EQ(t2.size(), 1u);
    for (const auto* pair : {&a, &t1}) {
        const auto& rows = *pair;
        EXPECT_TRUE(rows[0]->FileName.SharesWith(rows[1]->FileName));
        EXPECT_TRUE(rows[0]->DisplayName.SharesWith(rows[1]->DisplayName));
        EXPECT_TRUE(rows[0]->Title.SharesWith(rows[1]->Title));
        EXPECT_TRUE(rows[0]->Text.SharesWith(rows[1]->Text));
    }
    EXPECT_EQ(t1[0]->FileName, (root / "t1.htm").string());
    EXPECT_EQ(t1[0]->DisplayName, (root / "t1.htm").string());
    EXPECT_EQ(t2[0]->FileName, (root / "t2.htm").string());
    EXPECT_EQ(t2[0]->DisplayName, (root / "t2.htm").string());
    EXPECT_EQ(a[0]->Title, documents::Txt("(włącz pokazywanie tytułów przyciskiem obok)"));
    EXPECT_EQ(t1[0]->Text, "\xBF\xF3\xB3w");
    EXPECT_EQ(t1[1]->Column, 6);

    const std::string filter = foundation::HTML_Files_Filter;
    foundation::HTML_Files_Filter = "*.htm;*.html";
    s.ReadTitles();
    foundation::HTML_Files_Filter = filter;
    EXPECT_EQ(t1[0]->Title, "One");
    EXPECT_EQ(t1[1]->Title, "One");
    EXPECT_EQ(t2[0]->Title, "Two");
    EXPECT_EQ(a[1]->Title, documents::Txt("(nieokreślony)"));
    EXPECT_TRUE(t1[0]->Title.SharesWith(t1[1]->Title));

    const std::string report = (env.Root() / "run.exr").string();
    s.SaveReport(report);
    TExtSearcher loaded;
    loaded.LoadReport(report);
    ASSERT_EQ(loaded.Results.size(), s.Results.size());
    for (size_t i = 0; i < s.Results.size(); ++i) {
        const auto& x = s.Results[i];
        const auto& y = loaded.Results[i];
        EXPECT_EQ(std::tie(x.FileName.str(), x.DisplayName.str(), x.Title.str(), x.Text.str(), x.Line, x.Column),
                  std::tie(y.FileName.str(), y.DisplayName.str(), y.Title.str(), y.Text.str(), y.Line, y.Column));
    }
    const auto loadedT1 = rowsOf(loaded, "t1.htm");
    ASSERT_EQ(loadedT1.size(), 2u);
    EXPECT_TRUE(loadedT1[0]->FileName.SharesWith(loadedT1[1]->FileName));
    EXPECT_TRUE(loadedT1[0]->Title.SharesWith(loadedT1[1]->Title));
}

// Finds keep their file buffer for the next run: a replace after a find, and a find after
// that, each see the files as they are; a run whose hits come late in its list (the list
// grows then by what the run promises) keeps every row in order.
TEST_F(FolderRun, RunsAfterAFindSeeTheFilesAsTheyAreAndLateHitsKeepTheirOrder) {
    TExtSearcher first = Job(opFind);
    first.Execute(false);
    ASSERT_EQ(first.Results.size(), 4u);
    TExtSearcher replace = Job(opReplace, "kot");
    replace.Execute(false);
    EXPECT_EQ(ReadFileBytes(root / "b.htm"), kUtf8Head + "<p>Ma\xC5\x82y kot</p>\r\n");
    TExtSearcher again = Job(opFind);
    again.Execute(false);
    EXPECT_TRUE(again.Results.empty());

    // Forty files: the first thirty without the text, the last ten with a hundred lines of it.
    std::string many = kUtf8Head;
    for (int line = 0; line < 100; ++line) many += "<p>" + std::string(static_cast<size_t>(line % 7), ' ') + "\xC5\xBC\xC3\xB3\xC5\x82w</p>\r\n";
    for (int i = 0; i < 40; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "late/p%02d.htm", i);
        WriteFileBytes(root / name, i < 30 ? none : many);
    }
    TExtSearcher late = Job(opFind);
    late.Execute(false);
    ASSERT_EQ(late.Results.size(), 1000u);
    std::set<std::string> files;
    for (size_t k = 0; k < late.Results.size(); ++k) {
        const auto& r = late.Results[k];
        // A file's hundred rows follow one another, in the order of its lines.
        const std::string name = fs::path(r.FileName.str()).filename().string();
        if (k % 100 == 0) files.insert(name);
        ASSERT_EQ(r.FileName, late.Results[k - k % 100].FileName) << k;
        ASSERT_EQ(r.Line, static_cast<int>(k % 100) + 2) << k;
        ASSERT_EQ(r.Column, static_cast<int>(k % 100 % 7) + 4) << k;
        ASSERT_EQ(r.Text, "\xBF\xF3\xB3w") << k;
    }
    EXPECT_EQ(files, (std::set<std::string>{"p30.htm", "p31.htm", "p32.htm", "p33.htm", "p34.htm", "p35.htm", "p36.htm",
                                            "p37.htm", "p38.htm", "p39.htm"}));
}

TEST_F(FolderRun, ReplaceWithLineBreaksUsesTheFilesOwnBreaks) {
    TExtSearcher s = Job(opReplace, "x\xF0y");
    s.Execute(false);
    EXPECT_EQ(ReadFileBytes(root / "sub/c.htm"), kUtf8Head.substr(0, kUtf8Head.size() - 2) + "\nline\nx\ny end\n");
    EXPECT_EQ(ReadFileBytes(root / "b.htm"), kUtf8Head + "<p>Ma\xC5\x82y x\r\ny</p>\r\n");
}

// One conversion by iconv; nullopt when the text has no form in `to`.
std::optional<std::string> Iconv(const std::string& to, const std::string& from, std::string in) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    char buffer[16];
    char* inAt = in.data();
    char* outAt = buffer;
    size_t inLeft = in.size(), outLeft = sizeof buffer;
    const bool ok = iconv(cd, &inAt, &inLeft, &outAt, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!ok) return std::nullopt;
    return std::string(buffer, static_cast<size_t>(outAt - buffer));
}

// The expected bytes of text in an ISO page, told by iconv rather than by the program's own
// tables: a character the page cannot hold is a decimal reference, except one whose own
// number is a byte the page leaves undefined (such a byte reads as that character).
std::string IsoBytes(const std::u32string& text, int part) {
    const std::string name = "ISO-8859-" + std::to_string(part);
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        const std::string unit{static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                               static_cast<char>((c >> 16) & 0xFF), '\0'};
        // A character the page cannot hold is its reference, never a byte the page leaves undefined.
        if (const auto bytes = Iconv(name, "UTF-32LE", unit)) out += *bytes;
        else out += "&#" + std::to_string(c) + ";";
    }
    return out;
}

std::string Utf16Bytes(std::string_view ascii, bool bigEndian) {
    std::string out;
    for (char c : ascii) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
}

// A replacement with Polish letters written into pages that hold only ASCII so far: each page
// gets it in its own encoding (never the program's Windows-1250 bytes in a UTF-8 page).
TEST_F(FolderRun, NonAsciiReplacementIsEncodedIntoEachAsciiPagesOwnEncoding) {
    const std::string word = "\xBF\xF3\xB3w \x9Cwiat";                           // "żółw świat", Windows-1250
    const std::string utf8Word = "\xC5\xBC\xC3\xB3\xC5\x82w \xC5\x9Bwiat";        // the same in UTF-8
    const std::u32string wide = U"\u017C\u00F3\u0142w \u015Bwiat";
    const std::string body = "<p>hello world</p>\r\n";
    const std::string xmlUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    const std::string bom = "\xEF\xBB\xBF";
    const std::string utf16Page = "<meta charset=\"utf-16\">\r\n<p>hello world</p>\r\n";
    auto isoHead = [](int part) { return "<meta charset=\"iso-8859-" + std::to_string(part) + "\">\r\n"; };
    struct Case {
        std::string name;
        std::string before;
        std::string after;
        foundation::TEncodingCode defaultOpen = foundation::kEncUtf8;
    };
    std::vector<Case> cases = {
        {"utf8-meta.htm", kUtf8Head + body, kUtf8Head + "<p>hello " + utf8Word + "</p>\r\n"},
        {"utf8-xml.htm", xmlUtf8 + body, xmlUtf8 + "<p>hello " + utf8Word + "</p>\r\n"},
        {"utf8-bom-meta.htm", bom + kUtf8Head + body, bom + kUtf8Head + "<p>hello " + utf8Word + "</p>\r\n"},
        {"utf8-bom-xml.htm", bom + xmlUtf8 + body, bom + xmlUtf8 + "<p>hello " + utf8Word + "</p>\r\n"},
        {"utf8-bom-only.htm", bom + body, bom + "<p>hello " + utf8Word + "</p>\r\n"},
        {"cp1250-meta.htm", kCp1250Head + body, kCp1250Head + "<p>hello " + word + "</p>\r\n"},
        {"plain-ansi.htm", body, "<p>hello " + word + "</p>\r\n", foundation::kEncAnsi},
        {"plain-utf8.htm", body, "<p>hello " + utf8Word + "</p>\r\n", foundation::kEncUtf8},
    };
    std::string le = "\xFF\xFE", be = "\xFE\xFF";
    std::string leAfter = le, beAfter = be;
    le += Utf16Bytes(utf16Page, false);
    be += Utf16Bytes(utf16Page, true);
    const std::string replacedPage = "<meta charset=\"utf-16\">\r\n<p>hello ";
    leAfter += Utf16Bytes(replacedPage, false);
    beAfter += Utf16Bytes(replacedPage, true);
    for (char32_t c : wide) {
        leAfter += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        beAfter += std::string{static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    }
    leAfter += Utf16Bytes("</p>\r\n", false);
    beAfter += Utf16Bytes("</p>\r\n", true);
    cases.push_back({"utf16le.htm", le, leAfter});
    cases.push_back({"utf16be.htm", be, beAfter});
    for (int part = 1; part <= 9; ++part) {
        const std::string head = isoHead(part);
        cases.push_back({"iso" + std::to_string(part) + ".htm", head + body,
                         head + "<p>hello " + IsoBytes(wide, part) + "</p>\r\n"});
    }
    // The XML declaration names the page's charset as well.
    const std::string xmlIso = "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\r\n";
    cases.push_back({"iso2-xml.xml", xmlIso + body, xmlIso + "<p>hello \xBF\xF3\xB3w \xB6wiat</p>\r\n"});
    const foundation::TEncodingCode savedOpen = foundation::DefaultEncodingOpen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        WriteFileBytes(root / c.name, c.before);
        foundation::DefaultEncodingOpen = c.defaultOpen;
        TExtSearcher s;
        s.Properties.Operation = opReplace;
        for (const auto& [key, value] : {std::pair<const char*, std::string>{"Source", "Folder"},
                                         {"Folder", root.string()},
                                         {"FolderFilter", "*.htm;*.xml"},
                                         {"FolderSubs", "No"},
                                         {"MakeBackup", "No"},
                                         {"IgnoreCharsetDeclarations", "No"},
                                         {"IgnoreGivenFiles", "No"},
                                         {"Search", "world"},
                                         {"Replace", word},
                                         {"SearchMode", "Normal"},
                                         {"SearchMatchCase", "No"},
                                         {"WholeWordsOnly", "No"}})
            s.Properties.Add(key, value);
        s.Execute(false);
        EXPECT_EQ(s.InfoMessage, documents::Txt("Zamieniono 1 wystąpienie szukanego tekstu (w 1 dokumencie)."));
        EXPECT_EQ(ReadFileBytes(root / c.name), c.after);
    }
    foundation::DefaultEncodingOpen = savedOpen;
}

TEST_F(FolderRun, IgnoredFolderIsSkipped) {
    TExtSearcher s = Job(opFind);
    s.Properties.Lines.erase(std::remove(s.Properties.Lines.begin(), s.Properties.Lines.end(), "IgnoreGivenFiles=No"),
                             s.Properties.Lines.end());
    s.Properties.Add("IgnoreGivenFiles", "Yes");
    s.Hooks.DialogIgnoredFiles = [this] { return (root / "SUB").string() + "|" + (root / "a.htm").string(); };
    fs::create_directories(root / "SUB");
    s.Execute(true);
    ASSERT_EQ(s.Results.size(), 1u);
    EXPECT_EQ(fs::path(s.Results[0].FileName.str()).filename(), "b.htm");
}

// Wildcards and whole words of the extended search know the letters of the program's code
// page in either case, under the Polish page and the Western one.
TEST(CaseBlindFind, WildcardsAndWholeWordsTakeThePagesLetters) {
    struct Case {
        int page;
        const char* text;
        const char* search;
        const char* mode;
        bool wholeWords;
        int hits;
    };
    const Case cases[] = {
        {1250, "ŻÓŁW żółw Żółw", "ż?łw", "Wildcards", false, 3},
        {1250, "abą ab AB ĄAB", "ab", "Normal", true, 2},
        {1252, "NIÑO niño Niño", "ñ*o", "Wildcards", false, 3},
        {1252, "abñ ab AB ÑAB", "ab", "Normal", true, 2},
        // Every letter of the page with its other case, not only the national ones.
        {1250, "café CAFÉ Café über ÜBER", "café", "Normal", false, 3},
        {1250, "café CAFÉ Café über ÜBER", "ÜBER", "Normal", true, 2},
        {1250, "Dvořák DVOŘÁK šč ŠČ ő Ő", "dvořák", "Wildcards", false, 2},
        {1250, "Dvořák DVOŘÁK šč ŠČ ő Ő", "š?", "Wildcards", false, 2},
        {1250, "Dvořák DVOŘÁK šč ŠČ ő Ő", "ő", "Normal", true, 2},
        {1252, "café CAFÉ Café über ÜBER", "CAFÉ", "Normal", false, 3},
        // A letter outside the page (a stand-in) is one character of the mask and of the text.
        {1252, "xży XŻY", "xży", "Wildcards", false, 2},
        {1252, "xży XŻY", "x?y", "Wildcards", false, 2},
        {1250, "niño NIÑO", "ni@o", "Wildcards", false, 2},
        {1250, "a中b a-b a&#20013;b", "a~b", "Wildcards", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + c.text);
        const vorlan::test::ScopedAnsiPage ansi(c.page);
        TExtSearcher s = MakeJob(opFind, platform::Utf8ToAnsi(c.search), c.mode, false, c.wholeWords);
        EXPECT_EQ(s.FindInText("/x.htm", -1, platform::Utf8ToAnsi(c.text)), c.hits) << ::testing::PrintToString(Hits(s));
    }
}

// Replacing without letter case over a folder, under the Polish code page and the Western
// one, each with the letter case the program installs for it: a word of the page's letters
// meets its other cases in a UTF-8 page and in a page of the code page itself.
TEST(CaseBlindFolderReplace, FoldsTheLettersOfTheProgramsCodePage) {
    struct Case {
        int page;
        const char* word;
    };
    const std::string animals = "zebra ZEBRA Zebra żółw ŻÓŁW Żółw niño NIÑO Niño café CAFÉ Café";
    for (const Case c : {Case{1250, "żółw"}, Case{1250, "niño"}, Case{1252, "niño"}, Case{1252, "żółw"}, Case{1252, "ZEBRA"},
                         Case{1250, "CAFÉ"}, Case{1252, "café"}}) {
        SCOPED_TRACE(std::to_string(c.page) + " " + c.word);
        vorlan::test::ScopedIsolation env;
        const vorlan::test::ScopedAnsiPage ansi(c.page);
        documents::SetMessageHook([](documents::TMessageKind, const AnsiString&, const AnsiString&) {});
        const fs::path root = env.Root() / "site";
        const std::string utf8Head = "<meta charset=\"utf-8\">\r\n";
        const std::string pageHead = "<meta charset=\"windows-" + std::to_string(c.page) + "\">\r\n";
        // The same paragraph in the code page's own bytes, where it holds the letters.
        const std::string paragraph = "<p>" + animals + "</p>\r\n";
        const std::string inPage = *vorlan::test::IconvConvert("CP" + std::to_string(c.page) + "//TRANSLIT", "UTF-8", paragraph);
        WriteFileBytes(root / "u.htm", utf8Head + paragraph);
        WriteFileBytes(root / "w.htm", pageHead + inPage);
        TExtSearcher s;
        AskCaseBlindReplaceInFolder(s, root, c.word, "X", "Normal");
        s.Execute(false);
        std::string expect = animals;
        const std::string word = c.word;
        const bool polishWord = word == "żółw";
        const bool zebra = word == "ZEBRA";
        const bool cafe = word == "café" || word == "CAFÉ";
        const std::string from = zebra ? "zebra ZEBRA Zebra"
                                 : cafe ? "café CAFÉ Café"
                                 : polishWord ? "żółw ŻÓŁW Żółw"
                                              : "niño NIÑO Niño";
        expect.replace(expect.find(from), from.size(), "X X X");
        EXPECT_EQ(ReadFileBytes(root / "u.htm"), utf8Head + "<p>" + expect + "</p>\r\n");
        // The page's own bytes: letters it cannot hold were written there as iconv wrote them.
        const bool inPageToo = zebra || cafe || (polishWord ? c.page == 1250 : c.page == 1252);
        if (inPageToo)
            EXPECT_EQ(ReadFileBytes(root / "w.htm"),
                      pageHead + *vorlan::test::IconvConvert("CP" + std::to_string(c.page) + "//TRANSLIT", "UTF-8", "<p>" + expect + "</p>\r\n"));
        EXPECT_EQ(s.InfoMessage, documents::Txt(inPageToo ? "Zamieniono 6 wystąpień szukanego tekstu (w 2 dokumentach)."
                                                          : "Zamieniono 3 wystąpienia szukanego tekstu (w 1 dokumencie)."));
        documents::SetMessageHook(nullptr);
    }
}

// Replacing with wildcards over a folder, a letter of the mask outside the code page (ż under
// windows-1252, ñ under windows-1250) finds its character in either case in a UTF-8 page.
TEST(CaseBlindFolderReplace, WildcardsFindLettersOutsideThePage) {
    struct Case {
        int page;
        const char* mask;
        const char* paragraph;
        const char* expect;
    };
    for (const Case c : {Case{1252, "xży", "xży XŻY xzy", "# # xzy"}, Case{1250, "ni?o", "niño NIÑO nio", "# # nio"},
                         Case{1252, "x@y", "xży XŻY x1y", "# # x1y"}}) {
        SCOPED_TRACE(std::to_string(c.page) + " " + c.mask);
        vorlan::test::ScopedIsolation env;
        const vorlan::test::ScopedAnsiPage ansi(c.page);
        documents::SetMessageHook([](documents::TMessageKind, const AnsiString&, const AnsiString&) {});
        const fs::path root = env.Root() / "site";
        const std::string head = "<meta charset=\"utf-8\">\r\n";
        WriteFileBytes(root / "u.htm", head + "<p>" + c.paragraph + "</p>\r\n");
        TExtSearcher s;
        AskCaseBlindReplaceInFolder(s, root, c.mask, "#", "Wildcards");
        s.Execute(false);
        EXPECT_EQ(ReadFileBytes(root / "u.htm"), head + "<p>" + c.expect + "</p>\r\n");
        documents::SetMessageHook(nullptr);
    }
}

// Spelling through the extended search: the live spelling's dictionary, markup left
// out, style sheets skipped, and the rows of a word taken back when it is accepted.
TEST(SpellingRun, FolderReportsSuspiciousWordsAndForgetsAnAcceptedOne) {
    vorlan::test::ScopedIsolation env;
    documents::SetMessageHook([](documents::TMessageKind, const AnsiString&, const AnsiString&) {});
    const fs::path root = env.Root() / "site";
    WriteFileBytes(root / "a.html", "<p class=\"xqzt\">Mam pienkny dom.</p>\r\n<p>ksionszka i pienkny kot</p>\r\n");
    WriteFileBytes(root / "b.html", "<p>Mam dom.</p>\r\n");
    WriteFileBytes(root / "s.css", "/* pienkny */ p { color: red }\r\n");
    TExtSearcher s;
    s.Properties.Operation = opSpell;
    s.Properties.Add("Source", "Folder");
    s.Properties.Add("Folder", root.string());
    s.Properties.Add("FolderFilter", "*.html;*.css");
    s.Properties.Add("FolderSubs", "No");
    s.Execute(false);
    std::vector<std::string> got;
    for (const auto& r : s.Results)
        got.push_back(fs::path(r.FileName.str()).filename().string() + ":" + std::to_string(r.Line) + ":" +
                      std::to_string(r.Column) + ":" + r.Text.str());
    EXPECT_EQ(got, (std::vector<std::string>{"a.html:1:21:pienkny", "a.html:2:4:ksionszka", "a.html:2:16:pienkny"}));
    EXPECT_EQ(s.InfoMessage, documents::Txt("Znaleziono 3 podejrzane słowa (w 1 dokumencie)."));
    s.RemoveWord("PIENKNY");
    ASSERT_EQ(s.Results.size(), 1u);
    EXPECT_EQ(s.Results[0].Text, "ksionszka");
    documents::SetMessageHook(nullptr);
}

TEST(SplicingReplacements, TextThatDeclaresAnotherCharsetIsEncodedAnew) {
    // The replacement changes the declaration: the file is written in the new charset.
    const std::string bytes = kCp1250Head + "\xBF\r\n";
    TExtSearcher s = MakeJob(opReplace, "windows-1250", "Normal", false, false, "utf-8");
    AnsiString text = bytes;
    std::vector<TExtSearcher::TEdit> edits;
    ASSERT_EQ(s.ReplaceInText("/x", -1, text, &edits), 1);
    const std::string out = SpliceReplacements(bytes, foundation::kEncAnsi, false, edits, foundation::kEncUtf8);
    EXPECT_NE(out.find("charset=utf-8"), std::string::npos);
    EXPECT_NE(out.find("\xC5\xBC\r\n"), std::string::npos);
}

// ---- reports

TEST(Reports, ExrRoundTrip) {
    vorlan::test::ScopedIsolation env;
    TExtSearcher s = MakeJob(opReplace, "a\r\nb", "Regexp", true, false, "c");
    s.Results.push_back({"/p/x~y.htm", "x~y.htm", -1, "T", "one ~ two", 3, 4, 9});
    s.Results.push_back({"[bez_nazwy]", "[bez_nazwy]", 2, "T2", "w", 1, 1, 1});
    s.Results.push_back({"/p/e.htm", "e.htm", -1, "T", "", 1, 1, 0});  // an empty match
    const std::string file = (env.Root() / "r.exr").string();
    s.SaveReport(file);
    const std::string bytes = ReadFileBytes(file);
    EXPECT_EQ(bytes.substr(0, 8), "##REPL\r\n");
    EXPECT_NE(bytes.find("#Search=a\xF0" "b\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("/p/x\xF7y.htm~x\xF7y.htm~T~one \xF7 two~-1~3~4~9\r\n"), std::string::npos);

    TExtSearcher loaded;
    bool cleared = false;
    loaded.OnResultsChanged = [&](bool c, bool) { cleared = c; };
    loaded.LoadReport(file);
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(loaded.ReportJobPending);
    EXPECT_EQ(loaded.Properties.Operation, opReplace);
    EXPECT_EQ(loaded.Properties.Lines, s.Properties.Lines);
    ASSERT_EQ(loaded.Results.size(), 2u);  // the empty text field is dropped
    EXPECT_EQ(loaded.Results[0].FileName, "/p/x~y.htm");
    EXPECT_EQ(loaded.Results[0].Text, "one ~ two");
    EXPECT_EQ(loaded.Results[0].Column, 4);
    EXPECT_EQ(loaded.Results[1].DocIndex, 2);
}

TEST(Reports, BadNumberEndsLoading) {
    vorlan::test::ScopedIsolation env;
    const auto file = env.Root() / "bad.exr";
    WriteFileBytes(file, "##FIND\r\n#Source=Files\r\na~b~c~d~-1~x~1~1\r\n");
    TExtSearcher s;
    EXPECT_THROW(s.LoadReport(file.string()), std::exception);
    EXPECT_EQ(s.Properties.Lines.size(), 1u);
}

TEST(Reports, HtmlEscapesNamesAndEncodesLinks) {
    TExtSearcher s = MakeJob(opFind, "<b>&", "Normal");
    s.Results.push_back({"/p/a b&<c>.htm", "a b&<c>.htm", -1, "", "<b>&", 1, 1, 4});
    s.Results.push_back({"[bez_nazwy]", "[bez_nazwy]", 0, "", "x", 1, 1, 1});
    const AnsiString html = s.HtmlReport();
    EXPECT_NE(html.find("<A HREF=\"file:///p/a%20b&amp;%3Cc%3E.htm\">a b&amp;&lt;c&gt;.htm</A>"), AnsiString::npos) << html;
    EXPECT_NE(html.find("<TD>&lt;b&gt;&amp;</TD>"), AnsiString::npos);
    EXPECT_NE(html.find("<TD><I>&lt;b&gt;&amp;</I></TD>"), AnsiString::npos);
    EXPECT_NE(html.find("<TD>[bez_nazwy]</TD>"), AnsiString::npos);
}

TEST(Reports, TextShowsBreaksOfTheSearch) {
    TExtSearcher s = MakeJob(opFind, "a\r\nb", "Normal");
    const AnsiString text = s.TextReport();
    EXPECT_NE(text.find(documents::Txt("Znajdź:") + std::string(17, ' ') + "a<BR>b\r\n"), AnsiString::npos);
}

TEST(Sorting, ByColumnAndDirection) {
    TExtSearcher s;
    s.Results = {{"/b", "b", -1, "", "x", 3, 1, 1}, {"/a", "A", -1, "", "y", 10, 1, 1}, {"/c", "c", -1, "", "z", 2, 1, 1}};
    s.SortResults(1, false);
    EXPECT_EQ(s.Results[0].DisplayName, "A");
    s.SortResults(4, true);
    EXPECT_EQ(s.Results[0].Line, 10);
    EXPECT_EQ(s.Results[2].Line, 2);
}

} // namespace

namespace {

TEST(SplicingReplacements, Utf16KeepsItsByteOrder) {
    // "a" and "b" in UTF-16 big endian with its mark; "a" becomes "xy".
    const std::string bytes = std::string("\xFE\xFF\x00" "a\x00" "b", 6);
    const std::vector<TExtSearcher::TEdit> edits = {{0, 1, "xy"}};
    EXPECT_EQ(SpliceReplacements(bytes, foundation::kEncUtf16BE, false, edits, foundation::kEncUtf16BE),
              std::string("\xFE\xFF\x00x\x00y\x00" "b", 8));
    const std::string little = std::string("\xFF\xFE" "a\x00" "b\x00", 6);
    EXPECT_EQ(SpliceReplacements(little, foundation::kEncUtf16LE, false, edits, foundation::kEncUtf16LE),
              std::string("\xFF\xFEx\x00y\x00" "b\x00", 8));
}

} // namespace

namespace {

// ---- a find over pages: the bytes searched where the encoding allows, the text where not

std::string ExtSearchUtf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string out;
    for (char16_t u : text) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

std::string ExtSearchRepeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

const std::string kExtSearchIso2Head = "<meta charset=\"iso-8859-2\">\r\n";

struct ExtSearchPageCase {
    const char* name;
    std::string page;
    std::string search;  // the program's text (Windows-1250)
    bool matchCase;
    bool wholeWords;
    bool ignoreDeclarations;
    std::vector<std::string> hits;  // "line:column:text"
};

void PrintTo(const ExtSearchPageCase& c, std::ostream* os) { *os << c.name; }

class PageFind : public vorlan::test::IsolatedTest, public ::testing::WithParamInterface<ExtSearchPageCase> {
protected:
    void SetUp() override {
        foundation::InstallCodePageCaseAlphabet();
    }
    void TearDown() override { foundation::ResetCaseAlphabet(); }
};

// The rows of a run over the folder are those of a find in the page's whole decoded text,
// and the expected ones: lines and columns of the text, not of the bytes.
TEST_P(PageFind, RowsOfTheFolderRunAreThoseOfTheDecodedText) {
    const ExtSearchPageCase& c = GetParam();
    const fs::path root = env.Root() / "site";
    const fs::path page = root / "page.htm";
    WriteFileBytes(page, c.page);
    TExtSearcher run;
    AskFindInFolder(run, root, c.search, c.matchCase, c.wholeWords, c.ignoreDeclarations);
    run.Execute(false);
    EXPECT_EQ(Hits(run), c.hits);
    for (const auto& r : run.Results) EXPECT_EQ(r.FileName, page.string());

    TExtSearcher whole = MakeJob(opFind, c.search, "Normal", c.matchCase, c.wholeWords);
    const AnsiString text =
        c.ignoreDeclarations ? AnsiString(c.page)
                             : foundation::DecodeFromEncoding(c.page, foundation::GetFileEncodingOfBytes(page.string(), c.page), false);
    whole.FindInText(page.string(), -1, text);
    EXPECT_EQ(Hits(whole), Hits(run));
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, PageFind,
    ::testing::Values(
        // "ż" and "ó" are two bytes each in UTF-8 and one character of the text.
        ExtSearchPageCase{"Utf8ColumnsCountCharacters", kUtf8Head + "<p>\xC5\xBC return \xC3\xB3return</p>\r\nreturned\n", "return",
                 true, false, false, {"2:6:return", "2:14:return", "3:1:return"}},
        // The byte before "return" is 0x85 (no letter), the character "ą" is one.
        ExtSearchPageCase{"Utf8WholeWordsSeeTheDecodedLetter", kUtf8Head + "<p>\xC4\x85return Return</p>\r\n", "return", false, true,
                 false, {"2:12:Return"}},
        ExtSearchPageCase{"Utf8MarkAndLoneBreaks", "\xEF\xBB\xBFreturn\r\xC4\x85\rx\nRETURN\r\n", "return", false, false, false,
                 {"1:1:return", "4:1:RETURN"}},
        // Thousands of breaks of each kind before the match, a lone CR among them.
        ExtSearchPageCase{"ManyBreaksOfEveryKind",
                          kUtf8Head + ExtSearchRepeated("\xC5\xBC\r", 1500) + ExtSearchRepeated("cd\n", 1500) +
                              ExtSearchRepeated("e\r\n", 1500) + "x\rreturn",
                          "return", true, false, false, {"4503:1:return"}},
        ExtSearchPageCase{"Utf8BadByteIsAReference", kUtf8Head + "\xFFreturn\r\n", "return", true, false, false, {"2:9:return"}},
        ExtSearchPageCase{"OverlappingAfterAWideCharacter", kUtf8Head + "\xC5\xBCrrrr\r\n", "rr", true, false, false,
                 {"2:2:rr", "2:3:rr", "2:4:rr"}},
        ExtSearchPageCase{"Windows1250CaseIgnored", kCp1250Head + "<p>\xBF\xF3\xB3w reTurn</p>\r\n", "RETURN", false, false, false,
                 {"2:9:reTurn"}},
        // ISO-8859-2 0xB1 is "ą" (a letter); as a Windows-1250 byte it is "±".
        ExtSearchPageCase{"Iso88592WholeWords", kExtSearchIso2Head + "<p>\xB1return return</p>\r\n", "return", true, true, false,
                 {"2:12:return"}},
        ExtSearchPageCase{"Utf16LittleEndianWithMark", "\xFF\xFE" + ExtSearchUtf16Bytes(u"\u017C\u00F3\u0142w return\r\nreturn", false),
                 "return", true, false, false, {"1:6:return", "2:1:return"}},
        ExtSearchPageCase{"Utf16LittleEndianWithoutMark", ExtSearchUtf16Bytes(u"<p>return</p>", false), "return", true, false, false,
                 {"1:4:return"}},
        ExtSearchPageCase{"Utf16BigEndianWithMark", "\xFE\xFF" + ExtSearchUtf16Bytes(u"x return", true), "return", true, false, false,
                 {"1:3:return"}},
        // Polish letters in the search text: "żółw" in the page's own bytes.
        ExtSearchPageCase{"PolishSearchInUtf8", kUtf8Head + "<p>Ma\xC5\x82y \xC5\xBC\xC3\xB3\xC5\x82w</p>\r\n", "\xBF\xF3\xB3w", false,
                 false, false, {"2:9:\xBF\xF3\xB3w"}},
        ExtSearchPageCase{"PolishSearchCaseIgnoredInWindows1250", kCp1250Head + "\xAF\xD3\xA3W i \xBF\xF3\xB3w\r\n", "\xBF\xF3\xB3w",
                 false, false, false, {"2:1:\xAF\xD3\xA3W", "2:8:\xBF\xF3\xB3w"}},
        ExtSearchPageCase{"PolishSearchInIso88592", kExtSearchIso2Head + "\xB1return \xA1RETURN\r\n", "\xB9return", false, false, false,
                 {"2:1:\xB9return", "2:9:\xA5RETURN"}},
        // A character outside the code page is a reference in the text, never in the bytes.
        ExtSearchPageCase{"ReferenceOfAForeignCharacter", kUtf8Head + "\xD1\x84 &amp;\r\n", "&#1092;", true, false, false,
                 {"2:1:&#1092;"}},
        // Declarations ignored: the bytes are the text.
        ExtSearchPageCase{"DeclarationsIgnored", kUtf8Head + "\xC5\xBC return\r\n", "return", true, false, true, {"2:4:return"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Texts made, copied and let go in a random order, as rows of many runs are: each holder
// keeps its own text while the places of texts let go are handed out again.
TEST(SharedTexts, PlacesLetGoAreReusedWithoutChangingTheTextsStillHeld) {
    std::vector<std::optional<TExtSearchSharedText>> held(300);
    std::vector<std::string> expected(300);
    unsigned seed = 777;
    auto next = [&seed](size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<size_t>((seed >> 16) % n);
    };
    for (int step = 0; step < 20000; ++step) {
        const size_t k = next(held.size());
        switch (next(4)) {
        case 0:
            expected[k] = "text " + std::to_string(step);
            held[k].emplace(AnsiString(expected[k]));
            break;
        case 1: {
            const size_t from = next(held.size());
            held[k] = held[from];
            expected[k] = expected[from];
            break;
        }
        case 2:
            held[k].reset();
            expected[k].clear();
            break;
        default:
            if (held[k]) {
                TExtSearchSharedText moved = std::move(*held[k]);
                held[k] = std::move(moved);
            }
            break;
        }
    }
    for (size_t k = 0; k < held.size(); ++k) {
        SCOPED_TRACE(k);
        if (!held[k]) continue;
        EXPECT_EQ(held[k]->str(), expected[k]);
        for (size_t j = 0; j < held.size(); ++j)
            if (held[j] && held[j]->SharesWith(*held[k])) EXPECT_EQ(expected[j], expected[k]);
    }
}

// Random pages of short lines (breaks of every kind, letters, stand-ins, bad bytes) in UTF-8
// and in ISO-8859-2: a find over the folder, which counts lines and columns in the bytes,
// gives the rows of a find in the page's whole decoded text.
class RandomPageFind : public vorlan::test::IsolatedTest {};

TEST_F(RandomPageFind, RowsAreThoseOfTheWholeDecodedText) {
    // No "#": every reference of the text is then a stand-in the decoder wrote.
    const std::vector<std::string> utf8Pieces = {"a", "b", "A", "B", ";", "&", "1", " ", "\r", "\n", "\r\n", "\xC5\xBC",
                                                 "\xD0\x9F", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xFF", "\xC5"};
    const std::vector<std::string> isoPieces = {"a", "b", "A", ";", "1", "\r", "\n", "\r\n", "\xB1", "\xA1", "\xFF", "\x80"};
    struct Search {
        const char* text;
        bool matchCase;
        bool wholeWords;
    };
    const Search searches[] = {{"a", true, false}, {"ab", true, false}, {"Ab", false, false},
                               {"1;", true, false}, {";", true, false}, {"ab", false, true}};
    const fs::path root = env.Root() / "random";
    const fs::path page = root / "page.htm";
    unsigned seed = 12345;
    auto next = [&seed](size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<size_t>((seed >> 16) % n);
    };
    for (int round = 0; round < 120; ++round) {
        const bool iso = round % 3 == 2;
        const std::vector<std::string>& pieces = iso ? isoPieces : utf8Pieces;
        std::string bytes = iso ? kExtSearchIso2Head : kUtf8Head;
        const size_t count = 1 + next(300);
        for (size_t k = 0; k < count; ++k) bytes += pieces[next(pieces.size())];
        WriteFileBytes(page, bytes);
        const AnsiString text =
            foundation::DecodeFromEncoding(bytes, foundation::GetFileEncodingOfBytes(page.string(), bytes), false);
        for (const Search& search : searches) {
            SCOPED_TRACE(::testing::Message() << "round " << round << ", search \"" << search.text << "\"");
            TExtSearcher run;
            AskFindInFolder(run, root, search.text, search.matchCase, search.wholeWords);
            run.Execute(false);
            TExtSearcher whole = MakeJob(opFind, search.text, "Normal", search.matchCase, search.wholeWords);
            whole.FindInText(page.string(), -1, text);
            ASSERT_EQ(Hits(run), Hits(whole));
        }
    }
}

// Pages larger than the reader's block are first looked at a block at a time (each block
// after the end of the one before), then read whole only when they hold the search text or
// a zero byte: whatever falls on a block's edge (the search text, a CR LF, a line's start,
// a letter of two bytes, a declaration after the first block, a zero byte before the
// search text) gives the rows of a find in the page's whole decoded text.
struct LargePageCase {
    const char* name;
    // What stands where in the page, by offset from the start of a block ("B" its size).
    std::vector<std::pair<size_t, std::string>> at;
    size_t blocks;  // the page's size, in blocks (a small remainder added)
    const char* search;
    bool matchCase, wholeWords;
    size_t hits;
};

void PrintTo(const LargePageCase& c, std::ostream* os) { *os << c.name; }

class LargePageFind : public vorlan::test::IsolatedTest, public ::testing::WithParamInterface<LargePageCase> {};

TEST_P(LargePageFind, RowsAreThoseOfTheWholeDecodedText) {
    const LargePageCase& c = GetParam();
    constexpr size_t B = foundation::kFileReadBlockBytes;
    // Lines of filler the search text is not in; "y" lines, no letters of "return".
    std::string bytes = kUtf8Head;
    while (bytes.size() < c.blocks * B + 777) bytes += "<p>yyy \xC5\xBC yyy</p>\r\n";
    bytes.resize(c.blocks * B + 777, 'y');
    for (const auto& [offset, text] : c.at) bytes.replace(offset, text.size(), text);
    const fs::path root = env.Root() / "large";
    const fs::path page = root / "page.htm";
    WriteFileBytes(page, bytes);
    TExtSearcher run;
    AskFindInFolder(run, root, c.search, c.matchCase, c.wholeWords);
    run.Execute(false);
    const AnsiString text =
        foundation::DecodeFromEncoding(bytes, foundation::GetFileEncodingOfBytes(page.string(), bytes), false);
    TExtSearcher whole = MakeJob(opFind, c.search, "Normal", c.matchCase, c.wholeWords);
    whole.FindInText(page.string(), -1, text);
    EXPECT_EQ(run.Results.size(), c.hits);
    EXPECT_EQ(Hits(run), Hits(whole));
}

constexpr size_t kB = foundation::kFileReadBlockBytes;
const std::string kIso2Meta = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">";

INSTANTIATE_TEST_SUITE_P(
    Blocks, LargePageFind,
    ::testing::Values(
        LargePageCase{"SearchTextAcrossEachEdge",
                      {{kB - 3, "return"}, {2 * kB - 1, "return"}, {3 * kB - 5, "return"}, {5 * kB + 2, "\nreturn"}},
                      5, "return", true, false, 4},
        LargePageCase{"CrLfAcrossAnEdgeBeforeTheOnlyHit",
                      {{kB - 1, "\r\nreturn"}, {2 * kB - 1, "\r\n"}, {2 * kB + 9, "\r"}},
                      3, "return", false, false, 1},
        LargePageCase{"LineStartingInAnEarlierBlock",
                      {{2 * kB - 40, "\n" + ExtSearchRepeated("\xC5\xBC", 40) + "return"}}, 4, "return", true, false, 1},
        // ISO-8859-2 reads "\xC5\xBC" as two letters: the columns change with the declaration.
        LargePageCase{"DeclarationAfterTheFirstBlock",
                      {{kB + 100, "\n" + kIso2Meta + "\n"}, {4 * kB, "\n\xC5\xBCreturn"}}, 4, "return", true, false, 1},
        // Hits in the first block, read while the rest is looked at for a declaration: one
        // found later reads them anew, an XML declaration or a content-type META.
        LargePageCase{"DeclarationAfterTheBlockOfTheFirstHits",
                      {{200, "\n\xC5\xBCreturn"}, {2 * kB + 5, "\n" + kIso2Meta + "\n"}, {4 * kB, "\n\xC5\xBCreturn"}},
                      5, "return", true, false, 2},
        LargePageCase{"XmlDeclarationAfterTheBlockOfTheFirstHits",
                      {{200, "\n\xC5\xBCreturn"}, {3 * kB - 7, "\n<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>\n"}},
                      4, "return", true, false, 1},
        LargePageCase{"UpperCaseDeclarationAmongPhpTagsAfterTheBlockOfTheFirstHits",
                      {{200, "\n\xC5\xBCreturn"}, {kB + 7, "\n<?php x ?>\n<?PHP y ?>\n<m>\n"},
                       {2 * kB + 5, "\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-2\">\n"},
                       {4 * kB, "\n\xC5\xBCreturn"}},
                      5, "return", true, false, 2},
        LargePageCase{"NoOtherDeclarationAfterTheBlockOfTheFirstHits",
                      {{200, "\n\xC5\xBCreturn"}, {2 * kB + 5, "\n<meta name=\"x\">\n"}, {4 * kB, "\n\xC5\xBCreturn"}},
                      5, "return", true, false, 2},
        LargePageCase{"ZeroByteBeforeTheSearchText", {{100, std::string(1, '\0')}, {3 * kB + 10, "return"}}, 4, "return",
                      true, false, 1},
        LargePageCase{"OnlyNearTheEnd", {{6 * kB + 700, "\nreturn"}}, 6, "return", true, false, 1},
        LargePageCase{"WholeWordsInALaterBlock", {{3 * kB - 2, " return "}, {3 * kB + 20, "xreturn"}}, 4, "return", false,
                      true, 1},
        LargePageCase{"NoneAnywhere", {}, 5, "return", true, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The first look reads most of each block once for the search text, the breaks, a zero byte
// and the declaration places together, and the block's last bytes (and a block that holds the
// search text) one by one: a declaration, a lone CR or the search text at each place around
// where one way hands over to the other still gives the rows of the whole decoded text.
class LargePageEdges : public vorlan::test::IsolatedTest {
protected:
    std::vector<std::string> Find(const std::string& bytes, const char* search, bool matchCase,
                                  std::vector<std::string>* expected) {
        const fs::path page = env.Root() / "edges" / "page.htm";
        WriteFileBytes(page, bytes);
        TExtSearcher run;
        AskFindInPage(run, page, search, matchCase);
        run.Execute(false);
        const AnsiString text =
            foundation::DecodeFromEncoding(bytes, foundation::GetFileEncodingOfBytes(page.string(), bytes), false);
        TExtSearcher whole = MakeJob(opFind, search, "Normal", matchCase, false);
        whole.FindInText(page.string(), -1, text);
        *expected = Hits(whole);
        return Hits(run);
    }
};

TEST_F(LargePageEdges, DeclarationsBreaksAndHitsAroundEachHandOver) {
    constexpr size_t B = foundation::kFileReadBlockBytes;
    // Undeclared, the page (valid UTF-8) reads as UTF-8; found, its declaration makes it
    // ISO-8859-2, where "\xC5\xBC" is two letters: the columns tell which.
    const foundation::TEncodingCode savedOpen = foundation::DefaultEncodingOpen;
    foundation::DefaultEncodingOpen = foundation::kEncUtf8;
    std::string filler;
    while (filler.size() < 5 * B + 777) filler += "<p>yyy yyy</p>\n";
    filler.resize(5 * B + 777, 'y');
    for (const size_t d : {1, 2, 3, 4, 5, 6, 7, 8, 31, 32, 33, 34, 35, 36, 63, 64, 65, 95, 96, 97}) {
        SCOPED_TRACE("bytes before the edge: " + std::to_string(d));
        std::string bytes = filler;
        bytes.replace(2 * B - d, kIso2Meta.size(), kIso2Meta);
        bytes.replace(3 * B - d, 2, "\ry");
        bytes.replace(4 * B - d, 9, "\xC5\xBCReTuRn\r");
        std::vector<std::string> expected;
        const std::vector<std::string> got = Find(bytes, "return", false, &expected);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got, expected);
        // With the letter case: the hit alone on its line, in the middle of a block.
        bytes.replace(4 * B - d, 9, "\r\rreturn\r");
        bytes.replace(4 * B + 2000 - d, 7, "\nreturn");
        EXPECT_EQ(Find(bytes, "return", true, &expected).size(), 2u);
        EXPECT_EQ(Find(bytes, "return", true, &expected), expected);
    }
    foundation::DefaultEncodingOpen = savedOpen;
}

// A UTF-16 page without a byte-order mark holds the search text only when decoded: its zero
// bytes, noted by the first look, are what has it read whole. Here they lie only where each
// block is read for everything at once: around the blocks' edges the page has letters
// without a zero byte ("\u0141").
// A page whose first hit is in its first block is searched a block at a time as it is read:
// random lines of several blocks (letters of one, two, three and four bytes, bad bytes,
// stand-ins, every kind of break, a byte-order mark) give the rows of the whole decoded
// text, in UTF-8 and in ISO-8859-2; so do a run of continuation bytes longer than the bytes
// a block starts with, across each edge, and lines of letters across each edge whose hits
// come far before it and after it.
TEST_F(LargePageEdges, PageSearchedBlockByBlockGivesTheRowsOfTheWholeText) {
    constexpr size_t B = foundation::kFileReadBlockBytes;
    const std::vector<std::string> utf8Pieces = {"a", "b", ";", "&", " ", "\t", "\r", "\n", "\r\n", "\xC5\xBC",
                                                 "\xD0\x9F", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xFF", "\xC5",
                                                 "\x80\x80", "ab;"};
    const std::vector<std::string> isoPieces = {"a", "b", ";", " ", "\t", "\r", "\n", "\r\n", "\xB1", "\xA1", "\xFF", "ab;"};
    unsigned seed = 4242;
    auto next = [&seed](size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<size_t>((seed >> 16) % n);
    };
    const std::string heads[] = {kUtf8Head, "\xEF\xBB\xBF" + kUtf8Head, kExtSearchIso2Head};
    for (int round = 0; round < 5; ++round) {
        const std::string& head = heads[round % 3];
        const bool iso = round % 3 == 2;
        const std::vector<std::string>& pieces = iso ? isoPieces : utf8Pieces;
        std::string bytes = head + "ab;";
        while (bytes.size() < 3 * B + 999) bytes += pieces[next(pieces.size())];
        if (round == 3)
            for (size_t edge = B; edge < bytes.size(); edge += B - 64) bytes.replace(edge - 150, 300, std::string(300, '\x80'));
        if (round == 4) {
            std::string letters = "\r\nab;";
            while (letters.size() < 2000) letters += "\xC5\xBC\xC3\xB3\xC5\x82w \xD0\x9F\xD1\x80 \xE4\xB8\xAD\xF0\x9F\x98\x80 ";
            letters += ";\r\n";
            for (size_t edge = B; edge < bytes.size(); edge += B - 64) {
                bytes.replace(edge - 1000, letters.size(), letters);
                bytes.replace(edge - 2, 3, "ab;");
            }
        }
        for (const char* search : {";", "ab", "ab;", "AB"}) {
            SCOPED_TRACE(::testing::Message() << "round " << round << ", search \"" << search << "\"");
            std::vector<std::string> expected;
            // Upper case: the letter case ignored.
            const std::vector<std::string> got = Find(bytes, search, search[0] != 'A', &expected);
            EXPECT_GT(got.size(), 1000u);
            EXPECT_EQ(got, expected);
        }
    }
}

// A page that declares nothing is read as the opening order reads it: with UTF-8 for opening,
// as UTF-8 while all its bytes are UTF-8, else in the program's code page, also when the first
// byte that is not UTF-8 comes blocks after the first hits (each Polish letter is then two
// characters, and the columns tell which).
TEST_F(LargePageEdges, UndeclaredPageIsReadAsTheOpeningOrderReadsItWhole) {
    constexpr size_t B = foundation::kFileReadBlockBytes;
    const foundation::TEncodingCode savedOpen = foundation::DefaultEncodingOpen;
    foundation::DefaultEncodingOpen = foundation::kEncUtf8;
    std::string lines;
    while (lines.size() < 4 * B) lines += "<p>\xC5\xBC\xC3\xB3\xC5\x82w return \xC4\x85 return</p>\n";
    for (const bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8 ? "all UTF-8" : "a byte that is not UTF-8 in the fourth block");
        std::string bytes = lines;
        if (!utf8) bytes.replace(3 * B + 100, 1, "\xFF");
        std::vector<std::string> expected;
        const std::vector<std::string> got = Find(bytes, "return", true, &expected);
        EXPECT_GT(got.size(), 1000u);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(got[1], utf8 ? "1:18:return" : "1:22:return");
    }
    foundation::DefaultEncodingOpen = savedOpen;
}

TEST_F(LargePageEdges, Utf16PageWithoutAMarkIsReadWhole) {
    constexpr size_t B = foundation::kFileReadBlockBytes;
    const auto utf16 = [](std::string_view ascii) {
        std::string out;
        for (const char c : ascii) out += std::string{c, '\0'};
        return out;
    };
    std::string bytes;
    while (bytes.size() < 3 * B + 5000) bytes += utf16("<p>yyy yyy</p>\r\n");
    bytes.resize(3 * B + 5000);
    bytes.replace(2 * B + 3000, 12, utf16("return"));
    for (size_t edge = B; edge < bytes.size(); edge += B)
        for (size_t i = edge - 256; i < std::min(edge + 256, bytes.size()); i += 2) bytes.replace(i, 2, "\x41\x01");
    for (size_t i = bytes.size() - 512; i < bytes.size(); i += 2) bytes.replace(i, 2, "\x41\x01");
    std::vector<std::string> expected;
    const std::vector<std::string> got = Find(bytes, "return", true, &expected);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got, expected);
}

// The reader a find keeps for the next one holds no mapping of the last large file it read
// (a deleted page would keep its disk space until the next find).
// Columns count the characters of the text before a hit on its line, taken from the bytes
// without decoding the line: an ASCII byte is one character, any other is decoded. Lines of
// every length of ASCII before Polish letters, Cyrillic (a reference in the text), a tab, a
// character of three bytes and a reference the file holds as text, so that the hits and the
// letters fall at every place of the sixteen-byte steps the counting takes; once from the
// first block on, once across the edge of the reader's first block. The expected column is
// told by iconv: a character of the page is one column when the program's Windows-1250
// holds it, else its reference's length; a reference the page holds as text (for a
// character the page cannot hold) is its own length.
struct ColumnPageCase {
    const char* name;
    const char* iconvName;  // the page's bytes
    std::string head;
};

void PrintTo(const ColumnPageCase& c, std::ostream* os) { *os << c.name; }

class HitColumns : public vorlan::test::IsolatedTest, public ::testing::WithParamInterface<ColumnPageCase> {};

TEST_P(HitColumns, CountTheTextsCharactersBeforeEachHit) {
    const ColumnPageCase& c = GetParam();
    const auto unit = [](char32_t ch) {
        return std::string{static_cast<char>(ch & 0xFF), static_cast<char>((ch >> 8) & 0xFF),
                           static_cast<char>((ch >> 16) & 0xFF), '\0'};
    };
    const auto reference = [](char32_t ch) { return "&#" + std::to_string(static_cast<uint32_t>(ch)) + ";"; };
    // A character's bytes in the page: its own, else the reference held as text.
    std::map<char32_t, std::string> known;
    const auto pageBytes = [&](char32_t ch) {
        if (const auto at = known.find(ch); at != known.end()) return at->second;
        if (const auto bytes = Iconv(c.iconvName, "UTF-32LE", unit(ch))) return known[ch] = *bytes;
        std::string out;
        for (const char a : reference(ch)) out += *Iconv(c.iconvName, "UTF-32LE", unit(static_cast<unsigned char>(a)));
        return known[ch] = out;
    };
    // A reference the page holds as text is its own characters.
    std::map<char32_t, size_t> widths;
    const auto columns = [&](char32_t ch) -> size_t {
        if (ch < 0x80) return 1;
        if (const auto at = widths.find(ch); at != widths.end()) return at->second;
        const bool inPage = Iconv(c.iconvName, "UTF-32LE", unit(ch)).has_value();
        return widths[ch] = inPage && Iconv("CP1250", "UTF-32LE", unit(ch)) ? 1 : reference(ch).size();
    };
    const std::u32string pieces[] = {U"\u017C\u00F3\u0142w ", U"\u041F\u0440\u0438\u0432\u0435\u0442", U"\t",
                                     U"\u4E2D", U"\u0105\u0119", U"&#20013;", U"xyz"};
    for (const bool acrossTheEdge : {false, true}) {
        SCOPED_TRACE(acrossTheEdge ? "across the first block's edge" : "in the first block");
        std::string bytes = c.head;
        int line = 1 + static_cast<int>(std::count(c.head.begin(), c.head.end(), '\n'));
        // ASCII lines without a hit, up to a little before the first block's end.
        const std::string filler = pageBytes(U'f');
        while (acrossTheEdge && bytes.size() + 400 * filler.size() < foundation::kFileReadBlockBytes) {
            for (int k = 0; k < 79; ++k) bytes += filler;
            bytes += pageBytes(U'\r') + pageBytes(U'\n');
            ++line;
        }
        std::vector<std::string> expected;
        for (size_t k = 0; k < 48; ++k) {
            std::u32string text(k, U'a');
            for (size_t p = 0; p < 1 + k % 7; ++p) {
                text += pieces[(k + p) % std::size(pieces)];
                if ((k + p) % 3 == 0) text += std::u32string(k % 19, U'b');
                text += U'@';
            }
            if (k % 5 == 0) text = U'@' + text;
            size_t column = 0;
            for (const char32_t ch : text) {
                if (ch == U'@') expected.push_back(std::to_string(line) + ":" + std::to_string(column + 1) + ":@");
                column += columns(ch);
                bytes += pageBytes(ch);
            }
            bytes += pageBytes(U'\r') + pageBytes(U'\n');
            ++line;
        }
        const fs::path page = env.Root() / "columns" / "page.htm";
        WriteFileBytes(page, bytes);
        TExtSearcher run;
        AskFindInPage(run, page, "@", true);
        run.Execute(false);
        EXPECT_EQ(Hits(run), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, HitColumns,
    ::testing::Values(ColumnPageCase{"Utf8", "UTF-8", "<meta charset=\"utf-8\">\r\n"},
                      ColumnPageCase{"Windows1250", "CP1250", kCp1250Head},
                      ColumnPageCase{"Iso88595", "ISO-8859-5", "<meta charset=\"iso-8859-5\">\r\n"},
                      ColumnPageCase{"Utf16LittleEndian", "UTF-16LE", "\xFF\xFE"}),
    [](const auto& info) { return std::string(info.param.name); });

class KeptReader : public vorlan::test::IsolatedTest {};

TEST_F(KeptReader, HoldsNoMappingOfTheLastLargePage) {
    const fs::path root = env.Root() / "mapped";
    const fs::path page = root / "big.htm";
    std::string bytes = kUtf8Head;
    while (bytes.size() < 2 * foundation::TFileBytesReader::kMappedFileBytes) bytes += "<p>yyy return yyy</p>\r\n";
    WriteFileBytes(page, bytes);
    TExtSearcher run;
    AskFindInPage(run, page, "return", true);
    run.Execute(false);
    ASSERT_FALSE(run.Results.empty());
    const std::string maps = ReadFileBytes("/proc/self/maps");
    EXPECT_EQ(maps.find(page.filename().string()), std::string::npos) << maps;
}

// Another program's lock on a page keeps a find neither from reading it nor waiting for
// it; a replace, which writes back what it read, still leaves a locked page alone.
TEST_F(FolderRun, FindReadsAPageAnotherProgramHoldsLockedAndReplaceLeavesIt) {
    foundation::SetLockWaitTimeout(std::chrono::milliseconds(100));
    const int fd = ::open((root / "b.htm").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
    TExtSearcher find = Job(opFind);
    find.Execute(false);
    std::vector<std::string> got;
    for (const auto& r : find.Results)
        got.push_back(fs::path(r.FileName.str()).filename().string() + ":" + std::to_string(r.Line) + ":" +
                      std::to_string(r.Column));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"a.htm:2:9", "a.htm:3:4", "b.htm:2:9", "c.htm:3:1"}));
    TExtSearcher replace = Job(opReplace, "x");
    replace.Execute(false);
    EXPECT_EQ(ReadFileBytes(root / "b.htm"), utf8);
    EXPECT_EQ(ReadFileBytes(root / "a.htm"), kCp1250Head + "<p>Ma\xB3y x</p>\r\n<p>x</p>\r\n");
    ::close(fd);
    foundation::SetLockWaitTimeout(std::chrono::seconds(15));
}

} // namespace

#include "documents/file_objects.h"

namespace {

// A file open with unsaved changes is saved before a run in files reads and writes it,
// after one question; declining it runs nothing.
TEST_F(FolderRun, OpenFilesWithUnsavedChangesAreSavedFirst) {
    struct Case {
        const char* name;
        int answer;
        std::string onDisk;  // d.htm after the run
        bool ran;
    };
    const std::vector<Case> cases = {
        // The run then changes the open document's text, which the user saves in turn.
        {"yes: saved, then replaced", documents::mrYes, "<p>\xBF\xF3\xB3w</p>\n", true},
        {"no: nothing runs", documents::mrNo, none, false},
    };
    for (const Case& c : cases) {
        WriteFileBytes(root / "d.htm", none);
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.OpenDocument((root / "d.htm").string(), true)) << c.name;
        const int index = list.IndexOfFile((root / "d.htm").string());
        list.SetText(index, "<p>\xBF\xF3\xB3w</p>\r\n", false);
        ASSERT_TRUE(list.IsModified(index));
        int asked = 0;
        documents::SetQuestionHook([&](const AnsiString&, const AnsiString& text, int) {
            ++asked;
            EXPECT_NE(text.find((root / "d.htm").string()), std::string::npos) << c.name;
            return c.answer;
        });
        TExtSearcher s = Job(opReplace, "\xA3\xF3\xBF" "ko");
        s.Execute(false);
        EXPECT_EQ(asked, 1) << c.name;
        EXPECT_EQ(ReadFileBytes(root / "d.htm"), c.onDisk) << c.name;
        EXPECT_EQ(!s.Results.empty(), c.ran) << c.name;
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
    }
}

} // namespace

namespace {

// The breaks between two places of a page, counted in blocks of bytes, against one byte at a
// time: every kind of break, breaks at the edges of the blocks (a CR LF split by one), and
// stretches long enough for the block counters to be summed along the way.
TEST(LineBreakCount, AgreesWithOneByteAtATime) {
    unsigned seed = 777;
    auto next = [&seed](size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<size_t>((seed >> 16) % n);
    };
    const char* const pieces[] = {"a", "bc", "\r", "\n", "\r\n", "\xC5\xBC", "defghijklmnopqrstuvwxyz0123456"};
    for (int round = 0; round < 60; ++round) {
        std::string text;
        const size_t size = round % 4 == 3 ? 20000 + next(20000) : 1 + next(200);
        // Some rounds have breaks only at a block's last byte and the next one's first.
        const bool sparse = round % 5 == 4;
        while (text.size() < size) {
            if (sparse) {
                text.append(31 - text.size() % 32, 'x');
                text += "\r\n";
            } else {
                text += pieces[next(std::size(pieces))];
            }
        }
        for (int k = 0; k < 20; ++k) {
            size_t from = next(text.size()), to = next(text.size());
            if (from > to) std::swap(from, to);
            size_t expectedStart = 12345, lineStart = 12345, expected = 0;
            for (size_t i = from; i < to; ++i)
                if (text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n')) {
                    ++expected;
                    expectedStart = i + 1;
                }
            SCOPED_TRACE(::testing::Message() << "round " << round << ", " << from << " to " << to);
            EXPECT_EQ(ExtSearchBreaksBetween(text, from, to, lineStart), expected);
            EXPECT_EQ(lineStart, expectedStart);
        }
    }
}

// The one pass of a page's first look against a block-at-a-time reading of the same bytes:
// where it stops (before the block that holds the search text, or whose declaration places
// would overfill the list), the breaks and the last one, a zero byte and the places, over
// stretches long enough for its counters to be summed along the way, and blocks handled one
// by one among those read in the fast loop.
TEST(LiteralScan, FirstLookPassAgreesWithABlockAtATimeReading) {
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "the pass needs AVX2";
    std::mt19937 random(4242);
    const char* const pieces[] = {"a", "bc", "\r", "\n", "\r\n", "<", "<m", "<M", "<?", "<p>", "\xC5\xBC",
                                  "zebr", "zebra", "ZEBRA", "ra", "defghijklmnopqrstuvwxy0123456789"};
    for (int round = 0; round < 400; ++round) {
        const size_t size = round % 8 == 7 ? 20000 + random() % 30000 : 64 + random() % 2000;
        // Rounds differ in how often the rare pieces come: some have long stretches of plain text.
        const unsigned plain = 1 + random() % 40;
        std::string text;
        while (text.size() < size) {
            if (random() % plain != 0) text += pieces[std::size(pieces) - 1];
            else text += pieces[random() % std::size(pieces)];
        }
        // A zero byte anywhere, or beside a declaration place (a block read one by one).
        if (round % 5 == 4) text[random() % text.size()] = '\0';
        if (const size_t lt = text.find('<', random() % text.size()); round % 5 == 3 && lt + 2 < text.size())
            text[lt + 2] = '\0';
        const bool matchCase = round % 3 != 0;
        const std::string search = round % 4 == 0 ? "ra" : "zebra";
        const ExtSearchLiteralScanner scanner(search, matchCase);
        ASSERT_TRUE(scanner.CanScanTogether());
        const size_t from = random() % 100;
        const size_t lastStart = text.size() - search.size() - random() % 40;
        const size_t limit = text.size() - 1 - random() % 40;
        const size_t mostPlaces = round % 6 == 5 ? random() % 8 : std::size_t{1} << 20;
        std::vector<size_t> places;
        ExtSearchLiteralScanner::TTogether together;
        together.places = &places;
        together.placesOffset = 1000;
        together.mostPlaces = mostPlaces;
        const size_t stop = scanner.ScanTogether(text.data(), from, lastStart, limit, together);

        const auto same = [&](char a, char b) {
            return matchCase ? a == b : foundation::UpCaseChar(a) == foundation::UpCaseChar(b);
        };
        const auto matchAt = [&](size_t at) {
            for (size_t k = 0; k < search.size(); ++k)
                if (!same(text[at + k], search[k])) return false;
            return true;
        };
        size_t i = from, breaks = 0, lastBreak = 0;
        bool zero = false;
        std::vector<size_t> expectedPlaces;
        for (; i + 31 <= lastStart && i + 32 <= limit; i += 32) {
            bool hit = false;
            std::vector<size_t> here;
            for (size_t k = i; k < i + 32; ++k) {
                hit = hit || matchAt(k);
                const char after = foundation::UpCaseChar(text[k + 1]);
                if (text[k] == '<' && (after == '?' || after == 'M')) here.push_back(1000 + k);
            }
            if (hit || expectedPlaces.size() + here.size() > mostPlaces) break;
            expectedPlaces.insert(expectedPlaces.end(), here.begin(), here.end());
            for (size_t k = i; k < i + 32; ++k) {
                zero = zero || text[k] == '\0';
                if (text[k] == '\n' || (text[k] == '\r' && text[k + 1] != '\n')) {
                    ++breaks;
                    lastBreak = k;
                }
            }
        }
        SCOPED_TRACE(::testing::Message() << "round " << round << ", " << text.size() << " bytes from " << from);
        EXPECT_EQ(stop, i);
        EXPECT_EQ(together.breaks, breaks);
        if (breaks > 0) EXPECT_EQ(together.lastBreak, lastBreak);
        EXPECT_EQ(together.zero, zero);
        EXPECT_EQ(places, expectedPlaces);
    }
}

// The first place of a plain search text in a page's bytes, and, when it is not there,
// whether a byte is zero (a page that may be UTF-16), against a plain scan: zeros in the
// blocks, in the bytes after the last whole block and nowhere, in either letter case.
TEST(LiteralScan, FirstPlaceAndZeroBytesAgreeWithAPlainScan) {
    std::mt19937 random(9191);
    const char alphabet[] = {'a', 'b', 'A', 'B', 'z', ' ', '\n', '\xC5'};
    for (int round = 0; round < 3000; ++round) {
        const size_t size = round % 10 == 9 ? 2000 + random() % 3000 : random() % 200;
        std::string text(size, ' ');
        for (char& c : text) c = alphabet[random() % std::size(alphabet)];
        // Zeros: none, one anywhere, or one among the last bytes.
        const int zeros = static_cast<int>(random() % 3);
        if (size > 0 && zeros == 1) text[random() % size] = '\0';
        if (size > 0 && zeros == 2) text[size - 1 - random() % std::min<size_t>(size, 40)] = '\0';
        std::string search(1 + random() % 6, ' ');
        for (char& c : search) c = alphabet[random() % 5];
        const bool matchCase = random() % 2 == 0;
        const auto same = [&](char a, char b) {
            return matchCase ? a == b : foundation::UpCaseChar(a) == foundation::UpCaseChar(b);
        };
        size_t expected = std::string_view::npos;
        for (size_t i = 0; i + search.size() <= size && expected == std::string_view::npos; ++i) {
            size_t k = 0;
            while (k < search.size() && same(text[i + k], search[k])) ++k;
            if (k == search.size()) expected = i;
        }
        SCOPED_TRACE(::testing::Message() << "round " << round << ", " << size << " bytes, \"" << search << "\"");
        const ExtSearchLiteralScanner scanner(search, matchCase);
        bool zero = true;
        EXPECT_EQ(scanner.FindNotingZero(text, zero), expected);
        if (expected == std::string_view::npos) EXPECT_EQ(zero, text.find('\0') != std::string::npos);
    }
}

} // namespace
