// The embedding dialogs (TSkryptDlg, TEmbedDlg, TBgSoundDlg, TParamDlg, TActiveXDlg, TBodyDlg,
// TFRM_Mutlimedia): script header, EMBED, background sound, OBJECT, PARAM, BODY and multimedia. The
// markup is built by the embedding logic.
#pragma once

#include "dialogs/embed_markup.h"
#include "dialogs/ui/tag_dialog.h"

// Gives each kind of embedded content its own dialog class on top of TTagDialog. The common shape
// is that LoadTag takes an existing tag and the protected BuildTag makes a new one and reports
// with a bool. Outside code meets the dialogs through public widget pointers, which start as
// nullptr, and through the plain data members beside them, which live as long as the dialog object
// does. TBgSoundDlg and TFRM_Mutlimedia leave LoadTag empty, so a tag passed to them changes
// nothing.
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace dialogs::ui {

class TSkryptDlg : public TTagDialog {
public:
    explicit TSkryptDlg(QWidget* parent = nullptr);
    QComboBox* LST_TYP = nullptr;
    QLineEdit* Edit_URL = nullptr;
    QPushButton* Przycisk_URL = nullptr;
    QCheckBox *CHK_Defer = nullptr, *CHK_ASYNC = nullptr;
    QGroupBox* TAB_FormElem = nullptr;
    QPlainTextEdit* MEM_Comments = nullptr;
    void LoadTag(const TTag& tag) override;
    // Returns the lines by value, so a caller can keep them after the dialog is gone.
    std::vector<AnsiString> CommentLines() const;
    void Przycisk_URLClick();

protected:
    bool BuildTag() override;
    void showEvent(QShowEvent* event) override;
};

class TEmbedDlg : public TTagDialog {
public:
    explicit TEmbedDlg(QWidget* parent = nullptr);
    QLineEdit* Edit_Src = nullptr;
    QPushButton* Przycisk_Src_Open = nullptr;
    QSpinBox *Spin_Width = nullptr, *Spin_Height = nullptr;
    QComboBox* LST_Mime = nullptr;
    void LoadTag(const TTag& tag) override;

protected:
    bool BuildTag() override;
    void showEvent(QShowEvent* event) override;
};

class TBgSoundDlg : public TTagDialog {
public:
    explicit TBgSoundDlg(QWidget* parent = nullptr);
    QLineEdit* Edit_Src = nullptr;
    QPushButton* Przycisk_Src = nullptr;
    QCheckBox *Check_Infinite = nullptr, *CHK_EmbedAttach = nullptr;
    // Held by value inside the dialog, so code that ran the dialog has to read or copy it before
    // the dialog object is destroyed.
    TSoundTags Sound;
    // The empty body replaces the base version: the fields stay exactly as they were, whatever tag
    // comes in.
    void LoadTag(const TTag&) override {}

protected:
    bool BuildTag() override;
};

class TParamDlg : public TTagDialog {
public:
    explicit TParamDlg(QWidget* parent = nullptr);
    QLineEdit *Edit_Name = nullptr, *Edit_Value = nullptr;
    QPushButton* BTN_Open = nullptr;
    void LoadTag(const TTag& tag) override;

protected:
    bool BuildTag() override;
};

class TActiveXDlg : public TTagDialog {
public:
    explicit TActiveXDlg(QWidget* parent = nullptr);
    QTabWidget* PGC_Options = nullptr;
    QWidget *Tab_Data = nullptr, *TAB_Parameters = nullptr;
    QRadioButton *RAD_Java = nullptr, *RAD_ClassId = nullptr, *RAD_ProgId = nullptr, *RAD_Other = nullptr;
    QTreeWidget* LST_ActiveX = nullptr;
    QLineEdit* EDT_ClassId = nullptr;
    QPushButton* BTN_Classid = nullptr;
    QComboBox* EDT_CodeType = nullptr;
    QLineEdit* EDT_Data = nullptr;
    QPushButton* BTN_Data = nullptr;
    QComboBox* EDT_Type = nullptr;
    QLineEdit *EDT_Standby = nullptr, *EDT_Name = nullptr, *EDT_Archive = nullptr, *EDT_Code = nullptr;
    QPushButton* BTN_Code = nullptr;
    QCheckBox* CHK_Declare = nullptr;
    QComboBox* Lista_Align = nullptr;
    QSpinBox *Spin_Width = nullptr, *Spin_Height = nullptr, *SPN_Border = nullptr, *Spin_VSpace = nullptr, *Spin_HSpace = nullptr;
    QPlainTextEdit* MMO_Params = nullptr;
    QPushButton *BTN_Dodaj = nullptr, *BTN_Wyczysc = nullptr;
    void LoadTag(const TTag& tag) override;
    void RAD_ClassIdChange();
    // A value per object that starts as "OBJECT". It is public and not const, so it can differ
    // from one dialog to the next.
    AnsiString ElementName = "OBJECT";

protected:
    bool BuildTag() override;
    void showEvent(QShowEvent* event) override;
};

// Declares no widget pointers or data, unlike the other dialogs here, so outside code has just the
// constructor, LoadTag and what TTagDialog offers.
class TBodyDlg : public TTagDialog {
public:
    explicit TBodyDlg(QWidget* parent = nullptr);
    void LoadTag(const TTag& tag) override;

protected:
    bool BuildTag() override;
    void showEvent(QShowEvent* event) override;
};

class TFRM_Mutlimedia : public TTagDialog {
public:
    explicit TFRM_Mutlimedia(QWidget* parent = nullptr);
    QRadioButton *RAD_VideoHTML5 = nullptr, *RAD_AudioHTML5 = nullptr, *RAD_Flash = nullptr, *RAD_ShockWave = nullptr,
                 *RAD_QuickTime = nullptr, *RAD_Realmedia = nullptr;
    QLineEdit* EDT_FilePath = nullptr;
    QPushButton* BTN_Classid = nullptr;
    QRadioButton *RAD_Object = nullptr, *RAD_ObjectEmbed = nullptr, *RAD_Embed = nullptr, *RAD_AudioTag = nullptr,
                 *RAD_VideoTag = nullptr;
    QLabel* LBL_ObjectType = nullptr;
    QSpinBox *SPN_Width = nullptr, *SPN_Height = nullptr;
    QLineEdit *EDT_Name = nullptr, *EDT_ID2 = nullptr, *EDT_CodeBase = nullptr, *EDT_Pluginspage = nullptr;
    QStackedWidget* PGC_Params = nullptr;
    // The vector holds plain pointers, so clearing it deletes no grid. Inserting or reordering
    // TMediaType values without the same change here would make an index pick another type's grid.
    std::vector<QTableWidget*> Grids;  // one per media type, in TMediaType order
    AnsiString Before, After;
    // The tag is dropped here too, so finished markup cannot be read back into these fields
    // through this call.
    void LoadTag(const TTag&) override {}
    TMediaType Type() const;
    TMediaWay Way() const;
    void TypeChanged();
    void RAD_ObjectClick();
    void BTN_ClassidClick();
    // A colour row: the colour picker beside the dialog; the row shows "#RRGGBB".
    void INS_FlashRow5ButtonClick(QToolButton* row);

protected:
    bool BuildTag() override;
};

} // namespace dialogs::ui
