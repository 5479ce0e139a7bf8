#include "tools/ui/template_editor.h"

#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/insert_file.h"
#include "app/ui/input_boxes.h"
#include "foundation/ui/dialog_buttons.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/small_conversions.h"
#include "foundation/text_replace.h"
#include "foundation/ui/color_picker.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "tools/ui/template_variable_rows.h"

namespace tools::ui {

namespace fs = std::filesystem;

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kBlockTextRole = Qt::UserRole + 1;

QString Q(const AnsiString& s) { return platform::AnsiToQString(s); }
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
AnsiString A(const QString& s) { return platform::QStringToAnsi(s); }
AnsiString Ansi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }
std::string Utf8(const AnsiString& s) { return Q(s).toStdString(); }

TFRM_MacroCodeAdd*& CurrentForm() {
    static TFRM_MacroCodeAdd* form = nullptr;
    return form;
}

AnsiString EditorText(const QPlainTextEdit* e) { return A(e->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n"))); }
void SetEditorText(QPlainTextEdit* e, const AnsiString& text) {
    e->setPlainText(Q(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QPlainTextEdit* NewCodeEditor(QWidget* parent) {
    auto* e = new QPlainTextEdit(parent);
    e->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    e->setTabChangesFocus(false);
    // F3 and Ctrl with E, F, R or L are the editor's own search commands elsewhere: not here.
    struct Swallow : QObject {
        using QObject::QObject;
        bool eventFilter(QObject* o, QEvent* ev) override {
            if (ev->type() == QEvent::ShortcutOverride || ev->type() == QEvent::KeyPress) {
                auto* k = static_cast<QKeyEvent*>(ev);
                const bool ctrl = k->modifiers() & Qt::ControlModifier;
                if (k->key() == Qt::Key_F3 ||
                    (ctrl && (k->key() == Qt::Key_E || k->key() == Qt::Key_F || k->key() == Qt::Key_R || k->key() == Qt::Key_L))) {
                    ev->accept();
                    return true;
                }
            }
            return QObject::eventFilter(o, ev);
        }
    };
    e->installEventFilter(new Swallow(e));
    // The editors' own menu: undo, cut, copy, paste and select all, each when it can act.
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(e, &QPlainTextEdit::customContextMenuRequested, e, [e](const QPoint& pos) {
        QMenu menu(e);
        const bool selected = e->textCursor().hasSelection();
        menu.addAction(U("Cofnij"), e, &QPlainTextEdit::undo)->setEnabled(e->document()->isUndoAvailable());
        menu.addAction(U("Wytnij"), e, &QPlainTextEdit::cut)->setEnabled(selected);
        menu.addAction(U("Kopiuj"), e, &QPlainTextEdit::copy)->setEnabled(selected);
        menu.addAction(U("Wklej"), e, &QPlainTextEdit::paste)->setEnabled(e->canPaste());
        menu.addAction(U("Zaznacz wszystko"), e, &QPlainTextEdit::selectAll);
        menu.exec(e->viewport()->mapToGlobal(pos));
    });
    return e;
}

void InsertAtCaret(QPlainTextEdit* editor, const AnsiString& text) { editor->insertPlainText(Q(text)); }

// Every marker of the old name (letter case ignored) becomes one of the new name.
void ReplaceMarker(AnsiString& text, const char* marker, const AnsiString& oldName, const AnsiString& newName) {
    foundation::ReplaceAllText(text, AnsiString(marker) + oldName + marker, AnsiString(marker) + newName + marker);
}

void ReplaceMarkerInEditor(QPlainTextEdit* editor, const char* marker, const AnsiString& oldName, const AnsiString& newName) {
    AnsiString text = EditorText(editor);
    if (text.find(AnsiString(marker) + oldName + marker) == AnsiString::npos) return;
    ReplaceMarker(text, marker, oldName, newName);
    SetEditorText(editor, text);
}

const char* const kKindCaptions[] = {"Wartość typu kolor",     "Nazwa i lista klas CSS", "Wartość typu Data",
                                     "Lista wartości",         "Wartość liczbowa",       "Odsyłacz do dokumentów",
                                     "Odsyłacz do grafik",     "Wartość typu Styl",      "Lista okien",
                                     "Wartość typu tekst",     "Wartość wielolinijkowa"};

const char* const kTypeCaptions[] = {"Po prostu szablon", "Skrypt JavaScript", "Skrypt JScript", "Skrypt VBScript",
                                     "Skrypt PHP",        "Skrypt PERL",       "Obrazek",        "Obiekt",
                                     "Szablon dokumentu", "Znak specjalny"};

AnsiString PickDocument(QWidget* owner, const AnsiString& text) {
    const AnsiString chosen =
        foundation::ExecuteOpenDialog(foundation::ResolveDocLinkToPath(text), TemplateDocumentFilter(), "Wybierz plik", owner);
    return chosen.empty() ? AnsiString() : foundation::MakeLinkFromPath(chosen, false);
}

} // namespace

TFRM_MacroCodeAdd* MacroCodeAddForm() { return CurrentForm(); }

// ---- the template editor ----

QWidget* TFRM_MacroCodeAdd::MakePartPage(const char* name, const char* caption, QPlainTextEdit*& editor,
                                         QListWidget*& variables, QListWidget*& blocks) {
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
    QPlainTextEdit* e = editor;
    QListWidget* v = variables;
    QListWidget* b = blocks;
    connect(insertVar, &QPushButton::clicked, this, [e, v] {
        if (!v->currentItem()) return;
        InsertAtCaret(e, "%pvar%" + A(v->currentItem()->text()) + "%pvar%");
        e->setFocus();
    });
    connect(insertBlock, &QPushButton::clicked, this, [e, b] {
        if (!b->currentItem()) return;
        InsertAtCaret(e, "%pblock%" + A(b->currentItem()->text()) + "%pblock%");
    });
    connect(addVar, &QPushButton::clicked, this, [this] { BTN_Variables_AddClick(); });
    connect(addBlock, &QPushButton::clicked, this, [this] { BTN_AddBlock_LeftClick(); });
    GRP_MacroCode->addTab(page, U(caption));
    return page;
}

TFRM_MacroCodeAdd::TFRM_MacroCodeAdd(QWidget* parent) : QDialog(parent) {
    setObjectName("TFRM_MacroCodeAdd");
    setWindowTitle(U("Edytor szablonów"));
    setMinimumSize(535, 510);
    CurrentForm() = this;
    MacroHotKeys.FileName = HotKeysFilePath();
    auto* layout = new QVBoxLayout(this);
    GRP_MacroCode = new QTabWidget(this);
    GRP_MacroCode->setObjectName("GRP_MacroCode");
    layout->addWidget(GRP_MacroCode, 1);

    TAB_General = new QWidget;
    TAB_General->setObjectName("TAB_General");
    auto* general = new QGridLayout(TAB_General);
    general->addWidget(new QLabel(U("Kategoria szablonu:"), TAB_General), 0, 0);
    TRE_MacroCode = new QTreeWidget(TAB_General);
    TRE_MacroCode->setObjectName("TRE_MacroCode");
    TRE_MacroCode->setHeaderHidden(true);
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
    LST_keys->setCurrentIndex(-1);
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
    INS_Variables->pickImage = [this](int, const AnsiString& text) {
        const AnsiString chosen = foundation::OpenImageFileDialog(foundation::ResolveDocLinkToPath(text), this);
        return chosen.empty() ? AnsiString() : foundation::MakeLinkFromPath(chosen, false);
    };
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
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] {
        try {
            if (Przycisk_OKClick()) accept();
        } catch (const std::exception& e) {
            // The template or hot-key file could not be written: the dialog stays.
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", platform::AnsiToQString(e.what()).toStdString(), this);
        }
    });
    connect(CHK_WordWrapInMacroCodesEditors, &QCheckBox::toggled, this, [this](bool on) {
        for (QPlainTextEdit* e : {DM_Left_Side, DM_Center, DM_Right_Side})
            e->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });

    // The category tree: the folders below Templates/, built-in ones translated.
    std::function<void(QTreeWidgetItem*, const AnsiString&)> addFolders = [&](QTreeWidgetItem* parentItem, const AnsiString& folder) {
        std::error_code ec;
        std::vector<std::pair<QString, AnsiString>> children;
        for (const auto& entry : fs::directory_iterator(fs::path(platform::AnsiToNativePath(folder)), ec)) {
            if (!entry.is_directory(ec)) continue;
            const AnsiString name = platform::NativeToAnsiPath(entry.path().filename().string());
            if (name.find("hid_mc_gfx") != AnsiString::npos) continue;
            const AnsiString caption = foundation::TemplateFolderCaption(name);
            children.emplace_back(caption.empty() ? Q(name) : QString::fromUtf8(caption.c_str()), folder + name + "/");
        }
        std::sort(children.begin(), children.end(),
                  [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
        for (const auto& [caption, path] : children) {
            auto* item = new QTreeWidgetItem(parentItem, {caption});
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
    TRE_MacroCode->setCurrentItem(root);

    const foundation::WindowPosition pos = foundation::ReadWindowPosition(objectName().toStdString(), {-1, -1, 640, 560}, true);
    resize(std::max(pos.width, 535), std::max(pos.height, 510));
    if (pos.left >= 0 && pos.top >= 0) move(pos.left, pos.top);
    CHK_WordWrapInMacroCodesEditors->setChecked(
        foundation::ReadSettingBool("Windows\\TFRM_MacroCodeAdd", "CHK_WordWrapInMacroCodesEditors", false));
    for (QPlainTextEdit* e : {DM_Left_Side, DM_Center, DM_Right_Side})
        e->setLineWrapMode(CHK_WordWrapInMacroCodesEditors->isChecked() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

TFRM_MacroCodeAdd::~TFRM_MacroCodeAdd() {
    if (CurrentForm() == this) CurrentForm() = nullptr;
}

void TFRM_MacroCodeAdd::done(int result) {
    foundation::WriteWindowPosition(objectName().toStdString(), {x(), y(), width(), height()}, true);
    foundation::WriteSettingBool("Windows\\TFRM_MacroCodeAdd", "CHK_WordWrapInMacroCodesEditors",
                                 CHK_WordWrapInMacroCodesEditors->isChecked());
    QDialog::done(result);
}

void TFRM_MacroCodeAdd::SelectFolder(const AnsiString& folder) {
    std::function<QTreeWidgetItem*(QTreeWidgetItem*)> find = [&](QTreeWidgetItem* item) -> QTreeWidgetItem* {
        if (item->data(0, kPathRole).toByteArray().toStdString() == folder) return item;
        for (int c = 0; c < item->childCount(); ++c)
            if (QTreeWidgetItem* f = find(item->child(c))) return f;
        return nullptr;
    };
    for (int i = 0; i < TRE_MacroCode->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* f = find(TRE_MacroCode->topLevelItem(i))) {
            for (QTreeWidgetItem* p = f->parent(); p; p = p->parent()) p->setExpanded(true);
            TRE_MacroCode->setCurrentItem(f);
            return;
        }
}

AnsiString TFRM_MacroCodeAdd::SelectedFolder() const {
    QTreeWidgetItem* item = TRE_MacroCode->currentItem();
    return item ? item->data(0, kPathRole).toByteArray().toStdString() : foundation::TemplatesRoot();
}

void TFRM_MacroCodeAdd::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!loaded_) LoadTemplate();
    EDT_MacroCodeName->setFocus();
}

void TFRM_MacroCodeAdd::LoadTemplate() {
    loaded_ = true;
    if (!EditMode) return;
    MacroCode.OpenCurrent(MacroFileName);
    EDT_MacroCodeName->setText(Q(MacroCode.GetName()));
    SetEditorText(DM_Left_Side, MacroCode.GetLeftSideText());
    SetEditorText(DM_Center, MacroCode.GetCenterText());
    SetEditorText(DM_Right_Side, MacroCode.GetRightSideText());
    LST_Type->setCurrentIndex(std::min<int>(MacroCode.GetMacroType(), 9));
    if (!MacroCode.GetLeftSideText().empty())
        GRP_MacroCode->setCurrentWidget(DCG_Left);
    else if (!MacroCode.GetCenterText().empty())
        GRP_MacroCode->setCurrentWidget(DCG_Center);
    else if (!MacroCode.GetRightSideText().empty())
        GRP_MacroCode->setCurrentWidget(DCG_Right);
    const uint16_t hotKey = MacroHotKeys.GetHotKey(MacroFileName, MacroCode.GetName());
    CHK_Shift->setChecked(hotKey & kHotKeyShift);
    CHK_Ctrl->setChecked(hotKey & kHotKeyCtrl);
    CHK_Alt->setChecked(hotKey & kHotKeyAlt);
    const AnsiString key = hotKey ? NameOfVirtualKey(hotKey & 0xFF) : AnsiString();
    LST_keys->setCurrentIndex(key.empty() ? -1 : LST_keys->findText(Q(key), Qt::MatchFixedString));
    for (int i = 0; i < MacroCode.GetVariablesCount(); ++i) {
        const uint8_t kind = MacroCode.GetVariableType(i);
        AnsiString value = MacroCode.GetVariableValue(i, kind == vkColor);
        QStringList items;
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
    RefreshNameLists({}, true, true);
    MacroCode.CloseCurrent();
}

std::vector<AnsiString> TFRM_MacroCodeAdd::VariableNames() const {
    std::vector<AnsiString> names;
    for (int row = 0; row < INS_Variables->rowCount(); ++row) names.push_back(INS_Variables->RowName(row));
    return names;
}

std::vector<AnsiString> TFRM_MacroCodeAdd::BlockNames() const {
    std::vector<AnsiString> names;
    for (int i = 0; i < LST_Blocks->count(); ++i) names.push_back(A(LST_Blocks->item(i)->text()));
    return names;
}

void TFRM_MacroCodeAdd::RefreshNameLists(const AnsiString& select, bool variables, bool blocks) {
    auto fill = [&](QListWidget* list, const std::vector<AnsiString>& names) {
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

// ---- variables ----

void TFRM_MacroCodeAdd::AddVariableRow(const AnsiString& name, uint8_t kind, bool hidden, const AnsiString& value,
                                       const QStringList& items) {
    INS_Variables->AddRow(name, kind, hidden, value, items);
    RefreshNameLists(name, true, false);
}

void TFRM_MacroCodeAdd::AddVariableFromDialog(const TFRM_AddMacroVar& dialog) {
    QStringList items;
    AnsiString value = dialog.DefaultValue();
    if (dialog.Kind() == vkList) {
        for (int i = 0; i < dialog.LST_EnumVals->count(); ++i) items << dialog.LST_EnumVals->itemText(i);
        value = items.isEmpty() ? AnsiString() : A(items.front());
    }
    AddVariableRow(A(dialog.EDT_VarName->text()), dialog.Kind(), dialog.CHK_Hidden->isChecked(), value, items);
}

void TFRM_MacroCodeAdd::BTN_Variables_AddClick() {
    TFRM_AddMacroVar dialog(this);
    if (platform::RunModal(dialog) == QDialog::Accepted) AddVariableFromDialog(dialog);
}

void TFRM_MacroCodeAdd::BTN_VariableEditClick() {
    const int row = INS_Variables->currentRow();
    if (row < 0) return;
    TFRM_AddMacroVar dialog(this);
    dialog.setWindowTitle(U("Edycja zmiennej szablonu"));
    dialog.EDT_VarName->setText(Q(INS_Variables->RowName(row)));
    dialog.EDT_VarName->setEnabled(false);
    dialog.CHK_Hidden->setChecked(INS_Variables->RowHidden(row));
    const uint8_t kind = INS_Variables->RowKind(row);
    dialog.LST_Type->setCurrentIndex(kind);
    if (kind == vkColor) {
        dialog.SetDefaultValue(kind, MacroColorToText(INS_Variables->RowColor(row)));
    } else if (kind == vkList) {
        for (const QString& item : INS_Variables->RowItems(row)) dialog.LST_EnumVals->addItem(item);
    } else {
        try {
            dialog.SetDefaultValue(kind, INS_Variables->RowText(row));
        } catch (const foundation::Error& e) {
            // A date that does not read: the error, and no dialog.
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", Q(e.what()).toStdString(), this);
            return;
        }
    }
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    INS_Variables->RemoveRow(row);
    AddVariableFromDialog(dialog);
}

void TFRM_MacroCodeAdd::BTN_DelVarClick() {
    INS_Variables->RemoveRow(INS_Variables->currentRow());
    RefreshNameLists({}, true, false);
}

void TFRM_MacroCodeAdd::BTN_RemoveVarsClick() {
    if (foundation::AskQuestionDlg("",
                                   "Czy na pewno chcesz usunąć wszystkie zmienne?\r\n\r\n"
                                   "Pamiętaj, że ta funkcja nie usuwa ich wywołań z poszczególnych części szablonu",
                                   foundation::kAskYesNo, this) != 1)
        return;
    INS_Variables->ClearRows();
    RefreshNameLists({}, true, false);
}

void TFRM_MacroCodeAdd::BTN_VarHiddenClick() {
    const int row = INS_Variables->currentRow();
    if (row >= 0) INS_Variables->SetRowHidden(row, !INS_Variables->RowHidden(row));
}

void TFRM_MacroCodeAdd::BTN_RenVarClick() {
    const int row = INS_Variables->currentRow();
    if (row < 0) return;
    AnsiString name = INS_Variables->RowName(row);
    if (!app::AskText(Ansi("Zmiana nazwy zmiennej"), Ansi("Wpisz nową nazwę zmiennej:"), name, this)) return;
    RenameVariable(row, name);
}

void TFRM_MacroCodeAdd::RenameVariable(int row, const AnsiString& newName) {
    const AnsiString oldName = INS_Variables->RowName(row);
    if (newName == oldName) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "Nazwa zmiennej jest taka sama!", this);
        return;
    }
    if (INS_Variables->FindRow(newName) >= 0) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Zmienna o takiej nazwie już istnieje. Wybierz inną nazwę!", this);
        return;
    }
    for (QPlainTextEdit* e : {DM_Left_Side, DM_Center, DM_Right_Side}) ReplaceMarkerInEditor(e, "%pvar%", oldName, newName);
    for (int i = 0; i < LST_Blocks->count(); ++i) {
        QListWidgetItem* item = LST_Blocks->item(i);
        AnsiString text = item->data(kBlockTextRole).toByteArray().toStdString();
        ReplaceMarker(text, "%pvar%", oldName, newName);
        item->setData(kBlockTextRole, QByteArray::fromStdString(text));
    }
    INS_Variables->SetRowName(row, newName);
    RefreshNameLists(newName, true, false);
}

void TFRM_MacroCodeAdd::MoveVariable(int step) {
    const int row = INS_Variables->currentRow();
    if (row < 0) return;
    const int to = row + step;
    if (to < 0 || to >= INS_Variables->rowCount()) return;
    INS_Variables->MoveRow(row, to);
    RefreshNameLists({}, true, false);
}

// ---- blocks ----

void TFRM_MacroCodeAdd::AddBlock(const AnsiString& name, const AnsiString& text, bool active) {
    auto* item = new QListWidgetItem(Q(name), LST_Blocks);
    item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    item->setCheckState(active ? Qt::Checked : Qt::Unchecked);
    item->setData(kBlockTextRole, QByteArray::fromStdString(text));
}

void TFRM_MacroCodeAdd::BTN_AddBlock_LeftClick() {
    TFRM_MacroCodeBlock dialog(this);
    for (const AnsiString& n : VariableNames()) dialog.LST_Variables->addItem(Q(n));
    for (const AnsiString& n : BlockNames()) dialog.LST_Blocks_B->addItem(Q(n));
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    const AnsiString name = A(dialog.EDT_BlockName->text());
    AddBlock(name, EditorText(dialog.DM_Block), true);
    RefreshNameLists(name, false, true);
}

void TFRM_MacroCodeAdd::BTN_BlockEditClick() {
    QListWidgetItem* item = LST_Blocks->currentItem();
    if (!item) return;
    TFRM_MacroCodeBlock dialog(this);
    dialog.setWindowTitle(U("Edycja bloku szablonu"));
    dialog.EditMode = true;
    const AnsiString oldName = A(item->text());
    dialog.EditedName = oldName;
    for (const AnsiString& n : VariableNames()) dialog.LST_Variables->addItem(Q(n));
    for (const AnsiString& n : BlockNames())
        if (n != oldName) dialog.LST_Blocks_B->addItem(Q(n));
    dialog.EDT_BlockName->setText(item->text());
    SetEditorText(dialog.DM_Block, item->data(kBlockTextRole).toByteArray().toStdString());
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    const AnsiString newName = A(dialog.EDT_BlockName->text());
    if (newName != oldName) {
        for (QPlainTextEdit* e : {DM_Left_Side, DM_Center, DM_Right_Side}) ReplaceMarkerInEditor(e, "%pblock%", oldName, newName);
        item->setText(Q(newName));
    }
    item->setData(kBlockTextRole, QByteArray::fromStdString(EditorText(dialog.DM_Block)));
    RefreshNameLists(newName, false, true);
}

void TFRM_MacroCodeAdd::BTN_BlockRenameClick() {
    QListWidgetItem* item = LST_Blocks->currentItem();
    if (!item) return;
    AnsiString name = A(item->text());
    if (!app::AskText(Ansi("Zmiana nazwy bloku"), Ansi("Wpisz nową nazwę bloku:"), name, this)) return;
    RenameBlock(LST_Blocks->row(item), name);
}

void TFRM_MacroCodeAdd::RenameBlock(int row, const AnsiString& newName) {
    QListWidgetItem* item = LST_Blocks->item(row);
    if (!item) return;
    const AnsiString oldName = A(item->text());
    if (newName == oldName) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja", "Nazwa bloku jest taka sama!", this);
        return;
    }
    for (const AnsiString& n : BlockNames())
        if (language::SameText(n, newName)) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Blok o takiej nazwie już istnieje. Wybierz inną nazwę!", this);
            return;
        }
    for (QPlainTextEdit* e : {DM_Left_Side, DM_Center, DM_Right_Side}) ReplaceMarkerInEditor(e, "%pblock%", oldName, newName);
    item->setText(Q(newName));
    RefreshNameLists(newName, false, true);
}

void TFRM_MacroCodeAdd::BTN_BlockDeleteClick() {
    QListWidgetItem* item = LST_Blocks->currentItem();
    if (!item) return;
    if (foundation::AskQuestionDlg("",
                                   "Czy na pewno chcesz usunąć wybrany blok?\r\n\r\n"
                                   "Pamiętaj, że ta funkcja nie usuwa wywołania bloku z poszczególnych części szablonu",
                                   foundation::kAskYesNo, this) != 1)
        return;
    delete item;
    RefreshNameLists({}, false, true);
}

void TFRM_MacroCodeAdd::BTN_BlockRemoveAllClick() {
    if (foundation::AskQuestionDlg("",
                                   "Czy na pewno chcesz usunąć wszystkie bloki?\r\n\r\n"
                                   "Pamiętaj, że ta funkcja nie usuwa ich wywołań bloków z poszczególnych części szablonu",
                                   foundation::kAskYesNo, this) != 1)
        return;
    LST_Blocks->clear();
    RefreshNameLists({}, false, true);
}

void TFRM_MacroCodeAdd::MoveBlock(int step) {
    const int row = LST_Blocks->currentRow();
    if (row < 0) return;
    const int to = row + step;
    if (to < 0 || to >= LST_Blocks->count()) return;
    QListWidgetItem* item = LST_Blocks->takeItem(row);
    LST_Blocks->insertItem(to, item);
    LST_Blocks->setCurrentItem(item);
    RefreshNameLists({}, false, true);
}

// ---- OK ----

bool TFRM_MacroCodeAdd::CheckOrphans(QPlainTextEdit* editor, QWidget* page, const char* marker, bool blocks) {
    AnsiString orphan;
    const AnsiString text = EditorText(editor);
    if (!FindOrphanMarker(text, marker, blocks ? BlockNames() : VariableNames(), orphan)) return true;
    GRP_MacroCode->setCurrentWidget(page);
    editor->setFocus();
    const std::string name = Utf8(orphan);
    const std::string question =
        blocks ? "Po jednej ze stron szablonu znajduje się osierocony blok (\"" + name +
                     "\"), który nie występuje na liście zdefiniowanych bloków. Czy chcesz go usunąć?"
               : "Po jednej ze stron szablonu znajduje się osierocona zmienna (\"" + name +
                     "\"), która nie występuje na liście zdefiniowanych zmiennych. Czy chcesz ją usunąć?";
    if (foundation::AskQuestionDlg("", question, foundation::kAskYesNo, this) == 1) {
        AnsiString cleaned = text;
        foundation::ReplaceAllText(cleaned, AnsiString(marker) + orphan + marker, "");
        SetEditorText(editor, cleaned);
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                   blocks ? "Blok \"" + name + "\" został usunięty!" : "Zmienna \"" + name + "\" została usunięta!",
                                   this);
    }
    return false;
}

bool TFRM_MacroCodeAdd::Przycisk_OKClick() {
    const AnsiString name = A(EDT_MacroCodeName->text().trimmed());
    if (name.empty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Aby dodać nowy szablon musisz określić jego nazwę", this);
        EDT_MacroCodeName->setFocus();
        return false;
    }
    const bool anyModifier = CHK_Shift->isChecked() || CHK_Ctrl->isChecked() || CHK_Alt->isChecked();
    if (LST_keys->currentIndex() < 0 && anyModifier) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                   "Wybrany skrót jest nieprawidłowy. Zmodyfikuj go przed zaakceptowaniem szablonu!", this);
        CHK_Shift->setFocus();
        return false;
    }
    if (EditorText(DM_Left_Side).empty() && EditorText(DM_Center).empty() && EditorText(DM_Right_Side).empty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                   "Nie zdefiniowałeś żadnej części szablonu. Musisz przypisać chociaż jedną z części!", this);
        GRP_MacroCode->setCurrentWidget(DCG_Left);
        return false;
    }
    AnsiString shortcutText;
    if (CHK_Shift->isChecked()) shortcutText += "shift+";
    if (CHK_Ctrl->isChecked()) shortcutText += "ctrl+";
    if (CHK_Alt->isChecked()) shortcutText += "alt+";
    if (LST_keys->currentIndex() <= 0 && !shortcutText.empty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Wybrany skrót jest nieprawidłowy!", this);
        LST_keys->setFocus();
        return false;
    }
    if (LST_keys->currentIndex() >= 0) shortcutText += A(LST_keys->currentText());
    const uint16_t shortcut = TextToHotKey(shortcutText);
    AnsiString boundPath, boundName;
    if (shortcut && MacroHotKeys.FindHotKey(shortcut, boundPath, boundName) && !language::SameText(boundPath, MacroFileName)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                   "Wybrany skrót jest już przypisany do szablonu \"" + Utf8(boundName) +
                                       "\"! Zmień wybrany skrót na inny.",
                                   this);
        CHK_Shift->setFocus();
        return false;
    }
    if (!CheckOrphans(DM_Left_Side, DCG_Left, "%pvar%", false) || !CheckOrphans(DM_Left_Side, DCG_Left, "%pblock%", true) ||
        !CheckOrphans(DM_Center, DCG_Center, "%pvar%", false) || !CheckOrphans(DM_Center, DCG_Center, "%pblock%", true) ||
        !CheckOrphans(DM_Right_Side, DCG_Right, "%pvar%", false) || !CheckOrphans(DM_Right_Side, DCG_Right, "%pblock%", true))
        return false;
    const AnsiString target = SelectedFolder() + foundation::TextToIdentifier(name) + ".mcd";
    if (foundation::FileExistsSafe(target) && !language::SameText(target, MacroFileName) &&
        foundation::AskQuestionDlg("",
                                   "W wybranej kategorii szablonów znajduje się już plik innego szablonu o takiej nazwie! "
                                   "Czy chcesz nadpisać istniejący szablon?",
                                   foundation::kAskYesNo, this) != 1) {
        EDT_MacroCodeName->setFocus();
        return false;
    }

    TCurrentMacroCode code;
    code.fileName = target;
    code.name = name;
    code.leftSide = EditorText(DM_Left_Side);
    code.center = EditorText(DM_Center);
    code.rightSide = EditorText(DM_Right_Side);
    code.type = static_cast<uint8_t>(std::max(0, LST_Type->currentIndex()));
    for (int row = 0; row < INS_Variables->rowCount(); ++row) {
        TVariable v;
        v.name = INS_Variables->RowName(row);
        v.kind = INS_Variables->RowKind(row);
        v.hidden = INS_Variables->RowHidden(row);
        if (v.kind == vkColor) {
            v.value = MacroColorToText(INS_Variables->RowColor(row));
        } else if (v.kind == vkList && !INS_Variables->RowItems(row).isEmpty()) {
            for (const QString& item : INS_Variables->RowItems(row)) v.value += A(item) + "\r\n";
        } else {
            v.value = INS_Variables->RowText(row);
        }
        code.variables.push_back(v);
    }
    code.variablesCount = static_cast<int32_t>(code.variables.size());
    for (int i = 0; i < LST_Blocks->count(); ++i) {
        const QListWidgetItem* item = LST_Blocks->item(i);
        code.blocks.push_back({A(item->text()), item->data(kBlockTextRole).toByteArray().toStdString(),
                               item->checkState() == Qt::Checked});
    }
    code.blocksCount = static_cast<int32_t>(code.blocks.size());
    // A template this one replaces takes its binding with it.
    if (foundation::FileExistsSafe(target) && target != MacroFileName) {
        TMacroCode overwritten;
        overwritten.OpenCurrent(target);
        MacroHotKeys.DeleteHotKey(target, overwritten.GetName());
    }
    // The new file first; the old one goes only once the new one is whole.
    WriteTemplateReplacing(code, foundation::FileExistsSafe(MacroFileName) ? MacroFileName : AnsiString());
    if (!MacroFileName.empty()) MacroHotKeys.DeleteHotKey(MacroFileName, MacroName);
    if (!shortcutText.empty()) {
        if (EditMode)
            MacroHotKeys.SetHotKey(target, name, shortcut);
        else
            MacroHotKeys.AddHotKey(target, name, shortcut);
    }
    MacroFileName = target;
    MacroName = name;
    return true;
}

// ---- the variable dialog ----

TFRM_AddMacroVar::TFRM_AddMacroVar(QWidget* parent) : QDialog(parent) {
    setObjectName("TFRM_AddMacroVar");
    setWindowTitle(U("Nowa zmienna szablonu"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    EDT_VarName = new QLineEdit(this);
    EDT_VarName->setObjectName("EDT_VarName");
    form->addRow(U("Nazwa zmiennej:"), EDT_VarName);
    LST_Type = new QComboBox(this);
    LST_Type->setObjectName("LST_Type");
    for (const char* c : kKindCaptions) LST_Type->addItem(U(c));
    form->addRow(U("Typ zmiennej:"), LST_Type);
    CHK_Hidden = new QCheckBox(U("Zmienna ukryta"), this);
    CHK_Hidden->setObjectName("CHK_Hidden");
    form->addRow(CHK_Hidden);
    layout->addLayout(form);
    PGC_Editors = new QStackedWidget(this);
    PGC_Editors->setObjectName("PGC_Editors");
    auto page = [this](const char* name, const char* caption, QWidget* editor, QWidget* extra = nullptr) {
        auto* p = new QWidget;
        p->setObjectName(name);
        auto* l = new QVBoxLayout(p);
        l->addWidget(new QLabel(U(caption), p));
        auto* row = new QHBoxLayout;
        row->addWidget(editor, 1);
        if (extra) row->addWidget(extra);
        l->addLayout(row);
        l->addStretch(1);
        PGC_Editors->addWidget(p);
    };
    BTN_Color_Sel = new QLineEdit;
    BTN_Color_Sel->setReadOnly(true);
    auto* colorButton = new QToolButton;
    colorButton->setText(QStringLiteral("…"));
    connect(colorButton, &QToolButton::clicked, this, [this] {
        foundation::TColor color = color_;
        const QPoint at = mapToGlobal(QPoint(width(), 0));
        if (!foundation::PickColor(at.x(), at.y(), 0, color)) return;
        SetDefaultValue(vkColor, MacroColorToText(color));
    });
    page("TAB_Color", "Domyślny kolor:", BTN_Color_Sel, colorButton);
    EDT_DefClassName = new QLineEdit;
    page("TAB_ClassName", "Domyślna nazwa klasy:", EDT_DefClassName);
    DAT_Selector = new QDateEdit(QDate::currentDate());
    DAT_Selector->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    DAT_Selector->setCalendarPopup(true);
    page("TAB_Date", "Domyślna data:", DAT_Selector);
    LST_EnumVals = new QComboBox;
    LST_EnumVals->setObjectName("LST_EnumVals");
    auto* enumButtons = new QWidget;
    auto* enumLayout = new QHBoxLayout(enumButtons);
    enumLayout->setContentsMargins(0, 0, 0, 0);
    auto* addVal = new QPushButton(U("Dodanie wartości do listy"));
    auto* delVal = new QPushButton(U("Usunięcie wartości z listy"));
    addVal->setObjectName("BTN_AddVal");
    delVal->setObjectName("BTN_DelEnumVal");
    enumLayout->addWidget(addVal);
    enumLayout->addWidget(delVal);
    connect(addVal, &QPushButton::clicked, this, [this] {
        AnsiString value;
        if (!app::AskText(Ansi("Podaj wartość"), Ansi("Podaj wartość do listy wybieralnej"), value, this)) return;
        LST_EnumVals->addItem(Q(value));
        LST_EnumVals->setCurrentIndex(LST_EnumVals->count() - 1);
    });
    connect(delVal, &QPushButton::clicked, this, [this] {
        if (LST_EnumVals->currentIndex() >= 0) LST_EnumVals->removeItem(LST_EnumVals->currentIndex());
        LST_EnumVals->setCurrentIndex(LST_EnumVals->count() ? 0 : -1);
    });
    page("TAB_Enum", "Lista wartości do wyboru:", LST_EnumVals, enumButtons);
    UP_DefInt = new QSpinBox;
    UP_DefInt->setRange(0, 32767);
    page("TAB_Integer", "Domyślna wartość liczbowa:", UP_DefInt);
    EDT_PathDef = new QLineEdit;
    auto* pathButton = new QToolButton;
    pathButton->setText(QStringLiteral("…"));
    pathButton->setToolTip(U("Wybranie domyślnej ścieżki do pliku"));
    connect(pathButton, &QToolButton::clicked, this, [this] {
        const AnsiString chosen = PickDocument(this, A(EDT_PathDef->text()));
        if (!chosen.empty()) EDT_PathDef->setText(Q(chosen));
    });
    page("TAB_Path", "Domyślna wartość ścieżki:", EDT_PathDef, pathButton);
    EDT_DefGfx = new QLineEdit;
    auto* gfxButton = new QToolButton;
    gfxButton->setText(QStringLiteral("…"));
    gfxButton->setToolTip(U("Wybranie domyślnej ścieżki do grafiki"));
    connect(gfxButton, &QToolButton::clicked, this, [this] {
        const AnsiString chosen = foundation::OpenImageFileDialog({}, this);
        if (!chosen.empty()) EDT_DefGfx->setText(Q(chosen));
    });
    page("TAB_GFX", "Domyślna wartość ścieżki do grafiki:", EDT_DefGfx, gfxButton);
    EDT_Style = new QLineEdit;
    auto* styleButton = new QToolButton;
    styleButton->setText(QStringLiteral("…"));
    styleButton->setToolTip(U("Zdefiniowanie domyślnego stylu"));
    connect(styleButton, &QToolButton::clicked, this, [this] {
        const auto& edit = app::InsertFileDialogs().editInlineStyle;
        if (!edit) return;
        if (const auto result = edit(A(EDT_Style->text()))) EDT_Style->setText(Q(*result));
    });
    page("TAB_Style", "Domyślna wartość stylu:", EDT_Style, styleButton);
    EDT_TGTWin = new QLineEdit;
    page("TAB_TgtWindow", "Domyślna nazwa okna docelowego:", EDT_TGTWin);
    EDT_Text = new QLineEdit;
    page("TAB_Text", "Domyślna wartość tekstowa:", EDT_Text);
    MEM_DefVal = new QPlainTextEdit;
    MEM_DefVal->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    MEM_DefVal->setLineWrapMode(QPlainTextEdit::NoWrap);
    page("TAB_Memo", "Domyślna wartość wieloliniowa:", MEM_DefVal);
    layout->addWidget(PGC_Editors, 1);
    connect(LST_Type, &QComboBox::currentIndexChanged, PGC_Editors, &QStackedWidget::setCurrentIndex);
    SetDefaultValue(vkColor, "clNone");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setText(U("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(U("&Anuluj"));
    buttons->button(QDialogButtonBox::Help)->setText(U("&Pomoc"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Przycisk_OKClick()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { foundation::OpenHelpTopic(640); });
    layout->addWidget(buttons);
}

uint8_t TFRM_AddMacroVar::Kind() const { return static_cast<uint8_t>(std::max(0, LST_Type->currentIndex())); }

AnsiString TFRM_AddMacroVar::DefaultValue() const {
    switch (Kind()) {
    case vkColor: return MacroColorToText(color_);
    case vkCssClass: return A(EDT_DefClassName->text());
    case vkDate: return A(DAT_Selector->date().toString(QStringLiteral("dd.MM.yyyy")));
    case vkList: {
        AnsiString value;
        for (int i = 0; i < LST_EnumVals->count(); ++i) value += A(LST_EnumVals->itemText(i)) + "\r\n";
        return value;
    }
    case vkNumber: return std::to_string(UP_DefInt->value());
    case vkDocLink: return A(EDT_PathDef->text());
    case vkImageLink: return A(EDT_DefGfx->text());
    case vkStyle: return A(EDT_Style->text());
    case vkWindow: return A(EDT_TGTWin->text());
    case vkText: return A(EDT_Text->text());
    default: return EditorText(MEM_DefVal);
    }
}

void TFRM_AddMacroVar::SetDefaultValue(uint8_t kind, const AnsiString& value) {
    switch (kind) {
    case vkColor:
        color_ = MacroColorFromText(value);
        BTN_Color_Sel->setText(color_ == kMacroNoColor ? QString() : Q(ColorToHtmlHex(color_)));
        break;
    case vkCssClass: EDT_DefClassName->setText(Q(value)); break;
    case vkDate: {
        int y = 0, m = 0, d = 0;
        if (!ParseMacroDate(value, y, m, d)) throw foundation::Error("'" + value + "' is not a valid date");
        DAT_Selector->setDate(QDate(y, m, d));
        break;
    }
    case vkList:
        LST_EnumVals->clear();
        for (const QString& item : Q(value).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) LST_EnumVals->addItem(item);
        break;
    case vkNumber: UP_DefInt->setValue(std::atoi(value.c_str())); break;
    case vkDocLink: EDT_PathDef->setText(Q(value)); break;
    case vkImageLink: EDT_DefGfx->setText(Q(value)); break;
    case vkStyle: EDT_Style->setText(Q(value)); break;
    case vkWindow: EDT_TGTWin->setText(Q(value)); break;
    case vkText: EDT_Text->setText(Q(value)); break;
    default: SetEditorText(MEM_DefVal, value); break;
    }
}

bool TFRM_AddMacroVar::Przycisk_OKClick() {
    const QString name = EDT_VarName->text().trimmed();
    EDT_VarName->setText(name);
    if (name.isEmpty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Zmienna musi posiadać nazwę!", this);
        return false;
    }
    if (!EDT_VarName->isEnabled()) return true;
    if (TFRM_MacroCodeAdd* editor = MacroCodeAddForm(); editor && editor->INS_Variables->FindRow(A(name)) >= 0) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Zmienna o takiej nazwie już istnieje. Wybierz inną nazwę!", this);
        return false;
    }
    return true;
}

// ---- the block dialog ----

TFRM_MacroCodeBlock::TFRM_MacroCodeBlock(QWidget* parent) : QDialog(parent) {
    setObjectName("TFRM_MacroCodeBlock");
    setWindowTitle(U("Dodanie bloku szablonu"));
    resize(560, 420);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(U("Nazwa:"), this), 0, 0);
    EDT_BlockName = new QLineEdit(this);
    EDT_BlockName->setObjectName("EDT_BlockName");
    layout->addWidget(EDT_BlockName, 0, 1);
    DM_Block = NewCodeEditor(this);
    DM_Block->setObjectName("DM_Block");
    DM_Block->setToolTip(U("Treść bloku szablonu"));
    layout->addWidget(DM_Block, 1, 0, 6, 2);
    layout->addWidget(new QLabel(U("Zmienne:"), this), 0, 2);
    LST_Variables = new QListWidget(this);
    LST_Variables->setObjectName("LST_Variables");
    layout->addWidget(LST_Variables, 1, 2);
    auto* varButtons = new QHBoxLayout;
    auto* insertVar = new QPushButton(U("Wstaw"), this);
    insertVar->setObjectName("BTN_InsertVariable");
    auto* addVar = new QPushButton(U("Dodaj"), this);
    addVar->setObjectName("BNT_AddVariable");
    varButtons->addWidget(insertVar);
    varButtons->addWidget(addVar);
    layout->addLayout(varButtons, 2, 2);
    layout->addWidget(new QLabel(U("Bloki:"), this), 3, 2);
    LST_Blocks_B = new QListWidget(this);
    LST_Blocks_B->setObjectName("LST_Blocks_B");
    layout->addWidget(LST_Blocks_B, 4, 2);
    auto* insertBlock = new QPushButton(U("Wstaw"), this);
    insertBlock->setObjectName("BTN_InsertBlock1");
    layout->addWidget(insertBlock, 5, 2);
    connect(insertVar, &QPushButton::clicked, this, [this] { InsertMarker("%pvar%", LST_Variables); });
    connect(insertBlock, &QPushButton::clicked, this, [this] { InsertMarker("%pblock%", LST_Blocks_B); });
    connect(addVar, &QPushButton::clicked, this, [this] {
        TFRM_MacroCodeAdd* editor = MacroCodeAddForm();
        if (!editor) return;
        const int before = editor->INS_Variables->rowCount();
        editor->BTN_Variables_AddClick();
        if (editor->INS_Variables->rowCount() == before) return;
        const AnsiString added = editor->INS_Variables->RowName(editor->INS_Variables->rowCount() - 1);
        LST_Variables->clear();
        for (const AnsiString& n : editor->VariableNames()) LST_Variables->addItem(Q(n));
        const auto found = LST_Variables->findItems(Q(added), Qt::MatchExactly);
        if (!found.isEmpty()) LST_Variables->setCurrentItem(found.front());
        DM_Block->setFocus();
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setText(U("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(U("&Anuluj"));
    buttons->button(QDialogButtonBox::Help)->setText(U("&Pomoc"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Przycisk_OKClick()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { foundation::OpenHelpTopic(630); });
    layout->addWidget(buttons, 7, 0, 1, 3);
}

void TFRM_MacroCodeBlock::InsertMarker(const char* marker, QListWidget* list) {
    if (!list->currentItem()) return;
    InsertAtCaret(DM_Block, AnsiString(marker) + A(list->currentItem()->text()) + marker);
    DM_Block->setFocus();
}

bool TFRM_MacroCodeBlock::Przycisk_OKClick() {
    TFRM_MacroCodeAdd* editor = MacroCodeAddForm();
    if (!editor) return false;
    const AnsiString name = A(EDT_BlockName->text());
    if (name.empty()) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Musisz podać nazwę dla tworzonego bloku!", this);
        return false;
    }
    for (const AnsiString& n : editor->BlockNames())
        if (language::SameText(n, name) && !(EditMode && n == EditedName)) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Blok o podanej nazwie już istnieje! Wprowadź inną nazwę.", this);
            return false;
        }
    return true;
}

} // namespace tools::ui
