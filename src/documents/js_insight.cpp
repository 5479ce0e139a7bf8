/*
 * Builds the JavaScript code-insight list and hint for a caret, and the edits that write a chosen
 * entry. JsInsight reads the dotted path before the caret, tries the document's indexers first,
 * and then offers root names for a path without a dot or members of the object before the last
 * dot. The object's type comes from a literal, a "new" expression or the type calculator, which
 * also gets the forms found in the document. JsHint reads the same path but answers with a text.
 * Two positions are in play: `caret` counts in the script handed over, DocumentCaret in the whole
 * document.
 */
#include "documents/js_insight.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "documents/general_routines.h"
#include "documents/html_hint.h"
#include "foundation/global_options.h"
#include "language/block_scanners.h"
#include "language/js_scanner.h"
#include "language/lang_text.h"
#include "language/script_data.h"
#include "language/script_object_data.h"
#include "language/tag.h"
#include "language/tag_data_factory.h"

namespace documents {

using language::LowerText;
using language::SameText;
using language::StartsWithText;
using language::ReplaceAll;

namespace {

constexpr size_t kJsInsightNpos = AnsiString::npos;

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Characters that end a path outside quotes and brackets. Besides the blank and the list
// and assignment marks, the operators: "a>b." must not read as the path "a>b".
bool EndsPath(char c) {
    return c == ' ' || c == ',' || c == ';' || c == '=' || c == '\t' || c == '\r' || c == '\n' ||
           std::string_view("!&|?:<>+-*/%^~{}").find(c) != std::string_view::npos;
}

// GetScriptPathAtCaret with the offset where the path starts.
bool PathBeforeCaret(std::string_view text, int offset, AnsiString& path, int& start) {
    path.clear();
    start = offset;
    const int last = offset - 1;
    // Looks at no more than 401 characters, which bounds the work in a long script.
    const int stop = std::max(0, last - 400);
    int parens = 0, brackets = 0;
    bool quoted = false;
    AnsiString reversed;
    int i = last;
    // An offset beyond the text ends the loop at once and leaves an empty path.
    for (; i >= stop && i < static_cast<int>(text.size()); --i) {
        const char c = text[static_cast<size_t>(i)];
        if (IsQuote(c)) {
            quoted = !quoted;
            // Inside an indexer the key stays with its quotes; a string literal outside one
            // keeps its two quotes, so that its type can be told.
            if (parens == 0) reversed.push_back(c);
            continue;
        }
        if (quoted) {
            // The content of a string is kept within an indexer only: forms["a"] stays whole,
            // while "abc".le becomes "".le.
            if (parens == 0 && brackets > 0) reversed.push_back(c);
            continue;
        }
        // Within brackets these characters belong to an argument or a key and do not end the path.
        if (parens == 0 && brackets == 0 && EndsPath(c)) break;
        if (c == ')') {
            ++parens;
            continue;
        }
        if (c == '(') {
            // An unmatched "(" is the call the caret stands in: "alert(doc" gives "doc".
            if (parens == 0) break;
            --parens;
            continue;
        }
        if (c == ']') {
            ++brackets;
        } else if (c == '[') {
            // An unmatched "[" is the indexer the caret stands in, so the path begins after it.
            if (brackets == 0) break;
            --brackets;
        }
        if (parens == 0) reversed.push_back(c);
    }
    if (parens != 0 || brackets != 0 || quoted) return false;
    // `i` rests on the character that ended the path, or one before the searched range.
    start = i + 1;
    path.assign(reversed.rbegin(), reversed.rend());
    return true;
}

// The rest of the name to the right of the caret, at most 50 characters. JsHint joins it to the
// path, so that a caret in the middle of a name finds the whole name.
AnsiString WordAfter(std::string_view text, int offset) {
    AnsiString word;
    for (size_t i = static_cast<size_t>(std::max(0, offset)); i < text.size() && word.size() < 50; ++i) {
        const char c = text[i];
        if (std::string_view("[]()\".<>, ").find(c) != std::string_view::npos) break;
        word.push_back(c);
    }
    return word;
}

bool IsIndexKeyChar(char c) {
    // isalnum needs an unsigned value. Bytes from 0x80 up count as key characters, so that
    // national letters do not end a key.
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || u >= 0x80 || IsQuote(c);
}

// The start tags of a name in the text, each with its text from "<" to ">".
template <typename F>
void ForEachStartTag(std::string_view text, std::string_view name, F&& visit) {
    // The search finds the opening "<" with the name, which longer names share, so the character
    // after it is tested as well.
    const AnsiString open = "<" + AnsiString(name);
    size_t from = 0;
    while ((from = language::FindText(text, open, from)) != kJsInsightNpos) {
        const size_t after = from + open.size();
        if (after < text.size() && (std::isalnum(static_cast<unsigned char>(text[after])) || text[after] == ':')) {
            // "<formula" or "<form:x" is another tag; the search goes on after the part that
            // matched.
            from = after;
            continue;
        }
        const size_t end = text.find('>', after);
        if (end == kJsInsightNpos) return;
        // The visitor gets the tag's text and the offset where its content starts; answering false
        // ends the walk.
        if (!visit(text.substr(from, end - from + 1), end + 1)) return;
        from = end + 1;
    }
}

// Gives the named controls as "name=Kind" lines in document order. The kinds are compared with
// resolved types in ElementClassOf, so their spelling matters.
std::vector<AnsiString> ControlsOfFormContent(std::string_view content) {
    std::vector<AnsiString> list;
    std::vector<AnsiString> radios;
    size_t from = 0;
    while ((from = content.find('<', from)) != kJsInsightNpos) {
        const size_t end = content.find('>', from);
        if (end == kJsInsightNpos) break;
        const language::TTag tag = language::TTag::CreateFromText(content.substr(from, end - from + 1));
        from = end + 1;
        const AnsiString name = tag.GetArgumentValue("name", false);
        // A control without a name cannot be reached by one and is left out.
        if (name.empty() || !tag.HasArgument("name", false)) continue;
        if (SameText(tag.Name, "select")) {
            list.push_back(name + "=Select");
        } else if (SameText(tag.Name, "textarea")) {
            list.push_back(name + "=Textarea");
        } else if (SameText(tag.Name, "input") && tag.HasArgument("type", false)) {
            // An input without a type attribute does not come this far and is not listed.
            const AnsiString type = tag.GetArgumentValue("type", false);
            if (SameText(type, "file")) {
                list.push_back(name + "=FileUpload");
            } else if (SameText(type, "radio")) {
                // Radio buttons that share a name form one group, which is listed once.
                if (std::find(radios.begin(), radios.end(), name) != radios.end()) continue;
                radios.push_back(name);
                list.push_back(name + "=Radio");
            } else if (!type.empty()) {
                // Other types are written with a capital first letter: "checkbox" gives
                // "Checkbox". The type is not empty here, so kind[0] exists.
                AnsiString kind = LowerText(type);
                kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
                list.push_back(name + "=" + kind);
            }
        }
    }
    return list;
}

// A form that is not closed yet reaches to the end of the text, as it may while the page is being
// typed.
AnsiString FormContent(std::string_view text, size_t contentStart) {
    const size_t close = language::FindText(text, "</form>", contentStart);
    return AnsiString(text.substr(contentStart, close == kJsInsightNpos ? kJsInsightNpos : close - contentStart));
}

// The name part of "name=Kind" lines.
std::vector<AnsiString> NamesOf(const std::vector<AnsiString>& lines) {
    std::vector<AnsiString> names;
    for (const AnsiString& line : lines) names.push_back(line.substr(0, line.find('=')));
    return names;
}

bool ParseIndex(std::string_view digits, int& index) {
    // At most six digits, so that stoi cannot overflow: the largest value is 999999.
    if (digits.empty() || digits.size() > 6) return false;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    index = std::stoi(AnsiString(digits));
    return true;
}

// The controls of the form a reference names: forms["a"], forms[0] or a plain name.
std::vector<AnsiString> ControlsOfReference(std::string_view document, std::string_view reference) {
    std::vector<AnsiString> controls;
    if (StartsWithText(reference, "forms[")) {
        // The 6 is the length of "forms[", so `rest` begins with the key.
        const std::string_view rest = reference.substr(6);
        if (!rest.empty() && IsQuote(rest[0])) {
            const size_t close = rest.find(rest[0], 1);
            // For forms["a"] `rest` begins with the quote and its partner is at 2, so 2 - 1 = 1
            // character is the name. With the closing quote missing, the rest of the reference is
            // the name.
            CollectFormControls(document, rest.substr(1, close == kJsInsightNpos ? kJsInsightNpos : close - 1), controls);
        } else {
            int index = 0;
            // An index that is not a plain number, such as a variable, gives no controls.
            if (ParseIndex(rest.substr(0, rest.find(']')), index)) CollectFormControlsByIndex(document, index, controls);
        }
    } else {
        // The name ends at the first dot: "myform.elements[" looks for the form "myform".
        CollectFormControls(document, reference.substr(0, reference.find('.')), controls);
    }
    return controls;
}


// In a page the text outside the client-side script blocks is blanked instead of cut out.
// DocumentCaret is used as an offset into the result, so the script must keep its position.
AnsiString ScriptOfDocument(const TJsInsightContext& context) {
    AnsiString text(context.DocumentText);
    if (!context.JavaScriptDocument) {
        language::TScriptBlockScanner scanner;
        scanner.Language = 0;
        scanner.ServerSide = false;
        scanner.Scan(text);
        scanner.BlankOutsideBlocks(text);
    }
    return text;
}

// The type of a path whose first piece is a literal or a constructed object ("new X"),
// the rest followed member by member.
AnsiString TypeFromFirst(language::TMultipleScriptObjectData& sets, AnsiString type, std::string_view rest) {
    // `type` is the type reached so far, and each piece of `rest` replaces it by the type of that
    // member. The answer is empty as soon as a member is unknown.
    size_t from = 0;
    while (!type.empty() && from < rest.size()) {
        size_t dot = rest.find('.', from);
        if (dot == kJsInsightNpos) dot = rest.size();
        AnsiString piece(rest.substr(from, dot - from));
        from = dot + 1;
        // An empty piece comes from a doubled or leading dot and is passed over.
        if (piece.empty()) continue;
        const bool bracket = piece.find('[') != kJsInsightNpos;
        language::TScriptObjectPropertyInfo info;
        if (!sets.ReadMember(type, piece.substr(0, piece.find('[')), info)) return "";
        // For a piece with an index, such as "rows[0]", the member "rows" is read and the type of
        // its items taken.
        type = bracket ? info.TypeOfItem : info.Type;
    }
    return type;
}

// The object model names forms and their controls by element class: the calculator's
// "Form" and a control's kind ("Text", "Select", …) read as those classes when the sets
// have no object of that name (or, for a control, always: "Text" is also the text node).
AnsiString ElementClassOf(language::TMultipleScriptObjectData& sets, const AnsiString& type, std::string_view object,
                          const std::vector<language::TScriptFormInfo>& forms) {
    language::TScriptObjectTypeInfo info;
    // "Form" is kept if the sets describe an object of that name; otherwise it reads as the form
    // element class.
    if (SameText(type, "form")) return sets.ReadObjectInfo(type, info) ? type : AnsiString("HTMLFormElement");
    AnsiString last(object.substr(object.rfind('.') == kJsInsightNpos ? 0 : object.rfind('.') + 1));
    if (StartsWithText(last, "elements[")) {
        // For elements["city"] the control's name is the text between the quotes. An index without
        // quotes leaves `last` empty, which matches no control.
        const size_t q = last.find_first_of("\"'");
        const size_t e = q == kJsInsightNpos ? kJsInsightNpos : last.find(last[q], q + 1);
        last = e == kJsInsightNpos ? AnsiString() : last.substr(q + 1, e - q - 1);
    }
    for (const language::TScriptFormInfo& form : forms)
        for (const auto& [name, kind] : form.Controls)
            if (name == last && kind == type) {
                if (SameText(kind, "select")) return "HTMLSelectElement";
                if (SameText(kind, "textarea")) return "HTMLTextAreaElement";
                return "HTMLInputElement";
            }
    // No control has both this name and this kind, so the type stays as it was resolved, for
    // instance a real text node.
    return type;
}

void AddRootList(TCodeInsightList& list, const AnsiString& path, const TJsInsightContext& context,
                 language::TMultipleScriptObjectData& sets, bool allowFunctionCreation) {
    // The two entries that create a function are offered only while nothing has been typed.
    if (allowFunctionCreation && path.empty()) {
        list.Add(language::Ansi("Utwórz nową funkcję JavaScript"), "CREATE-FUNCTION-JAVASCRIPT", kImageJsCreateFunction);
        list.Add(language::Ansi("Utwórz nową funkcję VBScript"), "CREATE-FUNCTION-VBSCRIPT", kImageJsCreateFunction);
    }
    // Remembers where the names begin: the entries before this index replace no typed text and get
    // no TypedLength.
    const size_t first = list.Items.size();
    if (context.ShowLocalFunctions) {
        language::TJsScanner scanner;
        // The functions come from the script of the whole document, so those declared after the
        // caret are found too.
        scanner.Scan(ScriptOfDocument(context));
        std::vector<AnsiString> names;
        for (const language::TJsFunction& f : scanner.Functions)
            if (!language::Trim(f.Name).empty()) names.push_back(language::Trim(f.Name.substr(0, f.Name.find('('))));
        language::SortIgnoreCase(names);
        for (const AnsiString& name : names) list.Add(name + "()", "JS-ROOTFUNCTION", kImageJsFunction);
    }
    std::vector<AnsiString> properties, functions;
    if (context.ShowGlobalProperties || context.ShowGlobalFunctions) {
        language::TScriptData* globals =
            context.Globals ? context.Globals : language::TagDataFactory().GetScriptData("JavaScript");
        // Names of both kinds are read in one call, and the settings then drop the kind that is
        // not wanted.
        if (globals) globals->GetGlobalNames(properties, functions);
        if (!context.ShowGlobalProperties) properties.clear();
        if (!context.ShowGlobalFunctions) functions.clear();
    }
    std::vector<AnsiString> roots;
    sets.GetRootItems(roots);
    for (const AnsiString& line : roots) {
        const size_t eq = line.find('=');
        const AnsiString name = line.substr(0, eq);
        // Other root items are offered by their own name; for "_ROOT_" the members of the object
        // named after "=" are offered as global names. This happens whatever the two global
        // settings say.
        if (!SameText(name, "_ROOT_")) {
            properties.push_back(name);
            continue;
        }
        language::TPropertiesAndMethodsFilter filter;
        filter.StaticMode = 1;
        filter.HideDeprecated = context.HideDeprecated;
        filter.HideInternal = context.HideInternal;
        filter.OnlyShownByDefault = true;
        std::vector<AnsiString> p, m;
        sets.GetMembersFiltered(eq == kJsInsightNpos ? AnsiString() : line.substr(eq + 1), filter, p, m);
        properties.insert(properties.end(), p.begin(), p.end());
        functions.insert(functions.end(), m.begin(), m.end());
    }
    language::SortIgnoreCase(properties);
    for (const AnsiString& name : properties) list.Add(name, "JS-ROOTFUNCTION", kImageJsProperty);
    for (const AnsiString& name : functions) list.Add(name + "()", "JS-ROOTFUNCTION", kImageJsFunction);
    // JsRootNameEdit later replaces this many characters before the caret, which are the path
    // typed when the list was made.
    for (size_t i = first; i < list.Items.size(); ++i) list.Items[i].TypedLength = static_cast<int>(path.size());
    list.Preselect(path);
}

void AddMemberList(TCodeInsightList& list, std::string_view text, int pathStart, const AnsiString& path,
                   const TJsInsightContext& context, language::TMultipleScriptObjectData& sets) {
    // The caller has made sure that the path holds a dot. "document.fo" is split into the object
    // "document" and the typed prefix "fo".
    const size_t dot = path.rfind('.');
    const AnsiString prefix = path.substr(dot + 1);
    const AnsiString object = path.substr(0, dot);
    // The members of this object are the id values found in the document, so no type is looked up.
    if (object == "vlay") {
        std::vector<AnsiString> ids;
        CollectAttributeValues(context.DocumentText, "", "id", ids);
        for (const AnsiString& id : ids) list.Add(id, "JS-PROPERTY", kImageNone);
        list.Preselect(prefix);
        return;
    }
    // A literal or a constructed object first: its type is known without the calculator.
    AnsiString type;
    // The first piece decides whether the type is known at once; `rest` holds the members between
    // it and the last dot.
    const size_t firstDot = object.find('.');
    const AnsiString first = object.substr(0, firstDot);
    const std::string_view rest = firstDot == kJsInsightNpos ? std::string_view() : std::string_view(object).substr(firstDot + 1);
    bool known = false;
    // PathBeforeCaret reduces a string literal to its two quotes, so the piece "" stands for a
    // string.
    if (first.size() >= 2 && IsQuote(first.front()) && first.back() == first.front()) {
        type = TypeFromFirst(sets, "String", rest);
        known = true;
    } else if (!first.empty() && first.front() == '[') {
        type = TypeFromFirst(sets, "Array", rest);
        known = true;
    } else {
        // "new" is not part of the path, because the blank ends it, so it is looked for in the
        // text before the path's start.
        int i = pathStart - 1;
        while (i >= 0 && text[static_cast<size_t>(i)] == ' ') --i;
        // `i` is on the last character of the word. In "new Date." the path starts at 4, `i` goes
        // back to 2, and offsets 0 to 2 are compared. A letter or digit before it, as in "renew",
        // rules the word out.
        if (i >= 2 && text.substr(static_cast<size_t>(i) - 2, 3) == "new" &&
            (i == 2 || !std::isalnum(static_cast<unsigned char>(text[static_cast<size_t>(i) - 3])))) {
            type = TypeFromFirst(sets, first, rest);
            known = true;
        }
    }
    // Declared outside the block because its forms are read below in either case; for a known type
    // the list is empty.
    language::TScriptTypeCalculator calculator;
    calculator.ObjectSets = &sets;
    if (!known) {
        calculator.ScriptText = ScriptOfDocument(context);
        calculator.FunctionName = GetEnclosingFunctionName(calculator.ScriptText, context.DocumentCaret);
        std::vector<AnsiString> forms;
        CollectFormNames(context.DocumentText, forms);
        for (size_t f = 0; f < forms.size(); ++f) {
            language::TScriptFormInfo info;
            info.Name = forms[f];
            std::vector<AnsiString> controls;
            // CollectFormNames and CollectFormControlsByIndex both count just the forms with a
            // name attribute, so index f means the same form in both. A change to one needs the
            // same change in the other.
            CollectFormControlsByIndex(context.DocumentText, static_cast<int>(f), controls);
            for (const AnsiString& line : controls) {
                const size_t eq = line.find('=');
                info.Controls.emplace_back(line.substr(0, eq), line.substr(eq + 1));
            }
            calculator.Forms.push_back(std::move(info));
        }
        type = calculator.ResolveType(object);
    }
    // `type` is kept beside the element class, because the tests for "document" and "form" below
    // need the resolved name.
    const AnsiString memberType = ElementClassOf(sets, type, object, calculator.Forms);
    language::TPropertiesAndMethodsFilter filter;
    filter.HideDeprecated = context.HideDeprecated;
    filter.HideInternal = context.HideInternal;
    filter.Version = context.OnlyCompatibleWith;
    std::vector<AnsiString> properties, methods;
    if (!memberType.empty()) {
        filter.StaticMode = 1;
        sets.GetMembersFiltered(memberType, filter, properties, methods);
    } else if (object.find('.') == kJsInsightNpos && !object.empty()) {
        // The type is unresolved and the object is a single name, which may itself be an object of
        // the sets, such as Math. It is looked up with the other static mode.
        filter.StaticMode = 0;
        sets.GetMembersFiltered(object, filter, properties, methods);
    }
    for (const AnsiString& name : properties) list.Add(name, "JS-PROPERTY", kImageJsProperty);
    if (SameText(type, "document")) {
        std::vector<AnsiString> forms;
        CollectFormNames(context.DocumentText, forms);
        for (const AnsiString& name : forms) list.Add(name, "JS-PROPERTY", kImageNone);
    } else if (SameText(type, "form")) {
        // The start is tested on a lower-case copy and cut from the original, so the names keep
        // their case. The cuts are the lengths of the two starts: 16 and 9, so "document.forms[0]"
        // leaves "forms[0]".
        const AnsiString lower = LowerText(object);
        AnsiString reference = object;
        if (StartsWithText(lower, "window.document.")) reference = object.substr(16);
        else if (StartsWithText(lower, "document.")) reference = object.substr(9);
        for (const AnsiString& name : NamesOf(ControlsOfReference(context.DocumentText, reference)))
            list.Add(name, "JS-PROPERTY", kImageNone);
    }
    auto byCaption = [](const TCodeInsightItem& a, const TCodeInsightItem& b) { return CompareItemCaptions(a, b) < 0; };
    // Sorts what is in the list before the methods go in, so that properties, forms and controls
    // stand in one order with the methods after them.
    std::stable_sort(list.Items.begin(), list.Items.end(), byCaption);
    for (const AnsiString& name : methods) list.Add(name + "()", "JS-METHOD", kImageJsFunction);
    // With this setting the methods are mixed in among the rest by caption; stable sorting keeps
    // entries with equal captions in their order.
    if (context.AlphaSort) std::stable_sort(list.Items.begin(), list.Items.end(), byCaption);
    list.Preselect(prefix);
}

// The name split for writing: a call keeps the caret between its brackets.
void SplitName(std::string_view name, AnsiString& before, AnsiString& after) {
    // "alert()" becomes "alert(" and ")", "rows[]" becomes "rows[" and "]". A name without a
    // closing bracket goes whole into `before`, and the caret ends after it.
    before = AnsiString(name);
    after.clear();
    if (!name.empty() && (name.back() == ')' || name.back() == ']')) {
        const size_t open = name.rfind(name.back() == ')' ? '(' : '[');
        if (open != kJsInsightNpos) {
            before = AnsiString(name.substr(0, open + 1));
            after = AnsiString(name.substr(open + 1));
        }
    }
}

} // namespace

// The object sets used by JsInsight and JsHint when the context brings none, one name to a line as
// SetSetNames is given them.
const char* const kJsObjectSetNames = "JS-core\nJS-html\nJS-regexp\nNodeJS\nReact\nAngularJS\nAngular\nVueJS";

// Fills in just the user's settings. The document text, its caret, the document kind and, where
// wanted, the sets and globals are for the caller to set.
TJsInsightContext TJsInsightContext::FromSettings() {
    TJsInsightContext context;
    context.ShowLocalFunctions = foundation::Code_Insight_JS_ShowLocalFunctions;
    context.ShowGlobalProperties = foundation::Code_Insight_JS_ShowGlobalProperties;
    context.ShowGlobalFunctions = foundation::Code_Insight_JS_ShowGlobalFunctions;
    context.HideDeprecated = foundation::Code_Insight_JS_HideDeprecated;
    context.HideInternal = foundation::Code_Insight_JS_HideInternal;
    context.OnlyCompatibleWith = foundation::Code_Insight_JS_OnlyCompatibileWith;
    context.AlphaSort = foundation::Code_Insight_JS_AlphaSortPropertiesAndMethods;
    return context;
}

// Cuts `text` and moves `offset` by the same amount, so both still mean the same place. False
// leaves both unchanged.
bool CutToScriptStart(AnsiString& text, int& offset, bool javaScriptDocument) {
    if (javaScriptDocument) return true;
    if (offset <= 0) return false;
    const std::string_view before = std::string_view(text).substr(0, std::min<size_t>(text.size(), static_cast<size_t>(offset)));
    const AnsiString upper = language::UpperText(before);
    // The search runs on an upper-case copy and takes the last start tag before the caret. The
    // position found is then used in the original text.
    const size_t tag = upper.rfind("<SCRIPT");
    if (tag == kJsInsightNpos) return false;
    const size_t end = text.find('>', tag);
    if (end == kJsInsightNpos) return false;
    text.erase(0, end + 1);
    // For "<script>var a" with offset 13 the tag ends at 7, so 8 characters go and the offset
    // becomes 5. A caret within the tag itself gives a negative offset, which JsInsight clamps to
    // 0.
    offset -= static_cast<int>(end + 1);
    return true;
}

bool GetScriptPathAtCaret(std::string_view text, int offset, AnsiString& wordAfter, AnsiString& path) {
    int start = 0;
    wordAfter.clear();
    if (!PathBeforeCaret(text, offset, path, start)) return false;
    wordAfter = WordAfter(text, offset);
    return true;
}

// Matches a small pattern language ending at the indexer's key: plain text, "[^.]*" for a run
// without a dot, and the operator class for one operator or bracket. `matched` gets the text from
// the pattern's start up to the key.
bool MatchPathBeforeCaret(std::string_view text, int caret, std::string_view pattern, AnsiString& matched) {
    // Recognised in a pattern as one fixed string and not parsed; the characters it accepts are
    // listed again in the matcher below, so the two must be changed together.
    static constexpr std::string_view kOperatorClass = "[ (\\[+-,;=/*]";
    matched.clear();
    caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    // Walk back over the pattern's pieces from each possible end before the caret.
    struct Piece {
        enum { Literal, Run, Operator } kind;
        AnsiString text;
    };
    std::vector<Piece> pieces;
    for (size_t i = 0; i < pattern.size();) {
        if (pattern.substr(i, 5) == "[^.]*") {
            pieces.push_back({Piece::Run, ""});
            i += 5;
        } else if (pattern.substr(i, kOperatorClass.size()) == kOperatorClass) {
            pieces.push_back({Piece::Operator, ""});
            i += kOperatorClass.size();
        } else {
            // Neighbouring plain characters are joined into one piece and later compared in one
            // go.
            if (pieces.empty() || pieces.back().kind != Piece::Literal) pieces.push_back({Piece::Literal, ""});
            pieces.back().text.push_back(pattern[i++]);
        }
    }
    // Matches the pieces ending at `end` (exclusive), backwards; the match's start or -1.
    auto matchBack = [&](auto&& self, int piece, int end) -> int {
        // No piece is left to match, so `end` is where the whole match starts.
        if (piece < 0) return end;
        const Piece& p = pieces[static_cast<size_t>(piece)];
        if (p.kind == Piece::Literal) {
            const int n = static_cast<int>(p.text.size());
            if (end < n || text.substr(static_cast<size_t>(end - n), static_cast<size_t>(n)) != p.text) return -1;
            return self(self, piece - 1, end - n);
        }
        if (p.kind == Piece::Operator) {
            if (end < 1 || std::string_view(" ([+-,;=/*").find(text[static_cast<size_t>(end - 1)]) == kJsInsightNpos) return -1;
            return self(self, piece - 1, end - 1);
        }
        // A run without a dot, the shortest first: the nearest operator bounds a name.
        int from = end;
        while (from > 0 && text[static_cast<size_t>(from - 1)] != '.') --from;
        // If the pieces before do not fit, the run grows by one character and they are tried
        // again.
        for (int s = end; s >= from; --s)
            if (int r = self(self, piece - 1, s); r >= 0) return r;
        return -1;
    };
    // The match must end in the indexer's key before the caret.
    int lowest = caret;
    while (lowest > 0 && IsIndexKeyChar(text[static_cast<size_t>(lowest - 1)])) --lowest;
    // Tries the ends from the caret back over the key typed so far. In document.forms["lo the end
    // just after "[" fits, so the typed key is not part of the match.
    for (int end = caret; end >= lowest; --end) {
        const int start = matchBack(matchBack, static_cast<int>(pieces.size()) - 1, end);
        if (start < 0) continue;
        // The caret inside the indexer: only key characters up to the "]" after it.
        const size_t close = text.find(']', static_cast<size_t>(end));
        // The indexer has to be closed already, at or after the caret. TableIndexEdit needs the
        // same "]" to know what to replace.
        if (close == kJsInsightNpos || static_cast<int>(close) < caret) return false;
        for (size_t i = static_cast<size_t>(end); i < close; ++i)
            if (!IsIndexKeyChar(text[i])) return false;
        matched = AnsiString(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
        return true;
    }
    return false;
}

// Gives the names in document order; forms without a name attribute are passed over. The visitor
// answers true throughout, so the whole text is walked.
void CollectFormNames(std::string_view text, std::vector<AnsiString>& list) {
    ForEachStartTag(text, "form", [&](std::string_view tagText, size_t) {
        const language::TTag tag = language::TTag::CreateFromText(tagText);
        if (tag.HasArgument("name", false)) list.push_back(tag.GetArgumentValue("name", false));
        return true;
    });
}

void CollectFormControls(std::string_view text, std::string_view formName, std::vector<AnsiString>& list) {
    ForEachStartTag(text, "form", [&](std::string_view tagText, size_t contentStart) {
        const language::TTag tag = language::TTag::CreateFromText(tagText);
        // The name is compared exactly, case included, and the first form that bears it ends the
        // search.
        if (!tag.HasArgument("name", false) || tag.GetArgumentValue("name", false) != formName) return true;
        const std::vector<AnsiString> controls = ControlsOfFormContent(FormContent(text, contentStart));
        list.insert(list.end(), controls.begin(), controls.end());
        return false;
    });
}

void CollectFormControlsByIndex(std::string_view text, int index, std::vector<AnsiString>& list) {
    int at = 0;
    ForEachStartTag(text, "form", [&](std::string_view tagText, size_t contentStart) {
        const language::TTag tag = language::TTag::CreateFromText(tagText);
        if (!tag.HasArgument("name", false)) return true;
        // `at` counts the named forms, so index 0 is the first form with a name. An index beyond
        // the last one adds nothing to the list.
        if (at++ != index) return true;
        const std::vector<AnsiString> controls = ControlsOfFormContent(FormContent(text, contentStart));
        list.insert(list.end(), controls.begin(), controls.end());
        return false;
    });
}

// Goes through the named functions before the offset and matches braces to find where their bodies
// end. The answer is empty outside any function.
AnsiString GetEnclosingFunctionName(std::string_view text, int offset) {
    AnsiString name;
    size_t from = 0;
    while ((from = text.find("function", from)) != kJsInsightNpos) {
        const size_t at = from;
        // Moves on by the 8 letters of "function" and not by the body, so that functions nested in
        // a body are visited as well.
        from += 8;
        // The word is the end of a longer name, such as "myfunction".
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
        if (static_cast<int>(at) >= offset) break;
        size_t i = from;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const size_t nameStart = i;
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' || text[i] == '$')) ++i;
        // A function without a name is passed over, and the offset inside it still counts for the
        // named function around it.
        if (i == nameStart) continue;
        const size_t open = text.find('{', i);
        if (open == kJsInsightNpos) break;
        int depth = 0;
        size_t close = open;
        // If the closing brace is missing, `close` ends at the text's length, so an unfinished
        // body reaches to the end.
        for (; close < text.size(); ++close) {
            if (text[close] == '{') ++depth;
            else if (text[close] == '}' && --depth == 0) break;
        }
        // The last (innermost) function whose body holds the offset.
        if (static_cast<int>(open) < offset && static_cast<int>(close) >= offset)
            name = AnsiString(text.substr(nameStart, i - nameStart));
    }
    return name;
}

void JsInsight(TCodeInsightList& list, std::string_view script, int caret, const TJsInsightContext& context,
               bool allowFunctionCreation) {
    // Line breaks and tabs become blanks one for one in a copy, so offsets stay the same and the
    // tests below need to know the blank only.
    AnsiString text(script);
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    // The added blank gives text[caret] a character to read when the caret is at the end, and
    // makes that place look like the end of a word.
    text.push_back(' ');
    caret = std::clamp(caret, 0, static_cast<int>(text.size()) - 1);
    AnsiString path;
    int pathStart = caret;
    // Unpaired brackets or quotes count as nothing typed.
    if (!PathBeforeCaret(text, caret, path, pathStart)) path.clear();
    // The sets belong to the data cache, which may have been renewed since the last list.
    language::TMultipleScriptObjectData shipped;
    // The standard sets are loaded only when the context has none; `shipped` lives as long as this
    // call, and `sets` may refer to it.
    if (!context.Sets) shipped.SetSetNames(kJsObjectSetNames);
    language::TMultipleScriptObjectData& sets = context.Sets ? *context.Sets : shipped;

    // The document's collections inside their indexers.
    static const std::pair<const char*, std::vector<std::pair<const char*, const char*>>> kIndexers[] = {
        {"document.anchors[", {{"a", "name"}, {"a", "id"}}},
        {"document.applets[", {{"applet", "name"}}},
        {"document.all[", {{"", "id"}}},
        {"document.ids[", {{"", "id"}}},
        {"document.images[", {{"img", "name"}, {"img", "id"}}},
        {"document.layers[", {{"layer", "name"}, {"ilayer", "name"}}},
    };
    AnsiString matched;
    auto offerIndex = [&](const std::vector<AnsiString>& names) {
        for (const AnsiString& name : names) list.Add(name, "JS-TABLEINDEX", kImageNone);
    };
    // The indexers come before the path is used, because their key is taken from the document and
    // not from the object sets.
    if (MatchPathBeforeCaret(text, caret, "document.forms[", matched)) {
        std::vector<AnsiString> names;
        CollectFormNames(context.DocumentText, names);
        offerIndex(names);
        return;
    }
    for (const auto& [pattern, sources] : kIndexers) {
        if (!MatchPathBeforeCaret(text, caret, pattern, matched)) continue;
        std::vector<AnsiString> names;
        for (const auto& [tag, attribute] : sources) CollectAttributeValues(context.DocumentText, tag, attribute, names);
        offerIndex(names);
        // The indexer is settled even if the document has no fitting element: the list then stays
        // empty and no root names are offered.
        return;
    }
    if (MatchPathBeforeCaret(text, caret, "document.[^.]*.elements[", matched)) {
        // The 9 is the length of "document.": "document.myform.elements[" leaves
        // "myform.elements[", from which ControlsOfReference takes the form.
        offerIndex(NamesOf(ControlsOfReference(context.DocumentText, matched.substr(9))));
        return;
    }
    if (MatchPathBeforeCaret(text, caret, "[ (\\[+-,;=/*][^.]*.elements[", matched)) {
        // The match starts with the operator or blank before the name. In " myform.elements[" the
        // dot is at 7, so 7 - 1 = 6 characters from offset 1 give "myform".
        const AnsiString name = matched.substr(1, matched.find('.') - 1);
        std::vector<AnsiString> controls;
        CollectFormControls(context.DocumentText, name, controls);
        offerIndex(NamesOf(controls));
        return;
    }

    const char after = text[static_cast<size_t>(caret)];
    const char before = caret > 0 ? text[static_cast<size_t>(caret) - 1] : ' ';
    // Root names are offered at the end of a word, or between an opening character and a closing
    // bracket, as in "alert()" with the caret inside. Within a word there is no list.
    if (path.find('.') == kJsInsightNpos) {
        if (after == ' ' || ((before == ' ' || before == '(' || before == ',' || before == '[') && (after == ')' || after == ']')))
            AddRootList(list, path, context, sets, allowFunctionCreation);
        return;
    }
    AddMemberList(list, text, pathStart, path, context, sets);
}

// Outside a script block there is nothing to offer. The context goes on unchanged, so its caret
// still counts in the whole document while `caret` counts in the cut text.
void JsInsightAtCaret(TCodeInsightList& list, const TJsInsightContext& context) {
    AnsiString text(context.DocumentText);
    int caret = context.DocumentCaret;
    if (!CutToScriptStart(text, caret, context.JavaScriptDocument)) return;
    JsInsight(list, text, caret, context, false);
}

namespace {

// A calculator over the document's script blocks, with its forms.
void PrepareCalculator(language::TScriptTypeCalculator& calculator, const TJsInsightContext& context) {
    calculator.ScriptText = ScriptOfDocument(context);
    calculator.FunctionName = GetEnclosingFunctionName(calculator.ScriptText, context.DocumentCaret);
}

// The called name and the 1-based argument index of the call around the caret.
bool JsCallAtCaret(std::string_view text, int caret, AnsiString& name, int& index) {
    // Reads backwards to the "(" that encloses the caret. For "foo(a, b" the comma raises the
    // index to 2 and the bracket gives the name "foo".
    int depth = 0;
    index = 1;
    char quote = 0;
    for (int i = caret - 1; i >= 0; --i) {
        const char c = text[static_cast<size_t>(i)];
        if (quote) {
            // Going backwards, the closing quote is met first, and the string ends at the same
            // character; commas and brackets inside it do not count.
            if (c == quote) quote = 0;
            continue;
        }
        if (IsQuote(c)) quote = c;
        else if (c == ')' || c == ']') ++depth;
        else if (c == '[' && depth > 0) --depth;
        else if (c == '(') {
            // This bracket closes a pair that lies wholly before the caret, so it belongs to an
            // argument and not to the call sought.
            if (depth > 0) {
                --depth;
                continue;
            }
            int end = i;
            while (end > 0 && text[static_cast<size_t>(end - 1)] == ' ') --end;
            int start = end;
            // Dots belong to the name, so that "document.write(" gives the whole "document.write"
            // for the member lookup.
            while (start > 0 && (std::isalnum(static_cast<unsigned char>(text[static_cast<size_t>(start - 1)])) ||
                                 std::string_view("_$.").find(text[static_cast<size_t>(start - 1)]) != kJsInsightNpos))
                --start;
            name = AnsiString(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
            // A bracket with no name before it only groups an expression, and no call further out
            // is looked for.
            return !name.empty();
        } else if (c == ',' && depth == 0) {
            ++index;
        } else if ((c == ';' || c == '{' || c == '}') && depth == 0) {
            // Outside inner brackets these characters end a statement or block, so the caret is in
            // no call.
            return false;
        }
    }
    return false;
}

} // namespace

// Tries three answers in turn, each under its own setting: the description of the name at the
// caret, the members of the object before a final dot, and the arguments of the call around the
// caret. An attempt that finds nothing falls through to the next.
AnsiString JsHint(std::string_view script, int caret, const TJsInsightContext& context) {
    AnsiString text(script);
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    text.push_back(' ');
    caret = std::clamp(caret, 0, static_cast<int>(text.size()) - 1);
    AnsiString path, wordAfter;
    if (!GetScriptPathAtCaret(text, caret, wordAfter, path)) path.clear();
    language::TMultipleScriptObjectData shipped;
    if (!context.Sets) shipped.SetSetNames(kJsObjectSetNames);
    language::TMultipleScriptObjectData& sets = context.Sets ? *context.Sets : shipped;
    // Makes a new calculator for each question, so nothing that one lookup leaves in it can affect
    // the next.
    auto calculator = [&] {
        auto c = std::make_unique<language::TScriptTypeCalculator>();
        c->ObjectSets = &sets;
        PrepareCalculator(*c, context);
        return c;
    };
    language::TScriptData* globals = context.Globals ? context.Globals : language::TagDataFactory().GetScriptData("JavaScript");
    if (!path.empty() && path.back() != '.' && foundation::CodeTips_JS_ShowCurrentObjectDescriptions) {
        // The name counts as a whole wherever the caret stands in it: "docu" before and "ment"
        // after give "document".
        const AnsiString full = path + wordAfter;
        language::TScriptObjectPropertyInfo member;
        language::TScriptObjectTypeInfo object;
        language::TScriptDataGlobalInfo global;
        AnsiString description;
        // The sources go from the nearest to the widest: the member itself, then the object of its
        // type, then, for a name without a dot, an object or a global of that name.
        if (calculator()->ResolveMemberInfo(full, member)) description = member.Description;
        if (description.empty()) {
            const AnsiString type = calculator()->ResolveType(full);
            if (!type.empty() && sets.ReadObjectInfo(type, object)) description = object.Description;
        }
        if (description.empty() && full.find('.') == kJsInsightNpos && !SameText(full, "function")) {
            if (sets.ReadObjectInfo(full, object)) description = object.Description;
            else if (globals && globals->ReadGlobal(full, global)) description = global.Description;
        }
        if (!description.empty()) return description;
    }
    if (path.size() > 1 && path.back() == '.' && foundation::CodeTips_JS_ShowCurrentObjectMethods) {
        const AnsiString object = path.substr(0, path.size() - 1);
        const AnsiString type = calculator()->ResolveType(object);
        language::TPropertiesAndMethodsFilter filter;
        filter.HideDeprecated = context.HideDeprecated;
        filter.HideInternal = context.HideInternal;
        std::vector<AnsiString> properties, methods;
        // An unresolved single name is taken as the object itself; an unresolved path with dots
        // has no owner and gives no members.
        const AnsiString owner = !type.empty() ? type : object.find('.') == kJsInsightNpos ? object : AnsiString();
        filter.StaticMode = type.empty() ? 0 : 1;
        if (!owner.empty()) sets.GetMembersFiltered(owner, filter, properties, methods);
        std::vector<std::pair<AnsiString, bool>> members;
        // Without the sorting below, the properties stand before the methods.
        for (const AnsiString& p : properties) members.emplace_back(p, false);
        for (const AnsiString& m : methods) members.emplace_back(m, true);
        if (foundation::CodeTips_JS_AlphaSortPropertiesAndMethods)
            std::stable_sort(members.begin(), members.end(),
                             [](const auto& a, const auto& b) { return language::CompareText(a.first, b.first) < 0; });
        AnsiString hint;
        for (const auto& [name, method] : members) {
            if (!hint.empty()) hint += "<BR>";
            hint += "<B>" + name + (method ? "()" : "") + "</B>";
            language::TScriptObjectPropertyInfo info;
            // A name may carry "[]" for display, which has to go before the member is looked up.
            if (foundation::CodeTips_JS_ShowMethodsDescriptions &&
                sets.ReadMember(owner, ReplaceAll(name, "[]", ""), info) && !info.Description.empty())
                hint += " - " + info.Description;
        }
        if (!hint.empty()) return hint;
    }
    if (!foundation::CodeTips_JS_ShowCurrentFunctionArguments) return "";
    AnsiString call;
    int index = 0;
    if (!JsCallAtCaret(text, caret, call, index)) return "";
    AnsiString arguments;
    bool found = false;
    // A name without a dot is sought first among the document's own functions and then among the
    // globals, so a function of the page hides a global of the same name.
    if (call.find('.') == kJsInsightNpos) {
        language::TJsScanner scanner;
        scanner.Scan(ScriptOfDocument(context));
        for (const language::TJsFunction& f : scanner.Functions)
            if (SameText(language::Trim(f.Name.substr(0, f.Name.find('('))), call)) {
                arguments = f.Arguments;
                found = true;
                break;
            }
        language::TScriptDataGlobalInfo global;
        if (!found && globals && globals->ReadGlobal(call, global) && global.Kind == 0) {
            arguments = global.Arguments;
            found = true;
        }
    }
    language::TScriptObjectPropertyInfo member;
    // Reached for paths with dots and for single names that neither source above knew.
    if (!found && calculator()->ResolveMemberInfo(call, member) && member.Kind == 1) {
        arguments = member.Arguments;
        found = true;
    }
    if (!found) return "";
    return FormatArgumentHint(arguments, index, false, foundation::CodeTips_JS_BoldCurrentArgument);
}

// Replaces the characters counted when the list was made and does not search the text for the
// name. Caret 12 with a typed length of 3 gives start 9 and length 3.
TTextEdit JsRootNameEdit(std::string_view text, int caret, std::string_view name, int typedLength) {
    TTextEdit edit;
    // The typed part cannot reach before the start of the text. The caret must not be negative, as
    // clamp needs its bounds in order.
    const int length = std::clamp(typedLength, 0, caret);
    edit.start = caret - length;
    edit.length = length;
    SplitName(name, edit.before, edit.after);
    edit.valid = caret <= static_cast<int>(text.size());
    return edit;
}

// Goes back from the caret to the dot before the member, then forward from there to the member's
// end, so the part after the caret is replaced too. Brackets or quotes that do not pair up on the
// way back give an invalid edit.
TTextEdit JsMemberEdit(std::string_view text, int caret, std::string_view name) {
    TTextEdit edit;
    caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    int depth = 0;
    bool quoted = false;
    int dot = -1;
    int i = caret - 1;
    for (; i >= 0; --i) {
        const char c = text[static_cast<size_t>(i)];
        if (IsQuote(c)) {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (depth == 0 && (c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == ';' || c == '=')) break;
        if (depth == 0 && c == '.') {
            dot = i;
            break;
        }
        if (c == ')' || c == ']') ++depth;
        else if (c == '(' || c == '[') {
            // An unmatched opening bracket belongs to the call or indexer around the caret, and
            // the name starts after it.
            if (depth == 0) break;
            --depth;
        }
    }
    if (depth != 0 || quoted) return edit;
    // Without a dot the name starts after the character that stopped the search, or at 0 if the
    // text's start was reached.
    const int start = dot >= 0 ? dot + 1 : i + 1;
    int end = start;
    depth = 0;
    quoted = false;
    for (; end < static_cast<int>(text.size()); ++end) {
        const char c = text[static_cast<size_t>(end)];
        if (c == '\r' || c == '\n') break;
        if (IsQuote(c)) {
            // A double quote outside brackets is not part of a member name; it may close the
            // attribute that holds the script.
            if (depth == 0 && c == '"') break;
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (depth == 0 && (c == ' ' || c == '\t' || c == '.' || c == ';' || c == '=')) break;
        // Brackets opened behind the name are taken into the span together with what they hold.
        if (c == '(' || c == '[') ++depth;
        else if (c == ')' || c == ']') {
            // The closing bracket of a surrounding call stays. In "alert(document.ti)" with caret
            // 17 the dot is at 14, so the edit starts at 15 and ends before the ")" at 17, with
            // length 2.
            if (depth == 0) break;
            --depth;
        }
    }
    edit.start = start;
    edit.length = end - start;
    SplitName(name, edit.before, edit.after);
    edit.valid = true;
    return edit;
}

// Replaces everything between the brackets around the caret, the typed quotes included, because
// `quotedName` brings its own. In forms["lo"] the brackets are at 5 and 10, so the edit has start
// 6 and length 10 - 5 - 1 = 4.
TTextEdit TableIndexEdit(std::string_view text, int caret, std::string_view quotedName) {
    TTextEdit edit;
    caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    const size_t open = text.substr(0, static_cast<size_t>(caret)).rfind('[');
    const size_t close = text.find(']', static_cast<size_t>(caret));
    if (open == kJsInsightNpos || close == kJsInsightNpos) return edit;
    edit.start = static_cast<int>(open) + 1;
    edit.length = static_cast<int>(close - open - 1);
    edit.before = AnsiString(quotedName);
    edit.valid = true;
    return edit;
}

// The kind given when the entry was listed decides how much typed text is replaced: the counted
// characters, the member after the dot, or the whole key. `quote` is chosen by the caller, to suit
// the place where the script stands.
TTextEdit AcceptJsItem(std::string_view text, int caret, const TCodeInsightItem& item, char quote) {
    if (item.Kind == "JS-ROOTFUNCTION") return JsRootNameEdit(text, caret, item.Caption, item.TypedLength);
    if (item.Kind == "JS-PROPERTY" || item.Kind == "JS-METHOD") return JsMemberEdit(text, caret, item.Caption);
    if (item.Kind == "JS-TABLEINDEX") return TableIndexEdit(text, caret, AnsiString(1, quote) + item.Caption + AnsiString(1, quote));
    // Other kinds, such as the entries that create a function, are not plain text edits and give
    // an edit without `valid`.
    return {};
}

} // namespace documents
