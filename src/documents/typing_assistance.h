// Typing assistance in the source editor: quotes and brackets typed in pairs (or wrapped
// around the selection) and deleted as a pair with Ctrl+Backspace / Ctrl+Delete, a start tag
// completed when its ">" is typed, "<?php", "<!--" and "/*" closed, and the BR or LI that
// Enter may insert. What the assistant writes after the caret is overtyped when the user
// types it, so that typed text always ends up as typed. The window's key handlers call these
// for each key, before the editor sees it; each answers whether it took the key.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/ansi_string.h"

namespace editor {
class TCustomMemoSource;
}

namespace documents {

using foundation::AnsiString;

// The editor and what the assistance asks of its document.
struct TTypingPlace {
    editor::TCustomMemoSource* Model = nullptr;
    uint8_t Context = 0;      // cursor context at the caret (unless ContextQuery is set)
    AnsiString DocumentSet;   // the document's tag-definition set
    AnsiString FileName;
    uint8_t QuoteEscapeMode = 0;  // 1: the caret stands in a script string, quotes escaped
    int ProjectCase = -1;         // the project's tag-case rule (-1 none)
    // The context and the escaping mode cost a look at the whole text: when set, they are
    // asked for only by the keys that need them, once per key.
    std::function<uint8_t()> ContextQuery;
    std::function<uint8_t(uint8_t context)> EscapeModeQuery;

    uint8_t CursorContext() const;
    uint8_t EscapeMode() const;

private:
    mutable int context_ = -1, escapeMode_ = -1;
};

class TTypingAssistant {
public:
    // A typed quote or bracket: the pair written (or wrapped around the selection).
    bool PairTyping(const TTypingPlace& place, char key);
    // Ctrl+Backspace or Ctrl+Delete between (or next to) a pair this assistant wrote.
    bool PairDeletion(const TTypingPlace& place, bool backspace);
    // Tag and block completion for a typed character (0: the key was taken already; '\r'
    // Enter; '\b' Backspace).
    bool AutoCloseAtCaret(const TTypingPlace& place, char key);
    // Completion of a tag whose name was written by other means, as if `key` ended it.
    bool StartTagCompletion(const TTypingPlace& place, const AnsiString& name, char key);
    // Enter without Shift: a BR, or a new LI on a list-item line, by the settings.
    bool EnterKey(const TTypingPlace& place);
    // Enter between a brace pair this assistant wrote: the block opened on its own
    // indented line, the closing brace below it.
    bool BlockEnter(const TTypingPlace& place);
    // A typed character that this assistant wrote after the caret (a closing quote,
    // bracket or delimiter) moves the caret over it; a closing tag or delimiter typed in
    // full drops the one written for it. True when the key was taken.
    bool Overtype(const TTypingPlace& place, char key);
    // Another document became current.
    void Reset();
    // Text written by other means (an entry of the code-insight list) ended the tag being
    // typed: a later ">" completes nothing. What was written after the caret stays
    // overtypable.
    void EndTagTyping();
    // The caret stands at the end of a quoted attribute value (the list wrote it, or its
    // quotes): the closing quote is overtyped when the user types it.
    void RememberValueQuote(const TTypingPlace& place);

    AnsiString Buffer;  // the characters typed since the last "<" (only the name once it ended)
    bool Tracking = false;
    bool NameEnded = false;  // a blank ended the tag name: attributes follow until ">"
    AnsiString Window;  // the last one or two characters that reached completion

private:
    struct TPair {
        const editor::TCustomMemoSource* Model;
        int64_t Start;
        AnsiString Open, Close;
    };
    std::vector<TPair> pairs_;  // the pairs written, newest last
    // A text written after the caret, with the text before it that opened it.
    struct TCloser {
        const editor::TCustomMemoSource* Model;
        int64_t Start;            // plain offset of the opening text
        AnsiString Open, Close;   // plain texts (one CR per line break)
        AnsiString OpenToken, CloseToken;  // what nests inside (a tag name's "<p", "</p>")
        size_t Done = 0;          // characters of Close overtyped so far
        bool EndTag = false;      // a closing tag: never overtyped a character at a time
    };
    std::vector<TCloser> closers_;  // newest last
    bool CloseOther(const TTypingPlace& place, char key);
    bool CompleteTag(const TTypingPlace& place, char key, int64_t nameEnd = -1);
    bool CompletePendingTag(const TTypingPlace& place, int& state);
    void Remember(const TTypingPlace& place, int64_t start, const AnsiString& open, const AnsiString& close);
    void RememberCloser(const TTypingPlace& place, int64_t start, const AnsiString& close, const AnsiString& openToken,
                        const AnsiString& closeToken, bool endTag);
    bool CloserStands(editor::TCustomMemoSource& model, const TCloser& closer, int64_t caret, int64_t closeAt) const;
};

// The program's one assistant.
TTypingAssistant& TypingAssistant();

// The caret line holds "<li" but not "<link", "</ul>" or "</ol>" (letter case ignored).
bool CaretLineIsListItem(editor::TCustomMemoSource& model);
// Whether the caret stands in a comment or (in script and style text) a string, where
// nothing is paired.
bool CaretInCommentOrString(editor::TCustomMemoSource& model, uint8_t context);

} // namespace documents
