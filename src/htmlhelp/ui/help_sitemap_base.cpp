// The shared sitemap editor base (TSitemapEditor) and its tree (TSitemapTree): the project
// folder, the commands on files, the pages both editors lay out and the preview.
#include "htmlhelp/ui/help_sitemap_base.h"

#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/ui/list_editing.h"
#include "foundation/paths.h"
#include "htmlhelp/help_editing.h"
#include "htmlhelp/help_pages.h"
#include "htmlhelp/help_text.h"
#include "htmlhelp/hhp_project.h"
#include "htmlhelp/ui/help_dialogs.h"
#include "htmlhelp/ui/help_sitemap_shared.h"

namespace htmlhelp {

namespace {

const char* const kFrames[] = {"_blank", "_self", "_parent", "_top", "_search"};

// The box is editable, so the listed frame names are suggestions and a name typed by hand is
// accepted too.
QComboBox* FrameBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    for (const char* f : kFrames)
        box->addItem(U(f));
    // Adding the first entry to an empty combo box selects it, so without this reset the field
    // would start out showing "_blank" as if a frame had been chosen.
    box->setCurrentIndex(-1);
    box->setCurrentText(QString());
    return box;
}

// Unlike the frame box this one is not editable. Setting its text from code therefore selects a
// matching entry, and text that is not in the list leaves the selection as it was.
QComboBox* CharsetBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName("LST_Script");
    for (const AnsiString& entry : HelpCharsetList())
        box->addItem(QText(entry));
    return box;
}

} // namespace

// ---------------------------------------------------------------- the tree

TSitemapTree::TSitemapTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
}

// Reports the drop through OnDrop instead of letting Qt move the row. The ignore action matters:
// after a drag that ends as a move, the view removes the source rows itself, which would delete an
// item the handler has already moved.
void TSitemapTree::dropEvent(QDropEvent* event)
{
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (event->source() != this || !currentItem())
        return;
    // Null when the drop lands on the empty area outside the items. It is passed on as it is, so
    // the handler has to cope with a null target.
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    if (OnDrop)
        OnDrop(currentItem(), target);
}

// ---------------------------------------------------------------- shared editor

TSitemapEditor::TSitemapEditor(const TSitemapTexts& texts, QWidget* parent) : QDialog(parent), texts_(texts)
{
    // The untitled name doubles as the mark for "no file yet": showing the dialog, saving and
    // saving under a new name all compare FileName with it.
    FileName = AnsiString(kUntitledName);
    // The questions, messages and pickers used below go through these two members rather than
    // through direct calls to Qt dialogs.
    Ui = EditorHelpCompileUi(this);
    Pickers = DesktopHelpPickers(this);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(U("Folder projektu:"), this));
    EDT_RootFolder = new QLineEdit(this);
    EDT_RootFolder->setObjectName("EDT_RootFolder");
    EDT_RootFolder->setReadOnly(true);
    top->addWidget(EDT_RootFolder, 1);
    BTN_RootFolder = ToolButton(this, "BTN_RootFolder", "...", "Wybierz folder projektu");
    top->addWidget(BTN_RootFolder);
    layout->addLayout(top);
    Tree = new TSitemapTree(this);
    Pages = new QTabWidget(this);
    BAR_Preview = new THelpPreviewPage(Pages);
    BAR_Preview->setObjectName("BAR_Preview");
    // The subclasses put the tree with its toolbar and the pages in between.
    layout->addLayout(OkCancelRow(this, Przycisk_OK, "&OK", Przycisk_Anuluj, "&Zamknij", texts_.HelpTopic));
    // What both editors show the same way; each lays them out on its own pages.
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    auto check = [this](const char* name, const char* caption) {
        auto* c = new QCheckBox(U(caption), this);
        c->setObjectName(name);
        // Checked before the toggled handlers are connected further down, so this initial state
        // triggers none of them.
        c->setChecked(true);
        return c;
    };
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        return c;
    };
    BTN_Del = ToolButton(this, "BTN_Del", "Usuń", texts_.DeleteHint);
    BTN_DelAll = ToolButton(this, "BTN_DelAll", "Usuń wszystko", "Usunięcie wszystkich elementów");
    BTN_MoveUp = ToolButton(this, "BTN_MoveUp", "↑", "Przesunięcie elementu w drzewku w górę");
    BTN_MoveDown = ToolButton(this, "BTN_MoveDown", "↓", "Przesunięcie elementu w drzewku w dół");
    BTN_MoveLeft = ToolButton(this, "BTN_MoveLeft", "←", "Przesunięcie elementu w drzewku o jeden poziom w górę");
    BTN_MoveRight = ToolButton(this, "BTN_MoveRight", "→", "Przesunięcie elementu w drzewku o jeden poziom w dół");
    EDT_ItemName = edit("EDT_ItemName");
    CHK_InsertTitle = check("CHK_InsertTitle", "Aktualizuj nazwę tytułem lub nazwą pliku");
    EDT_ItemLink = edit("EDT_ItemLink");
    BTN_AddLink = ToolButton(this, "BTN_AddLink", "...", "Wybierz plik");
    BTN_AddLinkFromCHM = ToolButton(this, "BTN_AddLinkFromCHM", "CHM", "Dodaj odsyłacz do pliku z innej pomocy HTML Help");
    LST_IDSLocalLink = combo("LST_IDSLocalLink");
    CHK_SearchLocal = check("CHK_SearchLocal", "Szukaj");
    EDT_ItemAlternate = edit("EDT_ItemAlternate");
    BTN_AddAlternate = ToolButton(this, "BTN_AddAlternate", "...", "Wybierz plik");
    BTN_AddAlternateToChm = ToolButton(this, "BTN_AddAlternateToChm", "CHM",
                                       "Dodaj odsyłacz do pliku z innej pomocy HTML Help");
    LST_IDSLocalAlternate = combo("LST_IDSLocalAlternate");
    CHK_SearchLocalAlternative = check("CHK_SearchLocalAlternative", "Szukaj");
    EDT_ItemWindow = edit("EDT_ItemWindow");
    EDT_Frame = FrameBox(this, "EDT_Frame");
    EDT_DefaultWindow = edit("EDT_DefaultWindow");
    EDT_DefaultFrame = FrameBox(this, "EDT_DefaultFrame");
    LST_Script = CharsetBox(this);
    EDT_Font = edit("EDT_Font");
    BTN_FontSel = ToolButton(this, "BTN_FontSel", "...", "Kliknij, aby wybrać czcionkę");

    // The activated signal comes only from a choice by the user. Refilling an anchor list from
    // code therefore leaves the link text alone, and picking an anchor rewrites the link in the
    // field paired with that list.
    for (auto [list, link] : {std::pair{LST_IDSLocalLink, EDT_ItemLink}, std::pair{LST_IDSLocalAlternate, EDT_ItemAlternate}})
        connect(list, &QComboBox::activated, this, [list, link] {
            link->setText(QText(LinkWithAnchor(AText(link->text()), AText(list->currentText()))));
        });
    // Both switching on and switching off empty the list. After switching on it stays empty and
    // enabled until something fills it again.
    for (auto [search, list] : {std::pair{CHK_SearchLocal, LST_IDSLocalLink},
                                std::pair{CHK_SearchLocalAlternative, LST_IDSLocalAlternate}})
        connect(search, &QCheckBox::toggled, this, [list](bool on) {
            list->clear();
            list->setEnabled(on);
        });
    connect(BTN_AddAlternate, &QPushButton::clicked, this, [this] {
        const AnsiString link = PickPageLink(texts_.LinkTitle, AText(EDT_ItemAlternate->text()));
        // An empty link means the picker was cancelled, and the field keeps its old text.
        if (link.empty())
            return;
        EDT_ItemAlternate->setText(QText(link));
        if (CHK_SearchLocalAlternative->isChecked())
            FillAnchors(LST_IDSLocalAlternate, link);
    });
    connect(BTN_AddAlternateToChm, &QPushButton::clicked, this, [this] { AlternateFromCompiledHelp(); });
    // textEdited fires for typing but not for setText, so showing loaded properties does not count
    // as a change here.
    connect(EDT_DefaultWindow, &QLineEdit::textEdited, this, [this] { SetModified(); });
    // Unlike textEdited, this signal also fires when code sets the text. ShowCommonProperties can
    // therefore mark the document as modified, and whoever loads a file has to clear the flag
    // afterwards, as LoadWith does at its end.
    connect(EDT_DefaultFrame, &QComboBox::currentTextChanged, this, [this] { SetModified(); });
    auto fontChanged = [this] {
        SetModified();
        ApplyTreeFont();
    };
    connect(EDT_Font, &QLineEdit::textEdited, this, fontChanged);
    connect(LST_Script, &QComboBox::activated, this, fontChanged);
    connect(BTN_FontSel, &QPushButton::clicked, this, [this, fontChanged] {
        AnsiString font = AText(EDT_Font->text());
        if (!Pickers.ChooseFont(font))
            return;
        // setText does not emit textEdited, so the handler is called by hand to set the modified
        // flag and restyle the tree.
        EDT_Font->setText(QText(font));
        fontChanged();
    });
    connect(BTN_DelAll, &QPushButton::clicked, this, [this] { DeleteAllClick(); });
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    // Goes through the overridden reject, which Escape and the window's close button also reach,
    // so these ways out share one question about unsaved changes.
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, [this] { reject(); });
    connect(BTN_RootFolder, &QPushButton::clicked, this, [this] { RootFolderClick(); });
    connect(Tree, &QTreeWidget::itemClicked, this, [this] { ShowSelectedItem(); });
    // Switching to the preview page is what loads the preview, so F11 in the tree only needs to
    // change the page.
    connect(Pages, &QTabWidget::currentChanged, this, [this] {
        if (Pages->currentWidget() == BAR_Preview)
            PreviewItem();
    });
    Tree->installEventFilter(this);
    resize(1020, 640);
}

TSitemapEditor::~TSitemapEditor() = default;

AnsiString TSitemapEditor::ProjectFolder() const { return AText(EDT_RootFolder->text()); }

// Strips trailing slashes but keeps a lone one: "/docs/help//" becomes "/docs/help" and "/" stays
// "/". Other methods append "/" themselves and count on this form. The read-only field is the sole
// store of the folder, and ProjectFolder reads it back from there.
void TSitemapEditor::SetProjectFolder(const AnsiString& folder)
{
    AnsiString f = folder;
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    EDT_RootFolder->setText(QText(f));
}

void TSitemapEditor::UpdateCaption()
{
    // The caption text needs a place marker such as %1, which arg replaces with the file's name.
    setWindowTitle(U(texts_.Caption).arg(QText(foundation::ExtractUrlFileName(FileName))));
}

// Does the start-up work on the first show only. Qt sends further show events, for instance after
// the dialog was hidden, and repeating the load then would throw away edits. To open a file at
// start, FileName must be set before the dialog is shown.
void TSitemapEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    UpdateCaption();
    if (ProjectFolder().empty())
        SetProjectFolder(foundation::GetActiveDocFolder());
    // The folder of a given file wins over a project folder set earlier.
    if (FileName != kUntitledName) {
        SetProjectFolder(FolderOf(FileName));
        LoadFile(FileName);
    }
}

bool TSitemapEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the release because the tree has by then handled the press, so arrow keys have
    // already moved the current item when its fields are shown below.
    if (watched == Tree && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (Tree->currentItem()) {
            if (key == Qt::Key_Insert)
                AddByKey();
            else if (key == Qt::Key_Delete)
                DeleteByKey();
            else if (key == Qt::Key_F11)
                Pages->setCurrentWidget(BAR_Preview);
        }
        ShowSelectedItem();
        // These keys are swallowed even when the tree has no current item and nothing was done.
        if (key == Qt::Key_Insert || key == Qt::Key_Delete || key == Qt::Key_F11)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TSitemapEditor::NewClick()
{
    // A yes here goes on without saving, so the changes are dropped. An unmodified document is
    // replaced without a question.
    if (Modified && !Ui.AskYesNo(Ansi(texts_.NewQuestion)))
        return;
    ResetContent();
    // Comes after the reset so that a modified flag raised while the content was being emptied is
    // cleared again.
    MarkUntitled();
}

void TSitemapEditor::MarkUntitled()
{
    FileName = AnsiString(kUntitledName);
    Modified = false;
    UpdateCaption();
}

void TSitemapEditor::OpenClick()
{
    if (Modified && !Ui.AskYesNo(Ansi(texts_.OpenQuestion)))
        return;
    const std::vector<AnsiString> chosen =
        Pickers.OpenFiles(Ansi(texts_.OpenTitle), Ansi(texts_.Filter), ProjectFolder(), {}, false);
    if (chosen.empty())
        return;
    const AnsiString path = chosen.front();
    // The comparison ignores case and adds the same slash to both sides, so "/Docs/Help" and
    // "/docs/help" count as one folder. For a different folder, answering no cancels the opening
    // altogether.
    if (Lower(FolderOf(path) + "/") != Lower(ProjectFolder() + "/")) {
        if (!Ui.AskYesNo(Ansi(texts_.OtherFolderQuestion)))
            return;
        SetProjectFolder(FolderOf(path));
    }
    LoadFile(path);
}

// Builds the text inside the try block too, so an exception from building it is reported with the
// same message as a failed write. It leaves FileName and Modified alone; callers update them only
// after it returns true.
bool TSitemapEditor::WriteTo(const AnsiString& path)
{
    try {
        foundation::WriteWholeFile(BuildFileText(), path);
    } catch (const std::exception&) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"), Ansi(texts_.WriteError));
        return false;
    }
    return true;
}

// Returns true only when the file was really written. Closing and changing the folder rely on that
// to avoid losing changes, so a cancelled picker, a refused question and a failed write must all
// give false.
bool TSitemapEditor::SaveClick()
{
    if (FileName.empty() || FileName == kUntitledName)
        return SaveAsClick();
    if (!Modified && !Ui.AskYesNo(Ansi(texts_.UnchangedQuestion)))
        return false;
    if (!WriteTo(FileName))
        return false;
    Modified = false;
    UpdateCaption();
    return true;
}

bool TSitemapEditor::SaveAsClick()
{
    if (!Modified && !Ui.AskYesNo(Ansi(texts_.UnchangedQuestion)))
        return false;
    const bool untitled = FileName.empty() || FileName == kUntitledName;
    const AnsiString folder = untitled ? ProjectFolder() : FolderOf(FileName);
    // Proposes the current name with this editor's own extension in place of the old one.
    const AnsiString name = FileNameNoExt(foundation::ExtractUrlFileName(FileName)) + texts_.Extension;
    AnsiString path = Pickers.SaveFile(Ansi(texts_.SaveTitle), Ansi(texts_.Filter), folder, name);
    if (path.empty())
        return false;
    // Looks for a dot in the last part of the path only, so one in a folder name does not count:
    // "v1.2/help" gets the extension, while "v1.2/help.txt" keeps the one that was typed.
    const AnsiString last = foundation::ExtractUrlFileName(path);
    if (last.find('.') == AnsiString::npos)
        path += texts_.Extension;
    if (!WriteTo(path))
        return false;
    // Follows the saved file, so the project folder becomes the folder the file was written to.
    // FileName and Modified change only now, after the write has succeeded.
    SetProjectFolder(FolderOf(path));
    FileName = path;
    Modified = false;
    UpdateCaption();
    return true;
}

void TSitemapEditor::RootFolderClick()
{
    if (Modified) {
        // Answering no stops the folder change instead of discarding the edits, and so does a save
        // that was cancelled or failed.
        if (!Ui.AskYesNo(Ansi(texts_.RootQuestion)) || !SaveClick())
            return;
    }
    const AnsiString start = ProjectFolder().empty() ? foundation::GetActiveDocFolder() : ProjectFolder();
    const AnsiString folder = Pickers.ChooseFolder(Ansi(texts_.RootStatus), start);
    if (folder.empty())
        return;
    SetProjectFolder(folder);
    // A newly chosen folder starts an empty, untitled document; earlier changes were saved above.
    ResetContent();
    MarkUntitled();
}

void TSitemapEditor::FolderToSitemapClick()
{
    if (Modified && !Ui.AskYesNo(Ansi(texts_.OpenQuestion)))
        return;
    const AnsiString root = ProjectFolder();
    // Yes uses the current project folder, which must exist. No leads to a second question and
    // then to the folder picker.
    if (Ui.AskYesNo(Ansi(texts_.FolderIntro) + "\r\n\r\n" + Ansi(texts_.FolderQuestion))) {
        if (!foundation::DirExistsSafe(root)) {
            Ui.ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"),
                           Ansi("Uwaga! Folder:\r\n\r\n") + root + "/" +
                               Ansi("\r\n\r\nnie istnieje! Wybierz inny folder!"));
            EDT_RootFolder->setFocus();
            return;
        }
    } else {
        if (!Ui.AskYesNo(Ansi("Czy chcesz wybrać teraz folder projektu?")))
            return;
        RootFolderClick();
        // RootFolderClick returns no result, so the folder itself is checked before the content is
        // emptied.
        if (!foundation::DirExistsSafe(ProjectFolder()))
            return;
    }
    ResetContent();
    if (!GenerateFromFolder(ProjectFolder())) {
        AnsiString message = Ansi(texts_.EmptyGenerated);
        // The marker is replaced by plain text substitution rather than by a formatting call, so a
        // percent sign in the folder name does no harm. Only the first "%s" is filled, and a
        // message without one is shown unchanged.
        const size_t at = message.find("%s");
        if (at != AnsiString::npos)
            message.replace(at, 2, ProjectFolder() + "/");
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"), message);
    }
    MarkUntitled();
}

void TSitemapEditor::DeleteAllClick()
{
    if (!Ui.AskYesNo(Ansi(texts_.DeleteAllQuestion)))
        return;
    Tree->clear();
    // Runs after the tree is emptied so that the item fields stop showing an entry that is gone.
    ShowSelectedItem();
    SetModified();
}

void TSitemapEditor::Przycisk_OKClick()
{
    if (!Modified) {
        accept();
        return;
    }
    // Answering no leaves the dialog open here, whereas in reject the same answer closes it and
    // drops the changes.
    if (Ui.AskYesNo(Ansi(texts_.CloseQuestion)) && SaveClick())
        accept();
}

void TSitemapEditor::reject()
{
    if (Modified && Ui.AskYesNo(Ansi(texts_.CloseQuestion))) {
        // A save that failed was reported; the window stays so the changes are not lost.
        if (SaveClick())
            accept();
        return;
    }
    QDialog::reject();
}

void TSitemapEditor::PreviewLink(const AnsiString& link)
{
    // Does nothing unless the preview page is in front, so a call made while another page is open
    // neither loads a page nor shows a warning.
    if (Pages->currentWidget() != BAR_Preview)
        return;
    if (link.empty()) {
        // Clears the page of the item shown before, which would otherwise seem to belong to this
        // one.
        BAR_Preview->Navigate("about:blank");
        return;
    }
    try {
        const TPreviewTarget target = PreviewTargetFor(link, ProjectFolder());
        // A warning does not stop the preview; the address is opened after the message is closed.
        if (!target.Warning.empty())
            Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"), target.Warning);
        BAR_Preview->Navigate(target.Address);
    } catch (const std::exception&) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"), Ansi("Błąd podczas próby podglądu elementu!"));
    }
}

void TSitemapEditor::ConnectFileCommands(QPushButton* newFile, QPushButton* open, QPushButton* save,
                                         QPushButton* saveAs)
{
    connect(newFile, &QPushButton::clicked, this, [this] { NewClick(); });
    connect(open, &QPushButton::clicked, this, [this] { OpenClick(); });
    connect(save, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(saveAs, &QPushButton::clicked, this, [this] { SaveAsClick(); });
}

// Hands the new action back through the command reference so the caller can keep it. The menu
// belongs to the button and the action to the menu, so neither is deleted by hand.
QMenu* TSitemapEditor::AddFolderMenu(QPushButton* button, const char* menuName, QAction*& command,
                                     const char* commandName, const char* caption)
{
    auto* menu = new QMenu(button);
    menu->setObjectName(menuName);
    command = menu->addAction(U(caption));
    command->setObjectName(commandName);
    button->setMenu(menu);
    connect(command, &QAction::triggered, this, [this] { FolderToSitemapClick(); });
    return menu;
}

void TSitemapEditor::ArrangeTreeAndPages(std::initializer_list<QPushButton*> firstRow,
                                         std::initializer_list<QPushButton*> secondRow, const char* pagesName)
{
    auto* split = new QSplitter(this);
    auto* left = new QWidget(split);
    auto* l = new QVBoxLayout(left);
    l->setContentsMargins(0, 0, 0, 0);
    // Two rows of their own: columns shared between them would make each as wide as the
    // wider of its two buttons, and the editor too wide for a 1024-pixel screen.
    for (const auto& buttons : {firstRow, secondRow}) {
        auto* bar = new QHBoxLayout;
        for (QPushButton* b : buttons)
            bar->addWidget(b);
        bar->addStretch(1);
        l->addLayout(bar);
    }
    l->addWidget(Tree, 1);
    split->addWidget(left);
    Pages->setObjectName(pagesName);
    split->addWidget(Pages);
    // Position 1 lies between the folder row and the OK row, which the constructor has already
    // added. The cast holds because the constructor installs a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, split, 1);
    split->setSizes({460, 540});
}

QHBoxLayout* TSitemapEditor::Row(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    int stretch = 1;  // the first widget takes the room
    for (QWidget* w : widgets) {
        row->addWidget(w, stretch);
        stretch = 0;
    }
    return row;
}

// Returns the form so that the caller can add rows of its own below the common ones.
QFormLayout* TSitemapEditor::AddPropertiesPage(const char* title)
{
    auto* page = new QWidget(Pages);
    page->setObjectName("GRP_Properties");
    auto* p = new QFormLayout(page);
    p->addRow(U("Domyślne okno:"), EDT_DefaultWindow);
    p->addRow(U("Domyślna ramka:"), EDT_DefaultFrame);
    p->addRow(U("Zestaw znaków:"), LST_Script);
    p->addRow(U("Czcionka:"), Row({EDT_Font, BTN_FontSel}));
    Pages->addTab(page, U(title));
    return p;
}

void TSitemapEditor::ReadCommonProperties(TSiteProperties& p) const
{
    p.DefaultWindow = AText(EDT_DefaultWindow->text());
    p.DefaultFrame = AText(EDT_DefaultFrame->currentText());
    p.Font = AText(EDT_Font->text());
    p.Charset = AText(LST_Script->currentText());
}

void TSitemapEditor::ShowCommonProperties(const TSiteProperties& p)
{
    EDT_DefaultWindow->setText(QText(p.DefaultWindow));
    EDT_DefaultFrame->setCurrentText(QText(p.DefaultFrame));
    EDT_Font->setText(QText(p.Font));
    LST_Script->setCurrentText(QText(p.Charset));
    // Setting the font field from code does not emit textEdited, so the tree has to be restyled
    // explicitly.
    ApplyTreeFont();
}

// Runs the parser on the decoded text and takes over the path only on success. A false result
// shows emptyMessage as a warning, and an exception shows its own text as an error. In both cases
// FileName and Modified are not set here.
bool TSitemapEditor::LoadWith(const AnsiString& path, const std::function<bool(std::string_view text)>& parse,
                              const AnsiString& emptyMessage)
{
    try {
        if (!parse(LoadTextDecoded(path))) {
            Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"), emptyMessage);
            return false;
        }
    } catch (const std::exception& e) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"), e.what());
        return false;
    }
    ShowSelectedItem();
    FileName = path;
    // Cleared after the parser and ShowSelectedItem have run, because filling the fields from code
    // can itself raise the flag.
    Modified = false;
    UpdateCaption();
    return true;
}

// An item without children passes without a question; the subtree warning appears only when there
// is something below it to lose.
bool TSitemapEditor::MayDelete(QTreeWidgetItem* item)
{
    return item->childCount() == 0 ||
           Ui.AskYesNo(Ansi("Uwaga! Wybrany element posiada podelementy! Usunięcie wybranego elementu spowoduje "
                            "usunięcie wszystkich podelementów. Czy chcesz usunąć wybrany element i jego podelementy?"));
}

void TSitemapEditor::DeleteEntry(QTreeWidgetItem* item)
{
    if (!MayDelete(item))
        return;
    // Deleting a tree item also takes it out of the tree and deletes its children, so neither it
    // nor pointers into its subtree may be used afterwards.
    delete item;
    ShowSelectedItem();
    SetModified();
}

bool TSitemapEditor::ItemNameGiven()
{
    return FieldGiven(Ui, EDT_ItemName->text(), EDT_ItemName, "Nazwa elementu musi być podana w odpowiednim polu!");
}

void TSitemapEditor::ClearItemFields()
{
    for (QLineEdit* e : {EDT_ItemName, EDT_ItemLink, EDT_ItemAlternate, EDT_ItemWindow})
        e->clear();
    LST_IDSLocalLink->clear();
    LST_IDSLocalAlternate->clear();
}

// Inserts at the index and makes the item current. A null parent means the top level and a
// negative index means the end. The item must not be in a tree already, because Qt does not insert
// one that still has an owner.
void TSitemapEditor::Put(QTreeWidgetItem* parent, int index, QTreeWidgetItem* item)
{
    if (parent)
        parent->insertChild(index < 0 ? parent->childCount() : index, item);
    else
        Tree->insertTopLevelItem(index < 0 ? Tree->topLevelItemCount() : index, item);
    Tree->setCurrentItem(item);
}

// Top-level items have no parent item, so their position is asked of the tree widget. The item
// must therefore be in a tree.
int TSitemapEditor::IndexIn(QTreeWidgetItem* item)
{
    return item->parent() ? item->parent()->indexOfChild(item) : item->treeWidget()->indexOfTopLevelItem(item);
}

// Moves the dragged item next to the target, not under it: just before the target, or last among
// its siblings when toEnd is set. Without a target it becomes the last top-level item.
void TSitemapEditor::MoveDropped(QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool toEnd)
{
    // Moving an item into its own subtree would leave the branch hanging on itself, cut off from
    // the tree.
    if (target && IsDescendant(target, dragged))
        return;
    QTreeWidgetItem* taken = foundation::TakeTreeItem(dragged);
    if (!target)
        Put(nullptr, -1, taken);
    else
        Put(target->parent(), toEnd ? -1 : IndexIn(target), taken);
    SetModified();
}

void TSitemapEditor::AlternateFromCompiledHelp()
{
    AnsiString chm, topic;
    if (Pickers.PickCompiledTopic(ProjectFolder(), chm, topic))
        EDT_ItemAlternate->setText(QText(LinkIntoCompiledHelp(chm, topic, ProjectFolder(), false)));
}

// Returns the chosen page as a name relative to the project folder, or an empty string when
// nothing was picked.
AnsiString TSitemapEditor::PickPageLink(const char* title, const AnsiString& currentLink)
{
    const std::vector<AnsiString> chosen =
        Pickers.OpenFiles(Ansi(title), FullFileFilter(), ProjectFolder(), currentLink, false);
    if (chosen.empty())
        return {};
    return ProjectRelativeName(chosen.front(), ProjectFolder(), foundation::Links_small_caps);
}

void TSitemapEditor::FillAnchors(QComboBox* list, const AnsiString& link)
{
    list->clear();
    // Links are kept relative to the project folder, so the link is expanded from there before the
    // page is read.
    const THelpPage page = ReadHelpPage(foundation::ExpandPathFrom(link, ProjectFolder()));
    for (const AnsiString& a : page.Anchors)
        list->addItem(QText(a));
    // The first added entry gets selected by itself; this leaves the list with no anchor shown as
    // chosen.
    list->setCurrentIndex(-1);
}

// Reads the font field as comma-separated parts, the face first and the size second: "verdana, 10"
// asks for face "verdana" at 10 points. Further parts are ignored. Each of the two works alone, so
// an unknown face still lets a valid size through.
void TSitemapEditor::ApplyTreeFont()
{
    const QString text = EDT_Font->text();
    const QString face = text.section(',', 0, 0).trimmed();
    bool sizeOk = false;
    const int size = text.section(',', 1, 1).trimmed().toInt(&sizeOk);
    // Starts from the dialog's font, not the tree's, so a face or size set earlier does not linger
    // once it is removed from the field.
    QFont font = this->font();
    bool own = false;
    for (const QString& family : QFontDatabase::families())
        if (!face.isEmpty() && family.compare(face, Qt::CaseInsensitive) == 0) {
            // Takes the installed family's own spelling, as the comparison ignores case. An empty
            // face matches nothing.
            font.setFamily(family);
            own = true;
        }
    // Text that is not a number, zero and negative sizes are passed over, and the dialog's size
    // stays.
    if (sizeOk && size > 0) {
        font.setPointSize(size);
        own = true;
    }
    Tree->setFont(own ? font : this->font());
}

} // namespace htmlhelp
