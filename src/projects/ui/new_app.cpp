/*
 * Runs the wizard that creates a Cordova, React Native or Electron application and registers it as
 * a project. The first page picks the platform; BTN_NewAppClick then turns to the log page and
 * calls CreateApplication, which checks the tool, asks for a name and folder, runs the terminal
 * commands and adds the project. Its questions go through the replaceable functions of NewAppUi().
 * A command to start the finished application is not run by the wizard: CloseWithCommand stores it
 * and closes, and NewApplicationCommand runs it once the dialog is gone.
 */
#include "projects/ui/new_app.h"

#include <filesystem>

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/input_boxes.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/question_sets.h"
#include "foundation/small_conversions.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "foundation/ui_language.h"
#include "panels/console_runner.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "projects/active_project.h"
#include "projects/node_tools.h"
#include "projects/project_switch.h"

namespace projects::ui {

namespace {

QString NewAppQU(const char* utf8) { return QString::fromUtf8(utf8); }
AnsiString NewAppT(const char* utf8) { return documents::Txt(utf8); }

// Puts the value in place of the first "%s". The value is not searched again, so an application
// name that itself contains "%s" appears unchanged. A text without the mark is returned as it is.
AnsiString Format(const char* utf8, const AnsiString& value) {
    AnsiString text = NewAppT(utf8);
    const size_t at = text.find("%s");
    if (at != AnsiString::npos) text.replace(at, 2, value);
    return text;
}

AnsiString WithSlash(AnsiString folder) {
    // "/apps" becomes "/apps/" and "/apps/" stays. An empty folder stays empty, since adding a
    // slash would turn it into the root directory.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

constexpr const char* kRunQuestion =
    "Uwaga! Do uruchomienia na urządzeniu Android lub kompilacji do pliku wykonywalnego konieczne jest odpowiednie "
    "przygotowanie środowiska swojego komputera np. instalacja Android Studio, ADB czy Windows SDK. Informacje na ten "
    "temat znaleźć można w dokumentacji platformy.\r\n\r\nPamiętaj, aby podłączyć urządzenie lub skonfigurować "
    "emulator. Czy chcesz zatem spróbować uruchomić aplikację?";

// Parallel to kCordovaIds: the index in both is the row in the system list for Cordova. Entries
// must be added or reordered in both, and the row numbers compared in CreateApplication must
// follow.
const char* const kSystemTexts[3] = {"Android", "Przeglądarka", "Windows"};
const char* const kCordovaIds[3] = {"android", "browser", "windows"};

// The standard dialogs behind the wizard's questions. They use the active window as parent, which
// is the wizard while it runs. The openMainFile and projectCreated hooks are not assigned here, so
// their callers test them first.
TNewAppUi DefaultUi() {
    TNewAppUi ui;
    ui.askName = [](AnsiString& name) {
        return app::AskText(NewAppT("Podaj nazwę"), NewAppT("Nazwa:"), name, QApplication::activeWindow());
    };
    ui.askFolder = [](AnsiString& folder) {
        // The picker starts in the shell tree's folder unless ServiceStartFolder names an existing
        // directory.
        AnsiString start = foundation::GetShellTreeFolder();
        // With an error code, is_directory returns false for a missing or unreadable path and does
        // not throw.
        std::error_code ec;
        if (!foundation::ServiceStartFolder.empty() &&
            std::filesystem::is_directory(platform::AnsiToNativePath(foundation::ServiceStartFolder), ec))
            start = foundation::ServiceStartFolder;
        QFileDialog picker(QApplication::activeWindow(),
                           NewAppQU("Wybierz lokalizację, w której utworzony zostanie folder z aplikacją"),
                           platform::AnsiToQStringDecodingRefs(start));
        picker.setFileMode(QFileDialog::Directory);
        picker.setOption(QFileDialog::ShowDirsOnly, true);
        // On false the caller's folder is left untouched.
        if (platform::RunModal(picker) != QDialog::Accepted || picker.selectedFiles().isEmpty()) return false;
        const QString chosen = picker.selectedFiles().front();
        if (chosen.isEmpty()) return false;
        folder = platform::QStringToAnsi(chosen);
        return true;
    };
    ui.askRun = [] {
        return documents::AskQuestion(NewAppT("Aplikacja została utworzona!"), NewAppT(kRunQuestion), foundation::kAskYesNo) ==
               documents::mrYes;
    };
    // Tells two cases apart: no value when the user cancelled, and an empty vector when OK was
    // pressed with nothing checked. The rows come in list order, so they are ascending.
    ui.selectSystems = [](int kind) -> std::optional<std::vector<int>> {
        TFRM_NewAppSystemSelect dialog(QApplication::activeWindow());
        dialog.FillSystems(kind);
        if (platform::RunModal(dialog) != QDialog::Accepted) return std::nullopt;
        std::vector<int> rows;
        for (int i = 0; i < dialog.LST_Systems->count(); ++i)
            if (dialog.LST_Systems->item(i)->checkState() == Qt::Checked) rows.push_back(i);
        return rows;
    };
    return ui;
}

} // namespace

TNewAppUi& NewAppUi() {
    // Created on the first call. The reference gives access to the one shared object, so a
    // function replaced through it is used by the wizard from then on.
    static TNewAppUi ui = DefaultUi();
    return ui;
}

// Any row outside 0 to 2 gives an empty string and not null, so a caller can test the first
// character.
const char* CordovaPlatformId(int row) { return row >= 0 && row < 3 ? kCordovaIds[row] : ""; }

TFRM_NewAppSystemSelect::TFRM_NewAppSystemSelect(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_NewAppSystemSelect");
    setWindowTitle(NewAppQU("Wybór systemu dla aplikacji"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        NewAppQU("Wybierz system, dla którego chcesz utworzyć aplikację. Do uruchomienia aplikacji Android konieczne będzie "
           "podłączenie urządzenia oraz odpowiednia konfiguracja systemu. Do testowania i dystrybucji na MacOS oraz iOS "
           "konieczne jest posiadanie urządzenia marki Apple. Informacje na temat dodatkowych pakietów do instalacji "
           "znajdują się na stronie informacyjnej platform."),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);
    LST_Systems = new QListWidget(this);
    LST_Systems->setObjectName("LST_Systems");
    layout->addWidget(LST_Systems, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(NewAppQU("Anuluj"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

// Refills the list for one kind of application. Row numbers match CordovaPlatformId only for
// ntCordova: for ntElectron the single entry, Windows, is at row 0. Other kinds leave the list
// empty.
void TFRM_NewAppSystemSelect::FillSystems(int kind) {
    LST_Systems->clear();
    auto add = [this](const char* text) {
        // Constructing the item with the list as parent also inserts it, so there is no separate
        // add call.
        auto* item = new QListWidgetItem(QCoreApplication::translate("TFRM_NewAppSystemSelect", text), LST_Systems);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Setting a check state is what makes the box appear. Nothing is preselected; the user
        // decides which platforms get installed.
        item->setCheckState(Qt::Unchecked);
    };
    if (kind == ntCordova)
        for (const char* text : kSystemTexts) add(text);
    else if (kind == ntElectron)
        add(kSystemTexts[2]);
}

// Builds both pages and the two buttons below them. The pages share the buttons, so the caption of
// BTN_NewApp changes with the page and the outcome.
TFRM_NewApp::TFRM_NewApp(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_NewApp");
    setWindowTitle(NewAppQU("Nowa aplikacja"));
    auto* layout = new QVBoxLayout(this);
    PGC_NewApp = new QStackedWidget(this);
    PGC_NewApp->setObjectName("PGC_NewApp");
    TAB_SelectPlatform = new QWidget(PGC_NewApp);
    TAB_SelectPlatform->setObjectName("TAB_SelectPlatform");
    auto* select = new QVBoxLayout(TAB_SelectPlatform);
    auto* intro = new QLabel(
        NewAppQU("Wybierz platformę, na której chcesz utworzyć swoją aplikację w JavaScript, HTML i CSS. Różne platformy "
           "umożliwiają tworzenie dla różnych systemów. \r\n\r\nCordova i React służą głównie do tworzenia dla Android, "
           "iOS i WWW. Electron to aplikacje na Windows, MacOS, Linux."),
        TAB_SelectPlatform);
    intro->setWordWrap(true);
    select->addWidget(intro);
    auto* grid = new QGridLayout;
    // Exclusive, so checking one platform releases the others and BTN_NewAppClick can simply ask
    // which button is checked.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    // One row per platform. The first member points at the dialog's button pointer, so the loop
    // can both create the button and fill the right field.
    struct Platform {
        QToolButton** button;
        const char* name;
        const char* caption;
        const char* home;
    } platforms[3] = {{&BTN_Cordova, "BTN_Cordova", "Apache Cordova", "https://cordova.apache.org/"},
                      {&BTN_React, "BTN_React", "React Native", "https://reactnative.dev/"},
                      {&BTN_Electron, "BTN_Electron", "Electron", "https://www.electronjs.org/"}};
    for (int i = 0; i < 3; ++i) {
        QToolButton* button = new QToolButton(TAB_SelectPlatform);
        *platforms[i].button = button;
        button->setObjectName(platforms[i].name);
        button->setText(NewAppQU(platforms[i].caption));
        button->setCheckable(true);
        button->setMinimumSize(140, 64);
        // The chosen platform stands out in every look.
        button->setStyleSheet(QStringLiteral("QToolButton:checked { border: 2px solid palette(highlight); font-weight: bold; }"));
        group->addButton(button);
        grid->addWidget(button, 0, i);
        auto* info = new QPushButton(NewAppQU("Więcej"), TAB_SelectPlatform);
        info->setObjectName(QString::fromLatin1(platforms[i].name) + "_Info");
        // The lambda keeps its own copy, as the table is local to this constructor and gone when
        // the button is clicked.
        const std::string home = platforms[i].home;
        connect(info, &QPushButton::clicked, this, [home] { foundation::OpenWebAddress(home); });
        grid->addWidget(info, 1, i);
    }
    // Gives the exclusive group a choice from the start; without one, no button would be checked
    // on the first click.
    BTN_Cordova->setChecked(true);
    select->addLayout(grid);
    auto* guide = new QLabel(NewAppQU("To narzędzie poprowadzi Cię poprzez proces instalacji i podstawowej konfiguracji  "
                                "aplikacji dla wybranej platformy."),
                             TAB_SelectPlatform);
    guide->setWordWrap(true);
    select->addWidget(guide);
    select->addStretch();
    PGC_NewApp->addWidget(TAB_SelectPlatform);
    TAB_AppInfo = new QWidget(PGC_NewApp);
    TAB_AppInfo->setObjectName("TAB_AppInfo");
    auto* info = new QVBoxLayout(TAB_AppInfo);
    MEM_AppBuildInfo = new QPlainTextEdit(TAB_AppInfo);
    MEM_AppBuildInfo->setObjectName("MEM_AppBuildInfo");
    MEM_AppBuildInfo->setReadOnly(true);
    info->addWidget(MEM_AppBuildInfo);
    PGC_NewApp->addWidget(TAB_AppInfo);
    layout->addWidget(PGC_NewApp, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BTN_NewApp = new QPushButton(NewAppQU("&Dalej"), this);
    BTN_NewApp->setObjectName("BTN_NewApp");
    BTN_NewApp->setDefault(true);
    BTN_Close = new QPushButton(NewAppQU("&Zamknij"), this);
    BTN_Close->setObjectName("BTN_Close");
    buttons->addWidget(BTN_NewApp);
    buttons->addWidget(BTN_Close);
    layout->addLayout(buttons);
    connect(BTN_NewApp, &QPushButton::clicked, this, [this] { BTN_NewAppClick(); });
    // Zamknij hands over whatever the wizard prepared: it closes with OK.
    connect(BTN_Close, &QPushButton::clicked, this, &QDialog::accept);
    resize(620, 420);
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

void TFRM_NewApp::Log(const AnsiString& line) {
    MEM_AppBuildInfo->appendPlainText(platform::AnsiToQStringDecodingRefs(line));
}

// One button serves both pages. On the platform page it starts the creation; on the log page it
// goes back, whether its caption is "&Dalej" or "&Wstecz".
void TFRM_NewApp::BTN_NewAppClick() {
    if (PGC_NewApp->currentWidget() == TAB_AppInfo) {
        if (BTN_NewApp->text() != NewAppQU("&Wstecz")) {
            // Stepping on from the last page wraps to the first.
        }
        PGC_NewApp->setCurrentWidget(TAB_SelectPlatform);
        BTN_NewApp->setText(NewAppQU("&Dalej"));
        BTN_NewApp->setEnabled(true);
        BTN_Close->setEnabled(true);
        return;
    }
    MEM_AppBuildInfo->clear();
    // The creation runs its commands in the terminal, so it cannot begin while another process
    // holds it. The wizard then stays on the platform page.
    if (panels::ConsoleBusy) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                   "Nie można wykonać tej operacji, gdy w tle działa proces w terminalu.", this);
        return;
    }
    // CreateApplication processes events while it works, so the buttons are disabled to keep a
    // second click from starting it again or closing the wizard halfway.
    BTN_NewApp->setEnabled(false);
    BTN_Close->setEnabled(false);
    // The neutral caption is set before the work, because CreateApplication changes it to
    // "&Wstecz" when a step is cancelled or the platform is missing.
    BTN_NewApp->setText(NewAppQU("&Dalej"));
    // Cordova is the fallback when neither of the other two is checked.
    AppKind = BTN_React->isChecked() ? ntReactNative : BTN_Electron->isChecked() ? ntElectron : ntCordova;
    PGC_NewApp->setCurrentWidget(TAB_AppInfo);
    // Lets the log page be painted before the first long step blocks.
    QCoreApplication::processEvents();
    CreateApplication();
    // Reached after each early return of CreateApplication as well, so the user can go back or
    // close whatever the outcome.
    BTN_NewApp->setEnabled(true);
    BTN_Close->setEnabled(true);
}

// Runs the steps in order and returns at the first one that fails or is cancelled. Nothing is
// undone at that point: folders and projects made by earlier steps remain. The project is not
// added before the application's files exist.
void TFRM_NewApp::CreateApplication() {
    const AnsiString tool = GetNodeToolName(AppKind);
    Log(AnsiString());
    const AnsiString heading = Format("Tworzenie aplikacji na platformie %s", tool);
    Log(heading);
    // Underlines the heading with one dash per character. The length is taken from the decoded
    // text, not from the bytes: the fixed part has 34 characters, so a tool name of four letters
    // gives 38 dashes.
    Log(AnsiString(platform::AnsiToQStringDecodingRefs(heading).size(), '-'));
    Log(NewAppT("Sprawdzanie poprawności instalacji platformy..."));
    // The first call, with true, only checks; the second, with false, may install the tool. The
    // installation is thus announced in the log before it begins.
    bool installed = EnsureNodeTool(AppKind, true);
    if (!installed) {
        Log(Format("Próba zainstalowania platformy %s...", tool));
        installed = EnsureNodeTool(AppKind, false);
    }
    raise();
    if (!installed) {
        Log(Format("Platforma %s nie jest zainstalowana. Nie można kontynuować.", tool));
        BTN_NewApp->setText(NewAppQU("&Wstecz"));
        return;
    }
    Log(Format("Platforma %s jest poprawnie zainstalowana!", tool));

    Log(NewAppT("Tworzenie projektu aplikacji..."));
    Log(NewAppT("Wybór nazwy aplikacji..."));
    AnsiString name;
    for (;;) {
        // Each round starts with an empty box, so a rejected name is not offered again.
        name.clear();
        if (!NewAppUi().askName || !NewAppUi().askName(name)) {
            BTN_NewApp->setText(NewAppQU("&Wstecz"));
            Log(NewAppT("Operacja została przerwana!"));
            name.clear();
            break;
        }
        if (name.find_first_of("/\\") != AnsiString::npos) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", "Nazwa nie może zawierać znaków: /\\", this);
            continue;
        }
        // Checked now, before any file is written, because the project is added under this name
        // much later.
        if (ProjectList().ProjectExists(name)) {
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!",
                                       "Projekt o takiej nazwie już istnieje! Wybierz inną nazwę.", this);
            continue;
        }
        Log(Format("Tworzenie aplikacji o nazwie \"%s\"", name));
        break;
    }
    // Covers a cancelled question, where the loop cleared the name, and a confirmed but empty one.
    if (name.empty()) return;

    Log(NewAppT("Wybór lokalizacji folderu aplikacji..."));
    AnsiString parent;
    if (!NewAppUi().askFolder || !NewAppUi().askFolder(parent) || parent.empty()) {
        BTN_NewApp->setText(NewAppQU("&Wstecz"));
        Log(NewAppT("Operacja została przerwana!"));
        return;
    }
    Log(Format("Wybrano folder \"%s\"", parent));
    Log(Format("Tworzenie aplikacji o nazwie \"%s\"", name));
    QCoreApplication::processEvents();
    // The parent must end in a slash before the folder name is joined to it.
    parent = WithSlash(parent);
    // The folder gets an ASCII form of the name, while the project and the texts keep the name as
    // typed. The trailing slash lets file names be appended directly.
    const AnsiString appFolder = parent + foundation::MakeAsciiName(name, "appfolder") + "/";
    // Opens a file given relative to the application folder. Without an installed hook it does
    // nothing.
    const auto open = [&](const AnsiString& file) {
        if (NewAppUi().openMainFile) NewAppUi().openMainFile(appFolder + file, AppKind);
    };

    if (AppKind == ntCordova) {
        // The folder name is an argument of its own, whatever the name holds.
        if (!RunInTerminal(parent, panels::TConsoleCommand::Program(
                                       {"cordova", "create", foundation::MakeAsciiName(name, "My-Cordova-App")})))
            return;
        // Comes after the create command, which makes the files that are changed here.
        CustomizeCordovaApp(appFolder, name, AppCreditLine(foundation::UiLanguageCode()));
        CreateAppProject(appFolder, name, "www");
        Log(NewAppT("Instalowanie plików dla platformy końcowej..."));
        // Set only for platforms that were really added, so the run question below never offers
        // one whose installation failed.
        bool android = false, browser = false, windows = false;
        const auto rows = NewAppUi().selectSystems ? NewAppUi().selectSystems(ntCordova) : std::nullopt;
        if (rows) {
            for (int row : *rows) {
                const char* id = CordovaPlatformId(row);
                // Skips a row without an identifier. This also guards kSystemTexts[row] below,
                // since a row that passes is between 0 and 2.
                if (!*id) continue;
                const bool added =
                    AddCordovaPlatform(appFolder, id, platform::QStringToAnsi(QCoreApplication::translate(
                                                          "TFRM_NewAppSystemSelect", kSystemTexts[row])));
                if (!added) continue;
                android |= row == 0;
                browser |= row == 1;
                windows |= row == 2;
            }
        }
        open("www/index.html");
        // Android goes before the browser. With rows 1 and 2 added the command is "cordova run
        // browser". With Windows alone there is no command and no warning, and the wizard stays
        // open on its log.
        const char* run = android ? "android" : browser ? "browser" : nullptr;
        if (run) {
            if (NewAppUi().askRun && NewAppUi().askRun()) CloseWithCommand(AnsiString("cordova run ") + run, appFolder);
        } else if (!windows) {
            foundation::ShowMessageDlg(
                foundation::kMsgWarning, "Uwaga!",
                "Nie dodano żadnej platformy docelowej, np. Android. Jeśli chcesz dodać platformę, aby uruchomić "
                "aplikację, użyj w terminalu komendy 'cordova platform add <nazwa>' lub 'cordova platform ls', aby "
                "zobaczyć listę dostępnych platform.",
                this);
            // Closes with an empty command, which NewApplicationCommand takes as nothing to run.
            CloseWithCommand(AnsiString(), AnsiString());
        }
    } else if (AppKind == ntReactNative) {
        Log(NewAppT("Instalowanie wymaganych pakietów..."));
        // Runs in the parent folder, because the command creates the application folder itself. On
        // failure no project is added.
        if (!RunInTerminal(parent, panels::TConsoleCommand::Program(
                                       {"npx", "react-native", "init", foundation::MakeAsciiName(name, "My-React-App")})))
            return;
        CreateAppProject(appFolder, name, AnsiString());
        open("App.js");
        if (NewAppUi().askRun && NewAppUi().askRun()) CloseWithCommand("npx react-native run-android", appFolder);
    } else {
        // Here the wizard writes the files itself, so npm can run inside the folder afterwards.
        // The project is added before npm runs and therefore remains even if the installation
        // fails.
        WriteElectronApp(appFolder, name, AppCreditLine(foundation::UiLanguageCode()));
        CreateAppProject(appFolder, name, AnsiString());
        Log(NewAppT("Instalowanie wymaganych pakietów..."));
        if (!RunInTerminal(appFolder, panels::TConsoleCommand::Program({"npm", "install", "--verbose"}))) return;
        open("index.html");
        if (NewAppUi().askRun && NewAppUi().askRun()) CloseWithCommand("npm start", appFolder);
    }
}

// Registers the application folder as a project and makes it the active one. An empty startFolder
// leaves the project's StartDir unset.
void TFRM_NewApp::CreateAppProject(const AnsiString& folder, const AnsiString& name, const AnsiString& startFolder) {
    raise();
    Log(NewAppT("Tworzenie projektu dla aplikacji..."));
    TProject project;
    project.Name = name;
    project.RootDir = WithSlash(folder);
    // The folder "/apps/demo/" with "www" gives "/apps/demo/www".
    if (!startFolder.empty()) project.StartDir = WithSlash(folder) + startFolder;
    project.isCordovaApp = AppKind == ntCordova;
    project.isReactNativeApp = AppKind == ntReactNative;
    project.isElectronApp = AppKind == ntElectron;
    // The project has been moved away by the time of the switch, so the switch uses the name
    // parameter. It happens only if AddProject accepted the project.
    if (ProjectList().AddProject(std::move(project))) SwitchToProject(ProjectList(), name, false, false, false);
    Log(NewAppT("Utworzono projekt dla aplikacji..."));
    if (NewAppUi().projectCreated) NewAppUi().projectCreated();
}

// Adds one platform and logs how it went. A failure is only returned, so the caller can go on with
// the next platform.
bool TFRM_NewApp::AddCordovaPlatform(const AnsiString& folder, const char* identifier, const AnsiString& text) {
    Log(Format("Dodawanie wsparcia dla %s", text));
    const bool ran = RunInTerminal(folder, panels::TConsoleCommand::Program({"cordova", "platform", "add", identifier}));
    Log(Format(ran ? "Dodawanie wsparcia %s zakończone pomyślnie!" : "Błąd dodawania wsparcia %s !", text));
    return ran;
}

void TFRM_NewApp::CloseWithCommand(const AnsiString& command, const AnsiString& folder) {
    // Stored before the click, because NewApplicationCommand reads both members as soon as the
    // dialog has closed.
    runappcommand = command;
    runappdir = folder;
    // Needed because BTN_NewAppClick disabled the button, and click() has no effect on a disabled
    // one.
    BTN_Close->setEnabled(true);
    BTN_Close->click();
}

void NewApplicationCommand(QWidget* owner) {
    AnsiString command, folder;
    {
        // The inner block destroys the wizard before the command starts, so the new application
        // does not run behind a closed dialog. Only the two copied strings outlive it.
        TFRM_NewApp wizard(owner);
        if (platform::RunModal(wizard) == QDialog::Accepted) {
            command = wizard.runappcommand;
            folder = wizard.runappdir;
        }
    }
    // Closing the wizard without starting an application leaves the command empty and ends here.
    if (command.empty()) return;
    // The program's own run commands: fixed words, no shell.
    std::vector<AnsiString> args;
    size_t start = 0;
    while (start < command.size()) {
        // When no space is left, find returns npos and min cuts it to the length. For "npm start"
        // the first word ends at 3, the second begins at 4 and ends at 9, and start becomes 10,
        // which ends the loop. Words must be separated by single spaces, as two in a row would
        // give an empty argument.
        const size_t end = std::min(command.find(' ', start), command.size());
        args.push_back(command.substr(start, end - start));
        start = end + 1;
    }
    RunInTerminal(folder, panels::TConsoleCommand::Program(std::move(args)));
}

} // namespace projects::ui
