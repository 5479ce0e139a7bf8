// Answers the program's message and question boxes from a test's script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <QMessageBox>
#include <QPushButton>

#include "foundation/ui/task_dialog.h"

namespace app_test {

// A message (one button) is acknowledged. A question takes the next answer of the script:
// Yes is the first button, No the second, Cancel is Escape; `whenOut` when the script has
// run out. The box's text goes to `asked`.
inline int AnswerTaskDialog(foundation::TTaskDialog& box, std::deque<QMessageBox::StandardButton>& answers,
                            std::vector<std::string>& asked,
                            QMessageBox::StandardButton whenOut = QMessageBox::Cancel) {
    asked.push_back(box.Content().toStdString());
    box.setResult(0);
    if (box.ButtonCaptions().size() == 1 && box.Button(0)) {
        box.Button(0)->click();
        return box.result();
    }
    QMessageBox::StandardButton answer = whenOut;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    if (answer == QMessageBox::Yes && box.Button(0))
        box.Button(0)->click();
    else if (answer == QMessageBox::No && box.Button(1))
        box.Button(1)->click();
    else
        box.reject();
    return box.result();
}

} // namespace app_test
