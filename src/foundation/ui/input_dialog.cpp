// The general one-line input dialog (TDlg_Rename).
#include "foundation/ui/input_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/ui/form_look.h"
#include "foundation/settings_store.h"
#include "platform/ui/modal_runner.h"

namespace foundation {

namespace {
// Builds a one-line text dialog whose extra controls stay hidden until the caller shows them
// through the public pointers. The caller sets texts, filter flags and picker routines, then calls
// Execute, which loads the check box state, runs the dialog modally and stores the state again.
// While it is open, an event filter on the edit field handles Enter, passes typed characters
// through the input filter and selects the text on focus.
constexpr const char* kSection = "Windows\\Dlg_Rename";
constexpr const char* kNewDocEdit = "NewDocEdit";
} // namespace

TDlg_Rename::TDlg_Rename(QWidget* owner) : QDialog(owner) {
    setObjectName("Dlg_Rename");
    setWindowTitle(QString::fromUtf8("Zmiana nazwy pliku"));
    auto* grid = new QGridLayout(this);
    Label_Etykieta = new QLabel(QString::fromUtf8("Podaj nową nazwę:"), this);
    Label_Etykieta->setObjectName("Label_Etykieta");
    Edit_Nazwa = new QLineEdit(this);
    Edit_Nazwa->setObjectName("Edit_Nazwa");
    Edit_Nazwa->setMinimumWidth(273);
    Edit_Nazwa->installEventFilter(this);
    LBL_Unit = new QLabel(QString::fromUtf8("Rozsz.:"), this);
    LBL_Unit->setObjectName("LBL_Unit");
    LST_Unit = new QComboBox(this);
    LST_Unit->setObjectName("LST_Unit");
    BTN_Folder = new QPushButton("...", this);
    BTN_Folder->setObjectName("BTN_Folder");
    BTN_Folder->setToolTip(QString::fromUtf8("Wybranie folderu"));
    BTN_File = new QPushButton("...", this);
    BTN_File->setObjectName("BTN_File");
    BTN_File->setToolTip(QString::fromUtf8("Wybranie pliku"));
    CHK_NewDocEdit = new QCheckBox(QString::fromUtf8("Po utworzeniu otwórz do edycji"), this);
    CHK_NewDocEdit->setObjectName("CHK_NewDocEdit");
    Przycisk_OK = new QPushButton(QString::fromUtf8("&OK"), this);
    Przycisk_OK->setObjectName("Przycisk_OK");
    Przycisk_OK->setDefault(true);
    Przycisk_Anuluj = new QPushButton(QString::fromUtf8("&Anuluj"), this);
    Przycisk_Anuluj->setObjectName("Przycisk_Anuluj");
    grid->addWidget(Label_Etykieta, 0, 0, 1, 4);
    grid->addWidget(Edit_Nazwa, 1, 0);
    grid->addWidget(LBL_Unit, 1, 1);
    grid->addWidget(LST_Unit, 1, 2);
    grid->addWidget(BTN_Folder, 1, 3);
    grid->addWidget(BTN_File, 1, 4);
    grid->addWidget(CHK_NewDocEdit, 2, 0, 1, 4);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Przycisk_OK);
    buttons->addWidget(Przycisk_Anuluj);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 5, 3, 1);
    // Explicitly hidden children stay hidden when the dialog itself is shown, so a caller has to
    // show each one it wants.
    LBL_Unit->hide();
    LST_Unit->hide();
    BTN_Folder->hide();
    BTN_File->hide();
    CHK_NewDocEdit->hide();
    connect(Przycisk_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    // The routine works on a copy of the text, which reaches the field only when it returns true.
    // Without a routine the click does nothing.
    auto pick = [this](const PickRoutine& routine) {
        if (!routine) return;
        QString text = Edit_Nazwa->text();
        if (routine(*this, text)) Edit_Nazwa->setText(text);
    };
    // The routine member is read at click time, so it may be assigned after construction. The
    // local lambda is captured by value because it must outlive the constructor.
    connect(BTN_File, &QPushButton::clicked, this, [this, pick] { pick(OnFileButton); });
    connect(BTN_Folder, &QPushButton::clicked, this, [this, pick] { pick(OnFolderButton); });
    // The clicked signal comes from the user's action and not from setChecked, so loading the
    // stored state in Execute does not move the focus.
    connect(CHK_NewDocEdit, &QCheckBox::clicked, this, [this] {
        if (Edit_Nazwa->isEnabled() && Edit_Nazwa->isVisible()) Edit_Nazwa->setFocus();
    });
    PrepareFormLook(this, FormCursor());
}

TInputFilter TDlg_Rename::Filter() const {
    // The values are positional and all bool: their order must match the fields of TInputFilter,
    // and a mix-up would still compile.
    return TInputFilter{DecimalInput, NumericInput, AllowWildcard, FileNameInput};
}

bool TDlg_Rename::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit_Nazwa && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            accept();
            // Returning true consumes the key, so the default button does not handle the same
            // Enter again.
            return true;
        }
        if (key->key() == Qt::Key_Backspace) return false;
        const QString text = key->text();
        if (text.isEmpty() || text.at(0).unicode() < 32 || (key->modifiers() & Qt::ControlModifier))
            return false;  // editing keys and shortcuts (paste is not filtered)
        // One key event can carry several characters; a single dropped one discards the whole
        // event.
        for (QChar ch : text)
            if (FilterTypedChar(Filter(), ch.unicode()) == TKeyVerdict::Drop) return true;
        return false;
    }
    if (watched == Edit_Nazwa && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, Edit_Nazwa, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

int TDlg_Rename::Execute() {
    // This overrides a state the caller set on the check box beforehand. The box is stored even
    // while hidden; a first run that leaves it alone writes the default, true.
    CHK_NewDocEdit->setChecked(ReadSettingBool(kSection, kNewDocEdit, true));
    const int result = platform::RunModal(*this);
    WriteSettingBool(kSection, kNewDocEdit, CHK_NewDocEdit->isChecked());
    return result;
}

} // namespace foundation
