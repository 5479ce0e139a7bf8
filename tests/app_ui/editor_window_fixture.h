// The main window shown over a private user data folder, with pages opened into its
// editor at a marked caret: the fixture of the window tests that type into the editor.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/user_data_setup.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "foundation/global_options.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"

namespace vorlan::test {

class EditorWindowTest : public IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        language::TParsers::InitDefaultExtensions();
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        app::PrepareUserDataFolder();
        language::ResetTagDataFactory();
        window = std::make_unique<app::TMainFormx>();
        window->resize(1000, 600);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        window.reset();
        CloseAll();
        language::ResetTagDataFactory();
    }
    static void CloseAll() {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
    }
    // Opens a file of the test folder holding the text, the caret at its "|" (the model
    // counts a line break as one character).
    editor::TCustomMemoSource& Open(const std::string& marked, const std::string& name) {
        CloseAll();
        const size_t at = marked.find('|');
        const std::filesystem::path file = env.Root() / name;
        WriteFileBytes(file, marked.substr(0, at) + marked.substr(at + 1));
        EXPECT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
        editor::TCustomMemoSource& model = *documents::FileObjects().GetDocument(0)->MemoSource;
        int64_t caret = 0;
        for (size_t i = 0; i < at; ++i)
            if (!(marked[i] == '\r' && i + 1 < at && marked[i + 1] == '\n')) ++caret;
        editor::SetSelStart(model, caret);
        window->Editor()->setFocus();
        QApplication::processEvents();
        return model;
    }

    std::unique_ptr<app::TMainFormx> window;
};

} // namespace vorlan::test
