// What the syntax scheme editor's files share: TFRM_SyntaxSchemeEditor::TokenList and ::StyleBox, its tool buttons and token lists by tag.
#pragma once

#include "settings/ui/syntax_scheme_editor.h"

class QComboBox;
class QListWidget;
class QToolButton;
class QWidget;

namespace settings::ui {

// One token list of the block pages with its three buttons.
struct TFRM_SyntaxSchemeEditor::TokenList {
    int tag = 0;
    QListWidget* list = nullptr;
    QToolButton *add = nullptr, *del = nullptr, *edit = nullptr;
};

// One style box with its buttons and the property it edits.
struct TFRM_SyntaxSchemeEditor::StyleBox {
    QComboBox* box = nullptr;
    QToolButton* create = nullptr;
    QToolButton* clear = nullptr;
    int editor::TSyntaxBlock::*property = nullptr;
};

// The editor's tool buttons: flat, with their text and hint (UTF-8).
QToolButton* SchemeTool(QWidget* parent, const char* name, const char* text, const char* hint);

// Where the registry keeps the scheme files.
AnsiString SchemesFolder();

// Runs `fn` on the token list of the block that a tag (1..13) names; false for another tag.
template <class Fn>
bool WithTokenList(editor::TSyntaxBlock& b, int tag, Fn&& fn) {
    switch (tag) {
    case 1: fn(b.SingleLineCommentDelimiters); return true;
    case 2: fn(b.MultiLineCommentDelimiters); return true;
    case 3: fn(b.SingleLineStringDelimiters); return true;
    case 4: fn(b.MultiLineStringDelimiters); return true;
    case 5: fn(b.NumPrefixes); return true;
    case 6: fn(b.NumSuffixes); return true;
    case 7: fn(b.NumPrefixesSuffixes); return true;
    case 8: fn(b.KeywordSets); return true;
    case 9: fn(b.BlockDelimiters); return true;
    case 10: fn(b.FullLineCommentDelimiters); return true;
    case 11: fn(b.IdentPrefixes); return true;
    case 12: fn(b.IdentSuffixes); return true;
    case 13: fn(b.IdentPrefixesSuffixes); return true;
    default: return false;
    }
}

} // namespace settings::ui
