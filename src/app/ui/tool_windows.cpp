#include "app/ui/tool_windows.h"

#include <map>

namespace app {

const std::vector<TToolWindowDef>& ToolWindowDefs() {
    using S = TToolWindowSide;
    static const std::vector<TToolWindowDef> defs = {
        {"TBT_MyDocuments", "Moje projekty", 0, S::Left, 64, 64, "MMNU_Show_MyDocuments2", false, "", false, 0, 0},
        {"TBT_Inspector", "Inspektor znaczników", 1, S::Left, 64, 64, "MMNU_Show_DocInspector", false, "TInspectors_Frame", false, 0, 0},
        {"TBT_InspectorCSS", "Inspektor CSS", 2, S::Left, 64, 64, "MMNU_Show_CSSInspector2", false, "TInspectorCSS_Frame", false, 0, 0},
        {"TBT_MacroCodes", "Szablony", 3, S::Left, 64, 64, "MMNU_Show_MakroCodes2", false, "TMacroCodeFrame", false, 0, 0},
        {"TBT_FTP", "Moje serwery", 4, S::Right, 64, 64, "MMNU_Show_2FTP", false, "TFTP_Frame", false, 0, 0},
        {"TBT_SQL_Tool", "Narzędzia MySQL", 5, S::Right, 64, 64, "MMNU_Show_SQL_2Tool", false, "TSQL_Tool_Frame", false, 0, 0},
        {"TBT_Navigator", "Nawigator", 6, S::Right, 64, 64, "MMNU_Show_Navigator2", false, "TNavigator_Frame", false, 0, 0},
        {"TBT_Languages", "Języki programowania", 7, S::Right, 64, 64, "MMNU_Show_2Lang", false, "TLanguages_Frame", false, 0, 0},
        {"TBT_DownPanels", "Raporty działania programu", -1, S::Bottom, 200, 150, "MMNU_View_Bottom", false, "TDownPanels_Frame", false, 0, 0},
        {"TBT_ServiceToDo", "Zadania do wykonania w projekcie", -1, S::Bottom, 100, 100, "MainMenu_Plik_Projects_ToDo", true, "ServiceToDo_Frame", true, 405, 223},
        {"TBT_UnicodeEditorek", "Edytorek Unicode", -1, S::Bottom, 100, 100, "MMNU_View_UnicodeEditorek", true, "TUnicodeEditorek_Frame", true, 293, 197},
        {"TBT_MultiClipB", "Wieloschowek", -1, S::Right, 100, 100, "ACT_MultiClipB", true, "TMultiClip_Frame", false, 170, 330},
        {"TBT_Palette", "Paleta kolorów", -1, S::Right, 100, 100, "ACT_Palette", true, "TPalette_Frame", false, 0, 0},
        {"TBT_Preview", "Podgląd", -1, S::Bottom, 120, 100, "MMNU_View_MiniPreview", false, "TPreview_Frame", false, 400, 250},
    };
    return defs;
}

const TToolWindowDef* FindToolWindowDef(const std::string& name) {
    for (const TToolWindowDef& def : ToolWindowDefs())
        if (name == def.name) return &def;
    return nullptr;
}

namespace {

std::map<std::string, TPanelFactory>& Panels() {
    static std::map<std::string, TPanelFactory> panels;
    return panels;
}

} // namespace

void RegisterPanel(const std::string& toolWindow, TPanelFactory factory) {
    Panels()[toolWindow] = std::move(factory);
}

void UnregisterPanel(const std::string& toolWindow) {
    Panels().erase(toolWindow);
}

void UnregisterAllPanels() { Panels().clear(); }

const TPanelFactory* FindPanel(const std::string& toolWindow) {
    const auto it = Panels().find(toolWindow);
    return it == Panels().end() ? nullptr : &it->second;
}

} // namespace app
