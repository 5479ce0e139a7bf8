// Keys typed into the editor control over a page with mixed line breaks, then saved: the
// bytes on disk keep every break's kind through Backspace, Delete, Enter and Ctrl+Z.
#include <string>
#include <vector>

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "editor/ui/editor_widget.h"
#include "foundation/global_options.h"

namespace documents::test {
namespace {

using LineBreakKeys = vorlan::test::IsolatedTest;

// One key press in the form QTest::keyClick takes. A case sends its list of these in order to one
// editor, so Ctrl+Z acts on the earlier keys of the same case.
struct LineBreakKey {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
};

TEST_F(LineBreakKeys, KeysAndUndoKeepEveryBreaksKindOnDisk) {
    foundation::ResetGlobalOptionsToDefaults();
    SetQuestionHook([](const AnsiString&, const AnsiString&, int) { return mrNo; });
    const LineBreakKey backspace{Qt::Key_Backspace, Qt::NoModifier};
    const LineBreakKey del{Qt::Key_Delete, Qt::NoModifier};
    const LineBreakKey enter{Qt::Key_Return, Qt::NoModifier};
    const LineBreakKey undo{Qt::Key_Z, Qt::ControlModifier};
    const LineBreakKey left{Qt::Key_Left, Qt::NoModifier};
    const LineBreakKey x{Qt::Key_X, Qt::NoModifier};
    // Each marked string must hold one "|", which is cut out before the file is written.
    struct Case {
        const char* what;
        const char* marked;  // the file's bytes, "|" the caret
        std::vector<LineBreakKey> keys;
        const char* saved;
    } cases[] = {
        {"Backspace at the start of line 3", "line 1\nline 2\r\n|line 3\n", {backspace}, "line 1\nline 2line 3\n"},
        {"Delete at the end of line 2", "line 1\nline 2|\r\nline 3\n", {del}, "line 1\nline 2line 3\n"},
        {"Backspace, then Ctrl+Z", "line 1\nline 2\r\n|line 3\n", {x, left, backspace, undo},
         "line 1\nline 2\r\nxline 3\n"},
        {"Enter at the end of an LF line of a CR file", "a\rb|\nc\rd\r", {enter}, "a\rb\r\n\nc\rd\r"},
    };
    const std::filesystem::path file = env.Root() / "breaks.html";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string marked = c.marked;
        const size_t at = marked.find('|');
        vorlan::test::WriteFileBytes(file, marked.substr(0, at) + marked.substr(at + 1));
        TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(file.string(), true));
        editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
        int64_t caret = 0;  // the model counts a line break as one character
        // A \r\n before the caret counts once, through its \n. In the first case the marker is at
        // byte 15 and the caret becomes 14; in "a\rb|\nc\rd\r" the lone \r counts, which gives 3.
        for (size_t i = 0; i < at; ++i)
            if (!(marked[i] == '\r' && i + 1 < at && marked[i + 1] == '\n')) ++caret;
        editor::SetSelStart(model, caret);
        // Declared after the list, so the editor is destroyed first, while the list still exists.
        editor::TDCMemo memo;
        memo.SetMemoSource(&model);
        memo.resize(400, 200);
        memo.show();
        memo.activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // keys must wait for this and for setFocus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&memo));
        memo.setFocus();
        for (const LineBreakKey& k : c.keys) QTest::keyClick(QApplication::focusWidget(), k.key, k.mods);
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(vorlan::test::ReadFileBytes(file), c.saved);
    }
    SetQuestionHook({});
}

} // namespace
} // namespace documents::test
