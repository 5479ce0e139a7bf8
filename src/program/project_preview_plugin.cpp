#include "program/project_preview_plugin.h"

#include <QAction>
#include <QPointer>

#include "app/ui/main_window.h"
#include "documents/document_ui.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/ui/document_info_window.h"
#include "foundation/global_options.h"
#include "foundation/remote_url.h"
#include "projects/active_project.h"
#include "projects/project_paths.h"
#include "projects/ui/preview_document_dialog.h"
#include "settings/ui/virtual_includes_dialog.h"

namespace app::program {

namespace {

// The previous hook, called first so that the window shows the document before the
// mapping follows it.
std::function<void(int)>& PreviousDocumentSelected() {
    static std::function<void(int)> previous;
    return previous;
}

// The active mapping follows the folder of the current document when the setting asks for
// it and the document is a local file of the active project.
void FollowMapping(int index) {
    if (!foundation::AutoCheckMapping) return;
    const documents::TFileObject* doc = documents::FileObjects().GetDocument(index);
    const projects::TProject* project = projects::ActiveProject();
    if (!doc || !project || foundation::IsRemotePath(doc->FileName)) return;
    if (!projects::IsFileInProject(projects::ProjectList(), project->Name, doc->FileName)) return;
    projects::SelectMappingForFile(projects::ProjectList(), project->Name, doc->FileName);
}

} // namespace

void InstallProjectPreviewPlugin(TMainFormx& window) {
    window.SetCommand("MainMenu_Wyswietl_Set", [owner = QPointer<TMainFormx>(&window)] {
        if (!owner) return;
        const bool accepted = projects::ui::EditPreviewDocumentSettings(owner);
        // The command's own check flip is undone: the mark tells the document's state.
        documents::UpdatePreviewSettingsCheck(documents::FileObjects());
        if (accepted) {
            if (QAction* refresh = owner->Action("MMNU_View_MiniPreview_Refresh"); refresh && refresh->isEnabled())
                refresh->trigger();
        }
        owner->activateWindow();
    });
    // The command's check mark shows whether the current document has a preview document
    // of its own or passes parameters.
    if (QAction* command = window.Action("MainMenu_Wyswietl_Set")) command->setCheckable(true);
    documents::DocumentUiHooks ui = documents::UiHooks();
    ui.setPreviewSettingsChecked = [owner = QPointer<TMainFormx>(&window)](bool on) {
        if (QAction* command = owner ? owner->Action("MainMenu_Wyswietl_Set") : nullptr) command->setChecked(on);
    };
    documents::SetDocumentUiHooks(std::move(ui));
    documents::ui::TDocInfo_DLG::SetIncludesEditor(
        [](QWidget* owner, documents::TFileObjectVirtualIncludes& includes) { return settings::ui::EditVirtualIncludes(owner, includes); });
    documents::FileObjectsHooks hooks = documents::ListHooks();
    PreviousDocumentSelected() = hooks.documentSelected;
    hooks.documentSelected = [](int index) {
        if (PreviousDocumentSelected()) PreviousDocumentSelected()(index);
        FollowMapping(index);
    };
    documents::SetFileObjectsHooks(std::move(hooks));
}

void UninstallProjectPreviewPlugin() {
    documents::DocumentUiHooks ui = documents::UiHooks();
    ui.setPreviewSettingsChecked = nullptr;
    documents::SetDocumentUiHooks(std::move(ui));
    documents::ui::TDocInfo_DLG::SetIncludesEditor({});
    documents::FileObjectsHooks hooks = documents::ListHooks();
    hooks.documentSelected = PreviousDocumentSelected();
    documents::SetFileObjectsHooks(std::move(hooks));
    PreviousDocumentSelected() = nullptr;
}

} // namespace app::program
