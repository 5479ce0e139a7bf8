// The program's data module (TDataMod): created before the main window, it selects the interface
// language and owns the timers that pace the editor's delayed work (code insight and hints, the
// dynamic preview, the template hot-key chord) together with the document list's autosave and
// outside-change timers. What the timers do is reached through hooks that the main window and the
// panels install; once the main window starts closing no handler does anything.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QTimer;

namespace documents {
class TDocumentTimers;
}

namespace app {

// What the timers call; every hook may be left empty.
struct TDataModHooks {
    // Whether a document is open (the code-insight timer does nothing without one).
    std::function<bool()> hasDocument;
    // The HTML hint panel is on screen (the code-insight timer then waits a full round).
    std::function<bool()> hintPanelVisible;
    std::function<void()> showHtmlHint;
    std::function<void()> showCodeInsight;
    // The code-insight list is busy (its tag is not zero).
    std::function<bool()> codeInsightBusy;
    // The preview pane is on screen, and its refresh.
    std::function<bool()> previewVisible;
    std::function<void()> refreshDynamicPreview;
    // The template hot-key chord ends: the chord is dropped and its waiting text leaves the
    // status label.
    std::function<void()> endMacroChord;
    // An editor control has the focus; the editor area of the main window takes it.
    std::function<bool()> editorFocused;
    std::function<void()> focusEditorArea;
};

class TDataMod {
public:
    // Selects the interface language (DataModuleCreate) and reads the timer settings.
    TDataMod();
    ~TDataMod();
    TDataMod(const TDataMod&) = delete;
    TDataMod& operator=(const TDataMod&) = delete;

    void SetHooks(TDataModHooks hooks);
    // One hook at a time, for the part that brings its service (the code-insight list,
    // the preview pane, ...): each handler does nothing while its hook is empty.
    TDataModHooks& Hooks() { return hooks_; }
    // The intervals and the running state of the timers from the settings:
    // Editor/CodeInsight_Hints_Delay_msec, Editor/Dyn_preview_delay,
    // Main/MacroCode_SecondHotKey_TimeOut and the document list's two timers.
    void ApplySettings();
    // The main window started to close: no timer handler works from now on.
    void SetClosing();
    bool Closing() const { return closing_; }

    QTimer* Timer() const { return timer_.get(); }
    QTimer* Timer_Preview() const { return preview_.get(); }
    QTimer* TIM_MacroHotkey() const { return macroHotkey_.get(); }
    documents::TDocumentTimers* DocumentTimers() const { return documentTimers_.get(); }

    // The timer handlers (also run by the timers).
    void TimerTimer();
    void Timer_PreviewTimer();
    void TIM_MacroHotkeyTimer();
    // The application became active: with neither a document nor a focused editor the
    // focus goes to the editor area.
    void ApplicationEvents1Activate();

    // Starters used by the editor events: restart the code-insight delay; restart the
    // preview delay, or refresh at once when its interval is 0.
    void RestartCodeInsightTimer();
    void RestartPreviewTimer();

    // The one data module of the running program (nullptr outside it).
    static TDataMod* Instance();

private:
    std::unique_ptr<QTimer> timer_, preview_, macroHotkey_;
    std::unique_ptr<documents::TDocumentTimers> documentTimers_;
    TDataModHooks hooks_;
    bool closing_ = false;
};

// A message-box link: "HELP:" and a number opens that help topic; a link with "http"
// opens in the default browser; anything else does nothing. Returns the help topic that
// was asked for (0 when none); the two openers are hooks.
struct TLinkOpeners {
    std::function<void(int topic)> openHelpTopic;
    std::function<void(const std::string& url)> openInDefaultBrowser;
};
int TaskDialogDialogHyperlinkClick(const std::string& link, const TLinkOpeners& openers);

} // namespace app
