// The markup commands of the window built with the program's plug-ins on a page shown in the
// visual view: the clipboard commands stay on, the META editor goes back to the source, the
// BODY editor edits the page's BODY, a PARAM needs an APPLET or OBJECT, a selected image is
// re-edited in its dialog, a selected selection list with its options.
#include <filesystem>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/preview/visual_view.h"
#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/program_start.h"
#include "app/ui/tool_windows.h"
#include "app/user_data_setup.h"
#include "common/isolated_env.h"
#include "dialogs/ui/image_dialog.h"
#include "dialogs/ui/meta_dialog.h"
#include "dialogs/ui/embed_dialog.h"
#include "dialogs/ui/form_dialog.h"
#include "editor/model/linear_offsets.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "foundation/ui/task_dialog.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"

namespace {

namespace fs = std::filesystem;

bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class VisualCommands : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        language::TParsers::InitDefaultExtensions();
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        app::PrepareUserDataFolder();
        language::ResetTagDataFactory();
        plugins = app::program::MakeProgramPlugins();
        window = app::CreateMainWindow(plugins);
        window->resize(1100, 700);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Messages come through the modal runner; the tag dialogs run their own loop, closed
        // by the timer as soon as they show.
        platform::SetModalRunner([this](QDialog& dialog) {
            Seen(dialog);
            return static_cast<int>(QDialog::Rejected);
        });
        closer.setInterval(30);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                Seen(*dialog);
                dialog->reject();
            }
        });
        closer.start();
    }
    void Seen(QDialog& dialog) {
        if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) messages.push_back(box->Content().toStdString());
        else if (dynamic_cast<dialogs::ui::TParamDlg*>(&dialog)) dialogs.push_back("param");
        else if (dynamic_cast<dialogs::ui::TBodyDlg*>(&dialog)) dialogs.push_back("body");
        else if (dynamic_cast<dialogs::ui::TMetaDlg*>(&dialog)) dialogs.push_back("meta");
        else if (auto* select = dynamic_cast<dialogs::ui::TFSelectDlg*>(&dialog)) {
            // The options the view handed over, and whether they can be worked on.
            std::string rows = select->OptionsList->isEnabled() && select->Przycisk_Dodaj->isEnabled() ? "select" : "select, off";
            for (int i = 0; i < select->OptionsList->topLevelItemCount(); ++i)
                rows += " " + select->OptionsList->topLevelItem(i)->text(0).toStdString() + "=" +
                        select->OptionsList->topLevelItem(i)->text(1).toStdString();
            dialogs.push_back(rows);
        } else if (auto* image = dynamic_cast<dialogs::ui::TGrafikaDlg*>(&dialog))
            dialogs.push_back(image->Edit_Usemap->isEnabled() ? "new image" : "image");
        else dialogs.push_back("other");
    }
    void TearDown() override {
        closer.stop();
        platform::SetModalRunner({});
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        plugins.uninstall();
        window.reset();
        app::UnregisterAllPanels();
        foundation::ResetGlobalOptionsToDefaults();
        language::ResetTagDataFactory();
    }
    static documents::TFileObject* Active() {
        return documents::FileObjects().GetDocument(documents::FileObjects().GetActiveIndex());
    }
    // The page opened and shown in the visual view, its element `id` selected.
    app::TVisualView* OpenVisual(const std::string& text) {
        const fs::path file = env.Root() / "page.html";
        vorlan::test::WriteFileBytes(file, text);
        EXPECT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
        window->Action("BTN_Mini_WysiwygMode")->trigger();
        app::TVisualView* view = nullptr;
        EXPECT_TRUE(WaitFor([&] {
            // The view has no meta-object of its own: found by its name.
            view = static_cast<app::TVisualView*>(window->findChild<QWidget*>("EDS_EditDesigner"));
            return view && view->Ready() && view->isVisible();
        }));
        EXPECT_TRUE(Active()->IsVisualMode());
        window->UpdateEditorActions();
        return view;
    }
    void Select(app::TVisualView* view, const char* id) {
        bool done = false;
        view->RunScript(QString("var r = document.createRange(); r.selectNodeContents(document.getElementById('%1'));"
                                "var s = document.getSelection(); s.removeAllRanges(); s.addRange(r);")
                            .arg(id),
                        [&](const QVariant&) { done = true; });
        ASSERT_TRUE(WaitFor([&] { return done; }));
    }

    app::ProgramPlugins plugins;
    std::unique_ptr<app::TMainFormx> window;
    std::vector<std::string> messages;
    std::vector<std::string> dialogs;
    QTimer closer;
};

TEST_F(VisualCommands, ClipboardAndUndoStayOn) {
    OpenVisual("<html><head><title>t</title></head><body><p id=\"p\">text</p></body></html>");
    window->UpdateEditActions();
    for (const char* name : {"MMNU_Wytnij", "MMNU_Kopiuj", "MMNU_Wklej", "MMNU_Undo", "MMNU_REDO"})
        EXPECT_TRUE(window->Action(name)->isEnabled()) << name;
}

TEST_F(VisualCommands, TheMetaEditorWorksOnTheSource) {
    OpenVisual("<html><head><title>t</title>\n<meta name=\"author\" content=\"A\">\n</head><body><p id=\"p\">text</p>"
               "</body></html>");
    window->Action("MMNU_Narz_Meta")->trigger();
    ASSERT_TRUE(WaitFor([&] { return !dialogs.empty(); }));
    EXPECT_EQ(dialogs, std::vector<std::string>{"meta"});
    EXPECT_FALSE(Active()->IsVisualMode());
    // The source's META line is what the dialog was opened on.
    const std::string selected = editor::GetSelText(*Active()->MemoSource);
    EXPECT_NE(selected.find("<meta name=\"author\""), std::string::npos) << selected;
}

TEST_F(VisualCommands, ElementsAreReeditedAndParametersNeedAnObject) {
    app::TVisualView* view = OpenVisual("<html><head><title>t</title></head><body bgcolor=\"white\"><p id=\"p\">text "
                                        "<img id=\"i\" src=\"a.png\" alt=\"A\"></p><object id=\"o\" data=\"m.swf\">"
                                        "<span id=\"in\">x</span></object></body></html>");
    ASSERT_NE(view, nullptr);
    const auto run = [&](const char* command, size_t count) {
        window->Action(command)->trigger();
        return WaitFor([&] { return dialogs.size() + messages.size() >= count; }, 8000);
    };
    // PARAM outside an object: the message, no dialog; inside: the dialog.
    Select(view, "p");
    ASSERT_TRUE(run("MMNU_Narz_Java_Parametr", 1));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Dla tego elementu nie można określać parametrów!"), std::string::npos);
    EXPECT_TRUE(dialogs.empty());
    Select(view, "in");
    ASSERT_TRUE(run("MMNU_Narz_Java_Parametr", 2));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], "param");
    // BODY: the page's BODY in its dialog, whatever is selected.
    ASSERT_TRUE(run("MMNU_Narz_Body", 3));
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1], "body");
    // The image command on a selected image re-edits it.
    bool done = false;
    view->RunScript("var s = document.getSelection(), r = document.createRange();"
                    "r.selectNode(document.getElementById('i')); s.removeAllRanges(); s.addRange(r);",
                    [&](const QVariant&) { done = true; });
    ASSERT_TRUE(WaitFor([&] { return done; }));
    ASSERT_TRUE(run("MainMenu_Narzedzia_Grafika", 4));
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[2], "image");
    EXPECT_EQ(messages.size(), 1u);
}

// The selection list command on a selected list re-edits it; its OPTION elements come to
// the dialog's option list as text and value.
TEST_F(VisualCommands, ASelectionListIsReeditedWithItsOptions) {
    app::TVisualView* view = OpenVisual("<html><head><title>t</title></head><body><form><select id=\"s\" name=\"s\">"
                                        "<option value=\"1\">One</option><option>Two words</option></select></form>"
                                        "</body></html>");
    ASSERT_NE(view, nullptr);
    bool done = false;
    view->RunScript("var s = document.getSelection(), r = document.createRange();"
                    "r.selectNode(document.getElementById('s')); s.removeAllRanges(); s.addRange(r);",
                    [&](const QVariant&) { done = true; });
    ASSERT_TRUE(WaitFor([&] { return done; }));
    window->Action("MainMenu_Narzedzia_Formularze_FSelect")->trigger();
    ASSERT_TRUE(WaitFor([&] { return !dialogs.empty() || !messages.empty(); }, 8000));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], "select One=1 Two words=");
    EXPECT_TRUE(messages.empty());
}

} // namespace
