// Spelling (TSpellDlg, TThesaurusDlg): the checking dialog over a document (word by word: skip,
// skip all, add to the user's dictionary, replace, replace all), the thesaurus dialog, and the
// live-spelling and thesaurus submenus of the editor's context menu.
#pragma once

#include <QDialog>

#include "foundation/ansi_string.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace editor {
class TCustomMemoSource;
class THunspellEngine;
}

namespace tools::ui {

using foundation::AnsiString;

class TSpellDlg : public QDialog {
public:
    TSpellDlg(editor::TCustomMemoSource& model, editor::THunspellEngine& engine, QWidget* parent = nullptr);

    QLabel* LBL_Problem = nullptr;  // a word not in the dictionary, or a repeated one
    QLabel* LBL_Word = nullptr;
    QLineEdit* EDT_Context = nullptr;
    QLineEdit* EDT_Replace = nullptr;
    QListWidget* LST_Suggestions = nullptr;

    // False when the text has no unacceptable word (the dialog then need not be shown).
    bool NextWord();
    void Skip();
    void SkipAll();
    void AddToDictionary();
    void Replace();
    void ReplaceAll();
    const AnsiString& CurrentWord() const { return word_; }
    bool Finished() const { return finished_; }

private:
    editor::TCustomMemoSource& model_;
    editor::THunspellEngine& engine_;
    size_t pos_ = 0;
    size_t start_ = 0;
    size_t length_ = 0;
    bool repeated_ = false;
    AnsiString word_;
    bool finished_ = false;
};

// Checks the document in its dialog; false when the user closed the dialog early.
bool CheckDocumentSpelling(int docIndex, QWidget* owner);

class TThesaurusDlg : public QDialog {
public:
    explicit TThesaurusDlg(const AnsiString& word, QWidget* parent = nullptr);
    QLineEdit* EDT_Word = nullptr;
    QListWidget* LST_Meanings = nullptr;
    QListWidget* LST_Synonyms = nullptr;
    QLineEdit* EDT_Replace = nullptr;
    void Search();
    // The chosen replacement (program text) after OK.
    AnsiString Replacement() const;
};

// The text of the document's line, the word at the caret (start, end: 0-based characters).
struct TCaretWord {
    int Line = -1;
    size_t Start = 0, End = 0;
    AnsiString Word;
};
TCaretWord WordAtCaret(editor::TCustomMemoSource& model);
// Replaces the characters start..end of the line by the text (one undo step).
void ReplaceInLine(editor::TCustomMemoSource& model, int line, size_t start, size_t end, const AnsiString& text);

// Live spelling of every document is done again (after a word was added or ignored).
void RefreshLiveSpelling();
// A word accepted from now on: its rows leave the spelling report of the extended search,
// and the live marks are checked again.
void WordHasBeenIgnored(const AnsiString& word);

// The two submenus at the top of the editor's context menu, filled when it opens.
void InstallSpellingMenus(QMenu* editorPopup, QWidget* owner);

} // namespace tools::ui
