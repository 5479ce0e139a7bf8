// The start-up sequence of the program.
#include "app/web_open.h"
#include "app/ui/program_start.h"
#include "app/ui/online_help_menu.h"
#include <QAction>
#include <QMenu>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include "app/data_module.h"
#include "app/interface_language.h"
#include "app/main_settings.h"
#include "app/program_info.h"
#include "app/project_and_folder.h"
#include "app/single_instance.h"
#include "app/start_up.h"
#include "app/user_data_setup.h"
#include "app/ui/first_run_dialog.h"
#include "app/ui/form_translation.h"
#include "app/ui/welcome_screen.h"
#include "app/ui/main_window.h"
#include "app/ui/main_window_language.h"
#include "app/ui/message_boxes.h"
#include "app/ui/splash_window.h"
#include "app/ui/window_glue.h"
#include "documents/interrupted_saves.h"
#include "documents/file_objects.h"
#include "editor/ui/editor_widget.h"
#include "editor/ui/qt_clipboard.h"
#include "documents/message_hooks.h"
#include "foundation/command_line.h"
#include "foundation/global_options.h"
#include "foundation/settings_migration.h"
#include "foundation/settings_store.h"
#include "foundation/user_data_folder.h"
#include "language/lang_text.h"
#include "language/tag_data_factory.h"
#include "platform/ansi_text.h"
#include "platform/registry.h"
#include "platform/ui/keyboard_warm_up.h"
#include "platform/ui/web_view_ready.h"

namespace app {

namespace {

NewPageWizardHook& Wizard() {
    static NewPageWizardHook hook;
    return hook;
}

} // namespace

void SetNewPageWizardHook(NewPageWizardHook hook) { Wizard() = std::move(hook); }

QMenu* CreateTrayMenu(TMainFormx& window) {
    auto* menu = new QMenu(&window);
    menu->setObjectName("PMNU_SysTray");
    QAction* maximise = window.Action("ACT_MaximizeWindow");
    QAction* minimise = window.Action("ACT_MinimizeWindow");
    QAction* restore = window.Action("ACT_RestoreWindow");
    for (QAction* item : {maximise, minimise, restore})
        if (item) menu->addAction(item);
    QObject::connect(menu, &QMenu::aboutToShow, &window, [&window, maximise, minimise, restore] {
        const bool minimised = window.isMinimized() || window.isHidden();
        if (maximise) maximise->setEnabled(!minimised && !window.isMaximized());
        if (minimise) minimise->setEnabled(!minimised);
        if (restore) restore->setEnabled(minimised || window.isMaximized());
    });
    return menu;
}

void LoadStartUpSettings() {
    LoadMainSettings([] {
        foundation::MigrateSettingsOnFirstStart(
            [](const foundation::AnsiString& caption, const foundation::AnsiString& text) {
                return documents::AskQuestion(caption, text, documents::kAskYesNo) == documents::mrYes;
            },
            [](const foundation::AnsiString& caption, const foundation::AnsiString& text) {
                documents::ShowMessage(documents::TMessageKind::Information, caption, text);
            });
    });
    foundation::RunFirstStartSteps();
    PrepareUserDataFolder();
}

namespace {

struct TSettingsNotices {
    std::mutex mutex;
    std::vector<platform::RegistryNotice> pending;
    bool showing = false;
};
TSettingsNotices& SettingsNotices() {
    static TSettingsNotices notices;
    return notices;
}

// Replaces the first "%s" of the text.
void Fill(foundation::AnsiString& text, const std::string& utf8) {
    if (const size_t at = text.find("%s"); at != foundation::AnsiString::npos) text.replace(at, 2, platform::Utf8ToAnsi(utf8));
}

void ShowSettingsNotice(const platform::RegistryNotice& notice) {
    // What the check found is for the log: the box says what happened and where the file went.
    std::fprintf(stderr, "%s\n", notice.Text().c_str());
    foundation::AnsiString where = documents::Txt("Uszkodzony plik: %s\r\nOdłożony jako: %s");
    Fill(where, notice.file);
    Fill(where, notice.movedTo);
    foundation::AnsiString text = documents::Txt(
        "Plik ustawień programu był uszkodzony. Został odłożony na bok, a program zaczął nowy plik "
        "ustawień (z wartościami domyślnymi).\r\n\r\n%s");
    if (const size_t at = text.find("%s"); at != foundation::AnsiString::npos) text.replace(at, 2, where);
    documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt("Uwaga!"), text);
}

// Runs `then` from the event loop once the window is first exposed: the window manager has
// placed it by then, so a box centred over it stands over where it is.
class TFirstExposure : public QObject {
public:
    TFirstExposure(QWindow* window, std::function<void()> then) : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, then_);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> then_;
};

void AfterFirstExposure(QWidget& window, std::function<void()> then) {
    QWindow* handle = window.windowHandle();
    if (!handle || handle->isExposed())
        QTimer::singleShot(0, qApp, std::move(then));
    else
        new TFirstExposure(handle, std::move(then));
}

} // namespace

void CollectSettingsNotices() {
    {
        std::lock_guard lock(SettingsNotices().mutex);
        SettingsNotices().showing = false;
    }
    platform::SetRegistryNoticeHook([](const platform::RegistryNotice& message) {
        TSettingsNotices& notices = SettingsNotices();
        {
            std::lock_guard lock(notices.mutex);
            if (!notices.showing) {
                notices.pending.push_back(message);
                return;
            }
        }
        // The store may be opened on any thread; the box is the main thread's.
        if (qApp) QMetaObject::invokeMethod(qApp, [message] { ShowSettingsNotice(message); }, Qt::QueuedConnection);
    });
}

void ShowSettingsNotices() {
    std::vector<platform::RegistryNotice> pending;
    {
        std::lock_guard lock(SettingsNotices().mutex);
        SettingsNotices().showing = true;
        pending.swap(SettingsNotices().pending);
    }
    for (const platform::RegistryNotice& message : pending) ShowSettingsNotice(message);
}

void StopSettingsNotices() {
    platform::SetRegistryNoticeHook(nullptr);
    std::lock_guard lock(SettingsNotices().mutex);
    SettingsNotices().showing = false;
    SettingsNotices().pending.clear();
}

std::unique_ptr<TMainFormx> CreateMainWindow(const ProgramPlugins& plugins) {
    // The tool windows are made with the window, for the panels registered by then.
    if (plugins.registerPanels) plugins.registerPanels();
    auto window = std::make_unique<TMainFormx>();
    if (plugins.install) {
        struct CommandBatch {
            TMainFormx& window;
            ~CommandBatch() { window.EndCommandBatch(); }
        } batch{*window};
        window->BeginCommandBatch();
        plugins.install(*window);
    }
    return window;
}

int RunProgram(int argc, char** argv, const ProgramPlugins& plugins) {
    std::vector<std::string> nativeArguments(argv, argv + argc);
    foundation::CommandLineArguments().clear();
    for (const std::string& arg : nativeArguments)
        foundation::CommandLineArguments().push_back(platform::NativeToAnsiPath(arg));

    QApplication application(argc, argv);
    QApplication::setApplicationName("Vorlan V6");
    QApplication::setOrganizationName("ORBEL.SOFTWARE");
    // A damaged settings file found while starting is told once the window is up.
    CollectSettingsNotices();
    struct StopNotices {
        ~StopNotices() { StopSettingsNotices(); }
    } stopNotices;

    if (HandOverToRunningCopy(nativeArguments)) return 0;
    // Another copy asks for it before its settings are changed (ConfirmSingleInstance).
    const TRunningCopyMark copyMark;
    platform::SetClipboard(std::make_unique<editor::TQtClipboard>());
    const bool quitWhenShown = std::getenv("VORLAN_QUIT_WHEN_SHOWN") != nullptr;

    auto splash = std::make_unique<TRunDlg>(ReadInterfaceLanguage());
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    InstallMessageBoxHooks();
    InstallFormTranslation();
    InstallFirstTimeForm();
    TDataMod dataModule;
    LoadStartUpSettings();
    dataModule.ApplySettings();
    InstallStartUpHooks();

    const std::unique_ptr<TMainFormx> mainWindow = CreateMainWindow(plugins);
    TMainFormx& window = *mainWindow;
    struct Uninstall {
        const ProgramPlugins& plugins;
        ~Uninstall() {
            if (plugins.uninstall) plugins.uninstall();
        }
    } uninstall{plugins};
    FollowLanguageChanges(window);
    QApplication::setWindowIcon(window.windowIcon());
    InstallWindowGlue(window, dataModule);
    struct UninstallGlue {
        ~UninstallGlue() { UninstallWindowGlue(); }
    } uninstallGlue;
    TInstanceServer server;
    server.onActivate = [&window] { window.BringToFront(); };
    server.onCommandLine = [](const foundation::AnsiString& text) { ReceiveCommandLine(text); };
    server.onDdeExecute = [](const foundation::AnsiString& text) { ReceiveDdeExecute(text); };
    server.Listen(InstanceSocketPath());

    std::unique_ptr<QSystemTrayIcon> tray;
    if (foundation::ReadSettingBool("Main", "ShowTrayIcon", false) && QSystemTrayIcon::isSystemTrayAvailable()) {
        tray = std::make_unique<QSystemTrayIcon>(QApplication::windowIcon());
        tray->setToolTip(QString::fromStdString(VersionTitle()));
        QObject::connect(tray.get(), &QSystemTrayIcon::activated, &window, [&window](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger) window.BringToFront();
        });
        tray->setContextMenu(CreateTrayMenu(window));
        tray->show();
    }

    window.show();
    splash.reset();
    platform::WarmUpKeyboardInput();
    AfterFirstExposure(window, [] { ShowSettingsNotices(); });
    // The tag definitions of the code-insight lists are read now, off the window's thread:
    // the first list then finds them read.
    {
        std::vector<foundation::AnsiString> sets{documents::FileObjects().GetDocumentLanguage(-1)};
        if (!language::SameText(sets.front(), "HTML 5")) sets.push_back("HTML 5");
        language::PrepareTagDataInBackground(std::move(sets));
    }
    StartOnlineHelpMenu(window);
    QApplication::processEvents();
    // A write in place cut off last time: its file's old bytes offered back before any
    // document is opened.
    documents::OfferInterruptedSaves();
    // The last session's project and folder, before its documents; the folder follows
    // the document that becomes current from then on.
    RestoreProjectAndFolder();
    FollowCurrentDocumentFolder();

    // The last session and the command line, drawn once when both are in.
    window.setUpdatesEnabled(false);
    try {
        ReopenLastDocuments();
        foundation::OpenCommandLineFiles();
    } catch (const std::exception& e) {
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"), e.what());
    }
    window.setUpdatesEnabled(true);

    if (quitWhenShown) {
        window.repaint();
        QApplication::processEvents();
        // The marker names how many documents are open and the current caret line.
        auto& list = documents::FileObjects();
        const documents::TFileObject* doc = list.GetDocument(list.GetActiveIndex());
        std::printf("vorlan: shown, %d documents, line %d\n", list.GetCount(),
                    doc && doc->MemoSource ? doc->MemoSource->GetCaretLine() + 1 : 0);
        // A preview pane shown at start says whether its browser engine library was found.
        if (const QWidget* browser = platform::FindWebView(&window, QStringLiteral("MSIE_Mini")))
            std::printf("vorlan: preview engine %s\n", browser->inherits("QWebEngineView") ? "found" : "missing");
        std::fflush(stdout);
        return 0;
    }

    bool newPageAsked = false;
    if (foundation::ReadSettingBool("Main", "Show_modeselector", true)) {
        TWelcomeTarget target;
        target.action = [&window](const std::string& name) { return window.Action(name); };
        target.toolbarsMenu = window.findChild<QMenu*>("PMNU_Toolbars");
        target.creatorsMenu = window.findChild<QMenu*>("PMNU_Tools_Creators");
        newPageAsked = ShowWelcomeScreen(std::move(target), &window);
    }
    if (ShouldOfferNewPageWizard(newPageAsked) && Wizard()) Wizard()();

    QObject::connect(&application, &QApplication::lastWindowClosed, [&dataModule] { dataModule.SetClosing(); });
    const int code = QApplication::exec();
    // A start from now on gets a window of its own: nothing is handed to this closing one.
    server.Close();
    dataModule.SetClosing();
    // The application waits for its workers as it ends, and from then on no longer delivers
    // their events: a download's stop and its timeout would never come. They end now.
    SetWebDownloadsStopped(true);
    WaitForWebDownloads(5000);
    return code;
}

} // namespace app
