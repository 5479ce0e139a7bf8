#include "projects/ui/new_page_wizard.h"

#include "app/ui/memo_editor_settings.h"
#include "foundation/template_folders.h"

#include <filesystem>
#include <functional>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/file_dialog_filters.h"
#include "app/text_utilities.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/question_sets.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/replace_file_question.h"
#include "foundation/ui/task_dialog.h"
#include "foundation/user_data_folder.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "projects/active_project.h"

namespace projects::ui {

namespace {

QString NewPageWizardQU(const char* utf8) { return QString::fromUtf8(utf8); }
QString NewPageWizardQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
AnsiString NewPageWizardA(const QString& text) { return platform::QStringToAnsi(text); }

constexpr int kFolderRole = Qt::UserRole + 1;

const char* const kRuleInfo =
    "Stwórz swoją pierwszą stronę, aplikację desktop lub mobilną. \r\nMasz do wyboru kilkadziesiąt szablonów, a to "
    "narzędzie \r\npozwoli na dostosowanie wyboru i wygenerowanie strony.\r\n\r\nWybierz szablon z listy obok, którego "
    "chcesz użyć do \r\nutworzenia nowej strony lub dokumentu.";

bool IsFile(const AnsiString& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(platform::AnsiToNativePath(path), ec);
}

} // namespace

TNewPageWizardHooks& NewPageWizardHooks() {
    static TNewPageWizardHooks hooks;
    return hooks;
}
void SetNewPageWizardHooks(TNewPageWizardHooks hooks) { NewPageWizardHooks() = std::move(hooks); }

// Built-in folders show their translated captions; other names stay as they are.
QString TemplateFolderCaption(const QString& name) {
    const AnsiString caption = foundation::TemplateFolderCaption(platform::QStringToAnsi(name));
    return caption.empty() ? name : QString::fromUtf8(caption.c_str());
}

TFRM_NewPageWizard::TFRM_NewPageWizard(const AnsiString& templatesFolder, QWidget* parent)
    : QDialog(parent), templatesFolder_(templatesFolder) {
    setObjectName("FRM_NewPageWizard");
    setWindowTitle(NewPageWizardQU("Kreator strony lub aplikacji"));
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(split);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(NewPageWizardQU("Wybierz szablon:"), left));
    TRE_MacroCode = new QTreeWidget(left);
    TRE_MacroCode->setObjectName("TRE_MacroCode");
    TRE_MacroCode->setHeaderHidden(true);
    TRE_MacroCode->setToolTip(NewPageWizardQU("Lista dostępnych szablonów"));
    leftLayout->addWidget(TRE_MacroCode, 1);

    PNL_TemplatePreview = new QWidget(split);
    PNL_TemplatePreview->setObjectName("PNL_TemplatePreview");
    auto* right = new QVBoxLayout(PNL_TemplatePreview);
    right->setContentsMargins(0, 0, 0, 0);
    LBL_PreviewInfo = new QLabel(NewPageWizardQU("Podgląd wybranego szablonu:"), PNL_TemplatePreview);
    LBL_PreviewInfo->setObjectName("LBL_PreviewInfo");
    right->addWidget(LBL_PreviewInfo);
    auto* bar = DOCK_PreviewTop = new QToolBar(PNL_TemplatePreview);
    bar->setObjectName("DOCK_PreviewTop");
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto tool = [&](QToolButton*& button, const char* name, const char* icon, const char* hint, bool checkable) {
        button = new QToolButton(bar);
        button->setObjectName(name);
        button->setIcon(QIcon::fromTheme(icon));
        button->setToolTip(NewPageWizardQU(hint));
        button->setCheckable(checkable);
        bar->addWidget(button);
    };
    tool(BTN_ZoomInWindow, "BTN_ZoomInWindow", "zoom-in", "Powiększ w oknie", true);
    tool(BTN_Preview, "BTN_Preview", "internet-web-browser", "Pokaż podgląd", true);
    tool(BTN_ShowSource, "BTN_ShowSource", "text-html", "Pokaż kod źródłowy", true);
    BTN_IE_Width = new QToolButton(bar);
    BTN_IE_Width->setObjectName("BTN_IE_Width");
    BTN_IE_Width->setText(NewPageWizardQU("Szerokość dostosowana"));
    BTN_IE_Width->setToolTip(NewPageWizardQU("Szerokość obszaru podglądu"));
    BTN_IE_Width->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Only the window's own menu sets the width; without one the preview just fills the box.
    bar->addWidget(BTN_IE_Width)->setVisible(static_cast<bool>(NewPageWizardHooks().previewWidthMenu));
    tool(TBItem269, "TBItem269", "document-open", "Otwórz w przeglądarce systemowej", false);
    // The view buttons carry their words: the two views must be told apart at a glance.
    for (QToolButton* button : {BTN_Preview, BTN_ShowSource, TBItem269}) {
        button->setText(button->toolTip());
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    BTN_Preview->setAutoExclusive(true);
    BTN_ShowSource->setAutoExclusive(true);
    BTN_Preview->setChecked(true);
    right->addWidget(bar);
    previewStack_ = new QStackedWidget(PNL_TemplatePreview);
    LBL_RuleInfo = new QLabel(NewPageWizardQU(kRuleInfo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), previewStack_);
    LBL_RuleInfo->setObjectName("LBL_RuleInfo");
    LBL_RuleInfo->setAlignment(Qt::AlignCenter);
    previewStack_->addWidget(LBL_RuleInfo);
    if (NewPageWizardHooks().createBrowser) {
        SCB_DynBrowser = new QScrollArea(previewStack_);
        SCB_DynBrowser->setObjectName("SCB_DynBrowser");
        SCB_DynBrowser->setFrameShape(QFrame::NoFrame);
        SCB_DynBrowser->setWidgetResizable(true);
        // The view is made in a holder the area scrolls: the view may live in a window of its
        // own inside what it was made in, and is not taken out of it.
        auto* holder = new QWidget;
        holder->setObjectName("PNL_DynBrowser");
        try {
            BrowserPreview = NewPageWizardHooks().createBrowser(holder);
        } catch (...) {
            BrowserPreview = nullptr;
        }
        if (BrowserPreview) {
            BrowserPreview->setFocusPolicy(Qt::NoFocus);
            if (!holder->layout()) {
                auto* layout = new QVBoxLayout(holder);
                layout->setContentsMargins(0, 0, 0, 0);
            }
            if (BrowserPreview->parentWidget() == holder && holder->layout()->indexOf(BrowserPreview) < 0)
                holder->layout()->addWidget(BrowserPreview);
            SCB_DynBrowser->setWidget(holder);
            previewStack_->addWidget(SCB_DynBrowser);
        } else {
            delete holder;
            delete SCB_DynBrowser;
            SCB_DynBrowser = nullptr;
        }
    }
    sourceView = new QPlainTextEdit(previewStack_);
    sourceView->setObjectName("MEM_TemplateSource");
    sourceView->setReadOnly(true);
    sourceView->setLineWrapMode(QPlainTextEdit::NoWrap);
    sourceView->setTextInteractionFlags(Qt::NoTextInteraction);
    app::ApplyEditorSettingsToMemo(sourceView, "");
    previewStack_->addWidget(sourceView);
    right->addWidget(previewStack_, 1);
    split->addWidget(left);
    split->addWidget(PNL_TemplatePreview);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    auto* checks = new QHBoxLayout;
    CHK_OnRun = new QCheckBox(NewPageWizardQU("Pokaż przy uruchamianiu programu"), this);
    CHK_OnRun->setObjectName("CHK_OnRun");
    CHK_ShowOnNewDoc = new QCheckBox(NewPageWizardQU("Pokaż przy tworzeniu nowego dokumentu"), this);
    CHK_ShowOnNewDoc->setObjectName("CHK_ShowOnNewDoc");
    checks->addWidget(CHK_OnRun);
    checks->addWidget(CHK_ShowOnNewDoc);
    checks->addStretch();
    BTN_Dalej = new QPushButton(NewPageWizardQU("&Utwórz z szablonu"), this);
    BTN_Dalej->setObjectName("BTN_Dalej");
    BTN_Dalej->setDefault(true);
    BTN_NewEmpty = new QPushButton(NewPageWizardQU("&Nowy pusty dokument"), this);
    BTN_NewEmpty->setObjectName("BTN_NewEmpty");
    Przycisk_Anuluj = new QPushButton(NewPageWizardQU("&Zamknij"), this);
    Przycisk_Anuluj->setObjectName("Przycisk_Anuluj");
    for (QPushButton* b : {BTN_Dalej, BTN_NewEmpty, Przycisk_Anuluj}) checks->addWidget(b);
    layout->addLayout(checks);

    connect(TRE_MacroCode, &QTreeWidget::currentItemChanged, this, [this] { TRE_MacroCodeChange(); });
    connect(BTN_Dalej, &QPushButton::clicked, this, [this] { BTN_DalejClick(); });
    connect(BTN_NewEmpty, &QPushButton::clicked, this, [this] { BTN_NewEmptyClick(); });
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(BTN_ShowSource, &QToolButton::clicked, this, [this] { BTN_ShowSourceClick(); });
    connect(BTN_Preview, &QToolButton::clicked, this, [this] { BTN_PreviewClick(); });
    connect(BTN_ZoomInWindow, &QToolButton::toggled, this, [left](bool on) { left->setVisible(!on); });
    connect(BTN_IE_Width, &QToolButton::clicked, this, [this] { BTN_IE_WidthClick(); });
    connect(TBItem269, &QToolButton::clicked, this, [this] {
        const AnsiString file = SelectedTemplateFile();
        if (!file.empty()) foundation::OpenWebAddress(QUrl::fromLocalFile(NewPageWizardQ(file)).toString().toStdString());
    });
    resize(900, 560);
    foundation::PrepareFormLook(this, foundation::FormCursor());
    FillTree();
    ShowRuleInfo();
    ApplyPreviewWidth();
    // The keys go to the template list from the start, whatever the first in the tab order
    // the window happens to give them to (a check box on a small screen).
    TRE_MacroCode->setFocus();
}

void TFRM_NewPageWizard::BTN_IE_WidthClick() {
    QMenu* menu = NewPageWizardHooks().previewWidthMenu ? NewPageWizardHooks().previewWidthMenu() : nullptr;
    if (!menu) return;
    if (menu != watchedWidthMenu_) {
        watchedWidthMenu_ = menu;
        // Queued: the menu tells of a choice before its item has set the new width.
        connect(menu, &QMenu::triggered, this, [this] {
            ApplyPreviewWidth();
            TRE_MacroCodeChange();
        }, Qt::QueuedConnection);
    }
    menu->popup(QCursor::pos());
}

void TFRM_NewPageWizard::ApplyPreviewWidth() {
    const TPreviewWidth width = NewPageWizardHooks().previewWidth ? NewPageWizardHooks().previewWidth() : TPreviewWidth{};
    BTN_IE_Width->setText(width.caption.isEmpty() ? NewPageWizardQU("Szerokość dostosowana") : width.caption);
    if (!SCB_DynBrowser || !BrowserPreview) return;
    SCB_DynBrowser->setAlignment(width.alignment);
    QWidget* shown = SCB_DynBrowser->widget();
    if (width.width <= 0) {
        shown->setMinimumSize(0, 0);
        shown->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        SCB_DynBrowser->setWidgetResizable(true);
        return;
    }
    SCB_DynBrowser->setWidgetResizable(false);
    shown->setFixedSize(width.width, width.height > 0 ? width.height : SCB_DynBrowser->viewport()->height());
}

void TFRM_NewPageWizard::FillTree() {
    TRE_MacroCode->clear();
    newAppItem_ = nullptr;
    const QDir root(NewPageWizardQ(templatesFolder_));
    if (!root.exists()) return;
    bool bootstrap = false;
    for (const QString& category : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* categoryItem = new QTreeWidgetItem(TRE_MacroCode, {TemplateFolderCaption(category)});
        categoryItem->setData(0, kFolderRole, root.filePath(category));
        categoryItem->setIcon(0, QIcon::fromTheme("folder"));
        bootstrap |= category == QLatin1String("Bootstrap");
        // Templates are the category's subfolders; deeper folders are not listed.
        const QDir categoryDir(root.filePath(category));
        for (const QString& name : categoryDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
            auto* item = new QTreeWidgetItem(categoryItem, {TemplateFolderCaption(name)});
            item->setData(0, kFolderRole, categoryDir.filePath(name));
            item->setIcon(0, QIcon::fromTheme(QFileInfo::exists(categoryDir.filePath(name) + "/index.html") ? "text-html"
                                                                                                          : "folder"));
        }
    }
    if (bootstrap) {
        newAppItem_ = new QTreeWidgetItem(TRE_MacroCode, {QCoreApplication::translate("TFRM_NewPageWizard", "Nowa aplikacja")});
        newAppItem_->setIcon(0, QIcon::fromTheme("applications-development"));
    }
    TRE_MacroCode->expandToDepth(0);
}

bool TFRM_NewPageWizard::IsNewAppItem(const QTreeWidgetItem* item) const { return item && item == newAppItem_; }

AnsiString TFRM_NewPageWizard::SelectedTemplateFile() const {
    const QTreeWidgetItem* item = TRE_MacroCode->currentItem();
    if (!item || IsNewAppItem(item)) return {};
    const QString file = item->data(0, kFolderRole).toString() + QStringLiteral("/index.html");
    return QFileInfo(file).isFile() ? NewPageWizardA(file) : AnsiString();
}

void TFRM_NewPageWizard::ShowRuleInfo() {
    LBL_PreviewInfo->setVisible(false);
    DOCK_PreviewTop->setVisible(false);
    previewStack_->setCurrentWidget(LBL_RuleInfo);
    if (BrowserPreview && NewPageWizardHooks().showInBrowser) NewPageWizardHooks().showInBrowser(BrowserPreview, "about:blank");
}

void TFRM_NewPageWizard::TRE_MacroCodeChange() {
    LBL_PreviewInfo->setVisible(false);
    const AnsiString file = SelectedTemplateFile();
    if (file.empty()) {
        ShowRuleInfo();
        return;
    }
    try {
        LBL_PreviewInfo->setVisible(true);
        DOCK_PreviewTop->setVisible(true);
        if (BTN_ShowSource->isChecked() || !BrowserPreview) {
            sourceView->setPlainText(NewPageWizardQ(app::LoadTextDecoded(file)));
            previewStack_->setCurrentWidget(sourceView);
        } else {
            previewStack_->setCurrentWidget(SCB_DynBrowser);
        }
        if (BrowserPreview && NewPageWizardHooks().showInBrowser) NewPageWizardHooks().showInBrowser(BrowserPreview, file);
    } catch (const std::exception&) {
        ShowRuleInfo();
    }
}

void TFRM_NewPageWizard::BTN_ShowSourceClick() {
    BTN_ShowSource->setChecked(true);
    const AnsiString file = SelectedTemplateFile();
    try {
        sourceView->setPlainText(file.empty() ? QString() : NewPageWizardQ(app::LoadTextDecoded(file)));
    } catch (const std::exception&) {
        sourceView->clear();
    }
    previewStack_->setCurrentWidget(sourceView);
}

void TFRM_NewPageWizard::BTN_PreviewClick() {
    BTN_Preview->setChecked(true);
    previewStack_->setCurrentWidget(SCB_DynBrowser && !SelectedTemplateFile().empty() ? static_cast<QWidget*>(SCB_DynBrowser)
                                                                                      : static_cast<QWidget*>(LBL_RuleInfo));
}

void TFRM_NewPageWizard::BTN_DalejClick() {
    QTreeWidgetItem* item = TRE_MacroCode->currentItem();
    if (!item) return;
    if (IsNewAppItem(item)) {
        CreateApp = true;
        accept();
        return;
    }
    const AnsiString file = SelectedTemplateFile();
    if (file.empty() || !foundation::IsPageTemplatePath(file) || !NewPageWizardHooks().createDocumentFromTemplate) return;
    if (!NewPageWizardHooks().createDocumentFromTemplate(file)) return;
    if (NewPageWizardHooks().showLivePreview) {
        try {
            NewPageWizardHooks().showLivePreview();
        } catch (...) {
        }
    }
    accept();
}

void TFRM_NewPageWizard::BTN_NewEmptyClick() {
    if (documents::FileObjects().NewDocument()) {
        accept();
        return;
    }
    foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba utworzenia nowego dokumentu nie powiodła się!", this);
}

bool ShowNewPageWizardForm(bool& showOnRun, bool& showOnNewDoc, QWidget* owner) {
    AnsiString folder = foundation::UserDataFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    TFRM_NewPageWizard wizard(folder + "Templates/Pages", owner);
    wizard.CHK_OnRun->setChecked(showOnRun);
    wizard.CHK_ShowOnNewDoc->setChecked(showOnNewDoc);
    platform::RunModal(wizard);
    showOnRun = wizard.CHK_OnRun->isChecked();
    showOnNewDoc = wizard.CHK_ShowOnNewDoc->isChecked();
    return wizard.CreateApp;
}

bool CreateDocumentFromPageTemplate(const AnsiString& templateFile, QWidget* owner) {
    const projects::TProject* project = projects::ActiveProject();
    const AnsiString base = project && !project->DefaultNewFileName.empty() ? project->DefaultNewFileName : "index";
    const AnsiString ext =
        project && !project->DefaultHTML_File_Ext.empty() ? project->DefaultHTML_File_Ext : foundation::HTML_Files_Ext;
    AnsiString name;
    for (;;) {
        AnsiString chosen = foundation::GetShellTreeFolder() + base + "." + ext;
        // The file dialogs take their filter in UTF-8; the program's own is in the ANSI code page.
        if (foundation::ExecuteSaveAsDialog("", platform::AnsiToQStringDecodingRefs(app::BuildFileDialogFilter()).toStdString(),
                                            "." + ext, chosen, owner)) {
            name = chosen;
            break;
        }
        const int answer = documents::AskQuestion(
            documents::Txt("Uwaga!"),
            documents::Txt("Przed utworzeniem nowego dokumentu na podstawie domyślnego szablonu, powinieneś wskazać, "
                           "gdzie będzie się on znajdował, aby wszystkie ścieżki mogły być prawidłowo ustalone!\r\r"
                           "Czy chcesz móc ponownie wybrać, gdzie zapisać dokument?"),
            foundation::kAskYesNoCancel);
        if (answer != documents::mrYes) return false;
    }
    const AnsiString text = app::LoadTextDecoded(templateFile);
    documents::TFileObjects& list = documents::FileObjects();
    if (!list.NewDocumentFromText(text, true)) return false;
    if (!list.SaveDocumentTo(list.GetActiveIndex(), name)) return false;
    // A file of the user's that is there already is replaced only when the user says so.
    foundation::TReplaceFileQuestion replace(owner);
    try {
        foundation::CopyFolderTree(foundation::FolderOf(templateFile), foundation::FolderOf(name), templateFile,
                                   std::ref(replace));
    } catch (const std::exception& e) {
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"), e.what());
    }
    return true;
}

} // namespace projects::ui
