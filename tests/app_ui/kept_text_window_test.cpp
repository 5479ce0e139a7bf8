// Commands of the window's menus that replace text, given as a user gives them, on a page
// holding references written out as text and lines with breaks of every kind: the save
// holds exactly the command's change, and Undo to the start followed by a save gives the
// page's bytes back.
#include <filesystem>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "plugged_window_fixture.h"

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/program_start.h"
#include "app/ui/tool_windows.h"
#include "app/user_data_setup.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "editor/ui/qt_clipboard.h"
#include "foundation/global_options.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"
#include "platform/clipboard.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"

namespace {

namespace fs = std::filesystem;

// U+4E2D as UTF-8 bytes. It must be defined before kPage, which copies it during static
// initialization in order of definition.
const std::string kHan = "\xE4\xB8\xAD";
// One character in three spellings: decimal reference &#20013;, raw UTF-8 and hex reference
// &#x4E2D; (0x4E2D is 20013). Decoding or re-encoding any of them would show as changed bytes. The
// four lines end in CR LF, LF, CR and nothing, so a break rewritten to another kind shows too.
const std::string kPage = "<p>Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 &#20013; " + kHan +
                          "</p>\r\n<b>x</b>\n<script>var s = \"&#20013;\";</script>\r<i>&#x4E2D;</i>";

// The wait is public because the step lambdas call it through a KeptTextWindow reference from
// inside a derived test class, where a protected member would not compile.
class KeptTextWindow : public vorlan::test::PluggedWindowTest {
public:
    // Cut and Copy follow the selection at the window's idle tick, as a user finds them.
    void WaitForEditActions() { QTest::qWait(400); }
};

TEST_F(KeptTextWindow, CommandsKeepReferencesAndBreaksTheyLeaveAlone) {
    using Steps = std::function<void(KeptTextWindow&, editor::TCustomMemoSource&)>;
    struct Case {
        const char* name;
        Steps steps;
        // The whole expected file, compared byte for byte, so a row also fixes what the command
        // must leave alone, such as the text inside the script.
        std::string saved;
    } cases[] = {
        {"Znaczniki na WIELKIE LITERY", [](KeptTextWindow& t, auto&) { t.Trigger("MMNU_Edit_Tag_Case_Up"); },
         "<P>Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 &#20013; " + kHan +
             "</P>\r\n<B>x</B>\n<SCRIPT>var s = \"&#20013;\";</SCRIPT>\r<I>&#x4E2D;</I>"},
        {"Usuń polskie znaki", [](KeptTextWindow& t, auto&) { t.Trigger("MMNU_Pis_DelPol"); },
         "<p>Zazolc &#20013; " + kHan + "</p>\r\n<b>x</b>\n<script>var s = \"&#20013;\";</script>\r<i>&#x4E2D;</i>"},
        {"Select All, Cut, Paste from the menu",
         [](KeptTextWindow& t, auto&) {
             // The cut takes the whole page, so everything saved afterwards has come back through
             // the clipboard, with its references and its lone LF and CR.
             t.Trigger("MMNU_SelectAll");
             t.WaitForEditActions();
             t.Trigger("MMNU_Wytnij");
             t.Trigger("MMNU_Wklej");
         },
         kPage},
        {"a selection across a CR cut and pasted with the keys at the end",
         [](KeptTextWindow& t, editor::TCustomMemoSource& m) {
             // The search result counts a CR LF as two, the selection offset as one; one break
             // lies before "<b>", hence the 1 taken off.
             const int64_t from = static_cast<int64_t>(m.Lines().GetTextStr().find("<b>")) - 1;  // a CR LF is one
             editor::SetSelStart(m, from);
             // The LF and the CR count one each here, giving 46 positions. The selection ends
             // after the CR, at the start of the "<i>" line.
             editor::SetSelLength(m, static_cast<int64_t>(std::string("<b>x</b>\n<script>var s = \"&#20013;\";</script>\r").size()));
             t.Key(Qt::Key_X, Qt::ControlModifier);
             // After the cut the caret stands before "<i>"; the paste has to follow "</i>", so the
             // saved page ends with the CR that was cut.
             t.Key(Qt::Key_End, Qt::ControlModifier);
             t.Key(Qt::Key_V, Qt::ControlModifier);
         },
         "<p>Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 &#20013; " + kHan +
             "</p>\r\n<i>&#x4E2D;</i><b>x</b>\n<script>var s = \"&#20013;\";</script>\r"},
        {"Duplikuj zaznaczenie",
         [](KeptTextWindow& t, editor::TCustomMemoSource& m) {
             // The second break is a lone LF in the file, yet it also costs one: the text searched
             // here holds it as CR LF.
             const int64_t from = static_cast<int64_t>(m.Lines().GetTextStr().find("\"&#20013;\"")) - 2;  // two CR LF
             editor::SetSelStart(m, from);
             // Ten positions are the eight of &#20013; and its two quotes, so the copy lands
             // directly behind the closing quote.
             editor::SetSelLength(m, 10);
             t.Trigger("ACT_DuplicateBlock");
         },
         "<p>Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 &#20013; " + kHan +
             "</p>\r\n<b>x</b>\n<script>var s = \"&#20013;\"\"&#20013;\";</script>\r<i>&#x4E2D;</i>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing the previous row's document makes the page opened below number 0. It also ends
        // the use of the previous row's model reference.
        CloseAll();
        const fs::path file = env.Root() / "page.html";
        vorlan::test::WriteFileBytes(file, kPage);
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.OpenDocument(file.string(), true));
        editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
        window->Editor()->setFocus();
        QApplication::processEvents();
        c.steps(*this, model);
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(vorlan::test::ReadFileBytes(file), c.saved);
        // Undo runs after a save, so the history has to survive saving. The limit of 50 keeps the
        // loop finite if CanUndo stays true.
        for (int i = 0; i < 50 && model.CanUndo(); ++i) Trigger("MMNU_Undo");
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(vorlan::test::ReadFileBytes(file), kPage);
    }
}

} // namespace

namespace {

// The same commands on a page holding many references written out as text (the document
// then looks them up by place instead of one by one): each copy of the small page keeps
// what it kept alone.
TEST_F(KeptTextWindow, ManyReferencesAreKeptAsOnASmallPage) {
    // Joins 40 copies with 39 CR LF and puts none after the last. For kPage that makes 160 lines
    // and 120 written references; the expected texts are built the same way.
    const auto repeated = [](const std::string& one) {
        std::string all;
        for (int i = 0; i < 40; ++i) all += (i ? "\r\n" : "") + one;
        return all;
    };
    const std::string page = repeated(kPage);
    struct Case {
        const char* name;
        std::function<void(KeptTextWindow&)> steps;
        std::string saved;
    } cases[] = {
        {"Znaczniki na WIELKIE LITERY", [](KeptTextWindow& t) { t.Trigger("MMNU_Edit_Tag_Case_Up"); },
         repeated("<P>Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 &#20013; " + kHan +
                  "</P>\r\n<B>x</B>\n<SCRIPT>var s = \"&#20013;\";</SCRIPT>\r<I>&#x4E2D;</I>")},
        {"Usuń polskie znaki", [](KeptTextWindow& t) { t.Trigger("MMNU_Pis_DelPol"); },
         repeated("<p>Zazolc &#20013; " + kHan + "</p>\r\n<b>x</b>\n<script>var s = \"&#20013;\";</script>\r<i>&#x4E2D;</i>")},
        {"Select All, Cut, Paste from the menu",
         [](KeptTextWindow& t) {
             t.Trigger("MMNU_SelectAll");
             t.WaitForEditActions();
             t.Trigger("MMNU_Wytnij");
             t.Trigger("MMNU_Wklej");
         },
         page},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseAll();
        const fs::path file = env.Root() / "many.html";
        vorlan::test::WriteFileBytes(file, page);
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.OpenDocument(file.string(), true));
        editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
        window->Editor()->setFocus();
        QApplication::processEvents();
        c.steps(*this);
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(vorlan::test::ReadFileBytes(file), c.saved);
        // The limit also demands grouped undo: upper-casing touches 320 tags, and one undo step
        // per tag would leave the page changed after 50.
        for (int i = 0; i < 50 && model.CanUndo(); ++i) Trigger("MMNU_Undo");
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(vorlan::test::ReadFileBytes(file), page);
    }
}

} // namespace
