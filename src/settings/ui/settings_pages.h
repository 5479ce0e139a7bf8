// The widgets of a settings form: one page per form page, one group box per group, one
// control per row (named by the row), showing the model's values and handing them back.
#pragma once

#include <map>
#include <string>

#include <QDialog>

#include "settings/settings_form.h"

class QComboBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace settings::ui {

class TSettingsPages : public QWidget {
public:
    TSettingsPages(TSettingsModel& model, QWidget* parent);

    QTabWidget* PGC_Sett = nullptr;
    // The model's values into the controls, and back.
    void ShowValues();
    void TakeValues();
    void UpdateEnabled();
    void ShowPage(const std::string& page);
    // The group box of a page (made when missing), for the dialogs' own controls.
    QGroupBox* Group(const std::string& page, const std::string& group);

private:
    void AddRow(const TControlRow& row);
    void FillList(const TControlRow& row, QComboBox* combo);
    void ShowColour(QPushButton* button, int colour);
    TSettingsModel& model_;
    std::map<std::string, QWidget*> pages_;
    std::map<std::string, QGroupBox*> groups_;
    std::map<std::string, QWidget*> controls_;  // by row name
    std::map<std::string, QWidget*> labels_;
    bool showing_ = false;
};

// The frame the settings dialogs share: the pages on the left, a column of buttons on the
// right, Apply with the single-copy question, the restore-defaults menu.
class TSettingsDialogBase : public QDialog {
public:
    TSettingsDialogBase(TSettingsForm form, QWidget* parent);

    TSettingsModel& Model() { return model_; }
    TSettingsPages* Pages() const { return pages_; }
    // Applies what the controls show; false when the user stopped at the single-copy
    // question (nothing applied).
    bool Przycisk_OKClick();
    // Runs the restore item of that page (its questions, then the values).
    void RunRestoreItem(const std::string& page);
    void WszystkieRestoreClick();
    void Przycisk_PomocClick();

protected:
    // The dialog's own controls (lists beside the rows) into memory, before the rows.
    virtual void TakeOwnControls() {}
    // After a restore step took its values (messages, lists of the dialog's own).
    virtual void Restored(const std::string& /*page*/, int /*step*/) {}
    QVBoxLayout* ButtonColumn() const { return buttons_; }
    QPushButton* AddButton(const char* name, const QString& caption);
    QMenu* RestoreMenu();

private:
    TSettingsModel model_;
    TSettingsPages* pages_ = nullptr;
    QVBoxLayout* buttons_ = nullptr;
};

// Runs a main-window action by name (the other settings dialogs from the program settings'
// menu); installed by the program's wiring.
void SetRunActionHook(std::function<void(const std::string& action)> hook);
void RunAction(const std::string& action);

// Texts of the source (UTF-8) for widgets.
QString Q(const std::string& utf8);

} // namespace settings::ui
