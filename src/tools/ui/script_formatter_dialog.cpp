// The script formatter's options dialog (TFRM_JsPhpFormatter).
#include "tools/ui/script_formatter_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "foundation/ui/help_topics.h"
#include "tools/script_formatter.h"

namespace tools::ui {

namespace {
// Edits one of two sets of formatting options, JavaScript or PHP, through one shared form. The
// mode decides which set is read, which is saved and which boxes can be used, so it has to be
// chosen before the dialog is shown; without a choice it is JavaScript. Showing the dialog loads
// the stored set into the controls, and OK writes the controls back into that set. Closing it by
// the other button saves nothing.
QString ScriptFormatterDialogQ(const char* utf8) { return QString::fromUtf8(utf8); }
} // namespace

TFRM_JsPhpFormatter::TFRM_JsPhpFormatter(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_JsPhpFormatter");
    setWindowTitle(ScriptFormatterDialogQ("Formatowanie skryptów"));
    auto* main = new QVBoxLayout(this);
    RAD_NewLineBlocks_1 = new QRadioButton(ScriptFormatterDialogQ("Nawiasy otwierające w nowym wierszu"), this);
    RAD_NewLineBlocks_0 = new QRadioButton(ScriptFormatterDialogQ("Nawiasy otwierające na końcu wiersza"), this);
    main->addWidget(RAD_NewLineBlocks_1);
    main->addWidget(RAD_NewLineBlocks_0);
    auto* form = new QFormLayout;
    SPN_IndentSize = new QSpinBox(this);
    SPN_IndentSize->setRange(0, 32767);
    form->addRow(ScriptFormatterDialogQ("Rozmiar pojedynczego wcięcia:"), SPN_IndentSize);
    main->addLayout(form);
    // Builds a box, names it and puts it at the bottom of the main layout, so the order of the
    // calls below is the order on screen.
    auto check = [&](const char* name, const char* caption) {
        auto* box = new QCheckBox(ScriptFormatterDialogQ(caption), this);
        box->setObjectName(name);
        main->addWidget(box);
        return box;
    };
    CHK_UseTabCharacter = check("CHK_UseTabCharacter", "Używaj tabulatorów zamiast spacji");
    CHK_DontIndentBlankRows = check("CHK_DontIndentBlankRows", "Nie wstawiaj wcięć w pustych wierszach");
    CHK_AddEmptyLinesBeforeClass = check("CHK_AddEmptyLinesBeforeClass", "Dodawaj puste wiersze pomiędzy klasami");
    CHK_AddEmptyLinesBeforeFunction = check("CHK_AddEmptyLinesBeforeFunction", "Dodawaj puste wiersze między funkcjami");
    CHK_DropToNewLineAfterSemicolon = check("CHK_DropToNewLineAfterSemicolon", "Instrukcje po średniku do nowego wiersza");
    CHK_BlockCloseInSeparateLine = check("CHK_BlockCloseInSeparateLine", "Zamknięcie bloku w osobnym wierszu");
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ScriptFormatterDialogQ("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(ScriptFormatterDialogQ("Z&amknij"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(ScriptFormatterDialogQ("&Pomoc"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The mode is read when the button is clicked, not when it is connected, so a mode set after
    // construction still picks the right topic.
    connect(help, &QPushButton::clicked, this, [this] { foundation::OpenHelpTopic(mode_ == 1 ? 290 : 300); });
    main->addWidget(buttons);
}

// Changes only the mode and the title. The boxes are adapted to the mode in showEvent, which also
// loads the values.
void TFRM_JsPhpFormatter::SetJavaScriptMode() {
    mode_ = 1;
    setWindowTitle(ScriptFormatterDialogQ("Formatowanie skryptów JavaScript"));
}

void TFRM_JsPhpFormatter::SetPhpMode() {
    mode_ = 2;
    setWindowTitle(ScriptFormatterDialogQ("Formatowanie skryptów PHP"));
}

// Fills the controls from the stored settings at each show, so edits left by a cancelled run do
// not come back when the same dialog is shown again.
void TFRM_JsPhpFormatter::showEvent(QShowEvent* event) {
    const TScriptFormatter f = mode_ == 1 ? TScriptFormatter::JavaScriptFromSettings() : TScriptFormatter::PhpFromSettings();
    (f.NewLineBlocks ? RAD_NewLineBlocks_1 : RAD_NewLineBlocks_0)->setChecked(true);
    SPN_IndentSize->setValue(f.IndentSize);
    CHK_UseTabCharacter->setChecked(f.UseTabCharacter);
    CHK_DontIndentBlankRows->setChecked(f.DontIndentBlankRows);
    CHK_AddEmptyLinesBeforeClass->setChecked(f.AddEmptyLinesBeforeClass);
    // In JavaScript mode the box shows its stored value but cannot be changed, and accept leaves
    // that field alone.
    CHK_AddEmptyLinesBeforeClass->setEnabled(mode_ == 2);
    CHK_AddEmptyLinesBeforeFunction->setChecked(f.AddEmptyLinesBeforeFunction);
    CHK_DropToNewLineAfterSemicolon->setChecked(f.DropToNewLineAfterSemicolon);
    CHK_BlockCloseInSeparateLine->setChecked(f.BlockCloseInSeparateLine);
    CHK_BlockCloseInSeparateLine->setVisible(mode_ == 2);
    QDialog::showEvent(event);
}

void TFRM_JsPhpFormatter::accept() {
    // Starts from the stored settings rather than from an empty object, so a field that is not
    // overwritten below keeps its loaded value when saved.
    TScriptFormatter f = mode_ == 1 ? TScriptFormatter::JavaScriptFromSettings() : TScriptFormatter::PhpFromSettings();
    // The two radio buttons share a parent and so exclude each other; reading one is enough.
    f.NewLineBlocks = RAD_NewLineBlocks_1->isChecked();
    f.IndentSize = SPN_IndentSize->value();
    f.UseTabCharacter = CHK_UseTabCharacter->isChecked();
    f.DontIndentBlankRows = CHK_DontIndentBlankRows->isChecked();
    f.AddEmptyLinesBeforeFunction = CHK_AddEmptyLinesBeforeFunction->isChecked();
    f.DropToNewLineAfterSemicolon = CHK_DropToNewLineAfterSemicolon->isChecked();
    // These two options can be edited only for PHP. In JavaScript mode they are saved back as they
    // were loaded.
    if (mode_ == 2) {
        f.AddEmptyLinesBeforeClass = CHK_AddEmptyLinesBeforeClass->isChecked();
        f.BlockCloseInSeparateLine = CHK_BlockCloseInSeparateLine->isChecked();
        f.SavePhpSettings();
    } else {
        f.SaveJavaScriptSettings();
    }
    // The base call closes the dialog with the Accepted result, after the settings are stored.
    QDialog::accept();
}

} // namespace tools::ui
