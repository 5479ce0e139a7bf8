// Edits given as a user gives them (keys and menu commands) on pages holding references
// written out as text, characters outside the code page and breaks of every kind, judged by
// the saved bytes: every point of the history, reached by Undo and Redo, saves what it saved
// going forward, and the case commands take a stand-in as the letter it is.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "plugged_window_fixture.h"

#include "app/edit_commands.h"
#include "app/interface_language.h"
#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/program_start.h"
#include "app/ui/tool_windows.h"
#include "app/user_data_setup.h"
#include "common/code_page_bytes.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/search_engine.h"
#include "editor/model/linear_offsets.h"
#include "editor/keys/key_bindings.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "editor/ui/qt_clipboard.h"
#include "foundation/global_options.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"
#include "platform/clipboard.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"

namespace {

namespace fs = std::filesystem;

// UTF-8: references written out as text beside the characters themselves (U+4E2D, n with
// tilde, Cyrillic zhe), and breaks of all three kinds.
const std::string kMixedPage =
    "<p>Ni\xC3\xB1o &#20013; \xE4\xB8\xAD &#241;</p>\r\n"
    "<b>\xD0\xB6 &#1078;x</b>\n"
    "<script>var s = \"&#20013;&#x4E2D;\";</script>\r"
    "<i>a&#241;b \xC3\xB1</i>\r\n"
    "\n"
    "end &#20013;";

class KeptTextEditing : public vorlan::test::PluggedWindowTest {
public:
    // Characters as the keyboard gives them, letters outside ASCII too; `each` after each.
    void Type(const QString& text, const std::function<void()>& each = {}) {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(window->Editor(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(window->Editor(), &release);
            QApplication::processEvents();
            if (each) each();
        }
    }
    std::string Save() {
        EXPECT_TRUE(documents::FileObjects().SaveDocument(0));
        return vorlan::test::ReadFileBytes(file);
    }

    void History(uint32_t seed);

    fs::path file;
};

// The same numbers on every machine (the distributions of <random> are not).
struct HistoryDice {
    explicit HistoryDice(uint32_t seed) : engine(seed) {}
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(engine() % static_cast<uint32_t>(n)); }
    std::mt19937 engine;
};

// One history of random edits from `seed`, saved after every step; then every point that
// Undo and Redo reach must save what it saved going forward.
void KeptTextEditing::History(uint32_t seed) {
    const char* const words[] = {"ab", "\xC5\xBC\xC3\xB3\xC5\x82w", "&#1078;", "Q&#20013;q", "\xC3\xB1" "e"};
    const char* const caseCommands[] = {"PopUpEdytor_Zaznaczony_Duze", "PopUpEdytor_Zaznaczony_Male",
                                        "PopUpEdytor_Zaznaczony_MaleDuze"};
    constexpr int kSteps = 24;
    CloseAll();
    file = env.Root() / ("page" + std::to_string(seed) + ".html");
    vorlan::test::WriteFileBytes(file, kMixedPage);
    auto& list = documents::FileObjects();
    ASSERT_TRUE(list.OpenDocument(file.string(), true));
    documents::TFileObject& doc = *list.GetDocument(0);
    editor::TCustomMemoSource& model = *doc.MemoSource;
    window->Editor()->setFocus();
    QApplication::processEvents();
    HistoryDice dice(seed);
    std::ostringstream done;  // the steps taken, for the report of a failure
    auto length = [&] { return static_cast<int>(app::PlainText(doc).size()); };
    auto caret = [&] {
        const int at = dice.Below(length() + 1);
        editor::SetSelStart(model, at);
        done << " @" << at;
    };
    auto select = [&] {
        const int at = dice.Below(length() + 1);
        const int n = 1 + dice.Below(24);
        editor::SetSelStart(model, at);
        editor::SetSelLength(model, std::min(n, length() - at));
        done << " [" << at << "+" << n << "]";
    };
    // The bytes saved at every point going forward: after each key, since typing may
    // be undone a word or a character at a time.
    std::vector<std::string> forward{Save()};
    ASSERT_EQ(forward[0], kMixedPage);
    std::vector<size_t> stepOf{0};  // the step after which each point was saved
    int step = 0;
    const auto point = [&] {
        forward.push_back(Save());
        stepOf.push_back(static_cast<size_t>(step) + 1);
    };
    for (step = 0; step < kSteps; ++step) {
        switch (dice.Below(9)) {
        case 0: {
            caret();
            const char* word = words[dice.Below(5)];
            done << " type " << word;
            Type(QString::fromUtf8(word), point);
            continue;
        }
        case 1:
            select();
            done << " cut";
            Key(Qt::Key_X, Qt::ControlModifier);
            break;
        case 2:
            caret();
            done << " paste";
            Key(Qt::Key_V, Qt::ControlModifier);
            break;
        case 3: {
            caret();
            const int n = 1 + dice.Below(3);
            done << " del" << n;
            for (int i = 0; i < n; ++i) {
                Key(Qt::Key_Delete);
                point();
            }
            continue;
        }
        case 4: {
            caret();
            const int n = 1 + dice.Below(3);
            done << " bs" << n;
            for (int i = 0; i < n; ++i) {
                Key(Qt::Key_Backspace);
                point();
            }
            continue;
        }
        case 5:
            select();
            done << " over";
            Type("Rw", point);
            continue;
        case 6: {
            done << " replace";
            documents::TSearchEngine engine(model);
            documents::TFindOptions o;
            o.Text = "b";
            o.Replacement = "\xE6" "&#1078;";  // a letter of the page and a stand-in
            o.Direction = documents::TSearchDirection::Everywhere;
            int count = 0;
            engine.ReplaceAll(o, false, count);
            QApplication::processEvents();
            break;
        }
        case 7:
            caret();
            done << " line";
            Trigger("ACT_DeleteLine");
            break;
        default: {
            select();
            const char* command = caseCommands[dice.Below(3)];
            done << " " << command;
            Trigger(command);
            break;
        }
        }
        point();
    }
    SCOPED_TRACE("seed " + std::to_string(seed) + ":" + done.str());
    // Going back, each point is one of the forward points at or before the last one
    // matched (a step may have changed nothing); going forward again, the same.
    size_t at = forward.size() - 1;
    bool lost = false;
    for (int undo = 1; model.CanUndo() && !lost; ++undo) {
        Trigger("MMNU_Undo");
        const std::string bytes = Save();
        size_t j = at + 1;
        while (j > 0 && forward[j - 1] != bytes) --j;
        if (j == 0) {
            ADD_FAILURE() << "undo " << undo << " (after forward point " << at << ", step " << stepOf[at] << ") saved\n"
                          << bytes << "\nexpected\n" << forward[at > 0 ? at - 1 : 0];
            lost = true;
        } else {
            at = j - 1;
        }
    }
    if (lost) return;
    EXPECT_EQ(forward[at], forward[0]);
    for (int redo = 1; model.CanRedo() && !lost; ++redo) {
        Trigger("MMNU_REDO");
        const std::string bytes = Save();
        size_t j = at;
        while (j < forward.size() && forward[j] != bytes) ++j;
        if (j == forward.size()) {
            ADD_FAILURE() << "redo " << redo << " (after forward point " << at << ", step " << stepOf[at] << ") saved\n"
                          << bytes << "\nexpected\n" << forward[std::min(at + 1, forward.size() - 1)];
            lost = true;
        } else {
            at = j;
        }
    }
    if (!lost) EXPECT_EQ(forward[at], forward.back());
}

TEST_F(KeptTextEditing, EveryUndoAndRedoPointSavesWhatItSavedGoingForward) {
    const vorlan::test::ScopedAnsiPage page(1250);
    for (uint32_t seed = 1; seed <= 17; ++seed) History(seed);
}

// More histories, in blocks that run side by side.
class KeptTextEditingSeeds : public KeptTextEditing, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(KeptTextEditingSeeds, EveryUndoAndRedoPointSavesWhatItSavedGoingForward) {
    const vorlan::test::ScopedAnsiPage page(1250);
    for (uint32_t seed = GetParam(); seed < GetParam() + 16; ++seed) History(seed);
}

INSTANTIATE_TEST_SUITE_P(MoreSeeds, KeptTextEditingSeeds, ::testing::Values(18u, 34u, 50u));

// A reference held as text taken away right in front of the same character held as itself
// (a stand-in, written the same inside the editor): the stand-in saves as the character,
// before and after Undo and Redo of the change; only the undo that brings the text back
// brings its record back.
TEST_F(KeptTextEditing, ATextReferenceTakenAwayLeavesNoRecordOnTheStandInAfterIt) {
    const vorlan::test::ScopedAnsiPage page(1250);
    const std::string han = "\xE4\xB8\xAD", ref = "&#20013;";
    struct Case {
        const char* name;
        std::string page;
        std::function<void(KeptTextEditing&)> change;
        std::string saved;
    };
    // Selects `n` characters from offset `at` of the text the editor holds.
    const auto select = [](KeptTextEditing&, int at, int n) {
        editor::TCustomMemoSource& model = *documents::FileObjects().GetDocument(0)->MemoSource;
        editor::SetSelStart(model, at);
        editor::SetSelLength(model, n);
    };
    const auto keys = [](KeptTextEditing& t, Qt::Key key, int n, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        for (int i = 0; i < n; ++i) t.Key(key, mods);
    };
    const std::vector<Case> cases = {
        {"Delete key by key in the middle of a line", "a" + ref + han + "b\r\n",
         [&](KeptTextEditing& t) { select(t, 1, 0); keys(t, Qt::Key_Delete, 8); }, "a" + han + "b\r\n"},
        {"Backspace key by key at the start of a line", "x\r\n" + ref + han + "b",
         [&](KeptTextEditing& t) { select(t, 10, 0); keys(t, Qt::Key_Backspace, 8); }, "x\r\n" + han + "b"},
        {"selection deleted at the start of the text", ref + han,
         [&](KeptTextEditing& t) { select(t, 0, 8); t.Key(Qt::Key_Delete); }, han},
        {"selection cut", "<p>" + ref + han + "</p>",
         [&](KeptTextEditing& t) { select(t, 3, 8); t.Key(Qt::Key_X, Qt::ControlModifier); }, "<p>" + han + "</p>"},
        {"cut across a line break", "a" + ref + "\n" + han + "b",
         [&](KeptTextEditing& t) { select(t, 1, 9); t.Key(Qt::Key_X, Qt::ControlModifier); }, "a" + han + "b"},
        {"Delete key by key at the end of a line, then the break", "a" + ref + "\r\n" + han,
         [&](KeptTextEditing& t) { select(t, 1, 0); keys(t, Qt::Key_Delete, 9); }, "a" + han},
        {"the whole line deleted, the next one starting with the character", ref + "\r\n" + han + "x\r\n",
         [&](KeptTextEditing& t) { select(t, 0, 0); t.Trigger("ACT_DeleteLine"); }, han + "x\r\n"},
        // Undo takes these away again (the rounds below).
        {"a reference typed out in front of the character", "a" + han,
         [&](KeptTextEditing& t) { select(t, 1, 0); t.Type(QString::fromLatin1("&#20013;")); }, "a" + ref + han},
        {"a copy of the reference pasted in front of the character", ref + " " + han,
         [&](KeptTextEditing& t) {
             select(t, 0, 8);
             t.Key(Qt::Key_C, Qt::ControlModifier);
             select(t, 9, 0);
             t.Key(Qt::Key_V, Qt::ControlModifier);
         },
         ref + " " + ref + han},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseAll();
        file = env.Root() / "ghost.html";
        vorlan::test::WriteFileBytes(file, c.page);
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.OpenDocument(file.string(), true));
        editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
        window->Editor()->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(Save(), c.page);
        c.change(*this);
        EXPECT_EQ(Save(), c.saved);
        // Back to the page, forward to the change and back again, a step at a time.
        for (int round = 0; round < 2; ++round) {
            for (int k = 0; k < 40 && model.CanUndo(); ++k) Trigger("MMNU_Undo");
            EXPECT_EQ(Save(), c.page) << "undone, round " << round;
            for (int k = 0; k < 40 && model.CanRedo(); ++k) Trigger("MMNU_REDO");
            EXPECT_EQ(Save(), c.saved) << "redone, round " << round;
        }
    }
}

// An edit that makes the characters on either side of it meet into a reference (a '&' left
// in front of digits, digits put in after a '&'): the reference is written out of text, so it
// saves as written, as one a typed character completes does; Undo and Redo go back and forth.
TEST_F(KeptTextEditing, AReferenceAnEditMakesOutOfTheTextAroundItIsText) {
    const vorlan::test::ScopedAnsiPage page(1250);
    const std::string n = "\xC3\xB1";  // n with tilde, outside the code page: held as "&#241;"
    struct Case {
        const char* name;
        std::string page;
        std::function<void(KeptTextEditing&, editor::TCustomMemoSource&)> change;
        std::string saved;
    };
    // `n` characters selected from offset `at` of the text the editor holds (a break one).
    const auto select = [](editor::TCustomMemoSource& m, int at, int count) {
        editor::SetSelStart(m, at);
        editor::SetSelLength(m, count);
    };
    const auto copyTo = [&](KeptTextEditing& t, editor::TCustomMemoSource& m, int from, int count, int to) {
        select(m, from, count);
        t.Key(Qt::Key_C, Qt::ControlModifier);
        select(m, to, 0);
        t.Key(Qt::Key_V, Qt::ControlModifier);
    };
    const std::vector<Case> cases = {
        {"Backspace takes the '&' of a reference held as text after another '&'", "a&&#241;b",
         [&](KeptTextEditing& t, editor::TCustomMemoSource& m) { select(m, 3, 0); t.Key(Qt::Key_Backspace); }, "a&#241;b"},
        {"Delete takes a letter between '&' and the digits", "a&x#241;b",
         [&](KeptTextEditing& t, editor::TCustomMemoSource& m) { select(m, 2, 0); t.Key(Qt::Key_Delete); }, "a&#241;b"},
        {"Delete takes a stand-in between the halves", "a&#2" + n + "41;b",
         [&](KeptTextEditing& t, editor::TCustomMemoSource& m) { select(m, 4, 0); t.Key(Qt::Key_Delete); }, "a&#241;b"},
        {"Backspace joins the halves on two lines", "a&#24\r\n1;b",
         [&](KeptTextEditing& t, editor::TCustomMemoSource& m) { m.SetCaretPos(0, 1); t.Key(Qt::Key_Backspace); }, "a&#241;b"},
        {"a selection cut between the halves", "a&xy#241;b",
         [&](KeptTextEditing& t, editor::TCustomMemoSource& m) { select(m, 2, 2); t.Key(Qt::Key_X, Qt::ControlModifier); },
         "a&#241;b"},
        {"a paste ends what stands before it", "a&#2b 41;",
         [&](KeptTextEditing& t, editor::TCustomMemoSource& m) { copyTo(t, m, 6, 3, 4); }, "a&#241;b 41;"},
        {"a paste's '&' starts what stands after it", "a#241;b &",
         [&](KeptTextEditing& t, editor::TCustomMemoSource& m) { copyTo(t, m, 8, 1, 1); }, "a&#241;b &"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseAll();
        file = env.Root() / "formed.html";
        vorlan::test::WriteFileBytes(file, c.page);
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.OpenDocument(file.string(), true));
        editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
        window->Editor()->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(Save(), c.page);
        c.change(*this, model);
        EXPECT_EQ(Save(), c.saved);
        for (int round = 0; round < 2; ++round) {
            for (int k = 0; k < 20 && model.CanUndo(); ++k) Trigger("MMNU_Undo");
            EXPECT_EQ(Save(), c.page) << "undone, round " << round;
            for (int k = 0; k < 20 && model.CanRedo(); ++k) Trigger("MMNU_REDO");
            EXPECT_EQ(Save(), c.saved) << "redone, round " << round;
        }
    }
}

// Two lines that differ only in whether their reference is text change places: the records
// go with their lines, and Undo takes the change back whole.
TEST_F(KeptTextEditing, LinesThatDifferOnlyInTheirRecordsSwapAndSwapBack) {
    const vorlan::test::ScopedAnsiPage page(1250);
    const std::string han = "\xE4\xB8\xAD", ref = "&#20013;";
    struct Case {
        const char* name;
        std::string page;
        int caretLine;
        int selectLines;  // lines selected from the caret line's start; 0 for none
        const char* action;
        std::string saved;
    };
    const std::vector<Case> cases = {
        {"text line moved down", "x" + ref + "\r\nx" + han + "\r\nz", 0, 0, "ACT_MoveLineDown",
         "x" + han + "\r\nx" + ref + "\r\nz"},
        {"character line moved up", "x" + ref + "\r\nx" + han + "\r\nz", 1, 0, "ACT_MoveLineUp",
         "x" + han + "\r\nx" + ref + "\r\nz"},
        {"character line moved down", "z\nx" + han + "\nx" + ref, 1, 0, "ACT_MoveLineDown",
         "z\nx" + ref + "\nx" + han},
        {"text line moved up, the last one", "x" + han + "\r\nx" + ref, 1, 0, "ACT_MoveLineUp",
         "x" + ref + "\r\nx" + han},
        {"two lines sorted", "b" + ref + "\r\na" + han + "\r\n", 0, 2, "PPMNU_Edytor_SortAZ",
         "a" + han + "\r\nb" + ref + "\r\n"},
        {"three lines sorted descending", "a" + ref + "\nc" + han + "\nb" + ref + "\n", 0, 3, "PPMNU_Edytor_SortZA",
         "c" + han + "\nb" + ref + "\na" + ref + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseAll();
        file = env.Root() / "swap.html";
        vorlan::test::WriteFileBytes(file, c.page);
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.OpenDocument(file.string(), true));
        editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
        window->Editor()->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(Save(), c.page);
        model.SetCaretPos(0, c.caretLine);
        if (c.selectLines > 0) model.SetSelection(editor::stStreamSel, 0, c.caretLine, 0, c.caretLine + c.selectLines);
        Trigger(c.action);
        EXPECT_EQ(Save(), c.saved);
        for (int round = 0; round < 2; ++round) {
            for (int k = 0; k < 20 && model.CanUndo(); ++k) Trigger("MMNU_Undo");
            EXPECT_EQ(Save(), c.page) << "undone, round " << round;
            for (int k = 0; k < 20 && model.CanRedo(); ++k) Trigger("MMNU_REDO");
            EXPECT_EQ(Save(), c.saved) << "redone, round " << round;
        }
    }
}

TEST_F(KeptTextEditing, CaseCommandsTakeAStandInAsTheLetterItIs) {
    // UTF-8 pieces: n with tilde, U with diaeresis, Cyrillic i, m and ya in both cases.
    const std::string n = "\xC3\xB1", N = "\xC3\x91", u = "\xC3\xBC", U = "\xC3\x9C";
    const std::string i = "\xD0\xB8", I = "\xD0\x98", m = "\xD0\xBC", M = "\xD0\x9C", ya = "\xD1\x8F",
                      YA = "\xD0\xAF";
    const std::string tail = "</i>\nend";
    const std::string page = "<p>ni" + N + "o " + i + M + ya + " &#241;o a" + N + "b &#x4e2d;</p>\r<i>" + U + "nd" + tail;
    enum Selection { Paragraph, TwoLines, Columns };
    using C = editor::TKeyCommand;
    struct Case {
        const char* name;
        const char* action;  // a command of the Zaznaczony submenu, or the editor control's own
        C command;
        Selection selection;
        std::string saved;
    };
    const std::vector<Case> cases = {
        {"Wielkie litery wyrazow", "PPMNU_Edytor_Z_Tytul", C::None, Paragraph,
         "<p>Ni" + n + "o " + I + m + ya + " &#241;o A" + n + "b &#x4e2d;</p>\r<i>" + U + "nd" + tail},
        {"upper case block over two lines", nullptr, C::SrcUpperCaseBlock, TwoLines,
         "<p>NI" + N + "O " + I + M + YA + " &#241;O A" + N + "B &#x4e2d;</P>\r<I>" + U + "ND" + tail},
        {"lower case block over two lines", nullptr, C::SrcLowerCaseBlock, TwoLines,
         "<p>ni" + n + "o " + i + m + ya + " &#241;o a" + n + "b &#x4e2d;</p>\r<i>" + u + "nd" + tail},
        {"toggled case block over two lines", nullptr, C::SrcToggleCaseBlock, TwoLines,
         "<p>NI" + n + "O " + I + m + YA + " &#241;O A" + n + "B &#x4e2d;</P>\r<I>" + u + "ND" + tail},
        {"lower case block over three columns", nullptr, C::SrcLowerCaseBlock, Columns,
         "<p>ni" + n + "o " + i + M + ya + " &#241;o a" + N + "b &#x4e2d;</p>\r<i>" + u + "nd" + tail},
    };
    struct Interface {
        int language;  // 1 Polish, 2 English
        int ansiPage;
    };
    for (const Interface face : {Interface{1, 1250}, Interface{2, 1252}}) {
        ASSERT_TRUE(app::SetActiveLanguage(face.language));
        const vorlan::test::ScopedAnsiPage ansi(face.ansiPage);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " under " + std::to_string(face.ansiPage));
            CloseAll();
            file = env.Root() / "case.html";
            vorlan::test::WriteFileBytes(file, page);
            auto& list = documents::FileObjects();
            ASSERT_TRUE(list.OpenDocument(file.string(), true));
            documents::TFileObject& doc = *list.GetDocument(0);
            editor::TCustomMemoSource& model = *doc.MemoSource;
            window->Editor()->setFocus();
            QApplication::processEvents();
            const std::string text = app::PlainText(doc);
            const int64_t from = static_cast<int64_t>(text.find("<p>") + 3);
            if (c.selection == Columns) {
                model.SetSelection(editor::stBlockSel, 3, 0, 5, 1);
            } else {
                const std::string end = c.selection == Paragraph ? "</p>" : "</i>";
                editor::SetSelStart(model, from);
                editor::SetSelLength(model, static_cast<int64_t>(text.find(end)) - from);
            }
            if (c.action) {
                Trigger(c.action);
            } else {
                // As the control runs the command of a key bound to it.
                window->Editor()->ExecuteCommand(c.command);
                QApplication::processEvents();
            }
            EXPECT_EQ(Save(), c.saved);
            for (int k = 0; k < 20 && model.CanUndo(); ++k) Trigger("MMNU_Undo");
            EXPECT_EQ(Save(), page);
        }
    }
    ASSERT_TRUE(app::SetActiveLanguage(1));
}

} // namespace

