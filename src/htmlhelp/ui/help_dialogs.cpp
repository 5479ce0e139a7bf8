/*
 * Qt dialogs for making and browsing HTML Help: a compile log window, a topic picker for compiled
 * help files and a form that builds help from a folder. The form gathers its widgets into
 * TQuickHelpSettings and passes them to RunQuickHelp with the callbacks from DesktopHelpCompileUi,
 * one of which opens the log window to run the compiler. The topic picker works apart from these,
 * fills its tree from ReadChmContents and leaves the chosen path in TopicPath. Paths and texts
 * travel as AnsiString and are converted where they enter or leave a widget. Message boxes and the
 * log window are run through platform::RunModal.
 */
#include "htmlhelp/ui/help_dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QMenu>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/interface_language.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/settings_store.h"
#include "foundation/ui/help_topics.h"
#include "htmlhelp/chm_contents.h"
#include "htmlhelp/help_text.h"
#include "htmlhelp/hhp_project.h"
#include "htmlhelp/quick_help.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace htmlhelp {

namespace {

// Two kinds of text meet here. ANSI strings must go through Q and UTF-8 literals through
// HelpDialogsU; swapping them would garble the Polish letters.
QString Q(std::string_view ansi) { return platform::AnsiToQStringDecodingRefs(ansi); }
QString HelpDialogsU(const char* utf8) { return QString::fromUtf8(utf8); }

// Any kind other than Error or Warning falls through to the Information icon.
void ShowBox(QWidget* parent, THelpCompileUi::MessageKind kind, const AnsiString& caption, const AnsiString& text)
{
    QMessageBox box(kind == THelpCompileUi::MessageKind::Error     ? QMessageBox::Critical
                    : kind == THelpCompileUi::MessageKind::Warning ? QMessageBox::Warning
                                                                   : QMessageBox::Information,
                    Q(caption), Q(text), QMessageBox::Ok, parent);
    platform::RunModal(box);
}

} // namespace

// Creates the buttons as children of owner and hands them back through the reference parameters.
// Their clicks are left unconnected, so the caller must wire both, and it must add the returned
// row, which has no parent yet, to its own layout.
QHBoxLayout* OkCancelRow(QWidget* owner, QPushButton*& ok, const char* okCaption, QPushButton*& cancel,
                         const char* cancelCaption, int helpTopic)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    ok = new QPushButton(HelpDialogsU(okCaption), owner);
    ok->setObjectName("Przycisk_OK");
    ok->setDefault(true);
    cancel = new QPushButton(HelpDialogsU(cancelCaption), owner);
    cancel->setObjectName("Przycisk_Anuluj");
    // Without autoDefault the cancel button doesn't take over the Enter key when it has the focus,
    // so Enter still means ok.
    cancel->setAutoDefault(false);
    row->addWidget(ok);
    row->addWidget(cancel);
    // A topic of zero or less means no help button.
    if (helpTopic > 0) {
        auto* help = new QPushButton(HelpDialogsU("&Pomoc"), owner);
        help->setObjectName("Przycisk_Pomoc");
        help->setAutoDefault(false);
        QObject::connect(help, &QPushButton::clicked, owner, [helpTopic] { foundation::OpenHelpTopic(helpTopic); });
        row->addWidget(help);
    }
    return row;
}

// Shows the waiting text first and leaves the compiler run to a timer, so the window is on screen
// before the work starts. The caller must fill in CompilerPath and ProjectPath after construction
// but before the event loop runs, because Timer1Timer reads them.
TFRM_CHMCompileLog::TFRM_CHMCompileLog(QWidget* parent) : QDialog(parent)
{
    setObjectName("FRM_CHMCompileLog");
    setWindowTitle(HelpDialogsU("Kompilacja pliku HTML Help ..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(HelpDialogsU("Raport kompilacji:"), this));
    MEM_Log = new QPlainTextEdit(this);
    MEM_Log->setObjectName("MEM_Log");
    MEM_Log->setReadOnly(true);
    MEM_Log->setPlainText(app::TrText("Vorlan", "Czekaj... Kompilacja projektu HTML Help..."));
    layout->addWidget(MEM_Log);
    // The disabled state of this button also serves as a flag: reject and closeEvent refuse to
    // close the window until Timer1Timer enables it.
    Przycisk_Anuluj = new QPushButton(HelpDialogsU("Czekaj..."), this);
    Przycisk_Anuluj->setObjectName("Przycisk_Anuluj");
    Przycisk_Anuluj->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Przycisk_Anuluj);
    layout->addLayout(buttons);
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    Timer1 = new QTimer(this);
    // Single shot, since a second timeout would compile the project again.
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    resize(560, 360);
}

// Runs the compiler to its end inside the timer slot, then publishes Success and LogText and
// unlocks the window.
void TFRM_CHMCompileLog::Timer1Timer()
{
    Timer1->stop();
    // Must be set before the run, because the callback below pumps events and a close request can
    // arrive in the middle of it.
    running_ = true;
    LogText.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback lets Qt handle pending events while the compiler works, so the window keeps
    // repainting.
    const TCompileResult result = RunHelpCompiler(CompilerPath, ProjectPath, [] { QApplication::processEvents(); });
    QApplication::restoreOverrideCursor();
    running_ = false;
    Success = result.Success;
    LogText = result.Log;
    MEM_Log->setPlainText(Q(LogText));
    Przycisk_Anuluj->setText(HelpDialogsU("&Zamknij"));
    Przycisk_Anuluj->setEnabled(true);
}

// Reached from the button and from the Esc key. Testing running_ alone would not be enough: during
// the 500 ms before the timer fires it isn't set yet, and only the disabled button holds the
// window open.
void TFRM_CHMCompileLog::reject()
{
    if (running_ || !Przycisk_Anuluj->isEnabled())
        return;  // the run has not ended
    QDialog::reject();
}

// Applies the same test as reject to a close request from the window frame; ignoring the event
// keeps the dialog open.
void TFRM_CHMCompileLog::closeEvent(QCloseEvent* event)
{
    if (running_ || !Przycisk_Anuluj->isEnabled())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Blocks until the user closes the log. The return value is the compiler's success, not the way
// the window was closed.
bool RunCompileLogWindow(const AnsiString& compilerPath, const AnsiString& projectPath, QWidget* parent)
{
    TFRM_CHMCompileLog form(parent);
    // Both paths have to be in place before RunModal starts the event loop in which the timer
    // fires.
    form.CompilerPath = compilerPath;
    form.ProjectPath = projectPath;
    platform::RunModal(form);
    return form.Success;
}

// Builds the callbacks through which the help code talks to the user. The lambdas keep the bare
// parent pointer, so parent must outlive the returned object.
THelpCompileUi DesktopHelpCompileUi(QWidget* parent)
{
    THelpCompileUi ui;
    ui.ShowMessage = [parent](THelpCompileUi::MessageKind kind, const AnsiString& caption, const AnsiString& text) {
        ShowBox(parent, kind, caption, text);
    };
    ui.AskYesNo = [parent](const AnsiString& text) {
        QMessageBox box(QMessageBox::Question, HelpDialogsU("Pytanie"), Q(text), QMessageBox::Yes | QMessageBox::No, parent);
        // Only Yes counts as consent; any other way of leaving the box returns false.
        return platform::RunModal(box) == QMessageBox::Yes;
    };
    ui.RunLogWindow = [parent](const AnsiString& compiler, const AnsiString& project) {
        return RunCompileLogWindow(compiler, project, parent);
    };
    ui.OpenWithDesktop = [](const AnsiString& path) {
        // The path is turned from ANSI to the native encoding before it becomes a URL;
        // fromLocalFile then takes care of characters that are special in URLs.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(platform::AnsiToNativePath(path))));
    };
    return ui;
}

namespace {
constexpr const char* kHelpDialogsSection = "HTMLHelp";
// The node kind that marks a folder. OpenHelpFile stores the kind in each tree item, and
// Przycisk_OKClick compares it with this value to refuse folders as topics.
constexpr int kFolderKind = 1;
} // namespace

// Builds the widgets, sets the callbacks, restores the last file and filter, and finally opens
// that file. The order matters: OpenHelpFile reads the filter box, fills the tree and may call
// ShowMessage, so all three must be ready by then.
TFRM_CHMContents::TFRM_CHMContents(QWidget* parent) : QDialog(parent)
{
    setObjectName("FRM_CHMContents");
    setWindowTitle(HelpDialogsU("Zawartość pomocy HTML Help"));
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(HelpDialogsU("Plik CHM:"), this));
    EDT_ChmFIle = new QLineEdit(this);
    EDT_ChmFIle->setObjectName("EDT_ChmFIle");
    // Read-only, so a new path comes in through the file picker, which also reloads the tree to
    // match it.
    EDT_ChmFIle->setReadOnly(true);
    fileRow->addWidget(EDT_ChmFIle, 1);
    BTN_AddLinkFromCHM = new QPushButton(HelpDialogsU("..."), this);
    BTN_AddLinkFromCHM->setObjectName("BTN_AddLinkFromCHM");
    BTN_AddLinkFromCHM->setToolTip(HelpDialogsU("Dodaj odsyłacz do pliku w innej pomocy HTML Help"));
    fileRow->addWidget(BTN_AddLinkFromCHM);
    layout->addLayout(fileRow);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(HelpDialogsU("Filtr:"), this));
    LST_Filter = new QComboBox(this);
    LST_Filter->setObjectName("LST_Filter");
    LST_Filter->setEditable(true);
    for (const char* entry : ChmFilterEntries())
        LST_Filter->addItem(Q(entry));
    // The longest filter is far wider than a screen: the box takes the row's room, and its
    // list opens as wide as the filters (as the screen at most).
    LST_Filter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    LST_Filter->setMinimumContentsLength(20);
    // Has to follow the loop that adds the entries, because the width is measured from them.
    LST_Filter->view()->setMinimumWidth(LST_Filter->view()->sizeHintForColumn(0));
    filterRow->addWidget(LST_Filter, 1);
    BTN_FGColorReset = new QPushButton(HelpDialogsU("Odśwież"), this);
    BTN_FGColorReset->setObjectName("BTN_FGColorReset");
    BTN_FGColorReset->setToolTip(HelpDialogsU("Kliknij, aby odświeżyć zawartość"));
    filterRow->addWidget(BTN_FGColorReset);
    layout->addLayout(filterRow);

    TRE_CHMContents = new QTreeWidget(this);
    TRE_CHMContents->setObjectName("TRE_CHMContents");
    TRE_CHMContents->header()->hide();
    layout->addWidget(TRE_CHMContents, 1);

    layout->addLayout(OkCancelRow(this, Przycisk_OK, "&OK", Przycisk_Anuluj, "&Anuluj"));

    // Kept in callable members so that the methods below don't depend on a particular message box
    // or file dialog.
    ShowMessage = [this](THelpCompileUi::MessageKind kind, const AnsiString& caption, const AnsiString& text) {
        ShowBox(this, kind, caption, text);
    };
    ChooseHelpFile = [this](const AnsiString& startFolder) {
        const QString chosen = QFileDialog::getOpenFileName(
            this, HelpDialogsU("Wybierz plik pomocy HTML Help"), QString::fromStdString(platform::AnsiToNativePath(startFolder)),
            HelpDialogsU("Pliki pomocy HTML Help (*.chm;*.chi;*.chq;*.chw;*.its)"));
        // An empty string stands for a cancelled dialog; BTN_AddLinkFromCHMClick relies on this.
        return chosen.isEmpty() ? AnsiString() : platform::NativeToAnsiPath(chosen.toStdString());
    };

    connect(Przycisk_OK, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(BTN_AddLinkFromCHM, &QPushButton::clicked, this, [this] { BTN_AddLinkFromCHMClick(); });
    connect(BTN_FGColorReset, &QPushButton::clicked, this, [this] { BTN_FGColorResetClick(); });
    // A double click acts like OK. On a folder Przycisk_OKClick returns without a message, so the
    // tree's own expanding and collapsing is not disturbed.
    connect(TRE_CHMContents, &QTreeWidget::itemDoubleClicked, this, [this] { Przycisk_OKClick(); });

    StartFolder = foundation::GetActiveDocFolder();
    EDT_ChmFIle->setText(Q(foundation::ReadSettingString(kHelpDialogsSection, "ViewCHMContentsLastCHM", "")));
    // An index of -1, saved by done for a hand-typed filter, selects no entry; the edit text is
    // then blanked below.
    LST_Filter->setCurrentIndex(foundation::ReadSettingInteger(kHelpDialogsSection, "ViewCHMContentsLastFilter", kDefaultChmFilter));
    if (LST_Filter->currentIndex() < 0)
        LST_Filter->setEditText(QString());
    // If the remembered file is gone, its path stays in the field with an empty tree, and the user
    // hears of it only on pressing OK or refresh.
    const AnsiString remembered = platform::QStringToAnsi(EDT_ChmFIle->text());
    if (!remembered.empty() && foundation::FileExistsSafe(remembered))
        OpenHelpFile(remembered);
    resize(480, 520);
}

TFRM_CHMContents::~TFRM_CHMContents() = default;

// Reloads the tree from the file with the filter text as it stands now. Changing the filter has no
// effect by itself; it is applied when this runs again, through the refresh button or a newly
// picked file.
void TFRM_CHMContents::OpenHelpFile(const AnsiString& path)
{
    HelpFilePath = path;
    // Cleared before reading, so after a failure the tree is empty instead of showing the topics
    // of the previous file.
    TRE_CHMContents->clear();
    std::vector<TChmNode> nodes;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        nodes = ReadChmContents(path, platform::QStringToAnsi(LST_Filter->currentText()));
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& e) {
        // Override cursors are stacked, so each exit path must restore exactly once, and here
        // before the message so that the box doesn't appear under a wait cursor.
        QApplication::restoreOverrideCursor();
        ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"), e.what());
        return;
    }
    // Adds a list of nodes below parent, or at the top level when parent is null, and calls itself
    // for the children. It is a std::function because a plain lambda held in auto could not refer
    // to itself by name.
    std::function<void(QTreeWidgetItem*, const std::vector<TChmNode>&)> add = [&](QTreeWidgetItem* parent,
                                                                                  const std::vector<TChmNode>& list) {
        for (const TChmNode& node : list) {
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TRE_CHMContents);
            item->setText(0, Q(node.Name));
            item->setData(0, Qt::UserRole, node.Kind);
            item->setIcon(0, style()->standardIcon(node.Kind == kFolderKind ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
            add(item, node.Children);
        }
    };
    // Repainting is held back while the items go in, which spares a large file a redraw for every
    // change.
    TRE_CHMContents->setUpdatesEnabled(false);
    add(nullptr, nodes);
    TRE_CHMContents->setUpdatesEnabled(true);
}

// Checks in turn that a file is named, that it exists, that an item is selected and that the item
// is no folder. Only then is TopicPath set and the dialog accepted, so callers should read
// TopicPath only after acceptance.
void TFRM_CHMContents::Przycisk_OKClick()
{
    const AnsiString file = platform::QStringToAnsi(EDT_ChmFIle->text());
    if (file.empty()) {
        ShowMessage(THelpCompileUi::MessageKind::Information, Ansi("Informacja"),
                    Ansi("Musisz wybrać plik HTML Help, a następnie jeden z jego elementów składowych."));
        return;
    }
    if (!foundation::FileExistsSafe(file)) {
        ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"), Ansi("Wybrany plik HTML Help nie istnieje!"));
        return;
    }
    QTreeWidgetItem* item = TRE_CHMContents->currentItem();
    if (!item) {
        ShowMessage(THelpCompileUi::MessageKind::Information, Ansi("Informacja"),
                    Ansi("Musisz wybrać z listy element będący zawartością wybranego pliku HTML Help."));
        return;
    }
    if (item->data(0, Qt::UserRole).toInt() == kFolderKind)
        return;
    // Climbs from the selected item to its root and inserts each name at the front, giving
    // root-first order. For c.htm under b under a, the list grows as {c.htm}, {b, c.htm}, {a, b,
    // c.htm}.
    std::vector<AnsiString> names;
    for (QTreeWidgetItem* i = item; i; i = i->parent())
        names.insert(names.begin(), platform::QStringToAnsi(i->text(0)));
    TopicPath = ChmTopicPath(names);
    accept();
}

// The picker starts in the folder of the current file if that still exists, otherwise in the
// active document's folder saved by the constructor. Cancelling leaves both field and tree
// untouched.
void TFRM_CHMContents::BTN_AddLinkFromCHMClick()
{
    const AnsiString current = platform::QStringToAnsi(EDT_ChmFIle->text());
    const AnsiString start =
        !current.empty() && foundation::FileExistsSafe(current) ? FolderOf(current) : StartFolder;
    const AnsiString chosen = ChooseHelpFile(start);
    if (chosen.empty())
        return;
    EDT_ChmFIle->setText(Q(chosen));
    OpenHelpFile(chosen);
}

void TFRM_CHMContents::BTN_FGColorResetClick()
{
    const AnsiString file = platform::QStringToAnsi(EDT_ChmFIle->text());
    if (!file.empty() && foundation::FileExistsSafe(file))
        OpenHelpFile(file);
    else
        ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"),
                    Ansi("Wybrany plik pomocy HTML Help nie istnieje! Wybierz inny plik."));
}

// Accepting and rejecting both end here, so the file and filter are remembered even when the user
// cancels.
void TFRM_CHMContents::done(int result)
{
    foundation::WriteSettingString(kHelpDialogsSection, "ViewCHMContentsLastCHM", platform::QStringToAnsi(EDT_ChmFIle->text()));
    // The list index may still point at an entry after the text was edited. With entry 2 selected
    // and other text typed over it, the texts differ and -1 is saved; the typed filter itself is
    // not kept.
    int index = LST_Filter->currentIndex();
    if (LST_Filter->currentText() != LST_Filter->itemText(index))
        index = -1;  // a filter typed by hand is no entry of the list
    foundation::WriteSettingInteger(kHelpDialogsSection, "ViewCHMContentsLastFilter", index);
    QDialog::done(result);
}

// Lays out two tabs of settings with progress and buttons below, then sets the callbacks and
// connects the signals. It ends with the folder-dependent fields disabled, which SetSourceFolder
// later unlocks.
TFRM_HTMLHelpQuickCompile::TFRM_HTMLHelpQuickCompile(QWidget* parent) : QDialog(parent)
{
    setObjectName("FRM_HTMLHelpQuickCompile");
    setWindowTitle(HelpDialogsU("Szybki HTML Help z folderu"));
    auto* layout = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    layout->addWidget(pages);

    auto* general = new QWidget(pages);
    auto* g = new QVBoxLayout(general);
    // Adds a caption and an edit line, with a picker button only when picker is not null. The edit
    // comes back through its reference parameter and the caption label is returned, so that it can
    // be greyed out together with the edit.
    auto row = [&](QVBoxLayout* into, const char* caption, QLineEdit*& edit, const char* editName,
                   QPushButton** picker, const char* pickerName) {
        auto* label = new QLabel(HelpDialogsU(caption), general);
        into->addWidget(label);
        auto* line = new QHBoxLayout;
        edit = new QLineEdit(general);
        edit->setObjectName(editName);
        line->addWidget(edit, 1);
        if (picker) {
            *picker = new QPushButton(HelpDialogsU("..."), general);
            (*picker)->setObjectName(pickerName);
            line->addWidget(*picker);
        }
        into->addLayout(line);
        return label;
    };
    row(g, "Folder do kompilacji do pliku CHM:", EDT_SourceFolder, "EDT_SourceFolder", &GTN_SourceFolderSelect,
        "GTN_SourceFolderSelect");
    // Read-only, so the folder arrives through SetSourceFolder, which also unlocks the dependent
    // fields.
    EDT_SourceFolder->setReadOnly(true);
    // Slots 0 to 2 hold the labels and 3 to 5 the matching edits. EnableFolderFields walks the
    // whole array, so every slot must be filled before it is called.
    folderFields_[0] = row(g, "Tytuł okna pomocy:", EDT_HelpTitle, "EDT_HelpTitle", nullptr, nullptr);
    folderFields_[1] = row(g, "Strona startowa pomocy:", EDT_HomePage, "EDT_HomePage", &BTN_HomePageSelect,
                           "BTN_HomePageSelect");
    // Read-only because the value must be a path relative to the source folder, which
    // BTN_HomePageSelectClick checks and cuts to shape.
    EDT_HomePage->setReadOnly(true);
    folderFields_[2] = row(g, "Nazwa pliku CHM (z roszerzeniem .chm):", EDT_CHMName, "EDT_CHMName", nullptr, nullptr);
    folderFields_[3] = EDT_HelpTitle;
    folderFields_[4] = EDT_HomePage;
    folderFields_[5] = EDT_CHMName;
    auto* tabs = new QGroupBox(HelpDialogsU("Zakładki oraz pasek narzędzi"), general);
    auto* t = new QVBoxLayout(tabs);
    // Every option box starts checked, so an untouched form asks for all the features.
    auto check = [&](QWidget* owner, QVBoxLayout* into, const QString& caption, const char* name) {
        auto* box = new QCheckBox(caption, owner);
        box->setObjectName(name);
        box->setChecked(true);
        into->addWidget(box);
        return box;
    };
    CHK_Contents = check(tabs, t, HelpDialogsU("Zakładka \"Spis treści\""), "CHK_Contents");
    CHK_Index = check(tabs, t, HelpDialogsU("Zakładka \"Skorowidz\""), "CHK_Index");
    CHK_Favorites = check(tabs, t, HelpDialogsU("Zakładka \"Ulubione\""), "CHK_Favorites");
    CHK_Search = check(tabs, t, HelpDialogsU("Zakładka \"Wyszukaj\""), "CHK_Search");
    CHK_Toolbar = check(tabs, t, HelpDialogsU("Umieść pasek narzędzi w oknie pomocy"), "CHK_Toolbar");
    g->addWidget(tabs);
    pages->addTab(general, HelpDialogsU("Ogólne ustawienia"));

    auto* more = new QWidget(pages);
    auto* m = new QVBoxLayout(more);
    auto* toc = new QGroupBox(HelpDialogsU("Spis treści i indeks"), more);
    auto* tl = new QVBoxLayout(toc);
    CHK_TitleAsContents = check(toc, tl, HelpDialogsU("Użyj <TITLE> jako nazw pozycji w spisie treści"), "CHK_TitleAsContents");
    CHK_TitleAsIndex = check(toc, tl, HelpDialogsU("Użyj <TITLE> jako nazw pozycji w indeksie"), "CHK_TitleAsIndex");
    CHK_NamesToContents = check(toc, tl, HelpDialogsU("Etykiety w dokumentach na podpozycje spisu"), "CHK_NamesToContents");
    CHK_NamesToIndex = check(toc, tl, HelpDialogsU("Etykiety w dokumentach na pozycje indeksu"), "CHK_NamesToIndex");
    m->addWidget(toc);
    auto* lang = new QGroupBox(HelpDialogsU("Język pomocy"), more);
    auto* ll = new QVBoxLayout(lang);
    ll->addWidget(new QLabel(HelpDialogsU("Język:"), lang));
    LST_Language = new QComboBox(lang);
    LST_Language->setObjectName("LST_Language");
    for (const AnsiString& entry : HelpLanguageList())
        LST_Language->addItem(Q(entry));
    // This box is not editable, so setCurrentText selects a matching entry and changes nothing if
    // there is none.
    LST_Language->setCurrentText(HelpDialogsU("0x415 Polish"));
    ll->addWidget(LST_Language);
    ll->addWidget(new QLabel(HelpDialogsU("Zestaw znaków:"), lang));
    LST_Script = new QComboBox(lang);
    LST_Script->setObjectName("LST_Script");
    for (const AnsiString& entry : HelpCharsetList())
        LST_Script->addItem(Q(entry));
    LST_Script->setCurrentText(Q(kDefaultCharset));
    ll->addWidget(LST_Script);
    ll->addWidget(new QLabel(HelpDialogsU("Czcionka:"), lang));
    auto* fontRow = new QHBoxLayout;
    EDT_Font = new QLineEdit(lang);
    EDT_Font->setObjectName("EDT_Font");
    BTN_FontSel = new QPushButton(HelpDialogsU("..."), lang);
    BTN_FontSel->setObjectName("BTN_FontSel");
    fontRow->addWidget(EDT_Font, 1);
    fontRow->addWidget(BTN_FontSel);
    ll->addLayout(fontRow);
    m->addWidget(lang);
    m->addStretch();
    pages->addTab(more, HelpDialogsU("Więcej ustawień"));

    LBL_Progress = new QLabel(HelpDialogsU("Oczekiwanie na kompilację ..."), this);
    LBL_Progress->setObjectName("LBL_Progress");
    layout->addWidget(LBL_Progress);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setValue(0);
    layout->addWidget(ProgressBar);

    auto* buttons = new QHBoxLayout;
    BTN_View = new QPushButton(HelpDialogsU("Podgląd"), this);
    BTN_View->setObjectName("BTN_View");
    auto* viewMenu = new QMenu(BTN_View);
    QAction* showCompiled = viewMenu->addAction(HelpDialogsU("Skompilowaną pomoc HTML Help"));
    showCompiled->setObjectName("PMNU_ShowCompiled");
    QAction* showReport = viewMenu->addAction(HelpDialogsU("Raport z kompilacji"));
    showReport->setObjectName("PMNU_ShowReport");
    // The button has no click handler of its own; pressing it opens the menu, and the two actions
    // do the work.
    BTN_View->setMenu(viewMenu);
    buttons->addWidget(BTN_View);
    buttons->addLayout(OkCancelRow(this, Przycisk_OK, "&Kompiluj", Przycisk_Anuluj, "&Zamknij"), 1);
    layout->addLayout(buttons);

    // Parented to this dialog, so the boxes and the log window raised during a compilation appear
    // over it.
    Ui = DesktopHelpCompileUi(this);
    ChooseFolder = [this](const AnsiString& start) {
        const QString chosen = QFileDialog::getExistingDirectory(
            this, HelpDialogsU("Wybierz folder przeznaczony do kompilacji"),
            QString::fromStdString(platform::AnsiToNativePath(start)));
        // As in the topic picker, an empty string means the user cancelled.
        return chosen.isEmpty() ? AnsiString() : platform::NativeToAnsiPath(chosen.toStdString());
    };
    ChoosePage = [this](const AnsiString& start) {
        const QString chosen = QFileDialog::getOpenFileName(this, HelpDialogsU("Wybierz stronę startową pomocy"),
                                                            QString::fromStdString(platform::AnsiToNativePath(start)));
        return chosen.isEmpty() ? AnsiString() : platform::NativeToAnsiPath(chosen.toStdString());
    };

    connect(GTN_SourceFolderSelect, &QPushButton::clicked, this, [this] { GTN_SourceFolderSelectClick(); });
    connect(BTN_HomePageSelect, &QPushButton::clicked, this, [this] { BTN_HomePageSelectClick(); });
    connect(BTN_FontSel, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, this);
        if (ok)
            EDT_Font->setText(font.family() + "," + QString::number(font.pointSize()));
    });
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(showCompiled, &QAction::triggered, this, [this] { PMNU_ShowCompiledClick(); });
    connect(showReport, &QAction::triggered, this, [this] { PMNU_ShowReportClick(); });
    EnableFolderFields(false);
}

// The home page button is not in the array and is switched separately. The source folder picker is
// left out on purpose of use: it must stay available, being the way to unlock the rest.
void TFRM_HTMLHelpQuickCompile::EnableFolderFields(bool enabled)
{
    for (QWidget* w : folderFields_)
        w->setEnabled(enabled);
    BTN_HomePageSelect->setEnabled(enabled);
}

// Sets only the folder and unlocks the fields. The title, home page and file name are left to
// GTN_SourceFolderSelectClick.
void TFRM_HTMLHelpQuickCompile::SetSourceFolder(const AnsiString& folder)
{
    EDT_SourceFolder->setText(Q(folder));
    EnableFolderFields(true);
}

// Takes a fresh snapshot of the widgets without checking it. The compile and preview handlers each
// call it, so they work with what the form shows at that moment, not with the values of the last
// compilation.
TQuickHelpSettings TFRM_HTMLHelpQuickCompile::Settings() const
{
    TQuickHelpSettings s;
    s.SourceFolder = platform::QStringToAnsi(EDT_SourceFolder->text());
    s.Title = platform::QStringToAnsi(EDT_HelpTitle->text());
    s.HomePage = platform::QStringToAnsi(EDT_HomePage->text());
    s.ChmName = platform::QStringToAnsi(EDT_CHMName->text());
    s.Contents = CHK_Contents->isChecked();
    s.Index = CHK_Index->isChecked();
    s.Favorites = CHK_Favorites->isChecked();
    s.Search = CHK_Search->isChecked();
    s.Toolbar = CHK_Toolbar->isChecked();
    s.TitleAsContents = CHK_TitleAsContents->isChecked();
    s.TitleAsIndex = CHK_TitleAsIndex->isChecked();
    s.NamesToContents = CHK_NamesToContents->isChecked();
    s.NamesToIndex = CHK_NamesToIndex->isChecked();
    // Text typed into the list that is none of its entries: the Polish default.
    s.Language = LST_Language->findText(LST_Language->currentText()) >= 0
                     ? platform::QStringToAnsi(LST_Language->currentText())
                     : AnsiString("0x415 Polish");
    s.Charset = platform::QStringToAnsi(LST_Script->currentText());
    s.Font = platform::QStringToAnsi(EDT_Font->text());
    return s;
}

// Picks the source folder and proposes a title and a file name derived from it.
void TFRM_HTMLHelpQuickCompile::GTN_SourceFolderSelectClick()
{
    AnsiString start = platform::QStringToAnsi(EDT_SourceFolder->text());
    std::error_code ec;
    // The error_code overload returns false instead of throwing, so a folder that can't be
    // examined falls back to the active document's folder.
    if (start.empty() || !std::filesystem::is_directory(NativePath(start), ec))
        start = foundation::GetActiveDocFolder();
    AnsiString folder = ChooseFolder(start);
    if (folder.empty())
        return;
    // Later code appends a slash and counts folder.size() + 1 characters, so a trailing one must
    // go: /docs/help/ becomes /docs/help. The size test keeps a lone / from turning into an empty
    // string.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    SetSourceFolder(folder);
    // The home page is relative to the folder, so the old one means nothing after a change.
    EDT_HomePage->clear();
    AnsiString name = foundation::GetLastFolderName(folder + "/");
    if (name.empty())
        name = "HTML Help";
    // Only empty fields are filled. Picking a second folder therefore keeps the title and file
    // name taken from the first, as well as any the user typed.
    if (EDT_HelpTitle->text().isEmpty())
        EDT_HelpTitle->setText(Q(name));
    if (EDT_CHMName->text().isEmpty())
        EDT_CHMName->setText(Q(name + ".chm"));
}

// Accepts a page only from below the source folder, stores it relative to that folder and proposes
// a CHM name if none is set.
void TFRM_HTMLHelpQuickCompile::BTN_HomePageSelectClick()
{
    const AnsiString folder = platform::QStringToAnsi(EDT_SourceFolder->text());
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(NativePath(folder), ec)) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Aby wybrać stronę startową pomocy musisz określić jego katalog nadrzędny!"));
        return;
    }
    const AnsiString page = ChoosePage(folder);
    if (page.empty())
        return;
    // Inside the folder means below it, not merely a name that starts the same.
    if (page.compare(0, folder.size() + 1, folder + "/") != 0) {
        // For the folder /docs/help the first 11 characters must equal /docs/help/, so
        // /docs/help2/a.htm is refused here.
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Wskazany plik nie znajduje się wewnątrz wybranego wyżej folderu!"));
        return;
    }
    // Skips the folder and its slash: with /docs/help, the page /docs/help/a/b.htm becomes
    // a/b.htm.
    const AnsiString relative = page.substr(folder.size() + 1);
    EDT_HomePage->setText(Q(relative));
    if (EDT_CHMName->text().isEmpty()) {
        // A dot counts as the start of an extension only after the last slash. In index.htm it
        // does, giving index.chm; in v1.2/start the dot is at 2 and the slash at 4, so the whole
        // text is kept and becomes v1.2/start.chm.
        const size_t dot = relative.rfind('.');
        const size_t slash = relative.rfind('/');
        const AnsiString stem = dot == AnsiString::npos || (slash != AnsiString::npos && dot < slash)
                                    ? relative
                                    : relative.substr(0, dot);
        EDT_CHMName->setText(Q(stem + ".chm"));
    }
}

// Runs the whole compilation inside the click handler. RunQuickHelp works on the local settings
// object, and its folder and file name are copied back to the form afterwards.
void TFRM_HTMLHelpQuickCompile::Przycisk_OKClick()
{
    TQuickHelpSettings s = Settings();
    Przycisk_Anuluj->setText(HelpDialogsU("&Zatrzymaj"));
    TQuickHelpProgress progress;
    progress.Report = [this](const AnsiString& phase, int position, int maximum) {
        LBL_Progress->setText(Q(phase));
        // A maximum of 0 would turn a QProgressBar into an endless busy indicator, so at least 1
        // is set.
        ProgressBar->setMaximum(maximum > 0 ? maximum : 1);
        ProgressBar->setValue(position);
        // The compilation holds up the normal event loop, so the label and bar are repainted, and
        // input handled, through this call.
        QApplication::processEvents();
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        RunQuickHelp(s, Ui, progress);
    } catch (const std::exception& e) {
        // The wait cursor is lifted for the message and set again after it, so that the single
        // restore below the try block balances on both paths.
        QApplication::restoreOverrideCursor();
        Ui.ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"), e.what());
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QApplication::restoreOverrideCursor();
    // The checks may have corrected the name or the folder.
    EDT_SourceFolder->setText(Q(s.SourceFolder));
    EDT_CHMName->setText(Q(s.ChmName));
    ProgressBar->setValue(0);
    Przycisk_Anuluj->setText(HelpDialogsU("&Zamknij"));
}

// Looks for the compiled file first, then passes the project file of the same base name to the
// viewer. With folder /docs/help and name manual.chm it checks /docs/help/manual.chm and opens by
// way of /docs/help/manual.hhp. Both names come from the current fields, so editing them after a
// compilation changes what is looked for.
void TFRM_HTMLHelpQuickCompile::PMNU_ShowCompiledClick()
{
    const TQuickHelpSettings s = Settings();
    const AnsiString base = s.SourceFolder + "/" + FileNameNoExt(s.ChmName);
    if (!foundation::FileExistsSafe(s.SourceFolder + "/" + s.ChmName)) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Nie można wywołać podglądu skompilowanego pliku. Prawdopodobnie nie został jeszcze "
                            "skompilowany."));
        return;
    }
    if (!ViewCompiledHelp(base + ".hhp", Ui))
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Nie można wywołać podglądu skompilowanego pliku. Prawdopodobnie nie został jeszcze "
                            "skompilowany albo jest błąd w ustawieniach kompilacji."));
}

// Follows the same two steps as PMNU_ShowCompiledClick: a missing CHM file is taken to mean that
// nothing was compiled yet, and a log that can't be shown gets its own message.
void TFRM_HTMLHelpQuickCompile::PMNU_ShowReportClick()
{
    const TQuickHelpSettings s = Settings();
    const AnsiString base = s.SourceFolder + "/" + FileNameNoExt(s.ChmName);
    if (!foundation::FileExistsSafe(s.SourceFolder + "/" + s.ChmName)) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Nie można wyświetlić raportu kompilacji. Prawdopodobnie folder nie został jeszcze "
                            "skompilowany."));
        return;
    }
    if (!ViewHelpCompileLog(base + ".hhp", Ui))
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Nie można wyświetlić raportu kompilacji. Prawdopodobnie folder nie został jeszcze "
                            "skompilowany albo jest błąd w ustawieniach kompilacji."));
}

} // namespace htmlhelp
