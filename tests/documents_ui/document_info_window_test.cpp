// The document information window over a fixture page: the statistics and load-time pages
// (facts, link counts, embedded files with sizes, a missing one in red, the times), the
// sizes list sorted by a header click, the bookmark and to-do lists, and the blank state.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBox>
#include <QTreeWidget>

#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "documents/ui/document_info_window.h"
#include "editor/view/editor_store_options.h"
#include "foundation/global_options.h"
#include "platform/ansi_text.h"

namespace {

using documents::ui::TDocInfo_DLG;
namespace fs = std::filesystem;

// The tests share the program's global options and its one collection of open documents, so both
// are brought back to a known state around each test.
class DocInfoDialogTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override { foundation::ResetGlobalOptionsToDefaults(); }
    // Removing index 0 until the count is zero stays valid while the remaining documents move
    // down. One left open would shift the indexes the next test relies on.
    void TearDown() override {
        while (Docs().GetCount() > 0) Docs().RemoveDocument(0);
    }
    static documents::TFileObjects& Docs() { return documents::FileObjects(); }
    // Writes the bytes as given, so line breaks and encoding reach the loader untouched. A failed
    // assertion here leaves only this helper; the calling test runs on.
    void Open(const std::string& name, const std::string& text) {
        const fs::path path = env.Root() / name;
        vorlan::test::WriteFileBytes(path, text);
        ASSERT_TRUE(Docs().OpenDocument(platform::NativeToAnsiPath(path.string()), true));
    }
    // Looks a row up by its caption, so tests do not depend on row order; a caption that is not
    // found gives a text that shows up plainly in the failure message.
    static QString Value(QTreeWidget* list, const char* caption) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == QString::fromUtf8(caption)) return list->topLevelItem(i)->text(1);
        return "<missing>";
    }
};

TEST_F(DocInfoDialogTest, StatisticsAndLoadTimeOfAFixturePage) {
    // Only a.png is created. The page also names gone.png, which gives the sizes list its missing
    // file.
    vorlan::test::WriteFileBytes(env.Root() / "a.png", std::string(2048, 'a'));
    Open("page.html",
         "<html><head><title>Strona</title></head><body>\r\n<a name=\"top\"></a>\r\n"
         "<img src=\"a.png\"> <img src=\"gone.png\">\r\n<a href=\"other.html\">o</a> <a href=\"http://x.pl/\">r</a>\r\n"
         "</body></html>");
    TDocInfo_DLG dialog;
    // The refresh fills in the cheap facts and leaves the statistics pending; they are worked out
    // when their page is first shown, which clears the flag.
    dialog.RefreshGeneralInfo();
    EXPECT_TRUE(dialog.StatsPending);
    EXPECT_EQ(dialog.LBL_Author->text(), QString::fromUtf8("(w trakcie edycji)"));
    dialog.ShowPage(TDocInfo_DLG::pgStatistics);
    EXPECT_FALSE(dialog.StatsPending);
    EXPECT_EQ(Value(dialog.LST_General, "Tytuł dokumentu"), "Strona");
    EXPECT_EQ(Value(dialog.LST_General, "Nazwa pliku"), "page.html");
    // The fixture holds four line breaks with text after the last, and the figure shown equals the
    // number of breaks.
    EXPECT_EQ(Value(dialog.LST_General, "Liczba linii"), "4");
    // The three anchors fall into separate counts: the one with a name is a label, "other.html" is
    // a local link and the http address a remote one.
    EXPECT_EQ(Value(dialog.LST_Odnosnik, "Etykiety w dokumencie"), "1");
    EXPECT_EQ(Value(dialog.LST_Odnosnik, "Odnośniki do lokalnych"), "1");
    EXPECT_EQ(Value(dialog.LST_Odnosnik, "Odnośniki do zdalnych"), "1");
    // An image counts as local by its address, whether or not the file exists.
    EXPECT_EQ(Value(dialog.LST_Inne_Pliki, "Osadzone grafiki"), QString::fromUtf8("lokalnych: 2, zdalnych: 0"));

    // Must stop the test on failure, because both rows are dereferenced below.
    ASSERT_EQ(dialog.LST_Sizes->topLevelItemCount(), 2);
    QTreeWidgetItem* a = dialog.LST_Sizes->topLevelItem(0);
    QTreeWidgetItem* gone = dialog.LST_Sizes->topLevelItem(1);
    EXPECT_EQ(a->text(0), "a.png");
    EXPECT_EQ(gone->text(0), "gone.png");
    EXPECT_EQ(gone->text(1), QString::fromUtf8("(brak pliku)"));
    EXPECT_EQ(gone->foreground(0).color(), QColor(Qt::red));
    // The document's share is the size of the text held in memory. The total adds the 2048 bytes
    // of a.png, and the missing file adds nothing.
    const int textSize = static_cast<int>(Docs().GetText(Docs().GetActiveIndex()).size());
    EXPECT_EQ(dialog.LBL_Doc_Size->text().toInt(), textSize);
    EXPECT_EQ(dialog.LBL_Files_Size->text(), "2048");
    EXPECT_EQ(dialog.LBL_All_Size->text().toInt(), textSize + 2048);

    // A header click sorts by that column; the same column again reverses.
    dialog.LST_Sizes->header()->sectionClicked(0);
    // This order was already there before the click, so it is the second click, which reverses it,
    // that shows the sorting at work.
    EXPECT_EQ(dialog.LST_Sizes->topLevelItem(0)->text(0), "a.png");
    dialog.LST_Sizes->header()->sectionClicked(0);
    EXPECT_EQ(dialog.LST_Sizes->topLevelItem(0)->text(0), "gone.png");
}

// The file size is the file's own bytes on disk, whatever its encoding and line breaks hold
// against the text the editor keeps.
TEST_F(DocInfoDialogTest, TheFileSizeIsTheSizeOfTheFileOnDisk) {
    // Each case would give a different byte count if the size were taken from converted text: a
    // byte order mark with multi-byte characters, bare LF breaks, and a mix of CR, LF and CR LF.
    const struct {
        const char* name;
        std::string line;
        std::string head;
    } cases[] = {
        {"utf8.html", "<p>za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE4\xB8\xAD\xE6\x96\x87 &#20013;\t\xE2\x80\x94</p>\r\n",
         "\xEF\xBB\xBF<meta charset=\"utf-8\">\r\n"},
        {"lf.html", "<p>a line with a tab\tand an LF break only</p>\n", "<html>\n"},
        {"mixed.html", "<p>CR\r<p>LF\n<p>CR LF\r\n", "<html>\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The line is repeated until the page reaches 900000 bytes, so any difference per line
        // adds up to one that the rounded figure can show.
        std::string page = c.head;
        while (page.size() < 900000) page += c.line;
        Open(c.name, page);
        TDocInfo_DLG dialog;
        dialog.RefreshGeneralInfo();
        dialog.ShowPage(TDocInfo_DLG::pgStatistics);
        // Read back from the disk rather than taken from the string, as this is the value the
        // window has to agree with.
        const auto onDisk = static_cast<std::int64_t>(fs::file_size(env.Root() / c.name));
        // The expected text goes through the same formatter, so the check is about which size is
        // used, not how it is written.
        EXPECT_EQ(Value(dialog.LST_General, "Rozmiar pliku"), QString::fromStdString(documents::FormatFileSize(onDisk, true)));
        // Closes the page so that the next case starts with no document open.
        Docs().RemoveDocument(Docs().GetActiveIndex());
    }
}

TEST_F(DocInfoDialogTest, LoadTimesOfA51200BytePage) {
    double a = 0, b = 0, c = 0;
    // The expected figures correspond to 64000, 128000 and 640000 bytes per unit of time: 51200 /
    // 64000 = 0.80, and twice and ten times that rate give 0.40 and 0.08.
    documents::ui::LoadTimes(51200, a, b, c);
    EXPECT_EQ(QString::number(a, 'f', 2), "0.80");
    EXPECT_EQ(QString::number(b, 'f', 2), "0.40");
    EXPECT_EQ(QString::number(c, 'f', 2), "0.08");
}

TEST_F(DocInfoDialogTest, BookmarksTodoItemsAndTheBlankState) {
    TDocInfo_DLG dialog;
    // No document is open yet, so this refresh must give the blank state instead of reading an
    // active document.
    dialog.RefreshGeneralInfo();
    EXPECT_EQ(dialog.LBL_Filename->text(), QString::fromUtf8("(brak dokumentu)"));
    EXPECT_FALSE(dialog.Tabs->isEnabled());

    Open("page.html", "one\r\ntwo\r\nthree\r\n");
    documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
    doc->MemoSource->SetBookmark(10, {0, 2});
    doc->AddCustomBookmark("start", 0, 0);
    documents::TFileObjectTodoItem todo;
    todo.Name = "Fix";
    todo.Priority = 3;
    todo.Description = "the <b> tag";
    doc->AddTodoItem(todo, 0, 1);
    documents::TFileObjectTodoItem unnamed;
    doc->AddTodoItem(unnamed, 0, 2);
    // The same window is refreshed again, which has to bring it out of the blank state and fill
    // the lists.
    dialog.RefreshGeneralInfo();
    ASSERT_EQ(dialog.LST_Bookmarks->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.LST_Bookmarks->topLevelItem(0)->text(0), QString::fromUtf8("zakładka 10"));
    EXPECT_EQ(dialog.LST_Bookmarks->topLevelItem(0)->text(1), "3");
    EXPECT_EQ(dialog.LST_Bookmarks->topLevelItem(1)->text(0), "start");
    ASSERT_EQ(dialog.LST_Todo->topLevelItemCount(), 1);  // the unnamed item is not listed
    EXPECT_EQ(dialog.LST_Todo->topLevelItem(0)->text(1), "3");
    dialog.LST_Todo->setCurrentItem(dialog.LST_Todo->topLevelItem(0));
    // The label takes rich text, so the description is escaped; otherwise its "<b>" would act as
    // markup and vanish from view.
    EXPECT_EQ(dialog.LBL_ToDoInfo->text(), QString::fromUtf8("<b>Treść zadania: </b>the &lt;b&gt; tag"));
    // A named bookmark takes a new name unless another has it; a numbered one keeps its caption.
    doc->AddCustomBookmark("end", 0, 2);
    // The rows are built on refresh, so the new bookmark needs one. Row 1 is still "start", the
    // named bookmark renamed next.
    dialog.RefreshGeneralInfo();
    dialog.LST_Bookmarks->setCurrentItem(dialog.LST_Bookmarks->topLevelItem(1));
    EXPECT_TRUE(dialog.RenameSelectedBookmark("begin"));
    EXPECT_TRUE(doc->HasCustomBookmark("begin"));
    EXPECT_FALSE(doc->HasCustomBookmark("start"));
    dialog.LST_Bookmarks->setCurrentItem(dialog.LST_Bookmarks->topLevelItem(0));
    EXPECT_FALSE(dialog.RenameSelectedBookmark("other"));
    EXPECT_EQ(dialog.LST_Bookmarks->topLevelItem(0)->text(0), QString::fromUtf8("zakładka 10"));
    dialog.LST_Todo->setCurrentItem(dialog.LST_Todo->topLevelItem(0));
    // Ticking the row marks the item done.
    dialog.LST_Todo->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // The tick has to reach the document's own item, which is why it is looked up there by name
    // and not read from the row.
    EXPECT_TRUE(doc->FindTodoItem("Fix")->Checked);
}

TEST_F(DocInfoDialogTest, GoingToABookmarkOrATaskOfAnotherOpenFileMakesItsDocumentActive) {
    Open("page.html", "one\r\ntwo\r\nthree\r\n");
    // Kept because opening the second file makes that one active.
    const int page = Docs().GetActiveIndex();
    documents::TFileObject* doc = Docs().GetDocument(page);
    doc->AddCustomBookmark("mark", 0, 2);
    documents::TFileObjectTodoItem todo;
    todo.Name = "Fix";
    doc->AddTodoItem(todo, 0, 1);
    const documents::AnsiString file = doc->FileName;
    Open("other.html", "x\r\n");
    TDocInfo_DLG dialog;
    // In this mode the window describes the file named here instead of the active document, so its
    // lists belong to page.html while other.html is in front.
    dialog.FileMode = true;
    dialog.InfoFileName = file;
    dialog.RefreshGeneralInfo();
    ASSERT_EQ(dialog.LST_Bookmarks->topLevelItemCount(), 1);
    dialog.LST_Bookmarks->setCurrentItem(dialog.LST_Bookmarks->topLevelItem(0));
    dialog.BTN_Goto->click();
    // The jump has to switch documents first and then move the caret; a caret moved in the wrong
    // document would fail one of these two checks.
    EXPECT_EQ(Docs().GetActiveIndex(), page);
    EXPECT_EQ(doc->MemoSource->GetCaretPoint().Y, 2);

    // With two documents open the indexes are 0 and 1, so 1 - page is the other one. Going back to
    // it makes the to-do button do the switch itself.
    Docs().SelectDocument(1 - page);
    ASSERT_EQ(dialog.LST_Todo->topLevelItemCount(), 1);
    dialog.LST_Todo->setCurrentItem(dialog.LST_Todo->topLevelItem(0));
    dialog.BTN_Todo_Goto->click();
    EXPECT_EQ(Docs().GetActiveIndex(), page);
    EXPECT_EQ(doc->MemoSource->GetCaretPoint().Y, 1);
}

} // namespace

namespace {

TEST_F(DocInfoDialogTest, TodoRowsSortByPriorityAndAnOutOfRangePriorityTakesTheColoursOfFive) {
    editor::ApplyTodoPriorityColors(true);
    Open("tasks.html", "a\r\nb\r\nc\r\n");
    documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
    // Added in an order that differs from the sorted one. Compared as text, 12 would fall between
    // 1 and 5, so only a numeric sort puts "Twelve" last.
    for (const auto& [name, priority, line] : {std::tuple{"Five", 5, 0}, std::tuple{"Twelve", 12, 1}, std::tuple{"One", 1, 2}}) {
        documents::TFileObjectTodoItem item;
        item.Name = name;
        item.Priority = priority;
        doc->AddTodoItem(item, 0, line);
    }
    TDocInfo_DLG dialog;
    dialog.RefreshGeneralInfo();
    dialog.LST_Todo->header()->sectionClicked(1);
    ASSERT_EQ(dialog.LST_Todo->topLevelItemCount(), 3);
    EXPECT_EQ(dialog.LST_Todo->topLevelItem(0)->text(0), "One");
    EXPECT_EQ(dialog.LST_Todo->topLevelItem(2)->text(0), "Twelve");
    // After sorting, rows 1 and 2 hold priorities 5 and 12; the higher value borrows the colours
    // of 5.
    EXPECT_EQ(dialog.LST_Todo->topLevelItem(2)->background(0).color(), dialog.LST_Todo->topLevelItem(1)->background(0).color());
    // Shows that colours really vary with priority; without it the equality above would also hold
    // if no row were coloured.
    EXPECT_NE(dialog.LST_Todo->topLevelItem(0)->background(0).color(), dialog.LST_Todo->topLevelItem(1)->background(0).color());
}

} // namespace
