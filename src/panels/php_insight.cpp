/*
 * Builds the PHP completion list and the argument hint for the caret. The list path cuts out the
 * PHP block around the caret, blanks its comments, tells the kind of place by a context number and
 * finds the enclosing class and functions, then hands these in a TPlace to the list builder for
 * that context. The hint path reads the block in the same way but looks for the call around the
 * caret. The document's outline is asked for only when a builder needs it; while a worker still
 * makes it, an exception ends the list, which is returned as pending. Block readings and built-in
 * entries are kept per thread between calls. InstallPhpInsight hooks both paths into the documents
 * code.
 */
#include "panels/php_insight.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "documents/attribute_at_cursor.h"
#include "documents/html_hint.h"
#include "documents/tag_at_cursor.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/str_search.h"
#include "language/blanking.h"
#include "language/lang_text.h"
#include "language/php_data.h"
#include "language/tag_data_factory.h"
#include "editor/model/memo_source.h"
#include "panels/php_document_scan.h"
#include "panels/php_scanner.h"

namespace panels {

using documents::TCodeInsightItem;
using documents::TCodeInsightList;
using language::SameText;
using language::UpperText;

namespace {

constexpr size_t npos = AnsiString::npos;
// The "$" is no separator, so a variable is read with its "$" as one word; "-" and ">" are, so a
// member name starts right after "->". Tabs and line ends are missing because PhpScriptAtCaret has
// turned them into blanks.
constexpr std::string_view kWordSeparators = " =+-*/\\();:,.[]\"'!{}><@";

// Bytes from 0x80 up count as letters, so names with national characters stay whole. The cast is
// needed because isalnum is undefined for negative char values.
bool IsIdentifierChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || u >= 0x80;
}

// An odd run of backslashes before the character escapes it; in an even run they escape each
// other. A quote after two backslashes therefore still closes its string.
bool EscapedAt(std::string_view text, size_t position) {
    size_t backslashes = 0;
    while (position > backslashes && text[position - backslashes - 1] == '\\') ++backslashes;
    return backslashes % 2 == 1;
}

// Compares without regard to case and does not look at the neighbouring characters; KeywordAt adds
// that check. A word that would run past the end of the text is no match.
bool WordAt(std::string_view text, size_t at, std::string_view word) {
    if (at + word.size() > text.size()) return false;
    // Most places differ in the first letter: told at once, before the whole compare (the
    // enclosing scope asks this at every character of a PHP block).
    if (!word.empty() && foundation::UpCaseChar(text[at]) != foundation::UpCaseChar(word[0])) return false;
    return SameText(text.substr(at, word.size()), word);
}

// The word "keyword" standing alone at an offset.
bool KeywordAt(std::string_view text, size_t at, std::string_view keyword) {
    if (!WordAt(text, at, keyword)) return false;
    if (at > 0 && IsIdentifierChar(text[at - 1])) return false;
    // The end of the text bounds the word as well as a character that cannot be in a name.
    const size_t end = at + keyword.size();
    return end >= text.size() || !IsIdentifierChar(text[end]);
}

// Callers set further fields through the returned reference at once, before the next item is
// added: the items lie in a vector, and its growth may move them.
TCodeInsightItem& AddItem(TCodeInsightList& list, const AnsiString& caption, int image, const char* kind = "PHP-REPLACE") {
    TCodeInsightItem& item = list.Add(caption, kind, image);
    item.Name = caption;
    return item;
}

// Both an empty list and a lone "void" mean no arguments, whether the text comes from the built-in
// data or from the page's scan.
bool TakesNoArguments(std::string_view parameters) {
    const AnsiString p = language::Trim(parameters);
    return p.empty() || SameText(p, "void");
}

std::vector<AnsiString> VariableNames(const std::vector<TPhpClassField>& fields) {
    std::vector<AnsiString> names;
    for (const TPhpClassField& f : fields) names.push_back(f.Name);
    return names;
}

// The document's outline is still being made.
struct TScanPending {};

// Declared here because PhpInsightAtCaret calls it before its definition further down.
void PhpInsightOf(TCodeInsightList& list, const documents::TPhpInsightRequest& request);

// What one list or hint knows of its caret. It holds the request by reference and may point into a
// kept block, so it must not outlive the call that made it. Copying is forbidden because script
// and code may point at the object's own strings, and a copy would still point into the source.
struct TPlace {
    const documents::TPhpInsightRequest& request;
    // The PHP block ("self" as "$ths") and the same with strings blanked: the kept reading's
    // (a block can be most of a large page: it is not copied per list), else the place's own.
    const AnsiString* script = &ownScript;
    // Offset into both *script and *code. The two must stay of equal length, so strings are
    // blanked with spaces and not cut out.
    int caret = -1;
    const AnsiString* code = &ownCode;
    AnsiString ownScript, ownCode;
    AnsiString className;
    // Names from the outermost function to the innermost; inside a class the path starts at the
    // method.
    std::vector<AnsiString> functionPath;
    // Shared ownership keeps the classes and functions found in the outline alive while the place
    // uses them, even if a newer scan takes its place elsewhere.
    std::shared_ptr<TPhpScanner> scanner;

    explicit TPlace(const documents::TPhpInsightRequest& r) : request(r) {}
    TPlace(const TPlace&) = delete;
    TPlace& operator=(const TPlace&) = delete;

    // The word at the caret, whole or up to the caret (the block before the caret read once
    // for both).
    const AnsiString& Word(bool stopAtCaret);
    AnsiString wordToCaret, wholeWord;
    bool wordsRead = false;

    // The document's outline; with a model, the scan kept for it (TScanPending while a
    // worker makes it).
    TPhpScanner& Scanner() {
        // One outline serves the whole place, so pointers taken from it by different steps belong
        // together.
        if (scanner) return *scanner;
        const TPhpScanSources sources{request.FileName, request.IncludeRoot, request.ForcedIncludes};
        if (request.Model) {
            scanner = PhpDocumentScan(*request.Model, sources, request.ScanReady);
            // Leaves whatever builder is running; PhpInsightAtCaret catches it and drops the items
            // added so far.
            if (!scanner) throw TScanPending();
        } else {
            // Without a model there is nothing to keep a scan for, so the text is scanned here and
            // the caller waits for it.
            scanner = ScanPhpDocument(request.DocumentText, sources);
        }
        return *scanner;
    }
    // Outside a class this answers without asking for the outline, so no scan is started for it.
    TPhpClass* EnclosingClass() { return className.empty() ? nullptr : Scanner().FindClass(className); }
    // The function the caret is in (a method of the enclosing class, else a function).
    TPhpFunction* EnclosingFunction(const std::vector<AnsiString>& path) {
        if (path.empty()) return nullptr;
        // Inside a class only its methods are searched. A method the outline does not know gives
        // null and not a page function of the same name.
        if (!className.empty()) {
            TPhpClass* cls = EnclosingClass();
            return cls ? cls->FindMethodByPath(path) : nullptr;
        }
        return Scanner().FindFunctionByPath(path);
    }
    std::vector<AnsiString> ScopeVariables() {
        if (TPhpFunction* f = EnclosingFunction(functionPath)) return VariableNames(f->GetVariables());
        // The page's variables are offered only outside every function and class, as PHP functions
        // do not see globals by themselves. In a class body between methods, or in a function the
        // outline does not know, the list is empty.
        if (functionPath.empty() && className.empty()) return VariableNames(Scanner().Variables);
        return {};
    }
};

// The function called around the caret and the 1-based index of the argument being written.
bool CallAtCaret(std::string_view code, int caret, AnsiString& name, int& index) {
    // Walks back from the caret and skips whole bracketed groups by depth. In "f(a, g(1,2), " the
    // comma after g's bracket gives index 2, the one inside g is at depth 1 and is passed over,
    // and the one after "a" gives 3; then the open bracket of f is met at depth 0. The code must
    // have its strings blanked, or brackets and commas in them would count.
    int depth = 0;
    index = 1;
    for (int i = caret - 1; i >= 0; --i) {
        const char c = code[static_cast<size_t>(i)];
        if (c == ')') ++depth;
        else if (c == '(') {
            // An opening bracket with no closing one after it is the one the caret is in.
            if (depth == 0) {
                int end = i;
                while (end > 0 && code[static_cast<size_t>(end - 1)] == ' ') --end;
                int start = end;
                while (start > 0 && IsIdentifierChar(code[static_cast<size_t>(start - 1)])) --start;
                // A bracket with no name before it only groups an expression; the search stops
                // there and does not go on to an outer call.
                if (start == end) return false;
                // A method call or a declaration has no built-in's argument types.
                if (start >= 2 && (code.substr(static_cast<size_t>(start) - 2, 2) == "->" ||
                                   code.substr(static_cast<size_t>(start) - 2, 2) == "::"))
                    return false;
                name = AnsiString(code.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
                // In "function foo(" the caret is in a declaration's parameters, not in a call.
                // The 8 is the length of "function".
                int before = start;
                while (before > 0 && code[static_cast<size_t>(before - 1)] == ' ') --before;
                return !(before >= 8 && KeywordAt(code, static_cast<size_t>(before) - 8, "function"));
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            ++index;
        } else if ((c == ';' || c == '{' || c == '}') && depth == 0) {
            // A statement or block boundary outside brackets means the caret is in no call's
            // arguments.
            return false;
        }
    }
    return false;
}

void MakePhpBuiltins(TCodeInsightList& list, language::TPhpData* php, const AnsiString& typeWord) {
    // The row number is the kind passed to GetVariableNamesOfType, so the order of the rows must
    // not change.
    const std::pair<bool, int> kinds[] = {
        {foundation::Code_Insight_PHP_ShowPhpConstants, kImagePhpConstant},
        {foundation::Code_Insight_PHP_ShowApacheVariablesServer, kImagePhpServerVariable},
        {foundation::Code_Insight_PHP_ShowApacheVariablesRequest, kImagePhpServerVariable},
        {foundation::Code_Insight_PHP_ShowPhpVariables, documents::kImageNone},
    };
    for (int kind = 0; kind < 4; ++kind) {
        if (!kinds[kind].first) continue;
        std::vector<AnsiString> names;
        php->GetVariableNamesOfType(kind, names, typeWord);
        language::SortIgnoreCase(names);
        for (const AnsiString& name : names) AddItem(list, name, kinds[kind].second);
    }
    if (!foundation::Code_Insight_PHP_ShowFunctions) return;
    const bool withTypes = foundation::Code_Insight_PHP_ShowFunctionResultType;
    std::vector<AnsiString> functions;
    // A setting that names groups the data does not know (the group names of older data)
    // would hide most functions: then every group of the data is used.
    std::vector<AnsiString> known, groups;
    php->GetFunctionGroups(known);
    for (const AnsiString& group : language::Split(foundation::Code_Insight_PHP_FunctionGroups, ',', true)) {
        const AnsiString id = language::Trim(group);
        if (std::find(known.begin(), known.end(), id) == known.end()) {
            // One unknown group is enough: the groups gathered so far are replaced by all the
            // known ones.
            groups = known;
            break;
        }
        groups.push_back(id);
    }
    for (const AnsiString& group : groups)
        php->GetFunctionsFiltered(group, foundation::Code_Insight_PHP_OnlyPhp3Functions, withTypes, typeWord, functions);
    // Sorted while the lines still start with the function name; the captions made below may start
    // with the result type, which would order the list by type.
    language::SortIgnoreCase(functions);
    for (const AnsiString& line : functions) {
        // With types a line reads like "strlen=int", which gives the caption "int strlen()" and
        // the name "strlen()". Without "=" the position is npos and the whole line is the name.
        const size_t eq = line.find('=');
        const AnsiString name = line.substr(0, eq) + "()";
        if (withTypes && eq != npos) {
            TCodeInsightItem& item = AddItem(list, line.substr(eq + 1) + " " + name, kImagePhpFunction);
            item.Name = name;
            // Typed text has to match the function's name, not the result type that the caption
            // begins with.
            item.MatchText = name;
        } else {
            AddItem(list, name, kImagePhpFunction);
        }
    }
}

// The built-in entries of the last list, kept while the data, the type asked and the
// settings that choose them stand: a list of some thousand functions is not read from the
// data and sorted again at every list.
struct TKeptBuiltins {
    // A change of the data's revision makes the kept entries stale.
    uint64_t revision = 0;
    AnsiString typeWord;
    AnsiString groups;
    // The on/off settings as bits, packed by AddPhpBuiltins.
    unsigned flags = 0;
    std::vector<TCodeInsightItem> items;
};

void AddPhpBuiltins(TCodeInsightList& list, AnsiString typeWord) {
    language::TPhpData* php = language::TagDataFactory().GetPhpData();
    if (!php) return;
    const int compatibility = foundation::Code_Insight_PHP_FunctionArgumentsTypeCompatibility;
    // Setting 1 also admits types that PHP converts to the one asked; setting 2 drops the type
    // altogether.
    if (compatibility == 1) typeWord = WidenPhpTypeWord(typeWord);
    else if (compatibility == 2) typeWord.clear();
    // An argument of type "mixed" takes any value, so it is treated as if no type were known.
    if (SameText(typeWord, "mixed")) typeWord.clear();
    // Each setting shifts the earlier ones up by one bit: with only the constants shown the result
    // is 64, with only the PHP 3 restriction it is 1. A setting that changes what MakePhpBuiltins
    // makes has to be added here, or old entries would be served after it changes.
    unsigned flags = 0;
    for (const bool on : {foundation::Code_Insight_PHP_ShowPhpConstants, foundation::Code_Insight_PHP_ShowApacheVariablesServer,
                          foundation::Code_Insight_PHP_ShowApacheVariablesRequest, foundation::Code_Insight_PHP_ShowPhpVariables,
                          foundation::Code_Insight_PHP_ShowFunctions, foundation::Code_Insight_PHP_ShowFunctionResultType,
                          foundation::Code_Insight_PHP_OnlyPhp3Functions})
        flags = flags << 1 | (on ? 1u : 0u);
    // Each thread keeps its own entries, so no lock is needed.
    thread_local TKeptBuiltins kept;
    // The type word is compared after widening and clearing, so requests that end up with the same
    // filter share the entries.
    if (kept.revision != php->Revision() || kept.typeWord != typeWord || kept.flags != flags ||
        kept.groups != foundation::Code_Insight_PHP_FunctionGroups) {
        TCodeInsightList made;
        MakePhpBuiltins(made, php, typeWord);
        kept = {php->Revision(), typeWord, foundation::Code_Insight_PHP_FunctionGroups, flags, std::move(made.Items)};
    }
    // Copied and not moved, because the kept entries must serve the next list too.
    list.Items.insert(list.Items.end(), kept.items.begin(), kept.items.end());
}

void CodeList(TCodeInsightList& list, TPlace& place) {
    // Asked for first, so that a pending outline ends the list before any work is done on it.
    TPhpScanner& scanner = place.Scanner();
    const AnsiString word = place.Word(false);
    // Variables of the scope, less the one being written.
    std::vector<AnsiString> variables = place.ScopeVariables();
    // The half-written name at the caret may itself be in the scan as a variable; offering it
    // would only repeat what is typed.
    variables.erase(std::remove(variables.begin(), variables.end(), word), variables.end());
    language::SortIgnoreCase(variables);
    for (const AnsiString& name : variables) AddItem(list, name, documents::kImageNone);
    for (const AnsiString& name : scanner.Defines) AddItem(list, name, kImagePhpConstant);
    // The document's functions, then those nested in the functions around the caret.
    std::vector<std::pair<AnsiString, bool>> functions;
    for (const auto& f : scanner.Functions) functions.emplace_back(f->Name + "()", TakesNoArguments(f->Parameters));
    // Drops the innermost name at each round: for the path {a, b} the functions nested in b are
    // added first, then those nested in a.
    for (std::vector<AnsiString> path = place.functionPath; !path.empty(); path.pop_back())
        if (TPhpFunction* f = place.EnclosingFunction(path))
            for (const auto& inner : f->GetInnerFunctions())
                functions.emplace_back(inner->Name + "()", TakesNoArguments(inner->Parameters));
    // The stable sort leaves names that compare equal in the order gathered, the page's own
    // top-level functions before nested ones.
    std::stable_sort(functions.begin(), functions.end(),
                     [](const auto& a, const auto& b) { return language::CompareText(a.first, b.first) < 0; });
    for (const auto& [name, noArguments] : functions)
        AddItem(list, name, kImagePhpFunction).CallWithoutArguments = noArguments;
    // Built-ins, by the type of the argument being written.
    AnsiString typeWord;
    AnsiString call;
    int index = 0;
    language::TPhpData* php = language::TagDataFactory().GetPhpData();
    // With setting 2 the type would be cleared later anyway, so the call is not looked up.
    if (foundation::Code_Insight_PHP_FunctionArgumentsTypeCompatibility != 2 && php &&
        CallAtCaret(*place.code, place.caret, call, index)) {
        language::TPhpDataFunctionInfo info;
        if (php->FindFunction(call, info)) {
            const std::vector<AnsiString> arguments = language::Split(info.Arguments, ',', false);
            // An argument beyond those the data lists leaves the type empty, and the built-ins are
            // then asked for without one.
            if (index >= 1 && index <= static_cast<int>(arguments.size())) {
                AnsiString argument = language::Trim(arguments[static_cast<size_t>(index - 1)]);
                // Takes off the marks of an optional argument: "[int offset" becomes "int offset"
                // and gives the type "int". If nothing but brackets and blanks is there, npos
                // erases the whole text.
                argument.erase(0, argument.find_first_not_of("[ "));
                const size_t blank = argument.find(' ');
                // A single word has no type before a name, so no type is taken from it.
                if (blank != npos) typeWord = argument.substr(0, blank);
            }
        }
    }
    AddPhpBuiltins(list, typeWord);
}

// The markup context of a request read from a model: the joined text only now.
documents::TInsightContext MarkupOf(const documents::TPhpInsightRequest& request) {
    documents::TInsightContext markup = request.Markup;
    // Joining the page is costly, so it is done only when the request brought no text and has a
    // function to join it.
    if (markup.DocumentText.empty() && request.WholeText) markup.DocumentText = request.WholeText();
    return markup;
}

void StringList(TCodeInsightList& list, TPlace& place, int context, const AnsiString& contents, int offset) {
    // PHP does not replace variables in a single-quoted string, so only markup is offered there.
    if (context == 3) {
        documents::MarkupInsight(list, contents, offset, MarkupOf(place.request));
        return;
    }
    const std::vector<AnsiString> variables = place.ScopeVariables();
    documents::MarkupInsight(list, contents, offset, MarkupOf(place.request), &variables);
    // Markup entries go first; variables are listed on their own only if there are none and the
    // caret is outside a tag.
    if (list.Count() > 0) return;
    AnsiString tagText, tagName, attribute;
    documents::GetTagAtPosition(contents, offset, tagText, tagName, attribute);
    if (!tagText.empty()) return;
    std::vector<AnsiString> sorted = variables;
    language::SortIgnoreCase(sorted);
    for (const AnsiString& name : sorted) AddItem(list, name, documents::kImageNone, "PHP-INQUOTE-VARIABLE");
}

// The class an expression ("$obj", "$this->db", "Name") stands for.
AnsiString ExpressionClass(TPlace& place, const AnsiString& expression) {
    // Follows the chain one member at a time. For "$this->db" the parts are "$this" and "db": the
    // first gives the enclosing class, then the field "$db" is looked up there and the class
    // created for it in one of the methods is the result. A step that finds nothing gives an empty
    // name.
    std::vector<AnsiString> parts;
    for (size_t from = 0;;) {
        const size_t arrow = expression.find("->", from);
        const AnsiString part = language::Trim(expression.substr(from, arrow == npos ? npos : arrow - from));
        if (!part.empty()) parts.push_back(part);
        if (arrow == npos) break;
        from = arrow + 2;
    }
    if (parts.empty()) return "";
    TPhpScanner& scanner = place.Scanner();
    AnsiString cls;
    // The list path has rewritten "self" as "$ths", so both spellings mean the enclosing class.
    const bool self = parts[0] == "$this" || parts[0] == "$ths";
    if (self) {
        cls = place.className;
    } else {
        // An object created in the function around the caret goes before one of the same name
        // created at page level.
        if (TPhpFunction* f = place.EnclosingFunction(place.functionPath))
            cls = TPhpScanner::CreatedClassOf(parts[0], f->GetObjectCreations());
        if (cls.empty()) cls = TPhpScanner::CreatedClassOf(parts[0], scanner.ObjectCreations);
    }
    for (size_t i = 1; i < parts.size() && !cls.empty(); ++i) {
        TPhpClass* known = scanner.FindClass(cls);
        if (!known || known->IndexOfField("$" + parts[i]) < 0) {
            // A field only assigned through $this-> is a field too.
            bool field = false;
            if (known)
                for (const TPhpClassField& f : known->GetFields()) field = field || f.Name == "$" + parts[i];
            // This also ends the chain for a class the outline does not know, so known is not null
            // below.
            if (!field) return "";
        }
        AnsiString next;
        // The first method with a creation for the field decides; within a method "$this->name"
        // goes before a plain "$name".
        for (const auto& method : known->GetMethods()) {
            next = TPhpScanner::CreatedClassOf("$this->" + parts[i], method->GetObjectCreations());
            if (next.empty()) next = TPhpScanner::CreatedClassOf("$" + parts[i], method->GetObjectCreations());
            if (!next.empty()) break;
        }
        cls = next;
    }
    return cls;
}

void MemberList(TCodeInsightList& list, TPlace& place) {
    AnsiString text = place.script->substr(0, static_cast<size_t>(place.caret));
    // Both operators are two characters long; with one spelling, static and object access share
    // the code below.
    text = language::ReplaceAll(text, "::", "->");
    const size_t arrow = text.rfind("->");
    if (arrow == npos) return;
    // The expression starts at the last "$" before the arrow, or at the start of the block if
    // there is none.
    const size_t dollar = text.substr(0, arrow).rfind('$');
    AnsiString expression = text.substr(dollar == npos ? 0 : dollar, arrow - (dollar == npos ? 0 : dollar));
    AnsiString cls;
    // "->" itself is no separator of the expression.
    bool cut = false;
    // Looks back for a separator that is not part of "->". In "$a = Foo::" the blank before Foo
    // cuts the text, and "Foo" is taken as a class name. In "$this->get()->" the closing bracket
    // is met at once, the name is empty and no list is made. "$this->db" has no cut and goes to
    // ExpressionClass.
    for (size_t i = expression.size(); i-- > 0;) {
        const char c = expression[i];
        if (kWordSeparators.find(c) == std::string_view::npos) continue;
        if (c == '>' && i > 0 && expression[i - 1] == '-') {
            --i;
            continue;
        }
        if (c == '-' && i + 1 < expression.size() && expression[i + 1] == '>') continue;
        cls = language::Trim(expression.substr(i + 1));
        cut = true;
        break;
    }
    if (!cut) cls = ExpressionClass(place, expression);
    TPhpClass* known = cls.empty() ? nullptr : place.Scanner().FindClass(cls);
    if (!known) return;
    // Only the class itself sees its private and protected members; through any other expression
    // only those of visibility 0 are offered.
    const bool all = expression == "$this" || expression == "$ths";
    const AnsiString word = place.Word(false);
    std::vector<AnsiString> properties;
    auto addField = [&](const TPhpClassField& f) {
        if (!all && f.Visibility != 0) return;
        // The "$" of a declared field is left out, as it is not written after "->".
        AnsiString name = f.Name.substr(f.Name.empty() || f.Name[0] != '$' ? 0 : 1);
        if (std::find(properties.begin(), properties.end(), name) == properties.end()) properties.push_back(name);
    };
    // Own members are added before inherited ones, so a member declared again appears once; for a
    // method this keeps the parameters of the class's own version.
    for (const TPhpClassField& f : known->GetFields()) addField(f);
    for (const TPhpClassField& f : known->GetInheritedFields()) addField(f);
    properties.erase(std::remove(properties.begin(), properties.end(), word), properties.end());
    language::SortIgnoreCase(properties);
    for (const AnsiString& name : properties) AddItem(list, name, documents::kImageNone);
    std::vector<std::pair<AnsiString, bool>> methods;
    auto addMethod = [&](const TPhpFunction& m) {
        if (!all && m.Visibility != 0) return;
        const AnsiString name = m.Name + "()";
        for (const auto& known : methods)
            if (known.first == name) return;
        methods.emplace_back(name, TakesNoArguments(m.Parameters));
    };
    for (const auto& m : known->GetMethods()) addMethod(*m);
    for (const TPhpFunction* m : known->GetInheritedMethods()) addMethod(*m);
    std::stable_sort(methods.begin(), methods.end(),
                     [](const auto& a, const auto& b) { return language::CompareText(a.first, b.first) < 0; });
    for (const auto& [name, noArguments] : methods)
        AddItem(list, name, kImagePhpFunction).CallWithoutArguments = noArguments;
}

} // namespace

// Returns the caret's offset in the script, or -1 when the caret is not in PHP code. The script
// may already be filled when -1 is returned, so callers must test the result first.
int PhpScriptAtCaret(std::string_view text, int caret, AnsiString& script) {
    script.clear();
    caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    const std::string_view before = text.substr(0, static_cast<size_t>(caret));
    size_t open = before.rfind("<?");
    while (open != npos && WordAt(text, open + 2, "xml")) open = open == 0 ? npos : before.rfind("<?", open - 1);
    const size_t closed = before.rfind("?>");
    // A "?>" between the last "<?" and the caret means that the block has ended before it.
    if (open == npos || (closed != npos && closed > open)) return -1;
    const size_t close = text.find("?>", open + 2);
    script = AnsiString(text.substr(open + 2, close == npos ? npos : close - open - 2));
    // For "<?php echo" with the caret at 10 the offset is first 8; taking "php" off leaves " echo"
    // and the offset 5.
    int offset = caret - static_cast<int>(open) - 2;
    if (WordAt(script, 0, "php")) {
        // With the caret in the word "php" or right behind it the code has not begun yet.
        if (offset <= 3) return -1;
        script.erase(0, 3);
        offset -= 3;
    }
    // The blanking gets a copy of the offset and sets it to -1 for a caret in a comment. The
    // offset returned is the one from before, so the blanking must keep the text's length.
    int position = offset;
    language::BlankScriptComments(script, position, ' ');
    if (position == -1) return -1;
    // Must come after the comments are blanked, since a "//" comment ends at its line end. From
    // here on the other steps test only for the blank.
    for (char& c : script)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    return offset;
}

// Returns 0 for no list, 1 for plain code, 2 and 3 for a double- and a single-quoted string, 4 for
// a class name, and 5 after a member operator or "function". Contents and offset are set only for
// 2 and 3.
int PhpContextAtCaret(std::string_view whole, int caret, AnsiString& contents, int& offset) {
    contents.clear();
    offset = -1;
    caret = std::clamp(caret, 0, static_cast<int>(whole.size()));
    // The closing quote is looked for at most 2000 characters past the caret; a string not closed
    // by then is handled as code.
    const std::string_view text = whole.substr(0, std::min(whole.size(), static_cast<size_t>(caret) + 2000));
    // Quotes can be paired only from the start of the block: seen from the caret, an opening and a
    // closing one look the same.
    char quote = 0;
    size_t opened = 0;
    for (size_t i = 0; i < static_cast<size_t>(caret); ++i) {
        const char c = text[i];
        if (!quote && (c == '"' || c == '\'')) {
            quote = c;
            opened = i;
        } else if (quote && c == quote && !EscapedAt(text, i)) {
            quote = 0;
        }
    }
    if (quote) {
        size_t close = static_cast<size_t>(caret);
        for (; close < text.size(); ++close)
            if (text[close] == quote && !(quote == '"' ? EscapedAt(text, close) : close > 0 && text[close - 1] == '\\'))
                break;
        if (close < text.size()) {
            contents = AnsiString(text.substr(opened + 1, close - opened - 1));
            // The offset counts from behind the opening quote: with the quote at 0 and the caret
            // at 3, the contents "abc" get the offset 2.
            offset = caret - static_cast<int>(opened) - 1;
            return quote == '"' ? 2 : 3;
        }
    }
    // Set once a blank or an opening bracket lies between the caret and the place looked at; a
    // member operator found after that does not belong to the word at the caret.
    bool passed = false;
    int blankRuns = 0;
    // Bounds the walk back, so a long stretch without any delimiter ends as plain code.
    const int stop = std::max(0, caret - 1 - 120);
    for (int i = caret - 1; i >= stop; --i) {
        const size_t at = static_cast<size_t>(i);
        const char c = text[at];
        if (!passed && i >= 1 && (text.substr(at - 1, 2) == "->" || text.substr(at - 1, 2) == "::")) return 5;
        // Exactly one run of blanks may lie between the keyword and the caret. "new Fo" has one
        // and asks for a class name; in "new Fo " the blank at the caret is a second run, and the
        // class name is already finished.
        if (blankRuns == 1 && ((i >= 2 && WordAt(text, at - 2, "new")) || (i >= 6 && WordAt(text, at - 6, "extends"))))
            return 4;
        if (WordAt(text, at + 1, "function")) return 5;
        // After "class" a new name is being made up, so there is nothing to offer.
        if (text.substr(at, 2) == "->" || text.substr(at, 2) == "::" || WordAt(text, at + 1, "class")) return 0;
        if (std::string_view("{};<>=").find(c) != std::string_view::npos) return 1;
        if (c == ' ') {
            // Going backwards, a run is counted at its last blank, or at the caret when the run
            // reaches it; its other blanks are skipped.
            if (at + 1 >= text.size() || text[at + 1] != ' ' || i == caret - 1) ++blankRuns;
            passed = true;
        } else if (c == '(' || c == '[') {
            passed = true;
        }
    }
    return 1;
}

namespace {

// The word at the caret up to the caret and whole; none inside a quoted string.
void PhpWordsAtCaret(std::string_view code, int caret, AnsiString& upToCaret, AnsiString& whole) {
    upToCaret.clear();
    whole.clear();
    if (caret < 0) return;
    caret = std::min(caret, static_cast<int>(code.size()));
    // Quotes are paired from the start of the block here too, since an open string at the caret
    // means there is no code word.
    char quote = 0;
    for (size_t i = 0; i < static_cast<size_t>(caret); ++i) {
        const char c = code[i];
        if (!quote && (c == '"' || c == '\'')) quote = c;
        else if (quote && c == quote && !EscapedAt(code, i)) quote = 0;
    }
    if (quote) return;
    // The word grows both ways to the nearest separators: with the caret after "$na" in "$name =
    // 1" the two results are "$na" and "$name".
    int start = caret;
    while (start > 0 && kWordSeparators.find(code[static_cast<size_t>(start - 1)]) == std::string_view::npos) --start;
    int end = caret;
    while (end < static_cast<int>(code.size()) && kWordSeparators.find(code[static_cast<size_t>(end)]) == std::string_view::npos)
        ++end;
    upToCaret.assign(code.substr(static_cast<size_t>(start), static_cast<size_t>(caret - start)));
    whole.assign(code.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

} // namespace

AnsiString PhpWordAtCaret(std::string_view code, int caret, bool stopAtCaret) {
    AnsiString upToCaret, whole;
    PhpWordsAtCaret(code, caret, upToCaret, whole);
    return stopAtCaret ? upToCaret : whole;
}

const AnsiString& TPlace::Word(bool stopAtCaret) {
    // The words are read once and kept, so script and caret must be set before the first call.
    if (!wordsRead) {
        PhpWordsAtCaret(*script, caret, wordToCaret, wholeWord);
        wordsRead = true;
    }
    return stopAtCaret ? wordToCaret : wholeWord;
}

// Reads forward and keeps a stack of open braces, each with the declaration that opened it. For
// "class A { function f() { if (x) {" the stack is A, f and a plain block, which gives the class
// "A" and the path {f}. Strings and comments must be blanked beforehand, as a brace in them would
// shift the nesting.
void EnclosingPhpScope(std::string_view code, int offset, AnsiString& className, std::vector<AnsiString>& functionPath) {
    className.clear();
    functionPath.clear();
    struct Scope {
        int kind;  // 0 block, 1 class, 2 function
        AnsiString name;
    };
    std::vector<Scope> stack;
    // A declaration waits here until its "{" comes; a brace with nothing waiting opens a plain
    // block.
    int pendingKind = 0;
    AnsiString pendingName;
    const size_t end = std::min(code.size(), static_cast<size_t>(std::max(0, offset)));
    for (size_t i = 0; i < end; ++i) {
        const char c = code[i];
        if (c == '{') {
            stack.push_back({pendingKind, pendingName});
            pendingKind = 0;
            pendingName.clear();
        } else if (c == '}') {
            // A closing brace with no open one is passed over.
            if (!stack.empty()) stack.pop_back();
        } else if (c == ';') {
            // A declaration without a body, such as an abstract method, ends here; otherwise the
            // next brace would be taken for its body. The name left behind does no harm, as names
            // of kind 0 are not read.
            pendingKind = 0;
        } else if (((c | 0x20) == 'c' || (c | 0x20) == 'f') && (KeywordAt(code, i, "class") || KeywordAt(code, i, "function"))) {
            const bool cls = WordAt(code, i, "class");
            size_t j = i + (cls ? 5 : 8);
            while (j < code.size() && code[j] == ' ') ++j;
            // A function returning by reference has "&" before its name.
            if (j < code.size() && code[j] == '&') ++j;
            const size_t nameStart = j;
            while (j < code.size() && IsIdentifierChar(code[j])) ++j;
            pendingKind = cls ? 1 : 2;
            pendingName = AnsiString(code.substr(nameStart, j - nameStart));
            if (pendingName.empty()) pendingKind = 0;  // an anonymous function or class
            // Goes on behind the name, so that a name is not itself read as a keyword.
            i = j > i ? j - 1 : i;
        }
    }
    // The innermost class counts, and functions around that class are left out of the path, which
    // then starts at its method.
    size_t from = 0;
    for (size_t k = stack.size(); k-- > 0;)
        if (stack[k].kind == 1) {
            className = stack[k].name;
            from = k + 1;
            break;
        }
    for (size_t k = from; k < stack.size(); ++k)
        if (stack[k].kind == 2) functionPath.push_back(stack[k].name);
}

// Returns upper case, with several types separated by commas; a type without a wider set comes
// back alone.
AnsiString WidenPhpTypeWord(std::string_view type) {
    const AnsiString upper = UpperText(type);
    if (upper == "STRING") return "STRING,INT,BOOL";
    if (upper == "INT") return "INT,FLOAT,BOOL";
    if (upper == "FLOAT") return "FLOAT,INT";
    return upper;
}

namespace {
// Far more than the 2000 characters PhpContextAtCaret looks at past the caret, so the cut does not
// change its answer.
constexpr size_t kPhpBlockAfterCaret = 64 * 1024;
} // namespace

// Does the work of PhpScriptAtCaret on the model's lines without joining the page: it finds the
// opening line going up, joins just the block and lets PhpScriptAtCaret finish.
int PhpScriptAtCaretOfModel(const editor::TCustomMemoSource& model, int caret, AnsiString& script) {
    script.clear();
    const editor::TDCStringListEx& store = model.LineStore();
    const int n = store.Count();
    if (n == 0) return PhpScriptAtCaret("", caret, script);
    // Positions count one character per line break, so the last one is all the lengths plus n - 1:
    // for "ab" and "cd" it is 5, and the second line starts at 3. The sum is made in 64 bits
    // before it is narrowed.
    caret = static_cast<int>(std::clamp<int64_t>(caret, 0, store.LengthBefore(n) + n - 1));
    const int line = store.LineOfPosition(caret, 1);
    const size_t column = static_cast<size_t>(caret - (store.LengthBefore(line) + line));
    // The last "<?" (not "<?xml") before the caret, unless a "?>" follows it there.
    int openLine = -1;
    size_t openAt = npos;
    for (int l = line; l >= 0 && openLine < 0; --l) {
        const std::string& text = store.RawRef(l);
        // On the caret's line only the text before the caret counts; the column is cut to the
        // length of the text.
        const std::string_view before = std::string_view(text).substr(0, l == line ? std::min(column, text.size()) : text.size());
        size_t open = before.rfind("<?");
        while (open != npos && WordAt(text, open + 2, "xml")) open = open == 0 ? npos : before.rfind("<?", open - 1);
        const size_t closed = before.rfind("?>");
        // Going up, a "?>" met before any opening tag settles that the caret is outside PHP.
        if (closed != npos && (open == npos || closed > open)) return -1;
        if (open != npos) {
            openLine = l;
            openAt = open;
        }
    }
    if (openLine < 0) return -1;
    // The block from there through the first "?>" after it, lines joined by CR; of what
    // follows the caret only the lines near it (the list reads the word and the context
    // at the caret there: the rest of a block that runs on for megabytes changes nothing).
    AnsiString block;
    size_t caretInBlock = npos;
    for (int l = openLine; l < n; ++l) {
        const std::string& text = store.RawRef(l);
        const size_t from = l == openLine ? openAt : 0;
        const size_t close = text.find("?>", l == openLine ? openAt + 2 : 0);
        // One character per break, the same as in the model's positions, so the caret's distance
        // from the opening tag is equal in both.
        if (l > openLine) block += '\r';
        if (l == line) caretInBlock = block.size() + column - from;
        block.append(text, from, close == npos ? npos : close + 2 - from);
        if (close != npos) break;
        // Lines are dropped only after the caret's own line, so the caret always lies in the
        // block.
        if (caretInBlock != npos && l > line && block.size() > caretInBlock + kPhpBlockAfterCaret) break;
    }
    const int64_t openOffset = store.LengthBefore(openLine) + openLine + static_cast<int64_t>(openAt);
    // With the lines "<p>" and "<?php f" and the caret at the end, 11, the block starts at 4, the
    // caret in it is 7, and the script " f" gets the offset 2.
    return PhpScriptAtCaret(block, caret - static_cast<int>(openOffset), script);
}

void PhpInsightAtCaret(TCodeInsightList& list, const documents::TPhpInsightRequest& request) {
    try {
        PhpInsightOf(list, request);
    } catch (const TScanPending&) {
        // The builder may have added items before the exception; a pending list is handed over
        // empty.
        list.Clear();
        list.Pending = true;
    }
}

namespace {

// What the list reads of the block around the caret. The list asked while the outline is
// still being made is asked again once it is in, for the same text and caret: the block is
// then read once. Kept per thread, for one model, text version and caret.
struct TReadBlock {
    // Used only to compare with the request's model, not to reach it, as the model may be gone by
    // then.
    const editor::TCustomMemoSource* model = nullptr;
    uint64_t stamp = 0;
    // Position in the whole document; the caret below is the one in the script.
    int documentCaret = -1;
    AnsiString script;
    int caret = -1;
    int context = 0;
    AnsiString contents;
    int offset = -1;
    AnsiString code;
    AnsiString className;
    std::vector<AnsiString> functionPath;
};

TReadBlock& LastReadBlock() {
    thread_local TReadBlock kept;
    return kept;
}

// Reads the block; its caret stays negative when the caret is not in PHP code.
void ReadBlock(const documents::TPhpInsightRequest& request, TReadBlock& out) {
    out.caret = request.Model ? PhpScriptAtCaretOfModel(*request.Model, request.DocumentCaret, out.script)
                              : PhpScriptAtCaret(request.DocumentText, request.DocumentCaret, out.script);
    // The other fields are left unread, so callers must test the caret before using them.
    if (out.caret < 0) return;
    // "self" is read as the class itself.
    for (size_t at = language::FindText(out.script, "self"); at != npos; at = language::FindText(out.script, "self", at + 4))
        out.script.replace(at, 4, "$ths");
    // "$ths" is as long as "self", so the caret still fits. The context is read before the strings
    // are blanked, as it needs their quotes and contents.
    out.context = PhpContextAtCaret(out.script, out.caret, out.contents, out.offset);
    out.code = out.script;
    // Braces, brackets and commas in strings would mislead the scope and call searches, which read
    // this copy.
    language::BlankQuotedStringsWithSpaces(out.code);
    EnclosingPhpScope(out.code, out.caret, out.className, out.functionPath);
}

void PhpInsightOf(TCodeInsightList& list, const documents::TPhpInsightRequest& request) {
    TPlace place(request);
    // A text version of 0 is a model never changed: no version to tell two of them apart.
    const uint64_t stamp = request.Model ? request.Model->LineStore().TextStamp() : 0;
    TReadBlock& kept = LastReadBlock();
    TReadBlock fresh;
    const TReadBlock* read = &kept;
    // All of model, version and caret must match; a reading that found no PHP is kept in the same
    // way.
    if (stamp == 0 || kept.model != request.Model || kept.stamp != stamp || kept.documentCaret != request.DocumentCaret) {
        ReadBlock(request, fresh);
        fresh.model = request.Model;
        fresh.stamp = stamp;
        fresh.documentCaret = request.DocumentCaret;
        // The pointer already stands on the kept block, so it sees the new reading; one without a
        // version stays local and leaves the kept block alone.
        if (stamp != 0) kept = std::move(fresh);
        else read = &fresh;
    }
    if (read->caret < 0) return;
    // Points into the reading without copying it, so the reading must stay unchanged until the
    // list is done.
    place.script = &read->script;
    place.caret = read->caret;
    place.code = &read->code;
    place.className = read->className;
    place.functionPath = read->functionPath;
    const int context = read->context;
    const AnsiString& contents = read->contents;
    const int offset = read->offset;
    switch (context) {
    case 1: CodeList(list, place); break;
    case 2:
    case 3: StringList(list, place, context, contents, offset); break;
    case 4: {
        std::vector<AnsiString> names;
        for (const auto& cls : place.Scanner().Classes) names.push_back(cls->Name);
        language::SortIgnoreCase(names);
        for (const AnsiString& name : names) AddItem(list, name, kImagePhpClass);
        break;
    }
    // Leaves at once: member lists are neither filtered nor preselected here.
    case 5: MemberList(list, place); return;
    default: break;
    }
    // Filtering uses the word only up to the caret, while the preselection below uses the whole
    // word. Lists in strings are not filtered here.
    if ((context == 0 || context == 1 || context == 4) && foundation::Code_Insight_PHP_OnlyBeginningWithWrittenText)
        list.Filter(place.Word(true));
    if (context <= 4) {
        list.Preselect(place.Word(false));
        list.ScrollToTop = true;
    }
}

} // namespace

// Reads the block afresh from the request's text and does not use the block kept for lists. The
// place's script and code pointers stay on its own strings, which are filled here.
AnsiString PhpHintAtCaret(const documents::TPhpInsightRequest& request) {
    TPlace place(request);
    place.caret = PhpScriptAtCaret(request.DocumentText, request.DocumentCaret, place.ownScript);
    if (place.caret < 0) return "";
    AnsiString contents;
    int offset = -1;
    // A tag written in a double-quoted string explains itself.
    if (PhpContextAtCaret(place.ownScript, place.caret, contents, offset) == 2) {
        AnsiString tagText, tagName, attribute;
        documents::GetTagAtPosition(contents, offset, tagText, tagName, attribute);
        // A string without a tag at the caret goes on to the call hint, since the string may
        // itself be an argument.
        if (!tagName.empty()) {
            documents::TJsInsightContext js = documents::TJsInsightContext::FromSettings();
            js.DocumentText = request.DocumentText;
            js.DocumentCaret = request.DocumentCaret;
            return documents::TagHintAt(contents, offset, request.Markup.DocumentSet, js);
        }
    }
    place.ownCode = place.ownScript;
    language::BlankQuotedStringsWithSpaces(place.ownCode);
    EnclosingPhpScope(place.ownCode, place.caret, place.className, place.functionPath);
    AnsiString call;
    int index = 0;
    if (!CallAtCaret(place.ownCode, place.caret, call, index)) return "";
    AnsiString arguments;
    bool found = false;
    language::TPhpDataFunctionInfo info;
    // Built-ins are looked up first, so for them the page's outline is not needed and no scan is
    // made.
    if (language::TPhpData* php = language::TagDataFactory().GetPhpData(); php && php->FindFunction(call, info)) {
        arguments = info.Arguments;
        found = true;
    }
    // The project's functions: nested in the functions around the caret, then top-level.
    for (std::vector<AnsiString> path = place.functionPath; !found && !path.empty(); path.pop_back())
        if (TPhpFunction* f = place.EnclosingFunction(path))
            for (const auto& inner : f->GetInnerFunctions())
                if (!found && inner->Name == call) {
                    arguments = inner->Parameters;
                    found = true;
                }
    // Reached only when neither the built-ins nor the nested functions know the name, so an inner
    // function goes before a top-level one.
    if (!found)
        if (TPhpFunction* f = place.Scanner().FindFunction(call)) {
            arguments = f->Parameters;
            found = true;
        }
    if (!found) return "";
    if (TakesNoArguments(arguments)) return language::Ansi("[brak argumentów]");
    // The index counts from 1, as CallAtCaret gives it. The setting says whether to show types
    // while the parameter says whether to hide them, hence the negation.
    return documents::FormatArgumentHint(arguments, index, !foundation::CodeTips_PHP_ShowFunctionArgumentsTypes,
                                         foundation::CodeTips_PHP_BoldCurrentArgument);
}

void InstallPhpInsight() {
    documents::SetPhpInsightHook(PhpInsightAtCaret);
    documents::SetPhpHintHook(PhpHintAtCaret);
    // Gives the text of a page just opened to the scan, so that its first outline need not join
    // the lines again.
    documents::SetOpenedPageTextHook(SeedPhpDocumentScan);
}
void UninstallPhpInsight() {
    // The hooks go first, so that no new request comes through them while the running scans are
    // waited for.
    documents::SetPhpInsightHook({});
    documents::SetPhpHintHook({});
    documents::SetOpenedPageTextHook({});
    // An outline still being made on a worker must not outlive the program's parts.
    WaitForPhpDocumentScans();
}

} // namespace panels
