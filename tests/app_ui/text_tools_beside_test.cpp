// The text tools one step beside the paths the round-trip test walks: the same kinds of
// input (letters outside the code page, references held as text, PRE, CSS tokens, break
// kinds) through the other commands, scopes and encodings a user reaches them by, judged by
// the saved bytes.
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include "code_format_answer.h"
#include "plugged_window_fixture.h"

#include "app/interface_language.h"
#include "common/code_page_bytes.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/ui/find_dialog.h"
#include "editor/model/memo_source.h"
#include "foundation/global_options.h"
#include "task_dialog_script.h"
#include "tools/ui/code_format_dialog.h"
#include "tools/ui/extended_search_dialog.h"
#include "tools/ui/typography_dialog.h"

namespace {

namespace fs = std::filesystem;

// The target encoding comes first, then the source. A failed conversion returns a readable marker
// instead of throwing, so the comparison that follows fails and prints it.
std::string Iconv(const char* to, const char* from, const std::string& text) {
    return vorlan::test::IconvConvert(to, from, text).value_or("(iconv failed)");
}

// Runs commands on a plugged window and checks files byte for byte. A test opens bytes with Open,
// sets `answer` when the command will show a dialog, triggers the command and reads the result
// back with Save. Dialogs arrive in RunModal while the trigger is still running, so `answer` is
// needed only for that call and is cleared after it.
class TextToolsBeside : public vorlan::test::PluggedWindowTest {
public:
    // Set in the constructor because the test framework runs SetUp only after construction.
    TextToolsBeside() { qtClipboard = true; }

protected:
    void TearDown() override {
        // Several tests end with language 2 active, so language 1 is put back before the base
        // class takes the window down.
        app::SetActiveLanguage(1);
        PluggedWindowTest::TearDown();
    }
    // The order of the checks matters: program boxes are answered first, then the test's own
    // `answer` gets the dialog, and only without one is a usual OK button looked for.
    int RunModal(QDialog& dialog) override {
        if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) {
            // The script is made anew for each box, so each question of a command gets Yes,
            // however many it asks; a one-button message is acknowledged without using it up.
            std::deque<QMessageBox::StandardButton> yes{QMessageBox::Yes};
            return app_test::AnswerTaskDialog(*box, yes, asked);
        }
        if (answer) return answer(dialog);
        // Dialogs name their OK button differently. The first name found is clicked and the
        // dialog's own result is returned, so its OK handler decides the outcome.
        for (const char* ok : {"Przycisk_OK", "OKButton", "btnPrzycisk_OK"})
            if (auto* button = dialog.findChild<QAbstractButton*>(ok)) {
                button->click();
                return dialog.result();
            }
        return static_cast<int>(QDialog::Rejected);
    }

public:
    // Needs an active document, since the pointer is dereferenced without a check.
    documents::TFileObject& Doc() { return *documents::FileObjects().GetDocument(documents::FileObjects().GetActiveIndex()); }
    editor::TCustomMemoSource& Model() { return *Doc().MemoSource; }

    // Closing everything first leaves this file as the only document, so Doc, Model and Save refer
    // to it. The name's extension matters where a test needs a style sheet. A failed open is
    // reported with EXPECT because ASSERT cannot be used in a function that returns a value.
    fs::path Open(const std::string& bytes, const std::string& name = "page.html") {
        CloseAll();
        const fs::path file = env.Root() / name;
        vorlan::test::WriteFileBytes(file, bytes);
        EXPECT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
        window->Editor()->setFocus();
        QApplication::processEvents();
        return file;
    }
    // Saves the active document but reads the given path, so the two must be the same file.
    std::string Save(const fs::path& file) {
        auto& list = documents::FileObjects();
        EXPECT_TRUE(list.SaveDocument(list.GetActiveIndex()));
        return vorlan::test::ReadFileBytes(file);
    }
    // Undoes step by step until nothing is left. The limit of 200 keeps the loop finite if CanUndo
    // never turns false; the caller's byte comparison then shows what was not taken back.
    std::string UndoAllAndSave(const fs::path& file) {
        for (int i = 0; i < 200 && Model().CanUndo(); ++i) Trigger("MMNU_Undo");
        return Save(file);
    }

    // The callers pass 0 for the HTML preset, 1 for Tidy and 2 for CSS.
    void QuickFormatPreset(int kind) {
        auto* menu = window->findChild<QMenu*>("QuickFormat_SubMenu");
        ASSERT_NE(menu, nullptr);
        Q_EMIT menu->aboutToShow();
        // An item without data would read as 0 and be taken for preset 0, so validity is tested
        // before the number. Separators and submenus are passed over.
        for (QAction* item : menu->actions())
            if (!item->isSeparator() && !item->menu() && item->data().isValid() && item->data().toInt() == kind) {
                item->trigger();
                QApplication::processEvents();
                return;
            }
        // This ends only the helper; the test that called it carries on to its own checks.
        FAIL() << "no such item in the quick-format menu";
    }
    // The answer is installed just for this trigger and removed at once, so later dialogs fall
    // back to the default handling in RunModal.
    void CodeFormat(bool selection, bool tidy = false) {
        answer = vorlan::test::CodeFormatAnswer(selection, tidy);
        Trigger("MMNU_HTML_CodeFormat");
        answer = nullptr;
    }
    // Korekta typograficzna on the selection, the page or every open page.
    void Typography(int scope) {
        // The scope is 0 for the selection, 1 for the open page and anything else for every open
        // page. It is captured by value, and a dialog of another type is refused.
        answer = [scope](QDialog& dialog) {
            auto* form = dynamic_cast<tools::ui::TFRM_TypoCorr*>(&dialog);
            if (!form) return static_cast<int>(QDialog::Rejected);
            (scope == 0 ? form->RAD_SelectedText : scope == 1 ? form->RAD_Otwarty : form->RAD_Wszystkie)->setChecked(true);
            form->findChild<QPushButton*>("Przycisk_OK")->click();
            return static_cast<int>(QDialog::Accepted);
        };
        Trigger("MMNU_Pis_TypoCorr");
        answer = nullptr;
    }
    // The tests use 1 for CR LF and 3 for LF. Items without data read as 0, so 0 would not be a
    // usable tag here.
    void LineEnds(int tag) {
        auto* menu = window->findChild<QMenu*>("Popup_EndOfLineEncoding");
        ASSERT_NE(menu, nullptr);
        Q_EMIT menu->aboutToShow();
        for (QAction* item : menu->actions())
            if (item->data().toInt() == tag) {
                item->trigger();
                QApplication::processEvents();
                return;
            }
        FAIL() << "no such line end";
    }
    // Sets each option the tests depend on, so nothing left from an earlier search can alter the
    // result: plain text, matching case, all occurrences, no questions. The dialog stays open
    // after this returns; the caller presses the button and closes it.
    documents::TIdzDoEDlg& ReplaceDialog(const std::string& find, const std::string& by) {
        Trigger("MainMenu_Szukaj_Zamien");
        auto* dialog = window->findChild<documents::TIdzDoEDlg*>();
        EXPECT_NE(dialog, nullptr);
        dialog->LST_ReplF->setEditText(QString::fromStdString(find));
        dialog->LST_ReplT->setEditText(QString::fromStdString(by));
        dialog->CHK_Repl_RegExp->setChecked(false);
        dialog->CHK_Repl_Case->setChecked(true);
        dialog->CHK_Repl_Ask->setChecked(false);
        dialog->CHK_Repl_All->setChecked(true);
        dialog->RAD_Repl_All->setChecked(true);
        return *dialog;
    }

    // While this is empty, RunModal presses the dialog's OK button by itself.
    std::function<int(QDialog&)> answer;
    // Texts of the program's boxes, in the order they appeared.
    std::vector<std::string> asked;
};

// Every case command over a selection holding letters outside the interface's code page and
// a reference held as text.
TEST_F(TextToolsBeside, CaseCommandsChangeEveryLetter) {
    struct Case {
        const char* command;
        const char* result;
    };
    // 20013 is the code of the Chinese character that follows it. Having both side by side shows
    // whether the reference stays text and the character stays a character.
    const std::string text = "привет мир. ñandú ΣΟΦΊΑ zażółć &#20013; 中";
    // The rotation check below picks its expected texts from this table by index, so the order of
    // the rows is part of the test.
    const std::vector<Case> cases = {
        {"PopUpEdytor_Zaznaczony_Male", "привет мир. ñandú σοφία zażółć &#20013; 中"},
        {"PopUpEdytor_Zaznaczony_Duze", "ПРИВЕТ МИР. ÑANDÚ ΣΟΦΊΑ ZAŻÓŁĆ &#20013; 中"},
        {"PopUpEdytor_Zaznaczony_MaleDuze", "ПРИВЕТ МИР. ÑANDÚ σοφία ZAŻÓŁĆ &#20013; 中"},
        {"PPMNU_Ed_Z_Zdanie", "Привет мир. Ñandú σοφία zażółć &#20013; 中"},
        {"PPMNU_Edytor_Z_Tytul", "Привет Мир. Ñandú Σοφία Zażółć &#20013; 中"},
    };
    // Language 1 runs with code page 1250 and language 2 with 1252. Neither page holds the
    // Cyrillic or Greek letters of the text, so a detour through the code page would lose them.
    for (const int face : {1, 2}) {
        const vorlan::test::ScopedAnsiPage page(face == 1 ? 1250 : 1252);
        ASSERT_TRUE(app::SetActiveLanguage(face));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.command) + (face == 1 ? " (pl)" : " (en)"));
            const std::string before = "<p>" + text + "</p>\r\n";
            const fs::path file = Open(before);
            // Column 3 is just after the opening tag, and the end is 4 columns short, the length
            // of the closing tag. Tags are thus outside the selection and must keep their case.
            Model().SetSelection(editor::stStreamSel, 3, 0, Model().GetLineDisplayLength(0) - 4, 0);
            Trigger(c.command);
            EXPECT_EQ(Save(file), "<p>" + std::string(c.result) + "</p>\r\n");
            EXPECT_EQ(UndoAllAndSave(file), before);
        }
        // "kolejna propozycja wielkości liter", five times: lower, upper, inverted, sentence, title.
        const std::string before = "<p>" + text + "</p>\r\n";
        const fs::path file = Open(before);
        Model().SetSelection(editor::stStreamSel, 3, 0, Model().GetLineDisplayLength(0) - 4, 0);
        // Puts the action's data back to 0, so the rotation begins at the same step for both
        // languages.
        window->Action("ACT_SelTextCaseChangeRotate")->setData(0);
        // The third step inverts text that the second made all capitals, which gives small
        // letters. It is therefore compared with row 0 and not with row 2, which inverts the
        // original mixed text.
        for (const int step : {0, 1, 0, 3, 4}) {
            SCOPED_TRACE(std::string(cases[static_cast<size_t>(step)].command) + (face == 1 ? " rotated (pl)" : " rotated (en)"));
            Trigger("ACT_SelTextCaseChangeRotate");
            EXPECT_EQ(Save(file), "<p>" + std::string(cases[static_cast<size_t>(step)].result) + "</p>\r\n");
        }
        // All five steps must be undoable even though the file was saved after each of them.
        EXPECT_EQ(UndoAllAndSave(file), before);
    }
}

// A chosen line-end kind is a change: saved, taken back by Undo, made again by Redo.
TEST_F(TextToolsBeside, LineEndKindUndoRedoSave) {
    // Each of the three kinds of break occurs once and the last line has none, so every conversion
    // has something to change and an ending it must not invent.
    const std::string before = "<p>a</p>\r\n<p>b</p>\n<p>c</p>\r<p>d</p>";
    const fs::path file = Open(before);
    LineEnds(3);
    // No letter has changed, yet the save command must be available.
    EXPECT_TRUE(window->Action("MMNU_Zachowaj")->isEnabled());
    EXPECT_EQ(Save(file), "<p>a</p>\n<p>b</p>\n<p>c</p>\n<p>d</p>");
    Trigger("MMNU_Undo");
    // Undo has to give each line its former break, so the kinds must survive both the conversion
    // and the save in between.
    EXPECT_EQ(Save(file), before);
    Trigger("MMNU_REDO");
    EXPECT_EQ(Save(file), "<p>a</p>\n<p>b</p>\n<p>c</p>\n<p>d</p>");
    // Goes back to the mixed breaks first, so the next conversion starts from the same state as
    // the first one did.
    Trigger("MMNU_Undo");
    LineEnds(1);
    EXPECT_EQ(Save(file), "<p>a</p>\r\n<p>b</p>\r\n<p>c</p>\r\n<p>d</p>");
    Trigger("MMNU_Undo");
    EXPECT_EQ(Save(file), before);
}

// A reference held as text in a windows-1250 page is text to every find and replace.
TEST_F(TextToolsBeside, Windows1250PageLiteralIsText) {
    // The byte B9 is a single windows-1250 letter. It must come back as that one byte after each
    // replacement.
    const std::string before = "<meta charset=\"windows-1250\"><p>x &#20013; \xB9 y</p>";
    // Each piece of the reference is searched for on its own, then the whole of it. A model that
    // held the reference as one character would miss most of these.
    for (const std::string find : {";", "&", "#", "0", "20013", "&#20013;"}) {
        SCOPED_TRACE(find);
        const fs::path file = Open(before);
        auto& dialog = ReplaceDialog(find, "@");
        dialog.BTN_ReplAll->click();
        QApplication::processEvents();
        dialog.close();
        std::string expected = before;
        // The expected bytes come from a plain replacement over the original. For "0" the
        // declaration changes too: windows-1250 becomes windows-125@ and &#20013; becomes
        // &#2@@13;. Going on from i + 1 is enough because the inserted "@" is one character and
        // matches none of the searched texts.
        for (size_t i = expected.find(find); i != std::string::npos; i = expected.find(find, i + 1)) expected.replace(i, find.size(), "@");
        EXPECT_EQ(Save(file), expected);
    }
    // Zamień one by one.
    {
        const fs::path file = Open(before);
        auto& dialog = ReplaceDialog("20013", "7");
        // The occurrence has to be found first, since the replace button then acts on what was
        // found.
        dialog.BTN_ReplFind->click();
        QApplication::processEvents();
        dialog.BTN_Replace->click();
        QApplication::processEvents();
        dialog.close();
        EXPECT_EQ(Save(file), "<meta charset=\"windows-1250\"><p>x &#7; \xB9 y</p>");
    }
}

// PRE kept by every formatter, on a selection as on the page, on every pass.
TEST_F(TextToolsBeside, PreKeptByEveryFormatter) {
    // Begins with the closing bracket of the start tag, so even a break added right after the tag
    // would be noticed. The tab, the double spaces and the bare LF breaks are what a formatter
    // would tend to tidy away.
    const std::string pre = ">\n\tx  <b>y</b>\n  z";
    const std::string before = "<div><p>a</p></div>\r\n<PRE class=x" + pre + "</PRE>\r\n<div><p>b</p></div>";
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Case> cases = {
        {"quick HTML, selection",
         [this] {
             // Selected inside the case and not once before it, because the first pass may change
             // the text's extent and the second needs the whole page again.
             Trigger("MMNU_SelectAll");
             QuickFormatPreset(0);
         }},
        {"quick HTML, page",
         [this] {
             // Without a selection the command works on the page.
             Model().ClearSelection();
             QuickFormatPreset(0);
         }},
        {"code format, selection",
         [this] {
             Trigger("MMNU_SelectAll");
             CodeFormat(true);
         }},
        {"code format, page", [this] { CodeFormat(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Open(before);
        // The second run formats the output of the first, which catches an indent that grows with
        // each pass.
        c.run();
        c.run();
        const std::string saved = Save(file);
        EXPECT_NE(saved.find(pre), std::string::npos) << ::testing::PrintToString(saved);
    }
}

// Typography leaves STYLE, SCRIPT and PHP alone on every scope.
TEST_F(TextToolsBeside, TypographyLeavesCodeAloneOnEveryScope) {
    // Each block holds a lone "i" between spaces, just what the correction joins to the next word
    // in prose. The blocks end in CR LF, LF and CR, so a changed break would show as well.
    const std::string code =
        "<style>p{font-family:\"Times New Roman\";content:\"a i b\"}</style>\r\n<script>var s = \"x i y\";</script>\n<?php echo \"y i z\"; ?>\r";
    const std::string before = code + "<p>Ala i kot \"tak\"</p>";
    for (const int scope : {0, 1, 2}) {
        SCOPED_TRACE(scope);
        const fs::path file = Open(before);
        // Only scope 0 works on a selection; the other two are run without one.
        if (scope == 0) Trigger("MMNU_SelectAll");
        Typography(scope);
        const std::string saved = Save(file);
        // The code stands at the start of the page, so a character added or lost anywhere in it
        // breaks this comparison.
        EXPECT_EQ(saved.substr(0, code.size()), code) << saved;
        // Proves that the command did its work on the paragraph; otherwise a run that did nothing
        // would pass.
        EXPECT_NE(saved, before);
    }
}

// Tidy keeps the page's encoding, its declaration and its byte order mark.
TEST_F(TextToolsBeside, TidyKeepsEveryEncoding) {
    // The tidy program must be on the search path. Without it the test fails here instead of being
    // skipped.
    ASSERT_FALSE(QStandardPaths::findExecutable("tidy").isEmpty());
    struct Page {
        const char* iconv;
        const char* charset;
        const char* word;
        bool bom;
    };
    // Each word uses letters that its own encoding can hold. For the UTF-16 page the converter is
    // given the little-endian name, while the page declares plain utf-16.
    const std::vector<Page> pages = {
        {"UTF-8", "utf-8", "Zażółć Привет 中文", false},
        {"UTF-16LE", "utf-16", "Zażółć Привет 中文", true},
        {"ISO-8859-2", "iso-8859-2", "Zażółć gęślą", false},
        {"WINDOWS-1250", "windows-1250", "Zażółć gęślą", false},
        {"WINDOWS-1252", "windows-1252", "Niño ïle café", false},
        {"ISO-8859-7", "iso-8859-7", "Καλημέρα κόσμε", false},
    };
    for (const int face : {1, 2}) {
        const vorlan::test::ScopedAnsiPage page(face == 1 ? 1250 : 1252);
        ASSERT_TRUE(app::SetActiveLanguage(face));
        for (const Page& p : pages)
            for (const int way : {0, 1, 2, 3}) {
                // The four ways are 0 quick on the page, 1 code format on the page, 2 quick on the
                // selection and 3 code format on the selection.
                const bool quick = way % 2 == 0, selection = way >= 2;
                SCOPED_TRACE(std::string(p.iconv) + (quick ? " quick" : " code format") + (selection ? ", selection" : "") +
                             (face == 1 ? " pl" : " en"));
                const std::string utf8 = std::string("<!DOCTYPE html>\n<html><head><meta charset=\"") + p.charset +
                                         "\"><title>T</title></head><body>\n<p>" + p.word + "  </p>\n</body></html>\n";
                std::string bytes = Iconv(p.iconv, "UTF-8", utf8);
                // The conversion to UTF-16LE writes no byte order mark, so it is put in front by
                // hand.
                if (p.bom) bytes = "\xFF\xFE" + bytes;
                const fs::path file = Open(bytes);
                if (selection) Model().SetSelection(editor::stStreamSel, 0, 2, Model().GetLineDisplayLength(2), 2);
                else Model().ClearSelection();
                if (quick) QuickFormatPreset(1);
                else CodeFormat(selection, true);
                const std::string saved = Save(file);
                EXPECT_NE(saved, bytes);
                std::string body = saved;
                if (p.bom) {
                    EXPECT_EQ(saved.substr(0, 2), "\xFF\xFE");
                    // The mark is checked and cut off before converting back, since it would
                    // otherwise turn into a character of the text.
                    body = saved.substr(2);
                }
                // Reading the result in the original encoding is the real check: had the page been
                // saved in another one, the word would not come out the same.
                const std::string text = Iconv("UTF-8", p.iconv, body);
                EXPECT_NE(text.find(p.word), std::string::npos) << text;
                EXPECT_NE(text.find(p.charset), std::string::npos) << text;
            }
    }
}

// A data address and a comment holding "}" are one token to every CSS tool.
TEST_F(TextToolsBeside, CssTokensKeptByEveryCssTool) {
    // The semicolon inside the address would end the declaration if the address were not read as
    // one token.
    const std::string url = "url(data:image/png;base64,iVBORw0KGgo=)";
    const std::string comment = "/* a } b */";
    // The div rule comes after the comment, so a tool that took the comment's "}" for the end of a
    // rule would upset what follows.
    const std::string css = "p{color:red;background:" + url + "} " + comment + " div{margin:0}";
    struct Case {
        const char* name;
        // The extension makes Open load the text as a style sheet or as a page.
        const char* file;
        std::string page;
        std::function<void()> run;
    };
    const std::vector<Case> cases = {
        {"quick CSS on a style sheet", "s.css", css, [this] { QuickFormatPreset(2); }},
        {"code format on a style sheet", "s.css", css, [this] { CodeFormat(false); }},
        {"code format, selection of a style sheet", "s.css", css,
         [this] {
             Trigger("MMNU_SelectAll");
             CodeFormat(true);
         }},
        {"quick HTML on STYLE", "p.html", "<style>" + css + "</style>", [this] { QuickFormatPreset(0); }},
        {"code format on STYLE", "p.html", "<style>" + css + "</style>", [this] { CodeFormat(false); }},
        {"code format on a style attribute", "p.html", "<p style=\"background:" + url + ";color:red\">x</p>",
         [this] { CodeFormat(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Open(c.page, c.file);
        // Run twice, as the tokens must also survive formatting of text that is already formatted.
        c.run();
        c.run();
        const std::string saved = Save(file);
        EXPECT_NE(saved.find(url), std::string::npos) << saved;
        // The style attribute case has neither the comment nor the div rule, so each is asked for
        // only where the input had it.
        if (c.page.find(comment) != std::string::npos) EXPECT_NE(saved.find(comment), std::string::npos) << saved;
        if (c.page.find("div") != std::string::npos) EXPECT_NE(saved.find("div"), std::string::npos) << saved;
    }
}

} // namespace

namespace {

// Plik > Eksportuj > do HTML: every character shown as the character where the page's
// encoding holds it, a reference the file held as text shown as that text.
TEST_F(TextToolsBeside, ExportShowsCharactersAndLiteralsAsWritten) {
    struct Case {
        int face;
        const char* iconv;
        const char* charset;
        const char* word;
    };
    const std::vector<Case> cases = {
        {1, "WINDOWS-1252", "windows-1252", "Voilà"},
        {2, "UTF-8", "utf-8", "Zażółć Жук 中"},
        {1, "ISO-8859-7", "iso-8859-7", "Καλημέρα"},
        {1, "UTF-8", "utf-8", "Жук 中 😀"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.iconv) + (c.face == 1 ? " pl" : " en"));
        const vorlan::test::ScopedAnsiPage page(c.face == 1 ? 1250 : 1252);
        ASSERT_TRUE(app::SetActiveLanguage(c.face));
        const std::string utf8 = std::string("<html><head><meta charset=\"") + c.charset + "\"></head><body><p>" + c.word +
                                 " &#20013;</p></body></html>";
        Open(Iconv(c.iconv, "UTF-8", utf8));
        // Only the first five columns are selected, while the checks below look for text far
        // outside them.
        Model().SetSelection(editor::stStreamSel, 0, 0, 5, 0);
        const fs::path target = env.Root() / "export.html";
        // Captures by reference, which holds because the dialog is answered within the trigger and
        // the function is cleared before `target` goes out of scope.
        answer = [&](QDialog& dialog) {
            auto* files = dynamic_cast<QFileDialog*>(&dialog);
            if (!files) return static_cast<int>(QDialog::Rejected);
            files->selectFile(QString::fromStdString(target.string()));
            return static_cast<int>(QDialog::Accepted);
        };
        Trigger("MMNU_Plik_Zapisz_W_HTML");
        answer = nullptr;
        std::string exported = Iconv("UTF-8", c.iconv, vorlan::test::ReadFileBytes(target));
        // The tags are removed so that text split by markup in the exported page reads as one
        // piece again.
        exported = QString::fromStdString(exported).remove(QRegularExpression("<[^>]*>")).toStdString();
        std::string shown = c.word;
        // Spaces may be exported as such or as &nbsp;, so both spellings of the word are accepted.
        // The search resumes inside the inserted entity, which has no space in it.
        for (size_t at = shown.find(' '); at != std::string::npos; at = shown.find(' ', at + 1)) shown.replace(at, 1, "&nbsp;");
        EXPECT_TRUE(exported.find(c.word) != std::string::npos || exported.find(shown) != std::string::npos) << exported;
        // The ampersand of a reference held as text must itself be escaped, or a browser would
        // show the character instead of the text.
        EXPECT_NE(exported.find("&amp;#20013;"), std::string::npos) << exported;
        // The escaped form has "amp;" between the two signs, so any bare "&#" left over is a
        // character that was exported as a reference.
        EXPECT_EQ(exported.find("&#"), std::string::npos) << exported;
    }
}

} // namespace

namespace {

// The commands that change files on disk (a folder) change only what they are for: every
// other byte, each line's break and each reference the file holds as text stay.
TEST_F(TextToolsBeside, FolderRunsKeepBreaksAndBytes) {
    const fs::path folder = env.Root() / "site";
    fs::create_directories(folder);
    // The three breaks are LF, CR and CR LF, and the last line has none. The escaped bytes are a
    // word in UTF-8.
    const std::string page = "<div><p>Ala i kot</p></div>\n<p>za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 i &#20013;</p>\r<p>x</p>\r\n<p>y</p>";
    struct Case {
        const char* name;
        std::function<int(QDialog&)> answer;
        const char* action;
    };
    const std::vector<Case> cases = {
        {"typography",
         [&](QDialog& dialog) {
             auto* form = dynamic_cast<tools::ui::TFRM_TypoCorr*>(&dialog);
             // Program boxes never get this far, as RunModal answers them first; other dialogs
             // that the run brings up are accepted.
             if (!form) return static_cast<int>(QDialog::Accepted);
             form->RAD_Folder->setChecked(true);
             // The list is emptied first so that the run covers this one folder and nothing kept
             // from earlier use.
             form->LST_Folders->clear();
             form->LST_Folders->addItem(QString::fromStdString(folder.string()));
             form->EDT_Ext->setText("*.html");
             form->CHK_Backup->setChecked(false);
             form->findChild<QPushButton*>("Przycisk_OK")->click();
             return static_cast<int>(QDialog::Accepted);
         },
         "MMNU_Pis_TypoCorr"},
        {"code format",
         [&](QDialog& dialog) {
             auto* form = dynamic_cast<tools::ui::TFRM_CodeFormat*>(&dialog);
             if (!form) return static_cast<int>(QDialog::Accepted);
             // The page shown decides the source of the run, so the folder page is brought to the
             // front before its fields are filled.
             form->PGC_FormatSource->setCurrentWidget(form->TAB_Folders);
             form->LST_Folders->clear();
             form->LST_Folders->addItem(QString::fromStdString(folder.string()));
             form->EDT_Ext->setText("*.html");
             form->CHK_Backup->setChecked(false);
             form->PGC_FormatSettings->setCurrentWidget(form->TAB_Profiles);
             form->CHK_Format_HTML->setChecked(true);
             form->findChild<QPushButton*>("btnPrzycisk_OK")->click();
             return form->result();
         },
         "MMNU_HTML_CodeFormat"},
    };
    // The space after each lone "i" becomes &nbsp;, also the one before the reference, while the
    // space in front of "i" stays. Breaks and letters are as in the input.
    const std::string typeset =
        "<div><p>Ala i&nbsp;kot</p></div>\n<p>za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 i&nbsp;&#20013;</p>\r<p>x</p>\r\n<p>y</p>";
    // The file's bytes from UTF-8 text, and back.
    struct Form {
        const char* name;
        std::function<std::string(const std::string&)> bytes, text;
    };
    const std::vector<Form> forms = {
        {"UTF-8", [](const std::string& t) { return t; }, [](const std::string& b) { return b; }},
        {"UTF-16LE", [](const std::string& t) { return "\xFF\xFE" + Iconv("UTF-16LE", "UTF-8", t); },
         [](const std::string& b) { return b.rfind("\xFF\xFE", 0) == 0 ? Iconv("UTF-8", "UTF-16LE", b.substr(2)) : "(no BOM)"; }},
    };
    for (const Case& c : cases)
        for (const Form& f : forms) {
            SCOPED_TRACE(std::string(c.name) + ", " + f.name);
            // An unrelated document outside the folder is open, so the page under test is reached
            // on disk and not through the editor.
            Open("x", "other.txt");
            const fs::path file = folder / "a.html";
            vorlan::test::WriteFileBytes(file, f.bytes(page));
            answer = c.answer;
            Trigger(c.action);
            answer = nullptr;
            const std::string saved = f.text(vorlan::test::ReadFileBytes(file));
            EXPECT_NE(saved, page);
            EXPECT_NE(saved.find("za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"), std::string::npos) << saved;
            EXPECT_NE(saved.find("&#20013;"), std::string::npos) << saved;
            // Each kind of break the file had is still there.
            bool cr = false, lf = false;
            // Looks for a CR with no LF after it and an LF with no CR before it. A CR LF pair sets
            // neither flag, so breaks that were all turned into CR LF would fail.
            for (size_t i = 0; i < saved.size(); ++i) {
                cr |= saved[i] == '\r' && (i + 1 == saved.size() || saved[i + 1] != '\n');
                lf |= saved[i] == '\n' && (i == 0 || saved[i - 1] != '\r');
            }
            EXPECT_TRUE(cr && lf) << ::testing::PrintToString(saved);
            // The correction's exact result is known and compared whole; formatting moves lines
            // about, so it is held only to the checks above.
            if (std::string(c.name) == "typography") EXPECT_EQ(saved, typeset);
        }
}

} // namespace

namespace {

// The extended search's replace reads a reference a windows-1250 page holds as text as text,
// in an open page and in a file of a folder, and keeps a UTF-16 file's bytes whole.
TEST_F(TextToolsBeside, ExtendedSearchReplaceReadsLiteralsAsText) {
    const fs::path folder = env.Root() / "folder";
    fs::create_directories(folder);
    const std::string page = "<meta charset=\"windows-1250\">\r\n<p>x &#20013; \xB9 y</p>\n";
    const std::string replaced = "<meta charset=\"windows-1250\">\r\n<p>x &#7; \xB9 y</p>\n";
    // 20013 is the code of the Chinese character further along the same line. Only the written
    // digits may change to 7; the character has the same number but must stay.
    const std::string wide = "\xFF\xFE" + Iconv("UTF-16LE", "UTF-8", "<meta charset=\"utf-16\">\r\n<p>x &#20013; \xC4\x85 \xE4\xB8\xAD y</p>\n");
    const std::string wideReplaced =
        "\xFF\xFE" + Iconv("UTF-16LE", "UTF-8", "<meta charset=\"utf-16\">\r\n<p>x &#7; \xC4\x85 \xE4\xB8\xAD y</p>\n");
    for (const bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "folder" : "open page");
        // The second path is the default name used by Open, so that Save reads back the page that
        // is open.
        const fs::path file = onDisk ? folder / "a.html" : env.Root() / "page.html";
        if (onDisk) {
            Open("x", "other.txt");
            vorlan::test::WriteFileBytes(file, page);
            vorlan::test::WriteFileBytes(folder / "b.html", wide);
        } else {
            Open(page);
        }
        Trigger("MMNU_Szukaj_ExtSzukZam");
        tools::ui::TExtSzukDlg* d = tools::ui::ExtSzukDlg();
        ASSERT_NE(d, nullptr);
        if (onDisk) {
            d->RAD_Folder->setChecked(true);
            d->LST_Folders->clear();
            d->LST_Folders->addItem(QString::fromStdString(folder.string()));
            d->EDT_Ext->setEditText("*.html");
            d->CHK_Backup->setChecked(false);
        } else {
            d->RAD_Otwarty->setChecked(true);
        }
        d->RAD_Szuk->setChecked(true);
        d->CHK_Normal->setChecked(true);
        d->CHK_MatchCase->setChecked(true);
        // Whole-word matching is off, and the other choices are set on each pass too, so neither
        // pass depends on what the dialog kept.
        d->CHK_WholeWordsOnly->setChecked(false);
        d->MemoSearch->setPlainText("20013");
        d->MemoReplace->setPlainText("7");
        d->BTN_Zamien->click();
        QApplication::processEvents();
        d->close();
        // Processing events does not carry out deletions queued with deleteLater here, so they are
        // run now, before the next pass asks for the dialog again.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The folder run has already written the file, whereas the open page was changed only in
        // memory and must be saved first.
        EXPECT_EQ(onDisk ? vorlan::test::ReadFileBytes(file) : Save(file), replaced);
        if (onDisk) EXPECT_EQ(vorlan::test::ReadFileBytes(folder / "b.html"), wideReplaced);
    }
}

} // namespace

namespace {

// Formatting a folder reads a UTF-8 file's letters as letters: none is cut apart.
TEST_F(TextToolsBeside, FolderFormattingKeepsUtf8Letters) {
    const fs::path folder = env.Root() / "utf8";
    fs::create_directories(folder);
    struct File {
        const char* name;
        const char* text;
    };
    // The letter written C3 A0 ends in a byte that is a no-break space in the single-byte Windows
    // pages. A formatter that went byte by byte could take it for white space and cut the letter
    // in two. The other letters bring in second bytes such as 80.
    const std::vector<File> files = {
        {"a.js", "var voil\xC3\xA0 = 1; function f(){return voil\xC3\xA0 + \xD0\x9F\xD1\x80\xD0\xB8;}"},
        {"b.css", ".voil\xC3\xA0{color:red} .\xD0\x9F\xD1\x80\xD0\xB8{margin:0}"},
        {"c.html", "<div><p>voil\xC3\xA0 \xC3\xA0 \xD0\x9F\xD1\x80\xD0\xB8 \xC4\x80\xC4\xA0</p></div><script>var voil\xC3\xA0=1;</script>"},
    };
    for (const File& f : files) vorlan::test::WriteFileBytes(folder / f.name, f.text);
    Open("x", "other.txt");
    answer = [&](QDialog& dialog) {
        auto* form = dynamic_cast<tools::ui::TFRM_CodeFormat*>(&dialog);
        if (!form) return static_cast<int>(QDialog::Accepted);
        form->PGC_FormatSource->setCurrentWidget(form->TAB_Folders);
        form->LST_Folders->clear();
        form->LST_Folders->addItem(QString::fromStdString(folder.string()));
        // Three masks separated by semicolons, matched by the three format switches below, so each
        // of the files is taken up by the run.
        form->EDT_Ext->setText("*.html;*.css;*.js");
        form->CHK_Backup->setChecked(false);
        form->PGC_FormatSettings->setCurrentWidget(form->TAB_Profiles);
        form->CHK_Format_HTML->setChecked(true);
        form->CHK_Format_CSS->setChecked(true);
        form->CHK_Format_JavaScript->setChecked(true);
        form->findChild<QPushButton*>("btnPrzycisk_OK")->click();
        return form->result();
    };
    Trigger("MMNU_HTML_CodeFormat");
    answer = nullptr;
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        const std::string saved = vorlan::test::ReadFileBytes(folder / f.name);
        // A file the run passed over would keep its letters trivially, so each must have changed.
        EXPECT_NE(saved, f.text);
        // The conversion succeeds only on well-formed UTF-8, so a letter with a byte lost or moved
        // is caught even outside the words looked for next.
        EXPECT_TRUE(vorlan::test::IconvConvert("UTF-16LE", "UTF-8", saved).has_value()) << saved;
        for (const char* word : {"voil\xC3\xA0", "\xD0\x9F\xD1\x80\xD0\xB8"})
            if (std::string(f.text).find(word) != std::string::npos) EXPECT_NE(saved.find(word), std::string::npos) << saved;
    }
}

} // namespace

namespace {

// Korekta typograficzna over every open document or a folder passes scripts and style sheets
// by (their whole text is code, as a page's SCRIPT and STYLE are) and corrects the pages.
TEST_F(TextToolsBeside, TypographyRunsPassCodeFilesBy) {
    const fs::path folder = env.Root() / "mixed";
    fs::create_directories(folder);
    // The strings hold the same lone "i" that is corrected in the page, so a correction that
    // reached into this file would change it.
    const std::string script = "var s = \"a i b\";\nalert('x i y');\n";
    const std::string sheet = "p:after { content: \"a i b\" }\n";
    const std::string page = "<p>Ala i kot</p>\n";
    const std::string corrected = "<p>Ala i&nbsp;kot</p>\n";
    for (const bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "folder" : "open documents");
        // Closes the documents of the previous pass before their files are written again.
        CloseAll();
        // Both passes use the same files and the first leaves the page corrected on disk, so all
        // three are restored for each pass.
        for (const auto& [name, text] : {std::pair{"a.js", script}, std::pair{"b.css", sheet}, std::pair{"c.html", page}})
            vorlan::test::WriteFileBytes(folder / name, text);
        if (onDisk) {
            Open("x", "other.txt");
        } else {
            // All three are opened together, since this pass corrects every open document and not
            // just the active one.
            for (const char* name : {"a.js", "b.css", "c.html"})
                ASSERT_TRUE(documents::FileObjects().OpenDocument((folder / name).string(), true));
        }
        answer = [&](QDialog& dialog) {
            auto* form = dynamic_cast<tools::ui::TFRM_TypoCorr*>(&dialog);
            if (!form) return static_cast<int>(QDialog::Accepted);
            if (onDisk) {
                form->RAD_Folder->setChecked(true);
                form->LST_Folders->clear();
                form->LST_Folders->addItem(QString::fromStdString(folder.string()));
                form->EDT_Ext->setText("*.html;*.js;*.css");
                form->CHK_Backup->setChecked(false);
            } else {
                form->RAD_Wszystkie->setChecked(true);
            }
            form->findChild<QPushButton*>("Przycisk_OK")->click();
            return static_cast<int>(QDialog::Accepted);
        };
        Trigger("MMNU_Pis_TypoCorr");
        answer = nullptr;
        // The correction of open documents stays in memory until saved. The script and the sheet
        // are saved as well, or a wrong change to them would never reach the files compared below.
        if (!onDisk)
            for (int i = 0; i < documents::FileObjects().GetCount(); ++i) ASSERT_TRUE(documents::FileObjects().SaveDocument(i));
        EXPECT_EQ(vorlan::test::ReadFileBytes(folder / "a.js"), script);
        EXPECT_EQ(vorlan::test::ReadFileBytes(folder / "b.css"), sheet);
        EXPECT_EQ(vorlan::test::ReadFileBytes(folder / "c.html"), corrected);
    }
}

} // namespace
