// The formatting commands of the HTML menu given as a user gives them (Formatuj kod źródłowy,
// Kompresor HTML, the Szybkie formatowanie submenu with Tidy, JavaScript and PHP) on pages that
// hold character references written out as text, in UTF-8 and in 8-bit code pages, with line
// breaks of every kind: the save keeps those references as text and the breaks of the lines the
// command left alone, and Undo to the start followed by a save gives the page's bytes back.
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "code_format_answer.h"
#include "plugged_window_fixture.h"

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/program_start.h"
#include "app/ui/tool_windows.h"
#include "app/user_data_setup.h"
#include "common/code_page_bytes.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "foundation/global_options.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"
#include "task_dialog_script.h"
#include "tools/ui/code_format_dialog.h"
#include "tools/ui/html_compress_dialog.h"
#include "tools/extended_searcher.h"
#include "tools/ui/extended_search_dialog.h"
#include "tools/ui/typography_dialog.h"
#include <QPlainTextEdit>
#include "foundation/ui/progress_window.h"

namespace {

namespace fs = std::filesystem;

const std::string kLiteral = "&#20013;";

// One page, its encoding as iconv names it and the declaration that tells the editor.
struct PageEncoding {
    const char* iconv;
    const char* declaration;
    bool unicode;  // holds Cyrillic and CJK letters as they are
};

const PageEncoding kEncodings[] = {
    {"UTF-8", "<meta charset=\"utf-8\">", true},
    {"WINDOWS-1250", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">", false},
    {"ISO-8859-2", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">", false},
};

// The page as UTF-8: the literal in a style, a script, PHP and the text, breaks CR LF, LF and CR
// and no break at the end.
std::string PageText(const PageEncoding& e) {
    const std::string ru = e.unicode ? "Привет" : "Gęślą";
    const std::string han = e.unicode ? "中文" : "jaźń";
    return "<html><head>" + std::string(e.declaration) + "\r\n" +
           "<title>Zażółć " + ru + "</title>\n" +
           "<style>p:before{content:\"" + kLiteral + "\";color:red}</style>\r" +
           "<script>var s = \"" + kLiteral + "\"; var t = \"" + han + "\";</script>\r\n" +
           "</head><body>\n" +
           "<p>Tekst  " + kLiteral + " i " + han + ", " + ru + "</p><p>żółw</p>\r" +
           "<p><?php echo \"" + kLiteral + "\"; if($a){$b=1;} ?></p>\r\n" +
           "</body></html>";
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The references written as text (R) and the characters 中 (C) of a text, in order.
std::string HanOrder(const std::string& text) {
    std::string order;
    for (size_t at = 0; at < text.size(); ++at)
        if (text.compare(at, kLiteral.size(), kLiteral) == 0) order += 'R';
        else if (text.compare(at, 3, "中") == 0) order += 'C';
    return order;
}

// Lines with the break that ends each ("" for the last one without).
std::vector<std::pair<std::string, std::string>> Lines(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        const size_t breakSize = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        lines.emplace_back(text.substr(start, i - start), text.substr(i, breakSize));
        i += breakSize - 1;
        start = i + 1;
    }
    lines.emplace_back(text.substr(start), "");
    return lines;
}

class FormatDialogsWindow : public vorlan::test::PluggedWindowTest {
public:
    FormatDialogsWindow() { qtClipboard = false; }

protected:
    // A question is answered Yes; a dialog by the test's `answer`, else rejected.
    int RunModal(QDialog& dialog) override {
        if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) {
            std::deque<QMessageBox::StandardButton> yes{QMessageBox::Yes};
            return app_test::AnswerTaskDialog(*box, yes, asked);
        }
        if (answer) return answer(dialog);
        return static_cast<int>(QDialog::Rejected);
    }

public:
    // An item of the Szybkie formatowanie submenu, as it is when the menu opens.
    void QuickFormat(const std::function<bool(QAction&)>& which) {
        auto* menu = window->findChild<QMenu*>("QuickFormat_SubMenu");
        ASSERT_NE(menu, nullptr);
        Q_EMIT menu->aboutToShow();
        for (QAction* item : menu->actions())
            if (!item->isSeparator() && !item->menu() && which(*item)) {
                item->trigger();
                QApplication::processEvents();
                return;
            }
        FAIL() << "no such item in the quick-format menu";
    }
    void QuickFormatPreset(int kind) {
        QuickFormat([kind](QAction& item) { return item.data().isValid() && item.data().toInt() == kind; });
    }
    void QuickFormatItem(const char* caption) {
        QuickFormat([caption](QAction& item) { return item.text() == QString::fromUtf8(caption); });
    }
    // Formatuj kod źródłowy with every built-in formatter (or with Tidy) on the page or on the
    // selection.
    void CodeFormat(bool selection, bool tidy = false) {
        answer = vorlan::test::CodeFormatAnswer(selection, tidy, true);
        Trigger("MMNU_HTML_CodeFormat");
        answer = nullptr;
    }
    // Kompresor HTML on the page or on the selection.
    void Compress(bool selection) {
        answer = [selection](QDialog& dialog) {
            auto* form = dynamic_cast<tools::ui::THTMLCompressDlg*>(&dialog);
            if (!form) return static_cast<int>(QDialog::Rejected);
            EXPECT_EQ(form->RAD_Selected->isEnabled(), selection);
            (selection ? form->RAD_Selected : form->RAD_Aktual)->setChecked(true);
            form->findChild<QPushButton*>("Przycisk_OK")->click();
            return form->result();
        };
        Trigger("MMNU_HTML_Compress");
        answer = nullptr;
    }

    std::function<int(QDialog&)> answer;
    std::vector<std::string> asked;
};

struct Command {
    const char* name;
    bool selection;  // works on the paragraph line, selected beforehand
    std::function<void(FormatDialogsWindow&)> run;
};

TEST_F(FormatDialogsWindow, ReferencesWrittenAsTextAndUntouchedBreaksSurvive) {
    ASSERT_FALSE(QStandardPaths::findExecutable("tidy").isEmpty()) << "HTML Tidy (Debian package tidy) is needed";
    const Command commands[] = {
        {"Formatuj kod źródłowy, bieżący dokument", false, [](FormatDialogsWindow& t) { t.CodeFormat(false); }},
        {"Formatuj kod źródłowy, zaznaczony tekst", true, [](FormatDialogsWindow& t) { t.CodeFormat(true); }},
        {"Formatuj kod źródłowy, W3C Tidy", false, [](FormatDialogsWindow& t) { t.CodeFormat(false, true); }},
        {"Kompresor HTML, aktualny dokument", false, [](FormatDialogsWindow& t) { t.Compress(false); }},
        {"Kompresor HTML, zaznaczony tekst", true, [](FormatDialogsWindow& t) { t.Compress(true); }},
        {"Szybkie formatowanie: HTML", false, [](FormatDialogsWindow& t) { t.QuickFormatPreset(0); }},
        {"Szybkie formatowanie: HTML on the selection", true, [](FormatDialogsWindow& t) { t.QuickFormatPreset(0); }},
        {"Szybkie formatowanie: Tidy", false, [](FormatDialogsWindow& t) { t.QuickFormatPreset(1); }},
        {"Szybkie formatowanie: CSS", false, [](FormatDialogsWindow& t) { t.QuickFormatPreset(2); }},
        {"Formatuj JavaScript", false, [](FormatDialogsWindow& t) { t.QuickFormatItem("Formatuj JavaScript"); }},
        {"Formatuj PHP", false, [](FormatDialogsWindow& t) { t.QuickFormatItem("Formatuj PHP"); }},
    };
    const std::string paragraph = "<p>Tekst ";
    for (const PageEncoding& e : kEncodings) {
        const std::optional<std::string> bytes = vorlan::test::IconvConvert(e.iconv, "UTF-8", PageText(e));
        ASSERT_TRUE(bytes.has_value());
        for (const Command& c : commands) {
            SCOPED_TRACE(std::string(c.name) + ", " + e.iconv);
            CloseAll();
            const fs::path file = env.Root() / "page.html";
            vorlan::test::WriteFileBytes(file, *bytes);
            auto& list = documents::FileObjects();
            ASSERT_TRUE(list.OpenDocument(file.string(), true));
            editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
            window->Editor()->setFocus();
            QApplication::processEvents();
            int line = 0;
            std::string text;
            for (; line < model.Lines().Count(); ++line) {
                editor::GetLineText(model, line, text);
                if (text.rfind(paragraph, 0) == 0) break;
            }
            ASSERT_LT(line, model.Lines().Count());
            if (c.selection) model.SetSelection(editor::stStreamSel, 0, line, static_cast<int>(text.size()), line);
            asked.clear();
            c.run(*this);
            ASSERT_TRUE(list.SaveDocument(0));
            const std::string saved = vorlan::test::ReadFileBytes(file);
            EXPECT_NE(saved, *bytes) << "the command changed nothing";
            const std::optional<std::string> savedText = vorlan::test::IconvConvert("UTF-8", e.iconv, saved);
            ASSERT_TRUE(savedText.has_value());
            const std::string original = PageText(e);
            // Each reference written as text and each character it stands for are where they were,
            // in the same order.
            EXPECT_EQ(HanOrder(*savedText), HanOrder(original)) << *savedText;
            for (const std::string& word : {std::string("Привет"), std::string("żółw")})
                EXPECT_EQ(Count(*savedText, word), Count(original, word)) << word << " in\n" << *savedText;
            // A line the command left as it was keeps its break; the page's last line stays
            // without one.
            const auto before = Lines(original);
            const auto after = Lines(*savedText);
            for (size_t i = 0; i < after.size(); ++i)
                for (size_t j = 0; j < before.size(); ++j)
                    if (after[i].first == before[j].first && !after[i].first.empty() &&
                        (i + 1 < after.size()) == (j + 1 < before.size()))
                        EXPECT_EQ(after[i].second, before[j].second) << after[i].first << " in\n" << *savedText;
            if (c.selection) {
                // Only the selected line changed: what stands before and after it is as it was.
                const size_t from = original.find(paragraph);
                const size_t to = original.find("\r", from);
                EXPECT_EQ(savedText->substr(0, from), original.substr(0, from));
                EXPECT_EQ(savedText->substr(savedText->size() - (original.size() - to)), original.substr(to));
            }
            for (int i = 0; i < 100 && model.CanUndo(); ++i) Trigger("MMNU_Undo");
            ASSERT_TRUE(list.SaveDocument(0));
            EXPECT_EQ(vorlan::test::ReadFileBytes(file), *bytes);
        }
    }
}

// Each line's colours and every bracket list of `model` once all its lines are coloured, one
// string per line ("line: text | attribute bytes in hex") and per bracket entry.
std::vector<std::string> ColouringOf(editor::TCustomMemoSource& model) {
    model.ParseUpTo(model.GetLineCount() - 1, true);
    std::vector<std::string> out;
    static const char* const hex = "0123456789abcdef";
    for (int line = 0; line < model.GetLineCount(); ++line) {
        std::string row = std::to_string(line) + ": " + model.GetLineItem(line)->Text + " |";
        for (const char a : model.Colouring().GetLineAttributes(line)) {
            row += hex[static_cast<unsigned char>(a) >> 4];
            row += hex[static_cast<unsigned char>(a) & 15];
        }
        out.push_back(std::move(row));
    }
    const editor::TMemoColouring& c = model.Colouring();
    int list = 0;
    for (const editor::TDCBracketsList* l : {&c.Braces(), &c.Parentheses(), &c.SquareBrackets(), &c.AngleBrackets(), &c.Quotes()}) {
        for (int i = 0; i < l->Count(); ++i)
            out.push_back("list " + std::to_string(list) + " at " + std::to_string((*l)[i].Line) + "," +
                          std::to_string((*l)[i].Column) + ((*l)[i].Opening ? " opening" : " closing"));
        ++list;
    }
    return out;
}

// The same of a fresh model holding the lines of `model`, coloured from the first line down
// by the same parser.
std::vector<std::string> FreshColouringOf(editor::TCustomMemoSource& model) {
    editor::TMemoSource fresh;
    fresh.SetOptions(model.Options());
    std::vector<std::string> texts;
    for (int line = 0; line < model.GetLineCount(); ++line) texts.push_back(model.GetLineItem(line)->Text);
    fresh.Lines().Assign(texts);
    fresh.SetTrackBrackets(true);
    fresh.Colouring().SetHighlightUrls(model.Colouring().HighlightUrls());
    fresh.SetSyntaxParser(model.SyntaxParser());
    std::vector<std::string> colours = ColouringOf(fresh);
    fresh.SetSyntaxParser(nullptr);
    return colours;
}

// The HTML formatting commands put a whole page back and their Undo takes it back, each
// editing many places in one change: afterwards every line is coloured (and its brackets
// listed) as a fresh colouring of the text colours it, on a page mixing HTML, CSS, JavaScript
// and PHP whose comments and strings open on one line and close on a later one, so that a
// line left with the colours of its old text, or of the state it started in before, shows.
TEST_F(FormatDialogsWindow, ColoursAfterFormattingAndItsUndoMatchAFreshColouring) {
    std::string page = "<html><head><title>Strona</title>\r\n";
    for (int i = 0; i < 30; ++i) {
        const std::string n = std::to_string(i);
        page += "<style>p.c" + n + " { color: red; /* a comment\r\nover two lines */ margin: 0 }</style>\r\n";
        page += "<script>var s" + n + " = \"(\" + [1, 2]; /* opened here\r\n  closed here */ if (s) { f(s); }</script>\r\n";
        page += "</head><body><div class=\"d" + n + "\"><p>Tekst (" + n + ") <b>[b]</b></p>\r\n";
        page += "<?php $a" + n + " = 'it''s {x}'; /* php\r\ncomment */ echo \"<p>\" . $a" + n + "; ?>\r\n";
        page += "<!-- a comment <p> of HTML\r\n   --><ul><li>one</li><li>two {x}</li></ul></div>\r\n";
    }
    page += "</body></html>";
    const Command commands[] = {
        {"Szybkie formatowanie: HTML", false, [](FormatDialogsWindow& t) { t.QuickFormatPreset(0); }},
        {"Formatuj kod źródłowy, bieżący dokument", false, [](FormatDialogsWindow& t) { t.CodeFormat(false); }},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        CloseAll();
        const fs::path file = env.Root() / "colours.html";
        vorlan::test::WriteFileBytes(file, page);
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.OpenDocument(file.string(), true));
        editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
        ASSERT_NE(model.SyntaxParser(), nullptr);
        window->Editor()->setFocus();
        model.SetTrackBrackets(true);
        QApplication::processEvents();
        const std::vector<std::string> before = ColouringOf(model);
        ASSERT_EQ(before, FreshColouringOf(model));
        c.run(*this);
        ASSERT_NE(list.GetText(0), page) << "the command changed nothing";
        ASSERT_GT(model.GetLineCount(), 300);
        EXPECT_EQ(ColouringOf(model), FreshColouringOf(model)) << "after the command";
        // Undo is offered for the editor once the window's idle tick has seen it focused.
        window->Editor()->setFocus();
        QTest::qWait(400);
        ASSERT_TRUE(window->Action("MMNU_Undo")->isEnabled());
        Trigger("MMNU_Undo");
        ASSERT_EQ(list.GetText(0), page);
        EXPECT_EQ(ColouringOf(model), before) << "after its Undo";
    }
}

// Kompresor HTML on a selected line ends the line as it ended: the compressor's own final
// break would add a line after it.
TEST_F(FormatDialogsWindow, CompressedSelectionEndsAsItEnded) {
    const struct {
        std::string page, expected;
    } cases[] = {
        {"<a>\n<p>x</p><p>y</p>\r<b>\r\n</c>", "<a>\n<p>x</p><p>y</p>\r<b>\r\n</c>"},
        {"<a>\n<p>x</p>  <p>y</p>\r<b>\r\n</c>", "<a>\n<p>x</p><p>y</p>\r<b>\r\n</c>"},
        {"<a>\n<p>x</p>  <p>y</p>", "<a>\n<p>x</p><p>y</p>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        CloseAll();
        const fs::path file = env.Root() / "page.html";
        vorlan::test::WriteFileBytes(file, c.page);
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.OpenDocument(file.string(), true));
        editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
        std::string line;
        editor::GetLineText(model, 1, line);
        model.SetSelection(editor::stStreamSel, 0, 1, static_cast<int>(line.size()), 1);
        Compress(true);
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(vorlan::test::ReadFileBytes(file), c.expected);
    }
}

// Commands that show the busy window, which disables everything behind it and so the editor,
// which gives up its selection then: the command works on the selection the user made, and a
// command that does not replace it leaves it as it was.
TEST_F(FormatDialogsWindow, SelectionOutlastsTheBusyWindow) {
    const std::string page = "<p>Dom w lesie</p>\r\n<p>Kot i pies w domu</p>\r\n<p>Dym z komina</p>";
    const std::string selected = "<p>Kot i pies w domu</p>";
    const fs::path folder = env.Root() / "site";
    vorlan::test::WriteFileBytes(folder / "other.html", "<p>Las w dali</p><p>Rzeka</p>\r\n");
    const QString folderText = QString::fromStdString(folder.string());
    struct Case {
        const char* name;
        std::function<void(FormatDialogsWindow&)> run;
        bool replacesSelection;
        bool changesFolder = true;  // its work is seen in the folder's file
    } cases[] = {
        {"the busy window over the main window",
         [](FormatDialogsWindow& t) {
             foundation::TBusyDlg busy(t.window.get());
             busy.show();
             QApplication::processEvents();
             // What the main window holds is disabled, the editor with it; the window itself is blocked.
             EXPECT_FALSE(t.window->centralWidget()->isEnabled());
             EXPECT_EQ(QApplication::activeModalWidget(), &busy);
             EXPECT_TRUE(busy.StopButton()->isEnabled());
             EXPECT_TRUE(documents::FileObjects().GetDocument(0)->MemoSource->HasSelection()) << "while the window is busy";
         },
         false, false},
        {"Wyszukiwanie rozszerzone, wybrane foldery",
         [folderText](FormatDialogsWindow& t) {
             QAction* action = t.window->Action("MMNU_Szukaj_ExtSzukZam");
             action->setEnabled(true);
             action->trigger();
             tools::ui::TExtSzukDlg* d = tools::ui::ExtSzukDlg();
             ASSERT_NE(d, nullptr);
             d->RAD_Folder->setChecked(true);
             d->LST_Folders->clear();
             d->LST_Folders->addItem(folderText);
             d->EDT_Ext->setCurrentText("*.html");
             d->RAD_Szuk->setChecked(true);
             d->MemoSearch->setPlainText("Rzeka");
             d->Przycisk_OK->click();
             QApplication::processEvents();
             EXPECT_EQ(tools::ExtSearcher().Results.size(), 1u) << "the search did its work";
             d->close();
             QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         },
         false, false},
        {"Korekta typograficzna, zaznaczony tekst",
         [](FormatDialogsWindow& t) {
             t.answer = [](QDialog& dialog) {
                 auto* form = dynamic_cast<tools::ui::TFRM_TypoCorr*>(&dialog);
                 if (!form) return static_cast<int>(QDialog::Rejected);
                 form->RAD_SelectedText->setChecked(true);
                 form->findChild<QPushButton*>("Przycisk_OK")->click();
                 return static_cast<int>(QDialog::Accepted);
             };
             t.Trigger("MMNU_Pis_TypoCorr");
         },
         true},
        {"Korekta typograficzna, wybrane foldery",
         [folderText](FormatDialogsWindow& t) {
             t.answer = [folderText](QDialog& dialog) {
                 auto* form = dynamic_cast<tools::ui::TFRM_TypoCorr*>(&dialog);
                 if (!form) return static_cast<int>(QDialog::Rejected);
                 form->RAD_Folder->setChecked(true);
                 form->LST_Folders->addItem(folderText);
                 form->EDT_Ext->setText("*.html");
                 form->findChild<QPushButton*>("Przycisk_OK")->click();
                 return static_cast<int>(QDialog::Accepted);
             };
             t.Trigger("MMNU_Pis_TypoCorr");
         },
         false},
        {"Formatuj kod źródłowy, pliki z folderów",
         [folderText](FormatDialogsWindow& t) {
             t.answer = [folderText](QDialog& dialog) {
                 auto* form = dynamic_cast<tools::ui::TFRM_CodeFormat*>(&dialog);
                 if (!form) return static_cast<int>(QDialog::Rejected);
                 form->PGC_FormatSource->setCurrentWidget(form->TAB_Folders);
                 form->LST_Folders->addItem(folderText);
                 form->EDT_Ext->setText("*.html");
                 form->PGC_FormatSettings->setCurrentWidget(form->TAB_Profiles);
                 form->CHK_Format_HTML->setChecked(true);
                 form->findChild<QPushButton*>("btnPrzycisk_OK")->click();
                 return form->result();
             };
             t.Trigger("MMNU_HTML_CodeFormat");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseAll();
        const fs::path file = env.Root() / "page.html";
        vorlan::test::WriteFileBytes(file, page);
        const std::string otherBefore = vorlan::test::ReadFileBytes(folder / "other.html");
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.OpenDocument(file.string(), true));
        editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
        window->Editor()->setFocus();
        QApplication::processEvents();
        model.SetSelection(editor::stStreamSel, 0, 1, static_cast<int>(selected.size()), 1);
        ASSERT_EQ(editor::GetSelText(model), selected);
        c.run(*this);
        answer = nullptr;
        EXPECT_TRUE(window->isEnabled());
        ASSERT_TRUE(list.SaveDocument(0));
        const std::string saved = vorlan::test::ReadFileBytes(file);
        if (c.replacesSelection) {
            // Worked on the selected line alone.
            EXPECT_NE(saved, page);
            EXPECT_EQ(saved.substr(0, page.find(selected)), page.substr(0, page.find(selected))) << saved;
            const std::string tail = page.substr(page.find(selected) + selected.size());
            EXPECT_EQ(saved.substr(saved.size() - tail.size()), tail) << saved;
        } else {
            EXPECT_EQ(saved, page);
            EXPECT_TRUE(model.HasSelection());
            if (model.HasSelection()) EXPECT_EQ(editor::GetSelText(model), selected);
            if (c.changesFolder)
                EXPECT_NE(vorlan::test::ReadFileBytes(folder / "other.html"), otherBefore) << "the command did its work";
        }
        vorlan::test::WriteFileBytes(folder / "other.html", otherBefore);
    }
}

} // namespace
