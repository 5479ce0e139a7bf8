// A page of one long line of letters outside the code page (each one a reference in the
// text) opens in the window as the program builds it, under its Polish interface with live
// spelling on: it paints, and the caret goes to the line's end (the view following it
// sideways) and back with the whole line selected. Every step costs work linear in the line.
// The open runs in a child process with a budget of CPU seconds that such an open meets many
// times over and one that maps columns from the line's start for each character never
// reaches: no time is measured, the budget only ends a run that would not end.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>

#include <csignal>
#include <deque>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/spelling/live_spelling.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/editor_frame.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/encoding_guess_dialog.h"
#include "foundation/ui/task_dialog.h"
#include "program_window_fixture.h"
#include "task_dialog_script.h"

namespace {

namespace fs = std::filesystem;

// CPU seconds for the whole child: the open, the paints and the key strokes of a page of
// kPageBytes take a small part of it; mapping each character's column from the line's start
// takes many times more.
constexpr int kCpuBudget = 60;
constexpr size_t kPageBytes = 2 << 20;

struct TChildEnd {
    bool exited = false;
    int code = -1;
    int signal = 0;
    std::string said;
};

// `body` in a child process limited to `seconds` of CPU; what it returns comes back.
TChildEnd RunWithCpuBudget(int seconds, const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const rlimit budget{static_cast<rlim_t>(seconds), static_cast<rlim_t>(seconds + 5)};
        ::setrlimit(RLIMIT_CPU, &budget);
        std::string said;
        try {
            said = body();
        } catch (const std::exception& e) {
            said = std::string("exception: ") + e.what();
        }
        for (size_t at = 0; at < said.size();) {
            const ssize_t n = ::write(channel[1], said.data() + at, said.size() - at);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        ::close(channel[1]);
        ::_exit(0);
    }
    ::close(channel[1]);
    TChildEnd end;
    if (child < 0) {
        ::close(channel[0]);
        return end;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n > 0) end.said.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

struct TLongLineCase {
    const char* name;
    const char* words;                   // UTF-8, repeated to the page's size
    QMessageBox::StandardButton answer;  // to "wyłączyć podświetlanie błędów pisowni i nawiasów?"
};

// The program's start-up over isolated settings, the questions of the open answered from
// `answers`.
class LongLinePage : public vorlan::test::ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        // The options as a start without stored ones reads them (live spelling on).
        foundation::ResetGlobalOptionsToDefaults();
        SetUpEarlierRun();
        platform::SetModalRunner([this](QDialog& d) -> int {
            if (auto* guess = dynamic_cast<foundation::TFRM_EncodingGuess*>(&d)) {
                guess->Przycisk_OK->click();
                return guess->result();
            }
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&d))
                return app_test::AnswerTaskDialog(*box, answers, asked);
            return static_cast<int>(QDialog::Rejected);
        });
    }

    std::deque<QMessageBox::StandardButton> answers;
    std::vector<std::string> asked;
};

class LongLineWindow : public LongLinePage, public testing::WithParamInterface<TLongLineCase> {
protected:
    // What the child saw, one fact a line.
    std::string OpenPaintAndMove(const fs::path& file, const std::string& expected);
};

std::string LongLineWindow::OpenPaintAndMove(const fs::path& file, const std::string& expected) {
    // The settings read as the program starts (the kinds of files and their schemes), then
    // its window.
    app::LoadStartUpSettings();
    vorlan::test::TProgramWindow window;
    window->resize(1000, 700);
    std::ostringstream out;
    auto& list = documents::FileObjects();
    out << "opened " << list.OpenDocument(file.string(), true) << "\n";
    out << "asked about long lines "
        << (!asked.empty() && asked[0].find("bardzo długich wierszy") != std::string::npos) << "\n";
    editor::TDcVorMemo* memo = window->EditorFrame()->Memo();
    editor::TCustomMemoSource& model = *memo->MemoSource();
    out << "lines " << model.GetLineCount() << "\n";
    out << "text " << (model.LineStore().RawRef(0) == expected) << "\n";
    memo->setFocus();
    out << "painted " << !memo->grab().isNull() << "\n";
    // The dictionary loads beside the first paint; the page is spelt from the paint after.
    if (foundation::LiveSpell && documents::FileObjects().GetDocument(0)->GetLiveSpell())
        QTest::qWaitFor([&] { return editor::LiveSpellingOn(model); }, 120000);
    out << "spelling " << editor::LiveSpellingOn(model) << "\n";
    memo->grab();
    QApplication::processEvents();
    const editor::TStringItem* item = model.GetLineItem(0);
    out << "marks due " << (item && item->HasFlag(editor::lfMarksDue)) << "\n";
    out << "coloured " << (item && item->HasFlag(editor::lfParsed) && item->Attributes.size() == expected.size())
        << "\n";
    // The caret to the end (the view follows it sideways), the whole line selected back.
    QTest::keyClick(memo, Qt::Key_End);
    out << "caret at end " << (model.GetCaretColumn() == model.DisplayLength(expected)) << "\n";
    out << "scrolled " << (memo->LeftCol() > 0) << "\n";
    memo->grab();
    QTest::keyClick(memo, Qt::Key_Home, Qt::ShiftModifier);
    out << "selected " << (model.HasSelection() && model.GetCaretColumn() == 0) << "\n";
    memo->grab();
    QApplication::processEvents();
    return out.str();
}

TEST_P(LongLineWindow, APageOfOneLongLineOpensPaintsAndTakesTheCaret) {
    const TLongLineCase& c = GetParam();
    // The second question offers to unpack what looks minified: the page stays as it is.
    answers = {c.answer, QMessageBox::No};
    std::string page = "<p>", expected = "<p>";
    const QString words = QString::fromUtf8(c.words);
    std::string stored;
    for (const QChar ch : words)
        stored += ch.unicode() < 128 ? std::string(1, static_cast<char>(ch.unicode()))
                                     : "&#" + std::to_string(ch.unicode()) + ";";
    while (page.size() < kPageBytes) {
        page += c.words;
        expected += stored;
    }
    page += "</p>";
    expected += "</p>";
    const fs::path file = env.Root() / "site" / "long.html";
    vorlan::test::WriteFileBytes(file, page);

    const TChildEnd end = RunWithCpuBudget(kCpuBudget, [&] { return OpenPaintAndMove(file, expected); });
    ASSERT_TRUE(end.exited) << "ended by signal " << end.signal << (end.signal == SIGXCPU ? " (the CPU budget)" : "")
                            << "; it had said:\n"
                            << end.said;
    const bool spelling = c.answer == QMessageBox::No;
    std::ostringstream wanted;
    wanted << "opened 1\nasked about long lines 1\nlines 1\ntext 1\npainted 1\nspelling " << spelling
           << "\nmarks due 0\ncoloured 1\ncaret at end 1\nscrolled 1\nselected 1\n";
    EXPECT_EQ(end.said, wanted.str());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, LongLineWindow,
    testing::Values(TLongLineCase{"CyrillicKeepingColours", "привет мир ", QMessageBox::No},
                    TLongLineCase{"CyrillicWithoutColours", "привет мир ", QMessageBox::Yes},
                    TLongLineCase{"ChineseKeepingColours", "你好世界 ", QMessageBox::No}),
    [](const testing::TestParamInfo<TLongLineCase>& info) { return std::string(info.param.name); });

// The whole path a person takes on such a page, through the window: open (either answer to
// the long-line question), Ctrl+Home, End, Ctrl+End, Shift+Home, End, "Zq" typed, Ctrl+S.
// The file on disk is then the page with "Zq" after it, byte for byte, for each script and
// for text with tabs, with lines wrapped or not. Painting, the caret and the keys read only the
// part of the line shown: a view that rebuilt the whole line for each row it painted (or
// measured a wrapped line row by row), or an open and a save that scanned a line from its start
// for each reference written as text, never got there within the budget.
struct TWholePathCase {
    const char* name;
    const char* words;  // UTF-8, repeated to the page's size
    QMessageBox::StandardButton answer;
    bool wrapped = false;  // "Domyślnie zawijaj długie wiersze w edytorze"
};

constexpr size_t kPathPageBytes = 1 << 20;

class LongLineWholePath : public LongLinePage, public testing::WithParamInterface<TWholePathCase> {};

std::string TypeAndSave(const fs::path& file) {
    app::LoadStartUpSettings();
    vorlan::test::TProgramWindow window;
    window->resize(1000, 700);
    std::ostringstream out;
    out << "opened " << documents::FileObjects().OpenDocument(file.string(), true) << "\n";
    editor::TDcVorMemo* memo = window->EditorFrame()->Memo();
    memo->setFocus();
    memo->grab();
    QApplication::processEvents();
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Home, Qt::ControlModifier},
                                                              {Qt::Key_End, Qt::NoModifier},
                                                              {Qt::Key_End, Qt::ControlModifier},
                                                              {Qt::Key_Home, Qt::ShiftModifier},
                                                              {Qt::Key_End, Qt::NoModifier}};
    for (const auto& [key, modifiers] : keys) {
        QTest::keyClick(memo, key, modifiers);
        memo->grab();
        QApplication::processEvents();
    }
    QTest::keyClicks(memo, "Zq");
    memo->grab();
    QApplication::processEvents();
    QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    out << "modified " << documents::FileObjects().GetDocument(0)->MemoSource->Modified() << "\n";
    return out.str();
}

TEST_P(LongLineWholePath, TheTypedLettersReachTheDiskBehindThePage) {
    const TWholePathCase& c = GetParam();
    answers = {c.answer, QMessageBox::No};
    std::string page = "<p>";
    while (page.size() < kPathPageBytes) page += c.words;
    page += "</p>";
    const fs::path file = env.Root() / "site" / "path.html";
    vorlan::test::WriteFileBytes(file, page);

    // Written before the child starts: the settings store is not the child's to write.
    foundation::WriteSettingBool("Editor", "WordWrap", c.wrapped);
    const TChildEnd end = RunWithCpuBudget(kCpuBudget, [&] { return TypeAndSave(file); });
    ASSERT_TRUE(end.exited) << "ended by signal " << end.signal << (end.signal == SIGXCPU ? " (the CPU budget)" : "")
                            << "; it had said:\n"
                            << end.said;
    EXPECT_EQ(end.said, "opened 1\nmodified 0\n");
    EXPECT_TRUE(vorlan::test::ReadFileBytes(file) == page + "Zq") << "the file on disk is not the page with \"Zq\"";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, LongLineWholePath,
    testing::Values(TWholePathCase{"Ascii", "The quick brown fox jumps. ", QMessageBox::No},
                    TWholePathCase{"Polish", "Zażółć gęślą jaźń. ", QMessageBox::No},
                    TWholePathCase{"CyrillicKeepingColours", "привет мир ", QMessageBox::No},
                    TWholePathCase{"CyrillicWithoutColours", "привет мир ", QMessageBox::Yes},
                    TWholePathCase{"Chinese", "你好世界 ", QMessageBox::Yes},
                    TWholePathCase{"Tabs", "hello\tworld\t", QMessageBox::No},
                    TWholePathCase{"TabsWrapped", "hello\tworld\t", QMessageBox::No, true},
                    TWholePathCase{"CyrillicWrapped", "привет мир ", QMessageBox::Yes, true},
                    TWholePathCase{"MixedWithTabs", "zażółć\tпривет\t你好\t&#20013; ok ", QMessageBox::Yes},
                    // Brackets among tabs, their highlighting kept.
                    TWholePathCase{"TagsAmongTabsKeepingBrackets", "<b>привет</b>\t(x)\t", QMessageBox::No}),
    [](const testing::TestParamInfo<TWholePathCase>& info) { return std::string(info.param.name); });

} // namespace
