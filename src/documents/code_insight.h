// Code insight: the one list of entries offered at the caret (tag names, attributes and
// their values, entities; CSS selectors, at-rules, properties and values), the producers
// that fill it for markup, and what accepting an entry writes.
//
// The producers work on a neighbourhood text and the caret's offset in it; the window
// shows the list and applies the edits.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace editor {
class TCustomMemoSource;
}

namespace documents {

using foundation::AnsiString;

struct TCodeInsightItem {
    AnsiString Caption;
    int ImageIndex = 0;
    AnsiString Kind;       // "TAGNAME", "ARGUMENT", "VALUE", "ENTITY", "CSS-PROPERTY", …
    AnsiString MatchText;  // compared with typed text instead of Caption when not empty
    AnsiString AttributeName;
    AnsiString AttributeValue;
    AnsiString Separator;
    AnsiString TagName;
    AnsiString Choices;  // one per line
    bool InStyleAttribute = false;
    bool MultipleValues = false;
    AnsiString NumberUnits;
    AnsiString Name;
    int TypedLength = 0;
    bool ReplaceTypedWord = false;
    bool CallWithoutArguments = false;  // a PHP function that takes none: the caret goes past its "()"
    // The caption is the program's own Polish text (an entry that opens a picker), shown in
    // the interface language; other captions are names and values shown as they are.
    bool CaptionIsInterfaceText = false;
};

// An entry that never matches typed text.
inline const AnsiString kNeverMatches = AnsiString(1, '\x02');

// Images of the entries (indexes into the main image list).
enum : int {
    kImageTagName = 47,
    kImageAttribute = 50,
    kImageEvent = 49,
    kImageEntity = 19,
    kImageCssNumber = 18,
    kImageCssFile = 20,
    kImageCssColour = 8,
    kImageCssString = 31,
    kImageCssInherit = 6,
    kImageNone = -1,
};

class TCodeInsightList {
public:
    std::vector<TCodeInsightItem> Items;
    int Preselected = 0;       // the entry selected when the list opens
    bool ScrollToTop = false;  // scroll to the end first, so the preselected entry comes to the top
    bool Shown = false;
    // Nothing offered yet: the producer waits for a scan made on a worker thread and is to
    // be asked again when it is in.
    bool Pending = false;

    void Clear();
    TCodeInsightItem& Add(const AnsiString& caption, const AnsiString& kind, int image);
    int Count() const { return static_cast<int>(Items.size()); }
    // The first entry whose caption begins with the prefix (letter case ignored) becomes
    // the preselected one; an empty prefix changes nothing.
    void Preselect(std::string_view prefix);
    // Removes the entries whose match text (else caption) does not begin with the prefix.
    void Filter(std::string_view prefix);
    // The first entry whose match text (else caption) begins with the typed prefix (letter
    // case ignored); -1 when none.
    int FindTyped(std::string_view prefix) const;
};

// The program's one list.
TCodeInsightList& CodeInsightList();

// Three-way, ordinal and case-sensitive.
int CompareItemCaptions(const TCodeInsightItem& a, const TCodeInsightItem& b);

// What the producers ask of the document and the settings, so that tests can supply them.
struct TInsightContext {
    AnsiString DocumentSet;  // the document's tag-definition set
    // The whole document text and the caret's offset in it (line breaks counting once):
    // for the structure at the caret (open element, namespaces).
    std::string_view DocumentText;
    int DocumentCaret = 0;
    // The model DocumentText was joined from (TextOf), when there is one: the structure at
    // the caret is then walked from states kept for it.
    editor::TCustomMemoSource* DocumentModel = nullptr;
    bool UpperCaseTags = false;  // the document's tag letter case
    // Values of the document that suggestions draw on.
    std::vector<AnsiString> Classes;  // class names applying to the tag (empty tag: all)
    std::vector<AnsiString> Ids;      // ID values of the document
    std::vector<AnsiString> Anchors;  // NAME values of its A tags
    std::vector<AnsiString> Fonts;    // the installed screen fonts
};

// Fills the list for a markup place (cursor context 0 or 9): entities, tag names,
// attributes or attribute values. `text` is the neighbourhood of the caret (line breaks as
// blanks), `caret` the number of its characters before the caret. `extraValues` are added
// to attribute values (PHP variables of a PHP string).
void MarkupInsight(TCodeInsightList& list, std::string_view text, int caret, const TInsightContext& context,
                   const std::vector<AnsiString>* extraValues = nullptr);
// True when the caret is in a character entity, after filling the list with entities.
bool EntityInsight(TCodeInsightList& list, std::string_view text, int caret);
// True when the caret is in a tag name, after filling the list with names.
bool TagNameInsight(TCodeInsightList& list, std::string_view text, int caret, const TInsightContext& context);

// What PHP code insight reads. It needs the PHP outline scanner, which lives with the
// editing panels above this library: the program puts the producer in place.
struct TPhpInsightRequest {
    std::string_view DocumentText;  // the whole text, every line break one CR
    int DocumentCaret = 0;
    AnsiString FileName;                     // the document's file (includes are relative to it)
    std::vector<AnsiString> ForcedIncludes;  // the document's include files and folders
    AnsiString IncludeRoot;                  // includes are followed only inside this folder
    TInsightContext Markup;                  // for markup written in PHP strings
    // The open page's model, read instead of DocumentText (which may then stay empty): the
    // PHP block around the caret from its lines, the document's outline from a scan kept
    // for it and made on a worker thread (the list is Pending until it is in; ScanReady is
    // then called on the worker thread). WholeText gives the joined text when markup written
    // in a PHP string needs the document's structure.
    editor::TCustomMemoSource* Model = nullptr;
    std::function<void()> ScanReady;
    std::function<std::string_view()> WholeText;
};
using PhpInsightHook = std::function<void(TCodeInsightList& list, const TPhpInsightRequest& request)>;
void SetPhpInsightHook(PhpInsightHook hook);
// Fills the list for the caret in PHP; false (and nothing offered) without a producer.
bool PhpInsight(TCodeInsightList& list, const TPhpInsightRequest& request);
// The hint of the caret in PHP (the arguments of the function being called); empty without
// a producer.
using PhpHintHook = std::function<AnsiString(const TPhpInsightRequest& request)>;
void SetPhpHintHook(PhpHintHook hook);
AnsiString PhpHint(const TPhpInsightRequest& request);

// The 252 character entity references of HTML 4.01, "&quot;" to "&diams;".
const std::vector<AnsiString>& HtmlEntityList();
// The language codes offered for xml:lang, in their order.
const std::vector<AnsiString>& XmlLangCodes();

// The word at the caret for attribute matching: from the blank or "<" before the caret
// (included) to before the first blank, double quote, "/", ">" or backslash after it; empty
// when that end is missing.
AnsiString GetWordAtCaret(std::string_view text, int caret);

} // namespace documents
