// The forgiving CSS parser: a working copy of the text in which handled parts are
// overwritten with blanks, so that every reported position stays that of the text.
#include "language/css_parser.h"

#include <algorithm>
#include <cctype>

#include "language/lang_text.h"

namespace language {

namespace {

constexpr size_t kCssParserNpos = AnsiString::npos;

AnsiString RemoveEscapedBreaks(std::string_view s) { return ReplaceAll(s, "\\\r", ""); }
AnsiString CrToBlank(std::string_view s) { return ReplaceAll(s, "\r", " "); }

void Blank(AnsiString& s, size_t from, size_t toInclusive) {
    for (size_t i = from; i <= toInclusive && i < s.size(); ++i) s[i] = ' ';
}

bool IsBlankText(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

// Whether a url( token starts at `at`: the name in any letter case, not the end of a longer name.
bool UrlTokenAt(std::string_view s, size_t at) {
    if (at + 4 > s.size() || s[at + 3] != '(') return false;
    for (size_t k = 0; k < 3; ++k)
        if ((s[at + k] | 0x20) != "url"[k]) return false;
    if (at == 0) return true;
    const auto before = static_cast<unsigned char>(s[at - 1]);
    return !(std::isalnum(before) || before == '-' || before == '_' || before == '\\' || before >= 0x80);
}

// Hides what a token holds from the reading of statements, blocks and declarations: the
// inside of every closed comment (filled with `commentFill`, its marks stay), of every pair
// of double quotes and of every url(...) (filled with `fill`). Tokens are taken in text
// order, so that a quote in a comment or a comment mark in a string belongs to its token.
// `lines` is the same text with its line breaks: a string or an address ends with its line,
// so a quote without a partner on its line is a character like any other (paired with one
// far below, it would hide whatever stands between, and rules sorted anew would pair
// differently), and so is a url( without its ")".
void MaskTokens(AnsiString& s, std::string_view lines, char fill, char commentFill) {
    auto lineEnd = [&](size_t from) { return std::min(lines.find('\r', from), s.size()); };
    size_t i = 0;
    while (i < s.size()) {
        if (s.compare(i, 2, "/*") == 0) {
            const size_t close = s.find("*/", i + 2);
            if (close == kCssParserNpos) return;  // left open: the rest is the comment's
            for (size_t k = i + 2; k < close; ++k) s[k] = commentFill;
            i = close + 2;
        } else if (s[i] == '"') {
            const size_t close = s.find('"', i + 1);
            if (close == kCssParserNpos || lineEnd(i + 1) < close) {
                ++i;
                continue;
            }
            for (size_t k = i + 1; k < close; ++k) s[k] = fill;
            i = close + 1;
        } else if (UrlTokenAt(s, i)) {
            const size_t end = lineEnd(i);
            size_t k = i + 4;
            while (k < end && s[k] == ' ') ++k;
            if (k < end && (s[k] == '"' || s[k] == '\'')) {
                const size_t quote = s.find(s[k], k + 1);
                k = quote < end ? quote + 1 : end;
            }
            const size_t close = s.find(')', k);
            if (close >= end) {
                i += 4;
                continue;
            }
            for (size_t m = i + 4; m < close; ++m) s[m] = fill;
            i = close + 1;
        } else {
            ++i;
        }
    }
}

enum class Statement : uint8_t { None, Rule, AtRule, Skipped };

// Brace depth before each character of the working copy; braces inside comments that
// are still there (kept comments) do not count. The blocks are those the rule step reads:
// a block after an at-rule's prelude holds statements and nested blocks, a rule's block
// ends at its first "}" (a stray "{" in it opens nothing), so that what stands after such
// a rule is at the level the rule step finds it at.
struct TBraceDepths {
    std::vector<int> depth;
    // The statement the count was in before each character it read on its own (Skipped in
    // comments and rule blocks, read whole).
    std::vector<Statement> statement;
};

// Counts from `from` (at depth `d`, in `statement`) on. Counting again where text came to be
// read another way (`changedTo`: the last character changed) ends where the count meets
// the earlier one, in the same depth and statement, past the change: from there it would
// only give the same again, so that each such change costs what it changed.
void CountBraceDepths(std::string_view work, TBraceDepths& counts, size_t from, int d, Statement statement,
                      size_t changedTo = kCssParserNpos) {
    std::vector<int>& depth = counts.depth;
    std::vector<Statement>& state = counts.statement;
    for (size_t i = from; i < work.size(); ++i) {
        if (changedTo != kCssParserNpos && i > changedTo && depth[i] == d && state[i] == statement) return;
        depth[i] = d;
        state[i] = statement;
        if (work[i] == '/' && i + 1 < work.size() && work[i + 1] == '*') {
            const size_t close = work.find("*/", i + 2);
            const size_t end = close == kCssParserNpos ? work.size() : close + 2;
            for (size_t k = i + 1; k < end; ++k) {
                depth[k] = d;
                state[k] = Statement::Skipped;
            }
            i = end - 1;
            continue;
        }
        const char c = work[i];
        if (c == '{') {
            const bool atRule = statement == Statement::AtRule;
            statement = Statement::None;
            if (atRule) {
                ++d;
                continue;
            }
            const size_t close = work.find('}', i + 1);
            const size_t end = close == kCssParserNpos ? work.size() : close + 1;
            for (size_t k = i + 1; k < end; ++k) {
                depth[k] = d + 1;
                state[k] = Statement::Skipped;
            }
            i = end - 1;
        } else if (c == '}') {
            if (d > 0) --d;
            statement = Statement::None;
        } else if (c == ';') {
            statement = Statement::None;
        } else if (statement == Statement::None && c != ' ') {
            // As the at-rule step reads it: an "@" before a blank or at the end is selector text.
            const bool atKeyword = c == '@' && i + 1 < work.size() && work[i + 1] != ' ';
            statement = atKeyword ? Statement::AtRule : Statement::Rule;
        }
    }
    depth[work.size()] = d;
}

TBraceDepths BraceDepths(std::string_view work) {
    TBraceDepths counts;
    counts.depth.assign(work.size() + 1, 0);
    counts.statement.assign(work.size() + 1, Statement::Skipped);
    CountBraceDepths(work, counts, 0, 0, Statement::None);
    return counts;
}

// The "}" that closes the "{" at `open` by the depths above; npos when the block is unclosed.
size_t MatchingBrace(std::string_view work, const std::vector<int>& depth, size_t open) {
    for (size_t i = open + 1; i < work.size(); ++i)
        if (work[i] == '}' && depth[i] == depth[open] + 1 && depth[i + 1] == depth[open]) return i;
    return kCssParserNpos;
}

// The text without its closed comments, each taken with the blanks after it; one blank
// stays where the comment stood between two words ("a/* c */ b" is "a b", not "ab").
AnsiString WithoutComments(std::string_view s) {
    AnsiString out;
    size_t i = 0;
    while (i < s.size()) {
        const size_t open = s.find("/*", i);
        const size_t close = open == kCssParserNpos ? kCssParserNpos : s.find("*/", open + 2);
        if (close == kCssParserNpos) {
            out.append(s.substr(i));
            break;
        }
        out.append(s.substr(i, open - i));
        i = close + 2;
        const bool apart = i < s.size() && s[i] == ' ';
        while (i < s.size() && s[i] == ' ') ++i;
        if (apart && !out.empty() && out.back() != ' ' && out.back() != '@') out += ' ';  // "@" keeps its word
    }
    return out;
}

// At-rules whose block holds ordinary rules.
bool IsGroupingAtRule(std::string_view name) {
    for (const char* n : {"@media", "@supports", "@document", "@-moz-document", "@container", "@layer", "@scope",
                          "@starting-style"})
        if (SameText(name, n)) return true;
    return false;
}

} // namespace

void TCSSSelector::SetComment(std::string_view v) { Comment = Trim(v); }

TCSSProperty& TCSSSelector::AddProperty(const AnsiString& name, const AnsiString& value) {
    Properties.push_back(TCSSProperty{name, value, 0, static_cast<int>(name.size())});
    return Properties.back();
}

AnsiString TCSSSelector::GetPropertyName(int j) const {
    return j >= 0 && j < PropertyCount() ? Properties[static_cast<size_t>(j)].Name : AnsiString();
}
AnsiString TCSSSelector::GetPropertyValue(int j) const {
    return j >= 0 && j < PropertyCount() ? Properties[static_cast<size_t>(j)].Value : AnsiString();
}

void TOBCSSParser::AddError(const AnsiString& message, int start, int length) {
    Errors.push_back(TObCssParserError{message, start, length});
}

void TOBCSSParser::ParseText(std::string_view input) {
    AnsiString text(input);
    pendingComments_.clear();
    TrailingComment.clear();
    Tail.clear();
    TailStart = 0;
    Unread.clear();
    // 1. A UTF-8 byte-order mark becomes blanks.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.replace(0, 3, "   ");
    // 2. Comments blanked unless they are wanted. The breaks are made single first: a CR LF
    // blanked as two blanks would move every later position one past where the text with
    // single breaks has it.
    text = ReplaceAll(ReplaceAll(text, "\r\n", "\r"), "\n", "\r");
    if (!IncludeComments) {
        size_t from = 0;
        while (true) {
            const size_t open = text.find("/*", from);
            if (open == kCssParserNpos) break;
            const size_t close = text.find("*/", open + 2);
            if (close == kCssParserNpos) break;
            Blank(text, open, close + 1);
            from = close + 2;
        }
    }
    // 3. Tabs as blanks.
    for (char& c : text)
        if (c == '\t') c = ' ';
    text_ = text;

    // 4. The working copy.
    AnsiString work = CrToBlank(text);
    for (const char* marker : {"<!--", "<--", "-->"}) {
        const std::string_view m(marker);
        for (size_t i = work.find(m); i != kCssParserNpos; i = work.find(m, i + m.size())) Blank(work, i, i + m.size() - 1);
    }
    // 5. In a page, only the content of the first STYLE element.
    if (RemoveTags) {
        const size_t lt = work.find('<');
        if (lt != kCssParserNpos && work.find('>', lt + 1) != kCssParserNpos) {
            const size_t open = FindText(work, "<style");
            const size_t gt = open == kCssParserNpos ? kCssParserNpos : work.find('>', open + 6);
            const size_t end = gt == kCssParserNpos ? kCssParserNpos : FindText(work, "</style>", gt + 1);
            if (end != kCssParserNpos) {
                Blank(work, 0, gt);
                work.resize(end);
            }
        }
    }
    // 6. Quoted text, addresses and what comments hold cannot end a block or a declaration.
    MaskTokens(work, text_, ' ', '-');
    work = TrimRight(work);
    const size_t sheetEnd = work.size();
    // Where something left open starts, which then runs on to the end of the sheet.
    size_t tail = kCssParserNpos;
    if (IncludeComments) {
        // A comment never closed holds the rest of the sheet, as a browser reads it: what
        // stands in it is no rule, no at-rule and no declaration.
        for (size_t open = work.find("/*"); open != kCssParserNpos;) {
            const size_t close = work.find("*/", open + 2);
            if (close == kCssParserNpos) {
                tail = open;
                work = TrimRight(std::string_view(work).substr(0, open));
                break;
            }
            open = work.find("/*", close + 2);
        }
    }

    TBraceDepths counts = BraceDepths(work);
    const std::vector<int>& depth = counts.depth;
    // The working copy as the depths read it (the at-rule step blanks the other one).
    AnsiString counted = work;
    // What was there to read: a place blank in the working copy only afterwards was read.
    const AnsiString toRead = work;
    // Blocks without a selector, from "{" through "}".
    std::vector<std::pair<size_t, size_t>> nameless;
    struct Group {
        size_t open, close;
        int index;
    };
    std::vector<Group> groups;
    auto enclosing = [&](size_t pos, int* innermost) {
        int n = 0;
        for (const Group& g : groups)
            if (g.open < pos && pos < g.close) {
                ++n;
                if (innermost) *innermost = g.index;
            }
        return n;
    };

    // A comment inside the block of a grouping at-rule is written with that at-rule's text:
    // it waits for no rule.
    auto keepComment = [&](size_t open, size_t close) {
        if (enclosing(open, nullptr) == 0) pendingComments_.emplace_back(open, text_.substr(open, close + 2 - open));
    };
    // The waiting comments before `open` (joined) for a rule whose block runs from `open` to
    // `close`; those inside the block are its declaration entries and wait no more.
    auto takeComments = [&](size_t open, size_t close, bool take) {
        AnsiString taken;
        std::vector<std::pair<size_t, AnsiString>> waiting;
        for (auto& pending : pendingComments_) {
            if (pending.first < open && take) taken += pending.second + "\r\n";
            else if (pending.first < open || pending.first > close) waiting.push_back(std::move(pending));
        }
        pendingComments_ = std::move(waiting);
        return Trim(taken);
    };

    // Comments are taken in text order, so each search goes on where the last one stopped.
    size_t commentFrom = 0;
    auto moveCommentsBefore = [&](size_t limit) {
        while (true) {
            const size_t open = work.find("/*", commentFrom);
            if (open == kCssParserNpos) {
                commentFrom = work.size();
                return;
            }
            const size_t close = work.find("*/", open + 2);
            if (close == kCssParserNpos || close + 1 >= limit) {
                commentFrom = open;
                return;
            }
            keepComment(open, close);
            Blank(work, open, close + 1);
            commentFrom = close + 2;
        }
    };

    // Moves the comments up to one that holds `pos`; true when there was one.
    auto moveCommentAround = [&](size_t pos) {
        moveCommentsBefore(pos);
        const size_t open = work.find("/*", commentFrom);
        if (open == kCssParserNpos || open >= pos) return false;
        const size_t close = work.find("*/", open + 2);
        if (close == kCssParserNpos) return false;
        keepComment(open, close);
        Blank(work, open, close + 1);
        commentFrom = close + 2;
        return true;
    };

    // 7. At-rules. Only an "@" at statement level starts one: at the top, or directly
    // inside the block of a grouping at-rule (@media, @supports…). An "@" inside a
    // declaration block ("url(img@2x.png)") belongs to its value.
    size_t atFrom = 0;
    while (true) {
        size_t p = work.find('@', atFrom);
        while (p != kCssParserNpos && (p + 1 >= work.size() || work[p + 1] == ' ' || depth[p] != enclosing(p, nullptr)))
            p = work.find('@', p + 1);
        if (p == kCssParserNpos) break;
        atFrom = p + 1;
        if (IncludeComments) {
            if (moveCommentAround(p)) continue;  // an "@" inside a kept comment ("@license")
            // A comment inside the at-rule stays in its text only: taken for the next rule as
            // well, it would be written twice.
            moveCommentsBefore(p);
        }
        size_t nameEnd = work.find_first_of(";{ ", p);
        if (nameEnd == kCssParserNpos) nameEnd = work.size();
        const size_t brace = work.find('{', p);
        const size_t semi = work.find(';', p);
        {
            // A statement or block written after selector text, before that selector's "{"
            // ("h1 @import url(a.css); h2 {", "a@b {"), is part of the selector, as a
            // browser reads it: it is kept there, once, and is no at-rule.
            size_t k = p;
            while (k > 0 && work[k - 1] == ' ') --k;
            const bool afterSelectorText = k > 0 && work[k - 1] != '}' && work[k - 1] != ';' && work[k - 1] != '{';
            if (afterSelectorText && brace != kCssParserNpos && depth[brace] == depth[p] && work.find('}', p) > brace) {
                for (size_t i = p; i < brace; ++i)
                    if (work[i] == '@' || work[i] == ';') work[i] = counted[i] = '_';  // the rule's selector runs on
                // The "{" now opens that rule's block, which ends at its first "}", not a
                // block of an at-rule written after it: what follows is at another depth.
                CountBraceDepths(counted, counts, p, depth[p], Statement::Rule, brace);
                continue;
            }
        }
        const size_t fullLength = work.size();
        size_t last;
        bool cut = false;
        bool block = false;
        if (brace != kCssParserNpos && (semi == kCssParserNpos || brace < semi)) {
            // The block ends at its own closing brace: nested blocks (@media's rules,
            // @keyframes' steps) are inside it.
            const size_t close = MatchingBrace(work, depth, brace);
            if (close == kCssParserNpos) {
                last = fullLength - 1;
                cut = true;
            } else {
                last = close;
                block = true;
            }
        } else if (semi != kCssParserNpos) {
            last = semi;
        } else {
            last = fullLength - 1;
            cut = true;
        }
        TCSSAtKeyword at;
        at.Name = text_.substr(p, nameEnd - p);
        at.Text = text_.substr(p, last + 1 - p);
        at.Start = static_cast<int>(p) + 1;
        at.Length = static_cast<int>(at.Name.size());
        if (SameText(at.Name, "@import") && at.Text.find_first_of("{}") == kCssParserNpos) {
            const size_t q = at.Text.find_first_of("\"'");
            if (q != kCssParserNpos) {
                const size_t q2 = at.Text.find(at.Text[q], q + 1);
                if (q2 != kCssParserNpos) at.Url = Trim(std::string_view(at.Text).substr(q + 1, q2 - q - 1));
            }
            if (!at.Url.empty()) Imports.emplace_back(at.Url, at.Start);
        }
        if (block && IsGroupingAtRule(at.Name)) {
            // The rules inside stay in the working copy and are read as rules. The block's
            // braces still end statements, so that no selector runs on over them.
            Blank(work, p, brace);
            work[brace] = ';';
            work[last] = ';';
            groups.push_back(Group{brace, last, static_cast<int>(AtRules.size())});
        } else {
            Blank(work, p, last);
            if (cut) {
                work.resize(p);
                tail = std::min(tail, p);
            } else {
                work[last] = ';';  // it ends a statement: no selector runs on over it
            }
        }
        AtRules.push_back(std::move(at));
    }

    // 8. Rules.
    size_t ruleFrom = 0;
    while (true) {
        const size_t b = work.find('{', ruleFrom);
        if (b == kCssParserNpos) break;
        // A "{" inside a kept comment opens no rule: the comment goes with the next rule.
        if (IncludeComments && moveCommentAround(b)) continue;
        if (IncludeComments) moveCommentsBefore(b);
        // Everything before the previous block is blank, so the look back can stop there.
        // Every at-rule is blank by now: an "@" still here is selector text (one the
        // at-rule step took for part of a block, where a stray "{" misled its count).
        size_t s = 0;
        for (size_t k = b; k-- > ruleFrom;)
            if (work[k] == '}' || work[k] == ';') {
                s = k + 1;
                break;
            }
        if (s == 0 && ruleFrom > 0) s = ruleFrom;
        while (s < b && work[s] == ' ') ++s;
        size_t e = b;
        while (e > s && work[e - 1] == ' ') --e;  // selector is [s, e)
        AnsiString selectorText = CrToBlank(RemoveEscapedBreaks(text_.substr(s, e - s)));
        // A kept comment inside a selector list went to the rule's comment: keeping it in
        // the selector as well would write it twice.
        if (IncludeComments) selectorText = WithoutComments(selectorText);
        const AnsiString selector = Trim(selectorText);
        const size_t close = work.find('}', b + 1);
        if (close == kCssParserNpos) {
            tail = std::min(tail, s);
            if (!selector.empty())
                AddError(FormatText(Ansi("Blok selektora \"%s\" jest niedomknięty!"), {selector}),
                         static_cast<int>(s) + 1, static_cast<int>(e - s));
            else
                AddError(Ansi("Znaleziono znak \"{\", ale brak odpowiadającego nawiasu zamykającego!"),
                         static_cast<int>(b) + 1, 1);
            break;
        }
        if (!selector.empty()) {
            TCSSSelector rule;
            rule.Selector = selector;
            enclosing(b, &rule.AtRule);
            // A rule inside @media or the like is written with its at-rule's text: the
            // comments before it wait for the next rule that is written on its own.
            rule.Comment = takeComments(b, close, rule.AtRule < 0);
            rule.Features = GetSelectorFeatureFlags(selector);
            rule.Start = static_cast<int>(s) + 1;
            rule.Length = static_cast<int>(e - s);
            if (!OnlySelectors)
                ParseDeclarations(std::string_view(text_).substr(b + 1, close - b - 1), rule, static_cast<int>(b) + 1);
            for (size_t k = b + 1; k < close; ++k)
                if (work[k] == '{')
                    AddError(FormatText(Ansi("Blok selektora \"%s\" zawiera podejrzany znak \"{\"!"), {selector}),
                             static_cast<int>(k) + 1, 1);
            Selectors.push_back(std::move(rule));
        } else {
            takeComments(b, close, false);
            AddError(Ansi("Selektor nie posiada nazwy!"), static_cast<int>(b) + 1, static_cast<int>(close - b) + 1);
            nameless.emplace_back(b, close);
        }
        Blank(work, b, close);
        if (e > s) Blank(work, s, e - 1);
        ruleFrom = close + 1;
    }

    // 9. Stray closing braces.
    size_t handled = ruleFrom;  // where the last rule, block or brace read ends
    for (size_t k = work.find('}'); k != kCssParserNpos; k = work.find('}', k + 1)) {
        AddError(Ansi("Arkusz stylów zawiera podejrzany znak \"}\"!"), static_cast<int>(k) + 1, 1);
        work[k] = ' ';
        handled = std::max(handled, k + 1);
    }

    if (IncludeComments) {
        moveCommentsBefore(work.size());
        // Text after the last statement that no rule or at-rule took (a selector still
        // without its block, a declaration outside any rule) runs on to the end as well.
        size_t last = std::min(tail, work.size());
        while (last > 0 && work[last - 1] == ' ') --last;
        if (last > 0 && work[last - 1] != ';') {
            size_t from = work.rfind(';', last - 1);
            from = std::max(handled, from == kCssParserNpos ? 0 : from + 1);
            while (from < last && work[from] == ' ') ++from;
            if (from < last) tail = std::min(tail, from);
        }
        // What no step took, before the tail and outside grouping at-rules (their text holds it).
        const size_t end = std::min(tail, work.size());
        auto block = nameless.begin();
        for (size_t i = 0; i < end;) {
            while (block != nameless.end() && block->first < i) ++block;
            if (block != nameless.end() && block->first == i) {
                if (enclosing(i, nullptr) == 0) Unread.push_back(text_.substr(i, block->second + 1 - i));
                i = block->second + 1;
                continue;
            }
            if (work[i] == ' ' || work[i] == ';') {
                ++i;
                continue;
            }
            const size_t first = i;
            size_t lastChar = i;
            for (; i < end && work[i] != ';'; ++i) {
                if (work[i] != ' ') {
                    lastChar = i;
                } else if (toRead[i] != ' ') {
                    // A comment taken for a rule goes on with the text around it, as in a
                    // selector; a rule, an at-rule or a brace read ends the text.
                    if (text_.compare(i, 2, "/*") != 0) break;
                    const size_t close = text_.find("*/", i + 2);
                    if (close == kCssParserNpos || close + 2 > end) break;
                    i = close + 1;
                }
            }
            // An "@" right before the ";" would start an at-rule in the text written back.
            const AnsiString piece = Trim(WithoutComments(text_.substr(first, lastChar + 1 - first)));
            if (!piece.empty() && enclosing(first, nullptr) == 0) Unread.push_back(piece + (piece.back() == '@' ? " ;" : ";"));
        }
        AnsiString trailing;
        for (const auto& [at, comment] : pendingComments_)
            if (at < tail) trailing += comment + "\r\n";  // those inside the tail are written with it
        TrailingComment = Trim(trailing);
        pendingComments_.clear();
    }
    if (tail < sheetEnd) {
        TailStart = static_cast<int>(tail) + 1;
        Tail = TrimRight(std::string_view(text_).substr(tail, sheetEnd - tail));
    }
}

void TOBCSSParser::ParseDeclarations(std::string_view blockText, TCSSSelector& rule, int base) {
    AnsiString block(blockText);
    AnsiString masked = block;
    MaskTokens(masked, block, ' ', '-');
    size_t from = 0;
    while (from < masked.size() && !IsBlankText(std::string_view(masked).substr(from))) {
        size_t semi = masked.find(';', from);
        if (semi == kCssParserNpos) semi = masked.size();
        const std::string_view part = std::string_view(block).substr(from, semi - from);
        if (!IsBlankText(part)) ParseDeclaration(part, base + 1 + static_cast<int>(from), rule);
        Blank(masked, from, semi);
        Blank(block, from, semi);
        from = semi + 1;
    }
}

// One declaration; `offset` is the position of its first character in the text.
void TOBCSSParser::ParseDeclaration(std::string_view part, int offset, TCSSSelector& rule) {
    AnsiString d(part);
    auto firstNonBlank = [&]() -> size_t {
        for (size_t k = 0; k < d.size(); ++k)
            if (static_cast<unsigned char>(d[k]) > ' ') return k;
        return kCssParserNpos;
    };
    // Each comment in front is an entry of its own (comment entries have no ";", so several
    // can stand before one declaration).
    for (size_t lead = firstNonBlank(); IncludeComments && lead != kCssParserNpos && d.compare(lead, 2, "/*") == 0;
         lead = firstNonBlank()) {
        const size_t close = d.find("*/", lead + 2);
        if (close == kCssParserNpos) break;
        TCSSProperty comment;
        comment.Name = d.substr(lead, close + 2 - lead);
        comment.Length = static_cast<int>(Trim(d).size());
        rule.Properties.push_back(comment);
        Blank(d, lead, close + 1);
        if (IsBlankText(d)) return;
    }
    const size_t colon = d.find(':');
    const size_t lead = firstNonBlank();
    // For the formatter, what is no declaration stays as written, like a statement:
    // formatting must not drop it.
    auto keepAsWritten = [&] {
        if (!IncludeComments) return;
        TCSSProperty kept;
        kept.Name = Trim(CrToBlank(d)) + ";";
        kept.Start = offset + static_cast<int>(lead);
        kept.Length = static_cast<int>(kept.Name.size()) - 1;
        rule.Properties.push_back(std::move(kept));
    };
    if (colon != kCssParserNpos) {
        const AnsiString name = Trim(CrToBlank(std::string_view(d).substr(0, colon)));
        if (name.empty()) {
            keepAsWritten();
            return;
        }
        TCSSProperty prop;
        prop.Name = name;
        prop.Value = Trim(CrToBlank(RemoveEscapedBreaks(std::string_view(d).substr(colon + 1))));
        prop.Start = offset + static_cast<int>(lead);
        prop.Length = static_cast<int>(name.size());
        rule.Properties.push_back(std::move(prop));
    } else if (lead != kCssParserNpos && d[lead] == '@') {
        // An at-rule written inside a rule ("@import" by mistake, a nested "@media") is
        // kept as written, as one statement: formatting must neither drop nor copy it.
        TCSSProperty statement;
        statement.Name = Trim(CrToBlank(d)) + ";";
        statement.Start = offset + static_cast<int>(lead);
        statement.Length = static_cast<int>(statement.Name.size()) - 1;
        rule.Properties.push_back(std::move(statement));
    } else {
        const AnsiString shown = Trim(CrToBlank(d));
        AddError(FormatText(Ansi("Własność \"%s\" nie zawiera dwukropka rozdzielającego!"), {shown}),
                 offset + static_cast<int>(lead), static_cast<int>(shown.size()));
        keepAsWritten();
    }
}

// ---- accessors ----

AnsiString TOBCSSParser::GetSelectorText(int i) const { return Selectors.at(static_cast<size_t>(i)).Selector; }
int TOBCSSParser::GetSelectorStart(int i) const { return Selectors.at(static_cast<size_t>(i)).Start; }
int TOBCSSParser::GetSelectorLength(int i) const { return Selectors.at(static_cast<size_t>(i)).Length; }
uint16_t TOBCSSParser::GetSelectorFeatures(int i) const { return Selectors.at(static_cast<size_t>(i)).Features; }
int TOBCSSParser::GetPropertyCount(int i) const { return Selectors.at(static_cast<size_t>(i)).PropertyCount(); }
AnsiString TOBCSSParser::GetPropertyName(int i, int j) const {
    return Selectors.at(static_cast<size_t>(i)).Properties.at(static_cast<size_t>(j)).Name;
}
AnsiString TOBCSSParser::GetPropertyValue(int i, int j) const {
    return Selectors.at(static_cast<size_t>(i)).Properties.at(static_cast<size_t>(j)).Value;
}
int TOBCSSParser::GetPropertyStart(int i, int j) const {
    return Selectors.at(static_cast<size_t>(i)).Properties.at(static_cast<size_t>(j)).Start;
}
int TOBCSSParser::GetPropertyLength(int i, int j) const {
    return Selectors.at(static_cast<size_t>(i)).Properties.at(static_cast<size_t>(j)).Length;
}
AnsiString TOBCSSParser::GetAtRuleName(int i) const { return AtRules.at(static_cast<size_t>(i)).Name; }
AnsiString TOBCSSParser::GetAtRuleText(int i) const { return AtRules.at(static_cast<size_t>(i)).Text; }

uint16_t TOBCSSParser::GetSelectorFeatureFlags(std::string_view sel) {
    uint16_t f = 0;
    auto has = [&](char c) { return sel.find(c) != std::string_view::npos; };
    if (has('*')) f |= 1;
    if (has(' ')) f |= 2;
    if (has('>')) f |= 4;
    if (has('+')) f |= 8;
    const size_t open = sel.find('[');
    const size_t close = sel.find(']');
    if (open != kCssParserNpos && close != kCssParserNpos && close > open + 1) {
        const std::string_view attr = sel.substr(open + 1, close - open - 1);
        auto in = [&](std::string_view s) { return attr.find(s) != std::string_view::npos; };
        if (!in("=")) f |= 16;
        else if (in("^=")) f |= 64;
        else if (in("$=")) f |= 128;
        else if (in("*=")) f |= 256;
        else if (in("~=")) f |= 512;
        else if (in("|=")) f |= 1024;
        else f |= 32;
        for (size_t k = 0; k < attr.size(); ++k)
            if (attr[k] == '|' && (k + 1 >= attr.size() || attr[k + 1] != '=')) {
                f |= 2048;
                break;
            }
    }
    if (has('.')) f |= 4096;
    if (has('#')) f |= 8192;
    if (has(':')) f |= 16384;
    if (has(',')) f |= 32768;
    return f;
}

namespace {
AnsiString RemoveBracketRanges(std::string_view s) {
    AnsiString out;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '[') {
            const size_t close = s.find(']', i);
            if (close == kCssParserNpos) {
                out.append(s.substr(i));
                break;
            }
            i = close + 1;
        } else {
            out.push_back(s[i++]);
        }
    }
    return out;
}

// Cuts from the ":" up to the next "." after it (or to the end without one).
AnsiString CutPseudo(const AnsiString& s) {
    const size_t colon = s.find(':');
    if (colon == kCssParserNpos) return s;
    const size_t dot = s.find('.', colon);
    AnsiString out = s;
    out.erase(colon, dot == kCssParserNpos ? kCssParserNpos : dot - colon);
    return out;
}
} // namespace

void TOBCSSParser::GetElementClassPairs(std::vector<AnsiString>& list) const {
    list.clear();
    for (const TCSSSelector& rule : Selectors) {
        for (const AnsiString& rawPiece : Split(rule.Selector, ',', false)) {
            const AnsiString piece = Trim(rawPiece);
            if (piece.empty()) continue;
            AnsiString spaced = piece;
            for (char& c : spaced)
                if (c == '+' || c == '>' || static_cast<unsigned char>(c) <= ' ') c = ' ';
            for (AnsiString simple : Split(spaced, ' ', true)) {
                const size_t hash = simple.find('#');
                if (hash != kCssParserNpos) simple.resize(hash);
                simple = RemoveBracketRanges(CutPseudo(simple));
                simple = RemoveBracketRanges(CutPseudo(simple));
                const size_t dot = simple.find('.');
                AnsiString element = simple.substr(0, dot);
                AnsiString classes;
                if (dot != kCssParserNpos)
                    for (const AnsiString& c : Split(std::string_view(simple).substr(dot + 1), '.', true))
                    {
                        if (!classes.empty()) classes.push_back('.');
                        classes.append(c);
                    }
                if (element.empty()) element.assign(1, '*');
                element.push_back('=');
                element.append(classes);
                list.push_back(std::move(element));
            }
        }
    }
}

AnsiString UpperCaseOutsideBrackets(std::string_view text) {
    AnsiString out(text);
    int depth = 0;
    for (char& c : out) {
        if (c == '[') ++depth;
        else if (c == ']' && depth > 0) --depth;
        else if (depth == 0) c = UpperText(std::string_view(&c, 1))[0];
    }
    return out;
}

AnsiString LowerCaseOutsideBrackets(std::string_view text) {
    AnsiString out(text);
    int depth = 0;
    for (char& c : out) {
        if (c == '[') ++depth;
        else if (c == ']' && depth > 0) --depth;
        else if (depth == 0) c = LowerText(std::string_view(&c, 1))[0];
    }
    return out;
}

AnsiString SelectorBeforeColon(std::string_view text) {
    const size_t colon = text.find(':');
    return colon == kCssParserNpos ? AnsiString() : AnsiString(text.substr(0, colon));
}

} // namespace language
