#include "app/ui/message_boxes.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include "documents/message_hooks.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace app {

namespace {

int Ask(const documents::AnsiString& caption, const documents::AnsiString& text, int buttons) {
    QMessageBox box(QMessageBox::Question, platform::AnsiToQStringDecodingRefs(caption),
                    platform::AnsiToQStringDecodingRefs(text));
    QAbstractButton* yesAlways = nullptr;
    switch (buttons) {
    case documents::kAskYesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case documents::kAskYesNoYesAlways:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        yesAlways = box.addButton(QStringLiteral("Tak, nie pytaj więcej"), QMessageBox::YesRole);
        break;
    default:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    box.setDefaultButton(QMessageBox::Yes);
    platform::RunModal(box);
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == yesAlways) return documents::mrYesAlways;
    switch (box.standardButton(clicked)) {
    case QMessageBox::Yes:
        return documents::mrYes;
    case QMessageBox::No:
        return documents::mrNo;
    default:
        // Closing the box is Cancel where there is one, else No.
        return buttons == documents::kAskYesNoCancel ? documents::mrCancel : documents::mrNo;
    }
}

void Tell(documents::TMessageKind kind, const documents::AnsiString& caption, const documents::AnsiString& text) {
    const QMessageBox::Icon icon = kind == documents::TMessageKind::Error     ? QMessageBox::Critical
                                   : kind == documents::TMessageKind::Warning ? QMessageBox::Warning
                                                                              : QMessageBox::Information;
    QMessageBox box(icon, platform::AnsiToQStringDecodingRefs(caption), platform::AnsiToQStringDecodingRefs(text),
                    QMessageBox::Ok);
    platform::RunModal(box);
}

} // namespace

void InstallMessageBoxHooks() {
    documents::SetQuestionHook(Ask);
    documents::SetMessageHook(Tell);
}

} // namespace app
