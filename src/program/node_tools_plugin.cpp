#include "program/node_tools_plugin.h"

#include "app/ui/explorer_panel.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QUrl>

#include "app/preview/preview_pane.h"
#include "app/preview_devices.h"
#include "app/preview/web_engine.h"
#include "app/preview/preview_plugin.h"
#include "app/exit_questions.h"
#include "app/interface_language.h"
#include "app/ui/main_window.h"
#include "foundation/question_sets.h"
#include "foundation/ui/task_dialog.h"
#include "app/ui/program_start.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/paths.h"
#include "foundation/ui/file_dialogs.h"
#include "platform/ansi_text.h"
#include "platform/ui/web_view_ready.h"
#include "foundation/ui/help_topics.h"
#include "panels/console_runner.h"
#include "panels/ui/bottom_panel.h"
#include "panels/ui/terminal_page.h"
#include "projects/node_tools.h"
#include "projects/project_switch.h"
#include "projects/ui/add_frameworks.h"
#include "projects/ui/new_app.h"
#include "projects/ui/new_page_wizard.h"
#include "tools/ui/quick_format.h"

namespace app::program {

namespace {

// The width presets the new page wizard offers while the preview pane is not made yet (it
// is made when first shown): the pane's presets, the choice kept here.
struct TWizardWidths {
    QPointer<QMenu> menu;
    TResponsiveDevice device;
};

TWizardWidths& WizardWidths() {
    static TWizardWidths widths;
    return widths;
}

QMenu* WizardWidthMenu(TMainFormx& window) {
    TWizardWidths& widths = WizardWidths();
    if (widths.menu) return widths.menu;
    widths.menu = new QMenu(QCoreApplication::translate("Vorlan", "Szerokość podglądu wbudowanego"), &window);
    widths.menu->setObjectName("IEWidth_SubMenu_Wizard");
    const auto item = [&widths](const QString& caption, const std::string& name) {
        QAction* a = widths.menu->addAction(caption);
        QObject::connect(a, &QAction::triggered, widths.menu, [name] {
            WizardWidths().device = SelectPreviewDevice(WizardWidths().device, name);
        });
        return a;
    };
    item(QString::fromUtf8("dostosowana"), "")->setObjectName("PopupMenu_IE_Client");
    widths.menu->addSeparator();
    for (const TResponsiveDevice& d : ResponsiveDevices()) item(QString::fromStdString(d.name), d.name);
    return widths.menu;
}

} // namespace

using foundation::AnsiString;

void RegisterNodeToolsPlugin() { panels::ui::RegisterTerminalPage(); }

void InstallNodeToolsPlugin(TMainFormx& window) {
    // A command still running in the terminal is ended with the program, when the user agrees.
    ExitQuestions().terminalProcess = [&window] {
        if (!panels::ConsoleBusy) return true;
        const std::string text = TrText("TMainFormx",
                                        "Aktualnie działa proces w terminalu na dolnym panelu.\r\n\r\n"
                                        "Czy na pewno chcesz zamknąć program i zakończyć ten proces?")
                                     .toStdString();
        if (foundation::AskQuestionDlg("", text, foundation::kAskYesNo, &window) != 1) return false;
        panels::ConsoleStopRequested = true;
        return true;
    };
    // The file list's folder: the explorer's own while it is there (a folder outside the
    // active project is not the browser folder the program remembers).
    panels::SetConsoleFolderHooks({[] { return panels::ui::SavedLocalDocumentPath(); },
                                   [] {
                                       if (const app::TExplorer_Frame* explorer = app::ExplorerFrame())
                                           if (AnsiString shown = explorer->CurrentFolder(); !shown.empty()) return shown;
                                       return foundation::GetShellTreeFolder();
                                   }});
    // The terminal's prompt follows the file list's folder while the terminal page is shown.
    app::SetFileListFolderHook([](const AnsiString&) {
        panels::ui::TTerminalPage* page = panels::ui::TerminalPage();
        panels::ui::TDownPanels_Frame* frame = panels::ui::DownPanels();
        if (page && frame && page->isVisible() && frame->ActiveTab == panels::ui::tabTerminal) page->ResetTerminalFolder();
    });
    projects::SetNodeToolsHooks(
        {[](const AnsiString& folder, const panels::TConsoleCommand& command) {
             return panels::ui::RunTerminalCommand(folder, command);
         },
         [](const std::string& url) { foundation::OpenWebAddress(url); }});
    // A project switch waits for the terminal.
    projects::SwitchHooks().consoleBusy = [] {
        if (panels::ConsoleBusy)
            documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"),
                                   documents::Txt("Nie można wykonać tej operacji, gdy w tle działa proces w terminalu."));
        return panels::ConsoleBusy;
    };
    // A minified file is made readable by js-beautify in the terminal (not while it runs).
    documents::FileObjectsHooks hooks = documents::ListHooks();
    hooks.unminifyFile = [](const AnsiString& fileName) -> AnsiString {
        if (panels::ConsoleBusy) return {};
        return projects::UnminifyFile(fileName, fileName);
    };
    // The terminal's prompt follows the current document while the terminal page is shown.
    hooks.documentSelected = [previous = hooks.documentSelected](int index) {
        if (previous) previous(index);
        panels::ui::TTerminalPage* page = panels::ui::TerminalPage();
        panels::ui::TDownPanels_Frame* frame = panels::ui::DownPanels();
        if (page && frame && page->isVisible() && frame->ActiveTab == panels::ui::tabTerminal) page->ResetTerminalFolder();
    };
    documents::SetFileObjectsHooks(std::move(hooks));

    window.SetCommand("ACT_Terminal", [] {
        panels::ui::ShowBottomPanelPage(panels::ui::tabTerminal);
        if (panels::ui::TTerminalPage* page = panels::ui::TerminalPage()) page->FocusTerminalInput();
    });
    window.SetCommand("ACT_AddFrameworks", [&window] { projects::ui::AddFrameworksCommand(&window); });
    window.SetCommand("MMNU_NewApplication", [&window] { projects::ui::NewApplicationCommand(&window); });
    const auto livePreview = [&window] {
        if (QAction* preview = window.Action("MMNU_View_MiniPreview"); preview && !preview->isChecked()) preview->trigger();
    };
    // The application's main file with its live preview: a phone beside the editor for
    // Cordova, the fitted width below it for the others.
    projects::ui::NewAppUi().openMainFile = [livePreview, &window](const AnsiString& file, int kind) {
        if (!documents::FileObjects().OpenDocument(file, true)) return;
        livePreview();
        const bool cordova = kind == projects::ntCordova;
        if (QDockWidget* dock = window.ToolWindow("TBT_Preview")) {
            const bool beside = window.dockWidgetArea(dock) == Qt::RightDockWidgetArea;
            if (beside != cordova)
                if (QAction* position = window.Action("ACT_PreviewPosition")) position->trigger();
        }
        if (TPreviewPane* pane = PreviewPane(window)) pane->SelectPreviewDevice(cordova ? "Pixel 2" : "dostosowana");
    };
    projects::ui::NewAppUi().projectCreated = [&window] {
        if (QAction* files = window.Action("MainMenu_PlikiPanel"); files && !files->isChecked()) files->trigger();
    };

    projects::ui::TNewPageWizardHooks pages;
    pages.createDocumentFromTemplate = [&window](const AnsiString& file) {
        return projects::ui::CreateDocumentFromPageTemplate(file, &window);
    };
    // The wizard comes with the start: its browser view, and with it the browser engine, is
    // made inside the holder when the first template is shown.
    pages.createBrowser = [](QWidget* parent) -> QWidget* {
        auto* holder = new QWidget(parent);
        holder->setObjectName("PNL_TemplateBrowser");
        return holder;
    };
    pages.showInBrowser = [](QWidget* holder, const AnsiString& file) {
        if (!holder) return;
        QWidget* view = platform::FindWebView(holder, "WEB_TemplatePreview");
        if (file == "about:blank") {
            if (view) WebEngine().SetUrl(view, QUrl(QStringLiteral("about:blank")));
            return;
        }
        if (!view) {
            view = CreateWebBrowser(holder);
            view->setObjectName("WEB_TemplatePreview");
            view->show();  // the holder is on the screen already
        }
        WebEngine().SetUrl(view, QUrl::fromLocalFile(platform::AnsiToQStringDecodingRefs(file)));
    };
    // A pane open already (from an earlier page) is brought to the page just made.
    pages.showLivePreview = [livePreview, &window] {
        QAction* preview = window.Action("MMNU_View_MiniPreview");
        if (!preview || !preview->isChecked()) return livePreview();
        if (QAction* refresh = window.Action("MMNU_View_MiniPreview_Refresh")) refresh->trigger();
    };
    // The wizard's preview takes the widths of the window's preview, from its own menu
    // (or, while that pane has not been made yet, from a menu of the same presets).
    pages.previewWidthMenu = [&window]() -> QMenu* {
        if (TPreviewPane* pane = PreviewPane(window)) return pane->WidthMenu();
        return WizardWidthMenu(window);
    };
    pages.previewWidth = [&window] {
        projects::ui::TPreviewWidth width;
        TPreviewPane* pane = PreviewPane(window);
        const TResponsiveDevice& device = pane ? pane->CurrentDevice() : WizardWidths().device;
        width.caption = QString::fromStdString(device.name);
        width.width = device.name.empty() ? 0 : device.width;
        width.height = device.name.empty() ? 0 : device.height;
        if (auto* scroll = pane ? pane->findChild<QScrollArea*>("SCB_DynBrowser") : nullptr) width.alignment = scroll->alignment();
        return width;
    };
    projects::ui::SetNewPageWizardHooks(std::move(pages));
    foundation::SetNewPageWizardForms(
        [&window](bool& showOnRun, bool& showOnNewDoc) {
            return projects::ui::ShowNewPageWizardForm(showOnRun, showOnNewDoc, &window);
        },
        [&window] { projects::ui::NewApplicationCommand(&window); });
    // The quick-format submenu of the HTML menu, before the code format command; filled again
    // each time it opens, so that presets saved meanwhile are there.
    if (QMenu* html = window.findChild<QMenu*>("MainMenu_HTML"); html && !window.findChild<QMenu*>("QuickFormat_SubMenu")) {
        auto* quick = new QMenu(QString::fromUtf8("Szybkie formatowanie"), &window);
        quick->setObjectName("QuickFormat_SubMenu");
        QAction* codeFormat = window.Action("MMNU_HTML_CodeFormat");
        html->insertMenu(codeFormat, quick);
        QObject::connect(quick, &QMenu::aboutToShow, quick, [quick, codeFormat, &window] {
            tools::ui::FillQuickFormatMenu(*quick, codeFormat, &window);
        });
        tools::ui::FillQuickFormatMenu(*quick, codeFormat, &window);
    }
    window.SetCommand("ACT_NewPageWizard", [] { foundation::start_screens::ShowNewPageWizard(false); });
    app::SetNewPageWizardHook([] { foundation::start_screens::ShowNewPageWizard(false); });
}

void UninstallNodeToolsPlugin() {
    ExitQuestions().terminalProcess = nullptr;
    app::SetNewPageWizardHook({});
    foundation::SetNewPageWizardForms({}, {});
    projects::ui::SetNewPageWizardHooks({});
    projects::ui::NewAppUi().openMainFile = nullptr;
    projects::ui::NewAppUi().projectCreated = nullptr;
    projects::SwitchHooks().consoleBusy = nullptr;
    projects::SetNodeToolsHooks({});
    panels::SetConsoleFolderHooks({});
    app::SetFileListFolderHook({});
    // A command still running ends with the program.
    panels::ConsoleStopRequested = true;
}

} // namespace app::program
