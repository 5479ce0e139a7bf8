// The commands of the editing tools in the main window's menus.
#include "tools/ui/tool_commands.h"

#include "app/ui/main_formx.h"
#include "platform/ui/modal_runner.h"
#include "tools/ui/code_format_dlg.h"
#include "tools/ui/html_compress_dlg.h"

namespace tools::ui {

void InstallToolCommands(app::TMainFormx& window) {
    app::TMainFormx* owner = &window;
    window.SetHandler("MMNU_HTML_CodeFormat", [owner] {
        TFRM_CodeFormat dialog(owner);
        platform::RunModal(dialog);
    });
    window.SetHandler("MMNU_HTML_CodeFormat_AllOpen", [owner] {
        TFRM_CodeFormat dialog(owner);
        dialog.ChooseAllOpen();
        platform::RunModal(dialog);
    });
    window.SetHandler("MMNU_HTML_Compress", [owner] {
        THTMLCompressDlg dialog(owner);
        platform::RunModal(dialog);
    });
}

} // namespace tools::ui
