// The folder browser: Qt's own folder dialog (shown through the modal runner) with a
// chosen root, an optional status line with the shortened path and an optional button
// of the caller's.
#pragma once

#include <functional>

#include <QString>

#include "foundation/ansi_string.h"

class QFileDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace foundation {

enum TBrowseInfoFlags {
    bfFileSysDirsOnly = 0x0001,
    bfDontGoBelowDomain = 0x0002,
    bfStatusText = 0x0004,
    bfFileSysAncestors = 0x0008,
    bfBrowseForComputer = 0x1000,
    bfBrowseForPrinter = 0x2000,
};

// Roots the dialog can start from; here the ones with a folder of their own on this
// system (the desktop, the home folder, the whole file system).
enum class TSHFolders { foDesktop, foDesktopExpanded, foPersonal, foMyComputer, foDesktopDirectory };
AnsiString RootFolderPath(TSHFolders root);  // empty for foDesktopExpanded (no root)

// A path shortened for the status line: the second segment becomes "...", then segments
// after it are dropped one at a time while the text is longer than `limit` and more than
// three segments remain.
AnsiString ShortenPathForStatus(const AnsiString& path, size_t limit = 35);

class TBrowseFolder {
public:
    explicit TBrowseFolder(QWidget* owner = nullptr) : owner_(owner) {}

    AnsiString Directory;
    QString Title;
    int Flags = 0;
    bool ShowPathInStatusArea = false;
    TSHFolders RootFolder = TSHFolders::foDesktopExpanded;
    bool CustomButtonVisible = false;
    bool CustomButtonEnabled = true;
    QString CustomButtonCaption;
    bool SyncCustomButton = false;
    int CustomButtonWidth() const { return customButtonWidth_; }
    void SetCustomButtonWidth(int width) { customButtonWidth_ = width <= 0 ? 75 : width; }
    void SetCustomButtonEnabled(bool enabled);
    void SetCustomButtonCaption(const QString& caption);

    std::function<void(TBrowseFolder&, QFileDialog&)> OnInitialized;
    std::function<void(TBrowseFolder&, QFileDialog&, const AnsiString& directory)> OnSelectionChanged;
    std::function<void(TBrowseFolder&, QFileDialog&)> OnCustomButtonClick;

    // True when the user chose a folder (Directory holds it then).
    bool Execute();

    // While the dialog is open: its status line and the caller's button.
    QLabel* StatusLine() const { return status_; }
    QPushButton* CustomButton() const { return button_; }
    const AnsiString& CurrentPath() const { return current_; }

private:
    void SelectionChanged(QFileDialog& dialog, const QString& path);
    QWidget* owner_;
    int customButtonWidth_ = 75;
    QLabel* status_ = nullptr;
    QPushButton* button_ = nullptr;
    AnsiString current_;
};

} // namespace foundation
