// The text tools checked from outside, as a user gives them: every command of the editor that
// rewrites text, on pages in six encodings holding characters outside the code page, a
// reference written out as text and breaks of every kind, on a selection and on the whole page,
// in both interface languages. The save holds exactly the command's change; Undo to the start
// followed by a save gives the page's bytes back.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QLocale>
#include <QCheckBox>
#include <QComboBox>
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
#include "tools/ui/html_compress_dialog.h"
#include "tools/ui/typography_dialog.h"

namespace {

namespace fs = std::filesystem;

// A page kind: its encoding as iconv names it, the declaration's charset and a word of its
// script (with letters outside windows-1250 where the page can hold them).
struct PageKind {
    const char* name;
    const char* iconv;
    const char* charset;
    std::string native;  // letters the page holds as characters
    std::string word;    // a word of `native` for the regular expression, its first two letters
    std::string head;
    bool polish;  // `native` holds Polish letters
};

const PageKind kPages[] = {
    {"UTF-8", "UTF-8", "utf-8", "Zażółć Привет 中文 😀", "Привет", "Пр", true},
    {"UTF-16LE", "UTF-16LE", "utf-16", "Zażółć Привет 中文 😀", "Привет", "Пр", true},
    {"ISO-8859-2", "ISO-8859-2", "iso-8859-2", "Zażółć gęślą jaźń", "gęślą", "gę", true},
    {"windows-1250", "WINDOWS-1250", "windows-1250", "Zażółć gęślą jaźń", "gęślą", "gę", true},
    {"windows-1252", "WINDOWS-1252", "windows-1252", "Niño ïle café", "Niño", "Ni", false},
    {"ISO-8859-7", "ISO-8859-7", "iso-8859-7", "Καλημέρα κόσμε", "Καλημέρα", "Κα", false},
};

const std::string kLiteral = "&#20013;";

// The page as UTF-8: breaks CR LF, LF and CR, none at the end; the literal in a script, in
// PHP and in the text.
std::string PageText(const PageKind& p) {
    return "<html><head><meta charset=\"" + std::string(p.charset) + "\">\r\n" +
           "<title>Strona " + p.native + "</title>\n" +
           "<style>p{color:red;background:url(data:image/png;base64,iVBORw0KGgo=)} /* } */</style>\r\n" +
           "<script>var s = \"" + kLiteral + "\"; if (a<b) {x();}</script>\r" +
           "</head><body>\r\n" +
           "<p>Ala " + kLiteral + " " + p.native + " ma kota</p>\n" +
           "  <p>Zobacz  http://example.com/x lub jan@example.com</p>\r" +
           "<p>b &lt;i&gt; \"cytat\" 3</p>\r\n" +
           "<?php echo \"" + kLiteral + "\"; if($a){$b=1;} ?>\n" +
           "</body></html>";
}

// The selection: the three paragraph lines, without the break after the last.
constexpr int kFirstSelectedLine = 5;
constexpr int kLastSelectedLine = 7;
size_t SelectionStart(const std::string& text) { return text.find("<p>Ala"); }
size_t SelectionEnd(const std::string& text) { return text.find("\r\n<?php"); }

// UTF-8 text as the page's bytes: what the encoding cannot hold as a decimal reference.
std::string Encode(const PageKind& p, const std::string& utf8) {
    if (std::string(p.iconv) == "UTF-8") return utf8;
    if (std::string(p.iconv) == "UTF-16LE") return "\xFF\xFE" + *vorlan::test::IconvConvert("UTF-16LE", "UTF-8", utf8);
    vorlan::test::Iconv conv(p.iconv, "UTF-8");
    std::string out;
    const QString text = QString::fromStdString(utf8);
    for (const uint cp : text.toUcs4()) {
        const std::string one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1).toStdString();
        if (const auto bytes = conv.Convert(one)) out += *bytes;
        else out += "&#" + std::to_string(cp) + ";";
    }
    return out;
}

std::string Decode(const PageKind& p, const std::string& bytes) {
    if (std::string(p.iconv) == "UTF-16LE") {
        if (bytes.rfind("\xFF\xFE", 0) != 0) return "<no BOM>" + bytes;
        return vorlan::test::IconvConvert("UTF-8", "UTF-16LE", bytes.substr(2)).value_or("<not UTF-16>");
    }
    return vorlan::test::IconvConvert("UTF-8", p.iconv, bytes).value_or("<not " + std::string(p.name) + ">");
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The references written as text (R), the characters 中 (C) and 😀 (E) of a text, in order.
std::string HanOrder(const std::string& text) {
    std::string order;
    for (size_t at = 0; at < text.size(); ++at)
        if (text.compare(at, kLiteral.size(), kLiteral) == 0) order += 'R';
        else if (text.compare(at, 3, "中") == 0) order += 'C';
        else if (text.compare(at, 4, "😀") == 0) order += 'E';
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

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

std::string Q8(const QString& s) { return s.toStdString(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Where a command works: on the selected paragraph lines or on the whole page.
enum class Scope { Selection, Page };

// The interface: its language and its code page.
struct Face {
    int page;      // index into kPages
    int language;  // 1 Polish, 2 English
    int ansiPage;
};

const Face kFaces[] = {
    {0, 1, 1250}, {1, 1, 1250}, {2, 1, 1250}, {3, 1, 1250}, {4, 1, 1250}, {5, 1, 1250}, {0, 2, 1252}, {4, 2, 1252},
};

void PrintTo(const Face& face, std::ostream* os) {
    *os << kPages[face.page].name << (face.language == 1 ? ", Polish" : ", English") << ", code page " << face.ansiPage;
}

std::string FaceName(const ::testing::TestParamInfo<Face>& info) {
    std::string name = std::string(kPages[info.param.page].name) + (info.param.language == 1 ? "_pl" : "_en");
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

class TextToolsRoundTrip : public vorlan::test::PluggedWindowTest, public ::testing::WithParamInterface<Face> {
public:
    TextToolsRoundTrip() { qtClipboard = true; }

protected:
    void SetUp() override {
        PluggedWindowTest::SetUp();
        ansi.emplace(GetParam().ansiPage);
        ASSERT_TRUE(app::SetActiveLanguage(GetParam().language));
    }
    void TearDown() override {
        app::SetActiveLanguage(1);
        ansi.reset();
        PluggedWindowTest::TearDown();
    }
    // A question is answered Yes; a form by the test's `answer`, else by its OK.
    int RunModal(QDialog& dialog) override {
        if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) {
            std::deque<QMessageBox::StandardButton> yes{QMessageBox::Yes};
            return app_test::AnswerTaskDialog(*box, yes, asked);
        }
        if (answer) return answer(dialog);
        for (const char* ok : {"Przycisk_OK", "OKButton", "btnPrzycisk_OK"})
            if (auto* button = dialog.findChild<QAbstractButton*>(ok)) {
                button->click();
                return dialog.result();
            }
        return static_cast<int>(QDialog::Rejected);
    }

public:
    const PageKind& Page() const { return kPages[GetParam().page]; }
    documents::TFileObject& Doc() { return *documents::FileObjects().GetDocument(0); }
    editor::TCustomMemoSource& Model() { return *Doc().MemoSource; }

    void SelectParagraphs() {
        Model().SetSelection(editor::stStreamSel, 0, kFirstSelectedLine, Model().GetLineDisplayLength(kLastSelectedLine),
                             kLastSelectedLine);
    }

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
    void QuickFormatItem(const char* polish) {
        const QString caption = app::TrText("TMainFormx", polish);
        QuickFormat([caption, polish](QAction& item) {
            return item.text() == caption || item.text() == QString::fromUtf8(polish);
        });
    }
    void CodeFormat(bool selection, bool tidy = false) {
        answer = vorlan::test::CodeFormatAnswer(selection, tidy);
        Trigger("MMNU_HTML_CodeFormat");
        answer = nullptr;
    }
    void Compress(bool selection) {
        answer = [selection](QDialog& dialog) {
            auto* form = dynamic_cast<tools::ui::THTMLCompressDlg*>(&dialog);
            if (!form) return static_cast<int>(QDialog::Rejected);
            (selection ? form->RAD_Selected : form->RAD_Aktual)->setChecked(true);
            form->findChild<QPushButton*>("Przycisk_OK")->click();
            return form->result();
        };
        Trigger("MMNU_HTML_Compress");
        answer = nullptr;
    }
    void Typography(bool selection) {
        answer = [selection](QDialog& dialog) {
            auto* form = dynamic_cast<tools::ui::TFRM_TypoCorr*>(&dialog);
            if (!form) return static_cast<int>(QDialog::Rejected);
            (selection ? form->RAD_SelectedText : form->RAD_Otwarty)->setChecked(true);
            form->findChild<QPushButton*>("Przycisk_OK")->click();
            return static_cast<int>(QDialog::Accepted);
        };
        Trigger("MMNU_Pis_TypoCorr");
        answer = nullptr;
    }
    // Znajdź i zamień, Zamień wszystko without asking.
    void ReplaceAllInDialog(const std::string& find, const std::string& by, bool regExp, bool selection) {
        Trigger("MainMenu_Szukaj_Zamien");
        auto* dialog = window->findChild<documents::TIdzDoEDlg*>();
        ASSERT_NE(dialog, nullptr);
        dialog->LST_ReplF->setEditText(Q(find));
        dialog->LST_ReplT->setEditText(Q(by));
        dialog->CHK_Repl_RegExp->setChecked(regExp);
        dialog->CHK_Repl_Case->setChecked(true);
        dialog->CHK_Repl_Ask->setChecked(false);
        dialog->CHK_Repl_All->setChecked(true);
        (selection ? dialog->RAD_Repl_Selected : dialog->RAD_Repl_All)->setChecked(true);
        dialog->BTN_ReplAll->click();
        QApplication::processEvents();
        dialog->close();
        QApplication::processEvents();
    }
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

    // A command of the table.
    struct Command {
        const char* name;
        std::vector<Scope> scopes;
        // Runs the command; the selection (Scope::Selection) is made beforehand.
        std::function<void(TextToolsRoundTrip&, Scope)> run;
        // The UTF-8 text of the span the command works on, as the command leaves it; none
        // where only the general rules are judged.
        std::function<std::string(const std::string& span, const PageKind&)> expected = {};
        // A command that changes the references, native letters or breaks inside its span.
        bool keepsLetters = true;
        size_t addedLiterals = 0;  // copies of the span's literals it adds
        bool movesLines = false;   // lines move, each with its break
        bool endsFree = false;     // may leave the page ending with a break (the last line emptied)
    };

    // Each command on each scope: the save, then Undo to the start and the save again.
    void Run(const std::vector<Command>& commands) {
        const PageKind& p = Page();
        const std::string original = PageText(p);
        const std::string bytes = Encode(p, original);
        ASSERT_EQ(Decode(p, bytes), original);
        for (const Command& c : commands) {
            for (const Scope scope : c.scopes) {
                SCOPED_TRACE(std::string(c.name) + (scope == Scope::Selection ? ", selection" : ", page") + ", " + p.name +
                             (GetParam().language == 1 ? " (pl)" : " (en)"));
                CloseAll();
                const fs::path file = env.Root() / "page.html";
                vorlan::test::WriteFileBytes(file, bytes);
                auto& list = documents::FileObjects();
                ASSERT_TRUE(list.OpenDocument(file.string(), true));
                window->Editor()->setFocus();
                QApplication::processEvents();
                if (scope == Scope::Selection) SelectParagraphs();
                asked.clear();
                c.run(*this, scope);
                ASSERT_EQ(list.GetCount(), 1);
                ASSERT_TRUE(list.SaveDocument(0));
                const std::string saved = vorlan::test::ReadFileBytes(file);
                Judge(c, scope, original, bytes, saved);
                for (int i = 0; i < 200 && Model().CanUndo(); ++i) Trigger("MMNU_Undo");
                ASSERT_TRUE(list.SaveDocument(0));
                const std::string back = vorlan::test::ReadFileBytes(file);
                EXPECT_EQ(back, bytes) << "after Undo to the start:\n" << Decode(p, back);
            }
        }
    }

    void Judge(const Command& c, Scope scope, const std::string& original, const std::string& bytes, const std::string& saved) {
        const PageKind& p = Page();
        const std::string text = Decode(p, saved);
        const size_t from = scope == Scope::Selection ? SelectionStart(original) : 0;
        const size_t to = scope == Scope::Selection ? SelectionEnd(original) : original.size();
        const std::string span = original.substr(from, to - from);
        if (c.expected) {
            const std::string expected = original.substr(0, from) + c.expected(span, p) + original.substr(to);
            EXPECT_EQ(saved, Encode(p, expected)) << "saved:\n" << text << "\nexpected:\n" << expected;
            return;
        }
        EXPECT_NE(saved, bytes) << "the command changed nothing";
        // Nothing outside the span changed.
        const std::string tail = original.substr(to);
        EXPECT_EQ(text.substr(0, from), original.substr(0, from)) << text;
        EXPECT_TRUE(text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail) << text;
        if (!c.endsFree)
            EXPECT_TRUE(text.empty() || (text.back() != '\n' && text.back() != '\r')) << "a break added at the end:\n" << text;
        if (!c.keepsLetters) return;
        // Each reference written as text and each character 中 and 😀 are where they were.
        std::string order = HanOrder(original);
        for (size_t i = 0; i < c.addedLiterals; ++i) order += HanOrder(span);
        if (c.addedLiterals == 0) EXPECT_EQ(HanOrder(text), order) << text;
        else EXPECT_EQ(HanOrder(text).size(), order.size()) << text;
        const QString word = Q(p.word).toCaseFolded();
        if (c.addedLiterals == 0) EXPECT_EQ(Q(text).toCaseFolded().count(word), Q(original).toCaseFolded().count(word)) << p.word << " in\n" << text;
        // A line the command left as it was keeps its break.
        if (c.movesLines) return;
        const auto before = Lines(original);
        const auto after = Lines(text);
        for (const auto& line : after)
            for (size_t j = 0; j + 1 < before.size(); ++j)
                if (line.first == before[j].first && !line.first.empty() && !line.second.empty())
                    EXPECT_EQ(line.second, before[j].second) << line.first << " in\n" << text;
    }

    std::optional<vorlan::test::ScopedAnsiPage> ansi;
    std::function<int(QDialog&)> answer;
    std::vector<std::string> asked;
};

using Command = TextToolsRoundTrip::Command;
const std::vector<Scope> kBoth = {Scope::Selection, Scope::Page};
const std::vector<Scope> kSelection = {Scope::Selection};
const std::vector<Scope> kPage = {Scope::Page};

// A command of a menu, with all selected first for the page.
std::function<void(TextToolsRoundTrip&, Scope)> Menu(const char* id) {
    return [id](TextToolsRoundTrip& t, Scope scope) {
        if (scope == Scope::Page) t.Trigger("MMNU_SelectAll");
        t.Trigger(id);
    };
}
// A command of a menu that works on the whole page without a selection.
std::function<void(TextToolsRoundTrip&, Scope)> Whole(const char* id) {
    return [id](TextToolsRoundTrip& t, Scope scope) {
        if (scope == Scope::Page) t.Model().ClearSelection();
        t.Trigger(id);
    };
}

std::string MapLetters(const std::string& span, const std::function<QString(const QString&)>& change) {
    // References written as text keep their letters (x, X of hexadecimal ones).
    const QString text = Q(span);
    QString out;
    static const QRegularExpression reference("&#[0-9]+;|&[a-z]+;");
    qsizetype at = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += change(text.mid(at, m.capturedStart() - at));
        out += m.captured();
        at = m.capturedEnd();
    }
    out += change(text.mid(at));
    return Q8(out);
}

// The lines of a span sorted by their length in characters, each moved with its break: the
// last line, which has none, gets a new one of the usual kind unless it stays last.
std::string SortedByLength(const std::string& span, bool descending) {
    auto lines = Lines(span);
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
        return Q(a.first).toUcs4().size() < Q(b.first).toUcs4().size();
    });
    if (descending) std::reverse(lines.begin(), lines.end());
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
        out += lines[i].first + (i + 1 == lines.size() ? "" : lines[i].second.empty() ? "\r\n" : lines[i].second);
    return out;
}

TEST_P(TextToolsRoundTrip, SelectedTextCommands) {
    Run({
        {"Zaznaczony na małe litery", kBoth, Menu("PopUpEdytor_Zaznaczony_Male"),
         [](const std::string& s, const PageKind&) { return MapLetters(s, [](const QString& q) { return q.toLower(); }); }},
        {"Zaznaczony na WIELKIE LITERY", kBoth, Menu("PopUpEdytor_Zaznaczony_Duze"),
         [](const std::string& s, const PageKind&) { return MapLetters(s, [](const QString& q) { return q.toUpper(); }); }},
        {"Zaznaczony na odwrotną wielkość liter", kBoth, Menu("PopUpEdytor_Zaznaczony_MaleDuze"),
         [](const std::string& s, const PageKind&) {
             return MapLetters(s, [](const QString& q) {
                 QString o;
                 for (const QChar ch : q) o += ch.isUpper() ? ch.toLower() : ch.isLower() ? ch.toUpper() : ch;
                 return o;
             });
         }},
        {"Zaznaczony na Jak w zdaniu", kBoth, Menu("PPMNU_Ed_Z_Zdanie")},
        {"Zaznaczony na Jak W Tytule", kBoth, Menu("PPMNU_Edytor_Z_Tytul")},
        {"Zaznaczony na kolejną propozycję wielkości liter", kBoth, Menu("ACT_SelTextCaseChangeRotate")},
        {"Zaznaczony na posortowany (A..Z)", kSelection, Menu("PPMNU_Edytor_SortAZ"), {}, true, 0, true},
        {"Zaznaczony na posortowany (Z..A)", kSelection, Menu("PPMNU_Edytor_SortZA"), {}, true, 0, true},
        {"Zaznaczony na posortowany wg długości rosnąco", kSelection, Menu("ACT_Edit_Selected_Sort_Length_Up"),
         [](const std::string& s, const PageKind&) { return SortedByLength(s, false); }},
        {"Zaznaczony na posortowany wg długości malejąco", kSelection, Menu("ACT_Edit_Selected_Sort_Length_Down"),
         [](const std::string& s, const PageKind&) { return SortedByLength(s, true); }},
        {"Zamień < i > na &lt; i &gt;", kBoth, Menu("PopUpEdytor_Zaznaczony_StartEnd"),
         [](const std::string& s, const PageKind&) { return ReplaceAll(ReplaceAll(s, "<", "&lt;"), ">", "&gt;"); }},
        {"Zamień &lt; i &gt; na < i >", kBoth, Menu("PopUpEdytor_Zaznaczony_StartEnd_Re"),
         [](const std::string& s, const PageKind&) { return ReplaceAll(ReplaceAll(s, "&lt;", "<"), "&gt;", ">"); }},
        {"Zamień \" na \\\"", kSelection, Menu("ACT_SelText_QuoteToEscaped"),
         [](const std::string& s, const PageKind&) { return ReplaceAll(s, "\"", "\\\""); }},
        {"Zaznaczony na objęty &quot;", kBoth, Menu("PopUpEdytor_Zaznaczony_Quot"),
         [](const std::string& s, const PageKind&) { return "&quot;" + s + "&quot;"; }},
        {"Zaznaczony na linie z końcem <BR>", kSelection, Menu("PopUpEdytor_Zaznaczony_BR")},
        {"Zaznaczony na bez znaczników HTML", kBoth, Menu("PopUpEdytor_Zaznaczony_Usun_Znaczniki"), {}, false, 0, false, true},
        {"Zaznaczony na listę numerowaną", kSelection, Menu("PopUpEdytor_Zaznaczony_Numerowana")},
        {"Zaznaczony na listę nienumerowaną", kSelection, Menu("PopUpEdytor_Zaznaczony_NieNumerowana")},
        {"Zaznaczony na tabelę", kSelection, Menu("PPMNU_E_Sel_Table")},
        // Its lines go through the dialog's text box, which knows no break kinds.
        {"Zaznaczony na komentarz", kSelection, Menu("PMNU_Zaznaczony_Komentarz"), {}, true, 0, true},
        {"Zamień adresy URL na klikalne odsyłacze", kBoth, Menu("PMNU_Zaznaczony_DecorateURLs")},
        {"Zamień adresy e-mail na klikalne odsyłacze", kBoth, Menu("PMNU_Zaznaczony_DecorateEmails")},
        {"Wcięcie", kBoth, Menu("MMNU_Indent")},
        {"Cofnij wcięcie after Wcięcie", kBoth,
         [](TextToolsRoundTrip& t, Scope scope) {
             if (scope == Scope::Page) t.Trigger("MMNU_SelectAll");
             t.Trigger("MMNU_Indent");
             t.Trigger("MMNU_UnIndent");
         },
         [](const std::string& s, const PageKind&) { return s; }},
        {"Duplikuj zaznaczenie", kBoth, Menu("ACT_DuplicateBlock"), [](const std::string& s, const PageKind&) { return s + s; }},
        {"Znaczniki na WIELKIE LITERY", kPage, Whole("MMNU_Edit_Tag_Case_Up")},
        {"Znaczniki na małe litery after WIELKIE", kPage,
         [](TextToolsRoundTrip& t, Scope) {
             t.Trigger("MMNU_Edit_Tag_Case_Up");
             t.Trigger("MMNU_Edit_Tag_Case_Low");
         },
         [](const std::string& s, const PageKind&) { return s; }},
        {"Usuń znaczniki HTML", kBoth, Whole("MainMenu_Szukaj_Usun_Znaczniki"), {}, false, 0, false, true},
    });
}

// Edycja > Wstaw jako: the selection copied and given back over itself in the converted form.
TEST_P(TextToolsRoundTrip, PasteAsCommands) {
    const auto pasteAs = [](const char* id) {
        return [id](TextToolsRoundTrip& t, Scope scope) {
            if (scope == Scope::Page) t.Trigger("MMNU_SelectAll");
            t.Key(Qt::Key_C, Qt::ControlModifier);
            t.Trigger(id);
        };
    };
    Run({
        {"Wstaw i zamień znaki <> na &lt;&gt;", kBoth, pasteAs("MMNU_E_W_LTGT"),
         [](const std::string& s, const PageKind&) { return ReplaceAll(ReplaceAll(s, "<", "&lt;"), ">", "&gt;"); }},
        {"Wstaw i zamień znaki &lt;&gt; na <>", kBoth, pasteAs("MMNU_E_W_LTGT_Re"),
         [](const std::string& s, const PageKind&) { return ReplaceAll(ReplaceAll(s, "&lt;", "<"), "&gt;", ">"); }},
        {"Wstaw i zamień na listę numerowaną", kSelection, pasteAs("MMNU_E_W_OL")},
        {"Wstaw i zamień na listę wyliczeniową", kSelection, pasteAs("MMNU_E_W_Lista")},
        {"Wstaw i zamień na komentarz", kBoth, pasteAs("MMNU_E_W_Kom")},
        {"Wstaw z zachowaniem układu", kSelection, pasteAs("MMNU_E_W_Format")},
        {"Wstaw z zachowaniem wcięcia", kSelection, pasteAs("MMNU_Wstaw_Clip_Indent"), [](const std::string& s, const PageKind&) { return s; }},
    });
}

TEST_P(TextToolsRoundTrip, Formatters) {
    ASSERT_FALSE(QStandardPaths::findExecutable("tidy").isEmpty()) << "HTML Tidy (Debian package tidy) is needed";
    Run({
        {"Formatuj kod źródłowy", kBoth, [](TextToolsRoundTrip& t, Scope s) { t.CodeFormat(s == Scope::Selection); }},
        {"Formatuj kod źródłowy, W3C Tidy", kPage, [](TextToolsRoundTrip& t, Scope) { t.CodeFormat(false, true); }},
        {"Kompresor HTML", kBoth, [](TextToolsRoundTrip& t, Scope s) { t.Compress(s == Scope::Selection); }},
        {"Szybkie formatowanie: HTML", kBoth,
         [](TextToolsRoundTrip& t, Scope s) {
             if (s == Scope::Page) t.Model().ClearSelection();
             t.QuickFormatPreset(0);
         }},
        {"Szybkie formatowanie: Tidy", kPage,
         [](TextToolsRoundTrip& t, Scope) {
             t.Model().ClearSelection();
             t.QuickFormatPreset(1);
         }},
        {"Szybkie formatowanie: CSS", kPage,
         [](TextToolsRoundTrip& t, Scope) {
             t.Model().ClearSelection();
             t.QuickFormatPreset(2);
         }},
        {"Formatuj JavaScript", kPage,
         [](TextToolsRoundTrip& t, Scope) {
             t.Model().ClearSelection();
             t.QuickFormatItem("Formatuj JavaScript");
         }},
        {"Formatuj PHP", kPage,
         [](TextToolsRoundTrip& t, Scope) {
             t.Model().ClearSelection();
             t.QuickFormatItem("Formatuj PHP");
         }},
    });
}

TEST_P(TextToolsRoundTrip, DocumentCommands) {
    const auto polishOut = [](const std::string& s, const PageKind& p) {
        if (!p.polish) return s;
        std::string out = s;
        const char* pairs[][2] = {{"ą", "a"}, {"ć", "c"}, {"ę", "e"}, {"ł", "l"}, {"ń", "n"}, {"ó", "o"}, {"ś", "s"},
                                  {"ź", "z"}, {"ż", "z"}, {"Ą", "A"}, {"Ć", "C"}, {"Ę", "E"}, {"Ł", "L"}, {"Ń", "N"},
                                  {"Ó", "O"}, {"Ś", "S"}, {"Ź", "Z"}, {"Ż", "Z"}};
        for (const auto& pair : pairs) out = ReplaceAll(out, pair[0], pair[1]);
        return out;
    };
    Run({
        {"Usuń polskie znaki w bieżącym", kPage, Whole("MMNU_Pis_DelPol"), polishOut},
        {"Korekta typograficzna", kBoth, [](TextToolsRoundTrip& t, Scope s) { t.Typography(s == Scope::Selection); }},
        {"Zamień wszystko", kBoth,
         [](TextToolsRoundTrip& t, Scope s) { t.ReplaceAllInDialog("kota", "psa żółw", false, s == Scope::Selection); },
         [](const std::string& s, const PageKind&) { return ReplaceAll(s, "kota", "psa żółw"); }},
        {"Zamień wszystko, wyrażenie regularne", kBoth,
         [](TextToolsRoundTrip& t, Scope s) {
             t.ReplaceAllInDialog(t.Page().head + "\\w*", "[X]", true, s == Scope::Selection);
         },
         [](const std::string& s, const PageKind& p) {
             return Q8(Q(s).replace(QRegularExpression(Q(p.head) + "\\w*", QRegularExpression::UseUnicodePropertiesOption), "[X]"));
         }},
        {"Znaki końca linii: LF (Unix)", kPage, [](TextToolsRoundTrip& t, Scope) { t.LineEnds(3); },
         [](const std::string& s, const PageKind&) { return ReplaceAll(ReplaceAll(s, "\r\n", "\n"), "\r", "\n"); }},
        {"Znaki końca linii: CRLF (DOS/Windows)", kPage, [](TextToolsRoundTrip& t, Scope) { t.LineEnds(1); },
         [](const std::string& s, const PageKind&) {
             return ReplaceAll(ReplaceAll(ReplaceAll(s, "\r\n", "\n"), "\r", "\n"), "\n", "\r\n");
         }},
    });
}

INSTANTIATE_TEST_SUITE_P(Pages, TextToolsRoundTrip, ::testing::ValuesIn(kFaces), FaceName);


// Results the commands once got wrong, each on a small page of its own (UTF-8, Polish
// interface): judged by the saved bytes.
class TextToolsNamedResults : public TextToolsRoundTrip {
public:
    // The page opened from `bytes`, `steps` run, the saved bytes.
    std::string After(const std::string& bytes, const std::function<void()>& steps) {
        CloseAll();
        const fs::path file = env.Root() / "named.html";
        vorlan::test::WriteFileBytes(file, bytes);
        auto& list = documents::FileObjects();
        EXPECT_TRUE(list.OpenDocument(file.string(), true));
        window->Editor()->setFocus();
        QApplication::processEvents();
        steps();
        EXPECT_TRUE(list.SaveDocument(0));
        return vorlan::test::ReadFileBytes(file);
    }
};

TEST_P(TextToolsNamedResults, TypographyLeavesCodeAloneAndQuotesInPairs) {
    const std::string code = "<style>q{quotes:\"a\" \"b\"}</style>\r\n<script>var s = \"x\";</script>\n<?php echo \"y\"; ?>\r";
    const std::string saved = After(code + "<p>Powiedzia\xC5\x82 \"tak\" i \"nie</p>", [this] { Typography(false); });
    EXPECT_EQ(saved.substr(0, code.size()), code) << saved;
    // The pair converted or left, the lone quote left: never one quote of the pair alone.
    const std::string text = saved.substr(std::min(saved.size(), code.size()));
    const size_t quotes = Count(text, "\"");
    EXPECT_TRUE(quotes == 1 || quotes == 3) << text;
    EXPECT_NE(text.find("\"nie"), std::string::npos) << "a lone quote left as it is: " << text;
}

TEST_P(TextToolsNamedResults, FormattingKeepsPreAndCssTokensAndIsDoneOnce) {
    // An unclosed PRE keeps its tabs, blanks and tags on every pass.
    const std::string pre = "<pre>\n\tx  <b>y</b>\n  z";
    const std::string first = After("<div><p>a</p></div>\r\n" + pre, [this] {
        CodeFormat(false);
        CodeFormat(false);
    });
    EXPECT_NE(first.find(pre), std::string::npos) << first;
    // The CSS formatter keeps a data address whole and a comment holding "}" whole.
    const std::string css = After("<style>p{color:red;background:url(data:image/png;base64,iVBORw0KGgo=)} /* a } b */ div{margin:0}</style>",
                                  [this] { QuickFormatPreset(2); });
    EXPECT_NE(css.find("url(data:image/png;base64,iVBORw0KGgo=)"), std::string::npos) << css;
    EXPECT_NE(css.find("/* a } b */"), std::string::npos) << css;
    // Formatting twice gives what formatting once gave.
    const std::string page = Encode(kPages[0], PageText(kPages[0]));
    for (const int preset : {0, 2}) {
        SCOPED_TRACE(preset);
        std::string once;
        const std::string twice = After(page, [&] {
            QuickFormatPreset(preset);
            ASSERT_TRUE(documents::FileObjects().SaveDocument(0));
            once = vorlan::test::ReadFileBytes(env.Root() / "named.html");
            QuickFormatPreset(preset);
        });
        EXPECT_EQ(twice, once);
    }
}

TEST_P(TextToolsNamedResults, TheGeneratorStampChangesOnlyItsTag) {
    foundation::Update_Generator = true;
    foundation::Update_Date = false;
    const std::string head = "<html><head>\r\n";
    const std::string tag = "<meta name=\"generator\" content=\"Inny 1.0\">";
    const std::string tail = "\n<title>&#20013; Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE4\xB8\xAD</title>\r</head><body>x</body></html>";
    // A change elsewhere ("x" made "X"), so that the page is saved changed.
    const std::string saved = After(head + tag + tail, [this] {
        Model().SetSelection(editor::stStreamSel, 13, 3, 14, 3);
        Trigger("PopUpEdytor_Zaznaczony_Duze");
    });
    const std::string changedTail = ReplaceAll(tail, ">x<", ">X<");
    ASSERT_GE(saved.size(), head.size() + tail.size());
    EXPECT_EQ(saved.substr(0, head.size()), head) << saved;
    EXPECT_EQ(saved.substr(saved.size() - changedTail.size()), changedTail) << saved;
    const std::string stamp = saved.substr(head.size(), saved.size() - head.size() - tail.size());
    EXPECT_EQ(Q(stamp).toLower().indexOf("<meta name=\"generator\" content=\""), 0) << stamp;
    EXPECT_EQ(stamp.find_first_of("\r\n"), std::string::npos) << stamp;
}

// Lines sorted alphabetically compare as the screen shows them: a letter outside the code page
// (here "Ł" under the English interface's windows-1252) sorts as that letter, never as the
// digits of its stand-in.
TEST_P(TextToolsNamedResults, SortedLinesCompareTheirLettersAsShown) {
    const vorlan::test::ScopedAnsiPage page(1252);
    ASSERT_TRUE(app::SetActiveLanguage(2));
    const std::vector<std::string> words = {"Zamek", "\xC5\x81\xC3\xB3""d\xC5\xBA", "Kot"};
    std::vector<std::string> sorted = words;
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const std::string& a, const std::string& b) { return collator.compare(Q(a), Q(b)) < 0; });
    const auto page3 = [](const std::vector<std::string>& w) { return "<p>\r\n" + w[0] + "\r\n" + w[1] + "\r\n" + w[2] + "\r\n</p>"; };
    const std::string saved = After(page3(words), [this] {
        Model().SetSelection(editor::stStreamSel, 0, 1, Model().GetLineDisplayLength(3), 3);
        Trigger("PPMNU_Edytor_SortAZ");
    });
    EXPECT_EQ(saved, page3(sorted));
    EXPECT_EQ(sorted.front(), "Kot");
}

INSTANTIATE_TEST_SUITE_P(Polish, TextToolsNamedResults, ::testing::Values(kFaces[0]), FaceName);

} // namespace
