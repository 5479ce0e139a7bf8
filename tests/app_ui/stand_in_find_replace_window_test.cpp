// Znajdź and Zamień wszystko of the find dialog over characters the code page cannot hold,
// under the Polish interface (windows-1250) and the English one (windows-1252): classes, letter
// case and whole words of such characters, judged by the saved bytes, and the match Znajdź
// selects, exactly its characters.
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "plugged_window_fixture.h"
#include "app/interface_language.h"
#include "common/code_page_bytes.h"
#include "documents/ui/find_dialog.h"
#include "editor/model/linear_offsets.h"
#include "platform/ansi_text.h"
#include "task_dialog_script.h"

namespace {

namespace fs = std::filesystem;

// One run of the cases. Both values have to be applied together, the language through
// SetActiveLanguage and the page through ScopedAnsiPage, because the cases depend on which
// characters the page in force cannot hold.
struct Interface {
    int language;  // 1 Polish, 2 English
    int ansiPage;
};
const Interface kInterfaces[] = {{1, 1250}, {2, 1252}};

// Drives the find dialog in the plugged window over a single-page site. Cases share the window, so
// each one starts from OpenPage, which drops the earlier document, and ends its dialog work with
// CloseDialog.
class StandInFindReplaceWindow : public vorlan::test::PluggedWindowTest {
public:
    StandInFindReplaceWindow() { qtClipboard = false; }

protected:
    // Keeps a modal dialog from blocking the run: a task dialog is answered No, with asked passed
    // along to the helper, and any other dialog is rejected.
    int RunModal(QDialog& dialog) override {
        if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) {
            // Built afresh on each call, so a second box in the same case also finds its No
            // waiting.
            std::deque<QMessageBox::StandardButton> no{QMessageBox::No};
            return app_test::AnswerTaskDialog(*box, no, asked);
        }
        return static_cast<int>(QDialog::Rejected);
    }
    // Both tests finish with the English interface active, and a failed ASSERT can leave them
    // early, so Polish is restored here rather than at the end of a test body.
    void TearDown() override {
        app::SetActiveLanguage(1);
        PluggedWindowTest::TearDown();
    }
    // The cases reuse one file name, so open documents are closed before the bytes are rewritten.
    // The check is an EXPECT because ASSERT cannot be used in a function that returns a value.
    fs::path OpenPage(const std::string& paragraph) {
        CloseAll();
        const fs::path file = env.Root() / "page.html";
        vorlan::test::WriteFileBytes(file, Page(paragraph));
        EXPECT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
        return file;
    }
    // Builds both the input and the expected output, so a comparison covers the whole file. The
    // script holds a reference to 中 written by the page's author: replacing 中 in the paragraph
    // must leave it as typed.
    static std::string Page(const std::string& paragraph) {
        return "<meta charset=\"utf-8\">\n<p>" + paragraph + "</p>\n<script>var s = \"&#20013;\";</script>\n";
    }
    documents::TIdzDoEDlg* Dialog() { return window->findChild<documents::TIdzDoEDlg*>(); }
    void CloseDialog() {
        if (auto* d = Dialog()) d->close();
        // Without a running event loop, processEvents does not carry out deferred deletions. They
        // are flushed here so that the next Dialog() call cannot find a dialog that is already
        // closed.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // Needs an active document, so call it after OpenPage.
    editor::TCustomMemoSource& Model() {
        auto& list = documents::FileObjects();
        return *list.GetDocument(list.GetActiveIndex())->MemoSource;
    }

    std::vector<std::string> asked;
};

TEST_F(StandInFindReplaceWindow, ReplaceAllTakesEachCharacterAsOne) {
    struct Case {
        const char* name;
        std::string paragraph, find, with;
        bool regExp, matchCase, wholeWords;
        std::string expect;
        // The limited cases run where their letters fall outside the page: Ż and Ł are missing
        // from windows-1252, ñ from windows-1250.
        int onlyUnder = 0;  // the code page the case runs under (0: both)
    };
    // Matches do not overlap: in "ПaП中П" the pattern П[^П]П uses up the first three characters,
    // leaving "中П" with no П in front, hence "_中П". A class without a plus replaces character by
    // character, so "中文" becomes "ZZ", not "Z".
    const std::vector<Case> cases = {
        {"class", "Привет привет ПРИВЕТ", "[Пп]ривет", "X", true, true, false, "X X ПРИВЕТ"},
        {"class of CJK", "中文 中 字", "[中文]", "Z", true, true, false, "ZZ Z 字"},
        {"negated class", "ПaП中П", "П[^П]П", "_", true, true, false, "_中П"},
        {"range", "Привет мир ok", "[а-я]+", "r", true, true, false, "Пr r ok"},
        {"Polish letters in a class", "mąka ręka", "[ąę]", "e", true, true, false, "meka reka"},
        {"expression without letter case", "Привет ПРИВЕТ", "привет", "x", true, false, false, "x x"},
        {"Cyrillic without letter case", "Привет ПРИВЕТ", "привет", "x", false, false, false, "x x"},
        {"Polish word without letter case", "ŻÓŁW żółw", "żółw", "x", false, false, false, "x x", 1252},
        {"ñ without letter case", "NIÑO niño", "niño", "x", false, false, false, "x x", 1250},
        {"whole words", "мир мирный МИР", "мир", "x", false, false, true, "x мирный x"},
        {"word boundaries", "мир мирный", "\\bмир\\b", "x", true, true, false, "x мирный"},
        {"groups", "mąka ręka", "([ąę])k", "$1-k", true, true, false, "mą-ka rę-ka"},
        {"the author's reference is no character", "中", "[中]", "Z", true, true, false, "Z"},
    };
    for (const Interface face : kInterfaces) {
        ASSERT_TRUE(app::SetActiveLanguage(face.language));
        // Lives until the inner loop ends, so opening, searching and saving all happen under the
        // same page.
        const vorlan::test::ScopedAnsiPage ansi(face.ansiPage);
        for (const Case& c : cases) {
            if (c.onlyUnder != 0 && c.onlyUnder != face.ansiPage) continue;
            SCOPED_TRACE(std::string(c.name) + " under " + std::to_string(face.ansiPage));
            const fs::path file = OpenPage(c.paragraph);
            Trigger("MainMenu_Szukaj_Zamien");
            documents::TIdzDoEDlg* d = Dialog();
            ASSERT_NE(d, nullptr);
            // Every option the case relies on is set explicitly, so nothing left over from the
            // previous case can change the result.
            d->LST_ReplF->setEditText(QString::fromUtf8(c.find.c_str()));
            d->LST_ReplT->setEditText(QString::fromUtf8(c.with.c_str()));
            d->CHK_Repl_RegExp->setChecked(c.regExp);
            d->CHK_Repl_Case->setChecked(c.matchCase);
            d->CHK_Repl_WholeWordsOnly->setChecked(c.wholeWords);
            d->CHK_Repl_Ask->setChecked(false);
            d->CHK_Repl_All->setChecked(true);
            d->RAD_Repl_All->setChecked(true);
            d->BTN_ReplAll->click();
            QApplication::processEvents();
            CloseDialog();
            // The replacement changes the open document, so it has to be saved before the file's
            // bytes can be compared.
            ASSERT_TRUE(documents::FileObjects().SaveDocument(documents::FileObjects().GetActiveIndex()));
            EXPECT_EQ(vorlan::test::ReadFileBytes(file), Page(c.expect));
        }
    }
}

// Znajdź selects the match: from its first character to its last, whatever the characters
// are in the text.
TEST_F(StandInFindReplaceWindow, FindSelectsExactlyTheMatch) {
    struct Case {
        const char* name;
        std::string paragraph, find;
        bool regExp, matchCase;
        std::string before, match;  // the paragraph's text before the match, and the match
        int onlyUnder = 0;
    };
    // In "中文 中" the first 中 is followed by another letter, so \b rejects it and the match is the
    // last character. The word limit comes from the pattern, as the whole-words box stays off.
    const std::vector<Case> cases = {
        {"Cyrillic without letter case", "мир ПРИВЕТ", "привет", false, false, "мир ", "ПРИВЕТ"},
        {"a class", "ok мир", "[а-я]+", true, true, "ok ", "мир"},
        {"Polish word", "a ŻÓŁW", "żółw", false, false, "a ", "ŻÓŁW", 1252},
        {"whole word of a class", "中文 中", "\\b[中]\\b", true, true, "中文 ", "中"},
    };
    for (const Interface face : kInterfaces) {
        ASSERT_TRUE(app::SetActiveLanguage(face.language));
        const vorlan::test::ScopedAnsiPage ansi(face.ansiPage);
        for (const Case& c : cases) {
            if (c.onlyUnder != 0 && c.onlyUnder != face.ansiPage) continue;
            SCOPED_TRACE(std::string(c.name) + " under " + std::to_string(face.ansiPage));
            OpenPage(c.paragraph);
            // Puts the caret ahead of the paragraph, so the forward search meets the expected
            // match first.
            Model().SetCaretPos(0, 0);
            Trigger("MainMenu_Szukaj_Znajdz");
            documents::TIdzDoEDlg* d = Dialog();
            ASSERT_NE(d, nullptr);
            d->LST_Find->setEditText(QString::fromUtf8(c.find.c_str()));
            d->CHK_Find_RegExp->setChecked(c.regExp);
            d->CHK_Find_Case->setChecked(c.matchCase);
            d->CHK_Find_WholeWordsOnly->setChecked(false);
            d->CHK_Find_Forward->setChecked(true);
            d->RAD_Find_All->setChecked(true);
            d->BTN_Find->click();
            QApplication::processEvents();
            CloseDialog();
            // The text as the editor holds it under this code page: "<p>" on the second line.
            const int64_t start = editor::GetLinearOffset(Model(), editor::TPoint{0, 1}) + 3 +
                                  static_cast<int64_t>(platform::Utf8ToAnsi(c.before).size());
            // Offsets count the editor's bytes, not characters. For "ok мир" the text before the
            // match takes 3, so the selection starts 6 past the beginning of the second line.
            EXPECT_EQ(editor::GetSelStart(Model()), start);
            EXPECT_EQ(editor::GetSelLength(Model()), static_cast<int64_t>(platform::Utf8ToAnsi(c.match).size()));
            // The message is evaluated only when the check fails, so front() is not called on an
            // empty vector. Clearing afterwards keeps one case's question from failing the next.
            EXPECT_TRUE(asked.empty()) << asked.front();
            asked.clear();
        }
    }
}

} // namespace
