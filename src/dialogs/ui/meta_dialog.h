// The META section and title dialog (TMetaDlg): the section's values in three panels of
// two tabs, read back from a META block and written as one tag a line (ResultLines).
#pragma once

#include <functional>

#include "dialogs/meta_section.h"
#include "dialogs/ui/tag_dialog.h"

// Declares a tag dialog whose widgets are public pointers, so other code can reach each control
// directly. The Qt widget classes are only named here, so a source file that calls their members
// must include the matching Qt headers itself. Input and results travel through public fields such
// as ExternalMeta and ResultLines rather than through LoadTag, which does nothing in this class.
// Inside, the state of the controls moves as one TMetaFields value, returned by Fields and taken
// by Show.
class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolBox;

namespace dialogs::ui {

// The projects the dialog's "Z projektu" menu offers, installed by the program.
struct TMetaProject {
    // Active starts as false, so a project counts as active only when the hook says so.
    AnsiString Name, MetaInfo, DefaultDocTitle;
    bool Active = false;
};
void SetMetaProjectsHook(std::function<std::vector<TMetaProject>()> hook);

class TMetaDlg : public TTagDialog {
public:
    explicit TMetaDlg(QWidget* parent = nullptr);
    ~TMetaDlg() override;

    // The widget pointers start as null, so none may be used before it has been assigned.
    QLineEdit* EDT_Title = nullptr;
    QLineEdit* Memo_Opis = nullptr;
    QLineEdit* Edit_Autor = nullptr;
    QComboBox* Edit_Reply = nullptr;
    QLabel* LBL_Language = nullptr;
    QComboBox* LST_Language = nullptr;
    QToolButton* Przycisk_Kodowanie = nullptr;
    QMenu* PopUp_Kodowanie = nullptr;
    QCheckBox* CHK_MetaViewport = nullptr;
    QLineEdit* EDT_ViewPortContent = nullptr;
    QCheckBox *Check_Refresh = nullptr, *Check_NowyAdres = nullptr, *Check_Data = nullptr, *Check_Generator = nullptr,
              *CHK_NoCache = nullptr;
    QSpinBox* Spin_Refresh = nullptr;
    QLineEdit* Edit_Refresh = nullptr;
    QCheckBox* Check_Klucze = nullptr;
    QListWidget* Lista_Klucze = nullptr;
    QToolButton *Przycisk_Klucze_Dodaj = nullptr, *BTN_Keyword_Generator = nullptr, *MoveUpButton = nullptr,
                *MoveDownButton = nullptr, *Przycisk_Klucze_Usun = nullptr, *Przycisk_Klucze_Skasuj = nullptr;
    QCheckBox *CHK_Robots_All = nullptr, *CHK_Robots_Index = nullptr, *CHK_Robots_Noindex = nullptr,
              *CHK_Robots_Follow = nullptr, *CHK_Robots_Nofollow = nullptr, *CHK_Robots_Noarchive = nullptr,
              *CHK_Robots_Nosnippet = nullptr;
    QCheckBox* CHK_Klasyfikacja = nullptr;
    QSlider *TRK_Nagosc = nullptr, *TRK_Seks = nullptr, *TRK_Przemoc = nullptr, *TRK_Jezyk = nullptr;
    QLabel* pnlStatus = nullptr;
    QLineEdit *EDT_Klasyfikator = nullptr, *EDT_StronaK = nullptr, *EDT_Wazna = nullptr;
    QCheckBox* CHK_LGEN = nullptr;
    QToolButton* BTN_Project = nullptr;
    QMenu* POP_Projects = nullptr;
    QToolBox* PNL_Panels = nullptr;
    QTabWidget *PGC_General = nullptr, *PGC_Index = nullptr, *PGC_Rating = nullptr;

    std::vector<TTag> ExtraTags;
    std::vector<AnsiString> ResultLines;
    bool ReadSelection = false;
    bool ExternalMode = false;
    AnsiString ExternalMeta;
    AnsiString FormatText;

    // The body is empty on purpose of the interface: a caller that loads a tag through a
    // TTagDialog reference changes nothing here.
    void LoadTag(const TTag&) override {}
    void HideOkDropDown();
    void HideProjectButton();
    void Okresl_meta();
    void BuildMetaTags();
    // The value of the checked charset item; empty when none is checked.
    AnsiString ChosenCharset() const;
    int CheckedCharset() const;
    void PopUp_Kodowanie_ISO1Click(int index);
    void Przycisk_Klucze_DodajClick();
    void BTN_Keyword_GeneratorClick();
    void PMNU_Proj_DefClick();
    void ProjectClick(const AnsiString& name);

protected:
    bool BuildTag() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    // Qt calls this only for objects that had the dialog installed as their event filter, and
    // returning true keeps the event from the watched object.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool shown_ = false;
    bool html5_ = false;
    // Fields is const and returns a new value, while Show takes its value by const reference, so
    // neither can change a TMetaFields the caller holds.
    TMetaFields Fields() const;
    void Show(const TMetaFields& f);
    void UpdateEnabled();
    // The changed box comes in as an argument, so one handler can serve all the robots boxes and
    // tell which one the user touched.
    void RobotsChanged(QCheckBox* changed);
    void RatingChanged(QSlider* bar);
};

} // namespace dialogs::ui
