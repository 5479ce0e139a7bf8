// Shared fixture of the document tests: private environment, default options, a
// scripted question hook that records every question, and file helpers.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "documents/code_insight.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "documents/message_hooks.h"
#include "foundation/encodings.h"
#include "foundation/global_options.h"
#include "platform/ansi_text.h"
#include "platform/locations.h"
#include "language/tag_data_factory.h"
#include "foundation/user_data_folder.h"

namespace documents::test {

namespace fs = std::filesystem;

// Runs each document test in a private folder with default options and records what the code under
// test asks and reports. SetUp installs a question hook and a message hook that write into the
// fixture's vectors. A test fills `answers` before it acts and reads `asked` and `messages`
// afterwards, and TearDown takes the hooks away again. The derived fixture adds tag definitions on
// top of this, and the free functions turn marked text, insight lists and cursor contexts into
// values a test can compare.
struct AskedQuestion {
    AnsiString caption;
    AnsiString text;
    int buttons;
};

class DocumentsTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override
    {
        foundation::ResetGlobalOptionsToDefaults();
        dir = env.Root() / "site";
        fs::create_directories(dir);
        SetQuestionHook([this](const AnsiString& caption, const AnsiString& text, int buttons) {
            // Recorded before an answer is looked up, so a question nobody scripted still shows in
            // `asked`.
            asked.push_back({caption, text, buttons});
            // With the script used up the reply is mrNo; otherwise the front answer is taken and
            // removed, so two answers serve the first two questions in order.
            if (answers.empty())
                return mrNo;
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
        // Only the text is kept; the kind and the other string are dropped.
        SetMessageHook([this](TMessageKind, const AnsiString&, const AnsiString& text) { messages.push_back(text); });
    }
    void TearDown() override
    {
        // Both hooks hold this fixture's `this`, so they must go before it is destroyed, or a
        // later call would write into a dead object.
        SetQuestionHook({});
        SetMessageHook({});
        // SetUp installs neither these hooks nor encoding sources; they are cleared for tests that
        // set their own.
        SetFileObjectsHooks({});
        foundation::SetEncodingSources({});
        foundation::ResetGlobalOptionsToDefaults();
    }

    AnsiString Path(const std::string& name) const { return platform::NativeToAnsiPath((dir / name).string()); }
    void Write(const std::string& name, const std::string& bytes) const { vorlan::test::WriteFileBytes(dir / name, bytes); }
    std::string Read(const std::string& name) const { return vorlan::test::ReadFileBytes(dir / name); }
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        // Directory iteration has no set order; sorting lets a test compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Searches the question texts, not the captions. An empty fragment matches as soon as one
    // question was asked.
    bool AskedAbout(const char* utf8Fragment) const
    {
        const AnsiString fragment = Txt(utf8Fragment);
        for (const AskedQuestion& q : asked)
            if (q.text.find(fragment) != AnsiString::npos)
                return true;
        return false;
    }

    fs::path dir;
    std::vector<AskedQuestion> asked;
    std::vector<int> answers;
    std::vector<AnsiString> messages;
};

// The document tests with the shipped tag-definition sets in the user data folder.
class ShippedTagSetsTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        // fs::copy creates the target folder but not its missing parents.
        fs::create_directories(env.UserDataDir() / "Settings");
        fs::copy(platform::ShippedDataFolder() / "Settings" / "TagDefs", env.UserDataDir() / "Settings" / "TagDefs",
                 fs::copy_options::recursive);
        // Comes after the copy, so sets cached earlier are dropped and the next request reads the
        // files just put in place.
        language::ResetTagDataFactory();
    }
    void TearDown() override
    {
        language::ResetTagDataFactory();
        DocumentsTest::TearDown();
    }
};

// The text without its "|" and the offset the "|" stood at.
inline std::pair<std::string, int> Marked(const std::string& marked) {
    // Only the first "|" counts: "wind|ow" gives "window" and 4. The text must contain one, since
    // the offset is taken from it.
    const size_t at = marked.find('|');
    return {marked.substr(0, at) + marked.substr(at + 1), static_cast<int>(at)};
}

// The captions of an insight list, in order.
inline std::vector<std::string> Captions(const TCodeInsightList& list) {
    std::vector<std::string> out;
    for (const auto& item : list.Items) out.push_back(item.Caption);
    return out;
}

inline bool Has(const TCodeInsightList& list, const std::string& caption) {
    const auto c = Captions(list);
    return std::find(c.begin(), c.end(), caption) != c.end();
}

// The cursor context read through a page's model equals the one read from its whole text.
inline ::testing::AssertionResult ContextOfModelIsAsOfText(editor::TCustomMemoSource& model, const std::string& text,
                                                           int caret) {
    TCursorDocument viaModel;
    viaModel.Open = true;
    viaModel.FileName = "/site/page.html";
    viaModel.Model = &model;
    viaModel.Caret = caret;
    // Copied so that file name and caret stay the same and only the source of the text differs.
    TCursorDocument viaText = viaModel;
    viaText.Model = nullptr;
    viaText.Text = text;
    const int ofModel = GetCursorLanguageOf(viaModel, {}, -1);
    const int ofText = GetCursorLanguageOf(viaText, {}, -1);
    if (ofModel == ofText) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "caret " << caret << ": through the model " << ofModel
                                         << ", from the text " << ofText;
}

} // namespace documents::test
