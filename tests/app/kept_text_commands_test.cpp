// Commands that replace text, on a page holding references written out as text and lines
// with breaks of every kind: each is saved with exactly its change, and Undo to the start
// followed by a save gives the page's bytes back.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/document_commands.h"
#include "app/edit_commands.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/general_routines.h"
#include "documents/search_engine.h"
#include "documents/tag_case.h"
#include "editor/model/linear_offsets.h"
#include "foundation/global_options.h"
#include "platform/clipboard.h"

namespace {

namespace fs = std::filesystem;
using foundation::AnsiString;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;

// UTF-8 "Zażółć" and the character U+4E2D both as bytes and written out as a reference.
const std::string kPolish = "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87";
const std::string kHan = "\xE4\xB8\xAD";
const std::string kPage = "<p>" + kPolish + " &#20013; " + kHan + "</p>\r\n<b>x</b>\n<script>var s = \"&#20013;\";</script>\r<i>&#x4E2D;</i>";

class KeptTextCommands : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        platform::SetClipboard(nullptr);
    }
    void TearDown() override {
        platform::SetClipboard(nullptr);
        foundation::ResetGlobalOptionsToDefaults();
    }
};

using Command = std::function<void(documents::TFileObjects& list, documents::TFileObject& doc)>;

void Select(documents::TFileObject& doc, int64_t start, int64_t length) {
    editor::SetSelStart(*doc.MemoSource, start);
    editor::SetSelLength(*doc.MemoSource, length);
}

void SelectAll(documents::TFileObject& doc) {
    doc.MemoSource->SetCaretPos(0, 0);
    Select(doc, 0, static_cast<int64_t>(app::PlainText(doc).size()));
}

// Where `what` starts in the document's text (each break one character).
int64_t Offset(documents::TFileObject& doc, const std::string& what) {
    return static_cast<int64_t>(app::PlainText(doc).find(what));
}

void ReplaceEverywhere(documents::TFileObject& doc, const char* pattern, const char* replacement) {
    documents::TSearchEngine engine(*doc.MemoSource);
    documents::TFindOptions o;
    o.Text = pattern;
    o.Replacement = replacement;
    o.RegExp = true;
    o.Direction = documents::TSearchDirection::Everywhere;
    int count = 0;
    engine.ReplaceAll(o, false, count);
}

TEST_F(KeptTextCommands, EveryCommandKeepsReferencesAndBreaksItLeavesAlone) {
    const std::string script = "<script>var s = \"&#20013;\";</script>";
    struct Case {
        const char* name;
        Command command;
        std::string saved;
    } cases[] = {
        {"tags in upper case",
         [](auto&, auto& doc) {
             app::ChangeWholeText(doc, [](const AnsiString& s) {
                 AnsiString text = s;
                 documents::ChangeTagCase(true, text);
                 return text;
             });
         },
         "<P>" + kPolish + " &#20013; " + kHan + "</P>\r\n<B>x</B>\n<SCRIPT>var s = \"&#20013;\";</SCRIPT>\r<I>&#x4E2D;</I>"},
        {"tags taken away",
         [](auto&, auto& doc) { app::ChangeWholeText(doc, [](const AnsiString& s) { return documents::RemoveTagsFromText(s); }); },
         kPolish + " &#20013; " + kHan + "\r\nx\nvar s = \"&#20013;\";\r&#x4E2D;"},
        {"Polish letters taken away",
         [](auto& list, auto&) { app::RemovePolishLetters(list, 0, true); },
         "<p>Zazolc &#20013; " + kHan + "</p>\r\n<b>x</b>\n" + script + "\r<i>&#x4E2D;</i>"},
        {"a formatter's result put in whole",
         [](auto& list, auto&) {
             AnsiString text = list.GetText(0);
             const size_t at = text.find("var s");
             text.insert(at, "\r\n  ");
             text.insert(text.find(";</script>") + 1, "\r\n");
             list.SetText(0, text, true);
         },
         // The breaks the result puts into the script's line end as that line did.
         "<p>" + kPolish + " &#20013; " + kHan + "</p>\r\n<b>x</b>\n<script>\r  var s = \"&#20013;\";\r</script>\r<i>&#x4E2D;</i>"},
        {"selection duplicated",
         [](auto&, auto& doc) { Select(doc, Offset(doc, "\"&#20013;\""), 10); app::DuplicateSelection(doc); },
         "<p>" + kPolish + " &#20013; " + kHan + "</p>\r\n<b>x</b>\n<script>var s = \"&#20013;\"\"&#20013;\";</script>\r<i>&#x4E2D;</i>"},
        {"selection across a break duplicated",
         [](auto&, auto& doc) { Select(doc, Offset(doc, "<b>"), Offset(doc, "var") - Offset(doc, "<b>")); app::DuplicateSelection(doc); },
         "<p>" + kPolish + " &#20013; " + kHan + "</p>\r\n<b>x</b>\n<script><b>x</b>\n" + script + "\r<i>&#x4E2D;</i>"},
        {"script line copied and put in as a list",
         [script](auto&, auto& doc) {
             Select(doc, Offset(doc, "<script>"), static_cast<int64_t>(script.size()));
             doc.MemoSource->CopyToClipboard();
             doc.MemoSource->ClearSelection();
             doc.MemoSource->SetCaretPos(doc.MemoSource->GetLineDisplayLength(3), 3);
             // As the window's command does: the clipboard's text with its marks.
             platform::ClipboardMarks marks;
             const AnsiString text = platform::CurrentClipboard().MarkedText(marks);
             app::PasteConverted(doc, 3, text, false, marks.literals);
         },
         "<p>" + kPolish + " &#20013; " + kHan + "</p>\r\n<b>x</b>\n" + script + "\r<i>&#x4E2D;</i><ul>\r\n    <li>" + script +
             "</li>\r\n</ul>"},
        {"all cut and pasted back",
         [](auto&, auto& doc) {
             SelectAll(doc);
             doc.MemoSource->CutToClipboard();
             doc.MemoSource->PasteFromClipboard();
         },
         kPage},
        {"lines across breaks cut and pasted at the end",
         [](auto&, auto& doc) {
             Select(doc, Offset(doc, "<b>"), Offset(doc, "<i>") - Offset(doc, "<b>"));
             doc.MemoSource->CutToClipboard();
             doc.MemoSource->SetCaretPos(doc.MemoSource->GetLineDisplayLength(1), 1);
             doc.MemoSource->PasteFromClipboard();
         },
         "<p>" + kPolish + " &#20013; " + kHan + "</p>\r\n<i>&#x4E2D;</i><b>x</b>\n" + script + "\r"},
        {"regular expression replacing every character by itself",
         [](auto&, auto& doc) {
             documents::TSearchEngine engine(*doc.MemoSource);
             documents::TFindOptions o;
             o.Text = "(.)";
             o.Replacement = "$1";
             o.RegExp = true;
             o.Direction = documents::TSearchDirection::Everywhere;
             int count = 0;
             engine.ReplaceAll(o, false, count);
         },
         kPage},
        {"regular expression groups swapped around a reference held as text",
         [](auto&, auto& doc) { ReplaceEverywhere(doc, "(Za\\S+)[ ](&.20013;)", "$2 $1"); },
         "<p>&#20013; " + kPolish + " " + kHan + "</p>\r\n<b>x</b>\n" + script + "\r<i>&#x4E2D;</i>"},
        {"regular expression moving a reference held as text",
         [](auto&, auto& doc) { ReplaceEverywhere(doc, "(s[ ]=[ ])(\"[^\"]+\")", "$2$1"); },
         "<p>" + kPolish + " &#20013; " + kHan + "</p>\r\n<b>x</b>\n<script>var \"&#20013;\"s = ;</script>\r<i>&#x4E2D;</i>"},
        {"selection put in quotes",
         [](auto&, auto& doc) {
             SelectAll(doc);
             app::ChangeSelectedText(doc, [](const AnsiString& s) { return "&quot;" + s + "&quot;"; });
         },
         "&quot;<p>" + kPolish + " &#20013; " + kHan + "</p>\r\n<b>x</b>\n" + script + "\r<i>&#x4E2D;</i>&quot;"},
        {"line breaks marked",
         [](auto&, auto& doc) {
             SelectAll(doc);
             app::ChangeSelectedText(doc, [](const AnsiString& s) { return app::AppendBrToLines(s, false, false); });
         },
         "<p>" + kPolish + " &#20013; " + kHan + "</p><br>\r\n<b>x</b><br>\n" + script + "<br>\r<i>&#x4E2D;</i><br>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = env.Root() / "page.html";
        WriteFileBytes(file, kPage);
        documents::TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(file.string(), true));
        documents::TFileObject& doc = *list.GetDocument(0);
        ASSERT_EQ(doc.LiteralReferenceCount(), 3);
        c.command(list, doc);
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(ReadFileBytes(file), c.saved);
        while (doc.MemoSource->CanUndo()) doc.MemoSource->Undo();
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(ReadFileBytes(file), kPage);
    }
}

// A page of four lines, each with its own break (the last has none): the lines moved,
// copied or wrapped by a command keep their references and take their breaks along.
struct TLinePage {
    const char* name;
    std::string p, b, script, i;  // the lines, in this order in the file
};

const std::string kBreaks[] = {"\r\n", "\n", "\r"};  // after p, b and script; CR LF is usual

TEST_F(KeptTextCommands, MovedLinesKeepTheirReferencesAndBreaks) {
    const TLinePage pages[] = {
        {"UTF-8", "<p>" + kPolish + " &#20013; " + kHan + "</p>", "<b>x</b>", "<script>var s = \"&#20013;\";</script>",
         "<i>&#x4E2D;</i>"},
        // Windows-1250: every reference in the file is text; the written-out hex form shows it.
        {"windows-1250", "<p>Za\xBF\xF3\xB3\xE6 &#x4E2D; &#20013;</p>", "<b>x</b>", "<script>var s = \"&#x4E2D;\";</script>",
         "<i>&#x4E2D;</i>"},
    };
    // What each command makes of the lines: the lines in their new order, each followed by
    // the break given ("" for none).
    using Layout = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        Command command;
        std::function<Layout(const TLinePage&)> layout;
    } cases[] = {
        {"lines sorted",
         [](auto&, auto& doc) { SelectAll(doc); app::SortSelectedLines(doc, app::TLineOrder::Alphabetical, false); },
         [](const TLinePage& pg) { return Layout{{pg.b, "\n"}, {pg.i, "\r\n"}, {pg.p, "\r\n"}, {pg.script, ""}}; }},
        {"lines sorted descending by length",
         [](auto&, auto& doc) { SelectAll(doc); app::SortSelectedLines(doc, app::TLineOrder::ByLength, true); },
         [](const TLinePage& pg) { return Layout{{pg.script, "\r"}, {pg.p, "\r\n"}, {pg.i, "\r\n"}, {pg.b, ""}}; }},
        {"first line moved down",
         [](auto&, auto& doc) { doc.MemoSource->SetCaretPos(0, 0); app::MoveLines(doc, +1); },
         [](const TLinePage& pg) { return Layout{{pg.b, "\n"}, {pg.p, "\r\n"}, {pg.script, "\r"}, {pg.i, ""}}; }},
        {"script line moved up",
         [](auto&, auto& doc) { doc.MemoSource->SetCaretPos(0, 2); app::MoveLines(doc, -1); },
         [](const TLinePage& pg) { return Layout{{pg.p, "\r\n"}, {pg.script, "\r"}, {pg.b, "\n"}, {pg.i, ""}}; }},
        {"last line moved up",
         [](auto&, auto& doc) { doc.MemoSource->SetCaretPos(0, 3); app::MoveLines(doc, -1); },
         [](const TLinePage& pg) { return Layout{{pg.p, "\r\n"}, {pg.b, "\n"}, {pg.i, "\r\n"}, {pg.script, ""}}; }},
        {"two selected lines moved down",
         [](auto&, auto& doc) { Select(doc, 0, Offset(doc, "<script")); app::MoveLines(doc, +1); },
         [](const TLinePage& pg) { return Layout{{pg.script, "\r"}, {pg.p, "\r\n"}, {pg.b, "\n"}, {pg.i, ""}}; }},
        {"script line duplicated",
         [](auto&, auto& doc) { doc.MemoSource->SetCaretPos(3, 2); app::DuplicateCaretLine(doc); },
         [](const TLinePage& pg) {
             return Layout{{pg.p, "\r\n"}, {pg.b, "\n"}, {pg.script, "\r"}, {pg.script, "\r"}, {pg.i, ""}};
         }},
        {"last line duplicated",
         [](auto&, auto& doc) { doc.MemoSource->SetCaretPos(0, 3); app::DuplicateCaretLine(doc); },
         [](const TLinePage& pg) {
             return Layout{{pg.p, "\r\n"}, {pg.b, "\n"}, {pg.script, "\r"}, {pg.i, "\r\n"}, {pg.i, ""}};
         }},
        {"all framed in a table",
         [](auto&, auto& doc) { SelectAll(doc); app::FrameSelection(doc, false); },
         [](const TLinePage& pg) {
             return Layout{{"<table border=\"1\">", "\r\n"}, {"<tr><td>" + pg.p, "\r\n"}, {pg.b, "\n"}, {pg.script, "\r"},
                           {pg.i + "</td></tr>", "\r\n"}, {"</table>", ""}};
         }},
        {"all indented",
         [](auto&, auto& doc) {
             doc.MemoSource->SetBlockIndent(2);
             SelectAll(doc);
             app::IndentCaretOrBlock(doc, false);
         },
         [](const TLinePage& pg) {
             return Layout{{"  " + pg.p, "\r\n"}, {"  " + pg.b, "\n"}, {"  " + pg.script, "\r"}, {"  " + pg.i, ""}};
         }},
        {"all indented and unindented",
         [](auto&, auto& doc) {
             doc.MemoSource->SetBlockIndent(2);
             SelectAll(doc);
             app::IndentCaretOrBlock(doc, false);
             SelectAll(doc);
             app::IndentCaretOrBlock(doc, true);
         },
         [](const TLinePage& pg) { return Layout{{pg.p, "\r\n"}, {pg.b, "\n"}, {pg.script, "\r"}, {pg.i, ""}}; }},
    };
    for (const TLinePage& pg : pages) {
        const std::string page = pg.p + kBreaks[0] + pg.b + kBreaks[1] + pg.script + kBreaks[2] + pg.i;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pg.name) + ": " + c.name);
            std::string saved;
            for (const auto& [line, lineBreak] : c.layout(pg)) saved += line + lineBreak;
            const fs::path file = env.Root() / "page.html";
            WriteFileBytes(file, page);
            documents::TFileObjects list;
            ASSERT_TRUE(list.OpenDocument(file.string(), true));
            documents::TFileObject& doc = *list.GetDocument(0);
            ASSERT_EQ(doc.LiteralReferenceCount(), 4 - (pg.name[0] == 'U' ? 1 : 0));
            c.command(list, doc);
            ASSERT_TRUE(list.SaveDocument(0));
            EXPECT_EQ(ReadFileBytes(file), saved);
            while (doc.MemoSource->CanUndo()) doc.MemoSource->Undo();
            ASSERT_TRUE(list.SaveDocument(0));
            EXPECT_EQ(ReadFileBytes(file), page);
        }
    }
}

} // namespace
