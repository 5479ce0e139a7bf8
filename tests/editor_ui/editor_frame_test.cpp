// The editor frame and the program's editor control: split view over one model, the
// bracket pair on its timer, the spelling wave, a collapsed web fold, the looks.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QTest>

#include "editor/model/memo_source.h"
#include "editor/spelling/live_spelling.h"
#include "editor/ui/editor_frame.h"
#include "editor/view/editor_store_options.h"
#include "foundation/global_options.h"
#include "foundation/theme_colors.h"
#include "memo_ui_support.h"
#include "platform/ansi_text.h"
#include "common/wait_for.h"

using namespace editor;

namespace {

std::string Lines(int count, const std::string& prefix = "line ") {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "\r\n" : "") + prefix + std::to_string(i);
    return text;
}

bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 70 && qBlue(c) < 70; }

int RedPixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            if (IsRed(image.pixel(x, y))) ++n;
    return n;
}

class EditorFrame : public ::testing::Test {
protected:
    void SetUp() override {
        stored::ResetEditorStoreOptions();
        foundation::ResetGlobalOptionsToDefaults();
        darkBefore_ = foundation::isDarkMode;
        foundation::isDarkMode = false;
        envBefore_ = GetMemoEnvOptions();
    }
    // A shown frame over three lines, the target of the drag-and-drop tests.
    static void ShowThreeLines(TMultiEditor& frame, TMemoSource& model) {
        model.Lines().SetTextStr("first\r\nsecond\r\nthird");
        frame.resize(300, 200);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        frame.ShowSource(&model, 0);
    }
    // A shown frame with a web page in its editor, folded as after opening.
    static TDcVorMemo& ShowFolded(TMultiEditor& frame, TMemoSource& model, const std::string& page) {
        model.Lines().SetTextStr(page);
        model.SetFileName("page.html");
        frame.resize(500, 300);
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
        frame.ShowSource(&model, 0);
        frame.Memo()->RebuildCodeFolding();
        return *frame.Memo();
    }
    void TearDown() override {
        foundation::isDarkMode = darkBefore_;
        stored::ResetEditorStoreOptions();
        // The frame sets the shared editor options: the next test starts from the old ones.
        GetMemoEnvOptions() = envBefore_;
    }
    bool darkBefore_ = false;
    TMemoEnvOptions envBefore_;
};

TEST_F(EditorFrame, SplitViewShowsOneModelInTwoViewsWithCaretsOfTheirOwn) {
    TMemoSource model;
    model.Lines().SetTextStr(Lines(200));
    TMultiEditor frame;
    frame.resize(600, 400);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    frame.ShowSource(&model, 1);
    ASSERT_TRUE(frame.IsMemo2Visible());
    TDcVorMemo* top = frame.Memo();
    TDcVorMemo* bottom = frame.Memo2();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(top->MemoSource(), &model);
    EXPECT_TRUE(frame.IsMemo2Source(&model));
    // Stacked: the second editor below, at the stored share of the height.
    frame.SetRatios(5000, 5000);
    EXPECT_EQ(bottom->geometry(), QRect(0, 400 - 196, 600, 196));
    EXPECT_EQ(top->geometry(), QRect(0, 0, 600, 400 - 196 - 9));

    top->setFocus();
    QApplication::processEvents();
    model.SetCaretPoint({2, 10});
    bottom->setFocus();
    QApplication::processEvents();
    model.SetCaretPoint({4, 150});
    bottom->View().SetTopLine(140);
    EXPECT_EQ(top->TopLine(), 0);
    top->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{2, 10}));
    EXPECT_EQ(frame.ActiveMemo(), top);
    bottom->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{4, 150}));
    EXPECT_EQ(frame.ActiveMemo(), bottom);
    EXPECT_EQ(bottom->TopLine(), 140);
    // An edit in one view shows in the other: one model.
    frame.SelectAll();
    EXPECT_TRUE(model.HasSelection());

    // Side by side, then off: the second editor is hidden and detached.
    frame.SetSideBySide(true);
    EXPECT_EQ(bottom->geometry().left(), 600 - bottom->width());
    EXPECT_EQ(bottom->geometry().height(), 400);
    frame.ShowSource(&model, 0);
    EXPECT_FALSE(frame.IsMemo2Visible());
    EXPECT_EQ(bottom->MemoSource(), nullptr);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 600, 400));
}

TEST_F(EditorFrame, SideBySideFirstUseAndDraggingTheSplitter) {
    TMemoSource model;
    TMultiEditor frame;
    frame.resize(500, 300);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.SetSideBySide(true);
    frame.ShowSource(&model, 2);
    // Ratio 0 on first use: 80 pixels.
    EXPECT_EQ(frame.Memo2()->width(), 80);
    // Dragged so that the main editor would be narrower than 80: it stops at 80.
    EXPECT_EQ(frame.SPLT_EditorsCanResize(480), 411);
    EXPECT_EQ(frame.Memo()->width(), 80);
    EXPECT_EQ(frame.SideRatio(), 8371);
    frame.resize(1000, 300);
    QApplication::processEvents();
    EXPECT_EQ(frame.Memo2()->width(), 830);
}

TEST_F(EditorFrame, BracketPairIsFoundOnTheTimerAndPaintedInTheBracketColour) {
    TMemoSource model;
    model.Lines().SetTextStr("x = f(abc) + 1;");
    TMultiEditor frame;
    frame.resize(500, 200);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.ShowSource(&model, 0);
    TDcVorMemo& memo = *frame.Memo();
    model.SetCaretPoint({6, 0});
    // The pair follows once the caret has settled.
    ASSERT_TRUE(vorlan::test::WaitFor([&] { return memo.BracketStart().X >= 0; }, 2000));
    EXPECT_EQ(memo.BracketStart(), (TPoint{6, 0}));
    EXPECT_EQ(memo.BracketEnd(), (TPoint{10, 0}));
    const QImage image = test::Render(memo);
    const int lh = memo.LineHeight();
    auto cell = [&](int column) {
        const int x = memo.View().TextPosToPixel({column, 0}).X;
        return QRect(x, 0, memo.View().TextPosToPixel({column + 1, 0}).X - x, lh);
    };
    EXPECT_GT(RedPixels(image, cell(5)), 0);  // "("
    EXPECT_GT(RedPixels(image, cell(9)), 0);  // ")"
    EXPECT_EQ(RedPixels(image, cell(7)), 0);  // "b"
    // Moving away from the brackets clears the pair.
    model.SetCaretPoint({1, 0});
    ASSERT_TRUE(vorlan::test::WaitFor([&] { return memo.BracketStart().X < 0; }, 2000));
    EXPECT_EQ(RedPixels(test::Render(memo), cell(5)), 0);
}

// A long page is coloured down to its end while the program waits, so that Select All (the
// caret at the end) parses nothing on its way; in slices, between which keys are handled as
// they come. The colours and bracket lists equal those of a parse from the top.
TEST_F(EditorFrame, LongPageIsColouredAheadWhileIdleBetweenKeys) {
    constexpr int kLines = 200000;
    std::string text;
    for (int i = 0; i < kLines; ++i) text += (i ? "\r\n" : "") + ("<p class=\"a\">(line " + std::to_string(i) + ")</p>");
    auto parser = test::HtmlPhpParser();
    TMemoSource model;
    model.Lines().SetTextStr(text);
    model.SetSyntaxParser(parser.get());
    TMultiEditor frame;
    frame.resize(500, 300);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.ShowSource(&model, 0);
    TDcVorMemo& memo = *frame.Memo();
    TMemoOptions options = memo.Options();
    options.Set(moHighlightBrackets, true);
    // Code folding, which reads every line's colours, would colour the page on its timer.
    options.Set(moHideInvisibleLines, false);
    memo.SetOptions(options);
    ASSERT_TRUE(model.TrackBrackets());
    test::Render(memo);
    const auto colouredToEnd = [&] { return model.GetLineItem(kLines - 1)->HasFlag(lfParsed); };
    ASSERT_FALSE(colouredToEnd());

    // Keys typed at the top: a comment opened there changes the colours of every line below.
    model.SetCaretPoint({0, 0});
    for (const char* key : {"<", "!", "-", "-"})
        QCoreApplication::postEvent(&memo, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(key)));
    QCoreApplication::processEvents();
    ASSERT_EQ(model.GetLineItem(0)->Text.substr(0, 4), "<!--");
    EXPECT_FALSE(colouredToEnd()) << "the keys waited for the whole page's colouring";

    ASSERT_TRUE(vorlan::test::WaitFor(colouredToEnd, 60000)) << "the page was not coloured while the program waited";
    TMemoSource fresh;
    fresh.Lines().SetTextStr(model.Lines().GetTextStr());
    fresh.SetSyntaxParser(parser.get());
    fresh.SetTrackBrackets(true);
    for (int line : {1, kLines / 2, kLines - 1})
        EXPECT_EQ(model.GetLineItem(line)->Attributes, fresh.GetLineAttributes(line)) << line;
    for (auto list : {&TMemoColouring::Parentheses, &TMemoColouring::AngleBrackets, &TMemoColouring::Quotes})
        EXPECT_EQ((model.Colouring().*list)().Count(), (fresh.Colouring().*list)().Count());

    // Select All then colours nothing more.
    const int coloured = model.Colouring().ParsedUpTo();
    frame.SelectAll();
    test::Render(memo);
    ASSERT_EQ(model.GetCaretPoint().Y, kLines - 1);
    EXPECT_EQ(model.Colouring().ParsedUpTo(), coloured);
    model.ClearSelection();

    const auto type = [&](TPoint at, const char* keys) {
        model.SetCaretPoint(at);
        memo.SetTopLine(at.Y);
        for (const char* k = keys; *k; ++k)
            QCoreApplication::postEvent(&memo, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(*k))));
        test::Render(memo);
        QTest::qWait(50);
    };
    // A letter in the middle changes no state: the lines below still hold and are left alone.
    type({5, kLines / 2}, "x");
    ASSERT_EQ(model.GetLineItem(kLines / 2)->Text.substr(5, 1), "x");
    EXPECT_LT(model.Colouring().ParsedUpTo(), kLines - 1000) << "every line below a typed letter was walked again";
    // The comment closed at the top: every line below is coloured again while idle.
    type({4, 0}, "-->");
    for (QDeadlineTimer deadline(60000); model.Colouring().ParsedUpTo() < kLines && !deadline.hasExpired();)
        QTest::qWait(5);
    TMemoSource closed;
    closed.Lines().SetTextStr(model.Lines().GetTextStr());
    closed.SetSyntaxParser(parser.get());
    for (int line : {kLines / 2 + 1, kLines - 1})
        EXPECT_EQ(model.GetLineItem(line)->Attributes, closed.GetLineAttributes(line)) << line;
}

// Select All, Delete and Ctrl+Z of a page of markup, style sheet, script and PHP: every
// line comes back coloured and folded as the page opened afresh, its brackets in the lists,
// also when the colouring changed between the delete and the undo (URL marks switched on).
TEST_F(EditorFrame, UndoOfAWholePageDeleteColoursAndFoldsThePageAsOpenedAfresh) {
    std::string page = "<?php $title = 'Strona'; ?>\r\n<html>\r\n<head>\r\n";
    for (int i = 0; i < 60; ++i) {
        const std::string n = std::to_string(i);
        page += "<style>\r\n/* http://example.com/" + n + " (styl)\r\n*/ p.a" + n +
                " { color: red; }\r\n</style>\r\n<script>\r\nvar s" + n + " = \"(\" + '[';\r\n/* {" + n +
                "\r\n*/ function f" + n + "(a) { return [a, {b: 1}]; }\r\n</script>\r\n<div class=\"x\">\r\n<?php\r\n"
                "/* www.example.org/" + n + " ( */\r\necho \"<p>{$title}</p>\"; $a = [1, (2)];\r\n$t = <<<EOT\r\n"
                "tekst ( " + n + "\r\nEOT;\r\n?>\r\n<p>link http://example.com/" + n + " (tak)</p>\r\n</div>\r\n";
    }
    page += "</head>\r\n</html>";
    auto parser = test::HtmlPhpParser();
    for (const bool urlsBetween : {false, true}) {
        SCOPED_TRACE(urlsBetween ? "URL marks switched on before the undo" : "nothing between");
        TMemoSource model;
        model.SetSyntaxParser(parser.get());
        TMultiEditor frame;
        TDcVorMemo& memo = ShowFolded(frame, model, page);
        TMemoOptions options = memo.Options();
        options.Set(moHighlightBrackets, true);
        memo.SetOptions(options);
        ASSERT_TRUE(model.TrackBrackets());
        const int count = model.GetLineCount();
        const auto colouredToEnd = [&] {
            return model.GetLineItem(count - 1)->HasFlag(lfParsed) && model.Colouring().ParsedUpTo() >= count;
        };
        const auto folds = [&] {
            std::vector<std::tuple<int, int, bool>> out;
            for (int i = 0; i < model.GetLineCount(); ++i)
                out.emplace_back(model.GetFoldState(i), model.GetLineItem(i)->FoldLevel,
                                 model.GetLineItem(i)->HasFlag(lfFoldable));
            return out;
        };
        test::Render(memo);
        ASSERT_TRUE(vorlan::test::WaitFor(colouredToEnd, 20000));
        const auto folded = [&] {
            for (int i = 0; i < count; ++i)
                if (model.GetLineItem(i)->FoldLevel > 0) return true;
            return false;
        };
        ASSERT_TRUE(vorlan::test::WaitFor(folded, 10000));
        const auto opened = folds();

        const auto key = [&](int k, Qt::KeyboardModifiers modifiers) {
            QKeyEvent press(QEvent::KeyPress, k, modifiers);
            QApplication::sendEvent(&memo, &press);
            test::Render(memo);
            QApplication::processEvents();
        };
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Delete, Qt::NoModifier);
        ASSERT_EQ(model.Lines().GetTextStr(), "");
        if (urlsBetween) model.SetHighlightUrls(true);
        key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(model.GetLineCount(), count);
        ASSERT_EQ(model.Lines().GetTextStr(), page);
        ASSERT_TRUE(vorlan::test::WaitFor(colouredToEnd, 20000));

        TMemoSource fresh;
        fresh.Lines().SetTextStr(page);
        fresh.SetSyntaxParser(parser.get());
        fresh.SetHighlightUrls(urlsBetween);
        fresh.SetTrackBrackets(true);
        for (int line = 0; line < count; ++line) {
            const std::string& attributes = fresh.GetLineAttributes(line);
            const TStringItem& item = *model.GetLineItem(line);
            ASSERT_TRUE(item.HasFlag(lfParsed)) << line;
            ASSERT_EQ(item.Attributes, attributes) << line;
            ASSERT_EQ(item.StartState, fresh.GetLineItem(line)->StartState) << line;
            ASSERT_EQ(item.EndState, fresh.GetLineItem(line)->EndState) << line;
        }
        for (auto list : {&TMemoColouring::Braces, &TMemoColouring::Parentheses, &TMemoColouring::SquareBrackets,
                          &TMemoColouring::AngleBrackets, &TMemoColouring::Quotes}) {
            const TDCBracketsList& ours = (model.Colouring().*list)();
            const TDCBracketsList& theirs = (fresh.Colouring().*list)();
            ASSERT_EQ(ours.Count(), theirs.Count());
            for (int i = 0; i < ours.Count(); ++i) ASSERT_EQ(ours[i], theirs[i]) << i;
        }
        // The regions are found again after an edit's delay, on a worker.
        QTest::qWait(TDcVorMemo::kWebFoldingDelay + 200);
        WaitForFoldingWorkers();
        EXPECT_TRUE(vorlan::test::WaitFor([&] { return folds() == opened; }, 10000)) << "folded otherwise";
    }
}

// Whole lines deleted through the Delete key and given back by Ctrl+Z, then deleted again
// by Redo and given back again: all of a page, most of it with lines left above and below,
// a few lines in its middle, the first lines. Each Ctrl+Z gives back the page's bytes (its
// LF lines among CR LF ones too) with every line coloured as a fresh colouring colours it;
// each Redo the page the delete left.
TEST_F(EditorFrame, UndoAndRedoOfDeletedWholeLinesGiveBackTheBytesAndTheColours) {
    std::vector<std::string> lines;
    std::vector<const char*> breaks;
    lines.push_back("<?php $title = 'Strona'; ?>");
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        const std::vector<std::string> block{
            "<div class=\"a" + n + "\">", "<script>", "var s" + n + " = \"(\" + '[';", "/* {" + n,
            "*/ function f" + n + "(a) { return [a, {b: 1}]; }", "</script>", "<?php", "echo \"<p>{$title}</p>\";",
            "/* ( " + n, "*/ ?>", "  <p>tekst " + n + "</p>", "</div>"};
        lines.insert(lines.end(), block.begin(), block.end());
    }
    lines.push_back("</html>");
    for (size_t i = 0; i + 1 < lines.size(); ++i) breaks.push_back(i % 7 == 3 ? "\n" : "\r\n");
    const auto join = [&](const std::vector<std::string>& texts, const std::vector<const char*>& ends) {
        std::string out;
        for (size_t i = 0; i < texts.size(); ++i) out += texts[i] + (i < ends.size() ? ends[i] : "");
        return out;
    };
    const std::string page = join(lines, breaks);
    const int count = static_cast<int>(lines.size());
    struct Case {
        const char* name;
        int fromLine, fromColumn, toLine, toColumn;  // fromLine -1: Ctrl+A
    };
    const Case cases[] = {
        {"all of the page", -1, 0, 0, 0},
        {"most of the page, lines left above and below", 2, 3, count - 3, 2},
        {"a few lines in the middle", 200, 1, 240, 0},
        {"the first lines", 0, 0, 50, 0},
    };
    auto parser = test::HtmlPhpParser();
    TMemoSource fresh;
    fresh.Lines().SetTextStr(page);
    fresh.SetSyntaxParser(parser.get());
    fresh.SetTrackBrackets(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page the delete leaves.
        std::string left;
        if (c.fromLine >= 0) {
            std::vector<std::string> texts(lines.begin(), lines.begin() + c.fromLine);
            std::vector<const char*> ends(breaks.begin(), breaks.begin() + c.fromLine);
            texts.push_back(lines[static_cast<size_t>(c.fromLine)].substr(0, static_cast<size_t>(c.fromColumn)) +
                            lines[static_cast<size_t>(c.toLine)].substr(static_cast<size_t>(c.toColumn)));
            texts.insert(texts.end(), lines.begin() + c.toLine + 1, lines.end());
            ends.insert(ends.end(), breaks.begin() + c.toLine, breaks.end());
            left = join(texts, ends);
        }
        TMemoSource model;
        model.SetSyntaxParser(parser.get());
        TMultiEditor frame;
        TDcVorMemo& memo = ShowFolded(frame, model, page);
        TMemoOptions options = memo.Options();
        options.Set(moHighlightBrackets, true);
        memo.SetOptions(options);
        const auto bytes = [&] { return WithLineBreakKinds(model.LineStore().GetTextStr(), model.LineStore(), model.LoadedLineBreak()); };
        ASSERT_EQ(bytes(), page);
        const auto colouredToEnd = [&] {
            return model.GetLineCount() == count && model.GetLineItem(count - 1)->HasFlag(lfParsed) &&
                   model.Colouring().ParsedUpTo() >= count;
        };
        test::Render(memo);
        ASSERT_TRUE(vorlan::test::WaitFor(colouredToEnd, 20000));
        const auto key = [&](int k, Qt::KeyboardModifiers modifiers) {
            QKeyEvent press(QEvent::KeyPress, k, modifiers);
            QApplication::sendEvent(&memo, &press);
            test::Render(memo);
            QApplication::processEvents();
        };
        // Lines the undo gave back uncoloured are coloured as read.
        const auto colouredAsFresh = [&] {
            ASSERT_EQ(model.GetLineCount(), count);
            for (int line = 0; line < count; ++line) {
                const std::string& attributes = fresh.GetLineAttributes(line);
                ASSERT_EQ(model.GetLineAttributes(line), attributes) << line;
                const TStringItem& item = *model.GetLineItem(line);
                ASSERT_EQ(item.StartState, fresh.GetLineItem(line)->StartState) << line;
                ASSERT_EQ(item.EndState, fresh.GetLineItem(line)->EndState) << line;
            }
        };
        if (c.fromLine < 0) key(Qt::Key_A, Qt::ControlModifier);
        else model.SetSelection(stStreamSel, c.fromColumn, c.fromLine, c.toColumn, c.toLine);
        key(Qt::Key_Delete, Qt::NoModifier);
        ASSERT_EQ(bytes(), left);
        key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(bytes(), page);
        colouredAsFresh();
        model.Redo();
        ASSERT_EQ(bytes(), left);
        key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(bytes(), page);
        colouredAsFresh();
    }
}

// Select All puts the caret at the end of a long page: the lines coloured on the way there
// are not spelt, only those shown; lines scrolled into view later get their marks then,
// and a reader of a line's attributes gets them with its marks.
TEST_F(EditorFrame, SelectAllSpellsOnlyTheShownLinesAndMarksLinesScrolledIntoView) {
    // Rejects the words starting with "zly"; records every word it is asked about.
    struct TRecordingSpeller : TSpellEngine {
        std::set<std::u16string> asked;
        bool IsWordAcceptable(std::u16string_view word) override {
            asked.emplace(word);
            return word.substr(0, 3) != u"zly";
        }
    } speller;
    // Each line's rejected word names its line in letters: "zly" + "ba" for line 1 ("b" = 1).
    auto letters = [](int n) {
        std::string out;
        do {
            out.insert(out.begin(), static_cast<char>('a' + n % 26));
            n /= 26;
        } while (n > 0);
        return out;
    };
    constexpr int kLines = 3000;
    std::string text;
    for (int i = 0; i < kLines; ++i) text += (i ? "\r\n" : "") + ("<p>kot zly" + letters(i) + " pies</p>");
    const int wordAt = 7;  // the column of "zly"
    auto parser = test::HtmlPhpParser();
    TMemoSource model;
    model.Lines().SetTextStr(text);
    model.SetSyntaxParser(parser.get());
    SetLiveSpelling(model, &speller, true);
    TMultiEditor frame;
    frame.resize(500, 300);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.ShowSource(&model, 0);
    TDcVorMemo& memo = *frame.Memo();
    test::Render(memo);

    // The lines whose rejected word the speller was asked about.
    auto spelt = [&] {
        std::set<int> lines;
        for (const std::u16string& word : speller.asked) {
            if (word.substr(0, 3) != u"zly") continue;
            int n = 0;
            for (char16_t c : word.substr(3)) n = n * 26 + (c - u'a');
            lines.insert(n);
        }
        return lines;
    };
    speller.asked.clear();
    frame.SelectAll();
    QApplication::processEvents();
    test::Render(memo);
    ASSERT_EQ(model.GetCaretPoint().Y, kLines - 1);
    const int shown = memo.View().VisibleLineCount();
    ASSERT_GT(shown, 3);
    const std::set<int> atEnd = spelt();
    ASSERT_FALSE(atEnd.empty());
    EXPECT_GE(*atEnd.begin(), kLines - 1 - shown) << "lines spelt: " << atEnd.size();

    auto marked = [&](int line) {
        const std::string& a = model.GetLineItem(line)->Attributes;
        std::string out;
        for (char c : a) out += (static_cast<unsigned char>(c) & kMisspeltBit) ? '^' : '.';
        return out;
    };
    auto expected = [&](int line) {
        const int length = 3 + static_cast<int>(letters(line).size());
        const int size = static_cast<int>(model.GetLineItem(line)->Text.size());
        return std::string(wordAt, '.') + std::string(length, '^') + std::string(size - wordAt - length, '.');
    };
    // Scrolled to the middle of the page: the shown lines carry their marks and the wave.
    for (int top : {kLines / 2, 10}) {
        memo.SetTopLine(top);
        const QImage image = test::Render(memo);
        for (int line = top; line < top + shown; ++line) EXPECT_EQ(marked(line), expected(line)) << line;
        const int lh = memo.LineHeight();
        const int x1 = memo.View().TextPosToPixel({wordAt, top}).X;
        const int x2 = memo.View().TextPosToPixel({wordAt + 3, top}).X;
        EXPECT_GT(RedPixels(image, QRect(x1 + 1, lh - 4, x2 - x1 - 2, 5)), 4) << top;
    }
    // A line never shown: reading its attributes gives them with their marks.
    const int hidden = kLines / 4;
    EXPECT_FALSE(spelt().count(hidden));
    const std::string attributes = model.GetLineAttributes(hidden);
    std::string marks;
    for (char c : attributes) marks += (static_cast<unsigned char>(c) & kMisspeltBit) ? '^' : '.';
    EXPECT_EQ(marks, expected(hidden));
    model.SetSyntaxParser(nullptr);
}

TEST_F(EditorFrame, MisspeltPolishWordGetsTheWaveACorrectOneDoesNot) {
    auto engine = THunspellEngine::ForLanguage("pl_PL");
    ASSERT_TRUE(engine) << "hunspell-pl must be installed";
    auto parser = test::HtmlPhpParser();
    TMemoSource model;
    // "kot" and "żółw" are Polish words, "kxotqw" is not.
    model.Lines().SetTextStr(platform::Utf16ToAnsi(u"<p>kot kxotqw \u017c\u00f3\u0142w</p>", 1250));
    model.SetSyntaxParser(parser.get());
    SetLiveSpelling(model, engine.get(), true);
    TMultiEditor frame;
    frame.resize(500, 120);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.ShowSource(&model, 0);
    TDcVorMemo& memo = *frame.Memo();
    const QImage image = test::Render(memo);

    const int lh = memo.LineHeight();
    auto under = [&](int from, int to) {
        const int x1 = memo.View().TextPosToPixel({from, 0}).X;
        const int x2 = memo.View().TextPosToPixel({to, 0}).X;
        return QRect(x1 + 1, lh - 4, x2 - x1 - 2, 5);
    };
    EXPECT_GT(RedPixels(image, under(7, 13)), 4);   // kxotqw
    EXPECT_EQ(RedPixels(image, under(3, 6)), 0);    // kot
    EXPECT_EQ(RedPixels(image, under(14, 18)), 0);  // żółw
    // Fixed by an edit: the mark and the wave go.
    model.Lines().SetTextStr(platform::Utf16ToAnsi(u"<p>kot kotek</p>", 1250));
    EXPECT_EQ(RedPixels(test::Render(memo), QRect(0, lh - 4, 400, 5)), 0);
    model.SetSyntaxParser(nullptr);
}

TEST_F(EditorFrame, CollapsedWebFoldHidesExactlyItsLinesAndShowsItsCaption) {
    TMemoSource model;
    TMultiEditor frame;
    TDcVorMemo& memo =
        ShowFolded(frame, model, "<div>\r\n  <p>one</p>\r\n  <p>two</p>\r\n</div>\r\n<p>after</p>\r\n<ul>\r\n<li>x</li>\r\n</ul>");
    EXPECT_TRUE(memo.WebFoldingActive());
    model.SetCaretPoint({2, 2});
    memo.ToggleFoldAtCaret();
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{2, 0}));
    // Rows: line 0, then line 4 onwards.
    std::vector<int> shown;
    for (int row = 0; row < 5; ++row) shown.push_back(memo.View().RowSegment(row).Line);
    EXPECT_EQ(shown, (std::vector<int>{0, 4, 5, 6, 7}));
    // The caption after the collapsed line, in the shadow colour.
    const QImage image = test::Render(memo);
    const int lineEnd = memo.View().TextPosToPixel({5, 0}).X;
    const QColor shadow = ToQColor(syscolor::clBtnShadow);
    int captionPixels = 0;
    for (int y = 0; y < memo.LineHeight(); ++y)
        for (int x = lineEnd + 6; x < lineEnd + 40; ++x)
            if (QColor(image.pixel(x, y)) == shadow) ++captionPixels;
    EXPECT_GT(captionPixels, 0);
    // Expanding all brings the lines back.
    memo.ExpandAllFolds();
    EXPECT_EQ(memo.View().RowSegment(1).Line, 1);
    // Editing re-finds the regions after the delay: a new pair of lines folds.
    model.SetCaretPoint({0, 4});
    model.Lines().SetTextStr("<div>\r\n<p>a</p>\r\n</div>\r\n<section>\r\n<p>b</p>\r\n</section>");
    EXPECT_NE(model.GetFoldState(3), 1);
    ASSERT_TRUE(vorlan::test::WaitFor([&] { return model.GetFoldState(3) == 1; }, 3000));
    EXPECT_EQ(model.GetFoldState(0), 1);
}

// A page above the size folded at once: after typing, the regions come from the worker and
// leave the lines as a rebuild on the window's thread does, a collapsed region included.
TEST_F(EditorFrame, ALargePagesRegionsAfterTypingComeFromTheWorkerAsARebuildMakesThem) {
    struct TInlineLimit {
        TInlineLimit() { SetFoldingInlineLimit(0); }
        ~TInlineLimit() {
            WaitForFoldingWorkers();
            SetFoldingInlineLimit(kFoldingInline);
        }
    } limit;
    std::string page;
    for (int i = 0; i < 200; ++i) page += "<div>\r\n  <p>" + std::to_string(i) + "</p>\r\n  <ul>\r\n<li>x</li>\r\n</ul>\r\n</div>\r\n";
    TMemoSource model;
    TMultiEditor frame;
    TDcVorMemo& memo = ShowFolded(frame, model, page);
    model.SetCaretPoint({0, 600 + 2});
    memo.ToggleFoldAtCaret();  // the list of region 100 collapsed
    ASSERT_EQ(model.GetFoldState(602), 0);
    const auto fields = [&] {
        std::vector<std::tuple<int, int, int>> out;
        for (int i = 0; i < model.GetLineCount(); ++i)
            out.emplace_back(model.GetFoldState(i), model.GetLineItem(i)->FoldLevel, model.IsLineVisible(i) ? 1 : 0);
        return out;
    };
    // Lines typed above the collapsed list, and a new region at the page's end.
    model.SetCaretPoint({0, 300});
    model.InsertText("<section>\r\n<p>new</p>\r\n</section>\r\n");
    model.SetCaretPoint({0, model.GetLineCount() - 1});
    model.InsertText("<ol>\r\n<li>y</li>\r\n</ol>\r\n");
    const int added = model.GetLineCount() - 4;
    ASSERT_TRUE(vorlan::test::WaitFor([&] { return model.GetFoldState(300) == 1 && model.GetFoldState(added) == 1; }, 5000));
    EXPECT_EQ(model.GetFoldState(605), 0);  // the collapsed list moved with its lines
    EXPECT_FALSE(model.IsLineVisible(606));
    const auto fromWorker = fields();
    memo.RebuildCodeFolding();
    EXPECT_EQ(fromWorker, fields());
}

TEST_F(EditorFrame, LookSwitchRecoloursTheEditorsAndSwapsSchemeNames) {
    TMemoSource model;
    model.Lines().SetTextStr("text");
    TMultiEditor frame;
    frame.resize(300, 100);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.ShowSource(&model, 0);
    std::vector<std::string> schemes = {"HTML", "CSS - dark", ""};
    int reapplied = 0;
    frame.ThemeDocuments.Count = [&] { return static_cast<int>(schemes.size()); };
    frame.ThemeDocuments.SchemeName = [&](int i) { return schemes[static_cast<size_t>(i)]; };
    frame.ThemeDocuments.SetSchemeName = [&](int i, const std::string& n) { schemes[static_cast<size_t>(i)] = n; };
    frame.ThemeDocuments.ReapplyLineHighlight = [&](int) { ++reapplied; };
    foundation::isDarkMode = true;
    frame.ApplyEditorTheme();
    EXPECT_EQ(schemes, (std::vector<std::string>{"HTML - dark", "CSS - dark", ""}));
    EXPECT_EQ(reapplied, 2);
    // The editor's background is the dark grey.
    const QImage dark = test::Render(*frame.Memo());
    EXPECT_EQ(QColor(dark.pixel(250, 80)), QColor(39, 39, 39));
    // The editor-wide options follow: the dark line highlight, folding on.
    EXPECT_EQ(GetMemoEnvOptions().LineHighlight().Brush().Color, stored::LineHighlightBrushColorDark);
    EXPECT_TRUE(GetMemoEnvOptions().Options().Has(moHideInvisibleLines));
    EXPECT_TRUE(frame.Memo()->Options().Has(moHideInvisibleLines));
    // The settings dialog's OK re-applies the stored line highlight.
    stored::LineHighlightVisible = false;
    frame.ApplyLineHighlight();
    EXPECT_FALSE(GetMemoEnvOptions().LineHighlight().Visible());
    EXPECT_FALSE(frame.Memo()->Properties().LineHighlight.Visible());
    // Applying the same look again changes nothing.
    frame.ApplyEditorTheme();
    EXPECT_EQ(reapplied, 2);
    foundation::isDarkMode = false;
    frame.ApplyEditorTheme();
    EXPECT_EQ(schemes, (std::vector<std::string>{"HTML", "CSS", ""}));
    EXPECT_NE(QColor(test::Render(*frame.Memo()).pixel(250, 80)), QColor(39, 39, 39));
}

TEST_F(EditorFrame, SecondEditorMadeAfterTheLookSwitchTakesTheLook) {
    TMemoSource model;
    model.Lines().SetTextStr("text");
    TMultiEditor frame;
    frame.resize(400, 300);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.ShowSource(&model, 0);
    foundation::isDarkMode = true;
    frame.ApplyEditorTheme();
    frame.ShowSource(&model, 2);
    ASSERT_NE(frame.Memo2(), nullptr);
    const TMemoProperties& first = frame.Memo()->Properties();
    const TMemoProperties& second = frame.Memo2()->Properties();
    EXPECT_EQ(second.GutterLineColor, first.GutterLineColor);
    EXPECT_EQ(second.GutterBackColor, first.GutterBackColor);
    EXPECT_EQ(second.CollapseLineColor, first.CollapseLineColor);
    foundation::isDarkMode = false;
    frame.ApplyEditorTheme();
}

TEST_F(EditorFrame, FilesDroppedFromTheDesktopMoveTheCaretAndReachTheHook) {
    TMemoSource model;
    TMultiEditor frame;
    ShowThreeLines(frame, model);
    std::vector<std::string> dropped;
    bool ctrl = true;
    frame.OnFilesDropped = [&](const std::vector<std::string>& paths, bool withCtrl) {
        dropped = paths;
        ctrl = withCtrl;
    };
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/page.html"), QUrl("https://example.com/remote.html")});
    QWidget* area = frame.Memo()->viewport();
    const int lh = frame.Memo()->LineHeight();
    // The drag enters first: it makes the editor the target of the moves and the drop.
    QDragEnterEvent enter(QPoint(80, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(QPoint(80, 2 * lh + 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    // The caret follows the pointer while dragging.
    EXPECT_EQ(model.GetCaretPoint().Y, 2);
    QDropEvent drop(QPointF(80, 2 * lh + 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    // Only local files are handed on.
    EXPECT_EQ(dropped, (std::vector<std::string>{"/tmp/page.html"}));
    EXPECT_FALSE(ctrl);
    // The text itself is untouched.
    EXPECT_EQ(model.GetLineCount(), 3);
}

// A panel's own drag (a table to export) goes to its hook where it lands, not into the text;
// any other text still drops into the editor as text.
TEST_F(EditorFrame, PanelDragsReachTheirHookInsteadOfTheText) {
    TMemoSource model;
    TMultiEditor frame;
    ShowThreeLines(frame, model);
    int asked = 0, dropped = 0;
    frame.OnPanelDrop = [&](const QMimeData& data, bool drop) {
        if (!data.hasFormat("application/x-test-table")) return false;
        ++asked;
        if (drop) ++dropped;
        return true;
    };
    QMimeData table;
    table.setText("customers");
    table.setData("application/x-test-table", "customers");
    QWidget* area = frame.Memo()->viewport();
    const int lh = frame.Memo()->LineHeight();
    QDragEnterEvent enter(QPoint(80, 2), Qt::CopyAction, &table, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(QPoint(80, lh + 2), Qt::CopyAction, &table, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    EXPECT_EQ(model.GetCaretPoint().Y, 1);
    QDropEvent drop(QPointF(80, lh + 2), Qt::CopyAction, &table, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    EXPECT_EQ(dropped, 1);
    EXPECT_GE(asked, 3);
    EXPECT_EQ(model.Lines().GetTextStr(), "first\r\nsecond\r\nthird");

    QMimeData plain;
    plain.setText("customers");
    QDragEnterEvent enterText(QPoint(10, 2), Qt::CopyAction, &plain, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enterText);
    QDropEvent dropText(QPointF(10, 2), Qt::CopyAction, &plain, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &dropText);
    EXPECT_EQ(dropped, 1);
    EXPECT_NE(model.Lines().GetTextStr().find("customers"), std::string::npos);
}

TEST(DcVorMemoTagRecords, KeptPerDocumentAndEntry) {
    TDcVorMemo memo;
    int document = 0;
    memo.CurrentDocumentIndex = [&] { return document; };
    memo.WriteTagRecord(1, {"div", "<div id=a>", 3, 9, 0, 1, "block", 0});
    document = 7;
    memo.WriteTagRecord(1, {"br", "<br/>", 1, 5, 1, 0, "inline", 1});
    EXPECT_EQ(std::get<std::string>(memo.ReadTagRecord("name", 1)), "br");
    EXPECT_EQ(std::get<int>(memo.ReadTagRecord("close_self", 1)), 1);
    document = 0;
    EXPECT_EQ(std::get<std::string>(memo.ReadTagRecord("full_tag", 1)), "<div id=a>");
    EXPECT_EQ(std::get<int>(memo.ReadTagRecord("end", 1)), 9);
    EXPECT_EQ(std::get<int>(memo.ReadTagRecord("has_close", 1)), 1);
    // Never written: empty.
    EXPECT_EQ(std::get<std::string>(memo.ReadTagRecord("type", 0)), "");
    EXPECT_EQ(std::get<int>(memo.ReadTagRecord("start", 0)), 0);
}

} // namespace
