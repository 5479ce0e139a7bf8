// The data module's language choice, timers and link handler (TDataMod).
#include "app/data_module.h"

#include <algorithm>

#include <QTimer>

#include "app/interface_language.h"
#include "documents/document_timers.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"

namespace app {

namespace {

TDataMod* g_instance = nullptr;

// An empty query hook counts as "no", so without hasDocument the code-insight handler stops early,
// and without codeInsightBusy the list counts as free.
bool Call(const std::function<bool()>& f) { return f && f(); }
void Run(const std::function<void()>& f) {
    if (f) f();
}

} // namespace

TDataMod::TDataMod()
    : timer_(std::make_unique<QTimer>()), preview_(std::make_unique<QTimer>()), macroHotkey_(std::make_unique<QTimer>()) {
    // DataModuleCreate: the interface language first, so that every form made after
    // this is made in it (Qt's own dialogs too, also for the built-in language).
    SetActiveLanguage(ReadInterfaceLanguage());

    timer_->setInterval(1000);
    preview_->setInterval(1500);
    macroHotkey_->setInterval(2000);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { TimerTimer(); });
    QObject::connect(preview_.get(), &QTimer::timeout, [this] { Timer_PreviewTimer(); });
    QObject::connect(macroHotkey_.get(), &QTimer::timeout, [this] { TIM_MacroHotkeyTimer(); });
    documentTimers_ = std::make_unique<documents::TDocumentTimers>(documents::FileObjects());
    ApplySettings();
    // Set last, so Instance() does not return this object until the language and settings are in
    // place.
    g_instance = this;
}

TDataMod::~TDataMod() {
    // Only the current holder clears the pointer: if a second module has replaced the first,
    // destroying the first leaves the second reachable.
    if (g_instance == this) g_instance = nullptr;
}

TDataMod* TDataMod::Instance() { return g_instance; }

void TDataMod::SetHooks(TDataModHooks hooks) { hooks_ = std::move(hooks); }

void TDataMod::ApplySettings() {
    // Negative settings become 0. Changing the interval does not start a stopped timer; the
    // Restart methods do that.
    timer_->setInterval(std::max(0, foundation::CodeInsight_Hints_Delay_msec));
    preview_->setInterval(std::max(0, foundation::Dyn_preview_delay));
    // This setting is in seconds, the two above in milliseconds: 2 becomes 2000.
    macroHotkey_->setInterval(std::max(0, foundation::MacroCode_SecondHotKey_TimeOut) * 1000);
    // After SetClosing the document timers have been shut down, and applying settings must not set
    // them going again.
    if (!closing_) documentTimers_->ApplySettings();
}

void TDataMod::SetClosing() {
    // The flag is set before the timers stop, so a handler called directly or a later Restart call
    // also does nothing.
    closing_ = true;
    timer_->stop();
    preview_->stop();
    macroHotkey_->stop();
    documentTimers_->Shutdown();
}

void TDataMod::TimerTimer() {
    if (closing_) return;
    if (Call(hooks_.hintPanelVisible)) {
        // The hint is still read: the next attempt waits a whole interval.
        timer_->stop();
        timer_->start();
        return;
    }
    // QTimer repeats by default; stopping it here gives one attempt per RestartCodeInsightTimer
    // call.
    timer_->stop();
    if (!Call(hooks_.hasDocument)) return;
    switch (foundation::CodeInsight_Hint) {
    case 1:
        Run(hooks_.showHtmlHint);
        break;
    case 2:
        if (!Call(hooks_.codeInsightBusy)) Run(hooks_.showCodeInsight);
        break;
    default:
        break;
    }
}

void TDataMod::Timer_PreviewTimer() {
    if (closing_) return;
    // Stopped even when no refresh follows, so each restart leads to at most one refresh.
    preview_->stop();
    // An interval of five seconds or more switches the refresh while typing off.
    if (Call(hooks_.previewVisible) && !foundation::Dynamic_refresh_on_save && preview_->interval() < 5000)
        Run(hooks_.refreshDynamicPreview);
}

void TDataMod::TIM_MacroHotkeyTimer() {
    if (closing_) return;
    Run(hooks_.endMacroChord);
    macroHotkey_->stop();
}

void TDataMod::ApplicationEvents1Activate() {
    if (!Call(hooks_.hasDocument) && !Call(hooks_.editorFocused)) Run(hooks_.focusEditorArea);
}

void TDataMod::RestartCodeInsightTimer() {
    if (closing_) return;
    timer_->stop();
    timer_->start();
}

void TDataMod::RestartPreviewTimer() {
    if (closing_) return;
    preview_->stop();
    // With no delay the handler runs directly, and the refresh happens before this call returns.
    if (preview_->interval() == 0) {
        Timer_PreviewTimer();
        return;
    }
    preview_->start();
}

int TaskDialogDialogHyperlinkClick(const std::string& link, const TLinkOpeners& openers) {
    if (link.find("HELP:") != std::string::npos) {
        const std::string number = link.substr(link.find(':') + 1);
        size_t used = 0;
        int topic = 0;
        try {
            topic = std::stoi(number, &used);
        } catch (const std::exception&) {
            // stoi throws when there is no number, as in "HELP:", or when it does not fit an int.
            return 0;
        }
        // Trailing characters void the link: "HELP:12abc" parses as 12 but uses 2 of 5 characters,
        // so no topic opens.
        if (used != number.size()) return 0;
        if (openers.openHelpTopic) openers.openHelpTopic(topic);
        return topic;
    }
    if (link.find("http") != std::string::npos && openers.openInDefaultBrowser) openers.openInDefaultBrowser(link);
    return 0;
}

} // namespace app
