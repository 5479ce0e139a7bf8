// The Pisownia menu's document commands (TMainFormx): the encoding submenus, line ends, the
// declared encoding, the document language and the removal of Polish letters.
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "app/document_commands.h"
#include "app/interface_language.h"
#include "editor/ui/editor_widget.h"
#include "language/tag_data_factory.h"

namespace app {

namespace {

// One row of a submenu. The suffix is either the tail of the action's object name or the whole
// name, depending on how RadioMenu is called; the tag is what the click handler receives. The
// strings are literals, so the plain pointers stay valid.
struct TItem {
    const char* suffix;
    int tag;
    const char* caption;
};

// Built at the first call and kept, so the returned reference stays valid; the reading and writing
// submenus share it. Tags need not follow the order of the rows (30 stands before 20), because
// each travels with its action.
const std::vector<TItem>& EncodingItems() {
    static const std::vector<TItem> items = {
        {"Default", 0, "domyślnym"},
        {"Iso1", 1, "ISO-8859-1 (Zachodnia Europa)"},
        {"Iso2", 2, "ISO-8859-2 (Centralna Europa)"},
        {"Iso3", 3, "ISO-8859-3 (Esperanto)"},
        {"Iso4", 4, "ISO-8859-4 (Bałtycki)"},
        {"Iso5", 5, "ISO-8859-5 (Cyrylica)"},
        {"Iso6", 6, "ISO-8859-6 (Arabski)"},
        {"Iso7", 7, "ISO-8859-7 (Greka)"},
        {"Iso8", 8, "ISO-8859-8 (Hebrajski)"},
        {"Iso9", 9, "ISO-8859-9 (Turecki)"},
        {"WinCP", 30, "strona kodowa Windows"},
        {"Utf8", 20, "Unicode UTF-8"},
        {"Utf16", 21, "Unicode UTF-16"},
    };
    return items;
}

// These tags are compared directly with the document's EndOfLine when the submenu opens, so
// renumbering them would tick the wrong item.
const std::vector<TItem>& LineEndItems() {
    static const std::vector<TItem> items = {
        {"Default", 0, "(domyślne)"},
        {"CrLf", 1, "CRLF (DOS/Windows)"},
        {"Cr", 2, "CR (Mac)"},
        {"Lf", 3, "LF (Unix)"},
    };
    return items;
}

// Here the suffix holds the complete object name, so this list must go to RadioMenu with prefixed
// set to false.
const std::vector<TItem>& DeclarationItems() {
    static const std::vector<TItem> items = {
        {"MMNU_Pis_PL_ISO1", 1, "ISO-8859-1 (Zachodnia Europa)"},
        {"MMNU_Pis_PL_ISO2", 2, "ISO-8859-2 (Centralna Europa)"},
        {"MMNU_Pis_PL_ISO3", 3, "ISO-8859-3 (Esperanto)"},
        {"MMNU_Pis_PL_ISO4", 4, "ISO-8859-4 (Bałtycki)"},
        {"MMNU_Pis_PL_ISO5", 5, "ISO-8859-5 (Cyrylica)"},
        {"MMNU_Pis_PL_ISO6", 6, "ISO-8859-6 (Arabski)"},
        {"MMNU_Pis_PL_ISO7", 7, "ISO-8859-7 (Greka)"},
        {"MMNU_Pis_PL_ISO8", 8, "ISO-8859-8 (Hebrajski)"},
        {"MMNU_Pis_PL_ISO9", 9, "ISO-8859-9 (Turecki)"},
        {"MMNU_Pis_PL_UTF8", 20, "Unicode UTF-8"},
        {"MMNU_Pis_PL_UTF16", 21, "Unicode UTF-16"},
        {"MMNU_Pis_PL_CP1250", 30, "Windows CP-1250 (Centralna Europa)"},
        {"MMNU_Pis_PL_CP1251", 31, "Windows CP-1251 (Cyrylica)"},
        {"MMNU_Pis_PL_CP1252", 32, "Windows CP-1252 (Zachodnia Europa)"},
        {"MMNU_Pis_PL_CP1253", 33, "Windows CP-1253 (Greka)"},
        {"MMNU_Pis_PL_CP1254", 34, "Windows CP-1254 (Turecki)"},
        {"MMNU_Pis_PL_CP1255", 35, "Windows CP-1255 (Hebrajski)"},
        {"MMNU_Pis_PL_CP1256", 36, "Windows CP-1256 (Arabski)"},
        {"MMNU_Pis_PL_CP1257", 37, "Windows CP-1257 (Bałtycki)"},
        {"MMNU_Pis_PL_CP1258", 38, "Windows CP-1258 (Wietnamski)"},
    };
    return items;
}

// A submenu of radio items; `click` gets the item's tag.
QMenu* RadioMenu(QWidget* owner, const char* name, const char* caption, const std::vector<TItem>& items,
                 const std::function<void(int)>& click, bool prefixed) {
    // The owner deletes the menu, and the menu in turn deletes the group created below.
    auto* menu = new QMenu(Q(caption), owner);
    menu->setObjectName(name);
    // An action group is exclusive by default, so ticking one of its items clears the one ticked
    // before.
    auto* group = new QActionGroup(menu);
    for (const TItem& item : items) {
        QAction* action = menu->addAction(Q(item.caption));
        // With a prefix, "Popup_EndOfLineEncoding" and "CrLf" give "Popup_EndOfLineEncoding_CrLf";
        // without one, "MMNU_Pis_PL_ISO1" is used as it stands.
        QString objectName = prefixed ? QString(name) + "_" + item.suffix : QString(item.suffix);
        // The reading submenu spells its fifth ISO item this way.
        if (objectName == "Popup_ForceEncodingOpen_Iso5") objectName = "Popup_ForceEncodingOpen_iso5";
        action->setObjectName(objectName);
        // CheckTag reads the tag back from here to find the item to tick.
        action->setData(item.tag);
        // The same flag decides on the ticks: a list with full names becomes a set of plain
        // commands that show no current choice.
        action->setCheckable(prefixed);
        if (prefixed) group->addAction(action);
        const int tag = item.tag;
        // The lambda holds copies of click and tag, since the parameter and the loop variable are
        // gone by the time the item is chosen.
        QObject::connect(action, &QAction::triggered, owner, [click, tag] { click(tag); });
    }
    return menu;
}

void CheckTag(QMenu* menu, int tag) {
    // Runs while a menu is opening. Setting the check does not emit triggered, so showing the
    // current choice does not carry it out again.
    for (QAction* action : menu->actions())
        if (action->isCheckable()) action->setChecked(action->data().toInt() == tag);
}

} // namespace

// Builds the submenus once and registers them by name in submenus_. Their enabled state and ticks
// are refreshed on each aboutToShow, so nothing has to be updated when the active document
// changes.
void TMainFormx::InstallDocumentHandlers() {
    // Finds the document at the moment of the call, so the connections below can keep a copy of
    // this lambda without holding on to a document that may be closed.
    const auto activeDoc = [] { return Docs().GetDocument(Docs().GetActiveIndex()); };
    // Shows the active document again after its encoding setting has been changed; the lambda is
    // copied into the two click handlers below.
    const auto afterChange = [this] {
        ShowDocument(Docs().GetActiveIndex());
    };

    QMenu* readMenu = RadioMenu(this, "Popup_ForceEncodingOpen", "Odczytaj w kodowaniu...", EncodingItems(),
                                [afterChange](int tag) {
                                    SetReadEncoding(Docs(), tag);
                                    afterChange();
                                },
                                true);
    QMenu* writeMenu = RadioMenu(this, "Popup_ForceEncoding", "Zapisuj w kodowaniu...", EncodingItems(),
                                 [afterChange](int tag) {
                                     SetWriteEncoding(Docs(), tag);
                                     afterChange();
                                 },
                                 true);
    // Both submenus tick their item from the same field, ForcedEncoding, so they show the same
    // choice.
    for (QMenu* menu : {readMenu, writeMenu}) {
        connect(menu, &QMenu::aboutToShow, this, [menu, activeDoc] {
            const documents::TFileObject* doc = activeDoc();
            for (QAction* a : menu->actions()) a->setEnabled(doc != nullptr);
            // Without a document the first item, tag 0, is ticked while all the items are
            // disabled.
            CheckTag(menu, doc ? TagOfEncodingCode(doc->ForcedEncoding) : 0);
        });
    }
    QMenu* lineEnds = RadioMenu(this, "Popup_EndOfLineEncoding", "Znaki końca linii...", LineEndItems(),
                                [](int tag) { SetLineEnds(Docs(), tag); }, true);
    connect(lineEnds, &QMenu::aboutToShow, this, [lineEnds, activeDoc] {
        const documents::TFileObject* doc = activeDoc();
        for (QAction* a : lineEnds->actions()) a->setEnabled(doc != nullptr);
        // A value above 3 has no row in the list and is shown as the default; a value of 2, for
        // instance, ticks "CR (Mac)".
        CheckTag(lineEnds, doc && doc->EndOfLine <= 3 ? doc->EndOfLine : 0);
    });
    QMenu* declaration = RadioMenu(this, "National_Chars_SubMenu", "Deklaracja kodowania w bieżącym na ...",
                                   DeclarationItems(),
                                   [this](int tag) {
                                       DeclareEncodingInActiveDocument(Docs(), tag);
                                       RepaintEditors();
                                   },
                                   false);
    connect(declaration, &QMenu::aboutToShow, this, [declaration, activeDoc] {
        // These items have no ticks, so only their enabled state needs refreshing.
        for (QAction* a : declaration->actions()) a->setEnabled(activeDoc() != nullptr);
    });

    auto* language = new QMenu(Q("Język dokumentu"), this);
    language->setObjectName("PMNU_E_DocumentLanguage");
    connect(language, &QMenu::aboutToShow, this, [language] {
        // The list is made afresh at each opening, as the detected language and the tag set names
        // can differ from the last time. Clearing deletes the actions the menu owns, along with
        // their connections.
        language->clear();
        auto* group = new QActionGroup(language);
        QAction* automatic = language->addAction(Q("Automatycznie"));
        automatic->setObjectName("PMNU_E_DocumentLanguage_Auto");
        automatic->setData(1);
        automatic->setCheckable(true);
        group->addAction(automatic);
        language->addSeparator();
        const int index = Docs().GetActiveIndex();
        documents::TFileObject* doc = Docs().GetDocument(index);
        AnsiString forced;
        if (doc) {
            // The automatic choice is what the document gets with no language forced.
            forced = doc->ForcedDocumentLanguage;
            // The override is emptied only for the length of the query, because
            // GetDocumentLanguage would otherwise take it into account. It must be put back right
            // after, or merely opening the menu would discard the user's choice.
            doc->ForcedDocumentLanguage.clear();
            const AnsiString detected = Docs().GetDocumentLanguage(index);
            doc->ForcedDocumentLanguage = forced;
            automatic->setText(Q("Automatycznie (") + platform::PlainCaption(PathToQ(detected)) + ")");
        }
        // An empty override means automatic. Without a document forced is empty too, so the item
        // is ticked but disabled.
        automatic->setChecked(forced.empty());
        automatic->setEnabled(doc != nullptr);
        // The document is looked up when the item is chosen, so no pointer from the opening of the
        // menu is kept.
        connect(automatic, &QAction::triggered, language, [] {
            if (documents::TFileObject* d = Docs().GetDocument(Docs().GetActiveIndex())) d->ForcedDocumentLanguage.clear();
        });
        std::vector<AnsiString> names;
        language::TagDataFactory().GetTagSetNames(names);
        for (const AnsiString& name : names) {
            // Only the caption goes through PlainCaption; the click handler stores the name
            // itself, unchanged.
            QAction* item = language->addAction(platform::PlainCaption(PathToQ(name)));
            item->setCheckable(true);
            item->setEnabled(doc != nullptr);
            item->setStatusTip(Q("Ustawienie języka dokumentu: \"") + PathToQ(name) + "\"");
            // Compared in upper case, so a forced "html" still ticks an item named "HTML".
            item->setChecked(!forced.empty() && documents::AnsiUpperCase(forced) == documents::AnsiUpperCase(name));
            group->addAction(item);
            // The name is copied into the lambda, because the names vector is gone once the menu
            // has been filled.
            connect(item, &QAction::triggered, language, [name] {
                if (documents::TFileObject* d = Docs().GetDocument(Docs().GetActiveIndex())) d->ForcedDocumentLanguage = name;
            });
        }
    });

    // The spelling tools fill these two when they open.
    auto* dictionaries = new QMenu(TrText("TMainFormx", "Wybierz słownik"), this);
    dictionaries->setObjectName("Spelling_Dicts_SubMenu");
    auto* thesauri = new QMenu(TrText("TMainFormx", "Wybierz słownik tezaurusa"), this);
    thesauri->setObjectName("Tezaurus_SubMenu");
    // Entered while still empty, so the menu can be found by name before it is filled.
    submenus_["Spelling_Dicts_SubMenu"] = dictionaries;
    submenus_["Tezaurus_SubMenu"] = thesauri;

    // Each key equals the object name given to the menu above; change the two together.
    submenus_["Popup_ForceEncodingOpen"] = readMenu;
    submenus_["Popup_ForceEncoding"] = writeMenu;
    submenus_["Popup_EndOfLineEncoding"] = lineEnds;
    submenus_["National_Chars_SubMenu"] = declaration;
    submenus_["PMNU_E_DocumentLanguage"] = language;

    handlers_["MMNU_Pis_DelPol"] = [] { RemovePolishLetters(Docs(), Docs().GetActiveIndex(), true); };
    handlers_["MMNU_Pis_DelPolAll"] = [] {
        // Goes through the open documents by index, passing false where the command for a single
        // document passes true.
        for (int i = 0; i < Docs().GetCount(); ++i) RemovePolishLetters(Docs(), i, false);
    };
}

} // namespace app
