// Code templates and zen coding in the program: the templates panel with its preview, the
// template editor, the template hot keys after Ctrl+J, the new document from the default
// template, the zen-coding commands, and the date, multi-clipboard and script-form menus.
#pragma once

namespace app {
class TMainFormx;
}

namespace app::program {

// Before the main window is made: the panel and the hot-key look-up.
void RegisterTemplatesPlugin();
void InstallTemplatesPlugin(TMainFormx& window);
void UninstallTemplatesPlugin();

} // namespace app::program
