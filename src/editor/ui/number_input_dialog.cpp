// The small one-line number input form of the go-to-line command.
#include "editor/ui/number_input_dialog.h"

#include <memory>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/model/number_input.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace editor {

// Asks for one integer through a small modal form. ShowNumberInputDialog writes the number into
// the edit field as text, lets the caller's hook change the finished form, runs it, and parses the
// text back after OK. The form itself does no checking of the number; its buttons only end it as
// accepted or rejected.
TInputLineForm::TInputLineForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InputLineForm"));
    auto* layout = new QVBoxLayout(this);
    Prompt = new QLabel(this);
    Prompt->setObjectName(QStringLiteral("Prompt"));
    Edit = new QLineEdit(this);
    Edit->setObjectName(QStringLiteral("Edit"));
    Prompt->setBuddy(Edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(Prompt);
    layout->addWidget(Edit);
    layout->addWidget(buttons);
}

bool ShowNumberInputDialog(const std::string& caption, const std::string& prompt, int helpContext,
                           QWidget* editor, const CreateDialogEvent& onCreateDialog, int& value) {
    // Owned here, so the form is freed on every path, an exception included.
    auto form = std::make_unique<TInputLineForm>(editor ? editor->window() : nullptr);
    form->setWindowTitle(platform::AnsiToQString(caption));
    form->Prompt->setText(platform::AnsiToQString(prompt));
    form->HelpContext = helpContext;
    form->Edit->setText(platform::AnsiToQString(NumberInputText(value)));
    // With the whole number selected, the first typed character replaces it.
    form->Edit->selectAll();
    if (onCreateDialog) onCreateDialog(editor, *form);
    if (platform::RunModal(*form) != QDialog::Accepted) return false;
    // The field is parsed only after OK. If ReadNumberInput throws, the assignment does not
    // happen, so the caller's value keeps its old number.
    value = ReadNumberInput(platform::QStringToAnsi(form->Edit->text()));
    return true;
}

} // namespace editor
