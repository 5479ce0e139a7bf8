// The markup structure at the caret: open elements, namespaces in force, the set and
// definition of a tag name, the start tag around the caret.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>
#include <string>
#include <vector>

#include "documents/document_classes.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "documents/search_engine.h"
#include "documents/tag_at_cursor.h"
#include "foundation/user_data_folder.h"
#include "documents_fixture.h"
#include "editor/model/memo_source.h"
#include "foundation/encodings.h"
#include "language/tag.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"
#include "platform/locations.h"

namespace {

using namespace documents;
namespace fs = std::filesystem;

// The text without its "|" and the caret at the "|" (a CR LF pair counting once).
std::pair<std::string, int> TagAtCursorMarked(const std::string& marked) {
    const size_t at = marked.find('|');
    int caret = 0;
    for (size_t i = 0; i < at; ++i)
        if (!(marked[i] == '\r' && i + 1 < at && marked[i + 1] == '\n')) ++caret;
    return {marked.substr(0, at) + marked.substr(at + 1), caret};
}

using TagAtCursor = documents::test::ShippedTagSetsTest;

TEST(OpenTag, InnermostOpenElement) {
    const struct {
        const char* text;
        const char* open;
    } cases[] = {
        {"<ul><li>|", "li"},
        {"<ul><li>a</li>|", "ul"},
        {"<ul><li>a</LI>\r\n|</ul>", "ul"},
        {"<ul></ol>|", "ul"},                       // a closing tag without its start changes nothing
        {"<div class=\"x\"><br/><img src=a />|", "div"},  // empty-element tags are no open elements
        {"<div><!-- <p> --><?php echo 1 ?>|", "p"},  // a comment's "<p>" is read as a tag, as designed
        {"<div><p class=\"a|\">", "div"},           // the caret inside a tag ends the walk
        {"<DIV id=x>\r\n<SPAN>\r\n|", "SPAN"},
        {"|<div>", ""},
        {"text|", ""},
    };
    for (const auto& c : cases) {
        const auto [text, caret] = TagAtCursorMarked(c.text);
        EXPECT_EQ(OpenTagAt(text, caret), c.open) << c.text;
    }
}

TEST(Namespaces, DeclarationsInForceAtTheCaret) {
    const auto [text, caret] =
        TagAtCursorMarked("<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:m=\"http://www.w3.org/1998/Math/MathML\">\r\n"
               "<body><svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xl=\"http://www.w3.org/1999/xlink\">\r\n<g>|");
    std::vector<AnsiString> list;
    AnsiString defaultNs;
    CollectXmlNamespacesAt(text, caret, list, defaultNs);
    EXPECT_EQ(list, (std::vector<AnsiString>{"m=http://www.w3.org/1998/Math/MathML", "xl=http://www.w3.org/1999/xlink"}));
    EXPECT_EQ(defaultNs, "http://www.w3.org/2000/svg");

    // The outermost element's own default namespace is never reported; a closed element's
    // declarations are out of force.
    const auto [outer, outerCaret] = TagAtCursorMarked("<html xmlns=\"http://www.w3.org/1999/xhtml\"><svg xmlns:q=\"u\"></svg>|");
    list.clear();
    defaultNs.clear();
    CollectXmlNamespacesAt(outer, outerCaret, list, defaultNs);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(defaultNs, "");

    // The tag holding the caret counts, also an empty-element one.
    const auto [inTag, inTagCaret] = TagAtCursorMarked("<p><math xmlns=\"http://www.w3.org/1998/Math/MathML\" |/>");
    list.clear();
    CollectXmlNamespacesAt(inTag, inTagCaret, list, defaultNs);
    EXPECT_EQ(defaultNs, "http://www.w3.org/1998/Math/MathML");
}

TEST_F(TagAtCursor, DefinitionsBySetAndNamespace) {
    const auto [text, caret] = TagAtCursorMarked("<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<body>\r\n"
                                      "<svg xmlns=\"http://www.w3.org/2000/svg\">|</svg>");
    language::TTagData2* set = nullptr;
    language::TTagDataTag* tag = nullptr;
    FindTagDefinitionAt(text, caret, "XHTML 1.0", false, "circle", set, tag);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Name, "SVG 1.1");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->Name, "circle");

    // Directly inside the root the document's own set is used.
    const auto [root, rootCaret] = TagAtCursorMarked("<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<body>|");
    FindTagDefinitionAt(root, rootCaret, "XHTML 1.0", false, "table", set, tag);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Name, "XHTML 1.0");
    EXPECT_NE(tag, nullptr);

    // A prefix names its namespace's set; an unknown prefix or an empty part gives nothing.
    const auto [prefixed, prefixedCaret] =
        TagAtCursorMarked("<html><body xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:math>|");
    FindTagDefinitionAt(prefixed, prefixedCaret, "HTML 5", false, "m:mrow", set, tag);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Name, "MathML");
    EXPECT_NE(tag, nullptr);
    FindTagDefinitionAt(prefixed, prefixedCaret, "HTML 5", false, "q:mrow", set, tag);
    EXPECT_EQ(set, nullptr);
    FindTagDefinitionAt(prefixed, prefixedCaret, "HTML 5", false, "m:", set, tag);
    EXPECT_EQ(set, nullptr);
    EXPECT_EQ(tag, nullptr);

    // The visual view always answers from HTML 5.
    FindTagDefinitionAt(prefixed, prefixedCaret, "XHTML 1.0", true, "video", set, tag);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Name, "HTML 5");
}

TEST(StartTag, BoundsAroundTheCaret) {
    const struct {
        const char* text;
        const char* tag;  // empty: none
    } cases[] = {
        {"<p>x <img src=\"a.png\" | alt=\"\"> y", "<img src=\"a.png\"  alt=\"\">"},
        {"<img\r\n src=a|\r\n alt=b>", "<img  src=a  alt=b>"},  // line breaks count once (read flat)
        {"<p>text</p|>", ""},                                    // a closing tag is never taken
        {"<a href=\"<?php echo $u ?>\" |>", "<a href=\"<?php echo $u ?>\" >"},
        {"<!DOCTYPE html |>", "<!DOCTYPE html >"},
        {"<p>|text", "<p>"},                                      // right behind its ">" still counts
        {"<p>t|ext", ""},                                         // further behind it does not
        {"<p <b>|", "<b>"},
    };
    for (const auto& c : cases) {
        const auto [text, caret] = TagAtCursorMarked(c.text);
        int start = -1, end = -1;
        const bool found = StartTagBoundsAt(text, caret, start, end);
        EXPECT_EQ(found, *c.tag != 0) << c.text;
        if (found && *c.tag) {
            std::string flat;
            for (size_t i = 0; i < text.size(); ++i) {
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                flat.push_back(text[i] == '\r' || text[i] == '\n' ? ' ' : text[i]);
            }
            EXPECT_EQ(flat.substr(size_t(start), size_t(end - start + 1)), c.tag) << c.text;
        }
    }
    EXPECT_TRUE(IsOneTag("<a href=\"<% =x %>\">"));
    EXPECT_FALSE(IsOneTag("<b>x</b>"));
    EXPECT_FALSE(IsOneTag("b>"));
}

TEST(OtherAttributes, CopiedUnlessKnown) {
    const language::TTag source = language::TTag::CreateFromText("<img SRC=a.png alt=\"x\" data-x=1 Width=3>");
    language::TTag dest = language::TTag::CreateFromText("<img>");
    CopyOtherAttributes(source, dest, "+SRC+ALT+");
    EXPECT_EQ(dest.GetArgumentNames(), language::TTag::CreateFromText("<img data-x=1 Width=3>").GetArgumentNames());
}

} // namespace

// The walk taken up again from the last call must give what a walk from the start gives,
// whatever was edited before or after the place it is taken up from.
TEST(MarkupStructureAgain, EditsAnywhereGiveTheAnswersOfAFreshWalk) {
    const char* const pieces[] = {"<div>", "</div>", "<p>", "text ", "\r\n", "<br/>", "<ul>", "<li>", "</li>", "</ul>",
                                  "<svg xmlns=\"http://www.w3.org/2000/svg\">", "</svg>", "<x:y xmlns:x=\"urn:x\">", "</x:y>",
                                  "<!-- c -->", "<a href='x'>", "</a>", "<", ">", "<span\r\nclass=\"s\">"};
    std::mt19937 random(20261214);
    const auto piece = [&] { return std::string(pieces[random() % (sizeof pieces / sizeof *pieces)]); };
    std::string text;
    while (text.size() < 30000) text += piece();
    const auto fresh = [](const std::string& t, int caret) {
        MarkupStructureAt("x", 1);  // another text: the kept walk does not hold
        return MarkupStructureAt(t, caret);
    };
    int mismatches = 0;
    for (int round = 0; round < 300; ++round) {
        // Prime the kept walk near the end, edit, ask again.
        const int first = static_cast<int>(text.size()) - 1 - static_cast<int>(random() % 2000);
        MarkupStructureAt(text, first);
        const size_t at = random() % 4 == 0 ? random() % text.size() : text.size() - 1 - random() % 6000;
        if (random() % 3 == 0 && at + 3 < text.size())
            text.erase(at, 1 + random() % 3);
        else
            text.insert(at, piece());
        const int caret = static_cast<int>(text.size()) - 1 - static_cast<int>(random() % 3000);
        const TMarkupStructure again = MarkupStructureAt(text, caret);
        const TMarkupStructure expected = fresh(text, caret);
        if (again.openTag != expected.openTag || again.namespaces != expected.namespaces ||
            again.defaultNamespace != expected.defaultNamespace)
            ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
}

// Line breaks of every form count as one blank: a change between them and blanks is no
// change to the kept walk, and a change of a tag after them is one.
TEST(MarkupStructureAgain, LoneLineBreaksReadAsBlanks) {
    const std::string head = "<div>\n<ul>\r<li>x</li>\r\n";
    std::string text = head;
    while (text.size() < 20000) text += "<p>a\nb</p>\r";
    text += "<span>";
    const int caret = static_cast<int>(MakeWorkingText(text).size());
    EXPECT_EQ(MarkupStructureAt(text, caret).openTag, "span");
    std::string blanks = text;
    for (char& c : blanks)
        if (c == '\n' || c == '\r') c = ' ';
    blanks.erase(blanks.find("  "), 1);  // the CR LF pair of the head is one blank
    EXPECT_EQ(MarkupStructureAt(blanks, caret).openTag, "span");
    // The list's start tag becomes a closing tag of the same length: only the division is open.
    std::string closed = text;
    closed.replace(closed.find("<ul>"), 4, "</a>");
    closed.erase(closed.size() - 6);
    const int closedCaret = static_cast<int>(MakeWorkingText(closed).size());
    MarkupStructureAt(text, caret);
    EXPECT_EQ(MarkupStructureAt(closed, closedCaret).openTag, "div");
}

// The walk reads the text as stored (line breaks of every form as blanks, a CR LF pair
// counting once); its answers equal those over the text with every line break made one blank.
TEST(MarkupStructureAgain, StoredTextGivesTheAnswersOfTheFlatText) {
    const char* const pieces[] = {"<div>", "</div\r\n>", "<p\n>", "text ", "\r\n", "\r", "\n", "<br/>", "<ul>", "</ul>",
                                  "<li\r>", "</li>", "<x:y\r\nxmlns:x=\"urn:\r\nx\">", "</x:y>", "<svg\nxmlns=\"u\">",
                                  "</svg>", "<span\r\nclass=\"s\">", "</span\r>", "<a\r\n", "<", ">", "<!-- c -->"};
    std::mt19937 random(5150);
    for (int round = 0; round < 60; ++round) {
        std::string text;
        const size_t size = round % 4 == 0 ? 3000 : 300;
        while (text.size() < size) text += pieces[random() % (sizeof pieces / sizeof *pieces)];
        if (round % 5 == 0) text += "<div " + std::string(400, 'x') + "\r\n" + std::string(300, 'y');  // no ">" again
        std::string flat = MakeWorkingText(text);
        for (char& c : flat)
            if (c == '\r' || c == '\n') c = ' ';
        std::vector<int> carets;
        for (int i = 0; i < 25; ++i) carets.push_back(1 + static_cast<int>(random() % static_cast<unsigned>(flat.size())));
        if (round % 5 == 0)  // around where a tag without ">" is cut (501 characters, the line break counting once)
            for (int k = 499; k <= 503; ++k) carets.push_back(static_cast<int>(flat.rfind("<div ")) + k);
        for (const int caret : carets) {
            MarkupStructureAt("x", 1);  // no kept walk holds for either
            const TMarkupStructure stored = MarkupStructureAt(text, caret);
            MarkupStructureAt("x", 1);
            const TMarkupStructure expected = MarkupStructureAt(flat, caret);
            EXPECT_EQ(stored.openTag, expected.openTag) << "round " << round << " caret " << caret;
            EXPECT_EQ(stored.namespaces, expected.namespaces) << "round " << round << " caret " << caret;
            EXPECT_EQ(stored.defaultNamespace, expected.defaultNamespace) << "round " << round << " caret " << caret;
        }
    }
}

namespace {

const char* const kModelWalkPieces[] = {"<div>", "</div>", "<p>", "Za\xbf\xf3\xb3\xe6 ", "\r\n", "<br/>", "<ul>", "<li>",
                                        "</li>", "</ul>", "<svg xmlns=\"http://www.w3.org/2000/svg\">", "</svg>",
                                        "<x:y xmlns:x=\"urn:x\">", "</x:y>", "<!-- c -->", "<a href='x'>", "</a>", "<", ">",
                                        "<span\r\nclass=\"s\">", "</span>", "<td\r\n", "<style>", "</style>",
                                        "<?php ", "?>", "<script>", "</script>", "'", ".c1 { }", "p.c2 { }"};

std::string ModelWalkPage(std::mt19937& random, size_t size) {
    std::string text = "<html>\r\n<body>\r\n";
    while (text.size() < size) text += kModelWalkPieces[random() % std::size(kModelWalkPieces)];
    return text;
}

// The structure at a caret of a model (its linear offset), walked from states kept for the
// model, and the same walked from the start of its text.
void ExpectModelWalkAsFresh(editor::TMemoSource& model, int caret, const std::string& trace) {
    const std::string text = model.Lines().GetTextStr();
    const TMarkupStructure kept = MarkupStructureAt(text, caret, &model);
    MarkupStructureAt("x", 1);  // no walk of the last call holds
    const TMarkupStructure fresh = MarkupStructureAt(text, caret);
    ASSERT_EQ(kept.openTag, fresh.openTag) << trace << " caret " << caret;
    ASSERT_EQ(kept.namespaces, fresh.namespaces) << trace << " caret " << caret;
    ASSERT_EQ(kept.defaultNamespace, fresh.defaultNamespace) << trace << " caret " << caret;
}

int ModelWalkRandomCaret(std::mt19937& random, editor::TMemoSource& model) {
    const int line = static_cast<int>(random() % static_cast<unsigned>(model.GetLineCount()));
    const int column = static_cast<int>(random() % (model.LineStore().RawRef(line).size() + 1));
    return static_cast<int>(model.LineStore().LengthBefore(line)) + line + column;
}

// Edits a random line: a piece typed, characters or a line deleted, a line broken.
void EditModelWalkPage(std::mt19937& random, editor::TMemoSource& model) {
    const int line = static_cast<int>(random() % static_cast<unsigned>(model.GetLineCount()));
    const int length = static_cast<int>(model.LineStore().RawRef(line).size());
    model.SetCaretPos(static_cast<int>(random() % static_cast<unsigned>(length + 1)), line);
    switch (random() % 4) {
    case 0:
    case 1: model.InsertText(kModelWalkPieces[random() % std::size(kModelWalkPieces)]); break;
    case 2: model.DeleteAtCaret(static_cast<int>(random() % 8) + 1); break;
    default:
        if (model.GetLineCount() > 2) model.Lines().Delete(line);
        break;
    }
}

} // namespace

// States kept for a model at points of its text must go with every edit of a line they
// read: after each edit (anywhere, lines added and removed) the structure at random carets
// equals that of a walk from the start.
TEST(MarkupStructureInAModel, KeptStatesFollowEditsOfTheLines) {
    std::mt19937 random(1214);
    editor::TMemoSource model;
    model.Lines().SetTextStr(ModelWalkPage(random, 400000));
    for (int round = 0; round < 60; ++round) {
        for (int i = 0; i < 6; ++i) ExpectModelWalkAsFresh(model, ModelWalkRandomCaret(random, model), "round " + std::to_string(round));
        EditModelWalkPage(random, model);
    }
}

// A large page opened from its file is walked in the background; what that walk kept is
// taken only as far as the text still equals what it read (edits made before it finished,
// national letters decoded from UTF-8).
TEST_F(TagAtCursor, OpenedPageWalkedInTheBackground) {
    std::mt19937 random(1215);
    std::string page = ModelWalkPage(random, 600000);
    Write("page.html", foundation::EncodeToEncoding(page, foundation::kEncUtf8));
    for (const bool editFirst : {false, true}) {
        SCOPED_TRACE(editFirst ? "edited before the walk was taken" : "taken unedited");
        TFileObjects list;
        list.CheckLongLines = false;
        ASSERT_TRUE(list.OpenDocument(Path("page.html"), true));
        editor::TMemoSource& model = *list.GetDocument(0)->MemoSource;
        if (editFirst)
            for (int i = 0; i < 5; ++i) EditModelWalkPage(random, model);
        for (int wait = 0; wait < 2000 && OpeningWalkRunning(model); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_FALSE(OpeningWalkRunning(model));
        // The cursor context reads the line markers the walk found.
        const std::string text = model.Lines().GetTextStr();
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(documents::test::ContextOfModelIsAsOfText(model, text, ModelWalkRandomCaret(random, model)));
        // The class collection reads the blocks and links the walk found; a line changed
        // after the context compared the lines counts too.
        if (!editFirst) {
            model.SetCaretPos(0, 0);
            model.InsertText("<style>.later { }</style>");
        }
        const std::string now = model.Lines().GetTextStr();
        std::vector<AnsiString> kept, whole;
        CollectDocumentClassesOf(&model, now, Path("page.html"), "p", kept);
        CollectDocumentClasses(now, Path("page.html"), "p", whole);
        EXPECT_EQ(kept, whole);
        EXPECT_EQ(std::count(whole.begin(), whole.end(), "later"), editFirst ? 0 : 1);
        for (int i = 0; i < 40; ++i) ExpectModelWalkAsFresh(model, ModelWalkRandomCaret(random, model), "caret " + std::to_string(i));
    }
}

namespace {

// Lines of a page with markup, PHP, scripts, styles and comments.
const char* const kMovedLineTexts[] = {
    "<div class=\"box\">", "</div>", "<p>Za\xbf\xf3\xb3\xe6 <b>g\xea\xb6l\xb9</b> ja\x9f\xf1</p>", "<ul><li>one</li>",
    "<li>two</li></ul>", "<?php echo \"<p>\" . $a; ?>", "<?php if ($a < $b) { ?>", "<?php } ?>",
    "<script>if (a < b && c > d) f('<div>');</script>", "<script>", "var s = \"</p>\";", "</script>",
    "<style>p > a { color: red }</style>", "<!-- <section> -->", "<!--", "-->", "<table>", "</table>",
    "<svg xmlns=\"http://www.w3.org/2000/svg\">", "</svg>", "<x:y xmlns:x=\"urn:x\">", "</x:y>", "<span",
    "class=\"s\">text</span>", "<a href=\"x.html\">", "</a>", "text and more text", ""};

// Blocks pasted into it: most add or remove lines and change what is open below them.
const char* const kMovedLinePastes[] = {
    "\r\n", "<!--\r\n", "\r\n-->", "<script>\r\n", "\r\n</script>\r\n", "\"\r\n", "'\r\n", "<?php\r\n", "\r\n?>",
    "<div>\r\n<p>\r\n", "</div>\r\n", "<a href=\"\r\n", "\r\n\">", "<section>\r\n", "<svg xmlns=\"urn:s\">\r\n<g>\r\n",
    "</g>\r\n</svg>\r\n", "<p>x</p>\r\n<p>y</p>\r\n", "<", ">", "<x:z xmlns:x=\"urn:z\">\r\n"};

std::string MovedLinesPage(std::mt19937& random, int lines) {
    std::string text = "<html>\r\n<body>";
    for (int i = 0; i < lines; ++i) {
        text += "\r\n";
        text += kMovedLineTexts[random() % std::size(kMovedLineTexts)];
    }
    return text;
}

// The index of a caret (its linear offset) in the joined text, where CR LF counts twice.
size_t JoinedIndexOf(const editor::TMemoSource& model, int caret) {
    const int line = model.LineStore().LineOfPosition(caret, 1);
    return static_cast<size_t>(caret) + static_cast<size_t>(line);
}

int CaretOnLine(std::mt19937& random, const editor::TMemoSource& model, int line) {
    const int column = static_cast<int>(random() % (model.LineStore().RawRef(line).size() + 1));
    return static_cast<int>(model.LineStore().LengthBefore(line)) + line + column;
}

// Adds or removes lines around `line`: a Return, two lines joined, a block pasted, a span
// over lines deleted, a line deleted.
void EditLinesOfPage(std::mt19937& random, editor::TMemoSource& model, int line) {
    const int length = static_cast<int>(model.LineStore().RawRef(line).size());
    model.SetCaretPos(static_cast<int>(random() % static_cast<unsigned>(length + 1)), line);
    switch (random() % 6) {
    case 0: model.BreakLine(); break;
    case 1:
        model.SetCaretPos(length, line);
        model.DeleteChar();  // at the line's end: joins the next line to it
        break;
    case 2:
    case 3: model.InsertText(kMovedLinePastes[random() % std::size(kMovedLinePastes)]); break;
    case 4: {
        const int to = std::min(line + 1 + static_cast<int>(random() % 5), model.GetLineCount() - 1);
        model.SetSelection(editor::stStreamSel, 1, line, static_cast<int>(random() % 10), to);
        model.DeleteSelection();
        break;
    }
    default:
        if (model.GetLineCount() > 2) model.Lines().Delete(line);
        break;
    }
}

} // namespace

// The states kept below lines that came or went move with their lines, and are taken again
// only when the walk through the edit arrives at them in the same state: after each edit
// (lines broken, joined, pasted with comments, scripts, quotes, PHP, open tags) the
// structure above and below it equals that of a walk from the start.
TEST(MarkupStructureInAModel, StatesBelowLinesThatCameOrWentMoveWithThem) {
    std::mt19937 random(1215);
    editor::TMemoSource model;
    model.Lines().SetTextStr(MovedLinesPage(random, 12000));
    int taken = 0, below = 0;
    for (int round = 0; round < 250; ++round) {
        const std::string trace = "round " + std::to_string(round);
        // Points kept over the whole page, then an edit; every fourth round three, one in
        // each third of the page, before the next walk (the lowest last).
        const bool several = round % 4 == 1;
        if (round % 3 == 0 || several) ExpectModelWalkAsFresh(model, CaretOnLine(random, model, model.GetLineCount() - 1), trace);
        int line = 0;
        for (int third = several ? 0 : 2; third < 3; ++third) {
            const int size = (model.GetLineCount() - 3) / (several ? 3 : 1);
            line = 2 + (several ? third * size : 0) + static_cast<int>(random() % static_cast<unsigned>(size));
            EditLinesOfPage(random, model, std::min(line, model.GetLineCount() - 2));
        }
        line = std::min(line, model.GetLineCount() - 1);
        const size_t editAt = static_cast<size_t>(model.LineStore().LengthBefore(line)) + 2 * static_cast<size_t>(line);
        // First below the edit (the walk that checks the states moved there), then above
        // it, then anywhere below.
        for (int i = 0; i < 6; ++i) {
            const int count = model.GetLineCount();
            const int caretLine = i == 1 || i == 2
                                      ? static_cast<int>(random() % static_cast<unsigned>(line + 1))
                                      : std::min(count - 1, line + static_cast<int>(random() % static_cast<unsigned>(count - line)));
            const int caret = CaretOnLine(random, model, caretLine);
            const size_t walked = MarkupWalkedInModels();
            ExpectModelWalkAsFresh(model, caret, trace + " line " + std::to_string(line));
            if (i == 0 && JoinedIndexOf(model, caret) > editAt + 50000) {
                ++below;
                if (MarkupWalkedInModels() - walked < JoinedIndexOf(model, caret) - editAt) ++taken;
            }
        }
    }
    // Far below an edit the walk mostly starts below it.
    EXPECT_GT(below, 60) << below;
    EXPECT_GT(taken, below / 2) << taken << " of " << below;
}

namespace {

// A page of 10,000 like lines, about 700 KB.
std::string LinesOfParagraphs() {
    std::string page = "<html>\r\n<body>";
    for (int i = 0; i < 10000; ++i) page += "\r\n<p class=\"c\">Lorem ipsum <b>dolor</b> sit <a href=\"x.html\">amet</a></p>";
    return page;
}

} // namespace

// After a line break typed in the middle of a large page, a walk far below it starts from
// the states kept there, checked through the edit; an edit that changes what is open below
// it drops them.
TEST(MarkupStructureInAModel, WalkFarBelowALineBreakStartsBelowIt) {
    const std::string page = LinesOfParagraphs();
    const struct {
        const char* name;
        std::function<void(editor::TMemoSource&)> edit;
        bool keeps;  // the states below hold after it
        const char* open;
    } cases[] = {
        {"Return", [](editor::TMemoSource& m) { m.BreakLine(); }, true, "body"},
        {"lines joined", [](editor::TMemoSource& m) { m.DeleteChar(); }, true, "body"},
        {"balanced block pasted", [](editor::TMemoSource& m) { m.InsertText("<p>x</p>\r\n<!-- y -->\r\n"); }, true, "body"},
        {"lines deleted", [](editor::TMemoSource& m) { m.Lines().Delete(m.GetCaretPoint().Y + 1); }, true, "body"},
        {"element opened", [](editor::TMemoSource& m) { m.InsertText("<section>\r\n"); }, false, "section"},
        {"tag left open", [](editor::TMemoSource& m) { m.InsertText("<div title=\"\r\n"); }, false, "div"},
        {"element closed", [](editor::TMemoSource& m) { m.InsertText("\r\n</body>"); }, false, "html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor::TMemoSource model;
        model.Lines().SetTextStr(page);
        const std::string text = model.Lines().GetTextStr();
        const auto caretOf = [&](int line) { return static_cast<int>(model.LineStore().LengthBefore(line)) + line + 3; };
        MarkupStructureAt(text, caretOf(model.GetLineCount() - 1), &model);  // states kept over the page
        const int middle = 5000;
        model.SetCaretPos(static_cast<int>(model.LineStore().RawRef(middle).size()), middle);
        c.edit(model);
        const int far = caretOf(middle + 4000);
        const size_t walked = MarkupWalkedInModels();
        ExpectModelWalkAsFresh(model, far, c.name);
        EXPECT_EQ(MarkupStructureAt(model.Lines().GetTextStr(), far, &model).openTag, c.open);
        const size_t read = MarkupWalkedInModels() - walked;
        const size_t fromEdit = JoinedIndexOf(model, far) - static_cast<size_t>(model.LineStore().LengthBefore(middle)) - 2 * middle;
        ASSERT_GT(fromEdit, 250000u);
        // A kept state lies every 32 KB: the check walks to the first below the edit, the
        // walk from the last before the caret.
        if (c.keeps) EXPECT_LT(read, 128u << 10);
        else EXPECT_GT(read, fromEdit);
    }
}

// The states a large page's opening walk kept move with their lines once taken, as the
// others do; a line break typed before they were taken leaves those below it untaken.
TEST_F(TagAtCursor, OpenedPageStatesMoveWithTheirLinesOnceTaken) {
    Write("moved.html", LinesOfParagraphs());
    std::mt19937 random(1216);
    for (const bool takenFirst : {true, false}) {
        SCOPED_TRACE(takenFirst ? "taken before the line break" : "line break before they were taken");
        TFileObjects list;
        list.CheckLongLines = false;
        ASSERT_TRUE(list.OpenDocument(Path("moved.html"), true));
        editor::TMemoSource& model = *list.GetDocument(0)->MemoSource;
        for (int wait = 0; wait < 2000 && OpeningWalkRunning(model); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_FALSE(OpeningWalkRunning(model));
        const auto caretOf = [&](int line) { return static_cast<int>(model.LineStore().LengthBefore(line)) + line + 3; };
        if (takenFirst) ExpectModelWalkAsFresh(model, caretOf(model.GetLineCount() - 1), "at the end");
        else JoinedTextOf(model);  // compares the walk's lines with the model's, takes nothing
        model.SetCaretPos(20, 5000);
        model.BreakLine();
        const size_t walked = MarkupWalkedInModels();
        ExpectModelWalkAsFresh(model, caretOf(9000), "far below");
        if (takenFirst) EXPECT_LT(MarkupWalkedInModels() - walked, 128u << 10);
        for (int i = 0; i < 20; ++i) ExpectModelWalkAsFresh(model, ModelWalkRandomCaret(random, model), "caret " + std::to_string(i));
    }
}
