// The DOCTYPE and new-page skeleton dialog (TDocTypeDlg); in re-edit mode only the
// declaration is edited.
#pragma once

#include <functional>
#include <optional>

#include <QDialog>

#include "dialogs/doctype_skeleton.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dialogs::ui {

// The active project's values the dialog reads, installed by the program.
struct TDoctypeProject {
    AnsiString Language;  // DefaultProjectLanguage
    AnsiString MetaInfo;
    int SmallTags = -1;
};
void SetDoctypeProjectHook(std::function<std::optional<TDoctypeProject>()> hook);

class TDocTypeDlg : public QDialog {
public:
    explicit TDocTypeDlg(QWidget* parent = nullptr);
    ~TDocTypeDlg() override;

    QComboBox* Lista_Atrybuty_DocType = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QLineEdit *Edit_Tytul = nullptr, *EDT_Base = nullptr;
    QCheckBox *Check_Meta = nullptr, *Check_Body = nullptr, *CHK_AddProlog = nullptr, *CHK_NewDocOnQuickStart = nullptr;
    QPushButton *Przycisk_OK = nullptr, *Przycisk_Anuluj = nullptr, *Przycisk_Pomoc = nullptr;

    std::vector<AnsiString> SkeletonLines;
    bool ReeditMode = false;

    void UkryjGore();
    void Przycisk_OKClick();
    void ChoiceChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace dialogs::ui
