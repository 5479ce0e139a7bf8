// Link extraction from pages and style sheets: the tag pass, the CSS pass and the PHP
// pass, with positions translated from blocks to the page.
#include "language/link_extraction.h"

#include <algorithm>
#include <functional>
#include <string>

#include "foundation/source_scan.h"
#include "foundation/wildcard.h"
#include "language/blanking.h"
#include "language/block_scanners.h"
#include "language/lang_text.h"
#include "language/tag_text_hook.h"

namespace language {

namespace {

// Finds references in a page or style sheet by pattern search and writes each one, with its place,
// into the caller's lists through one Collector per call. ExtractDocumentLinks blanks server code,
// script contents and comments in a copy and runs TagPass over what is left; it then goes back to
// the original text for the style and script blocks and hands them to CssPass, TagPass and
// PhpPass. Blanking here overwrites characters instead of deleting them, so an offset in the
// blanked copy is also an offset in the page. Each block travels with a Place, which turns offsets
// in the block into page lines and columns. The lists are appended to, not cleared.
constexpr size_t kLinkExtractionNpos = AnsiString::npos;

struct Found {
    char kind;
    AnsiString ref;
    int offset;  // 0-based, in the scanned text
    int length;
    bool fromTag;
};

// Every match of a search pattern (letter case ignored): (0-based start, length).
std::vector<std::pair<int, int>> Matches(std::string_view text, std::string_view pattern) {
    std::vector<std::pair<int, int>> out;
    const AnsiString compiled = foundation::CompileSearchPattern(pattern);
    if (compiled.empty()) return out;
    int from = 1;
    while (from <= static_cast<int>(text.size())) {
        // The search start goes in as a negated 1-based position and the match comes back in the
        // same variable as a positive one. A match at the first character returns 1 and is stored
        // as 0.
        int pos = -from;
        const int length = foundation::FindPattern(text, compiled, pos);
        if (length <= 0 || pos <= 0) break;
        out.emplace_back(pos - 1, length);
        // Going on behind the match keeps matches from overlapping, and since the length is above
        // zero here the search moves forward each round.
        from = pos + length;
    }
    return out;
}

// Overwrites a range, keeping line breaks.
void BlankKeepingBreaks(AnsiString& s, size_t from, size_t toExclusive) {
    // Same length and same line breaks afterwards, so starts and line numbers worked out before
    // the blanking still hold. A range that reaches past the end is cut there.
    for (size_t k = from; k < toExclusive && k < s.size(); ++k)
        if (s[k] != '\r' && s[k] != '\n') s[k] = ' ';
}

// Blanks every region from an opener to the end of its closer (to the end without one).
void BlankRegions(AnsiString& s, const std::function<size_t(size_t)>& findOpen, std::string_view close,
                  size_t skipAfterOpen) {
    for (size_t from = 0;;) {
        const size_t open = findOpen(from);
        if (open == kLinkExtractionNpos) return;
        // The closer is looked for behind the opener's own characters. With "<!--" and a skip of
        // 4, the text "<!-->" does not close itself, although "-->" can be read from its offset 2.
        const size_t end = s.find(close, open + skipAfterOpen);
        const size_t stop = end == kLinkExtractionNpos ? s.size() : end + close.size();
        BlankKeepingBreaks(s, open, stop);
        if (end == kLinkExtractionNpos) return;
        from = stop;
    }
}

// Takes off one pair of equal quotes and unescapes just that quote: "a\"b" in double quotes gives
// a"b, while a \' inside it stays as written. A lone quote is too short to be a pair and is kept.
AnsiString UnquoteRef(AnsiString r) {
    r = Trim(r);
    if (r.size() >= 2 && r.front() == '"' && r.back() == '"') return ReplaceAll(r.substr(1, r.size() - 2), "\\\"", "\"");
    if (r.size() >= 2 && r.front() == '\'' && r.back() == '\'') return ReplaceAll(r.substr(1, r.size() - 2), "\\'", "'");
    return r;
}

// Sorts references into lists it does not own, so these must outlive it; fileLinks may be null.
// One instance serves all passes over a page, so the duplicate test for remote references spans
// tags, style sheets and scripts, and also entries the caller's list held before.
class Collector {
public:
    Collector(std::vector<AnsiString>& local, std::vector<AnsiString>& remote, std::vector<AnsiString>* fileLinks)
        : local_(local), remote_(remote), fileLinks_(fileLinks) {}

    // Adds a reference; false when it was dropped. A tag attribute's remote entry is a
    // duplicate only with the same place; other references (CSS, PHP, rollover, refresh)
    // whenever their text is already listed.
    bool Add(char kind, AnsiString ref, int line, int column, int length, bool fromTag, bool inTag) {
        for (const char* scheme : {"http://", "https://", "ftp://", "ftps://"})
            if (ref.find(scheme) != kLinkExtractionNpos) {
                const AnsiString entry = Entry(kind, ref, line, column, length);
                for (const AnsiString& r : remote_)
                    if (fromTag ? r == entry : r.find(ref) != kLinkExtractionNpos) return true;
                remote_.push_back(entry);
                return true;
            }
        for (const char* dropped : {"news:", "mailto:", "telnet:", "nntp://", "newsrc://", "file://"})
            if (ref.find(dropped) != kLinkExtractionNpos) {
                if (fileLinks_ && std::string_view(dropped) == "file://") fileLinks_->push_back(Entry(kind, ref, line, column, length));
                return false;
            }
        // A local tag reference loses its query: a.php?id=3 is stored as a.php. Remote references
        // have returned above with theirs intact, and CSS and PHP references keep it too. Local
        // entries are not checked for repeats.
        if (inTag) ref = ref.substr(0, ref.find('?'));
        local_.push_back(Entry(kind, ref, line, column, length));
        return true;
    }

private:
    static AnsiString Entry(char kind, const AnsiString& ref, int line, int column, int length) {
        AnsiString e(1, kind);
        e.append(ref).append("@|@").append(std::to_string(line)).append(",").append(std::to_string(column));
        e.append(",").append(std::to_string(length));
        return e;
    }
    std::vector<AnsiString>& local_;
    std::vector<AnsiString>& remote_;
    std::vector<AnsiString>* fileLinks_;
};

enum class Unescape { None, Script, Asp };

// The text is a view, so the block behind it must stay alive and unchanged while a pass uses the
// place.
struct Place {
    std::string_view text;  // the scanned text
    int line = 1;           // where its first character lies in the page
    int column = 1;
};

void AddAt(Collector& out, const Place& place, char kind, const AnsiString& ref, int offset, int length, bool inTag) {
    int line = 0, column = 0;
    TextOffsetToLineColumn(place.text, offset, line, column);
    if (line == 1) column += place.column - 1;
    line += place.line - 1;
    out.Add(kind, ref, line, column, length, false, inTag);
}

// Gets the image from an onmouseover handler that is a single assignment:
// document.pic.src='on.gif' gives on.gif. Text after the closing quote, even a semicolon, makes
// the result empty, and callers then skip it.
AnsiString RolloverImage(const AnsiString& handler) {
    AnsiString rest;
    static const AnsiString kPrefix = "if(document.images) this.src='";
    if (handler.compare(0, kPrefix.size(), kPrefix) == 0) {
        rest = handler.substr(kPrefix.size());
    } else {
        // The search starts at the first character and the match must lie there too (pos back as
        // 1), so an assignment further inside the handler is not taken.
        int pos = -1;
        const AnsiString compiled = foundation::CompileSearchPattern("document\\.[a-zA-Z0123456789]*\\.src='");
        const int length = foundation::FindPattern(handler, compiled, pos);
        if (length <= 0 || pos != 1) return "";
        rest = handler.substr(static_cast<size_t>(length));
    }
    if (rest.empty() || rest.back() != '\'') return "";
    rest.pop_back();
    return rest;
}

void TagPass(AnsiString t, const Place& place, Unescape unescape, bool dollarRule, Collector& out) {
    struct Row {
        const char* tag;
        const char* attribute;  // empty: META refresh
        char kind;
        const char* rel = nullptr;
    };
    // The order of the link rows matters: style sheets and icons are taken by their REL first and
    // blanked, and the last link row, which asks for no REL, lists the remaining ones as 'l'.
    static const std::vector<Row> rows = {
        {"a", "HREF", 'o'},          {"area", "HREF", 'o'},       {"form", "ACTION", 'o'},
        {"META", "", 'o'},           {"link", "HREF", 'c', "STYLESHEET"},
        {"link", "HREF", 'i', "SHORTCUT ICON"},                   {"link", "HREF", 'l'},
        {"img", "SRC", 'i'},         {"body", "BACKGROUND", 'i'}, {"table", "BACKGROUND", 'i'},
        {"th", "BACKGROUND", 'i'},   {"td", "BACKGROUND", 'i'},   {"input", "SRC", 'i'},
        {"bgsound", "SRC", 'd'},     {"applet", "CODE", 'a'},     {"frame", "SRC", 'f'},
        {"iframe", "SRC", 'f'},      {"embed", "SRC", 'f'},       {"object", "CODEBASE", 'f'},
        {"script", "SRC", 'f'},      {"logo", "HREF", 'i'},
    };
    for (const Row& row : rows) {
        // The blank or line break required after the name keeps "<a" from matching "<area" and
        // "<th" from matching longer names.
        const std::string pattern = std::string("<") + row.tag + "[ \r\n][^>]*>";
        for (const auto& [start, length] : Matches(t, pattern)) {
            AnsiString tag = ReplaceAll(ReplaceAll(ReplaceAll(std::string_view(t).substr(static_cast<size_t>(start),
                                                                                        static_cast<size_t>(length)),
                                                              "\r\n", " "),
                                                   "\r", " "),
                                        "\n", " ");
            // Measured after CR LF has become one blank but before unescaping, so the reported
            // length counts CR LF as one character and includes the escape characters. Blanking
            // the tag below needs the raw match length instead.
            const int tagLength = static_cast<int>(tag.size());
            if (unescape == Unescape::Script) tag = ReplaceAll(tag, "\\\"", "\"");
            if (unescape == Unescape::Asp) tag = ReplaceAll(ReplaceAll(tag, "\"\"", "\""), "%\\", "%");
            // With the dollar rule, a value holding '$' is passed over: inside PHP it may be a
            // variable and not a finished address.
            auto usable = [&](const AnsiString& v) { return !v.empty() && !(dollarRule && v.find('$') != kLinkExtractionNpos); };
            if (!*row.attribute) {  // META refresh
                // CONTENT="5; URL=next.htm" has URL= at offset 3, so the reference is cut from
                // offset 7 and gives next.htm. Without URL=, or with another HTTP-EQUIV, nothing
                // is added.
                const AnsiString content = GetTagArgumentValue(tag, "CONTENT");
                const size_t url = FindText(content, "URL=");
                if (SameText(GetTagArgumentValue(tag, "HTTP-EQUIV"), "REFRESH") && url != kLinkExtractionNpos) {
                    const AnsiString ref = Trim(content.substr(url + 4));
                    if (usable(ref)) AddAt(out, place, 'o', ref, start, tagLength, true);
                }
                continue;
            }
            if (row.rel && !SameText(GetTagArgumentValue(tag, "REL"), row.rel)) continue;
            const AnsiString value = GetTagArgumentValue(tag, row.attribute);
            bool added = false;
            if (usable(value)) {
                // The same place arithmetic as in AddAt, done here because a tag attribute needs
                // the stricter duplicate rule and the result of Add.
                int line = 0, column = 0;
                TextOffsetToLineColumn(place.text, start, line, column);
                if (line == 1) column += place.column - 1;
                line += place.line - 1;
                added = out.Add(row.kind, value, line, column, tagLength, true, true);
            }
            // The rollover image of the same IMG, read before the tag is blanked.
            if (std::string_view(row.tag) == "img") {
                const AnsiString image = RolloverImage(GetTagArgumentValue(tag, "onmouseover"));
                if (usable(image)) AddAt(out, place, 'i', image, start, tagLength, true);
            }
            // A tag whose reference was taken, as new or as a known remote one, is hidden from the
            // later rows. The starts already collected for this row stay valid because the length
            // does not change.
            if (added) BlankKeepingBreaks(t, static_cast<size_t>(start), static_cast<size_t>(start + length));
        }
    }
}

void PhpPass(std::string_view block, const Place& place, Collector& out) {
    AnsiString t(block);
    int caret = -1;
    // Comments go first, so that an include or header call that is commented out is not listed.
    BlankScriptComments(t, caret, ' ');
    // The flag tells whether the argument stands in parentheses, which decides how it is cut out
    // below. In the forms without them, two blanks before the star demand at least one blank after
    // the keyword.
    const std::vector<std::pair<const char*, bool>> patterns = {
        {"include *([^){}]*)", true},
        {"require *([^){}]*)", true},
        {"include_once *([^){}]*)", true},
        {"require_once *([^){}]*)", true},
        {"include  *['\"][^'\"){}]*['\"]", false},
        {"require  *['\"][^'\"){}]*['\"]", false},
        {"include_once  *['\"][^'\"){}]*['\"]", false},
        {"require_once  *['\"][^'\"){}]*['\"]", false},
        {"header *(['\"][^'\")[^){}]*location:[^'\")[^){}]*['\"]*)", true},
        {"header  *['\"][^'\"){}]*location:[^'\"){}]*['\"]", false},
        {"header *(['][^'\")[^){}]*refresh:[^')[^){}]*[']*)", true},
        {"header *([\"][^'\")[^){}]*refresh:[^\")[^){}]*[\"]*)", true},
        {"header  *['\"][^'\"){}]*refresh:[^'\"){}]*['\"]", false},
    };
    for (const auto& [pattern, parenthesised] : patterns) {
        for (const auto& [start, length] : Matches(t, pattern)) {
            const std::string_view match = std::string_view(t).substr(static_cast<size_t>(start), static_cast<size_t>(length));
            AnsiString arg;
            if (parenthesised) {
                const size_t open = match.find('(');
                arg = AnsiString(match.substr(open + 1, match.size() - open - 2));
            } else {
                size_t k = match.find(' ');
                while (k < match.size() && match[k] == ' ') ++k;
                // Cuts both quotes off: in include 'a.php' the quote is at 8 and the match is 15
                // long, so 5 characters from 9 give a.php.
                arg = AnsiString(match.substr(k + 1, match.size() - k - 2));
            }
            arg = UnquoteRef(arg);
            AnsiString ref = arg;
            // "Location: next.php" gives next.php, as the 9 characters of the keyword are cut and
            // the rest trimmed. A refresh header counts only with a url= part; without one the
            // reference is empty and skipped.
            if (const size_t loc = FindText(arg, "location:"); loc != kLinkExtractionNpos) {
                ref = Trim(arg.substr(loc + 9));
            } else if (FindText(arg, "refresh:") != kLinkExtractionNpos) {
                const size_t url = FindText(arg, "url=");
                ref = url == kLinkExtractionNpos ? AnsiString() : Trim(ReplaceAll(ReplaceAll(arg.substr(url + 4), "\"", ""), "'", ""));
            }
            if (ref.empty()) continue;
            // The reference is looked up again in the match to report its own place instead of the
            // keyword's. When unescaping has changed it, it may not be found, and the start of the
            // match is used.
            const size_t at = match.find(ref);
            const int offset = start + (at == kLinkExtractionNpos ? 0 : static_cast<int>(at));
            Place p = place;
            // The offsets were found in the text with its comments blanked, so lines and columns
            // are counted in that text as well.
            p.text = t;
            AddAt(out, p, 'f', ref, offset, static_cast<int>(ref.size()), false);
        }
    }
}

void CssPass(std::string_view css, const Place& place, Collector& out) {
    AnsiString work(css);
    int caret = -1;
    // AddAt counts the offsets found in this blanked copy in the unblanked place.text, so the
    // blanking must keep length and line breaks.
    BlankBlockComments(work, caret, ' ');
    auto add = [&](const AnsiString& ref, int offset) {
        if (ref.empty()) return;
        const size_t dot = ref.rfind('.');
        // The kind follows the ending alone: a.css is 'c', while a.gif and also a.css?v=1 are 'i'.
        const char kind = dot != kLinkExtractionNpos && ref.compare(dot, kLinkExtractionNpos, ".css") == 0 ? 'c' : 'i';
        AddAt(out, place, kind, ref, offset, static_cast<int>(ref.size()), false);
    };
    for (const auto& [start, length] : Matches(work, "URL([^)]*)")) {
        // Skips the 4 characters of "URL(" and leaves out the closing parenthesis, 5 characters in
        // all.
        const std::string_view inner = std::string_view(work).substr(static_cast<size_t>(start) + 4, static_cast<size_t>(length) - 5);
        size_t lead = 0;
        while (lead < inner.size() && static_cast<unsigned char>(inner[lead]) <= ' ') ++lead;
        const AnsiString raw = TrimRight(inner.substr(lead));
        const AnsiString ref = UnquoteRef(raw);
        const bool quoted = ref.size() != raw.size();
        // The offset points at the reference itself. In url( "a.gif" ) one blank and one quote
        // follow the 4 opening characters, so the offset is 4 + 1 + 1 = 6, where the a stands.
        add(ref, start + 4 + static_cast<int>(lead) + (quoted ? 1 : 0));
    }
    // Takes the form with a bare quoted name. An IMPORT with url(...) does not match, since only
    // blanks may precede the quote, and so is not listed twice.
    for (const auto& [start, length] : Matches(work, "IMPORT  *[\"'][^\"']*[\"']")) {
        const std::string_view match = std::string_view(work).substr(static_cast<size_t>(start), static_cast<size_t>(length));
        const size_t q = match.find_first_of("\"'");
        add(AnsiString(match.substr(q + 1, match.size() - q - 2)), start + static_cast<int>(q) + 1);
    }
}

} // namespace

void TextOffsetToLineColumn(std::string_view text, int offset, int& line, int& column) {
    line = 1;
    size_t lineStart = 0;
    const size_t limit = std::min(text.size(), static_cast<size_t>(std::max(0, offset)));
    for (size_t k = 0; k < limit; ++k) {
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') continue;  // CR LF is one break
        if (text[k] == '\r' || text[k] == '\n') {
            ++line;
            lineStart = k + 1;
        }
    }
    column = std::max(0, offset) - static_cast<int>(lineStart) + 1;
}

void ExtractCssLinks(std::string_view cssText, std::vector<AnsiString>& local, std::vector<AnsiString>& remote,
                     std::vector<AnsiString>* fileLinks) {
    Collector out(local, remote, fileLinks);
    CssPass(cssText, Place{cssText, 1, 1}, out);
}

void ExtractDocumentLinks(std::string_view text, std::vector<AnsiString>& local, std::vector<AnsiString>& remote,
                          std::vector<AnsiString>* fileLinks) {
    Collector out(local, remote, fileLinks);
    AnsiString work(text);
    BlankRegions(work, [&](size_t from) {
        // FindPhpOpenTag works with 1-based positions, BlankRegions with 0-based ones, hence the
        // shift in both directions.
        const int p = foundation::FindPhpOpenTag(work, static_cast<int>(from) + 1);
        return p > 0 ? static_cast<size_t>(p - 1) : kLinkExtractionNpos;
    }, "?>", 2);
    BlankRegions(work, [&](size_t from) { return work.find("<%", from); }, "%>", 2);
    // Script contents, the start tag kept so that its SRC is found.
    for (size_t from = 0;;) {
        const size_t open = FindText(work, "<SCRIPT", from);
        if (open == kLinkExtractionNpos) break;
        // Looks in the original text, where server code inside the start tag is still in place;
        // the result fits the copy because both have the same length.
        const size_t gt = FindStartTagEnd(text, open + 1);
        if (gt == kLinkExtractionNpos) break;
        const size_t end = FindText(work, "</SCRIPT>", gt + 1);
        const size_t stop = end == kLinkExtractionNpos ? work.size() : end + 9;
        BlankKeepingBreaks(work, gt + 1, stop);
        from = stop;
    }
    // Comes after the scripts: a "<!--" inside a script without its "-->" would otherwise blank
    // the page to its end and hide the tags behind it.
    BlankRegions(work, [&](size_t from) { return work.find("<!--", from); }, "-->", 4);
    TagPass(work, Place{work, 1, 1}, Unescape::None, false, out);

    // A block's place in the page: the line and column of its first character.
    auto placeOf = [&](std::string_view block, int start) {
        Place p{block, 1, 1};
        int line = 0, column = 0;
        // Block starts are 1-based, offsets 0-based.
        TextOffsetToLineColumn(text, start - 1, line, column);
        p.line = line;
        p.column = column;
        return p;
    };
    TStyleBlockScanner styles;
    // The scanners read the original page, since the working copy has lost script contents, server
    // code and comments.
    styles.Scan(text, true);
    for (const TStyleBlock& b : styles.Blocks) CssPass(b.Content, placeOf(b.Content, b.Start), out);

    // One scan of the page for a single script language and side. Markup written out by scripts
    // sits in string literals, so each pass names the escaping to undo before attributes are read.
    struct Pass {
        uint8_t language;
        bool server;
        Unescape unescape;
    };
    for (const Pass& pass : {Pass{0, false, Unescape::Script}, Pass{1, false, Unescape::Script},
                             Pass{2, false, Unescape::Script}, Pass{0, true, Unescape::Asp},
                             Pass{1, true, Unescape::Asp}}) {
        TScriptBlockScanner scripts;
        scripts.Language = pass.language;
        scripts.ServerSide = pass.server;
        scripts.Scan(text);
        for (size_t i = 0; i < scripts.Blocks.size(); ++i) {
            const AnsiString& block = scripts.Blocks[i];
            // Blocks and their starts are paired by index, so both must come from the same scan.
            const Place place = placeOf(block, scripts.GetBlockStart(static_cast<int>(i)));
            TagPass(block, place, pass.unescape, pass.language == 2, out);
            if (pass.language == 2) PhpPass(block, place, out);
        }
    }
}

// Refuses mail and script addresses in either letter case, wherever the scheme stands in the link,
// and links that are a bare query such as ?id=3. An empty link passes.
bool IsFollowableLink(std::string_view link) {
    const AnsiString up = UpperText(link);
    if (up.find("MAILTO:") != kLinkExtractionNpos || up.find("JAVASCRIPT:") != kLinkExtractionNpos || up.find("VBSCRIPT:") != kLinkExtractionNpos) return false;
    return link.empty() || link.front() != '?';
}

} // namespace language
