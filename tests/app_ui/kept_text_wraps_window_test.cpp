// Commands that wrap, join or comment text, given as a user gives them: the embrace dialog,
// the zen-coding actions and the "Zaznaczony" submenu's markup commands. On pages in UTF-8,
// windows-1250 and ISO-8859-2 holding references written out as text, a character outside
// the code page and lines with breaks of every kind: the save holds exactly the command's
// change, and Undo to the start followed by a save gives the page's bytes.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "plugged_window_fixture.h"

#include "dialogs/ui/link_dialog.h"
#include "dialogs/ui/list_dialog.h"
#include "dialogs/ui/page_small_dialogs.h"
#include "dialogs/ui/table_dialog.h"
#include "dialogs/ui/tag_dialog.h"
#include "documents/file_objects.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/spelling/spell_config.h"
#include "foundation/template_folders.h"
#include "foundation/ui/input_dialog.h"
#include "tools/macro_hot_keys.h"
#include "tools/ui/embrace_dialog.h"
#include "tools/ui/spelling_dialog.h"
#include "tools/ui/template_editor.h"
#include "tools/ui/templates_panel.h"

namespace {

namespace fs = std::filesystem;

// A page in one encoding: its head, the bytes of "Zażółć" and of U+4E2D (which only UTF-8
// holds as a character; the others hold it as a reference).
struct Page {
    const char* name;
    std::string head, polish, han;
};

const Page kPages[] = {
    {"UTF-8", "<meta charset=\"utf-8\">\r\n", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", "\xE4\xB8\xAD"},
    {"windows-1250", "<meta charset=\"windows-1250\">\r\n", "Za\xBF\xF3\xB3\xE6", "&#20013;"},
    {"ISO-8859-2", "<meta charset=\"iso-8859-2\">\r\n", "Za\xBF\xF3\xB3\xE6", "&#20013;"},
};

// The body's four lines, ended by CR LF, LF, CR and nothing: a reference written out beside
// the character, an address and a mail address, a reference in a script, a hex reference.
struct Lines {
    std::string p, b, script, i;
};
Lines BodyLines(const Page& pg) {
    return {"<p>" + pg.polish + " &#20013; " + pg.han + "</p>", "<b>x</b> http://a.pl/ a@b.pl",
            "<script>var s = \"&#20013;\";</script>", "<i>&#x4E2D;</i>"};
}
std::string Join(const Lines& l) { return l.p + "\r\n" + l.b + "\n" + l.script + "\r" + l.i; }
std::string Body(const Page& pg) { return Join(BodyLines(pg)); }
// The body with every line changed by `f`, each keeping its break.
std::string EachLine(const Page& pg, const std::function<std::string(const std::string&)>& f) {
    const Lines l = BodyLines(pg);
    return Join({f(l.p), f(l.b), f(l.script), f(l.i)});
}

// The letters and digits of `name` (a template's name that is its file's name too).
std::string Letters(const std::string& name) {
    std::string out;
    for (const char c : name)
        if (std::isalnum(static_cast<unsigned char>(c))) out += c;
    return out;
}

std::string ReplaceAll(std::string s, const std::string& what, const std::string& with) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) s.replace(at, what.size(), with);
    return s;
}

class KeptTextWrapsWindow : public vorlan::test::PluggedWindowTest {
protected:
    int RunModal(QDialog& dialog) override { return answer ? answer(dialog) : static_cast<int>(QDialog::Rejected); }

public:
    std::function<int(QDialog&)> answer;
    std::function<std::string(const Page&)> body = Body;  // the page's text after its head

    // The body selected (the head left alone).
    static void SelectBody(editor::TCustomMemoSource& m) {
        const int last = m.GetLineCount() - 1;
        m.SetSelection(editor::stStreamSel, 0, 1, m.GetLineDisplayLength(last), last);
    }
    // The caret just after the first `what` of the text.
    static void CaretAfter(editor::TCustomMemoSource& m, const std::string& what) {
        const std::string text = m.Lines().GetTextStr();
        const size_t at = text.find(what);
        ASSERT_NE(at, std::string::npos) << what;
        editor::SetSelStartCRLF(m, static_cast<int64_t>(at + what.size()));
        editor::SetSelLengthCRLF(m, 0);
    }

    using Steps = std::function<void(KeptTextWrapsWindow&, editor::TCustomMemoSource&, const Page&)>;
    struct Case {
        const char* name;
        Steps steps;
        // What the save holds after the steps: the page without its head.
        std::function<std::string(const Page&)> saved;
    };
    // Each case on each page: saved as the case says, then Undo to the start and saved again.
    void Run(const std::vector<Case>& cases) {
        for (const Page& page : kPages) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(page.name) + ": " + c.name);
                CloseAll();
                answer = {};
                const fs::path file = env.Root() / "page.html";
                const std::string original = page.head + body(page);
                vorlan::test::WriteFileBytes(file, original);
                auto& list = documents::FileObjects();
                ASSERT_TRUE(list.OpenDocument(file.string(), true));
                editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
                window->Editor()->setFocus();
                QApplication::processEvents();
                c.steps(*this, model, page);
                answer = {};
                ASSERT_TRUE(list.SaveDocument(0));
                EXPECT_EQ(vorlan::test::ReadFileBytes(file), page.head + c.saved(page));
                for (int i = 0; i < 50 && model.CanUndo(); ++i) Trigger("MMNU_Undo");
                ASSERT_TRUE(list.SaveDocument(0));
                EXPECT_EQ(vorlan::test::ReadFileBytes(file), original);
            }
        }
    }
    // The body selected, then the commands given one after the other.
    static Steps OnBody(std::initializer_list<const char*> commands) {
        std::vector<const char*> ids(commands);
        return [ids](KeptTextWrapsWindow& t, editor::TCustomMemoSource& m, const Page&) {
            SelectBody(m);
            t.window->UpdateEditorActions();
            for (const char* id : ids) {
                ASSERT_TRUE(t.window->Action(id)->isEnabled()) << id;
                t.Trigger(id);
            }
        };
    }
};

TEST_F(KeptTextWrapsWindow, TheSelectionsMarkupCommandsKeepReferencesAndBreaks) {
    const auto same = [](const Page& p) { return Body(p); };
    const auto ltGt = [](const std::string& s) { return ReplaceAll(ReplaceAll(s, "<", "&lt;"), ">", "&gt;"); };
    const auto noTags = [](const std::string& s) {
        std::string out;
        bool inTag = false;
        for (const char c : s) {
            if (c == '<') inTag = true;
            else if (c == '>') inTag = false;
            else if (!inTag) out += c;
        }
        return out;
    };
    Run({
        {"<> na &lt;&gt;", OnBody({"PopUpEdytor_Zaznaczony_StartEnd"}), [ltGt](const Page& p) { return EachLine(p, ltGt); }},
        {"<> na &lt;&gt; and back", OnBody({"PopUpEdytor_Zaznaczony_StartEnd", "PopUpEdytor_Zaznaczony_StartEnd_Re"}), same},
        {"\" na \\\"", OnBody({"ACT_SelText_QuoteToEscaped"}),
         [](const Page& p) { return EachLine(p, [](const std::string& s) { return ReplaceAll(s, "\"", "\\\""); }); }},
        {"\" na \\\" and back", OnBody({"ACT_SelText_QuoteToEscaped", "ACT_SelText_EscapedToQuote"}), same},
        {"objęty &quot;", OnBody({"PopUpEdytor_Zaznaczony_Quot"}), [](const Page& p) { return "&quot;" + Body(p) + "&quot;"; }},
        {"linie z końcem <BR>", OnBody({"PopUpEdytor_Zaznaczony_BR"}),
         [](const Page& p) { return EachLine(p, [](const std::string& s) { return s + "<br>"; }); }},
        {"bez znaczników HTML", OnBody({"PopUpEdytor_Zaznaczony_Usun_Znaczniki"}), [noTags](const Page& p) { return EachLine(p, noTags); }},
        {"adresy URL", OnBody({"PMNU_Zaznaczony_DecorateURLs"}),
         [](const Page& p) {
             return EachLine(p, [](const std::string& s) {
                 return ReplaceAll(s, "http://a.pl/", "<a href=\"http://a.pl/\">http://a.pl/</a>");
             });
         }},
        {"adresy e-mail", OnBody({"PMNU_Zaznaczony_DecorateEmails"}),
         [](const Page& p) {
             return EachLine(p, [](const std::string& s) { return ReplaceAll(s, "a@b.pl", "<a href=\"mailto:a@b.pl\">a@b.pl</a>"); });
         }},
        {"pogrubienie", OnBody({"MainMenu_HTML_Formatowanie_Bold"}), [](const Page& p) { return "<b>" + Body(p) + "</b>"; }},
        {"obramowany tekst", OnBody({"PPMNU_E_Sel_Ramka"}),
         [](const Page& p) {
             const Lines l = BodyLines(p);
             return "<table border=\"1\">\r\n<tr><td>" + Join({l.p, l.b, l.script, l.i + "</td></tr>"}) + "\r\n</table>";
         }},
    });
}

TEST_F(KeptTextWrapsWindow, TheSelectionsDialogCommandsKeepReferencesAndBreaks) {
    const auto through = [](const char* id, std::function<int(QDialog&)> answer) {
        return [id, answer](KeptTextWrapsWindow& t, editor::TCustomMemoSource& m, const Page&) {
            SelectBody(m);
            t.answer = answer;
            t.window->UpdateEditorActions();
            ASSERT_TRUE(t.window->Action(id)->isEnabled()) << id;
            t.Trigger(id);
        };
    };
    const auto list = [](QDialog& d) {
        auto* dialog = dynamic_cast<dialogs::ui::TListaDlg*>(&d);
        if (!dialog) return static_cast<int>(QDialog::Rejected);
        dialog->Przycisk_OKClick();
        return dialog->result();
    };
    const auto comment = [](QDialog& d) {
        auto* dialog = dynamic_cast<dialogs::ui::TKomentarzDlg*>(&d);
        if (!dialog) return static_cast<int>(QDialog::Rejected);
        dialog->Przycisk_OKClick();
        return static_cast<int>(QDialog::Accepted);
    };
    const auto table = [](QDialog& d) {
        auto* dialog = dynamic_cast<dialogs::ui::TFRM_TextToTable*>(&d);
        if (!dialog) return static_cast<int>(QDialog::Rejected);
        dialog->Przycisk_OKClick();
        return dialog->result();
    };
    Run({
        {"lista numerowana", through("PopUpEdytor_Zaznaczony_Numerowana", list),
         [](const Page& p) {
             const Lines l = BodyLines(p);
             return "<ol>\r\n    <li>" + Join({l.p + "</li>", "    <li>" + l.b + "</li>", "    <li>" + l.script + "</li>",
                                              "    <li>" + l.i + "</li>\r\n</ol>"});
         }},
        {"komentarz", through("PMNU_Zaznaczony_Komentarz", comment), [](const Page& p) { return "<!--\r\n" + Body(p) + "\r\n-->"; }},
        {"tabela", through("PPMNU_E_Sel_Table", table),
         [](const Page& p) {
             const auto row = [](const std::string& s) { return "<tr><td>" + s + "</td></tr>"; };
             return "<table>\r\n" + EachLine(p, row) + "\r\n</table>\r\n";
         }},
    });
}

// The same dialogs over lines ending in LF, CR, LF and CR between the page's CR LF head and
// an unselected last line: a line the dialog gives back keeps its break, also beside lines
// the user changed or split in the dialog's text box, and a break the dialog adds takes the
// kind of the line it goes into.
TEST_F(KeptTextWrapsWindow, TheSelectionsDialogsKeepBreaksOfEveryKind) {
    const std::string end = "<p>end</p>";
    body = [end](const Page& p) {
        const Lines l = BodyLines(p);
        return l.p + "\n" + l.b + "\r" + l.script + "\n" + l.i + "\r" + end;
    };
    // The four lines before the last selected, the answer given to the dialog the command opens.
    const auto through = [](const char* id, std::function<int(QDialog&)> answer) {
        return [id, answer](KeptTextWrapsWindow& t, editor::TCustomMemoSource& m, const Page&) {
            m.SetSelection(editor::stStreamSel, 0, 1, m.GetLineDisplayLength(4), 4);
            t.answer = answer;
            t.window->UpdateEditorActions();
            ASSERT_TRUE(t.window->Action(id)->isEnabled()) << id;
            t.Trigger(id);
        };
    };
    // The comment dialog confirmed, its text first changed by `edit`.
    const auto comment = [](std::function<QString(QString)> edit) {
        return [edit](QDialog& d) {
            auto* dialog = dynamic_cast<dialogs::ui::TKomentarzDlg*>(&d);
            if (!dialog) return static_cast<int>(QDialog::Rejected);
            if (edit) dialog->Memo->setPlainText(edit(dialog->Memo->toPlainText()));
            dialog->Przycisk_OKClick();
            return static_cast<int>(QDialog::Accepted);
        };
    };
    const auto list = [](QDialog& d) {
        auto* dialog = dynamic_cast<dialogs::ui::TListaDlg*>(&d);
        if (!dialog) return static_cast<int>(QDialog::Rejected);
        dialog->Przycisk_OKClick();
        return dialog->result();
    };
    const auto table = [](QDialog& d) {
        auto* dialog = dynamic_cast<dialogs::ui::TFRM_TextToTable*>(&d);
        if (!dialog) return static_cast<int>(QDialog::Rejected);
        dialog->Przycisk_OKClick();
        return dialog->result();
    };
    // Line b changed, the script split after its start tag.
    const auto changed = [](QString text) {
        return text.replace(QStringLiteral("a@b.pl"), QStringLiteral("a@b.pl y")).replace(QStringLiteral("<script>var"), QStringLiteral("<script>\nvar"));
    };
    Run({
        {"komentarz", through("PMNU_Zaznaczony_Komentarz", comment({})),
         [end](const Page& p) {
             const Lines l = BodyLines(p);
             return "<!--\n" + l.p + "\n" + l.b + "\r" + l.script + "\n" + l.i + "\r-->\r" + end;
         }},
        {"komentarz zmieniony", through("PMNU_Zaznaczony_Komentarz", comment(changed)),
         [end](const Page& p) {
             const Lines l = BodyLines(p);
             return "<!--\n" + l.p + "\n" + l.b + " y\r<script>\nvar s = \"&#20013;\";</script>\n" + l.i + "\r-->\r" + end;
         }},
        {"lista numerowana", through("PopUpEdytor_Zaznaczony_Numerowana", list),
         [end](const Page& p) {
             const Lines l = BodyLines(p);
             return "<ol>\n    <li>" + l.p + "</li>\n    <li>" + l.b + "</li>\r    <li>" + l.script + "</li>\n    <li>" + l.i +
                    "</li>\r</ol>\r" + end;
         }},
        {"tabela", through("PPMNU_E_Sel_Table", table),
         [end](const Page& p) {
             const auto row = [](const std::string& s) { return "<tr><td>" + s + "</td></tr>"; };
             const Lines l = BodyLines(p);
             return "<table>\n" + row(l.p) + "\n" + row(l.b) + "\r" + row(l.script) + "\n" + row(l.i) + "\r</table>\r\r" + end;
         }},
    });
}

// The other dialogs that show the selected text in a text box and put it back (a table cell,
// a link's and a caption's text), and the comment dialog editing a comment of the page, on
// the page above: references held as text stay text and every line keeps its break.
TEST_F(KeptTextWrapsWindow, TextBoxesOfTheSelectionKeepReferencesAndBreaks) {
    const std::string end = "<p>end</p>";
    const auto lines = [](const Page& p) {
        const Lines l = BodyLines(p);
        return l.p + "\n" + l.b + "\r" + l.script + "\n" + l.i + "\r";
    };
    body = [end, lines](const Page& p) { return lines(p) + end; };
    const auto through = [](const char* id, std::function<int(QDialog&)> answer) {
        return [id, answer](KeptTextWrapsWindow& t, editor::TCustomMemoSource& m, const Page&) {
            m.SetSelection(editor::stStreamSel, 0, 1, m.GetLineDisplayLength(4), 4);
            t.answer = answer;
            t.Trigger(id);
        };
    };
    // A tag dialog confirmed, its text box first changed by `edit`.
    const auto tagDialog = [](std::function<void(QDialog&)> edit) {
        return [edit](QDialog& d) {
            auto* dialog = dynamic_cast<dialogs::ui::TTagDialog*>(&d);
            if (!dialog) return static_cast<int>(QDialog::Rejected);
            edit(d);
            dialog->Przycisk_OKClick();
            return dialog->result();
        };
    };
    const auto cell = tagDialog([](QDialog& d) {
        auto* box = d.findChild<QPlainTextEdit*>("Edit_Tresc");
        ASSERT_NE(box, nullptr);
        box->setPlainText(box->toPlainText().replace(QStringLiteral("a@b.pl"), QStringLiteral("a@b.pl y")));
    });
    const auto link = tagDialog([](QDialog& d) {
        auto* link = dynamic_cast<dialogs::ui::TOdnosnikDlg*>(&d);
        ASSERT_NE(link, nullptr);
        link->LST_URLe->setEditText(QStringLiteral("x.html"));
    });
    const auto caption = tagDialog([](QDialog&) {});
    // "Edytuj znacznik" with the caret in the page's comment, its text confirmed as it stands.
    const auto reedit = [](KeptTextWrapsWindow& t, editor::TCustomMemoSource& m, const Page&) {
        CaretAfter(m, "<!--");
        t.answer = [](QDialog& d) {
            auto* dialog = dynamic_cast<dialogs::ui::TKomentarzDlg*>(&d);
            if (!dialog) return static_cast<int>(QDialog::Rejected);
            dialog->Memo->setPlainText(dialog->Memo->toPlainText().replace(QStringLiteral("a@b.pl"), QStringLiteral("a@b.pl y")));
            dialog->Przycisk_OKClick();
            return static_cast<int>(QDialog::Accepted);
        };
        t.Trigger("MMNU_Edycja_Znacznik");
    };
    const auto changed = [lines](const Page& p) { return ReplaceAll(lines(p), "a@b.pl", "a@b.pl y"); };
    Run({
        {"komórka tabeli", through("MainMenu_Narzedzia_Tabele_Komorka", cell),
         [end, changed](const Page& p) {
             std::string text = changed(p);
             text.pop_back();
             return "<td>" + text + "</td>\r" + end;
         }},
        {"odnośnik", through("MainMenu_Narzedzia_Odnosnik", link),
         [end, lines](const Page& p) {
             std::string text = lines(p);
             text.pop_back();
             return "<a href=\"x.html\">" + text + "</a>\r" + end;
         }},
        {"podpis tabeli", through("MainMenu_Narzedzia_Tabele_Caption", caption),
         [end, lines](const Page& p) {
             std::string text = lines(p);
             text.pop_back();
             return "<caption>" + text + "</caption>\r" + end;
         }},
    });
    body = [end, lines](const Page& p) { return "<!--\n" + lines(p) + "-->\r" + end; };
    Run({
        // The dialog shows the comment's text from the break after "<!--" on, and gives it
        // back below a break of its own.
        {"komentarz edytowany", reedit, [end, changed](const Page& p) { return "<!--\n\n" + changed(p) + "-->\r" + end; }},
    });
}

// The embrace dialog, answered as a user fills it.
TEST_F(KeptTextWrapsWindow, EmbracingKeepsReferencesAndBreaks) {
    const auto embrace = [](std::function<void(tools::ui::TFRM_Embrace&)> fill) {
        return [fill](KeptTextWrapsWindow& t, editor::TCustomMemoSource& m, const Page&) {
            SelectBody(m);
            t.answer = [fill](QDialog& d) {
                auto* dialog = dynamic_cast<tools::ui::TFRM_Embrace*>(&d);
                if (!dialog) return static_cast<int>(QDialog::Rejected);
                fill(*dialog);
                dialog->Przycisk_OKClick();
                return dialog->result();
            };
            t.Trigger("MMNU_EmbraceSelected");
        };
    };
    const auto around = [](const char* left, const char* right, bool eachLine) {
        return [=](tools::ui::TFRM_Embrace& d) {
            d.RAD_Embrace->setChecked(true);
            d.CHK_BothSides->setChecked(false);
            d.CHK_EmbraceAllLines->setChecked(eachLine);
            d.EDT_LeftText->setEditText(QString::fromUtf8(left));
            d.EDT_RightText->setEditText(QString::fromUtf8(right));
        };
    };
    const auto takeOff = [](const char* left, const char* right) {
        return [=](tools::ui::TFRM_Embrace& d) {
            d.RAD_DelEmbrace->setChecked(true);
            d.EDT_LeftTextDel->setEditText(QString::fromUtf8(left));
            d.EDT_RightTextDel->setEditText(QString::fromUtf8(right));
        };
    };
    Run({
        {"once", embrace(around("<div>", "</div>", false)), [](const Page& p) { return "<div>" + Body(p) + "</div>"; }},
        {"every line", embrace(around("// ", ";", true)),
         // The last line ends as it did: without a break.
         [](const Page& p) { return EachLine(p, [](const std::string& s) { return "// " + s + ";"; }); }},
        {"taken off every line", embrace(takeOff("<", ">")),
         [](const Page& p) {
             // A line that does not end in ">" keeps its end.
             return EachLine(p, [](const std::string& s) { return s.substr(1, s.size() - (s.back() == '>' ? 2 : 1)); });
         }},
    });
}

// The zen-coding actions over the page.
TEST_F(KeptTextWrapsWindow, ZenCodingKeepsReferencesAndBreaks) {
    const auto wrap = [](const char* abbreviation) {
        return [abbreviation](KeptTextWrapsWindow& t, editor::TCustomMemoSource& m, const Page&) {
            SelectBody(m);
            t.answer = [abbreviation](QDialog& d) {
                auto* box = dynamic_cast<foundation::TDlg_Rename*>(&d);
                if (!box) return static_cast<int>(QDialog::Rejected);
                box->Edit_Nazwa->setText(QString::fromUtf8(abbreviation));
                return static_cast<int>(QDialog::Accepted);
            };
            t.Trigger("ACT_WrapWithAbbrev");
        };
    };
    const auto atCaret = [](const char* after, const char* id) {
        return [after, id](KeptTextWrapsWindow& t, editor::TCustomMemoSource& m, const Page&) {
            CaretAfter(m, after);
            t.Trigger(id);
        };
    };
    Run({
        {"obejmij skrótem", wrap("div"),
         [](const Page& p) { return "<div>\r\n" + EachLine(p, [](const std::string& s) { return "    " + s; }) + "\r\n</div>"; }},
        {"połącz wiersze", OnBody({"ACT_MergeLines"}),
         [](const Page& p) {
             const Lines l = BodyLines(p);
             return l.p + l.b + l.script + l.i;
         }},
        {"komentarz", OnBody({"ACT_ToggleComment"}), [](const Page& p) { return "<!-- " + Body(p) + " -->"; }},
        {"usuń znacznik", atCaret("<b", "ACT_RemoveTag"), [](const Page& p) { return ReplaceAll(ReplaceAll(Body(p), "<b>", ""), "</b>", ""); }},
        {"znacznik skrócony", atCaret("<b", "ACT_SplitJoinTag"), [](const Page& p) { return ReplaceAll(Body(p), "<b>x</b>", "<b />"); }},
    });
}

// Own templates made from a selection whose lines end in CR LF, LF, CR and nothing: each way
// of putting the template into a page gives back the breaks it was made from (the template
// file names those of another kind than CR LF in a key of its own).
TEST_F(KeptTextWrapsWindow, TemplatesMadeFromASelectionKeepItsBreaks) {
    const auto panel = [](KeptTextWrapsWindow& t) {
        if (!t.window->Action("MMNU_Show_MakroCodes2")->isChecked()) t.Trigger("MMNU_Show_MakroCodes2");
        tools::ui::TMacroCodeFrame* frame = nullptr;
        for (int i = 0; i < 50 && !frame; ++i) {
            frame = dynamic_cast<tools::ui::TMacroCodeFrame*>(t.window->findChild<QWidget*>("TMacroCodeFrame"));
            if (!frame) QTest::qWait(10);
        }
        return frame;
    };
    // "Zaznaczony > Utwórz szablon" on the body, the template editor named and accepted (with
    // the text moved to the left part when `left`); the caret then at the page's end.
    const auto make = [](KeptTextWrapsWindow& t, editor::TCustomMemoSource& m, const std::string& name, bool left) {
        SelectBody(m);
        t.answer = [name, left](QDialog& dialog) {
            auto* form = dynamic_cast<tools::ui::TFRM_MacroCodeAdd*>(&dialog);
            if (!form) return static_cast<int>(QDialog::Rejected);
            form->EDT_MacroCodeName->setText(QString::fromStdString(name));
            if (left) {
                form->DM_Left_Side->setPlainText(form->DM_Center->toPlainText());
                form->DM_Center->clear();
                form->LeftBreaks = form->CenterBreaks;
            }
            return static_cast<int>(form->Przycisk_OKClick() ? QDialog::Accepted : QDialog::Rejected);
        };
        t.Trigger("PopUpEdytor_Makro");
        t.answer = {};
        m.ClearSelection();
        m.SetCaretPos(m.GetLineDisplayLength(m.GetLineCount() - 1), m.GetLineCount() - 1);
    };
    const auto select = [panel](KeptTextWrapsWindow& t, const std::string& name) {
        tools::ui::TMacroCodeFrame* frame = panel(t);
        EXPECT_NE(frame, nullptr);
        if (!frame) return frame;
        frame->RefreshTree();
        const auto found = frame->TRE_MacroCode->findItems(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1) << name;
        if (found.size() != 1) return static_cast<tools::ui::TMacroCodeFrame*>(nullptr);
        frame->TRE_MacroCode->setCurrentItem(found.front());
        return frame;
    };
    const auto file = [](const std::string& name) {
        for (const auto& entry : fs::recursive_directory_iterator(foundation::TemplatesRoot()))
            if (entry.path().filename().string().rfind(name, 0) == 0) return entry.path();
        return fs::path();
    };
    // The template goes in at the end of the last line: its lines after the first are
    // indented to that column.
    const auto twice = [](const Page& p) {
        const std::string indent(BodyLines(p).i.size(), ' ');
        const Lines l = BodyLines(p);
        return Body(p) + Join({l.p, indent + l.b, indent + l.script, indent + l.i});
    };
    Run({
        {"Wstaw",
         [make, select](KeptTextWrapsWindow& t, editor::TCustomMemoSource& m, const Page& p) {
             const std::string name = "Wstaw" + Letters(p.name);
             make(t, m, name, false);
             if (auto* frame = select(t, name)) frame->ACT_InsertToDocExecute();
         },
         twice},
        {"bez środka",
         [make, select](KeptTextWrapsWindow& t, editor::TCustomMemoSource& m, const Page& p) {
             const std::string name = "Lewa" + Letters(p.name);
             make(t, m, name, true);
             if (auto* frame = select(t, name)) frame->ACT_InsertToDoc_NoCenterExecute();
         },
         twice},
        {"do HEAD",
         [make, select](KeptTextWrapsWindow& t, editor::TCustomMemoSource& m, const Page& p) {
             const std::string name = "Head" + Letters(p.name);
             make(t, m, name, false);
             if (auto* frame = select(t, name)) frame->ACT_InsertLeftHeadExecute();
         },
         twice},
        {"skrót klawiszowy",
         [make, file](KeptTextWrapsWindow& t, editor::TCustomMemoSource& m, const Page& p) {
             const std::string name = "Klawisz" + Letters(p.name);
             make(t, m, name, false);
             tools::TMacroHotKeys keys;
             keys.FileName = tools::HotKeysFilePath();
             ASSERT_FALSE(file(name).empty()) << name;
             keys.AddHotKey(file(name).string(), name, 'K');
             QWidget* editor = t.window->Editor();
             t.Trigger("MMNU_Activate_MakroCodes");
             QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
             QApplication::sendEvent(editor, &override);
             QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
             QApplication::sendEvent(editor, &press);
             QApplication::processEvents();
         },
         twice},
        {"nowy dokument",
         [make, select, this](KeptTextWrapsWindow& t, editor::TCustomMemoSource& m, const Page& p) {
             const std::string name = "Nowy" + Letters(p.name);
             make(t, m, name, false);
             auto& list = documents::FileObjects();
             if (auto* frame = select(t, name)) frame->ACT_CreateNewDocExecute();
             ASSERT_EQ(list.GetCount(), 2);
             const fs::path saved = env.Root() / "new.html";
             ASSERT_TRUE(list.SaveDocumentTo(list.GetActiveIndex(), saved.string()));
             // A new document ends its lines as the setting for new documents says (LF by
             // default); its references held as text stay text.
             const std::string bytes = vorlan::test::ReadFileBytes(saved);
             EXPECT_NE(bytes.find("</p>\n<b>x</b> http://a.pl/ a@b.pl\n<script>var s = \"&#20013;\";</script>\n<i>&#x4E2D;</i>"),
                       std::string::npos)
                 << ::testing::PrintToString(bytes);
             list.RemoveDocument(list.GetActiveIndex());
             list.SelectDocument(0);
         },
         [](const Page& p) { return Body(p); }},
    });
    // The file names the two breaks of another kind; CR LF, the file's own, goes unnamed.
    const std::string stored = vorlan::test::ReadFileBytes(file("WstawUTF8"));
    EXPECT_NE(stored.find("center_breaks=2:LF,3:CR\r\n"), std::string::npos) << stored;
}

// Spelling replacements of a word beside a reference held as text, on lines ending in CR LF,
// LF, CR and nothing: the spelling dialog's Zamień and Zamień wszystkie and the live-spelling
// menu's proposal change the word alone.
TEST_F(KeptTextWrapsWindow, SpellingReplacementsKeepReferencesAndBreaks) {
    ASSERT_TRUE(editor::SetActiveDictionary("pl_PL"));
    body = [](const Page& p) {
        return "<p>" + p.polish + " &#20013; kotx</p>\r\n<b>kotx&#20013;</b>\n<i>&#x4E2D;kotx</i>\rkot " + p.han;
    };
    const auto replaced = [](const Page& p) {
        return "<p>" + p.polish + " &#20013; kot</p>\r\n<b>kot&#20013;</b>\n<i>&#x4E2D;kot</i>\rkot " + p.han;
    };
    // The spelling dialog: each "kotx" reported is replaced by "kot" (every one at once with
    // `all`), any other word skipped.
    const auto dialog = [](bool all) {
        return [all](KeptTextWrapsWindow& t, editor::TCustomMemoSource&, const Page&) {
            std::vector<std::string> words;
            t.answer = [all, &words](QDialog& d) {
                auto* spell = dynamic_cast<tools::ui::TSpellDlg*>(&d);
                if (!spell) return static_cast<int>(QDialog::Rejected);
                while (!spell->Finished()) {
                    words.push_back(spell->LBL_Word->text().toStdString());
                    if (words.back() != "kotx") {
                        spell->Skip();
                        continue;
                    }
                    spell->EDT_Replace->setText("kot");
                    all ? spell->ReplaceAll() : spell->Replace();
                }
                return static_cast<int>(QDialog::Accepted);
            };
            t.window->Action("MMNU_Pisownia_Pisownia")->setEnabled(true);
            t.Trigger("MMNU_Pisownia_Pisownia");
            EXPECT_EQ(std::count(words.begin(), words.end(), "kotx"), all ? 1 : 3);
        };
    };
    // The editor's menu at each "kotx": the live-spelling proposal "kot".
    const auto live = [](KeptTextWrapsWindow& t, editor::TCustomMemoSource& m, const Page&) {
        auto* menu = t.window->findChild<QMenu*>("PMNU_LiveSpell");
        ASSERT_NE(menu, nullptr);
        auto* popup = qobject_cast<QMenu*>(menu->parent());
        ASSERT_NE(popup, nullptr);
        for (int k = 0; k < 3; ++k) {
            CaretAfter(m, "kotx");
            emit popup->aboutToShow();
            QAction* proposal = nullptr;
            for (QAction* a : menu->actions())
                if (a->text() == QStringLiteral("kot")) proposal = a;
            ASSERT_NE(proposal, nullptr) << k;
            proposal->trigger();
            QApplication::processEvents();
        }
    };
    Run({
        {"Zamień", dialog(false), replaced},
        {"Zamień wszystkie", dialog(true), replaced},
        {"propozycja pisowni na żywo", live, replaced},
    });
}

} // namespace
