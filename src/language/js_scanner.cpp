// JavaScript outline scanner and type calculator.
#include "language/js_scanner.h"

#include <algorithm>

#include "foundation/wildcard.h"
#include "language/blanking.h"
#include "language/lang_text.h"

namespace language {

namespace {

// Outlines JavaScript by pattern matching and works out the type of a dotted expression. The
// scanner brings the text to single-CR line breaks, lifts out each function it finds, scans its
// body and blanks it, so that what remains is scanned as top-level code. The calculator takes an
// expression piece by piece: the first piece gets its type from the script-object sets, the
// script's assignments or the forms, and each later piece is looked up as a member of the type
// before it. It runs the scanner itself, the first time a variable has to be resolved. Unknown
// names give an empty type instead of an error.
constexpr size_t kJsScannerNpos = AnsiString::npos;

// Built once on first use. The Polish letters are converted to the ANSI code page first, since the
// patterns compare single bytes.
const AnsiString& Identifier() {
    static const AnsiString pattern = [] {
        const AnsiString polish = Ansi("ąśćężźółńĄŚĆĘŻŹÓŁŃ");
        AnsiString out = "[a-zA-Z_";
        out.append(polish).append("][a-zA-Z0-9_").append(polish).append("]*");
        return out;
    }();
    return pattern;
}

struct Match {
    int start;  // 0-based
    int length;
};

// Matches don't overlap, because each search starts behind the previous match. The sign of the
// position carries the choice of letter case, and a pattern that doesn't compile gives an empty
// list.
std::vector<Match> AllMatches(std::string_view text, std::string_view pattern, bool ignoreCase) {
    std::vector<Match> out;
    const AnsiString compiled = foundation::CompileSearchPattern(pattern);
    if (compiled.empty()) return out;
    for (int from = 1; from <= static_cast<int>(text.size());) {
        int pos = ignoreCase ? -from : from;
        const int length = foundation::FindPattern(text, compiled, pos);
        if (length <= 0 || pos <= 0) break;
        out.push_back({pos - 1, length});
        from = pos + length;
    }
    return out;
}

AnsiString Flatten(std::string_view s) { return Trim(ReplaceAll(s, "\r", " ")); }

void ScanStatementsOf(std::string_view text, std::vector<AnsiString>& statements, std::vector<AnsiString>& variables) {
    // Each pattern starts with a CR, so a statement counts only when it is the first thing on its
    // line. A condition ends at its first ")": "if (a(b) && c)" is listed as "if (a(b)".
    static const std::vector<std::string> patterns = {
        "\r *for *([^){}\r]*)", "\r *do[ {]", "\r *while *([^){}\r]*)", "\r *with *([^){}\r]*)",
        "\r *switch *([^){}\r]*)", "\r *if *([^){}\r]*)", "\r *else  *if *([^){}\r]*)", "\r *else *[ {]"};
    std::vector<Match> found;
    for (const std::string& p : patterns) {
        const std::vector<Match> m = AllMatches(text, p, true);
        found.insert(found.end(), m.begin(), m.end());
    }
    // At the same start the longer match comes first. An "else if (...)" also matches the plain
    // "else" pattern, and this order together with the overlap test below keeps only the full
    // form.
    std::stable_sort(found.begin(), found.end(), [](const Match& a, const Match& b) {
        return a.start != b.start ? a.start < b.start : a.length > b.length;
    });
    int lastEnd = 0;
    for (const Match& m : found) {
        if (m.start < lastEnd) continue;
        lastEnd = m.start + m.length;
        AnsiString t = Flatten(text.substr(static_cast<size_t>(m.start) + 1, static_cast<size_t>(m.length) - 1));
        const AnsiString word = LowerText(t.substr(0, t.find_first_of(" {")));
        const AnsiString rest = t.substr(word.size());
        // A bare "do" or "else" has no condition to show, so its body is hinted at: "do {" becomes
        // "do {...}" and "else" becomes "else ...".
        if ((word == "do" || word == "else") && rest.find_first_not_of(" {") == kJsScannerNpos) {
            if (!t.empty() && t.back() == '{')
                t = Trim(t.substr(0, t.size() - 1)) + " {...}";
            else
                t += " ...";
        }
        statements.push_back(t);
    }
    // The pattern ends with the first name, so "var a, b" yields only "a".
    for (const Match& m : AllMatches(text, "\r *var  *" + Identifier(), true)) {
        const AnsiString t = Flatten(text.substr(static_cast<size_t>(m.start), static_cast<size_t>(m.length)));
        variables.push_back(Trim(t.substr(3)));
    }
    // Keeps the first of equal names in their order; names that differ in letter case stay
    // separate.
    std::vector<AnsiString> unique;
    for (const AnsiString& v : variables)
        if (std::find(unique.begin(), unique.end(), v) == unique.end()) unique.push_back(v);
    variables = unique;
}

void ScanAssignments(std::string_view text, std::vector<AnsiString>& list) {
    // The value ends at a line break, brace or semicolon, so an object literal leaves nothing
    // behind the "=".
    const AnsiString tail = "[ \r]*=[ \r]*[^\r{};]*";
    auto add = [&](std::string_view matched, bool cutVar) {
        AnsiString t = Flatten(matched.substr(1));
        if (cutVar) t = Trim(t.substr(3));
        const size_t eq = t.find('=');
        if (eq == kJsScannerNpos) return;
        const AnsiString name = Trim(t.substr(0, eq));
        AnsiString value = Trim(t.substr(eq + 1));
        // Literals are rewritten as constructor calls, so the calculator can read their type like
        // that of "new X()". For example "var n = 12.5" is stored as "n=new Number()".
        if (!value.empty() && value[0] == '[') value = "new Array()";
        else if (!value.empty() && (value[0] == '"' || value[0] == '\'')) value = "new String()";
        else if (!value.empty() && value.find_first_not_of("0123456789.") == kJsScannerNpos &&
                 value.find_first_of("0123456789") != kJsScannerNpos)
            value = "new Number()";
        list.push_back(name + "=" + value);
    };
    for (const Match& m : AllMatches(text, "[;\r] *" + Identifier() + tail, false))
        add(text.substr(static_cast<size_t>(m.start), static_cast<size_t>(m.length)), false);
    for (const Match& m : AllMatches(text, "[;\r] *var  *" + Identifier() + tail, false))
        add(text.substr(static_cast<size_t>(m.start), static_cast<size_t>(m.length)), true);
}

} // namespace

// Skips the eight letters of "function" without checking them, then reads up to a blank or "(":
// "function  foo (a)" gives "foo". A shorter text gives an empty name.
AnsiString ExtractJsFunctionName(std::string_view declaration) {
    AnsiString t = Trim(ReplaceAll(declaration, "\r", " "));
    t = TrimLeft(t.size() > 8 ? t.substr(8) : AnsiString());
    return t.substr(0, t.find_first_of(" ("));
}

// Without a ")" the rest of the text is returned, and without a "(" nothing.
AnsiString ExtractJsFunctionArgs(std::string_view declaration) {
    const size_t open = declaration.find('(');
    if (open == std::string_view::npos) return "";
    const size_t close = declaration.find(')', open);
    return Trim(declaration.substr(open + 1, close == std::string_view::npos ? kJsScannerNpos : close - open - 1));
}

// Results are appended to the public lists, so a scanner used for a second text still holds the
// results of the first.
void TJsScanner::Scan(std::string_view input) {
    // The added break lets a statement on the first line match, as the patterns expect a CR before
    // it.
    AnsiString text = ReplaceAll(ReplaceAll("\r\n" + AnsiString(input), "\r\n", "\r"), "\n", "\r");
    // The patterns know only blanks as spacing.
    for (char& c : text)
        if (c == '\t') c = ' ';
    int caret = -1;
    BlankScriptComments(text, caret, ' ');

    const AnsiString compiled = foundation::CompileSearchPattern("\r *function  *" + Identifier() + " *([^){}]*)[ \r]*{");
    // A function inside another function gets no entry of its own, since blanking the outer one
    // removes it before the search goes on.
    for (int from = 1; !compiled.empty() && from <= static_cast<int>(text.size());) {
        int pos = -from;
        const int length = foundation::FindPattern(text, compiled, pos);
        if (length <= 0 || pos <= 0) break;
        const size_t start = static_cast<size_t>(pos - 1);
        const std::string_view matched = std::string_view(text).substr(start + 1, static_cast<size_t>(length) - 1);
        TJsFunction fn;
        fn.Name = ExtractJsFunctionName(matched);
        fn.Arguments = ExtractJsFunctionArgs(matched);
        const size_t bodyStart = start + static_cast<size_t>(length);
        size_t bodyEnd = text.size();  // exclusive; the closing brace when there is one
        int depth = 0;
        // The match ended with the opening brace, so depth 0 is already inside the body and the
        // first "}" that takes it below zero closes the function. Braces in strings are counted as
        // well.
        for (size_t k = bodyStart; k < text.size(); ++k) {
            if (text[k] == '{') ++depth;
            else if (text[k] == '}' && --depth < 0) {
                bodyEnd = k;
                break;
            }
        }
        // This is a view into the text, so both scans must run before the body is blanked.
        const std::string_view body = std::string_view(text).substr(bodyStart, bodyEnd - bodyStart);
        if (ScanStatements) ScanStatementsOf(body, fn.Statements, fn.Variables);
        if (ScanVariables && fn.Name == FunctionName) ScanAssignments(body, FunctionAssignments);
        Functions.push_back(std::move(fn));
        // Only top-level code stays; the line of the closing brace still starts with a CR.
        for (size_t k = start; k < bodyEnd && k < text.size(); ++k) text[k] = ' ';
        if (bodyEnd < text.size()) text[bodyEnd] = '\r';
        // The declaration at this place is blank now, so searching again from here can't find it
        // twice.
        from = pos;
    }
    if (ScanStatements) ScanStatementsOf(text, Statements, Variables);
    if (ScanVariables) ScanAssignments(text, GlobalAssignments);
    // Only the scanner's own lists are sorted. The statements and variables inside each function
    // keep the order described by their scan.
    if (Sorted) {
        SortIgnoreCase(Statements);
        SortIgnoreCase(Variables);
        SortIgnoreCase(FunctionAssignments);
        SortIgnoreCase(GlobalAssignments);
        std::stable_sort(Functions.begin(), Functions.end(),
                         [](const TJsFunction& a, const TJsFunction& b) { return CompareText(a.Name, b.Name) < 0; });
    }
}

// ---- type calculator ----

namespace {

// Leaves the bare member name for a lookup: both "forms[0]" and "forms(0)" give "forms".
AnsiString CutAt(const AnsiString& piece) {
    AnsiString out = piece.substr(0, piece.find('['));
    return out.substr(0, out.find('('));
}

// Splits at dots outside quotes, empty pieces dropped.
std::vector<AnsiString> SplitPath(std::string_view path) {
    // A dot between quotes is part of a name: document.forms["a.b"].x splits into "document",
    // forms["a.b"] and "x".
    std::vector<AnsiString> pieces;
    AnsiString current;
    char quote = 0;
    for (char c : path) {
        if (c == '"' || c == '\'') quote = quote == c ? 0 : (quote ? quote : c);
        if (c == '.' && !quote) {
            if (!current.empty()) pieces.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) pieces.push_back(current);
    return pieces;
}

AnsiString QuotedName(const AnsiString& piece) {
    const size_t q = piece.find_first_of("\"'");
    if (q == kJsScannerNpos) return "";
    const size_t e = piece.find(piece[q], q + 1);
    return e == kJsScannerNpos ? AnsiString() : piece.substr(q + 1, e - q - 1);
}

// Takes (and removes) the value of `name` from name=value lines.
bool TakeValue(std::vector<AnsiString>& lines, const AnsiString& name, AnsiString& value) {
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        const size_t eq = it->find('=');
        if (eq != kJsScannerNpos && it->compare(0, eq, name) == 0) {
            value = it->substr(eq + 1);
            lines.erase(it);
            return true;
        }
    }
    return false;
}

// Bounds how far one variable may lead to another. Resolving starts at depth 0, so depth 32 is the
// last one worked on and anything deeper gives an empty type.
constexpr int kMaxDepth = 32;

} // namespace

AnsiString TScriptTypeCalculator::RootItem(std::string_view name) {
    if (!ObjectSets) return "";
    std::vector<AnsiString> items;
    ObjectSets->GetRootItems(items);
    for (const AnsiString& line : items) {
        const size_t eq = line.find('=');
        if (eq != kJsScannerNpos && std::string_view(line).substr(0, eq) == name) return line.substr(eq + 1);
    }
    return "";
}

AnsiString TScriptTypeCalculator::GetRootType() { return RootItem("_root_"); }

// The result points into Forms and is valid only while that list is unchanged. A number in the
// brackets is a 0-based index; when it is out of range, or when the text there is not a number,
// the result is null.
const TScriptFormInfo* TScriptTypeCalculator::FindForm(const AnsiString& piece) const {
    // A form name, forms["name"] or forms[n].
    AnsiString name = piece;
    if (StartsWithText(piece, "forms[")) {
        name = QuotedName(piece);
        if (name.empty()) {
            const size_t open = piece.find('[');
            const size_t close = piece.find(']', open);
            try {
                const size_t index = std::stoul(piece.substr(open + 1, close - open - 1));
                return index < Forms.size() ? &Forms[index] : nullptr;
            } catch (...) {
                return nullptr;
            }
        }
    }
    for (const TScriptFormInfo& f : Forms)
        if (f.Name == name) return &f;
    return nullptr;
}

// The order decides which meaning of a name wins: a root item, a member of the root object, a
// script variable, then a form.
AnsiString TScriptTypeCalculator::FirstPieceType(const AnsiString& piece, int depth) {
    if (AnsiString global = RootItem(piece); !global.empty()) return global;
    if (ObjectSets) {
        const AnsiString root = GetRootType();
        if (!root.empty()) {
            // The root entry may name another root item that holds the actual type; if there is no
            // such item, its value is used as the type.
            AnsiString rootType = RootItem(root);
            if (rootType.empty()) rootType = root;
            TScriptObjectPropertyInfo info;
            if (ObjectSets->ReadMember(rootType, CutAt(piece), info))
                return piece.find('[') != kJsScannerNpos ? info.TypeOfItem : info.Type;
        }
    }
    // The scan runs once and its lists are then used up by lookups. After a change of ScriptText
    // or FunctionName, VariablesScanned must be false again for the new values to count.
    if (!VariablesScanned) {
        TJsScanner scanner;
        scanner.ScanVariables = true;
        scanner.FunctionName = FunctionName;
        scanner.Scan(ReplaceAll(ScriptText, "\r\n", "\r"));
        FunctionAssignments = scanner.FunctionAssignments;
        GlobalAssignments = scanner.GlobalAssignments;
        VariablesScanned = true;
    }
    AnsiString value;
    bool found = TakeValue(FunctionAssignments, piece, value);
    if (!found && TakeValue(GlobalAssignments, piece, value)) {
        // A global's value is resolved among globals only, so the function's local names must not
        // take part in the rest of the chain.
        FunctionAssignments.clear();
        found = true;
    }
    if (found) {
        if (StartsWithText(value, "new ")) {
            AnsiString type = value.substr(4);
            return Trim(type.substr(0, type.find_first_of("()")));
        }
        // The value is itself an expression. With "d=document", the piece "d" gets the type of
        // "document", found one level deeper.
        if (AnsiString t = Resolve(value, depth + 1); !t.empty()) return t;
    }
    if (FindForm(piece)) return "Form";
    return "";
}

AnsiString TScriptTypeCalculator::ResolveType(std::string_view path) { return Resolve(path, 0); }

AnsiString TScriptTypeCalculator::Resolve(std::string_view path, int depth) {
    if (depth > kMaxDepth) return "";
    if (Trim(path).empty()) return GetRootType();
    const std::vector<AnsiString> pieces = SplitPath(path);
    if (pieces.empty()) return GetRootType();
    AnsiString type = FirstPieceType(pieces[0], depth);
    if (type.empty()) return "";
    const bool documentPath = pieces[0] == "document";
    const bool windowDocumentPath = pieces[0] == "window" && pieces.size() > 1 && pieces[1] == "document";
    for (size_t i = 1; i < pieces.size(); ++i) {
        const AnsiString& piece = pieces[i];
        TScriptObjectPropertyInfo info;
        const bool bracket = piece.find('[') != kJsScannerNpos;
        // An indexed member whose items are marked as of various types tells nothing useful, so it
        // falls through to the form lookup.
        if (ObjectSets && ObjectSets->ReadMember(type, CutAt(piece), info) && !(bracket && info.TypeOfItem == "_VARIOUS")) {
            type = bracket ? info.TypeOfItem : info.Type;
            if (type.empty()) return "";
            continue;
        }
        const size_t n = i + 1;  // 1-based piece number
        // A form is the second piece in document.f and the third in window.document.f. Its control
        // follows one piece later, or comes second when the path starts with the form itself.
        if ((documentPath && n == 2) || (windowDocumentPath && n == 3)) {
            if (!FindForm(piece)) return "";
            type = "Form";
        } else if ((n == 2 && SameText(type, "Form")) || (documentPath && n == 3) || (windowDocumentPath && n == 4)) {
            const TScriptFormInfo* form = FindForm(pieces[i - 1]);
            AnsiString control = StartsWithText(piece, "elements[") ? QuotedName(piece) : piece;
            // Cleared first so that a control missing from the form is noticed. When several
            // controls share the name, the last one decides.
            type.clear();
            if (form)
                for (const auto& [name, kind] : form->Controls)
                    if (name == control) type = kind;
            if (type.empty()) return "";
        } else {
            return "";
        }
    }
    return type;
}

// Splits at the last dot: "document.forms[0]" looks up "forms" in the type of "document". Without
// a dot the member is sought in the root type.
bool TScriptTypeCalculator::ResolveMemberInfo(std::string_view path, TScriptObjectPropertyInfo& info) {
    const size_t dot = path.rfind('.');
    const std::string_view objectPath = dot == std::string_view::npos ? std::string_view() : path.substr(0, dot);
    AnsiString member(dot == std::string_view::npos ? path : path.substr(dot + 1));
    member = member.substr(0, member.find('['));
    const AnsiString type = objectPath.empty() ? GetRootType() : ResolveType(objectPath);
    if (type.empty() || !ObjectSets) return false;
    return ObjectSets->ReadMember(type, member, info);
}

} // namespace language
