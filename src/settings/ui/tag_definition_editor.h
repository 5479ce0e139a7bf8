// The tag-definition editor (TFRM_TagDefDlg) over the cached tag-definition sets, its
// category properties dialog (TFRM_TagDefPropDlg) and the browser-compatibility picker
// (TDLG_BrowserCompatibility) that it shares with the CSS definition editor.
#pragma once

#include <map>

#include <QDialog>

#include "foundation/ansi_string.h"

// Forward declarations are enough here because the classes below hold these widgets through
// pointers alone; a source that calls their methods must include the Qt headers itself.
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace language {
class TTagData2;
struct TTagDataTag;
struct TTagDataTagAttr;
struct TTagDataTagEvent;
}

namespace settings::ui {

using foundation::AnsiString;

// Shows one row per browser with three exclusive choices and a comment button. The radio buttons
// are themselves the state of the choices, while the comment texts live in comments_; the two are
// joined again when the support text is read back.
class TDLG_BrowserCompatibility : public QDialog {
public:
    explicit TDLG_BrowserCompatibility(QWidget* parent = nullptr);
    // Meant for a newly built dialog: it replaces the comments but does not reset the rows that
    // the text leaves out.
    void SetSupportText(const AnsiString& text);
    AnsiString GetSupportText() const;
    // The row's controls, found by name as the form has them ("RAD_IE40_P", "BTN_IE40").
    QRadioButton* Radio(const char* code, char kind) const;
    // Null when no row has this code, just as with Radio.
    QToolButton* CommentButton(const char* code) const;
    void CommentClick(const char* code);

private:
    // Comment text by browser code in upper case, as CommentClick writes it. A code with no entry
    // has no comment; a blank comment entered by the user removes the entry.
    std::map<AnsiString, AnsiString> comments_;
};

// Opens the picker on a support text; true (and the new text) on OK.
bool PickBrowserSupport(QWidget* parent, AnsiString& support);

// Edits the properties of one tag set. The widgets hold a working copy, and Przycisk_OKClick is
// what moves it into the set, so cancelling leaves the set as it was.
class TFRM_TagDefPropDlg : public QDialog {
public:
    // Keeps a reference to the set, which must therefore outlive the dialog.
    TFRM_TagDefPropDlg(language::TTagData2& set, QWidget* parent = nullptr);
    void Przycisk_OKClick();
    // In these three methods true picks the DOCTYPE list and false the namespace list.
    void AddEntry(bool doctype);
    void EditEntry(bool doctype);
    void DeleteEntry(bool doctype);

    QLineEdit *EDT_LangName = nullptr, *EDT_LangDescription = nullptr, *EDT_LangDocsFolder = nullptr;
    QCheckBox *CHK_LangXml = nullptr, *CHK_LangBindToRootTag = nullptr;
    QTreeWidget *LST_DocType = nullptr, *LST_Namespace = nullptr;

protected:
    // Gives the two entry lists their Insert, Delete and F2 keys.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    language::TTagData2& set_;
};

// Editor for categories, their tags, and the attributes and events of the shown tag. An attribute
// or event is picked in its list, copied into the fields, and written back by its save button;
// adding, deleting and renaming change the data and save at once.
class TFRM_TagDefDlg : public QDialog {
public:
    explicit TFRM_TagDefDlg(QWidget* parent = nullptr);

    void UpdateCategoriesList(const AnsiString& name);
    void UpdateTagsList();
    // Null as long as no category has been set.
    language::TTagData2* CurrentCategory() const { return category_; }

    // Commands (public for the tests).
    void BTN_Add_CatClick();
    void BTN_Del_CatClick();
    void BTN_Rem_CatClick();
    void BTN_Prop_CatClick();
    void PMNU_Import_DTDClick();
    void PMNU_Import_TDFClick();
    void BTN_Add_TagClick();
    void BTN_Del_TagClick();
    void BTN_Rem_TagClick();
    void BTN_Root_TagClick();
    void BTN_TagSaveClick();
    void BTN_AttrSaveClick();
    void BTN_EventSaveClick();
    void BTN_Add_TagAttrClick();
    void BTN_Del_TagAttrClick();
    void BTN_Rem_TagAttrClick();
    void BTN_Add_TagEventClick();
    void BTN_Del_TagEventClick();
    void BTN_Rem_TagEventClick();
    // The click handlers also load the fields, so code that selects an attribute or event row
    // itself calls them afterwards.
    void LST_TagsClick();
    void LST_TagAttrsClick();
    void LST_TagEventsClick();
    // The three save questions; false never (closing is always allowed afterwards).
    void AskSaveQuestions(bool tag, bool attr, bool event);

    QComboBox* LST_Categories = nullptr;
    QToolButton *BTN_Add_Cat = nullptr, *BTN_Del_Cat = nullptr, *BTN_Rem_Cat = nullptr;
    QPushButton *BTN_Prop_Cat = nullptr;
    QToolButton* BTN_Import = nullptr;
    QListWidget* LST_Tags = nullptr;
    QToolButton *BTN_Add_Tag = nullptr, *BTN_Del_Tag = nullptr, *BTN_Root_Tag = nullptr, *BTN_Rem_Tag = nullptr;
    QTabWidget* NTB_TagData = nullptr;
    QLineEdit *EDT_TagName = nullptr, *EDT_TagDescr = nullptr, *EDT_TagComplet = nullptr, *EDT_TagContent = nullptr,
              *EDT_TagDocsFile = nullptr;
    QComboBox* LST_TagStatus = nullptr;
    QCheckBox *CHK_TagEmpty = nullptr, *CHK_TagCloseOptional = nullptr, *CHK_TagSupport = nullptr;
    QPlainTextEdit *EDT_TagPreview = nullptr, *EDT_TagPreviewCss = nullptr;
    QPushButton *BTN_TagSave = nullptr, *BTN_TagSupport = nullptr;
    QListWidget* LST_TagAttrs = nullptr;
    QToolButton *BTN_Add_TagAttr = nullptr, *BTN_Del_TagAttr = nullptr, *BTN_AttrSave = nullptr, *BTN_Rem_TagAttr = nullptr;
    QLineEdit *EDT_AttrName = nullptr, *EDT_AttrDescr = nullptr, *EDT_AttrEnumList = nullptr, *EDT_AttrMultiple = nullptr;
    QComboBox *LST_AttrStatus = nullptr, *LST_AttrType = nullptr;
    QCheckBox *CHK_AttrRequired = nullptr, *CHK_AttrMultiple = nullptr, *CHK_AttrSupport = nullptr;
    QPushButton* BTN_AttrSupport = nullptr;
    QListWidget* LST_TagEvents = nullptr;
    QToolButton *BTN_Add_TagEvent = nullptr, *BTN_Del_TagEvent = nullptr, *BTN_EventSave = nullptr,
                *BTN_Rem_TagEvent = nullptr;
    QLineEdit *EDT_EventName = nullptr, *EDT_EventDescr = nullptr;
    QComboBox *LST_EventStatus = nullptr, *LST_EventType = nullptr;
    QCheckBox* CHK_EventSupport = nullptr;
    QPushButton* BTN_EventSupport = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void CategoryChanged();
    void ShowTag();
    void ClearTagFields();
    void SetAttrFieldsEnabled(bool on);
    void SetEventFieldsEnabled(bool on);
    void UpdateEnabling();
    void SaveSet();
    language::TTagDataTag* ShownTag() const;
    // Both this and ShownEvent go by the name in the edit field, not by the selected row, and give
    // null when that field is empty or no tag is shown.
    language::TTagDataTagAttr* ShownAttr() const;
    language::TTagDataTagEvent* ShownEvent() const;
    void MarkTag();
    void MarkAttr();
    void MarkEvent();
    // Only declared here; the definition is in the source for attributes and events.
    struct ItemKind;
    ItemKind AttrKind();
    ItemKind EventKind();
    // The bodies of these templates are in that same source, so they can be instantiated only
    // there; a call from another source would fail to link.
    template <class ItemList>
    void AddItem(const ItemKind& kind, ItemList& items);
    template <class ItemList>
    void DeleteItem(const ItemKind& kind, ItemList& items);
    template <class ItemList, class Item>
    void RenameItem(const ItemKind& kind, ItemList& items, Item& item);

    language::TTagData2* category_ = nullptr;
    // For attributes and events, lowered when fields are loaded, emptied or saved.
    bool tagChanged_ = false, attrChanged_ = false, eventChanged_ = false;
    // Raised while the code itself fills fields or changes list rows, and lowered straight after.
    // Any early return added between the two must lower it as well.
    bool showing_ = false;
    // Support texts that have no edit field of their own. For an attribute or event the text is
    // stored when its support box is ticked; with the box clear, "*" is stored instead.
    AnsiString tagSupport_ = "*", attrSupport_ = "*", eventSupport_ = "*";
};

} // namespace settings::ui
