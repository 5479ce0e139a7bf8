/*
 * Binds the window's Options commands to the definition editors through one helper, so the focus
 * handling is the same for each.
 */
#include "program/definition_editors_plugin.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "app/ui/main_window.h"
#include "settings/ui/definition_editors.h"

namespace app::program {

// The commands keep a reference to the window, so it must outlive them.
void InstallDefinitionEditors(TMainFormx& window) {
    // Each editor is modal; afterwards the focus goes back where it was in the window.
    const auto command = [&window](const char* name, void (*show)(TMainFormx&)) {
        window.SetCommand(name, [&window, show] {
            // The guarded pointer turns null if the widget is destroyed while the editor is open;
            // the focus is then left alone.
            QPointer<QWidget> focused = QApplication::focusWidget();
            show(window);
            if (focused) focused->setFocus();
        });
    };
    command("MainMenu_Opcje_SchemeEditor", [](TMainFormx& w) { settings::ui::ShowSyntaxSchemeEditor(&w); });
    command("MMNU_Opcje_TdfEditor", [](TMainFormx& w) { settings::ui::ShowTagDefinitionEditor(&w); });
    command("MMNU_Opcje_CssEd", [](TMainFormx& w) { settings::ui::ShowCssDefinitionEditor(&w); });
    command("MMNU_Opcje_PhpEd", [](TMainFormx& w) { settings::ui::ShowPhpDefinitionEditor(&w); });
    command("MMNU_Opcje_ScriptEd", [](TMainFormx& w) { settings::ui::ShowScriptDefinitionEditor(&w); });
}

} // namespace app::program
