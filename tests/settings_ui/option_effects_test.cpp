// Options of the settings dialogs, set there in the window the program builds, change what
// the program does: the preview pane's place, tool tips, the to-do reminder when a document
// opens, where a followed link is viewed, previews of unsaved documents and the paste.
#include <deque>
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDockWidget>
#include <QHelpEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QThread>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include "app/main_settings.h"
#include "app/preview_files.h"
#include "app/start_up.h"
#include "app/ui/doc_info_window.h"
#include "app/ui/hint_display_time.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/program_start.h"
#include "app/ui/tool_windows.h"
#include "app_ui/task_dialog_script.h"
#include "common/isolated_env.h"
#include "documents/file_info.h"
#include "documents/file_objects.h"
#include "documents/ui/document_info_window.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "editor/ui/qt_clipboard.h"
#include "editor/view/editor_store_options.h"
#include "editor/view/env_options.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"
#include "platform/clipboard.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"

namespace {

namespace fs = std::filesystem;

// Records the addresses the desktop would open in the user's browser (a text browser's
// setSource slot takes them).
struct TUrlRecorder {
    QTextBrowser receiver;
    QList<QUrl> opened;
    TUrlRecorder() {
        QObject::connect(&receiver, &QTextBrowser::sourceChanged, [this](const QUrl& url) { opened.push_back(url); });
    }
};

// One control of a settings dialog and the value the test gives it (a radio button is
// checked whatever the value).
struct TSetting {
    const char* control;
    QVariant value;
};

void SetControl(QWidget& dialog, const TSetting& s) {
    QObject* o = dialog.findChild<QObject*>(s.control);
    ASSERT_TRUE(o) << s.control;
    if (auto* c = qobject_cast<QCheckBox*>(o)) c->setChecked(s.value.toBool());
    else if (auto* r = qobject_cast<QRadioButton*>(o)) r->setChecked(true);
    else if (auto* n = qobject_cast<QSpinBox*>(o)) n->setValue(s.value.toInt());
    else FAIL() << s.control;
}

class OptionEffects : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        foundation::ResetGlobalOptionsToDefaults();
        editor::stored::ResetEditorStoreOptions();
        editor::ResetLoadEditorOptions();
        foundation::WriteSettingBool("Main", "Ask_before_quit", false);
        foundation::WriteSettingBool("Main", "Ask_before_CloseAll", false);
        app::LoadMainSettings();
        editor::LoadEditorOptions();
        platform::SetModalRunner([this](QDialog& dialog) {
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog))
                return app_test::AnswerTaskDialog(*box, answers, asked, QMessageBox::No);
            if (onDialog) return onDialog(dialog);
            return int(QDialog::Rejected);
        });
        plugins = app::program::MakeProgramPlugins();
        window = app::CreateMainWindow(plugins);
        window->resize(1200, 800);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        app::SetToolTipShower({});
        QDesktopServices::unsetUrlHandler("file");
        QDesktopServices::unsetUrlHandler("http");
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        window.reset();
        plugins.uninstall();
        app::UnregisterAllPanels();
        platform::SetModalRunner({});
        platform::SetClipboard(nullptr);
        foundation::ResetGlobalOptionsToDefaults();
        editor::stored::ResetEditorStoreOptions();
        editor::ResetLoadEditorOptions();
    }
    // The settings dialog behind `command` with the given controls set, closed with OK.
    void Apply(const char* command, std::initializer_list<TSetting> settings) {
        bool shown = false;
        onDialog = [&](QDialog& dialog) {
            shown = true;
            for (const TSetting& s : settings) SetControl(dialog, s);
            // The program settings apply with their one button and stay open.
            auto* ok = dialog.findChild<QAbstractButton*>("Przycisk_OK");
            if (!ok) ok = dialog.findChild<QAbstractButton*>("Przycisk_Apply");
            EXPECT_TRUE(ok);
            if (ok) ok->click();
            return int(QDialog::Accepted);
        };
        window->Action(command)->trigger();
        onDialog = nullptr;
        ASSERT_TRUE(shown) << command;
    }
    // Opens a file of the site with that text and makes it the current document.
    int Open(const std::string& name, const std::string& text) {
        vorlan::test::WriteFileBytes(site / name, text);
        auto& list = documents::FileObjects();
        EXPECT_TRUE(list.OpenDocument((site / name).string(), true));
        return list.IndexOfFile((site / name).string());
    }
    QDockWidget* PreviewDock() const { return window->ToolWindow("TBT_Preview"); }
    static bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        return done();
    }

    fs::path site = env.Root() / "site";
    app::ProgramPlugins plugins;
    std::unique_ptr<app::TMainFormx> window;
    std::deque<QMessageBox::StandardButton> answers;
    std::vector<std::string> asked;
    std::function<int(QDialog&)> onDialog;
};

// "Podgląd obok edytora" docks the pane right of the editor, "Podgląd poniżej edytora" below
// it, as soon as the program settings are applied.
TEST_F(OptionEffects, ThePreviewPaneSitsWhereTheProgramSettingsPutIt) {
    ASSERT_TRUE(PreviewDock());
    const struct {
        const char* control;
        Qt::DockWidgetArea area;
        bool stored;
    } cases[] = {
        {"CHK_Dynamic_Preview_Vertical", Qt::RightDockWidgetArea, true},
        {"CHK_Dynamic_Preview_Horizontal", Qt::BottomDockWidgetArea, false},
        {"CHK_Dynamic_Preview_Vertical", Qt::RightDockWidgetArea, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        Apply("MainMenu_Opcje_Ustawienia", {{c.control, true}});
        EXPECT_EQ(window->dockWidgetArea(PreviewDock()), c.area);
        EXPECT_EQ(foundation::ReadSettingBool("View_Main", "Dynamic_Preview_Vertical", !c.stored), c.stored);
    }
    // The pane's own position command keeps the same setting.
    window->Action("ACT_PreviewPosition")->trigger();
    EXPECT_EQ(window->dockWidgetArea(PreviewDock()), Qt::BottomDockWidgetArea);
    EXPECT_FALSE(foundation::ReadSettingBool("View_Main", "Dynamic_Preview_Vertical", true));
}

// A tool tip of the window stays up for the seconds of "Czas wyświetlania podpowiedzi".
TEST_F(OptionEffects, ToolTipsStayForTheHintDisplayTime) {
    QToolButton* button = nullptr;
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        for (QToolButton* b : bar->findChildren<QToolButton*>())
            if (!button && b->isVisible() && !b->toolTip().isEmpty()) button = b;
    ASSERT_TRUE(button);
    struct Shown {
        QString text;
        int msec;
    };
    std::vector<Shown> shown;
    app::SetToolTipShower([&](const QPoint&, const QString& text, QWidget*, int msec) { shown.push_back({text, msec}); });
    for (int seconds : {7, 1, 25}) {
        SCOPED_TRACE(seconds);
        Apply("MainMenu_Opcje_Ustawienia", {{"SPN_HintDisplayTime", seconds}});
        shown.clear();
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &help);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, button->toolTip());
        EXPECT_EQ(shown[0].msec, seconds * 1000);
    }
}

// A document whose state file holds a task not done yet asks, when it opens, whether to
// look at its tasks (with "Przypomnij, jeżeli w dokumencie są zadania" on); Yes shows the
// to-do page of the document information.
TEST_F(OptionEffects, OpeningADocumentWithOpenTasksOffersItsTodoList) {
    const struct {
        bool remind;
        bool checked;
        QMessageBox::StandardButton answer;
        bool asks;
        bool listShown;
    } cases[] = {
        {true, false, QMessageBox::Yes, true, true},
        {true, false, QMessageBox::No, true, false},
        {true, true, QMessageBox::Yes, false, false},
        {false, false, QMessageBox::Yes, false, false},
    };
    const std::string question = "Do tego dokumentu są przypisane zadania do wykonania.\r\n\r\nCzy chcesz je teraz obejrzeć?";
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        Apply("ACT_SettingsEditor", {{"CHK_ShowTodoListOnDocOpen", c.remind}, {"CHK_Editor_DoNotUseADDFiles", false}});
        const fs::path page = site / ("page" + std::to_string(n++) + ".html");
        vorlan::test::WriteFileBytes(page, "<p>a</p>");
        documents::TFileInfo state;
        documents::TTodoItem item;
        item.Name = "Poprawić nagłówek";
        item.Checked = c.checked;
        state.TodoItems.push_back(item);
        state.SaveToFile(page.string());
        ASSERT_TRUE(fs::exists(page.string() + ".add"));
        asked.clear();
        answers = {c.answer};
        ASSERT_TRUE(documents::FileObjects().OpenDocument(page.string(), true));
        QApplication::processEvents();
        EXPECT_EQ(std::count(asked.begin(), asked.end(), question), c.asks ? 1 : 0);
        documents::ui::TDocInfo_DLG* info = app::DocInfoWindow();
        const bool listShown = info && info->isVisible() && info->Tabs->currentIndex() == documents::ui::TDocInfo_DLG::pgTodo;
        EXPECT_EQ(listShown, c.listShown);
        delete info;
    }
}

// "Przeglądaj odnośnik" on a link: the user's browser while "Przejdź do odnośnika działa jak
// podgląd" is on, else the preview pane, which comes up with the linked file's address.
TEST_F(OptionEffects, ViewingALinkUsesTheBrowserOrThePreviewPane) {
    vorlan::test::WriteFileBytes(site / "other.html", "<p>other</p>");
    TUrlRecorder browser;
    QDesktopServices::setUrlHandler("file", &browser.receiver, "setSource");
    const int index = Open("index.html", "<p><a href=\"other.html\">dalej</a></p>");
    ASSERT_GE(index, 0);
    documents::FileObjects().GetDocument(index)->MemoSource->SetCaretPos(10, 0);
    const std::string other = (site / "other.html").string();
    for (bool external : {true, false}) {
        SCOPED_TRACE(external);
        Apply("MainMenu_Opcje_Ustawienia", {{"CHK_GoToLink_ExternalBrowser", external}});
        browser.receiver.setSource(QUrl());
        browser.opened.clear();
        window->Action("MMNU_Edit_GoToLink")->trigger();
        QApplication::processEvents();
        if (external) {
            ASSERT_EQ(browser.opened.size(), 1);
            EXPECT_EQ(browser.opened[0].toLocalFile().toStdString(), other);
            EXPECT_FALSE(PreviewDock()->isVisible());
        } else {
            EXPECT_TRUE(browser.opened.isEmpty());
            auto* address = PreviewDock()->findChild<QLineEdit*>("EDT_IE_URL");
            ASSERT_TRUE(address);
            EXPECT_TRUE(WaitFor([&] { return address->text().toStdString() == other; })) << address->text().toStdString();
            EXPECT_TRUE(PreviewDock()->isVisible());
        }
    }
}

// "Przeglądaj zapisując zmiany" with "Ostrzegaj przed podglądem niezapisanego": the preview
// pane asks once for a modified document; Yes saves it before each preview, No shows the
// file as saved. "Przeglądaj za pomocą tymczasowego pliku" never saves.
TEST_F(OptionEffects, ThePreviewOfAModifiedDocumentSavesItAsTheProgramSettingsSay) {
    const struct {
        const char* mode;
        QMessageBox::StandardButton answer;
        bool asks;
        bool saves;
    } cases[] = {
        {"RAD_Preview_Save", QMessageBox::Yes, true, true},
        {"RAD_Preview_Save", QMessageBox::No, true, false},
        {"RAD_Preview_Temp", QMessageBox::Yes, false, false},
    };
    const std::string question = app::kNotSavedPreviewQuestion;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        Apply("MainMenu_Opcje_Ustawienia", {{c.mode, true}, {"CHK_AskBeforeNotSavedPreview", true}});
        const std::string name = "page" + std::to_string(n++) + ".html";
        const int index = Open(name, "<p>saved</p>");
        auto& list = documents::FileObjects();
        list.SetText(index, "<p>first</p>", false);
        asked.clear();
        answers = {c.answer};
        QAction* pane = window->Action("MMNU_View_MiniPreview");
        pane->setChecked(false);
        pane->trigger();
        auto* address = PreviewDock()->findChild<QLineEdit*>("EDT_IE_URL");
        ASSERT_TRUE(address);
        const std::string path = (site / name).string();
        EXPECT_TRUE(WaitFor([&] { return address->text().toStdString() == path; })) << address->text().toStdString();
        EXPECT_EQ(std::count(asked.begin(), asked.end(), question), c.asks ? 1 : 0);
        EXPECT_EQ(vorlan::test::ReadFileBytes(site / name), c.saves ? "<p>first</p>" : "<p>saved</p>");
        // The next refresh keeps the answer.
        list.SetText(index, "<p>second</p>", false);
        window->Action("MMNU_View_MiniPreview_Refresh")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(std::count(asked.begin(), asked.end(), question), c.asks ? 1 : 0);
        EXPECT_EQ(vorlan::test::ReadFileBytes(site / name), c.saves ? "<p>second</p>" : "<p>saved</p>");
        EXPECT_EQ(list.IsModified(index), !c.saves);
        pane->setChecked(true);
        pane->trigger();
        ASSERT_FALSE(PreviewDock()->isVisible());
    }
}

// "Przy wklejaniu zamieniaj Unicode na encje": the paste of the editor writes every character
// beyond ASCII and the Polish letters as a reference; off, the code page's letters stay.
TEST_F(OptionEffects, PasteTurnsUnicodeIntoEntitiesWhenTheEditorSettingsAsk) {
    platform::SetClipboard(std::make_unique<editor::TQtClipboard>());
    const struct {
        bool option;
        const char* pasted;  // the document's text after the paste into "<p></p>"
    } cases[] = {
        {true, "<p>&#228;\xB9&#169;&#128512;x</p>\r\n&#8364;"},
        {false, "<p>\xE4\xB9\xA9&#128512;x</p>\r\n\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        Apply("ACT_SettingsEditor", {{"CHK_PasteUnicodeAsEntities", c.option}});
        const int index = Open(c.option ? "on.html" : "off.html", "<p></p>");
        ASSERT_GE(index, 0);
        documents::FileObjects().GetDocument(index)->MemoSource->SetCaretPos(3, 0);
        QGuiApplication::clipboard()->setText(QString::fromUtf8("ä\u0105©😀x</p>\n€"));
        window->UpdateEditActions();
        ASSERT_TRUE(window->Action("MMNU_Wklej")->isEnabled());
        window->Action("MMNU_Wklej")->trigger();
        EXPECT_EQ(documents::FileObjects().GetText(index), std::string(c.pasted) + "</p>");
    }
}

} // namespace
