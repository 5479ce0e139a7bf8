// The page's own characters in the program's main window, under the Polish interface
// (windows-1250) and the English one (windows-1252), each window made as the program makes it
// under its code page, judged by the saved bytes: every letter of the page folds with its other
// case in the searches, the wildcards and the typography take a letter outside the page as the
// one character it is, the expressions read a byte of the page as the character it is (the
// no-break space, the ellipsis, the quotes), the script dialogs write their statement as code,
// and a new page from the default template without one asks where it is set.
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "interface_window_fixture.h"
#include "app/interface_language.h"
#include "app/ui/form_translation.h"
#include "common/code_page_bytes.h"
#include "dialogs/ui/embed_dialog.h"
#include "documents/file_object.h"
#include "editor/model/linear_offsets.h"
#include "dialogs/ui/page_small_dialogs.h"
#include "task_dialog_script.h"
#include "tools/ui/templates_panel.h"
#include "tools/ui/typography_dialog.h"

namespace {

namespace fs = std::filesystem;

class PageLettersWindow : public vorlan::test::InterfaceWindowTest {
protected:
    int RunModal(QDialog& dialog) override {
        if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) return app_test::AnswerTaskDialog(*box, answers, told);
        if (answer) return answer(dialog);
        return static_cast<int>(QDialog::Rejected);
    }
    fs::path Open(const std::string& bytes) {
        CloseAll();
        const fs::path file = env.Root() / "page.html";
        vorlan::test::WriteFileBytes(file, bytes);
        EXPECT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
        QApplication::setActiveWindow(window.get());
        window->Editor()->setFocus();
        QApplication::processEvents();
        return file;
    }
    std::string Saved(const fs::path& file) {
        EXPECT_TRUE(documents::FileObjects().SaveDocument(documents::FileObjects().GetActiveIndex()));
        return vorlan::test::ReadFileBytes(file);
    }
    // Wyszukiwanie rozszerzone (Ctrl+Shift+R) over the open document: plain or with wildcards.
    void ExtendedReplaceIn(const std::string& find, const std::string& with, bool wildcards, bool matchCase) {
        QAction* action = window->Action("MMNU_Szukaj_ExtSzukZam");
        action->setEnabled(true);
        action->trigger();
        tools::ui::TExtSzukDlg* d = tools::ui::ExtSzukDlg();
        ASSERT_NE(d, nullptr);
        d->RAD_Otwarty->setChecked(true);
        d->RAD_Szuk->setChecked(true);
        (wildcards ? d->CHK_Wildcards : d->CHK_Normal)->setChecked(true);
        d->CHK_MatchCase->setChecked(matchCase);
        d->CHK_WholeWordsOnly->setChecked(false);
        d->MemoSearch->setPlainText(QString::fromUtf8(find.c_str()));
        d->MemoReplace->setPlainText(QString::fromUtf8(with.c_str()));
        answers = {QMessageBox::Yes};  // the replace changes the document: go on
        d->BTN_Zamien->click();
        answers.clear();
        QApplication::processEvents();
        d->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void ClickOk(QDialog& dialog) {
        auto* ok = dialog.findChild<QAbstractButton*>("Przycisk_OK");
        ASSERT_NE(ok, nullptr) << dialog.metaObject()->className();
        ok->click();
    }

    std::deque<QMessageBox::StandardButton> answers;
    std::vector<std::string> told;
    std::function<int(QDialog&)> answer;
};

// Every letter of the page with its other case in the page (é, ü, ä under both pages; š, č, ř,
// ő, Á under the Polish one), not only the national letters: Zamień wszystko and the extended
// search over the open page, as plain text and with wildcards.
TEST_P(PageLettersWindow, CaseBlindSearchesFoldEveryLetterOfThePage) {
    struct Case {
        const char* name;
        std::string paragraph, find;
        bool wholeWords;
        std::string expect;
    };
    const std::string words = "café CAFÉ Café über ÜBER Dvořák DVOŘÁK ő Ő";
    const std::vector<Case> cases = {
        {"é", words, "café", false, "X X X über ÜBER Dvořák DVOŘÁK ő Ő"},
        {"ü, whole words", words, "ÜBER", true, "café CAFÉ Café X X Dvořák DVOŘÁK ő Ő"},
        {"ř and á", words, "dvořák", false, "café CAFÉ Café über ÜBER X X ő Ő"},
        {"ő, whole words", words, "ő", true, "café CAFÉ Café über ÜBER Dvořák DVOŘÁK X X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int way : {0, 1, 2}) {
            SCOPED_TRACE(way == 0 ? "Zamień wszystko" : way == 1 ? "extended, plain" : "extended, wildcards");
            if (way > 0 && c.wholeWords) continue;
            const fs::path file = Open(Page(c.paragraph));
            if (way == 0) ReplaceAllPlain(c.find, "X", c.wholeWords);
            else ExtendedReplaceIn(c.find, "X", way == 2, false);
            EXPECT_EQ(Saved(file), Page(c.expect));
        }
    }
}

// The extended search's wildcards with letters outside the code page (ż under windows-1252,
// ñ under windows-1250): the mask's letter is one character of the text, in either case, and
// "?" and "@" take such a letter whole.
TEST_P(PageLettersWindow, WildcardsTakeALetterOutsideThePage) {
    struct Case {
        std::string paragraph, find;
        bool matchCase;
        std::string expect;
    };
    const std::vector<Case> cases = {
        {"xży XŻY", "xży", false, "# #"},
        {"xży XŻY", "xży", true, "# XŻY"},
        {"xży XŻY", "XŻY", true, "xży #"},
        {"niño NIÑO", "ni?o", false, "# #"},
        {"niño NIÑO", "ni@o", true, "# NIÑO"},
        {"a中b a-b", "a?b", false, "# #"},
        {"a中b a-b", "a~b", false, "a中b #"},
        {"xży x", "x*y", false, "# x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paragraph + " / " + c.find);
        const fs::path file = Open(Page(c.paragraph));
        ExtendedReplaceIn(c.find, "#", true, c.matchCase);
        EXPECT_EQ(Saved(file), Page(c.expect));
    }
}

// Regular expressions read each byte of the page as the character it is: the no-break space is
// white space, the ellipsis is no line break, the page's quotes, dashes and section sign are
// punctuation; the characters outside the page as before.
TEST_P(PageLettersWindow, ExpressionsReadThePagesCharacters) {
    struct Case {
        const char* find;
        const char* with;
        std::string paragraph, expect;
    };
    const std::vector<Case> cases = {
        {"\\s", "_", "a\u00A0b\u3000c…d e", "a_b_c…d_e"},
        {"\\S+", "W", "a\u00A0b", "W\u00A0W"},
        {"\\v", "_", "x…y", "x…y"},
        {"\\h", "_", "x\u00A0…y", "x_…y"},
        {"[[:punct:]]", "_", "„x” … – § →", "_x_ _ _ _ →"},
        {"[[:space:]]+", "", "a\u00A0 b", "ab"},
        {"\\w+", "W", "½ café", "W W"},
        {"[[:alpha:]]+", "W", "½ café", "½ W"},
    };
    // A UTF-8 text without markup (its mark tells the encoding): the expression meets only it.
    const auto text = [](const std::string& t) { return "\xEF\xBB\xBF" + t; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.find);
        const fs::path file = Open(text(c.paragraph));
        ReplaceAllByExpression(c.find, c.with, true);
        EXPECT_EQ(Saved(file), text(c.expect));
    }
}

// Korekta typograficzna binds the short words whatever their case, their letters outside the
// code page too (Ż and Ł are references under windows-1252).
TEST_P(PageLettersWindow, TypographyBindsWordsOfLettersOutsideThePage) {
    answer = [](QDialog& dialog) {
        auto* form = dynamic_cast<tools::ui::TFRM_TypoCorr*>(&dialog);
        if (!form) return static_cast<int>(QDialog::Rejected);
        form->RAD_Otwarty->setChecked(true);
        ClickOk(*form);
        return static_cast<int>(QDialog::Accepted);
    };
    const fs::path file = Open(Page("Tak ŻE x, mł. y, MŁ. z, że q."));
    Trigger("MMNU_Pis_TypoCorr");
    EXPECT_EQ(Saved(file), Page("Tak ŻE&nbsp;x, mł.&nbsp;y, MŁ.&nbsp;z, że&nbsp;q."));
}

// Okienko komunikatu JavaScript and Otwarcie nowego okna put their statement into the script
// block as code the browser runs, between the comment guards.
TEST_P(PageLettersWindow, ScriptDialogsWriteTheirStatementAsCode) {
    struct Case {
        const char* command;
        std::string statement;
    };
    const std::vector<Case> cases = {
        {"MainMenu_Narzedzia_JS_alert", "alert(\"Hi\");"},
        {"MMNU_Narz_Java_Okno", "window.open('a.html', 'w', 'height=400,width=600');"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        answer = [](QDialog& dialog) {
            if (auto* alarm = dynamic_cast<dialogs::ui::TJSAlarmDlg*>(&dialog)) {
                alarm->Edit_Message->setText("Hi");
            } else if (auto* open = dynamic_cast<dialogs::ui::TJSOknoDlg*>(&dialog)) {
                open->Edit_URL->setEditText("a.html");
                open->Edit_Title->setText("w");
            } else if (!dynamic_cast<dialogs::ui::TSkryptDlg*>(&dialog)) {
                return static_cast<int>(QDialog::Rejected);
            }
            ClickOk(dialog);
            return dialog.result();
        };
        const fs::path file = Open("<p>x</p>\r\n");
        editor::TCustomMemoSource& model = *documents::FileObjects().GetDocument(documents::FileObjects().GetActiveIndex())->MemoSource;
        editor::SetSelStartCRLF(model, 10);
        Trigger(c.command);
        answer = nullptr;
        const std::string saved = Saved(file);
        const std::string block = "\r\n<!--\r\n" + c.statement + "\r\n//-->\r\n</script>";
        EXPECT_TRUE(saved.starts_with("<p>x</p>\r\n<script")) << saved;
        EXPECT_TRUE(saved.ends_with(block)) << saved;
        EXPECT_EQ(saved.find("// " + c.statement), std::string::npos) << saved;
    }
}

// Plik > Nowy wg domyślnego szablonu without a default template asks (in the interface's
// language); Tak shows the templates panel, Nie goes on as Plik > Nowy does.
TEST_P(PageLettersWindow, NewFromTheDefaultTemplateWithoutOneAsks) {
    const QString question = QString::fromUtf8(
        "Domyślny szablon nie został przypisany lub nie istnieje na dysku!\n\nDomyślny szablon ustala się na zakładce "
        "\"Szablony\". Czy chcesz przejść teraz do zakładki \"Szablony\"?");
    const QString english = QString::fromUtf8(
        "The default template has not been assigned or does not exist on disk!\n\nThe default template is set on the "
        "\"Templates\" tab. Do you want to go to the \"Templates\" tab now?");
    std::vector<std::string> shown;
    answer = [&shown](QDialog& dialog) {
        shown.push_back(dialog.metaObject()->className());
        return static_cast<int>(QDialog::Rejected);
    };
    CloseAll();
    answers = {QMessageBox::Yes};
    Trigger("MMNU_Plik_NewTemplate");
    ASSERT_EQ(told.size(), 1u);
    const QString asked = QString::fromStdString(told.front()).replace("\r\n", "\n");
    EXPECT_EQ(asked, question);
    if (GetParam().language == 2) EXPECT_EQ(app::TranslateFormText(asked), english);
    auto* panel = window->findChild<tools::ui::TMacroCodeFrame*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(documents::FileObjects().GetCount(), 0);
    EXPECT_TRUE(shown.empty());

    // Nie: what Plik > Nowy does (the same dialogs, the same documents).
    told.clear();
    answers = {QMessageBox::No};
    Trigger("MMNU_Plik_NewTemplate");
    EXPECT_EQ(told.size(), 1u);
    const std::vector<std::string> afterNo = shown;
    const int documentsAfterNo = documents::FileObjects().GetCount();
    CloseAll();
    shown.clear();
    Trigger("MMNU_Plik_New");
    EXPECT_EQ(afterNo, shown);
    EXPECT_EQ(documentsAfterNo, documents::FileObjects().GetCount());
    answer = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Interfaces, PageLettersWindow, vorlan::test::BothInterfaces(), vorlan::test::InterfaceName);

} // namespace
