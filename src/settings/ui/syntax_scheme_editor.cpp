// The syntax scheme editor window (TFRM_SyntaxSchemeEditor): its layout, the scheme list and files, and the live preview.
#include "settings/ui/syntax_scheme_editor.h"

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/project_and_folder.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "editor/view/editor_store_options.h"
#include "foundation/files.h"
#include "foundation/question_sets.h"
#include "foundation/theme_colors.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "language/parsers.h"
#include "settings/definition_names.h"
#include "settings/scheme_editing.h"
#include "settings/ui/definition_editor_widgets.h"
#include "settings/ui/settings_pages.h"
#include "settings/ui/syntax_scheme_internals.h"

namespace settings::ui {

namespace {

constexpr int kDarkPreview = 2565927;

// The block tree with its drag and drop: a drop without Ctrl puts the block before the
// target, with Ctrl as its last child.
class TBlockTree : public QTreeWidget {
public:
    TBlockTree(QWidget* parent, std::function<bool(int, int, bool, bool)> drop) : QTreeWidget(parent), drop_(std::move(drop)) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::InternalMove);
    }

protected:
    void dragMoveEvent(QDragMoveEvent* event) override {
        QTreeWidgetItem* target = itemAt(event->position().toPoint());
        QTreeWidgetItem* dragged = currentItem();
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        if (target && dragged &&
            drop_(dragged->data(0, Qt::UserRole).toInt(), target->data(0, Qt::UserRole).toInt(), ctrl, true))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent* event) override {
        QTreeWidgetItem* target = itemAt(event->position().toPoint());
        QTreeWidgetItem* dragged = currentItem();
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        if (!target || !dragged) return;
        drop_(dragged->data(0, Qt::UserRole).toInt(), target->data(0, Qt::UserRole).toInt(),
              event->modifiers() & Qt::ControlModifier, false);
    }

private:
    std::function<bool(int, int, bool, bool)> drop_;
};

} // namespace

QToolButton* SchemeTool(QWidget* parent, const char* name, const char* text, const char* hint) {
    QToolButton* b = EditorTool(parent, name, text, hint);
    b->setAutoRaise(true);
    return b;
}

AnsiString SchemesFolder() { return language::TParsers::SchemeFolder(); }

TFRM_SyntaxSchemeEditor::TFRM_SyntaxSchemeEditor(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_SyntaxSchemeEditor");
    setWindowTitle(Q("Edytor schematów kolorowania"));
    scheme_ = std::make_unique<editor::TSyntaxScheme>();
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    LST_Schemes = new QComboBox(this);
    LST_Schemes->setObjectName("LST_Schemes");
    LST_Schemes->setToolTip(Q("Dostępne schematy kolorowania"));
    LST_Schemes->setMinimumWidth(260);
    top->addWidget(LST_Schemes);
    const auto button = [&](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(Q(caption), this);
        b->setObjectName(name);
        if (*hint) b->setToolTip(Q(hint));
        b->setAutoDefault(false);
        top->addWidget(b);
        return b;
    };
    BTN_Scheme_New = button("BTN_Scheme_New", "Nowy", "Nowy schemat kolorowania");
    BTN_Scheme_Open = button("BTN_Scheme_Open", "Otwórz", "Otwórz z dysku");
    BTN_Scheme_Save = button("BTN_Scheme_Save", "Zapisz", "");
    BTN_Scheme_SaveAs = button("BTN_Scheme_SaveAs", "Zapisz jako...", "Zapisz jako");
    top->addStretch();
    BTN_Help = button("BTN_Help", "Pomoc", "");
    layout->addLayout(top);

    auto* split = new QSplitter(Qt::Vertical, this);
    auto* upper = new QSplitter(Qt::Horizontal, split);
    pgcSchemeElems = new QTabWidget(upper);
    pgcSchemeElems->setObjectName("pgcSchemeElems");
    auto* blocksPage = new QWidget(pgcSchemeElems);
    blocksPage->setObjectName("TAB_SchemeBlocks");
    auto* bl = new QVBoxLayout(blocksPage);
    auto* blockBar = new QHBoxLayout;
    BTN_Block_Add = SchemeTool(blocksPage, "BTN_Block_Add", "+", "Dodaj");
    BTN_Block_Del = SchemeTool(blocksPage, "BTN_Block_Del", "−", "Usuń");
    BTN_Block_CopyFromFile = SchemeTool(blocksPage, "BTN_Block_CopyFromFile", "⇩", "Kopiuj blok z innego schematu");
    BTN_Block_Edit = SchemeTool(blocksPage, "BTN_Block_Edit", "✎", "Edytuj");
    for (QToolButton* b : {BTN_Block_Add, BTN_Block_Del, BTN_Block_CopyFromFile, BTN_Block_Edit}) blockBar->addWidget(b);
    blockBar->addStretch();
    bl->addLayout(blockBar);
    trvBlocks = new TBlockTree(blocksPage, [this](int dragged, int target, bool asChild, bool onlyAsk) {
        if (onlyAsk) return CanDropBlock(*scheme_, dragged, target, asChild);
        return DropBlockOn(dragged, target, asChild);
    });
    trvBlocks->setObjectName("trvBlocks");
    trvBlocks->setToolTip(Q("Lista bloków składniowych"));
    trvBlocks->setHeaderHidden(true);
    bl->addWidget(trvBlocks);
    pgcSchemeElems->addTab(blocksPage, Q("Bloki"));
    auto* stylesPage = new QWidget(pgcSchemeElems);
    stylesPage->setObjectName("TAB_Styles");
    auto* sl = new QVBoxLayout(stylesPage);
    auto* styleBar = new QHBoxLayout;
    BTN_Style_Add = SchemeTool(stylesPage, "BTN_Style_Add", "+", "Dodaj");
    BTN_Style_Del = SchemeTool(stylesPage, "BTN_Style_Del", "−", "Usuń");
    BTN_Style_Edit = SchemeTool(stylesPage, "BTN_Style_Edit", "✎", "Edytuj");
    BTN_Style_Del->setEnabled(false);
    BTN_Style_Edit->setEnabled(false);
    for (QToolButton* b : {BTN_Style_Add, BTN_Style_Del, BTN_Style_Edit}) styleBar->addWidget(b);
    styleBar->addStretch();
    sl->addLayout(styleBar);
    LST_Styles = new QTreeWidget(stylesPage);
    LST_Styles->setObjectName("LST_Styles");
    LST_Styles->setToolTip(Q("Lista dostępnych stylów"));
    LST_Styles->setHeaderHidden(true);
    LST_Styles->setRootIsDecorated(false);
    LST_Styles->setSortingEnabled(true);
    LST_Styles->sortByColumn(0, Qt::AscendingOrder);
    sl->addWidget(LST_Styles);
    pgcSchemeElems->addTab(stylesPage, Q("Style"));
    pgcBlockElems = new QTabWidget(upper);
    pgcBlockElems->setObjectName("pgcBlockElems");
    BuildPages();
    upper->setStretchFactor(1, 3);

    auto* previewBox = new QWidget(split);
    auto* pl = new QVBoxLayout(previewBox);
    pl->setContentsMargins(0, 0, 0, 0);
    auto* previewBar = new QHBoxLayout;
    previewBar->addWidget(new QLabel(Q("Podgląd schematu kolorowania:"), previewBox));
    BTN_NoReadOnly = SchemeTool(previewBox, "BTN_NoReadOnly", "✎", "Umożliwiaj modyfikację tekstu podglądu");
    BTN_NoReadOnly->setCheckable(true);
    BTN_Preview_Default = SchemeTool(previewBox, "BTN_Preview_Default", "☰", "Użyj domyślnego tekstu podglądu");
    BTN_Preview_CurrentDoc = SchemeTool(previewBox, "BTN_Preview_CurrentDoc", "▤", "Uzyj bieżącego dokumentu jako podglądu");
    BTN_Preview_File = SchemeTool(previewBox, "BTN_Preview_File", "…", "Użyj wybranego pliku jako dokumentu podglądu");
    for (QToolButton* b : {BTN_NoReadOnly, BTN_Preview_Default, BTN_Preview_CurrentDoc, BTN_Preview_File})
        previewBar->addWidget(b);
    previewBar->addStretch();
    pl->addLayout(previewBar);
    DC_Preview = new editor::TDCMemo(previewBox);
    DC_Preview->setObjectName("DC_Preview");
    DC_Preview->setToolTip(Q("Podgląd schematu kolorowania"));
    DC_Preview->Properties().UseGlobalOptions = false;
    DC_Preview->Properties().UseMonoFont = !editor::stored::UseTTFFontInDCM;
    DC_Preview->PropertiesChanged();
    DC_Preview->Source().SetReadOnly(true);
    DC_Preview->SetSyntaxParser(&SyntaxParser1);
    pl->addWidget(DC_Preview);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    connect(BTN_Scheme_New, &QPushButton::clicked, this, [this] {
        if (ConfirmDiscardChanges()) NewScheme();
    });
    connect(BTN_Scheme_Open, &QPushButton::clicked, this, [this] {
        if (!ConfirmDiscardChanges()) return;
        const AnsiString path =
            foundation::ExecuteOpenDialog(SchemesFolder(), "Schematy kolorowania|*.sch", "Otwórz schemat kolorowania...", this);
        if (!path.empty()) LoadSchemeFile(path);
    });
    connect(BTN_Scheme_Save, &QPushButton::clicked, this, [this] { BTN_Scheme_SaveClick(); });
    connect(BTN_Scheme_SaveAs, &QPushButton::clicked, this, [this] { BTN_Scheme_SaveAsClick(); });
    connect(BTN_Help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(900); });
    connect(LST_Schemes, &QComboBox::activated, this, [this] { LST_SchemesChange(); });
    connect(trvBlocks, &QTreeWidget::currentItemChanged, this, [this] { trvBlocksChange(); });
    connect(trvBlocks, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (BTN_Block_Edit->isEnabled()) BTN_Block_EditClick();
    });
    connect(trvBlocks, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (item == trvBlocks->topLevelItem(0)) item->setExpanded(true);
    });
    connect(BTN_Block_Add, &QToolButton::clicked, this, [this] { BTN_Block_AddClick(); });
    connect(BTN_Block_Edit, &QToolButton::clicked, this, [this] { BTN_Block_EditClick(); });
    connect(BTN_Block_Del, &QToolButton::clicked, this, [this] { BTN_Block_DelClick(); });
    connect(BTN_Block_CopyFromFile, &QToolButton::clicked, this, [this] { BTN_Block_CopyFromFileClick(); });
    connect(LST_Styles, &QTreeWidget::currentItemChanged, this, [this] {
        const bool any = LST_Styles->currentItem() != nullptr;
        BTN_Style_Del->setEnabled(any);
        BTN_Style_Edit->setEnabled(any);
    });
    connect(LST_Styles, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (BTN_Style_Edit->isEnabled()) BTN_Style_EditClick();
    });
    connect(BTN_Style_Add, &QToolButton::clicked, this, [this] { BTN_Style_AddClick(); });
    connect(BTN_Style_Edit, &QToolButton::clicked, this, [this] { BTN_Style_EditClick(); });
    connect(BTN_Style_Del, &QToolButton::clicked, this, [this] { BTN_Style_DelClick(); });
    connect(BTN_NoReadOnly, &QToolButton::toggled, this, [this](bool on) {
        DC_Preview->Source().SetReadOnly(!on);
        DC_Preview->viewport()->setCursor(on ? Qt::IBeamCursor : Qt::ArrowCursor);
    });
    connect(BTN_Preview_Default, &QToolButton::clicked, this,
            [this] { SetPreviewText(SyntaxParser1.SyntaxScheme().SampleText); });
    connect(BTN_Preview_CurrentDoc, &QToolButton::clicked, this, [this] {
        if (documents::TFileObject* doc = documents::ActiveTextDocument(); doc && doc->MemoSource)
            SetPreviewText(doc->MemoSource->Lines().GetTextStr());
    });
    connect(BTN_Preview_File, &QToolButton::clicked, this, [this] { PreviewFromFile(); });
    DC_Preview->Events.OnStateChange = [this](editor::TCustomDCMemo&, editor::TMemoStates states) {
        if (states.Has(editor::msEdited) && !previewFlag_) MarkSchemeChanged();
    };

    BTN_Preview_CurrentDoc->setEnabled(documents::FileObjects().GetActiveIndex() != -1);
    pgcBlockElems->setCurrentIndex(0);
    pgcSchemeElems->setCurrentIndex(0);
    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(1200, 820);
    setWindowState(windowState() | Qt::WindowMaximized);
    NewScheme();
}

TFRM_SyntaxSchemeEditor::~TFRM_SyntaxSchemeEditor() { DC_Preview->SetSyntaxParser(nullptr); }

editor::TSyntaxBlock* TFRM_SyntaxSchemeEditor::CurrentBlock() { return BlockByID(*scheme_, currentBlockId_); }

// ---- scheme files

void TFRM_SyntaxSchemeEditor::NewScheme() {
    scheme_ = std::make_unique<editor::TSyntaxScheme>();
    ResetToNewScheme(*scheme_);
    SyntaxParser1.SetSyntaxScheme(*scheme_);
    previewFlag_ = true;
    DC_Preview->Source().SetReadOnly(false);
    DC_Preview->Source().Lines().SetTextStr("");
    DC_Preview->Source().SetReadOnly(!BTN_NoReadOnly->isChecked());
    previewFlag_ = false;
    fileName_.clear();
    RefreshEditor();
    RefreshSchemeList();
    changed_ = false;
}

void TFRM_SyntaxSchemeEditor::RefreshEditor() {
    BuildBlockTree();
    RefreshStylesList();
    SyncBlockOrderToTree(*scheme_);
    SelectBlockNode(0);
}

void TFRM_SyntaxSchemeEditor::BuildBlockTree() { FillBlockTree(trvBlocks, *scheme_); }

void TFRM_SyntaxSchemeEditor::SelectBlockNode(int id) {
    for (QTreeWidgetItemIterator it(trvBlocks); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == id) {
            trvBlocks->setCurrentItem(*it);
            break;
        }
    trvBlocksChange();
}

void TFRM_SyntaxSchemeEditor::trvBlocksChange() {
    QTreeWidgetItem* node = trvBlocks->currentItem();
    const bool editable = node && node != trvBlocks->topLevelItem(0);
    BTN_Block_Del->setEnabled(editable);
    BTN_Block_Edit->setEnabled(editable);
    if (!node)
        currentBlockId_ = 0;
    else if (node->data(0, Qt::UserRole).toInt() < 0)
        currentBlockId_ = scheme_->SyntaxBlocks.empty() ? 0 : scheme_->SyntaxBlocks.front().ID;
    else
        currentBlockId_ = node->data(0, Qt::UserRole).toInt();
    // A scheme without block 0 shows its first block.
    if (!CurrentBlock() && !scheme_->SyntaxBlocks.empty()) currentBlockId_ = scheme_->SyntaxBlocks.front().ID;
    ShowBlock();
}

bool TFRM_SyntaxSchemeEditor::LoadSchemeFile(const AnsiString& path) {
    if (!foundation::FileExistsSafe(path)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Plik nie istnieje!", this);
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        scheme_->LoadFromFile(path);
    } catch (const std::exception&) {
        QApplication::restoreOverrideCursor();
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba załadowania schematu kolorowania nie powiodła się!",
                                   this);
        return false;
    }
    fileName_ = path;
    RefreshEditor();
    if (!selecting_) RefreshSchemeList();
    changed_ = false;
    SetPreviewText(scheme_->SampleText);
    ApplySchemeToPreview();
    QApplication::restoreOverrideCursor();
    return true;
}

bool TFRM_SyntaxSchemeEditor::SaveSchemeFile(const AnsiString& path) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool wasChanged = changed_;
    try {
        PrepareSchemeForSave(*scheme_);
        RefreshStylesList();
        BuildBlockTree();
        SelectBlockNode(currentBlockId_);
        scheme_->SampleText = DC_Preview->Source().Lines().GetTextStr();
        const size_t slash = path.rfind('/');
        AnsiString base = slash == AnsiString::npos ? path : path.substr(slash + 1);
        if (const size_t dot = base.rfind('.'); dot != AnsiString::npos) base.erase(dot);
        scheme_->Name = base;
        scheme_->SaveToFile(path);
        changed_ = false;
        const AnsiString registryName = SchemeNameOfPath(path);
        if (!registryName.empty() && language::Parsers().IsParserLoaded(registryName))
            language::Parsers().ReloadParser(registryName);
    } catch (const std::exception&) {
        changed_ = wasChanged;
        QApplication::restoreOverrideCursor();
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba zapisania schematu nie powiodła się!", this);
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

void TFRM_SyntaxSchemeEditor::BTN_Scheme_SaveClick() {
    if (!fileName_.empty())
        SaveSchemeFile(fileName_);
    else
        BTN_Scheme_SaveAsClick();
}

void TFRM_SyntaxSchemeEditor::BTN_Scheme_SaveAsClick() {
    AnsiString path = fileName_.empty() ? SchemesFolder() : fileName_;
    if (!foundation::ExecuteSaveAsDialog("Zapisz schemat jako...", "Schematy kolorowania|*.sch", ".sch", path, this)) return;
    fileName_ = path;
    RefreshSchemeList();
    SaveSchemeFile(fileName_);
}

bool TFRM_SyntaxSchemeEditor::ConfirmDiscardChanges() {
    if (asking_) return false;
    if (!changed_) return true;
    asking_ = true;
    const int answer = foundation::AskQuestionDlg(
        "", "Edytowany schemat został zmieniony.\r\n\r\nCzy chcesz zapisać zmiany?", foundation::kAskYesNoCancel, this);
    bool result = false;
    if (answer == 0) {
        result = true;
    } else if (answer == 1) {
        BTN_Scheme_SaveClick();
        result = !changed_;
    }
    asking_ = false;
    return result;
}

void TFRM_SyntaxSchemeEditor::closeEvent(QCloseEvent* event) {
    if (ConfirmDiscardChanges())
        event->accept();
    else
        event->ignore();
}

void TFRM_SyntaxSchemeEditor::reject() {
    if (ConfirmDiscardChanges()) QDialog::reject();
}

void TFRM_SyntaxSchemeEditor::RefreshSchemeList() {
    const std::vector<AnsiString> names = language::Parsers().GetSchemeNames();
    LST_Schemes->clear();
    AnsiString folder = SchemesFolder();
    int selected = -1;
    if (fileName_.empty()) {
        LST_Schemes->addItem(Q("<bez nazwy>"));
        selected = 0;
    } else {
        const size_t slash = fileName_.rfind('/');
        const AnsiString dir = fileName_.substr(0, slash + 1);
        const AnsiString file = fileName_.substr(slash + 1);
        if (!SameTextNoCase(dir, folder)) {
            LST_Schemes->addItem(AnsiQ("(...) " + file));
            selected = 0;
        } else {
            const AnsiString name = SchemeNameOfPath(fileName_);
            const auto it = std::find_if(names.begin(), names.end(), [&](const AnsiString& n) { return SameTextNoCase(n, name); });
            if (it == names.end()) {
                LST_Schemes->addItem(AnsiQ("<" + name + ">"));
                selected = 0;
            } else {
                selected = static_cast<int>(it - names.begin());
            }
        }
    }
    const int offset = LST_Schemes->count();
    for (const AnsiString& n : names) LST_Schemes->addItem(AnsiQ(n));
    if (selected >= 0) LST_Schemes->setCurrentIndex(offset == 1 && selected == 0 ? 0 : selected + offset);
}

void TFRM_SyntaxSchemeEditor::LST_SchemesChange() {
    const QString entry = LST_Schemes->currentText();
    if (entry.isEmpty() || entry.startsWith('<') || entry.startsWith(QStringLiteral("(...) "))) return;
    const AnsiString path = SchemesFolder() + QAnsi(entry) + ".sch";
    if (SameTextNoCase(path, fileName_)) return;
    if (!ConfirmDiscardChanges()) {
        RefreshSchemeList();
        return;
    }
    selecting_ = true;
    LoadSchemeFile(path);
    selecting_ = false;
    const editor::TColor back = entry.contains(QStringLiteral(" - dark")) ? kDarkPreview : editor::clWindow;
    DC_Preview->Properties().Color = back;
    DC_Preview->Properties().GutterBackColor = back;
    DC_Preview->Properties().GutterBrush.Color = back;
    DC_Preview->Properties().GutterLineColor = back;
    DC_Preview->PropertiesChanged();
}

void TFRM_SyntaxSchemeEditor::OpenSchemeByName(const AnsiString& name) {
    RefreshSchemeList();
    AnsiString wanted = name;
    if (foundation::isDarkMode) wanted += " - dark";
    int index = -1;
    for (int i = 0; i < LST_Schemes->count(); ++i)
        if (SameTextNoCase(QAnsi(LST_Schemes->itemText(i)), wanted)) index = i;
    // Without a dark variant on disk the scheme itself is edited.
    if (index < 0)
        for (int i = 0; i < LST_Schemes->count(); ++i)
            if (SameTextNoCase(QAnsi(LST_Schemes->itemText(i)), name)) index = i;
    LST_Schemes->setCurrentIndex(index);
    LST_SchemesChange();
    LST_Schemes->setEnabled(false);
    BTN_Scheme_New->setEnabled(false);
    BTN_Scheme_Open->setEnabled(false);
    lockedScheme_ = true;
}

void TFRM_SyntaxSchemeEditor::MarkSchemeChanged() {
    if (filling_) return;
    ApplySchemeToPreview();
    changed_ = true;
}

void TFRM_SyntaxSchemeEditor::ApplySchemeToPreview() {
    SyntaxParser1.SetSyntaxScheme(*scheme_);
    DC_Preview->viewport()->update();
}

void TFRM_SyntaxSchemeEditor::SetPreviewText(const AnsiString& text) {
    previewFlag_ = true;
    const bool readOnly = DC_Preview->Source().ReadOnly();
    DC_Preview->Source().SetReadOnly(false);
    DC_Preview->Source().Lines().SetTextStr(text + "\r\n");
    DC_Preview->Source().SetReadOnly(readOnly);
    previewFlag_ = false;
}

void TFRM_SyntaxSchemeEditor::PreviewFromFile() {
    const AnsiString path = foundation::ExecuteOpenDialog(app::BrowserFolder(), "Wszystkie pliki|*", "", this);
    if (path.empty() || !foundation::FileExistsSafe(path)) {
        SetPreviewText(SyntaxParser1.SyntaxScheme().SampleText);
        if (!path.empty()) foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Plik nie istnieje!", this);
        return;
    }
    try {
        SetPreviewText(foundation::LoadFileToString(path));
    } catch (const std::exception&) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba załadowania pliku nie powiodła się!", this);
    }
}

} // namespace settings::ui
