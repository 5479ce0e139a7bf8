#include "app/ui/insert_file_commands.h"

#include "app/document_guards.h"
#include "app/insert_file.h"
#include "app/ui/main_formx.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/paths.h"
#include "foundation/ui/file_dialogs.h"

namespace app {

namespace {

// A file chosen in the open dialog, linked from the head section of an HTML document.
void LinkChosenFile(TMainFormx& window, const char* title, const char* filter, const char* notHtml,
                    void (*insert)(const AnsiString&)) {
    documents::TFileObjects& list = documents::FileObjects();
    if (!list.GetDocument(list.GetActiveIndex())) return;
    if (!IsHtmlDocument()) {
        documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt("Informacja"), documents::Txt(notHtml));
        return;
    }
    const AnsiString file = foundation::ExecuteOpenDialog({}, filter, title, &window);
    if (file.empty()) return;
    insert(foundation::MakeLinkFromPath(file, true));
    if (InsertFileDialogs().focusEditor) InsertFileDialogs().focusEditor();
}

} // namespace

void InstallInsertFileCommands(TMainFormx& window) {
    window.SetCommand("MMNU_HTML_CSSIns", [&window] {
        LinkChosenFile(window, "Wybierz arkusz stylów",
                       "Arkusz stylów (*.css;*.less;*.scss)|*.css;*.less;*.scss|Wszystkie pliki|*",
                       "Funkcji dołączania arkusza stylów do dokumentu można używać jedynie w przypadku dokumentu HTML!",
                       InsertStylesheetLink);
    });
    window.SetCommand("MMNU_HTML_IconIns", [&window] {
        LinkChosenFile(window, "Wybierz ikonkę", "Ikona (*.ico)|*.ico|Wszystkie pliki|*",
                       "Funkcji dołączania ikonki do dokumentu można używać jedynie w przypadku dokumentu HTML!",
                       InsertShortcutIcon);
    });
}

} // namespace app
