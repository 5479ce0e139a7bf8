// Moving the caret and selecting by the structure of the code: bracket blocks and
// partners, tags and their partners, the text between tags, and CSS rules. Offsets are
// the editor's 0-based linear offsets, a line break counting as one character.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "documents/get_cursor_language.h"
#include "editor/model/memo_source.h"

namespace documents {

extern const char* const kMsgNotInCssBlock;  // "Kursor nie znajduje się wewnątrz bloku kodu CSS, PHP lub JS!"

// The partner of the bracket at 0-based `position` of `text`: forward for an opening
// bracket, backward for a closing one, nested brackets of the same kind counted; -1: none.
int FindBracketPartner(std::string_view text, bool forward, char bracket, int position, char partner);
// "<a href=x>" -> "A", "</div>" -> "DIV", "<br/>" -> "BR".
std::string GetTagNameOfText(std::string_view tag);
bool IsClosingTagText(std::string_view tag);
// Partner searches over a working text (1-based positions); start and length out.
bool FindClosingTagForward(std::string_view text, const std::string& name, int position, int& start, int& length);
bool FindOpeningTagBackward(std::string_view text, const std::string& name, int position, int& start, int& length);

class TStructuralNavigation {
public:
    explicit TStructuralNavigation(editor::TCustomMemoSource& model);

    // The cursor context code at an offset; without it the context is read from the
    // model's text as that of an unnamed page in source mode.
    std::function<int(int offset)> OnCursorContext;
    // Information boxes (caption "Informacja").
    std::function<void(const std::string& text)> OnInformation;
    // The editor takes the keyboard focus after a move.
    std::function<void()> OnFocusEditor;

    bool SelectBracketBlock(bool withBrackets);
    bool GoToCorrespondingBracket();
    bool LocateTagAtCaret(int& start, int& length, bool select);
    bool GoToNextTag(bool select);
    bool GoToPrevTag(bool select);
    bool SelectTextBetweenTags();
    bool LocateMatchingTag(int& start, int& length, bool select);
    bool NavigateCssRule(bool next, bool previous, bool mark);

private:
    int Context() const;
    int Caret() const;
    void Select(int start, int length, bool focus);
    void MoveCaret(int offset, bool focus);
    std::string TagText() const;      // line breaks as one CR
    std::string BracketText() const;  // line breaks as one blank

    editor::TCustomMemoSource& model_;
};

} // namespace documents
