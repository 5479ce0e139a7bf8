// The template editor (TFRM_MacroCodeAdd): its pages built and wired, and the template loaded.
#include "tools/ui/template_editor.h"

#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/insert_file.h"
#include "foundation/ui/dialog_buttons.h"
#include "foundation/paths.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "tools/ui/template_editor_shared.h"
#include "tools/ui/template_variable_rows.h"

namespace tools::ui {

namespace fs = std::filesystem;

namespace {

// Holds the pointer to the open editor in a function-local static and hands it out by reference,
// so the constructor can set it and the destructor can clear it. It does not own the form, and it
// is null while no editor exists.
TFRM_MacroCodeAdd*& CurrentForm() {
    static TFRM_MacroCodeAdd* form = nullptr;
    return form;
}

// The position of a caption is the template's type number: LST_Type is filled in this order and
// LoadTemplate selects the entry by the stored type. Moving an entry would show existing templates
// under another type, and adding one also needs the upper bound of 9 in LoadTemplate raised.
const char* const kTypeCaptions[] = {"Po prostu szablon", "Skrypt JavaScript", "Skrypt JScript", "Skrypt VBScript",
                                     "Skrypt PHP",        "Skrypt PERL",       "Obrazek",        "Obiekt",
                                     "Szablon dokumentu", "Znak specjalny"};

} // namespace

// Returns null when no editor has been constructed or the registered one has been destroyed.
TFRM_MacroCodeAdd* MacroCodeAddForm() { return CurrentForm(); }

// ---- the template editor ----

QWidget* TFRM_MacroCodeAdd::MakePartPage(const char* name, const char* caption, QPlainTextEdit*& editor,
                                         QListWidget*& variables, QListWidget*& blocks) {
    // Builds one part page: the code editor on the left, the variable and block lists on the
    // right. The three created widgets go back through the reference parameters, which the
    // constructor binds to the members of the left, centre or right part. GRP_MacroCode must
    // already exist, because the finished page is added to it as a tab.
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QHBoxLayout(page);
    editor = NewCodeEditor(page);
    layout->addWidget(editor, 3);
    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(U("Zmienne:"), page));
    variables = new QListWidget(page);
    side->addWidget(variables, 1);
    auto* varButtons = new QHBoxLayout;
    auto* insertVar = new QPushButton(U("Wstaw"), page);
    auto* addVar = new QPushButton(U("Dodaj"), page);
    addVar->setToolTip(U("Dodanie nowej zmiennej"));
    varButtons->addWidget(insertVar);
    varButtons->addWidget(addVar);
    side->addLayout(varButtons);
    side->addWidget(new QLabel(U("Bloki:"), page));
    blocks = new QListWidget(page);
    side->addWidget(blocks, 1);
    auto* blockButtons = new QHBoxLayout;
    auto* insertBlock = new QPushButton(U("Wstaw"), page);
    auto* addBlock = new QPushButton(U("Dodaj"), page);
    addBlock->setToolTip(U("Dodanie nowego bloku"));
    blockButtons->addWidget(insertBlock);
    blockButtons->addWidget(addBlock);
    side->addLayout(blockButtons);
    layout->addLayout(side, 1);
    // The click handlers run long after this method has returned, so they capture plain copies of
    // the pointers rather than anything tied to the reference parameters.
    QPlainTextEdit* e = editor;
    QListWidget* v = variables;
    QListWidget* b = blocks;
    connect(insertVar, &QPushButton::clicked, this, [e, v] {
        if (!v->currentItem()) return;
        // A reference to a variable is its name between two equal markers, so a variable called
        // tytul goes in as %pvar%tytul%pvar%. Without a current list entry there is no name to
        // insert and the click does nothing.
        InsertAtCaret(e, "%pvar%" + A(v->currentItem()->text()) + "%pvar%");
        e->setFocus();
    });
    connect(insertBlock, &QPushButton::clicked, this, [e, b] {
        if (!b->currentItem()) return;
        InsertAtCaret(e, "%pblock%" + A(b->currentItem()->text()) + "%pblock%");
    });
    // Both add buttons run the same handlers as the toolbars of the variables and blocks pages, so
    // a definition made from a part page lands in the shared lists and not in this part alone.
    connect(addVar, &QPushButton::clicked, this, [this] { BTN_Variables_AddClick(); });
    connect(addBlock, &QPushButton::clicked, this, [this] { BTN_AddBlock_LeftClick(); });
    GRP_MacroCode->addTab(page, U(caption));
    return page;
}

// Builds all pages, wires them, fills the category tree and restores the saved window state. The
// template itself is not read here: the caller can still set EditMode and MacroFileName after
// construction, and the first show does the loading.
TFRM_MacroCodeAdd::TFRM_MacroCodeAdd(QWidget* parent) : QDialog(parent) {
    setObjectName("TFRM_MacroCodeAdd");
    setWindowTitle(U("Edytor szablonów"));
    setMinimumSize(535, 510);
    CurrentForm() = this;
    // LoadTemplate looks up the hot key through this object, so its file has to be named before
    // the dialog is first shown.
    MacroHotKeys.FileName = HotKeysFilePath();
    auto* layout = new QVBoxLayout(this);
    GRP_MacroCode = new QTabWidget(this);
    GRP_MacroCode->setObjectName("GRP_MacroCode");
    layout->addWidget(GRP_MacroCode, 1);

    // The page is created without a parent; addTab further down gives it to the tab widget, which
    // then owns it.
    TAB_General = new QWidget;
    TAB_General->setObjectName("TAB_General");
    auto* general = new QGridLayout(TAB_General);
    general->addWidget(new QLabel(U("Kategoria szablonu:"), TAB_General), 0, 0);
    TRE_MacroCode = new QTreeWidget(TAB_General);
    TRE_MacroCode->setObjectName("TRE_MacroCode");
    TRE_MacroCode->setHeaderHidden(true);
    // The tree spans eight rows of column 0, so the name, type and hot-key fields can stack beside
    // it in column 1.
    general->addWidget(TRE_MacroCode, 1, 0, 8, 1);
    general->addWidget(new QLabel(U("Nazwa:"), TAB_General), 0, 1);
    EDT_MacroCodeName = new QLineEdit(TAB_General);
    EDT_MacroCodeName->setObjectName("EDT_MacroCodeName");
    general->addWidget(EDT_MacroCodeName, 1, 1);
    general->addWidget(new QLabel(U("Typ szablonu:"), TAB_General), 2, 1);
    LST_Type = new QComboBox(TAB_General);
    LST_Type->setObjectName("LST_Type");
    for (const char* c : kTypeCaptions) LST_Type->addItem(U(c));
    general->addWidget(LST_Type, 3, 1);
    general->addWidget(new QLabel(U("Skrót klawiszowy:"), TAB_General), 4, 1);
    auto* keys = new QHBoxLayout;
    CHK_Shift = new QCheckBox(U("Shift +"), TAB_General);
    CHK_Ctrl = new QCheckBox(U("Ctrl +"), TAB_General);
    CHK_Alt = new QCheckBox(U("Alt +"), TAB_General);
    LST_keys = new QComboBox(TAB_General);
    LST_keys->setObjectName("LST_keys");
    for (const AnsiString& k : HotKeyKeyNames()) LST_keys->addItem(Q(k));
    // Adding items to an empty combo box selects the first one, so the selection is cleared again;
    // index -1 stands for no hot key.
    LST_keys->setCurrentIndex(-1);
    // The casts give the braced list a single element type, which the range-for needs to deduce it
    // from check boxes and a combo box.
    for (QWidget* w : {static_cast<QWidget*>(CHK_Shift), static_cast<QWidget*>(CHK_Ctrl), static_cast<QWidget*>(CHK_Alt),
                       static_cast<QWidget*>(LST_keys)})
        keys->addWidget(w);
    general->addLayout(keys, 5, 1);
    CHK_WordWrapInMacroCodesEditors =
        new QCheckBox(U("Zawijaj wiersze w edytorze poszczególnych części szablonu"), TAB_General);
    CHK_WordWrapInMacroCodesEditors->setObjectName("CHK_WordWrapInMacroCodesEditors");
    general->addWidget(CHK_WordWrapInMacroCodesEditors, 6, 1);
    general->setRowStretch(7, 1);
    GRP_MacroCode->addTab(TAB_General, U("Ogólne"));

    DCG_Left = MakePartPage("DCG_Left", "Lewa strona", DM_Left_Side, LST_Variables_Left, LST_Blocks_Left);
    DCG_Center = MakePartPage("DCG_Center", "Środkowa część", DM_Center, LST_Variables_Center, LST_Blocks_Center);
    DCG_Right = MakePartPage("DCG_Right", "Prawa strona", DM_Right_Side, LST_Variables_Right, LST_Blocks_Right);

    DCG_Variables = new QWidget;
    DCG_Variables->setObjectName("DCG_Variables");
    auto* varLayout = new QVBoxLayout(DCG_Variables);
    auto* varBar = new QToolBar(DCG_Variables);
    // Makes one toolbar button for either page. The hint serves as both the action text and the
    // tooltip, and the handler is connected with the dialog as context, so it is disconnected when
    // the dialog goes away.
    auto tool = [this](QToolBar* bar, const char* name, QStyle::StandardPixmap icon, const char* hint, auto slot) {
        QAction* a = bar->addAction(style()->standardIcon(icon), U(hint));
        a->setObjectName(name);
        a->setToolTip(U(hint));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    tool(varBar, "MoveUpButtonVar", QStyle::SP_ArrowUp, "W górę", [this] { MoveVariable(-1); });
    tool(varBar, "MoveDownButtonVar", QStyle::SP_ArrowDown, "W dół", [this] { MoveVariable(1); });
    tool(varBar, "BTN_Variables_Add", QStyle::SP_FileIcon, "Dodanie nowej zmiennej", [this] { BTN_Variables_AddClick(); });
    tool(varBar, "BTN_DelVar", QStyle::SP_DialogDiscardButton, "Usunięcie wybranej zmiennej", [this] { BTN_DelVarClick(); });
    tool(varBar, "BTN_RemoveVars", QStyle::SP_TrashIcon, "Usunięcie wszystkich zmiennych", [this] { BTN_RemoveVarsClick(); });
    tool(varBar, "BTN_VarHidden", QStyle::SP_DialogNoButton, "Ukrycie lub odkrycie wybranej zmiennej", [this] { BTN_VarHiddenClick(); });
    tool(varBar, "BTN_RenVar", QStyle::SP_FileDialogDetailedView, "Zmiana nazwy wybranej zmiennej", [this] { BTN_RenVarClick(); });
    tool(varBar, "BTN_VariableEdit", QStyle::SP_FileDialogContentsView, "Modyfikacja zmiennej", [this] { BTN_VariableEditClick(); });
    varLayout->addWidget(varBar);
    INS_Variables = new TVariableInspector(DCG_Variables, true);
    INS_Variables->pickDocument = [this](int, const AnsiString& text) { return PickDocument(this, text); };
    // The stored value is a link, so it is resolved to a path before it goes to the file dialog,
    // and the chosen path is turned back into a link. An empty choice gives an empty string.
    INS_Variables->pickImage = [this](int, const AnsiString& text) {
        const AnsiString chosen = foundation::OpenImageFileDialog(foundation::ResolveDocLinkToPath(text), this);
        return chosen.empty() ? AnsiString() : foundation::MakeLinkFromPath(chosen, false);
    };
    // The style editor is a hook that may not be set. A missing hook and a hook returning no
    // result both end as an empty string.
    INS_Variables->editStyle = [](int, const AnsiString& text) {
        const auto& edit = app::InsertFileDialogs().editInlineStyle;
        const auto result = edit ? edit(text) : std::nullopt;
        return result ? *result : AnsiString();
    };
    varLayout->addWidget(INS_Variables, 1);
    GRP_MacroCode->addTab(DCG_Variables, U("Zmienne"));

    DCG_Blocks = new QWidget;
    DCG_Blocks->setObjectName("DCG_Blocks");
    auto* blockLayout = new QVBoxLayout(DCG_Blocks);
    auto* blockBar = new QToolBar(DCG_Blocks);
    tool(blockBar, "BTN_Block_MOveUp", QStyle::SP_ArrowUp, "W górę", [this] { MoveBlock(-1); });
    tool(blockBar, "BTN_Block_MOveDown", QStyle::SP_ArrowDown, "W dół", [this] { MoveBlock(1); });
    tool(blockBar, "BTN_Blocks_Add", QStyle::SP_FileIcon, "Dodanie nowego bloku", [this] { BTN_AddBlock_LeftClick(); });
    tool(blockBar, "BTN_BlockDelete", QStyle::SP_DialogDiscardButton, "Usuń", [this] { BTN_BlockDeleteClick(); });
    tool(blockBar, "BTN_BlockRemoveAll", QStyle::SP_TrashIcon, "Usuń wszystkie", [this] { BTN_BlockRemoveAllClick(); });
    tool(blockBar, "BTN_BlockRename", QStyle::SP_FileDialogDetailedView, "Zmiana nazwy wybranego bloku", [this] { BTN_BlockRenameClick(); });
    tool(blockBar, "BTN_BlockEdit", QStyle::SP_FileDialogContentsView, "Edycja wybranego bloku", [this] { BTN_BlockEditClick(); });
    blockLayout->addWidget(blockBar);
    LST_Blocks = new QListWidget(DCG_Blocks);
    LST_Blocks->setObjectName("LST_Blocks");
    LST_Blocks->setToolTip(U("Lista dostępnych bloków"));
    blockLayout->addWidget(LST_Blocks, 1);
    GRP_MacroCode->addTab(DCG_Blocks, U("Bloki"));

    const foundation::TDialogButtonRow buttons = foundation::OkCancelHelpRow(this, 620);
    Przycisk_OK = buttons.Ok;
    Przycisk_Anuluj = buttons.Cancel;
    Przycisk_Pomoc = buttons.Help;
    layout->addLayout(buttons.Row);
    // The dialog closes only when Przycisk_OKClick returns true. Exceptions are caught here
    // because they must not pass out of a slot into Qt's event loop.
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] {
        try {
            if (Przycisk_OKClick()) accept();
        } catch (const std::exception& e) {
            // The template or hot-key file could not be written: the dialog stays.
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", platform::AnsiToQString(e.what()).toStdString(), this);
        }
    });
    // One check box governs all three part editors, so their wrapping changes together.
    connect(CHK_WordWrapInMacroCodesEditors, &QCheckBox::toggled, this, [this](bool on) {
        for (QPlainTextEdit* e : {DM_Left_Side, DM_Center, DM_Right_Side})
            e->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });

    // The category tree: the folders below Templates/, built-in ones translated.
    std::function<void(QTreeWidgetItem*, const AnsiString&)> addFolders = [&](QTreeWidgetItem* parentItem, const AnsiString& folder) {
        // Calls itself for each subfolder, which is why it is a std::function and not a plain
        // lambda. The error-code overloads keep an unreadable folder from throwing: the loop ends
        // and the folder simply shows the children found so far.
        std::error_code ec;
        std::vector<std::pair<QString, AnsiString>> children;
        for (fs::directory_iterator it(fs::path(platform::AnsiToNativePath(folder)), ec), end; !ec && it != end; it.increment(ec)) {
            // A separate error code is used for the type test, so one entry that cannot be
            // examined is skipped without ending the scan of the whole folder.
            std::error_code typeError;
            if (!it->is_directory(typeError)) continue;
            const AnsiString name = platform::NativeToAnsiPath(it->path().filename().string());
            // Skips a folder with this text anywhere in its name, and with it everything below.
            if (name.find("hid_mc_gfx") != AnsiString::npos) continue;
            const AnsiString caption = foundation::TemplateFolderCaption(name);
            // Only the caption is translated; the path keeps the real folder name and a trailing
            // slash. Folder "x/" with subfolder "y" gives "x/y/", the form SelectFolder compares
            // against.
            children.emplace_back(caption.empty() ? Q(name) : QString::fromUtf8(caption.c_str()), folder + name + "/");
        }
        // Directory iteration has no defined order, so the children are sorted by the caption the
        // user sees, using the locale's rules for accented letters.
        std::sort(children.begin(), children.end(),
                  [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
        for (const auto& [caption, path] : children) {
            auto* item = new QTreeWidgetItem(parentItem, {caption});
            // The path is stored as raw bytes, so the ANSI text comes back unchanged without a
            // round trip through QString.
            item->setData(0, kPathRole, QByteArray::fromStdString(path));
            item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
            addFolders(item, path);
        }
    };
    auto* root = new QTreeWidgetItem(TRE_MacroCode, {U("Szablony")});
    root->setData(0, kPathRole, QByteArray::fromStdString(foundation::TemplatesRoot()));
    root->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    addFolders(root, foundation::TemplatesRoot());
    root->setExpanded(true);
    // Starting on the root means a template saved without picking a category has the templates
    // root as its folder.
    TRE_MacroCode->setCurrentItem(root);

    // With nothing saved the defaults apply: left and top of -1 leave the placement to the window
    // system, and the size is 640 by 560. A saved size below the minimum is raised, so 400 by 300
    // becomes 535 by 510.
    const foundation::WindowPosition pos = foundation::ReadWindowPosition(objectName().toStdString(), {-1, -1, 640, 560}, true);
    resize(std::max(pos.width, 535), std::max(pos.height, 510));
    if (pos.left >= 0 && pos.top >= 0) move(pos.left, pos.top);
    CHK_WordWrapInMacroCodesEditors->setChecked(
        foundation::ReadSettingBool("Windows\\TFRM_MacroCodeAdd", "CHK_WordWrapInMacroCodesEditors", false));
    // setChecked emits toggled only when the state changes. A saved value of false leaves the new
    // check box as it was and sends no signal, so the wrap mode is applied here explicitly.
    for (QPlainTextEdit* e : {DM_Left_Side, DM_Center, DM_Right_Side})
        e->setLineWrapMode(CHK_WordWrapInMacroCodesEditors->isChecked() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// Clears the registration only if it still points to this form, so destroying an older editor does
// not unregister a newer one.
TFRM_MacroCodeAdd::~TFRM_MacroCodeAdd() {
    if (CurrentForm() == this) CurrentForm() = nullptr;
}

// Accepting and rejecting a QDialog both pass through done, so the position and the wrap setting
// are saved after Cancel as well as after OK.
void TFRM_MacroCodeAdd::done(int result) {
    foundation::WriteWindowPosition(objectName().toStdString(), {x(), y(), width(), height()}, true);
    foundation::WriteSettingBool("Windows\\TFRM_MacroCodeAdd", "CHK_WordWrapInMacroCodesEditors",
                                 CHK_WordWrapInMacroCodesEditors->isChecked());
    QDialog::done(result);
}

// Searches the tree depth first for an item whose stored path equals the given folder byte for
// byte. Without the trailing slash nothing matches, and then the current selection stays as it is.
void TFRM_MacroCodeAdd::SelectFolder(const AnsiString& folder) {
    std::function<QTreeWidgetItem*(QTreeWidgetItem*)> find = [&](QTreeWidgetItem* item) -> QTreeWidgetItem* {
        if (item->data(0, kPathRole).toByteArray().toStdString() == folder) return item;
        for (int c = 0; c < item->childCount(); ++c)
            if (QTreeWidgetItem* f = find(item->child(c))) return f;
        return nullptr;
    };
    for (int i = 0; i < TRE_MacroCode->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* f = find(TRE_MacroCode->topLevelItem(i))) {
            // Opens every ancestor, since an item inside a collapsed branch would be selected but
            // not visible.
            for (QTreeWidgetItem* p = f->parent(); p; p = p->parent()) p->setExpanded(true);
            TRE_MacroCode->setCurrentItem(f);
            return;
        }
}

// Gives the stored path of the current tree item, in the same form SelectFolder takes, or the
// templates root when no item is current.
AnsiString TFRM_MacroCodeAdd::SelectedFolder() const {
    QTreeWidgetItem* item = TRE_MacroCode->currentItem();
    return item ? item->data(0, kPathRole).toByteArray().toStdString() : foundation::TemplatesRoot();
}

// A dialog can receive more than one show event. The loaded_ flag limits loading to the first,
// because a second load would overwrite the user's edits and append the variables and blocks
// again.
void TFRM_MacroCodeAdd::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!loaded_) LoadTemplate();
    EDT_MacroCodeName->setFocus();
}

void TFRM_MacroCodeAdd::LoadTemplate() {
    // Set even for a new template, so EditMode and MacroFileName have to be in place before the
    // first show.
    loaded_ = true;
    if (!EditMode) return;
    // The template's data is read between this call and CloseCurrent at the end; new reads belong
    // inside that span.
    MacroCode.OpenCurrent(MacroFileName);
    EDT_MacroCodeName->setText(Q(MacroCode.GetName()));
    SetPartText(DM_Left_Side, MacroCode.GetLeftSideText(), MacroCode.GetLeftSideLiterals());
    SetPartText(DM_Center, MacroCode.GetCenterText(), MacroCode.GetCenterLiterals());
    SetPartText(DM_Right_Side, MacroCode.GetRightSideText(), MacroCode.GetRightSideLiterals());
    // The break kinds are kept beside the text because the editor widget does not preserve which
    // kind of line break each line had.
    LeftBreaks = MacroCode.GetLeftSideBreaks();
    CenterBreaks = MacroCode.GetCenterBreaks();
    RightBreaks = MacroCode.GetRightSideBreaks();
    // Limits the type to the last caption, so a stored 12 selects index 9.
    LST_Type->setCurrentIndex(std::min<int>(MacroCode.GetMacroType(), 9));
    // Opens the first part that has text, checked left, centre, right. If all three are empty the
    // general page stays in front.
    if (!MacroCode.GetLeftSideText().empty())
        GRP_MacroCode->setCurrentWidget(DCG_Left);
    else if (!MacroCode.GetCenterText().empty())
        GRP_MacroCode->setCurrentWidget(DCG_Center);
    else if (!MacroCode.GetRightSideText().empty())
        GRP_MacroCode->setCurrentWidget(DCG_Right);
    // The hot key packs the modifier flags and the key into 16 bits. The low byte is the virtual
    // key: a value with the Ctrl flag and a low byte of 0x41 checks CHK_Ctrl and looks up the name
    // of key 0x41. Zero means no hot key.
    const uint16_t hotKey = MacroHotKeys.GetHotKey(MacroFileName, MacroCode.GetName());
    CHK_Shift->setChecked(hotKey & kHotKeyShift);
    CHK_Ctrl->setChecked(hotKey & kHotKeyCtrl);
    CHK_Alt->setChecked(hotKey & kHotKeyAlt);
    const AnsiString key = hotKey ? NameOfVirtualKey(hotKey & 0xFF) : AnsiString();
    // findText also returns -1 for a name that is not in the list, so an unknown key shows as no
    // selection.
    LST_keys->setCurrentIndex(key.empty() ? -1 : LST_keys->findText(Q(key), Qt::MatchFixedString));
    for (int i = 0; i < MacroCode.GetVariablesCount(); ++i) {
        const uint8_t kind = MacroCode.GetVariableType(i);
        AnsiString value = MacroCode.GetVariableValue(i, kind == vkColor);
        QStringList items;
        // A list variable stores its choices as lines, and the first one becomes the current
        // value: "a\r\nb\r\nc" gives the items a, b, c and the value a. Empty lines are dropped.
        if (kind == vkList) {
            if (value.find('\r') != AnsiString::npos) {
                items = Q(value).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
                value = items.isEmpty() ? AnsiString() : A(items.front());
            } else {
                value.clear();
            }
        }
        INS_Variables->AddRow(MacroCode.GetVariableName(i), kind, MacroCode.GetVariableHidden(i), value, items);
    }
    for (int i = 0; i < MacroCode.GetBlocksCount(); ++i)
        AddBlock(MacroCode.GetBlockName(i), MacroCode.GetBlockValue(i), MacroCode.GetBlockActive(i));
    // Runs after the variables and blocks have been added, because the names are read back from
    // those widgets.
    RefreshNameLists({}, true, true);
    MacroCode.CloseCurrent();
}

// While the dialog is open the inspector rows are the current state of the variables, so the names
// come from there, in row order, and not from MacroCode.
std::vector<AnsiString> TFRM_MacroCodeAdd::VariableNames() const {
    std::vector<AnsiString> names;
    for (int row = 0; row < INS_Variables->rowCount(); ++row) names.push_back(INS_Variables->RowName(row));
    return names;
}

// Takes the names from the item texts of the blocks page, in the order shown there.
std::vector<AnsiString> TFRM_MacroCodeAdd::BlockNames() const {
    std::vector<AnsiString> names;
    for (int i = 0; i < LST_Blocks->count(); ++i) names.push_back(A(LST_Blocks->item(i)->text()));
    return names;
}

// Refills the name lists of the three part pages after variables or blocks change. The two flags
// choose which kind is rebuilt; a non-empty select names the entry to make current in each rebuilt
// list, otherwise each list tries to keep its own.
void TFRM_MacroCodeAdd::RefreshNameLists(const AnsiString& select, bool variables, bool blocks) {
    auto fill = [&](QListWidget* list, const std::vector<AnsiString>& names) {
        // The text is copied before clear, which deletes the items. If the remembered name is gone
        // after the refill, as when b was current and only a and c remain, nothing is selected
        // here.
        const QString remembered = list->currentItem() ? list->currentItem()->text() : QString();
        list->clear();
        for (const AnsiString& n : names) list->addItem(Q(n));
        const QString wanted = select.empty() ? remembered : Q(select);
        const auto found = list->findItems(wanted, Qt::MatchExactly);
        if (!found.isEmpty()) list->setCurrentItem(found.front());
    };
    if (variables)
        for (QListWidget* l : {LST_Variables_Left, LST_Variables_Center, LST_Variables_Right}) fill(l, VariableNames());
    if (blocks)
        for (QListWidget* l : {LST_Blocks_Left, LST_Blocks_Center, LST_Blocks_Right}) fill(l, BlockNames());
}

} // namespace tools::ui
