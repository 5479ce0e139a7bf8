// The index editor (TFRM_HTMLHelpIndexEditor): keywords of an .hhk file with their links, shown
// as link nodes below each keyword, and the keywords and titles a page offers.
#include "htmlhelp/ui/help_sitemap_editors.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/page_facts.h"
#include "foundation/paths.h"
#include "foundation/ui/list_editing.h"
#include "htmlhelp/help_editing.h"
#include "htmlhelp/help_pages.h"
#include "htmlhelp/help_text.h"
#include "htmlhelp/sitemap_generation.h"
#include "htmlhelp/ui/help_sitemap_shared.h"

namespace htmlhelp {

namespace {

struct TIdxTreeItem : QTreeWidgetItem {
    TIDXItem Item;
    bool Link = false;
};

TIdxTreeItem* Idx(QTreeWidgetItem* item) { return static_cast<TIdxTreeItem*>(item); }
const TIdxTreeItem* Idx(const QTreeWidgetItem* item) { return static_cast<const TIdxTreeItem*>(item); }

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
    QMenu* folderMenu = AddFolderMenu(BTN_FolderToIndex, "PMNU_FolderToIDXMenu", PMNU_FolderToIDX, "PMNU_FolderToIDX",
                                      "Przetwórz folder na skorowidz");
    CHK_FoldersAsKeywords = CheckAction(folderMenu, "CHK_FoldersAsKeywords", "Foldery jako klucze główne");
    CHK_TitlesAsNames = CheckAction(folderMenu, "CHK_TitlesAsNames", "Tytuły <TITLE> na nazwy elementów");
    CHK_NamesToIDX = CheckAction(folderMenu, "CHK_NamesToIDX", "Etykiety w dokumentach na podklucze");
    // Sorting closes the second row, so that neither row makes the editor wider than a
    // 1024-pixel screen.
    ArrangeTreeAndPages({BTN_Add, BTN_Del, BTN_DelAll, BTN_MoveUp, BTN_MoveDown, BTN_MoveLeft, BTN_MoveRight},
                        {BTN_NewIDX, BTN_OpenIDX, BTN_SaveIDX, BTN_SaveIDXAs, BTN_FolderToIndex, BTN_SortIDX}, "DCBAR_IDX");

    auto* item = new QWidget(Pages);
    item->setObjectName("Tab_Data");
    auto* f = new QGridLayout(item);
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
    EDT_ItemTitle = new QComboBox(item);
    EDT_ItemTitle->setObjectName("EDT_ItemTitle");
    EDT_ItemTitle->setEditable(true);
    addRow(new QLabel(U("Tytuł i meta klucze:"), item), single(EDT_ItemTitle));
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
    connect(BTN_MoveUp, &QPushButton::clicked, this, [this] { Move(0); });
    connect(BTN_MoveDown, &QPushButton::clicked, this, [this] { Move(1); });
    connect(BTN_MoveLeft, &QPushButton::clicked, this, [this] { Move(2); });
    connect(BTN_MoveRight, &QPushButton::clicked, this, [this] { Move(3); });
    connect(BTN_SortIDX, &QPushButton::clicked, this, [this] { SortKeywords(); });
    ConnectFileCommands(BTN_NewIDX, BTN_OpenIDX, BTN_SaveIDX, BTN_SaveIDXAs);
    connect(BTN_AdLinkAdd, &QPushButton::clicked, this, [this] { BTN_AdLinkAddClick(); });
    connect(BTN_AdLinkDel, &QPushButton::clicked, this, [this] { delete LST_ItemLinks->currentItem(); });
    connect(BTN_MakeDefaultLink, &QPushButton::clicked, this, [this] { BTN_MakeDefaultLinkClick(); });
    connect(BTN_AddLink, &QPushButton::clicked, this, [this] { BTN_AddLinkClick(); });
    connect(BTN_AddLinkFromCHM, &QPushButton::clicked, this, [this] {
        AnsiString chm, topic;
        if (!Pickers.PickCompiledTopic(ProjectFolder(), chm, topic))
            return;
        EDT_ItemLink->setText(QText(LinkIntoCompiledHelp(chm, topic, ProjectFolder())));
        EDT_ItemTitle->setCurrentText(QText(FileNameNoExt(topic)));
        if (CHK_InsertTitle->isChecked())
            EDT_ItemName->setText(EDT_ItemTitle->currentText());
    });
    connect(BTN_Actualize, &QPushButton::clicked, this, [this] { BTN_ActualizeClick(); });
    Tree->OnDrop = [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
        // Dropped on a link, a keyword goes last below that link's keyword.
        if (!RefuseLinkMove())
            MoveDropped(dragged, target, target && Idx(target)->Link);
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

void TFRM_HTMLHelpIndexEditor::RefreshLinkNodes(QTreeWidgetItem* keyword)
{
    auto* k = Idx(keyword);
    while (keyword->childCount() > 0 && Idx(keyword->child(0))->Link)
        delete keyword->takeChild(0);
    for (size_t i = 0; i < k->Item.Locals.size(); ++i) {
        auto* link = new TIdxTreeItem;
        link->Link = true;
        const AnsiString title = i < k->Item.Titles.size() ? k->Item.Titles[i] : AnsiString();
        link->setText(0, QText(title.empty() ? k->Item.Locals[i] : title));
        link->setIcon(0, style()->standardIcon(QStyle::SP_FileLinkIcon));
        // The first link is the keyword's default.
        link->setForeground(0, i == 0 ? QBrush(Qt::red) : palette().brush(QPalette::Dark));
        keyword->insertChild(static_cast<int>(i), link);
    }
    keyword->setText(0, QText(k->Item.Name));
    keyword->setIcon(0, style()->standardIcon(QStyle::SP_FileDialogContentsView));
}

std::vector<TIdxNode> TFRM_HTMLHelpIndexEditor::Nodes() const
{
    return CollectNodes<TIdxNode, TIdxTreeItem>(Tree, [](const QTreeWidgetItem* item) { return Idx(item)->Link; });
}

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

bool TFRM_HTMLHelpIndexEditor::LoadFile(const AnsiString& path)
{
    return LoadWith(path, ReadInto(this, ParseIndexText), EmptyIndexMessage(foundation::ExtractUrlFileName(path)));
}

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

void TFRM_HTMLHelpIndexEditor::ShowSelectedItem()
{
    ClearItemFields();
    EDT_ItemTitle->clear();
    EDT_ItemTitle->setCurrentText(QString());
    LST_ItemLinks->clear();
    EDT_Frame->setCurrentText(QString());
    QTreeWidgetItem* node = Tree->currentItem();
    const bool link = node && Idx(node)->Link;
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_ItemName, EDT_ItemName, CHK_InsertTitle, PNL_Links, PNL_Alternate})
        w->setVisible(!link);
    if (!node)
        return;
    if (link) {
        const TIDXItem& k = Idx(node->parent())->Item;
        const size_t position = static_cast<size_t>(node->parent()->indexOfChild(node));
        if (position < k.Locals.size())
            EDT_ItemLink->setText(QText(k.Locals[position]));
        if (position < k.Titles.size())
            EDT_ItemTitle->setCurrentText(QText(k.Titles[position]));
    } else {
        const TIDXItem& k = Idx(node)->Item;
        EDT_ItemName->setText(QText(k.Name));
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
    if (!Idx(selected)->Link) {
        DeleteEntry(selected);
        return;
    }
    QTreeWidgetItem* keyword = selected->parent();
    TIDXItem& k = Idx(keyword)->Item;
    const size_t position = static_cast<size_t>(keyword->indexOfChild(selected));
    if (position < k.Locals.size())
        k.Locals.erase(k.Locals.begin() + static_cast<long>(position));
    if (position < k.Titles.size())
        k.Titles.erase(k.Titles.begin() + static_cast<long>(position));
    delete selected;
    RefreshLinkNodes(keyword);
    ShowSelectedItem();
    SetModified();
}

bool TFRM_HTMLHelpIndexEditor::RefuseLinkMove()
{
    QTreeWidgetItem* item = Tree->currentItem();
    if (!item || !Idx(item)->Link)
        return false;
    Ui.ShowMessage(THelpCompileUi::MessageKind::Information, Ansi("Informacja"), Ansi(kLinkMoveRefused));
    return true;
}

bool TFRM_HTMLHelpIndexEditor::Move(int direction)
{
    QTreeWidgetItem* item = Tree->currentItem();
    if (!item || RefuseLinkMove())
        return false;
    QTreeWidgetItem* parent = item->parent();
    const int index = IndexIn(item);
    auto sibling = [&](int i) -> QTreeWidgetItem* {
        const int count = parent ? parent->childCount() : Tree->topLevelItemCount();
        if (i < 0 || i >= count)
            return nullptr;
        return parent ? parent->child(i) : Tree->topLevelItem(i);
    };
    bool moved = false;
    if (direction == 0) {
        QTreeWidgetItem* previous = sibling(index - 1);
        if (previous && !Idx(previous)->Link) {
            Put(parent, index - 1, foundation::TakeTreeItem(item));
            moved = true;
        }
    } else if (direction == 1) {
        if (sibling(index + 1)) {
            Put(parent, index + 1, foundation::TakeTreeItem(item));
            moved = true;
        }
    } else if (direction == 2) {
        if (parent) {
            QTreeWidgetItem* taken = foundation::TakeTreeItem(item);
            Put(parent->parent(), IndexIn(parent), taken);
            moved = true;
        }
    } else {
        QTreeWidgetItem* previous = sibling(index - 1);
        if (previous && !Idx(previous)->Link) {
            QTreeWidgetItem* taken = foundation::TakeTreeItem(item);
            Put(previous, -1, taken);
            previous->setExpanded(true);
            moved = true;
        }
    }
    SetModified();
    return moved;
}

void TFRM_HTMLHelpIndexEditor::SortKeywords()
{
    std::function<void(QTreeWidgetItem*)> sortBelow = [&](QTreeWidgetItem* parent) {
        std::vector<QTreeWidgetItem*> keywords;
        const int count = parent ? parent->childCount() : Tree->topLevelItemCount();
        for (int i = count - 1; i >= 0; --i) {
            QTreeWidgetItem* child = parent ? parent->child(i) : Tree->topLevelItem(i);
            if (!Idx(child)->Link)
                keywords.push_back(parent ? parent->takeChild(i) : Tree->takeTopLevelItem(i));
        }
        std::stable_sort(keywords.begin(), keywords.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
        });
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

void TFRM_HTMLHelpIndexEditor::BTN_AdLinkAddClick()
{
    if (!FieldGiven(Ui, EDT_ItemTitle->currentText(), EDT_ItemTitle,
                    "Musisz podać tytuł dodatkowego odsyłacza dla tego słowa kluczowego!") ||
        !FieldGiven(Ui, EDT_ItemLink->text(), EDT_ItemLink,
                    "Musisz podać odsyłacz dla kolejnego odsyłacza dla tego słowa kluczowego!"))
        return;
    auto* row = new QTreeWidgetItem(LST_ItemLinks);
    row->setText(0, EDT_ItemTitle->currentText());
    row->setText(1, EDT_ItemLink->text());
    EDT_ItemLink->clear();
    EDT_ItemTitle->setCurrentText(QString());
    LST_IDSLocalLink->clear();
}

void TFRM_HTMLHelpIndexEditor::BTN_MakeDefaultLinkClick()
{
    QTreeWidgetItem* row = LST_ItemLinks->currentItem();
    if (!row)
        return;
    // The first link is the default one.
    foundation::MoveCurrentTreeItem(LST_ItemLinks, -LST_ItemLinks->indexOfTopLevelItem(row));
    LST_ItemLinks->setFocus();
}

void TFRM_HTMLHelpIndexEditor::BTN_AddLinkClick()
{
    const AnsiString current = AText(EDT_ItemLink->text());
    const bool plain = current.find("::/") == AnsiString::npos && current.find("://") == AnsiString::npos;
    const AnsiString link = PickPageLink("Wybierz plik dla tego słowa kluczowego", plain ? current : AnsiString());
    if (link.empty())
        return;
    EDT_ItemLink->setText(QText(link));
    const AnsiString path = foundation::ExpandPathFrom(link, ProjectFolder());
    const THelpPage page = ReadHelpPage(path);
    const AnsiString title = page.Title.empty() ? FileNameNoExt(link) : page.Title;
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
    for (const AnsiString& k : SplitText(keywords, ','))
        if (!TrimBlanks(k).empty()) {
            EDT_ItemTitle->addItem(QText(TrimBlanks(k)));
            ++added;
        }
    if (added == 0)
        EDT_ItemTitle->addItem(U("(nie określono)"));
    EDT_ItemTitle->setCurrentText(QText(title));
    if (CHK_InsertTitle->isChecked())
        EDT_ItemName->setText(EDT_ItemTitle->currentText());
    if (CHK_SearchLocal->isChecked())
        FillAnchors(LST_IDSLocalLink, link);
}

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
            if (k.Titles.size() <= position)
                k.Titles.resize(position + 1);
            k.Titles[position] = AText(EDT_ItemTitle->currentText());
            RefreshLinkNodes(keyword);
            Tree->setCurrentItem(keyword->child(static_cast<int>(position)));
            Tree->scrollToItem(Tree->currentItem());
            SetModified();
        }
        return;
    }
    if (!ItemNameGiven())
        return;
    if (LST_ItemLinks->topLevelItemCount() == 0) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Element musi mieć przypisane odsyłacze! Wybierz odsyłacz, wprowadź jego tytuł i dodaj do "
                            "listy odsyłaczy dla tego słowa kluczowego!"));
        return;
    }
    TIDXItem& k = Idx(node)->Item;
    StoreItemFields(*this, k);
    k.Locals.clear();
    k.Titles.clear();
    for (int i = 0; i < LST_ItemLinks->topLevelItemCount(); ++i) {
        k.Titles.push_back(AText(LST_ItemLinks->topLevelItem(i)->text(0)));
        k.Locals.push_back(AText(LST_ItemLinks->topLevelItem(i)->text(1)));
    }
    RefreshLinkNodes(node);
    SetModified();
}

} // namespace htmlhelp
