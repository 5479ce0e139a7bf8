// The entry points that show the definition editors (TFRM_SyntaxSchemeEditor, TFRM_TagDefDlg and the language data editors).
#include "settings/ui/definition_editors.h"

#include "app/document_guards.h"
#include "app/single_instance.h"
#include "foundation/files.h"
#include "foundation/question_sets.h"
#include "foundation/ui/task_dialog.h"
#include "language/parsers.h"
#include "platform/ui/modal_runner.h"
#include "settings/ui/css_data_editor.h"
#include "settings/ui/php_data_editor.h"
#include "settings/ui/script_data_editor.h"
#include "settings/ui/syntax_scheme_editor.h"
#include "settings/ui/tag_definition_editor.h"

namespace settings::ui {

namespace {

bool GoOn() { return app::ConfirmSingleInstance([] { return app::OtherCopyRunning(); }); }

} // namespace

void ShowSyntaxSchemeEditor(QWidget* parent, const foundation::AnsiString& schemeName) {
    if (schemeName.empty()) {
        if (!GoOn()) return;
        TFRM_SyntaxSchemeEditor editor(parent);
        platform::RunModal(editor);
        return;
    }
    if (!foundation::FileExistsSafe(language::TParsers::SchemeFolder() + schemeName + ".sch")) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Plik schematu kolorowania nie istnieje!", parent);
        return;
    }
    TFRM_SyntaxSchemeEditor editor(parent);
    editor.OpenSchemeByName(schemeName);
    platform::RunModal(editor);
}

void ShowTagDefinitionEditor(QWidget* parent, bool askSingleInstance) {
    if (askSingleInstance && !GoOn()) return;
    TFRM_TagDefDlg editor(parent);
    platform::RunModal(editor);
}

void ShowCssDefinitionEditor(QWidget* parent) {
    if (!GoOn()) return;
    TFRM_CssDefEditor editor(parent);
    platform::RunModal(editor);
}

void ShowPhpDefinitionEditor(QWidget* parent) {
    if (!GoOn()) return;
    TFRM_PHP_Editor editor(parent);
    platform::RunModal(editor);
}

void ShowScriptDefinitionEditor(QWidget* parent) {
    if (!GoOn()) return;
    TFRM_ScriptDefEditor editor(parent);
    platform::RunModal(editor);
}

} // namespace settings::ui
