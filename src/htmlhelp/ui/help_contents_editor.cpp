// The contents editor (TFRM_HTMLHelpContentsEditor): categories and topics of an .hhc file,
// their icons and colours, the export as an HTML list and the check of a folder's files.
#include "htmlhelp/ui/help_sitemap_editors.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/general_routines.h"
#include "foundation/escaping.h"
#include "foundation/dates.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/ui/list_editing.h"
#include "htmlhelp/help_editing.h"
#include "htmlhelp/help_pages.h"
#include "htmlhelp/help_text.h"
#include "htmlhelp/sitemap_generation.h"
#include "htmlhelp/ui/help_sitemap_shared.h"

namespace htmlhelp {

namespace {

struct TTocTreeItem : QTreeWidgetItem {
    TTOCItem Item;
};

TTocTreeItem* Toc(QTreeWidgetItem* item) { return static_cast<TTocTreeItem*>(item); }

QColor ToQColor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
std::uint32_t FromQColor(const QColor& c)
{
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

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

const char* const kFilesMasks = "*.htm;*.html;*.shtm;*.shtml;*.xhtml;*.xhtm;*.jhtml;*.css;*.less;*.scss;*.php;*.php3;"
                                "*.php4;*.phtml;*.phtm3;*.php5;*.phps;*.phtml5;*.xml;*.rss;*.sql;*.query;*.pl;*.js;"
                                "*.json;*.mjs;*.ts;*.tsx;*.ls;*.es6;*.es;*.jsx;*.json5;*.cs;*.coffee;*.vbs;*.asp;"
                                "*.aspx;*.jsp;*.asa;*.cfm;*.cfml";

} // namespace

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
    QMenu* folderMenu = AddFolderMenu(BTN_FolderToContents, "PMNU_FolderToTOCMenu", PMNU_FolderToTOC, "PMNU_FolderToTOC",
                                      "Przetwórz folder na spis treści");
    CHK_TitlesAsNames = CheckAction(folderMenu, "CHK_TitlesAsNames", "Tytuły <TITLE> na nazwy elementów");
    CHK_NamesToContents = CheckAction(folderMenu, "CHK_NamesToContents", "Etykiety w dokumentach na podelementy");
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
    LST_ItemIcon->addItem(U("Domyślny"));
    for (int i = 1; i <= 42; ++i)
        LST_ItemIcon->addItem(QString::number(i));
    f->addRow(U("Ikona elementu:"), LST_ItemIcon);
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
    for (const TSitemapStyleEntry& e : SitemapStyleEntries()) {
        auto* entry = new QListWidgetItem(U(e.Caption), LST_Styles);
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
    connect(BTN_SortTOC, &QPushButton::clicked, this, [this] {
        Tree->sortItems(0, Qt::AscendingOrder);
        SetModified();
    });
    ConnectFileCommands(BTN_NewTOC, BTN_OpenTOC, BTN_SaveTOC, BTN_SaveTOCAs);
    connect(BTN_SaveTOCAsHTML, &QPushButton::clicked, this, [this] { BTN_SaveTOCAsHTMLClick(); });
    connect(BTN_AddLink, &QPushButton::clicked, this, [this] { BTN_AddLinkClick(); });
    connect(BTN_AddLinkFromCHM, &QPushButton::clicked, this, [this] { BTN_AddLinkFromCHMClick(false); });
    connect(BTN_Actualise, &QPushButton::clicked, this, [this] { BTN_ActualiseClick(); });
    connect(LST_Styles, &QListWidget::itemChanged, this, [this] { SetModified(); });
    connect(CHK_UseBooks, &QCheckBox::toggled, this, [this] {
        SetModified();
        QTreeWidgetItemIterator it(Tree);
        for (; *it; ++it)
            ShowNodeIcon(*it);
    });
    auto colourPick = [this](std::uint32_t* colour) {
        return [this, colour] {
            const QColor chosen = QColorDialog::getColor(*colour == kNoColour ? Qt::black : ToQColor(*colour), this);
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
    Tree->OnDrop = [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target) { MoveDropped(dragged, target, false); };
    BTN_DefaultStyle->click();
    ApplyColours();
    CHK_TitlesAsNames->setChecked(ReadFlag("TOCCHK_TitlesAsNames"));
    CHK_NamesToContents->setChecked(ReadFlag("TOCCHK_NamesToContents"));
    UpdateCaption();
    Modified = false;  // the defaults set above are no change
}

TFRM_HTMLHelpContentsEditor::~TFRM_HTMLHelpContentsEditor()
{
    WriteFlag("TOCCHK_TitlesAsNames", CHK_TitlesAsNames->isChecked());
    WriteFlag("TOCCHK_NamesToContents", CHK_NamesToContents->isChecked());
}

void TFRM_HTMLHelpContentsEditor::ShowNodeIcon(QTreeWidgetItem* node)
{
    const TTOCItem& i = Toc(node)->Item;
    node->setText(0, QText(i.Name));
    node->setIcon(0, style()->standardIcon(i.Kind == 0 ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
}

std::vector<TTocNode> TFRM_HTMLHelpContentsEditor::Nodes() const
{
    return CollectNodes<TTocNode, TTocTreeItem>(Tree, [](const QTreeWidgetItem*) { return false; });
}

void TFRM_HTMLHelpContentsEditor::SetNodes(const std::vector<TTocNode>& nodes)
{
    FillTree<TTocNode, TTocTreeItem>(Tree, nodes, [this](QTreeWidgetItem* item) { ShowNodeIcon(item); });
}

TSiteProperties TFRM_HTMLHelpContentsEditor::Properties() const
{
    TSiteProperties p;
    ReadCommonProperties(p);
    p.FolderIcons = CHK_UseBooks->isChecked();
    p.ItemColour = itemColour_;
    p.BackgroundColour = backgroundColour_;
    for (int i = 0; i < LST_Styles->count() && i < static_cast<int>(p.WindowStyles.size()); ++i)
        p.WindowStyles[i] = LST_Styles->item(i)->checkState() == Qt::Checked;
    return p;
}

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

void TFRM_HTMLHelpContentsEditor::ResetContent()
{
    Tree->clear();
    SetProperties(TSiteProperties());
    BTN_DefaultStyle->click();
    ShowSelectedItem();
}

AnsiString TFRM_HTMLHelpContentsEditor::BuildFileText() const
{
    return BuildContentsFileText(Properties(), Nodes());
}

bool TFRM_HTMLHelpContentsEditor::LoadFile(const AnsiString& path)
{
    if (!LoadWith(path, ReadInto(this, ParseContentsText), EmptyContentsMessage(foundation::ExtractUrlFileName(path))))
        return false;
    EDT_FilesFolder->setText(QText(ProjectFolder()));
    return true;
}

bool TFRM_HTMLHelpContentsEditor::GenerateFromFolder(const AnsiString& root)
{
    TSitemapGenerationOptions options;
    options.Titles = CHK_TitlesAsNames->isChecked();
    options.Anchors = CHK_NamesToContents->isChecked();
    const std::vector<TTocNode> nodes = GenerateContentsFromFolder(root, options);
    SetNodes(nodes);
    return !nodes.empty();
}

void TFRM_HTMLHelpContentsEditor::ShowSelectedItem()
{
    ClearItemFields();
    EDT_Frame->setCurrentIndex(-1);
    EDT_Frame->setCurrentText(QString());
    LST_ItemIcon->setCurrentIndex(0);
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
    LST_ItemIcon->setCurrentIndex(std::clamp(i.ImageNumber, 0, 42));
    CHK_ChangeTo->setText(i.Kind == 1 ? U("Zmień na kategorię") : U("Zmień na element"));
    PreviewItem();
}

void TFRM_HTMLHelpContentsEditor::PreviewItem()
{
    QTreeWidgetItem* node = Tree->currentItem();
    if (!node || Toc(node)->Item.Local.empty())
        return;
    PreviewLink(Toc(node)->Item.Local);
}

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
    ShowNodeIcon(item);
    ShowSelectedItem();
    SetModified();
}

void TFRM_HTMLHelpContentsEditor::BTN_DuplicateClick()
{
    QTreeWidgetItem* selected = Tree->currentItem();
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
    if (QTreeWidgetItem* selected = Tree->currentItem())
        DeleteEntry(selected);
}

void TFRM_HTMLHelpContentsEditor::MoveUp()
{
    if (QTreeWidgetItem* item = Tree->currentItem()) {
        const int index = IndexIn(item);
        if (index > 0) {
            QTreeWidgetItem* parent = item->parent();
            Put(parent, index - 1, foundation::TakeTreeItem(item));
        }
    }
    SetModified();
}

void TFRM_HTMLHelpContentsEditor::MoveDown()
{
    if (QTreeWidgetItem* item = Tree->currentItem()) {
        QTreeWidgetItem* parent = item->parent();
        const int count = parent ? parent->childCount() : Tree->topLevelItemCount();
        const int index = IndexIn(item);
        if (index + 1 < count)
            Put(parent, index + 1, foundation::TakeTreeItem(item));
    }
    SetModified();
}

void TFRM_HTMLHelpContentsEditor::MoveLeft()
{
    if (QTreeWidgetItem* item = Tree->currentItem())
        if (QTreeWidgetItem* parent = item->parent()) {
            QTreeWidgetItem* taken = foundation::TakeTreeItem(item);
            Put(parent->parent(), IndexIn(parent), taken);
        }
    SetModified();
}

void TFRM_HTMLHelpContentsEditor::MoveRight()
{
    QTreeWidgetItem* item = Tree->currentItem();
    if (item) {
        QTreeWidgetItem* target = Tree->itemAbove(item);
        if (!target)
            target = Tree->itemBelow(item);
        // An entry never goes below itself.
        if (target && !IsDescendant(target, item)) {
            QTreeWidgetItem* taken = foundation::TakeTreeItem(item);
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

void TFRM_HTMLHelpContentsEditor::BTN_AddLinkFromCHMClick(bool alternative)
{
    if (alternative) {
        AlternateFromCompiledHelp();
        return;
    }
    AnsiString chm, topic;
    if (!Pickers.PickCompiledTopic(ProjectFolder(), chm, topic))
        return;
    EDT_ItemLink->setText(QText(LinkIntoCompiledHelp(chm, topic, ProjectFolder())));
    if (CHK_InsertTitle->isChecked())
        EDT_ItemName->setText(QText(FileNameNoExt(topic)));
}

void TFRM_HTMLHelpContentsEditor::BTN_ActualiseClick()
{
    QTreeWidgetItem* node = Tree->currentItem();
    if (!node || !ItemNameGiven())
        return;
    if (CHK_ChangeTo->isChecked() && CHK_ChangeTo->text() == U("Zmień na element") && node->childCount() > 0) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Ta kategoria nie może być zmieniona na element, ponieważ zawiera podelementy!"));
        return;
    }
    TTOCItem& i = Toc(node)->Item;
    StoreItemFields(*this, i);
    i.Local = AText(EDT_ItemLink->text());
    if (CHK_ChangeTo->isChecked())
        i.Kind = CHK_ChangeTo->text() == U("Zmień na kategorię") ? 0 : 1;
    i.ImageNumber = LST_ItemIcon->currentIndex();
    ShowNodeIcon(node);
    CHK_ChangeTo->setChecked(false);
    CHK_ChangeTo->setText(i.Kind == 1 ? U("Zmień na kategorię") : U("Zmień na element"));
    SetModified();
}

void TFRM_HTMLHelpContentsEditor::BTN_SaveTOCAsHTMLClick()
{
    const bool untitled = FileName == kUntitledName;
    const AnsiString folder = untitled ? ProjectFolder() : FolderOf(FileName);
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
    if (Ui.AskYesNo(Ansi("Czy chcesz obejrzeć wygenerowany dokument?")) && Ui.OpenWithDesktop)
        Ui.OpenWithDesktop(path);
}

void TFRM_HTMLHelpContentsEditor::BTN_RefreshFilesListClick()
{
    LST_Files->clear();
    LST_FilesInDir->clear();
    std::vector<AnsiString> locals;
    QTreeWidgetItemIterator it(Tree);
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
            const bool contained = std::any_of(locals.begin(), locals.end(),
                                               [&](const AnsiString& l) { return Lower(l) == Lower(name); });
            if (!contained)
                LST_FilesInDir->addItem(QText(name));
        }
    }
    const int listed = LST_Files->count(), missing = LST_FilesInDir->count();
    LBL_ContainedFielsinfo->setText(U(foundation::SelectPluralForm(listed, "Pliki w bieżącym spisie treści (%1 plik):",
                                                                   "Pliki w bieżącym spisie treści (%1 pliki):",
                                                                   "Pliki w bieżącym spisie treści (%1 plików):")
                                          .c_str())
                                        .arg(listed));
    LBL_FolderFilesNotContained->setText(
        U(foundation::SelectPluralForm(missing, "Pliki w wybranym folderze, których brak w spisie treści (%1 plik):",
                                       "Pliki w wybranym folderze, których brak w spisie treści (%1 pliki):",
                                       "Pliki w wybranym folderze, których brak w spisie treści (%1 plików):")
              .c_str())
            .arg(missing));
}

} // namespace htmlhelp
