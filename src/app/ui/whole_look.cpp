// The whole-program look switch as the main window runs it.
#include "app/ui/whole_look.h"
#include "app/ui/memo_editor_settings.h"

#include <QStatusBar>

#include "app/ui/main_window.h"
#include "documents/file_objects.h"
#include "documents/ui/document_tab_bar.h"
#include "editor/ui/editor_frame.h"
#include "foundation/theme_colors.h"
#include "foundation/ui/theme.h"
#include "language/parsers.h"

namespace app {

void ApplySchemesForLook() {
    documents::TFileObjects& list = documents::FileObjects();
    for (int i = 0; i < list.GetCount(); ++i) {
        documents::TFileObject* doc = list.GetDocument(i);
        if (!doc || !doc->MemoSource || doc->GetSchemeName().empty()) continue;
        // The parsers registry adds or drops " - dark" after the stored look.
        if (editor::TSyntaxParser* parser = language::Parsers().GetParser(doc->GetSchemeName()))
            doc->MemoSource->SetSyntaxParser(parser);
    }
}

void ApplyEditorTheme(editor::TDCMemo& memo) {
    const bool dark = foundation::isDarkMode;
    editor::TMemoProperties& p = memo.Properties();
    const editor::TColor back = dark ? 0x272727 : editor::clWindow;
    p.Color = back;
    p.Font.Color = dark ? editor::clSilver : editor::clWindowText;
    p.LineNumColor = p.Font.Color;
    p.GutterBrush.Color = back;
    p.GutterBackColor = back;
    p.LineNumBackColor = back;
    p.GutterLineColor = back;
    p.SelColor = foundation::ThemeSelectionTextColor();
    p.SelBackColor = foundation::ThemeSelectionBackColor();
    p.CollapseLineColor = dark ? 0xBABABA : editor::syscolor::clBtnShadow;
    p.CollapsedButtonColor = p.CollapseLineColor;
    memo.PropertiesChanged();
    memo.viewport()->update();
}

void ApplyWholeLook(TMainFormx& window) {
    foundation::TApplicationLook look;
    look.window = &window;
    look.parts.statusBar = window.statusBar();
    editor::TMultiEditor* frame = window.EditorFrame();
    look.editorFrame = frame;
    look.applyEditorTheme = [frame] {
        frame->ApplyEditorTheme();
        for (editor::TDCMemo* memo : {static_cast<editor::TDCMemo*>(frame->Memo()), static_cast<editor::TDCMemo*>(frame->Memo2())})
            if (memo) ApplyEditorTheme(*memo);
        ApplySchemesForLook();
        // The dialogs' and panels' code boxes follow the editor.
        RedressEditorMemos();
    };
    foundation::ApplyThemeToApplication(look);
    // The document tabs take the look's editor background.
    if (documents::TTBTab* tabs = window.DocumentTabs()) {
        tabs->ApplyTabColors(foundation::isDarkMode ? QColor(0x27, 0x27, 0x27) : window.palette().color(QPalette::Base));
        tabs->RebuildTabs();
    }
}

void SwitchWholeLook(TMainFormx& window, bool dark) {
    foundation::isDarkMode = dark;
    foundation::SaveThemeOptions();
    ApplyWholeLook(window);
}

} // namespace app
