#include "app/preview/preview_plugin.h"

#include <memory>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QUrl>

#include "app/browser_detection.h"
#include "app/data_module.h"
#include "app/main_settings.h"
#include "app/preview/preview_pane.h"
#include "app/preview/visual_view.h"
#include "app/preview/web_engine.h"
#include "app/visual_source.h"
#include "app/preview_files.h"
#include "app/ui/editor_activity.h"
#include "app/ui/main_window.h"
#include "app/ui/tool_windows.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/insertion.h"
#include "documents/tag_reedit.h"
#include "editor/ui/editor_frame.h"
#include "documents/ui/document_tab_bar.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

constexpr const char* kPaneWindow = "TBT_Preview";

// A designed Polish text; the form translation shows it in the interface language as the
// form is shown, and again on every change of language.
QString PreviewPluginQ(const char* utf8) { return QString::fromUtf8(utf8); }

int g_saver = -1;
int g_activityListener = -1;
// The page the view and the pane last followed.
documents::TFileObject* g_inFront = nullptr;
AnsiString g_inFrontName;

QDockWidget* PaneDock(const TMainFormx& window) { return window.ToolWindow(kPaneWindow); }

bool PaneVisible(const TMainFormx& window) {
    QDockWidget* dock = PaneDock(window);
    return dock && dock->isVisible() && dock->widget();
}

// The location a browser opens for the current document; empty after a refusal (the
// question or error was shown).
QString PreviewLocation(TMainFormx& window) {
    documents::TFileObjects& docs = documents::FileObjects();
    const int index = docs.GetActiveIndex();
    if (!docs.GetDocument(index)) return {};
    TPreviewOptions options;
    // Previews that save ask first about modified documents when the settings say so.
    bool cancelled = false;
    const auto prepare = [&] {
        TPreviewTarget t = PreparePreviewFile(docs, index, options);
        if (t.problem != TPreviewProblem::NeedsSave) return t;
        const int answer = foundation::AskQuestionDlg(kNotSavedPreviewCaption, kNotSavedPreviewQuestion, foundation::kAskYesNoCancel);
        if (answer < 0) {
            cancelled = true;
            return t;
        }
        options.unsaved = answer == 1 ? TUnsavedChoice::Save : TUnsavedChoice::AsSaved;
        return PreparePreviewFile(docs, index, options);
    };
    TPreviewTarget target = prepare();
    if (cancelled) return {};
    if (target.problem == TPreviewProblem::NotHtml) {
        const int answer = foundation::AskQuestionDlg(
            "Uwaga!",
            "Pliki tego typu mogą nie być poprawnie wyświetlane w podglądzie.\r\n\r\nCzy chcesz ustawić alternatywny dokument podglądu?",
            foundation::kAskYesNoCancel);
        if (answer == 0) {
            options.previewOtherTypes = true;
            target = prepare();
            if (cancelled) return {};
        } else if (answer == 1 && window.HasHandler("MainMenu_Wyswietl_Set")) {
            window.Action("MainMenu_Wyswietl_Set")->trigger();
            return {};
        }
    } else if (target.problem == TPreviewProblem::NeedsMapping) {
        if (foundation::AskQuestionDlg(
                "Przeglądanie dokumentu",
                "Aby przeglądać dokument otwarty z serwera FTP należy najpierw przypisać odpowiednie mapowanie pomiędzy serwerem FTP a adresem URL.\r\n\r\nCzy chcesz przypisać to mapowanie teraz?",
                foundation::kAskYesNo) == 1 &&
            window.HasHandler("ACT_SettingsNetFTP"))
            window.Action("ACT_SettingsNetFTP")->trigger();
        return {};
    } else if (target.problem == TPreviewProblem::BadAddress) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Wywołanie podglądu nie powiodło się! Adres URL jest nieprawidłowy.");
        return {};
    }
    // A path or address with its own letters: a browser is given the real name, and a message
    // shows it as the user wrote it.
    return QString::fromStdString(platform::AnsiToNativePath(target.location));
}

void RunBrowser(TMainFormx& window, const TLaunchItem& browser) {
    const QString location = PreviewLocation(window);
    if (location.isEmpty()) return;
    if (!StartDetached(BrowserLaunch(browser, platform::NativeToAnsiPath(location.toStdString()))))
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Nie udało się uruchomić przeglądarki!");
}

// The default browser: the item of kind "PD", else the desktop's opener.
void RunDefaultBrowser(TMainFormx& window) {
    for (const TLaunchItem& item : BrowserMenuItems(BrowsersList))
        if (item.isDefault) return RunBrowser(window, item);
    const QString location = PreviewLocation(window);
    if (location.isEmpty()) return;
    foundation::OpenWithDesktop(location.toStdString(), foundation::TDesktopTarget::WebPage);
}

void RunTool(const TLaunchItem& tool) {
    if (tool.path.rfind("mailto:", 0) == 0) {
        foundation::OpenWithDesktop(tool.path, foundation::TDesktopTarget::Mail);
        return;
    }
    documents::TFileObjects& docs = documents::FileObjects();
    const AnsiString current = docs.GetDocument(docs.GetActiveIndex()) ? docs.GetFileName(docs.GetActiveIndex()) : AnsiString();
    if (!StartDetached(ToolLaunch(SystemDetectionEnvironment(), tool, current)))
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Nie udało się uruchomić narzędzia!");
}

QMenu* FindMenu(const TMainFormx& window, const char* name) { return window.findChild<QMenu*>(name); }

// The menu that lists `action` (the View menu for the preview command).
QMenu* MenuHolding(QAction* action) {
    if (!action) return nullptr;
    for (QObject* object : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(object)) return menu;
    return nullptr;
}

void FillMenu(TMainFormx& window, QMenu* menu, const std::vector<TLaunchItem>& items, bool browsers) {
    menu->clear();
    for (const TLaunchItem& item : items) {
        // The stored names keep characters outside the code page as references.
        QAction* a = menu->addAction(platform::AnsiToQStringDecodingRefs(item.caption));
        a->setObjectName(QString(browsers ? "Menux_Przegladarki%1" : "PopUpX_Dodatki%1").arg(item.tag));
        a->setToolTip(platform::AnsiToQStringDecodingRefs(item.hint));
        a->setStatusTip(a->toolTip());
        a->setData(item.tag);
        if (!item.shortcut.empty()) {
            a->setShortcut(QKeySequence(platform::AnsiToQString(item.shortcut)));
            a->setShortcutContext(Qt::WindowShortcut);
            window.addAction(a);
        }
        if (item.isDefault) {
            QFont font = a->font();
            font.setBold(true);
            a->setFont(font);
        }
        QPointer<TMainFormx> owner = &window;
        QObject::connect(a, &QAction::triggered, menu, [owner, item, browsers] {
            if (!owner) return;
            if (browsers)
                RunBrowser(*owner, item);
            else
                RunTool(item);
        });
        // The default browser stands apart on top.
        if (item.isDefault) menu->addSeparator();
    }
}

// Beside the editor (its own column, Dynamic_preview_width wide) or below it
// (Dynamic_preview_height high).
void SizePane(TMainFormx& window, QDockWidget& dock, bool beside) {
    if (beside)
        window.resizeDocks({&dock}, {foundation::ReadSettingInteger("View_Main", "Dynamic_preview_width", 400)}, Qt::Horizontal);
    else
        window.resizeDocks({&dock}, {foundation::ReadSettingInteger("View_Main", "Dynamic_preview_height", 250)}, Qt::Vertical);
}

void PlacePane(TMainFormx& window, QDockWidget& dock, bool beside) {
    window.addDockWidget(beside ? Qt::RightDockWidgetArea : Qt::BottomDockWidgetArea, &dock, beside ? Qt::Horizontal : Qt::Vertical);
    SizePane(window, dock, beside);
}

// The visual view covers the editors of the editor area while the current document is in
// visual mode; its text goes back into the document when it changed (every second while it
// is edited, and when the view is left or another document is selected).
struct TVisualMode {
    QPointer<TVisualView> view;
    documents::TFileObject* shown = nullptr;
    QPointer<QTimer> copyTimer;
    // The view changed the document since it was loaded: leaving it finishes the text.
    bool changed = false;
    std::function<bool(AnsiString&)> tidy;
};
TVisualMode g_visual;

// The view is on the screen with a page loaded.
bool VisualViewShown() {
    return g_visual.view && g_visual.view->isVisible() && g_visual.view->Ready();
}

int IndexOfDocument(const documents::TFileObject* doc) {
    documents::TFileObjects& docs = documents::FileObjects();
    for (int i = 0; i < docs.GetCount(); ++i)
        if (docs.GetDocument(i) == doc) return i;
    return -1;
}

TVisualView* EnsureVisualView(TMainFormx& window) {
    if (g_visual.view) return g_visual.view;
    QWidget* area = window.findChild<QWidget*>("PNL_mainEditor");
    auto* layout = area ? qobject_cast<QVBoxLayout*>(area->layout()) : nullptr;
    if (!layout) return nullptr;
    auto* view = new TVisualView(area);
    layout->addWidget(view, 1);
    view->hide();
    g_visual.view = view;
    auto* timer = new QTimer(view);
    timer->setInterval(1000);
    QObject::connect(timer, &QTimer::timeout, view, [] {
        if (!g_visual.shown || !VisualViewShown()) return;
        documents::TFileObject* doc = g_visual.shown;
        g_visual.view->ReadSource([doc](const AnsiString& source, bool modified) {
            const int index = IndexOfDocument(doc);
            if (modified && index >= 0 && !source.empty()) {
                documents::FileObjects().SetText(index, source, true);
                if (doc == g_visual.shown) g_visual.changed = true;
            }
        });
    });
    timer->start();
    g_visual.copyTimer = timer;
    return view;
}

// The view's changes go back into the document it shows; then `then` runs.
void CopyBackFromVisualView(std::function<void()> then) {
    documents::TFileObject* doc = g_visual.shown;
    if (!g_visual.view || !doc || !g_visual.view->Ready()) {
        if (then) then();
        return;
    }
    g_visual.view->ReadSource([doc, then](const AnsiString& source, bool modified) {
        const int index = IndexOfDocument(doc);
        if (index >= 0 && ((modified && !source.empty()) || g_visual.changed)) {
            documents::TFileObjects& docs = documents::FileObjects();
            AnsiString text = modified && !source.empty() ? source : docs.GetText(index);
            FinishVisualSource(text, g_visual.tidy, ActiveDocumentStampForm());
            docs.SetText(index, text, true);
        }
        g_visual.changed = false;
        if (then) then();
    });
}

void ShowSourceEditor(TMainFormx& window) {
    if (g_visual.view) g_visual.view->hide();
    g_visual.shown = nullptr;
    if (window.EditorFrame()) window.EditorFrame()->show();
}

void ShowVisualView(TMainFormx& window, documents::TFileObject* doc) {
    TVisualView* view = EnsureVisualView(window);
    const int index = IndexOfDocument(doc);
    if (!view || index < 0) return;
    g_visual.shown = doc;
    g_visual.changed = false;
    // A page just made has no caret, and keys reaching it before it has loaded are lost: they
    // are held meanwhile. Once it has loaded, the caret goes to its start unless a click
    // placed it, then the view gets the keyboard again with the keys held.
    view->Load(documents::FileObjects().GetText(index), doc->FileName, [view] {
        if (!view->isVisible()) return;
        view->RunScript(QStringLiteral("window.focus(); if (document.body) { document.body.focus();"
                                       " const s = getSelection(); if (!s.rangeCount) s.collapse(document.body, 0); }"),
                        [view](const QVariant&) {
                            if (view->isVisible()) FocusWebBrowser(view->Browser());
                        });
    });
    if (window.EditorFrame()) window.EditorFrame()->hide();
    view->show();
    FocusWebBrowser(view->Browser());
    HoldWebBrowserKeys(view->Browser());
    // The dynamic preview is not used beside the visual view.
    if (QDockWidget* dock = PaneDock(window); dock && dock->isVisible())
        if (QAction* a = window.Action("MMNU_View_MiniPreview")) {
            a->setChecked(true);
            a->trigger();
        }
}

// The current document decides which of the two shows.
void FollowCurrentDocument(TMainFormx& window) {
    documents::TFileObjects& docs = documents::FileObjects();
    documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    if (doc && doc->IsVisualMode()) {
        if (g_visual.shown != doc || !g_visual.view || !g_visual.view->isVisible()) ShowVisualView(window, doc);
    } else if (g_visual.view && g_visual.view->isVisible()) {
        // The keys go to the source shown instead of the view.
        const bool viewHadKeys = g_visual.view->isAncestorOf(QApplication::focusWidget());
        ShowSourceEditor(window);
        if (viewHadKeys && window.Editor()) window.Editor()->setFocus();
    }
}

// The page in front, however it came there (a tab, Ctrl+Tab, a closed page, a search result):
// the visual view gives the page it showed its changes, the view or the source of the new
// page shows, and the pane shows the new page.
void FollowPageInFront(TMainFormx& window) {
    documents::TFileObjects& docs = documents::FileObjects();
    documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    // A page made where a closed one was is another page.
    const AnsiString name = doc ? doc->FileName : AnsiString();
    if (doc == g_inFront && name == g_inFrontName) return;
    g_inFront = doc;
    g_inFrontName = name;
    if (g_visual.shown && g_visual.shown != doc) CopyBackFromVisualView({});
    FollowCurrentDocument(window);
    if (PaneVisible(window))
        if (TPreviewPane* pane = PreviewPane(window)) pane->RefreshDynamicPreview(false, false);
}

void ToggleVisualMode(TMainFormx& window) {
    documents::TFileObjects& docs = documents::FileObjects();
    documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    if (!doc) return;
    if (!doc->IsVisualMode()) {
        const std::string refusal = VisualModeRefusal(doc->FileName);
        if (!refusal.empty()) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", refusal);
        } else {
            doc->WysiwygMode = true;
            ShowVisualView(window, doc);
        }
        window.UpdateEditorActions();
        return;
    }
    QPointer<TMainFormx> owner = &window;
    CopyBackFromVisualView([owner, doc] {
        if (IndexOfDocument(doc) >= 0) doc->WysiwygMode = false;
        if (!owner) return;
        ShowSourceEditor(*owner);
        owner->UpdateEditorActions();
        if (owner->Editor()) owner->Editor()->setFocus();
    });
}

} // namespace

TPreviewPane* PreviewPane(const TMainFormx& window) {
    return dynamic_cast<TPreviewPane*>(PanelFrame(PaneDock(window)));
}

void SetVisualViewTidy(std::function<bool(AnsiString&)> tidy) {
    g_visual.tidy = std::move(tidy);
}

void BuildBrowserAndToolMenus(TMainFormx& window) {
    QMenu* browsers = FindMenu(window, "PopUp_Przegladarki");
    QMenu* tools = FindMenu(window, "PopUp_Dodatki");
    if (!browsers || !tools) return;
    // Shortcuts of the old items leave the window with them.
    for (QMenu* menu : {browsers, tools})
        for (QAction* a : menu->actions()) window.removeAction(a);
    FillMenu(window, browsers, BrowserMenuItems(BrowsersList), true);
    const std::vector<TLaunchItem> toolItems = ToolMenuItems(ExternalToolsList);
    FillMenu(window, tools, toolItems, false);
    tools->menuAction()->setEnabled(!toolItems.empty());
    browsers->menuAction()->setEnabled(!browsers->isEmpty());
}

void RegisterPreviewPanel() {
    RegisterPanel(kPaneWindow, {[](QWidget* parent) -> QWidget* {
                                    auto* window = dynamic_cast<TMainFormx*>(parent->window());
                                    return new TPreviewPane(parent, window);
                                },
                                {}});
}

void ApplyPreviewPosition(TMainFormx& window) {
    QDockWidget* dock = PaneDock(window);
    if (!dock || dock->isFloating()) return;
    const bool beside = foundation::ReadSettingBool("View_Main", "Dynamic_Preview_Vertical", false);
    if ((window.dockWidgetArea(dock) == Qt::RightDockWidgetArea) != beside) PlacePane(window, *dock, beside);
}

void InstallPreview(TMainFormx& window) {
    // Re-editing a tag in visual mode edits the view's selected element.
    documents::SetDesignViewTagEditor([](const AnsiString& onlyTag, std::function<void()> otherwise) {
        if (!VisualViewShown()) {
            if (otherwise) otherwise();
            return;
        }
        // BODY is never the selected element: the page's own is edited.
        if (onlyTag == "BODY") g_visual.view->EditTableTag("BODY");
        else g_visual.view->EditSelectedElement(platform::AnsiToQString(onlyTag), std::move(otherwise));
    });
    documents::SetDesignViewObjectCheck([](std::function<void(bool)> answer) {
        if (!VisualViewShown()) {
            if (answer) answer(false);
            return;
        }
        g_visual.view->SelectionInObject(std::move(answer));
    });
    // Markup commands on a document in visual mode write into the view.
    documents::InsertionHooks().insertIntoDesignView = [](const AnsiString& before, const AnsiString& after) {
        if (!VisualViewShown()) return;
        g_visual.view->InsertAround(before, after);
        FocusWebBrowser(g_visual.view->Browser());
    };
    if (BrowsersList.empty()) BrowsersList = DetectInstalledBrowsers(SystemDetectionEnvironment());
    if (ExternalToolsList.empty()) ExternalToolsList = DetectInstalledTools(SystemDetectionEnvironment());

    // The two submenus go under the preview command of the View menu; the preview button
    // of a toolbar drops the browsers down.
    auto* browsers = new QMenu(PreviewPluginQ("Przeglądarki"), &window);
    browsers->setObjectName("PopUp_Przegladarki");
    auto* tools = new QMenu(PreviewPluginQ("Dodatkowe narzędzia"), &window);
    tools->setObjectName("PopUp_Dodatki");
    tools->menuAction()->setObjectName("MainMenu_Wyswietl_Dodatki");
    QAction* preview = window.Action("BTN_Podglad");
    if (QMenu* view = MenuHolding(preview)) {
        const QList<QAction*> items = view->actions();
        const int at = static_cast<int>(items.indexOf(preview));
        QAction* before = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
        view->insertMenu(before, browsers);
        view->insertMenu(before, tools);
    }
    if (preview)
        for (QObject* object : preview->associatedObjects())
            if (auto* bar = qobject_cast<QToolBar*>(object))
                if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(preview))) {
                    button->setMenu(browsers);
                    button->setPopupMode(QToolButton::MenuButtonPopup);
                }
    BuildBrowserAndToolMenus(window);

    window.SetCommand("BTN_Podglad", [&window] { RunDefaultBrowser(window); });
    window.SetCommand("ACT_SearchPageBrowsers", [&window] {
        BrowsersList = DetectInstalledBrowsers(SystemDetectionEnvironment());
        BuildBrowserAndToolMenus(window);
    });
    window.SetCommand("MMNU_View_MiniPreview_Refresh", [&window] {
        if (TPreviewPane* pane = PreviewPane(window); pane && PaneVisible(window)) pane->RefreshDynamicPreview(false);
    });
    window.SetCommand("ACT_PreviewPosition", [&window] {
        QDockWidget* dock = PaneDock(window);
        if (!dock) return;
        const bool beside = window.dockWidgetArea(dock) != Qt::RightDockWidgetArea;
        dock->setFloating(false);
        PlacePane(window, *dock, beside);
        foundation::WriteSettingBool("View_Main", "Dynamic_Preview_Vertical", beside);
    });
    // A file or address shown in the pane (brought up first when hidden); the pane's own
    // refresh on coming up runs before it.
    SetEmbeddedPreviewHook([owner = QPointer<TMainFormx>(&window)](const AnsiString& location, const AnsiString& shownName) {
        if (!owner || !PaneDock(*owner)) return false;
        if (!PaneVisible(*owner))
            if (QAction* a = owner->Action("MMNU_View_MiniPreview")) {
                a->setChecked(false);
                a->trigger();
            }
        if (!PreviewPane(*owner)) return false;
        const QString target = platform::AnsiToQString(location), caption = platform::AnsiToQString(shownName);
        QMetaObject::invokeMethod(owner, [owner, target, caption] {
            if (TPreviewPane* pane = owner ? PreviewPane(*owner) : nullptr) pane->ShowInEmbeddedPreview(target, caption);
        }, Qt::QueuedConnection);
        return true;
    });
    if (QDockWidget* dock = PaneDock(window)) {
        PlacePane(window, *dock, foundation::ReadSettingBool("View_Main", "Dynamic_Preview_Vertical", false));
        // The pane shows the current document as soon as it comes up. Only the pane's own
        // command may ask about the document: the pane also comes up by itself (the window
        // restored from its icon, the earlier layout at start), and a question then would
        // take the keys the user is typing.
        // The refresh runs after keys already waiting behind the command: whether saving may be
        // asked about is decided by the page as it was when the command was given.
        QPointer<TMainFormx> owner = &window;
        struct TCommandGiven {
            bool asked = false;
            bool pageChanged = false;
        };
        auto byCommand = std::make_shared<TCommandGiven>();
        if (QAction* command = window.Action("MMNU_View_MiniPreview"))
            QObject::connect(command, &QAction::triggered, dock, [owner, byCommand] {
                byCommand->asked = owner && PaneVisible(*owner);
                const documents::TFileObjects& docs = documents::FileObjects();
                byCommand->pageChanged = byCommand->asked && docs.IsModified(docs.GetActiveIndex());
            });
        QObject::connect(dock, &QDockWidget::visibilityChanged, dock, [owner, dock, byCommand](bool visible) {
            if (!visible || !owner) return;
            QMetaObject::invokeMethod(owner, [owner, dock, byCommand] {
                const TCommandGiven given = std::exchange(*byCommand, TCommandGiven{});
                if (!owner) return;
                // Docks take their size only while shown.
                if (!dock->isFloating()) SizePane(*owner, *dock, owner->dockWidgetArea(dock) == Qt::RightDockWidgetArea);
                if (TPreviewPane* pane = PreviewPane(*owner)) pane->RefreshDynamicPreview(false, given.asked, given.pageChanged);
            }, Qt::QueuedConnection);
        });
    }
    // Another document selected: the visual view gives its changes back first; the pane and
    // the view follow the new document.
    if (documents::TTBTab* tabs = window.DocumentTabs()) {
        QPointer<TMainFormx> owner = &window;
        tabs->OnBeforeChange = [previous = tabs->OnBeforeChange](int newIndex) {
            CopyBackFromVisualView({});
            if (previous) previous(newIndex);
        };
        tabs->OnChange = [previous = tabs->OnChange, owner] {
            if (previous) previous();
            if (owner) FollowPageInFront(*owner);
        };
    }
    // Every other way a page comes to the front shows it to the editors, which tell.
    g_activityListener = AddEditorActivityListener([owner = QPointer<TMainFormx>(&window)] {
        if (owner) FollowPageInFront(*owner);
    });
    window.SetCommand("BTN_Mini_WysiwygMode", [&window] { ToggleVisualMode(window); });
    // While the visual view is shown, the clipboard, undo and select-all commands work in it.
    window.SetCommandRoute([](const std::string& name) {
        if (!g_visual.view || !g_visual.view->isVisible()) return false;
        static const std::pair<const char*, TWebAction> routes[] = {
            {"MMNU_Wytnij", TWebAction::Cut},   {"MMNU_Kopiuj", TWebAction::Copy},
            {"MMNU_Wklej", TWebAction::Paste},  {"MMNU_Undo", TWebAction::Undo},
            {"MMNU_REDO", TWebAction::Redo},    {"MMNU_SelectAll", TWebAction::SelectAll}};
        for (const auto& [command, action] : routes)
            if (name == command) {
                WebEngine().TriggerAction(g_visual.view->Browser(), action);
                return true;
            }
        return false;
    });
    if (TDataMod* data = TDataMod::Instance()) {
        QPointer<TMainFormx> owner = &window;
        data->Hooks().previewVisible = [owner] { return owner && PaneVisible(*owner); };
        data->Hooks().refreshDynamicPreview = [owner] {
            if (owner)
                if (TPreviewPane* pane = PreviewPane(*owner)) pane->RefreshDynamicPreview(false, false);
        };
    }
    g_saver = AddSettingsSaver([owner = QPointer<TMainFormx>(&window)] {
        if (!owner) return;
        TPreviewPane* pane = PreviewPane(*owner);
        if (!pane) return;
        foundation::WriteSettingString("View_Main", "Preview_Device_Screen", pane->CurrentDevice().name);
        foundation::WriteSettingInteger("View_Main", "Preview_ruler_MeassurmentItem", pane->RulerUnit());
        if (QDockWidget* dock = PaneDock(*owner); dock && dock->isVisible() && !dock->isFloating()) {
            if (owner->dockWidgetArea(dock) == Qt::RightDockWidgetArea)
                foundation::WriteSettingInteger("View_Main", "Dynamic_preview_width", dock->width());
            else
                foundation::WriteSettingInteger("View_Main", "Dynamic_preview_height", dock->height());
        }
    });
}

void LeaveVisualMode(TMainFormx& window, std::function<void()> then) {
    documents::TFileObjects& docs = documents::FileObjects();
    documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    if (!doc || !doc->IsVisualMode()) {
        if (then) then();
        return;
    }
    QPointer<TMainFormx> owner = &window;
    CopyBackFromVisualView([owner, doc, then] {
        if (IndexOfDocument(doc) >= 0) doc->WysiwygMode = false;
        if (!owner) return;
        ShowSourceEditor(*owner);
        owner->UpdateEditorActions();
        if (then) then();
    });
}

void UninstallPreview() {
    documents::SetDesignViewTagEditor({});
    documents::SetDesignViewObjectCheck({});
    documents::InsertionHooks().insertIntoDesignView = nullptr;
    SetEmbeddedPreviewHook({});
    g_visual.shown = nullptr;
    if (g_saver >= 0) RemoveSettingsSaver(g_saver);
    g_saver = -1;
    if (g_activityListener >= 0) RemoveEditorActivityListener(g_activityListener);
    g_activityListener = -1;
    g_inFront = nullptr;
    g_inFrontName.clear();
    if (TDataMod* data = TDataMod::Instance()) {
        data->Hooks().previewVisible = {};
        data->Hooks().refreshDynamicPreview = {};
    }
}

} // namespace app
