// CSS selector routines and tag stripping.
#include "language/css_selectors.h"

#include <algorithm>

#include "foundation/str_search.h"
#include "foundation/wildcard.h"
#include "language/css_parser.h"
#include "language/lang_text.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"
#include "language/tag_set_detection.h"

namespace language {

namespace {
// Handles CSS selectors as plain text: splits groups, drops pseudo-classes, builds sample markup a
// selector would match, and finds where a rule stands in a document. The two offset finders share
// one preparation step, which makes a searchable copy of the text together with the shift that
// turns a place in the copy back into a document offset. Sample building goes from the whole
// selector down to its compounds and nests the markup of each inside the one before. Nothing is
// kept between calls.
constexpr size_t npos = AnsiString::npos;

// Overwrites instead of erasing, so the offsets of everything behind the range stay valid. A range
// that runs past the text is cut at its end.
void BlankRange(AnsiString& s, size_t from, size_t toExclusive) {
    for (size_t k = from; k < toExclusive && k < s.size(); ++k) s[k] = ' ';
}

// The text searched for rules and the offset of its first character in the document.
bool PrepareCssSearch(std::string_view document, int caretOffset, bool caretInStyle, AnsiString& work, int& base) {
    // One blank per CR LF gives the copy the same numbering as the caret offset. The steps below
    // either keep the length, cut the end, or record their shift in base.
    work = ReplaceAll(document, "\r\n", " ");
    // A text whose line breaks are single CRs (the navigator's) or LFs reads the same.
    for (char& c : work)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    base = 0;
    if (caretInStyle) {
        const size_t caret = static_cast<size_t>(std::clamp(caretOffset, 0, static_cast<int>(work.size())));
        size_t open = npos;
        // The last "<STYLE" before the caret wins, so with several STYLE elements the search stays
        // in the one the caret follows.
        for (size_t k = FindText(work, "<STYLE"); k != npos && k < caret; k = FindText(work, "<STYLE", k + 1)) open = k;
        if (open == npos) return false;
        const size_t gt = work.find('>', open);
        if (gt == npos) return false;
        size_t end = FindText(work, "</STYLE>", caret);
        if (end == npos) end = work.size();
        work = work.substr(gt, end > gt ? end - gt : 0);
        base = static_cast<int>(gt);
        work[0] = ' ';  // the ">" itself
    }
    // The selector pattern allows only blanks between a rule and the bracket or semicolon before
    // it, so a marker left standing would hide the rule behind it.
    for (const std::string_view marker : {std::string_view("<!--"), std::string_view("-->")})
        for (size_t i = work.find(marker); i != npos; i = work.find(marker, i + 1)) BlankRange(work, i, i + marker.size());
    {
        // A negative position asks for a search that ignores letter case, here from the first
        // character. The found position comes back positive and 1-based.
        int pos = -1;
        const AnsiString compiled = foundation::CompileSearchPattern("<STYLE [^>]*>");
        const int length = foundation::FindPattern(work, compiled, pos);
        if (length > 0 && pos > 0) BlankRange(work, static_cast<size_t>(pos - 1), static_cast<size_t>(pos - 1 + length));
    }
    // The next search may start at the same place, because the opening mark there is already
    // blank. A comment without an end swallows the rest, so the text is cut at its start.
    for (size_t open = work.find("/*"); open != npos; open = work.find("/*", open)) {
        const size_t close = work.find("*/", open + 2);
        if (close == npos) {
            work.resize(open);
            break;
        }
        BlankRange(work, open, close + 2);
    }
    // Gives a rule at the very start the "}" that the selector pattern needs before it, and an
    // at-rule the blank it needs. Lowering base by two makes up for the added characters.
    work.insert(0, "} ");
    base -= 2;
    return true;
}
} // namespace

// Appends to the list without clearing it. Empty parts are kept: "h1, h2+p" adds "h1", "h2" and
// "p", while "h1,,p" adds an empty entry in the middle.
void SplitSelectorGroup(std::string_view selector, std::vector<AnsiString>& list) {
    AnsiString t = ReplaceAll(selector, "\r\n", " ");
    for (char& c : t)
        if (c == ',' || c == '+') c = '\n';
    for (const AnsiString& line : Split(t, '\n', false)) list.push_back(Trim(line));
}

AnsiString StripCssPseudoClasses(std::string_view selector) {
    AnsiString s(selector);
    for (const char* pseudo : {":first-child", ":before", ":after", ":link", ":visited", ":active", ":hover", ":focus"})
        for (size_t at = FindText(s, pseudo); at != npos; at = FindText(s, pseudo, at)) s.erase(at, std::string_view(pseudo).size());
    return Trim(s);
}

// Peels the parts off in a fixed order, each cut leaving only the text before it. For
// "p.note:lang(en)" the lang step leaves "p.note", the class step leaves "p", and the attributes
// become lang="en" and class="note".
AnsiString SimpleSelectorToSample(std::string_view compound) {
    AnsiString text = StripCssPseudoClasses(compound);
    std::vector<std::pair<AnsiString, AnsiString>> attributes;
    // Bracketed parts go first, so a "#" or "." inside an attribute value is not taken for an id
    // or a class.
    while (true) {
        const size_t open = text.find('[');
        const size_t close = open == npos ? npos : text.find(']', open);
        if (close == npos) break;
        const AnsiString content = text.substr(open + 1, close - open - 1);
        text.erase(open, close - open + 1);
        const size_t eq = content.find('=');
        if (eq == npos) {
            attributes.emplace_back(content, "everything");
            continue;
        }
        AnsiString name = content.substr(0, eq);
        // What precedes the "=" still carries the operator's first character: "lang|" from
        // [lang|="en"] becomes "lang".
        if (!name.empty() && name.back() == '~') name.pop_back();
        if (!name.empty() && name.back() == '|') name.pop_back();
        AnsiString value = content.substr(eq + 1);
        if (!value.empty() && value.front() == '"') value.erase(0, 1);
        if (!value.empty() && value.back() == '"') value.pop_back();
        attributes.emplace_back(name, value);
    }
    if (const size_t hash = text.find('#'); hash != npos) {
        attributes.emplace_back("id", text.substr(hash + 1));
        text.resize(hash);
    }
    if (const size_t lang = text.find(":lang("); lang != npos) {
        AnsiString value = text.substr(lang + 6);
        if (!value.empty() && value.back() == ')') value.pop_back();
        attributes.emplace_back("lang", value);
        text.resize(lang);
    }
    if (const size_t dot = text.find('.'); dot != npos) {
        AnsiString classes = text.substr(dot + 1);
        std::replace(classes.begin(), classes.end(), '.', ' ');
        attributes.emplace_back("class", classes);
        text.resize(dot);
    }
    AnsiString element = Trim(text);
    if (element.empty() || element == "*") element = "DIV";
    TTagData2* html5 = TagDataFactory().GetTagData("HTML 5");
    const TTagDataTag* def = html5 ? html5->Tags.FindByName(element) : nullptr;
    // The empty result tells the caller that no sample can be made for this element.
    if (!def || def->PreviewCss.empty()) return "";
    // The start tag after "<" and its name: the attributes as a new tag writes them.
    const bool upper = UpperCaseTagsByOption();
    AnsiString rest;
    for (const auto& [name, value] : attributes)
        rest += " " + (upper ? UpperText(name) : LowerText(name)) + "=\"" + value + "\"";
    rest += ">";
    return ReplaceAll(def->PreviewCss, "%>", rest);
}

// "$" marks the place where the next compound goes. Each step replaces it with that compound's
// sample, whose own "$" then takes the following one. One compound without a sample makes the
// whole result empty.
AnsiString SelectorToSampleHtml(std::string_view selector) {
    AnsiString spaced = ReplaceAll(selector, ">", " ");
    std::vector<AnsiString> parts;
    AnsiString current;
    int depth = 0;
    for (char c : spaced) {
        // Blanks inside brackets belong to an attribute value, so they don't end a compound.
        if (c == '[') ++depth;
        if (c == ']' && depth > 0) --depth;
        if (c == ' ' && depth == 0) {
            parts.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    parts.push_back(current);
    AnsiString result = "$";
    for (const AnsiString& raw : parts) {
        const AnsiString part = Trim(raw);
        if (part.empty()) continue;
        const AnsiString sample = SimpleSelectorToSample(part);
        if (sample.empty()) return "";
        result = ReplaceAll(result, "$", sample);
    }
    return ReplaceAll(result, "$", Ansi("Element") + " " + spaced);
}

void ListCssSelectors(std::string_view cssText, std::vector<AnsiString>& list) {
    TOBCSSParser parser;
    parser.RemoveTags = true;
    parser.OnlySelectors = true;
    parser.Parse(cssText);
    for (const TCSSSelector& s : parser.Selectors) list.push_back(s.Selector);
}

int FindCssSelectorOffset(std::string_view text, int caretOffset, bool caretInStyle, std::string_view selector,
                          int occurrence) {
    AnsiString work;
    int base = 0;
    if (!PrepareCssSearch(text, caretOffset, caretInStyle, work, base)) return -1;
    AnsiString escaped;
    for (char c : selector) {
        // These characters have a meaning in search patterns; a class selector such as ".a" must
        // match its dot literally.
        if (std::string_view("^$*.[]").find(c) != std::string_view::npos) escaped.push_back('\\');
        escaped.push_back(c);
    }
    const bool atRule = !selector.empty() && selector.front() == '@';
    const AnsiString compiled =
        foundation::CompileSearchPattern(atRule ? " " + escaped + "[ {;]" : "[{});] *" + escaped + " *{");
    if (compiled.empty()) return -1;
    int from = 1;
    for (int index = 0; from <= static_cast<int>(work.size()); ++index) {
        int pos = -from;
        const int length = foundation::FindPattern(work, compiled, pos);
        if (length <= 0 || pos <= 0) return -1;
        // For "p{" at offset 0 the copy is "} p{": position 1, length 4 and base -2 give 2, just
        // behind the brace. For an at-rule the match starts at the blank, so its 1-based position
        // is already the 0-based index of the "@".
        if (index == occurrence) return atRule ? base + pos : base + pos - 1 + length;
        from = pos + 1;
    }
    return -1;
}

int FindCssTextOffset(std::string_view text, int caretOffset, bool caretInStyle, std::string_view find) {
    AnsiString work;
    int base = 0;
    if (!PrepareCssSearch(text, caretOffset, caretInStyle, work, base) || find.empty()) return -1;
    const int pos = foundation::FindFast(work, find, -1);
    return pos > 0 ? base + pos - 1 + static_cast<int>(find.size()) : -1;
}

void ListTagTexts(std::string_view text, std::vector<AnsiString>& list) {
    list.clear();
    for (int from = 1; from <= static_cast<int>(text.size());) {
        int pos = from;
        const int length = foundation::WildcardFind(text, "<*>", pos);
        if (length <= 0 || pos <= 0) break;
        list.emplace_back(text.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(length)));
        // Goes on one character behind the start of the match, not behind its end, so a tag text
        // that begins inside another is listed too.
        from = pos + 1;
    }
}

void StripTagsAndEntities(AnsiString& text) {
    std::vector<std::pair<size_t, size_t>> matches;
    for (int from = 1; from <= static_cast<int>(text.size());) {
        int pos = from;
        const int length = foundation::WildcardFind(text, "<*>", pos);
        if (length <= 0 || pos <= 0) break;
        matches.emplace_back(static_cast<size_t>(pos - 1), static_cast<size_t>(length));
        from = pos + 1;
    }
    // Erasing from the last match to the first keeps the collected offsets of the earlier ones
    // valid.
    for (auto it = matches.rbegin(); it != matches.rend(); ++it)
        if (it->first < text.size()) text.erase(it->first, it->second);
    // Each search goes on behind the inserted character, so "&amp;amp;" becomes "&amp;" and is not
    // reduced again in the same pass.
    for (const auto& [entity, plain] : {std::pair<const char*, const char*>{"&NBSP;", " "}, {"&AMP;", "&"},
                                        {"&QUOT;", "\""}, {"&LT;", "<"}, {"&GT;", ">"}})
        for (size_t at = FindText(text, entity); at != npos; at = FindText(text, entity, at + std::string_view(plain).size()))
            text.replace(at, std::string_view(entity).size(), plain);
}

} // namespace language
