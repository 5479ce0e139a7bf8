/*
 * Fills in two hooks of the image wizards, the embedded browser and the inline-style editor, and
 * ties three menu commands to the wizards. Each command builds its dialog on the stack, fills it
 * from the program's state, and runs it modally. What the user made then flows back to the
 * document list, either after the run or through a callback during it.
 */
#include "program/images_plugin.h"

#include <QRadioButton>
#include <QUrl>

#include "app/preview/preview_pane.h"
#include "app/preview/web_engine.h"
#include "app/insert_file.h"
#include "app/ui/explorer_panel.h"
#include "app/ui/main_window.h"
#include "documents/file_objects.h"
#include "foundation/remote_url.h"
#include "images/ui/converter_wizard.h"
#include "images/ui/gallery_wizard.h"
#include "images/ui/import_wizard.h"
#include "images/ui/wizard_widgets.h"
#include "platform/ui/modal_runner.h"

namespace app::program {

namespace {

// The gallery's preview shows its pages in the program's embedded browser.
void InstallGalleryBrowser()
{
    images::ui::SetGalleryPreviewBrowser(
        {[](QWidget* parent) -> QWidget* { return CreateWebBrowser(parent); },
         [](QWidget* browser, const QString& file) {
             WebEngine().SetUrl(browser, QUrl::fromLocalFile(file));
         },
         [](QWidget* browser, int action) {
             // Action 0 goes back and 1 goes forward; every other number reloads, so a new action
             // needs its own branch before the last one.
             if (action == 0) WebEngine().Back(browser);
             else if (action == 1) WebEngine().Forward(browser);
             else WebEngine().Reload(browser);
         }});
}

} // namespace

// The inline-style dialog is looked for once, here, so the code that fills in editInlineStyle has
// to run earlier. The commands keep a reference to the window, which must outlive them.
void InstallImagesPlugin(TMainFormx& window)
{
    InstallGalleryBrowser();
    // The wizards' style buttons open the program's inline-style dialog when it is installed.
    if (app::InsertFileDialogs().editInlineStyle)
        images::ui::SetInlineStyleEditor(
            [](const foundation::AnsiString& style) { return app::InsertFileDialogs().editInlineStyle(style); });
    window.SetCommand("MMNU_GFX_Converter", [&window] {
        images::ui::TfrmConverter dialog(&window);
        platform::RunModal(dialog);
    });
    window.SetCommand("MMNU_Narzedzia_Inne_Galeria", [&window] {
        images::ui::TfrmGallery dialog(&window);
        documents::TFileObjects& documents = documents::FileObjects();
        const int active = documents.GetActiveIndex();
        // A negative index means no active document. In that case, and for a remote path,
        // DocumentFileName keeps its default.
        if (active >= 0 && !foundation::IsRemotePath(documents.GetFileName(active)))
            dialog.DocumentFileName = documents.GetFileName(active);
        platform::RunModal(dialog);
        // The dialog's widgets are read after the run has ended, which works because the dialog
        // lives until the end of the command.
        if (dialog.rbExportPaste->isChecked() && !dialog.GalleryText().empty())
            documents.OpenDocument(dialog.Settings().GalleryFilePath, true);
    });
    window.SetCommand("MMNU_Plik_Import", [&window] {
        images::ui::TFRM_RVImporter dialog(&window);
        // The files selected in the file panel go on the lists.
        if (auto* files = window.findChild<TExplorer_Frame*>("TExplorer_Frame")) {
            const std::vector<foundation::AnsiString> paths = files->SelectedPaths();
            if (!paths.empty())
                dialog.AddFiles(paths);
        }
        // Set before RunModal, which returns only once the wizard has closed.
        dialog.OpenDocuments = [](const std::vector<foundation::AnsiString>& written) {
            documents::FileObjects().OpenDocuments(written);
        };
        platform::RunModal(dialog);
    });
}

} // namespace app::program
