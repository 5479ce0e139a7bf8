// Clipboard formats, HTML and RTF export files read back by a real RTF reader, and
// printing to PDF read back with pdftotext.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include "editor/ui/memo_printer.h"
#include "editor/ui/qt_clipboard.h"
#include "memo_ui_support.h"
#include "platform/ansi_text.h"

namespace editor {
namespace {

// Runs a program of the system; the test fails clearly when it is missing.
QString RunProgram(const QString& program, const QStringList& args) {
    const QString path = QStandardPaths::findExecutable(program);
    // A non-fatal failure is recorded because a function that returns a value can't use the ASSERT
    // macros. The caller goes on with an empty string, so its own text comparison usually fails as
    // well.
    if (path.isEmpty()) {
        ADD_FAILURE() << program.toStdString() << " is not installed (scripts/install-deps installs it)";
        return {};
    }
    QProcess p;
    p.start(path, args);
    // The wait ends after 30 seconds, so a hanging tool can't block the run. A timeout and a
    // non-zero exit code are reported the same way, with what the tool wrote to standard error.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text unrtf reads from RTF bytes (through its HTML output, which keeps every character).
QString ReadRtf(const QByteArray& rtf, const QTemporaryDir& dir) {
    const QString file = dir.filePath(QStringLiteral("read.rtf"));
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(rtf);
    // Closing flushes the buffered bytes to disk; unrtf opens the file by name as a separate
    // process and would otherwise read a short or empty file.
    f.close();
    QTextDocument doc;
    doc.setHtml(RunProgram(QStringLiteral("unrtf"), {QStringLiteral("--html"), file}));
    // Non-breaking spaces become plain ones and both ends are trimmed, so an expected text must
    // not start or end with white space.
    return doc.toPlainText().replace(QChar(0xA0), QLatin1Char(' ')).trimmed();
}

class MemoClipboard : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetClipboard(std::make_unique<TQtClipboard>());
        test::Prepare(memo);
    }
    // Runs even when an ASSERT ends the test body early, so the clipboard set here doesn't reach
    // the next test. The memo is a member and is destroyed only after this.
    void TearDown() override { platform::SetClipboard(nullptr); }
    TDCMemo memo;
    QTemporaryDir dir;
};

TEST_F(MemoClipboard, PlainCopyWritesLineFeedsAndPasteTakesAnyLineBreak) {
    memo.Source().Lines().SetTextStr("line one\r\nline two");
    memo.SelectAll();
    memo.CopyToClipboard();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(data->text(), "line one\nline two");
    EXPECT_FALSE(data->hasFormat(kRtfMime));
    // Three kinds of break in one text. The pair \r\n must count as one break: the result is the
    // four lines a, b, c, d, with no empty line between b and c.
    QGuiApplication::clipboard()->setText(QStringLiteral("a\rb\r\nc\nd"));
    memo.Source().Lines().SetTextStr("");
    memo.PasteFromClipboard();
    EXPECT_EQ(memo.Source().Lines().GetTextStr(), "a\r\nb\r\nc\r\nd");
}

TEST_F(MemoClipboard, RtfCopyCarriesBothFormatsAndReadsBackAsTheText) {
    ASSERT_TRUE(dir.isValid());
    auto parser = test::HtmlPhpParser();
    memo.SetSyntaxParser(parser.get());
    memo.Properties().ClipboardType = cbRtf;
    // Braces and backslashes are control characters in RTF and must come back as text. The bytes
    // above 127 test the code page conversion, and the empty line tests that two breaks in a row
    // survive.
    const std::string source = "<p class=\"x\">{braces} \\ back</p>\r\n<?php echo 'Za\xBF\xF3\xB3\xE6'; ?>\r\n\r\nend";
    memo.Source().Lines().SetTextStr(source);
    memo.SelectAll();
    memo.CopyToClipboard();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasText());
    ASSERT_TRUE(data->hasFormat(kRtfMime));
    // Both clipboard formats are held against this one string: the source decoded from its code
    // page, with \r\n reduced to \n.
    const QString expected = platform::AnsiToQString(source).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(data->text().toStdString(), expected.toStdString());
    EXPECT_EQ(ReadRtf(data->data(kRtfMime), dir).toStdString(), expected.toStdString());
    EXPECT_FALSE(RtfBlockFlag());
    // The parser is local to this test while the memo belongs to the fixture and lives longer, so
    // the memo must let go of it before the parser is destroyed.
    memo.SetSyntaxParser(nullptr);
}

TEST_F(MemoClipboard, ExportFilesReplaceOldOnes) {
    ASSERT_TRUE(dir.isValid());
    memo.Source().Lines().SetTextStr("first & <second>");
    const std::string html = dir.filePath(QStringLiteral("out.html")).toStdString();
    const std::string rtf = dir.filePath(QStringLiteral("out.rtf")).toStdString();
    {
        QFile old(QString::fromStdString(html));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Filler that would still show behind the new content if the export wrote over the file
        // without truncating it. The block closes the file before the export opens it.
        old.write(QByteArray(5000, 'x'));
    }
    memo.ExportToHTMLFile(html);
    memo.ExportToRTFFile(rtf);
    QFile h(QString::fromStdString(html));
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    const QByteArray htmlBytes = h.readAll();
    EXPECT_FALSE(htmlBytes.contains("xxxx"));
    QTextDocument doc;
    // The HTML reader decodes entities, so the text matches only if the export escaped & and the
    // angle brackets; a bare <second> would be taken for a tag.
    doc.setHtml(QString::fromUtf8(htmlBytes));
    EXPECT_EQ(doc.toPlainText().trimmed(), "first & <second>");
    QFile r(QString::fromStdString(rtf));
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadRtf(r.readAll(), dir), "first & <second>");
}

// ---- printing

std::string ClipboardNumbered(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "\r\n" : "") + ("line " + std::to_string(i));
    return text;
}

class MemoPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        test::Prepare(memo);
        memo.Source().ObjectName = "report.php";
    }
    // The pages pdftotext reads from the file.
    std::vector<QString> Pages(const QString& pdf) {
        QStringList pages = RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                .split(QChar('\f'));
        // pdftotext ends each page with a form feed, so the split leaves an empty piece after the
        // last page. If the tool failed, the only piece is empty and the result has no pages.
        if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
        return {pages.begin(), pages.end()};
    }
    TDCMemo memo;
    QTemporaryDir dir;
};

TEST_F(MemoPrinting, ThreePagesWithHeaderAndPageNumbers) {
    memo.Properties().PrintOptions = TDCPrintOptions{poPrintHeader};
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    int rows = 0;
    {
        QPdfWriter probe(dir.filePath(QStringLiteral("probe.pdf")));
        // The row count depends on the output device, so it is measured on a writer with the same
        // default settings as the one printed to below.
        rows = TMemoPrinter(memo).RowsPerPage(probe);
    }
    ASSERT_GT(rows, 5);
    // Two full pages and three lines on a third: with 50 rows a page, 103 lines split into 50, 50
    // and 3.
    memo.Source().Lines().SetTextStr(ClipboardNumbered(2 * rows + 3));
    {
        // The block matters: the PDF is completed when the writer is destroyed, and pdftotext must
        // not read it before that.
        QPdfWriter writer(pdf);
        EXPECT_EQ(memo.PrintTo(writer), 3);
    }
    const std::vector<QString> pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pages[i].contains(QStringLiteral("report.php")));
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Page %1/3").arg(i + 1)));
        EXPECT_TRUE(pages[i].contains(QStringLiteral("line %1\n").arg(i * rows))) << pages[i].toStdString();
    }
    EXPECT_FALSE(pages[0].contains(QStringLiteral("line %1\n").arg(rows)));
}

TEST_F(MemoPrinting, ALongLineIsPrintedWholeAtTheScreenSize) {
    // The page's text keeps the editor's size: sixty characters fit on one printed line.
    memo.Properties().PrintOptions = TDCPrintOptions{poPrintHeader};
    memo.Source().Lines().SetTextStr("the quick brown fox jumps over the lazy dog, twice a day");
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    {
        QPdfWriter writer(pdf);
        EXPECT_EQ(memo.PrintTo(writer), 1);
    }
    const std::vector<QString> pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    // A wrapped line would have a break inside the phrase, and the search would fail.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("the quick brown fox jumps over the lazy dog, twice a day")))
        << pages[0].toStdString();
}

TEST_F(MemoPrinting, CancelStopsAfterTheCurrentPageAndSelectionPrintsAlone) {
    memo.Properties().PrintOptions = TDCPrintOptions{poShowProgress, poPrintHeader};
    memo.Source().Lines().SetTextStr(ClipboardNumbered(400));
    const QString pdf = dir.filePath(QStringLiteral("cancelled.pdf"));
    {
        QPdfWriter writer(pdf);
        TMemoPrinter printer(memo);
        printer.OnPage = [](int page, TMemoPrintProgress* progress) {
            ASSERT_NE(progress, nullptr);
            // Cancelling when page 2 is announced leaves one page, both in the returned count and
            // in the file.
            if (page == 2) progress->Cancelled = true;
        };
        EXPECT_EQ(printer.Print(writer, "PDF"), 1);
    }
    EXPECT_EQ(Pages(pdf).size(), 1u);

    memo.Properties().PrintOptions = TDCPrintOptions{poPrintSel, poPrintHeader};
    memo.Source().SetSelection(stStreamSel, 0, 10, 7, 11);
    const QString sel = dir.filePath(QStringLiteral("selection.pdf"));
    {
        QPdfWriter writer(sel);
        EXPECT_EQ(memo.PrintTo(writer), 1);
    }
    const std::vector<QString> pages = Pages(sel);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("<Selected block>")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("line 10")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("line 11")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("line 12")));
    // The selection is back after printing.
    EXPECT_EQ(memo.Source().GetSelectionRect(), (TRect{0, 10, 7, 11}));
}

} // namespace
} // namespace editor

namespace editor {
namespace {

TEST(MemoContextMenu, ItemsFollowSelectionAndReadOnly) {
    platform::SetClipboard(std::make_unique<TQtClipboard>());
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    TDCMemo memo;
    test::Prepare(memo);
    memo.Source().Lines().SetTextStr("some text");
    // Loading the text must not count as an edit, or Undo would be enabled from the start.
    memo.Source().ClearUndo();
    EXPECT_FALSE(memo.PrepareDefaultMenu()->actions().front()->isEnabled()) << "nothing to undo";
    struct Case {
        bool readOnly, selected;
        std::vector<bool> enabled;  // Cut, Copy, Paste, Delete, Select All
    };
    // Cut and Delete need a selection and a writable text, Copy needs only the selection, Paste
    // only a writable text, since the clipboard holds text throughout. Select All stays enabled in
    // these cases.
    const std::vector<Case> cases = {
        {false, true, {true, true, true, true, true}},
        {false, false, {false, false, true, false, true}},
        {true, true, {false, true, false, false, true}},
    };
    for (const Case& c : cases) {
        memo.Source().SetReadOnly(c.readOnly);
        if (c.selected) memo.SelectAll();
        else memo.Source().ClearSelection();
        QMenu* menu = memo.PrepareDefaultMenu();
        std::vector<bool> enabled;
        // The first action is Undo, checked on its own. Without it and the separators, the list
        // must match the five expected flags in order and in number.
        for (QAction* a : menu->actions().mid(1))
            if (!a->isSeparator()) enabled.push_back(a->isEnabled());
        EXPECT_EQ(enabled, c.enabled) << c.readOnly << c.selected;
    }
    // After an edit Undo is offered.
    memo.Source().SetReadOnly(false);
    memo.Source().InsertAtCaret("x");
    EXPECT_TRUE(memo.PrepareDefaultMenu()->actions().front()->isEnabled());
    platform::SetClipboard(nullptr);
}

} // namespace
} // namespace editor
