// The mapping dialog (TFRM_MappingProp).
#include "projects/ui/mapping_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/ui/browse_folder.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "projects/active_project.h"
#include "projects/project_paths.h"

namespace projects::ui {

namespace {

QString MappingDialogQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
AnsiString MappingDialogA(const QString& text) { return platform::QStringToAnsi(text); }

// Holds the callback that lists the server names. It is empty until SetServerNames is called, so
// SetPublishingMode tests it and falls back to an empty list.
std::function<std::vector<AnsiString>()>& ServerNames() {
    static std::function<std::vector<AnsiString>()> names;
    return names;
}

// Holds the callback behind the "+" button. While none is installed, a click on the button does
// nothing.
std::function<AnsiString(QWidget*)>& AddServer() {
    static std::function<AnsiString(QWidget*)> add;
    return add;
}

// The name box's text when the dialog was shown.
AnsiString InitialMappingName;

} // namespace

// The callback is shared by all instances of the dialog and replaces any earlier one.
void TFRM_MappingProp::SetServerNames(std::function<std::vector<AnsiString>()> names) { ServerNames() = std::move(names); }
void TFRM_MappingProp::SetAddServer(std::function<AnsiString(QWidget*)> add) { AddServer() = std::move(add); }

// Builds the plain mapping form. SetServerMappingMode and SetPublishingMode later hide, show or
// relabel these same widgets, so a caller picks the mode after construction and before the dialog
// is shown.
TFRM_MappingProp::TFRM_MappingProp(QWidget* parent) : QDialog(parent) {
    setObjectName("TFRM_MappingProp");
    setWindowTitle(tr("Ustawienia mapowania"));
    auto* grid = new QGridLayout;
    Label1 = new QLabel(tr("Nazwa:"), this);
    EDT_Mapping_Name = new QLineEdit(this);
    EDT_Mapping_Name->setObjectName("EDT_Mapping_Name");
    EDT_Mapping_Name->setToolTip(tr("Nazwa mapowania"));
    LST_Servers = new QComboBox(this);
    LST_Servers->setObjectName("LST_Servers");
    LST_Servers->setToolTip(tr("Lista projektów WWW"));
    LST_Servers->hide();
    BTN_AddServer = new QToolButton(this);
    BTN_AddServer->setObjectName("BTN_AddServer");
    BTN_AddServer->setText("+");
    BTN_AddServer->setToolTip(tr("Dodaj serwer"));
    BTN_AddServer->hide();
    LBL_HostName = new QLabel(tr("Katalog:"), this);
    EDT_MapPreview_From = new QLineEdit(this);
    EDT_MapPreview_From->setObjectName("EDT_MapPreview_From");
    EDT_MapPreview_From->setToolTip(tr("Folder mapowania"));
    BTN_MapPreview_From = new QToolButton(this);
    BTN_MapPreview_From->setObjectName("BTN_MapPreview_From");
    BTN_MapPreview_From->setText("...");
    BTN_MapPreview_From->setToolTip(tr("Kliknij, aby wybrać folder"));
    LBL_HostAdr = new QLabel(tr("Na adres URL:"), this);
    EDT_MapPreview_To = new QLineEdit(this);
    EDT_MapPreview_To->setObjectName("EDT_MapPreview_To");
    EDT_MapPreview_To->setToolTip(tr("Adres mapowania"));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(EDT_Mapping_Name, 0, 1);
    // Shares its grid cell with the name box. SetPublishingMode hides one and shows the other, so
    // they never need to fit side by side.
    grid->addWidget(LST_Servers, 0, 1);
    grid->addWidget(BTN_AddServer, 0, 2);
    grid->addWidget(LBL_HostName, 1, 0);
    grid->addWidget(EDT_MapPreview_From, 1, 1);
    grid->addWidget(BTN_MapPreview_From, 1, 2);
    grid->addWidget(LBL_HostAdr, 2, 0);
    // Spans two columns because this row has no button of its own.
    grid->addWidget(EDT_MapPreview_To, 2, 1, 1, 2);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("BTN_OK");
    ok->setDefault(true);
    buttons->addButton(tr("&Anuluj"), QDialogButtonBox::RejectRole)->setObjectName("BTN_Cancel");
    QPushButton* help = buttons->addButton(tr("&Pomoc"), QDialogButtonBox::HelpRole);
    help->setObjectName("Przycisk_Pomoc");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    setMinimumWidth(460);
    // OK goes through the input check, and the button box's accepted signal is left unconnected.
    // Connecting it to accept() would close the dialog with unchecked input.
    connect(ok, &QPushButton::clicked, this, [this] { BTN_OKClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(670); });
    connect(BTN_MapPreview_From, &QToolButton::clicked, this, [this] { BTN_MapPreview_FromClick(); });
    connect(BTN_AddServer, &QToolButton::clicked, this, [this] {
        if (!AddServer()) return;
        // The new server is not in the list yet, so the list is rebuilt first and the returned
        // name selected afterwards. The rebuild loses the previous selection, which is why the
        // order matters.
        const AnsiString added = AddServer()(this);
        if (added.empty()) return;
        SetPublishingMode();
        SelectServerByName(added);
    });
}

// Leaves the folder and address fields only. Nothing turns the mode off again, so a dialog is used
// for one mode.
void TFRM_MappingProp::SetServerMappingMode() {
    Label1->hide();
    EDT_Mapping_Name->hide();
    BTN_MapPreview_From->hide();
    BTN_AddServer->hide();
    ServerMappingMode = true;
}

// Switches the form to choosing a server, a local and a remote folder. It may be called again: the
// "+" button does so to refresh the list.
void TFRM_MappingProp::SetPublishingMode() {
    setWindowTitle(tr("Ustawienia publikowania projektu"));
    Label1->setText(tr("Nazwa serwera:"));
    EDT_Mapping_Name->hide();
    LST_Servers->show();
    BTN_AddServer->show();
    // Without this a repeated call would list each server twice.
    LST_Servers->clear();
    // The outer call gets the stored callback, the second pair of parentheses runs it.
    std::vector<AnsiString> names = ServerNames() ? ServerNames()() : std::vector<AnsiString>{};
    std::sort(names.begin(), names.end());
    // Qt makes the first item added to an empty combo box current, so as soon as there is one
    // server, one is selected.
    for (const AnsiString& name : names) LST_Servers->addItem(MappingDialogQ(name));
    LBL_HostName->setText(tr("Folder lokalny:"));
    LBL_HostAdr->setText(tr("Folder zdalny:"));
    PublishingMode = true;
}

// An empty string stands for "no server selected", which is the case with an empty list.
AnsiString TFRM_MappingProp::GetSelectedServerName() const {
    return LST_Servers->currentIndex() < 0 ? AnsiString() : MappingDialogA(LST_Servers->currentText());
}

// Ignores case and takes the first match. If the name is not in the list, the current selection
// stays as it was.
void TFRM_MappingProp::SelectServerByName(const AnsiString& name) {
    for (int i = 0; i < LST_Servers->count(); ++i)
        if (LST_Servers->itemText(i).compare(MappingDialogQ(name), Qt::CaseInsensitive) == 0) {
            LST_Servers->setCurrentIndex(i);
            return;
        }
}

// Copies the fields and the caller's settings into one value that the checking functions can use
// without the widgets. The two folder callbacks are not set here, because they need a non-const
// dialog; BTN_OKClick adds them.
TMappingInput TFRM_MappingProp::Input() const {
    TMappingInput in;
    // If both flags are set, server mapping wins; with neither set, it is a plain mapping.
    in.mode = ServerMappingMode ? TMappingMode::ServerMapping : PublishingMode ? TMappingMode::Publishing : TMappingMode::Mapping;
    in.name = MappingDialogA(EDT_Mapping_Name->text());
    in.serverName = GetSelectedServerName();
    in.from = MappingDialogA(EDT_MapPreview_From->text());
    in.to = MappingDialogA(EDT_MapPreview_To->text());
    in.projectName = ProjectName;
    in.checkMappingNames = CheckMappingNames;
    in.existingNames = ExistingNames;
    in.initialName = InitialMappingName;
    return in;
}

void TFRM_MappingProp::showEvent(QShowEvent* event) {
    // The defaults depend on the mode and project name, so both must be set before the dialog is
    // shown.
    TMappingInput in = Input();
    FillMappingDefaults(ProjectList(), in);
    // Kept for the check on OK, where Input() passes it on as the name the dialog started with.
    InitialMappingName = in.initialName;
    EDT_MapPreview_From->setText(MappingDialogQ(in.from));
    EDT_MapPreview_To->setText(MappingDialogQ(in.to));
    // The other two modes hide the name box, so it could not take the focus there.
    if (in.mode == TMappingMode::Mapping) EDT_Mapping_Name->setFocus();
    QDialog::showEvent(event);
}

void TFRM_MappingProp::BTN_MapPreview_FromClick() {
    // The folder is resolved against the project, so without a project name there is nothing to
    // browse.
    if (ProjectName.empty()) return;
    foundation::TBrowseFolder picker(this);
    // The field may hold a project-relative or shortened folder; it is expanded so that the picker
    // opens where the field points.
    picker.Directory = ExpandProjectPath(ProjectList(), ProjectName, MappingDialogA(EDT_MapPreview_From->text()));
    picker.Title = PublishingMode ? tr("Wybierz folder, którego zawartość będzie publikowana:")
                                  : tr("Wybierz folder, którego zawartość będzie poddawana mapowaniu:");
    if (!picker.Execute()) return;
    const AnsiString text = MappingFolderText(ProjectList(), ProjectName, picker.Directory);
    // An empty text means that the chosen folder does not belong to the project. The field then
    // keeps its old value.
    if (text.empty()) {
        foundation::ShowMessageDlg(16, "Błąd!", "Wskazany folder nie należy do struktury bieżącego projektu!", this);
        return;
    }
    EDT_MapPreview_From->setText(MappingDialogQ(text));
}

// Closes the dialog only when CheckMappingInput finds no problem; otherwise it reports the problem
// and puts the focus on the field concerned.
void TFRM_MappingProp::BTN_OKClick() {
    TMappingInput in = Input();
    auto* self = this;
    // Adapts the caller's callback, which also wants the dialog, to the simpler form the check
    // expects. Without a callback the member stays unset. The captured pointer is good because the
    // input lives only as long as this click.
    if (OnCheckServerMappingFolder)
        in.serverFolderTaken = [self](const AnsiString& folder) { return self->OnCheckServerMappingFolder(*self, folder); };
    if (OnCheckPublishingFolder)
        in.publishingFolderTaken = [self](const AnsiString& folder, const AnsiString& server) {
            return self->OnCheckPublishingFolder(*self, folder, server);
        };
    const TMappingProblem problem = CheckMappingInput(ProjectList(), in);
    // An empty message is the sign of success; the other members of the result matter only when
    // there is a message.
    if (problem.message.empty()) {
        accept();
        return;
    }
    foundation::ShowMessageDlg(problem.error ? 16 : 64, problem.error ? "Błąd!" : "Informacja",
                               MappingDialogQ(problem.message).toStdString(), this);
    // The focus moves after the message has been closed, so the user can correct the value at
    // once.
    switch (problem.focus) {
    case TMappingFocus::Name: EDT_Mapping_Name->setFocus(); break;
    case TMappingFocus::From: EDT_MapPreview_From->setFocus(); break;
    case TMappingFocus::To: EDT_MapPreview_To->setFocus(); break;
    case TMappingFocus::None: break;
    }
}

} // namespace projects::ui
