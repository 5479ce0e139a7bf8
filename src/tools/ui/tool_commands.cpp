// The commands of the editing tools in the main window's menus.
#include "tools/ui/tool_commands.h"

#include "app/ui/main_formx.h"
#include "platform/ui/modal_runner.h"
#include "tools/ui/code_format_dlg.h"
#include "tools/ui/embrace_dlg.h"
#include "tools/ui/html_compress_dlg.h"
#include "tools/ui/lorem_ipsum_dlg.h"
#include "tools/ui/typo_corr_dlg.h"
#include "tools/ui/xslt_wizard.h"

#include "app/edit_commands.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"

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
    window.SetHandler("MMNU_Pis_TypoCorr", [owner] {
        TFRM_TypoCorr dialog(owner);
        platform::RunModal(dialog);
    });
    window.SetHandler("MMNU_Tools_XsltWizard", [owner] {
        TFRM_XsltWizard wizard(owner);
        platform::RunModal(wizard);
    });
    window.SetHandler("MMNU_EmbraceSelected", [owner] { RunEmbraceCommand(owner); });
    window.SetHandler("ACT_LoremIpsum", [owner] {
        documents::TFileObjects& docs = documents::FileObjects();
        TFRM_LoremIpsum dialog(owner);
        documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
        if (doc && doc->IsVisualMode()) dialog.PlainInsertOnly();
        if (platform::RunModal(dialog) != QDialog::Accepted || dialog.Result.empty()) return;
        doc = docs.GetDocument(docs.GetActiveIndex());
        if (!doc || !doc->MemoSource) return;
        const auto ask = [](const foundation::AnsiString& question) {
            return documents::AskQuestion("", question, documents::kAskYesNo) == documents::mrYes;
        };
        if (!app::CanInsertHtmlTag(*doc, ask)) return;
        // Before the selection, which stays.
        editor::ReplaceSelText(*doc->MemoSource, dialog.Result + editor::GetSelText(*doc->MemoSource));
    });
}

} // namespace tools::ui
