// The File menu, the open-documents menu and the Pisownia menu of the real window.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

#include "task_dialog_script.h"
#include <QPrintDialog>
#include <QPrinter>
#include <QCheckBox>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <deque>
#include <gtest/gtest.h>

#include "app/recent_files.h"
#include "app/start_up.h"
#include "app/ui/file_printing.h"
#include "app/ui/main_window.h"
#include "app/ui/open_html_dialog.h"
#include "app/ui/message_boxes.h"
#include "common/code_page_bytes.h"
#include "common/isolated_env.h"
#include "documents/ui/print_dialog.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/user_data_folder.h"
#include "language/tag_data_factory.h"
#include "platform/code_pages.h"
#include "platform/locations.h"
#include "foundation/ui/input_dialog.h"
#include "platform/ui/modal_runner.h"

namespace {

namespace fs = std::filesystem;
using app::TMainFormx;
using vorlan::test::ReadFileBytes;

// Drives a real TMainFormx by triggering its actions while the modal runner set in SetUp stands in
// for the user. A test fills the members below before it triggers an action, then checks the
// document list, the files on disk and the record of what was asked. The documents live in the
// shared list behind documents::FileObjects() and outlast a window, so TearDown empties it.
class FileCommands : public vorlan::test::IsolatedTest {
protected:
    // The hooks and the runner are in place before a test builds its window, so a dialog raised
    // through the runner from then on is answered without a user.
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        // Message boxes answered in order (Cancel when the script runs out); the rename box
        // gets `newName`; file dialogs choose `chosenFile`; other dialogs are accepted.
        platform::SetModalRunner([this](QDialog& dialog) {
            // Message boxes return here, before the class name is recorded, so `dialogs` holds the
            // other dialogs alone and `asked` the message boxes.
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog))
                return app_test::AnswerTaskDialog(*box, answers, asked);
            dialogs.push_back(dialog.metaObject()->className());
            if (auto* rename = dynamic_cast<foundation::TDlg_Rename*>(&dialog)) {
                // An empty newName stands for the user cancelling the rename box.
                if (newName.empty()) return static_cast<int>(QDialog::Rejected);
                rename->Edit_Nazwa->setText(QString::fromUtf8(newName.c_str()));
                return static_cast<int>(QDialog::Accepted);
            }
            if (auto* web = dynamic_cast<app::TOpenHTMLF*>(&dialog)) {
                web->Edit_URL->setText(QString::fromStdString(webAddress));
                web->chk_basic->setChecked(true);
                web->edt_user->setText("ann");
                web->edt_pass->setText("secret");
                // Runs the form's own OK handler and returns the result it leaves. Returning
                // Accepted directly would skip whatever the handler does with the fields just
                // filled in.
                web->Przycisk_OKClick();
                return web->result();
            }
            if (auto* print = dynamic_cast<documents::ui::TFRM_PrintDoc*>(&dialog)) {
                printDialogs++;
                // As with the web form, the dialog's own button decides the result.
                print->Przycisk_OK->click();
                return print->result();
            }
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                if (chosenFile.empty()) return static_cast<int>(QDialog::Rejected);
                // Sets the name on the dialog itself, so a caller that reads the selected files
                // after Accepted gets chosenFile.
                files->selectFile(QString::fromStdString(chosenFile));
                return static_cast<int>(QDialog::Accepted);
            }
            return static_cast<int>(QDialog::Accepted);
        });
    }
    // The runner's lambda holds `this`, so it is replaced by an empty one before the fixture goes
    // away. The documents are removed first, while the runner can still answer.
    void TearDown() override {
        RemoveAll();
        platform::SetModalRunner({});
    }
    // Removes from the last index down, so the indexes of the documents still waiting do not
    // shift, then sets the selection to -1, for no document.
    static void RemoveAll() {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
    }
    // Writes `text` byte for byte, so the caller picks the file's encoding and line ends. Calling
    // it again with the same name rewrites that file and returns the same path.
    fs::path Page(const std::string& name, const std::string& text) {
        const fs::path file = env.Root() / "site" / name;
        vorlan::test::WriteFileBytes(file, text);
        return file;
    }
    // File names without their folders, in list order, so an expected list checks the order as
    // well as the members.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        auto& list = documents::FileObjects();
        for (int i = 0; i < list.GetCount(); ++i) names.push_back(fs::path(list.GetFileName(i)).filename().string());
        return names;
    }
    // a.html .. d.html with b.html changed and not saved.
    void OpenFour() {
        // The list must be empty on entry, since b.html is taken to be index 1. A failing ASSERT
        // leaves this helper but not the test that called it.
        auto& list = documents::FileObjects();
        for (const char* n : {"a.html", "b.html", "c.html", "d.html"})
            ASSERT_TRUE(list.OpenDocument(Page(n, "<p>old</p>").string(), true));
        list.SetText(1, "<p>new</p>", false);
        ASSERT_TRUE(list.IsModified(1));
    }
    // ASSERT needs a function returning void, so a missing menu is recorded as a failure with its
    // name and the null pointer is handed back.
    static QMenu* Menu(QWidget& window, const char* name) {
        QMenu* menu = window.findChild<QMenu*>(name);
        EXPECT_NE(menu, nullptr) << name;
        return menu;
    }
    // Call this before reading a menu's items, check marks or enabled commands, and again after a
    // change that should alter them.
    static void Show(QMenu* menu) {
        // What opening does, without a popup's event loop.
        emit menu->aboutToShow();
    }

    // Answers wait here in order. Assigning a new list drops leftovers from an earlier step.
    std::deque<QMessageBox::StandardButton> answers;
    // `asked` holds one entry for each message box and is not cleared between steps unless a test
    // does so, so a count can cover several actions.
    std::vector<std::string> asked, dialogs;
    int printDialogs = 0;
    // An empty newName or chosenFile cancels its dialog. webAddress is typed as it stands, blanks
    // included.
    std::string newName, chosenFile, webAddress;
};

// b.html is the one changed page, so it alone can raise a question, and the answer is Cancel.
// Pages closed before the question stay closed, and those after it stay open.
TEST_F(FileCommands, CloseVariantsStopAtACancelAndLoseNothing) {
    struct Case {
        const char* action;
        int tab;  // the tab the tab menu was opened on; -1: the File menu (current document)
        int current;
        std::vector<std::string> left;
        size_t questions;
    };
    // The expected lists also fix the closing order. In the first row c.html is kept: d.html
    // closes, b.html asks and is cancelled, and a.html is not reached, which leaves a, b and c.
    // Closing to the left starts at a.html instead, so the second row loses a.html before b.html
    // stops it. In the last three rows b.html is not among the pages to close, so nothing is
    // asked.
    const std::vector<Case> cases = {
        {"MainMenu_Plik_Zamknij_WszystkieProczTego", 2, 0, {"a.html", "b.html", "c.html"}, 1},
        {"ACT_CloseAllDocsAtLeft", 2, 0, {"b.html", "c.html", "d.html"}, 1},
        {"ACT_CloseAllDocsAtRight", 0, 3, {"a.html", "b.html"}, 1},
        {"ACT_CloseAllDocsAtRight", -1, 2, {"a.html", "b.html", "c.html"}, 0},
        {"ACT_CloseAllDocsAtLeft", -1, 1, {"b.html", "c.html", "d.html"}, 0},
        {"MainMenu_Plik_Zamknij_WszystkieProczTego", -1, 1, {"b.html"}, 0},
    };
    for (const Case& c : cases) {
        TMainFormx window;
        window.show();
        OpenFour();
        auto& list = documents::FileObjects();
        list.SelectDocument(c.current);
        // Opening the menu on a tab makes that tab the reference point instead of the current
        // document. In the first row document 0 is current, yet tab 2, c.html, is the one kept.
        if (c.tab >= 0) Show(window.OpenDocumentsMenu(c.tab));
        asked.clear();
        // One Cancel per case. Assigning rather than appending discards the answer left unused by
        // a case that asks nothing.
        answers = {QMessageBox::Cancel};
        window.Action(c.action)->trigger();
        EXPECT_EQ(Names(), c.left) << c.action << " tab " << c.tab;
        EXPECT_EQ(asked.size(), c.questions) << c.action << " tab " << c.tab;
        // The index is looked up again because closing a.html moves b.html from 1 to 0. Page is
        // called here for the path and writes the same bytes back.
        const int b = list.IndexOfFile(Page("b.html", "<p>old</p>").string());
        ASSERT_GE(b, 0);
        EXPECT_TRUE(list.IsModified(b));
        EXPECT_EQ(list.GetText(b), "<p>new</p>");
        // Empties the list so that the next OpenFour finds b.html at index 1 again.
        RemoveAll();
    }
}

// A taken name is refused with one message and changes nothing, a free name moves both the file
// and the document, and deleting closes the document and puts the file in the trash under the
// test's own data home.
TEST_F(FileCommands, RenameKeepsTheDocumentAndDeleteGoesToTheTrash) {
    TMainFormx window;
    window.show();
    auto& list = documents::FileObjects();
    const fs::path a = Page("a.html", "<p>a</p>");
    // This file exists on disk but is not opened, so the clash must be found in the folder and not
    // in the document list.
    Page("taken.html", "<p>other</p>");
    ASSERT_TRUE(list.OpenDocument(a.string(), true));
    newName = "taken.html";
    window.Action("MMNU_File_Rename")->trigger();
    ASSERT_EQ(asked.size(), 1u);
    // The text searched for means "already exists".
    EXPECT_NE(asked[0].find("już istnieje"), std::string::npos) << asked[0];
    EXPECT_EQ(list.GetFileName(0), a.string());
    newName = "b.html";
    window.Action("MMNU_File_Rename")->trigger();
    // The box was given a bare name, and the document is expected to stay in its old folder.
    const fs::path b = a.parent_path() / "b.html";
    EXPECT_EQ(list.GetFileName(0), b.string());
    EXPECT_FALSE(fs::exists(a));
    EXPECT_NE(window.windowTitle().toStdString().find("b.html"), std::string::npos);

    // Cleared so that the count below covers the delete question alone and not the earlier rename
    // message.
    asked.clear();
    answers = {QMessageBox::Yes};
    window.Action("MMNU_File_Delete")->trigger();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(fs::exists(b));
    // The desktop trash keeps a file's contents under files and a matching .trashinfo record under
    // info. Both are checked, since a file without its record cannot be traced back to its place.
    EXPECT_EQ(ReadFileBytes(env.DataHome() / "Trash/files/b.html"), "<p>a</p>");
    EXPECT_TRUE(fs::exists(env.DataHome() / "Trash/info/b.html.trashinfo"));
}

// The first window is destroyed at the end of the inner block, so the second can show the two
// entries only if the list outlived it.
TEST_F(FileCommands, RecentFilesMenuSurvivesARestartAndOpensItsEntry) {
    const fs::path a = Page("a.html", "<p>a</p>"), b = Page("b.html", "<p>b</p>");
    auto& list = documents::FileObjects();
    {
        TMainFormx window;
        ASSERT_TRUE(list.OpenDocument(a.string(), true));
        ASSERT_TRUE(list.OpenDocument(b.string(), true));
        window.Action("MainMenu_Plik_Zamknij_Wszystkie")->trigger();
        ASSERT_EQ(list.GetCount(), 0);
    }
    TMainFormx window;
    QMenu* recent = Menu(window, "MRU_Open_SubMenu");
    Show(recent);
    ASSERT_EQ(recent->actions().size(), 2);
    EXPECT_EQ(recent->actions()[0]->text().toStdString(), a.string());  // closed last
    // b.html was opened last but closed first, which puts it below a.html: the menu lists the most
    // recently closed file on top.
    EXPECT_EQ(recent->actions()[1]->text().toStdString(), b.string());
    recent->actions()[1]->trigger();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetFileName(0), b.string());
    Show(recent);
    // Opening b.html from the menu took it off the list, leaving a.html as the single entry.
    ASSERT_EQ(recent->actions().size(), 1);
    // "Otwórz wszystkie z listy MRU" skips a file that is gone.
    fs::remove(a);
    window.Action("ACT_LoadAllFromMRU")->trigger();
    EXPECT_EQ(list.GetCount(), 1);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(asked.empty()) << asked.front();
}

// The number at the end of an item's name is the document's index in the list. The documents here
// are a.html 0, b.html 1, notes.txt 2, c.php 3 and the new one 4.
TEST_F(FileCommands, OpenDocumentsMenuListsPagesAndOtherTypesApart) {
    TMainFormx window;
    auto& list = documents::FileObjects();
    for (const char* n : {"a.html", "b.html", "notes.txt", "c.php"})
        ASSERT_TRUE(list.OpenDocument(Page(n, "x").string(), true));
    ASSERT_TRUE(list.NewDocument());
    list.SelectDocument(1);
    // -1 opens the menu without a tab, as opposed to the index of the tab it was opened on.
    QMenu* menu = window.OpenDocumentsMenu(-1);
    // Picks out the items marked with the "generated" property, so the menu's fixed entries do not
    // disturb the comparison.
    const auto generated = [menu] {
        std::vector<std::string> names;
        for (QAction* a : menu->actions())
            if (a->property("generated").toBool()) names.push_back(a->objectName().toStdString());
        return names;
    };
    Show(menu);
    Show(menu);  // opening twice never duplicates items
    // Index 2 is absent because notes.txt goes to the submenu for other types. The untitled
    // document counts as a page.
    EXPECT_EQ(generated(), (std::vector<std::string>{"Pop_All_Open_0", "Pop_All_Open_1", "Pop_All_Open_3", "Pop_All_Open_4"}));
    QAction* current = menu->findChild<QAction*>("Pop_All_Open_1");
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->isChecked());
    QMenu* others = Menu(window, "Pop_AllOther_Open");
    EXPECT_TRUE(others->menuAction()->isVisible());
    Show(others);
    ASSERT_EQ(others->actions().size(), 1);
    EXPECT_EQ(others->actions()[0]->objectName().toStdString(), "Pop_AllOther_Open_2");
    // Triggering an item makes its document the active one, which was index 1 until now.
    others->actions()[0]->trigger();
    EXPECT_EQ(list.GetActiveIndex(), 2);
    // Without a tab the close submenu is hidden; with one, its commands need a second document.
    QMenu* closeDoc = Menu(window, "Pop_All_Open_CloseDoc");
    EXPECT_FALSE(closeDoc->menuAction()->isVisible());
    Show(window.OpenDocumentsMenu(0));
    EXPECT_TRUE(closeDoc->menuAction()->isVisible());
    while (list.GetCount() > 1) list.RemoveDocument(list.GetCount() - 1);
    // One document is left, so there is nothing for these commands to close and showing the
    // submenu must disable them.
    Show(closeDoc);
    EXPECT_FALSE(window.Action("ACT_CloseAllDocsAtRight")->isEnabled());
    EXPECT_FALSE(window.Action("MainMenu_Plik_Zamknij_WszystkieProczTego")->isEnabled());
}

// Follows one page through three choices: line ends, which wait for the next save, an encoding for
// writing, which is applied at once, and a charset declaration, which edits the text.
TEST_F(FileCommands, LineEndsAndEncodingsFromThePisowniaMenu) {
    TMainFormx window;
    auto& list = documents::FileObjects();
    const fs::path page = Page("p.html", "<p>a</p>\r\n<p>b</p>\r\n");
    ASSERT_TRUE(list.OpenDocument(page.string(), true));
    QMenu* lineEnds = Menu(window, "Popup_EndOfLineEncoding");
    Show(lineEnds);
    EXPECT_TRUE(window.findChild<QAction*>("Popup_EndOfLineEncoding_Default")->isChecked());
    window.findChild<QAction*>("Popup_EndOfLineEncoding_Lf")->trigger();
    // Choosing LF leaves the file untouched until the document is saved.
    EXPECT_EQ(ReadFileBytes(page), "<p>a</p>\r\n<p>b</p>\r\n");
    list.SetText(0, documents::Txt("<p>ż</p>\r\n<p>b</p>"), false);
    window.Action("MMNU_Zachowaj")->trigger();
    // The save turns CRLF into LF, writes the Polish letter as the UTF-8 bytes C5 BC, and ends the
    // last line although the text set above has no final line end.
    EXPECT_EQ(ReadFileBytes(page), "<p>\xc5\xbc</p>\n<p>b</p>\n");
    Show(lineEnds);
    EXPECT_TRUE(window.findChild<QAction*>("Popup_EndOfLineEncoding_Lf")->isChecked());
    // Writing in ISO-8859-2 rewrites the file at once.
    window.findChild<QAction*>("Popup_ForceEncoding_Iso2")->trigger();
    // The same letter is the single byte BF in ISO-8859-2. The LF choice made earlier still holds.
    EXPECT_EQ(ReadFileBytes(page), "<p>\xbf</p>\n<p>b</p>\n");
    QMenu* reading = Menu(window, "Popup_ForceEncodingOpen");
    Show(reading);
    // The menu for the reading encoding follows the choice made in the one for writing.
    EXPECT_TRUE(window.findChild<QAction*>("Popup_ForceEncodingOpen_Iso2")->isChecked());
    EXPECT_NE(window.findChild<QAction*>("Popup_ForceEncodingOpen_iso5"), nullptr);
    // Declaring windows-1258 adds a META tag to a page without one (it has no head: warning).
    window.findChild<QAction*>("MMNU_Pis_PL_CP1258")->trigger();
    // The text is bare paragraphs with no head to hold the tag, which raises the one warning
    // counted here.
    EXPECT_EQ(asked.size(), 1u);
    list.SetText(0, "<html><head><title>t</title></head></html>", false);
    window.findChild<QAction*>("MMNU_Pis_PL_CP1258")->trigger();
    const std::string text = list.GetText(0);
    const size_t meta = text.find("content=\"text/html; charset=windows-1258\"");
    EXPECT_NE(meta, std::string::npos) << text;
    // The tag must land inside the head, so its position is compared with that of the closing tag.
    EXPECT_LT(meta, text.find("</head>"));
}

// The shared printer is pointed at a PDF file, whose text pdftotext then reads back, so the check
// covers what was printed and not merely that a file appeared.
TEST_F(FileCommands, PrintGoesToTheChosenPrinterAndPageSetupKeepsMargins) {
    TMainFormx window;
    window.resize(800, 600);
    window.show();
    auto& list = documents::FileObjects();
    ASSERT_TRUE(list.OpenDocument(Page("p.html", "<p>printed words</p>").string(), true));
    const fs::path pdf = env.Root() / "out.pdf";
    QPrinter& printer = app::SharedPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    // Margins are stored in hundredths of a millimetre: 2500 must come out as 25.0 mm in the
    // printer's page layout below.
    foundation::WriteSettingInteger("Print", "MarginLeft", 2500);
    window.Action("MainMenu_Plik_Drukuj")->trigger();
    // The program's own print dialog; the printer's choices come from the printer set-up.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(printDialogs, 1);
    ASSERT_TRUE(fs::exists(pdf));
    QProcess text;
    text.start("pdftotext", {QString::fromStdString(pdf.string()), "-"});
    // waitForFinished also returns false when the program could not be started, hence the hint
    // about the package.
    ASSERT_TRUE(text.waitForFinished(20000)) << "pdftotext is needed (poppler-utils)";
    const std::string printed = text.readAllStandardOutput().toStdString();
    EXPECT_NE(printed.find("printed words"), std::string::npos) << printed;
    EXPECT_NEAR(printer.pageLayout().margins(QPageLayout::Millimeter).left(), 25.0, 0.1);
    // Page set-up accepted as it stands stores the margins it shows.
    window.Action("MMNU_File_PageSetup")->trigger();
    EXPECT_EQ(foundation::ReadSettingInteger("Print", "MarginLeft", 0), 2500);
    // The test wrote no top margin, so 1000, or 10 mm, is the value the dialog showed by itself.
    // The fallback of 0 would appear if nothing had been stored.
    EXPECT_EQ(foundation::ReadSettingInteger("Print", "MarginTop", 0), 1000);
    // The printer is shared beyond this test, so the file name is cleared or later printing would
    // still go to this PDF.
    printer.setOutputFileName(QString());
}

TEST_F(FileCommands, HtmlExportIsWrittenInThePagesOwnEncoding) {
    TMainFormx window;
    window.resize(800, 600);
    window.show();
    auto& list = documents::FileObjects();
    // The page declares ISO-8859-2; its text holds Polish letters.
    const fs::path page = Page("p.html", "<meta charset=\"iso-8859-2\"><p>\xbf\xf3\xb3w</p>");
    ASSERT_TRUE(list.OpenDocument(page.string(), true));
    // Proves that the bytes BF F3 B3 were decoded by the page's declaration on opening. Otherwise
    // the export could match by passing wrong text straight through.
    ASSERT_NE(list.GetText(0).find(documents::Txt("żółw")), std::string::npos);
    const fs::path out = env.Root() / "export.html";
    chosenFile = out.string();
    window.Action("MMNU_Plik_Zapisz_W_HTML")->trigger();
    const std::string bytes = ReadFileBytes(out);
    EXPECT_NE(bytes.find("charset=\"iso-8859-2\""), std::string::npos) << bytes.substr(0, 300);
    EXPECT_NE(bytes.find("\xbf\xf3\xb3w"), std::string::npos);
    EXPECT_EQ(bytes.find("\xc5\xbc"), std::string::npos);  // no UTF-8 left
    // The export shows the page's source as preformatted text rather than copying the page.
    EXPECT_NE(bytes.find("<pre"), std::string::npos);
    const fs::path rtf = env.Root() / "export.rtf";
    chosenFile = rtf.string();
    window.Action("MMNU_Plik_Zapisz_W_RTF")->trigger();
    // Searching backwards from position 0 can match at the start alone, so this is a starts-with
    // check.
    EXPECT_EQ(ReadFileBytes(rtf).rfind("{\\rtf", 0), 0u);
    EXPECT_TRUE(asked.empty()) << asked.front();
}

// A page without a declaration is exported in the default encoding for opening; the
// declaration written names it as a browser reads it, never as a settings token.
TEST_F(FileCommands, HtmlExportDeclaresACharsetBrowsersKnow) {
    struct Case {
        foundation::TEncodingCode defaultOpen;
        const char* charset;
        const char* bytes;  // "zolw" with its Polish letters as the charset writes them
    };
    // The expected charset is built from the code page in force, so the case holds on machines
    // with different settings.
    const std::string ansi = "windows-" + std::to_string(platform::AnsiCodePage());
    // Code page 1250 has all three Polish letters. Otherwise the expectation is that two become
    // numeric references, 380 for U+017C and 322 for U+0142, while F3 remains a byte.
    const std::string ansiBytes = platform::AnsiCodePage() == 1250 ? "\xbf\xf3\xb3w" : "&#380;\xf3&#322;w";
    // The rows keep pointers into `ansi` and `ansiBytes`, so both strings must outlive this table.
    const Case cases[] = {
        {foundation::kEncUtf8, "utf-8", "\xc5\xbc\xc3\xb3\xc5\x82w"},
        {foundation::kEncAnsi, ansi.c_str(), ansiBytes.c_str()},
        {foundation::kEncIso8859_1 + 1, "iso-8859-2", "\xbf\xf3\xb3w"},
    };
    TMainFormx window;
    window.resize(800, 600);
    window.show();
    auto& list = documents::FileObjects();
    const fs::path page = Page("plain.html", "<p>\xc5\xbc\xc3\xb3\xc5\x82w</p>");
    ASSERT_TRUE(list.OpenDocument(page.string(), true));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset);
        // The document stays open through the loop, so the exported charset must follow this
        // option as it stands at the time of export.
        foundation::DefaultEncodingOpen = c.defaultOpen;
        // A file of its own for each case, so output from an earlier case cannot satisfy a later
        // check.
        const fs::path out = env.Root() / ("plain" + std::to_string(n++) + ".html");
        chosenFile = out.string();
        window.Action("MMNU_Plik_Zapisz_W_HTML")->trigger();
        const std::string bytes = ReadFileBytes(out);
        EXPECT_NE(bytes.find(std::string("charset=\"") + c.charset + "\""), std::string::npos) << bytes.substr(0, 300);
        EXPECT_EQ(bytes.find("WINDOWS-CP"), std::string::npos);
        EXPECT_NE(bytes.find(c.bytes), std::string::npos) << bytes;
    }
    EXPECT_TRUE(asked.empty()) << asked.front();
}

// The exported page shows each character of the text as that character, in the page's
// own charset, under either interface; a reference the file held as text is shown as written.
TEST_F(FileCommands, HtmlExportShowsCharactersOutsideTheCodePageAsThemselves) {
    struct Case {
        int ansiPage;
        const char* charset;  // iconv's name, declared by the page too
        const char* text;     // UTF-8
    };
    // The rows pair a page's text with an interface code page that cannot hold all of it:
    // Cyrillic, the à of "Voilà" and a Chinese character under 1250, Polish letters under 1252. A
    // detour through the interface's code page would lose them.
    const Case cases[] = {
        {1250, "windows-1251", "\xD0\x96\xD1\x83\xD0\xBA"},
        {1250, "iso-8859-5", "\xD0\x96\xD1\x83\xD0\xBA"},
        {1250, "windows-1252", "Voil\xC3\xA0"},
        {1252, "utf-8", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"},
        {1252, "windows-1250", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"},
        {1250, "utf-16le", "\xE4\xB8\xAD"},
    };
    TMainFormx window;
    window.resize(800, 600);
    window.show();
    auto& list = documents::FileObjects();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.charset) + " under " + std::to_string(c.ansiPage));
        const vorlan::test::ScopedAnsiPage page(c.ansiPage);
        // iconv needs the byte order in the name, while the page declares plain utf-16 and shows
        // its order by the byte order mark FF FE added below.
        const std::string declared = std::string(c.charset) == "utf-16le" ? "utf-16" : c.charset;
        // Puts the expected text into the page's charset before it is searched for. A failed
        // conversion gives a marker and not an empty string, because an empty string would be
        // found in any export and the check would pass.
        auto bytes = [&](const std::string& utf8) {
            return vorlan::test::IconvConvert(c.charset, "UTF-8", utf8).value_or("(iconv failed)");
        };
        const std::string name = "chars" + std::to_string(++n) + ".html";
        const std::string bom = std::string(c.charset) == "utf-16le" ? "\xFF\xFE" : "";
        // The page is written in its own charset and ends with the reference as typed text, placed
        // after the characters under test. The position check further down depends on that order.
        ASSERT_TRUE(list.OpenDocument(
            Page(name, bom + bytes("<meta charset=\"" + declared + "\"><p>" + c.text + " &#9731;</p>")).string(), true));
        const fs::path out = env.Root() / (name + ".out.html");
        chosenFile = out.string();
        window.Action("MMNU_Plik_Zapisz_W_HTML")->trigger();
        const std::string exported = ReadFileBytes(out);
        EXPECT_NE(exported.find(bytes(c.text)), std::string::npos) << exported;
        // The author's reference is the text "&#9731;", never the character.
        EXPECT_NE(exported.find(bytes(" &amp;#9731;")), std::string::npos) << exported;
        // The first escaped reference in the export must be the author's own. Had a character such
        // as U+0416 been written as an escaped reference, it would stand earlier and the two
        // positions would differ.
        EXPECT_EQ(exported.find(bytes("&amp;#")), exported.find(bytes("&amp;#9731;"))) << exported;
        // 9731 is U+2603, whose UTF-8 bytes are E2 98 83. Finding it would mean the reference had
        // been resolved.
        EXPECT_EQ(exported.find(bytes("\xE2\x98\x83")), std::string::npos) << exported;
        RemoveAll();
    }
    EXPECT_TRUE(asked.empty()) << asked.front();
}

// Serves one small page from a local socket and opens it through the real web form, then checks
// the document and the settings the form stored.
TEST_F(FileCommands, OpenFromTheWebKeepsTheAccountButNotThePassword) {
    foundation::Ask_internet_connected = 2;
    QTcpServer server;
    // Port 0 lets the system choose a free port, which is read back when the address is built.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    // The server lives in the test's own thread, so these handlers run while the triggered action
    // lets Qt process events.
    QObject::connect(&server, &QTcpServer::newConnection, [&server] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            // Content-Length is 11: ten characters of markup and one line end. It must be changed
            // together with the body.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: close\r\n\r\n<p>web</p>\n");
            socket->disconnectFromHost();
        });
    });
    TMainFormx window;
    auto& list = documents::FileObjects();
    webAddress = "  http://127.0.0.1:" + std::to_string(server.serverPort()) + "/p.html ";
    window.Action("MainMenu_OpenWeb")->trigger();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetFileName(0), documents::kUntitledName);
    EXPECT_EQ(list.GetText(0).rfind("<p>web</p>", 0), 0u);
    EXPECT_TRUE(asked.empty()) << asked.front();
    EXPECT_EQ(foundation::ReadSettingString("Windows\\OpenHTMLF", "Http_User", ""), "ann");
    EXPECT_EQ(foundation::ReadSettingProtected("Windows\\OpenHTMLF", "Http_Pass", "x"), "");
    // The address is typed with two blanks before it and one after. Skipping 2 characters and
    // taking 3 fewer gives the trimmed form that must be stored.
    EXPECT_EQ(foundation::ReadSettingString("Windows\\OpenHTMLF", "Http_URL", ""), webAddress.substr(2, webAddress.size() - 3));
}

TEST_F(FileCommands, ChoosingAFileTypeInTheSaveDialogGivesTheNameItsExtension) {
    TMainFormx window;
    std::vector<std::string> names;
    // Replaces the fixture's runner for this test. The file dialog is worked from inside, as its
    // name is read after each change of type, and other dialogs are rejected.
    platform::SetModalRunner([&](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files) return static_cast<int>(QDialog::Rejected);
        files->selectFile(QString::fromStdString((env.Root() / "page.html").string()));
        const QStringList filters = files->nameFilters();
        // Index 4 is used below, so at least five filters are needed.
        EXPECT_GE(filters.size(), 5);
        // Emits the signal that a user's choice of type would send, to which the save dialog's
        // code responds by changing the extension.
        emit files->filterSelected(filters[1]);  // JavaScript
        names.push_back(files->selectedFiles().value(0).toStdString());
        emit files->filterSelected(filters[2]);  // PHP
        names.push_back(files->selectedFiles().value(0).toStdString());
        emit files->filterSelected(filters[4]);  // all files: the name stays
        names.push_back(files->selectedFiles().value(0).toStdString());
        return static_cast<int>(QDialog::Accepted);
    });
    const auto choice = app::RunSaveDialog(&window, "page.html", "");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(fs::path(names[0]).filename(), "page.js");
    EXPECT_EQ(fs::path(names[1]).filename(), "page.php");
    // The third choice follows PHP, so the name that stays is page.php and not the page.html it
    // began with.
    EXPECT_EQ(fs::path(names[2]).filename(), "page.php");
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(fs::path(choice->name).filename(), "page.php");
}

// Reopening everything asks one question however many pages are changed, and asks nothing when
// none is. Reopening the current page asks about that page.
TEST_F(FileCommands, ReopenAsksOnlyAboutModifiedDocuments) {
    TMainFormx window;
    auto& list = documents::FileObjects();
    const fs::path a = Page("a.html", "<p>a</p>"), b = Page("b.html", "<p>b</p>");
    ASSERT_TRUE(list.OpenDocument(a.string(), true));
    ASSERT_TRUE(list.OpenDocument(b.string(), true));
    window.Action("MMNU_Plik_ReopenAll")->trigger();
    EXPECT_TRUE(asked.empty());
    list.SetText(0, "<p>A</p>", false);
    list.SetText(1, "<p>B</p>", false);
    answers = {QMessageBox::No};
    window.Action("MMNU_Plik_ReopenAll")->trigger();
    ASSERT_EQ(asked.size(), 1u);
    // The message opens with the count of changed pages, here 2, and says that so many of the open
    // documents are modified.
    EXPECT_EQ(asked[0].rfind("2 spośród otwartych dokumentów są zmodyfikowane.", 0), 0u) << asked[0];
    EXPECT_EQ(list.GetText(0), "<p>A</p>");
    // The current one: No keeps the change, Yes reads the file again.
    answers = {QMessageBox::No, QMessageBox::Yes};
    // b.html was opened last and is the current document, so both calls concern index 1 and use up
    // one answer each.
    window.Action("MMNU_Plik_ReopenCurrent")->trigger();
    EXPECT_EQ(list.GetText(1), "<p>B</p>");
    window.Action("MMNU_Plik_ReopenCurrent")->trigger();
    EXPECT_EQ(list.GetText(1).rfind("<p>b</p>", 0), 0u);
    EXPECT_FALSE(list.IsModified(1));
    // One question from reopening everything and two from the current page; `asked` was not
    // cleared in between.
    EXPECT_EQ(asked.size(), 3u);
}

TEST_F(FileCommands, DocumentLanguageMenuShowsTheAutomaticChoiceAndForcesOne) {
    const std::string savedFolder = foundation::UserDataFolder;
    foundation::UserDataFolder = env.UserDataDir().string();
    // The files are empty because the menu takes its items from their names. They are created in
    // reverse order, so the sorted menu below is not just the order of writing.
    for (const char* set : {"XHTML 1.0", "HTML 5"})
        vorlan::test::WriteFileBytes(env.UserDataDir() / "Settings/TagDefs" / (std::string(set) + ".vtd"), "");
    TMainFormx window;
    auto& list = documents::FileObjects();
    QMenu* language = Menu(window, "PMNU_E_DocumentLanguage");
    Show(language);
    QAction* automatic = window.findChild<QAction*>("PMNU_E_DocumentLanguage_Auto");
    ASSERT_NE(automatic, nullptr);
    // With no document open there is no detected language to add in brackets.
    EXPECT_EQ(automatic->text(), QString::fromUtf8("Automatycznie"));
    ASSERT_TRUE(list.OpenDocument(Page("a.html", "<!DOCTYPE html>\r\n<p>a</p>").string(), true));
    list.GetDocument(0)->ForcedDocumentLanguage = "Forced";
    Show(language);
    automatic = window.findChild<QAction*>("PMNU_E_DocumentLanguage_Auto");
    const std::string detected = list.GetDocumentLanguage(0);
    EXPECT_EQ(detected, "Forced");
    EXPECT_FALSE(automatic->isChecked());
    // The document's language reads "Forced" at this point, but the automatic item must name what
    // would be detected without the override. That is why the menu has to lift the forced value
    // for a moment and put it back.
    EXPECT_NE(automatic->text().toStdString(), "Automatycznie (Forced)");
    EXPECT_EQ(automatic->text().toStdString().rfind("Automatycznie (", 0), 0u);
    EXPECT_EQ(list.GetDocument(0)->ForcedDocumentLanguage, "Forced");  // put back after the look
    automatic->trigger();
    // An empty forced language means automatic choice.
    EXPECT_TRUE(list.GetDocument(0)->ForcedDocumentLanguage.empty());
    // One item per tag-definition set, sorted, after the automatic item and its separator.
    Show(language);
    const auto items = language->actions();
    // Four items: the automatic one, the separator and the two sets.
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), "HTML 5");
    EXPECT_EQ(items[3]->text(), "XHTML 1.0");
    EXPECT_TRUE(items[0]->isChecked());
    items[3]->trigger();
    EXPECT_EQ(list.GetDocument(0)->ForcedDocumentLanguage, "XHTML 1.0");
    Show(language);
    // The actions are read from the menu again after showing it, rather than from `items`, which
    // was taken before the change.
    EXPECT_TRUE(language->actions()[3]->isChecked());
    EXPECT_FALSE(language->actions()[0]->isChecked());
    foundation::UserDataFolder = savedFolder;
}

TEST_F(FileCommands, DocumentLanguageFollowsTheDeclarationOfTheText) {
    const std::string savedFolder = foundation::UserDataFolder;
    // Uses the tag definitions shipped with the program instead of test files, since the result
    // must be the name of a real set.
    foundation::UserDataFolder = platform::ShippedDataFolder().string() + "/";
    // The factory is reset after the folder changes and again at the end, so tag data from one
    // folder is not carried over to the other.
    language::ResetTagDataFactory();
    {
        TMainFormx window;
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.OpenDocument(
            Page("x.html", "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"x\">\r\n<html>\r\n").string(),
            true));
        // The Strict variant in the public identifier resolves to the general set "XHTML 1.0".
        EXPECT_EQ(list.GetDocumentLanguage(list.GetActiveIndex()), "XHTML 1.0");
    }
    language::ResetTagDataFactory();
    foundation::UserDataFolder = savedFolder;
}

} // namespace
