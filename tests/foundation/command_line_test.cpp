// Tests of the command-line split, the hand-over text and the opening of named files.
#include "foundation/command_line.h"

#include <filesystem>
#include <random>
#include <stdexcept>

#include <unistd.h>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "platform/ansi_text.h"

namespace {

using namespace foundation;
using Args = std::vector<AnsiString>;

Args Split(std::string_view text) {
    CommandLineArguments().clear();
    SplitCommandLine(text);
    return CommandLineArguments();
}

// The oracle for texts without quotes: pieces between blanks, empty ones skipped.
Args SplitAtBlanks(std::string_view text) {
    Args out;
    std::string cur;
    for (char c : text) {
        if (c == ' ') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

class CommandLine : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        CommandLineArguments().clear();
        SetOpenDocumentsHook([this](const Args& entries) { opened.push_back(entries); });
    }
    void TearDown() override {
        CommandLineArguments().clear();
        SetOpenDocumentsHook(nullptr);
    }

    std::string MakeFile(const std::string& name) {
        auto path = env.TempDir() / name;
        vorlan::test::WriteFileBytes(path, "x");
        return path.string();
    }

    std::vector<Args> opened;
    const std::string exe = vorlan::test::SelfExecutable().string();
};

TEST_F(CommandLine, SplitsAtBlanksOutsideQuotes) {
    struct { const char* text; Args args; } cases[] = {
        {"", {}},
        {"   ", {}},
        {"prog a.html", {"prog", "a.html"}},
        {"  prog    a.html   b.html  ", {"prog", "a.html", "b.html"}},
        {"prog \"/home/me/My Files/a b.html\"", {"prog", "/home/me/My Files/a b.html"}},
        {"prog \"/x/a b.html|12\" c", {"prog", "/x/a b.html|12", "c"}},
        {"prog a\"b c\"d", {"prog", "a\"b c\"d"}},  // quotes inside an argument stay
        {"prog \"\" x", {"prog", "", "x"}},
        {"prog \"", {"prog", ""}},
        {"prog \"open end", {"prog", "\"open end"}},
        {"prog a\tb", {"prog", "a\tb"}},  // only the blank separates
        {"prog \xB9\xE6.html", {"prog", "\xB9\xE6.html"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Split(c.text), c.args) << c.text;

    // The split appends to what the list holds.
    CommandLineArguments() = {"first"};
    SplitCommandLine("second third");
    EXPECT_EQ(CommandLineArguments(), (Args{"first", "second", "third"}));
}

TEST_F(CommandLine, RandomBytesNeverCrashTheSplit) {
    std::mt19937 rng(2024);
    const char alphabet[] = {' ', ' ', '"', 'a', '|', '\0', '\t', '\xB9', '\xFF', '\\'};
    for (int i = 0; i < 5000; ++i) {
        std::string text(std::uniform_int_distribution<>(0, 40)(rng), ' ');
        const bool anyByte = i % 2 == 0;
        for (char& c : text)
            c = anyByte ? static_cast<char>(rng()) : alphabet[rng() % sizeof alphabet];
        Args args = Split(text);
        if (text.find('"') == std::string::npos) ASSERT_EQ(args, SplitAtBlanks(text)) << "case " << i;
    }
}

TEST_F(CommandLine, HandOverTextSplitsBackIntoTheArguments) {
    std::mt19937 rng(99);
    const std::vector<std::string> pieces = {"a", " ", "b.html", "|12", "zażółć", "Ж", "x y", "--opt", ".", "/"};
    for (int i = 0; i < 500; ++i) {
        std::vector<std::string> native = {"/usr/bin/vorlan"};
        const int count = std::uniform_int_distribution<>(0, 4)(rng);
        for (int k = 0; k < count; ++k) {
            std::string arg = "/";  // absolute, so nothing is resolved
            for (int n = std::uniform_int_distribution<>(1, 4)(rng); n > 0; --n) arg += pieces[rng() % pieces.size()];
            native.push_back(arg);
        }
        Args expected;
        for (const auto& n : native) expected.push_back(platform::NativeToAnsiPath(n));
        ASSERT_EQ(Split(CommandLineFromArguments(native)), expected) << CommandLineFromArguments(native);
    }

    // A relative path of an existing file is made absolute, with or without a line.
    const std::string file = MakeFile("rel dir/page.html");
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(env.TempDir());
    const AnsiString text = CommandLineFromArguments({"vorlan", "rel dir/page.html|7", "missing.html", "rel dir/./page.html"});
    std::filesystem::current_path(saved);
    EXPECT_EQ(Split(text), (Args{"vorlan", file + "|7", "missing.html", file}));
}

TEST_F(CommandLine, OpensExistingFilesWithLinesAndDropsTheRest) {
    const std::string a = MakeFile("a.html");
    const std::string b = MakeFile("b page.html");
    // A file that carries the executable's name in other letter case is skipped by name.
    std::string exeName = std::filesystem::path(exe).filename().string();
    for (char& c : exeName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string lookalike = MakeFile(exeName);
    std::filesystem::create_directories(env.TempDir() / "folder");

    CommandLineArguments() = {exe, a, b + "|12", env.TempDir().string() + "/missing.html",
                              env.TempDir().string() + "/missing.html|3", lookalike,
                              (env.TempDir() / "folder").string(), a + "|", ""};
    OpenCommandLineFiles();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (Args{a, b + "|12", a + "|"}));
    EXPECT_TRUE(CommandLineArguments().empty());
}

TEST_F(CommandLine, HandOversOpenOnlyTheNamedFiles) {
    const std::string a = MakeFile("a.html");

    // Started without arguments: the list keeps its one item.
    CommandLineArguments() = {exe};
    OpenCommandLineFiles();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(CommandLineArguments(), Args{exe});

    // A second instance without files opens nothing; its own path is skipped.
    SplitCommandLine(CommandLineFromArguments({exe}));
    OpenCommandLineFiles();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(CommandLineArguments().empty());

    // The next one names a file: only that file opens.
    SplitCommandLine(CommandLineFromArguments({exe, a}));
    OpenCommandLineFiles();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Args{a});
    EXPECT_TRUE(CommandLineArguments().empty());
}

TEST_F(CommandLine, ListIsEmptiedWhenOpeningFails) {
    const std::string a = MakeFile("a.html");
    SetOpenDocumentsHook([](const Args&) { throw std::runtime_error("cannot open"); });
    CommandLineArguments() = {exe, a};
    EXPECT_THROW(OpenCommandLineFiles(), std::runtime_error);
    EXPECT_TRUE(CommandLineArguments().empty());

    // Without a document list nothing opens, and the list is still used up.
    SetOpenDocumentsHook(nullptr);
    CommandLineArguments() = {exe, a};
    OpenCommandLineFiles();
    EXPECT_TRUE(CommandLineArguments().empty());
}

} // namespace
