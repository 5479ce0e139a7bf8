// Commands of the window's own menus that need no subsystem above it (TMainFormx): the help
// topics of the Help menu and the project, the welcome screen on demand, sending the page
// windows home, and F6 on the tag or style at the caret.
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>

#include "app/ui/editor_activity.h"
#include "app/ui/tool_windows.h"
#include "app/ui/welcome_screen.h"
#include "documents/file_object.h"
#include "documents/get_cursor_language.h"
#include "documents/tag_at_cursor.h"
#include "editor/model/memo_source.h"
#include "foundation/ui/help_topics.h"

namespace app {

namespace {

Qt::DockWidgetArea HomeArea(TToolWindowSide side) {
    switch (side) {
    case TToolWindowSide::Left: return Qt::LeftDockWidgetArea;
    case TToolWindowSide::Right: return Qt::RightDockWidgetArea;
    default: return Qt::BottomDockWidgetArea;
    }
}

} // namespace

void TMainFormx::InstallWindowCommandHandlers() {
    handlers_["ACT_Help_ToolbarsMenu"] = [] { foundation::OpenHelpTopic(1010); };
    handlers_["ACT_Help_Editor"] = [] { foundation::OpenHelpTopic(1500); };
    handlers_["BTN_Service_Help"] = [] { foundation::OpenHelpTopic(1560); };

    // The welcome screen, whose choices set the window's layout.
    handlers_["ACT_ModeSelector"] = [this] {
        TWelcomeTarget target;
        target.action = [this](const std::string& name) { return Action(name); };
        target.toolbarsMenu = findChild<QMenu*>("PMNU_Toolbars");
        target.creatorsMenu = findChild<QMenu*>("PMNU_Tools_Creators");
        ShowWelcomeScreen(std::move(target), this);
    };

    // Every page window that floats or sits in another dock goes back into its page.
    handlers_["ACT_CloseToolbar"] = [this] {
        std::map<TToolWindowSide, QDockWidget*> homePage;
        for (const TToolWindowDef& def : ToolWindowDefs()) {
            QDockWidget* dock = ToolWindow(def.name);
            if (!dock || def.page < 0) continue;
            const Qt::DockWidgetArea home = HomeArea(def.side);
            if (dock->isFloating() || dockWidgetArea(dock) != home) {
                dock->setFloating(false);
                addDockWidget(home, dock);
                if (QDockWidget* first = homePage[def.side]) tabifyDockWidget(first, dock);
                dock->show();
            }
            if (!homePage[def.side] && dockWidgetArea(dock) == home) homePage[def.side] = dock;
        }
        SyncPanelChecks();
    };

    // F6: the inspector of the style or of the tag at the caret.
    handlers_["MMNU_Edit_Popraw_Nieznany"] = [this] {
        documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
        if (!doc || !doc->MemoSource || doc->IsVisualMode()) return;
        const documents::TCursorDocument cursor = documents::CursorDocumentOf(*doc);
        const uint8_t context = documents::GetCursorLanguageOf(cursor, {}, -1) & 0x7F;
        if (context == documents::kCursorCssFile || context == documents::kCursorStyle) {
            RunAction("MMNU_Show_CSSInspector2");
            return;
        }
        const std::string text = documents::TextOf(cursor);
        int start = 0, end = 0;
        if (!documents::StartTagBoundsAt(text, cursor.Caret, start, end)) return;
        RunAction("MMNU_Show_DocInspector");
        editor::TCustomMemoSource& model = *doc->MemoSource;
        model.ClearSelection();
        model.SetCaretPos(model.GetCaretPoint().X + 1, model.GetCaretPoint().Y);
        NotifyEditorActivity();
    };
}

} // namespace app
