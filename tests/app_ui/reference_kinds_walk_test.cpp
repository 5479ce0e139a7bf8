// Commands of the main window given as a user gives them, in both interface languages, on
// pages holding a reference written as text ("&#20013;"), the character itself and breaks of
// every kind: the save holds what the command's purpose changes and nothing else (a reference
// written as text stays text wherever the command moves it, a line keeps its break), Undo to
// the start gives the page's bytes back and Redo to the end the command's.
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QStackedWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "code_format_answer.h"
#include "plugged_window_fixture.h"
#include "reference_pages.h"
#include "task_dialog_script.h"

#include "app/interface_language.h"
#include "common/code_page_bytes.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/ui/find_dialog.h"
#include "editor/model/memo_source.h"
#include "images/ui/import_wizard.h"
#include "platform/ansi_text.h"
#include "tools/extended_searcher.h"
#include "tools/ui/embrace_dialog.h"
#include "tools/ui/extended_search_dialog.h"
#include "tools/ui/lorem_ipsum_dialog.h"
#include "tools/ui/template_editor.h"
#include "tools/ui/templates_panel.h"

namespace {

namespace fs = std::filesystem;

class ReferenceKindsWalk : public vorlan::test::PluggedWindowTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        PluggedWindowTest::SetUp();
        ASSERT_TRUE(app::SetActiveLanguage(GetParam()));
    }
    void TearDown() override {
        app::SetActiveLanguage(1);
        PluggedWindowTest::TearDown();
    }
    // A question is answered Yes; a form by the test's `answer`, else rejected.
    int RunModal(QDialog& dialog) override {
        if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) {
            std::deque<QMessageBox::StandardButton> yes{QMessageBox::Yes};
            return app_test::AnswerTaskDialog(*box, yes, asked);
        }
        if (answer) return answer(dialog);
        return static_cast<int>(QDialog::Rejected);
    }

public:
    editor::TCustomMemoSource& Model() { return *documents::FileObjects().GetDocument(0)->MemoSource; }
    void SelectAll() { Trigger("MMNU_SelectAll"); }
    void CaretAt(int column, int line) {
        Model().ClearSelection();
        Model().SetCaretPos(column, line);
    }
    // Obejmij tekstem lub zdejmij objęcie: every selected line between `left` and `right`.
    void Embrace(const char* left, const char* right) {
        answer = [left, right](QDialog& dialog) {
            auto* form = dynamic_cast<tools::ui::TFRM_Embrace*>(&dialog);
            if (!form) return static_cast<int>(QDialog::Rejected);
            form->RAD_Embrace->setChecked(true);
            form->CHK_BothSides->setChecked(false);
            form->CHK_EmbraceAllLines->setChecked(true);
            form->EDT_LeftText->setEditText(QString::fromUtf8(left));
            form->EDT_RightText->setEditText(QString::fromUtf8(right));
            return static_cast<int>(QDialog::Accepted);
        };
        Trigger("MMNU_EmbraceSelected");
        answer = nullptr;
    }
    // An item of the Szybkie formatowanie submenu by its preset's kind, as the menu shows it.
    void QuickFormatPreset(int kind) {
        auto* menu = window->findChild<QMenu*>("QuickFormat_SubMenu");
        ASSERT_NE(menu, nullptr);
        Q_EMIT menu->aboutToShow();
        for (QAction* item : menu->actions())
            if (!item->isSeparator() && !item->menu() && item->data().isValid() && item->data().toInt() == kind) {
                item->trigger();
                QApplication::processEvents();
                return;
            }
        FAIL() << "no such item in the quick-format menu";
    }
    void CodeFormat() {
        answer = vorlan::test::CodeFormatAnswer(false, false);
        Trigger("MMNU_HTML_CodeFormat");
        answer = nullptr;
    }
    // Generator tekstu "Lorem ipsum..." with a block selection of the first column of the
    // first two lines; the dialog's text is `text`.
    void LoremBeforeABlock(const char* text) {
        Model().SetSelection(editor::stBlockSel, 0, 0, Model().GetLineDisplayLength(0) - 1, 1);
        answer = [text](QDialog& dialog) {
            auto* form = dynamic_cast<tools::ui::TFRM_LoremIpsum*>(&dialog);
            if (!form) return static_cast<int>(QDialog::Rejected);
            form->MEM_Lorem->setPlainText(QString::fromUtf8(text));
            auto* ok = form->findChild<QToolButton*>("Przycisk_OK");
            if (!ok) return static_cast<int>(QDialog::Rejected);
            ok->click();
            return static_cast<int>(QDialog::Accepted);
        };
        Trigger("ACT_LoremIpsum");
        answer = nullptr;
    }
    // "Zaznaczony > Utwórz szablon" on the text of the first `lines` lines, then the template
    // put in at the end of the last of them from the templates panel (its later lines
    // indented to the caret's column).
    void TemplateOfTheFirstLines(int lines = 1) {
        static int made = 0;
        const QString name = QStringLiteral("Wiersz%1").arg(++made);
        const int last = lines - 1;
        Model().SetSelection(editor::stStreamSel, 0, 0, Model().GetLineDisplayLength(last), last);
        answer = [name](QDialog& dialog) {
            auto* form = dynamic_cast<tools::ui::TFRM_MacroCodeAdd*>(&dialog);
            if (!form) return static_cast<int>(QDialog::Rejected);
            form->EDT_MacroCodeName->setText(name);
            return static_cast<int>(form->Przycisk_OKClick() ? QDialog::Accepted : QDialog::Rejected);
        };
        Trigger("PopUpEdytor_Makro");
        answer = nullptr;
        CaretAt(Model().GetLineDisplayLength(last), last);
        if (!window->Action("MMNU_Show_MakroCodes2")->isChecked()) Trigger("MMNU_Show_MakroCodes2");
        tools::ui::TMacroCodeFrame* frame = nullptr;
        for (int i = 0; i < 50 && !frame; ++i) {
            frame = dynamic_cast<tools::ui::TMacroCodeFrame*>(window->findChild<QWidget*>("TMacroCodeFrame"));
            if (!frame) QTest::qWait(10);
        }
        ASSERT_NE(frame, nullptr);
        frame->RefreshTree();
        const auto found = frame->TRE_MacroCode->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        frame->TRE_MacroCode->setCurrentItem(found.front());
        frame->ACT_InsertToDocExecute();
        QApplication::processEvents();
    }

    std::function<int(QDialog&)> answer;
    std::vector<std::string> asked;
};

using reference_pages::Encoding;
using reference_pages::Spelled;
const Encoding kEncodings[] = {{"UTF-8", true}, {"WINDOWS-1250", false}, {"WINDOWS-1252", false}};

struct Case {
    const char* name;
    std::function<void(ReferenceKindsWalk&)> run;
    std::string page, saved;
    bool unicodeOnly = false;      // the page holds letters a code page cannot
    const char* only = nullptr;    // the one encoding of the page (else UTF-8 and windows-1250)
};

TEST_P(ReferenceKindsWalk, CommandsChangeOnlyWhatTheyAreFor) {
    const Case cases[] = {
        {"zen-coding: Obejmij komentarzem, twice",
         [](ReferenceKindsWalk& t) {
             t.CaretAt(4, 0);
             t.Trigger("ACT_ToggleComment");
             t.CaretAt(8, 0);
             t.Trigger("ACT_ToggleComment");
         },
         "<p>aR</p>\r\n", "<p>aR</p>\r\n"},
        {"zen-coding: Usuń znacznik",
         [](ReferenceKindsWalk& t) {
             t.CaretAt(4, 0);
             t.Trigger("ACT_RemoveTag");
         },
         "<b>R</b>x\r\n", "Rx\r\n"},
        {"Zaznaczony na linie z końcem <BR>",
         [](ReferenceKindsWalk& t) {
             t.SelectAll();
             t.Trigger("PopUpEdytor_Zaznaczony_BR");
         },
         "a\r\n\r\nR\r\n", "a<br>\r\n<br>\r\nR<br>\r\n"},
        {"Usuń znaczniki of the selection",
         [](ReferenceKindsWalk& t) {
             t.SelectAll();
             t.Trigger("PopUpEdytor_Zaznaczony_Usun_Znaczniki");
         },
         "<title>Привет</title>\r\n<p>R C</p>\r\n", "Привет\r\nR C\r\n", true},
        {"Usuń znaczniki of the whole page",
         [](ReferenceKindsWalk& t) { t.Trigger("MainMenu_Szukaj_Usun_Znaczniki"); },
         "<html><head><title>Привет</title></head>\r\n<body><p>R</p></body></html>\r\n", "Привет\r\nR\r\n", true},
        {"Usuń znaczniki of the selection, the reference first",
         [](ReferenceKindsWalk& t) {
             t.SelectAll();
             t.Trigger("PopUpEdytor_Zaznaczony_Usun_Znaczniki");
         },
         "<b>R</b><title>Привет</title>\r\nx<i>C</i>\r\n", "RПривет\r\nxC\r\n", true},
        {"Obejmij tekstem, every line, breaks of three kinds",
         [](ReferenceKindsWalk& t) {
             t.SelectAll();
             t.Embrace("[", "]");
         },
         "aR\rb\nC\r\nd", "[aR]\r[b]\n[C]\r\n[d]"},
        {"Zamień wszystko, groups of two word characters swapped",
         [](ReferenceKindsWalk& t) { t.ReplaceAllByExpression("(\\w)(\\w)", "$2$1", true); }, "ab R\r\n", "ba &#02103;\r\n"},
        {"Zamień wszystko, the digits of a reference to a letter the page cannot hold",
         [](ReferenceKindsWalk& t) { t.ReplaceAllByExpression("(\\w)(\\w)", "$2$1", true); }, "x &#1055;\r\n", "x &#0155;\r\n"},
        {"Wyszukiwanie rozszerzone, groups of two word characters swapped",
         [](ReferenceKindsWalk& t) { t.ExtendedReplace("(\\w)(\\w)", "$2$1"); }, "ab R &#1055;\r\n",
         "ba &#02103; &#0155;\r\n"},
        {"Zaznaczony > Utwórz szablon, the template put in from the panel",
         [](ReferenceKindsWalk& t) { t.TemplateOfTheFirstLines(); }, "x RC y\r\nC\n", "x RC yx RC y\r\nC\n"},
        {"Zaznaczony > Utwórz szablon, a template of three lines, breaks of three kinds",
         [](ReferenceKindsWalk& t) { t.TemplateOfTheFirstLines(3); }, "aR\nbC\rc\r\nd\n", "aR\nbC\rcaR\n bC\r c\r\nd\n"},
        {"Generator tekstu Lorem ipsum before a block selection",
         [](ReferenceKindsWalk& t) { t.LoremBeforeABlock("L"); }, "Rb\r\nRd\ne\r", "LRb\r\nRd\ne\r"},
        // A block is read and written back as the text between its corners.
        {"Obejmij tekstem, every line of a block selection",
         [](ReferenceKindsWalk& t) {
             t.Model().SetSelection(editor::stBlockSel, 0, 0, 1, 1);
             t.Embrace("[", "]");
         },
         "xRb\r\nyCd\nef\r", "[xRb]\r\n[y]Cd\nef\r"},
        // ñ lies outside the program's code page: the page holds it as the character.
        {"Szybkie formatowanie: Tidy",
         [](ReferenceKindsWalk& t) { t.QuickFormatPreset(1); },
         "<!doctype html>\r\n<html>\r\n<head>\r\n<meta charset=\"windows-1252\">\r\n<title>t</title>\r\n</head>\r\n"
         "<body>\r\n<p>año ñ</p>\r\n</body>\r\n</html>\r\n",
         "", false, "WINDOWS-1252"},
        {"Szybkie formatowanie: Tidy, a bare page",
         [](ReferenceKindsWalk& t) { t.QuickFormatPreset(1); },
         "<meta charset=\"windows-1252\"><p>año ñ\r\n", "", false, "WINDOWS-1252"},
        // The tab setting is the Tab key's (off as a first start leaves it): a command keeps
        // every tab it does not change.
        {"Znaczniki na małe litery, tabs", [](ReferenceKindsWalk& t) { t.Trigger("MMNU_Edit_Tag_Case_Low"); },
         "<B>x</B>\r\n\tq\r\n<I>\tz</I>\r\n", "<b>x</b>\r\n\tq\r\n<i>\tz</i>\r\n"},
        {"Zamień wszystko, a letter between tabs",
         [](ReferenceKindsWalk& t) { t.ReplaceAllByExpression("a", "A", true); }, "a\ta\r\n", "A\tA\r\n"},
        {"Zamień wszystko, a group around a tab",
         [](ReferenceKindsWalk& t) { t.ReplaceAllByExpression("([a-z]+)", "<$1>", true); }, "a\tb\r\n", "<a>\t<b>\r\n"},
        {"Wyszukiwanie rozszerzone, a letter between tabs", [](ReferenceKindsWalk& t) { t.ExtendedReplace("a", "A"); },
         "a\ta\r\n", "A\tA\r\n"},
        // A tag taken out of the middle of a line leaves the line its break.
        {"Zaznaczony na bez znaczników HTML, a tag across a break and one inside a line",
         [](ReferenceKindsWalk& t) {
             t.SelectAll();
             t.Trigger("PopUpEdytor_Zaznaczony_Usun_Znaczniki");
         },
         "<a\r\nhref=\"q\">w\r\n\r\ne<p title=\"r\">x\n", "w\r\n\r\nex\n"},
        {"Formatuj kod źródłowy, control characters",
         [](ReferenceKindsWalk& t) { t.CodeFormat(); },
         "<p title=\"t\x01\">a\x01" "b</p>\r\n<pre>a\x01" "b</pre>\r\n<script>var s=\"\x01\";</script>",
         ""},
    };
    for (const Encoding& e : kEncodings)
        for (const Case& c : cases) {
            if (c.only ? std::string(c.only) != e.iconv : (c.unicodeOnly && !e.unicode) || std::string(e.iconv) == "WINDOWS-1252")
                continue;
            SCOPED_TRACE(std::string(c.name) + ", " + e.iconv + (GetParam() == 1 ? " (pl)" : " (en)"));
            const std::optional<std::string> bytes = vorlan::test::IconvConvert(e.iconv, "UTF-8", Spelled(c.page, e));
            ASSERT_TRUE(bytes.has_value());
            CloseAll();
            const fs::path file = env.Root() / "page.html";
            vorlan::test::WriteFileBytes(file, *bytes);
            auto& list = documents::FileObjects();
            ASSERT_TRUE(list.OpenDocument(file.string(), true));
            editor::TCustomMemoSource& model = Model();
            window->Editor()->setFocus();
            QApplication::processEvents();
            c.run(*this);
            ASSERT_TRUE(list.SaveDocument(0));
            const std::string saved = vorlan::test::ReadFileBytes(file);
            if (!c.saved.empty()) {
                const std::optional<std::string> wanted = vorlan::test::IconvConvert(e.iconv, "UTF-8", Spelled(c.saved, e));
                ASSERT_TRUE(wanted.has_value());
                EXPECT_EQ(saved, *wanted);
            } else if (c.only) {
                EXPECT_NE(saved.find("a\xF1o \xF1"), std::string::npos) << saved;
            } else {
                // A formatter moves blanks and breaks, never a character of the page.
                for (const char* kept : {"title=\"t\x01\"", "a\x01" "b</p>", "<pre>a\x01" "b</pre>", "\"\x01\""})
                    EXPECT_NE(saved.find(kept), std::string::npos) << kept << " in\n" << saved;
            }
            for (int i = 0; i < 100 && model.CanUndo(); ++i) Trigger("MMNU_Undo");
            ASSERT_TRUE(list.SaveDocument(0));
            EXPECT_EQ(vorlan::test::ReadFileBytes(file), *bytes) << "after Undo";
            for (int i = 0; i < 100 && model.CanRedo(); ++i) Trigger("MMNU_REDO");
            ASSERT_TRUE(list.SaveDocument(0));
            EXPECT_EQ(vorlan::test::ReadFileBytes(file), saved) << "after Redo";
        }
}

// Commands that rewrite the text, on random pages: the saved bytes are those of the same
// command on the page with each reference written as text, each 中 and each Cyrillic word put
// as plain ASCII stand-ins, with the stand-ins put back. The program holds 中 and the Cyrillic
// letters (outside its code page) and the reference written as text in ways of different
// lengths, so a mark kept at a wrong place shows here as a letter of the wrong kind.
TEST_P(ReferenceKindsWalk, CommandsOnRandomPagesMatchThemOnPlainStandIns) {
    // No line ends in a blank or a tab: the program takes those off as it opens a page (a
    // setting). Tabs stay tabs with the tab setting as a first start leaves it (off).
    const char* pieces[] = {"<b>", "</b>", "<title>", "</title>", "<p title=\"R\">", "<i class=\"P\">", "</i>",
                            "x", "\xC5\x82", " y", "R", "R", "C", "P", "\r\n", "\n", "\r", "<br>\r\n", "\tx", "y\tz"};
    const auto spelled = [](const std::string& page, bool plain) {
        std::string out;
        for (const char c : page)
            if (c == 'R') out += plain ? "@R@" : "&#20013;";
            else if (c == 'C') out += plain ? "@C@" : "\xE4\xB8\xAD";
            else if (c == 'P') out += plain ? "@P@" : "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
            else out += c;
        return out;
    };
    const auto putBack = [](std::string text) {
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"@R@", "&#20013;"}, {"@C@", "\xE4\xB8\xAD"},
                                       {"@P@", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"}})
            for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
                text.replace(at, from.size(), to);
        return text;
    };
    const struct {
        const char* name;
        std::function<void(ReferenceKindsWalk&)> run;
    } commands[] = {
        {"Usuń znaczniki HTML, the whole page", [](ReferenceKindsWalk& t) { t.Trigger("MainMenu_Szukaj_Usun_Znaczniki"); }},
        {"Zaznaczony na bez znaczników HTML",
         [](ReferenceKindsWalk& t) {
             t.SelectAll();
             t.Trigger("PopUpEdytor_Zaznaczony_Usun_Znaczniki");
         }},
        {"Zaznaczony na linie z końcem <BR>",
         [](ReferenceKindsWalk& t) {
             t.SelectAll();
             t.Trigger("PopUpEdytor_Zaznaczony_BR");
         }},
        {"Obejmij tekstem, every line",
         [](ReferenceKindsWalk& t) {
             t.SelectAll();
             t.Embrace("[", "]");
         }},
        {"Znaczniki na WIELKIE LITERY", [](ReferenceKindsWalk& t) { t.Trigger("MMNU_Edit_Tag_Case_Up"); }},
    };
    // SEED and ROUNDS run other pages by hand.
    std::mt19937 random(getenv("SEED") ? static_cast<unsigned>(atoi(getenv("SEED"))) : 20261217u);
    const fs::path file = env.Root() / "page.html";
    auto& list = documents::FileObjects();
    const auto runOn = [&](const std::string& bytes, const auto& command, std::string& undone, std::string& redone) {
        CloseAll();
        vorlan::test::WriteFileBytes(file, bytes);
        EXPECT_TRUE(list.OpenDocument(file.string(), true));
        window->Editor()->setFocus();
        QApplication::processEvents();
        command.run(*this);
        EXPECT_TRUE(list.SaveDocument(0));
        const std::string saved = vorlan::test::ReadFileBytes(file);
        for (int i = 0; i < 100 && Model().CanUndo(); ++i) Trigger("MMNU_Undo");
        EXPECT_TRUE(list.SaveDocument(0));
        undone = vorlan::test::ReadFileBytes(file);
        for (int i = 0; i < 100 && Model().CanRedo(); ++i) Trigger("MMNU_REDO");
        EXPECT_TRUE(list.SaveDocument(0));
        redone = vorlan::test::ReadFileBytes(file);
        return saved;
    };
    for (int round = 0; round < (getenv("ROUNDS") ? atoi(getenv("ROUNDS")) : 40); ++round) {
        std::string page;
        const int count = 3 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) page += pieces[random() % std::size(pieces)];
        for (const auto& command : commands) {
            std::string shown;
            for (const char c : page)
                shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t") : std::string(1, c);
            SCOPED_TRACE(std::string(command.name) + " on " + shown + (GetParam() == 1 ? " (pl)" : " (en)"));
            std::string undone, plainUndone, redone, plainRedone;
            const std::string saved = runOn(spelled(page, false), command, undone, redone);
            const std::string plain = runOn(spelled(page, true), command, plainUndone, plainRedone);
            EXPECT_EQ(saved, putBack(plain));
            EXPECT_EQ(undone, spelled(page, false)) << "after Undo";
            EXPECT_EQ(redone, saved) << "after Redo";
        }
        if (HasFailure()) break;
    }
}

// Wyszukiwanie rozszerzone over a folder replaces in the files on disk: a group copying the
// reference the file holds as text writes it as text, one copying the character the character.
TEST_P(ReferenceKindsWalk, FolderReplaceWritesEachReferenceOfItsKind) {
    const fs::path folder = env.Root() / "site";
    fs::create_directories(folder);
    const fs::path file = folder / "page.html";
    vorlan::test::WriteFileBytes(file, "a&#20013; \xE4\xB8\xAD" "b\r\n");
    QAction* action = window->Action("MMNU_Szukaj_ExtSzukZam");
    action->setEnabled(true);
    action->trigger();
    tools::ui::TExtSzukDlg* d = tools::ui::ExtSzukDlg();
    ASSERT_NE(d, nullptr);
    d->RAD_Folder->setChecked(true);
    d->LST_Folders->clear();
    d->LST_Folders->addItem(QString::fromStdString(folder.string()));
    d->EDT_Ext->setCurrentText("*.html");
    d->CHK_Backup->setChecked(false);
    d->RAD_Szuk->setChecked(true);
    d->CHK_RegExp->setChecked(true);
    d->MemoSearch->setPlainText(QString::fromUtf8("(&\\#20013;)[ ](中)"));
    d->MemoReplace->setPlainText(QStringLiteral("$2 $1"));
    d->BTN_Zamien->click();
    QApplication::processEvents();
    d->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(vorlan::test::ReadFileBytes(file), "a\xE4\xB8\xAD &#20013;b\r\n");
}

// Import of CSV files with links on (the default): an address ends where its cell ends, with
// every separator.
TEST_P(ReferenceKindsWalk, CsvImportEndsEachAddressWithItsCell) {
    const struct {
        const char* name;
        char separator;
        std::function<void(images::ui::TFRM_RVImporter&)> choose;
    } separators[] = {
        {"comma", ',', [](images::ui::TFRM_RVImporter& w) { w.RAD_CSV_Comma->setChecked(true); }},
        {"semicolon", ';', [](images::ui::TFRM_RVImporter& w) { w.RAD_CSV_Colon->setChecked(true); }},
        {"tab", '\t', [](images::ui::TFRM_RVImporter& w) { w.RAD_CSV_Tab->setChecked(true); }},
        {"space", ' ', [](images::ui::TFRM_RVImporter& w) { w.RAD_CSV_Space->setChecked(true); }},
    };
    int n = 0;
    for (const auto& s : separators) {
        SCOPED_TRACE(s.name);
        const fs::path in = env.Root() / ("in" + std::to_string(n)), out = env.Root() / ("out" + std::to_string(n));
        ++n;
        fs::create_directories(in);
        fs::create_directories(out);
        vorlan::test::WriteFileBytes(in / "cells.csv", std::string("nazwa") + s.separator + "https://a.b/c?x=1\r\n" + "b" +
                                                           s.separator + "www.a.b/d?y=2\r\n");
        bool driven = false;
        answer = [&](QDialog& dialog) {
            auto* wizard = dynamic_cast<images::ui::TFRM_RVImporter*>(&dialog);
            if (!wizard) return static_cast<int>(QDialog::Rejected);
            driven = true;
            wizard->RAD_ImportCSV->setChecked(true);
            wizard->AddFiles({platform::Utf8ToAnsi((in / "cells.csv").string())});
            wizard->BTN_NextClick();
            EXPECT_EQ(wizard->Pages->currentWidget(), wizard->TAB_CSV_1);
            EXPECT_TRUE(wizard->CHK_CSV_URLToLinks->isChecked());
            s.choose(*wizard);
            wizard->BTN_NextClick();
            wizard->BTN_NextClick();
            EXPECT_EQ(wizard->Pages->currentWidget(), wizard->TAB_SelectDest);
            wizard->EDT_DestFolder->setText(QString::fromStdString(out.string()));
            wizard->BTN_NextClick();
            EXPECT_EQ(wizard->Pages->currentWidget(), wizard->TAB_DoTheImport);
            wizard->BTN_EndClick();
            return static_cast<int>(QDialog::Accepted);
        };
        Trigger("MMNU_Plik_Import");
        answer = nullptr;
        ASSERT_TRUE(driven);
        const std::string page =
            QString::fromStdString(vorlan::test::ReadFileBytes(out / "cells.html")).toLower().toStdString();
        EXPECT_NE(page.find("<a href=\"https://a.b/c?x=1\""), std::string::npos) << page;
        EXPECT_NE(page.find(">https://a.b/c?x=1</a></td>"), std::string::npos) << page;
        EXPECT_NE(page.find("<a href=\"http://www.a.b/d?y=2\""), std::string::npos) << page;
        EXPECT_EQ(page.find("</td>\""), std::string::npos) << page;
        CloseAll();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ReferenceKindsWalk, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(info.param == 1 ? "pl" : "en"); });

} // namespace
