#include "app/ui/message_boxes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <memory>

#include "documents/message_hooks.h"
#include "documents/search_engine.h"
#include "foundation/files.h"
#include "foundation/question_sets.h"
#include "foundation/ui/progress_window.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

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

// A search by expression that runs long: the busy window over the window the search was
// started from, whose Stop ends it. The window goes when the search lets the poll go.
std::function<bool()> WatchLongSearch() {
    QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    const std::shared_ptr<QPointer<foundation::TBusyDlg>> busy(
        new QPointer<foundation::TBusyDlg>(new foundation::TBusyDlg(owner)), [](QPointer<foundation::TBusyDlg>* p) {
            delete p->data();
            delete p;
        });
    foundation::TBusyDlg* window = busy->data();
    window->SetLine1(QString::fromUtf8(documents::kMsgLongSearch));
    window->SetAutoProgress(true);
    window->show();
    return [busy] {
        QApplication::processEvents();
        foundation::TBusyDlg* window = busy->data();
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
