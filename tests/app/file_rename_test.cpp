#include <deque>

#include <gtest/gtest.h>

#include "app/file_rename.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"

namespace {

namespace fs = std::filesystem;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;

class Rename : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        documents::SetMessageHook([this](documents::TMessageKind, const std::string&, const std::string& text) {
            messages.push_back(text);
        });
        site = env.Root() / "site";
        WriteFileBytes(site / "a.html", "<p>a</p>");
        ASSERT_TRUE(docs.OpenDocument((site / "a.html").string(), true));
    }
    void TearDown() override { documents::SetMessageHook({}); }
    bool RenameTo(const std::string& name) {
        return app::RenameActiveDocumentFile(docs, [&](const std::string& current, const std::string& extensions) {
            askedWith = current;
            offered = extensions;
            return std::optional<std::string>(name);
        });
    }
    documents::TFileObjects docs;
    fs::path site;
    std::vector<std::string> messages;
    std::string askedWith, offered;
};

TEST_F(Rename, TheFileAndItsCompanionsTakeTheNewNameAndTheDocumentFollows) {
    WriteFileBytes(site / "a.html.add", "state");
    WriteFileBytes(site / "bak.a.html", "backup");
    WriteFileBytes(site / "b.html.add", "stale state");
    EXPECT_TRUE(RenameTo("b.html"));
    EXPECT_EQ(askedWith, "a.html");
    EXPECT_NE(offered.find("html\n"), std::string::npos) << offered;
    EXPECT_EQ(offered.find("*."), std::string::npos);
    EXPECT_FALSE(fs::exists(site / "a.html"));
    EXPECT_EQ(ReadFileBytes(site / "b.html"), "<p>a</p>");
    EXPECT_EQ(ReadFileBytes(site / "b.html.add"), "state");
    EXPECT_EQ(ReadFileBytes(site / "bak.b.html"), "backup");
    EXPECT_FALSE(fs::exists(site / "a.html.add"));
    EXPECT_FALSE(fs::exists(site / "bak.a.html"));
    EXPECT_EQ(docs.GetFileName(0), (site / "b.html").string());
    // Saving writes to the new name.
    docs.SetText(0, "<p>changed</p>", false);
    ASSERT_TRUE(docs.SaveDocument(0));
    EXPECT_EQ(ReadFileBytes(site / "b.html"), "<p>changed</p>");
    EXPECT_FALSE(fs::exists(site / "a.html"));
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(Rename, RefusalsChangeNothing) {
    WriteFileBytes(site / "taken.html", "other");
    struct Case {
        const char* answer;
        const char* message;  // part of the message; empty: no message
    };
    const std::vector<Case> cases = {
        {"taken.html", "już istnieje"},
        {"a.html", ""},
        {"", ""},
        {"x?y.html", "nie może zawierać"},
        {"sub/b.html", "nie może zawierać"},
        {"b\"c.html", "nie może zawierać"},
    };
    for (const Case& c : cases) {
        messages.clear();
        EXPECT_FALSE(RenameTo(c.answer)) << c.answer;
        if (*c.message) {
            ASSERT_EQ(messages.size(), 1u) << c.answer;
            EXPECT_NE(messages[0].find(documents::Txt(c.message)), std::string::npos) << messages[0];
        } else {
            EXPECT_TRUE(messages.empty()) << c.answer;
        }
        EXPECT_EQ(ReadFileBytes(site / "taken.html"), "other");
        EXPECT_EQ(ReadFileBytes(site / "a.html"), "<p>a</p>");
        EXPECT_EQ(docs.GetFileName(0), (site / "a.html").string());
    }
}

TEST_F(Rename, UntitledDocumentsAreRefusedWithoutAQuestion) {
    ASSERT_TRUE(docs.NewDocument());
    bool asked = false;
    EXPECT_FALSE(app::RenameActiveDocumentFile(docs, [&](const std::string&, const std::string&) {
        asked = true;
        return std::optional<std::string>("x.html");
    }));
    EXPECT_FALSE(asked);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(documents::Txt("nie był jeszcze zapisany")), std::string::npos);
}

} // namespace
