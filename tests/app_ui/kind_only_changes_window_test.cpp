// Commands that change only which of two equal characters is a reference written as text
// ("&#20013;") and which the character itself: the change is a change like any other. It
// marks the page changed, the save holds it, Undo takes it back to the bytes before it (also
// in the middle of the history, after an edit of the user's own) and Redo puts it back.
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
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
#include "dialogs/ui/list_dialog.h"
#include "documents/file_objects.h"
#include "documents/ui/find_dialog.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "panels/multi_clip.h"
#include "task_dialog_script.h"
#include "tools/ui/extended_search_dialog.h"

namespace {

namespace fs = std::filesystem;

const std::string kTextRef = "&#20013;", kHanChar = "\xE4\xB8\xAD";

class KindOnlyChanges : public vorlan::test::PluggedWindowTest {
protected:
    void SetUp() override {
        panels::MultiClip().Clear();
        PluggedWindowTest::SetUp();
    }
    void TearDown() override {
        PluggedWindowTest::TearDown();
        panels::MultiClip().Clear();
    }
    // A question is answered Yes; other dialogs are rejected.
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
    // Selects `n` characters from offset `at` of the text as the editor holds it (a break
// counts one, a character outside the code page as its reference).
    void Select(int at, int n) {
        editor::SetSelStart(Model(), at);
        editor::SetSelLength(Model(), n);
    }
    void Type(const QString& text) {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(window->Editor(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(window->Editor(), &release);
            QApplication::processEvents();
        }
    }
    enum class How { All, AllAsking, OneByOne };
    // Szukaj > Zamień: Wszystkie (each occurrence answered Yes when asking), or Zamień.
    void ReplaceAll(const std::string& find, const std::string& with, bool regExp, How how) {
        Trigger("MainMenu_Szukaj_Zamien");
        auto* d = window->findChild<documents::TIdzDoEDlg*>();
        ASSERT_NE(d, nullptr);
        d->LST_ReplF->setEditText(QString::fromStdString(find));
        d->LST_ReplT->setEditText(QString::fromStdString(with));
        d->CHK_Repl_RegExp->setChecked(regExp);
        d->CHK_Repl_Ask->setChecked(how == How::AllAsking);
        d->CHK_Repl_All->setChecked(how != How::OneByOne);
        d->RAD_Repl_All->setChecked(true);
        if (how == How::OneByOne) {
            editor::SetSelStart(Model(), 0);
            // Found, then replaced (a third press would replace the pair the swap made).
            for (int i = 0; i < 2; ++i) d->BTN_Replace->click();
        } else {
            d->BTN_ReplAll->click();
        }
        QApplication::processEvents();
        d->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Replace of Szukaj > Wyszukiwanie rozszerzone in the open documents.
    void ExtendedReplace(const std::string& find, const std::string& with, bool regExp) {
        QAction* action = window->Action("MMNU_Szukaj_ExtSzukZam");
        action->setEnabled(true);
        action->trigger();
        tools::ui::TExtSzukDlg* d = tools::ui::ExtSzukDlg();
        ASSERT_NE(d, nullptr);
        d->RAD_Otwarty->setChecked(true);
        d->RAD_Szuk->setChecked(true);
        (regExp ? d->CHK_RegExp : d->CHK_Normal)->setChecked(true);
        d->MemoSearch->setPlainText(QString::fromStdString(find));
        d->MemoReplace->setPlainText(QString::fromStdString(with));
        d->BTN_Zamien->click();
        QApplication::processEvents();
        d->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Edycja > Wieloschowek: its newest entry.
    void InsertNewestClip() {
        auto* clips = window->findChild<QMenu*>("PMNU_MultiClip");
        ASSERT_NE(clips, nullptr);
        Q_EMIT clips->aboutToShow();
        ASSERT_FALSE(clips->actions().isEmpty());
        clips->actions().front()->trigger();
        QApplication::processEvents();
    }

    std::vector<std::string> asked;
    std::function<int(QDialog&)> answer;
};

// "R" stands for the reference written as text, "C" for the character.
std::string SpelledKinds(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == 'R') out += kTextRef;
        else if (c == 'C') out += kHanChar;
        else out += c;
    }
    return out;
}

TEST_F(KindOnlyChanges, UndoAndRedoGiveBackTheBytesOfEachPoint) {
    using Run = std::function<void(KindOnlyChanges&)>;
    const auto lines = [](int first, int count) {
        return [=](KindOnlyChanges& t) { t.Model().SetSelection(editor::stStreamSel, 0, first, 0, first + count); };
    };
    const auto caretLine = [](int line) { return [=](KindOnlyChanges& t) { t.Model().SetCaretPos(0, line); }; };
    const auto select = [](int at, int n) { return [=](KindOnlyChanges& t) { t.Select(at, n); }; };
    const auto copy = [](int at, int n) {
        return [=](KindOnlyChanges& t) {
            t.Select(at, n);
            // What the program copies joins the multi-clipboard while its window is active.
            QApplication::setActiveWindow(t.window.get());
            t.Key(Qt::Key_C, Qt::ControlModifier);
        };
    };
    const auto action = [](const char* id) { return [=](KindOnlyChanges& t) { t.Trigger(id); }; };
    const auto paste = [](KindOnlyChanges& t) { t.Key(Qt::Key_V, Qt::ControlModifier); };
    const auto clip = [](KindOnlyChanges& t) { t.InsertNewestClip(); };
    // Zaznaczony > Lista numerowana, its first item made `item`.
    const auto listWith = [](std::string item) {
        return [=](KindOnlyChanges& t) {
            t.answer = [=](QDialog& d) {
                auto* dialog = dynamic_cast<dialogs::ui::TListaDlg*>(&d);
                if (!dialog) return static_cast<int>(QDialog::Rejected);
                dialog->Lista_Elementy->item(0)->setText(QString::fromStdString(item));
                dialog->Przycisk_OKClick();
                return dialog->result();
            };
            t.window->UpdateEditorActions();
            t.Trigger("PopUpEdytor_Zaznaczony_Numerowana");
            t.answer = nullptr;
        };
    };
    using How = KindOnlyChanges::How;
    const auto replace = [](std::string find, std::string with, bool regExp, How how = How::All) {
        return [=](KindOnlyChanges& t) { t.ReplaceAll(find, with, regExp, how); };
    };
    const auto extended = [](std::string find, std::string with, bool regExp) {
        return [=](KindOnlyChanges& t) { t.ExtendedReplace(find, with, regExp); };
    };
    struct Case {
        const char* name;
        std::string page;              // spelled; "\r\nend" follows it
        std::vector<Run> steps;        // the last one is the command
        std::string saved;             // spelled
    };
    const std::string swapFind = "(&\\#20013;|\xE4\xB8\xAD)(&\\#20013;|\xE4\xB8\xAD)";
    const std::vector<Case> cases = {
        {"Zamień wszystko, regular expression", "<p>CR</p>\r\nx", {replace(swapFind, "$2$1", true)}, "<p>RC</p>\r\nx"},
        {"Zamień wszystko, plain text", "<p>R</p>\nx", {replace(kTextRef, kHanChar, false)}, "<p>C</p>\nx"},
        {"Zamień wszystko asking, regular expression", "<p>CR</p>\r\nx",
         {replace(swapFind, "$2$1", true, How::AllAsking)}, "<p>RC</p>\r\nx"},
        {"Zamień wszystko asking, plain text", "<p>R</p>\nx", {replace(kTextRef, kHanChar, false, How::AllAsking)},
         "<p>C</p>\nx"},
        {"Zamień one by one, regular expression", "<p>CR</p>\r\nx",
         {replace(swapFind, "$2$1", true, How::OneByOne)}, "<p>RC</p>\r\nx"},
        {"Zamień one by one, plain text", "<p>R</p>\nx", {replace(kTextRef, kHanChar, false, How::OneByOne)},
         "<p>C</p>\nx"},
        {"Wyszukiwanie rozszerzone, regular expression", "<p>CR</p>\r\nx", {extended(swapFind, "$2$1", true)},
         "<p>RC</p>\r\nx"},
        {"Wyszukiwanie rozszerzone, plain text", "<p>R</p>\nx", {extended(kTextRef, kHanChar, false)}, "<p>C</p>\nx"},
        {"Sortuj A-Z", "xC\r\nxR\r\n", {lines(0, 2), action("PPMNU_Edytor_SortAZ")}, "xR\r\nxC\r\n"},
        {"Sortuj Z-A", "xR\nxC\n", {lines(0, 2), action("PPMNU_Edytor_SortZA")}, "xC\nxR\n"},
        {"Przesuń wiersz w dół", "xR\r\nxC\r\n", {caretLine(0), action("ACT_MoveLineDown")}, "xC\r\nxR\r\n"},
        {"Przesuń wiersz w górę", "xR\nxC\n", {caretLine(1), action("ACT_MoveLineUp")}, "xC\nxR\n"},
        {"Wklej the reference over the character", "R C", {copy(0, 8), select(9, 8), paste}, "R R"},
        {"Wklej the character over the reference", "R C", {copy(9, 8), select(0, 8), paste}, "C C"},
        {"Wstaw z zachowaniem wcięcia, the reference over the character", "R C",
         {copy(0, 8), select(9, 8), action("MMNU_Wstaw_Clip_Indent")}, "R R"},
        {"Wstaw z zachowaniem wcięcia, the character over the reference", "R C",
         {copy(9, 8), select(0, 8), action("MMNU_Wstaw_Clip_Indent")}, "C C"},
        {"Wieloschowek, the reference over the character", "R C", {copy(0, 8), select(9, 8), clip}, "R R"},
        {"Wieloschowek, the character over the reference", "R C", {copy(9, 8), select(0, 8), clip}, "C C"},
        {"Lista numerowana, an item written out", "C\r\nx\r\n", {lines(0, 2), listWith(kTextRef)},
         "<ol>\r\n    <li>R</li>\r\n    <li>x</li>\r\n</ol>"},
        {"Lista numerowana, an item made the character", "R\r\nx\r\n", {lines(0, 2), listWith(kHanChar)},
         "<ol>\r\n    <li>C</li>\r\n    <li>x</li>\r\n</ol>"},
        {"Duplikuj zaznaczenie", "RC", {select(0, 8), action("ACT_DuplicateBlock")}, "RRC"},
        {"Duplikuj wiersz", "xR\r\nxC\r\n", {caretLine(0), action("ACT_DuplicateLine")}, "xR\r\nxR\r\nxC\r\n"},
    };
    auto& list = documents::FileObjects();
    const fs::path file = env.Root() / "page.html";
    const auto save = [&] {
        EXPECT_TRUE(list.SaveDocument(0));
        return vorlan::test::ReadFileBytes(file);
    };
    for (const Case& c : cases) {
        // Straight from the opened page, and after an edit of the user's own: Undo then stops
        // at a point of the history that is not the opened page.
        for (const bool edited : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (edited ? ", after an edit" : ""));
            const std::string page = SpelledKinds(c.page) + "\r\nend";
            CloseAll();
            panels::MultiClip().Clear();
            QGuiApplication::clipboard()->clear();
            vorlan::test::WriteFileBytes(file, page);
            ASSERT_TRUE(list.OpenDocument(file.string(), true));
            editor::TCustomMemoSource& model = Model();
            window->Editor()->setFocus();
            QApplication::processEvents();
            std::vector<std::string> points{save()};
            ASSERT_EQ(points[0], page);
            if (edited) {
                model.SetCaretPos(3, model.GetLineCount() - 1);
                Type(QStringLiteral("!"));
                points.push_back(save());
                ASSERT_EQ(points.back(), page + "!");
            }
            for (const Run& step : c.steps) step(*this);
            EXPECT_TRUE(model.Modified()) << "the command left the page unchanged";
            points.push_back(save());
            EXPECT_EQ(points.back(), SpelledKinds(c.saved) + "\r\nend" + (edited ? "!" : ""));
            // Back a point at a time, then forward again, twice over (a step may only move
            // the caret: each Undo or Redo saves the point it left or the next one).
            const auto walk = [&](const char* id, size_t from, size_t to) {
                std::string bytes = points[from];
                for (int n = 0; n < 8 && bytes == points[from]; ++n) {
                    Trigger(id);
                    bytes = save();
                }
                EXPECT_EQ(bytes, points[to]) << id << " from point " << from << " to " << to;
                return bytes == points[to];
            };
            bool lost = false;  // after a wrong point, the rest says nothing more
            for (int round = 0; round < 2 && !lost; ++round) {
                for (size_t k = points.size() - 1; k > 0 && !lost; --k) lost = !walk("MMNU_Undo", k, k - 1);
                for (size_t k = 1; k < points.size() && !lost; ++k) lost = !walk("MMNU_REDO", k - 1, k);
            }
        }
    }
}

} // namespace
