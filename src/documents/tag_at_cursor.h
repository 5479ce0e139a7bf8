// The markup structure at the caret: the innermost open element, the XML namespaces in
// force, the tag-definition set and definition of a (possibly prefixed) tag name, the
// start tag around the caret, and the attribute-copying rule of the tag dialogs.
//
// The text functions take a text whose line breaks count as one character each (CR LF
// counted once, as the editor's offsets count) and a 0-based caret offset.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace language {
class TTag;
class TTagData2;
struct TTagDataTag;
} // namespace language

namespace editor {
class TCustomMemoSource;
}

namespace documents {

using foundation::AnsiString;

// What one walk over the text up to the caret finds: the innermost open element and the
// namespace declarations in force (see the functions below).
struct TMarkupStructure {
    AnsiString openTag;
    std::vector<AnsiString> namespaces;  // "prefix=uri", in document order
    AnsiString defaultNamespace;
};
TMarkupStructure MarkupStructureAt(std::string_view text, int caret);
// The same for the text of a model as TextOf gives it (other texts are walked as above):
// states of the walk are kept for the model at points of its text, each until a line up to
// the last it read changes (those below lines that came or went move with them, checked
// through the edit before one is used), and the walk starts at the last point before the
// caret.
TMarkupStructure MarkupStructureAt(std::string_view text, int caret, editor::TCustomMemoSource* model);
// Whether a page of `size` bytes being opened is walked in the background.
bool WalksOpenedPage(size_t size);
// When such a page has been opened into `model` and decoded into `text` (its lines joined by
// CR LF as the model holds them; `lineStarts`: where each line starts, `masks`: the block
// markers of each, as BlockMarkersOfLine gives them), a background thread
// walks it and keeps its states for the structures asked; they are taken only as far as the
// text then still equals what the thread read, and only after OpenedPageFilled. A
// structure asked while the walk runs takes the states found so far, or waits a moment
// for the walk to pass the caret.
void WalkOpenedPageInBackground(editor::TCustomMemoSource& model, std::shared_ptr<std::string> text,
                                std::vector<size_t> lineStarts, std::vector<uint16_t> masks);
// The model now holds the page whose walk was started.
void OpenedPageFilled(editor::TCustomMemoSource& model);
// Called on the window's thread, once after a large page was opened and its walk has read
// it, while the page is still unchanged: its lines joined by CR LF (JoinedTextOf then),
// for those who keep a copy of the page to start from.
using OpenedPageTextHook = std::function<void(editor::TCustomMemoSource& model, const std::shared_ptr<const std::string>& text)>;
void SetOpenedPageTextHook(OpenedPageTextHook hook);
// For tests: called in the background walk before it hands over each state it kept.
void SetOpeningWalkStepHook(std::function<void()> hook);
// For tests and benchmarks: how many characters the walks over models' texts read so far
// (from where each started up to its caret).
size_t MarkupWalkedInModels();
// The model's lines joined by CR LF, as TextOf gives them: when the page is unchanged since
// its opening walk read it, the text that walk read; else joined into the block of the
// last call (a block still held elsewhere is left alone). Not changed while held.
std::shared_ptr<const std::string> JoinedTextOf(editor::TCustomMemoSource& model);
// Whether that walk is still being made (for those who wait for it).
bool OpeningWalkRunning(editor::TCustomMemoSource& model);
// The set names and the definition from a structure already found.
AnsiString TagSetNameIn(const TMarkupStructure& structure, const AnsiString& documentSet);
AnsiString TagSetNameForPrefixIn(const TMarkupStructure& structure, std::string_view prefix);
void FindTagDefinitionIn(const TMarkupStructure& structure, const AnsiString& documentSet, bool visual,
                         std::string_view tagName, language::TTagData2*& set, language::TTagDataTag*& tag);

// Name of the innermost element open at the caret; empty when none.
AnsiString OpenTagAt(std::string_view text, int caret);

// The namespace declarations in force at the caret, "prefix=uri" in document order, and the
// default namespace (never the outermost element's own).
void CollectXmlNamespacesAt(std::string_view text, int caret, std::vector<AnsiString>& list,
                            AnsiString& defaultNamespace);

// The set for unprefixed names at the caret: the set of the default namespace in force,
// else `documentSet`.
AnsiString TagSetNameAt(std::string_view text, int caret, const AnsiString& documentSet);
// The set bound to a namespace prefix at the caret; empty when none.
AnsiString TagSetNameForPrefixAt(std::string_view text, int caret, std::string_view prefix);

// The set defining `tagName` at the caret and the tag's definition; either may be null.
// `visual` answers from the "HTML 5" set.
void FindTagDefinitionAt(std::string_view text, int caret, const AnsiString& documentSet, bool visual,
                         std::string_view tagName, language::TTagData2*& set, language::TTagDataTag*& tag);

// The start tag around the caret: offsets of its "<" and of its ">" (0-based); false when
// the caret is in no start tag (a closing tag is never taken).
bool StartTagBoundsAt(std::string_view text, int caret, int& start, int& end);
// Whether a selected text is one tag (server blocks and comments inside it allowed).
bool IsOneTag(std::string_view selected);

// The same for the current document (empty, nothing or false without one).
AnsiString GetOpenTagAtCursor();
void CollectXmlNamespacesAtCursor(std::vector<AnsiString>& list, AnsiString& defaultNamespace);
AnsiString GetTagSetNameAtCursor();
AnsiString GetTagSetNameForPrefix(std::string_view prefix);
void FindTagDefinition(std::string_view tagName, language::TTagData2*& set, language::TTagDataTag*& tag);

// Appends to `dest` a copy of every attribute of `source` whose name is not among
// `knownNames` ("+NAME+OTHER+", letter case ignored).
void CopyOtherAttributes(const language::TTag& source, language::TTag& dest, std::string_view knownNames);

} // namespace documents
