// The Help menu.
#include "app/action_areas.h"

namespace app {

// Builds the Help table once; HelpMenuDef shows each of its rows exactly once. TBItem4 and TBItem5
// say nothing about their commands, so go by the captions.
const std::vector<TActionDef>& HelpActionDefs() {
    // F1 and Shift+F1 belong to rows here, while Ctrl+F1, help for the current element, is in the
    // Edit table. Where caption and hint are the same text, they share one translation, as context
    // and source are equal.
    static const std::vector<TActionDef> list = {
        {"MainMenu_Pomoc_Pomoc", "Help", QT_TRANSLATE_NOOP("TMainFormx", "Pomoc"), QT_TRANSLATE_NOOP("TMainFormx", "Pomoc programu"), "F1", "", "help-contents", 0, false},
        {"MMNU_Pomoc_HlpCtx", "Help", QT_TRANSLATE_NOOP("TMainFormx", "Pomoc kontekstowa"), QT_TRANSLATE_NOOP("TMainFormx", "Pomoc kontekstowa"), "Shift+F1", "", "", 0, false},
        {"MMNU_Pomoc_Wyszukiwanie", "Help", QT_TRANSLATE_NOOP("TMainFormx", "Wyszukaj w pomocy"), QT_TRANSLATE_NOOP("TMainFormx", "Wyszukaj w pomocy"), "", "", "", 0, false},
        {"ACT_Help_ToolbarsMenu", "Help", QT_TRANSLATE_NOOP("TMainFormx", "Pomoc do pasków i menu"), QT_TRANSLATE_NOOP("TMainFormx", "Pomoc do pasków i menu"), "", "", "", 0, false},
        {"ACT_Help_Editor", "Help", QT_TRANSLATE_NOOP("TMainFormx", "Pomoc dla edytora"), QT_TRANSLATE_NOOP("TMainFormx", "Pomoc dla edytora"), "", "", "", 0, false},
        {"MainMenu_Pomoc_Tips", "Help", QT_TRANSLATE_NOOP("TMainFormx", "Podpowiedzi i sztuczki"), QT_TRANSLATE_NOOP("TMainFormx", "Podpowiedzi i sztuczki"), "", "", "", 0, false},
        {"ACT_VorlanOnline", "Help", QT_TRANSLATE_NOOP("TMainFormx", "Vorlan on-line"), QT_TRANSLATE_NOOP("TMainFormx", "Vorlan on-line"), "", "", "web-browser", 0, false},
        {"TBItem4", "Help", QT_TRANSLATE_NOOP("TMainFormx", "O pomocy technicznej"), QT_TRANSLATE_NOOP("TMainFormx", "O pomocy technicznej"), "", "", "", 0, false},
        {"TBItem5", "Help", QT_TRANSLATE_NOOP("TMainFormx", "Ciekawe artykuły"), QT_TRANSLATE_NOOP("TMainFormx", "Ciekawe artykuły"), "", "", "", 0, false},
        {"MMNU_Help_Update", "Help", QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź, czy jest nowa wersja!"), QT_TRANSLATE_NOOP("TMainFormx", "Sprawdź, czy jest nowa wersja"), "", "", "", 0, false},
        {"MainMenu_Pomoc_O", "Help", QT_TRANSLATE_NOOP("TMainFormx", "O programie..."), QT_TRANSLATE_NOOP("TMainFormx", "O programie"), "", "", "help-about", 0, false},
    };
    // The rows are const, so a shortcut changed by the user has to be kept outside this table.
    return list;
}

// The access letter is "c", as in "Pomo&c", since "P" already belongs to the File menu's "&Plik".
const TMenuDef& HelpMenuDef() {
    // ACT_Help_Editor comes before ACT_Help_ToolbarsMenu here, the reverse of their rows; this
    // list decides.
    static const TMenuDef menu = {"MainMenu_Pomoc", "Pomo&c",
        {"MainMenu_Pomoc_Pomoc", "MMNU_Pomoc_HlpCtx", "MMNU_Pomoc_Wyszukiwanie", "ACT_Help_Editor", "ACT_Help_ToolbarsMenu",
          "-", "MainMenu_Pomoc_Tips", "-", "ACT_VorlanOnline", "TBItem4", "TBItem5", "MMNU_Help_Update", "-",
          "MainMenu_Pomoc_O"}};
    // The object outlives every caller, so keeping the reference is fine.
    return menu;
}

} // namespace app
