/*
 * Finds the files and style rules a project no longer uses, writes reports on such findings and
 * gathers project statistics. The consistency check resolves the links of pages and style sheets
 * against the project's file list. The orphan style search reduces tags and selectors to one
 * common key form and strikes out the definitions that a tag matches; what is left is the result.
 * File text comes from the caller's reader, or from DefaultRead when none is given. The integrity
 * rows then go to the two report writers, with titles in a parallel list matched by position.
 */
#include "projects/project_consistency.h"

#include "foundation/escaping.h"

#include <algorithm>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "documents/report_html.h"
#include "language/css_parser.h"
#include "language/link_extraction.h"
#include "language/tag.h"
#include "platform/ansi_text.h"
#include "projects/project_paths.h"

namespace projects {

namespace {

// The literals are UTF-8 while rows and reports hold ANSI text, so literals with Polish letters
// must pass through here; plain ASCII ones such as "n/d" may be used directly.
AnsiString T(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

// The lambda takes an unsigned char because std::tolower is undefined for the negative values that
// bytes from 128 up give where char is signed. One byte maps to one byte, so the length never
// changes; code below relies on that when it applies sizes and offsets of a case-folded copy to
// the original text.
AnsiString Lower(AnsiString text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

AnsiString Upper(AnsiString text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

AnsiString Trim(const AnsiString& text) {
    const size_t a = text.find_first_not_of(" \t\r\n");
    // Without this return, blank text would reach substr with npos as its start, which throws.
    if (a == AnsiString::npos) return "";
    return text.substr(a, text.find_last_not_of(" \t\r\n") - a + 1);
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is returned.
AnsiString FileNameOf(const AnsiString& path) { return path.substr(path.rfind('/') + 1); }

// Whether the file's extension is one of the "*.ext" masks (letter case ignored).
bool MatchesMasks(const AnsiString& path, const AnsiString& masks) {
    const AnsiString name = FileNameOf(path);
    const size_t dot = name.rfind('.');
    if (dot == AnsiString::npos) return false;
    // Only the last extension counts: "pages/Old.Page.HTML" gives "*.html". Masks are then
    // compared as plain text, so "*.*" has no wildcard meaning here.
    const AnsiString ext = "*" + Lower(name.substr(dot));
    std::istringstream parts(Lower(masks));
    std::string mask;
    while (std::getline(parts, mask, ';'))
        if (Trim(mask) == ext) return true;
    return false;
}

AnsiString DefaultRead(const AnsiString& path) { return foundation::GetLinkEnvironment()->LoadTextDecoded(path); }

// Cuts by length alone: a path that doesn't start with root comes back whole, and a slash after
// root stays in the result unless root itself ends with one.
AnsiString RelativeTo(const AnsiString& root, const AnsiString& path) {
    return path.compare(0, root.size(), root) == 0 ? path.substr(root.size()) : path;
}

// Empty pieces are dropped, so runs of separators and separators at either end add nothing. A zero
// byte separates too, because strchr also finds the terminator of its string.
std::vector<AnsiString> Split(const AnsiString& text, const char* separators) {
    std::vector<AnsiString> pieces;
    AnsiString piece;
    for (char c : text) {
        if (std::strchr(separators, c)) {
            if (!piece.empty()) pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

} // namespace

// Lists the files, counts the links that lead to each of them, then gives each file a verdict. The
// result is built aside and moved into rows at the very end, so an early return cannot leave a
// half-filled list.
bool CheckProjectConsistency(const TProjects& list, const AnsiString& name, const TReadText& read, const TStopCheck& stop,
                             std::vector<TIntegrityRow>& rows) {
    const TProject* project = list.FindProject(name);
    if (!project) return false;
    std::vector<AnsiString> files;
    if (!ListProjectFiles(list, name, "*", stop, files)) return false;
    // The conditional yields a temporary std::function, a copy of read when one is set; binding it
    // to the reference keeps it alive until the function ends.
    const TReadText& reader = read ? read : TReadText(DefaultRead);
    // Maps a full path to its position in files, which refs and referring share. The lookup
    // compares paths exactly, letter case included.
    std::map<AnsiString, size_t> index;
    for (size_t i = 0; i < files.size(); ++i) index.emplace(files[i], i);
    // refs counts links and referring counts the files holding them. If one page links to a
    // picture twice and another page once, the picture gets 3 and 2, shown as "3 w 2 plikach".
    std::vector<int> refs(files.size()), referring(files.size());
    const AnsiString masks = foundation::HTML_Files_Filter + ";*.css;*.less";
    for (size_t i = 0; i < files.size(); ++i) {
        if (stop && stop()) return false;
        if (!MatchesMasks(files[i], masks)) continue;
        AnsiString text;
        try {
            text = reader(files[i]);
        } catch (const std::exception&) {
            continue;  // an unreadable file refers to nothing
        }
        std::vector<AnsiString> local, remote;
        if (Lower(files[i]).size() >= 4 && Lower(files[i]).compare(files[i].size() - 4, 4, ".css") == 0)
            language::ExtractCssLinks(text, local, remote);
        else
            language::ExtractDocumentLinks(text, local, remote);
        std::set<size_t> counted;
        for (const AnsiString& link : local) {
            // The first character of an extracted link is not part of the target and is dropped,
            // so each link must hold at least one character for substr not to throw.
            AnsiString target = link.substr(1);
            // Leaves the bare path: "page.html?id=3#top" loses "#top", then "?id=3". A link to a
            // mere anchor ends up empty and is skipped. A mark that is absent gives npos, which
            // keeps the whole text.
            for (const char* cut : {"@|@", "#", "?"}) target = target.substr(0, target.find(cut));
            if (target.empty()) continue;
            const auto found = index.find(foundation::ResolveRelativePath(files[i], target));
            // Targets outside the project list are ignored, and so are links of a file to itself;
            // otherwise a page that nothing else mentions would pass as used.
            if (found == index.end() || found->second == i) continue;
            ++refs[found->second];
            // The set lives for one source file, so its first link to a target raises referring
            // and later ones raise only refs.
            if (counted.insert(found->second).second) ++referring[found->second];
        }
    }
    std::vector<TIntegrityRow> result;
    for (size_t i = 0; i < files.size(); ++i) {
        TIntegrityRow row;
        row.relativePath = RelativeTo(project->RootDir, files[i]);
        row.fullPath = files[i];
        row.references = refs[i];
        row.referringFiles = referring[i];
        row.count = std::to_string(refs[i]) + " w " + std::to_string(referring[i]) +
                    (referring[i] == 1 ? " pliku" : " plikach");
        // The order decides the wording: a referenced index file gets the plain "in use" verdict.
        // Only the last branch changes kind, so unreferenced index files and the project's main
        // file stay Used and are not offered as deletable.
        if (refs[i] > 0) {
            row.verdict = T("OK:   plik jest wykorzystywany w projekcie");
        } else if (Upper(FileNameOf(files[i])).rfind("INDEX.", 0) == 0) {
            row.verdict = T("OK:   plik indeksowy, może być wykorzystywany");
        } else if (files[i] == project->RootFile) {
            row.verdict = T("OK:   \"Główny plik projektu\"");
        } else {
            row.kind = TIntegrityRow::Unused;
            row.verdict = T("UWAGA: plik nie jest wykorzystywany!");
        }
        result.push_back(std::move(row));
    }
    rows = std::move(result);
    return true;
}

// Must produce the same order as SelectorKeys: element, classes, id. A P tag with class "a  b" and
// id "x" gives "=P .a .b #x". A tag with neither attribute gives an empty key, which callers must
// skip.
AnsiString UsageKeyOfTag(std::string_view tagText) {
    const language::TTag tag = language::TTag::CreateFromText(tagText);
    AnsiString cls = Trim(tag.GetArgumentValue("class", false));
    const AnsiString id = tag.GetArgumentValue("id", false);
    if (cls.empty() && id.empty()) return "";
    AnsiString key = "=" + Upper(tag.Name);
    if (!cls.empty()) {
        AnsiString collapsed;
        // Line breaks and tabs become blanks and runs of blanks shrink to one; otherwise the next
        // loop would put a lone dot into the key for each extra blank.
        for (char c : cls) {
            const char ch = (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
            if (ch == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
            collapsed += ch;
        }
        AnsiString dotted;
        for (char c : collapsed) dotted += c == ' ' ? AnsiString(" .") : AnsiString(1, c);
        key += " ." + dotted;
    }
    if (!id.empty()) key += " #" + id;
    return key;
}

// Each simple selector between combinators or commas gets a key of its own, and the relation
// between them is not kept: ".menu li.on, p" gives "=* .menu" and "=LI .on", while "p" gives none
// for lack of a class or id.
std::vector<AnsiString> SelectorKeys(const AnsiString& selectorText) {
    std::vector<AnsiString> keys;
    for (AnsiString piece : Split(selectorText, " +,>\t\r\n")) {
        AnsiString id;
        if (const size_t hash = piece.find('#'); hash != AnsiString::npos) {
            id = piece.substr(hash + 1);
            piece = piece.substr(0, hash);
        }
        if (const size_t colon = piece.find(':'); colon != AnsiString::npos) piece = piece.substr(0, colon);
        for (size_t open; (open = piece.find('[')) != AnsiString::npos;) {
            const size_t close = piece.find(']', open);
            piece.erase(open, close == AnsiString::npos ? AnsiString::npos : close - open + 1);
        }
        AnsiString element;
        std::vector<AnsiString> classes = Split(piece, ".");
        // A piece starting with a dot has no element, so its first name is a class. An explicit
        // "*" is dropped below, which makes "*.a" and ".a" give the same key "=* .a".
        if (!piece.empty() && piece.front() != '.' && !classes.empty()) {
            element = classes.front();
            classes.erase(classes.begin());
        }
        if (element == "*") element.clear();
        if (classes.empty() && id.empty()) continue;
        AnsiString key = "=" + (element.empty() ? AnsiString("*") : Upper(element));
        if (!classes.empty()) {
            key += " ";
            for (size_t i = 0; i < classes.size(); ++i) key += (i ? " ." : ".") + classes[i];
        }
        if (!id.empty()) key += " #" + id;
        keys.push_back(key);
    }
    return keys;
}

// The arguments are not interchangeable: usage describes a tag and may hold more than the rule
// asks for. "=P .a .b #x" matches the definition "=* .b", but the definition "=P .b .c" fails
// because the tag lacks ".c".
bool SelectorMatches(const AnsiString& usage, const AnsiString& defined) {
    if (usage == defined) return true;
    // Skips the leading "=" and cuts at the first blank: "=P .a #x" becomes "P" and " .a #x".
    auto split = [](const AnsiString& key, AnsiString& element, AnsiString& rest) {
        const size_t blank = key.find(' ');
        element = key.substr(1, blank == AnsiString::npos ? AnsiString::npos : blank - 1);
        rest = blank == AnsiString::npos ? AnsiString() : key.substr(blank);
    };
    AnsiString ue, ur, de, dr;
    split(usage, ue, ur);
    split(defined, de, dr);
    if (de != "*" && de != ue) return false;
    // Takes the id out of the rest, leaving the classes behind; this works because the id comes
    // last in both key forms.
    auto takeId = [](AnsiString& rest) {
        const size_t hash = rest.find('#');
        if (hash == AnsiString::npos) return AnsiString();
        const AnsiString id = rest.substr(hash + 1, 100);
        rest.erase(hash, 1 + id.size());
        return id;
    };
    const AnsiString uid = takeId(ur), did = takeId(dr);
    if (!did.empty() && did != uid) return false;
    const AnsiString uc = Trim(ur), dc = Trim(dr);
    if (!dc.empty() && uc != dc) {
        // The blanks around both sides force whole-name matches, so ".b" is not found inside
        // ".big". Class order does not matter.
        const AnsiString padded = " " + uc + " ";
        for (const AnsiString& c : Split(dc, " "))
            if (padded.find(" " + c + " ") == AnsiString::npos) return false;
    }
    return true;
}

namespace {

// What one file contributes to the orphan search: the keys its tags use, the rules it defines and
// the sheets it links to. The list of definitions shrinks as usages strike entries out.
struct TDocument {
    AnsiString FileName;
    std::set<AnsiString> UsedKeys;
    struct Defined {
        AnsiString key, selector;
        int line, column, length;
    };
    std::vector<Defined> defined;
    std::vector<AnsiString> LinkedSheets;
};

// The line and column of a 1-based position in the parser's text (line breaks as single CRs).
void ParserLineColumn(const AnsiString& text, int start, int& line, int& column) {
    AnsiString cr;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        cr += text[i] == '\n' ? '\r' : text[i];
    }
    line = 1;
    column = 1;
    for (int i = 0; i < start - 1 && i < static_cast<int>(cr.size()); ++i) {
        if (cr[static_cast<size_t>(i)] == '\r') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

void CollectSelectors(const AnsiString& text, const language::TOBCSSParser& parser, int columnOffset, int lineOffset,
                      TDocument& doc) {
    for (const language::TCSSSelector& rule : parser.Selectors) {
        int line = 0, column = 0;
        ParserLineColumn(text, rule.Start, line, column);
        if (line == 1) column += columnOffset - 1;
        line += lineOffset - 1;
        // A rule with several keys gives several entries at one position. They are struck
        // separately, so a rule may still be reported for one key when another is in use.
        for (const AnsiString& key : SelectorKeys(rule.Selector)) doc.defined.push_back({key, rule.Selector, line, column, rule.Length});
    }
}

std::vector<std::pair<size_t, AnsiString>> Matches(const AnsiString& text, const std::regex& pattern) {
    std::vector<std::pair<size_t, AnsiString>> found;
    size_t from = 0;
    std::smatch m;
    while (from < text.size()) {
        auto begin = text.begin() + static_cast<std::ptrdiff_t>(from);
        if (!std::regex_search(begin, text.end(), m, pattern)) break;
        const size_t at = from + static_cast<size_t>(m.position(0));
        found.push_back({at, m.str(0)});
        // The search resumes one character after the start of a match, not after its end, so a tag
        // swallowed by a longer match is still found: "<b <p class=x>" yields the whole text and
        // then "<p class=x>".
        from = at + 1;
    }
    return found;
}

void ScanFile(const AnsiString& path, const TReadText& read, std::vector<TDocument>& documents) {
    documents.push_back({path, {}, {}, {}});
    // The reference holds only while nothing more is appended to documents, so the new entry must
    // be added before it is taken.
    TDocument& doc = documents.back();
    const AnsiString text = read(path);
    // A style sheet contributes definitions only. Its UsedKeys stay empty, so it never strikes
    // anything out itself.
    if (MatchesMasks(path, "*.css;*.less")) {
        language::TOBCSSParser parser;
        parser.RemoveTags = true;
        parser.OnlySelectors = true;
        parser.Parse(text);
        CollectSelectors(text, parser, 1, 1, doc);
        return;
    }
    // Static, so the patterns are compiled once and not for each file. "[^>]*" also runs over line
    // breaks, which lets a tag span several lines.
    static const std::regex style("<style[ \\r][^>]*>", std::regex::icase);
    static const std::regex link("<link[ \\r][^>]*>", std::regex::icase);
    static const std::regex withClass("<[^>]*class=[^>]*>", std::regex::icase);
    static const std::regex withId("<[^>]*id=[^>]*>", std::regex::icase);
    // Lets the closing tag be found in any letter case; offsets found in this copy hold for text
    // because Upper keeps the length. A block without a closing tag is skipped.
    const AnsiString upper = Upper(text);
    for (const auto& [at, tag] : Matches(text, style)) {
        const size_t begin = at + tag.size();
        const size_t end = upper.find("</STYLE", begin);
        if (end == AnsiString::npos) continue;
        const AnsiString block = text.substr(begin, end - begin);
        language::TOBCSSParser parser;
        parser.Parse(block);
        int line = 0, column = 0;
        // The block is parsed on its own, so its place in the page is needed to turn the parser's
        // positions into page positions.
        language::TextOffsetToLineColumn(text, static_cast<int>(begin), line, column);
        CollectSelectors(block, parser, column, line, doc);
        for (const auto& [target, start] : parser.Imports) {
            if (target.find("://") != AnsiString::npos) continue;
            const AnsiString resolved = foundation::ResolveRelativePath(path, target);
            if (foundation::FileExistsSafe(resolved)) doc.LinkedSheets.push_back(resolved);
        }
    }
    for (const auto& [at, tagText] : Matches(text, link)) {
        const language::TTag tag = language::TTag::CreateFromText(tagText);
        const AnsiString type = Upper(tag.GetArgumentValue("type", false));
        // A missing type is accepted as CSS; any other type than "text/css" rules the link out.
        if (Upper(tag.GetArgumentValue("rel", false)) != "STYLESHEET" || !(type.empty() || type == "TEXT/CSS")) continue;
        const AnsiString href = tag.GetArgumentValue("href", false);
        if (href.empty() || href.find("://") != AnsiString::npos) continue;
        // Existence isn't tested here: a path that names no scanned document simply finds no
        // partner when usages are struck.
        doc.LinkedSheets.push_back(foundation::ResolveRelativePath(path, href));
    }
    // A tag with both attributes is found by both patterns, and the set keeps its key once. The
    // patterns look for mere letters, so "data-id=" fits too; the empty key filters out tags where
    // no class or id value is found.
    for (const std::regex* pattern : {&withClass, &withId})
        for (const auto& [at, tagText] : Matches(text, *pattern)) {
            const AnsiString key = UsageKeyOfTag(tagText);
            if (!key.empty()) doc.UsedKeys.insert(key);
        }
}

} // namespace

// Scans the files first and strikes afterwards, because a page may link to a sheet that comes
// later in the list. An empty project name or an empty listing leaves Results empty.
void TOrphanStyleFinder::FindOrphanStyles(const TProjects& list, const TReadText& read) {
    Results.clear();
    if (ProjectName.empty()) return;
    std::vector<AnsiString> files;
    ListProjectFiles(list, ProjectName, foundation::HTML_Files_Filter + ";*.css;*.less", {}, files);
    if (files.empty()) return;
    const TReadText& reader = read ? read : TReadText(DefaultRead);
    std::vector<TDocument> documents;
    documents.reserve(files.size());
    for (const AnsiString& f : files) ScanFile(f, reader, documents);
    // Removes from d the definitions this usage satisfies; an entry that survives the usages of
    // all pages concerned is an orphan.
    auto strike = [](TDocument& d, const AnsiString& usage) {
        d.defined.erase(std::remove_if(d.defined.begin(), d.defined.end(),
                                       [&](const TDocument::Defined& e) { return SelectorMatches(usage, e.key); }),
                        d.defined.end());
    };
    for (TDocument& d : documents)
        for (const AnsiString& usage : d.UsedKeys) {
            strike(d, usage);
            // A usage counts for its own page and for the sheets that page links to, not for the
            // rest of the project. A sheet that no page links to therefore keeps its definitions,
            // and they are reported.
            for (const AnsiString& sheet : d.LinkedSheets)
                for (TDocument& other : documents)
                    if (other.FileName == sheet) {
                        strike(other, usage);
                        break;
                    }
        }
    for (const TDocument& d : documents)
        for (const TDocument::Defined& e : d.defined) Results.push_back({d.FileName, e.selector, e.line, e.column, e.length});
}

// Walks the directory tree under the project's root and derives from each state or backup file
// name the document it belongs to; a row is made when that document does not exist. An unknown
// project gives an empty list.
std::vector<TIntegrityRow> FindOrphanStateFiles(const TProjects& list, const AnsiString& name) {
    std::vector<TIntegrityRow> rows;
    const TProject* project = list.FindProject(name);
    if (!project) return rows;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root(platform::AnsiToNativePath(project->RootDir));
    // The error_code forms keep file system errors from being thrown; an error on opening or
    // advancing ends the walk with the rows found so far.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        // Links are tested first because is_regular_file follows them and would accept a link to a
        // file.
        if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
        const AnsiString path = platform::NativeToAnsiPath(it->path().string());
        const AnsiString file = Lower(FileNameOf(path));
        AnsiString document;
        bool companion = false;
        // "page.html.add" and "page.html.bak" both lead to "page.html". The size tests skip names
        // with nothing beside the marker, such as a bare ".add".
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".add") == 0) {
            document = path.substr(0, path.size() - 4);
            companion = true;
        } else if (file.size() > 4 && file.compare(file.size() - 4, 4, ".bak") == 0) {
            document = path.substr(0, path.size() - 4);
        } else if (file.rfind("bak.", 0) == 0 && file.size() > 4) {
            // "docs/bak.Page.html" gives "docs/Page.html". The name is taken from path again,
            // since file is lower-cased and would lose the capital letter.
            document = path.substr(0, path.size() - file.size()) + FileNameOf(path).substr(4);
        } else {
            continue;
        }
        if (foundation::FileExistsSafe(document)) continue;
        TIntegrityRow row;
        row.kind = TIntegrityRow::OrphanStateFile;
        row.relativePath = RelativeTo(project->RootDir, path);
        row.fullPath = path;
        row.count = "n/d";
        row.verdict = companion ? T("BŁĄD: plik informacji o nieistniejącym dokumencie!")
                                : T("BŁĄD: kopia zapasowa nieistniejącego dokumentu!");
        rows.push_back(row);
    }
    // Directory iteration has no set order, so sorting makes the list the same from run to run.
    std::sort(rows.begin(), rows.end(), [](const TIntegrityRow& a, const TIntegrityRow& b) { return a.fullPath < b.fullPath; });
    return rows;
}

} // namespace projects

namespace projects {

namespace {

AnsiString Esc(const AnsiString& text) { return foundation::EscapeHtmlText(text); }

// The title list may be shorter than the rows; positions past its end get the placeholder, while
// an empty title within it is returned as it is.
AnsiString TitleOf(const std::vector<AnsiString>& titles, size_t i) {
    return i < titles.size() ? titles[i] : T("(niedostępny)");
}

} // namespace

AnsiString IntegrityReportHtml(const std::vector<TIntegrityRow>& rows, const std::vector<AnsiString>& titles,
                               const TIntegrityReportInfo& info) {
    const AnsiString title = T("Raport z operacji sprawdzania spójności");
    AnsiString o = documents::ReportHtmlHead(title, documents::TReportRules::Verification);
    o += "<H2 ALIGN=\"center\">" + title + "</H2>\r\n\r\n<TABLE BORDER=\"0\" WIDTH=\"100%\">\r\n";
    // Puts value into the markup unchanged, so callers must escape data such as the project name
    // first. The first row alone sets the width of the label column.
    auto infoRow = [&](const AnsiString& label, const AnsiString& value, bool first = false) {
        o += "<TR>\r\n" + AnsiString(first ? "<TH WIDTH=\"25%\"><B>" : "<TH><B>") + label + "</B></TH>\r\n<TD>" + value +
             "</TD>\r\n</TR>\r\n";
    };
    infoRow(T("Data i czas utworzenia raportu:"), Esc(info.now), true);
    infoRow(T("Raport w wyniku:"), info.fullCheck ? T("sprawdzanie spójności projektu") : T("wyszukiwanie osieroconych deklaracji stylów"));
    infoRow(T("Sprawdzany projekt:"), Esc(info.project));
    o += "</TABLE>\r\n\r\n<BR>\r\n\r\n<TABLE BORDER=\"0\" WIDTH=\"100%\">\r\n<TR>\r\n<TH><B>" + T("Nazwa pliku") +
         "</B></TH>\r\n<TH><B>" + T("Tytuł") + "</B></TH>\r\n<TH><B>" + T("Rezultat") + "</B></TH>\r\n";
    // This heading and the cell written for each row below depend on the same flag and must change
    // together, or the columns no longer line up.
    if (info.fullCheck) o += "<TH><B>" + T("Liczba odwołań") + "</B></TH>\r\n";
    o += "</TR>\r\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        const TIntegrityRow& r = rows[i];
        o += "<TR>\r\n<TD><A HREF=\"file://" + Esc(r.fullPath) + "\">" + Esc(r.relativePath) + "</A></TD>\r\n<TD>" +
             Esc(TitleOf(titles, i)) + "</TD>\r\n<TD CLASS=\"" + (r.Orphaned() ? "err_verifiederr" : "err_verifiedok") + "\">" +
             Esc(r.verdict) + "</TD>\r\n";
        if (info.fullCheck) o += "<TD>" + Esc(r.count) + "</TD>\r\n";
        o += "</TR>\r\n";
    }
    o += "</TABLE>\r\n\r\n</BODY>\r\n</HTML>";
    return o;
}

AnsiString IntegrityReportText(const std::vector<TIntegrityRow>& rows, const std::vector<AnsiString>& titles,
                               const TIntegrityReportInfo& info) {
    const AnsiString line(47, '=');
    AnsiString o = line + "\r\n*** " + T("RAPORT Z OPERACJI SPRAWDZANIA SPÓJNOŚCI") + " ***\r\n" + line + "\r\n\r\n";
    o += T("INFORMACJE OGÓLNE O RAPORCIE") + "\r\n\r\n";
    // The number of blanks is given per label, not computed: "Tytuł:" has 6 characters but 7 bytes
    // in UTF-8. Its 6 + 18 and the 9 + 15 of "Rezultat:" both start the value after 24 columns.
    auto field = [&](const char* label, int blanks, const AnsiString& value) {
        o += T(label) + AnsiString(static_cast<size_t>(blanks), ' ') + value + "\r\n";
    };
    field("Data i czas utworzenia:", 1, info.now);
    field("Raport w wyniku:", 8,
          info.fullCheck ? T("sprawdzanie spójności projektu") : T("wyszukiwanie osieroconych deklaracji stylów"));
    field("Sprawdzany projekt:", 6, info.project);
    field("Liczba elementów:", 7, std::to_string(rows.size()));
    field("Raport wykonany przez:", 2, info.author);
    o += "\r\n" + T("LISTA PLIKÓW") + "\r\n\r\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        field("Nazwa pliku:", 12, rows[i].relativePath);
        field("Tytuł:", 18, TitleOf(titles, i));
        field("Rezultat:", 15, rows[i].verdict);
        if (info.fullCheck) field("Liczba odwołań:", 10, rows[i].count);
        o += "\r\n";
    }
    return o;
}

} // namespace projects

namespace projects {

// Adds to the three counters without resetting them, so one set can run over many files.
// "<b>Ala</b> ma 12 i kota" adds 3 words (Ala, ma, kota) and 4 + 3 + 2 + 5 = 14 characters; "12"
// adds nothing and "i" only its 2 characters.
void CountWordsInText(const AnsiString& text, long long& words, long long& chars, long long& lines) {
    AnsiString word;
    bool inTag = false;
    auto flush = [&] {
        if (word.empty()) return;
        // Only words made entirely of digits count as numbers; "12-3" holds a hyphen and is
        // counted as a word.
        const bool numeric = std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        if (!numeric) {
            chars += static_cast<long long>(word.size()) + 1;
            if (word.size() > 1) ++words;
        }
        word.clear();
    };
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '<') {
            flush();
            inTag = true;
        } else if (c == '>') {
            // Bytes from 128 up count as letters whatever the locale, so accented letters do not
            // split a word.
            inTag = false;
        } else if (!inTag && (std::isalnum(u) || u >= 128 || c == '\'' || c == '-')) {
            word += c;
        } else {
            flush();
        }
    }
    // Counts a word that runs to the end of the text, which no separator has closed.
    flush();
    // Counts line breaks, with CR LF as one, including those inside tags. Text after the last
    // break adds no line, so "a", CR LF, "b" gives 1.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            ++lines;
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            ++lines;
        }
    }
}

bool ComputeProjectStats(const TProjects& list, const AnsiString& name, const TReadText& read,
                         const std::function<int(const AnsiString& path)>& todoCount, const TStopCheck& stop,
                         TProjectStats& stats) {
    const TProject* project = list.FindProject(name);
    if (!project) return false;
    std::vector<AnsiString> files;
    if (!ListProjectFiles(list, name, "*.*", stop, files)) return false;
    const TReadText& reader = read ? read : TReadText(DefaultRead);
    TProjectStats result;
    int most = 0;
    for (const AnsiString& file : files) {
        if (stop && stop()) return false;
        std::error_code ec;
        const long long size = static_cast<long long>(std::filesystem::file_size(platform::AnsiToNativePath(file), ec));
        // A file whose size can't be read still counts as a file, with 0 bytes; the error value of
        // file_size would otherwise distort the totals.
        const long long bytes = ec ? 0 : size;
        // The first matching class wins, so a file falls into exactly one of the four, and
        // result.all equals their sum.
        TProjectStats::Class& cls = MatchesMasks(file, foundation::HTML_Files_Filter) ? result.html
                                    : MatchesMasks(file, foundation::GFX_Files_Filter) ? result.images
                                    : MatchesMasks(file, "*.wav;*.mp3;*.mid;*.au;*.mod") ? result.sounds
                                                                                          : result.others;
        ++cls.count;
        cls.size += bytes;
        ++result.all.count;
        result.all.size += bytes;
        // Comparing addresses tells whether the HTML class was chosen, without matching the masks
        // again. If the reader throws, the file keeps its place in count and size but adds no
        // words or lines.
        if (&cls == &result.html) {
            try {
                CountWordsInText(reader(file), result.words, result.wordChars, result.lines);
            } catch (const std::exception&) {
            }
        }
        const int todo = todoCount ? todoCount(file) : 0;
        result.todoTotal += todo;
        // The strict comparison keeps the first file on a tie, and starting from 0 leaves the name
        // empty when no file has an item.
        if (todo > most) {
            most = todo;
            result.mostTodoFile = RelativeTo(project->RootDir, file);
        }
    }
    // Assigned only after the whole run, so a stopped count leaves the caller's stats untouched.
    stats = result;
    return true;
}

} // namespace projects
