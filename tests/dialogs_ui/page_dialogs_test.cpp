// The page dialogs as widgets over a real page: the META dialog re-reads the page's META
// block (selected by the command's own routine) and writes it back with the unknown tag
// kept; the table of contents lists the page's anchors; the selected text becomes a table.
#include <filesystem>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "dialogs/dialogs_fixture.h"
#include "dialogs/ui/meta_dialog.h"
#include "dialogs/ui/page_small_dialogs.h"
#include "dialogs/ui/table_of_contents_dialog.h"
#include "documents/file_objects.h"
#include "documents/head_section.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/lang_text.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"
#include "platform/locations.h"

namespace {

using foundation::AnsiString;

class PageDialogs : public dialogs::test::DialogsTest {
protected:
    documents::TFileObject& Open(const std::string& text) { return Page(text, "HTML 4.01"); }
};

TEST_F(PageDialogs, MetaDialogRereadsTheBlockAndKeepsUnknownTags) {
    documents::TFileObject& doc = Open(
        "<html>\r\n<head>\r\n<title>Tytul</title>\r\n<meta name=\"keywords\" content=\"dom, ogrod, Dom\">\r\n"
        "<meta property=\"og:title\" content=\"T\">\r\n</head>\r\n<body></body>\r\n</html>\r\n");
    ASSERT_TRUE(documents::SelectMetaBlock({}));
    EXPECT_EQ(editor::GetSelText(*doc.MemoSource),
              "<meta name=\"keywords\" content=\"dom, ogrod, Dom\">\r\n<meta property=\"og:title\" content=\"T\">");
    dialogs::ui::TMetaDlg dialog;
    dialog.ReadSelection = true;
    dialog.show();
    EXPECT_EQ(dialog.EDT_Title->text(), "Tytul");
    ASSERT_EQ(dialog.Lista_Klucze->count(), 2);
    EXPECT_TRUE(dialog.Check_Klucze->isChecked());
    dialog.Check_Data->setChecked(false);
    dialog.Przycisk_OKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const AnsiString lines = language::JoinLines(dialog.ResultLines, "\n");
    EXPECT_NE(lines.find("content=\"dom,ogrod\""), AnsiString::npos) << lines;
    EXPECT_NE(lines.find("<meta property=\"og:title\" content=\"T\">"), AnsiString::npos) << lines;
    EXPECT_NE(lines.find("Content-Language"), AnsiString::npos) << lines;  // not an HTML 5 page
}

// A page without a META tag gets a bare one in its head, selected for the dialog.
TEST_F(PageDialogs, MetaBlockIsMadeWhenThePageHasNone) {
    documents::TFileObject& doc = Open("<html>\r\n<head>\r\n<title>x</title>\r\n</head>\r\n</html>\r\n");
    ASSERT_TRUE(documents::SelectMetaBlock({}));
    EXPECT_EQ(language::LowerText(editor::GetSelText(*doc.MemoSource)), "<meta>");
    EXPECT_NE(doc.MemoSource->LineStore().GetTextStr().find("<head>\r\n"), std::string::npos);
}

TEST_F(PageDialogs, TableOfContentsListsAnchorsAndTextBecomesATable) {
    Open("<h1 id=\"intro\">A</h1>\r\n<a name=\"top\"></a>\r\n<a href=\"x.html\">x</a>\r\n");
    dialogs::ui::TSpisTDlg toc;
    toc.show();
    ASSERT_EQ(toc.LST_Lokalne->topLevelItemCount(), 2);
    EXPECT_EQ(toc.LST_Lokalne->topLevelItem(0)->text(1), "#top");
    EXPECT_EQ(toc.LST_URLe->topLevelItemCount(), 1);
    toc.RAD_OL->setChecked(true);
    toc.Przycisk_OKClick();
    ASSERT_EQ(toc.result(), QDialog::Accepted);
    EXPECT_EQ(language::JoinLines(toc.ResultLines, "\n"),
              "<ol>\n<li><a href=\"#top\">top</a></li>\n<li><a href=\"#intro\">intro</a></li>\n</ol>");

    dialogs::ui::TFRM_TextToTable table;
    table.SourceText = "a;b\r\nc;d";
    table.Modes[3]->setChecked(true);
    table.CHK_TableTag->setChecked(false);
    table.Przycisk_OKClick();
    ASSERT_EQ(table.result(), QDialog::Accepted);
    EXPECT_EQ(table.TableText, "<tr><td>a</td><td>b</td></tr>\r\n<tr><td>c</td><td>d</td></tr>\r\n");
    // The separator mode without a separator keeps the dialog open with a message.
    dialogs::ui::TFRM_TextToTable empty;
    empty.Modes[4]->setChecked(true);
    empty.Przycisk_OKClick();
    EXPECT_NE(empty.result(), QDialog::Accepted);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), language::Ansi("Musisz określić separator komórek!"));
}

} // namespace
