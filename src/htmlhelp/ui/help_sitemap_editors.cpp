/*
 * Builds the two dialogs that edit HTML Help contents (.hhc) and index (.hhk) files on one shared
 * dialog base. The tree items own the entries: loading or generating turns nodes into tree items,
 * and saving collects the items back into nodes and passes them with the properties to a text
 * builder. Selecting an item copies its entry into the fields, and field edits reach the entry
 * when the update button is pressed. FileName, Modified and the project folder are shared by the
 * file commands. Filling widgets from code can set Modified through signals, so a load or reset
 * has to clear that flag last.
 */
#include "htmlhelp/ui/help_sitemap_editors.h"

#include <algorithm>
#include <filesystem>

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "documents/page_facts.h"
#include "documents/general_routines.h"
#include "foundation/dates.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/settings_store.h"
#include "htmlhelp/help_editing.h"
#include "htmlhelp/help_pages.h"
#include "htmlhelp/hhp_project.h"
#include "htmlhelp/help_text.h"
#include "htmlhelp/sitemap_generation.h"
#include "htmlhelp/ui/help_dialogs.h"
#include "platform/ansi_text.h"

namespace htmlhelp {

namespace {

// Captions and messages here are UTF-8 literals with Polish letters, so they are decoded
// explicitly instead of relying on the local code page.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
constexpr const char* kSection = "HTMLHelp";
const char* const kFrames[] = {"_blank", "_self", "_parent", "_top", "_search"};

// The tree item is the one place where a contents entry lives while it is edited; deleting the
// item deletes the entry, and its child items are the entry's children.
struct TTocTreeItem : QTreeWidgetItem {
    TTOCItem Item;
};

// An item of the index tree is either a keyword, whose Item holds the name and the links, or a
// link node, which stands for one link of its parent keyword and leaves its own Item empty.
struct TIdxTreeItem : QTreeWidgetItem {
    TIDXItem Item;
    // True for a link node. Its position among the parent's children is the index of its link in
    // the parent's Item.Locals, so link nodes have to come first and in that order.
    bool Link = false;
};

// These casts are unchecked. They hold because the contents tree is filled with TTocTreeItem and
// the index tree with TIdxTreeItem; the rows of LST_ItemLinks are plain items and must not be
// passed here.
TTocTreeItem* Toc(QTreeWidgetItem* item) { return static_cast<TTocTreeItem*>(item); }
TIdxTreeItem* Idx(QTreeWidgetItem* item) { return static_cast<TIdxTreeItem*>(item); }
const TIdxTreeItem* Idx(const QTreeWidgetItem* item) { return static_cast<const TIdxTreeItem*>(item); }

// Only a stored "0" reads as off, which is what WriteFlag stores for off; any other text counts as
// on.
bool ReadFlag(const char* name)
{
    return foundation::ReadSettingString(kSection, name, "1") != "0";
}
void WriteFlag(const char* name, bool on) { foundation::WriteSettingString(kSection, name, on ? "1" : "0"); }

// The short caption test counts decoded characters and not bytes: "↑" takes three bytes in UTF-8
// but is one character, so it gets the narrow width, as do "..." and "CHM", while "HTML" with four
// does not.
QPushButton* ToolButton(QWidget* parent, const char* name, const char* caption, const char* hint)
{
    auto* b = new QPushButton(U(caption), parent);
    b->setObjectName(name);
    b->setToolTip(U(hint));
    // Push buttons in a dialog are auto-default, so Enter in a text field could press one of them;
    // this turns that off.
    b->setAutoDefault(false);
    // Picker buttons stay small beside their fields.
    if (QString::fromUtf8(caption).size() <= 3)
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(U(caption)) + 28);
    return b;
}

// The action starts checked; the editors' constructors then set it from the stored switches.
QAction* CheckAction(QMenu* menu, const char* name, const char* caption)
{
    QAction* a = menu->addAction(U(caption));
    a->setObjectName(name);
    a->setCheckable(true);
    a->setChecked(true);
    return a;
}

// The box is editable, so a frame name outside the fixed list can be typed or loaded from a file.
QComboBox* FrameBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    for (const char* f : kFrames)
        box->addItem(U(f));
    // Adding the first item makes it current, so without these two calls a new box would show
    // "_blank" instead of being empty.
    box->setCurrentIndex(-1);
    box->setCurrentText(QString());
    return box;
}

// The list is not editable, so its text can only be one of the character sets offered by
// HelpCharsetList.
QComboBox* CharsetBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName("LST_Script");
    for (const AnsiString& entry : HelpCharsetList())
        box->addItem(QText(entry));
    return box;
}

// The file model of a tree: every item owns its entry; `skip` leaves out items that are no
// entries of their own (the index's link nodes).
template <class Node, class TreeItem>
std::vector<Node> CollectNodes(const QTreeWidget* tree, const std::function<bool(const QTreeWidgetItem*)>& skip)
{
    // A std::function and not a plain lambda, because it has to call itself for the children. Each
    // node gets a copy of its item's entry, so the result does not depend on the tree afterwards.
    std::function<Node(const QTreeWidgetItem*)> node = [&](const QTreeWidgetItem* item) {
        Node n;
        n.Item = static_cast<const TreeItem*>(item)->Item;
        // A skipped child is left out together with anything below it. A keyword with two link
        // nodes and one keyword below it gives a node with one child; its links travel inside
        // Item.
        for (int i = 0; i < item->childCount(); ++i)
            if (!skip(item->child(i)))
                n.Children.push_back(node(item->child(i)));
        return n;
    };
    std::vector<Node> nodes;
    // Top level items are not passed to `skip`, since link nodes are made only below a keyword.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        nodes.push_back(node(tree->topLevelItem(i)));
    return nodes;
}

// Replaces the whole tree with `nodes`. The editor's part is `decorate`, which sets the text and
// icon from the entry and may add child items of its own.
template <class Node, class TreeItem>
void FillTree(QTreeWidget* tree, const std::vector<Node>& nodes, const std::function<void(QTreeWidgetItem*)>& decorate)
{
    // Deletes the old items together with the entries they own, so callers parse or generate the
    // new nodes completely before they come here.
    tree->clear();
    std::function<void(QTreeWidgetItem*, const std::vector<Node>&)> add = [&](QTreeWidgetItem* parent,
                                                                              const std::vector<Node>& list) {
        for (const Node& n : list) {
            auto* item = new TreeItem;
            item->Item = n.Item;
            if (parent)
                parent->addChild(item);
            else
                tree->addTopLevelItem(item);
            // The item is decorated when it is already in the tree but before its children are
            // added. The index inserts its link nodes at this point, so they end up in front of
            // the child keywords.
            decorate(item);
            add(item, n.Children);
        }
    };
    add(nullptr, nodes);
    tree->expandAll();
}

// Walks up from `item` through its parents. An item counts as its own descendant, so a test with
// this function also refuses dropping an entry on itself.
bool IsDescendant(QTreeWidgetItem* item, QTreeWidgetItem* of)
{
    for (QTreeWidgetItem* p = item; p; p = p->parent())
        if (p == of)
            return true;
    return false;
}

AnsiString Lower(const AnsiString& s) { return AsciiLower(s); }

// The colour number keeps red in the lowest byte, then green, then blue: 0x123456 gives red 0x56,
// green 0x34 and blue 0x12. FromQColor is the inverse and drops the alpha value.
QColor ToQColor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
std::uint32_t FromQColor(const QColor& c)
{
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

} // namespace

// ---------------------------------------------------------------- the tree

TSitemapTree::TSitemapTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    // Limits dragging to moves inside this tree; the move itself is carried out in dropEvent and
    // not by Qt.
    setDragDropMode(QAbstractItemView::InternalMove);
}

// The base class is not called, so Qt moves nothing on its own. The editor's OnDrop does the move,
// because it knows which places are allowed for an entry.
void TSitemapTree::dropEvent(QDropEvent* event)
{
    // After a drag that ends as a move, the view removes the dragged rows itself. Reporting
    // IgnoreAction prevents that, otherwise an item just placed by OnDrop could be deleted.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // The current item stands for the dragged one, so without it, or with a drag from another
    // widget, there is nothing to place.
    if (event->source() != this || !currentItem())
        return;
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    if (OnDrop)
        OnDrop(currentItem(), target);
}

// ---------------------------------------------------------------- shared editor

TSitemapEditor::TSitemapEditor(const TSitemapTexts& texts, QWidget* parent) : QDialog(parent), texts_(texts)
{
    // The name kUntitledName marks a file that was never saved: the save command then asks for a
    // path, and showEvent loads nothing.
    FileName = AnsiString(kUntitledName);
    Ui = EditorHelpCompileUi(this);
    Pickers = DesktopHelpPickers(this);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(U("Folder projektu:"), this));
    // This field is also the store of the project folder: ProjectFolder reads it back and
    // SetProjectFolder writes it. It is read-only so that a folder gets in through the folder
    // commands and not by typing.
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
        // The widgets are parented to the dialog for now; the layout of the page on which a
        // subclass puts them moves them to that page.
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    auto check = [this](const char* name, const char* caption) {
        auto* c = new QCheckBox(U(caption), this);
        c->setObjectName(name);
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

    // Choosing an anchor rewrites the link field beside it. The signal `activated` comes from the
    // user's choice only, so filling or clearing the list from code leaves the link alone.
    for (auto [list, link] : {std::pair{LST_IDSLocalLink, EDT_ItemLink}, std::pair{LST_IDSLocalAlternate, EDT_ItemAlternate}})
        connect(list, &QComboBox::activated, this, [list, link] {
            link->setText(QText(LinkWithAnchor(AText(link->text()), AText(list->currentText()))));
        });
    // Switching the search either way empties the anchor list. It is filled again when the next
    // page is picked with the switch on.
    for (auto [search, list] : {std::pair{CHK_SearchLocal, LST_IDSLocalLink},
                                std::pair{CHK_SearchLocalAlternative, LST_IDSLocalAlternate}})
        connect(search, &QCheckBox::toggled, this, [list](bool on) {
            list->clear();
            list->setEnabled(on);
        });
    // A cancelled picker gives an empty link and leaves the field as it was. The new link reaches
    // the entry only with the update button.
    connect(BTN_AddAlternate, &QPushButton::clicked, this, [this] {
        const AnsiString link = PickPageLink(texts_.LinkTitle, AText(EDT_ItemAlternate->text()));
        if (link.empty())
            return;
        EDT_ItemAlternate->setText(QText(link));
        if (CHK_SearchLocalAlternative->isChecked())
            FillAnchors(LST_IDSLocalAlternate, link);
    });
    // textEdited reports typing and not setText, so showing a loaded file through this field does
    // not count as a change.
    connect(EDT_DefaultWindow, &QLineEdit::textEdited, this, [this] { SetModified(); });
    // currentTextChanged also fires when code sets the text, so showing a file's properties can
    // set Modified. That is why loading and resetting clear the flag after the properties are
    // shown.
    connect(EDT_DefaultFrame, &QComboBox::currentTextChanged, this, [this] { SetModified(); });
    auto fontChanged = [this] {
        SetModified();
        ApplyTreeFont();
    };
    connect(EDT_Font, &QLineEdit::textEdited, this, fontChanged);
    connect(LST_Script, &QComboBox::activated, this, fontChanged);
    // Setting the field from code sends no textEdited, so fontChanged is called by hand to mark
    // the change and redraw the tree in the new font.
    connect(BTN_FontSel, &QPushButton::clicked, this, [this, fontChanged] {
        AnsiString font = AText(EDT_Font->text());
        if (!Pickers.ChooseFont(font))
            return;
        EDT_Font->setText(QText(font));
        fontChanged();
    });
    connect(BTN_DelAll, &QPushButton::clicked, this, [this] { DeleteAllClick(); });
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, [this] { reject(); });
    connect(BTN_RootFolder, &QPushButton::clicked, this, [this] { RootFolderClick(); });
    // Covers selection with the mouse; selection with the keyboard reaches ShowSelectedItem
    // through the key release in eventFilter.
    connect(Tree, &QTreeWidget::itemClicked, this, [this] { ShowSelectedItem(); });
    // The preview is loaded when its page is opened. Adding the first page already fires this
    // signal while a subclass is being constructed; both editors add the entry's page first, so
    // PreviewItem is not called at that point.
    connect(Pages, &QTabWidget::currentChanged, this, [this] {
        if (Pages->currentWidget() == BAR_Preview)
            PreviewItem();
    });
    Tree->installEventFilter(this);
    resize(1020, 640);
}

TSitemapEditor::~TSitemapEditor() = default;

AnsiString TSitemapEditor::ProjectFolder() const { return AText(EDT_RootFolder->text()); }

// Trailing slashes are cut because callers add their own "/" when they build or compare paths:
// "/help//" becomes "/help". A lone "/" stays, since the loop stops at one character.
void TSitemapEditor::SetProjectFolder(const AnsiString& folder)
{
    AnsiString f = folder;
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    EDT_RootFolder->setText(QText(f));
}

// Has to run after each change of FileName; the caption text holds a %1 that takes the file name
// without its folder.
void TSitemapEditor::UpdateCaption()
{
    setWindowTitle(U(texts_.Caption).arg(QText(foundation::ExtractUrlFileName(FileName))));
}

// The event comes again each time the dialog is shown, so shown_ limits the start-up work to the
// first time. A caller who wants a file opened sets FileName before showing the dialog.
void TSitemapEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    UpdateCaption();
    if (ProjectFolder().empty())
        SetProjectFolder(foundation::GetActiveDocFolder());
    // The file's own folder replaces the active document's folder. It has to be set before
    // LoadFile, because the contents editor copies the project folder into its file comparison
    // page after a successful load.
    if (FileName != kUntitledName) {
        SetProjectFolder(FolderOf(FileName));
        LoadFile(FileName);
    }
}

// Listens to key releases: by then the tree has handled the press, so currentItem is already the
// newly selected entry after an arrow key.
bool TSitemapEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Tree && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Insert, Delete and F11 act on the current entry, so in a tree without one they do
        // nothing, though they are still consumed below.
        if (Tree->currentItem()) {
            if (key == Qt::Key_Insert)
                AddByKey();
            else if (key == Qt::Key_Delete)
                DeleteByKey();
            else if (key == Qt::Key_F11)
                Pages->setCurrentWidget(BAR_Preview);
        }
        // Runs after any key, so the fields follow the selection when it moves by arrows, paging
        // or typing a name.
        ShowSelectedItem();
        if (key == Qt::Key_Insert || key == Qt::Key_Delete || key == Qt::Key_F11)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The question comes before anything is cleared, so declining it leaves the file as it is.
void TSitemapEditor::NewClick()
{
    if (Modified && !Ui.AskYesNo(Ansi(texts_.NewQuestion)))
        return;
    // Resetting shows default properties and so can set Modified through the widgets' signals; the
    // flag is cleared after it, not before.
    ResetContent();
    FileName = AnsiString(kUntitledName);
    Modified = false;
    UpdateCaption();
}

// Asks about unsaved changes before the file dialog opens, so the user does not pick a file in
// vain.
void TSitemapEditor::OpenClick()
{
    if (Modified && !Ui.AskYesNo(Ansi(texts_.OpenQuestion)))
        return;
    const std::vector<AnsiString> chosen =
        Pickers.OpenFiles(Ansi(texts_.OpenTitle), Ansi(texts_.Filter), ProjectFolder(), {}, false);
    if (chosen.empty())
        return;
    const AnsiString path = chosen.front();
    // The folders are compared without regard to case, with "/" added on both sides. A file from
    // elsewhere is opened only when the user agrees to move the project folder there; refusing
    // cancels the opening.
    if (Lower(FolderOf(path) + "/") != Lower(ProjectFolder() + "/")) {
        if (!Ui.AskYesNo(Ansi(texts_.OtherFolderQuestion)))
            return;
        SetProjectFolder(FolderOf(path));
    }
    LoadFile(path);
}

// Leaves FileName and Modified to the caller, which updates them only after a true result.
bool TSitemapEditor::WriteTo(const AnsiString& path)
{
    try {
        // The text is built inside the try block too, so a failure while building it is reported
        // in the same way as a failed write.
        foundation::WriteWholeFile(BuildFileText(), path);
    } catch (const std::exception&) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"), Ansi(texts_.WriteError));
        return false;
    }
    return true;
}

// True means that the file is on disk. False covers a declined question, a cancelled dialog and a
// failed write alike; callers that close the dialog or drop the content go on only after true.
bool TSitemapEditor::SaveClick()
{
    // Handing over before the question about an unchanged file matters: SaveAsClick asks the same
    // one, and the user would otherwise see it twice.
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

// FileName, the project folder and Modified change only after the write succeeded, so a cancelled
// or failed attempt keeps the editor tied to the old file.
bool TSitemapEditor::SaveAsClick()
{
    if (!Modified && !Ui.AskYesNo(Ansi(texts_.UnchangedQuestion)))
        return false;
    const bool untitled = FileName.empty() || FileName == kUntitledName;
    const AnsiString folder = untitled ? ProjectFolder() : FolderOf(FileName);
    // The suggested name keeps the base name and takes this editor's extension, so in the contents
    // editor "guide.txt" is offered as "guide.hhc".
    const AnsiString name = FileNameNoExt(foundation::ExtractUrlFileName(FileName)) + texts_.Extension;
    AnsiString path = Pickers.SaveFile(Ansi(texts_.SaveTitle), Ansi(texts_.Filter), folder, name);
    if (path.empty())
        return false;
    // The extension is added only when the last part of the path has no dot: "guide" becomes
    // "guide.hhc", while "guide.txt" is kept. Dots in folder names do not count.
    const AnsiString last = foundation::ExtractUrlFileName(path);
    if (last.find('.') == AnsiString::npos)
        path += texts_.Extension;
    if (!WriteTo(path))
        return false;
    SetProjectFolder(FolderOf(path));
    FileName = path;
    Modified = false;
    UpdateCaption();
    return true;
}

// Choosing another root empties the editor, so changes have to be saved first: declining the
// question, cancelling the save dialog or a failed write all stop here with the content intact.
void TSitemapEditor::RootFolderClick()
{
    if (Modified) {
        if (!Ui.AskYesNo(Ansi(texts_.RootQuestion)) || !SaveClick())
            return;
    }
    const AnsiString start = ProjectFolder().empty() ? foundation::GetActiveDocFolder() : ProjectFolder();
    const AnsiString folder = Pickers.ChooseFolder(Ansi(texts_.RootStatus), start);
    if (folder.empty())
        return;
    // Reached only with a chosen folder. From here on the dialog holds a new, untitled file that
    // belongs to that folder.
    SetProjectFolder(folder);
    ResetContent();
    FileName = AnsiString(kUntitledName);
    Modified = false;
    UpdateCaption();
}

// Makes the tree from the pages of a folder, in three steps: settle the folder with the user,
// clear the editor, then let the subclass generate. The old content stays until the folder is
// known to exist.
void TSitemapEditor::FolderToSitemapClick()
{
    if (Modified && !Ui.AskYesNo(Ansi(texts_.OpenQuestion)))
        return;
    const AnsiString root = ProjectFolder();
    // Yes takes the current project folder, which must exist; No offers to choose one through
    // RootFolderClick, which does its own asking and clearing.
    if (Ui.AskYesNo(Ansi(texts_.FolderIntro) + "\r\n\r\n" + Ansi(texts_.FolderQuestion))) {
        if (!foundation::DirExistsSafe(root)) {
            Ui.ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"),
                           Ansi("Uwaga! Folder:\r\n\r\n") + root + "/" +
                               Ansi("\r\n\r\nnie istnieje! Wybierz inny folder!"));
            // The focus goes to the folder field, so the user sees which setting the message is
            // about.
            EDT_RootFolder->setFocus();
            return;
        }
    } else {
        if (!Ui.AskYesNo(Ansi("Czy chcesz wybrać teraz folder projektu?")))
            return;
        RootFolderClick();
        if (!foundation::DirExistsSafe(ProjectFolder()))
            return;
    }
    ResetContent();
    if (!GenerateFromFolder(ProjectFolder())) {
        // The message holds a "%s" for the folder. It is replaced by hand, once, so a percent sign
        // in the folder's name cannot be taken for a format.
        AnsiString message = Ansi(texts_.EmptyGenerated);
        const size_t at = message.find("%s");
        if (at != AnsiString::npos)
            message.replace(at, 2, ProjectFolder() + "/");
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"), message);
    }
    // Generation fills the widgets from code, so the state is set at the end: the result counts as
    // an unchanged file without a name, and saving it asks for a path.
    FileName = AnsiString(kUntitledName);
    Modified = false;
    UpdateCaption();
}

// Removes the entries but keeps the file's name and properties. Unlike the commands that replace
// the file, it counts as a change.
void TSitemapEditor::DeleteAllClick()
{
    if (!Ui.AskYesNo(Ansi(texts_.DeleteAllQuestion)))
        return;
    Tree->clear();
    // With the tree empty there is no current item, so this clears the fields, which still showed
    // a deleted entry.
    ShowSelectedItem();
    SetModified();
}

// An unchanged file closes at once. With changes the dialog closes only after a successful save;
// declining the question leaves it open, whereas in reject declining discards the changes.
void TSitemapEditor::Przycisk_OKClick()
{
    if (!Modified) {
        accept();
        return;
    }
    if (Ui.AskYesNo(Ansi(texts_.CloseQuestion)) && SaveClick())
        accept();
}

// Runs for the close button as well as for Escape. Answering No falls through to the base class
// and closes without saving.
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

// Selecting an entry calls this too, so it returns early unless the preview page is in front;
// pages are then not loaded for a view nobody sees.
void TSitemapEditor::PreviewLink(const AnsiString& link)
{
    if (Pages->currentWidget() != BAR_Preview)
        return;
    // A blank page replaces the previous preview, so an entry without a link does not seem to show
    // another entry's page.
    if (link.empty()) {
        BAR_Preview->Navigate("about:blank");
        return;
    }
    try {
        // Resolves the link against the project folder. A warning does not stop the preview; an
        // exception does, and ends in the error message below.
        const TPreviewTarget target = PreviewTargetFor(link, ProjectFolder());
        if (!target.Warning.empty())
            Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"), target.Warning);
        BAR_Preview->Navigate(target.Address);
    } catch (const std::exception&) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"), Ansi("Błąd podczas próby podglądu elementu!"));
    }
}

// Called once by each subclass constructor, when its toolbar buttons exist. The two lists become
// rows 0 and 1 of one grid, so the buttons line up in columns.
void TSitemapEditor::ArrangeTreeAndPages(std::initializer_list<QPushButton*> firstRow,
                                         std::initializer_list<QPushButton*> secondRow, const char* pagesName)
{
    auto* split = new QSplitter(this);
    auto* left = new QWidget(split);
    auto* l = new QVBoxLayout(left);
    l->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QGridLayout;
    int column = 0;
    for (QPushButton* b : firstRow)
        bar->addWidget(b, 0, column++);
    column = 0;
    for (QPushButton* b : secondRow)
        bar->addWidget(b, 1, column++);
    l->addLayout(bar);
    l->addWidget(Tree, 1);
    split->addWidget(left);
    Pages->setObjectName(pagesName);
    split->addWidget(Pages);
    // The dialog's layout holds the folder row at 0 and the OK row at 1 so far, so inserting at 1
    // puts the splitter between them. The cast is valid because the constructor made a
    // QVBoxLayout.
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

// Returns the form so that the caller can add its own rows below the shared ones; the contents
// editor also gets the page itself from it through parentWidget.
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

// Reads the widgets directly, so changes on the properties page need no update button and are part
// of the next save. ShowCommonProperties is the reverse and has to cover the same fields.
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
    // The list is not editable, so this selects an entry only when the character set is one of
    // those offered.
    LST_Script->setCurrentText(QText(p.Charset));
    // setText on the font field sends no textEdited, so the tree's font has to be applied here.
    ApplyTreeFont();
}

// The shared frame of both editors' LoadFile. `parse` has to fill the tree and the properties
// itself, and must leave the editor untouched when it returns false, because nothing is undone
// here.
bool TSitemapEditor::LoadWith(const AnsiString& path, const std::function<bool(std::string_view text)>& parse,
                              const AnsiString& emptyMessage)
{
    try {
        if (!parse(LoadTextDecoded(path))) {
            Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"), emptyMessage);
            return false;
        }
    } catch (const std::exception& e) {
        // Reading and parsing errors both arrive here; the message shows the exception's own text.
        Ui.ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"), e.what());
        return false;
    }
    // The order matters: `parse` and this call fill widgets whose signals may set Modified, so the
    // flag is cleared afterwards. FileName changes only after success, so a failed load keeps the
    // old name.
    ShowSelectedItem();
    FileName = path;
    Modified = false;
    UpdateCaption();
    return true;
}

// An entry without children goes without a question. In the index a keyword's link nodes are
// children as well, so a keyword that has links brings up the question too.
bool TSitemapEditor::MayDelete(QTreeWidgetItem* item)
{
    return item->childCount() == 0 ||
           Ui.AskYesNo(Ansi("Uwaga! Wybrany element posiada podelementy! Usunięcie wybranego elementu spowoduje "
                            "usunięcie wszystkich podelementów. Czy chcesz usunąć wybrany element i jego podelementy?"));
}

// Detaches an item with its whole subtree without deleting it. The caller owns it until Put; an
// item that is not put back would be lost with its entry. After this call item->parent() is null,
// so the old parent has to be read first.
QTreeWidgetItem* TSitemapEditor::Take(QTreeWidgetItem* item)
{
    if (QTreeWidgetItem* parent = item->parent())
        return parent->takeChild(parent->indexOfChild(item));
    QTreeWidget* tree = item->treeWidget();
    return tree->takeTopLevelItem(tree->indexOfTopLevelItem(item));
}

// The index counts places as they are after the item was taken out. The tree owns the item again
// afterwards, and making it current keeps the selection on a moved entry, so a move button can be
// pressed repeatedly.
void TSitemapEditor::Put(QTreeWidgetItem* parent, int index, QTreeWidgetItem* item)
{
    if (parent)
        parent->insertChild(index < 0 ? parent->childCount() : index, item);
    else
        Tree->insertTopLevelItem(index < 0 ? Tree->topLevelItemCount() : index, item);
    Tree->setCurrentItem(item);
}

// The position among siblings at either level. The item has to be in a tree: a taken top level
// item has neither a parent nor a tree to ask.
int TSitemapEditor::IndexIn(QTreeWidgetItem* item)
{
    return item->parent() ? item->parent()->indexOfChild(item) : item->treeWidget()->indexOfTopLevelItem(item);
}

// Returns an empty string when the dialog was cancelled, which callers take as "change nothing".
// Of the chosen files only the first is used.
AnsiString TSitemapEditor::PickPageLink(const char* title, const AnsiString& currentLink)
{
    const std::vector<AnsiString> chosen =
        Pickers.OpenFiles(Ansi(title), FullFileFilter(), ProjectFolder(), currentLink, false);
    if (chosen.empty())
        return {};
    return ProjectRelativeName(chosen.front(), ProjectFolder(), foundation::Links_small_caps);
}

// The list is cleared first, so anchors of an earlier page do not stay. The link is relative to
// the project folder and is expanded to a path before the page is read.
void TSitemapEditor::FillAnchors(QComboBox* list, const AnsiString& link)
{
    list->clear();
    const THelpPage page = ReadHelpPage(foundation::ExpandPathFrom(link, ProjectFolder()));
    for (const AnsiString& a : page.Anchors)
        list->addItem(QText(a));
    // Adding items makes the first one current; with no selection the box does not suggest an
    // anchor that is not part of the link.
    list->setCurrentIndex(-1);
}

// ---------------------------------------------------------------- contents editor

namespace {

// The values are matched to the fields of TSitemapTexts by position, so a new field needs its text
// at the same place in both tables. The %1 in the caption takes the file name, and the %s in the
// message about an empty result takes the folder.
const TSitemapTexts kContentsTexts = {
    "Edytor spisu treści HTML Help - %1",
    "Uwaga! Bieżący spis treści nie został zapisany. Czy chcesz kontynuować tworzenie innego tracąc wszystkie zmiany "
    "wprowadzone do bieżącego spisu treści?",
    "Uwaga! Bieżący spis treści nie został zapisany. Czy chcesz kontynuować otwieranie innego tracąc wszystkie zmiany "
    "wprowadzone do bieżącego spisu treści?",
    "Spis treści HTML Help (*.hhc)|*.hhc",
    "Wybierz spis treści do otwarcia",
    "Wybrany do odczytu spis treści znajduje się w innym folderze niż aktualny folder projektu. Czy chcesz ustawić "
    "folder projektu na folder spisu treści?",
    "Aktualny spis treści nie uległ modyfikacjom i nie musi być zapisany. Czy mimo to chcesz go zapisać?",
    "Wybierz spis treści do zapisania",
    ".hhc",
    "Wystąpił błąd przy zapisie pliku spisu treści!",
    "Uwaga! Bieżący spis treści nie został zapisany, a wybranie innego folderu głównego projektu powoduje skasowanie "
    "zawartości spisu treści! Czy chcesz zapisać spis treści teraz i kontynuować z wyborem folderu?",
    "Wybierz folder projektu, dla którego tworzysz spis treści.",
    "Ta funkcja pozwala automatycznie utworzyć spis treści na podstawie wybranego folderu projektu.",
    "Czy chcesz utworzyć spis treści na podstawie aktualnie wybranego folderu projektu?",
    "Funkcja tworząca automatycznie spis treści z folderu: %s\r\n\r\nutworzyła pusty plik spisu treści. Prawdopodobnie "
    "w folderze nie znajdowały się żadne pliki, których można by użyć jako elementów spisu treści!",
    "Uwaga! Bieżący spis treści nie został zapisany! Czy chcesz go zapisać teraz?",
    "Czy na pewno chcesz usunąć wszystkie elementy spisu treści?",
    "Usunięcie wybranego elementu",
    "Wybierz plik dla tego tematu",
    500,
};

// The file types the "Pliki" page looks for in the comparison folder; files with other extensions
// do not appear among those missing from the contents.
const char* const kFilesMasks = "*.htm;*.html;*.shtm;*.shtml;*.xhtml;*.xhtm;*.jhtml;*.css;*.less;*.scss;*.php;*.php3;"
                                "*.php4;*.phtml;*.phtm3;*.php5;*.phps;*.phtml5;*.xml;*.rss;*.sql;*.query;*.pl;*.js;"
                                "*.json;*.mjs;*.ts;*.tsx;*.ls;*.es6;*.es;*.jsx;*.json5;*.cs;*.coffee;*.vbs;*.asp;"
                                "*.aspx;*.jsp;*.asa;*.cfm;*.cfml";

} // namespace

// The work runs in a fixed order: buttons and menus, the pages, the signals, then default style,
// colours and stored switches. The defaults rely on the signals being connected, and clearing
// Modified has to stay last.
TFRM_HTMLHelpContentsEditor::TFRM_HTMLHelpContentsEditor(QWidget* parent)
    : TSitemapEditor(kContentsTexts, parent), itemColour_(kNoColour), backgroundColour_(kNoColour)
{
    setObjectName("FRM_HTMLHelpContentsEditor");
    Tree->setObjectName("TRE_TOC");
    AdvGlowButton9 = ToolButton(this, "AdvGlowButton9", "Nowy", "Nowy element spisu treści");
    auto* newMenu = new QMenu(AdvGlowButton9);
    BTN_AddCat = newMenu->addAction(U("Nowa kategoria spisu"));
    BTN_AddCat->setObjectName("BTN_AddCat");
    BTN_Add = newMenu->addAction(U("Nowa pozycja spisu"));
    BTN_Add->setObjectName("BTN_Add");
    BTN_Duplicate = newMenu->addAction(U("Utworzenie nowego na podstawie wybranego"));
    BTN_Duplicate->setObjectName("BTN_Duplicate");
    AdvGlowButton9->setMenu(newMenu);
    BTN_SortTOC = ToolButton(this, "BTN_SortTOC", "A-Z", "Posortowanie alfabetyczne");
    BTN_NewTOC = ToolButton(this, "BTN_NewTOC", "Nowy spis", "Nowy spis treści");
    BTN_OpenTOC = ToolButton(this, "BTN_OpenTOC", "Wczytaj", "Wczytaj spis treści z dysku");
    BTN_SaveTOC = ToolButton(this, "BTN_SaveTOC", "Zapisz", "Zapisz spis treści");
    BTN_SaveTOCAs = ToolButton(this, "BTN_SaveTOCAs", "Zapisz jako", "Zapisz spis treści jako");
    BTN_SaveTOCAsHTML = ToolButton(this, "BTN_SaveTOCAsHTML", "HTML", "Eksportuj spis treści do HTML");
    BTN_FolderToContents = ToolButton(this, "BTN_FolderToContents", "Folder", "Przekształć zawartość folderu na spis treści");
    auto* folderMenu = new QMenu(BTN_FolderToContents);
    folderMenu->setObjectName("PMNU_FolderToTOCMenu");
    PMNU_FolderToTOC = folderMenu->addAction(U("Przetwórz folder na spis treści"));
    PMNU_FolderToTOC->setObjectName("PMNU_FolderToTOC");
    CHK_TitlesAsNames = CheckAction(folderMenu, "CHK_TitlesAsNames", "Tytuły <TITLE> na nazwy elementów");
    CHK_NamesToContents = CheckAction(folderMenu, "CHK_NamesToContents", "Etykiety w dokumentach na podelementy");
    BTN_FolderToContents->setMenu(folderMenu);
    ArrangeTreeAndPages({AdvGlowButton9, BTN_Del, BTN_DelAll, BTN_MoveUp, BTN_MoveDown, BTN_MoveLeft, BTN_MoveRight, BTN_SortTOC},
                        {BTN_NewTOC, BTN_OpenTOC, BTN_SaveTOC, BTN_SaveTOCAs, BTN_SaveTOCAsHTML, BTN_FolderToContents},
                        "DCBAR_Toc");

    // "Ustawienia elementu"
    auto* item = new QWidget(Pages);
    item->setObjectName("GRP_Item");
    auto* f = new QFormLayout(item);
    f->addRow(U("Nazwa elementu:"), EDT_ItemName);
    f->addRow(CHK_InsertTitle);
    f->addRow(U("Odsyłacz do:"), Row({EDT_ItemLink, BTN_AddLink, BTN_AddLinkFromCHM}));
    f->addRow(U("Etykiety lokalne:"), Row({LST_IDSLocalLink, CHK_SearchLocal}));
    f->addRow(U("Alternatywny:"), Row({EDT_ItemAlternate, BTN_AddAlternate, BTN_AddAlternateToChm}));
    f->addRow(U("Etykiety lokalne:"), Row({LST_IDSLocalAlternate, CHK_SearchLocalAlternative}));
    f->addRow(U("Okno:"), EDT_ItemWindow);
    f->addRow(U("Ramka:"), EDT_Frame);
    LST_ItemIcon = new QComboBox(item);
    LST_ItemIcon->setObjectName("LST_ItemIcon");
    // Row 0 is the default icon and rows 1 to 42 carry their own number, so the row index is the
    // entry's ImageNumber. Another row in front would shift the stored numbers.
    LST_ItemIcon->addItem(U("Domyślny"));
    for (int i = 1; i <= 42; ++i)
        LST_ItemIcon->addItem(QString::number(i));
    f->addRow(U("Ikona elementu:"), LST_ItemIcon);
    // The caption changes with the kind of the selected entry, and BTN_ActualiseClick compares it
    // to learn the direction of the change. Each wording therefore has to be the same in the
    // places that set and test it.
    CHK_ChangeTo = new QCheckBox(U("Zmień na kategorię"), item);
    CHK_ChangeTo->setObjectName("CHK_ChangeTo");
    f->addRow(CHK_ChangeTo);
    BTN_Actualise = ToolButton(item, "BTN_Actualise", "Aktualizuj", "Aktualizuj");
    f->addRow(BTN_Actualise);
    Pages->addTab(item, U("Ustawienia elementu"));

    // "Własności spisu"
    QFormLayout* p = AddPropertiesPage("Własności spisu");
    QWidget* props = p->parentWidget();
    CHK_UseBooks = new QCheckBox(U("Użyj ikon folderów zamiast książek"), props);
    CHK_UseBooks->setObjectName("CHK_UseBooks");
    p->addRow(CHK_UseBooks);
    // Makes the colour button with its reset button. The two members are taken by reference,
    // because the buttons are created in here and connected to their handlers further down.
    auto colourRow = [&](QPushButton*& box, const char* name, QPushButton*& reset, const char* resetName) {
        auto* row = new QHBoxLayout;
        box = ToolButton(props, name, "", "");
        box->setMinimumWidth(80);
        reset = ToolButton(props, resetName, "Domyślny", "Przywróć domyślny kolor");
        row->addWidget(box);
        row->addWidget(reset);
        row->addStretch();
        return row;
    };
    p->addRow(U("Kolor elementów:"), colourRow(LST_FGColor, "LST_FGColor", BTN_FGColorReset, "BTN_FGColorReset"));
    p->addRow(U("Kolor tła:"), colourRow(LST_BGColor, "LST_BGColor", BTN_BGColorReset, "BTN_BGColorReset"));
    LST_Styles = new QListWidget(props);
    LST_Styles->setObjectName("LST_Styles");
    // Rows follow the order of SitemapStyleEntries, and Properties and SetProperties match row i
    // with WindowStyles[i]; sorting this list would mix up the styles.
    for (const TSitemapStyleEntry& e : SitemapStyleEntries()) {
        auto* entry = new QListWidgetItem(U(e.Caption), LST_Styles);
        // A list row shows a check box only once it has a check state, and the user can change it
        // only with this flag.
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Unchecked);
    }
    p->addRow(U("Styl wyglądu:"), LST_Styles);
    BTN_DefaultStyle = ToolButton(props, "BTN_DefaultStyle", "Domyślny styl", "Przywróć domyślny styl");
    p->addRow(BTN_DefaultStyle);
    Pages->addTab(BAR_Preview, U("Podgląd"));

    // "Pliki"
    auto* filesPage = new QWidget(Pages);
    filesPage->setObjectName("BAR_FilesList");
    auto* fl = new QVBoxLayout(filesPage);
    auto* folderRow = new QHBoxLayout;
    EDT_FilesFolder = new QLineEdit(filesPage);
    EDT_FilesFolder->setObjectName("EDT_FilesFolder");
    BTN_SelectFolder = ToolButton(filesPage, "BTN_SelectFolder", "...", "Wybierz folder");
    BTN_SaveFileslist = ToolButton(filesPage, "BTN_SaveFileslist", "Zapisz", "Zapisz listy");
    BTN_RefreshFilesList = ToolButton(filesPage, "BTN_RefreshFilesList", "Odśwież", "Odśwież listę plików składowych");
    folderRow->addWidget(EDT_FilesFolder, 1);
    for (QPushButton* x : {BTN_SelectFolder, BTN_SaveFileslist, BTN_RefreshFilesList})
        folderRow->addWidget(x);
    fl->addLayout(folderRow);
    LBL_ContainedFielsinfo = new QLabel(filesPage);
    LBL_ContainedFielsinfo->setObjectName("LBL_ContainedFielsinfo");
    LST_Files = new QListWidget(filesPage);
    LST_Files->setObjectName("LST_Files");
    LBL_FolderFilesNotContained = new QLabel(filesPage);
    LBL_FolderFilesNotContained->setObjectName("LBL_FolderFilesNotContained");
    LST_FilesInDir = new QListWidget(filesPage);
    LST_FilesInDir->setObjectName("LST_FilesInDir");
    for (QListWidget* list : {LST_Files, LST_FilesInDir}) {
        // Rows sort themselves as they are added, so the two lists are alphabetical whatever the
        // order of the tree or the folder.
        list->setSortingEnabled(true);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    fl->addWidget(LBL_ContainedFielsinfo);
    fl->addWidget(LST_Files, 1);
    fl->addWidget(LBL_FolderFilesNotContained);
    fl->addWidget(LST_FilesInDir, 1);
    Pages->addTab(filesPage, U("Pliki"));

    connect(AdvGlowButton9, &QPushButton::clicked, this, [this] { AddItem(1); });
    connect(BTN_AddCat, &QAction::triggered, this, [this] { AddItem(0); });
    connect(BTN_Add, &QAction::triggered, this, [this] { AddItem(1); });
    connect(BTN_Duplicate, &QAction::triggered, this, [this] { BTN_DuplicateClick(); });
    connect(BTN_Del, &QPushButton::clicked, this, [this] { BTN_DelClick(); });
    connect(BTN_MoveUp, &QPushButton::clicked, this, [this] { MoveUp(); });
    connect(BTN_MoveDown, &QPushButton::clicked, this, [this] { MoveDown(); });
    connect(BTN_MoveLeft, &QPushButton::clicked, this, [this] { MoveLeft(); });
    connect(BTN_MoveRight, &QPushButton::clicked, this, [this] { MoveRight(); });
    // Qt sorts the names on each level and keeps the children with their parents. The order of the
    // tree is the order in the file, so this is a change.
    connect(BTN_SortTOC, &QPushButton::clicked, this, [this] {
        Tree->sortItems(0, Qt::AscendingOrder);
        SetModified();
    });
    connect(BTN_NewTOC, &QPushButton::clicked, this, [this] { NewClick(); });
    connect(BTN_OpenTOC, &QPushButton::clicked, this, [this] { OpenClick(); });
    connect(BTN_SaveTOC, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(BTN_SaveTOCAs, &QPushButton::clicked, this, [this] { SaveAsClick(); });
    connect(BTN_SaveTOCAsHTML, &QPushButton::clicked, this, [this] { BTN_SaveTOCAsHTMLClick(); });
    connect(PMNU_FolderToTOC, &QAction::triggered, this, [this] { FolderToSitemapClick(); });
    connect(BTN_AddLink, &QPushButton::clicked, this, [this] { BTN_AddLinkClick(); });
    connect(BTN_AddLinkFromCHM, &QPushButton::clicked, this, [this] { BTN_AddLinkFromCHMClick(false); });
    connect(BTN_AddAlternateToChm, &QPushButton::clicked, this, [this] { BTN_AddLinkFromCHMClick(true); });
    connect(BTN_Actualise, &QPushButton::clicked, this, [this] { BTN_ActualiseClick(); });
    // Fires for check states set from code as well, so applying the default style or a file's
    // properties sets Modified; those callers clear it later.
    connect(LST_Styles, &QListWidget::itemChanged, this, [this] { SetModified(); });
    connect(CHK_UseBooks, &QCheckBox::toggled, this, [this] {
        SetModified();
        QTreeWidgetItemIterator it(Tree);
        for (; *it; ++it)
            ShowNodeIcon(*it);
    });
    // Makes one handler for either colour. The pointer refers to a member of this dialog, so it
    // stays valid as long as the connection does.
    auto colourPick = [this](std::uint32_t* colour) {
        return [this, colour] {
            const QColor chosen = QColorDialog::getColor(*colour == kNoColour ? Qt::black : ToQColor(*colour), this);
            // A cancelled colour dialog returns an invalid colour, and the setting stays as it
            // was.
            if (!chosen.isValid())
                return;
            *colour = FromQColor(chosen);
            SetModified();
            ApplyColours();
        };
    };
    connect(LST_FGColor, &QPushButton::clicked, this, colourPick(&itemColour_));
    connect(LST_BGColor, &QPushButton::clicked, this, colourPick(&backgroundColour_));
    connect(BTN_FGColorReset, &QPushButton::clicked, this, [this] {
        itemColour_ = kNoColour;
        SetModified();
        ApplyColours();
    });
    connect(BTN_BGColorReset, &QPushButton::clicked, this, [this] {
        backgroundColour_ = kNoColour;
        SetModified();
        ApplyColours();
    });
    // The default style is the first five rows checked, 0 to 4, and the rest unchecked. The
    // constructor and ResetContent reach the same code by clicking this button.
    connect(BTN_DefaultStyle, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < LST_Styles->count(); ++i)
            LST_Styles->item(i)->setCheckState(i <= 4 ? Qt::Checked : Qt::Unchecked);
    });
    connect(BTN_RefreshFilesList, &QPushButton::clicked, this, [this] { BTN_RefreshFilesListClick(); });
    connect(BTN_SelectFolder, &QPushButton::clicked, this, [this] {
        const AnsiString current = AText(EDT_FilesFolder->text());
        const AnsiString chosen = Pickers.ChooseFolder(
            Ansi("Wybierz folder porównawczy z plikami"),
            foundation::DirExistsSafe(current) ? current : foundation::GetActiveDocFolder());
        if (!chosen.empty())
            EDT_FilesFolder->setText(QText(chosen));
    });
    // Writes both file lists into a text file, each under its label between two rules of 69 equal
    // signs. The labels get their text from the refresh command, so before the first refresh the
    // headings and lists are empty.
    connect(BTN_SaveFileslist, &QPushButton::clicked, this, [this] {
        const AnsiString path = Pickers.SaveFile(Ansi("Zapisz jako ..."), Ansi("Plik tekstowy (*.txt)|*.txt"),
                                                 AText(EDT_FilesFolder->text()), "log.txt");
        if (path.empty())
            return;
        const AnsiString rule(69, '=');
        AnsiString report = rule + "\r\n" + AText(LBL_ContainedFielsinfo->text()) + "\r\n" + rule + "\r\n";
        for (int i = 0; i < LST_Files->count(); ++i)
            report += AText(LST_Files->item(i)->text()) + "\r\n";
        report += "\r\n" + rule + "\r\n" + AText(LBL_FolderFilesNotContained->text()) + "\r\n" + rule + "\r\n";
        for (int i = 0; i < LST_FilesInDir->count(); ++i)
            report += AText(LST_FilesInDir->item(i)->text()) + "\r\n";
        try {
            foundation::WriteWholeFile(report, path);
        } catch (const std::exception& e) {
            Ui.ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"), e.what());
        }
    });
    // Refuses a target inside the dragged branch, because taking the branch would take the target
    // out of the tree with it. On empty space the entry goes to the end of the top level.
    Tree->OnDrop = [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
        if (target && IsDescendant(target, dragged))
            return;
        // The target's index is read after the entry was taken out. With A, B, C, D and A dropped
        // on D, the rest is B, C, D and D has index 2, so inserting at 2 gives B, C, A, D.
        QTreeWidgetItem* taken = Take(dragged);
        if (target)
            Put(target->parent(), IndexIn(target), taken);
        else
            Put(nullptr, -1, taken);
        SetModified();
    };
    // Works only after the button's handler is connected above, since the click runs that handler.
    BTN_DefaultStyle->click();
    ApplyColours();
    CHK_TitlesAsNames->setChecked(ReadFlag("TOCCHK_TitlesAsNames"));
    CHK_NamesToContents->setChecked(ReadFlag("TOCCHK_NamesToContents"));
    UpdateCaption();
    Modified = false;  // the defaults set above are no change
}

// The switches of the folder menu are stored however the dialog was closed, also when its changes
// were discarded.
TFRM_HTMLHelpContentsEditor::~TFRM_HTMLHelpContentsEditor()
{
    WriteFlag("TOCCHK_TitlesAsNames", CHK_TitlesAsNames->isChecked());
    WriteFlag("TOCCHK_NamesToContents", CHK_NamesToContents->isChecked());
}

// Copies name and kind from the entry to the visible item. Nothing does this on its own, so it has
// to be called after each change of Name or Kind. Kind 0 is a category and gets the folder icon.
void TFRM_HTMLHelpContentsEditor::ShowNodeIcon(QTreeWidgetItem* node)
{
    const TTOCItem& i = Toc(node)->Item;
    node->setText(0, QText(i.Name));
    node->setIcon(0, style()->standardIcon(i.Kind == 0 ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
}

// Every item of this tree is an entry, so nothing is skipped.
std::vector<TTocNode> TFRM_HTMLHelpContentsEditor::Nodes() const
{
    return CollectNodes<TTocNode, TTocTreeItem>(Tree, [](const QTreeWidgetItem*) { return false; });
}

void TFRM_HTMLHelpContentsEditor::SetNodes(const std::vector<TTocNode>& nodes)
{
    FillTree<TTocNode, TTocTreeItem>(Tree, nodes, [this](QTreeWidgetItem* item) { ShowNodeIcon(item); });
}

// Starts from a default TSiteProperties and fills in what the page shows, so a property without a
// widget here keeps its default value.
TSiteProperties TFRM_HTMLHelpContentsEditor::Properties() const
{
    TSiteProperties p;
    ReadCommonProperties(p);
    p.FolderIcons = CHK_UseBooks->isChecked();
    p.ItemColour = itemColour_;
    p.BackgroundColour = backgroundColour_;
    // The loop stops at the shorter of the list and WindowStyles, so the two may differ in length
    // without an access past the end. SetProperties uses the same limit.
    for (int i = 0; i < LST_Styles->count() && i < static_cast<int>(p.WindowStyles.size()); ++i)
        p.WindowStyles[i] = LST_Styles->item(i)->checkState() == Qt::Checked;
    return p;
}

// Changes widgets that report changes, so a caller that shows a file, and not an edit, has to
// clear Modified afterwards.
void TFRM_HTMLHelpContentsEditor::SetProperties(const TSiteProperties& p)
{
    ShowCommonProperties(p);
    CHK_UseBooks->setChecked(p.FolderIcons);
    itemColour_ = p.ItemColour;
    backgroundColour_ = p.BackgroundColour;
    for (int i = 0; i < LST_Styles->count() && i < static_cast<int>(p.WindowStyles.size()); ++i)
        LST_Styles->item(i)->setCheckState(p.WindowStyles[i] ? Qt::Checked : Qt::Unchecked);
    ApplyColours();
}

void TFRM_HTMLHelpContentsEditor::ApplyColours()
{
    // Starts from the parent's palette and not from the tree's own, so a colour reset to kNoColour
    // disappears; the tree's own palette would still carry it.
    QPalette palette = Tree->parentWidget()->palette();
    if (itemColour_ != kNoColour)
        palette.setColor(QPalette::Text, ToQColor(itemColour_));
    if (backgroundColour_ != kNoColour)
        palette.setColor(QPalette::Base, ToQColor(backgroundColour_));
    Tree->setPalette(palette);
    auto show = [](QPushButton* box, std::uint32_t c) {
        box->setStyleSheet(c == kNoColour ? QString() : QString("background-color: %1").arg(ToQColor(c).name()));
        box->setText(c == kNoColour ? U("Domyślny") : QString());
    };
    show(LST_FGColor, itemColour_);
    show(LST_BGColor, backgroundColour_);
}

// Reads the font field as face and size divided by a comma; a further part is not used here.
// "Arial,12" gives Arial at 12 points where that face is installed; otherwise the dialog's own
// face is shown at 12 points.
void TSitemapEditor::ApplyTreeFont()
{
    const QString text = EDT_Font->text();
    const QString face = text.section(',', 0, 0).trimmed();
    bool sizeOk = false;
    const int size = text.section(',', 1, 1).trimmed().toInt(&sizeOk);
    QFont font = this->font();
    bool own = false;
    // Only an installed face is taken, in the system's spelling, whatever the case in the file; an
    // empty or unknown face leaves the dialog's face.
    for (const QString& family : QFontDatabase::families())
        if (!face.isEmpty() && family.compare(face, Qt::CaseInsensitive) == 0) {
            font.setFamily(family);
            own = true;
        }
    // A missing size, a text that is no number, zero or a negative value leaves the size of the
    // dialog's font.
    if (sizeOk && size > 0) {
        font.setPointSize(size);
        own = true;
    }
    // Without a usable face or size the tree goes back to the dialog's font, so an earlier font
    // does not linger after the field is emptied.
    Tree->setFont(own ? font : this->font());
}

// Sets neither FileName nor Modified; the commands that call this do so afterwards.
void TFRM_HTMLHelpContentsEditor::ResetContent()
{
    Tree->clear();
    SetProperties(TSiteProperties());
    // Comes after SetProperties, which sets the style rows too, so that the default style is what
    // stays checked.
    BTN_DefaultStyle->click();
    ShowSelectedItem();
}

AnsiString TFRM_HTMLHelpContentsEditor::BuildFileText() const
{
    return BuildContentsFileText(Properties(), Nodes());
}

// Parses into local variables first, so a file that yields nothing leaves the tree and the
// properties as they were.
bool TFRM_HTMLHelpContentsEditor::LoadFile(const AnsiString& path)
{
    const auto parse = [this](std::string_view text) {
        TSiteProperties properties;
        std::vector<TTocNode> nodes;
        if (!ParseContentsText(text, properties, nodes))
            return false;
        SetNodes(nodes);
        SetProperties(properties);
        return true;
    };
    if (!LoadWith(path, parse, EmptyContentsMessage(foundation::ExtractUrlFileName(path))))
        return false;
    // The "Pliki" page starts with the folder of the opened project. The callers set the project
    // folder before loading, so it is already the right one here.
    EDT_FilesFolder->setText(QText(ProjectFolder()));
    return true;
}

// The switches of the folder menu decide how names are made and whether anchors become entries.
// The tree is replaced even by an empty result; false only tells the caller to show its message.
bool TFRM_HTMLHelpContentsEditor::GenerateFromFolder(const AnsiString& root)
{
    TSitemapGenerationOptions options;
    options.Titles = CHK_TitlesAsNames->isChecked();
    options.Anchors = CHK_NamesToContents->isChecked();
    const std::vector<TTocNode> nodes = GenerateContentsFromFolder(root, options);
    SetNodes(nodes);
    return !nodes.empty();
}

// Fields are emptied first, so without a selection they stay blank. Text typed for the previous
// entry and not confirmed with the update button is lost here. None of these fields reports a
// change, so selecting an entry does not set Modified.
void TFRM_HTMLHelpContentsEditor::ShowSelectedItem()
{
    for (QLineEdit* e : {EDT_ItemName, EDT_ItemLink, EDT_ItemAlternate, EDT_ItemWindow})
        e->clear();
    EDT_Frame->setCurrentIndex(-1);
    EDT_Frame->setCurrentText(QString());
    LST_ItemIcon->setCurrentIndex(0);
    LST_IDSLocalLink->clear();
    LST_IDSLocalAlternate->clear();
    CHK_ChangeTo->setChecked(false);
    QTreeWidgetItem* node = Tree->currentItem();
    if (!node)
        return;
    const TTOCItem& i = Toc(node)->Item;
    EDT_ItemName->setText(QText(i.Name));
    EDT_ItemLink->setText(QText(i.Local));
    EDT_ItemAlternate->setText(QText(i.Url));
    EDT_ItemWindow->setText(QText(i.WindowName));
    EDT_Frame->setCurrentText(QText(i.FrameName));
    // A number outside the list is shown as the nearest row, 50 as 42 and -1 as 0; the update
    // button then stores the row that is shown.
    LST_ItemIcon->setCurrentIndex(std::clamp(i.ImageNumber, 0, 42));
    // The check box offers the opposite kind: an entry of kind 1 may become a category, and a
    // category may become an element.
    CHK_ChangeTo->setText(i.Kind == 1 ? U("Zmień na kategorię") : U("Zmień na element"));
    PreviewItem();
}

// An entry without a link, such as a plain category, leaves the preview as it is, unlike in the
// index, where the page is blanked.
void TFRM_HTMLHelpContentsEditor::PreviewItem()
{
    QTreeWidgetItem* node = Tree->currentItem();
    if (!node || Toc(node)->Item.Local.empty())
        return;
    PreviewLink(Toc(node)->Item.Local);
}

// The place depends on the selection: beside an element, at the end of its level; inside a
// category, as its last child; without a selection, at the end of the top level. Kind 0 makes a
// category and 1 an element.
void TFRM_HTMLHelpContentsEditor::AddItem(int kind)
{
    auto* item = new TTocTreeItem;
    item->Item.Kind = kind;
    item->Item.ImageNumber = 0;
    QTreeWidgetItem* selected = Tree->currentItem();
    if (selected && Toc(selected)->Item.Kind == 1) {
        Put(selected->parent(), -1, item);
    } else if (selected) {
        selected->addChild(item);
        selected->setExpanded(true);
        Tree->setCurrentItem(item);
    } else {
        Put(nullptr, -1, item);
    }
    // The entry has no name yet, so the item appears with its icon only, and the emptied fields
    // wait for the name to be typed and confirmed.
    ShowNodeIcon(item);
    ShowSelectedItem();
    SetModified();
}

void TFRM_HTMLHelpContentsEditor::BTN_DuplicateClick()
{
    QTreeWidgetItem* selected = Tree->currentItem();
    // Only elements are copied, not categories, so the copy never needs children. It goes to the
    // end of the same level with the same name and links.
    if (selected && Toc(selected)->Item.Kind == 1) {
        auto* copy = new TTocTreeItem;
        copy->Item = Toc(selected)->Item;
        Put(selected->parent(), -1, copy);
        ShowNodeIcon(copy);
    }
    if (Tree->currentItem())
        ShowSelectedItem();
    SetModified();
}

void TFRM_HTMLHelpContentsEditor::BTN_DelClick()
{
    QTreeWidgetItem* selected = Tree->currentItem();
    if (!selected)
        return;
    if (!MayDelete(selected))
        return;
    // Deleting a tree item removes it from the tree together with its children. The pointer is
    // invalid after this, so the fields are filled again from whatever item is current now.
    delete selected;
    ShowSelectedItem();
    SetModified();
}

void TFRM_HTMLHelpContentsEditor::MoveUp()
{
    if (QTreeWidgetItem* item = Tree->currentItem()) {
        const int index = IndexIn(item);
        if (index > 0) {
            // The parent has to be read before Take, since a detached item has none.
            QTreeWidgetItem* parent = item->parent();
            Put(parent, index - 1, Take(item));
        }
    }
    SetModified();
}

// The same index + 1 works although the item is taken out first: with A, B, C and A moving, the
// rest is B, C, and inserting at 1 gives B, A, C. The last item of a level stays where it is.
void TFRM_HTMLHelpContentsEditor::MoveDown()
{
    if (QTreeWidgetItem* item = Tree->currentItem()) {
        QTreeWidgetItem* parent = item->parent();
        const int count = parent ? parent->childCount() : Tree->topLevelItemCount();
        const int index = IndexIn(item);
        if (index + 1 < count)
            Put(parent, index + 1, Take(item));
    }
    SetModified();
}

// The entry leaves its parent and lands directly in front of it, one level higher. The parent's
// index is not affected by taking a child out of it. A top level entry has nowhere to go and
// stays.
void TFRM_HTMLHelpContentsEditor::MoveLeft()
{
    if (QTreeWidgetItem* item = Tree->currentItem())
        if (QTreeWidgetItem* parent = item->parent()) {
            QTreeWidgetItem* taken = Take(item);
            Put(parent->parent(), IndexIn(parent), taken);
        }
    SetModified();
}

void TFRM_HTMLHelpContentsEditor::MoveRight()
{
    QTreeWidgetItem* item = Tree->currentItem();
    if (item) {
        // The new parent is the entry in the row above as shown on screen, which may lie deeper
        // than the moved one: below an expanded A with the child A1, the entry B goes into A1. The
        // first row has none above and tries the row below.
        QTreeWidgetItem* target = Tree->itemAbove(item);
        if (!target)
            target = Tree->itemBelow(item);
        // An entry never goes below itself.
        if (target && !IsDescendant(target, item)) {
            QTreeWidgetItem* taken = Take(item);
            // An element that receives a child turns into a category, since only categories are
            // meant to hold entries; its icon is refreshed to match.
            TTOCItem& t = Toc(target)->Item;
            if (t.Kind == 1) {
                t.Kind = 0;
                ShowNodeIcon(target);
            }
            Put(target, -1, taken);
            target->setExpanded(true);
        }
    }
    SetModified();
}

// Changes only the fields; the entry gets the new link when the update button is pressed. With the
// switch on, the name becomes the page's title, or the file name without extension when the page
// has no title.
void TFRM_HTMLHelpContentsEditor::BTN_AddLinkClick()
{
    const AnsiString link = PickPageLink(texts_.LinkTitle, AText(EDT_ItemLink->text()));
    if (link.empty())
        return;
    EDT_ItemLink->setText(QText(link));
    if (CHK_InsertTitle->isChecked()) {
        const THelpPage page = ReadHelpPage(foundation::ExpandPathFrom(link, ProjectFolder()));
        EDT_ItemName->setText(QText(page.Title.empty() ? FileNameNoExt(link) : page.Title));
    }
    if (CHK_SearchLocal->isChecked())
        FillAnchors(LST_IDSLocalLink, link);
}

// Both CHM buttons come here. For the alternative link only its own field changes; for the main
// link the name may be replaced by the topic's file name, since the topic is not opened to read a
// title.
void TFRM_HTMLHelpContentsEditor::BTN_AddLinkFromCHMClick(bool alternative)
{
    AnsiString chm, topic;
    if (!Pickers.PickCompiledTopic(ProjectFolder(), chm, topic))
        return;
    if (alternative) {
        EDT_ItemAlternate->setText(QText(LinkIntoCompiledHelp(chm, topic, ProjectFolder(), false)));
        return;
    }
    EDT_ItemLink->setText(QText(LinkIntoCompiledHelp(chm, topic, ProjectFolder())));
    if (CHK_InsertTitle->isChecked())
        EDT_ItemName->setText(QText(FileNameNoExt(topic)));
}

// Copies the fields into the selected entry. The checks come before the first assignment, so a
// refused update leaves the entry as it was.
void TFRM_HTMLHelpContentsEditor::BTN_ActualiseClick()
{
    QTreeWidgetItem* node = Tree->currentItem();
    if (!node)
        return;
    if (EDT_ItemName->text().isEmpty()) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Nazwa elementu musi być podana w odpowiednim polu!"));
        EDT_ItemName->setFocus();
        return;
    }
    // A category that still has children cannot become an element. The caption tells which change
    // was offered, so this text has to match the one set in ShowSelectedItem.
    if (CHK_ChangeTo->isChecked() && CHK_ChangeTo->text() == U("Zmień na element") && node->childCount() > 0) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Ta kategoria nie może być zmieniona na element, ponieważ zawiera podelementy!"));
        return;
    }
    TTOCItem& i = Toc(node)->Item;
    i.Name = AText(EDT_ItemName->text());
    i.Local = AText(EDT_ItemLink->text());
    i.Url = AText(EDT_ItemAlternate->text());
    i.WindowName = AText(EDT_ItemWindow->text());
    i.FrameName = AText(EDT_Frame->currentText());
    // Kind changes only with the box checked. It is then unchecked and gets the opposite caption,
    // so a second press does not turn the entry back.
    if (CHK_ChangeTo->isChecked())
        i.Kind = CHK_ChangeTo->text() == U("Zmień na kategorię") ? 0 : 1;
    i.ImageNumber = LST_ItemIcon->currentIndex();
    ShowNodeIcon(node);
    CHK_ChangeTo->setChecked(false);
    CHK_ChangeTo->setText(i.Kind == 1 ? U("Zmień na kategorię") : U("Zmień na element"));
    SetModified();
}

// Exports the tree as an HTML page, built from the current entries and not from the saved file.
// FileName and Modified stay untouched, so this does not replace saving.
void TFRM_HTMLHelpContentsEditor::BTN_SaveTOCAsHTMLClick()
{
    const bool untitled = FileName == kUntitledName;
    const AnsiString folder = untitled ? ProjectFolder() : FolderOf(FileName);
    // The suggested name follows the contents file: "guide.hhc" is offered as "guide.html".
    const AnsiString path = Pickers.SaveFile(Ansi("Zapisz dokument jako"), FullFileFilter(), folder,
                                             FileNameNoExt(foundation::ExtractUrlFileName(FileName)) + ".html");
    if (path.empty())
        return;
    const AnsiString page =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
        "\"https://www.w3.org/TR/html4/loose.dtd\">\r\n<html>\r\n<head>\r\n"
        "<meta name=\"Authoring-tool\" content=\"Vorlan V6 (" +
        foundation::GetVersionText() + ")\">\r\n<title>" + Ansi("Spis treści") + "</title>\r\n</head>\r\n<body>\r\n" +
        BuildTocListText(Nodes(), 0) + "\r\n</body>\r\n</html>";
    try {
        foundation::WriteWholeFile(page, path);
    } catch (const std::exception&) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"), Ansi(kContentsTexts.WriteError));
        return;
    }
    SetProjectFolder(FolderOf(path));
    // OpenWithDesktop is a callback that may be unset, so it is tested before the call.
    if (Ui.AskYesNo(Ansi("Czy chcesz obejrzeć wygenerowany dokument?")) && Ui.OpenWithDesktop)
        Ui.OpenWithDesktop(path);
}

// Fills both lists on the "Pliki" page: the links used in the tree, and the files of the
// comparison folder that no link names. If that folder does not exist, the second list stays
// empty.
void TFRM_HTMLHelpContentsEditor::BTN_RefreshFilesListClick()
{
    LST_Files->clear();
    LST_FilesInDir->clear();
    std::vector<AnsiString> locals;
    QTreeWidgetItemIterator it(Tree);
    // Goes through the tree on all levels, so links of nested entries count too. A page linked
    // twice is listed twice.
    for (; *it; ++it)
        if (!Toc(*it)->Item.Local.empty())
            locals.push_back(Toc(*it)->Item.Local);
    for (const AnsiString& l : locals)
        LST_Files->addItem(QText(l));
    const AnsiString folder = AText(EDT_FilesFolder->text());
    if (foundation::DirExistsSafe(folder)) {
        std::vector<AnsiString> files;
        documents::ListFolderFiles(folder, kFilesMasks, files);
        for (const AnsiString& file : files) {
            const AnsiString name = foundation::ExtractUrlFileName(file);
            // The file's bare name is compared with the whole link, without regard to case:
            // "Intro.htm" matches the link "intro.htm" but not "pages/intro.htm".
            const bool contained = std::any_of(locals.begin(), locals.end(),
                                               [&](const AnsiString& l) { return Lower(l) == Lower(name); });
            if (!contained)
                LST_FilesInDir->addItem(QText(name));
        }
    }
    LBL_ContainedFielsinfo->setText(U("Pliki w bieżącym spisie treści (%1 plików):").arg(LST_Files->count()));
    LBL_FolderFilesNotContained->setText(
        U("Pliki w wybranym folderze, których brak w spisie treści (%1 plików):").arg(LST_FilesInDir->count()));
}

// ---------------------------------------------------------------- index editor

namespace {

// Has the same field order as kContentsTexts, including the %1 in the caption and the %s in the
// message about an empty result.
const TSitemapTexts kIndexTexts = {
    "Edytor skorowidza HTML Help - %1",
    "Uwaga! Bieżący skorowidz nie został zapisany. Czy chcesz kontynuować tworzenie innego tracąc wszystkie zmiany "
    "wprowadzone do bieżącego skorowidza?",
    "Uwaga! Bieżący skorowidz nie został zapisany. Czy chcesz kontynuować otwieranie innego tracąc wszystkie zmiany "
    "wprowadzone do bieżącego skorowidza?",
    "Skorowidz HTML Help (*.hhk)|*.hhk",
    "Wybierz skorowidz do otwarcia",
    "Wybrany do odczytu skorowidz znajduje się w innym folderze niż aktualny folder projektu. Czy chcesz ustawić "
    "folder projektu na folder skorowidza?",
    "Aktualny skorowidz nie uległ modyfikacjom i nie musi być zapisany. Czy mimo to chcesz go zapisać?",
    "Wybierz skorowidz do zapisania",
    ".hhk",
    "Wystąpił błąd przy zapisie pliku skorowidza!",
    "Uwaga! Bieżący skorowidz nie został zapisany, a wybranie innego folderu głównego projektu powoduje skasowanie "
    "zawartości akualnego skorowidza! Czy chcesz zapisać skorowidz teraz i kontynuować z wyborem folderu?",
    "Wybierz folder projektu, dla którego tworzysz skorowidz.",
    "Ta funkcja pozwala automatycznie utworzyć skorowidz na podstawie wybranego folderu projektu.",
    "Czy chcesz utworzyć skorowidz na podstawie aktualnie wybranego folderu projektu?",
    "Funkcja tworząca automatycznie skorowidz z folderu: %s\r\n\r\nutworzyła pusty plik skorowidza. Prawdopodobnie w "
    "folderze nie znajdowały się żadne pliki, których można by użyć jako elementów skorowidza!",
    "Uwaga! Bieżący skorowidz nie został zapisany! Czy chcesz go zapisać teraz?",
    "Czy na pewno chcesz usunąć wszystkie elementy skorowidza?",
    "Usuń wybrany element",
    "Wybierz plik dla tego słowa kluczowego",
    480,
};

const char* const kLinkMoveRefused =
    "Nie można przenosić odsyłaczy dodatkowych słowa kluczowego. Możesz przesunąć tylko całe słowo kluczowe!";

} // namespace

// Follows the same order as the contents editor: buttons, pages, signals, stored switches, and
// Modified cleared at the end.
TFRM_HTMLHelpIndexEditor::TFRM_HTMLHelpIndexEditor(QWidget* parent) : TSitemapEditor(kIndexTexts, parent)
{
    setObjectName("FRM_HTMLHelpIndexEditor");
    Tree->setObjectName("TRE_IDX");
    BTN_Add = ToolButton(this, "BTN_Add", "Nowy", "Dodaj słowo lub podsłowo kluczowe");
    BTN_SortIDX = ToolButton(this, "BTN_SortIDX", "A-Z", "Posortowanie alfabetyczne");
    BTN_NewIDX = ToolButton(this, "BTN_NewIDX", "Nowy skorowidz", "Nowy skorowidz");
    BTN_OpenIDX = ToolButton(this, "BTN_OpenIDX", "Wczytaj", "Wczytaj skorowidz");
    BTN_SaveIDX = ToolButton(this, "BTN_SaveIDX", "Zapisz", "Zapisz skorowidz");
    BTN_SaveIDXAs = ToolButton(this, "BTN_SaveIDXAs", "Zapisz jako", "Zapisz skorowidz jako");
    BTN_FolderToIndex = ToolButton(this, "BTN_FolderToIndex", "Folder", "Przekształć zawartość folderu na skorowidz");
    auto* folderMenu = new QMenu(BTN_FolderToIndex);
    folderMenu->setObjectName("PMNU_FolderToIDXMenu");
    PMNU_FolderToIDX = folderMenu->addAction(U("Przetwórz folder na skorowidz"));
    PMNU_FolderToIDX->setObjectName("PMNU_FolderToIDX");
    CHK_FoldersAsKeywords = CheckAction(folderMenu, "CHK_FoldersAsKeywords", "Foldery jako klucze główne");
    CHK_TitlesAsNames = CheckAction(folderMenu, "CHK_TitlesAsNames", "Tytuły <TITLE> na nazwy elementów");
    CHK_NamesToIDX = CheckAction(folderMenu, "CHK_NamesToIDX", "Etykiety w dokumentach na podklucze");
    BTN_FolderToIndex->setMenu(folderMenu);
    ArrangeTreeAndPages({BTN_Add, BTN_Del, BTN_DelAll, BTN_MoveUp, BTN_MoveDown, BTN_MoveLeft, BTN_MoveRight, BTN_SortIDX},
                        {BTN_NewIDX, BTN_OpenIDX, BTN_SaveIDX, BTN_SaveIDXAs, BTN_FolderToIndex}, "DCBAR_IDX");

    auto* item = new QWidget(Pages);
    item->setObjectName("Tab_Data");
    auto* f = new QGridLayout(item);
    // One counter serves addRow and the panels placed directly below, so the rows stay in
    // sequence; a widget added without raising it would land on top of the next one.
    int row = 0;
    auto addRow = [&](QWidget* label, QLayout* content) {
        if (label)
            f->addWidget(label, row, 0);
        f->addLayout(content, row, 1);
        ++row;
    };
    auto single = [](QWidget* w) {
        auto* h = new QHBoxLayout;
        h->addWidget(w, 1);
        return h;
    };
    LBL_ItemName = new QLabel(U("Nazwa elementu:"), item);
    addRow(LBL_ItemName, single(EDT_ItemName));
    addRow(nullptr, single(CHK_InsertTitle));
    addRow(new QLabel(U("Odsyłacz do:"), item), Row({EDT_ItemLink, BTN_AddLink, BTN_AddLinkFromCHM}));
    addRow(new QLabel(U("Etykiety lokalne:"), item), Row({LST_IDSLocalLink, CHK_SearchLocal}));
    // Editable, so a title can be typed; after a page is picked, its keywords are offered in the
    // list.
    EDT_ItemTitle = new QComboBox(item);
    EDT_ItemTitle->setObjectName("EDT_ItemTitle");
    EDT_ItemTitle->setEditable(true);
    addRow(new QLabel(U("Tytuł i meta klucze:"), item), single(EDT_ItemTitle));
    // The links of a keyword sit on a panel of their own, as do the alternative fields below, so
    // ShowSelectedItem can hide each group at once when a link node is selected.
    PNL_Links = new QWidget(item);
    auto* links = new QVBoxLayout(PNL_Links);
    links->setContentsMargins(0, 0, 0, 0);
    links->addWidget(new QLabel(U("Odsyłacze dla tego słowa kluczowego"), PNL_Links));
    auto* linkBar = new QHBoxLayout;
    BTN_AdLinkAdd = ToolButton(PNL_Links, "BTN_AdLinkAdd", "Dodaj", "Dodaj odsyłacz do listy");
    BTN_AdLinkDel = ToolButton(PNL_Links, "BTN_AdLinkDel", "Usuń", "Usuń");
    BTN_MakeDefaultLink = ToolButton(PNL_Links, "BTN_MakeDefaultLink", "Domyślny", "Ustaw wybrany jako domyślny odsyłacz");
    linkBar->addWidget(BTN_AdLinkAdd);
    linkBar->addWidget(BTN_AdLinkDel);
    linkBar->addWidget(BTN_MakeDefaultLink);
    linkBar->addStretch();
    links->addLayout(linkBar);
    // A working copy of the selected keyword's links. Adding, deleting and reordering here reach
    // the entry only when BTN_ActualizeClick reads the rows back; selecting another item drops
    // them. The first row is the default link.
    LST_ItemLinks = new QTreeWidget(PNL_Links);
    LST_ItemLinks->setObjectName("LST_ItemLinks");
    LST_ItemLinks->setHeaderLabels({U("Nazwa"), U("Odsyłacz")});
    LST_ItemLinks->setRootIsDecorated(false);
    links->addWidget(LST_ItemLinks, 1);
    f->addWidget(PNL_Links, row++, 0, 1, 2);
    PNL_Alternate = new QWidget(item);
    auto* alt = new QFormLayout(PNL_Alternate);
    alt->setContentsMargins(0, 0, 0, 0);
    alt->addRow(U("Alternatywny:"), Row({EDT_ItemAlternate, BTN_AddAlternate, BTN_AddAlternateToChm}));
    alt->addRow(U("Etykiety lokalne:"), Row({LST_IDSLocalAlternate, CHK_SearchLocalAlternative}));
    alt->addRow(U("Okno:"), EDT_ItemWindow);
    alt->addRow(U("Ramka:"), EDT_Frame);
    f->addWidget(PNL_Alternate, row++, 0, 1, 2);
    BTN_Actualize = ToolButton(item, "BTN_Actualize", "Aktualizuj", "Aktualizuj");
    f->addWidget(BTN_Actualize, row++, 0, 1, 2);
    Pages->addTab(item, U("Ustawienia elementu"));

    AddPropertiesPage("Własności skorowidza");
    Pages->addTab(BAR_Preview, U("Podgląd"));

    connect(BTN_Add, &QPushButton::clicked, this, [this] { BTN_AddClick(); });
    connect(BTN_Del, &QPushButton::clicked, this, [this] { BTN_DelClick(); });
    // Move takes the direction as a number: 0 up, 1 down, 2 one level out, 3 one level in.
    connect(BTN_MoveUp, &QPushButton::clicked, this, [this] { Move(0); });
    connect(BTN_MoveDown, &QPushButton::clicked, this, [this] { Move(1); });
    connect(BTN_MoveLeft, &QPushButton::clicked, this, [this] { Move(2); });
    connect(BTN_MoveRight, &QPushButton::clicked, this, [this] { Move(3); });
    connect(BTN_SortIDX, &QPushButton::clicked, this, [this] { SortKeywords(); });
    connect(BTN_NewIDX, &QPushButton::clicked, this, [this] { NewClick(); });
    connect(BTN_OpenIDX, &QPushButton::clicked, this, [this] { OpenClick(); });
    connect(BTN_SaveIDX, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(BTN_SaveIDXAs, &QPushButton::clicked, this, [this] { SaveAsClick(); });
    connect(PMNU_FolderToIDX, &QAction::triggered, this, [this] { FolderToSitemapClick(); });
    connect(BTN_AdLinkAdd, &QPushButton::clicked, this, [this] { BTN_AdLinkAddClick(); });
    // Without a selected row this deletes a null pointer, which does nothing. Only the working
    // list changes, not the keyword.
    connect(BTN_AdLinkDel, &QPushButton::clicked, this, [this] { delete LST_ItemLinks->currentItem(); });
    connect(BTN_MakeDefaultLink, &QPushButton::clicked, this, [this] { BTN_MakeDefaultLinkClick(); });
    connect(BTN_AddLink, &QPushButton::clicked, this, [this] { BTN_AddLinkClick(); });
    connect(BTN_AddLinkFromCHM, &QPushButton::clicked, this, [this] {
        AnsiString chm, topic;
        if (!Pickers.PickCompiledTopic(ProjectFolder(), chm, topic))
            return;
        EDT_ItemLink->setText(QText(LinkIntoCompiledHelp(chm, topic, ProjectFolder())));
        // The topic's file name serves as the title, and as the keyword's name too when the switch
        // is on.
        EDT_ItemTitle->setCurrentText(QText(FileNameNoExt(topic)));
        if (CHK_InsertTitle->isChecked())
            EDT_ItemName->setText(EDT_ItemTitle->currentText());
    });
    connect(BTN_AddAlternateToChm, &QPushButton::clicked, this, [this] {
        AnsiString chm, topic;
        if (Pickers.PickCompiledTopic(ProjectFolder(), chm, topic))
            EDT_ItemAlternate->setText(QText(LinkIntoCompiledHelp(chm, topic, ProjectFolder(), false)));
    });
    connect(BTN_Actualize, &QPushButton::clicked, this, [this] { BTN_ActualizeClick(); });
    // Link nodes cannot be dragged, because their place stands for an index in the keyword's
    // links. Dropped on a link node, a keyword goes to the end of that keyword's children and so
    // stays behind its links; dropped on a keyword, it goes in front of it.
    Tree->OnDrop = [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
        if (RefuseLinkMove() || (target && IsDescendant(target, dragged)))
            return;
        QTreeWidgetItem* taken = Take(dragged);
        if (!target)
            Put(nullptr, -1, taken);
        else if (Idx(target)->Link)
            Put(target->parent(), -1, taken);
        else
            Put(target->parent(), IndexIn(target), taken);
        SetModified();
    };
    CHK_FoldersAsKeywords->setChecked(ReadFlag("IDXCHK_FoldersAsKeywords"));
    CHK_TitlesAsNames->setChecked(ReadFlag("IDXCHK_TitlesAsNames"));
    CHK_NamesToIDX->setChecked(ReadFlag("IDXCHK_NamesToIDX"));
    UpdateCaption();
    Modified = false;
}

TFRM_HTMLHelpIndexEditor::~TFRM_HTMLHelpIndexEditor()
{
    WriteFlag("IDXCHK_FoldersAsKeywords", CHK_FoldersAsKeywords->isChecked());
    WriteFlag("IDXCHK_TitlesAsNames", CHK_TitlesAsNames->isChecked());
    WriteFlag("IDXCHK_NamesToIDX", CHK_NamesToIDX->isChecked());
}

// Rebuilds the link nodes from the keyword's entry and has to follow each change of its links. It
// keeps the rule the other methods count on: children 0 to n-1 are the links in the order of
// Locals, and child keywords come after them.
void TFRM_HTMLHelpIndexEditor::RefreshLinkNodes(QTreeWidgetItem* keyword)
{
    auto* k = Idx(keyword);
    // The links stand first, so the loop stops at the first keyword. The old link nodes are
    // deleted here, so a pointer to one of them must not be used after this call.
    while (keyword->childCount() > 0 && Idx(keyword->child(0))->Link)
        delete keyword->takeChild(0);
    for (size_t i = 0; i < k->Item.Locals.size(); ++i) {
        auto* link = new TIdxTreeItem;
        link->Link = true;
        // Titles may be shorter than Locals, so a link without a title is shown by its address.
        const AnsiString title = i < k->Item.Titles.size() ? k->Item.Titles[i] : AnsiString();
        link->setText(0, QText(title.empty() ? k->Item.Locals[i] : title));
        link->setIcon(0, style()->standardIcon(QStyle::SP_FileLinkIcon));
        // The first link is the keyword's default.
        link->setForeground(0, i == 0 ? QBrush(Qt::red) : palette().brush(QPalette::Dark));
        // Inserting at i, and not at the end, keeps the links in front of the child keywords that
        // are already there.
        keyword->insertChild(static_cast<int>(i), link);
    }
    keyword->setText(0, QText(k->Item.Name));
    keyword->setIcon(0, style()->standardIcon(QStyle::SP_FileDialogContentsView));
}

// Link nodes are left out, since their data already sits in the keyword's own Item; otherwise each
// link would become an extra keyword without a name.
std::vector<TIdxNode> TFRM_HTMLHelpIndexEditor::Nodes() const
{
    return CollectNodes<TIdxNode, TIdxTreeItem>(Tree, [](const QTreeWidgetItem* item) { return Idx(item)->Link; });
}

// RefreshLinkNodes runs for a keyword before its child keywords are added, so the links come first
// from the start.
void TFRM_HTMLHelpIndexEditor::SetNodes(const std::vector<TIdxNode>& nodes)
{
    FillTree<TIdxNode, TIdxTreeItem>(Tree, nodes, [this](QTreeWidgetItem* item) { RefreshLinkNodes(item); });
}

TSiteProperties TFRM_HTMLHelpIndexEditor::Properties() const
{
    TSiteProperties p;
    ReadCommonProperties(p);
    return p;
}

void TFRM_HTMLHelpIndexEditor::SetProperties(const TSiteProperties& p) { ShowCommonProperties(p); }

void TFRM_HTMLHelpIndexEditor::ResetContent()
{
    Tree->clear();
    SetProperties(TSiteProperties());
    ShowSelectedItem();
}

AnsiString TFRM_HTMLHelpIndexEditor::BuildFileText() const { return BuildIndexFileText(Properties(), Nodes()); }

// As in the contents editor, the file is parsed into local variables first, so a text without
// entries changes nothing in the dialog.
bool TFRM_HTMLHelpIndexEditor::LoadFile(const AnsiString& path)
{
    const auto parse = [this](std::string_view text) {
        TSiteProperties properties;
        std::vector<TIdxNode> nodes;
        if (!ParseIndexText(text, properties, nodes))
            return false;
        SetNodes(nodes);
        SetProperties(properties);
        return true;
    };
    return LoadWith(path, parse, EmptyIndexMessage(foundation::ExtractUrlFileName(path)));
}

// Takes one switch more than the contents: folders may become main keywords. An empty result still
// replaces the tree, and false makes the caller show its message.
bool TFRM_HTMLHelpIndexEditor::GenerateFromFolder(const AnsiString& root)
{
    TSitemapGenerationOptions options;
    options.Titles = CHK_TitlesAsNames->isChecked();
    options.Anchors = CHK_NamesToIDX->isChecked();
    options.FoldersAsKeywords = CHK_FoldersAsKeywords->isChecked();
    const std::vector<TIdxNode> nodes = GenerateIndexFromFolder(root, options);
    SetNodes(nodes);
    return !nodes.empty();
}

// Shows either kind of item. A keyword fills all the fields and the list of its links; a link node
// has only an address and a title, which are read from its parent keyword.
void TFRM_HTMLHelpIndexEditor::ShowSelectedItem()
{
    for (QLineEdit* e : {EDT_ItemName, EDT_ItemLink, EDT_ItemAlternate, EDT_ItemWindow})
        e->clear();
    EDT_ItemTitle->clear();
    EDT_ItemTitle->setCurrentText(QString());
    LST_ItemLinks->clear();
    EDT_Frame->setCurrentText(QString());
    LST_IDSLocalLink->clear();
    LST_IDSLocalAlternate->clear();
    QTreeWidgetItem* node = Tree->currentItem();
    const bool link = node && Idx(node)->Link;
    // The name and the two panels belong to the keyword, so they are hidden for a link node and
    // return for a keyword or without a selection. The list type is written out because the
    // pointers have different classes.
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_ItemName, EDT_ItemName, CHK_InsertTitle, PNL_Links, PNL_Alternate})
        w->setVisible(!link);
    if (!node)
        return;
    if (link) {
        const TIDXItem& k = Idx(node->parent())->Item;
        // The node's place among the children is the index of its link, which holds as long as the
        // links come first. The bounds are tested because the titles may be fewer than the links.
        const size_t position = static_cast<size_t>(node->parent()->indexOfChild(node));
        if (position < k.Locals.size())
            EDT_ItemLink->setText(QText(k.Locals[position]));
        if (position < k.Titles.size())
            EDT_ItemTitle->setCurrentText(QText(k.Titles[position]));
    } else {
        const TIDXItem& k = Idx(node)->Item;
        EDT_ItemName->setText(QText(k.Name));
        // The first link is the default one, so its address and title appear in the fields, and it
        // is also the first row of the list.
        if (!k.Locals.empty())
            EDT_ItemLink->setText(QText(k.Locals.front()));
        if (!k.Titles.empty())
            EDT_ItemTitle->setCurrentText(QText(k.Titles.front()));
        for (size_t i = 0; i < k.Locals.size(); ++i) {
            auto* row = new QTreeWidgetItem(LST_ItemLinks);
            row->setText(0, QText(i < k.Titles.size() ? k.Titles[i] : AnsiString()));
            row->setText(1, QText(k.Locals[i]));
        }
        EDT_ItemAlternate->setText(QText(k.Url));
        EDT_ItemWindow->setText(QText(k.WindowName));
        EDT_Frame->setCurrentText(QText(k.FrameName));
    }
    PreviewItem();
}

// For a link node its own link is previewed, for a keyword the default link. A keyword without
// links passes an empty address on, which blanks the preview.
void TFRM_HTMLHelpIndexEditor::PreviewItem()
{
    QTreeWidgetItem* node = Tree->currentItem();
    if (!node)
        return;
    AnsiString link;
    if (Idx(node)->Link) {
        const TIDXItem& k = Idx(node->parent())->Item;
        const size_t position = static_cast<size_t>(node->parent()->indexOfChild(node));
        if (position < k.Locals.size())
            link = k.Locals[position];
    } else if (!Idx(node)->Item.Locals.empty()) {
        link = Idx(node)->Item.Locals.front();
    }
    PreviewLink(link);
}

// The new keyword becomes the last child of the selected one. A selected link node stands for its
// keyword, so links never get children; without a selection the keyword goes to the top level.
void TFRM_HTMLHelpIndexEditor::BTN_AddClick()
{
    auto* item = new TIdxTreeItem;
    QTreeWidgetItem* selected = Tree->currentItem();
    QTreeWidgetItem* parent = selected ? (Idx(selected)->Link ? selected->parent() : selected) : nullptr;
    Put(parent, -1, item);
    if (parent)
        parent->setExpanded(true);
    RefreshLinkNodes(item);
    ShowSelectedItem();
    SetModified();
}

void TFRM_HTMLHelpIndexEditor::BTN_DelClick()
{
    QTreeWidgetItem* selected = Tree->currentItem();
    if (!selected)
        return;
    if (Idx(selected)->Link) {
        // The keyword and the position are read before the node is deleted; they are what connects
        // the node to the data in Locals and Titles.
        QTreeWidgetItem* keyword = selected->parent();
        TIDXItem& k = Idx(keyword)->Item;
        const size_t position = static_cast<size_t>(keyword->indexOfChild(selected));
        if (position < k.Locals.size())
            k.Locals.erase(k.Locals.begin() + static_cast<long>(position));
        if (position < k.Titles.size())
            k.Titles.erase(k.Titles.begin() + static_cast<long>(position));
        // The node has to go before RefreshLinkNodes, which deletes the remaining link nodes of
        // the keyword; deleting it afterwards would free the same item twice. The rebuild also
        // marks the new first link as the default when the old one was removed.
        delete selected;
        RefreshLinkNodes(keyword);
    } else {
        if (!MayDelete(selected))
            return;
        delete selected;
    }
    ShowSelectedItem();
    SetModified();
}

// Returns true when the current item is a link node, after telling the user; callers then stop. It
// looks at the current item, which is also the one the tree passes on as dragged.
bool TFRM_HTMLHelpIndexEditor::RefuseLinkMove()
{
    QTreeWidgetItem* item = Tree->currentItem();
    if (!item || !Idx(item)->Link)
        return false;
    Ui.ShowMessage(THelpCompileUi::MessageKind::Information, Ansi("Informacja"), Ansi(kLinkMoveRefused));
    return true;
}

// Returns whether the keyword changed its place. Link nodes are refused first, so the code below
// deals with keywords only.
bool TFRM_HTMLHelpIndexEditor::Move(int direction)
{
    QTreeWidgetItem* item = Tree->currentItem();
    if (!item || RefuseLinkMove())
        return false;
    QTreeWidgetItem* parent = item->parent();
    const int index = IndexIn(item);
    // Gives null outside the level, so the first and last positions need no tests of their own in
    // the branches below.
    auto sibling = [&](int i) -> QTreeWidgetItem* {
        const int count = parent ? parent->childCount() : Tree->topLevelItemCount();
        if (i < 0 || i >= count)
            return nullptr;
        return parent ? parent->child(i) : Tree->topLevelItem(i);
    };
    bool moved = false;
    if (direction == 0) {
        QTreeWidgetItem* previous = sibling(index - 1);
        // Keeps the links in front: with two links, the first child keyword has index 2, the item
        // at 1 is a link, and so it does not move up.
        if (previous && !Idx(previous)->Link) {
            Put(parent, index - 1, Take(item));
            moved = true;
        }
    } else if (direction == 1) {
        // No link test is needed in this direction, because what follows a keyword on its level is
        // another keyword.
        if (sibling(index + 1)) {
            Put(parent, index + 1, Take(item));
            moved = true;
        }
    } else if (direction == 2) {
        // One level out, directly in front of the former parent; that place lies behind the links
        // of the level above, as the parent itself did.
        if (parent) {
            QTreeWidgetItem* taken = Take(item);
            Put(parent->parent(), IndexIn(parent), taken);
            moved = true;
        }
    } else {
        // One level in means into the previous keyword of the same level, not into the row above
        // as in the contents editor. The first keyword behind the links has no such neighbour and
        // stays.
        QTreeWidgetItem* previous = sibling(index - 1);
        if (previous && !Idx(previous)->Link) {
            QTreeWidgetItem* taken = Take(item);
            Put(previous, -1, taken);
            previous->setExpanded(true);
            moved = true;
        }
    }
    SetModified();
    return moved;
}

// Sorts each level by name without regard to case and leaves the link nodes alone. Qt's own
// sorting would mix links with keywords and break the match between a link's place and its index
// in Locals.
void TFRM_HTMLHelpIndexEditor::SortKeywords()
{
    std::function<void(QTreeWidgetItem*)> sortBelow = [&](QTreeWidgetItem* parent) {
        std::vector<QTreeWidgetItem*> keywords;
        const int count = parent ? parent->childCount() : Tree->topLevelItemCount();
        // Runs from the last child to the first, so taking one out does not shift the indexes
        // still to be visited.
        for (int i = count - 1; i >= 0; --i) {
            QTreeWidgetItem* child = parent ? parent->child(i) : Tree->topLevelItem(i);
            if (!Idx(child)->Link)
                keywords.push_back(parent ? parent->takeChild(i) : Tree->takeTopLevelItem(i));
        }
        std::stable_sort(keywords.begin(), keywords.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
        });
        // The links stayed in the tree, so appending puts the sorted keywords behind them. Each
        // keyword brings its subtree along, which is then sorted in the same way.
        for (QTreeWidgetItem* k : keywords) {
            if (parent)
                parent->addChild(k);
            else
                Tree->addTopLevelItem(k);
            sortBelow(k);
        }
    };
    sortBelow(nullptr);
    SetModified();
}

// Adds the link to the working list below the fields and empties the fields for the next one. The
// keyword itself gets it with the update button. Title and address are both required, so rows
// added here are complete.
void TFRM_HTMLHelpIndexEditor::BTN_AdLinkAddClick()
{
    if (EDT_ItemTitle->currentText().isEmpty()) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Musisz podać tytuł dodatkowego odsyłacza dla tego słowa kluczowego!"));
        EDT_ItemTitle->setFocus();
        return;
    }
    if (EDT_ItemLink->text().isEmpty()) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Musisz podać odsyłacz dla kolejnego odsyłacza dla tego słowa kluczowego!"));
        EDT_ItemLink->setFocus();
        return;
    }
    auto* row = new QTreeWidgetItem(LST_ItemLinks);
    row->setText(0, EDT_ItemTitle->currentText());
    row->setText(1, EDT_ItemLink->text());
    EDT_ItemLink->clear();
    EDT_ItemTitle->setCurrentText(QString());
    LST_IDSLocalLink->clear();
}

// Moves the selected row to the top, since the first link is the default. The row is selected
// again because taking it out drops the selection; the keyword gets the new order with the update
// button.
void TFRM_HTMLHelpIndexEditor::BTN_MakeDefaultLinkClick()
{
    QTreeWidgetItem* row = LST_ItemLinks->currentItem();
    if (!row)
        return;
    LST_ItemLinks->insertTopLevelItem(0, LST_ItemLinks->takeTopLevelItem(LST_ItemLinks->indexOfTopLevelItem(row)));
    LST_ItemLinks->setCurrentItem(row);
    LST_ItemLinks->setFocus();
}

void TFRM_HTMLHelpIndexEditor::BTN_AddLinkClick()
{
    const AnsiString current = AText(EDT_ItemLink->text());
    // Links into compiled help ("guide.chm::/intro.htm") and web addresses hold "::/" or "://" and
    // are no file paths, so the file dialog then starts without a name; "pages/intro.htm" is
    // passed on.
    const bool plain = current.find("::/") == AnsiString::npos && current.find("://") == AnsiString::npos;
    const AnsiString link = PickPageLink("Wybierz plik dla tego słowa kluczowego", plain ? current : AnsiString());
    if (link.empty())
        return;
    EDT_ItemLink->setText(QText(link));
    const AnsiString path = foundation::ExpandPathFrom(link, ProjectFolder());
    const THelpPage page = ReadHelpPage(path);
    const AnsiString title = page.Title.empty() ? FileNameNoExt(link) : page.Title;
    // Drops the keywords offered for an earlier page together with the text.
    EDT_ItemTitle->clear();
    AnsiString keywords;
    try {
        documents::TDocInfoObj info;
        info.Analyze(path, LoadTextDecoded(path), false);
        keywords = info.GetKeywords();
    } catch (const std::exception&) {
        // A page that cannot be read offers no keywords.
    }
    int added = 0;
    // Parts that are blank between the commas are left out: "help, ,index" offers "help" and
    // "index". When nothing is left, a placeholder entry is added instead.
    for (const AnsiString& k : SplitText(keywords, ','))
        if (!TrimBlanks(k).empty()) {
            EDT_ItemTitle->addItem(QText(TrimBlanks(k)));
            ++added;
        }
    if (added == 0)
        EDT_ItemTitle->addItem(U("(nie określono)"));
    // Set after the list is filled, because adding the first item to the empty box would put that
    // item's text into the field.
    EDT_ItemTitle->setCurrentText(QText(title));
    if (CHK_InsertTitle->isChecked())
        EDT_ItemName->setText(EDT_ItemTitle->currentText());
    if (CHK_SearchLocal->isChecked())
        FillAnchors(LST_IDSLocalLink, link);
}

// Writes the fields back to the selected item in two separate ways: a link node changes one link
// of its parent, while a keyword gets its name, settings and the complete list of links. Checks
// come before changes in both.
void TFRM_HTMLHelpIndexEditor::BTN_ActualizeClick()
{
    QTreeWidgetItem* node = Tree->currentItem();
    if (!node)
        return;
    if (Idx(node)->Link) {
        if (EDT_ItemLink->text().isEmpty()) {
            Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                           Ansi("Dodatkowy odsyłacz słowa kluczowego musi mieć przypisany adres URL zasobu! Wybierz "
                                "odsyłacz, wprowadź jego tytuł i dopiero zaakceptuj!"));
            return;
        }
        if (EDT_ItemTitle->currentText().isEmpty()) {
            Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                           Ansi("Dodatkowy odsyłacz słowa kluczowego musi mieć przypisany tytuł! Wprowadź tytuł, "
                                "wybierz odsyłacz i dopiero zaakceptuj!"));
            return;
        }
        QTreeWidgetItem* keyword = node->parent();
        TIDXItem& k = Idx(keyword)->Item;
        const size_t position = static_cast<size_t>(keyword->indexOfChild(node));
        if (position < k.Locals.size()) {
            k.Locals[position] = AText(EDT_ItemLink->text());
            // Titles can be shorter than Locals. With three links, one title and the third link
            // edited, the list grows to three and the second title stays empty, so that link is
            // still shown by its address.
            if (k.Titles.size() <= position)
                k.Titles.resize(position + 1);
            k.Titles[position] = AText(EDT_ItemTitle->currentText());
            // This deletes and recreates the link nodes, the selected one included, so `node` is
            // invalid from here on. The selection is set again by position, which has not changed.
            RefreshLinkNodes(keyword);
            Tree->setCurrentItem(keyword->child(static_cast<int>(position)));
            Tree->scrollToItem(Tree->currentItem());
            SetModified();
        }
        return;
    }
    if (EDT_ItemName->text().isEmpty()) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Nazwa elementu musi być podana w odpowiednim polu!"));
        EDT_ItemName->setFocus();
        return;
    }
    // A keyword needs at least one link in the list; an address that stands only in the field
    // above and was not added does not count.
    if (LST_ItemLinks->topLevelItemCount() == 0) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Element musi mieć przypisane odsyłacze! Wybierz odsyłacz, wprowadź jego tytuł i dodaj do "
                            "listy odsyłaczy dla tego słowa kluczowego!"));
        return;
    }
    TIDXItem& k = Idx(node)->Item;
    k.Name = AText(EDT_ItemName->text());
    k.Url = AText(EDT_ItemAlternate->text());
    k.WindowName = AText(EDT_ItemWindow->text());
    k.FrameName = AText(EDT_Frame->currentText());
    // Both lists are rebuilt from the same rows, so afterwards they have equal lengths, matching
    // order, and the default link first.
    k.Locals.clear();
    k.Titles.clear();
    for (int i = 0; i < LST_ItemLinks->topLevelItemCount(); ++i) {
        k.Titles.push_back(AText(LST_ItemLinks->topLevelItem(i)->text(0)));
        k.Locals.push_back(AText(LST_ItemLinks->topLevelItem(i)->text(1)));
    }
    // Here `node` is the keyword itself, which survives the rebuild of its link nodes, so the
    // selection stays on it.
    RefreshLinkNodes(node);
    SetModified();
}

} // namespace htmlhelp
