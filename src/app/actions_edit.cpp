// The Edit menu: undo, the clipboard and text operations.
#include "app/action_areas.h"

namespace app {

const std::vector<TActionDef>& EditActionDefs() {
    static const std::vector<TActionDef> list = {
        {"MMNU_Undo", "Edit", "&Cofnij", "Cofnij ostatnią zmianę", "Ctrl+Z", "", "edit-undo", 0, false},
        {"MMNU_REDO", "Edit", "&Ponów", "Ponów cofniętą zmianę", "Shift+Ctrl+Z", "", "edit-redo", 0, false},
        {"MMNU_Wytnij", "Edit", "&Wytnij", "Wytnij zaznaczenie do schowka", "Ctrl+X", "", "edit-cut", 0, false},
        {"MMNU_Kopiuj", "Edit", "&Kopiuj", "Kopiuj zaznaczenie do schowka", "Ctrl+C", "", "edit-copy", 0, false},
        {"MMNU_Wklej", "Edit", "W&klej", "Wklej ze schowka", "Ctrl+V", "", "edit-paste", 0, false},
        {"MMNU_SelectAll", "Edit", "Zaznacz wszystko", "Zaznacz cały tekst", "Ctrl+A", "", "edit-select-all", 0, false},
        {"MMNU_Indent", "Edit", "Wcięcie", "Wcięcie zaznaczonych wierszy", "", "", "format-indent-more", 0, false},
        {"MMNU_UnIndent", "Edit", "Cofnij wcięcie", "Cofnij wcięcie zaznaczonych wierszy", "", "", "format-indent-less", 0, false},
    };
    return list;
}

const TMenuDef& EditMenuDef() {
    static const TMenuDef menu = {"MainMenu_Edycja", "&Edycja",
        {"MMNU_Undo", "MMNU_REDO", "-", "MMNU_Wytnij", "MMNU_Kopiuj", "MMNU_Wklej", "-", "MMNU_SelectAll", "-", "MMNU_Indent",
          "MMNU_UnIndent"}};
    return menu;
}

} // namespace app
