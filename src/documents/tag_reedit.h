// Re-editing the tag at the caret: the start tag around the caret (or a selection that is
// exactly one tag) is selected and parsed, the editor registered for its name loads it in
// its dialog, and on OK the rendered tag replaces the old tag text. The element's content
// and end tag are never touched. The dialogs live in a higher library, which registers
// one editor per tag name at start-up.
#pragma once

#include <functional>
#include <map>
#include <string_view>

#include "foundation/ansi_string.h"

namespace language {
class TTag;
}

namespace documents {

using foundation::AnsiString;

// Selects the start tag around the caret of the current document, or accepts a selection
// that is one tag, and gives its text with every line break turned into a blank (comments
// keep theirs). Empty when there is no tag; a selection that is not one tag is reported.
// With `restoreSelection`, a selection made here is taken back afterwards.
AnsiString SelectTagAtCursor(bool restoreSelection);

// An editor of one tag name: shows `tag` in its dialog; on OK gives the text that replaces
// the old tag and answers true.
using TTagEditor = std::function<bool(language::TTag& tag, AnsiString& replacement)>;
// Editors by upper-case tag name; the one under "" takes every other name.
void SetTagEditors(std::map<AnsiString, TTagEditor> editors);
// Adds or replaces the editor of one name (an empty editor removes it).
void SetTagEditor(const AnsiString& name, TTagEditor editor);
// Runs the editor registered for the name of the tag `tagText` (a start tag taken from
// anywhere, not the document), or the one under "" for other names: on OK gives the text of
// the changed tag and answers true. False when cancelled or when there is no editor.
bool EditTagText(const AnsiString& tagText, AnsiString& replacement);
// The editor of a comment at the caret: its text in, the replacing text out; true on OK. In
// both a '\x02' before a '&' marks a reference held as text (MarkLiteralReferences).
using TCommentEditor = std::function<bool(const AnsiString& comment, AnsiString& replacement)>;
void SetCommentEditor(TCommentEditor editor);
// The comment ("<!--" to "-->") around a 0-based caret of a text without CR: its bounds,
// the end after "-->"; false when the caret is in none.
bool CommentBoundsAt(std::string_view text, size_t caret, size_t& start, size_t& end);

// The visual view's re-editing of the element holding its selection: `onlyTag` (upper case,
// empty: any element) limits it to that element; for another element `otherwise` runs.
using TDesignViewTagEditor = std::function<void(const AnsiString& onlyTag, std::function<void()> otherwise)>;
void SetDesignViewTagEditor(TDesignViewTagEditor editor);
// Hands the re-edit to the visual view when the current document is in visual mode; false
// (nothing done) otherwise.
bool EditDesignViewTag(const AnsiString& onlyTag, std::function<void()> otherwise);
// The visual view's answer whether its selection lies inside an APPLET or OBJECT element.
using TDesignViewObjectCheck = std::function<void(std::function<void(bool inside)> answer)>;
void SetDesignViewObjectCheck(TDesignViewObjectCheck check);
// Asks it when the current document is in visual mode (the answer comes later); false,
// nothing asked, otherwise.
bool CheckDesignViewObject(std::function<void(bool inside)> answer);

// InDesignView: the visual view took the re-edit (it finishes on its own).
enum class TEditTagResult { NoDocument, NotHtml, NoTag, NoEditor, Cancelled, Replaced, InDesignView };
// Runs the editor of the tag at the caret. `change`, when given, sees the parsed tag first.
TEditTagResult EditTagAtCursor(const std::function<void(language::TTag&)>& change = {});

} // namespace documents
