// The preview-document dialogs (TFRM_PreviewDocSett, TFRM_PreviewDocSettParam).
#include "projects/ui/preview_document_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ui/main_window.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/question_sets.h"
#include "foundation/remote_url.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "projects/active_project.h"

namespace projects::ui {

namespace {

// Texts shown in the fields and the parameter list pass through this on the way in and through
// PreviewDocumentDialogA on the way out, so settings stay AnsiString while the widgets hold
// Unicode.
QString PreviewDocumentDialogQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
AnsiString PreviewDocumentDialogA(const QString& text) { return platform::QStringToAnsi(text); }

// A push button inside a QDialog is auto-default unless told otherwise: once focused, it would
// take Enter for itself. Switching that off leaves Enter to the one button made default, OK, in
// both dialogs.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// ---- one parameter

TFRM_PreviewDocSettParam::TFRM_PreviewDocSettParam(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_PreviewDocSettParam");
    setWindowTitle(tr("Parametr"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Nazwa parametru:"), this));
    EDT_Name = new QLineEdit(this);
    EDT_Name->setObjectName("EDT_Name");
    layout->addWidget(EDT_Name);
    layout->addWidget(new QLabel(tr("Wartość parametru:"), this));
    EDT_Value = new QLineEdit(this);
    EDT_Value->setObjectName("EDT_Value");
    layout->addWidget(EDT_Value);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKButton = Button(this, "OKButton", tr("&OK"));
    // Goes after Button(), which only switches off auto-default; the explicit default makes Enter
    // in either field confirm the parameter.
    OKButton->setDefault(true);
    CancelButton = Button(this, "CancelButton", tr("&Anuluj"));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    // OK runs the check first and calls accept() from there, so an incomplete parameter can keep
    // the dialog open. Cancel goes straight to reject() and needs no check.
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, minimumSizeHint().height());
}

void TFRM_PreviewDocSettParam::SetParam(const TPreviewParam& param) {
    EDT_Name->setText(PreviewDocumentDialogQ(param.Name));
    EDT_Value->setText(PreviewDocumentDialogQ(param.Value));
    // When an existing parameter is edited its name is normally kept, so typing starts in the
    // value. An empty name leaves the focus where the dialog puts it by itself.
    if (!param.Name.empty()) EDT_Value->setFocus();
}

// Returns the texts as typed, surrounding spaces included: OKButtonClick trims for its emptiness
// test alone and does not write the trimmed text back. Callers read this after the dialog was
// accepted, when both fields are known to hold more than blanks.
TPreviewParam TFRM_PreviewDocSettParam::Param() const { return {PreviewDocumentDialogA(EDT_Name->text()), PreviewDocumentDialogA(EDT_Value->text())}; }

void TFRM_PreviewDocSettParam::OKButtonClick() {
    // Blanks count as nothing, so a value of three spaces is refused like an empty one. Returning
    // without accept() keeps the dialog and the typed text.
    if (EDT_Name->text().trimmed().isEmpty() || EDT_Value->text().trimmed().isEmpty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, tr("Uwaga!").toStdString(),
                                   tr("Musisz wpisać nazwę parametru i jego wartość!").toStdString(), this);
        return;
    }
    accept();
}

// ---- the document's settings

TFRM_PreviewDocSett::TFRM_PreviewDocSett(documents::TFileObject* document, QWidget* parent)
    : QDialog(parent), document_(document) {
    setObjectName("FRM_PreviewDocSett");
    setWindowTitle(tr("Ustawienia pośredniego podglądu"));
    auto* layout = new QVBoxLayout(this);
    RAD_PreviewDoc_Off = new QRadioButton(tr("Nie używaj dokumentu podglądu"), this);
    RAD_PreviewDoc_Off->setObjectName("RAD_PreviewDoc_Off");
    RAD_PreviewDoc_On = new QRadioButton(tr("Przeglądaj za pomocą dokumentu podglądu:"), this);
    RAD_PreviewDoc_On->setObjectName("RAD_PreviewDoc_On");
    EDT_PreviewDocFilename = new QLineEdit(this);
    EDT_PreviewDocFilename->setObjectName("EDT_PreviewDocFilename");
    BTN_PreviewDocFilename = Button(this, "BTN_PreviewDocFilename", "...");
    RAD_PreviewDoc_Project = new QRadioButton(tr("Używaj dokumentu podglądu z projektu:"), this);
    RAD_PreviewDoc_Project->setObjectName("RAD_PreviewDoc_Project");
    LBL_PreviewDoc_Project = new QLineEdit(this);
    LBL_PreviewDoc_Project->setObjectName("LBL_PreviewDoc_Project");
    // Despite its prefix this is a line edit: read-only, it shows the project's document or a note
    // about why there is none, and a long path can still be scrolled and copied. Its text is never
    // read back into the settings.
    LBL_PreviewDoc_Project->setReadOnly(true);
    layout->addWidget(RAD_PreviewDoc_Off);
    layout->addWidget(RAD_PreviewDoc_On);
    auto* own = new QHBoxLayout;
    // The left margin of 20 pixels sets the field under its radio button, to show which choice it
    // belongs to; the project row below does the same.
    own->setContentsMargins(20, 0, 0, 0);
    own->addWidget(EDT_PreviewDocFilename, 1);
    own->addWidget(BTN_PreviewDocFilename);
    layout->addLayout(own);
    layout->addWidget(RAD_PreviewDoc_Project);
    auto* project = new QHBoxLayout;
    project->setContentsMargins(20, 0, 0, 0);
    project->addWidget(LBL_PreviewDoc_Project);
    layout->addLayout(project);

    CHK_UsePreviewParams = new QCheckBox(tr("przekazuj następujące parametry przy podglądzie:"), this);
    CHK_UsePreviewParams->setObjectName("CHK_UsePreviewParams");
    layout->addSpacing(8);
    layout->addWidget(CHK_UsePreviewParams);
    auto* params = new QHBoxLayout;
    LST_PreviewParams = new QTreeWidget(this);
    LST_PreviewParams->setObjectName("LST_PreviewParams");
    LST_PreviewParams->setHeaderLabels({tr("Nazwa"), tr("Wartość")});
    LST_PreviewParams->setRootIsDecorated(false);
    LST_PreviewParams->setColumnWidth(0, 180);
    params->addWidget(LST_PreviewParams, 1);
    auto* paramButtons = new QVBoxLayout;
    BTN_Param_Add = Button(this, "BTN_Param_Add", tr("Dodaj"));
    BTN_Param_Edit = Button(this, "BTN_Param_Edit", tr("Edytuj"));
    BTN_Param_Del = Button(this, "BTN_Param_Del", tr("Usuń"));
    BTN_Param_Clear = Button(this, "BTN_Param_Clear", tr("Wyczyść"));
    for (QPushButton* b : {BTN_Param_Add, BTN_Param_Edit, BTN_Param_Del, BTN_Param_Clear}) paramButtons->addWidget(b);
    paramButtons->addStretch();
    params->addLayout(paramButtons);
    // The stretch factor gives the extra height of an enlarged dialog to the parameter list, while
    // the rows above and below keep theirs.
    layout->addLayout(params, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    OKButton = Button(this, "OKButton", tr("&OK"));
    OKButton->setDefault(true);
    CancelButton = Button(this, "CancelButton", tr("&Anuluj"));
    HelpButton = Button(this, "Przycisk_Pomoc", tr("&Pomoc"));
    for (QPushButton* b : {OKButton, CancelButton, HelpButton}) bottom->addWidget(b);
    layout->addLayout(bottom);

    // Watching this one radio button is enough: the three share a parent and exclude one another,
    // so leaving or entering the own-document choice toggles it, and a move between the other two
    // changes nothing that UpdateEnabled looks at.
    connect(RAD_PreviewDoc_On, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
    connect(CHK_UsePreviewParams, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(BTN_PreviewDocFilename, &QPushButton::clicked, this, [this] { BTN_PreviewDocFilenameClick(); });
    connect(BTN_Param_Add, &QPushButton::clicked, this, [this] { BTN_Param_AddClick(); });
    connect(BTN_Param_Edit, &QPushButton::clicked, this, [this] { BTN_Param_EditClick(); });
    // A double click edits the current row, which the click itself has just made current, so the
    // handler needs no item argument.
    connect(LST_PreviewParams, &QTreeWidget::itemDoubleClicked, this, [this] { BTN_Param_EditClick(); });
    connect(BTN_Param_Del, &QPushButton::clicked, this, [this] { BTN_Param_DelClick(); });
    connect(BTN_Param_Clear, &QPushButton::clicked, this, [this] { BTN_Param_ClearClick(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(830); });

    // A choice is made before the document is looked at, so that one radio button is checked even
    // when there is no document.
    RAD_PreviewDoc_Off->setChecked(true);
    if (document_) {
        // Three outcomes are told apart: the file is in no project, it is in a project without a
        // preview document, or the project has one and its path is shown. The first two put a
        // bracketed note where the path would be.
        const TProjectPreviewDoc owner = ProjectPreviewDocOf(ProjectList(), document_->FileName);
        if (!owner.held)
            LBL_PreviewDoc_Project->setText(tr("(plik nie należy do żadnego projektu)"));
        else if (owner.document.empty())
            LBL_PreviewDoc_Project->setText(tr("(brak przypisanego dokumentu podglądu)"));
        else
            LBL_PreviewDoc_Project->setText(PreviewDocumentDialogQ(owner.document));
        // Mode 1 selects the document's own preview document, 2 the project's, and any other value
        // falls back to none. OKButtonClick maps the buttons back to the same numbers, so the two
        // places must change together.
        const TPreviewDocSettings s = ReadPreviewDocSettings(*document_);
        (s.Mode == 1 ? RAD_PreviewDoc_On : s.Mode == 2 ? RAD_PreviewDoc_Project : RAD_PreviewDoc_Off)->setChecked(true);
        EDT_PreviewDocFilename->setText(PreviewDocumentDialogQ(s.Document));
        CHK_UsePreviewParams->setChecked(s.UseParams);
        for (const TPreviewParam& p : s.Params) AddRow(p);
    }
    // Needed besides the connections above: setChecked() emits toggled only on a change. With
    // stored parameters switched off the check box stays as it was, no signal comes, and the list
    // would remain enabled.
    UpdateEnabled();
    resize(520, 440);
}

// The rows are the dialog's only copy of the parameters: column 0 is the name, column 1 the value,
// and OKButtonClick rebuilds the list from them in row order. The tree owns the new row.
void TFRM_PreviewDocSett::AddRow(const TPreviewParam& param) {
    auto* row = new QTreeWidgetItem(LST_PreviewParams);
    row->setText(0, PreviewDocumentDialogQ(param.Name));
    row->setText(1, PreviewDocumentDialogQ(param.Value));
}

// Derives the enabled state from the two controls alone, so it can be called at any moment.
// Disabling clears nothing: a path or parameters typed earlier come back when the option is
// switched on again, and OKButtonClick still collects them.
void TFRM_PreviewDocSett::UpdateEnabled() {
    const bool own = RAD_PreviewDoc_On->isChecked();
    EDT_PreviewDocFilename->setEnabled(own);
    BTN_PreviewDocFilename->setEnabled(own);
    const bool params = CHK_UsePreviewParams->isChecked();
    // The casts give the braced list a single element type; with a tree widget and buttons mixed,
    // the loop could not deduce one.
    for (QWidget* w : {static_cast<QWidget*>(LST_PreviewParams), static_cast<QWidget*>(BTN_Param_Add),
                       static_cast<QWidget*>(BTN_Param_Edit), static_cast<QWidget*>(BTN_Param_Del),
                       static_cast<QWidget*>(BTN_Param_Clear)})
        w->setEnabled(params);
}

void TFRM_PreviewDocSett::BTN_PreviewDocFilenameClick() {
    const AnsiString current = PreviewDocumentDialogA(EDT_PreviewDocFilename->text());
    // The field may hold a web address as well as a path. An address, or a path with no file
    // behind it, cannot be preselected in a file dialog, so browsing then starts in the shell
    // tree's folder.
    const bool local = !foundation::IsHttpUrl(current) && !foundation::IsHttpsUrl(current) && foundation::FileExistsSafe(current);
    const AnsiString start = local ? current : foundation::GetShellTreeFolder();
    QFileDialog dialog(this, tr("Ustaw dokument podglądu"), QString::fromStdString(platform::AnsiToNativePath(start)),
                       app::OpenDialogFilter());
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (local) dialog.selectFile(QString::fromStdString(platform::AnsiToNativePath(current)));
    // Cancelling leaves the field as it was. The second test guards the first() below, which must
    // not be called on an empty list.
    if (platform::RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    EDT_PreviewDocFilename->setText(PreviewDocumentDialogQ(platform::NativeToAnsiPath(dialog.selectedFiles().first().toStdString())));
}

void TFRM_PreviewDocSett::BTN_Param_AddClick() {
    TFRM_PreviewDocSettParam dialog(this);
    dialog.setWindowTitle(tr("Nowy parametr"));
    if (platform::RunModal(dialog) == QDialog::Accepted) AddRow(dialog.Param());
}

// Changes the row in place, so the parameter keeps its position in the list. Without a current
// row, as in an empty list, there is nothing to edit.
void TFRM_PreviewDocSett::BTN_Param_EditClick() {
    QTreeWidgetItem* row = LST_PreviewParams->currentItem();
    if (!row) return;
    TFRM_PreviewDocSettParam dialog(this);
    dialog.setWindowTitle(tr("Edycja parametru"));
    dialog.SetParam({PreviewDocumentDialogA(row->text(0)), PreviewDocumentDialogA(row->text(1))});
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    const TPreviewParam p = dialog.Param();
    row->setText(0, PreviewDocumentDialogQ(p.Name));
    row->setText(1, PreviewDocumentDialogQ(p.Value));
}

// Deleting a tree item also takes it out of its tree, and with no current row this deletes a null
// pointer, which does nothing.
void TFRM_PreviewDocSett::BTN_Param_DelClick() { delete LST_PreviewParams->currentItem(); }

void TFRM_PreviewDocSett::BTN_Param_ClearClick() {
    // An empty list returns before the question, so the user is not asked to confirm removing
    // nothing.
    if (LST_PreviewParams->topLevelItemCount() == 0) return;
    if (foundation::AskQuestionDlg("", tr("Czy na pewno chcesz usunąć wszystkie parametry z listy?").toStdString(),
                                   foundation::kAskYesNo, this) != 1)
        return;
    LST_PreviewParams->clear();
}

// Collects the controls into a settings value, has it checked, shows the corrections and only then
// stores it in the document. Nothing reaches the document before the check passes, so a refused OK
// leaves its settings untouched.
void TFRM_PreviewDocSett::OKButtonClick() {
    TPreviewDocSettings s;
    s.Mode = RAD_PreviewDoc_On->isChecked() ? 1 : RAD_PreviewDoc_Project->isChecked() ? 2 : 0;
    s.Document = PreviewDocumentDialogA(EDT_PreviewDocFilename->text());
    s.UseParams = CHK_UsePreviewParams->isChecked();
    // Parameters are collected even when their check box is off; UseParams carries that choice
    // separately.
    for (int i = 0; i < LST_PreviewParams->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = LST_PreviewParams->topLevelItem(i);
        s.Params.push_back({PreviewDocumentDialogA(row->text(0)), PreviewDocumentDialogA(row->text(1))});
    }
    // The check may alter the settings as well as judge them, so it has to run before the value is
    // shown again and stored.
    const bool valid = CheckPreviewDocSettings(s);
    // What the checks mended shows in the dialog, whether it closes or not.
    if (s.Mode == 2) RAD_PreviewDoc_Project->setChecked(true);
    if (!s.UseParams) CHK_UsePreviewParams->setChecked(false);
    if (!valid) {
        foundation::ShowMessageDlg(foundation::kMsgError, tr("Błąd!").toStdString(),
                                   tr("Wskazany dokument podglądu nie istnieje!").toStdString(), this);
        return;
    }
    if (!document_) return;
    StorePreviewDocSettings(s, *document_);
    // This is advice and not a refusal: the settings are already stored, and the dialog closes
    // after the message.
    if (s.UseParams && !PreviewMappingActive())
        foundation::ShowMessageDlg(foundation::kMsgInformation, tr("Uwaga!").toStdString(),
                                   tr("Aby funkcja przekazywania dodatkowych parametrów przy podglądzie działała "
                                      "poprawnie, musi być uaktywniona opcja mapowania przy podglądzie.")
                                       .toStdString(),
                                   this);
    accept();
}

// Takes the document that is active at the call. The dialog keeps a plain pointer to it and does
// not own it, which fits a dialog that lives no longer than this modal run.
bool EditPreviewDocumentSettings(QWidget* parent) {
    documents::TFileObjects& docs = documents::FileObjects();
    TFRM_PreviewDocSett dialog(docs.GetDocument(docs.GetActiveIndex()), parent);
    return platform::RunModal(dialog) == QDialog::Accepted;
}

} // namespace projects::ui
