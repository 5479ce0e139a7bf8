// The "Pisownia" menu: spelling and the thesaurus, typography correction, and the
// document commands of encodings for reading and writing, line ends, the declared
// encoding, the document language and the removal of Polish letters.
#include "app/action_areas.h"

namespace app {

// Holds the descriptions of the spelling, typography and character conversion commands, one row
// for each. SpellingMenuDef places all twelve of them by id, so renaming an id here means renaming
// it there as well.
const std::vector<TActionDef>& SpellingActionDefs() {
    // The second string, which names a group in other action tables, is empty in every row here,
    // so these commands cannot be picked out by group. The texts are Polish source strings:
    // QT_TRANSLATE_NOOP only marks them for extraction under the context "TMainFormx" and leaves
    // them untranslated, so translation has to happen at run time with that same context.
    static const std::vector<TActionDef> list = {
        {"MMNU_Pisownia_Pisownia", "", QT_TRANSLATE_NOOP("TMainFormx", "Poprawność pisowni w bieżącym"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź pisownię bieżącego dokumentu"), "F7", "", "tools-check-spelling", 0, false},
        {"MMNU_Pisownia_Pisownia_Otwarte", "", QT_TRANSLATE_NOOP("TMainFormx", "Poprawność pisowni w otwartych"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź pisownię wszystkich otwartych dokumentów"), "Shift+F7", "", "", 0, false},
        {"MMNU_Pisownia_Quick_CurrentDoc", "", QT_TRANSLATE_NOOP("TMainFormx", "Szybkie sprawdzanie pisowni w bieżącym"), QT_TRANSLATE_NOOP("TMainFormx", "Lista błędów pisowni bieżącego dokumentu w panelu wyników"), "", "", "", 0, false},
        {"MMNU_Pisownia_Quick_Opened", "", QT_TRANSLATE_NOOP("TMainFormx", "Szybkie sprawdzanie pisowni w otwartych"), QT_TRANSLATE_NOOP("TMainFormx", "Lista błędów pisowni otwartych dokumentów w panelu wyników"), "", "", "", 0, false},
        {"MMNU_Pisownia_Ext_Folder", "", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź pisownię w folderach"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź pisownię dokumentów w wybranych folderach"), "", "", "", 0, false},
        {"MMNU_Pisownia_EditCustomDict", "", QT_TRANSLATE_NOOP("TMainFormx", "Edytuj słownik użytkownika"), QT_TRANSLATE_NOOP("TMainFormx", "Edytuj słownik użytkownika"), "", "", "accessories-dictionary", 0, false},
        {"MMNU_Pisownia_Thesaurus", "", QT_TRANSLATE_NOOP("TMainFormx", "Uaktywnij tezaurus"), QT_TRANSLATE_NOOP("TMainFormx", "Synonimy słowa pod kursorem"), "", "", "", 0, false},
        {"MMNU_Pis_TypoCorr", "", QT_TRANSLATE_NOOP("TMainFormx", "Korekta typograficzna..."), QT_TRANSLATE_NOOP("TMainFormx", "Korekta typograficzna dokumentów"), "", "", "", 0, false},
        {"MMNU_Pis_TypoCorr_CurrentProject", "", QT_TRANSLATE_NOOP("TMainFormx", "Korekta typograficzna projektu"), QT_TRANSLATE_NOOP("TMainFormx", "Korekta typograficzna dokumentów bieżącego projektu"), "", "", "", 0, false},
        {"MMNU_Pis_Polskie", "", QT_TRANSLATE_NOOP("TMainFormx", "Konwerter kodowania znaków"), QT_TRANSLATE_NOOP("TMainFormx", "Konwerter kodowania znaków w plikach"), "", "", "", 0, false},
        {"MMNU_Pis_DelPol", "", QT_TRANSLATE_NOOP("TMainFormx", "Usuń polskie znaki w bieżącym"), QT_TRANSLATE_NOOP("TMainFormx", "Zamień polskie litery bieżącego dokumentu na łacińskie"), "", "", "", 0, false},
        {"MMNU_Pis_DelPolAll", "", QT_TRANSLATE_NOOP("TMainFormx", "Usuń polskie znaki w otwartych"), QT_TRANSLATE_NOOP("TMainFormx", "Zamień polskie litery wszystkich otwartych dokumentów na łacińskie"), "", "", "", 0, false},
    };
    return list;
}

// Lays out the spelling menu by id, with the checks first and the encoding, language and
// conversion commands after them.
const TMenuDef& SpellingMenuDef() {
    // Not every plain id here is a row of SpellingActionDefs: "PMNU_Project_SpellCheck" and
    // "BTN_Mini_LiveSpell" are not, so the items cannot be resolved against that table alone.
    // Seven entries start with ">" and open submenus. The mnemonic is the final "a" of the title,
    // which keeps it apart from the S of "&Szukaj" and the N of "&Narzędzia".
    static const TMenuDef menu = {"MMNU_Pisownia", "Pisowni&a",
        {"MMNU_Pisownia_Pisownia", "MMNU_Pisownia_Pisownia_Otwarte", "MMNU_Pisownia_Quick_CurrentDoc",
         "MMNU_Pisownia_Quick_Opened", "MMNU_Pisownia_Ext_Folder", "PMNU_Project_SpellCheck", "-", "BTN_Mini_LiveSpell",
         ">Spelling_Dicts_SubMenu", "MMNU_Pisownia_EditCustomDict", "MMNU_Pisownia_Thesaurus", ">Tezaurus_SubMenu", "-", "MMNU_Pis_TypoCorr",
         "MMNU_Pis_TypoCorr_CurrentProject", "-", ">Popup_ForceEncodingOpen", ">Popup_ForceEncoding",
         ">Popup_EndOfLineEncoding", ">National_Chars_SubMenu", "-", ">PMNU_E_DocumentLanguage", "-", "MMNU_Pis_Polskie",
         "MMNU_Pis_DelPol", "MMNU_Pis_DelPolAll"}};
    return menu;
}

} // namespace app
