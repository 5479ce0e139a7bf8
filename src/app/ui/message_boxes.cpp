#include "app/ui/message_boxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

#include "documents/message_hooks.h"
#include "documents/search_engine.h"
#include "foundation/files.h"
#include "foundation/question_sets.h"
#include "foundation/ui/progress_window.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

// How long a busy window that is just shown waits for the window system to show it.
constexpr int kShowWaitMs = 500;

std::string Utf8(const documents::AnsiString& text) {
    return platform::AnsiToQStringDecodingRefs(text).toStdString();
}

int Ask(const documents::AnsiString& caption, const documents::AnsiString& text, int buttons) {
    const int answer = foundation::AskQuestionDlg(Utf8(caption), Utf8(text), TaskButtonSetFor(buttons));
    return DocumentAnswerFor(buttons, answer);
}

void Tell(documents::TMessageKind kind, const documents::AnsiString& caption, const documents::AnsiString& text) {
    const int flag = kind == documents::TMessageKind::Error     ? foundation::kMsgError
                     : kind == documents::TMessageKind::Warning ? foundation::kMsgWarning
                                                                : foundation::kMsgInformation;
    foundation::ShowMessageDlg(flag, Utf8(caption), Utf8(text));
}

// A file that could not be written is told in the error box, also when a worker thread
// wrote it: the box is shown by the window's thread, the worker waits for it.
void ReportFileError(const foundation::AnsiString& caption, const foundation::AnsiString& text) {
    const auto show = [&] { foundation::ShowMessageDlg(foundation::kMsgError, Utf8(caption), Utf8(text)); };
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread())
        show();
    else
        QMetaObject::invokeMethod(application, show, Qt::BlockingQueuedConnection);
}

// While a search runs, only the busy window paints: the windows behind are disabled and
// wait, and an editor showing a page of one long line may take seconds for each paint, which
// the poll of Stop would wait for. What they held back is painted when the busy window goes.
class TPaintHold : public QObject {
public:
    explicit TPaintHold(QWidget* busy) : busy_(busy) { QCoreApplication::instance()->installEventFilter(this); }
    ~TPaintHold() override {
        QCoreApplication::instance()->removeEventFilter(this);
        for (const QPointer<QWidget>& window : held_) {
            if (!window) continue;
            window->update();
            // The request the hold took is still counted as sent: the window asks for no other.
            QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
        }
    }
    TPaintHold(const TPaintHold&) = delete;
    TPaintHold& operator=(const TPaintHold&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::UpdateRequest && event->type() != QEvent::Expose) return false;
        QWidget* window = nullptr;
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            window = widget->window();
        } else if (auto* handle = qobject_cast<QWindow*>(watched)) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == handle) window = w;
        }
        if (!window || window == busy_) return false;
        if (std::find(held_.begin(), held_.end(), window) == held_.end()) held_.emplace_back(window);
        return true;
    }

private:
    QPointer<QWidget> busy_;
    std::vector<QPointer<QWidget>> held_;
};

// A search by expression that runs long: the busy window over the window the search was
// started from, whose Stop ends it. The window goes when the search lets the poll go.
std::function<bool()> WatchLongSearch() {
    QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    struct TWatch {
        QPointer<foundation::TBusyDlg> window;
        std::unique_ptr<TPaintHold> hold;
        ~TWatch() {
            delete window.data();
            hold.reset();
        }
    };
    const auto watch = std::make_shared<TWatch>();
    watch->window = new foundation::TBusyDlg(owner);
    foundation::TBusyDlg* window = watch->window.data();
    watch->hold = std::make_unique<TPaintHold>(window);
    window->SetLine1(QCoreApplication::translate("Vorlan", documents::kMsgLongSearch));
    window->SetAutoProgress(true);
    window->show();
    // Drawn as it appears, not at the next poll: the window system shows it first.
    QElapsedTimer shown;
    shown.start();
    while (window->windowHandle() && !window->windowHandle()->isExposed() && shown.elapsed() < kShowWaitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    window->repaint();
    return [watch] {
        QApplication::processEvents();
        foundation::TBusyDlg* window = watch->window.data();
        return !window || window->Stopped || window->StopRequested();
    };
}

} // namespace

int TaskButtonSetFor(int documentButtons) {
    switch (documentButtons) {
    case documents::kAskYesNo: return foundation::kAskYesNo;
    case documents::kAskYesNoYesAlways: return foundation::kAskYesNoYesSession;
    default: return foundation::kAskYesNoCancel;  // an unknown set keeps the way out
    }
}

int DocumentAnswerFor(int documentButtons, int taskAnswer) {
    if (taskAnswer == 1) return documents::mrYes;
    if (taskAnswer == -1) {
        // The third button of the "yes and do not ask again" set answers -1 too; its
        // Escape answers 0 (No), so -1 there is always the button.
        if (documentButtons == documents::kAskYesNoYesAlways) return documents::mrYesAlways;
        if (TaskButtonSetFor(documentButtons) == foundation::kAskYesNoCancel) return documents::mrCancel;
    }
    return documents::mrNo;
}

void InstallMessageBoxHooks() {
    documents::SetQuestionHook(Ask);
    documents::SetMessageHook(Tell);
    foundation::SetFileErrorReporter(ReportFileError);
    documents::SetLongSearchHook(WatchLongSearch);
}

} // namespace app
