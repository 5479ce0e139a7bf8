// The small one-line number input form of the go-to-line command.
#pragma once

#include <functional>

#include <QDialog>

class QLabel;
class QLineEdit;

namespace editor {

// One-line input form: a prompt, an edit field, OK and Cancel.
class TInputLineForm : public QDialog {
public:
    explicit TInputLineForm(QWidget* parent = nullptr);

    QLabel* Prompt;
    QLineEdit* Edit;
    int HelpContext = 0;
};

// Called with the editor and the form before the form is shown (the editor's OnCreateDialog).
using CreateDialogEvent = std::function<void(QWidget* editor, TInputLineForm& form)>;

// Shows the form with Value as decimal text; on OK reads the text back into Value and
// answers true (a text that is not an integer raises foundation::Error); Cancel leaves
// Value and answers false. Texts are the program's ANSI text.
bool ShowNumberInputDialog(const std::string& caption, const std::string& prompt, int helpContext,
                           QWidget* editor, const CreateDialogEvent& onCreateDialog, int& value);

} // namespace editor
