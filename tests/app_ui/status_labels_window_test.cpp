// The document's state in the window built with the program's plug-ins: Save offered only
// for unsaved changes, the mini preview enabled by every refresh, and the status labels'
// clicks (the summary) and double clicks (insert or overwrite, go to line).
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "documents/ui/find_dialog.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "language/parsers.h"
#include "program_window_fixture.h"

namespace {

namespace fs = std::filesystem;

class StatusLabelsWindow : public vorlan::test::ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        language::TParsers::InitDefaultExtensions();
        window = std::make_unique<vorlan::test::TProgramWindow>();
        (*window)->resize(1000, 600);
        QApplication::setActiveWindow(window->window.get());
    }
    void TearDown() override {
        if (auto* dialog = (*window)->findChild<documents::TIdzDoEDlg*>()) dialog->close();
        SetOverwrite(false);
        window.reset();
        ProgramWindowTest::TearDown();
    }
    void SetOverwrite(bool on) {
        auto& docs = documents::FileObjects();
        if (documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex()); doc && doc->MemoSource)
            doc->MemoSource->SetOverwriteMode(on);
    }
    fs::path OpenPage(const std::string& name, const std::string& text) {
        const fs::path file = env.Root() / name;
        vorlan::test::WriteFileBytes(file, text);
        EXPECT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
        QApplication::processEvents();
        return file;
    }
    QAction* Action(const char* name) const { return (*window)->Action(name); }
    QLabel* Label(const char* name) const { return (*window)->findChild<QLabel*>(name); }

    std::unique_ptr<vorlan::test::TProgramWindow> window;
};

// Plik > Zapisz (and Ctrl+S) is greyed for an unchanged document, offered after a key, greyed
// again once saved; the File menu shows the same command.
TEST_F(StatusLabelsWindow, SaveIsOfferedOnlyForUnsavedChanges) {
    QAction* save = Action("MMNU_Zachowaj");
    ASSERT_NE(save, nullptr);
    QMenu* file = (*window)->findChild<QMenu*>("MainMenu_PLIK");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->actions().contains(save));
    const fs::path page = OpenPage("page.html", "<p>a</p>");
    EXPECT_FALSE(save->isEnabled());
    (*window)->Editor()->setFocus();
    QTest::keyClick((*window)->Editor(), Qt::Key_X);
    EXPECT_TRUE(save->isEnabled());
    // The document commands enabled together keep the rule.
    (*window)->UpdateEditorActions();
    EXPECT_TRUE(save->isEnabled());
    QTest::keyClick((*window)->Editor(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(vorlan::test::ReadFileBytes(page), "x<p>a</p>");
    EXPECT_FALSE(save->isEnabled());
    (*window)->UpdateEditorActions();
    EXPECT_FALSE(save->isEnabled());
    // Another document, changed, offers it; going back to the saved one greys it.
    OpenPage("other.html", "<p>b</p>");
    QTest::keyClick((*window)->Editor(), Qt::Key_Y);
    EXPECT_TRUE(save->isEnabled());
    documents::FileObjects().SelectDocument(0);
    QApplication::processEvents();
    EXPECT_FALSE(save->isEnabled());
}

// Without a document the mini preview command is greyed by the document commands; a refresh
// of the document interface (opening the open dialog) enables it again.
TEST_F(StatusLabelsWindow, EveryRefreshEnablesTheMiniPreview) {
    vorlan::test::TModalAnswers answers([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    QAction* preview = Action("MMNU_View_MiniPreview");
    ASSERT_NE(preview, nullptr);
    (*window)->UpdateEditorActions();
    ASSERT_FALSE(preview->isEnabled());
    Action("MainMenu_Wczytaj")->trigger();
    EXPECT_TRUE(preview->isEnabled());
}

// A click on a status label writes the document's summary into the status text; a double
// click on the mode label switches insert and overwrite, on the position label opens the
// go-to page on its line mode.
TEST_F(StatusLabelsWindow, TheStatusLabelsAnswerClicksAndDoubleClicks) {
    OpenPage("page.html", "<p>a</p>\r\n<p>b</p>\r\n");
    QLabel* help = Label("LBL_Status_Help");
    QLabel* mode = Label("LBL_Status_Mode");
    QLabel* pos = Label("LBL_Status_Pos");
    QLabel* modified = Label("LBL_Status_Modified");
    ASSERT_TRUE(help && mode && pos && modified);
    for (QLabel* label : {modified, pos, mode}) {
        help->clear();
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_TRUE(help->text().startsWith("Kodowanie: ")) << label->objectName().toStdString() << ": "
                                                               << help->text().toStdString();
    }

    EXPECT_EQ(mode->text().toStdString(), "wstawianie");
    QTest::mouseDClick(mode, Qt::LeftButton);
    EXPECT_TRUE(editor::TCustomMemoSource::GetOverwriteMode());
    EXPECT_EQ(mode->text().toStdString(), "nadpisywanie");
    QTest::mouseDClick(mode, Qt::LeftButton);
    EXPECT_FALSE(editor::TCustomMemoSource::GetOverwriteMode());
    EXPECT_EQ(mode->text().toStdString(), "wstawianie");

    QTest::mouseDClick(pos, Qt::LeftButton);
    auto* dialog = (*window)->findChild<documents::TIdzDoEDlg*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->ActivePage(), documents::TIdzDoEDlg::pgGoTo);
    EXPECT_TRUE(dialog->RAD_Linia->isChecked());
}

} // namespace
