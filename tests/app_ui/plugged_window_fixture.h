// The main window of the whole program (every plugin installed) shown over a private user
// data folder: the fixture of the window tests that drive commands and keys and judge the
// saved bytes. Dialogs are rejected unless a test answers them; the Qt clipboard is real.
#pragma once

#include <memory>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/program_start.h"
#include "app/ui/tool_windows.h"
#include "app/user_data_setup.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/ui/find_dialog.h"
#include "editor/ui/editor_widget.h"
#include "editor/ui/qt_clipboard.h"
#include "foundation/global_options.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"
#include "platform/clipboard.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"
#include "tools/ui/extended_search_dialog.h"

namespace vorlan::test {

class PluggedWindowTest : public IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        language::TParsers::InitDefaultExtensions();
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        app::PrepareUserDataFolder();
        language::ResetTagDataFactory();
        platform::SetModalRunner([this](QDialog& dialog) { return RunModal(dialog); });
        if (qtClipboard) platform::SetClipboard(std::make_unique<editor::TQtClipboard>());
        plugins = app::program::MakeProgramPlugins();
        window = app::CreateMainWindow(plugins);
        window->resize(1000, 600);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        CloseAll();
        plugins.uninstall();
        window.reset();
        app::UnregisterAllPanels();
        platform::SetModalRunner({});
        if (qtClipboard) platform::SetClipboard(nullptr);
        language::ResetTagDataFactory();
        foundation::ResetGlobalOptionsToDefaults();
    }
    // What a modal dialog the program runs answers; rejected unless a test says otherwise.
    virtual int RunModal(QDialog&) { return static_cast<int>(QDialog::Rejected); }

public:
    static void CloseAll() {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
    }
    void Trigger(const char* id) {
        window->Action(id)->trigger();
        QApplication::processEvents();
    }
    // Znajdź i zamień, Zamień wszystko by a regular expression over the page, without asking;
    // Wyszukiwanie rozszerzone: replace by a regular expression in the open document.
    void ExtendedReplace(const char* find, const char* with) {
        QAction* action = window->Action("MMNU_Szukaj_ExtSzukZam");
        action->setEnabled(true);
        action->trigger();
        tools::ui::TExtSzukDlg* d = tools::ui::ExtSzukDlg();
        ASSERT_NE(d, nullptr);
        d->RAD_Otwarty->setChecked(true);
        d->RAD_Szuk->setChecked(true);
        d->CHK_RegExp->setChecked(true);
        d->MemoSearch->setPlainText(QString::fromUtf8(find));
        d->MemoReplace->setPlainText(QString::fromUtf8(with));
        d->BTN_Zamien->click();
        QApplication::processEvents();
        d->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // letter case as `matchCase` says, else as the dialog has it.
    void ReplaceAllByExpression(const char* find, const char* with, std::optional<bool> matchCase = std::nullopt) {
        Trigger("MainMenu_Szukaj_Zamien");
        auto* d = window->findChild<documents::TIdzDoEDlg*>();
        ASSERT_NE(d, nullptr);
        d->LST_ReplF->setEditText(QString::fromUtf8(find));
        d->LST_ReplT->setEditText(QString::fromUtf8(with));
        d->CHK_Repl_RegExp->setChecked(true);
        if (matchCase) d->CHK_Repl_Case->setChecked(*matchCase);
        d->CHK_Repl_Ask->setChecked(false);
        d->CHK_Repl_All->setChecked(true);
        d->RAD_Repl_All->setChecked(true);
        d->BTN_ReplAll->click();
        QApplication::processEvents();
        d->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window->Editor(), key, modifiers);
        QApplication::processEvents();
    }

    bool qtClipboard = true;  // the real Qt clipboard for the test's time
    app::ProgramPlugins plugins;
    std::unique_ptr<app::TMainFormx> window;
};

} // namespace vorlan::test
