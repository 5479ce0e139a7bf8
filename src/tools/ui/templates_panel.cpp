#include "tools/ui/templates_panel.h"

#include <algorithm>
#include <filesystem>

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/file_dialog_filters.h"
#include "app/insert_file.h"
#include "app/text_utilities.h"
#include "app/ui/input_boxes.h"
#include "documents/declared_charset.h"
#include "documents/document_classes.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "editor/model/memo_source.h"
#include "foundation/encodings.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/question_sets.h"
#include "foundation/small_conversions.h"
#include "foundation/text_replace.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"
#include "tools/macro_hot_keys.h"
#include "tools/ui/template_variable_rows.h"

namespace tools::ui {

namespace fs = std::filesystem;

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;  // 0 folder, 1 template, 2 page-template file
constexpr int kLevelRole = Qt::UserRole + 2;
constexpr int kBlockTextRole = Qt::UserRole;

QString Q(const AnsiString& s) { return platform::AnsiToQString(s); }
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
AnsiString A(const QString& s) { return platform::QStringToAnsi(s); }
AnsiString Ansi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

AnsiString PathOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, kPathRole).toByteArray().toStdString() : AnsiString();
}

TPreviewBrowserFactory& BrowserFactory() {
    static TPreviewBrowserFactory factory;
    return factory;
}

struct TypeInfo {
    const char* caption;
    const bool* sourceView;
};

const TypeInfo& TypeOf(int type) {
    static const TypeInfo kTypes[] = {
        {"Szablon", &foundation::MacroCode_SrcPrv_MacroCode},
        {"Skrypt JavaScript", &foundation::MacroCode_SrcPrv_JavaScript},
        {"Skrypt JScript", &foundation::MacroCode_SrcPrv_JScript},
        {"Skrypt VBScript", &foundation::MacroCode_SrcPrv_VBScript},
        {"Skrypt PHP", &foundation::MacroCode_SrcPrv_PHP},
        {"Skrypt PERL", &foundation::MacroCode_SrcPrv_Perl},
        {"Kod obrazka", &foundation::MacroCode_SrcPrv_Image},
        {"Kod obiektu", &foundation::MacroCode_SrcPrv_Object},
        {"Szablon nowego dokumentu", &foundation::MacroCode_SrcPrv_Template},
        {"Znak specjalny", &foundation::MacroCode_SrcPrv_SpecChar},
    };
    return kTypes[std::clamp(type, 0, 9)];
}

std::vector<std::pair<AnsiString, bool>> ListFolder(const AnsiString& folder) {
    std::vector<std::pair<AnsiString, bool>> entries;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(platform::AnsiToNativePath(folder)), ec)) {
        const AnsiString name = platform::NativeToAnsiPath(entry.path().filename().string());
        entries.emplace_back(name, entry.is_directory(ec));
    }
    return entries;
}

bool EndsWithNoCase(const AnsiString& name, std::string_view ext) {
    return name.size() >= ext.size() && language::SameText(std::string_view(name).substr(name.size() - ext.size()), ext);
}

// The tree: only a template (not a folder) dragged inside it is accepted.
class TTemplateTree : public QTreeWidget {
public:
    std::function<void(QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool copy)> onDrop;
    std::function<bool(QKeyEvent*)> onKey;

protected:
    void dropEvent(QDropEvent* event) override {
        QTreeWidgetItem* dragged = currentItem();
        QTreeWidgetItem* target = itemAt(event->position().toPoint());
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        if (dragged && target && onDrop)
            onDrop(dragged, target, (event->modifiers() & Qt::ControlModifier) != 0);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (onKey && onKey(event)) return;
        QTreeWidget::keyPressEvent(event);
    }
};

// A command of the panel: a file that cannot be written is reported, never thrown
// through the event loop.
template <class Fn>
auto Guarded(QWidget* owner, Fn fn) {
    return [owner, fn] {
        try {
            fn();
        } catch (const std::exception& e) {
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", platform::AnsiToQString(e.what()).toStdString(), owner);
        }
    };
}

} // namespace

void SetTemplatePreviewBrowserFactory(TPreviewBrowserFactory factory) { BrowserFactory() = std::move(factory); }

TMacroCodeFrame::TMacroCodeFrame(QWidget* parent) : QWidget(parent) {
    setObjectName("TMacroCodeFrame");
    BuildUi();
    checked_ = static_cast<TInsertChecked>(std::clamp(foundation::MacroCodeInsertStyle, 0, 3));
    if (!foundation::RememberLastUsedInsert) checked_ = ichInsert;
    for (QAction* a : modes_->actions())
        if (a->data().toInt() == checked_ && foundation::RememberLastUsedInsert) a->setChecked(true);
    std::error_code ec;
    fs::create_directories(fs::path(platform::AnsiToNativePath(foundation::TemplatesRoot())), ec);
    RefreshTree();
    Utworz_MSIE();
    BTN_ShowMacroPreview->setChecked(foundation::MacroCode_ShowPreview);
    RefreshPreview();
}

TMacroCodeFrame::~TMacroCodeFrame() { DeletePreviewFile(); }

void TMacroCodeFrame::BuildUi() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    TBT_MacroCodeTB = new QToolBar(this);
    TBT_MacroCodeTB->setObjectName("TBT_MacroCodeTB");
    TBT_MacroCodeTB->setIconSize(QSize(16, 16));
    QStyle* st = style();
    auto add = [this](const char* name, QStyle::StandardPixmap icon, const char* caption, const char* hint) {
        QAction* a = TBT_MacroCodeTB->addAction(style()->standardIcon(icon), U(caption));
        a->setObjectName(name);
        a->setToolTip(U(hint));
        return a;
    };
    BTN_AddCategory = add("BTN_AddCategory", QStyle::SP_FileDialogNewFolder, "Dodaj kategorię", "Dodanie kategorii szablonów");
    TBT_MacroCodeTB->addSeparator();
    BTN_AddMacro = add("BTN_AddMacro", QStyle::SP_FileIcon, "Dodaj szablon", "Dodanie nowego szablonu");
    BTN_DelMacro = add("BTN_DelMacro", QStyle::SP_TrashIcon, "Usuń", "Usunięcie wybranego szablonu lub kategorii");
    BTN_EditMacro = add("BTN_EditMacro", QStyle::SP_FileDialogDetailedView, "Edytuj", "Modyfikacja wybranego szablonu lub nazwy kategorii");
    TBT_MacroCodeTB->addSeparator();

    MacroCode_SubMenuItems = new QMenu(this);
    MacroCode_SubMenuItems->setObjectName("MacroCode_SubMenuItems");
    modes_ = new QActionGroup(this);
    modes_->setExclusive(true);
    auto mode = [this](const char* name, const char* caption, TInsertChecked value) {
        QAction* a = new QAction(U(caption), this);
        a->setObjectName(name);
        a->setCheckable(true);
        a->setData(static_cast<int>(value));
        modes_->addAction(a);
        return a;
    };
    ACT_InsertToDoc = mode("ACT_InsertToDoc", "Wstaw szablon w pozycji kursora", ichInsert);
    ACT_InsertToDoc_NoCenter = mode("ACT_InsertToDoc_NoCenter", "Wstaw szablon bez środka", ichInsertNoCenter);
    ACT_CreateNewDoc = mode("ACT_CreateNewDoc", "Utwórz nowy dokument z szablonu", ichCreateNewDoc);
    ACT_InsertLeftHead = mode("ACT_InsertLeftHead", "Wstaw szablon z lewą częścią do HEAD", ichInsertLeftHead);
    MacroCode_SubMenuItems->addAction(ACT_InsertToDoc);
    MacroCode_SubMenuItems->addAction(ACT_InsertToDoc_NoCenter);
    MacroCode_SubMenuItems->addAction(ACT_InsertLeftHead);
    MacroCode_SubMenuItems->addSeparator();
    MacroCode_SubMenuItems->addAction(ACT_CreateNewDoc);
    connect(ACT_InsertToDoc, &QAction::triggered, this, Guarded(this, [this] { ACT_InsertToDocExecute(); }));
    connect(ACT_InsertToDoc_NoCenter, &QAction::triggered, this, Guarded(this, [this] { ACT_InsertToDoc_NoCenterExecute(); }));
    connect(ACT_InsertLeftHead, &QAction::triggered, this, Guarded(this, [this] { ACT_InsertLeftHeadExecute(); }));
    connect(ACT_CreateNewDoc, &QAction::triggered, this, Guarded(this, [this] { ACT_CreateNewDocExecute(); }));
    connect(MacroCode_SubMenuItems, &QMenu::aboutToShow, this, [this] { UpdateInsertActions(); });

    BTN_InsertMacro = new QToolButton(this);
    BTN_InsertMacro->setObjectName("BTN_InsertMacro");
    BTN_InsertMacro->setText(U("Wstaw szablon"));
    BTN_InsertMacro->setToolTip(U("Wstawienie szablonu"));
    BTN_InsertMacro->setIcon(st->standardIcon(QStyle::SP_ArrowRight));
    BTN_InsertMacro->setPopupMode(QToolButton::MenuButtonPopup);
    BTN_InsertMacro->setMenu(MacroCode_SubMenuItems);
    BTN_InsertMacro->setEnabled(false);
    TBT_MacroCodeTB->addWidget(BTN_InsertMacro);
    connect(BTN_InsertMacro, &QToolButton::clicked, this, Guarded(this, [this] { BTN_InsertMacroClick(); }));
    BTN_SetDefTemplate = add("BTN_SetDefTemplate", QStyle::SP_DialogApplyButton, "Ustaw jako domyślny szablon",
                             "Ustawienie wybranego szablonu domyślnym szablonem\r\nlub jeśli ustawiony, wyłączenie domyślnego szablonu.");
    BTN_SetDefTemplate->setEnabled(false);
    BTN_Macrocode_Fold = add("BTN_Macrocode_Fold", QStyle::SP_ArrowUp, "Zwiń wybraną gałąź", "Zwija wybraną kategorię lub gałąź");
    BTN_Makrocode_Unfold = add("BTN_Makrocode_Unfold", QStyle::SP_ArrowDown, "Rozwiń gałąź", "Rozwija wybraną kategorię lub gałąź");
    TBT_MacroCodeTB->addSeparator();
    BTN_ShowMacroPreview = add("BTN_ShowMacroPreview", QStyle::SP_FileDialogContentsView, "Wyświetlaj podgląd",
                               "Włączenie lub wyłączenie automatycznego podglądu szablonów");
    BTN_ShowMacroPreview->setCheckable(true);
    BTN_MacroOpenFolder = add("BTN_MacroOpenFolder", QStyle::SP_DirOpenIcon, "Otwórz folder",
                              "Otwiera folder bieżącego szablonu w Eksploratorze Windows");
    BTN_MacroCodes_Help = add("BTN_MacroCodes_Help", QStyle::SP_DialogHelpButton, "Pomoc", "Pomoc do szablonów");
    layout->addWidget(TBT_MacroCodeTB);

    connect(BTN_AddCategory, &QAction::triggered, this, Guarded(this, [this] { BTN_AddCategoryClick(); }));
    connect(BTN_AddMacro, &QAction::triggered, this, Guarded(this, [this] { BTN_AddMacroClick(); }));
    connect(BTN_DelMacro, &QAction::triggered, this, Guarded(this, [this] { BTN_DelMacroClick(); }));
    connect(BTN_EditMacro, &QAction::triggered, this, Guarded(this, [this] { BTN_EditMacroClick(); }));
    connect(BTN_SetDefTemplate, &QAction::triggered, this, Guarded(this, [this] { BTN_SetDefTemplateClick(); }));
    auto foldAll = [this](bool expand) {
        QTreeWidgetItem* item = SelectedItem();
        if (!item) return;
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* i) {
            i->setExpanded(expand);
            for (int c = 0; c < i->childCount(); ++c) walk(i->child(c));
        };
        walk(item);
        TRE_MacroCode->scrollToItem(item);
    };
    connect(BTN_Macrocode_Fold, &QAction::triggered, this, [foldAll] { foldAll(false); });
    connect(BTN_Makrocode_Unfold, &QAction::triggered, this, [foldAll] { foldAll(true); });
    connect(BTN_ShowMacroPreview, &QAction::toggled, this, [this](bool on) {
        foundation::MacroCode_ShowPreview = on;
        if (IsFolderItem(SelectedItem()))
            ShowPreviewArea(false);
        else
            ShowPreviewArea(SelectedItem() != nullptr);
    });
    connect(BTN_MacroOpenFolder, &QAction::triggered, this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(platform::AnsiToQStringDecodingRefs(SelectedFolder())));
    });
    connect(BTN_MacroCodes_Help, &QAction::triggered, this, [] { foundation::OpenHelpTopic(660); });

    TAB_Templates = new QTabBar(this);
    TAB_Templates->setObjectName("TAB_Templates");
    TAB_Templates->addTab(U("Szablony"));
    TAB_Templates->addTab(U("Zmienne"));
    TAB_Templates->addTab(U("Bloki"));
    connect(TAB_Templates, &QTabBar::currentChanged, this, [this](int page) { SetPage(page); });

    SPL_Prev = new QSplitter(Qt::Vertical, this);
    SPL_Prev->setObjectName("SPL_Prev");
    auto* top = new QWidget(SPL_Prev);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    topLayout->addWidget(TAB_Templates);
    Tab_Makro = new QStackedWidget(top);
    Tab_Makro->setObjectName("Tab_Makro");
    auto* tree = new TTemplateTree;
    TRE_MacroCode = tree;
    TRE_MacroCode->setObjectName("TRE_MacroCode");
    TRE_MacroCode->setHeaderHidden(true);
    TRE_MacroCode->setDragEnabled(true);
    TRE_MacroCode->setAcceptDrops(true);
    TRE_MacroCode->setDragDropMode(QAbstractItemView::InternalMove);
    TRE_MacroCode->setContextMenuPolicy(Qt::CustomContextMenu);
    tree->onDrop = [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool copy) { DropTemplate(dragged, target, copy); };
    tree->onKey = [this](QKeyEvent* event) {
        QTreeWidgetItem* item = SelectedItem();
        const bool onTemplate = item && !IsFolderItem(item);
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!onTemplate) return false;
            if (foundation::MacroCodeEnterDefInsert) {
                if (BTN_InsertMacro->isEnabled()) BTN_InsertMacroClick();
            } else {
                MacroCode_SubMenuItems->popup(TRE_MacroCode->mapToGlobal(QPoint(0, 0)));
            }
            return true;
        case Qt::Key_Menu:
            if (onTemplate) MacroCode_SubMenuItems->popup(TRE_MacroCode->mapToGlobal(QPoint(0, 0)));
            return onTemplate;
        case Qt::Key_Insert: BTN_AddMacroClick(); return true;
        case Qt::Key_Delete: BTN_DelMacroClick(); return true;
        case Qt::Key_F2: BTN_EditMacroClick(); return true;
        case Qt::Key_F5: RefreshTree(); return true;
        case Qt::Key_Escape:
            if (focusEditor) focusEditor();
            return true;
        default: return false;
        }
    };
    connect(TRE_MacroCode, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QTreeWidgetItem* item = TRE_MacroCode->itemAt(pos);
        if (!item) return;
        TRE_MacroCode->setCurrentItem(item);
        if (!IsFolderItem(item)) MacroCode_SubMenuItems->popup(TRE_MacroCode->viewport()->mapToGlobal(pos));
    });
    connect(TRE_MacroCode, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && !IsFolderItem(item)) BTN_InsertMacroClick();
    });
    connect(TRE_MacroCode, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
    Tab_Makro->addWidget(TRE_MacroCode);

    INS_Variables = new TVariableInspector(Tab_Makro, false);
    INS_Variables->onEdited = [this] { TIM_RefreshPrev->start(); };
    INS_Variables->classNames = [] {
        // The class names the active document's style sheets and STYLE blocks define.
        QStringList names;
        if (documents::TFileObject* doc = documents::ActiveTextDocument(); doc && doc->MemoSource) {
            std::vector<AnsiString> classes;
            documents::CollectDocumentClasses(doc->MemoSource->Lines().GetTextStr(), doc->FileName, "", classes);
            for (const AnsiString& c : classes) names << platform::AnsiToQString(c);
        }
        return names;
    };
    INS_Variables->pickDocument = [this](int, const AnsiString& text) {
        AnsiString start = foundation::ReplaceCharCopy(text, '\\', '/');
        if (!start.empty() && start.front() != '/') start = foundation::FolderOf(SelectedPath()) + start;
        return foundation::ExecuteOpenDialog(start, TemplateDocumentFilter(), "Wybierz plik", this);
    };
    INS_Variables->pickImage = [this](int, const AnsiString& text) {
        AnsiString start = foundation::ReplaceCharCopy(text, '\\', '/');
        if (!start.empty() && start.front() != '/') start = foundation::FolderOf(SelectedPath()) + start;
        return foundation::OpenImageFileDialog(start, this);
    };
    INS_Variables->editStyle = [](int, const AnsiString& text) {
        const auto& edit = app::InsertFileDialogs().editInlineStyle;
        if (!edit) return AnsiString();
        const auto result = edit(text);
        return result ? *result : AnsiString();
    };
    Tab_Makro->addWidget(INS_Variables);
    LST_Blocks = new QListWidget(Tab_Makro);
    LST_Blocks->setObjectName("LST_Blocks");
    LST_Blocks->setToolTip(U("Lista dostępnych bloków"));
    connect(LST_Blocks, &QListWidget::itemChanged, this, [this] {
        TIM_RefreshPrev->stop();
        RefreshPreview();
        ApplySourceViewOption();
    });
    Tab_Makro->addWidget(LST_Blocks);
    topLayout->addWidget(Tab_Makro, 1);

    PNL_PreviewW = new QWidget(SPL_Prev);
    PNL_PreviewW->setObjectName("PNL_PreviewW");
    auto* previewLayout = new QVBoxLayout(PNL_PreviewW);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(0);
    auto* previewBar = new QHBoxLayout;
    BTN_ShowBigPreview = new QToolButton(PNL_PreviewW);
    BTN_ShowBigPreview->setObjectName("BTN_ShowBigPreview");
    BTN_ShowBigPreview->setIcon(st->standardIcon(QStyle::SP_TitleBarMaxButton));
    BTN_ShowBigPreview->setToolTip(U("Powiększ podgląd"));
    CHK_ShowSRC = new QCheckBox(U("Pokaż źródło szablonu"), PNL_PreviewW);
    CHK_ShowSRC->setObjectName("CHK_ShowSRC");
    CHK_ShowSRC->setToolTip(U("Wyświetlaj źródło szablonu"));
    previewBar->addWidget(BTN_ShowBigPreview);
    previewBar->addWidget(CHK_ShowSRC);
    previewBar->addStretch(1);
    previewLayout->addLayout(previewBar);
    previewPages = new QStackedWidget(PNL_PreviewW);
    TSM = new QPlainTextEdit(previewPages);
    TSM->setObjectName("TSM");
    TSM->setReadOnly(true);
    TSM->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TSM->setToolTip(U("Podgląd kodu źródłowego"));
    TSM->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    previewPages->addWidget(TSM);
    previewLayout->addWidget(previewPages, 1);
    connect(CHK_ShowSRC, &QCheckBox::toggled, this, [this] { ApplySourceViewOption(); });
    connect(BTN_ShowBigPreview, &QToolButton::clicked, this, [this] {
        QTreeWidgetItem* item = SelectedItem();
        if (!item) return;
        if (IsPageTemplateItem(item)) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(platform::AnsiToQStringDecodingRefs(PathOf(item))));
        } else if (foundation::FileExistsSafe(PreviewFilePath())) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(platform::AnsiToQStringDecodingRefs(PreviewFilePath())));
        } else {
            RefreshPreview();
        }
    });

    PNL_Info = new QWidget(SPL_Prev);
    auto* infoLayout = new QVBoxLayout(PNL_Info);
    infoLayout->setContentsMargins(4, 2, 4, 2);
    LBL_TagInfo = new QLabel(PNL_Info);
    LBL_TagInfo->setObjectName("LBL_TagInfo");
    LBL_TagInfo->setTextFormat(Qt::RichText);
    LBL_TagInfo->setWordWrap(true);
    infoLayout->addWidget(LBL_TagInfo);
    layout->addWidget(SPL_Prev, 1);
    SPL_Prev->setStretchFactor(0, 3);
    SPL_Prev->setStretchFactor(1, 2);

    TIM_RefreshPrev = new QTimer(this);
    TIM_RefreshPrev->setObjectName("TIM_RefreshPrev");
    TIM_RefreshPrev->setInterval(1000);
    TIM_RefreshPrev->setSingleShot(true);
    connect(TIM_RefreshPrev, &QTimer::timeout, this, [this] {
        RefreshPreview();
        ApplySourceViewOption();
    });
}

bool TMacroCodeFrame::Utworz_MSIE() {
    if (browser_.widget) return browserAvailable_;
    if (BrowserFactory()) browser_ = BrowserFactory()(previewPages);
    browserAvailable_ = browser_.widget != nullptr;
    if (browserAvailable_) previewPages->addWidget(browser_.widget);
    return browserAvailable_;
}

// ---- the tree ----

bool TMacroCodeFrame::IsFolderItem(const QTreeWidgetItem* item) const { return item && item->data(0, kKindRole).toInt() == 0; }
bool TMacroCodeFrame::IsPageTemplateItem(const QTreeWidgetItem* item) const {
    return item && item->data(0, kKindRole).toInt() == 2;
}
QTreeWidgetItem* TMacroCodeFrame::SelectedItem() const { return TRE_MacroCode->currentItem(); }
AnsiString TMacroCodeFrame::SelectedPath() const { return PathOf(SelectedItem()); }

AnsiString TMacroCodeFrame::SelectedFolder() const {
    QTreeWidgetItem* item = SelectedItem();
    if (!item) return foundation::TemplatesRoot();
    if (IsFolderItem(item)) return PathOf(item);
    return foundation::FolderOf(PathOf(item));
}

void TMacroCodeFrame::AddFolderItems(QTreeWidgetItem* parent, const AnsiString& folder, int level, bool underPages) {
    auto entries = ListFolder(folder);
    std::vector<QTreeWidgetItem*> folders, files;
    TMacroCode captions;
    const int childLevel = level + 1;
    for (const auto& [name, isDir] : entries) {
        const AnsiString path = folder + name + (isDir ? "/" : "");
        if (isDir) {
            if (childLevel > 3 || path.find("hid_mc_gfx") != AnsiString::npos) continue;
            auto* item = new QTreeWidgetItem;
            const AnsiString caption = foundation::TemplateFolderCaption(name);
            item->setText(0, caption.empty() ? Q(name) : QString::fromUtf8(caption.c_str()));
            item->setData(0, kPathRole, QByteArray::fromStdString(path));
            item->setData(0, kKindRole, 0);
            item->setData(0, kLevelRole, childLevel);
            item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
            item->setFlags(item->flags() | Qt::ItemIsDropEnabled);
            AddFolderItems(item, path, childLevel, childLevel == 1 ? name == "Pages" : underPages);
            folders.push_back(item);
        } else if (EndsWithNoCase(name, ".mcd")) {
            captions.OpenCurrent(path);
            auto* item = new QTreeWidgetItem;
            const AnsiString caption = captions.GetName();
            item->setText(0, Q(caption.empty() ? name : caption));
            item->setData(0, kPathRole, QByteArray::fromStdString(path));
            item->setData(0, kKindRole, 1);
            item->setData(0, kLevelRole, childLevel);
            item->setFlags((item->flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
            files.push_back(item);
        } else if (childLevel == 4 && underPages && foundation::IsTemplateContentFile(name) && name != "~vrltmp.htm") {
            auto* item = new QTreeWidgetItem;
            item->setText(0, Q(language::LowerText(name)));
            item->setData(0, kPathRole, QByteArray::fromStdString(path));
            item->setData(0, kKindRole, 2);
            item->setData(0, kLevelRole, childLevel);
            item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
            files.push_back(item);
        }
    }
    auto byCaption = [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return QString::localeAwareCompare(a->text(0), b->text(0)) < 0;
    };
    std::sort(folders.begin(), folders.end(), byCaption);
    std::sort(files.begin(), files.end(), byCaption);
    for (QTreeWidgetItem* i : folders) parent->addChild(i);
    for (QTreeWidgetItem* i : files) parent->addChild(i);
}

void TMacroCodeFrame::UpdateDefaultIcons() {
    TMacroDefaultTemplate def;
    def.FileName = DefaultTemplateFilePath();
    const AnsiString defaultPath = def.GetPath();
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        if (!IsFolderItem(item)) {
            const bool isDefault = !defaultPath.empty() && language::SameText(PathOf(item), defaultPath);
            item->setIcon(0, style()->standardIcon(isDefault ? QStyle::SP_DialogApplyButton : QStyle::SP_FileIcon));
            item->setData(0, Qt::UserRole + 3, isDefault);
        }
        for (int c = 0; c < item->childCount(); ++c) walk(item->child(c));
    };
    for (int i = 0; i < TRE_MacroCode->topLevelItemCount(); ++i) walk(TRE_MacroCode->topLevelItem(i));
}

void TMacroCodeFrame::RefreshTree() {
    const AnsiString selected = SelectedPath();
    std::vector<AnsiString> expanded;
    std::function<void(QTreeWidgetItem*)> remember = [&](QTreeWidgetItem* item) {
        if (item->isExpanded()) expanded.push_back(PathOf(item));
        for (int c = 0; c < item->childCount(); ++c) remember(item->child(c));
    };
    for (int i = 0; i < TRE_MacroCode->topLevelItemCount(); ++i) remember(TRE_MacroCode->topLevelItem(i));
    const QSignalBlocker block(TRE_MacroCode);
    TRE_MacroCode->clear();
    const AnsiString root = foundation::TemplatesRoot();
    auto* rootItem = new QTreeWidgetItem;
    rootItem->setText(0, U("Szablony"));
    rootItem->setData(0, kPathRole, QByteArray::fromStdString(root));
    rootItem->setData(0, kKindRole, 0);
    rootItem->setData(0, kLevelRole, 0);
    rootItem->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    AddFolderItems(rootItem, root, 0, false);
    TRE_MacroCode->addTopLevelItem(rootItem);
    rootItem->setExpanded(true);
    std::function<void(QTreeWidgetItem*)> restore = [&](QTreeWidgetItem* item) {
        if (std::find(expanded.begin(), expanded.end(), PathOf(item)) != expanded.end()) item->setExpanded(true);
        for (int c = 0; c < item->childCount(); ++c) restore(item->child(c));
    };
    restore(rootItem);
    UpdateDefaultIcons();
    if (!SelectPath(selected)) TRE_MacroCode->setCurrentItem(nullptr);
}

bool TMacroCodeFrame::SelectPath(const AnsiString& path) {
    if (path.empty()) return false;
    QTreeWidgetItem* found = nullptr;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        if (found) return;
        if (PathOf(item) == path) found = item;
        for (int c = 0; c < item->childCount() && !found; ++c) walk(item->child(c));
    };
    for (int i = 0; i < TRE_MacroCode->topLevelItemCount(); ++i) walk(TRE_MacroCode->topLevelItem(i));
    if (!found) return false;
    for (QTreeWidgetItem* p = found->parent(); p; p = p->parent()) p->setExpanded(true);
    TRE_MacroCode->setCurrentItem(found);
    return true;
}

void TMacroCodeFrame::SelectionChanged() {
    DeletePreviewFile();
    TIM_RefreshPrev->stop();
    INS_Variables->ClearRows();
    LST_Blocks->clear();
    RefreshPreview();
    ApplySourceViewOption();
    const bool pageTemplate = IsPageTemplateItem(SelectedItem());
    BTN_EditMacro->setEnabled(!pageTemplate);
    BTN_AddMacro->setEnabled(!pageTemplate);
}

// ---- pages ----

void TMacroCodeFrame::SetPage(int page) {
    if (page < 0) return;
    Tab_Makro->setCurrentIndex(page);
    if (page == 0)
        TIM_RefreshPrev->start();
    else
        TIM_RefreshPrev->stop();
}

void TMacroCodeFrame::ShowTemplatesPage() {
    if (TAB_Templates->isVisible() && TAB_Templates->currentIndex() != 0) TAB_Templates->setCurrentIndex(0);
}

// ---- preview ----

void TMacroCodeFrame::ShowPreviewArea(bool show) {
    const bool on = show && foundation::MacroCode_ShowPreview;
    PNL_Info->setVisible(on);
    PNL_PreviewW->setVisible(on);
}

AnsiString TMacroCodeFrame::PreviewFilePath() const { return foundation::GetTempDir() + "~vrltmp.htm"; }

bool TMacroCodeFrame::DeletePreviewFile() {
    const AnsiString path = PreviewFilePath();
    if (!foundation::FileExistsSafe(path)) return true;
    std::error_code ec;
    return fs::remove(fs::path(platform::AnsiToNativePath(path)), ec);
}

AnsiString TMacroCodeFrame::BuildInfoText() {
    TMacroHotKeys keys;
    keys.FileName = HotKeysFilePath();
    const uint16_t hotKey = keys.GetHotKey(MacroCode.GetFileName(), MacroCode.GetName());
    const std::string name = platform::AnsiToQString(MacroCode.GetName()).toHtmlEscaped().toStdString();
    std::string text = "Nazwa:";
    if (hotKey)
        text += " <B>" + name + " (" + platform::AnsiToQString(HotKeyToText(hotKey)).toStdString() + ")</B>";
    else
        text += " <B>" + name + "</B>";
    const int type = MacroCode.GetMacroType();
    if (type >= 0 && type <= 9) text += std::string("<BR>") + "Typ szablonu:" + " <B>" + TypeOf(type).caption + "</B>";
    return text;  // UTF-8
}

AnsiString TMacroCodeFrame::BuildPreviewSource() {
    const AnsiString center = MacroCode.GetCenter();
    if (!center.empty()) return MacroCode.GetLeftSide() + center + MacroCode.GetRightSide();
    if (foundation::MacroCodeSampleText)
        return MacroCode.GetLeftSide() + Ansi("Przykładowy tekst") + MacroCode.GetRightSide();
    return MacroCode.GetLeftSide() + MacroCode.GetRightSide();
}

AnsiString TMacroCodeFrame::BuildPreviewHtml() {
    AnsiString text;
    if (MacroCode.GetMacroType() == 9)
        text = Ansi("Znaki specjalne są poprawnie wyświetlane tylko dla odpowiednich stron kodowych") + "<BR>";
    text += BuildPreviewSource();
    if (MacroCode.GetMacroType() != 5 && language::LowerText(text).find("<html>") == AnsiString::npos)
        text = "<html><body>\r\n\r\n" + text + "\r\n\r\n" + "</body></html>";
    // Relative references of the template resolve against its own folder.
    const QString base = QUrl::fromLocalFile(platform::AnsiToQStringDecodingRefs(foundation::FolderOf(MacroCode.GetFileName())))
                             .toString(QUrl::FullyEncoded);
    text = "<base href=\"" + A(base) + "\">" + text;
    if (text.find("content=\"text/html; ") == AnsiString::npos) {
        documents::SetDeclaredEncoding(text, "utf-8");
        return foundation::EncodeToEncoding(text, foundation::kEncUtf8);
    }
    return text;
}

void TMacroCodeFrame::FillVariables() {
    if (TIM_RefreshPrev->isActive() || Tab_Makro->currentIndex() == 1 || INS_Variables->rowCount() > 0) {
        for (int row = 0; row < INS_Variables->rowCount(); ++row) {
            const int index = MacroCode.IndexOfVariable(INS_Variables->RowName(row));
            if (index < 0) continue;
            if (INS_Variables->RowKind(row) == vkColor)
                MacroCode.SetVariableValue(index, std::to_string(INS_Variables->RowColor(row)));
            else
                MacroCode.SetVariableValue(index, INS_Variables->RowText(row));
        }
        return;
    }
    INS_Variables->ClearRows();
    for (int i = 0; i < MacroCode.GetVariablesCount(); ++i) {
        const uint8_t kind = MacroCode.GetVariableType(i);
        AnsiString value = MacroCode.GetVariableValue(i, kind == vkColor);
        QStringList items;
        if (kind == vkList && value.find('\r') != AnsiString::npos) {
            items = Q(value).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            value = items.isEmpty() ? AnsiString() : A(items.front());
        }
        INS_Variables->AddRow(MacroCode.GetVariableName(i), kind, MacroCode.GetVariableHidden(i), value, items);
    }
}

void TMacroCodeFrame::FillBlocks() {
    if (TIM_RefreshPrev->isActive() || LST_Blocks->count() > 0) {
        for (int i = 0; i < LST_Blocks->count(); ++i) {
            const QListWidgetItem* item = LST_Blocks->item(i);
            const int index = MacroCode.IndexOfBlock(A(item->text()));
            if (index >= 0) MacroCode.SetBlockActive(index, item->checkState() == Qt::Checked);
        }
        return;
    }
    const QSignalBlocker block(LST_Blocks);
    LST_Blocks->clear();
    for (int i = 0; i < MacroCode.GetBlocksCount(); ++i) {
        auto* item = new QListWidgetItem(Q(MacroCode.GetBlockName(i)), LST_Blocks);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(MacroCode.GetBlockActive(i) ? Qt::Checked : Qt::Unchecked);
        item->setData(kBlockTextRole, QByteArray::fromStdString(MacroCode.GetBlockValue(i)));
        item->setToolTip(Q(MacroCode.GetBlockValue(i).substr(0, 50)));
    }
}

void TMacroCodeFrame::RefreshPreview() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item || IsFolderItem(item)) {
        TAB_Templates->setVisible(false);
        LBL_TagInfo->clear();
        ShowPreviewArea(false);
        BTN_InsertMacro->setEnabled(false);
        BTN_SetDefTemplate->setEnabled(false);
        return;
    }
    if (IsPageTemplateItem(item)) {
        TAB_Templates->setVisible(false);
        LBL_TagInfo->clear();
        BTN_InsertMacro->setEnabled(true);
        BTN_SetDefTemplate->setEnabled(true);
        ShowPreviewArea(true);
        PNL_Info->setVisible(false);
        try {
            TSM->setPlainText(platform::AnsiToQStringDecodingRefs(app::LoadTextDecoded(PathOf(item))));
        } catch (const std::exception&) {
            TSM->clear();
        }
        if (!CHK_ShowSRC->isChecked() && browserAvailable_ &&
            !browser_.show(platform::AnsiToQStringDecodingRefs(PathOf(item))) && OnMSIECreateErrorEvent)
            OnMSIECreateErrorEvent();
        return;
    }
    MacroCode.CloseCurrent();
    MacroCode.OpenCurrent(PathOf(item));
    LBL_TagInfo->setText(QString::fromUtf8(BuildInfoText().c_str()));
    BTN_InsertMacro->setEnabled(true);
    BTN_SetDefTemplate->setEnabled(true);
    ShowPreviewArea(true);
    const bool variables = MacroCode.GetVariablesCount() > 0, blocks = MacroCode.GetBlocksCount() > 0;
    TAB_Templates->setVisible(variables || blocks);
    TAB_Templates->setTabVisible(1, variables);
    TAB_Templates->setTabVisible(2, blocks);
    if (variables) FillVariables();
    if (blocks) FillBlocks();
    TSM->setPlainText(platform::AnsiToQStringDecodingRefs(BuildPreviewSource()));
    if (!browserAvailable_) {
        CHK_ShowSRC->setChecked(true);
        CHK_ShowSRC->setEnabled(false);
        return;
    }
    if (CHK_ShowSRC->isChecked()) return;
    const AnsiString page = BuildPreviewHtml();
    if (DeletePreviewFile()) {
        foundation::SaveStringToFile(PreviewFilePath(), page, false);
        if (!browser_.show(platform::AnsiToQStringDecodingRefs(PreviewFilePath())) && OnMSIECreateErrorEvent)
            OnMSIECreateErrorEvent();
    }
}

void TMacroCodeFrame::ApplySourceViewOption() {
    QTreeWidgetItem* item = SelectedItem();
    if (item && item->data(0, kKindRole).toInt() == 1 && *TypeOf(MacroCode.GetMacroType()).sourceView) {
        const QSignalBlocker block(CHK_ShowSRC);
        CHK_ShowSRC->setChecked(true);
    }
    if (CHK_ShowSRC->isChecked() || !browserAvailable_) {
        previewPages->setCurrentWidget(TSM);
        DeletePreviewFile();
        BTN_ShowBigPreview->setEnabled(false);
    } else {
        previewPages->setCurrentWidget(browser_.widget);
        BTN_ShowBigPreview->setEnabled(true);
        const QSignalBlocker block(CHK_ShowSRC);
        RefreshPreview();
    }
}

// ---- use ----

void TMacroCodeFrame::SetCheckedInsertButton(TInsertChecked mode) {
    if (!foundation::RememberLastUsedInsert) return;
    checked_ = mode;
    for (QAction* a : modes_->actions())
        if (a->data().toInt() == mode) a->setChecked(true);
    foundation::MacroCodeInsertStyle = mode;
}

void TMacroCodeFrame::UpdateInsertActions() {
    const bool documents = openDocumentCount && openDocumentCount() > 0;
    const bool page = IsPageTemplateItem(SelectedItem());
    ACT_InsertToDoc->setEnabled(documents && !page);
    ACT_InsertToDoc_NoCenter->setEnabled(documents && !page);
    ACT_InsertLeftHead->setEnabled(documents && !page);
    ACT_CreateNewDoc->setEnabled(true);
    // The check marks the mode in use, not the item just clicked.
    for (QAction* a : modes_->actions()) a->setChecked(foundation::RememberLastUsedInsert && a->data().toInt() == checked_);
}

bool TMacroCodeFrame::ApplyVariables(int mode, const AnsiString& newDocPath) {
    for (int row = 0; row < INS_Variables->rowCount(); ++row) {
        const int index = MacroCode.IndexOfVariable(INS_Variables->RowName(row));
        if (index < 0) continue;
        const uint8_t kind = INS_Variables->RowKind(row);
        if (kind == vkColor)
            MacroCode.SetVariableValue(index, std::to_string(INS_Variables->RowColor(row)));
        else if (kind != vkDocLink && kind != vkImageLink)
            MacroCode.SetVariableValue(index, INS_Variables->RowText(row));
    }
    std::vector<std::pair<AnsiString, AnsiString>> copies;
    const AnsiString documentFile = activeDocumentFile ? activeDocumentFile() : AnsiString();
    for (int index = 0; index < MacroCode.GetVariablesCount(); ++index) {
        const uint8_t kind = MacroCode.GetVariableType(index);
        if (kind != vkDocLink && kind != vkImageLink) continue;
        const int row = INS_Variables->FindRow(MacroCode.GetVariableName(index));
        const AnsiString entered = row >= 0 ? INS_Variables->RowText(row) : MacroCode.GetVariableValue(index, true);
        MacroCode.SetVariableValue(index, entered);
        MacroCode.SetExpandRelativePaths(true);
        const AnsiString resolved = MacroCode.GetVariableValue(index, false);
        MacroCode.SetExpandRelativePaths(false);
        AnsiString value;
        bool keepCase = false;
        const bool isUrl = resolved.find("://") != AnsiString::npos;
        if (mode == 0 && foundation::MacroCodeImgRelative) {
            value = isUrl ? resolved : foundation::MakeLinkFromPath(resolved, false);
            keepCase = true;
        } else if (mode == 0 && !foundation::FileExistsSafe(documentFile)) {
            if (foundation::AskQuestionDlg("",
                                           "Dokument nie został jeszcze zapisany! Nie można wstawić ścieżki do grafiki w postaci nazwy pliku! "
                                           "Wstawiona zostanie ścieżka bezwględna! Czy chcesz kontynuować?",
                                           foundation::kAskYesNo, this) != 1)
                return false;
            value = resolved;
            keepCase = true;
        } else if (mode == 0 || !newDocPath.empty()) {
            const AnsiString baseFolder = foundation::FolderOf(mode == 0 ? documentFile : newDocPath);
            if (!foundation::MacroCodeIMGCopyToDoc) {
                value = foundation::ExtractUrlFileName(foundation::ReplaceCharCopy(resolved, '\\', '/'));
            } else if (isUrl || foundation::FileExistsSafe(resolved)) {
                value = foundation::ReplaceCharCopy(entered, '\\', '/');
                if (!isUrl) {
                    // Only a path below the document's folder is kept; anything else is
                    // copied beside the document under its file name.
                    if (value.find(':') != AnsiString::npos || value.empty() || value.front() == '/' ||
                        value.find("..") != AnsiString::npos)
                        value = foundation::ExtractUrlFileName(value);
                    copies.emplace_back(resolved, baseFolder + value);
                }
            } else {
                const AnsiString folder = foundation::FolderOf(resolved);
                foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                           "Plik \"" + platform::AnsiToQString(foundation::ExtractUrlFileName(resolved)).toStdString() +
                                               "\", który powinien być skopiowany do folderu z dokumentem, nie istnieje w miejscu "
                                               "wskazywanym przez szablon, czyli folderze \"" +
                                               platform::AnsiToQString(folder).toStdString() + "\"!",
                                           this);
                value = entered;  // the template's own text stays
                keepCase = true;
            }
        } else {
            value = foundation::ExtractUrlFileName(foundation::ReplaceCharCopy(resolved, '\\', '/'));
        }
        if (!keepCase && foundation::Links_small_caps) value = language::LowerText(value);
        MacroCode.SetVariableValue(index, value);
    }
    for (const auto& [source, target] : copies) {
        std::error_code ec;
        fs::create_directories(fs::path(platform::AnsiToNativePath(foundation::FolderOf(target))), ec);
        try {
            if (source != target) foundation::CopyFileAtomically(source, target);
        } catch (const foundation::Error& e) {
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", platform::AnsiToQString(e.what()).toStdString(), this);
        }
    }
    for (int i = 0; i < LST_Blocks->count(); ++i) {
        const QListWidgetItem* item = LST_Blocks->item(i);
        const int index = MacroCode.IndexOfBlock(A(item->text()));
        if (index >= 0) MacroCode.SetBlockActive(index, item->checkState() == Qt::Checked);
    }
    return true;
}

void TMacroCodeFrame::RunMode(TInsertChecked mode) {
    QTreeWidgetItem* item = SelectedItem();
    if (!item || IsFolderItem(item)) return;
    if (!openDocumentCount || openDocumentCount() < 1) return;
    MacroCode.CloseCurrent();
    const bool page = IsPageTemplateItem(item);
    // A page template used as a template has empty parts.
    MacroCode.OpenCurrent(page ? AnsiString() : PathOf(item));
    if (!ApplyVariables(mode == ichInsertLeftHead ? 1 : 0, {})) return;
    const AnsiString left = MacroCode.GetLeftSide(), center = MacroCode.GetCenter(), right = MacroCode.GetRightSide();
    switch (mode) {
    case ichInsert:
        if (OnInsertMacroCodeEvent) OnInsertMacroCodeEvent(left, center, right);
        break;
    case ichInsertNoCenter:
        if (OnInsertMacroCode_NoCenterEvent) OnInsertMacroCode_NoCenterEvent(left, right);
        break;
    case ichInsertLeftHead:
        if (OnInsertMacroCodeLeftHeadEvent) OnInsertMacroCodeLeftHeadEvent(left, center, right);
        break;
    default:
        break;
    }
    SetCheckedInsertButton(mode);
}

void TMacroCodeFrame::ACT_InsertToDocExecute() { RunMode(ichInsert); }
void TMacroCodeFrame::ACT_InsertToDoc_NoCenterExecute() { RunMode(ichInsertNoCenter); }
void TMacroCodeFrame::ACT_InsertLeftHeadExecute() { RunMode(ichInsertLeftHead); }

void TMacroCodeFrame::ACT_CreateNewDocExecute() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item || IsFolderItem(item)) return;
    AnsiString ext = foundation::HTML_Files_Ext.empty() ? AnsiString("html") : foundation::HTML_Files_Ext;
    AnsiString proposal = foundation::ReplaceCharCopy(A(item->text(0)), ' ', '_');
    if (const size_t dot = proposal.rfind('.'); dot != AnsiString::npos && IsPageTemplateItem(item)) proposal.erase(dot);
    proposal = foundation::GetActiveDocFolder() + proposal + "." + ext;
    AnsiString path;
    for (;;) {
        AnsiString chosen = proposal;
        if (foundation::ExecuteSaveAsDialog("", platform::AnsiToQString(app::BuildFileDialogFilter()).toStdString(), "." + ext,
                                            chosen, this)) {
            path = chosen;
            if (foundation::ExtractUrlFileName(path).find('.') == AnsiString::npos) path += "." + ext;
            break;
        }
        const int answer = foundation::AskQuestionDlg(
            "",
            "Przed utworzeniem nowego dokumentu na podstawie szablonu, powinieneś wskazać gdzie będzie się on znajdował, "
            "aby wszystkie ścieżki mogły być prawidłowo ustalone!\r\rCzy chcesz móc ponownie wybrać gdzie zapisać dokument?",
            foundation::kAskYesNoCancel, this);
        if (answer == 1) continue;
        if (answer == 0) break;
        return;
    }
    if (IsPageTemplateItem(item)) {
        AnsiString text;
        try {
            text = app::LoadTextDecoded(PathOf(item));
        } catch (const foundation::Error&) {
            return;
        }
        if (OnNewDocFromMacroCodeEvent) OnNewDocFromMacroCodeEvent({}, {}, text, path);
        if (!path.empty()) {
            // The page's own files go with it into the new document's folder.
            const fs::path from(platform::AnsiToNativePath(foundation::FolderOf(PathOf(item))));
            const fs::path to(platform::AnsiToNativePath(foundation::FolderOf(path)));
            std::error_code ec;
            for (auto it = fs::recursive_directory_iterator(from, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
                const fs::path relative = fs::relative(it->path(), from, ec);
                if (it->is_directory(ec)) {
                    fs::create_directories(to / relative, ec);
                } else if (it->path() != fs::path(platform::AnsiToNativePath(PathOf(item))) &&
                           it->path().filename() != "~vrltmp.htm") {
                    fs::create_directories((to / relative).parent_path(), ec);
                    fs::copy_file(it->path(), to / relative, fs::copy_options::overwrite_existing, ec);
                }
            }
        }
    } else {
        MacroCode.CloseCurrent();
        MacroCode.OpenCurrent(PathOf(item));
        if (!ApplyVariables(1, path)) return;
        if (OnNewDocFromMacroCodeEvent)
            OnNewDocFromMacroCodeEvent(MacroCode.GetLeftSide(), MacroCode.GetCenter(), MacroCode.GetRightSide(), path);
    }
    SetCheckedInsertButton(ichCreateNewDoc);
}

void TMacroCodeFrame::BTN_InsertMacroClick() {
    if (foundation::MacroCodeNewDocOnTypeDoc && MacroCode.IsOpen() && MacroCode.GetMacroType() == 8 &&
        !IsPageTemplateItem(SelectedItem())) {
        ACT_CreateNewDocExecute();
        return;
    }
    if (IsPageTemplateItem(SelectedItem())) {
        ACT_CreateNewDocExecute();
        return;
    }
    if (checked_ == ichCreateNewDoc)
        ACT_CreateNewDocExecute();
    else
        RunMode(checked_);
}

// ---- management ----

void TMacroCodeFrame::BTN_AddCategoryClick() {
    ShowTemplatesPage();
    QTreeWidgetItem* item = SelectedItem();
    if (!item) return;
    if (!IsFolderItem(item)) {
        TRE_MacroCode->setCurrentItem(item->parent());
        item = item->parent();
    }
    AnsiString name = Ansi("Nowa kategoria");
    if (!app::AskText(Ansi("Nazwa kategorii"), Ansi("Podaj nazwę nowej kategorii"), name, this)) return;
    const AnsiString folder = PathOf(item) + name;
    if (name.empty() || name.find('/') != AnsiString::npos || name == "." || name == "..") {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                   "Nie udało się utworzyć kategori: \"" + platform::AnsiToQString(name).toStdString() + "\"", this);
    } else if (foundation::DirExistsSafe(folder)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                   "Kategoria o takiej nazwie już istnieje!\r\nNie udało się utworzyć nowej!", this);
    } else {
        std::error_code ec;
        if (!fs::create_directory(fs::path(platform::AnsiToNativePath(folder)), ec))
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                       "Nie udało się utworzyć kategori: \"" + platform::AnsiToQString(name).toStdString() + "\"",
                                       this);
    }
    RefreshTree();
}

void TMacroCodeFrame::BTN_AddMacroClick() {
    ShowTemplatesPage();
    if (IsPageTemplateItem(SelectedItem())) return;
    if (editTemplate) editTemplate(this, false, {}, {}, SelectedFolder(), {});
    RefreshTree();
}

void TMacroCodeFrame::BTN_EditMacroClick() {
    ShowTemplatesPage();
    QTreeWidgetItem* item = SelectedItem();
    if (!item || IsPageTemplateItem(item)) return;
    if (!IsFolderItem(item)) {
        if (editTemplate && editTemplate(this, true, PathOf(item), A(item->text(0)), SelectedFolder(), {})) RefreshTree();
        return;
    }
    if (!item->parent()) return;  // the root keeps its name
    AnsiString oldPath = PathOf(item);
    if (!oldPath.empty() && oldPath.back() == '/') oldPath.pop_back();
    const AnsiString oldName = foundation::ExtractUrlFileName(oldPath);
    AnsiString name = A(item->text(0));
    if (!app::AskText(Ansi("Nazwa kategorii"), Ansi("Podaj nową nazwę kategorii"), name, this)) return;
    if (name.empty() || name.find('/') != AnsiString::npos || name == "." || name == "..") {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Nie udało się zmienić nazwy kategorii!", this);
        return;
    }
    const AnsiString newPath = foundation::FolderOf(oldPath) + name;
    if (name == oldName) return;
    if (foundation::DirExistsSafe(newPath)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                   "Kategoria o takiej nazwie już istnieje! Nie można było zmienić nazwy!", this);
        return;
    }
    std::error_code ec;
    fs::rename(fs::path(platform::AnsiToNativePath(oldPath)), fs::path(platform::AnsiToNativePath(newPath)), ec);
    if (ec) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Nie udało się zmienić nazwy kategorii!", this);
        return;
    }
    const AnsiString parent = PathOf(item->parent());
    RefreshTree();
    SelectPath(parent);
    RenameHotKeyPaths(oldPath + "/", newPath + "/");
}

void TMacroCodeFrame::RenameHotKeyPaths(const AnsiString& oldFolder, const AnsiString& newFolder) {
    std::vector<AnsiString> files;
    foundation::FindFiles(newFolder, "*.mcd", true, files);
    TMacroHotKeys keys;
    keys.FileName = HotKeysFilePath();
    for (const AnsiString& file : files) {
        if (file.rfind(newFolder, 0) != 0) continue;
        keys.RenameHotKeyPath(oldFolder + file.substr(newFolder.size()), file);
    }
}

void TMacroCodeFrame::BTN_DelMacroClick() {
    ShowTemplatesPage();
    QTreeWidgetItem* item = SelectedItem();
    if (!item) return;
    const std::string caption = item->text(0).toStdString();
    const AnsiString path = PathOf(item);
    if (IsFolderItem(item)) {
        if (!item->parent()) return;  // the root stays
        if (foundation::AskQuestionDlg("",
                                       "Czy na pewno chcesz usunąć kategorię \"" + caption +
                                           "\" wraz z wszystkimi szablonami znajdującymi się wewnątrz?",
                                       foundation::kAskYesNo, this) != 1)
            return;
        std::vector<AnsiString> files;
        foundation::FindFiles(path, "*.mcd", true, files);
        TMacroHotKeys keys;
        keys.FileName = HotKeysFilePath();
        for (const AnsiString& file : files) {
            TMacroCode t;
            t.OpenCurrent(file);
            keys.DeleteHotKey(file, t.GetName());
        }
        foundation::ShellFileOperation(path, {}, foundation::kShellDelete, foundation::kFofNoConfirmation | foundation::kFofSilent | foundation::kFofAllowUndo, '\0');
    } else {
        if (foundation::AskQuestionDlg("", "Czy na pewno chcesz usunąć szablon \"" + caption + "\"?", foundation::kAskYesNo,
                                       this) != 1)
            return;
        TMacroCode t;
        t.OpenCurrent(path);
        TMacroHotKeys keys;
        keys.FileName = HotKeysFilePath();
        keys.DeleteHotKey(path, t.GetName());
        foundation::ShellFileOperation(path, {}, foundation::kShellDelete, foundation::kFofNoConfirmation | foundation::kFofSilent | foundation::kFofAllowUndo, '\0');
    }
    RefreshTree();
}

void TMacroCodeFrame::BTN_SetDefTemplateClick() {
    QTreeWidgetItem* item = SelectedItem();
    if (!item || IsFolderItem(item)) return;
    TMacroDefaultTemplate def;
    def.FileName = DefaultTemplateFilePath();
    def.SetPath(item->data(0, Qt::UserRole + 3).toBool() ? AnsiString() : PathOf(item));
    UpdateDefaultIcons();
}

bool TMacroCodeFrame::DropTemplate(QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool copy) {
    if (!dragged || !target || IsFolderItem(dragged)) return false;
    // Within its own category (a template or a subfolder there, or the category's own
    // item) nothing moves; any other item that is not a folder stands for its folder.
    if (target == dragged->parent() || target->parent() == dragged->parent()) return false;
    QTreeWidgetItem* folderItem = IsFolderItem(target) ? target : target->parent();
    if (!folderItem) return false;
    MoveTemplate(PathOf(dragged), PathOf(folderItem), copy);
    return true;
}

void TMacroCodeFrame::MoveTemplate(const AnsiString& templatePath, const AnsiString& targetFolder, bool copy) {
    TMacroCode t;
    t.OpenCurrent(templatePath);
    const AnsiString fileName = foundation::ExtractUrlFileName(templatePath);
    const AnsiString target = targetFolder + fileName;
    if (target == templatePath) return;
    if (foundation::FileExistsSafe(target)) {
        if (foundation::AskQuestionDlg("",
                                       "Szablon o nazwie \"" + platform::AnsiToQString(t.GetName()).toStdString() +
                                           "\" znajduje się już w kategorii \"" +
                                           platform::AnsiToQString(foundation::ExtractUrlFileName(
                                                                       targetFolder.substr(0, targetFolder.size() - 1)))
                                               .toStdString() +
                                           "\". Czy chcesz mimo to kontynuować?",
                                       foundation::kAskYesNo, this) != 1)
            return;
    }
    try {
        t.CopyTemplateFiles(targetFolder, !copy);
    } catch (const foundation::Error& e) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", platform::AnsiToQString(e.what()).toStdString(), this);
        RefreshTree();
        return;
    }
    TMacroHotKeys keys;
    keys.FileName = HotKeysFilePath();
    keys.RenameHotKeyPath(templatePath, target);
    RefreshTree();
    SelectPath(target);
}

} // namespace tools::ui
