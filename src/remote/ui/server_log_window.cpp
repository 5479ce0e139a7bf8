/*
 * Shows the server log in one window that is built on demand and raised on later calls. A new
 * window is filled with the lines logged so far, then takes over the log's line callback to follow
 * new ones.
 */
#include "remote/ui/server_log_window.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "platform/ansi_text.h"
#include "remote/server_log.h"

namespace remote::ui {

void ShowServerLogWindow(QWidget* owner) {
    static QPointer<QDialog> window;
    if (!window) {
        window = new QDialog(owner);
        window->setObjectName("FRM_ServerLog");
        window->setWindowTitle(QString::fromUtf8("Log serwera FTP"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(window);
        auto* memo = new QPlainTextEdit(window);
        memo->setObjectName("MEM_FtpLog");
        memo->setReadOnly(true);
        memo->setMaximumBlockCount(1000);
        layout->addWidget(memo);
        for (const AnsiString& line : ServerLog().Lines()) memo->appendPlainText(platform::AnsiToQStringDecodingRefs(line));
        QPointer<QPlainTextEdit> target(memo);
        // Replaces any earlier handler; once the window is closed, target is null and lines are
        // ignored here.
        ServerLog().OnLine = [target](const AnsiString& line) {
            if (target) target->appendPlainText(platform::AnsiToQStringDecodingRefs(line));
        };
        window->resize(640, 360);
    }
    window->show();
    window->raise();
}

} // namespace remote::ui
