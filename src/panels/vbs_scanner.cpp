/*
 * Reads VBScript by pattern matching on a normalised copy of the source, with no parser behind it.
 * Scan first removes comments and strings, so that keywords inside them do not pass for code, then
 * takes out complete classes, then routines, and reads what is left as global declarations. The
 * order matters: a block leaves the text once it is read, so its inner names do not turn up again
 * one level further out. Class bodies go through the same ScanRoutines and ScanDeclarations as
 * global code, with null for the lists a class does not keep.
 */
#include "panels/vbs_scanner.h"

#include <algorithm>

#include "language/lang_text.h"
#include "panels/pattern_passes.h"

namespace panels {

using language::FindText;
using language::Trim;
using language::UpperText;

namespace {

constexpr size_t npos = AnsiString::npos;

// Overwrites comments with blanks of equal length, so the offsets of the remaining matches stay
// valid. Must run before DeleteStrings, because it needs the quotes to tell a comment from string
// text.
void StripComments(AnsiString& text) {
    for (const char* p : {"'[^\r]*\r", ": *Rem [^\r]*\r", "\r *Rem [^\r]*\r"}) {
        for (const TPatternMatch& m : AllMatches(text, p, true)) {
            const size_t lineStart = [&] {
                const size_t cr = m.start > 0 ? text.rfind('\r', m.start - 1) : npos;
                return cr == npos ? size_t{0} : cr + 1;
            }();
            // An odd number of quotes before the match means it starts inside a string: in s =
            // "it's" one quote precedes the apostrophe, so the text stays.
            const auto quotes = std::count(text.begin() + lineStart, text.begin() + m.start, '"');
            if (quotes % 2 == 1) continue;
            // The CRs stay: a comment never joins its line to the next one.
            for (int i = m.start; i < m.end(); ++i)
                if (text[i] != '\r') text[i] = ' ';
        }
    }
}

// Removes literals with their quotes. A doubled quote needs no special case: "a""b" goes as two
// adjacent strings. An unclosed quote drops the rest of the text.
void DeleteStrings(AnsiString& text) {
    while (true) {
        const size_t open = text.find('"');
        if (open == npos) return;
        const size_t close = text.find('"', open + 1);
        if (close == npos) {
            text.erase(open);
            return;
        }
        text.erase(open, close - open + 1);
    }
}

// Repeats go in either case; only the sorting depends on the flag.
void SortIfWanted(std::vector<AnsiString>& list, bool sorted) {
    RemoveRepeats(list);
    if (sorted) language::SortIgnoreCase(list);
}

} // namespace

// Appends to the result lists without clearing them, so a second call on the same object adds to
// the first one's results.
void TVbsScanner::Scan(std::string_view source) {
    AnsiString text = CrLfToCr(source);
    std::replace(text.begin(), text.end(), '\t', ' ');
    // The added CRs let the first and last lines match patterns that begin and end with a CR.
    text = "\r" + text + "\r";
    StripComments(text);
    DeleteStrings(text);

    const AnsiString header = Compiled(Expand("\r *Class  *{id} *\r"));
    const AnsiString endClass = Compiled("\r *End  *Class *\r");
    for (int from = 0;;) {
        const TPatternMatch h = FindFrom(text, header, from, true);
        if (!h.found()) break;
        // The search starts on the header's closing CR, which can also open the End Class line of
        // an empty class. A class without an end stays in the text and is scanned as global code.
        const TPatternMatch e = FindFrom(text, endClass, h.end() - 1, true);
        if (!e.found()) break;
        auto cls = std::make_unique<TVbsClass>();
        AnsiString name = Trim(text.substr(h.start + 1, h.length - 2));
        cls->Name = Trim(name.size() > 5 ? name.substr(5) : AnsiString());
        AnsiString body = text.substr(h.end() - 1, e.start + 1 - (h.end() - 1));
        ScanRoutines(body, cls->Methods, nullptr, &cls->PublicMembers, &cls->PrivateMembers, nullptr);
        // Takes a fresh copy of the class text, since ScanRoutines has blanked the routines in
        // body.
        ScanProperties(text.substr(h.end() - 1, e.start + 1 - (h.end() - 1)), cls->PublicMembers, cls->PrivateMembers);
        Classes.push_back(std::move(cls));
        // The CRs before the header and after End Class stay, so that the lines around
        // the class stay lines of their own.
        text.erase(h.start + 1, e.end() - 1 - (h.start + 1));
        // The erase moved the following text left, so the old end offset no longer applies.
        from = h.start;
    }
    ScanRoutines(text, Functions, &Outline, &PublicVariables, &Variables, &Variables);
}

void TVbsScanner::ScanRoutines(AnsiString& text, std::vector<std::unique_ptr<TVbsFunction>>& routines,
                               std::vector<AnsiString>* outline, std::vector<AnsiString>* publics,
                               std::vector<AnsiString>* privates, std::vector<AnsiString>* dims) {
    const std::pair<const char*, const char*> kinds[] = {{"\r[^\r]*Sub  *{id}[^\r]*\r", "\r *End  *Sub *\r"},
                                                         {"\r[^\r]*Function  *{id}[^\r]*\r", "\r *End  *Function *\r"}};
    // Subs are collected before Functions, so the routines are not in source order.
    for (const auto& [headerPattern, endPattern] : kinds) {
        const AnsiString header = Compiled(Expand(headerPattern));
        const AnsiString end = Compiled(endPattern);
        for (int from = 0;;) {
            const TPatternMatch h = FindFrom(text, header, from, true);
            if (!h.found()) break;
            const TPatternMatch e = FindFrom(text, end, h.end() - 1, true);
            const AnsiString line = text.substr(h.start, h.length);
            auto f = std::make_unique<TVbsFunction>();
            const size_t sub = FindText(line, "sub");
            const size_t fn = FindText(line, "function");
            // The keyword that comes first decides: in "private function subtotal(a)" the "sub"
            // lies after "function", so the name is cut from behind "function" and ends at the
            // parenthesis.
            AnsiString rest = (fn == npos || (sub != npos && sub < fn)) ? line.substr(sub + 3) : line.substr(fn + 8);
            rest = Trim(rest);
            size_t cut = rest.find('(');
            if (cut == npos) cut = rest.find(' ');
            f->Name = Trim(rest.substr(0, cut));
            const size_t open = line.find('(');
            const size_t close = open == npos ? npos : line.find(')', open);
            if (open != npos && close != npos) f->Arguments = line.substr(open + 1, close - open - 1);
            f->Public = UpperText(line).find("PRIVATE") == npos;
            const size_t bodyStart = h.end() - 1;
            const size_t bodyEnd = e.found() ? e.start + 1 : text.size();
            // Reads the routine's body through a view of text, so it has to run before the body is
            // blanked or erased below. Dim, Public and Private names all land in Variables.
            ScanDeclarations(std::string_view(text).substr(bodyStart, bodyEnd - bodyStart), &f->Outline, &f->Variables,
                             &f->Variables, &f->Variables);
            routines.push_back(std::move(f));
            if (e.found()) {
                // Blanked between its delimiting CRs, which stay: the routine's neighbours
                // keep their line ends (a Sub right after a Function keeps its End line).
                std::fill(text.begin() + h.start + 1, text.begin() + e.end() - 1, ' ');
                from = e.end() - 1;
            } else {
                // An unclosed routine has taken everything to the end as its body; cutting that
                // off keeps it from being read again by the Function pass or the final declaration
                // scan.
                text.erase(h.end() - 1);
                break;
            }
        }
    }
    ScanDeclarations(text, outline, publics, privates, dims);
}

void TVbsScanner::ScanDeclarations(std::string_view text, std::vector<AnsiString>* outline,
                                   std::vector<AnsiString>* publics, std::vector<AnsiString>* privates,
                                   std::vector<AnsiString>* dims) {
    if (outline) {
        static const char* patterns[] = {
            "\r *DO\r",        "\r *DO [^\r]*\r",     "\r *LOOP\r",          "\r *LOOP [^\r]*\r",
            "\r *EXIT  *{id}[ \r]", "\r *FOR [^\r]*\r", "\r *IF [^\r]*\r", "\r *ON  *ERROR [^\r]*\r",
            "\r *OPTION  *EXPLICIT[^\r]*\r", "\r *SELECT  *CASE [^\r]*\r", "\r *WHILE [^\r]*\r", "\r *WITH [^\r]*\r"};
        std::vector<AnsiString> keys;
        for (const char* p : patterns)
            for (const TPatternMatch& m : AllMatches(text, Expand(p), true)) {
                AnsiString caption(text.substr(m.start + 1, m.length - 1));
                std::replace(caption.begin(), caption.end(), '\r', ' ');
                // Matches arrive pattern by pattern, so the offset leads the key and the sort
                // restores text order. The caption may hold a slash itself; only the first one
                // separates.
                keys.push_back(Pad5(m.start) + "/" + Trim(caption));
            }
        std::sort(keys.begin(), keys.end());
        for (const AnsiString& k : keys) outline->push_back(k.substr(k.find('/') + 1));
    }
    auto declarations = [&](const char* pattern, std::vector<AnsiString>* list) {
        if (!list) return;
        for (const TPatternMatch& m : AllMatches(text, pattern, true)) {
            AnsiString s(text.substr(m.start + 1, m.length - 1));
            // Property headers also start with Public or Private; ScanProperties handles those of
            // a class.
            if (UpperText(s).find("PROPERTY") != npos) continue;
            s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
            s = Trim(s);
            const size_t blank = s.find(' ');
            // Drops the leading keyword: "Dim a, b" becomes "a, b" and yields a and b. A keyword
            // alone yields nothing.
            s = blank == npos ? AnsiString() : Trim(s.substr(blank + 1));
            s.erase(std::remove(s.begin(), s.end(), ';'), s.end());
            for (const AnsiString& piece : language::Split(s, ',', true)) {
                const AnsiString name = Trim(piece);
                if (!name.empty()) list->push_back(name);
            }
        }
        // Works on the whole list, so when several kinds share one list, a name declared under two
        // of them is kept once.
        SortIfWanted(*list, Sorted);
    };
    declarations("\r *Dim  *[^\r]*\r", dims);
    declarations("\r *Public  *[^\r]*", publics);
    declarations("\r *Private  *[^\r]*", privates);
}

void TVbsScanner::ScanProperties(std::string_view body, std::vector<AnsiString>& publics,
                                 std::vector<AnsiString>& privates) {
    // Needs a blank before PROPERTY, and GET after it, or LET or SET, so End Property lines do not
    // match.
    for (const TPatternMatch& m : AllMatches(body, "\r *[^\r]*  *PROPERTY  *[GLS]ET [^\r]*\r", true)) {
        AnsiString s(body.substr(m.start + 1, m.length - 2));
        const bool isPrivate = UpperText(s).find("PRIVATE") != npos;
        s = Trim(s);
        const size_t at = FindText(s, "PROPERTY");
        s = Trim(s.substr(at + 8));
        // Get, Let and Set are all three letters long: "Get Total(i)" becomes "Total(i)", then
        // "Total" at the parenthesis.
        s = Trim(s.size() > 3 ? s.substr(3) : AnsiString());
        size_t cut = s.find('(');
        if (cut == npos) cut = s.find(' ');
        s = Trim(s.substr(0, cut));
        (isPrivate ? privates : publics).push_back(s);
    }
}

} // namespace panels
