// Commands that give back the whole page, or a regular-expression replacement, given as a
// user gives them on pages in UTF-8 and 8-bit code pages that hold a reference written as
// text ("&#20013;") beside the character itself, with breaks of every kind: the save holds
// exactly the command's change (each reference where its kind went, each line with its own
// break), Undo to the start followed by a save gives the page's bytes back and Redo to the
// end the command's.
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "plugged_window_fixture.h"

#include "common/code_page_bytes.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/ui/find_dialog.h"
#include "editor/model/memo_source.h"
#include "task_dialog_script.h"
#include "tools/ui/extended_search_dialog.h"
#include "tools/ui/typography_dialog.h"

namespace {

namespace fs = std::filesystem;

class WholeTextWindow : public vorlan::test::PluggedWindowTest {
public:
    WholeTextWindow() { qtClipboard = false; }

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
    void QuickFormatItem(const char* caption) {
        auto* menu = window->findChild<QMenu*>("QuickFormat_SubMenu");
        ASSERT_NE(menu, nullptr);
        Q_EMIT menu->aboutToShow();
        for (QAction* item : menu->actions())
            if (!item->isSeparator() && !item->menu() && item->text() == QString::fromUtf8(caption)) {
                item->trigger();
                QApplication::processEvents();
                return;
            }
        FAIL() << "no such item in the quick-format menu: " << caption;
    }
    void QuickFormatCss() {
        auto* menu = window->findChild<QMenu*>("QuickFormat_SubMenu");
        ASSERT_NE(menu, nullptr);
        Q_EMIT menu->aboutToShow();
        for (QAction* item : menu->actions())
            if (item->data().isValid() && item->data().toInt() == 2) {
                item->trigger();
                QApplication::processEvents();
                return;
            }
        FAIL() << "no CSS preset in the quick-format menu";
    }
    // Korekta typograficzna on the current document.
    void Typography() {
        answer = [](QDialog& dialog) {
            auto* form = dynamic_cast<tools::ui::TFRM_TypoCorr*>(&dialog);
            if (!form) return static_cast<int>(QDialog::Rejected);
            form->RAD_Otwarty->setChecked(true);
            form->findChild<QPushButton*>("Przycisk_OK")->click();
            return static_cast<int>(QDialog::Accepted);
        };
        Trigger("MMNU_Pis_TypoCorr");
        answer = nullptr;
    }

    std::function<int(QDialog&)> answer;
    std::vector<std::string> asked;
};

struct Encoding {
    const char* iconv;
    bool unicode;             // saves 中 as the character
    const char* declaration;  // what tells the editor the page's encoding (none: it finds it)
};
const Encoding kEncodings[] = {{"UTF-8", true, ""},
                               {"WINDOWS-1250", false, ""},
                               {"ISO-8859-2", false, "<meta charset=\"iso-8859-2\">\r\n"}};

// A page and what the command saves, both as UTF-8 text: "R" stands for the reference written
// as text, "C" for the character 中 (saved as a reference where the page cannot hold it), "@"
// for the declaration of the page's encoding and "%" for it with its names in capitals.
struct Case {
    const char* name;
    std::function<void(WholeTextWindow&)> run;
    std::string page, saved;
    bool keepsDeclaration = true;  // else left out where the page needs one
};

std::string Spelled(std::string text, const Encoding& e) {
    std::string out;
    for (const char c : text)
        if (c == 'R') out += "&#20013;";
        else if (c == 'C') out += e.unicode ? "\xE4\xB8\xAD" : "&#20013;";
        else if (c == '@') out += e.declaration;
        else if (c == '%') out += *e.declaration ? "<META CHARSET" + std::string(e.declaration).substr(13) : "";
        else out += c;
    return out;
}

TEST_F(WholeTextWindow, CommandsKeepWhatTheyLeaveAlone) {
    const auto tagsUp = [](WholeTextWindow& t) { t.Trigger("MMNU_Edit_Tag_Case_Up"); };
    const auto noTags = [](WholeTextWindow& t) { t.Trigger("MainMenu_Szukaj_Usun_Znaczniki"); };
    const auto noPolish = [](WholeTextWindow& t) { t.Trigger("MMNU_Pis_DelPol"); };
    const Case cases[] = {
        {"Znaczniki na WIELKIE LITERY, breaks of two kinds", tagsUp, "@<p>x</p>\r\n<p>y</p>\n", "%<P>x</P>\r\n<P>y</P>\n"},
        {"Znaczniki na WIELKIE LITERY, a changed line between others", tagsUp, "@a\n<p>x</p>\r\nb\nc\n",
         "%a\n<P>x</P>\r\nb\nc\n"},
        {"Znaczniki na WIELKIE LITERY, a CR and no final break", tagsUp, "@<i>R</i>\r<b>C</b>\nz", "%<I>R</I>\r<B>C</B>\nz"},
        {"Usuń znaczniki HTML, lines that go", noTags, "<p>\r\nRC</p>\n<b>x</b>\r\ny", "\r\nRC\nx\r\ny", false},
        {"Usuń znaczniki HTML, a reference of each kind", noTags, "<b>C</b>R\r\n<i>R</i>C\nz", "CR\r\nRC\nz", false},
        {"Usuń znaczniki HTML, the reference as text inside a tag", noTags, "<a title=\"R\">C</a>\r\nx\n",
         "C\r\nx\n", false},
        {"Usuń polskie znaki", noPolish, "@żółw R\r\nC źle\ngęś\r", "@zolw R\r\nC zle\nges\r"},
        {"Korekta typograficzna, bieżący dokument", [](WholeTextWindow& t) { t.Typography(); },
         "@a - b RC\r\nx\ny -- z", "@a&nbsp;- b RC\r\nx&nbsp;y -- z"},
        // "&\#20013;" is the reference as text, "中" the character: each group takes either.
        {"Wyszukiwanie rozszerzone, groups swapped over the reference",
         [](WholeTextWindow& t) { t.ExtendedReplace("(&\\#20013;|中)(&\\#20013;|中)", "$2$1"); }, "@<p>CR</p>\r\nx\ny",
         "@<p>RC</p>\r\nx\ny"},
        {"Wyszukiwanie rozszerzone, groups out of their tags",
         [](WholeTextWindow& t) { t.ExtendedReplace("<b>([^<]*)</b>", "$1"); }, "@<b>C</b>R\r\n<b>R</b>C\nz",
         "@CR\r\nRC\nz"},
        {"Zamień wszystko, groups swapped over the reference",
         [](WholeTextWindow& t) { t.ReplaceAllByExpression("(&\\#20013;|中)(&\\#20013;|中)", "$2$1"); }, "@<p>CR</p>\r\nx\ny",
         "@<p>RC</p>\r\nx\ny"},
    };
    for (const Encoding& e : kEncodings)
        for (const Case& c : cases) {
            if (*e.declaration && !c.keepsDeclaration) continue;
            SCOPED_TRACE(std::string(c.name) + ", " + e.iconv);
            const std::optional<std::string> bytes = vorlan::test::IconvConvert(e.iconv, "UTF-8", Spelled(c.page, e));
            ASSERT_TRUE(bytes.has_value());
            CloseAll();
            const fs::path file = env.Root() / "page.html";
            vorlan::test::WriteFileBytes(file, *bytes);
            auto& list = documents::FileObjects();
            ASSERT_TRUE(list.OpenDocument(file.string(), true));
            editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
            window->Editor()->setFocus();
            QApplication::processEvents();
            c.run(*this);
            ASSERT_TRUE(list.SaveDocument(0));
            const std::string saved = vorlan::test::ReadFileBytes(file);
            if (!c.saved.empty()) {
                const std::optional<std::string> wanted = vorlan::test::IconvConvert(e.iconv, "UTF-8", Spelled(c.saved, e));
                ASSERT_TRUE(wanted.has_value());
                EXPECT_EQ(saved, *wanted);
            }
            for (int i = 0; i < 100 && model.CanUndo(); ++i) Trigger("MMNU_Undo");
            ASSERT_TRUE(list.SaveDocument(0));
            EXPECT_EQ(vorlan::test::ReadFileBytes(file), *bytes) << "after Undo";
            for (int i = 0; i < 100 && model.CanRedo(); ++i) Trigger("MMNU_REDO");
            ASSERT_TRUE(list.SaveDocument(0));
            EXPECT_EQ(vorlan::test::ReadFileBytes(file), saved) << "after Redo";
        }
}

} // namespace

namespace {

// Lines with the break that ends each ("" for the last one without).
std::vector<std::pair<std::string, std::string>> LinesOf(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        const size_t size = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        lines.emplace_back(text.substr(start, i - start), text.substr(i, size));
        i += size - 1;
        start = i + 1;
    }
    lines.emplace_back(text.substr(start), "");
    return lines;
}

// A formatter that splits a line into several: the new lines end as the line they came
// from ended, the lines it left alone keep their breaks, the references keep their kinds.
TEST_F(WholeTextWindow, LinesAFormatterSplitsEndAsTheirLine) {
    const struct {
        const char* name;
        std::function<void(WholeTextWindow&)> run;
        std::string page;
        const char* split;  // the start of the line the formatter splits
    } cases[] = {
        {"Formatuj JavaScript", [](WholeTextWindow& t) { t.QuickFormatItem("Formatuj JavaScript"); },
         "<p>R C</p>\r\n<script>var a = \"R\"; if (a) { b = \"C\"; }</script>\n<p>x</p>\r\n<p>y</p>", "<script>"},
        {"Formatuj PHP", [](WholeTextWindow& t) { t.QuickFormatItem("Formatuj PHP"); },
         "<p>R C</p>\r\n<?php echo \"R\"; if ($a) { $b = \"C\"; } ?>\r<p>x</p>\r\n<p>y</p>", "<?php"},
        {"Szybkie formatowanie: CSS", [](WholeTextWindow& t) { t.QuickFormatCss(); },
         "<p>R C</p>\r\n<style>p:before{content:\"R\";color:red} a:after{content:\"C\"}</style>\n<p>x</p>\r\n<p>y</p>",
         "<style>"},
    };
    for (const Encoding& e : kEncodings) {
        if (*e.declaration) continue;  // the formatters read the tags of the page
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + e.iconv);
            const std::string original = Spelled(c.page, e);
            const std::optional<std::string> bytes = vorlan::test::IconvConvert(e.iconv, "UTF-8", original);
            ASSERT_TRUE(bytes.has_value());
            CloseAll();
            const fs::path file = env.Root() / "page.html";
            vorlan::test::WriteFileBytes(file, *bytes);
            auto& list = documents::FileObjects();
            ASSERT_TRUE(list.OpenDocument(file.string(), true));
            editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
            window->Editor()->setFocus();
            QApplication::processEvents();
            c.run(*this);
            ASSERT_TRUE(list.SaveDocument(0));
            const std::optional<std::string> saved = vorlan::test::IconvConvert("UTF-8", e.iconv, vorlan::test::ReadFileBytes(file));
            ASSERT_TRUE(saved.has_value());
            const auto before = LinesOf(original), after = LinesOf(*saved);
            ASSERT_GT(after.size(), before.size()) << "the formatter split no line:\n" << *saved;
            // The first line and the last two stay as they were; the lines between came from
            // the split line and end as it ended.
            EXPECT_EQ(after.front(), before.front()) << *saved;
            EXPECT_EQ(after[after.size() - 2], before[before.size() - 2]) << *saved;
            EXPECT_EQ(after.back(), before.back()) << *saved;
            EXPECT_EQ(after[1].first.rfind(c.split, 0), 0u) << *saved;
            for (size_t i = 1; i + 2 < after.size(); ++i) EXPECT_EQ(after[i].second, before[1].second) << i << " in\n" << *saved;
            // The references and the characters in their order, each of its kind.
            std::string kinds;
            for (size_t at = 0; at < saved->size(); ++at)
                if (saved->compare(at, 8, "&#20013;") == 0) kinds += 'R';
                else if (saved->compare(at, 3, "\xE4\xB8\xAD") == 0) kinds += 'C';
            EXPECT_EQ(kinds, e.unicode ? "RCRC" : "RRRR") << *saved;
            for (int i = 0; i < 100 && model.CanUndo(); ++i) Trigger("MMNU_Undo");
            ASSERT_TRUE(list.SaveDocument(0));
            EXPECT_EQ(vorlan::test::ReadFileBytes(file), *bytes);
        }
    }
}

} // namespace
