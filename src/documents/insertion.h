// Insertion at the cursor: a text before and a text after the selection written as one
// editing step (the selection wrapped, or replaced when the after-text is empty), the pair
// remembered for the repeat command, and fixed tag texts put into the document's letter
// case and element form.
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
struct TTextEdit;

// Writes Before and After around the model's selection (or at the caret) as one undo step;
// the caret ends between them. With `remember`, the pair is remembered (RememberBefore /
// RememberAfter when not empty, else what was inserted).
void InsertAroundSelection(editor::TCustomMemoSource* model, const AnsiString& before, const AnsiString& after,
                           bool remember, const AnsiString& rememberBefore = {}, const AnsiString& rememberAfter = {});
// Writes an edit of a text read from the model (its offsets count from `base`) as one undo
// step: the edit's span replaced by its two texts, the caret between them. False for an
// invalid edit.
bool ApplyTextEdit(editor::TCustomMemoSource& model, int64_t base, const TTextEdit& edit, bool remember);
// The same into the current document (nothing without one); the code-insight list is
// hidden first. A document in the visual view goes to the view's own insertion hook.
void InsertIntoActiveDoc(const AnsiString& before, const AnsiString& after, const AnsiString& rememberBefore = {},
                         const AnsiString& rememberAfter = {});
// InsertIntoActiveDoc of `text` alone (the selection replaced), the references at the '&'
// offsets `literals` of it staying text rather than the characters they name.
void InsertIntoActiveDocKeepingLiterals(const AnsiString& text, const std::vector<size_t>& literals,
                                        const AnsiString& rememberBefore = {}, const AnsiString& rememberAfter = {});
// The model's selection replaced by `text` (a dialog's text box holding it) as the function
// above does it, and the new text selected, for a wrapping that follows.
void ReplaceSelectionKeepingLiterals(editor::TCustomMemoSource& model, const AnsiString& text,
                                     const std::vector<size_t>& literals);
// References that are text carried through a conversion of the text: a mark byte put
// before the '&' at each of the ascending offsets `literals`, and taken out again giving
// the offsets where marked '&'s ended up.
AnsiString MarkLiteralReferences(std::string_view text, const std::vector<size_t>& literals, char mark = '\x02');
AnsiString UnmarkLiteralReferences(std::string_view text, std::vector<size_t>& literals, char mark = '\x02');

// `pattern` holding "%s" wraps the pair (or, for a pair of several lines, every line).
void InsertWithWrapPattern(const AnsiString& before, const AnsiString& after, const AnsiString& pattern);

// The remembered pair (the repeat command inserts it again).
const AnsiString& RememberedBefore();
const AnsiString& RememberedAfter();
void SetRememberedPair(const AnsiString& before, const AnsiString& after);

// Whether tags of a set are written in lower case (XHTML sets always; else the project's
// choice, -1 following the program's setting).
bool UseLowerCaseTags(std::string_view setName, int projectCase);
bool IsXmlTagSet(std::string_view setName);
// A fixed tag text in the current document's letter case, escaped for the script string at
// the caret unless `noEscape`.
AnsiString FormatTagText(const AnsiString& tagText, bool noEscape);
// The same with the final ">" turned into " />" or "/>" in a document of XML syntax.
AnsiString FormatEmptyTagText(const AnsiString& tagText, bool noEscape);

// What the layers above supply: hiding the code-insight list, and the visual view's
// insertion (nothing installed: a visual document receives nothing).
struct TInsertionHooks {
    std::function<void()> hideCodeInsight;
    std::function<void(const AnsiString& before, const AnsiString& after)> insertIntoDesignView;
    // The tag letter case of the project holding a file (-1 none or no choice).
    std::function<int(const AnsiString& fileName)> projectTagCase;
};
void SetInsertionHooks(TInsertionHooks hooks);
// The hooks as they stand, for installers that set one of them.
TInsertionHooks& InsertionHooks();

// Tags made in code take the letter case and element form of the document they go into
// (its tag set, its project's letter case).
void InstallTagFormatHooks();

} // namespace documents
