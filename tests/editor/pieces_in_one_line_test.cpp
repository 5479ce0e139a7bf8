// Replace all as the search gives it to the model (runs of the page's own text between new
// texts) over a page of one long line: its many changes go in as one change of the line, with
// one undo step, the references held as text kept and the same bytes as the same changes over
// a page of many lines with breaks of all three kinds; Undo and Redo give each back.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "editor/model/line_store.h"
#include "editor/model/memo_source.h"
#include "editor/model/sticky_positions.h"
#include "editor/model/whole_text.h"

namespace editor {
namespace one_line_pieces {
namespace {

std::string Saved(const TCustomMemoSource& model) {
    const TDCStringListEx& store = model.LineStore();
    return WithLineBreakKinds(store.GetTextStr(), store, model.LoadedLineBreak());
}

// A model of `bytes` whose references are held as text, as the document tracks them.
struct Page {
    TMemoSource model;
    std::vector<TPosition*> literals;
    std::vector<std::string> texts;

    explicit Page(const std::string& bytes) {
        model.KeepTrailingBlanks = true;
        // Tabs stay characters, as the program's pages hold them.
        TStringsOptions options = model.Options();
        options.Include(soUseTabCharacter);
        model.SetOptions(options);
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
    // How many of the references stand where they are tracked, awake.
    size_t Kept() const {
        size_t kept = 0;
        for (size_t i = 0; i < literals.size(); ++i) {
            const TPosition& p = *literals[i];
            if (p.Line >= model.GetLineCount() || IsPositionDormant(&p)) continue;
            const std::string& text = model.LineStore().RawRef(p.Line);
            const size_t at = static_cast<size_t>(model.DisplayToStoredColumn(text, p.Column));
            kept += at <= text.size() && text.compare(at, texts[i].size(), texts[i]) == 0;
        }
        return kept;
    }
    // Replace all of `find` by `with` over the whole page, as the search hands it over;
    // false when `stop` ended it.
    bool ReplaceAll(const std::string& find, const std::string& with, const std::function<bool()>& stop = {}) {
        const int last = model.GetLineCount() - 1;
        const TPoint end{model.GetLineDisplayLength(last), last};
        const std::string before = RangeText(model, {0, 0}, end);
        std::vector<TTextPiece> pieces;
        size_t copied = 0;
        for (size_t at = before.find(find); at != std::string::npos; at = before.find(find, at + find.size())) {
            if (at > copied) pieces.push_back(TTextPiece::Run(copied, at));
            if (!with.empty()) pieces.push_back(TTextPiece::New(with));
            copied = at + find.size();
        }
        if (copied < before.size()) pieces.push_back(TTextPiece::Run(copied, before.size()));
        return ReplaceRangeByPieces(model, {0, 0}, end, pieces, TOwnBreaks::Usual, stop);
    }
    int TextChangesSince(int records) const {
        int changes = 0;
        for (int i = records; i < model.UndoList().Count(); ++i) changes += model.UndoList()[i].IsTextChange();
        return changes;
    }
};

std::string Replaced(std::string text, const std::string& find, const std::string& with) {
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + with.size()))
        text.replace(at, find.size(), with);
    return text;
}

// One sentence `count` times, on one line or each on a line of its own (breaks of all kinds).
std::string Sentences(const std::string& sentence, int count, bool oneLine) {
    static const char* const breaks[] = {"\r\n", "\n", "\r"};
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += sentence + (oneLine ? "" : breaks[i % 3]);
    return bytes + "end";
}

TEST(PiecesInOneLine, ReplaceAllOnOneLineIsOneChangeKeepingReferences) {
    // Plain, and with tabs whose width changes as the text before them does.
    const std::vector<std::string> sentences = {"The quick brown fox &#20013; jumps over the lazy dog &#x4E2D;. ",
                                                "The\tquick brown fox &#20013;\tjumps over the lazy dog &#x4E2D;.\t"};
    struct Case {
        const char* find;
        const char* with;
    };
    // Shorter, longer, taken out, and changing the digits inside a reference held as text.
    const std::vector<Case> cases = {{"fox", "X"}, {"dog", "hound"}, {"quick ", ""}, {"013;", "014;"}};
    for (const std::string& sentence : sentences) {
        for (const Case& c : cases) {
            for (const bool oneLine : {true, false}) {
                SCOPED_TRACE(sentence + ": " + c.find + " -> " + c.with + (oneLine ? ", one line" : ", many lines"));
                const std::string bytes = Sentences(sentence, 400, oneLine);
                Page page(bytes);
                const size_t references = page.Kept();
                ASSERT_EQ(references, 800u);
                const int records = page.model.UndoList().Count();
                page.ReplaceAll(c.find, c.with);
                const std::string done = Saved(page.model);
                EXPECT_EQ(done, Replaced(bytes, c.find, c.with));
                // The references the replacement left whole stay text.
                const size_t left = std::string(c.find).find(';') != std::string::npos ? references / 2 : references;
                EXPECT_EQ(page.Kept(), left);
                // The changes of the one line are one change of it.
                if (oneLine && left == references) EXPECT_EQ(page.TextChangesSince(records), 1);
                page.model.Undo();
                EXPECT_EQ(Saved(page.model), bytes);
                EXPECT_EQ(page.Kept(), references);
                page.model.Redo();
                EXPECT_EQ(Saved(page.model), done);
                EXPECT_EQ(page.Kept(), left);
            }
        }
    }
}

// Stop asked while the many changes of one long line are worked out (the busy window's Stop
// of Zamień wszystko): the page is as it was when Stop is first asked, and Stop leaves it so,
// with nothing to take back.
TEST(PiecesInOneLine, StopIsAskedBeforeTheLongLineChanges) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* find;
        const char* with;
    };
    std::string pairs = "<p>";
    for (int i = 0; i < 3000; ++i) pairs += "ab";
    pairs += "</p>\r\n<p>end</p>\n";
    const std::vector<Case> cases = {
        {"every other character", pairs, "b", "X"},
        {"words between tabs and references", Sentences("The\tquick fox &#20013; jumps.\t", 1000, true), "fox", "cat"},
        {"longer words", Sentences("The quick fox &#x4E2D; jumps. ", 1000, true), "fox", "hound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page page(c.bytes);
        const int records = page.model.UndoList().Count();
        int asked = 0;
        std::string atFirstAsk;
        const bool done = page.ReplaceAll(c.find, c.with, [&] {
            if (asked++ == 0) atFirstAsk = Saved(page.model);
            return true;
        });
        EXPECT_FALSE(done);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(atFirstAsk == c.bytes) << "the line was changed before Stop was asked";
        EXPECT_TRUE(Saved(page.model) == c.bytes);
        EXPECT_EQ(page.TextChangesSince(records), 0);
    }
}

// Pages people write (tabs, mixed breaks, references as text, long lines) and random
// replacements: the page of one line and the page of its lines give the same bytes but for
// the breaks, and Undo gives each back with its references.
TEST(PiecesInOneLine, RandomPagesGiveTheSameBytesOnOneLineAsOverManyLines) {
    static const char* const words[] = {"<p>", "</p>", "word", "fox", "\t", "&#20013;", "&#x4E2D;", "&amp;", "  ",
                                        "z&#261;b", "<a href=\"x\">", "</a>", "ab", "a"};
    static const char* const finds[] = {"fox", "a", "ab", "word", "p>", " ", "&#20013;", "</a>", "\t", "word\t"};
    static const char* const withs[] = {"", "X", "longer text", "fox", "&#20013;", "b", "\t", "a\tb"};
    static const char* const breaks[] = {"\r\n", "\n", "\r"};
    std::mt19937 random(20261217);
    for (int round = 0; round < 200; ++round) {
        std::string oneLine, manyLines;
        const int lines = 2 + static_cast<int>(random() % 40);
        for (int i = 0; i < lines; ++i) {
            std::string line;
            for (int k = static_cast<int>(random() % 12); k > 0; --k) line += words[random() % std::size(words)];
            oneLine += line;
            manyLines += line + breaks[random() % 3];
        }
        const std::string find = finds[random() % std::size(finds)], with = withs[random() % std::size(withs)];
        SCOPED_TRACE("round " + std::to_string(round) + ": " + find + " -> " + with + " in " + oneLine);
        for (const std::string& bytes : {oneLine, manyLines}) {
            Page page(bytes);
            const size_t references = page.Kept();
            page.ReplaceAll(find, with);
            const std::string done = Saved(page.model);
            ASSERT_EQ(done, Replaced(bytes, find, with));
            const size_t kept = page.Kept();
            page.model.Undo();
            ASSERT_EQ(Saved(page.model), bytes);
            EXPECT_EQ(page.Kept(), references);
            page.model.Redo();
            ASSERT_EQ(Saved(page.model), done);
            EXPECT_EQ(page.Kept(), kept);
        }
    }
}

} // namespace
} // namespace one_line_pieces
} // namespace editor
