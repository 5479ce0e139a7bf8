// The Pisownia menu's document commands: encodings for reading and writing, line ends,
// the declared encoding, the document language and the removal of Polish letters.
#include "app/action_areas.h"

namespace app {

const std::vector<TActionDef>& DocumentActionDefs() {
    static const std::vector<TActionDef> list = {
        {"MMNU_Pis_Polskie", "Document", "Konwerter kodowania znaków", "Konwerter kodowania znaków w plikach", "", "", "", 0, false},
        {"MMNU_Pis_DelPol", "Document", "Usuń polskie znaki w bieżącym", "Zamień polskie litery bieżącego dokumentu na łacińskie", "", "", "", 0, false},
        {"MMNU_Pis_DelPolAll", "Document", "Usuń polskie znaki w otwartych", "Zamień polskie litery wszystkich otwartych dokumentów na łacińskie", "", "", "", 0, false},
    };
    return list;
}

const TMenuDef& DocumentMenuDef() {
    static const TMenuDef menu = {"MainMenu_Pisownia", "P&isownia",
        {">Popup_ForceEncodingOpen", ">Popup_ForceEncoding", ">Popup_EndOfLineEncoding", ">National_Chars_SubMenu", "-",
         ">PMNU_E_DocumentLanguage", "-", "MMNU_Pis_Polskie", "MMNU_Pis_DelPol", "MMNU_Pis_DelPolAll"}};
    return menu;
}

} // namespace app
