// The spell checker's reader of the editor control (TDCMemoParser): walks the text
// character by character, selects and replaces words, and tells where the selection is
// on the screen. Its columns are character positions of the line text; they are turned
// into display columns wherever they reach the text model, so lines holding tabs are
// corrected at the right place.
#pragma once

#include <string>

#include <QRect>

#include "editor/model/memo_types.h"

namespace editor {

class TCustomDCMemo;

class TDCMemoParser {
public:
    void Attach(TCustomDCMemo* control);
    // The character at the current column of the current line; 0 outside it.
    char CharAtPosition();
    // The current line followed by one blank.
    std::string CurrentLineText();
    bool StepForward();
    bool StepBack();
    // kind 0: the current position; kind 1: the end limit.
    void SetPosition(int x, int y, int kind);
    void GetCurrentPosition(int& x, int& y) const;
    // Selects the `length` characters before the current column (the word just read).
    void SelectPreviousWord(int length);
    void ReplaceSelectedWord(const std::string& text);
    void SkipSelectedWord();
    void CentreSelection();
    void GetSelectionStart(int& x, int& y);
    void GetSelectionBounds(int& x1, int& y1, int& x2, int& y2);
    QRect GetEditorScreenRect() const;
    QRect GetSelectionScreenRect();
    void UndoLastChange() {}

private:
    bool LoadCurrentLine();
    // Character position <-> display column on a line of the model.
    int ToDisplay(int line, int chars) const;
    int ToChars(int line, int column) const;
    TPoint SelectionStartChars();

    TCustomDCMemo* memo_ = nullptr;
    int column_ = 0;  // 1-based into the cached text; 0 and -1 mean before the line
    int line_ = 0;
    int limitX_ = 0;
    int limitY_ = 0;
    bool limitSet_ = false;
    int cachedLine_ = -1;
    std::string cached_;
    bool reload_ = true;
    int lineCount_ = 0;
};

} // namespace editor
