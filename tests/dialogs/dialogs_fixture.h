// Shared fixture of the tag dialog tests: the shipped tag sets in a private user-data
// folder, the program's tag-format hooks, and pages opened as the current document.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/start_up.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"
#include "platform/locations.h"

namespace dialogs::test {

namespace fs = std::filesystem;

class DialogsTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        fs::create_directories(env.UserDataDir() / "Settings");
        fs::copy(platform::ShippedDataFolder() / "Settings" / "TagDefs", env.UserDataDir() / "Settings" / "TagDefs",
                 fs::copy_options::recursive);
        language::ResetTagDataFactory();
        language::TParsers::InitDefaultExtensions();
        app::InstallStartUpHooks();
        documents::SetMessageHook([this](documents::TMessageKind, const std::string&, const std::string& text) {
            shown.push_back(text);
        });
    }
    void TearDown() override {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        documents::SetMessageHook({});
        language::ResetTagDataFactory();
        foundation::ResetGlobalOptionsToDefaults();
    }
    // A page as the current document, the caret at the "|" of `marked` (which is removed).
    documents::TFileObject& Page(const std::string& marked, const char* set = "HTML 5", const char* ext = ".html") {
        const size_t at = marked.find('|');
        const std::string text = at == std::string::npos ? marked : marked.substr(0, at) + marked.substr(at + 1);
        const fs::path file = env.Root() / ("page" + std::to_string(++pages) + ext);
        vorlan::test::WriteFileBytes(file, text);
        auto& list = documents::FileObjects();
        EXPECT_TRUE(list.OpenDocument(file.string(), true));
        documents::TFileObject& doc = *list.GetDocument(list.GetActiveIndex());
        doc.ForcedDocumentLanguage = set;
        editor::SetSelStart(*doc.MemoSource, at == std::string::npos ? 0 : static_cast<int64_t>(at));
        return doc;
    }
    int pages = 0;
    std::vector<std::string> shown;
};

} // namespace dialogs::test
