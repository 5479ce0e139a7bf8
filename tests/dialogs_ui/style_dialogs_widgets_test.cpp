// The frameset and table editors, the selector wizard and the style dialogs as widgets:
// nothing is written before the frameset editor's OK, the table editor's cells and growing
// grid, the wizard's page checks, the style buttons of a tag dialog, the multiple values
// and the inline style dialog's preview page in the private folder.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/start_up.h"
#include "common/isolated_env.h"
#include "common/language_data.h"
#include "dialogs/ui/frameset_editor.h"
#include "dialogs/ui/list_dialog.h"
#include "dialogs/ui/selector_wizard.h"
#include "dialogs/ui/preview_browser.h"
#include "dialogs/ui/style_dialogs.h"
#include "dialogs/ui/table_editor.h"
#include "panels/ui/css_inspector_frame.h"
#include <QTreeView>
#include "documents/remote_documents.h"
#include "documents/file_objects.h"
#include "editor/model/memo_source.h"
#include "documents/message_hooks.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"
#include "platform/locations.h"
#include "platform/ui/modal_runner.h"

namespace {

namespace fs = std::filesystem;
using namespace dialogs;
using namespace dialogs::ui;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class StyleDialogWidgets : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        vorlan::test::UseShippedLanguageData(env.UserDataDir());
        language::TParsers::InitDefaultExtensions();
        app::InstallStartUpHooks();
        documents::SetMessageHook([this](documents::TMessageKind, const std::string&, const std::string& t) { shown.push_back(t); });
        documents::SetQuestionHook([this](const std::string&, const std::string&, int) { return answer; });
        fs::create_directories(env.Root() / "site");
        vorlan::test::WriteFileBytes(env.Root() / "site" / "page.html",
                                     "<html><head><style>.note { color: red }</style></head><body><p id=\"used\"></p></body></html>");
        ASSERT_TRUE(documents::FileObjects().OpenDocument((env.Root() / "site" / "page.html").string(), true));
    }
    void TearDown() override {
        platform::SetModalRunner({});
        SetPreviewBrowserHooks({});
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        documents::SetMessageHook({});
        documents::SetQuestionHook({});
        language::ResetTagDataFactory();
        foundation::ResetGlobalOptionsToDefaults();
    }
    std::vector<std::string> shown;
    int answer = documents::mrYes;
};

TEST_F(StyleDialogWidgets, FramesetPageIsWrittenOnlyAfterOk) {
    const fs::path target = env.Root() / "site" / "frames.html";
    for (const bool ok : {false, true}) {
        bool existedDuringEditor = true;
        platform::SetModalRunner([&](QDialog& dialog) {
            if (auto* files = dynamic_cast<QFileDialog*>(&dialog)) {
                files->selectFile(QString::fromStdString(target.string()));
                return int(QDialog::Accepted);
            }
            auto& editor = dynamic_cast<TFRM_FramesEDT&>(dialog);
            // The source page and the settings page, as the user goes through them.
            editor.GRP_Frames->setCurrentWidget(editor.BAR_FrameSettings);
            editor.EDT_FR_Name->setText("menu");
            editor.GRP_Frames->setCurrentWidget(editor.BAR_SourcePreview);
            existedDuringEditor = fs::exists(target);
            if (!ok) return int(QDialog::Rejected);
            editor.FinishWithMode(kMarkupHtmlUpper);
            return int(QDialog::Accepted);
        });
        NewFramesetDocument(nullptr);
        EXPECT_FALSE(existedDuringEditor);
        EXPECT_EQ(fs::exists(target), ok);
        if (ok) {
            const std::string page = ReadAll(target);
            EXPECT_EQ(page.rfind("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\"", 0), 0u) << page;
            EXPECT_NE(page.find("\t<FRAME NAME=\"menu\" SRC=\"\""), std::string::npos) << page;
            auto& docs = documents::FileObjects();
            EXPECT_EQ(docs.GetFileName(docs.GetActiveIndex()), target.string());
        }
    }
    // Saying No to the question ends the command before anything.
    answer = documents::mrNo;
    bool asked = false;
    platform::SetModalRunner([&](QDialog&) {
        asked = true;
        return int(QDialog::Rejected);
    });
    NewFramesetDocument(nullptr);
    EXPECT_FALSE(asked);
}

TEST_F(StyleDialogWidgets, FramesetSourceFollowsSplitsAndTheMarkupRadios) {
    TFRM_FramesEDT editor;
    editor.resize(800, 600);
    editor.show();
    QApplication::processEvents();
    editor.OnClickPanel(static_cast<TLayoutPanel*>(editor.PNL_Frames->Splitter->widget(1)));
    editor.DivideHorz();
    editor.RAD_XHTML->setChecked(true);
    editor.GRP_Frames->setCurrentWidget(editor.BAR_SourcePreview);
    const QString source = editor.TSM->toPlainText();
    EXPECT_TRUE(source.contains("<frameset cols=")) << source.toStdString();
    EXPECT_TRUE(source.contains("\t<frameset rows=")) << source.toStdString();
    EXPECT_EQ(source.count("<noframes>"), 2);
    // Removing the new split leaves two columns again; the root's split stays.
    editor.BTN_DelPanelClick();
    editor.BTN_DelPanelClick();
    editor.GRP_Frames->setCurrentWidget(editor.BAR_Frames);
    editor.GRP_Frames->setCurrentWidget(editor.BAR_SourcePreview);
    EXPECT_FALSE(editor.TSM->toPlainText().contains("rows="));
    EXPECT_TRUE(editor.TSM->toPlainText().contains("cols="));
}

TEST_F(StyleDialogWidgets, TableEditorKeepsTypedContentsWhenCellsChangeAndGrow) {
    TTabEdDlg editor;
    editor.CHK_Nbsp->setChecked(true);
    editor.SGR_Table->setCurrentCell(0, 0);
    editor.CHK_Kom_TH->setChecked(true);
    editor.EDT_Kom_Colspan->setValue(2);
    editor.ContentEditor->setPlainText("Nag");
    editor.SGR_Table->setCurrentCell(1, 0);
    editor.ContentEditor->setPlainText("A");
    // Another cell: the first keeps what was typed.
    editor.SGR_Table->setCurrentCell(1, 1);
    EXPECT_EQ(editor.SGR_Table->item(1, 0)->text(), "A");
    ASSERT_TRUE(editor.BuildMarkup(kMarkupHtmlLower));
    EXPECT_EQ(editor.MarkupText,
              "<table border=\"1\">\r\n<tr>\r\n\t<th colspan=\"2\">\r\n\tNag\r\n\t</th>\r\n\r\n</tr>\r\n<tr>\r\n"
              "\t<td>\r\n\tA\r\n\t</td>\r\n\t<td>\r\n\t&nbsp;\r\n\t</td>\r\n</tr>\r\n</table>\r\n");
    editor.SetDimensions(3, 4);
    EXPECT_EQ(editor.SGR_Table->rowCount(), 4);
    EXPECT_EQ(editor.SGR_Table->columnCount(), 3);
    EXPECT_EQ(editor.SGR_Table->item(0, 0)->text(), "Nag");
    EXPECT_EQ(editor.SGR_Table->item(1, 0)->text(), "A");
    EXPECT_EQ(editor.LST_Rows->topLevelItemCount(), 4);
    // A table ID the document uses already keeps the dialog open.
    editor.EDT_G_ID->setText("used");
    EXPECT_FALSE(editor.BuildMarkup(kMarkupHtmlLower));
    ASSERT_FALSE(shown.empty());
}

TEST_F(StyleDialogWidgets, TableEditorTakesWhatIsTypedIntoTheGrid) {
    TTabEdDlg editor;
    editor.show();
    editor.Notebook->setCurrentIndex(2);
    QApplication::processEvents();
    struct Typed {
        int row, col;
        const char* text;
        Qt::Key leave;
    };
    // Return ends the edit in place; Tab ends it by moving on to the next cell.
    for (const Typed& t : {Typed{0, 0, "Cennik", Qt::Key_Return}, Typed{1, 0, "Kawa", Qt::Key_Tab}, Typed{1, 1, "8 zl", Qt::Key_Return}}) {
        editor.SGR_Table->setCurrentCell(t.row, t.col);
        editor.SGR_Table->editItem(editor.SGR_Table->item(t.row, t.col));
        QApplication::processEvents();
        QWidget* field = QApplication::focusWidget();
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, t.text);
        QTest::keyClick(field, t.leave);
        QApplication::processEvents();
    }
    editor.SGR_Table->setCurrentCell(0, 0);
    editor.CHK_Kom_TH->click();
    EXPECT_EQ(editor.Table.Cell(0, 0).Content, "Cennik");
    EXPECT_TRUE(editor.Table.Cell(0, 0).IsHeader);
    EXPECT_EQ(editor.Table.Cell(1, 0).Content, "Kawa");
    EXPECT_EQ(editor.Table.Cell(1, 1).Content, "8 zl");
    EXPECT_EQ(editor.ContentEditor->toPlainText(), "Cennik");
}

TEST_F(StyleDialogWidgets, SelectorWizardChecksEachPageAndBuildsTheSelector) {
    TFRM_NewSelector wizard;
    wizard.BTN_NextClick();
    EXPECT_EQ(wizard.PGC_Wizard->currentIndex(), 0);  // no element chosen
    wizard.LST_Tags->setCurrentRow(0);  // "*"
    wizard.CHK_Descendant->setChecked(true);
    wizard.LST_Descendant->setEditText("DIV");
    wizard.BTN_NextClick();
    ASSERT_EQ(wizard.PGC_Wizard->currentIndex(), 1);
    wizard.CHK_ID->setChecked(true);
    wizard.EDT_ID->setText("1abc");
    shown.clear();
    wizard.BTN_NextClick();
    EXPECT_EQ(wizard.PGC_Wizard->currentIndex(), 1);
    ASSERT_EQ(shown.size(), 1u);
    wizard.EDT_ID->setText("main");
    wizard.CHK_FirstLine->click();
    wizard.BTN_NextClick();
    wizard.CHK_Hover->setChecked(true);
    wizard.BTN_NextClick();
    wizard.BTN_NextClick();
    ASSERT_EQ(wizard.PGC_Wizard->currentIndex(), 4);
    EXPECT_EQ(wizard.GetSelectorText(), "DIV *#main:first-line:hover");
    EXPECT_EQ(wizard.LBL_LastPreview->toPlainText(), "DIV *#main:first-line:hover {...}");
    // Cancelling asks; No keeps the wizard open.
    answer = documents::mrNo;
    wizard.show();
    wizard.BTN_Cancel->click();
    EXPECT_TRUE(wizard.isVisible());
}

TEST_F(StyleDialogWidgets, TagDialogStyleAndClassButtonsUseTheStyleDialogs) {
    platform::SetModalRunner([](QDialog& dialog) {
        if (auto* style = dynamic_cast<TFRM_InlineTagStyle*>(&dialog)) {
            style->SetStyleText("margin: 2px");
            return int(QDialog::Accepted);
        }
        auto& classes = dynamic_cast<TDLG_SelectClass&>(dialog);
        classes.CheckClasses("note");
        return int(QDialog::Accepted);
    });
    TLiniaDlg line;
    line.BTN_Style->click();
    EXPECT_EQ(line.EDT_Style->text(), "margin: 2px");
    line.BTN_Class->click();
    EXPECT_EQ(line.EDT_Class->currentText(), "note");
}

TEST_F(StyleDialogWidgets, NewClassRuleGoesIntoThePagesStyleBlock) {
    platform::SetModalRunner([](QDialog& dialog) {
        // The name asked for, then the new rule's style.
        if (auto* style = dynamic_cast<TFRM_InlineTagStyle*>(&dialog)) {
            style->SetStyleText("margin: 2px");
            return int(QDialog::Accepted);
        }
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) edit->setText("box");
        return int(QDialog::Accepted);
    });
    TDLG_SelectClass chooser;
    chooser.TagName = "P";
    chooser.show();
    chooser.BTN_NewClass_StyledClick(2);
    auto& docs = documents::FileObjects();
    const std::string text = docs.GetDocument(docs.GetActiveIndex())->MemoSource->LineStore().GetTextStr();
    const size_t rule = text.find(".box {");
    ASSERT_NE(rule, std::string::npos) << text;
    EXPECT_LT(text.find(".note"), rule) << text;
    EXPECT_LT(rule, text.find("</style>")) << text;
    EXPECT_NE(text.find("margin: 2px;"), std::string::npos) << text;
    // The new class is listed, unchecked.
    EXPECT_EQ(chooser.LST_Classes->topLevelItemCount(), 2);
    EXPECT_EQ(chooser.GetCheckedClasses(), "");
}

// The chooser offers the server's sheets only for a page opened from a server, and keeps
// the checked classes when it reads them.
TEST_F(StyleDialogWidgets, ClassChooserFetchesTheSheetsOfAPageFromAServer) {
    {
        TDLG_SelectClass local;
        local.show();
        EXPECT_FALSE(local.BTN_GetRemoteStyles->isVisible());
    }
    struct Server : documents::IRemoteDocuments {
        std::vector<AnsiString> asked;
        bool OpenRemoteDocument(documents::TFileObjects&, const AnsiString&, bool, bool) override { return false; }
        bool DownloadDocument(const AnsiString& url, const AnsiString& file) override {
            asked.push_back(url);
            vorlan::test::WriteFileBytes(fs::path(file), ".remote {}\n");
            return true;
        }
        bool UploadDocument(const AnsiString&, const AnsiString&, AnsiString&, int) override { return false; }
    };
    auto server = std::make_shared<Server>();
    documents::SetRemoteDocuments(server);
    auto& docs = documents::FileObjects();
    documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    const AnsiString localName = doc->FileName;
    doc->FileName = "ftp://example.org/site/page.html";
    doc->MemoSource->Lines().SetTextStr("<html><head><link rel=\"stylesheet\" href=\"r.css\"><style>.note {}</style></head></html>");
    {
        TDLG_SelectClass chooser;
        chooser.TagName = "P";
        chooser.show();
        EXPECT_TRUE(chooser.BTN_GetRemoteStyles->isVisible());
        EXPECT_EQ(chooser.LST_Classes->topLevelItemCount(), 1);
        EXPECT_TRUE(server->asked.empty());
        chooser.CheckClasses("note");
        chooser.BTN_GetRemoteStyles->click();
        EXPECT_EQ(server->asked, (std::vector<AnsiString>{"ftp://example.org:21/site/r.css"}));
        EXPECT_EQ(chooser.LST_Classes->topLevelItemCount(), 2);
        EXPECT_EQ(chooser.GetCheckedClasses(), "note");
    }
    doc->FileName = localName;
    documents::SetRemoteDocuments(nullptr);
}

TEST_F(StyleDialogWidgets, FontChooserListsEachFaceOnceAndGivesThemBack) {
    TDLG_SelectFonts dialog;
    dialog.SetFaces("Arial\r\nserif\r\n");
    dialog.LST_Czcionka->setEditText("arial");
    dialog.BTN_DodajClick();
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(dialog.LST_Faces->count(), 2);
    dialog.LST_Czcionka->setEditText("Verdana");
    dialog.BTN_DodajClick();
    EXPECT_EQ(dialog.GetFaces(), "Arial\r\nserif\r\nVerdana\r\n");
    // The font-family value goes through the chooser unchanged when confirmed as it is.
    platform::SetModalRunner([](QDialog&) { return int(QDialog::Accepted); });
    AnsiString value = "'Times New Roman', serif";
    ASSERT_TRUE(EditFontFamilyValue(value, true, nullptr));
    EXPECT_EQ(value, "Times New Roman, serif");
}

TEST_F(StyleDialogWidgets, MultipleValuesDialogAddsAndJoinsWithItsSeparator) {
    TDLG_SelectMultiple dialog;
    dialog.SetSeparator('_');
    dialog.SetChoices("b a b");
    EXPECT_EQ(dialog.LST_Add->count(), 2);
    dialog.SetValues(" x  y ");
    dialog.LST_Add->setEditText("");
    dialog.BTN_DodajClick();
    EXPECT_EQ(shown.size(), 1u);
    dialog.LST_Add->setEditText(" z ");
    dialog.BTN_DodajClick();
    EXPECT_EQ(dialog.GetValues(), "x y z");
}

TEST_F(StyleDialogWidgets, EnterInTheStyleGridEndsTheEditNotTheDialog) {
    TFRM_InlineTagStyle dialog;
    dialog.show();
    QApplication::processEvents();
    // An empty grid: no style, and braces around an empty line.
    EXPECT_EQ(dialog.GetStyleText(), "");
    EXPECT_EQ(dialog.CssCodeView->toPlainText(), "{\n\n}");
    const int row = dialog.Grid.FindProperty("color");
    ASSERT_GE(row, 0);
    const QModelIndex value = dialog.Model->IndexOfRow(row, 1);
    dialog.INSP_Css->scrollTo(value);
    dialog.INSP_Css->setCurrentIndex(value);
    dialog.INSP_Css->edit(value);
    QApplication::processEvents();
    QWidget* field = QApplication::focusWidget();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, "navy");
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(dialog.GetStyleText(), "color: navy");
    EXPECT_NE(dialog.CssCodeView->toPlainText().indexOf("color: navy;"), -1);
}

TEST_F(StyleDialogWidgets, InlineStylePreviewGoesToThePrivateFolderWithTheDocumentsBase) {
    QString shownPath;
    SetPreviewBrowserHooks({[](QWidget* parent) { return new QWidget(parent); },
                            [&](QWidget*, const QString& path) { shownPath = path; }});
    TFRM_InlineTagStyle dialog;
    dialog.show();
    QApplication::processEvents();
    dialog.SetStyleText("font-family: \"A B\"");
    dialog.UpdatePreview();
    ASSERT_FALSE(dialog.PreviewFile.empty());
    EXPECT_EQ(shownPath.toStdString(), dialog.PreviewFile);
    EXPECT_EQ(dialog.PreviewFile.rfind(foundation::GetTempDir(), 0), 0u) << dialog.PreviewFile;
    EXPECT_FALSE(fs::exists(env.Root() / "site" / "~temp.htm"));
    const std::string page = ReadAll(dialog.PreviewFile);
    EXPECT_NE(page.find("<base href=\"file://" + (env.Root() / "site").string()), std::string::npos) << page;
    EXPECT_NE(page.find(".note { color: red }"), std::string::npos) << page;
    // The value stays inside its attribute.
    EXPECT_NE(page.find("STYLE=\"font-family: &quot;A B&quot;\""), std::string::npos) << page;
}

} // namespace
