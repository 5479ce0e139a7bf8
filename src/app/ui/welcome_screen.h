// The welcome screen (TFRM_WelcomeToV5): six pictures of main-window layouts, the dark theme
// switch, the toolbar menu and a new document. Every choice is applied to the main window at once,
// through the window's own toggle actions.
#pragma once

#include <array>
#include <functional>
#include <string>

#include <QDialog>

#include "app/welcome_layout.h"

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace app {

// What the welcome screen needs of the main window.
struct TWelcomeTarget {
    // The window's action of that name; nullptr when there is none.
    std::function<QAction*(const std::string& name)> action;
    // The window's toolbar menu and the creators menu (either may be null).
    QMenu* toolbarsMenu = nullptr;
    QMenu* creatorsMenu = nullptr;
};

class TFRM_WelcomeToV5 : public QDialog {
public:
    explicit TFRM_WelcomeToV5(TWelcomeTarget target, QWidget* parent = nullptr);

    std::array<QToolButton*, 6> BTN_View{};
    QRadioButton* CHK_Mode_All = nullptr;
    QRadioButton* CHK_Mode_Both = nullptr;
    QRadioButton* CHK_Mode_Left = nullptr;
    QRadioButton* CHK_Mode_Right = nullptr;
    QRadioButton* CHK_Mode_None = nullptr;
    QRadioButton* CHK_Mode_FullScreen = nullptr;
    QToolButton* BTN_ToolbarsOnOff = nullptr;
    QToolButton* BTN_DarkMode = nullptr;
    QToolButton* BTN_New = nullptr;
    QCheckBox* CHK_Start = nullptr;
    QPushButton* Przycisk_Anuluj = nullptr;
    QPushButton* Przycisk_Pomoc = nullptr;

    // Reads the window's state and pushes the matching picture.
    void FormShow();
    // A picture was clicked (1 to 6).
    void BTN_View1Click(int picture);
    // A radio button was released: its layout is applied.
    void ModeMouseUp(TWelcomeLayout layout);
    void BTN_DarkModeClick();
    void BTN_NewClick();
    void Przycisk_PomocClick();

    // The picture pushed now (0 when none) and whether its pictures are the dark ones.
    int PushedPicture() const;
    bool DarkPictures() const { return darkPictures_; }
    // The user made a new document here.
    bool NewDocumentRequested() const { return newDocument_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRadioButton* Radio(TWelcomeLayout layout) const;
    void PushPicture(int picture);
    void SetRadiosFromPictures();
    void SetPicturesFromRadios();
    void ApplyLayout(TWelcomeLayout layout);
    void LoadPictures();
    bool ToggleOn(const std::string& name) const;

    TWelcomeTarget target_;
    bool newDocument_ = false;
    bool darkPictures_ = false;
    bool shownOnce_ = false;
};

// Shows the welcome screen modally with its check box from Main/Show_modeselector, stores
// the check box back, and tells whether a new document was made from it.
bool ShowWelcomeScreen(TWelcomeTarget target, QWidget* parent);

} // namespace app
