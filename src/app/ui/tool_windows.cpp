#include "app/ui/tool_windows.h"

#include <map>

namespace app {

const std::vector<TToolWindowDef>& ToolWindowDefs() {
    using S = TToolWindowSide;
    static const std::vector<TToolWindowDef> defs = {
        {"TBT_MyDocuments", "Moje projekty", 0, S::Left, 64, 64, "MMNU_Show_MyDocuments2", false},
        {"TBT_Inspector", "Inspektor znaczników", 1, S::Left, 64, 64, "MMNU_Show_DocInspector", false},
        {"TBT_InspectorCSS", "Inspektor CSS", 2, S::Left, 64, 64, "MMNU_Show_CSSInspector2", false},
        {"TBT_MacroCodes", "Szablony", 3, S::Left, 64, 64, "MMNU_Show_MakroCodes2", false},
        {"TBT_FTP", "Moje serwery", 4, S::Right, 64, 64, "MMNU_Show_2FTP", false},
        {"TBT_SQL_Tool", "Vurezeraz AdOVA", 5, S::Right, 64, 64, "MMNU_Show_SQL_2Tool", false},
        {"TBT_Navigator", "Nawigator", 6, S::Right, 64, 64, "MMNU_Show_Navigator2", false},
        {"TBT_Languages", "Języki programowania", 7, S::Right, 64, 64, "MMNU_Show_2Lang", false},
        {"TBT_DownPanels", "Raporty działania programu", -1, S::Bottom, 200, 150, "MMNU_View_Bottom", false},
        {"TBT_ServiceToDo", "Zadania do wykonania w projekcie", -1, S::Bottom, 100, 100, "", true},
        {"TBT_UnicodeEditorek", "Edytorek Unicode", -1, S::Bottom, 100, 100, "MMNU_View_UnicodeEditorek", true},
        {"TBT_MultiClipB", "Wieloschowek", -1, S::Right, 100, 100, "ACT_MultiClipB", true},
        {"TBT_Palette", "Paleta kolorów", -1, S::Right, 100, 100, "ACT_Palette", true},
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

const TPanelFactory* FindPanel(const std::string& toolWindow) {
    const auto it = Panels().find(toolWindow);
    return it == Panels().end() ? nullptr : &it->second;
}

} // namespace app
