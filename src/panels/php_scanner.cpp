/*
 * Builds an outline of PHP source by pattern searches over prepared text, without a parser. A scan
 * blanks what is not script code, may put included files in place of their include statements, and
 * then works on two copies that share offsets: one with quoted strings blanked, which is searched,
 * and a raw one, which supplies captions. Classes are cut out of both copies first, then
 * functions, so that what remains holds just the top-level variables, object creations and
 * statements. Classes and functions keep their body texts and collect their own members at the
 * first call that asks for them, cutting nested functions out of those bodies on the way.
 * Inherited members are found through the scanner, so classes and the pointers they hand out rely
 * on the scanner and its class list staying alive.
 */
#include "panels/php_scanner.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <unordered_map>

#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "language/blanking.h"
#include "language/block_scanners.h"
#include "language/lang_text.h"
#include "panels/pattern_passes.h"
#include "platform/ansi_text.h"

namespace panels {

using language::CompareText;
using language::FindText;
using language::SameText;
using language::Trim;
using language::UpperText;

namespace {

constexpr size_t kPhpScannerNpos = AnsiString::npos;

// The text after the first blank up to "(" or "{", trimmed.
AnsiString DeclaredName(std::string_view match) {
    // "class Foo {" gives "Foo" and "function bar($a) {" gives "bar", but "private function
    // bar($a) {" gives "function bar", so callers must take off the second keyword themselves.
    // Text without a blank gives an empty name.
    const size_t blank = match.find(' ');
    if (blank == std::string_view::npos) return {};
    std::string_view rest = match.substr(blank + 1);
    const size_t cut = rest.find_first_of("({");
    if (cut != std::string_view::npos) rest = rest.substr(0, cut);
    return Trim(rest);
}

// Every line break (CR LF, CR or LF) as CR LF, made in one pass that copies the lines
// whole.
AnsiString NormaliseLineEnds(std::string_view text) {
    const char* p = text.data();
    const size_t n = text.size();
    AnsiString out;
    size_t breaks = 0;
    // An upper bound for the growth: a lone CR or LF gains one character, while a CR LF pair is
    // counted twice though it gains none.
    for (const char c : text) breaks += c == '\n' || c == '\r';
    out.reserve(n + breaks);
    // A piece without LF: its lone CRs become CR LF.
    auto appendPiece = [&](size_t from, size_t to) {
        while (from < to) {
            const void* cr = std::memchr(p + from, '\r', to - from);
            const size_t at = cr ? static_cast<size_t>(static_cast<const char*>(cr) - p) : to;
            out.append(p + from, at - from);
            if (at == to) break;
            out += "\r\n";
            from = at + 1;
        }
    };
    for (size_t i = 0; i < n;) {
        const void* lf = std::memchr(p + i, '\n', n - i);
        if (!lf) {
            appendPiece(i, n);
            break;
        }
        const size_t at = static_cast<size_t>(static_cast<const char*>(lf) - p);
        // The CR of a CR LF pair is left out of the piece, or it would become a line break of its
        // own. "a\r\nb\rc" has its LF at 2 and a CR before it, so the piece is "a"; the rest
        // "b\rc" goes through the branch without LF and becomes "b\r\nc". The test at > i keeps
        // the look back inside the current piece.
        appendPiece(i, at > i && p[at - 1] == '\r' ? at - 1 : at);
        out += "\r\n";
        i = at + 1;
    }
    return out;
}

// Cuts ranges out of a text in one pass instead of an erase per range (each of which would
// move the whole rest): the ranges come in order of place, and what stays is moved down
// once, in place. Until Finish the text after the last cut is as it was; what lies before
// it is not to be read.
class TCutText {
public:
    explicit TCutText(AnsiString& text) : text_(text) {}
    // Offsets are those of the uncut text, so a search can go on at the end of the cut without
    // adjusting anything. For "abcdef", Cut(1, 3) and Cut(4, 5) followed by Finish leave "adf".
    void Cut(size_t start, size_t end) {
        Keep(start);
        kept_ = end;
    }
    void Finish() {
        // Each cut ends after at least one character, so a kept_ of 0 means that there was none
        // and the text can stay untouched.
        if (kept_ == 0) return;  // nothing cut
        Keep(text_.size());
        text_.resize(written_);
    }

private:
    // Moves the stretch from the end of the last cut up to upTo down to the write position. upTo
    // must not lie before kept_, because the unsigned difference would wrap; this is why the cuts
    // have to come in order and without overlap. Source and target may overlap, hence memmove.
    void Keep(size_t upTo) {
        if (upTo > kept_ && written_ != kept_) std::memmove(text_.data() + written_, text_.data() + kept_, upTo - kept_);
        written_ += upTo - kept_;
    }
    AnsiString& text_;
    size_t kept_ = 0, written_ = 0;
};

// The eight forms of an include statement, in the order they are looked for: the keyword,
// then "(" after any blanks up to the first ")" (none of "{}" between), or a quote after at
// least one blank up to the next quote (none of "){}" between). Case as written.
constexpr std::string_view kIncludeKeywords[] = {"include", "require", "include_once", "require_once"};
constexpr int kIncludeForms = 8;

// The statement of form `form` that starts at `at`, or a length of 0.
size_t IncludeStatementAt(std::string_view code, size_t at, int form) {
    // Two forms share a keyword: the even one takes a parenthesis, the odd one a quote. Form 2 is
    // "require" with "(", form 5 is "include_once" with a quote.
    const std::string_view keyword = kIncludeKeywords[form / 2];
    size_t i = at + keyword.size();
    const size_t n = code.size();
    if (form % 2 == 0) {
        while (i < n && code[i] == ' ') ++i;
        // This also turns away "include_once" when the keyword is "include": the character after
        // the keyword is then "_", neither a blank nor "(". The quote form turns it away in the
        // same manner.
        if (i >= n || code[i] != '(') return 0;
        for (++i; i < n && code[i] != ')'; ++i)
            if (code[i] == '{' || code[i] == '}') return 0;
    } else {
        if (i >= n || code[i] != ' ') return 0;
        while (i < n && code[i] == ' ') ++i;
        if (i >= n || (code[i] != '\'' && code[i] != '"')) return 0;
        for (++i; i < n && code[i] != '\'' && code[i] != '"'; ++i)
            if (code[i] == ')' || code[i] == '{' || code[i] == '}') return 0;
    }
    // The length includes the closing character: "include 'a.php'" has its last quote at 14 and
    // gives 15. Reaching the end of the text without a closing character counts as no statement.
    return i < n ? i + 1 - at : 0;
}

// The first statement of a form at or after `from`: found by its keyword, which a plain
// search finds fast, then checked where it stands.
TPatternMatch FindIncludeStatement(std::string_view code, int form, size_t from) {
    const std::string_view keyword = kIncludeKeywords[form / 2];
    // After a keyword that starts no valid statement the search goes on one character further, so
    // a later occurrence is still found.
    for (size_t at = code.find(keyword, from); at != std::string_view::npos; at = code.find(keyword, at + 1))
        if (const size_t length = IncludeStatementAt(code, at, form))
            return {static_cast<int>(at), static_cast<int>(length)};
    return {};
}

// The targets come out form by form, not in the order of the text: "include 'a'; require 'b';
// include('c');" gives c, a, b. The code itself is left as it is.
void CollectIncludes(std::string_view code, std::vector<AnsiString>& includes) {
    for (int form = 0; form < kIncludeForms; ++form)
        for (TPatternMatch m = FindIncludeStatement(code, form, 0); m.found();
             m = FindIncludeStatement(code, form, static_cast<size_t>(m.end())))
            includes.push_back(IncludeTarget(code.substr(m.start, m.length)));
}

// One scan's walk through the included files. What it learns of a file (there, inside the
// folder, its size) it asks the file system once, however often the file is named.
class TIncludeWalk {
public:
    explicit TIncludeWalk(TPhpScanner& bounds) : bounds_(bounds) {}

    // The prepared code with every include statement of the file replaced by the prepared
    // code of the file it names (followed in turn), or by nothing when that file is not
    // read (missing, read already, outside the bounds). Statements are taken form by form,
    // each in order of place, as the file itself writes them; an address or an empty name
    // stays as written. The text is made once, from the pieces.
    AnsiString Follow(std::string_view code, const AnsiString& file, std::vector<AnsiString>* includes) {
        // The starting file counts as read, so a file that includes itself, directly or through
        // others, is not followed again. The set serves the whole walk, which puts each file in at
        // most once and makes the recursion end.
        visited_.insert(file);
        struct Replacement {
            size_t length;
            AnsiString text;
        };
        std::map<size_t, Replacement> replaced;  // by start; never overlapping
        // Since the stored ranges do not overlap each other, looking at two neighbours is enough:
        // the first one starting at or after the new start, and the one just before it, which may
        // reach into the new range.
        auto overlapsReplaced = [&](size_t start, size_t end) {
            auto after = replaced.lower_bound(start);
            if (after != replaced.end() && after->first < end) return true;
            if (after == replaced.begin()) return false;
            const auto before = std::prev(after);
            return before->first + before->second.length > start;
        };
        for (int form = 0; form < kIncludeForms; ++form) {
            for (TPatternMatch m = FindIncludeStatement(code, form, 0); m.found();
                 m = FindIncludeStatement(code, form, static_cast<size_t>(m.end()))) {
                const size_t start = static_cast<size_t>(m.start), length = static_cast<size_t>(m.length);
                // A statement inside one already replaced is gone with it.
                if (overlapsReplaced(start, start + length)) continue;
                const AnsiString target = IncludeTarget(code.substr(start, length));
                // The target is noted before any check, so addresses, empty names and files that
                // are not read are listed too. Files followed in turn get a null list, which
                // leaves only the starting file's own targets in the result.
                if (includes) includes->push_back(target);
                if (target.empty() || target.find("://") != kPhpScannerNpos) continue;
                // The target is taken relative to the file that holds the statement, which for a
                // nested include is the included file and not the one the scan began with.
                const AnsiString path = foundation::ResolveRelativePath(file, target);
                AnsiString inserted;
                // The order of the two tests matters: Allowed counts the file against the bounds,
                // so a file read already must be turned away before it is asked.
                if (!visited_.count(path) && Allowed(path)) {
                    visited_.insert(path);
                    try {
                        // The included text gets the same preparation as the main one before it is
                        // followed, so its markup and comments are blank by the time it is spliced
                        // in.
                        inserted = Follow(PreparePhpCode(NormaliseLineEnds(foundation::LoadFileToString(path))), path, nullptr);
                    } catch (...) {
                        // A file that cannot be loaded or followed adds no text but does not stop
                        // the scan. It stays marked as visited and stays counted, so it is not
                        // tried again in this walk.
                        inserted.clear();
                    }
                }
                // Stored even when nothing was read: the empty text then removes the statement
                // from the result.
                replaced.emplace(start, Replacement{length, std::move(inserted)});
            }
        }
        // More than needed, because the lengths of the replaced statements are not taken off; it
        // only saves reallocations.
        size_t total = code.size();
        for (const auto& [start, r] : replaced) total += r.text.size();
        AnsiString out;
        out.reserve(total);
        size_t at = 0;
        for (const auto& [start, r] : replaced) {
            out.append(code.substr(at, start - at));
            out += r.text;
            at = start + r.length;
        }
        out.append(code.substr(at));
        return out;
    }

private:
    struct TFileState {
        bool exists = false;
        bool inside = false;
        int64_t size = 0;
    };

    // A new entry is filled once and then reused, including the answer that the file does not
    // exist. The folder and the size are looked up for existing files only, and a negative size
    // counts as 0.
    const TFileState& State(const AnsiString& path) {
        auto [it, added] = files_.try_emplace(path);
        TFileState& state = it->second;
        if (!added) return state;
        state.exists = foundation::FileExistsSafe(path);
        if (!state.exists) return state;
        state.inside = InsideRoot(path);
        state.size = std::max<int64_t>(foundation::GetFileSizeSafe(path), 0);
        return state;
    }

    // Both sides resolved, so that ".." and links cannot lead out of the folder.
    bool InsideRoot(const AnsiString& path) {
        // Without a root folder there is no limit on where included files may lie.
        if (bounds_.IncludeRoot.empty()) return true;
        namespace fs = std::filesystem;
        if (!rootMade_) {
            std::error_code ignored;
            // The root is resolved at first use and kept for the walk. If that fails, root_ is an
            // empty path, no relative path can be formed from an absolute file to it, and the file
            // counts as outside.
            root_ = fs::weakly_canonical(fs::path(platform::AnsiToUtf16(bounds_.IncludeRoot)), ignored);
            rootMade_ = true;
        }
        std::error_code error;
        const fs::path full = fs::weakly_canonical(fs::path(platform::AnsiToUtf16(path)), error);
        if (error) return false;
        const fs::path relative = full.lexically_relative(root_);
        // With the root C:\site, C:\site\inc\a.php gives inc\a.php and is inside, while
        // C:\other\a.php gives ..\other\a.php and is not. An empty result means that no relative
        // path exists, as between two drives. The first path element is compared as a whole, so a
        // name that merely begins with two dots is not mistaken for the parent folder.
        return !relative.empty() && *relative.begin() != "..";
    }

    // Whether a file may be read within the scanner's bounds; counts it when it may.
    bool Allowed(const AnsiString& path) {
        const TFileState& state = State(path);
        if (!state.exists || !state.inside) return false;
        // A bound of 0 or less switches that limit off. The counters belong to the scanner and not
        // to the walk, so they run on over several scans of one scanner.
        if (bounds_.MaxIncludeFiles > 0 && bounds_.IncludedFiles >= bounds_.MaxIncludeFiles) return false;
        // A file too large for what is left is passed over, but a smaller one may still fit: with
        // a bound of 100 and 90 used, a file of 20 is refused and a later one of 10 is taken.
        if (bounds_.MaxIncludeBytes > 0 && bounds_.IncludedBytes + state.size > bounds_.MaxIncludeBytes) return false;
        ++bounds_.IncludedFiles;
        bounds_.IncludedBytes += state.size;
        return true;
    }

    TPhpScanner& bounds_;
    std::set<AnsiString> visited_;
    std::unordered_map<AnsiString, TFileState> files_;
    std::filesystem::path root_;
    bool rootMade_ = false;
};

// Must run while the strings are still in the text, since the constant's name stands in quotes.
// From " define('MAX', 5)" the first 7 characters are dropped, then the parenthesis, everything
// from the comma on and the quotes, which leaves MAX.
void CollectDefines(std::string_view code, std::vector<AnsiString>& defines) {
    for (const TPatternMatch& m : AllMatchesStepOne(code, " define *([^){}\r]*)", false)) {
        AnsiString s = Trim(code.substr(m.start + 7, m.length - 7));
        if (!s.empty()) s.erase(0, 1);
        const size_t comma = s.find(',');
        if (comma != kPhpScannerNpos) s.erase(comma);
        s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '"' || c == '\''; }), s.end());
        defines.push_back(Trim(s));
    }
}

// Names that are kept out of the variable lists. The lookup is by exact spelling, so a variable
// that differs in case is listed.
const std::set<std::string>& Predefined() {
    static const std::set<std::string> names = {
        "__FILE__", "__LINE__", "PHP_VERSION", "PHP_OS", "TRUE", "FALSE", "$GLOBALS", "$_SERVER", "$_GET", "$_POST",
        "$_COOKIE", "$_FILES", "$_ENV", "$_REQUEST", "$_SESSION", "E_ERROR", "E_WARNING", "E_PARSE", "E_NOTICE",
        "E_ALL", "$GATEWAY_INTERFACE", "$SERVER_NAME", "$SERVER_SOFTWARE", "$SCRIPT_FILENAME", "$SERVER_ADMIN",
        "$SERVER_PORT", "$SERVER_SIGNATURE", "$SERVER_PROTOCOL", "$REQUEST_METHOD", "$QUERY_STRING",
        "$DOCUMENT_ROOT", "$HTTP_ACCEPT", "$HTTP_ACCEPT_CHARSET", "$HTTP_ENCODING", "$HTTP_ACCEPT_LANGUAGE",
        "$HTTP_CONNECTION", "$HTTP_HOST", "$HTTP_REFERER", "$HTTP_USER_AGENT", "$REMOTE_ADDR", "$REMOTE_PORT",
        "$REQUEST_URI", "$PATH_TRANSLATED", "$SCRIPT_NAME", "$argv", "$argc", "$this", "$PHP_SELF",
        "$HTTP_COOKIE_VARS", "$HTTP_GET_VARS", "$HTTP_POST_VARS"};
    return names;
}

// Notes which class a variable is created from: "$a = new Foo(1)" gives $a and Foo. The class name
// ends at the first blank or punctuation mark of the set, so "$a = new $cls" gives an empty class
// name. Repeated assignments are all kept, in order of place within each of the two searches.
void CollectObjectCreations(std::string_view code, std::vector<TPhpClassVariable>& list) {
    const AnsiString tail = " *= *new  *[^ ;\\$<>()\\[\\]{}&#@!%,\\.:]*";
    auto add = [&](const AnsiString& text) {
        TPhpClassVariable v;
        const size_t eq = text.find('=');
        v.Variable = Trim(text.substr(0, eq));
        const size_t n = FindText(text, "new");
        if (n != kPhpScannerNpos) v.ClassName = Trim(text.substr(n + 3));
        list.push_back(v);
    };
    for (const TPatternMatch& m : AllMatchesStepOne(code, "\\$" + Identifier() + tail, false))
        add(AnsiString(code.substr(m.start, m.length)));
    // "$this->db = new Base" is stored as $db, the form in which fields are named: the 7
    // characters of "$this->" go and a "$" is put in front. The first search does not find it,
    // because there only blanks may stand between the name and the "=".
    for (const TPatternMatch& m : AllMatchesStepOne(code, "\\$this\\->" + Identifier() + tail, false))
        add("$" + AnsiString(code.substr(m.start + 7, m.length - 7)));
}

// Finds fields by their use: "$this->a" and "$this::$a" both give $a. Repeats are not removed
// here; the caller does that.
void CollectMemberReferences(std::string_view code, std::vector<TPhpClassField>& list) {
    const AnsiString pattern = "\\$this[-:][>:][\\$a-zA-Z_" + PolishLetters() + "]" + NameRest() + "*";
    for (const TPatternMatch& m : AllMatchesStepOne(code, pattern, false)) {
        size_t k = m.end();
        while (k < code.size() && code[k] == ' ') ++k;
        // A parenthesis after the name makes it a method call, not a field.
        if (k < code.size() && code[k] == '(') continue;
        AnsiString name(code.substr(m.start + 7, m.length - 7));
        if (name.empty() || name[0] != '$') name.insert(0, 1, '$');
        list.push_back({name, 0, 0});
    }
}

// The function that names[1..] lead to through the inner functions of `f` (names[0]).
TPhpFunction* InnerFunctionByPath(TPhpFunction* f, const std::vector<AnsiString>& names) {
    for (size_t i = 1; f && i < names.size(); ++i) {
        TPhpFunction* next = nullptr;
        for (const auto& inner : f->GetInnerFunctions())
            if (inner->Name == names[i]) {
                next = inner.get();
                break;
            }
        // A name not found makes f null, which ends the loop and is the result. A path with one
        // name gives back f itself.
        f = next;
    }
    return f;
}

template <class T>
void SortByName(std::vector<T>& list) {
    // Stable, so entries whose names compare equal stay in the order in which they were found.
    std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) { return CompareText(a->Name, b->Name) < 0; });
}

} // namespace

// Gives a text in which the patterns need to expect nothing but blanks between words.
// Two-character line breaks are shortened to one, so offsets in the result do not fit the original
// text.
AnsiString PreparePhpCode(std::string_view text) {
    AnsiString code(text);
    language::TScriptBlockScanner blocks;
    blocks.Language = 2;
    blocks.Scan(code);
    blocks.BlankOutsideBlocks(code);
    code = CrLfToCr(code);
    int caret = -1;
    language::BlankScriptComments(code, caret, ' ');
    // Only now may the line breaks go: a line comment ends at its line break, and without one it
    // would blank the rest of the code.
    for (char& c : code)
        if (c == '\r' || c == '\t' || c == '\n') c = ' ';
    return code;
}

AnsiString IncludeTarget(std::string_view statement) {
    AnsiString s(statement);
    // The longer keywords are tested first, since "INCLUDE" is also the start of "INCLUDE_ONCE".
    const AnsiString upper = UpperText(s.substr(0, 12));
    if (upper == "INCLUDE_ONCE" || upper == "REQUIRE_ONCE")
        s.erase(0, 12);
    else if (upper.substr(0, 7) == "INCLUDE" || upper.substr(0, 7) == "REQUIRE")
        s.erase(0, 7);
    s = Trim(s);
    if (!s.empty() && s.front() == '(') s.erase(0, 1);
    if (!s.empty() && s.back() == ')') s.pop_back();
    s = Trim(s);
    // At most one quote of each kind goes from each end, and nothing is evaluated:
    // "include('a.php')" gives a.php, but "include($dir . 'a.php')" gives $dir . 'a.php, with the
    // inner quote left in.
    if (!s.empty() && s.front() == '\'') s.erase(0, 1);
    if (!s.empty() && s.front() == '"') s.erase(0, 1);
    if (!s.empty() && s.back() == '\'') s.pop_back();
    if (!s.empty() && s.back() == '"') s.pop_back();
    return s;
}

void CollectPhpFunctions(AnsiString& code, AnsiString& raw, std::vector<std::unique_ptr<TPhpFunction>>& list,
                         TPhpScanner* scanner) {
    // The number is the visibility: 0 public, 1 private, 2 protected. The pattern without a
    // modifier has to come last, because it also matches the tail of "private function f() {"; by
    // then those declarations have been cut out with their bodies.
    static const std::pair<const char*, uint8_t> patterns[] = {
        {"private  *function  *[&a-zA-Z0-9_\x7f-\xff][a-zA-Z0-9_\x7f-\xff]* *([^{}]*) *{", 1},
        {"protected  *function  *[&a-zA-Z0-9_\x7f-\xff][a-zA-Z0-9_\x7f-\xff]* *([^{}]*) *{", 2},
        {"public  *function  *[&a-zA-Z0-9_\x7f-\xff][a-zA-Z0-9_\x7f-\xff]* *([^{}]*) *{", 0},
        {"function  *[&a-zA-Z0-9_\x7f-\xff][a-zA-Z0-9_\x7f-\xff]* *([^{}]*) *{", 0}};
    for (int k = 0; k < 4; ++k) {
        const AnsiString compiled = Compiled(patterns[k].first);
        // Each declaration found is cut out of the text before the next search of the
        // pass, which goes on right after it; the next pass reads what is left.
        TCutText codeLeft(code), rawLeft(raw);
        for (int from = 0;;) {
            const TPatternMatch m = FindFrom(code, compiled, from, true);
            if (!m.found()) break;
            const std::string_view match = std::string_view(code).substr(m.start, m.length);
            auto f = std::make_unique<TPhpFunction>();
            f->Scanner = scanner;
            f->Visibility = patterns[k].second;
            AnsiString name = DeclaredName(match);
            // For the first three patterns the name still begins with "function"; its 8 letters
            // are dropped, so "function foo" becomes "foo". The "&" of a function returning a
            // reference is removed after that.
            if (k < 3) name = Trim(name.size() > 8 ? name.substr(8) : AnsiString());
            if (name.size() > 1 && name[0] == '&') name.erase(0, 1);
            f->Name = name;
            const size_t open = match.find('(');
            const size_t close = match.find(')', open);
            if (open != kPhpScannerNpos && close != kPhpScannerNpos) f->Parameters = AnsiString(match.substr(open + 1, close - open - 1));
            const size_t keyword = FindText(match, "function");
            // The body starts right behind the word "function". Without that word a later search
            // for inner functions cannot find the function itself again, and as the parameter list
            // stays in, the parameters are listed among its variables: "function f($a) { $b = 1;
            // }" has $a and $b.
            const size_t bodyStart = m.start + (keyword == kPhpScannerNpos ? 0 : keyword + 8);
            const size_t brace = ClosingBrace(code, m.end());
            // Without a matching closing brace the function takes the whole rest of the text, and
            // this pass ends there.
            const size_t bodyEnd = brace == kPhpScannerNpos ? code.size() : brace + 1;
            f->Body = code.substr(bodyStart, bodyEnd - bodyStart);
            // raw is cut with the same offsets as code, so both texts must have equal length on
            // entry and have had the same ranges removed.
            f->RawBody = raw.substr(bodyStart, bodyEnd - bodyStart);
            codeLeft.Cut(m.start, bodyEnd);
            rawLeft.Cut(m.start, bodyEnd);
            list.push_back(std::move(f));
            if (brace == kPhpScannerNpos) break;
            from = static_cast<int>(bodyEnd);
        }
        codeLeft.Finish();
        rawLeft.Finish();
    }
}

void CollectPhpVariables(std::string_view code, std::vector<TPhpClassField>& list) {
    struct Pass {
        const char* prefix;
        uint8_t visibility;
        size_t nameFrom;  // 0-based
    };
    // The passes with a modifier run first, so a declared field is recorded with its visibility
    // before the last pass, which takes any $name as 0, comes across it. nameFrom is the length of
    // the keyword: from "private $x" 7 characters are dropped and $x remains after trimming.
    static const Pass passes[] = {{"public  *", 0, 6}, {"private  *", 1, 7}, {"protected  *", 2, 9}, {"", 0, 0}};
    std::vector<AnsiString> seen;
    std::vector<TPhpClassField> found;
    for (const Pass& p : passes) {
        const AnsiString compiled = Compiled(AnsiString(p.prefix) + "\\$" + Identifier());
        for (int from = 0;;) {
            const TPatternMatch m = FindFrom(code, compiled, from, false);
            if (!m.found()) break;
            const AnsiString name = Trim(code.substr(m.start + p.nameFrom, m.length - p.nameFrom));
            // A name counts once per call, whichever pass found it first. The search then moves on
            // by one character, past the start of this match.
            const bool known = std::any_of(seen.begin(), seen.end(), [&](const AnsiString& s) { return SameText(s, name); });
            if (known) {
                from = m.start + 1;
                continue;
            }
            seen.push_back(name);
            found.push_back({name, 0, p.visibility});
            from = m.start + static_cast<int>(name.size()) + 1;
        }
    }
    // Taken out only after all passes, by exact name; $this and the superglobals go here.
    std::erase_if(found, [](const TPhpClassField& f) { return Predefined().count(f.Name) > 0; });
    for (TPhpClassField& f : found) {
        auto it = std::find_if(list.begin(), list.end(), [&](const TPhpClassField& e) { return SameText(e.Name, f.Name); });
        if (it != list.end())
            ++it->Repeats;
        else
            list.push_back(f);
    }
}

// The patterns are searched in code, where strings are blanked, and the captions are taken from
// raw at the same place, where the strings can still be read. Each pattern starts with a blank, so
// a longer word that ends in "for" or "if" does not match; that blank is left out of the caption.
void CollectPhpOutline(std::string_view code, std::string_view raw, std::vector<AnsiString>& list) {
    static const char* patterns[] = {" for *([^){}\r]*)",    " foreach *([^){}\r]*)", " do *[ {]",
                                     " while *([^){}\r]*)",  " with *([^){}\r]*)",    " switch *([^){}\r]*)",
                                     " if *([^){}\r]*)",     " else *if *([^){}\r]*)", " else *[ {]"};
    struct Entry {
        AnsiString key;
        int start, length;
        AnsiString caption;
    };
    std::vector<Entry> entries;
    for (const char* p : patterns)
        for (const TPatternMatch& m : AllMatches(code, p, true)) {
            AnsiString caption = m.start + 1 < static_cast<int>(raw.size())
                                     ? AnsiString(raw.substr(m.start + 1, m.length - 1))
                                     : AnsiString();
            std::replace(caption.begin(), caption.end(), '\r', ' ');
            caption = Trim(caption);
            // Sorting by this text puts the entries in order of place and, at the same place, the
            // longer match first, because the length is subtracted. For " else if ($x)" at 10 the
            // whole statement has 00010/99986 and the bare " else " 00010/99993.
            entries.push_back({Pad5(m.start) + "/" + Pad5(99999 - m.length) + "/" + caption, m.start, m.length, caption});
        }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    int lastEnd = 0;
    for (const Entry& e : entries) {
        // Whatever begins inside the last statement taken is dropped. In that example the first
        // entry ends at 23, so the bare else at 10 and the " if ($x)" at 15 both disappear and one
        // caption remains.
        if (e.start < lastEnd) continue;
        lastEnd = e.start + e.length;
        AnsiString caption = e.caption;
        auto onlyBlanksAndBraces = [](std::string_view rest) {
            return rest.find_first_not_of(" {") == std::string_view::npos;
        };
        const AnsiString upper = UpperText(caption);
        const bool isDo = upper.rfind("DO", 0) == 0 && onlyBlanksAndBraces(std::string_view(caption).substr(2));
        // The check of the rest keeps "else if (...)" out, which also begins with ELSE. "else {"
        // becomes "else {...}", and an else followed by a plain statement becomes "else ...".
        const bool isElse = upper.rfind("ELSE", 0) == 0 && onlyBlanksAndBraces(std::string_view(caption).substr(4));
        if (isDo || isElse) {
            if (!caption.empty() && caption.back() == '{') {
                caption.pop_back();
                caption = Trim(caption) + " {...}";
            } else {
                caption += " ...";
            }
        }
        list.push_back(caption);
    }
}

// ---- TPhpFunction

const std::vector<std::unique_ptr<TPhpFunction>>& TPhpFunction::GetInnerFunctions() {
    // The search runs once and changes Body and RawBody: the inner functions are cut out of both.
    // Code that needs the complete body has to read it before this call.
    if (!innerMade_) {
        innerMade_ = true;
        CollectPhpFunctions(Body, RawBody, InnerFunctions, Scanner);
        if (Scanner && Scanner->Sorted) SortByName(InnerFunctions);
    }
    return InnerFunctions;
}

void TPhpFunction::MakeMembers() {
    if (membersMade_) return;
    // Has to come before the collecting: it takes the inner functions out of the body, so their
    // variables and statements are not counted as those of this function.
    GetInnerFunctions();
    membersMade_ = true;
    CollectPhpVariables(Body, Variables);
    CollectObjectCreations(Body, ObjectCreations);
    CollectPhpOutline(Body, RawBody, Outline);
}

const std::vector<TPhpClassField>& TPhpFunction::GetVariables() {
    MakeMembers();
    return Variables;
}
const std::vector<TPhpClassVariable>& TPhpFunction::GetObjectCreations() {
    MakeMembers();
    return ObjectCreations;
}
const std::vector<AnsiString>& TPhpFunction::GetOutline() {
    MakeMembers();
    return Outline;
}

// ---- TPhpClass

const std::vector<std::unique_ptr<TPhpFunction>>& TPhpClass::GetMethods() {
    // Cuts the methods out of Body and RawBody the first time; FullBody keeps them.
    if (!methodsMade_) {
        methodsMade_ = true;
        CollectPhpFunctions(Body, RawBody, Methods, Scanner);
    }
    return Methods;
}

const std::vector<TPhpClassField>& TPhpClass::GetFields() {
    if (!fieldsMade_) {
        // The methods must be out of Body first, or their local variables would be listed as
        // fields.
        GetMethods();
        fieldsMade_ = true;
        CollectPhpVariables(Body, Fields);
        std::vector<TPhpClassField> references;
        // FullBody still holds the methods, so fields that are used through $this but not declared
        // are found as well. They follow the declared ones, with visibility 0.
        CollectMemberReferences(FullBody, references);
        for (const TPhpClassField& r : references) {
            // Fields grows within this loop, so the test also drops the second reference to the
            // same undeclared field.
            if (IndexOfField(r.Name) >= 0) continue;
            const AnsiString bare = r.Name.substr(1);
            if (std::any_of(Methods.begin(), Methods.end(), [&](const auto& m) { return m->Name == bare; })) continue;
            Fields.push_back(r);
        }
    }
    return Fields;
}

const std::vector<TPhpClassField>& TPhpClass::GetInheritedFields() {
    if (!inheritedFieldsMade_) {
        // Set before the parent is asked, so that classes extending each other in a circle come to
        // an end: the second visit gets the list as far as it is filled.
        inheritedFieldsMade_ = true;
        TPhpClass* parent = Scanner ? Scanner->FindClass(Extends) : nullptr;
        if (parent) {
            for (const TPhpClassField& f : parent->GetFields())
                if (f.Visibility != 1) InheritedFields.push_back(f);
            // A copy on purpose: for a class that names itself as its parent this would be the
            // very list being extended, and inserting a vector's own range into it is not allowed.
            // The order is the nearest parent first, then its ancestors; private members were left
            // out at each step.
            const std::vector<TPhpClassField> further = parent->GetInheritedFields();
            InheritedFields.insert(InheritedFields.end(), further.begin(), further.end());
        }
    }
    return InheritedFields;
}

const std::vector<TPhpFunction*>& TPhpClass::GetInheritedMethods() {
    if (!inheritedMethodsMade_) {
        // Works like the inherited fields, with the same guard against circles. The pointers refer
        // to methods owned by the parent classes and are valid only as long as those classes are.
        inheritedMethodsMade_ = true;
        TPhpClass* parent = Scanner ? Scanner->FindClass(Extends) : nullptr;
        if (parent) {
            for (const auto& m : parent->GetMethods())
                if (m->Visibility != 1) InheritedMethods.push_back(m.get());
            const std::vector<TPhpFunction*> further = parent->GetInheritedMethods();
            InheritedMethods.insert(InheritedMethods.end(), further.begin(), further.end());
        }
    }
    return InheritedMethods;
}

// Looks at the fields collected so far and does not start the collecting, since GetFields itself
// calls it. Before GetFields has run, the answer is -1.
int TPhpClass::IndexOfField(std::string_view name) {
    for (size_t i = 0; i < Fields.size(); ++i)
        if (Fields[i].Name == name) return static_cast<int>(i);
    return -1;
}

TPhpFunction* TPhpClass::FindMethod(std::string_view name) {
    TPhpFunction* own = nullptr;
    for (const auto& m : GetMethods())
        if (m->Name == name) {
            own = m.get();
            break;
        }
    for (TPhpFunction* m : GetInheritedMethods())
        if (m->Name == name) return m;
    return own;
}

// The first name is looked up among the class's own methods only, each further name among the
// inner functions of the one before. An empty path or a name not found gives null.
TPhpFunction* TPhpClass::FindMethodByPath(const std::vector<AnsiString>& names) {
    if (names.empty()) return nullptr;
    TPhpFunction* f = nullptr;
    for (const auto& m : GetMethods())
        if (m->Name == names[0]) {
            f = m.get();
            break;
        }
    return InnerFunctionByPath(f, names);
}

// ---- TPhpScanner

void TPhpScanner::ScanText(std::string_view text) {
    AnsiString code = PreparePhpCode(NormaliseLineEnds(text));
    std::vector<AnsiString> includes;
    // Following needs the path of the current file, because included names are resolved against
    // it; without one the include statements are only listed.
    if (FollowIncludes && !CurrentFile.empty()) {
        code = TIncludeWalk(*this).Follow(code, CurrentFile, &includes);
    } else {
        CollectIncludes(code, includes);
    }
    Includes.insert(Includes.end(), includes.begin(), includes.end());
    RemoveRepeats(Includes);
    if (Sorted) language::SortIgnoreCase(Includes);
    // Includes and constants are collected before the strings are blanked, as their names stand in
    // quotes. When includes are followed, the constants of the included files are in the text too.
    CollectDefines(code, Defines);
    RemoveRepeats(Defines);
    if (Sorted) language::SortIgnoreCase(Defines);

    // Taken before the blanking, so raw keeps the strings while code loses them; a brace or
    // keyword inside a string then cannot disturb the searches.
    AnsiString raw = code;
    language::BlankQuotedStringsWithSpaces(code);

    const AnsiString polish = PolishLetters();
    const AnsiString classPatterns[] = {
        Expand("class  *{id} *{"),
        Expand("class  *{id}  *extends  *") + "[a-zA-Z_" + polish + " ,][a-zA-Z0-9_" + polish + " ,]* *{",
        Expand("class  *{id}  *implements  *{id} *{")};
    for (int k = 0; k < 3; ++k) {
        const AnsiString& pattern = classPatterns[k];
        const AnsiString compiled = Compiled(pattern);
        // As with functions: each class is cut out before the search goes on after it.
        TCutText codeLeft(code), rawLeft(raw);
        for (int from = 0;;) {
            const TPatternMatch m = FindFrom(code, compiled, from, true);
            if (!m.found()) break;
            const AnsiString match = code.substr(m.start, m.length);
            AnsiString name = DeclaredName(match), extends, implements;
            // DeclaredName turns "class A extends B {" into "A extends B", which is split here at
            // the keyword into the name A and the parent B.
            if (k > 0) {
                const char* word = k == 1 ? "extends" : "implements";
                const size_t at = FindText(name, word);
                if (at != kPhpScannerNpos) {
                    (k == 1 ? extends : implements) = Trim(name.substr(at + std::strlen(word)));
                    name = Trim(name.substr(0, at));
                }
            }
            const size_t brace = ClosingBrace(code, m.end());
            auto cls = std::make_unique<TPhpClass>();
            cls->Scanner = this;
            cls->Name = name;
            cls->Extends = extends;
            cls->Implements = implements;
            if (!name.empty()) {
                const size_t end = brace != kPhpScannerNpos ? brace + 1 : code.size();
                if (brace != kPhpScannerNpos) {
                    // The body lies between the braces, without them. FullBody is a second copy
                    // because Body loses its methods later.
                    cls->Body = cls->FullBody = code.substr(m.end(), brace - m.end());
                    cls->RawBody = raw.substr(m.end(), brace - m.end());
                } else {
                    cls->Body = cls->FullBody = code.substr(m.start);
                    cls->RawBody = raw.substr(m.start);
                }
                codeLeft.Cut(m.start, end);
                rawLeft.Cut(m.start, end);
                // The first class of a name wins, also over several files. A repeated one is still
                // cut out of the text, otherwise its methods would turn up among the global
                // functions.
                if (!FindClass(name)) Classes.push_back(std::move(cls));
            }
            if (brace == kPhpScannerNpos) break;
            // A match without a name is not cut; the search goes on inside its braces.
            from = name.empty() ? m.end() : static_cast<int>(brace + 1);
        }
        codeLeft.Finish();
        rawLeft.Finish();
    }
    // Has to follow the classes and precede the variables: with classes and functions cut out, the
    // remaining searches see only top-level code.
    CollectPhpFunctions(code, raw, Functions, this);
    CollectPhpVariables(code, Variables);
    CollectObjectCreations(code, ObjectCreations);
    CollectPhpOutline(code, raw, Outline);
    if (Sorted) {
        std::stable_sort(Variables.begin(), Variables.end(),
                         [](const TPhpClassField& a, const TPhpClassField& b) { return CompareText(a.Name, b.Name) < 0; });
        std::stable_sort(ObjectCreations.begin(), ObjectCreations.end(),
                         [](const TPhpClassVariable& a, const TPhpClassVariable& b) {
                             return CompareText(a.ClassName, b.ClassName) < 0;
                         });
        SortByName(Functions);
        SortByName(Classes);
        language::SortIgnoreCase(Outline);
    }
}

// Takes one file or folder per line; other lines are ignored. The results of all files gather in
// the same lists, and a file that fails is skipped while the rest go on.
void TPhpScanner::ScanFiles(std::string_view paths) {
    const AnsiString saved = CurrentFile;
    auto scanFile = [this](const AnsiString& path) {
        try {
            const AnsiString text = foundation::LoadFileToString(path);
            // Set before the scan, since ScanText resolves the includes against it; the caller's
            // value is put back at the end.
            CurrentFile = path;
            ScanText(text);
        } catch (...) {
        }
    };
    for (const AnsiString& line : language::SplitLines(paths)) {
        if (foundation::FileExistsSafe(line)) {
            scanFile(line);
        } else if (foundation::DirExistsSafe(line)) {
            std::vector<AnsiString> files;
            foundation::FindFiles(line, foundation::HTML_Files_Filter, true, files);
            for (const AnsiString& f : files) scanFile(f);
        }
    }
    CurrentFile = saved;
}

// Compares names exactly, case included. ScanText stores no class without a name, so the empty
// parent name of a class that extends nothing finds none.
TPhpClass* TPhpScanner::FindClass(std::string_view name) const {
    for (const auto& c : Classes)
        if (c->Name == name) return c.get();
    return nullptr;
}

TPhpFunction* TPhpScanner::FindFunction(std::string_view name) const {
    for (const auto& f : Functions)
        if (f->Name == name) return f.get();
    return nullptr;
}

TPhpFunction* TPhpScanner::FindFunctionByPath(const std::vector<AnsiString>& names) const {
    if (names.empty()) return nullptr;
    TPhpFunction* f = FindFunction(names[0]);
    // If the first name is unknown, f is null and the result is null as well.
    return InnerFunctionByPath(f, names);
}

// The first entry for a name decides. In a sorted scan the creations are ordered by class name, so
// for "$a = new Zed; $a = new Abc;" the answer is Abc there and Zed in an unsorted one. An unknown
// variable gives an empty name.
AnsiString TPhpScanner::CreatedClassOf(std::string_view name, const std::vector<TPhpClassVariable>& list) {
    for (const TPhpClassVariable& v : list)
        if (v.Variable == name) return v.ClassName;
    return {};
}

} // namespace panels
