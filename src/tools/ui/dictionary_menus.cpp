// The dictionary and thesaurus choice submenus.
#include "tools/ui/dictionary_menus.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <filesystem>
#include <map>

#include "app/interface_language.h"
#include "documents/file_objects.h"
#include "documents/file_object.h"
#include "documents/message_hooks.h"
#include "editor/spelling/live_spelling.h"
#include "editor/spelling/spell_config.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"
#include "tools/spell_check.h"
#include "tools/thesaurus.h"

namespace tools::ui {

namespace {

// Looks the text up in the TMainFormx context, the same one the QT_TRANSLATE_NOOP marks in
// Captions() use. The two must stay equal, or the language names are no longer found in the
// translations.
QString T(const char* utf8) { return app::TrText("TMainFormx", utf8); }

// Languages by their dictionaries' names.
const std::map<std::string, const char*>& Captions() {
    // Holds the untranslated source texts: QT_TRANSLATE_NOOP only marks them for extraction. The
    // table is built once, so translating here would fix the captions in the language of the first
    // call; LanguageCaption() translates at each lookup instead.
    static const std::map<std::string, const char*> captions = {
        {"af_ZA", QT_TRANSLATE_NOOP("TMainFormx", "Afrykański")},
        {"en_US", QT_TRANSLATE_NOOP("TMainFormx", "Amerykański")},
        {"en_AU", QT_TRANSLATE_NOOP("TMainFormx", "Australia")},
        {"pt_BR", QT_TRANSLATE_NOOP("TMainFormx", "Brazylijsko-portugalski")},
        {"en_GB", QT_TRANSLATE_NOOP("TMainFormx", "Brytyjski")},
        {"cs_CZ", QT_TRANSLATE_NOOP("TMainFormx", "Czeski")},
        {"da_DK", QT_TRANSLATE_NOOP("TMainFormx", "Duński")},
        {"nl_NL", QT_TRANSLATE_NOOP("TMainFormx", "Holenderski")},
        {"et_EE", QT_TRANSLATE_NOOP("TMainFormx", "Estonia")},
        {"fi_FI", QT_TRANSLATE_NOOP("TMainFormx", "Fiński")},
        {"fr_FR", QT_TRANSLATE_NOOP("TMainFormx", "Francuski")},
        {"de_DE", QT_TRANSLATE_NOOP("TMainFormx", "Niemiecki")},
        {"de_AT", QT_TRANSLATE_NOOP("TMainFormx", "Niemiecki (Austria)")},
        {"de_BE", QT_TRANSLATE_NOOP("TMainFormx", "Niemiecki (Belgia)")},
        {"de_CH", QT_TRANSLATE_NOOP("TMainFormx", "Niemiecki (Szwajcaria)")},
        {"de_LI", QT_TRANSLATE_NOOP("TMainFormx", "Niemiecki (Liechtenstein)")},
        {"de_LU", QT_TRANSLATE_NOOP("TMainFormx", "Niemiecki (Luksemburg)")},
        {"it_IT", QT_TRANSLATE_NOOP("TMainFormx", "Włoski")},
        {"hu_HU", QT_TRANSLATE_NOOP("TMainFormx", "Węgierski")},
        {"nb_NO", QT_TRANSLATE_NOOP("TMainFormx", "Norweski")},
        {"pl_PL", QT_TRANSLATE_NOOP("TMainFormx", "Polski")},
        {"pt_PT", QT_TRANSLATE_NOOP("TMainFormx", "Portugalski")},
        {"ru_RU", QT_TRANSLATE_NOOP("TMainFormx", "Rosyjski")},
        {"es_ES", QT_TRANSLATE_NOOP("TMainFormx", "Hiszpański")},
        {"sv_SE", QT_TRANSLATE_NOOP("TMainFormx", "Szwedzki")},
    };
    return captions;
}

// One radio item of a choice submenu.
QAction* ChoiceItem(QMenu* menu, QActionGroup* group, const QString& objectName, const std::string& name, bool checked) {
    const QString caption = LanguageCaption(name);
    QAction* item = menu->addAction(caption);
    // The object name takes the raw dictionary name, not the caption, so it stays the same in
    // every interface language: "pl_PL" with the dictionary prefix gives
    // PMNU_Pisownia_Dictionary_pl_PL.
    item->setObjectName(objectName + QString::fromStdString(name));
    item->setCheckable(true);
    item->setChecked(checked);
    item->setStatusTip(T("Włącza korzystanie ze słownika %1").arg(caption));
    item->setToolTip(item->statusTip());
    // A QActionGroup is exclusive by default, which is what makes the checkable items behave as
    // radio items.
    group->addAction(item);
    return item;
}

void NoneItem(QMenu* menu) { menu->addAction(T("(brak)"))->setEnabled(false); }

void Clear(QMenu* menu) {
    menu->clear();
    // QMenu::clear() removes the actions but not the groups, which are children of the menu too.
    // Without this line each opening would leave one more group behind. Only direct children are
    // taken, so groups belonging to nested menus survive.
    qDeleteAll(menu->findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly));
}

// The dictionary that checks the active page: the one of the language it declares, else the
// chosen one.
std::string DictionaryInUse() {
    documents::TFileObjects& docs = documents::FileObjects();
    documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    // Without an active document, or with one that has no MemoSource, the chosen dictionary is the
    // answer.
    return doc && doc->MemoSource ? editor::DictionaryForModel(*doc->MemoSource) : editor::ActiveDictionary();
}

void FillDictionaries(QMenu* menu) {
    Clear(menu);
    auto* group = new QActionGroup(menu);
    const std::vector<std::string> names = editor::AvailableDictionaries();
    // The mark shows the dictionary that checks the active page, which can differ from the chosen
    // one. If it is not among the available names, no item is marked.
    const std::string inUse = DictionaryInUse();
    for (const std::string& name : names) {
        QAction* item = ChoiceItem(menu, group, "PMNU_Pisownia_Dictionary_", name, name == inUse);
        // The name is captured by value because the list it comes from is gone by the time the
        // item is triggered.
        QObject::connect(item, &QAction::triggered, menu, [name] {
            // The switch comes first, since ActiveSpeller() is asked afterwards for the speller
            // that receives the user's words.
            if (editor::SetActiveDictionary(name)) {
                // The user's own words are accepted in every dictionary.
                UserDictionary().Load(TUserDictionary::DefaultPath(), editor::ActiveSpeller());
            } else {
                documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"),
                                       documents::Txt("Nie można odnaleźć pliku słownika!"));
            }
            // Runs after a failed switch as well as after a successful one.
            documents::FileObjects().InvalidateSpelling();
        });
    }
    if (names.empty()) NoneItem(menu);
}

void FillThesauri(QMenu* menu) {
    Clear(menu);
    auto* group = new QActionGroup(menu);
    const std::vector<std::string> languages = TThesaurus::AvailableLanguages();
    // The setting stores a file name, not a language, so it is converted here for comparison and
    // back again when a choice is made.
    const std::string current = ThesaurusLanguageOf(foundation::ThesaurusFilename);
    for (const std::string& language : languages) {
        QAction* item = ChoiceItem(menu, group, "PMNU_Pisownia_Thesaurus_Dictionary_", language, language == current);
        QObject::connect(item, &QAction::triggered, menu, [language] {
            // If no thesaurus can be obtained for the language, both the global and the stored
            // setting keep their former value.
            if (!SharedThesaurus(language)) return;
            foundation::ThesaurusFilename = ThesaurusFileNameOf(language);
            foundation::WriteSettingString("Editor", "ThesaurusFilename", foundation::ThesaurusFilename);
        });
    }
    if (languages.empty()) NoneItem(menu);
}

} // namespace

// A name outside the table is shown as it is: "de_AT" gives the translation of "Niemiecki
// (Austria)", while "sk_SK" stays "sk_SK".
QString LanguageCaption(const std::string& name) {
    const auto it = Captions().find(name);
    return it == Captions().end() ? QString::fromStdString(name) : T(it->second);
}

void InstallDictionaryMenus(QMenu* dictionaries, QMenu* thesauri) {
    // Filling on aboutToShow rebuilds the items at each opening, so the list, the mark and the
    // translated captions follow the current state. Either menu may be null and is then skipped.
    if (dictionaries) QObject::connect(dictionaries, &QMenu::aboutToShow, dictionaries, [dictionaries] { FillDictionaries(dictionaries); });
    if (thesauri) QObject::connect(thesauri, &QMenu::aboutToShow, thesauri, [thesauri] { FillThesauri(thesauri); });
}

} // namespace tools::ui
