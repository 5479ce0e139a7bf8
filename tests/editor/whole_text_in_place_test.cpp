// Whole-text replacements whose changes keep every character's place (a letter's case, a
// word for one as long) go in place as one edit: random changes of a page with references
// kept as text and mixed line breaks, against the same replacement with every change
// edited one by one, compared by the bytes a save writes, the references that stay and
// the text after Undo and Redo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "editor/model/line_store.h"
#include "editor/model/memo_source.h"
#include "editor/model/sticky_positions.h"
#include "editor/model/whole_text.h"

namespace editor {
namespace {

std::string Saved(const TCustomMemoSource& model) {
    const TDCStringListEx& store = model.LineStore();
    return WithLineBreakKinds(store.GetTextStr(), store, model.LoadedLineBreak());
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

// The references a model holds as text, as the document tracks them: sticky positions
// at each "&#" of the opened text.
struct Page {
    TMemoSource model;
    std::vector<TPosition*> literals;
    std::vector<std::string> texts;

    explicit Page(const std::string& bytes) {
        model.KeepTrailingBlanks = true;
        model.Lines().SetTextStr(bytes);
        for (int line = 0; line < model.GetLineCount(); ++line) {
            const std::string& text = model.LineStore().RawRef(line);
            for (size_t at = text.find("&#"); at != std::string::npos; at = text.find("&#", at + 1)) {
                const int length = CharacterReferenceAt(text, at);
                if (length <= 0) continue;
                TPosition p;
                p.Line = line;
                p.Column = model.StoredToDisplayColumn(text, static_cast<int>(at));
                literals.push_back(model.CopyPosition(p));
                texts.push_back(text.substr(at, static_cast<size_t>(length)));
                MakePositionSticky(literals.back(), texts.back());
            }
        }
    }
    // "line:column" of every reference still standing where it is tracked.
    std::vector<std::string> Kept() const {
        std::vector<std::string> kept;
        for (size_t i = 0; i < literals.size(); ++i) {
            const TPosition& p = *literals[i];
            if (p.Line >= model.GetLineCount()) continue;
            const std::string& text = model.LineStore().RawRef(p.Line);
            const size_t at = static_cast<size_t>(model.DisplayToStoredColumn(text, p.Column));
            if (at <= text.size() && text.compare(at, texts[i].size(), texts[i]) == 0)
                kept.push_back(std::to_string(p.Line) + ":" + std::to_string(p.Column));
        }
        return kept;
    }
};

// The lines of `changed` with the breaks of `bytes`, line by line.
std::string WithBreaksOf(const std::string& bytes, const std::vector<std::string>& changed) {
    std::string out;
    size_t line = 0;
    for (size_t i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') continue;
        out += changed[line++];
        if (i == bytes.size()) break;
        const bool crLf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        out += crLf ? "\r\n" : std::string(1, bytes[i]);
        if (crLf) ++i;
    }
    return out;
}

// The text without its breaks' kinds.
std::string TextOnly(std::string s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
        out += s[i] == '\r' ? '\n' : s[i];
    }
    return out;
}

bool Includes(const std::vector<std::string>& all, const std::vector<std::string>& some) {
    for (const std::string& s : some)
        if (std::find(all.begin(), all.end(), s) == all.end()) return false;
    return true;
}

std::string PageBytes(std::mt19937& random) {
    static const char* const words[] = {"<div class=\"a\">", "</div>", "<p>", "</p>", "<b>", "</b>", "Text", "word",
                                        "&#20013;", "&#x4E2D;", "&amp;", "&#8364;", "  ", "<a href=\"x\">", "</a>",
                                        "z&#261;b", "end"};
    static const char* const breaks[] = {"\r\n", "\n", "\r"};
    std::string bytes;
    const int lines = 5 + static_cast<int>(random() % 20);
    for (int i = 0; i < lines; ++i) {
        const int count = static_cast<int>(random() % 8);
        for (int k = 0; k < count; ++k) bytes += words[random() % std::size(words)];
        bytes += breaks[random() % 3];
    }
    return bytes + "last";
}

// A changed copy of the lines: letters change case or become other letters, now and then
// a word goes in (so that both ways meet in one change) or a reference's digit changes.
std::vector<std::string> Changed(std::vector<std::string> lines, std::mt19937& random) {
    for (std::string& line : lines) {
        if (random() % 3 == 0) continue;
        for (char& c : line) {
            const unsigned r = random() % 10;
            if (std::isalpha(static_cast<unsigned char>(c)) && r < 4)
                c = r < 3 ? static_cast<char>(c ^ 0x20) : static_cast<char>('a' + random() % 26);
            else if (std::isdigit(static_cast<unsigned char>(c)) && r == 0)
                c = static_cast<char>('0' + random() % 10);
        }
        if (random() % 8 == 0) line.insert(random() % (line.size() + 1), "new ");
    }
    return lines;
}

TEST(WholeTextInPlace, RandomChangesGiveWhatTheChangesOneByOneGive) {
    std::mt19937 random(20261216);
    for (int round = 0; round < 400; ++round) {
        const std::string bytes = PageBytes(random);
        Page fast(bytes), plain(bytes);
        std::vector<std::string> lines;
        for (int i = 0; i < fast.model.GetLineCount(); ++i) lines.push_back(fast.model.LineStore().RawRef(i));
        const std::vector<std::string> changed = Changed(lines, random);
        ReplaceWholeText(fast.model, Joined(changed));
        ReplaceWholeText(plain.model, Joined(changed), TSameLengthChanges::OneByOne);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + bytes);
        // The same text; the breaks either all kept (changed in place) or as the plain
        // way gives them.
        const std::string done = Saved(fast.model);
        ASSERT_EQ(TextOnly(done), TextOnly(Saved(plain.model)));
        if (done != Saved(plain.model)) ASSERT_EQ(done, WithBreaksOf(bytes, changed));
        EXPECT_TRUE(Includes(fast.Kept(), plain.Kept()));
        fast.model.Undo();
        plain.model.Undo();
        ASSERT_EQ(Saved(plain.model), bytes);
        ASSERT_EQ(Saved(fast.model), bytes);
        // The plain way may lose a reference next to a change (its place moves with the
        // deletion); in place nothing moves.
        EXPECT_TRUE(Includes(fast.Kept(), plain.Kept()));
        // Redone, every break keeps its kind (the plain way may give a line it rewrote
        // the usual break).
        fast.model.Redo();
        plain.model.Redo();
        ASSERT_EQ(Saved(fast.model), done);
        EXPECT_TRUE(Includes(fast.Kept(), plain.Kept()));
    }
}

// Tag names in upper case on a page whose references stay text and whose lines end in
// all three ways: the bytes change only in the names, a single record holds the change,
// and one Undo gives the page back byte for byte with its references still text.
TEST(WholeTextInPlace, TagCaseChangesOnlyTheNamesAsOneRecord) {
    const std::string bytes = "<p>&#20013; a</p>\r\n<div>  x &#x4E2D;</div>\n<b>y</b>\rend";
    Page page(bytes);
    const std::vector<std::string> references = page.Kept();
    ASSERT_EQ(references.size(), 2u);
    const int recordsBefore = page.model.UndoList().Count();
    ReplaceWholeText(page.model, "<P>&#20013; a</P>\r\n<DIV>  x &#x4E2D;</DIV>\r\n<B>y</B>\r\nend");
    EXPECT_EQ(Saved(page.model), "<P>&#20013; a</P>\r\n<DIV>  x &#x4E2D;</DIV>\n<B>y</B>\rend");
    int changes = 0;
    for (int i = recordsBefore; i < page.model.UndoList().Count(); ++i) changes += page.model.UndoList()[i].IsTextChange();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(page.Kept(), references);
    page.model.Undo();
    EXPECT_EQ(Saved(page.model), bytes);
    EXPECT_EQ(page.Kept(), references);
    EXPECT_FALSE(page.model.CanUndo());
}

} // namespace
} // namespace editor
