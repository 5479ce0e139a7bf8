// The main window as the program builds it (with its plug-ins) over isolated settings, and
// the modal forms answered through the runner hook: the set-up of the window tests that
// run the program's own commands.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include <QDialog>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/user_data_setup.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/program_start.h"
#include "app/ui/tool_windows.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "platform/locations.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"
#include "projects/active_project.h"

namespace vorlan::test {

// Closes every document and forgets the active project, the options, the panels the
// plug-ins registered and the modal answers, so that nothing reaches a later test.
inline void ClearProgramWindowState() {
    platform::SetModalRunner(nullptr);
    auto& list = documents::FileObjects();
    while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
    list.SelectDocument(-1);
    projects::ProjectList().ActiveName.clear();
    foundation::ResetGlobalOptionsToDefaults();
    app::UnregisterAllPanels();
}

// The hooks the program installs as it starts (start-up forms, message boxes), and the
// state of the window cleared when the test ends.
class ProgramWindowTest : public IsolatedTest {
protected:
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
    }
    void TearDown() override { ClearProgramWindowState(); }
    // A user data folder in place and the first start behind, as after an earlier run.
    void SetUpEarlierRun() {
        const std::filesystem::path data = env.UserDataDir();
        for (const char* part : {"Settings", "Templates"})
            app::CopyMissingUserData(platform::ShippedDataFolder() / part, data / part);
        foundation::WriteSettingBool("Main", "FirstTimeRun600", false);
        foundation::WriteSettingString("Main", "MultiUserPathV6", data.string() + "/");
    }
};

// The window made with the program's plug-ins, shown; its documents are closed and the
// plug-ins uninstalled before the window goes (or earlier, by Uninstall).
class TProgramWindow {
public:
    TProgramWindow() : plugins(app::program::MakeProgramPlugins()), window(app::CreateMainWindow(plugins)) { window->show(); }
    ~TProgramWindow() { Uninstall(); }
    void Uninstall() {
        if (uninstalled_) return;
        uninstalled_ = true;
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        plugins.uninstall();
    }
    TProgramWindow(const TProgramWindow&) = delete;
    TProgramWindow& operator=(const TProgramWindow&) = delete;

    app::TMainFormx* operator->() const { return window.get(); }
    app::TMainFormx& operator*() const { return *window; }

    const app::ProgramPlugins plugins;
    const std::unique_ptr<app::TMainFormx> window;

private:
    bool uninstalled_ = false;
};

// Answers every modal form with the function while it lives, then restores QDialog::exec.
class TModalAnswers {
public:
    explicit TModalAnswers(platform::ModalRunner answer) { platform::SetModalRunner(std::move(answer)); }
    ~TModalAnswers() { platform::SetModalRunner(nullptr); }
    TModalAnswers(const TModalAnswers&) = delete;
    TModalAnswers& operator=(const TModalAnswers&) = delete;
};

} // namespace vorlan::test
