// The one progress window of long operations on the main thread (TBusyDlg): two lines, a bar and
// Stop (or Escape), which the running work polls between its steps. Shown without a loop of its
// own but application-modal: while it is shown every other window of the program is disabled,
// and of its owners what they hold beside it, so that its own Stop stays enabled.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QSet>
#include <functional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace foundation {

class TBusyDlg : public QDialog {
public:
    explicit TBusyDlg(QWidget* owner = nullptr);
    ~TBusyDlg() override;

    // Ignored while a stop request is pending (until StopRequested has read it).
    void SetLine1(const QString& text);  // a path: gets a wrap point
    void SetLine2(const QString& text);
    void SetProgress(int value);

    // True once after each press of Stop or Escape.
    bool StopRequested();
    // Set with the stop request, cleared only at creation; callers may set it too.
    bool Stopped = false;

    // Sweeps the bar up and down for work of unknown length.
    void SetAutoProgress(bool on);

    QProgressBar* ProgressBar() const { return progressBar_; }
    QLabel* Line1() const { return line1_; }
    QLabel* Line2() const { return line2_; }
    QPushButton* StopButton() const { return stopButton_; }
    QTimer* AutoProgressTimer() const { return autoProgress_; }

    // One step of the auto-progress sweep (the timer's tick).
    void AutoProgressTick();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void RequestStop();
    // Disables the widget, or for one of this window's owners everything it holds but them.
    void DisableAround(QWidget* widget, const QSet<QWidget*>& owners);
    // The focus goes back to the widget that had it when the window showed, and every other
    // window gets back the widget it would give the keyboard to.
    void GiveFocusBack();

    bool stopRequest_ = false;
    int phase_ = 0;
    bool cursorSet_ = false;
    std::vector<QPointer<QWidget>> disabled_;
    QPointer<QWidget> focusBefore_;
    std::vector<QPointer<QWidget>> windowFocus_;
    bool hadKeyboard_ = false;
    QLabel* line1_;
    QLabel* line2_;
    QProgressBar* progressBar_;
    QPushButton* stopButton_;
    QTimer* autoProgress_;
};

// What a window gives up when it is disabled (an editor drops its selection) and the busy
// window must give back: the keeper runs before the busy window disables the others and
// answers the step that puts it back, run as soon as they are disabled. Installed once by the
// program's wiring; every busy window uses it, so no command has to remember its selection.
using TBusyKeeper = std::function<std::function<void()>()>;
void SetBusyKeeper(TBusyKeeper keeper);

// Set by the main window when it begins to close: the sweep then stops moving.
void SetMainWindowClosing(bool closing);

} // namespace foundation
