// The program's one main window (TMainFormx).
#include "app/insert_file.h"
#include "app/ui/main_window.h"
#include "platform/ui/form_screen_fit.h"
#include "documents/insertion.h"
#include "app/ui/editor_activity.h"
#include "app/ui/hint_display_time.h"

#include <algorithm>
#include <QScreen>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <QToolBar>
#include <QClipboard>
#include <QMimeData>

#include "app/ui/remote_commands.h"
#include "foundation/remote_url.h"
#include "language/tag_set_detection.h"
#include "app/action_list.h"
#include "app/ui/action_icons.h"
#include "app/command_states.h"
#include "app/interface_language.h"
#include "app/main_settings.h"
#include "app/document_closing.h"
#include "app/page_stamps.h"
#include "app/shortcut_store.h"
#include "app/start_up.h"
#include "app/toolbar_store.h"
#include "app/ui/main_window_shared.h"
#include "documents/document_ui.h"
#include "documents/file_objects.h"
#include "documents/ui/document_tab_bar.h"
#include "documents/message_hooks.h"
#include "editor/ui/editor_frame.h"
#include "foundation/settings_store.h"
#include "foundation/str_search.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace app {

namespace {

constexpr const char* kWindowSection = "Windows\\MainFormx";

QList<QKeySequence> KeysOf(const TShortcutPair& pair) {
    QList<QKeySequence> keys;
    if (!pair.main.empty()) keys << QKeySequence(QString::fromStdString(pair.main), QKeySequence::PortableText);
    if (!pair.additional.empty()) keys << QKeySequence(QString::fromStdString(pair.additional), QKeySequence::PortableText);
    return keys;
}

TShortcutPair PairOf(const QList<QKeySequence>& keys) {
    TShortcutPair pair;
    if (keys.size() > 0) pair.main = keys[0].toString(QKeySequence::PortableText).toStdString();
    if (keys.size() > 1) pair.additional = keys[1].toString(QKeySequence::PortableText).toStdString();
    return pair;
}

// The window manager is handed every size of the window's icon, each read from its file;
// the theme's 512-pixel picture alone cost more than the rest of the title bar. Title
// bars, task lists and window switchers show 64 pixels at most.
QIcon MainWindowIconOfFewSizes() {
    const QIcon theme = QIcon::fromTheme("text-html", QIcon::fromTheme("accessories-text-editor"));
    QIcon icon;
    for (const QSize& size : theme.availableSizes())
        if (size.width() <= 64 && size.height() <= 64) icon.addPixmap(theme.pixmap(size));
    return icon.isNull() ? theme : icon;
}

} // namespace

QString OpenDialogFilter() {
    return DialogFilters().join(";;");
}

TMainFormx::TMainFormx(QWidget* parent) : QMainWindow(parent) {
    setObjectName("MainFormx");
    // Letter case follows the letters of the code page the program's texts are in, before
    // any document is opened.
    foundation::InstallCodePageCaseAlphabet();
    UseActionIconTheme();
    setWindowIcon(MainWindowIconOfFewSizes());
    MultiEditor = new editor::TMultiEditor(this);
    MultiEditor->setObjectName("MultiEditor");
    setCentralWidget(CreateEditorArea());
    LBL_Status_Help = new QLabel(this);
    LBL_Status_Help->setObjectName("LBL_Status_Help");
    statusBar()->addWidget(LBL_Status_Help, 1);
    InstallStatusLabels();

    CreateActions();
    InstallHandlers();
    TBC_Editor->PopUpMenu = OpenDocumentsMenu(-1);
    CreateMenusAndToolbars();
    CreateOptionsBar();
    CreateEditorPopupMenu();
    LoadCustomisations();
    ApplyStoredShortcuts();
    CreateToolWindows();
    InstallEditorFrame();
    InstallEditorEvents();
    InstallCodeInsight();
    // Tool tips stay up for the hint display time of the settings.
    InstallHintDisplayTime();

    // The document list drives the editor and the command states.
    documents::FileObjectsHooks hooks;
    hooks.documentSelected = [this](int index) { ShowDocument(index); };
    hooks.showTodoList = [this] {
        if (HasHandler("MMNU_Show_DocInfo_Todo2")) RunAction("MMNU_Show_DocInfo_Todo2");
    };
    hooks.saveDialog = [this](const std::string& suggested, const std::string& folder) {
        return RunSaveDialog(this, suggested, folder);
    };
    hooks.updateMetaData = PageStampHook();
    // The set a document declares in its first lines (else the project's or the default).
    hooks.tagSetNameOfText = [](std::string_view firstLines) { return language::GetDocumentTagSetName(firstLines); };
    documents::SetFileObjectsHooks(std::move(hooks));
    Docs().OnListChanged = [this](documents::TFileObjects& list) { ShowDocument(list.GetActiveIndex()); };

    // Dialogs larger than a small screen scroll, with their closing buttons in view.
    platform::KeepFormsOnScreen();
    ApplyStartLook();
    RestoreWindowSettings();
    ShowDocument(Docs().GetActiveIndex());
    UpdateStatusBar();
    idleTimer_ = new QTimer(this);
    idleTimer_->setInterval(250);
    connect(idleTimer_, &QTimer::timeout, this, [this] { UpdateEditActions(false); });
    // The commands that follow the editor's focus change in the frame that shows it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now && now == menuBar()) focusBeforeMenuBar_ = old;
        FollowEditFactsBeforeNextFrame();
    });
    // Paste follows the clipboard at once, not at the next idle tick: a Cut followed by Paste
    // from the menu or a toolbar finds it enabled.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        clipboardHasText_ = -1;
        UpdateEditActions(false);
    });
    idleTimer_->start();
    // The layout, toolbars and shortcuts are part of every settings save.
    layoutSaver_ = AddSettingsSaver([this] { SaveWindowSettings(); });
}

TMainFormx::~TMainFormx() {
    RemoveSettingsSaver(layoutSaver_);
    // The parts destroyed after this body (docks, toolbars, editors) still signal; nothing
    // of the window may run for them any more.
    for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
    // Focus moves while the widgets go; the application's signals must not reach the window.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    Docs().OnListChanged = nullptr;
    // Hooks that name this window go with it (a later window, or none, takes them).
    documents::InsertionHooks().hideCodeInsight = nullptr;
    InsertFileDialogs().focusEditor = nullptr;
    documents::SetFileObjectsHooks({});
    RemoveDocumentUiHooks();
}

void TMainFormx::CreateActions() {
    for (const TActionDef& def : MainActionList()) {
        auto* action = new QAction(TrText("TMainFormx", def.caption), this);
        action->setObjectName(def.name);
        action->setStatusTip(TrText("TMainFormx", def.hint));
        action->setToolTip(TrText("TMainFormx", def.hint));
        action->setData(def.tag);
        action->setCheckable(def.checkable);
        if (*def.icon) action->setIcon(ActionIcon(def.icon));
        action->setShortcuts(KeysOf({def.shortcut, def.shortcut2}));
        action->setShortcutContext(Qt::WindowShortcut);
        const std::string name = def.name;
        connect(action, &QAction::triggered, this, [this, name] { RunAction(name); });
        // A toolbar button that changes asks for layouts; done ahead of the next frame.
        connect(action, &QAction::changed, this, [this] { LayOutBeforeNextFrame(); });
        addAction(action);
        actions_[name] = action;
    }
}

void TMainFormx::RunAction(const std::string& name) {
    const auto it = handlers_.find(name);
    if (it == handlers_.end()) return;
    if (PreExecute(name)) return;
    try {
        it->second();
    } catch (const std::exception& e) {
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"), e.what());
    }
}

void TMainFormx::InstallHandlers() {
    handlers_.clear();
    InstallFileHandlers();
    InstallEditHandlers();
    InstallViewHandlers();
    InstallLookHandlers();
    InstallHelpTopicHandlers();
    InstallSearchHandlers();
    InstallHelpHandlers();
    InstallDocumentHandlers();
    InstallOpenDocumentMenus();
    InstallOptionsHandlers();
    InstallSchemeMenu();
    InstallCodeInsightHandlers();
    InstallFtpHandlers();
    InstallHtmlHandlers();
    InstallWindowCommandHandlers();
    InstallToolbarListHandlers();
    InstallDefinitionHandlers();
}

void TMainFormx::CreateMenusAndToolbars() {
    QMenu* toolbarsMenu = new QMenu(TrText("TMainFormx", "Paski narzędzi"), this);
    toolbarsMenu->setObjectName("PMNU_Toolbars");
    for (const TMenuDef& bar : MainToolbarDefs()) {
        auto* toolbar = addToolBar(TrText("TMainFormx", bar.caption));
        toolbar->setObjectName(bar.name);
        for (const char* item : bar.items) {
            if (std::string_view(item) == "-")
                toolbar->addSeparator();
            else if (QAction* a = Action(item))
                toolbar->addAction(a);
        }
        toolbars_[bar.name] = toolbar;
    }
    FillToolbarsMenu(toolbarsMenu);
    CreateViewSubmenus();
    // Submenus come from a menu file's own builder, a table of built menus, a submenu
    // definition, or a child menu made beforehand, in that order.
    std::function<void(QMenu*, const TMenuDef&)> fill = [&](QMenu* menu, const TMenuDef& def) {
        menu->setObjectName(def.name);
        for (const char* item : def.items) {
            const std::string_view name = item;
            if (name == "-") {
                menu->addSeparator();
            } else if (name == ">Toolbars") {
                menu->addMenu(toolbarsMenu);
            } else if (name.front() == '>') {
                const std::string subName(name.substr(1));
                if (subMenus_.count(subName))
                    menu->addMenu(subMenus_[subName]());
                else if (const auto sub = submenus_.find(subName); sub != submenus_.end())
                    menu->addMenu(sub->second);
                else if (const TMenuDef* subDef = FindSubmenuDef(subName))
                    fill(menu->addMenu(TrText("TMainFormx", subDef->caption)), *subDef);
                else if (auto* found = findChild<QMenu*>(QString::fromStdString(subName)))
                    menu->addMenu(found);
            } else if (QAction* a = Action(item)) {
                menu->addAction(a);
            }
        }
    };
    for (const TMenuDef& def : MainMenuBarDefs()) fill(menuBar()->addMenu(TrText("TMainFormx", def.caption)), def);
}

void TMainFormx::ApplyStoredShortcuts() {
    const TStoredShortcutNames stored;
    for (const TActionDef& def : MainActionList()) {
        const TShortcutPair builtIn{def.shortcut, def.shortcut2};
        actions_[def.name]->setShortcuts(KeysOf(LoadActionShortcuts(def.name, builtIn, stored)));
    }
}

QAction* TMainFormx::Action(const std::string& name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

void TMainFormx::SetCommand(const std::string& name, std::function<void()> handler) {
    // An empty handler takes the command away again.
    if (handler) handlers_[name] = std::move(handler);
    else handlers_.erase(name);
    if (commandBatch_ > 0) commandsChangedInBatch_ = true;
    else UpdateEditorActions();
}

void TMainFormx::EndCommandBatch() {
    if (commandBatch_ > 0 && --commandBatch_ == 0 && commandsChangedInBatch_) {
        commandsChangedInBatch_ = false;
        UpdateEditorActions();
    }
}

void TMainFormx::SetCommandCondition(const std::string& name, std::function<bool()> condition) {
    if (condition)
        conditions_[name] = std::move(condition);
    else
        conditions_.erase(name);
    if (commandBatch_ > 0) commandsChangedInBatch_ = true;
    else UpdateEditorActions();
}

bool TMainFormx::HasHandler(const std::string& name) const {
    return handlers_.count(name) > 0;
}

std::vector<std::string> TMainFormx::ActionNames() const {
    std::vector<std::string> names;
    for (const auto& [name, action] : actions_) names.push_back(name);
    return names;
}

QToolBar* TMainFormx::Toolbar(const std::string& name) const {
    const auto it = toolbars_.find(name);
    return it == toolbars_.end() ? nullptr : it->second;
}

void TMainFormx::UpdateEditorActions() {
    const int index = Docs().GetActiveIndex();
    const documents::TFileObject* doc = Docs().GetDocument(index);
    const TEditingState state = !doc ? TEditingState::None : doc->IsVisualMode() ? TEditingState::Visual : TEditingState::Source;
    const bool folding = foundation::ReadSettingBool("Editor", "CodeFoldingEnabled", true);
    for (const auto& [name, action] : actions_) {
        if (!HasHandler(name)) {
            action->setEnabled(false);
            continue;
        }
        bool enabled = CommandEnabledInState(name, state, folding).value_or(true);
        if (const auto nav = TabNavigationEnabled(name, Docs().GetCount(), index)) enabled = enabled && *nav;
        // A document opened from a server is not published again from here.
        if (name == "ACT_PublishOpenDocument" && doc) enabled = enabled && !foundation::IsRemotePath(Docs().GetFileName(index));
        if (const auto rule = conditions_.find(name); rule != conditions_.end()) enabled = enabled && rule->second();
        action->setEnabled(enabled);
    }
    // The scheme submenu's holder: schemes are chosen for a document shown as source.
    if (QAction* schemes = Action("PMNU_SyntaxScript")) schemes->setEnabled(state == TEditingState::Source);
    UpdateEditActions();
    // The tabs follow the list (names, order, naming mode); the spacer shows under them
    // while a document is open.
    TBC_Editor->SyncWithList();
    TBC_Editor->SetSpacer(Docs().GetCount() > 0, palette().color(QPalette::Mid));
    UpdateCaption();
}

bool TMainFormx::UpdateEditActions(bool always) {
    const documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
    const TEditingState state = !doc ? TEditingState::None : doc->IsVisualMode() ? TEditingState::Visual : TEditingState::Source;
    TEditFacts facts;
    if (doc && doc->MemoSource) {
        facts.canUndo = doc->MemoSource->CanUndo();
        facts.canRedo = doc->MemoSource->CanRedo();
        facts.hasSelection = doc->MemoSource->HasSelection();
    }
    // A menu opened with Alt and a letter holds the focus on the menu bar while it is open;
    // its commands act on the editor the bar gives the focus back to, as with the mouse.
    const QWidget* focus = QApplication::focusWidget();
    const bool fromEditor = focusBeforeMenuBar_ &&
                            (focusBeforeMenuBar_ == MultiEditor->Memo() || focusBeforeMenuBar_ == MultiEditor->Memo2());
    facts.editorFocused = MultiEditor->EditorHasFocus() || (focus && focus == menuBar() && fromEditor);
    if (clipboardHasText_ < 0) {
        const QMimeData* clip = QApplication::clipboard()->mimeData();
        clipboardHasText_ = clip && clip->hasText() ? 1 : 0;
    }
    facts.clipboardHasText = clipboardHasText_ == 1;
    TEditFactsSeen seen{doc, state, facts};
    if (!always && editFactsSeen_ == seen) return false;
    editFactsSeen_ = seen;
    for (const char* name : {"MMNU_Undo", "MMNU_REDO", "MMNU_Wytnij", "MMNU_Kopiuj", "MMNU_Wklej"}) {
        if (QAction* action = Action(name); action && HasHandler(name))
            action->setEnabled(EditCommandEnabled(name, state, facts).value_or(action->isEnabled()));
    }
    UpdateEditSubmenus();
    return true;
}

void TMainFormx::ShowDocument(int index) {
    ShowDocumentInEditors(Docs().GetDocument(index));
    ApplyDocumentOptions();
    UpdateEditorActions();
    NotifyEditorActivity();
}

void TMainFormx::RefreshDocumentNames() {
    UpdateCaption();
    if (TBC_Editor) TBC_Editor->SyncWithList();
}

void TMainFormx::UpdateCaption() {
    const int index = Docs().GetActiveIndex();
    const documents::AnsiString name = index >= 0 ? Docs().GetWindowCaption(index) : documents::AnsiString();
    SetCaptionText(platform::AnsiToQStringDecodingRefs(documents::MainWindowCaption(name)));
    LBL_Status_Help->setText(index >= 0 ? PathToQ(documents::ShownFileName(Docs().GetFileName(index))) : QString());
}

namespace {

// A rectangle kept as "x,y,width,height"; an invalid one when missing or unreadable.
QRect RectSetting(const char* section, const char* name) {
    const QStringList parts = QString::fromStdString(foundation::ReadSettingString(section, name, "")).split(',');
    if (parts.size() != 4) return {};
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return {};
    }
    return QRect(v[0], v[1], v[2], v[3]);
}

void WriteRectSetting(const char* section, const char* name, const QRect& r) {
    foundation::WriteSettingString(section, name, QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString());
}

} // namespace

void TMainFormx::RestoreWindowSettings() {
    const std::string geometry = foundation::ReadSettingString(kWindowSection, "Geometry", "");
    if (!geometry.empty()) restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(geometry)));
    else resize(1000, 700);
    // Qt fits a window saved on another screen by its own rule, which can leave it a strip a
    // few hundred pixels tall: it takes the part of the screen it took before instead.
    if (QScreen* screen = this->screen(); screen && !geometry.empty() && !isMaximized()) {
        const QRect area = screen->availableGeometry();
        const QRect saved = RectSetting(kWindowSection, "WorkArea");
        QRect normal = RectSetting(kWindowSection, "NormalGeometry");
        if (!normal.isValid()) normal = this->geometry();
        const QSize usable(std::max(640, menuBar()->sizeHint().width()), 480);
        setGeometry(RestoredWindowGeometry(normal, saved, area, usable));
    }
    // The layout is stored as it was before full screen; full screen is entered after it.
    ApplyViewFlags();
    const std::string state = foundation::ReadSettingString(kWindowSection, "State", "");
    if (!state.empty()) restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)));
    SyncToolbarMenuChecks();
    SyncPanelChecks();
    if (foundation::ReadSettingBool("View_Main", "FullScreen", false)) EnterFullScreen();
}

void TMainFormx::SaveWindowSettings() {
    const bool full = IsFullScreenView();
    // Store the layout from before full screen, so that leaving it after a restart
    // brings back what was visible.
    if (full) LeaveFullScreen();
    const QByteArray state = saveState().toBase64();
    const QByteArray geometry = saveGeometry().toBase64();
    if (full) EnterFullScreen();
    foundation::WriteSettingsAtomically([&] {
        foundation::WriteSettingString(kWindowSection, "Geometry", geometry.toStdString());
        WriteRectSetting(kWindowSection, "NormalGeometry", normalGeometry());
        if (const QScreen* screen = this->screen()) WriteRectSetting(kWindowSection, "WorkArea", screen->availableGeometry());
        foundation::WriteSettingString(kWindowSection, "State", state.toStdString());
        foundation::WriteSettingBool("View_Main", "FullScreen", full);
        SaveViewFlags();
        SaveCustomisations();
        foundation::WriteSettingBool("Main", "RunOnlyOnce", foundation::ReadSettingBool("Main", "RunOnlyOnce", true));
        // After the dialog restored the built-in shortcuts nothing is written back.
        for (const TActionDef& def : CustomisationResets().shortcuts ? std::vector<TActionDef>{} : MainActionList())
            SaveActionShortcuts(def.name, PairOf(actions_[def.name]->shortcuts()), {def.shortcut, def.shortcut2});
    });
}

void TMainFormx::BringToFront() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void TMainFormx::ShowStatusText(const QString& text) {
    if (text.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(text);
}

void TMainFormx::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The stored or default size and the tool windows restored with it may not fit this screen.
    FitToScreenLater();
}

bool TMainFormx::event(QEvent* event) {
    // The window is made anew on the system when the first browser view comes into it (the
    // preview); the window manager does not know the new one as maximized.
    if (event->type() == QEvent::WinIdChange && isMaximized())
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !isMaximized() && !isFullScreen() && !isMinimized()) showMaximized();
        });
    return QMainWindow::event(event);
}

void TMainFormx::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Tool windows and the panels in them may have grown the window (also a maximized one).
    FitToScreenLater(nullptr, true);
}

void TMainFormx::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    if (!AskBeforeQuitting()) {
        event->ignore();
        return;
    }
    // A command running on a server, or an open connection the user keeps, holds the window.
    if (RemoteCommands().canClose && !RemoteCommands().canClose()) {
        event->ignore();
        return;
    }
    if (!AskBeforeClosingAll()) {
        event->ignore();
        return;
    }
    // The documents open now are the ones to reopen next time, whatever closing does.
    try {
        SaveOpenDocumentsList();
    } catch (const std::exception& e) {
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"), e.what());
    }
    if (!Docs().CloseAllDocuments()) {
        event->ignore();
        return;
    }
    try {
        SaveMainSettings();
    } catch (const std::exception& e) {
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"), e.what());
    }
    closing_ = true;
    event->accept();
}

} // namespace app
