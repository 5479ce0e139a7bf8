// The project editor (TFRM_HTMLHelpHHPEditor): its pages, the project file, its files and
// aliases, and the compile commands.
#include "htmlhelp/ui/help_project_editor.h"

#include <functional>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "htmlhelp/help_editing.h"
#include "htmlhelp/help_text.h"
#include "htmlhelp/ui/help_dialogs.h"
#include "htmlhelp/ui/help_project_shared.h"
#include "htmlhelp/ui/help_sitemap_editors.h"
#include "platform/ui/modal_runner.h"

namespace htmlhelp {

namespace {

const char* const kUnsavedQuestion = "Uwaga! Bieżący projekt nie został zapisany! Czy chcesz go zapisać teraz?";
// The text has no closing full stop because its users differ: BTN_HHP_ViewClick appends "."
// itself, while BTN_HHP_CompileClick hands it to OfferCompiledHelpPreview as it stands.
const char* const kCannotShowCompiled = "Nie można wywołać podglądu skompilowanego pliku. Prawdopodobnie nie został "
                                        "jeszcze skompilowany albo jest błąd w pliku projektu";
const char* const kHeaderFilter = "Pliki nagłówkowe (*.h)|*.h";
const char* const kCompatibility11 = "1.1 lub nowszy";

QStringList ListLines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Same rows in the same order as ListLines, converted with AText. CollectProject takes the
// aliases, the map and the pop-ups through here, so the order on screen is the order kept in the
// project.
std::vector<AnsiString> Lines(const QListWidget* list)
{
    std::vector<AnsiString> out;
    for (const QString& l : ListLines(list))
        out.push_back(AText(l));
    return out;
}

// Reads only top-level rows and only column 0. For LST_Files that leaves out the type in column 1,
// which is derived from the name and is no project value.
std::vector<AnsiString> TreeFirstColumn(const QTreeWidget* tree)
{
    std::vector<AnsiString> out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out.push_back(AText(tree->topLevelItem(i)->text(0)));
    return out;
}

AnsiString ExtensionOf(const AnsiString& name)
{
    // A dot counts only after the last slash, so a dotted folder gives no extension: in
    // "docs/a.b/readme" the slash is at 8 and the dot at 6, and the result is empty.
    // "img/logo.png" gives ".png", with the dot included. Only '/' is taken as a separator.
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    if (dot == AnsiString::npos || (slash != AnsiString::npos && dot < slash))
        return {};
    return name.substr(dot);
}

} // namespace
// ---------------------------------------------------------------- the editor

TFRM_HTMLHelpHHPEditor::TFRM_HTMLHelpHHPEditor(QWidget* parent) : QDialog(parent)
{
    // The order matters here. All pages and buttons are created first, because the findChildren
    // loops further down connect only widgets that already exist. ResetProject comes last, since
    // it writes to controls on every page and leaves the new editor unmodified.
    setObjectName("FRM_HTMLHelpHHPEditor");
    setWindowTitle(U("Edytor projektu HHP HTML Help"));
    // kUntitledName marks a project that has no file yet. SaveProject asks for a name while it is
    // set, and showEvent loads nothing. A caller that wants a project opened puts its path here
    // before the window is first shown.
    FProjectFile = AnsiString(kUntitledName);
    Ui = EditorHelpCompileUi(this);
    Pickers = DesktopHelpPickers(this);
    auto* layout = new QVBoxLayout(this);
    DCBAR_IDX = Named(new QTabWidget(this), "DCBAR_IDX");
    layout->addWidget(DCBAR_IDX, 1);

    // "Podstawowe"
    auto* basic = new QWidget(DCBAR_IDX);
    auto* b = new QGridLayout(basic);
    b->addWidget(new QLabel(U("Pliki projektu przeznaczone do wkompilowania"), basic), 0, 0, 1, 3);
    LST_Files = Named(new QTreeWidget(basic), "LST_Files");
    LST_Files->setHeaderLabels({U("Nazwa"), U("Typ")});
    LST_Files->setRootIsDecorated(false);
    LST_Files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LST_Files->header()->setStretchLastSection(false);
    LST_Files->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The list spans rows 1 to 8, beside the button column in the same rows. The form with the
    // file names therefore starts at row 9.
    b->addWidget(LST_Files, 1, 0, 8, 2);
    BTN_AddFiles = Button(basic, "BTN_AddFiles", "Dodaj", "Dodaj pliki do projektu");
    BTN_DelFiles = Button(basic, "BTN_DelFiles", "Usuń", "Usuń wybrane pliki z projektu");
    auto* fileButtons = new QVBoxLayout;
    fileButtons->addWidget(BTN_AddFiles);
    fileButtons->addWidget(BTN_DelFiles);
    fileButtons->addStretch();
    b->addLayout(fileButtons, 1, 2, 8, 1);
    auto* names = new QFormLayout;
    // A field with its "..." button, and an edit button when asked for.
    auto pickerRow = [](QWidget* page, QLineEdit*& edit, const char* editName, QPushButton*& pick, const char* pickName,
                        QPushButton** create, const char* createName) {
        auto* row = new QHBoxLayout;
        // The widget pointers come in by reference because the row creates the widgets and stores
        // them straight into the class's fields.
        edit = Named(new QLineEdit(page), editName);
        row->addWidget(edit, 1);
        pick = Button(page, pickName, "...");
        row->addWidget(pick);
        // Passing nullptr for create leaves out the edit button. The folder, font and stop list
        // rows do so, as they have no editor to open.
        if (create) {
            *create = Button(page, createName, "Edytuj");
            row->addWidget(*create);
        }
        return row;
    };
    EDT_LogName = Named(new QLineEdit(basic), "EDT_LogName");
    names->addRow(U("Nazwa pliku raportu:"), EDT_LogName);
    EDT_ChmName = Named(new QLineEdit(basic), "EDT_ChmName");
    names->addRow(U("Nazwa pliku CHM po kompilacji:"), EDT_ChmName);
    BTN_SelectTOC = nullptr;
    names->addRow(U("Nazwa pliku spisu treści:"),
                  pickerRow(basic, EDT_TocName, "EDT_TocName", BTN_SelectTOC, "BTN_SelectTOC", &BTN_CreateTOC,
                            "BTN_CreateTOC"));
    auto* autoRow = new QHBoxLayout;
    CHK_AutoCreateTOC = Named(new QCheckBox(U("Twórz spis treści przy kompilacji"), basic), "CHK_AutoCreateTOC");
    LBL_MaxHeadLevel = new QLabel(U("Maks. poziom zagłębienia:"), basic);
    SPN_MaxHeadLevel = Named(new QSpinBox(basic), "SPN_MaxHeadLevel");
    // The range has to cover what a project may hold, as QSpinBox clamps values: a level of 0
    // would be shown as 1, and CollectProject would then store 1. ResetProject starts with 9.
    SPN_MaxHeadLevel->setRange(1, 32767);
    autoRow->addWidget(CHK_AutoCreateTOC);
    autoRow->addWidget(LBL_MaxHeadLevel);
    autoRow->addWidget(SPN_MaxHeadLevel);
    autoRow->addStretch();
    names->addRow(autoRow);
    BTN_SelectIDX = nullptr;
    names->addRow(U("Nazwa pliku skorowidza:"),
                  pickerRow(basic, EDT_IDXName, "EDT_IDXName", BTN_SelectIDX, "BTN_SelectIDX", &BTN_CreateIDX,
                            "BTN_CreateIDX"));
    CHK_IncludeKeywords = Named(new QCheckBox(U("Włącz słowa kluczowe z plików HTML"), basic), "CHK_IncludeKeywords");
    names->addRow(CHK_IncludeKeywords);
    BTN_RootFolder = nullptr;
    names->addRow(U("Folder projektu:"),
                  pickerRow(basic, EDT_RootFolder, "EDT_RootFolder", BTN_RootFolder, "BTN_RootFolder", nullptr, nullptr));
    // The user cannot type a folder. It changes only through SetRootFolder, which strips trailing
    // slashes, and the rest of the editor relies on that form when it joins paths.
    EDT_RootFolder->setReadOnly(true);
    BTN_RootFolder->setToolTip(U("Wybierz folder projektu"));
    b->addLayout(names, 9, 0, 1, 3);
    DCBAR_IDX->addTab(basic, U("Podstawowe"));

    // "Ogólne ustawienia"
    auto* general = new QWidget(DCBAR_IDX);
    auto* g = new QFormLayout(general);
    LST_Script = Named(new QComboBox(general), "LST_Script");
    for (const AnsiString& entry : HelpCharsetList())
        LST_Script->addItem(QText(entry));
    g->addRow(U("Zestaw znaków:"), LST_Script);
    g->addRow(U("Czcionka:"), pickerRow(general, EDT_Font, "EDT_Font", BTN_FontSel, "BTN_FontSel", nullptr, nullptr));
    LST_Language = Named(new QComboBox(general), "LST_Language");
    // Being editable lets the box hold a language that is not in HelpLanguageList, so a loaded
    // project keeps its own text.
    LST_Language->setEditable(true);
    for (const AnsiString& entry : HelpLanguageList())
        LST_Language->addItem(QText(entry));
    g->addRow(U("Język:"), LST_Language);
    EDT_Title = Named(new QLineEdit(general), "EDT_Title");
    g->addRow(U("Domyślny tytuł:"), EDT_Title);
    LST_DefaultFile = Named(new QComboBox(general), "LST_DefaultFile");
    LST_DefaultFile->setEditable(true);
    g->addRow(U("Strona startowa:"), LST_DefaultFile);
    LST_DefWindow = Named(new QComboBox(general), "LST_DefWindow");
    g->addRow(U("Domyślne okno:"), LST_DefWindow);
    LST_Compatibility = Named(new QComboBox(general), "LST_Compatibility");
    // The order is fixed: CollectProject and ShowProject map index 0 to V10 and index 1 to
    // V11OrLater, and ResetProject picks index 1. A new entry in front would shift all three.
    LST_Compatibility->addItems({U("1.0"), U(kCompatibility11)});
    g->addRow(U("Kompatybilność:"), LST_Compatibility);
    CHK_DontIncludeFolders = Named(new QCheckBox(U("Bez folderów"), general), "CHK_DontIncludeFolders");
    CHK_Decompilation = Named(new QCheckBox(U("Wsparcie dla rozszerzonej dekompilacji"), general), "CHK_Decompilation");
    CHK_FullTextSearch = Named(new QCheckBox(U("Wyszukiwanie pełnotekstowe"), general), "CHK_FullTextSearch");
    CHK_BinaryIDX = Named(new QCheckBox(U("Binarny skorowidz"), general), "CHK_BinaryIDX");
    CHK_BinaryToc = Named(new QCheckBox(U("Binarny spis treści"), general), "CHK_BinaryToc");
    for (QCheckBox* c : {CHK_DontIncludeFolders, CHK_Decompilation, CHK_FullTextSearch, CHK_BinaryIDX, CHK_BinaryToc})
        g->addRow(c);
    g->addRow(U("Plik stop listy:"), pickerRow(general, EDT_StopListFile, "EDT_StopListFile", BTN_SelectStopList,
                                               "BTN_SelectStopList", nullptr, nullptr));
    DCBAR_IDX->addTab(general, U("Ogólne ustawienia"));

    // "Definicja okien"
    BuildWindowsPage();

    // "HTML Help Api"
    auto* api = new QWidget(DCBAR_IDX);
    auto* a = new QGridLayout(api);
    a->addWidget(new QLabel(U("Pliki podrzędnych pomocy HTML Help przeznaczone do włączenia"), api), 0, 0, 1, 2);
    LST_Merged = Named(new QTreeWidget(api), "LST_Merged");
    LST_Merged->setHeaderHidden(true);
    LST_Merged->setRootIsDecorated(false);
    a->addWidget(LST_Merged, 1, 0);
    // Makes an add and delete button pair in one column and returns the layout, so that the caller
    // can still insert further buttons between the two, as the alias column does.
    auto pair = [&](QPushButton*& add, const char* addName, QPushButton*& del, const char* delName) {
        auto* col = new QVBoxLayout;
        add = Button(api, addName, "Dodaj");
        del = Button(api, delName, "Usuń");
        col->addWidget(add);
        col->addWidget(del);
        col->addStretch();
        return col;
    };
    a->addLayout(pair(BTN_AddCHM, "BTN_AddCHM", BTN_DelCHM, "BTN_DelCHM"), 1, 1);
    a->addWidget(new QLabel(U("Stałe przypisane do tematów"), api), 2, 0, 1, 2);
    LST_Aliases = Named(new QListWidget(api), "LST_Aliases");
    a->addWidget(LST_Aliases, 3, 0);
    auto* aliasButtons = pair(BTN_AddAlias, "BTN_AddAlias", BTN_AliasDel, "BTN_AliasDel");
    BTN_ModifyAlias = Button(api, "BTN_ModifyAlias", "Zmień");
    BTN_IncludeAlias = Button(api, "BTN_IncludeAlias", "#include");
    // The pair starts as add at 0 and delete at 1. Inserting at 1 and then at 2 gives add, modify,
    // include, delete, with the stretch still at the end.
    aliasButtons->insertWidget(1, BTN_ModifyAlias);
    aliasButtons->insertWidget(2, BTN_IncludeAlias);
    a->addLayout(aliasButtons, 3, 1);
    auto* aliasFields = new QFormLayout;
    EDT_AliasName = Named(new QLineEdit(api), "EDT_AliasName");
    LST_AliasFiles = Named(new QComboBox(api), "LST_AliasFiles");
    LST_AliasFiles->setEditable(true);
    aliasFields->addRow(U("Gdy ta stała lub numer jest przekazana do HTML Help API:"), EDT_AliasName);
    aliasFields->addRow(U("Niech odnosi się ona do tego pliku:"), LST_AliasFiles);
    a->addLayout(aliasFields, 4, 0, 1, 2);
    a->addWidget(new QLabel(U("Mapowanie"), api), 5, 0);
    LST_Mappings = Named(new QListWidget(api), "LST_Mappings");
    a->addWidget(LST_Mappings, 6, 0);
    a->addLayout(pair(BTN_AddMap, "BTN_AddMap", BTN_DelMap, "BTN_DelMap"), 6, 1);
    a->addWidget(new QLabel(U("Okienka wyskakujące pop-up"), api), 7, 0);
    LST_PopUps = Named(new QListWidget(api), "LST_PopUps");
    a->addWidget(LST_PopUps, 8, 0);
    a->addLayout(pair(BTN_AddPopUp, "BTN_AddPopUp", BTN_DelPopup, "BTN_DelPopup"), 8, 1);
    DCBAR_IDX->addTab(api, U("HTML Help Api"));

    // The project buttons.
    auto* bar = new QHBoxLayout;
    BTN_NewHHP = Button(this, "BTN_NewHHP", "Nowy");
    BTN_OpenIDX = Button(this, "BTN_OpenIDX", "Otwórz");
    BTN_SaveHHP = Button(this, "BTN_SaveHHP", "Zapisz");
    BTN_HHP_Compile = Button(this, "BTN_HHP_Compile", "Kompiluj");
    BTN_HHP_View = Button(this, "BTN_HHP_View", "Podgląd");
    BTN_HHP_ShowReport = Button(this, "BTN_HHP_ShowReport", "Raport", "Wyświetl raport z kompilacji projektu");
    for (QPushButton* x : {BTN_NewHHP, BTN_OpenIDX, BTN_SaveHHP, BTN_HHP_Compile, BTN_HHP_View, BTN_HHP_ShowReport})
        bar->addWidget(x);
    bar->addLayout(OkCancelRow(this, Przycisk_OK, "&OK", Przycisk_Anuluj, "&Zamknij", 470), 1);
    layout->addLayout(bar);

    // Every change of a project value flags the project as changed.
    auto modified = [this] { SetModified(); };
    // findChildren searches recursively and so also returns the line edits inside editable combo
    // boxes. Those of LST_Language and LST_DefaultFile are skipped because their boxes are
    // connected below through currentTextChanged. LST_AliasFiles is skipped because it only holds
    // input for an alias, which becomes project data once it is put into LST_Aliases.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e->parent() != LST_Language && e->parent() != LST_DefaultFile && e->parent() != LST_AliasFiles)
            connect(e, &QLineEdit::textChanged, this, modified);
    // A check box can enable or disable other controls, so ApplyDependencies is called too. That
    // call is made even while a project is being loaded; only the modified flag is held back by
    // loading_.
    for (QCheckBox* c : findChildren<QCheckBox*>())
        connect(c, &QCheckBox::toggled, this, [this] {
            SetModified();
            ApplyDependencies();
        });
    for (QSpinBox* x : findChildren<QSpinBox*>())
        connect(x, &QSpinBox::valueChanged, this, modified);
    // LST_Windows is not in this list, because choosing which window to look at changes no project
    // value. Its user selections are handled by the activated connection below.
    for (QComboBox* x : {LST_Script, LST_Language, LST_DefaultFile, LST_DefWindow, LST_TabPosition, LST_DefTabNaviPane})
        connect(x, &QComboBox::currentTextChanged, this, modified);
    connect(LST_Compatibility, &QComboBox::currentIndexChanged, this, [this] {
        SetModified();
        ApplyDependencies();
    });
    // The two top-most switches are one.
    connect(CHK_OnTop, &QCheckBox::toggled, ExStyleChecks[0x80], &QCheckBox::setChecked);
    connect(ExStyleChecks[0x80], &QCheckBox::toggled, CHK_OnTop, &QCheckBox::setChecked);
    connect(CHK_ShowSearchTab, &QCheckBox::toggled, this, [this] { RebuildDefaultTabs(); });
    connect(CHK_FavoritesTab, &QCheckBox::toggled, this, [this] { RebuildDefaultTabs(); });

    connect(BTN_NewHHP, &QPushButton::clicked, this, [this] { BTN_NewHHPClick(); });
    connect(BTN_OpenIDX, &QPushButton::clicked, this, [this] { BTN_OpenIDXClick(); });
    connect(BTN_SaveHHP, &QPushButton::clicked, this, [this] { SaveProject(); });
    connect(BTN_HHP_Compile, &QPushButton::clicked, this, [this] { BTN_HHP_CompileClick(); });
    connect(BTN_HHP_View, &QPushButton::clicked, this, [this] { BTN_HHP_ViewClick(); });
    connect(BTN_HHP_ShowReport, &QPushButton::clicked, this, [this] { BTN_HHP_ShowReportClick(); });
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    // Goes through the overridden reject(), which Qt also calls for Escape and for closing the
    // window. All three ways out therefore ask about unsaved changes.
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, [this] { reject(); });
    connect(BTN_RootFolder, &QPushButton::clicked, this, [this] { BTN_RootFolderClick(); });
    connect(BTN_AddFiles, &QPushButton::clicked, this, [this] { BTN_AddFilesClick(); });
    connect(LST_Files, &QTreeWidget::itemDoubleClicked, this, [this] { BTN_AddFilesClick(); });
    connect(BTN_DelFiles, &QPushButton::clicked, this, [this] { BTN_DelFilesClick(); });
    // Connects a "..." button to a field that stores a bare file name. A cancelled choice returns
    // an empty name and leaves the field alone. The click handler keeps title and filter as plain
    // pointers, so they must outlive the editor, as string literals do.
    auto pickName = [this](QPushButton* button, QLineEdit* field, const char* title, const char* filter) {
        connect(button, &QPushButton::clicked, this, [this, field, title, filter] {
            const AnsiString n = PickNameOnly(title, filter);
            if (!n.empty())
                field->setText(QText(n));
        });
    };
    pickName(BTN_SelectTOC, EDT_TocName, "Wybierz plik definicji spisu treści", "Spis treści HTML Help (*.hhc)|*.hhc");
    pickName(BTN_SelectIDX, EDT_IDXName, "Wybierz plik definicji skorowidza", "Skorowidz HTML Help (*.hhk)|*.hhk");
    pickName(BTN_SelectStopList, EDT_StopListFile, "Wybierz plik definicji stop listy", "Pliki stop listy (*.stp)|*.stp");
    connect(BTN_FontSel, &QPushButton::clicked, this, [this] {
        // The current font goes in as the starting value and is changed in place. The field is
        // written only when ChooseFont returns true, so cancelling neither alters it nor flags the
        // project.
        AnsiString font = AText(EDT_Font->text());
        if (Pickers.ChooseFont(font))
            EDT_Font->setText(QText(font));
    });
    connect(BTN_CreateTOC, &QPushButton::clicked, this, [this] { BTN_CreateTOCClick(); });
    connect(BTN_CreateIDX, &QPushButton::clicked, this, [this] { BTN_CreateIDXClick(); });
    connect(BTN_AddWindow, &QPushButton::clicked, this, [this] { BTN_AddWindowClick(); });
    connect(BTN_DelWindow, &QPushButton::clicked, this, [this] { BTN_DelWindowClick(); });
    connect(BTN_SaveWindow, &QPushButton::clicked, this, [this] { StoreWindowSettings(AText(LST_Windows->currentText())); });
    // activated fires only for a choice made by the user. ResetProject and ShowProject can
    // therefore clear and refill the list without triggering ShowWindowSettings for each step.
    connect(LST_Windows, &QComboBox::activated, this, [this] { ShowWindowSettings(AText(LST_Windows->currentText())); });
    connect(BTN_DefaultSize, &QPushButton::clicked, this, [this] {
        // setValue emits valueChanged only if the number differs. The SetModified call at the end
        // makes the project count as changed even when all five boxes already held these values.
        SPN_LeftWinPos->setValue(200);
        SPN_TopWinPos->setValue(200);
        SPN_WinWidth->setValue(500);
        SPN_WinHeight->setValue(400);
        SPN_NaviPaneWidth->setValue(150);
        SetModified();
    });
    connect(BTN_WinAutosizer, &QPushButton::clicked, this, [this] { BTN_WinAutosizerClick(); });
    connect(DCBAR_IDX, &QTabWidget::currentChanged, this, [this](int index) {
        // Pages count from 0: "Podstawowe" is 0, "Ogólne ustawienia" is 1, and the window
        // definitions page is 2. Adding a page before it means changing this number.
        if (index == 2)
            EDT_WindowTitle->setFocus();
    });
    // The API lists: a picked file goes in (the project counts as changed even when none was
    // picked), the chosen entry goes out.
    auto addPicked = [this](QPushButton* button, const char* title, const char* filter,
                            std::function<void(const AnsiString& name)> add) {
        connect(button, &QPushButton::clicked, this, [this, title, filter, add] {
            const AnsiString n = PickRelative(title, Ansi(filter), {});
            if (!n.empty())
                add(n);
            SetModified();
        });
    };
    // The list parameter is auto* because the function serves both a QTreeWidget and QListWidgets.
    // Deleting an item also takes it out of its list. With nothing selected currentItem() is null
    // and the delete does nothing, but the project is still flagged.
    auto deleteCurrent = [this](QPushButton* button, auto* list) {
        connect(button, &QPushButton::clicked, this, [this, list] {
            delete list->currentItem();
            SetModified();
        });
    };
    addPicked(BTN_AddCHM, "Wybierz plik dołączonej pomocy HTML Help",
              "Pliki pomocy HTML Help (*.chm;*.chi*.chq;*.chw;*.its)|*.chm;*.chi*.chq;*.chw;*.its",
              [this](const AnsiString& n) { (new QTreeWidgetItem(LST_Merged))->setText(0, QText(n)); });
    deleteCurrent(BTN_DelCHM, LST_Merged);
    connect(BTN_AddAlias, &QPushButton::clicked, this, [this] { BTN_AddAliasClick(); });
    connect(BTN_ModifyAlias, &QPushButton::clicked, this, [this] { BTN_ModifyAliasClick(); });
    addPicked(BTN_IncludeAlias, "Wybierz plik nagłówkowy", kHeaderFilter,
              [this](const AnsiString& n) { LST_Aliases->addItem(QText("#include " + n)); });
    // Does not use deleteCurrent because the two alias fields mirror the selected line. They have
    // to be refreshed after the deletion, or they would go on showing the deleted alias.
    connect(BTN_AliasDel, &QPushButton::clicked, this, [this] {
        delete LST_Aliases->currentItem();
        ShowSelectedAlias();
        SetModified();
    });
    connect(LST_Aliases, &QListWidget::currentRowChanged, this, [this] { ShowSelectedAlias(); });
    addPicked(BTN_AddMap, "Wybierz plik nagłówkowy", kHeaderFilter,
              [this](const AnsiString& n) { LST_Mappings->addItem(QText("#include " + n)); });
    deleteCurrent(BTN_DelMap, LST_Mappings);
    addPicked(BTN_AddPopUp, "Wybierz plik zawartości okna wyskakującego",
              "Pliki nagłówkowe (*.h)|*.h|Plik tekstowy (*.txt)|*.txt",
              [this](const AnsiString& n) { LST_PopUps->addItem(QText(n)); });
    deleteCurrent(BTN_DelPopup, LST_PopUps);
    // Key presses in the list reach eventFilter first, which gives Insert and Delete their meaning
    // there.
    LST_Files->installEventFilter(this);
    LST_Aliases->installEventFilter(this);

    FWindows().OnChange = [this](THHWindowsList&) { WindowsListChanged(); };
    ResetProject();
    resize(760, 620);
}

// The read-only field itself is the store for the folder; SetRootFolder writes it and this reads
// it back. It can be empty until showEvent fills it in.
AnsiString TFRM_HTMLHelpHHPEditor::RootFolder() const { return AText(EDT_RootFolder->text()); }

void TFRM_HTMLHelpHHPEditor::SetRootFolder(const AnsiString& folder)
{
    // Trailing slashes are removed so that RootFolder() + "/" + name has exactly one between them:
    // "/srv/help//" becomes "/srv/help". The size test leaves a lone "/" as it is.
    AnsiString f = folder;
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    // The old value is restored instead of plain false, because this can run while a caller has
    // already set loading_.
    const bool was = loading_;
    loading_ = true;  // the folder is no project value
    EDT_RootFolder->setText(QText(f));
    loading_ = was;
}

void TFRM_HTMLHelpHHPEditor::SetModified()
{
    // Qt sends change signals for values set by code as well as by the user. While loading_ is set
    // they are ignored, so filling the controls does not make a project look edited.
    if (!loading_)
        FModified = true;
}

void TFRM_HTMLHelpHHPEditor::showEvent(QShowEvent* event)
{
    // The start-up work runs on the first show only. Without shown_, hiding and showing the window
    // again would reload the file and overwrite edits made in between.
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    if (RootFolder().empty())
        SetRootFolder(foundation::GetActiveDocFolder());
    // Still untitled means that no project was requested, so the empty one set up by the
    // constructor stays.
    if (FProjectFile == kUntitledName)
        return;
    // A path without a folder part gives an empty string here, and the active document's folder is
    // used as the project folder instead. The folder is set before LoadProject runs.
    const AnsiString folder = FolderOf(FProjectFile);
    SetRootFolder(folder.empty() ? foundation::GetActiveDocFolder() : folder);
    LoadProject(FProjectFile);
    FModified = false;
}

bool TFRM_HTMLHelpHHPEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Insert adds files and Delete removes the selected ones. Returning true ends the handling of
    // the key, so the list does not act on it as well. Delete with nothing selected, and any other
    // key, goes on to the default handling.
    if (watched == LST_Files && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Insert) {
            BTN_AddFilesClick();
            return true;
        }
        if (key == Qt::Key_Delete && !LST_Files->selectedItems().isEmpty()) {
            BTN_DelFilesClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFRM_HTMLHelpHHPEditor::ResetProject()
{
    // Brings the project, the controls and the file name back to a new, unnamed project. loading_
    // is set while the controls change, because nearly every line below would otherwise flag the
    // project as modified.
    const bool was = loading_;
    loading_ = true;
    project_ = THHProject();
    // Assigned again each time project_ is replaced, here and in LoadProject, so that changes to
    // the window list keep reaching WindowsListChanged.
    FWindows().OnChange = [this](THHWindowsList&) { WindowsListChanged(); };
    for (QLineEdit* e : {EDT_LogName, EDT_ChmName, EDT_TocName, EDT_IDXName, EDT_Font, EDT_Title, EDT_StopListFile,
                         EDT_AliasName})
        e->clear();
    // The starting values of a new project are set straight on the controls. CollectProject later
    // reads them from there, so project_ itself need not hold them yet.
    LST_Language->setCurrentText(U("0x415 Polish"));
    LST_Script->setCurrentText(QText(kDefaultCharset));
    SPN_MaxHeadLevel->setValue(9);
    LST_Compatibility->setCurrentIndex(1);
    CHK_FullTextSearch->setChecked(true);
    CHK_BinaryIDX->setChecked(true);
    for (QCheckBox* c : {CHK_AutoCreateTOC, CHK_IncludeKeywords, CHK_DontIncludeFolders, CHK_Decompilation, CHK_BinaryToc})
        c->setChecked(false);
    LST_Files->clear();
    LST_DefaultFile->clear();
    LST_DefaultFile->setCurrentText(QString());
    LST_AliasFiles->clear();
    LST_AliasFiles->setCurrentText(QString());
    LST_Windows->clear();
    LST_DefWindow->clear();
    LST_Merged->clear();
    LST_Mappings->clear();
    LST_PopUps->clear();
    LST_Aliases->clear();
    ResetWindowControls();
    CollapseWindowPanels();
    // An empty project has no window whose settings could be edited. ShowProject enables the pages
    // again once the loaded project has at least one window.
    TAB_Pages->setEnabled(false);
    // Also makes the next SaveProject ask for a file name. BTN_OpenIDXClick therefore stores its
    // path only after calling this method.
    FProjectFile = AnsiString(kUntitledName);
    loading_ = was;
    FModified = false;
    DCBAR_IDX->setCurrentIndex(0);
    EDT_ChmName->setFocus();
}

std::vector<AnsiString> TFRM_HTMLHelpHHPEditor::FileNames() const { return TreeFirstColumn(LST_Files); }

void TFRM_HTMLHelpHHPEditor::CollectProject()
{
    // Copies the controls into project_, which is what gets saved or turned into text. Any method
    // that needs the current state must call this first, since edits do not reach project_ as they
    // are made. Window definitions are not gathered here; they are kept through FWindows() and
    // stored by StoreWindowSettings.
    THHProject& p = project_;
    p.Compatibility = LST_Compatibility->currentIndex() == 0 ? THHCompatibility::V10 : THHCompatibility::V11OrLater;
    p.CompiledFile = AText(EDT_ChmName->text());
    p.Language = AText(LST_Language->currentText());
    p.Title = AText(EDT_Title->text());
    p.DefaultTopic = AText(LST_DefaultFile->currentText());
    p.DefaultWindow = AText(LST_DefWindow->currentText());
    p.Font = AText(EDT_Font->text());
    p.Charset = AText(LST_Script->currentText());
    p.ErrorLogFile = AText(EDT_LogName->text());
    p.ContentsFile = AText(EDT_TocName->text());
    p.IndexFile = AText(EDT_IDXName->text());
    p.AutoContents = CHK_AutoCreateTOC->isChecked();
    p.AutoContentsLevel = SPN_MaxHeadLevel->value();
    p.KeywordsFromFiles = CHK_IncludeKeywords->isChecked();
    p.Flat = CHK_DontIncludeFolders->isChecked();
    p.EnhancedDecompilation = CHK_Decompilation->isChecked();
    p.FullTextSearch = CHK_FullTextSearch->isChecked();
    p.StopListFile = AText(EDT_StopListFile->text());
    p.BinaryIndex = CHK_BinaryIDX->isChecked();
    p.BinaryContents = CHK_BinaryToc->isChecked();
    p.Files = FileNames();
    p.Aliases = Lines(LST_Aliases);
    p.Map = Lines(LST_Mappings);
    p.TextPopups = Lines(LST_PopUps);
    p.MergeFiles = TreeFirstColumn(LST_Merged);
}

void TFRM_HTMLHelpHHPEditor::ShowProject()
{
    // The reverse of CollectProject. The aliases, the map, the pop-ups and the merged files are
    // appended without clearing, so those lists must be empty on entry: ResetProject has to run
    // before a load, or old entries would mix with new ones. The caller also sets loading_,
    // because every setter here sends change signals.
    const THHProject& p = project_;
    LST_Compatibility->setCurrentIndex(p.Compatibility == THHCompatibility::V10 ? 0 : 1);
    EDT_ChmName->setText(QText(p.CompiledFile));
    LST_Language->setCurrentText(QText(p.Language));
    EDT_Title->setText(QText(p.Title));
    EDT_Font->setText(QText(p.Font));
    LST_Script->setCurrentText(QText(p.Charset));
    EDT_LogName->setText(QText(p.ErrorLogFile));
    EDT_TocName->setText(QText(p.ContentsFile));
    EDT_IDXName->setText(QText(p.IndexFile));
    CHK_AutoCreateTOC->setChecked(p.AutoContents);
    SPN_MaxHeadLevel->setValue(p.AutoContentsLevel);
    CHK_IncludeKeywords->setChecked(p.KeywordsFromFiles);
    CHK_DontIncludeFolders->setChecked(p.Flat);
    CHK_Decompilation->setChecked(p.EnhancedDecompilation);
    CHK_FullTextSearch->setChecked(p.FullTextSearch);
    EDT_StopListFile->setText(QText(p.StopListFile));
    CHK_BinaryIDX->setChecked(p.BinaryIndex);
    CHK_BinaryToc->setChecked(p.BinaryContents);
    LST_Files->clear();
    for (const AnsiString& name : p.Files) {
        auto* item = new QTreeWidgetItem(LST_Files);
        item->setText(0, QText(name));
        // The type column is worked out from the name each time and never stored: "html/intro.htm"
        // shows ".htm".
        item->setText(1, QText(ExtensionOf(name)));
    }
    const AnsiString defaultTopic = p.DefaultTopic;
    // The file list has to be filled by now, because the start page and alias choices are built
    // from it. The start page is set only afterwards, as this call empties the box when its text
    // is not among the files; a topic outside the list thus survives loading.
    RefreshFileChoices();
    LST_DefaultFile->setCurrentText(QText(defaultTopic));
    for (const AnsiString& l : p.Aliases)
        LST_Aliases->addItem(QText(l));
    for (const AnsiString& l : p.Map)
        LST_Mappings->addItem(QText(l));
    for (const AnsiString& l : p.TextPopups)
        LST_PopUps->addItem(QText(l));
    for (const AnsiString& l : p.MergeFiles)
        (new QTreeWidgetItem(LST_Merged))->setText(0, QText(l));
    WindowsListChanged();
    // Selected only after WindowsListChanged has run. findText gives -1 for an unknown or empty
    // name, which leaves the box with no selection.
    LST_DefWindow->setCurrentIndex(LST_DefWindow->findText(QText(p.DefaultWindow)));
    LST_Windows->clear();
    for (int i = 0; i < FWindows().Count(); ++i)
        LST_Windows->addItem(QText(FWindows()[i].Name));
    if (FWindows().Count() > 0) {
        // With windows "main" and "popup" and a default of "help", findText returns -1: nothing is
        // selected and no settings are shown. The pages are enabled all the same, and the user can
        // pick a window from the list.
        LST_Windows->setCurrentIndex(LST_Windows->findText(QText(p.DefaultWindow)));
        if (LST_Windows->currentIndex() >= 0)
            ShowWindowSettings(p.DefaultWindow);
        TAB_Pages->setEnabled(true);
        CollapseWindowPanels();
    }
}

AnsiString TFRM_HTMLHelpHHPEditor::BuildProjectText()
{
    // Collecting first puts edits that are not yet saved into the text. The namespace in the call
    // below is required, because the plain name would find this member function instead.
    CollectProject();
    return htmlhelp::BuildProjectText(project_, RootFolder());
}

void TFRM_HTMLHelpHHPEditor::LoadProject(const AnsiString& path)
{
    // The file is read into a local object, so a read that returns false or throws leaves project_
    // and the controls as they were. Only an exception is reported to the user.
    THHProject read;
    try {
        if (!htmlhelp::LoadProject(path, read))
            return;
    } catch (const std::exception& e) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"), e.what());
        return;
    }
    // Set only once reading has succeeded, and held during ShowProject so that filling the
    // controls does not count as editing.
    loading_ = true;
    project_ = std::move(read);
    FWindows().OnChange = [this](THHWindowsList&) { WindowsListChanged(); };
    ShowProject();
    loading_ = false;
    FModified = false;
}

void TFRM_HTMLHelpHHPEditor::RefreshFileChoices()
{
    // Both texts are saved before the boxes are emptied. Qt selects the first entry when an empty
    // combo box gets its first item, so without restoring them the first project file would turn
    // up as start page and alias target.
    const QString kept = LST_DefaultFile->currentText();
    const QString keptAlias = LST_AliasFiles->currentText();
    LST_DefaultFile->clear();
    LST_AliasFiles->clear();
    for (const AnsiString& name : FileNames()) {
        LST_DefaultFile->addItem(QText(name));
        LST_AliasFiles->addItem(QText(name));
    }
    // The start page must be one of the project's files: if "intro.htm" was chosen and has just
    // been removed, findText gives -1 and the box is emptied. The alias target below is restored
    // whether it is listed or not.
    LST_DefaultFile->setCurrentIndex(LST_DefaultFile->findText(kept));
    if (LST_DefaultFile->currentIndex() < 0)
        LST_DefaultFile->setCurrentText(QString());
    LST_AliasFiles->setCurrentText(keptAlias);
    // Makes adding and deleting files count as a change. When ShowProject calls this method,
    // loading_ holds the flag back.
    SetModified();
}

void TFRM_HTMLHelpHHPEditor::ClearDefaultTopic() { LST_DefaultFile->setCurrentText(QString()); }

AnsiString TFRM_HTMLHelpHHPEditor::PickRelative(const char* title, const AnsiString& filter, const AnsiString& current)
{
    // Returns the first chosen file named relative to the project folder, or an empty string when
    // the choice was cancelled. Callers test for empty before using it.
    const std::vector<AnsiString> chosen = Pickers.OpenFiles(Ansi(title), filter, RootFolder(), current, false);
    if (chosen.empty())
        return {};
    return ProjectRelativeName(chosen.front(), RootFolder(), foundation::Links_small_caps);
}

AnsiString TFRM_HTMLHelpHHPEditor::PickNameOnly(const char* title, const char* filter)
{
    // Drops the folder of the chosen file. The contents and index fields hold bare names, which
    // EditSitemap joins to the project folder again.
    const std::vector<AnsiString> chosen = Pickers.OpenFiles(Ansi(title), Ansi(filter), RootFolder(), {}, false);
    return chosen.empty() ? AnsiString() : foundation::ExtractUrlFileName(chosen.front());
}

void TFRM_HTMLHelpHHPEditor::BTN_AddFilesClick()
{
    AddFiles(Pickers.OpenFiles(Ansi("Wybierz pliki składowe projektu"), FullFileFilter(), RootFolder(), {}, true));
}

void TFRM_HTMLHelpHHPEditor::AddFiles(const std::vector<AnsiString>& paths)
{
    // A cancelled file dialog passes an empty list. Leaving here keeps it from reaching
    // RefreshFileChoices, which would flag the project as changed.
    if (paths.empty())
        return;
    for (const AnsiString& path : paths) {
        const AnsiString name = ProjectRelativeName(path, RootFolder(), foundation::Links_small_caps);
        bool known = false;
        // The list is read again for every path, so a file added earlier in the same call is seen
        // too. Letter case is ignored: "Intro.htm" is skipped when "intro.htm" is present.
        for (const AnsiString& existing : FileNames())
            known = known || AsciiLower(existing).rfind(AsciiLower(name), 0) == 0;
        if (known)
            continue;
        auto* item = new QTreeWidgetItem(LST_Files);
        item->setText(0, QText(name));
        item->setText(1, QText(ExtensionOf(path)));
    }
    // Runs once after the loop, so the two boxes are rebuilt a single time however many files were
    // added.
    RefreshFileChoices();
}

void TFRM_HTMLHelpHHPEditor::BTN_DelFilesClick()
{
    const QList<QTreeWidgetItem*> selected = LST_Files->selectedItems();
    if (selected.isEmpty() || !Ui.AskYesNo(Ansi("Czy chcesz usunąć z listy wybrane pozycje?")))
        return;
    // Deleting the items removes them from the tree. selectedItems() returned a separate list, so
    // the loop is not disturbed by the tree changing under it. The refresh that follows clears the
    // start page if its file is gone.
    qDeleteAll(selected);
    RefreshFileChoices();
}

bool TFRM_HTMLHelpHHPEditor::AskSaveFirst()
{
    // True means the caller may go on: nothing had changed, the user chose not to save, or the
    // save worked. False means that saving was wanted but did not happen.
    if (!FModified)
        return true;
    if (!Ui.AskYesNo(Ansi(kUnsavedQuestion)))
        return true;
    return SaveProject();
}

void TFRM_HTMLHelpHHPEditor::BTN_NewHHPClick()
{
    if (FModified && Ui.AskYesNo(Ansi(kUnsavedQuestion)) && !SaveProject())
        return;  // a save that failed keeps the project it was meant to keep
    ResetProject();
}

void TFRM_HTMLHelpHHPEditor::BTN_OpenIDXClick()
{
    if (FModified && Ui.AskYesNo(Ansi(kUnsavedQuestion)) && !SaveProject())
        return;
    const std::vector<AnsiString> chosen = Pickers.OpenFiles(Ansi("Wybierz projekt HTML Help do otwarcia"),
                                                             Ansi("Projekt HTML Help (*.hhp)|*.hhp"), RootFolder(), {},
                                                             false);
    if (chosen.empty())
        return;
    const AnsiString path = chosen.front();
    const AnsiString folder = FolderOf(path);
    // Letter case is ignored, so "/help/Docs" and "/help/docs" count as one folder. In that case
    // no question is asked and the folder keeps its present spelling.
    if (AsciiLower(folder + "/") != AsciiLower(RootFolder() + "/")) {
        // No keeps the project that is open: nothing of the other folder's file is taken.
        if (!Ui.AskYesNo(Ansi("Wybrany do odczytu projekt znajduje się w innym folderze niż aktualny folder projektu. "
                              "Czy chcesz ustawić folder projektu na folder wybranego pliku?")))
            return;
        SetRootFolder(folder);
    }
    // Empties the lists that ShowProject only appends to. It runs after all the questions, so
    // cancelling at any of them leaves the open project untouched.
    ResetProject();
    LoadProject(path);
    FProjectFile = path;
    FModified = false;
}

bool TFRM_HTMLHelpHHPEditor::SaveProject()
{
    // The CHM name is required because the name offered for a new project file is built from it.
    // The page is switched before the focus is set, so that the user sees the field. False tells
    // the callers to stop what they were about to do.
    if (EDT_ChmName->text().isEmpty()) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Musisz podać nazwę skompilowanego pliku pomocy HTML Help!"));
        DCBAR_IDX->setCurrentIndex(0);
        EDT_ChmName->setFocus();
        return false;
    }
    // The extension is added in the field itself, so the user sees the final name and
    // CollectProject reads it from there. An unchanged name is not written back.
    const AnsiString chm = AText(EDT_ChmName->text());
    if (WithChmExtension(chm) != chm)
        EDT_ChmName->setText(QText(WithChmExtension(chm)));
    AnsiString name;
    // A project that already has a file keeps its name without asking. Only the name is taken
    // over; the folder is always the current project folder.
    if (FProjectFile != kUntitledName && !FProjectFile.empty()) {
        name = foundation::ExtractUrlFileName(FProjectFile);
    } else {
        // With "manual.chm" in the field the offered name is "manual.hhp".
        const AnsiString offered = FileNameNoExt(AText(EDT_ChmName->text())) + ".hhp";
        name = offered;
        if (Pickers.AskText(Ansi("Nazwa pliku projektu"), Ansi("Podaj nazwę pliku projektu"), name)) {
            if (name.empty())
                return false;
            // An empty result means the name is acceptable; any other text is the reason for
            // refusing it and is shown as it stands. Nothing has been written at this point.
            const AnsiString warning = CheckProjectFileName(name);
            if (!warning.empty()) {
                Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"), warning);
                return false;
            }
        } else {
            name = offered;
        }
    }
    CollectProject();
    const AnsiString path = RootFolder() + "/" + name;
    try {
        htmlhelp::SaveProject(project_, path);
    } catch (const std::exception& e) {
        // The project stays changed: nothing of it reached the disk.
        Ui.ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"),
                       Ansi("Wystąpił błąd przy zapisie pliku projektu!") + "\r\n\r\n" + e.what());
        return false;
    }
    // Both are updated only after the write has succeeded, so a failed save keeps the previous
    // file name along with the modified flag.
    FProjectFile = path;
    FModified = false;
    return true;
}

void TFRM_HTMLHelpHHPEditor::BTN_RootFolderClick()
{
    // Unlike in BTN_NewHHPClick, answering No here cancels the whole action, and so does a save
    // that fails.
    if (FModified) {
        if (!Ui.AskYesNo(Ansi("Uwaga! Bieżący projekt HTML Help nie został zapisany, a wybranie innego folderu głównego "
                              "projektu spowoduje usunięcie informacji o powiązanych z projektem plikach! Czy chcesz "
                              "zapisać projekt teraz i kontynuować z wyborem folderu?")))
            return;
        if (!SaveProject())
            return;
    }
    const AnsiString start = RootFolder().empty() ? foundation::GetActiveDocFolder() : RootFolder();
    const AnsiString folder =
        Pickers.ChooseFolder(Ansi("Wybierz folder projektu, którego definicję własnie tworzysz."), start);
    if (folder.empty())
        return;
    // The start page and the file fields of the windows belonged to the old folder, so they are
    // cleared along with the change. The window controls are then shown again, because they would
    // otherwise still display the cleared values.
    SetRootFolder(folder);
    ClearDefaultTopic();
    FWindows().ClearFileFields();
    if (LST_Windows->currentIndex() >= 0)
        ShowWindowSettings(AText(LST_Windows->currentText()));
    else
        ResetWindowControls();
    // The next save asks for a file name again and writes into the new folder. Clearing the start
    // page may have flagged the project through its change signal, which is why FModified is reset
    // last.
    FProjectFile = AnsiString(kUntitledName);
    FModified = false;
}

void TFRM_HTMLHelpHHPEditor::BTN_HHP_CompileClick()
{
    // Checked before anything else, so the user is not asked to save for a compilation that cannot
    // start.
    if (!CheckHelpCompilerBeforeCompile(Ui))
        return;
    // The compile call gets the path of the project file, not project_, so edits still in the
    // window would be left out. Declining to save, or a failed save, therefore stops the
    // compilation.
    if (FModified) {
        if (!Ui.AskYesNo(Ansi(kUnsavedQuestion)) || !SaveProject())
            return;
    }
    if (CompileHtmlHelpProject(FProjectFile, Ui))
        OfferCompiledHelpPreview(FProjectFile, Ansi(kCannotShowCompiled), Ui);
}

void TFRM_HTMLHelpHHPEditor::BTN_HHP_ViewClick()
{
    if (!ViewCompiledHelp(FProjectFile, Ui))
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"), Ansi(kCannotShowCompiled) + ".");
}

void TFRM_HTMLHelpHHPEditor::BTN_HHP_ShowReportClick()
{
    if (!ViewHelpCompileLog(FProjectFile, Ui))
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Nie można wywołać podglądu raportu kompilacji. Prawdopodobnie projekt nie był jeszcze "
                            "kompilowany albo jest błąd w pliku projektu."));
}

void TFRM_HTMLHelpHHPEditor::EditSitemap(bool contents)
{
    // One routine serves both files: contents selects the editor for the table of contents,
    // otherwise the index editor is used. The matching field supplies the file to open and later
    // receives the name.
    QLineEdit* field = contents ? EDT_TocName : EDT_IDXName;
    std::unique_ptr<TSitemapEditor> editor;
    if (contents)
        editor = std::make_unique<TFRM_HTMLHelpContentsEditor>(this);
    else
        editor = std::make_unique<TFRM_HTMLHelpIndexEditor>(this);
    // The inner editor gets the same pickers, messages and project folder as this window. They
    // must be set before RunModal, which returns only when that editor is closed.
    editor->Pickers = Pickers;
    editor->Ui = Ui;
    editor->SetProjectFolder(RootFolder());
    // With the folder "/help" and "toc.hhc" in the field, the editor is given "/help/toc.hhc".
    // With an empty field it keeps its own starting name.
    if (!field->text().isEmpty()) {
        editor->FileName = RootFolder() + "/" + AText(field->text());
        editor->Modified = false;
    }
    // Only an accepted editor with a real file changes the field. The name goes back without its
    // folder, matching the way it is joined above.
    if (platform::RunModal(*editor) == QDialog::Accepted && editor->FileName != kUntitledName)
        field->setText(QText(foundation::ExtractUrlFileName(editor->FileName)));
}

void TFRM_HTMLHelpHHPEditor::BTN_CreateTOCClick() { EditSitemap(true); }
void TFRM_HTMLHelpHHPEditor::BTN_CreateIDXClick() { EditSitemap(false); }

void TFRM_HTMLHelpHHPEditor::BTN_AddAliasClick()
{
    // The checks run in order and stop at the first missing value, so the user gets one message at
    // a time.
    if (!FieldGiven(Ui, EDT_AliasName->text(), EDT_AliasName, "Musisz podać nazwę stałej!") ||
        !FieldGiven(Ui, LST_AliasFiles->currentText(), LST_AliasFiles, "Musisz wybrać plik, na który wskazuje stała!"))
        return;
    LST_Aliases->addItem(EDT_AliasName->text() + "=" + LST_AliasFiles->currentText());
    EDT_AliasName->clear();
    LST_AliasFiles->setCurrentText(QString());
    SetModified();
}

void TFRM_HTMLHelpHHPEditor::BTN_ModifyAliasClick()
{
    // Only "name=file" lines can be rewritten. An "#include" line without '=' is left alone, as is
    // a click with nothing selected.
    QListWidgetItem* item = LST_Aliases->currentItem();
    if (!item || !item->text().contains('='))
        return;
    // At least one field is empty here, so BTN_AddAliasClick stops at its own checks and adds no
    // line.
    if (EDT_AliasName->text().isEmpty() || LST_AliasFiles->currentText().isEmpty()) {
        BTN_AddAliasClick();  // the same warnings
        return;
    }
    item->setText(EDT_AliasName->text() + "=" + LST_AliasFiles->currentText());
    SetModified();
}

void TFRM_HTMLHelpHHPEditor::ShowSelectedAlias()
{
    // The name field is connected to SetModified, so merely selecting another alias would flag the
    // project. loading_ prevents that, and the old value is put back because this may run during a
    // load or reset. Clearing comes first so that an empty selection leaves both fields blank.
    const bool was = loading_;
    loading_ = true;
    EDT_AliasName->clear();
    LST_AliasFiles->setCurrentText(QString());
    loading_ = was;
    QListWidgetItem* item = LST_Aliases->currentItem();
    if (!item)
        return;
    const QString line = item->text();
    // An include line names a header and not a constant with its topic, so there is nothing to put
    // into the two fields and modifying is switched off.
    if (line.contains("#include", Qt::CaseInsensitive)) {
        BTN_ModifyAlias->setEnabled(false);
        return;
    }
    const int eq = line.indexOf('=');
    if (eq < 0)
        return;
    BTN_ModifyAlias->setEnabled(true);
    // "IDH_INTRO=html/intro.htm ; start" splits at index 9 into "IDH_INTRO" and the rest. The rest
    // is cut at the semicolon and trimmed, which leaves "html/intro.htm".
    QString file = line.mid(eq + 1);
    const int semicolon = file.indexOf(';');
    if (semicolon >= 0)
        file = file.left(semicolon);
    loading_ = true;
    EDT_AliasName->setText(line.left(eq).trimmed());
    LST_AliasFiles->setCurrentText(file.trimmed());
    loading_ = was;
}

void TFRM_HTMLHelpHHPEditor::Przycisk_OKClick()
{
    if (!FModified) {
        accept();
        return;
    }
    // accept() is reached only when nothing is left to save. Declining the question or a failed
    // save keeps the window open.
    if (Ui.AskYesNo(Ansi(kUnsavedQuestion)) && SaveProject())
        accept();
}

void TFRM_HTMLHelpHHPEditor::reject()
{
    // After a successful save the dialog ends as accepted, even though it was closed through
    // Cancel or Escape, so its caller can tell that a project was written. Declining to save drops
    // the changes and ends it as rejected.
    if (FModified && Ui.AskYesNo(Ansi(kUnsavedQuestion))) {
        // A save that failed was reported: the window stays so the changes are not lost.
        if (!SaveProject())
            return;
        accept();
        return;
    }
    QDialog::reject();
}

} // namespace htmlhelp
