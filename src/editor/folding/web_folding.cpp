/*
 * Finds the foldable regions of a page and writes them into the model's line flags, fold levels
 * and hidden lines. The text is joined with "\r" between lines, a markup or bracket scanner chosen
 * by the document kind collects raw line spans, and NormaliseFoldRegions turns them into a sorted,
 * nested list with levels. FindWebFoldRegions needs nothing but the text, so it can run away from
 * the model's thread, while the functions that take a model read or change it directly. Regions
 * are applied either by rewriting all lines or by writing just the fields that differ, and
 * RunWebFolding joins search and writing for one command.
 */
#include "editor/folding/web_folding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <optional>

#include "editor/model/memo_source.h"
#include "editor/syntax/syntax_parser.h"

namespace editor {

namespace {

std::string Lower(std::string_view s) {
    std::string r(s);
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return r;
}

// Such elements have no closing tag; left on MarkupScan's stack they would keep the elements
// around them from being matched. The name must be in lower case already.
bool IsVoidElement(const std::string& name) {
    static const char* const kVoid[] = {"area", "base", "br", "col", "embed", "hr", "img",
                                        "input", "link", "meta", "param", "source", "track", "wbr"};
    return std::any_of(std::begin(kVoid), std::end(kVoid), [&](const char* v) { return name == v; });
}

// Gathers spans into `regions` in the order they close, unsorted, without levels and possibly
// repeated; the caller has to normalise them. It keeps a view of the text, which must outlive it.
class RegionFinder {
public:
    // Records where each line starts: "ab\rc" gives 0 and 3.
    RegionFinder(std::string_view text, int lineCount) : text_(text), lineCount_(lineCount) {
        starts_.push_back(0);
        for (size_t i = text.find('\r'); i != std::string_view::npos; i = text.find('\r', i + 1))
            starts_.push_back(i + 1);
    }

    int LineOf(size_t pos) const {
        auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
        return static_cast<int>(it - starts_.begin()) - 1;
    }

    // Clamps the span to the page and drops one that does not reach a second line, so the scanners
    // can report every pair they find without checking. The level stays 0 until
    // NormaliseFoldRegions sets it.
    void Add(int a, int d) {
        if (lineCount_ <= 0) return;
        a = std::max(a, 0);
        d = std::min(d, lineCount_ - 1);
        if (a >= d) return;
        regions.push_back({a, d, 0, false});
    }

    // Pairs braces and square brackets in [from, to). Each round has two steps: the first switch
    // jumps to the next character that matters in the current state, the second acts on it.
    // Brackets in strings and comments are passed over because those states do not stop at them.
    // The state and the stack are new for each call, so blocks of code embedded in a page do not
    // pair with one another.
    void BraceScan(size_t from, size_t to) {
        enum { Normal, Single, Double, Back, LineComment, BlockComment } state = Normal;
        struct Open {
            char ch;
            int line;
        };
        std::vector<Open> stack;
        int commentLine = 0;
        to = std::min(to, text_.size());
        if (from >= to) return;
        // Positions asked for only grow: the line is found by walking the line starts on.
        size_t lineIndex = static_cast<size_t>(LineOf(from));
        auto lineAt = [&](size_t pos) {
            while (lineIndex + 1 < starts_.size() && starts_[lineIndex + 1] <= pos) ++lineIndex;
            return static_cast<int>(lineIndex);
        };
        // The characters that can end a stretch of each state.
        static const auto kNormalStops = [] {
            std::array<bool, 256> t{};
            for (unsigned char c : std::string_view("/'\"`{[}]")) t[c] = true;
            return t;
        }();
        // Cut at `to`, so a search cannot find anything beyond the range; a failed search gives
        // npos, which std::min turns into `to`.
        const std::string_view range = text_.substr(0, to);
        for (size_t i = from; i < to; ++i) {
            switch (state) {
            case Normal:
                while (i < to && !kNormalStops[static_cast<unsigned char>(text_[i])]) ++i;
                break;
            case Single:
            case Double:
            case Back: {
                // find_first_of takes a C string here, hence the closing zero.
                const char stops[] = {'\\', state == Single ? '\'' : state == Double ? '"' : '`', '\0'};
                i = std::min(range.find_first_of(stops, i), to);
                break;
            }
            case LineComment:
                i = std::min(range.find('\r', i), to);
                break;
            case BlockComment:
                i = std::min(range.find('*', i), to);
                break;
            }
            // The range ended first: a bracket, string or comment still open makes no region.
            if (i >= to) break;
            const char c = text_[i];
            // The zero stands in at the end of the range, so a "/" or "*" there is not paired with
            // a character outside it.
            const char next = i + 1 < to ? text_[i + 1] : '\0';
            switch (state) {
            case Normal:
                if (c == '/' && next == '/') {
                    state = LineComment;
                    ++i;
                } else if (c == '/' && next == '*') {
                    state = BlockComment;
                    commentLine = lineAt(i);
                    ++i;
                } else if (c == '\'') {
                    state = Single;
                } else if (c == '"') {
                    state = Double;
                } else if (c == '`') {
                    state = Back;
                } else if (c == '{' || c == '[') {
                    stack.push_back({c, lineAt(i)});
                } else if (c == '}' || c == ']') {
                    const char partner = c == '}' ? '{' : '[';
                    // A closing bracket counts only against the innermost open one. In "{ ] }" the
                    // "]" finds "{" on top and is ignored, and the "}" still closes the brace.
                    if (!stack.empty() && stack.back().ch == partner) {
                        Add(stack.back().line, lineAt(i));
                        stack.pop_back();
                    }
                }
                break;
            case Single:
            case Double:
            case Back: {
                const char quote = state == Single ? '\'' : state == Double ? '"' : '`';
                // Skips the escaped character, so the quote in \" does not end the string.
                if (c == '\\') ++i;
                else if (c == quote) state = Normal;
                break;
            }
            case LineComment:
                if (c == '\r') state = Normal;
                break;
            case BlockComment:
                if (c == '*' && next == '/') {
                    Add(commentLine, lineAt(i + 1));
                    state = Normal;
                    ++i;
                }
                break;
            }
        }
    }

    // Goes from one "<" to the next. Comments and code blocks are tried first, since tags inside
    // them must not count; what remains is read as a tag and matched through a stack of open
    // elements. Elements still open at the end give no region.
    void MarkupScan() {
        struct OpenTag {
            std::string name;
            int line;
        };
        std::vector<OpenTag> stack;
        size_t pos = 0;
        while (true) {
            const size_t lt = text_.find('<', pos);
            if (lt == std::string_view::npos) return;
            const std::string_view at = text_.substr(lt);
            auto special = [&](std::string_view open, std::string_view close) -> bool {
                if (at.substr(0, open.size()) != open) return false;
                // Searched for after the opening mark, so the two cannot overlap: "<!-->" does not
                // close itself.
                const size_t end = text_.find(close, lt + open.size());
                // Without a closing mark the rest of the page belongs to the block. The answer is
                // still true, because the mark was recognised, and npos in `pos` tells the loop to
                // stop.
                if (end == std::string_view::npos) {
                    pos = std::string_view::npos;
                    return true;
                }
                const size_t gt = end + close.size() - 1;
                Add(LineOf(lt), LineOf(gt));
                // An XML declaration and a "<%@" directive hold attributes rather than code, so
                // their brackets are not scanned.
                const bool code = (open == "<?" && at.substr(0, 5) != "<?xml") ||
                                  (open == "<%" && at.substr(0, 3) != "<%@");
                // Leaves out both marks: for "<?a?>" at 0, gt is 4 and the scan covers [2, 3), the
                // "a" alone.
                if (code && gt >= 2) BraceScan(lt + 2, gt - 1);
                pos = gt + 1;
                return true;
            };
            if (special("<!--", "-->") || special("<?", "?>") || special("<%", "%>")) {
                if (pos == std::string_view::npos) return;
                continue;
            }
            const size_t gt = TagEnd(lt);
            // A tag that is never closed ends the scan; the regions found so far are kept.
            if (gt == std::string_view::npos) return;
            pos = gt + 1;
            std::string_view inner = Trim(text_.substr(lt + 1, gt - lt - 1));
            bool closing = false;
            if (!inner.empty() && inner.front() == '/') {
                closing = true;
                inner = Trim(inner.substr(1));
            }
            size_t n = 0;
            while (n < inner.size() && (std::isalnum(static_cast<unsigned char>(inner[n])) ||
                                        inner[n] == '-' || inner[n] == '_' || inner[n] == ':'))
                ++n;
            // No name follows, as in "<!DOCTYPE html>", so it neither opens nor closes an element.
            if (n == 0) continue;
            const std::string name = Lower(inner.substr(0, n));
            // Steps back over blanks before the ">", so that "<br / >" is seen to end in "/". The
            // bound keeps k - 1 from going below the "<".
            size_t k = gt;
            while (k > lt + 1 && (text_[k - 1] == ' ' || text_[k - 1] == '\t' || text_[k - 1] == '\r' ||
                                  text_[k - 1] == '\n'))
                --k;
            const bool selfClosing = text_[k - 1] == '/' || (!closing && IsVoidElement(name));
            const int line = LineOf(lt);
            if (closing) {
                // Pairs with the innermost open element only; a stray closing tag makes no region
                // and leaves the stack as it is.
                if (!stack.empty() && stack.back().name == name) {
                    Add(stack.back().line, line);
                    stack.pop_back();
                }
                continue;
            }
            if (selfClosing) continue;
            // The content of these two is not markup, and a "<" in it could be taken for a tag.
            // The brackets in it are scanned instead, and the markup scan goes on behind the
            // closing tag. Without a closing tag the element is pushed like any other.
            if (name == "script" || name == "style") {
                const auto [closeStart, closeEnd] = FindClosing(name, gt + 1);
                if (closeStart != std::string_view::npos) {
                    Add(line, LineOf(closeStart));
                    BraceScan(gt + 1, closeStart);
                    pos = closeEnd + 1;
                    continue;
                }
            }
            stack.push_back({name, line});
        }
    }

    std::vector<TFoldRegion> regions;

private:
    static std::string_view Trim(std::string_view s) {
        auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (!s.empty() && blank(s.front())) s.remove_prefix(1);
        while (!s.empty() && blank(s.back())) s.remove_suffix(1);
        return s;
    }

    // The first ">" after lt outside quoted parts.
    size_t TagEnd(size_t lt) const {
        // Holds the quote that is open, or 0. A ">" in an attribute value, as in title="a>b", does
        // not end the tag, and the other kind of quote inside the value is plain text.
        char quote = 0;
        for (size_t i = lt + 1; i < text_.size(); ++i) {
            const char c = text_[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return i;
            }
        }
        return std::string_view::npos;
    }

    // The matching closing tag of name from pos, counting nested opening tags: (its "<",
    // its ">"), or npos.
    std::pair<size_t, size_t> FindClosing(const std::string& name, size_t pos) const {
        // Opening tags of the same name seen since `pos`. The element's own opening tag lies
        // before `pos` and is not counted, so the closing tag met at depth 0 is the one wanted.
        int depth = 0;
        while (true) {
            const size_t lt = text_.find('<', pos);
            if (lt == std::string_view::npos) return {std::string_view::npos, 0};
            const size_t gt = TagEnd(lt);
            if (gt == std::string_view::npos) return {std::string_view::npos, 0};
            std::string_view inner = Trim(text_.substr(lt + 1, gt - lt - 1));
            bool closing = false;
            if (!inner.empty() && inner.front() == '/') {
                closing = true;
                inner = Trim(inner.substr(1));
            }
            size_t n = 0;
            while (n < inner.size() && (std::isalnum(static_cast<unsigned char>(inner[n])) ||
                                        inner[n] == '-' || inner[n] == '_' || inner[n] == ':'))
                ++n;
            if (n > 0 && Lower(inner.substr(0, n)) == name) {
                if (!closing) ++depth;
                else if (depth-- == 0) return {lt, gt};
            }
            // Goes on right behind the "<" and not behind the ">": in "if (a<b) x; </script>" the
            // supposed tag that starts at "<b" runs to the ">" of the closing tag, and jumping
            // there would miss it.
            pos = lt + 1;
        }
    }

    std::string_view text_;
    int lineCount_;
    std::vector<size_t> starts_;
};

} // namespace

// The scheme name decides first, and the file extension is used when the scheme is empty or holds
// none of the four words. The order of the tests matters: a name holding both "html" and "php"
// gives Markup.
TWebDocKind WebDocumentKind(std::string_view schemeName, std::string_view fileName) {
    if (!schemeName.empty()) {
        const std::string s = Lower(schemeName);
        if (s.find("html") != std::string::npos) return TWebDocKind::Markup;
        if (s.find("javascript") != std::string::npos) return TWebDocKind::Script;
        if (s.find("php") != std::string::npos) return TWebDocKind::Php;
        if (s.find("css") != std::string::npos) return TWebDocKind::Css;
    }
    const std::string f = Lower(fileName);
    const size_t dot = f.rfind('.');
    const size_t slash = f.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "C:\site.old\page" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return TWebDocKind::Other;
    const std::string ext = f.substr(dot);
    if (ext == ".htm" || ext == ".html" || ext == ".xhtml" || ext == ".asp" || ext == ".aspx" || ext == ".jsp")
        return TWebDocKind::Markup;
    if (ext == ".js") return TWebDocKind::Script;
    if (ext == ".css") return TWebDocKind::Css;
    if (ext == ".php" || ext == ".phtml") return TWebDocKind::Php;
    return TWebDocKind::Other;
}

// Puts the separator between lines and not after the last, so {"a", ""} gives "a\r" and n lines
// hold n - 1 separators. The scanners count lines by "\r", so a line must not contain one itself.
std::string FoldWorkText(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\r';
        text += lines[i];
    }
    return text;
}

// lineCount must be the number of lines joined into the text, since regions are clamped to it. A
// PHP page is scanned for brackets from end to end, its markup included.
std::vector<TFoldRegion> FindWebFoldRegions(std::string_view workText, int lineCount, TWebDocKind kind) {
    RegionFinder finder(workText, lineCount);
    switch (kind) {
    case TWebDocKind::Markup: finder.MarkupScan(); break;
    case TWebDocKind::Script:
    case TWebDocKind::Php:
    case TWebDocKind::Css: finder.BraceScan(0, workText.size()); break;
    case TWebDocKind::Other:
        finder.MarkupScan();
        // An unknown kind is tried as markup first and as code only when that gave no region.
        if (finder.regions.empty()) finder.BraceScan(0, workText.size());
        break;
    }
    NormaliseFoldRegions(finder.regions);
    // A member of a local object is not moved on return by itself; without std::move the list
    // would be copied.
    return std::move(finder.regions);
}

// Sets the order the rest relies on: by first line, and the longer region first where two start
// together, so an outer region comes before those inside it. Sorting also brings equal spans
// together for std::unique. Levels are worked out anew, so a list with regions added to it can be
// passed again.
void NormaliseFoldRegions(std::vector<TFoldRegion>& regions) {
    std::sort(regions.begin(), regions.end(), [](const TFoldRegion& a, const TFoldRegion& b) {
        return a.first != b.first ? a.first < b.first : a.last > b.last;
    });
    regions.erase(std::unique(regions.begin(), regions.end(),
                              [](const TFoldRegion& a, const TFoldRegion& b) {
                                  return a.first == b.first && a.last == b.last;
                              }),
                  regions.end());
    std::vector<TFoldRegion> kept;
    std::vector<int> stack;  // last lines of the open regions
    // With 0-10, 2-5, 4-8 and 5-9, the first two get levels 1 and 2. 4-8 starts inside 2-5 but
    // ends after it and is dropped. 5-9 starts on the line where 2-5 ends, which closes that one,
    // so it is kept at level 2 inside 0-10.
    for (TFoldRegion r : regions) {
        while (!stack.empty() && stack.back() <= r.first) stack.pop_back();
        if (!stack.empty() && stack.back() < r.last) continue;  // overlaps without nesting
        r.level = static_cast<int>(stack.size()) + 1;
        stack.push_back(r.last);
        kept.push_back(r);
    }
    regions = std::move(kept);
}

// A region does not raise its own first line, which has to stay visible when the region is
// collapsed. Regions 0-4 (level 1) and 1-3 (level 2) on six lines give 0, 1, 2, 2, 1, 0. A line in
// several regions takes the deepest level.
std::vector<int> FoldLevelsOf(const std::vector<TFoldRegion>& regions, int lineCount) {
    std::vector<int> levels(std::max(lineCount, 0), 0);
    for (const auto& r : regions)
        for (int l = r.first + 1; l <= r.last && l < lineCount; ++l) levels[l] = std::max(levels[l], r.level);
    return levels;
}

int RegionToToggle(const std::vector<TFoldRegion>& regions, int caretLine) {
    auto pick = [&](auto accept) {
        int best = -1;
        for (int i = 0; i < static_cast<int>(regions.size()); ++i) {
            const auto& r = regions[i];
            if (!accept(r)) continue;
            if (best < 0) {
                best = i;
                continue;
            }
            const auto& b = regions[best];
            const int len = r.last - r.first, bestLen = b.last - b.first;
            if (len < bestLen || (len == bestLen && r.level > b.level)) best = i;
        }
        return best;
    };
    const int starting = pick([&](const TFoldRegion& r) { return r.first == caretLine; });
    if (starting >= 0) return starting;
    return pick([&](const TFoldRegion& r) { return r.first <= caretLine && caretLine <= r.last; });
}

namespace {

// Multi-line comments of the model's scheme: each pair of delimiters whose characters all
// lie in comment-coloured text makes a region.
std::vector<TFoldRegion> FindCommentFoldRegions(TCustomMemoSource& model, const std::string& workText) {
    // The delimiters come from a syntax scheme, so a model with another parser, or with none, has
    // no comment regions.
    const auto* parser = dynamic_cast<const TSyntaxParser*>(model.SyntaxParser());
    if (!parser) return {};
    struct TPair {
        std::string left, right;
        bool caseSensitive;
        bool operator==(const TPair&) const = default;
    };
    std::vector<TPair> pairs;
    for (const TSyntaxBlock& block : parser->SyntaxScheme().SyntaxBlocks) {
        if (!block.UseComments || !block.UseMultiLineComments) continue;
        for (const TBlockToken& token : block.MultiLineCommentDelimiters) {
            // An empty delimiter would match at any position, and with both empty the search below
            // would never move on.
            if (token.LeftDelimiter.empty() || token.RightDelimiter.empty()) continue;
            const TPair pair{token.LeftDelimiter, token.RightDelimiter, block.CaseSensitive};
            // Several blocks of a scheme can share the same delimiters; one search for them is
            // enough.
            if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end()) pairs.push_back(pair);
        }
    }
    if (pairs.empty()) return {};
    const int n = model.GetLineCount();
    if (n == 0) return {};
    // The colours are read below, so the lines must be parsed down to the last one first.
    model.ParseUpTo(n - 1, false);
    // 0-based start of each line in the work text.
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < workText.size(); ++i)
        if (workText[i] == '\r') starts.push_back(i + 1);
    auto lineOf = [&](size_t pos) {
        return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
    };
    auto inComment = [&](size_t pos) {
        const int line = lineOf(pos);
        const size_t index = pos - starts[static_cast<size_t>(line)];
        const TStringItem* item = model.GetLineItem(line);
        // The separator after a line has an index equal to the line's length and counts as no
        // comment, so a delimiter cannot match across two lines.
        if (!item || index >= item->Text.size()) return false;
        return model.Colouring().IsCommentAttributeAt(model.GetLineAttributes(line), static_cast<int>(index));
    };
    auto same = [](char a, char b, bool caseSensitive) {
        return caseSensitive ? a == b : std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    // Each character has to match and also be coloured as a comment, so the same characters inside
    // a string are passed over. The colour is looked up only where the character matches, as that
    // is the dearer test.
    auto find = [&](const std::string& what, size_t from, bool caseSensitive) -> size_t {
        for (size_t p = from; p + what.size() <= workText.size(); ++p) {
            bool match = true;
            for (size_t k = 0; k < what.size() && match; ++k) match = same(workText[p + k], what[k], caseSensitive) && inComment(p + k);
            if (match) return p;
        }
        return std::string::npos;
    };
    std::vector<TFoldRegion> regions;
    for (const TPair& pair : pairs) {
        size_t pos = 0;
        for (;;) {
            const size_t left = find(pair.left, pos, pair.caseSensitive);
            if (left == std::string::npos) break;
            // Starts behind the left delimiter, so that a scheme whose two delimiters are the same
            // does not match one of them twice.
            const size_t right = find(pair.right, left + pair.left.size(), pair.caseSensitive);
            if (right == std::string::npos) break;
            const int first = std::max(0, lineOf(left));
            const int last = std::min(n - 1, lineOf(right + pair.right.size() - 1));
            if (first < last) regions.push_back({first, last, 0, false});
            pos = right + pair.right.size();
        }
    }
    return regions;
}

} // namespace

// Joins the lines as FoldWorkText does, but straight from the model's items. `workText` may be
// null; when given, it receives the joined text for the caller to reuse, and it is left untouched
// for a page of fewer than two lines.
std::vector<TFoldRegion> FindModelFoldRegions(TCustomMemoSource& model, std::string_view schemeName,
                                              std::string* workText) {
    const int n = model.GetLineCount();
    // A region spans two lines at least: a page of one line (however long) has none, and
    // is not copied to find that out.
    if (n < 2) return {};
    std::string text;
    // The separators, n - 1 of them; with the text lengths added, the string is allocated once.
    size_t size = n > 0 ? static_cast<size_t>(n - 1) : 0;
    for (int i = 0; i < n; ++i)
        if (const TStringItem* item = model.GetLineItem(i)) size += item->Text.size();
    text.reserve(size);
    for (int i = 0; i < n; ++i) {
        // Added even where there is no item, so that line numbers in the text stay those of the
        // model.
        if (i) text += '\r';
        if (const TStringItem* item = model.GetLineItem(i)) text += item->Text;
    }
    const TWebDocKind kind = WebDocumentKind(schemeName, model.FileName());
    std::vector<TFoldRegion> regions = FindWebFoldRegions(text, n, kind);
    // The scanners for known kinds deal with comments themselves. For the others the comments of
    // the scheme are appended unsorted and may cross regions found before, so the merged list is
    // normalised again.
    if (kind == TWebDocKind::Other) {
        const std::vector<TFoldRegion> comments = FindCommentFoldRegions(model, text);
        if (!comments.empty()) {
            regions.insert(regions.end(), comments.begin(), comments.end());
            NormaliseFoldRegions(regions);
        }
    }
    if (workText) *workText = std::move(text);
    return regions;
}

// Rewrites the fold fields of all lines whatever they held, in one transaction: first everything
// is shown and unmarked, then the regions are set from their `collapsed` fields.
void ApplyFoldRegions(TCustomMemoSource& model, const std::vector<TFoldRegion>& regions) {
    const int n = model.GetLineCount();
    const std::vector<int> levels = FoldLevelsOf(regions, n);
    {
        TMemoTransaction t(model, ckFoldingRebuilt);
        model.ClearHiddenLines();
        for (int i = 0; i < n; ++i) {
            TStringItem* item = model.GetLineItem(i);
            item->SetFlag(lfFoldable, levels[i] > 0);
            item->SetFlag(lfExpanded, false);
            item->SetFlag(lfCollapsed, false);
            item->FoldLevel = static_cast<uint16_t>(levels[i]);
        }
        // Goes backwards, so inner regions are set before the one around them. The other way
        // round, opening an inner region could show lines that a collapsed outer one had just
        // hidden.
        for (auto it = regions.rbegin(); it != regions.rend(); ++it) {
            model.GetLineItem(it->first)->SetFoldCaption("...");
            model.SetFoldState(it->first, it->collapsed ? 0 : 1);
        }
    }
}

namespace {

// Sets a line's fold fields as ApplyFoldRegions leaves them; true when they changed.
bool WriteLineFold(TCustomMemoSource& model, int line, int level, bool starts, bool collapsed) {
    // Compares before writing, so that the callers can tell the model about the changed lines
    // alone. A new caption by itself is not reported as a change.
    TStringItem* item = model.GetLineItem(line);
    const bool foldable = level > 0;
    const bool expanded = starts && !collapsed;
    if (starts && item->FoldCaption() != "...") item->SetFoldCaption("...");
    if (item->HasFlag(lfFoldable) == foldable && item->FoldLevel == level && item->HasFlag(lfExpanded) == expanded &&
        item->HasFlag(lfCollapsed) == collapsed)
        return false;
    item->SetFlag(lfFoldable, foldable);
    item->SetFlag(lfExpanded, expanded);
    item->SetFlag(lfCollapsed, collapsed);
    item->FoldLevel = static_cast<uint16_t>(level);
    return true;
}

} // namespace

// `levels` and `changedLines` come from a search made earlier, so they are checked against the
// model first. The short way writes only the lines told; when it does not apply, the collapsed
// states are carried over and all lines are compared.
bool ApplyFoundFoldRegions(TCustomMemoSource& model, std::vector<TFoldRegion>& regions, const std::vector<int>& levels,
                           const std::vector<int>* changedLines) {
    const int n = model.GetLineCount();
    const auto startsAt = [&](int line) {
        // A binary search, which needs the regions sorted by first line as NormaliseFoldRegions
        // leaves them.
        const auto it = std::lower_bound(regions.begin(), regions.end(), line,
                                         [](const TFoldRegion& r, int at) { return r.first < at; });
        return it != regions.end() && it->first == line;
    };
    // Nothing collapsed: only the lines told are written, none of them becoming collapsed.
    bool linesOnly = changedLines && static_cast<int>(levels.size()) == n && model.HiddenLines().Count() == 0;
    // One line outside the page, or one that starts a region now collapsed, is enough to give up
    // the short way. The range is tested first, so that GetFoldState is not asked about a line
    // that does not exist.
    if (linesOnly)
        for (const int line : *changedLines)
            if (line < 0 || line >= n || (startsAt(line) && model.GetFoldState(line) == 0)) linesOnly = false;
    if (!linesOnly) {
        // The search knows nothing of collapsed regions. The state is taken from the model by
        // first line, so a region that still starts where a collapsed one did stays collapsed.
        for (auto& r : regions) r.collapsed = model.GetFoldState(r.first) == 0;
        return ApplyChangedFoldRegions(model, regions, levels);
    }
    int firstChanged = n, lastChanged = -1;
    for (const int line : *changedLines) {
        if (WriteLineFold(model, line, levels[static_cast<size_t>(line)], startsAt(line), false)) {
            firstChanged = std::min(firstChanged, line);
            lastChanged = std::max(lastChanged, line);
        }
    }
    // With nothing changed no transaction is opened, so listeners are not told of a rebuild.
    if (lastChanged < 0) return false;
    TMemoTransaction t(model, ckFoldingRebuilt);
    model.ExtendChangedRange(firstChanged, lastChanged);
    model.State.Include(msBlockChanged);
    return true;
}

// Leaves the fold state ApplyFoldRegions would, but writes and reports only what differs. The
// regions must be sorted by first line. Levels for another number of lines cannot be compared, so
// everything is rewritten then.
bool ApplyChangedFoldRegions(TCustomMemoSource& model, const std::vector<TFoldRegion>& regions,
                             const std::vector<int>& levels) {
    const int n = model.GetLineCount();
    if (static_cast<int>(levels.size()) != n) {
        ApplyFoldRegions(model, regions);
        return true;
    }
    int firstChanged = n, lastChanged = -1;
    bool anyCollapsed = false;
    size_t next = 0;  // the first region starting at or after the line
    for (int i = 0; i < n; ++i) {
        while (next < regions.size() && regions[next].first < i) ++next;
        // When two regions start on this line, `next` stands at the longer one, and its collapsed
        // state is the one written.
        const bool starts = next < regions.size() && regions[next].first == i;
        const bool collapsed = starts && regions[next].collapsed;
        anyCollapsed = anyCollapsed || collapsed;
        if (WriteLineFold(model, i, levels[static_cast<size_t>(i)], starts, collapsed)) {
            firstChanged = std::min(firstChanged, i);
            lastChanged = i;
        }
    }
    TVisibleLinesList& hidden = model.HiddenLines();
    bool hiddenChanged = false;
    // Told as one change, and only when there is one.
    std::optional<TMemoTransaction> t;
    // Kept in an optional declared outside the test, so that once opened it lasts to the end of
    // the function and covers the hidden lines and the ranges told below.
    if (lastChanged >= 0 || anyCollapsed || hidden.Count() > 0) t.emplace(model, ckFoldingRebuilt);
    if (anyCollapsed || hidden.Count() > 0) {
        // The hidden lines as setting every region's state in turn leaves them. An open
        // region only shows again hidden lines its walk reaches (the lines below its first
        // one down to the first line of a lower level), so one whose walk ends before the
        // next hidden line is skipped; the lowest level of a span comes from a tree of minima.
        const size_t size = static_cast<size_t>(n);
        // The levels are the leaves at n to 2n - 1, and node k holds the smaller of nodes 2k and
        // 2k + 1. For levels 0, 1, 2, 1 the leaves are nodes 4 to 7, node 2 is 0 and node 3 is 1.
        std::vector<int> least(2 * size);
        std::copy(levels.begin(), levels.end(), least.begin() + static_cast<long>(size));
        for (size_t k = size - 1; k > 0; --k) least[k] = std::min(least[2 * k], least[2 * k + 1]);
        const auto lowest = [&](size_t from, size_t to) {  // over [from, to)
            int low = INT_MAX;
            // Climbs from both ends, taking a node where its parent would reach outside the span.
            // For [1, 3) in that example, from is 5 and to is 7: nodes 5 and 6 give 1 and 2, the
            // ends meet, and the result is 1.
            for (from += size, to += size; from < to; from /= 2, to /= 2) {
                if (from & 1) low = std::min(low, least[from++]);
                if (to & 1) low = std::min(low, least[--to]);
            }
            return low;
        };
        // A copy, because `hidden` refers to the model's own list, which is cleared and filled
        // again below; the two are compared afterwards.
        const TVisibleLinesList before = hidden;
        model.ClearHiddenLines();
        for (auto it = regions.rbegin(); it != regions.rend(); ++it) {
            if (it->collapsed) {
                model.SetFoldState(it->first, 0);
                continue;
            }
            const int nextHidden = hidden.CountUpTo(it->first);  // index of the first hidden line below
            // No line is hidden further down, or the region starts on the last line, so opening it
            // would show nothing.
            if (nextHidden >= hidden.Count() || it->first + 1 >= n) continue;
            const int base = levels[static_cast<size_t>(it->first) + 1];
            const int h = hidden[nextHidden];
            if (base > 0 && lowest(static_cast<size_t>(it->first) + 1, static_cast<size_t>(h) + 1) >= base)
                model.SetFoldState(it->first, 1);
        }
        hiddenChanged = before.Count() != hidden.Count();
        for (int k = 0; !hiddenChanged && k < hidden.Count(); ++k) hiddenChanged = before[k] != hidden[k];
    }
    if (lastChanged >= 0) {
        model.ExtendChangedRange(firstChanged, lastChanged);
        model.State.Include(msBlockChanged);
    }
    if (hiddenChanged) {
        // Lines below a newly hidden or shown one move on the screen, so the range runs to the
        // end, and the number of visible lines is told as changed too.
        model.ExtendChangedRange(firstChanged, MaxInt);
        model.State.Include(msBlockChanged);
        model.State.Include(msCountChanged);
    }
    return lastChanged >= 0 || hiddenChanged;
}

// Takes the page back to having no folding at all, captions included, and shows all its lines.
// Each line is invalidated, whether or not it had been folded.
void ClearCodeFolding(TCustomMemoSource& model) {
    const int n = model.GetLineCount();
    if (n == 0) return;
    TMemoTransaction t(model, ckFoldingRebuilt);
    for (int i = 0; i < n; ++i) {
        TStringItem* item = model.GetLineItem(i);
        item->SetFlag(lfFoldable, false);
        item->SetFlag(lfExpanded, false);
        item->SetFlag(lfCollapsed, false);
        item->FoldLevel = 0;
        item->SetFoldCaption({});
        model.InvalidateLine(i);
    }
    model.ClearHiddenLines();
}

// True means that the folding of the whole page was rebuilt or cleared, and then `written`
// receives the regions, an empty list after clearing. Toggle returns false whether or not it found
// a region, leaves `written` alone, and is the one mode that may move the caret.
bool RunWebFolding(TCustomMemoSource& model, std::string_view schemeName, TFoldMode mode,
                   int& caretLine, int& caretColumn, std::string* workText, std::vector<TFoldRegion>* written) {
    std::vector<TFoldRegion> regions = FindModelFoldRegions(model, schemeName, workText);
    // Carries the present state into the new regions, so a rebuild that is neither CollapseAll nor
    // ExpandAll keeps collapsed what was collapsed.
    for (auto& r : regions) r.collapsed = model.GetFoldState(r.first) == 0;
    if (mode != TFoldMode::Toggle) {
        if (regions.empty()) {
            ClearCodeFolding(model);
        } else {
            if (mode == TFoldMode::CollapseAll || mode == TFoldMode::ExpandAll)
                for (auto& r : regions) r.collapsed = mode == TFoldMode::CollapseAll;
            ApplyFoldRegions(model, regions);
        }
        if (written) *written = std::move(regions);
        return true;
    }
    const int index = RegionToToggle(regions, caretLine);
    if (index < 0) return false;
    const TFoldRegion region = regions[index];
    // State 2 is neither collapsed (0) nor expanded (1): the region found is not marked in the
    // model yet. All regions are written first, this one as expanded, so the first toggle on such
    // a page collapses it.
    if (model.GetFoldState(region.first) == 2) ApplyFoldRegions(model, regions);
    const bool collapse = model.GetFoldState(region.first) == 1;
    model.GetLineItem(region.first)->SetFoldCaption("...");
    model.SetFoldState(region.first, collapse ? 0 : 1);
    if (collapse && caretLine > region.first && caretLine <= region.last) {
        caretLine = region.first;
        caretColumn = std::min(caretColumn, static_cast<int>(model.GetLineItem(region.first)->Text.size()));
    }
    return false;
}

} // namespace editor
