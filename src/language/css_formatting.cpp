// FormatCSS: a parsed style sheet written back in the layout of a formatting preset.
#include <algorithm>

#include "language/css_parser.h"
#include "language/lang_text.h"

namespace language {

namespace {

AnsiString CaseBy(int mode, std::string_view s) {
    if (mode == 0) return UpperText(s);
    if (mode == 1) return LowerText(s);
    return AnsiString(s);
}

// Parsed texts hold single CRs; every entry line ends in CR LF.
AnsiString CrToCrLf(std::string_view s) { return ReplaceAll(ReplaceAll(s, "\r\n", "\r"), "\r", "\r\n"); }

} // namespace

AnsiString TOBCSSParser::FormatCSS(const CssFormatOptions& o) const {
    std::vector<AnsiString> entries;
    // An at-rule left open runs on to the end of the sheet: it is written there, in the tail.
    size_t atRules = AtRules.size();
    while (atRules > 0 && TailStart > 0 && AtRules[atRules - 1].Start >= TailStart) --atRules;
    // One inside the block of another (@media's own @import) is written with that one's text.
    std::vector<size_t> written;
    for (size_t i = 0; i < atRules; ++i) {
        const TCSSAtKeyword& at = AtRules[i];
        const bool inside = std::any_of(written.begin(), written.end(), [&](size_t w) {
            return AtRules[w].Start < at.Start && at.Start < AtRules[w].Start + static_cast<int>(AtRules[w].Text.size());
        });
        if (!inside) written.push_back(i);
    }
    for (size_t k = 0; k < written.size(); ++k) {
        const AnsiString& text = AtRules[written[k]].Text;
        entries.push_back(CrToCrLf(text));
        const bool last = k + 1 == written.size();
        if (last || (o.EmptyLineBetweenSelectors && text.find_first_of("\r\n") != AnsiString::npos))
            entries.emplace_back();
    }

    // What the parser could not read stands after them, as written: before a rule it
    // would become part of its selector, and the ";" keeps it from that.
    for (size_t k = 0; k < Unread.size(); ++k) {
        entries.push_back(CrToCrLf(Unread[k]));
        if (k + 1 == Unread.size()) entries.emplace_back();
    }

    std::vector<const TCSSSelector*> rules;
    // A rule inside @media or the like is written with its at-rule's text.
    for (const TCSSSelector& r : Selectors)
        if (r.AtRule < 0) rules.push_back(&r);
    if (o.SelectorOrderAlpha) {
        std::stable_sort(rules.begin(), rules.end(), [](const TCSSSelector* a, const TCSSSelector* b) {
            return CompareText(a->Selector, b->Selector) < 0;
        });
        // A :hover rule goes behind the rules of the same element that follow it, so that
        // it comes after :link and :visited.
        std::vector<const TCSSSelector*> moved;
        for (size_t i = 0; i < rules.size();) {
            const TCSSSelector* r = rules[i];
            if (!ContainsText(r->Selector, ":hover") ||
                std::find(moved.begin(), moved.end(), r) != moved.end()) {
                ++i;
                continue;
            }
            const AnsiString key = SelectorBeforeColon(r->Selector);
            size_t end = i + 1;
            while (end < rules.size() && SameText(SelectorBeforeColon(rules[end]->Selector), key)) ++end;
            moved.push_back(r);
            if (end > i + 1) std::rotate(rules.begin() + static_cast<long>(i), rules.begin() + static_cast<long>(i) + 1,
                                         rules.begin() + static_cast<long>(end));
            else
                ++i;
        }
    }

    const AnsiString indent = o.UseTabCharacter ? AnsiString("\t") : AnsiString(static_cast<size_t>(std::max(0, o.IndentSize)), ' ');
    for (const TCSSSelector* r : rules) {
        if (!r->Comment.empty()) entries.push_back(CrToCrLf(r->Comment));
        AnsiString selector = r->Selector;
        if (o.SelectorCase == 0) selector = UpperCaseOutsideBrackets(selector);
        else if (o.SelectorCase == 1) selector = LowerCaseOutsideBrackets(selector);
        std::vector<AnsiString> decls;
        for (const TCSSProperty& p : r->Properties) {
            const bool comment = p.Value.empty() && p.Name.starts_with("/*") && p.Name.ends_with("*/");
            // A statement kept inside the rule, or text without a colon, ends in ";" (no name
            // does): it is written as it stands (a URL in it keeps its case).
            const bool statement = p.Value.empty() && p.Name.ends_with(";");
            AnsiString d = statement ? p.Name : CaseBy(o.PropertyCase, p.Name);
            // A declaration without a value keeps its colon and semicolon: written bare, its
            // name would run into the next declaration's.
            if (!comment && !statement) d += ": " + p.Value + ";";
            decls.push_back(CrToCrLf(d));
        }
        if (o.PropertyOrderAlpha) SortIgnoreCase(decls);
        if (o.PropertiesInSingleLine) {
            AnsiString line = selector + " {";
            for (const AnsiString& d : decls) line += " " + d;
            entries.push_back(line + " }");
        } else {
            entries.push_back(selector + " {");
            for (const AnsiString& d : decls) entries.push_back(indent + d);
            entries.emplace_back("}");
        }
        if (o.EmptyLineBetweenSelectors) entries.emplace_back();
    }
    for (const AnsiString* last : {&TrailingComment, &Tail}) {
        if (last->empty()) continue;
        entries.push_back(CrToCrLf(*last));
        if (o.EmptyLineBetweenSelectors) entries.emplace_back();
    }
    if (o.EmptyLineBetweenSelectors && !entries.empty() && entries.back().empty()) entries.pop_back();

    AnsiString out;
    for (const AnsiString& e : entries) out += e + "\r\n";
    return out;
}

} // namespace language
