// The syntax scheme editor (TFRM_SyntaxSchemeEditor) and its item dialogs (TFRM_SchemeEdStyle, TFRM_SchemeEdBlock, TFRM_SchemeEdBlockImport).
#pragma once

#include <memory>
#include <vector>

#include <QDialog>

#include "editor/syntax/syntax_parser.h"
#include "editor/syntax/syntax_scheme.h"
#include "foundation/ansi_string.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace editor {
class TDCMemo;
}

namespace settings::ui {

using foundation::AnsiString;

class TFRM_SyntaxSchemeEditor;

// ---- item dialogs

class TFRM_SchemeEdStyle : public QDialog {
public:
    TFRM_SchemeEdStyle(editor::TAttrItem& style, bool newStyle, std::vector<AnsiString> takenNames, QWidget* parent);
    bool Przycisk_OKClick();
    QLineEdit* EDT_StyleName = nullptr;
    QPushButton* COL_FontColor = nullptr;
    QPushButton* COL_BackColor = nullptr;
    QCheckBox *CHK_Bold = nullptr, *CHK_Italic = nullptr, *CHK_Underline = nullptr, *CHK_StrikeOut = nullptr;
    QRadioButton *RAD_UseDefBack = nullptr, *RAD_NoUseDefBack = nullptr;

private:
    editor::TAttrItem& style_;
    bool newStyle_;
    std::vector<AnsiString> taken_;
};

class TFRM_SchemeEdBlock : public QDialog {
public:
    TFRM_SchemeEdBlock(const editor::TSyntaxScheme& scheme, const AnsiString& name, int ownId, int parentId,
                       QWidget* parent);
    bool Przycisk_OKClick();
    AnsiString BlockName() const;
    // The chosen parent; the old one when the tree is off or the block itself is chosen.
    int ParentID() const;
    QLineEdit* edtDlmtr8 = nullptr;
    QTreeWidget* trvBlocks8 = nullptr;

private:
    const editor::TSyntaxScheme& scheme_;
    AnsiString openingName_;
    int ownId_, parentId_;
    QTreeWidgetItem* firstSelected_ = nullptr;
};

class TFRM_SchemeEdBlockImport : public QDialog {
public:
    TFRM_SchemeEdBlockImport(const editor::TSyntaxScheme& source, const editor::TSyntaxScheme& target, QWidget* parent);
    QListWidget* lbxCopyBlocks = nullptr;
    QTreeWidget* trvBlocks6 = nullptr;
};

// Fills a tree with a scheme's blocks (node text the name, data the block ID).
void FillBlockTree(QTreeWidget* tree, const editor::TSyntaxScheme& scheme);

// ---- the editor window

class TFRM_SyntaxSchemeEditor : public QDialog {
public:
    explicit TFRM_SyntaxSchemeEditor(QWidget* parent = nullptr);
    ~TFRM_SyntaxSchemeEditor() override;

    void OpenSchemeByName(const AnsiString& name);
    void NewScheme();
    bool LoadSchemeFile(const AnsiString& path);
    bool SaveSchemeFile(const AnsiString& path);
    bool ConfirmDiscardChanges();
    void MarkSchemeChanged();
    void RefreshSchemeList();
    void SelectBlockNode(int id);

    editor::TSyntaxScheme& Scheme() { return *scheme_; }
    const AnsiString& FileName() const { return fileName_; }
    bool Changed() const { return changed_; }
    editor::TSyntaxBlock* CurrentBlock();

    // Style choosers of the pages and the token dialogs.
    void FillStyleCombo(QComboBox* box, int styleId);
    int StyleIdFromCombo(QComboBox* box);
    bool CreateStyleFromCombo(QComboBox* box, int& styleId);

    // Dialog wrappers.
    bool EditLineToken(const AnsiString& caption, editor::TLineToken& token, const AnsiString& label);
    bool EditBlockToken(const AnsiString& caption, editor::TBlockToken& token, const AnsiString& startLabel,
                        const AnsiString& endLabel);
    bool EditTokenPair(const AnsiString& caption, AnsiString& first, const AnsiString& firstLabel,
                       const AnsiString& secondLabel, AnsiString& second);
    bool EditBlockDelimiters(const AnsiString& caption, editor::TDelimiters& item);
    bool AskTokenText(const AnsiString& caption, AnsiString& text, const AnsiString& label);

    // Commands (public for the tests).
    void BTN_Scheme_SaveClick();
    void BTN_Scheme_SaveAsClick();
    void BTN_Block_AddClick();
    void BTN_Block_EditClick();
    void BTN_Block_DelClick();
    void BTN_Block_CopyFromFileClick();
    void BTN_Style_AddClick();
    void BTN_Style_EditClick();
    void BTN_Style_DelClick();
    // A drop in the block tree: as the target's last child (Ctrl) or before it.
    bool DropBlockOn(int draggedId, int targetId, bool asChild);
    // A drag within a token list (by its tag and the current mode).
    void MoveToken(int tag, int from, int to);

    QComboBox* LST_Schemes = nullptr;
    QPushButton *BTN_Scheme_New = nullptr, *BTN_Scheme_Open = nullptr, *BTN_Scheme_Save = nullptr,
                *BTN_Scheme_SaveAs = nullptr, *BTN_Help = nullptr;
    QTabWidget* pgcSchemeElems = nullptr;
    QTreeWidget* trvBlocks = nullptr;
    QToolButton *BTN_Block_Add = nullptr, *BTN_Block_Del = nullptr, *BTN_Block_CopyFromFile = nullptr,
                *BTN_Block_Edit = nullptr;
    QTreeWidget* LST_Styles = nullptr;
    QToolButton *BTN_Style_Add = nullptr, *BTN_Style_Del = nullptr, *BTN_Style_Edit = nullptr;
    QTabWidget* pgcBlockElems = nullptr;
    editor::TDCMemo* DC_Preview = nullptr;
    QToolButton *BTN_NoReadOnly = nullptr, *BTN_Preview_Default = nullptr, *BTN_Preview_CurrentDoc = nullptr,
                *BTN_Preview_File = nullptr;

    struct TokenList;
    struct StyleBox;
    // The block pages' controls by name.
    QCheckBox* Check(const char* name) const;
    TokenList& List(int tag);
    QListWidget* lbxKeywords = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void BuildPages();
    QWidget* BuildBlockPage();
    QWidget* BuildCommentPage();
    QWidget* BuildStringPage();
    QWidget* BuildNumberPage();
    QWidget* BuildIdentPage();
    QWidget* BuildKeywordPage();
    void RefreshEditor();
    void RefreshStylesList();
    void BuildBlockTree();
    void trvBlocksChange();
    void ShowBlock();
    void ShowStyleChoices();
    void UpdateEnabling();
    void ShowNumberMode(int mode);
    void ShowIdentMode(int mode);
    void FillTokenList(int tag);
    // The list refilled after an add, edit or removal, with that row (or the last) current.
    void RefillTokenList(int tag, int row);
    void TokenAdd(int tag);
    void TokenEdit(int tag);
    void TokenRemove(int tag);
    void KeywordSetSelected();
    void UpdateKeywordButtons();
    void FillKeywords();
    void StoreKeywords(const std::vector<AnsiString>& list);
    void KeywordAdd();
    void KeywordEdit();
    void KeywordRemove();
    void KeywordLoad();
    void KeywordSave();
    void EditCharSet(bool first);
    void SetPreviewText(const AnsiString& text);
    void ApplySchemeToPreview();
    void PreviewFromFile();
    void LST_SchemesChange();
    int CurrentMode(bool numbers) const;
    // Tags 5 and 11 stand for the number and identifier lists: the tag of the mode shown.
    int FullTag(int tag) const;

    std::unique_ptr<editor::TSyntaxScheme> scheme_;
    editor::TSyntaxParser SyntaxParser1;
    AnsiString fileName_;
    bool changed_ = false;
    bool filling_ = false;
    bool previewFlag_ = false;
    bool selecting_ = false;
    bool asking_ = false;
    bool lockedScheme_ = false;
    int currentBlockId_ = 0;
    int currentKeywordSet_ = -1;
    std::vector<std::unique_ptr<TokenList>> lists_;
    std::vector<std::unique_ptr<StyleBox>> styleBoxes_;
    std::vector<QCheckBox*> checks_;
    QLineEdit *edtMetaSymbol = nullptr, *edtDrctvPrefix = nullptr;
    QRadioButton* rgpPSNumbers[3] = {};
    QRadioButton* rgpPSIdents[3] = {};
    QPushButton *btnFirstChar = nullptr, *btnOtherChar = nullptr;
    QToolButton *BTN_KW_Add = nullptr, *BTN_KW_Del = nullptr, *BTN_KW_Edit = nullptr, *BTN_KW_Load = nullptr,
                *BTN_KW_Save = nullptr;
};

} // namespace settings::ui
