// Token reading and fold words, as the folding job uses them.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "editor/syntax/syntax_parser.h"
#include "platform/locations.h"

namespace editor {
namespace {

// Equality is defaulted and covers all three fields, so comparing whole vectors checks the text,
// the kind and the column of each token at once.
struct Token {
    std::string text;
    int kind;
    int pos;
    bool operator==(const Token&) const = default;
};

// The kind is taken from NextToken first, because the text and position getters then report on the
// token just read. Reading runs to the line's end, which is what lets a following line pick up
// where this one stopped.
std::vector<Token> ReadLine(TSyntaxParser& parser, const std::string& line, std::int32_t state = 0) {
    std::vector<Token> tokens;
    parser.SetLine(line, state);
    while (!parser.AtLineEnd()) {
        const int kind = parser.NextToken();
        tokens.push_back(Token{parser.GetTokenText(), kind, parser.GetTokenPos()});
    }
    return tokens;
}

// Fold words are built once per assignment of the block: set them through Assign.
void Fold(TSyntaxBlock& block, const std::string& start, const std::string& startKinds, bool partial,
          const std::string& end = "", const std::string& endKinds = "") {
    // Working on a copy keeps settings made on the block earlier, such as its comment delimiters,
    // when the result is assigned back.
    TSyntaxBlock b = block;
    b.UseExpandTokens = true;
    TKeywordSetEx s;
    s.Name = "Start Tokens";
    s.Keywords = start;
    s.Tokens = startKinds;
    s.Partial = partial;
    TKeywordSetEx e;
    e.Name = "end tokens";
    e.Keywords = end;
    e.Tokens = endKinds;
    b.ExpandTokens = {s, e};
    block.Assign(b);
}

TBlockToken Comment(const std::string& left, const std::string& right) {
    TBlockToken c;
    c.LeftDelimiter = left;
    c.RightDelimiter = right;
    return c;
}

class SyntaxTokenReader : public ::testing::Test {
protected:
    // Call this after editing the blocks and before reading a line.
    void Prepare() {
        parser.SyntaxScheme().SyntaxVersion = 3;
        parser.SyntaxScheme().Changed();
    }
    // Reads the line and asks MatchFoldWord (own words) for each token.
    std::vector<std::pair<std::string, bool>> StartMatches(const std::string& line) {
        std::vector<std::pair<std::string, bool>> out;
        parser.SetLine(line, 0);
        while (!parser.AtLineEnd()) {
            const int kind = parser.NextToken();
            // A new caption and index list for each token keeps a match from showing up again in
            // the next answer.
            AnsiString caption;
            std::vector<int> indexes;
            out.emplace_back(parser.GetTokenText(), parser.MatchFoldWord({}, {}, {}, kind, caption, indexes, true));
        }
        return out;
    }
    TSyntaxBlock& Root() { return parser.SyntaxScheme().SyntaxBlocks[0]; }
    TSyntaxParser parser;
};

TEST_F(SyntaxTokenReader, TokensCarryKindAndColumn) {
    Prepare();
    // The reader sees the line with one blank added at each end: "  x" becomes "   x ", so x
    // stands at column 3 and the last blank at 4.
    EXPECT_EQ(ReadLine(parser, "  x"), (std::vector<Token>{{"   ", tkText, 0}, {"x", tkIdentifier, 3}, {" ", tkText, 4}}));
    EXPECT_EQ(ReadLine(parser, "ab+c")[1], (Token{"ab", tkIdentifier, 1}));
    parser.SetLine("", 0);
    EXPECT_TRUE(parser.AtLineEnd());
    // An empty line yields not even the added blanks: it is at its end at once, and NextToken
    // answers -1.
    EXPECT_EQ(parser.NextToken(), -1);
}

TEST_F(SyntaxTokenReader, SavedStateCarriesACommentToTheNextLine) {
    Root().UseComments = Root().UseMultiLineComments = true;
    Root().MultiLineCommentDelimiters = {Comment("/*", "*/")};
    Prepare();
    // The tokens are dropped; the line is read only to leave the parser inside the open comment.
    ReadLine(parser, "a /* b");
    // A state of -1 makes the parser go on from the state it saved itself, where 0 would start
    // afresh.
    const auto next = ReadLine(parser, "c */ d", -1);
    EXPECT_EQ(next.front(), (Token{" c */", tkMultiLineComment, 0}));
    EXPECT_EQ(next[2], (Token{"d", tkIdentifier, 6}));
}

TEST_F(SyntaxTokenReader, StartWordsMatchByKindAndWholeWord) {
    struct Case {
        std::string words, kinds;
        bool partial;
        std::string line, token;  // the token expected to match, "" for none
    };
    // Kinds are written as two-digit numbers. With partial matching "function" may be the mere
    // beginning of "functionName", and the token reported is still the whole identifier.
    const std::vector<Case> cases = {
        {"<div", "12", false, "<div class=x>", "<"},  // the word runs on past the one-character token
        {"<div", "10", false, "<div class=x>", ""},   // wrong kind
        {"function", "10", false, "functionName()", ""},
        {"function", "10", true, "functionName()", "functionName"},
        {"FUNCTION", "10", false, "x function(", "function"},  // letter case ignored
        {"function", "", false, "function", ""},               // a word without a kind never counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words + " / " + c.kinds + " / " + c.line);
        // Both word sets are replaced for each case, so no words are left over from the case
        // before.
        Fold(Root(), c.words, c.kinds, c.partial);
        Prepare();
        std::string matched;
        for (const auto& [text, hit] : StartMatches(c.line)) {
            // The last hit wins, and any hit at all fails a case that expects "".
            if (hit) matched = text;
        }
        EXPECT_EQ(matched, c.token);
    }
}

TEST_F(SyntaxTokenReader, EndWordIsSoughtAtTheEndOfACommentPiece) {
    Root().UseComments = Root().UseMultiLineComments = true;
    Root().MultiLineCommentDelimiters = {Comment("<!--", "-->")};
    Fold(Root(), "<!--", "2", false, "-->", "2");
    Prepare();
    ReadLine(parser, "<!-- open");
    // The whole of " word -->" is one comment token, so the end word is found only by looking at
    // the token's tail, not its start.
    parser.SetLine("word -->", -1);
    const int kind = parser.NextToken();
    EXPECT_EQ(kind, tkMultiLineComment);
    AnsiString caption;
    std::vector<int> indexes;
    EXPECT_TRUE(parser.MatchFoldWord({}, {}, {}, kind, caption, indexes, false));
    EXPECT_EQ(indexes, std::vector<int>{0});
}

TEST_F(SyntaxTokenReader, CallerWordsCaptionsAndIgnoredState) {
    Prepare();
    parser.SetLine("begin end", 0);
    // The first token is the blank added before the line.
    parser.NextToken();
    const int kind = parser.NextToken();  // "begin"
    AnsiString caption = "old";
    std::vector<int> indexes;
    // The three lists run in parallel: "begin" is entry 1, which gives both the caption "Begin"
    // and the index 1.
    EXPECT_TRUE(parser.MatchFoldWord({"if", "begin"}, {10, 10}, {"If", "Begin"}, kind, caption, indexes, true));
    EXPECT_EQ(caption, "Begin");
    EXPECT_EQ(indexes, std::vector<int>{1});

    Root().IgnoreTokenState = true;
    indexes.clear();
    // With the flag set, entry 0 is reported although its word is "if" and the token is "begin",
    // so the word's text does not decide here. The empty caption list clears the caption.
    EXPECT_TRUE(parser.MatchFoldWord({"if", "begin"}, {10, 10}, {}, kind, caption, indexes, false));
    EXPECT_EQ(caption, "");
    EXPECT_EQ(indexes, std::vector<int>{0});
}

// The folding job reads a page with the shipped scheme: the ends that colouring finds inside
// comments, strings and regular expressions are the reader's ends too.
TEST(SyntaxTokenReaderShipped, ReadsTheConstructsAsColouringDoes) {
    TSyntaxParser parser;
    parser.SyntaxScheme().LoadFromFile(
        (platform::ShippedDataFolder() / "Settings" / "SyntaxScripts" / "HTML+PHP extended.sch").string());
    // Each call starts from state 0, so the script line does not depend on how the PHP line ended.
    const auto texts = [&](const std::string& line) {
        std::vector<std::string> out;
        for (const Token& t : ReadLine(parser, line)) out.push_back(t.text);
        return out;
    };
    const auto has = [](const std::vector<std::string>& tokens, const std::string& text) {
        return std::find(tokens.begin(), tokens.end(), text) != tokens.end();
    };
    const auto php = texts("<?php // note ?>x");
    EXPECT_TRUE(has(php, "// note ")) << "the line comment ends at ?>";
    // After the C++ escapes the line holds /\//g, whose middle slash is escaped and must not close
    // the expression.
    const auto script = texts("<script>a = /\\//g; // c </script>");
    // The tokens are joined in brackets only to show in a failure message how the line was split.
    std::string all;
    for (const auto& t : script) all += "[" + t + "]";
    EXPECT_TRUE(has(script, "/\\//g")) << "a regular expression is one token" << all;
    EXPECT_TRUE(has(script, "// c ")) << "the line comment ends at the end tag";
}

} // namespace
} // namespace editor
