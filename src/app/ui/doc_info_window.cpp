#include "app/ui/doc_info_window.h"

#include <QPointer>
#include <QToolBox>

#include "documents/ui/document_info_window.h"

namespace app {

namespace {
QPointer<documents::ui::TDocInfo_DLG>& Window() {
    static QPointer<documents::ui::TDocInfo_DLG> window;
    return window;
}
std::function<void(int)>& Command() {
    static std::function<void(int)> command;
    return command;
}
} // namespace

void SetDocInfoCommand(std::function<void(int page)> command) { Command() = std::move(command); }

void RunDocInfoCommand(int page) {
    if (Command()) Command()(page);
}

documents::ui::TDocInfo_DLG* DocInfoWindow() { return Window(); }

documents::ui::TDocInfo_DLG* ShowDocInfoWindow(QWidget* owner, int page, std::function<void(const char*)> runCommand,
                                              const std::function<void(documents::ui::TDocInfo_DLG&)>& made) {
    QPointer<documents::ui::TDocInfo_DLG>& window = Window();
    if (!window) {
        window = new documents::ui::TDocInfo_DLG(owner);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->RunCommand = std::move(runCommand);
        if (made) made(*window);
        window->show();
        window->RefreshGeneralInfo();
    }
    window->ShowPage(page);
    window->raise();
    window->activateWindow();
    return window;
}

void SetDocInfoTarget(bool fileMode, const AnsiString& file) {
    documents::ui::TDocInfo_DLG* window = Window();
    if (!window) return;
    const AnsiString subject = fileMode ? file : AnsiString();
    if (window->FileMode == fileMode && window->InfoFileName == subject) return;
    window->FileMode = fileMode;
    window->InfoFileName = subject;
    window->RefreshGeneralInfo();
    window->ShowPage(window->Tabs->currentIndex());
}

} // namespace app
