// The PHP outline scanner following includes: golden outlines of small projects (data/
// php_includes/<case>/page.php beside <case>.scan; a mismatch writes <case>.scan.new for a
// person to check), and statements that follow one another closely.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/isolated_env.h"
#include "panels/php_scanner.h"

namespace {

using namespace panels;
namespace fs = std::filesystem;

void DumpFields(std::string& out, const char* what, const std::vector<TPhpClassField>& fields) {
    out += what;
    for (const TPhpClassField& f : fields)
        out += " " + f.Name + "/" + std::to_string(f.Repeats) + "/" + std::to_string(f.Visibility);
    out += "\n";
}

void DumpLines(std::string& out, const char* what, const std::vector<AnsiString>& lines) {
    out += what;
    for (const AnsiString& l : lines) out += " [" + l + "]";
    out += "\n";
}

void DumpCreations(std::string& out, const char* what, const std::vector<TPhpClassVariable>& list) {
    out += what;
    for (const TPhpClassVariable& v : list) out += " " + v.Variable + "=" + v.ClassName;
    out += "\n";
}

void DumpFunction(std::string& out, TPhpFunction& f, const std::string& indent) {
    out += indent + "function " + f.Name + "(" + f.Parameters + ") " + std::to_string(f.Visibility) + "\n";
    DumpFields(out, (indent + "  variables:").c_str(), f.GetVariables());
    DumpCreations(out, (indent + "  creations:").c_str(), f.GetObjectCreations());
    DumpLines(out, (indent + "  outline:").c_str(), f.GetOutline());
    for (const auto& inner : f.GetInnerFunctions()) DumpFunction(out, *inner, indent + "  ");
}

// Everything the scan gives, members of classes and functions included.
std::string Dump(TPhpScanner& s) {
    std::string out;
    DumpLines(out, "includes:", s.Includes);
    DumpLines(out, "defines:", s.Defines);
    DumpFields(out, "variables:", s.Variables);
    DumpCreations(out, "creations:", s.ObjectCreations);
    DumpLines(out, "outline:", s.Outline);
    for (const auto& c : s.Classes) {
        out += "class " + c->Name + " extends [" + c->Extends + "] implements [" + c->Implements + "]\n";
        DumpFields(out, "  fields:", c->GetFields());
        DumpFields(out, "  inherited fields:", c->GetInheritedFields());
        out += "  inherited methods:";
        for (TPhpFunction* m : c->GetInheritedMethods()) out += " " + m->Name;
        out += "\n";
        for (const auto& m : c->GetMethods()) DumpFunction(out, *m, "  ");
    }
    for (const auto& f : s.Functions) DumpFunction(out, *f, "");
    out += "included files: " + std::to_string(s.IncludedFiles) + ", bytes: " + std::to_string(s.IncludedBytes) + "\n";
    return out;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PhpIncludesGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(PhpIncludesGolden, ScanGivesTheRecordedOutline) {
    const fs::path folder = fs::absolute(vorlan::test::DataPath(std::string("php_includes/") + GetParam()));
    const fs::path page = folder / "page.php";
    ASSERT_TRUE(fs::exists(page)) << page;
    TPhpScanner scanner;
    scanner.FollowIncludes = true;
    scanner.CurrentFile = page.string();
    scanner.IncludeRoot = folder.string();
    if (std::string(GetParam()) == "bounds") scanner.MaxIncludeFiles = 2;
    scanner.ScanText(ReadAll(page));
    const std::string actual = Dump(scanner);
    const fs::path golden = folder.string() + ".scan";
    const std::string expected = fs::exists(golden) ? ReadAll(golden) : std::string();
    if (actual != expected) {
        std::ofstream(folder.string() + ".scan.new", std::ios::binary) << actual;
        FAIL() << "the outline differs from " << golden << "; see the .scan.new beside it";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PhpIncludesGolden,
                         ::testing::Values("basic", "comments", "strings", "heredoc", "nested", "bounds", "mixed"));

// A statement right after one whose file gives little or nothing (missing, already read,
// outside the folder, or shorter than the statement) is followed too.
TEST(PhpIncludes, StatementsCloseAfterOneAnotherAreAllFollowed) {
    vorlan::test::ScopedIsolation env;
    const fs::path root = env.Root() / "site";
    vorlan::test::WriteFileBytes(root / "lib.php", "<?php function from_lib() { } ?>");
    vorlan::test::WriteFileBytes(root / "more.php", "<?php class More { } ?>");
    vorlan::test::WriteFileBytes(root / "t.php", "<?php ?>");
    struct Case {
        const char* page;
        std::vector<std::string> functions, classes;
    };
    const Case cases[] = {
        {"<?php\r\nrequire_once 'missing.php';\r\nrequire_once 'lib.php';\r\n?>", {"from_lib"}, {}},
        {"<?php\r\ninclude 'lib.php';\r\ninclude 'lib.php';\r\ninclude 'more.php';\r\n?>", {"from_lib"}, {"More"}},
        {"<?php include 't.php'; include 'lib.php'; ?>", {"from_lib"}, {}},
        {"<?php include('../x.php'); include('more.php'); include('lib.php'); ?>", {"from_lib"}, {"More"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        TPhpScanner scanner;
        scanner.FollowIncludes = true;
        scanner.CurrentFile = (root / "page.php").string();
        scanner.IncludeRoot = root.string();
        scanner.ScanText(c.page);
        std::vector<std::string> functions, classes;
        for (const auto& f : scanner.Functions) functions.push_back(f->Name);
        for (const auto& k : scanner.Classes) classes.push_back(k->Name);
        EXPECT_EQ(functions, c.functions);
        EXPECT_EQ(classes, c.classes);
    }
}

} // namespace
