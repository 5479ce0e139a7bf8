// The quick spelling checks of the open documents, reported into the extended search's
// results, and a word accepted afterwards leaving that report.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/user_data_folder.h"
#include "tools/extended_searcher.h"
#include "tools/ui/extended_search_page.h"
#include "tools/ui/spelling_dialog.h"

namespace {

using foundation::AnsiString;

class QuickSpelling : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        documents::SetMessageHook([this](documents::TMessageKind, const AnsiString&, const AnsiString& text) {
            messages.push_back(text);
        });
        tools::ExtSearcher().Results.clear();
        tools::ExtSearcher().Properties = {};
    }
    void TearDown() override {
        documents::SetMessageHook({});
        documents::FileObjects().CloseAllDocuments();
    }
    void Open(const char* name, const char* text) {
        vorlan::test::WriteFileBytes(env.Root() / name, text);
        ASSERT_TRUE(documents::FileObjects().OpenDocument((env.Root() / name).string(), true));
    }
    static std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (const auto& r : tools::ExtSearcher().Results)
            rows.push_back(std::filesystem::path(r.FileName.str()).filename().string() + ":" + std::to_string(r.Line) + ":" + r.Text.str());
        return rows;
    }
    std::vector<AnsiString> messages;
};

TEST_F(QuickSpelling, WithoutADocumentNothingHappens) {
    tools::TExtSearcherResultItem kept;
    kept.Text = "kept";
    tools::ExtSearcher().Results.push_back(kept);
    tools::ui::QuickSpellCheck(false);
    tools::ui::QuickSpellCheck(true);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(tools::ExtSearcher().Results.size(), 1u);
    EXPECT_TRUE(tools::ExtSearcher().Properties.Lines.empty());
}

TEST_F(QuickSpelling, CurrentAndOpenDocumentsAndAnAcceptedWord) {
    using V = std::vector<std::string>;
    Open("a.html", "<p>Mam pienkny dom.</p>\r\n<p>ksionszka</p>");
    Open("s.css", "/* pienkny */");
    Open("b.html", "<p>Mam dom i pienkny kot.</p>");
    // The current document only (the short summary).
    tools::ui::QuickSpellCheck(false);
    EXPECT_EQ(Rows(), (V{"b.html:1:pienkny"}));
    EXPECT_EQ(tools::ExtSearcher().Properties.Lines, (std::vector<AnsiString>{"Source=CurrentDocument"}));
    EXPECT_EQ(tools::ExtSearcher().Properties.Operation, tools::opSpell);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], documents::Txt("Znaleziono 1 podejrzane słowo."));
    // Every open document but the style sheet.
    tools::ui::QuickSpellCheck(true);
    EXPECT_EQ(Rows(), (V{"a.html:1:pienkny", "a.html:2:ksionszka", "b.html:1:pienkny"}));
    EXPECT_EQ(messages.back(), documents::Txt("Znaleziono 3 podejrzane słowa (w 2 dokumentach)."));
    // Accepting a word takes its rows out of the report, whatever its letter case.
    tools::ui::WordHasBeenIgnored("Pienkny");
    EXPECT_EQ(Rows(), (V{"a.html:2:ksionszka"}));
}

} // namespace
