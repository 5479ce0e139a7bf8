// The main window over the editor frame: both editors of the split view take the
// document's view options and the window's events, commands follow the active editor,
// and Ctrl+Tab switches documents from inside the editor.
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/folding/web_folding.h"
#include "editor/ui/editor_frame.h"
#include "foundation/global_options.h"
#include "foundation/theme_colors.h"

namespace {

namespace fs = std::filesystem;
using app::TMainFormx;

class EditorFrameWindow : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        keptDark = foundation::isDarkMode;
        app::InstallStartUpHooks();
    }
    void TearDown() override {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        foundation::isDarkMode = keptDark;
    }
    documents::TFileObject& Open(const std::string& name, const std::string& text) {
        const fs::path file = env.Root() / "site" / name;
        vorlan::test::WriteFileBytes(file, text);
        auto& list = documents::FileObjects();
        EXPECT_TRUE(list.OpenDocument(file.string(), true));
        return *list.GetDocument(list.GetActiveIndex());
    }
    static void FocusIn(QWidget* w) {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(w, &in);
    }
    bool keptDark = false;
};

// A large page is painted first and folded right after: its fold regions are those the
// whole-text scan finds, with every region open.
TEST_F(EditorFrameWindow, ALargePageIsFoldedOnceItsEditorHasPainted) {
    TMainFormx window;
    window.resize(900, 600);
    window.show();
    std::string text;
    for (int i = 0; i < 8000; ++i) text += "<div>\r\n<p>" + std::to_string(i) + "</p>\r\n</div>\r\n";
    documents::TFileObject& doc = Open("big.html", text);
    editor::TDcVorMemo* memo = window.EditorFrame()->Memo();
    ASSERT_EQ(memo->MemoSource(), doc.MemoSource.get());
    // Not folded before the first paint.
    EXPECT_FALSE(doc.MemoSource->GetLineItem(1)->HasFlag(editor::lfFoldable));
    memo->grab();
    QApplication::processEvents();
    EXPECT_TRUE(memo->WebFoldingActive());
    const std::vector<editor::TFoldRegion> regions = editor::FindModelFoldRegions(*doc.MemoSource, "HTML+PHP extended");
    ASSERT_EQ(regions.size(), 8000u);
    const std::vector<int> levels = editor::FoldLevelsOf(regions, doc.MemoSource->GetLineCount());
    for (int line = 0; line < doc.MemoSource->GetLineCount(); ++line) {
        ASSERT_EQ(doc.MemoSource->GetLineItem(line)->FoldLevel, levels[static_cast<size_t>(line)]) << line;
        ASSERT_EQ(doc.MemoSource->GetLineItem(line)->HasFlag(editor::lfFoldable), levels[static_cast<size_t>(line)] > 0)
            << line;
    }
    for (const editor::TFoldRegion& r : regions) ASSERT_EQ(doc.MemoSource->GetFoldState(r.first), 1) << r.first;
}

TEST_F(EditorFrameWindow, BothEditorsOfTheSplitViewTakeTheDocumentsOptionsAndTheWindowsEvents) {
    TMainFormx window;
    window.resize(900, 600);
    window.show();
    documents::TFileObject& doc = Open("a.html", "<div>\r\n<p>b</p>\r\n</div>\r\n<p>d</p>\r\n");
    editor::TMultiEditor* frame = window.EditorFrame();
    ASSERT_EQ(doc.MemoSource->GetFoldState(0), 1);
    window.Action("BTN_Mini_DividedEditor_Vertical")->trigger();
    ASSERT_NE(frame->Memo2(), nullptr);
    // The fold regions stay (both editors show them).
    EXPECT_EQ(doc.MemoSource->GetFoldState(0), 1);
    EXPECT_TRUE(frame->Memo2()->WebFoldingActive());
    EXPECT_TRUE(frame->Memo2()->isVisible());
    EXPECT_TRUE(frame->SideBySide());
    EXPECT_EQ(frame->Memo2()->MemoSource(), doc.MemoSource.get());

    window.Action("MMNU_NoWordWrap")->trigger();
    window.Action("BTN_Mini_Special")->trigger();
    for (editor::TDcVorMemo* memo : {frame->Memo(), frame->Memo2()}) {
        EXPECT_EQ(memo->Properties().WordWrap, doc.WordWrap);
        EXPECT_EQ(memo->Options().Has(editor::moDrawSpecialSymbols), doc.ShowAllChars);
        EXPECT_TRUE(doc.ShowAllChars);
        EXPECT_EQ(memo->PopupMenu, window.EditorPopupMenu());
    }
    // A change of look re-applies the shared options to the editors: the document's own
    // options come back on both.
    foundation::isDarkMode = !foundation::isDarkMode;
    frame->ApplyEditorTheme();
    for (editor::TDcVorMemo* memo : {frame->Memo(), frame->Memo2()})
        EXPECT_TRUE(memo->Options().Has(editor::moDrawSpecialSymbols));
    foundation::isDarkMode = keptDark;
    frame->ApplyEditorTheme();

    // The second editor's gutter click sets a bookmark as the first one's does.
    frame->Memo2()->Events.OnClickGutter(*frame->Memo2(), 2, -1, {});
    EXPECT_EQ(doc.NumberedBookmarkAtLine(2), 1);
    EXPECT_EQ(doc.MemoSource->GetCaretPoint().Y, 2);

    // The editor last focused is the one commands work on.
    FocusIn(frame->Memo2());
    EXPECT_EQ(window.Editor(), window.SecondEditor());
    FocusIn(frame->Memo());
    EXPECT_EQ(window.Editor(), static_cast<editor::TDCMemo*>(frame->Memo()));
    FocusIn(frame->Memo2());
    // Back to a single view: the main editor again, the second hidden and detached.
    window.Action("BTN_Mini_DividedEditor_Vertical")->trigger();
    EXPECT_EQ(doc.SplitMode, 0);
    EXPECT_FALSE(frame->Memo2()->isVisible());
    EXPECT_EQ(frame->Memo2()->MemoSource(), nullptr);
    EXPECT_EQ(window.Editor(), static_cast<editor::TDCMemo*>(frame->Memo()));
    // One split view: the frame's, with no splitter of the window's own.
    EXPECT_EQ(window.findChildren<QWidget*>("SPLT_Editors").size(), 1);
}

TEST_F(EditorFrameWindow, CtrlTabInTheEditorSwitchesDocumentsInsteadOfTyping) {
    TMainFormx window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto& list = documents::FileObjects();
    documents::TFileObject& a = Open("a.html", "aaa");
    documents::TFileObject& b = Open("b.html", "bbb");
    ASSERT_EQ(list.GetActiveIndex(), 1);
    const std::string textA = a.MemoSource->Lines().GetTextStr();
    const std::string textB = b.MemoSource->Lines().GetTextStr();
    // Both editors of a split view leave the keys to the window.
    b.SplitMode = 1;
    list.SelectDocument(0);
    list.SelectDocument(1);
    ASSERT_NE(window.SecondEditor(), nullptr);
    ASSERT_TRUE(window.SecondEditor()->isVisible());
    for (QWidget* editor : {static_cast<QWidget*>(window.EditorFrame()->Memo2()),
                            static_cast<QWidget*>(window.EditorFrame()->Memo())}) {
        list.SelectDocument(1);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(list.GetActiveIndex(), 0);
        window.Editor()->setFocus();
        QTest::keyClick(window.Editor(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(list.GetActiveIndex(), 1);
    }
    EXPECT_EQ(a.MemoSource->Lines().GetTextStr(), textA);
    EXPECT_EQ(b.MemoSource->Lines().GetTextStr(), textB);
    // A plain Tab is still the editor's.
    list.SelectDocument(0);
    window.Editor()->setFocus();
    QTest::keyClick(window.Editor(), Qt::Key_Tab);
    EXPECT_EQ(list.GetActiveIndex(), 0);
    EXPECT_NE(a.MemoSource->Lines().GetTextStr(), textA);
}

} // namespace
