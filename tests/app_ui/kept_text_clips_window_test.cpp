// Text carried inside the program, given as a user gives it: pasted by every way the editor
// takes the clipboard, moved by drag and drop, kept in the multi-clipboard and inserted
// from it. On pages in UTF-8, windows-1250 and ISO-8859-2 holding references written out
// as text, a character outside the code page and lines with breaks of every kind: the save
// holds exactly the change, and Undo to the start followed by a save gives the page's bytes.
#include <filesystem>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "plugged_window_fixture.h"

#include "app/interface_language.h"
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
#include "foundation/template_folders.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"
#include "panels/multi_clip.h"
#include "panels/ui/small_panels.h"
#include "platform/clipboard.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"
#include "tools/macro_code.h"
#include "tools/ui/template_editor.h"
#include "tools/ui/templates_panel.h"

namespace {

namespace fs = std::filesystem;

// A page in one encoding: its head and the bytes of "Zażółć", of "§" and of U+4E2D (which
// only UTF-8 holds as a character; the others hold it as a reference).
struct Page {
    const char* name;
    std::string head, polish, section, han;
    // The page with `body` after its head.
    std::string Bytes(const std::string& body) const { return head + body; }
    // The body: a reference written out twice (decimal in a script, hex), the character, and
    // breaks CR LF, LF and CR.
    std::string Body(bool sectionAsReference = false) const {
        const std::string s = sectionAsReference ? "&#167;" : section;
        return "<p>" + polish + " &#20013; " + han + " " + s + "</p>\r\n<b>x</b>\n<script>var s = \"&#20013;\";</script>\r<i>&#x4E2D;</i>";
    }
};

const Page kPages[] = {
    {"UTF-8", "<meta charset=\"utf-8\">\r\n", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", "\xC2\xA7", "\xE4\xB8\xAD"},
    {"windows-1250", "<meta charset=\"windows-1250\">\r\n", "Za\xBF\xF3\xB3\xE6", "\xA7", "&#20013;"},
    {"ISO-8859-2", "<meta charset=\"iso-8859-2\">\r\n", "Za\xBF\xF3\xB3\xE6", "\xA7", "&#20013;"},
};

class KeptTextClipsWindow : public vorlan::test::PluggedWindowTest {
protected:
    void SetUp() override {
        panels::MultiClip().Clear();
        PluggedWindowTest::SetUp();
    }
    void TearDown() override {
        PluggedWindowTest::TearDown();
        panels::MultiClip().Clear();
    }

public:
    // The body of the page selected (the head left alone) and copied with Ctrl+C; the caret
    // then at the end.
    void CopyBodyAndGoToEnd(editor::TCustomMemoSource& m) {
        const int last = m.GetLineCount() - 1;
        m.SetSelection(editor::stStreamSel, 0, 1, m.GetLineDisplayLength(last), last);
        Key(Qt::Key_C, Qt::ControlModifier);
        Key(Qt::Key_End, Qt::ControlModifier);
    }
    panels::ui::TMultiClip_Frame* ClipPanel() {
        if (!window->Action("ACT_MultiClipB")->isChecked()) Trigger("ACT_MultiClipB");
        panels::ui::TMultiClip_Frame* frame = nullptr;
        for (int i = 0; i < 50 && !frame; ++i) {
            frame = dynamic_cast<panels::ui::TMultiClip_Frame*>(window->findChild<QWidget*>("TMultiClip_Frame"));
            if (!frame) QTest::qWait(10);
        }
        if (frame) frame->RefreshClipsList();
        return frame;
    }

    using Steps = std::function<void(KeptTextClipsWindow&, editor::TCustomMemoSource&, const Page&)>;
    struct Case {
        const char* name;
        Steps steps;
        // What the save holds after the steps: the page's body, then the copy.
        std::function<std::string(const Page&)> saved;
    };
    // Each case on each page: saved as the case says, then Undo to the start and saved again.
    void Run(const std::vector<Case>& cases) {
        for (const Page& page : kPages) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(page.name) + ": " + c.name);
                CloseAll();
                panels::MultiClip().Clear();
                const fs::path file = env.Root() / "page.html";
                const std::string original = page.Bytes(page.Body());
                vorlan::test::WriteFileBytes(file, original);
                auto& list = documents::FileObjects();
                ASSERT_TRUE(list.OpenDocument(file.string(), true));
                editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
                window->Editor()->setFocus();
                QApplication::processEvents();
                c.steps(*this, model, page);
                ASSERT_TRUE(list.SaveDocument(0));
                EXPECT_EQ(vorlan::test::ReadFileBytes(file), page.Bytes(c.saved(page)));
                for (int i = 0; i < 50 && model.CanUndo(); ++i) Trigger("MMNU_Undo");
                ASSERT_TRUE(list.SaveDocument(0));
                EXPECT_EQ(vorlan::test::ReadFileBytes(file), original);
            }
        }
    }

};

// The body twice; with "Przy wklejaniu zamieniaj Unicode na encje" on (the default) the
// pasted "§" comes in as its reference, as it always did.
std::string Twice(const Page& p) { return p.Body() + p.Body(); }
std::string TwiceAsEntities(const Page& p) { return p.Body() + p.Body(true); }

TEST_F(KeptTextClipsWindow, EveryPasteOfTheEditorKeepsReferencesAndBreaks) {
    const auto paste = [](std::function<void(KeptTextClipsWindow&)> how, bool entities) {
        return [how, entities](KeptTextClipsWindow& t, editor::TCustomMemoSource& m, const Page&) {
            foundation::PasteUnicodeAsEntities = entities;
            t.CopyBodyAndGoToEnd(m);
            how(t);
        };
    };
    const auto ctrlV = [](KeptTextClipsWindow& t) { t.Key(Qt::Key_V, Qt::ControlModifier); };
    const auto shiftIns = [](KeptTextClipsWindow& t) { t.Key(Qt::Key_Insert, Qt::ShiftModifier); };
    const auto menu = [](KeptTextClipsWindow& t) { t.Trigger("MMNU_Wklej"); };
    Run({
        {"Ctrl+V", paste(ctrlV, true), TwiceAsEntities},
        {"Shift+Insert", paste(shiftIns, true), TwiceAsEntities},
        {"Edycja > Wklej", paste(menu, true), TwiceAsEntities},
        {"Ctrl+V without entities", paste(ctrlV, false), Twice},
        {"Edycja > Wklej without entities", paste(menu, false), Twice},
    });
}

TEST_F(KeptTextClipsWindow, PastesAsConvertedTextKeepReferences) {
    // The page's first line copied, pasted at the end through "Edycja > Wstaw jako".
    const auto pasteAs = [](const char* command) {
        return [command](KeptTextClipsWindow& t, editor::TCustomMemoSource& m, const Page&) {
            m.SetSelection(editor::stStreamSel, 0, 1, m.GetLineDisplayLength(1), 1);
            t.Key(Qt::Key_C, Qt::ControlModifier);
            t.Key(Qt::Key_End, Qt::ControlModifier);
            t.Trigger(command);
        };
    };
    const auto firstLine = [](const Page& p) { return p.Body().substr(0, p.Body().find("\r\n")); };
    Run({
        {"<> jako encje", pasteAs("MMNU_E_W_LTGT"),
         [](const Page& p) {
             return p.Body() + "&lt;p&gt;" + p.polish + " &#20013; " + p.han + " " + p.section + "&lt;/p&gt;";
         }},
        {"z wcięciem", pasteAs("MMNU_Wstaw_Clip_Indent"), [firstLine](const Page& p) { return p.Body() + firstLine(p); }},
    });
}

TEST_F(KeptTextClipsWindow, TextDraggedInsideTheEditorKeepsReferencesAndBreaks) {
    // What a drop of the editor's own selection does: the block moved or copied to the caret.
    const auto drop = [](bool move) {
        return [move](KeptTextClipsWindow&, editor::TCustomMemoSource& m, const Page&) {
            // From the body's start to the start of its last line, dropped at the end.
            const int last = m.GetLineCount() - 1;
            m.SetSelection(editor::stStreamSel, 0, 1, 0, last);
            ++m.SelectionKeeping;
            m.SetCaretPos(m.GetLineDisplayLength(last), last);
            --m.SelectionKeeping;
            ASSERT_TRUE(move ? m.MoveBlock() : m.CopyBlock());
        };
    };
    const auto head = [](const Page& p) { return p.Body().substr(0, p.Body().find("<i>")); };
    Run({
        {"copied", drop(false), [head](const Page& p) { return p.Body() + head(p); }},
        {"moved", drop(true), [head](const Page& p) { return "<i>&#x4E2D;</i>" + head(p); }},
    });
}

TEST_F(KeptTextClipsWindow, TheMultiClipboardKeepsReferencesAndBreaks) {
    Run({
        {"Edycja > Wieloschowek",
         [](KeptTextClipsWindow& t, editor::TCustomMemoSource& m, const Page&) {
             t.CopyBodyAndGoToEnd(m);
             ASSERT_EQ(panels::MultiClip().Count(), 1);
             auto* clips = t.window->findChild<QMenu*>("PMNU_MultiClip");
             ASSERT_NE(clips, nullptr);
             emit clips->aboutToShow();
             ASSERT_EQ(clips->actions().size(), 1);
             clips->actions().front()->trigger();
             QApplication::processEvents();
         },
         Twice},
        {"the panel's Wstaw",
         [](KeptTextClipsWindow& t, editor::TCustomMemoSource& m, const Page&) {
             t.CopyBodyAndGoToEnd(m);
             panels::ui::TMultiClip_Frame* frame = t.ClipPanel();
             ASSERT_NE(frame, nullptr);
             ASSERT_EQ(frame->LST_ClipsList->count(), 1);
             frame->LST_ClipsList->setCurrentRow(0);
             // The preview shows the references that are text as written, the others as characters.
             const QString preview = frame->findChild<QPlainTextEdit*>("DCMEM_Preview")->toPlainText();
             EXPECT_TRUE(preview.contains(QStringLiteral("<i>&#x4E2D;</i>"))) << preview.toStdString();
             frame->findChild<QAction*>("BTN_Paste")->trigger();
             QApplication::processEvents();
         },
         Twice},
        {"the panel's Kopiuj, then Ctrl+V",
         [](KeptTextClipsWindow& t, editor::TCustomMemoSource& m, const Page&) {
             t.CopyBodyAndGoToEnd(m);
             // Something else on the clipboard meanwhile.
             platform::CurrentClipboard().SetText("x");
             panels::ui::TMultiClip_Frame* frame = t.ClipPanel();
             ASSERT_NE(frame, nullptr);
             ASSERT_EQ(frame->LST_ClipsList->count(), 2);
             frame->LST_ClipsList->setCurrentRow(1);
             frame->findChild<QAction*>("BTN_Copy")->trigger();
             t.window->Editor()->setFocus();
             t.Key(Qt::Key_V, Qt::ControlModifier);
         },
         TwiceAsEntities},
    });
}

// A template's own texts: a template made from a selection keeps which of its references
// are text (the template file names them in a key of their own); one the template editor was
// given with a reference written out inserts it as text. A template file without that key
// inserts its references as the characters they name, as it always did.
TEST_F(KeptTextClipsWindow, TemplatesKeepTheirReferencesThatAreText) {
    const auto panel = [](KeptTextClipsWindow& t) {
        if (!t.window->Action("MMNU_Show_MakroCodes2")->isChecked()) t.Trigger("MMNU_Show_MakroCodes2");
        tools::ui::TMacroCodeFrame* frame = nullptr;
        for (int i = 0; i < 50 && !frame; ++i) {
            frame = dynamic_cast<tools::ui::TMacroCodeFrame*>(t.window->findChild<QWidget*>("TMacroCodeFrame"));
            if (!frame) QTest::qWait(10);
        }
        return frame;
    };
    // The panel's "insert" of the template of that name, the caret at the page's end.
    const auto insert = [panel](KeptTextClipsWindow& t, editor::TCustomMemoSource& m, const char* name) {
        tools::ui::TMacroCodeFrame* frame = panel(t);
        ASSERT_NE(frame, nullptr);
        frame->RefreshTree();
        const auto found = frame->TRE_MacroCode->findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << name;
        frame->TRE_MacroCode->setCurrentItem(found.front());
        m.ClearSelection();
        m.SetCaretPos(m.GetLineDisplayLength(m.GetLineCount() - 1), m.GetLineCount() - 1);
        frame->ACT_InsertToDocExecute();
        QApplication::processEvents();
    };
    // The template editor, opened by "Zaznaczony > Utwórz szablon", named and accepted.
    const auto answerEditor = [](const std::string& name, std::function<void(tools::ui::TFRM_MacroCodeAdd&)> more = {}) {
        platform::SetModalRunner([name, more](QDialog& dialog) {
            auto* form = dynamic_cast<tools::ui::TFRM_MacroCodeAdd*>(&dialog);
            if (!form) return static_cast<int>(QDialog::Rejected);
            form->EDT_MacroCodeName->setText(QString::fromStdString(name));
            if (more) more(*form);
            return static_cast<int>(form->Przycisk_OKClick() ? QDialog::Accepted : QDialog::Rejected);
        });
    };
    const auto firstLine = [](const Page& p) { return p.Body().substr(0, p.Body().find("\r\n")); };
    Run({
        {"made from a selection",
         [insert, answerEditor](KeptTextClipsWindow& t, editor::TCustomMemoSource& m, const Page& p) {
             const std::string name = std::string("Z zaznaczenia ") + p.name;
             m.SetSelection(editor::stStreamSel, 0, 1, m.GetLineDisplayLength(1), 1);
             answerEditor(name);
             t.Trigger("PopUpEdytor_Makro");
             platform::SetModalRunner([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
             insert(t, m, name.c_str());
         },
         [firstLine](const Page& p) { return p.Body() + firstLine(p); }},
        {"a reference written out in the template editor",
         [insert, answerEditor](KeptTextClipsWindow& t, editor::TCustomMemoSource& m, const Page& p) {
             const std::string name = std::string("Wpisany ") + p.name;
             m.ClearSelection();
             answerEditor(name, [](tools::ui::TFRM_MacroCodeAdd& form) {
                 form.DM_Left_Side->setPlainText(QString::fromUtf8("<u>&#x4E2D;\u4E2D"));
                 form.DM_Right_Side->setPlainText(QStringLiteral("</u>"));
             });
             t.Trigger("PopUpEdytor_Makro");
             platform::SetModalRunner([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
             insert(t, m, name.c_str());
         },
         [](const Page& p) { return p.Body() + "<u>&#x4E2D;" + p.han + "</u>"; }},
        {"a template file without the key",
         [insert](KeptTextClipsWindow& t, editor::TCustomMemoSource& m, const Page&) {
             fs::create_directories(fs::path(foundation::TemplatesRoot()) / "Code");
             vorlan::test::WriteFileBytes(fs::path(foundation::TemplatesRoot()) / "Code" / "Stary.mcd",
                                          "[macrocode_data]\r\nname=Stary\r\nleft_side=&#20013;\r\nright_side=\r\ncenter=\r\n"
                                          "type=0\r\nvariablescount=0\r\nblockscount=0\r\n");
             insert(t, m, "Stary");
         },
         [](const Page& p) { return p.Body() + p.han; }},
    });
    // The file of the template made from the UTF-8 page's selection names its one reference
    // that is text, the first of the two.
    std::string file;
    for (const auto& entry : fs::recursive_directory_iterator(foundation::TemplatesRoot()))
        if (entry.path().filename().string().rfind("Z32zaznaczenia32UTF", 0) == 0) file = vorlan::test::ReadFileBytes(entry.path());
    EXPECT_NE(file.find("center=<p>Za\xBF\xF3\xB3\xE6#32&#20013;#32&#20013;#32\xA7</p>\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("center_literals=1\r\n"), std::string::npos) << file;
}

// Lines a paste or a template puts under the caret start where the caret stands on the
// screen: a character of the page is one column also where the text holds it as a
// reference, a reference written out as text is as long as it shows, a tab reaches its stop.
TEST_F(KeptTextClipsWindow, InsertedLinesAreIndentedByTheCharactersBeforeTheCaret) {
    const std::string privet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // six letters beyond the code page
    struct Line {
        const char* name;
        std::string first;  // the page's first line, the caret at its end
        int columns;        // the blanks before each inserted line but the first
    };
    const Line lines[] = {
        {"letters beyond the code page", "<p>" + privet, 9},
        {"a reference written out", "<p>&#1055;" + privet, 16},
        {"a tab, then the letters", "\t" + privet, -6},  // -: after the first tab stop
    };
    struct Way {
        const char* name;
        std::function<void(KeptTextClipsWindow&)> insert;
        std::string inserted;  // what goes in, its lines apart from the indentation
    };
    fs::create_directories(fs::path(foundation::TemplatesRoot()) / "Code");
    vorlan::test::WriteFileBytes(fs::path(foundation::TemplatesRoot()) / "Code" / "Lista.mcd",
                                 "[macrocode_data]\r\nname=Lista\r\nleft_side=<ul>#31#01<li>\r\nright_side=</li>#31#01</ul>\r\n"
                                 "center=\r\ntype=0\r\nvariablescount=0\r\nblockscount=0\r\n");
    const Way ways[] = {
        {"Edycja > Wstaw jako > Wstaw z zachowaniem wcięcia",
         [](KeptTextClipsWindow& t) {
             QApplication::clipboard()->setText(QStringLiteral("a\r\nb"));
             t.Trigger("MMNU_Wstaw_Clip_Indent");
         },
         "a\r\n|b"},
        {"a template of the panel",
         [](KeptTextClipsWindow& t) {
             if (!t.window->Action("MMNU_Show_MakroCodes2")->isChecked()) t.Trigger("MMNU_Show_MakroCodes2");
             tools::ui::TMacroCodeFrame* frame = nullptr;
             for (int i = 0; i < 50 && !frame; ++i) {
                 frame = dynamic_cast<tools::ui::TMacroCodeFrame*>(t.window->findChild<QWidget*>("TMacroCodeFrame"));
                 if (!frame) QTest::qWait(10);
             }
             ASSERT_NE(frame, nullptr);
             frame->RefreshTree();
             const auto found = frame->TRE_MacroCode->findItems(QStringLiteral("Lista"), Qt::MatchExactly | Qt::MatchRecursive);
             ASSERT_EQ(found.size(), 1);
             frame->TRE_MacroCode->setCurrentItem(found.front());
             frame->ACT_InsertToDocExecute();
             QApplication::processEvents();
         },
         "<ul>\r\n|<li></li>\r\n|</ul>"},
    };
    const std::string head = "<meta charset=\"utf-8\">\r\n";
    struct PolishAfter {
        ~PolishAfter() { app::SetActiveLanguage(1); }
    } polishAfter;
    for (const int language : {1, 2})
    for (const Way& way : ways) {
        for (const Line& line : lines) {
            SCOPED_TRACE(std::string(language == 1 ? "Polish: " : "English: ") + way.name + ": " + line.name);
            ASSERT_TRUE(app::SetActiveLanguage(language));
            CloseAll();
            const fs::path file = env.Root() / "page.html";
            vorlan::test::WriteFileBytes(file, head + line.first + "\r\n</p>");
            auto& list = documents::FileObjects();
            ASSERT_TRUE(list.OpenDocument(file.string(), true));
            editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
            window->Editor()->setFocus();
            model.ClearSelection();
            model.SetCaretPos(model.GetLineDisplayLength(1), 1);
            QApplication::processEvents();
            way.insert(*this);
            ASSERT_TRUE(list.SaveDocument(0));
            const int columns = line.columns >= 0 ? line.columns : model.NextTabStop(0) - line.columns;
            std::string inserted = way.inserted;
            for (size_t at = inserted.find('|'); at != std::string::npos; at = inserted.find('|'))
                inserted.replace(at, 1, std::string(static_cast<size_t>(columns), ' '));
            EXPECT_EQ(vorlan::test::ReadFileBytes(file), head + line.first + inserted + "\r\n</p>");
        }
    }
}

} // namespace
