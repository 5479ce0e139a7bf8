/*
 * Collects the parts of an HTML document in a series of pattern passes over one copy of the text
 * with CR line breaks. A TLineIndex built from that same copy turns match offsets into line and
 * column, so every offset must be counted in the copy, not in the caller's text. Script and style
 * contents go on to the language scanners, which give back function names and selectors. The
 * passes do not know of each other: an image tag inside a script string is listed too. Scan only
 * appends, so entries of an earlier call on the same object stay.
 */
#include "panels/html_scanner.h"

#include <algorithm>

#include "language/css_selectors.h"
#include "language/js_scanner.h"
#include "language/lang_text.h"
#include "language/tag_text_hook.h"
#include "panels/pattern_passes.h"
#include "panels/php_scanner.h"
#include "panels/vbs_scanner.h"

namespace panels {

using language::FindText;
using language::GetTagArgumentValue;
using language::Trim;
using language::UpperText;

// Records where the lines begin: 0, then the offset after each CR. The list is therefore never
// empty and is in ascending order, as the binary search in PlaceOf needs; "ab\rcd" gives 0 and 3.
TLineIndex::TLineIndex(std::string_view text) {
    starts_.push_back(0);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r') starts_.push_back(static_cast<int>(i) + 1);
}

TTextPlace TLineIndex::PlaceOf(int offset) const {
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    const int line = static_cast<int>(it - starts_.begin()) - 1;
    return {line, offset - starts_[line]};
}

namespace {

constexpr size_t npos = AnsiString::npos;

// Makes the quotes of a tag written inside a script string plain, so that its arguments can be
// read. The result can be shorter than the tag, so places are taken from the match and not from
// this copy.
AnsiString WithoutEscapedQuotes(std::string_view tag) { return Replaced(tag, "\\\"", "\""); }

std::vector<AnsiString> FunctionNamesOfScript(std::string_view content, uint8_t language) {
    std::vector<AnsiString> names;
    if (language == 2) {
        TPhpScanner php;
        // The content of a SCRIPT element has no PHP delimiters of its own; adding them gives the
        // scanner the same shape of text as the PHP blocks that Scan cuts out.
        php.ScanText("<?" + AnsiString(content) + "?>");
        for (const auto& f : php.Functions) names.push_back(f->Name);
    } else if (language == 1) {
        TVbsScanner vbs;
        vbs.Scan(content);
        for (const auto& f : vbs.Functions) names.push_back(f->Name);
    } else {
        language::TJsScanner js;
        js.Scan(content);
        for (const auto& f : js.Functions) names.push_back(f.Name);
    }
    return names;
}

} // namespace

void THtmlScanner::Scan(std::string_view source) {
    const AnsiString text = CrLfToCr(source);
    const TLineIndex lines(text);
    // The view and the slices cut from it point into the local copy, so nothing that outlives this
    // call may keep them; the lists get strings of their own.
    const std::string_view t = text;

    // Images and links.
    for (const auto& [pattern, attr, extra, list] :
         {std::tuple{"<IMG[\r ][^>]*>", "SRC", "ALT", &Images}, std::tuple{"<A[\r ][^>]*>", "HREF", "TITLE", &Links}}) {
        // Both patterns ask for a blank or CR after the element name, which keeps ABBR from being
        // taken for A.
        for (const TPatternMatch& m : AllMatches(t, pattern, true)) {
            const AnsiString tag = WithoutEscapedQuotes(t.substr(m.start, m.length));
            const AnsiString value = GetTagArgumentValue(tag, attr);
            if (value.empty()) continue;
            const AnsiString note = Trim(GetTagArgumentValue(tag, extra));
            // SRC "a.gif" with ALT "Logo" becomes "a.gif (Logo)"; without a note the address
            // stands alone.
            list->push_back({note.empty() ? value : value + " (" + note + ")", lines.PlaceOf(m.start)});
        }
    }
    // Applets and objects.
    for (const TPatternMatch& m : AllMatches(t, "<APPLET[\r ][^>]*>", true)) {
        const std::string_view tag = t.substr(m.start, m.length);
        AnsiString value = GetTagArgumentValue(tag, "CODE");
        if (value.empty()) value = GetTagArgumentValue(tag, "OBJECT");
        if (!value.empty()) Applets.push_back({value, lines.PlaceOf(m.start)});
    }
    for (const TPatternMatch& m : AllMatches(t, "<OBJECT[\r ][^>]*>", true)) {
        const std::string_view tag = t.substr(m.start, m.length);
        AnsiString value = GetTagArgumentValue(tag, "CLASSID");
        if (value.empty()) value = GetTagArgumentValue(tag, "DATA");
        if (value.empty()) continue;
        // A CLASSID such as "java:Clock.class" names an applet: it is listed as "Clock.class"
        // among the applets, not the objects.
        if (UpperText(value.substr(0, 5)) == "JAVA:") {
            Applets.push_back({value.substr(5), lines.PlaceOf(m.start)});
        } else {
            const bool flash = UpperText(value) == "CLSID:027CDB6E-AE6D-11CF-96B8-444553540000";
            Objects.push_back({flash ? AnsiString("Macromedia Flash(tm)") : value, lines.PlaceOf(m.start)});
        }
    }
    // Forms with their fields.
    const AnsiString formEnd = Compiled("</FORM>");
    // The first pattern needs a blank or CR after the name, so a bare form tag takes a second
    // pass. Forms without arguments thus come after all the others in the list, wherever they
    // stand in the document.
    for (const char* pattern : {"<FORM[\r ][^>]*>", "<FORM>"}) {
        const AnsiString compiled = Compiled(pattern);
        for (int from = 0;;) {
            const TPatternMatch m = FindFrom(t, compiled, from, true);
            if (!m.found()) break;
            THtmlScanner_Form form;
            form.Name = GetTagArgumentValue(t.substr(m.start, m.length), "NAME");
            if (form.Name.empty()) form.Name = language::Ansi("(formularz bez nazwy)");
            form.Place = lines.PlaceOf(m.start);
            const TPatternMatch e = FindFrom(t, formEnd, m.end(), true);
            // A form that is never closed reaches to the end of the text, and the pass ends after
            // it.
            const int contentEnd = e.found() ? e.start : static_cast<int>(t.size());
            const std::string_view content = t.substr(m.end(), contentEnd - m.end());
            for (const auto& [fieldPattern, fixedKind] :
                 {std::pair{"<INPUT[\r ][^>]*>", ""}, std::pair{"<BUTTON[\r ][^>]*>", "button"},
                  std::pair{"<SELECT[\r ][^>]*>", "select"}, std::pair{"<TEXTAREA[\r ][^>]*>", "textarea"}}) {
                // One search per element kind: the fields of a form are grouped as inputs,
                // buttons, selects and text areas, not in document order.
                for (const TPatternMatch& f : AllMatches(content, fieldPattern, true)) {
                    const std::string_view tag = content.substr(f.start, f.length);
                    AnsiString kind = *fixedKind ? AnsiString(fixedKind) : GetTagArgumentValue(tag, "TYPE");
                    AnsiString caption = GetTagArgumentValue(tag, "NAME");
                    const AnsiString value = Trim(GetTagArgumentValue(tag, "VALUE"));
                    // Radio buttons of one group share a NAME, so the value is added to tell them
                    // apart: "size (L)=radio".
                    if (!*fixedKind && UpperText(kind) == "RADIO" && !value.empty())
                        caption = caption + " (" + value + ")";
                    if (UpperText(kind) == "SUBMIT") caption = "submit";
                    if (UpperText(kind) == "RESET") caption = "reset";
                    if (Trim(caption).empty()) caption = language::Ansi("(bez nazwy)");
                    // The match offset counts from the start of the form's content, so the end of
                    // the opening tag is added to get back to an offset in the whole text.
                    form.Fields.push_back({caption + "=" + kind, lines.PlaceOf(m.end() + f.start)});
                }
            }
            Forms.push_back(std::move(form));
            if (!e.found()) break;
            // The search goes on at the closing tag, so a form opened inside this one gets no
            // entry from this pass; its fields are already counted here.
            from = e.start;
        }
    }
    // Linked style sheets, then STYLE elements.
    for (const TPatternMatch& m : AllMatches(t, "<LINK[\r ][^>]*STYLESHEET[^>]*>", true)) {
        const AnsiString tag = WithoutEscapedQuotes(t.substr(m.start, m.length));
        const AnsiString href = GetTagArgumentValue(tag, "HREF");
        if (href.empty()) continue;
        THtmlScanner_Stylesheet sheet;
        sheet.Place = lines.PlaceOf(m.start);
        sheet.Linked = true;
        sheet.Href = href;
        StyleSheets.push_back(std::move(sheet));
    }
    const AnsiString styleOpen = Compiled("<STYLE[\r ][^>]*>");
    const AnsiString styleEnd = Compiled("</STYLE>");
    for (int from = 0;;) {
        const TPatternMatch m = FindFrom(t, styleOpen, from, true);
        if (!m.found()) break;
        const TPatternMatch e = FindFrom(t, styleEnd, m.end(), true);
        THtmlScanner_Stylesheet sheet;
        sheet.Place = lines.PlaceOf(m.start);
        sheet.Content = AnsiString(t.substr(m.end(), (e.found() ? e.start : static_cast<int>(t.size())) - m.end()));
        // The match end is the 0-based offset of the first content character, hence the 1: an
        // opening tag of 14 characters at the start of the text gives 15.
        sheet.ContentStart = m.end() + 1;
        language::ListCssSelectors(sheet.Content, sheet.Selectors);
        StyleSheets.push_back(std::move(sheet));
        if (!e.found()) break;
        from = e.start;
    }
    // PHP blocks.
    for (size_t from = 0;;) {
        const size_t open = t.find("<?", from);
        if (open == npos) break;
        // The search starts after both opening characters, so their question mark cannot also
        // serve as that of the closing pair.
        const size_t close = t.find("?>", open + 2);
        const size_t end = close == npos ? t.size() : close + 2;
        const std::string_view block = t.substr(open, end - open);
        // An XML declaration opens with the same two characters but holds no PHP; it is passed
        // over whole, up to its end.
        if (UpperText(block.substr(0, 5)) != "<?XML") {
            THtmlScanner_Script script;
            script.Place = lines.PlaceOf(static_cast<int>(open));
            script.Language = 2;
            TPhpScanner php;
            php.ScanText(block);
            for (const auto& f : php.Functions) script.Functions.push_back(f->Name);
            ServerScripts.push_back(std::move(script));
        }
        if (close == npos) break;
        from = end;
    }
    // SCRIPT elements.
    const AnsiString scriptOpen = Compiled("<SCRIPT[\r ][^>]*>");
    const AnsiString scriptEnd = Compiled("</SCRIPT>");
    for (int from = 0;;) {
        const TPatternMatch m = FindFrom(t, scriptOpen, from, true);
        if (!m.found()) break;
        const std::string_view tag = t.substr(m.start, m.length);
        THtmlScanner_Script script;
        script.Place = lines.PlaceOf(m.start);
        script.Language = static_cast<uint8_t>(language::GetScriptTagLanguage(tag));
        const bool server = script.Language == 2 || UpperText(GetTagArgumentValue(tag, "RUNAT")) == "SERVER";
        const AnsiString src = GetTagArgumentValue(tag, "SRC");
        // Set for an element without a closing tag. The loop may end only after the script has
        // been stored below, otherwise that last one would be lost.
        bool stop = false;
        // Only a client script with SRC takes the other branch, where its address is kept and its
        // content is not read. A server script is read for functions even when it has an SRC,
        // which is then not recorded.
        if (src.empty() || server || script.Language == 2) {
            const TPatternMatch e = FindFrom(t, scriptEnd, m.end(), true);
            const int contentEnd = e.found() ? e.start : static_cast<int>(t.size());
            script.Functions = FunctionNamesOfScript(t.substr(m.end(), contentEnd - m.end()), script.Language);
            if (e.found())
                from = e.start + 5;
            else
                stop = true;
        } else {
            script.Linked = true;
            script.Source = src;
            from = m.end();
        }
        (server ? ServerScripts : ClientScripts).push_back(std::move(script));
        if (stop) break;
    }
}

} // namespace panels
