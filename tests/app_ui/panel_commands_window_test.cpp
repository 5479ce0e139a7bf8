// The panels and the project submenus in the window built with the program's plug-ins: the
// tag inspector's new-function items, the palette as the colour buttons' picker, and the
// project menu's clean-up, application and mapping submenus.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <typeinfo>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/interface_language.h"
#include "app/ui/form_translation.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/tool_windows.h"
#include "app/user_data_setup.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/model/memo_source.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/input_dialog.h"
#include "foundation/ui/task_dialog.h"
#include "language/tag_data_factory.h"
#include "panels/attribute_grid.h"
#include "dialogs/ui/text_properties_dialog.h"
#include "foundation/user_data_folder.h"
#include "panels/ui/attribute_grid_frame.h"
#include "panels/ui/small_panels.h"
#include "panels/ui/tag_inspector_frame.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"
#include "panels/console_runner.h"
#include "panels/ui/terminal_page.h"
#include "projects/active_project.h"
#include "projects/project_switch.h"

namespace {

namespace fs = std::filesystem;
using foundation::AnsiString;

class PanelCommands : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        app::PrepareUserDataFolder();
        language::ResetTagDataFactory();
        foundation::WriteSettingBool("Main", "Ask_before_quit", false);
        foundation::WriteSettingBool("Main", "Ask_before_CloseAll", false);
        platform::SetModalRunner([this](QDialog& dialog) {
            if (auto* task = dynamic_cast<foundation::TTaskDialog*>(&dialog)) {
                asked.push_back(task->Content().toStdString());
                if (answers.empty()) return 101;
                const int answer = answers.front();
                answers.erase(answers.begin());
                return answer;
            }
            shown.push_back(typeid(dialog).name());
            return onDialog ? onDialog(dialog) : static_cast<int>(QDialog::Rejected);
        });
        window = app::CreateMainWindow(plugins);
        window->resize(1200, 800);
        window->show();
    }
    void TearDown() override {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        window.reset();
        plugins.uninstall();
        platform::SetModalRunner({});
        projects::ProjectList().ActiveName.clear();
        for (const std::string& name : projectsMade) projects::ProjectList().DeleteProject(name);
        if (!savedPath.empty()) setenv("PATH", savedPath.c_str(), 1);
        foundation::ResetGlobalOptionsToDefaults();
        app::UnregisterAllPanels();
        language::ResetTagDataFactory();
    }
    editor::TCustomMemoSource& OpenText(const char* name, const std::string& text) {
        vorlan::test::WriteFileBytes(env.Root() / name, text);
        EXPECT_TRUE(documents::FileObjects().OpenDocument((env.Root() / name).string(), true));
        auto& list = documents::FileObjects();
        return *list.GetDocument(list.GetActiveIndex())->MemoSource;
    }
    AnsiString Text() {
        auto& list = documents::FileObjects();
        return list.GetText(list.GetActiveIndex());
    }
    // The tag inspector of the window, shown and filled from the caret.
    panels::ui::TInspectors_Frame* TagInspector() {
        window->Action("MMNU_Edit_Popraw_Nieznany")->trigger();
        QDockWidget* dock = window->ToolWindow("TBT_Inspector");
        if (!dock) return nullptr;
        for (QWidget* child : dock->findChildren<QWidget*>())
            if (auto* frame = dynamic_cast<panels::ui::TInspectors_Frame*>(child)) {
                frame->UpdateFromCaret();
                return frame;
            }
        return nullptr;
    }
    // Opens the editor of the grid row and chooses the list item with that designed text.
    void ChooseInRow(panels::ui::TInspectors_Frame& frame, int gridRow, const char* item) {
        QTreeView* view = frame.TagInspFrame->INSP_Tag;
        const QModelIndex index = frame.TagInspFrame->Model->IndexOfRow(gridRow, 1);
        ASSERT_TRUE(index.isValid());
        view->scrollTo(index);
        view->setCurrentIndex(index);  // opens the row's editor
        QApplication::processEvents();
        QComboBox* combo = nullptr;
        const auto find = [&] {
            for (QComboBox* c : view->viewport()->findChildren<QComboBox*>())
                if (c->isVisible() && c->findData(QString::fromUtf8(item)) >= 0) combo = c;
        };
        find();
        if (!combo) {
            view->edit(index);
            QApplication::processEvents();
            find();
        }
        ASSERT_NE(combo, nullptr) << item;
        const int at = combo->findData(QString::fromUtf8(item));
        combo->setCurrentIndex(at);
        emit combo->activated(at);
        QApplication::processEvents();
    }
    int RowOf(const panels::ui::TInspectors_Frame& frame, const char* caption) const {
        const auto& rows = frame.Inspector.Grid.Rows;
        for (size_t i = 0; i < rows.size(); ++i)
            if (QString::fromStdString(rows[i].Caption).compare(QString::fromUtf8(caption), Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        return -1;
    }

    // A project of the list with its root folder below the test's folder.
    projects::TProject& MakeProject(const std::string& name, const std::function<void(projects::TProject&)>& setup = {}) {
        projects::TProject project;
        project.Name = name;
        project.RootDir = (env.Root() / name).string() + "/";
        fs::create_directories(env.Root() / name);
        if (setup) setup(project);
        EXPECT_TRUE(projects::ProjectList().AddProject(project));
        projectsMade.push_back(name);
        return *projects::ProjectList().FindProject(name);
    }
    QMenu* Menu(const char* name) const { return window->findChild<QMenu*>(name); }

    std::vector<std::string> projectsMade;
    std::string savedPath;
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    std::unique_ptr<app::TMainFormx> window;
    std::vector<std::string> asked;
    std::vector<std::string> shown;
    std::vector<int> answers;  // task dialog answers in turn: 100 the first button, 101 the second
    std::function<int(QDialog&)> onDialog;
};

// The new-function items of an event row ask for the name: the attribute calls the function
// and the page's script element of that language gets the empty function; a cancelled name
// writes nothing, and the item's text never becomes the value.
TEST_F(PanelCommands, TheNewFunctionItemsOfAnEventRowWriteTheCallAndTheFunction) {
    struct Case {
        const char* item;
        const char* script;   // the page's script element
        const char* name;     // typed into the box; empty: cancelled
        const char* attribute;
        const char* function;
    };
    const Case cases[] = {
        {panels::kNewJsFunction, "<script type=\"text/javascript\">\r\n</script>", "go", "onclick=\"go();\"",
         "function go() {"},
        {panels::kNewVbFunction, "<script type=\"text/vbscript\">\r\n</script>", "Ping", "onclick=\"Ping();\"", "Sub Ping()"},
        {panels::kNewJsFunction, "<script type=\"text/javascript\">\r\n</script>", "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::string page = std::string("<html><head>") + c.script + "</head><body><p>x</p></body></html>";
        editor::TCustomMemoSource& model = OpenText("f.html", page);
        const size_t p = page.find("<p>");
        // Just after "<": showing the inspector moves the caret one character on.
        model.SetCaretPos(static_cast<int>(p - page.rfind('\n', p) - 1 + 1), 1);
        panels::ui::TInspectors_Frame* frame = TagInspector();
        ASSERT_NE(frame, nullptr);
        const int row = RowOf(*frame, "onclick");
        ASSERT_GE(row, 0) << "the P tag's events are listed";
        EXPECT_EQ(frame->Inspector.Grid.Rows[static_cast<size_t>(row)].Group, panels::TAttrGroup::Events);
        std::vector<std::string> boxes;
        onDialog = [&](QDialog& dialog) {
            auto* box = dynamic_cast<foundation::TDlg_Rename*>(&dialog);
            if (!box) return static_cast<int>(QDialog::Rejected);
            boxes.push_back(box->windowTitle().toStdString() + "|" + box->Label_Etykieta->text().toStdString());
            if (!*c.name) return static_cast<int>(QDialog::Rejected);
            box->Edit_Nazwa->setText(QString::fromUtf8(c.name));
            return static_cast<int>(QDialog::Accepted);
        };
        ChooseInRow(*frame, row, c.item);
        EXPECT_EQ(boxes, std::vector<std::string>{std::string(c.item) + "|Nazwa funkcji:"}) << c.item;
        const AnsiString text = Text();
        EXPECT_EQ(text.find(c.item), AnsiString::npos) << text;
        if (!c.attribute) {
            EXPECT_EQ(text, page) << "a cancelled name writes nothing";
        } else {
            // The attribute's name in the document's tag letter case.
            EXPECT_NE(QString::fromStdString(text).indexOf(QString::fromUtf8(c.attribute), 0, Qt::CaseInsensitive), -1) << text;
            const size_t function = text.find(c.function);
            ASSERT_NE(function, AnsiString::npos) << text;
            EXPECT_LT(function, text.find("</script>")) << "inside the page's script element";
        }
        onDialog = nullptr;
        auto& list = documents::FileObjects();
        list.GetDocument(0)->MemoSource->SetModified(false);
        list.RemoveDocument(0);
    }
}

// The clean-up items ask first and then move the files of their masks, in every folder of
// the project, to the trash; what they found is told.
TEST_F(PanelCommands, TheCleanUpItemsMoveTheirFilesToTheTrash) {
    const projects::TProject& project = MakeProject("Czysty");
    const fs::path root = project.RootDir;
    const char* files[] = {"index.html", "index.html.add", "sub/a.html.add", "bak.index.html", "x.bak",
                           "~temp.htm", "sub/~vrltmp.htm", "x.tmp", "thumbs.db"};
    for (const char* f : files) vorlan::test::WriteFileBytes(root / f, f);
    projects::SwitchToProject(projects::ProjectList(), "Czysty");
    ASSERT_NE(projects::ActiveProject(), nullptr);
    struct Case {
        const char* action;
        int answer;  // 100 Tak, 101 Nie
        std::vector<std::string> gone;
        std::string told;  // the message after the question; empty: none
    };
    const std::string tmpMasks = "~temp.htm;~vrltmp.*;*.tmp";
    const Case cases[] = {
        {"PMNU_Project_Cleanup_Add", 101, {}, ""},
        {"PMNU_Project_Cleanup_Tmp", 100, {"~temp.htm", "sub/~vrltmp.htm", "x.tmp"}, "Usunięto 3 pliki " + tmpMasks + "."},
        {"PMNU_Project_Cleanup_Tmp", 100, {}, "W bieżącym projekcie nie znaleziono żadnych plików " + tmpMasks},
        {"PMNU_Project_Cleanup_Add", 100, {"index.html.add", "sub/a.html.add"}, "Usunięto 2 pliki *.add."},
        {"PMNU_Project_Cleanup_All", 100, {"bak.index.html", "x.bak", "thumbs.db"},
         "Usunięto 3 pliki *.add;*.bak;bak.*;~temp.htm;~vrltmp.*;*.tmp;thumbs.db."},
    };
    std::set<std::string> goneSoFar;
    for (const Case& c : cases) {
        asked.clear();
        answers = {c.answer};
        window->UpdateEditorActions();
        ASSERT_TRUE(window->Action(c.action)->isEnabled()) << c.action;
        window->Action(c.action)->trigger();
        ASSERT_GE(asked.size(), 1u) << c.action;
        EXPECT_NE(asked[0].find("Czy na pewno chesz usunąć wszystkie pliki"), std::string::npos) << asked[0];
        EXPECT_NE(asked[0].find("\"Czysty\""), std::string::npos) << asked[0];
        if (c.told.empty())
            EXPECT_EQ(asked.size(), 1u) << c.action;
        else
            EXPECT_EQ(asked.size() > 1 ? asked[1] : "", c.told) << c.action;
        goneSoFar.insert(c.gone.begin(), c.gone.end());
        for (const char* f : files)
            EXPECT_EQ(fs::exists(root / f), !goneSoFar.count(f)) << c.action << " " << f;
        // Nothing is lost: the files wait in the trash.
        for (const std::string& f : c.gone)
            EXPECT_EQ(vorlan::test::ReadFileBytes(env.DataHome() / "Trash/files" / fs::path(f).filename()), f);
    }
    // The question of the state files names what they hold.
    asked.clear();
    answers = {101};
    window->Action("PMNU_Project_Cleanup_Add")->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("zakładkach i zadaniach do wykonania"), std::string::npos) << asked[0];
    // Without an active project the items stay greyed.
    projects::SwitchToProject(projects::ProjectList(), "");
    window->UpdateEditorActions();
    EXPECT_FALSE(window->Action("PMNU_Project_Cleanup_All")->isEnabled());
}

// The application submenu runs the project's tools in its root folder through the terminal
// page, each program with its arguments as a list; build and the lists are Cordova's only.
TEST_F(PanelCommands, TheApplicationSubmenuRunsTheProjectToolsInTheTerminal) {
    // A stand-in for Cordova that tells what it was asked and where; Electron's start is a
    // real npm script.
    const fs::path bin = env.Root() / "bin";
    vorlan::test::WriteFileBytes(bin / "cordova", "#!/bin/sh\necho \"cordova-args:$*\"\necho \"cordova-pwd:$(pwd)\"\n");
    fs::permissions(bin / "cordova", fs::perms::owner_all);
    savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    const projects::TProject& cordova = MakeProject("Kordowa app", [](projects::TProject& p) { p.isCordovaApp = true; });
    const projects::TProject& electron = MakeProject("Elektron", [](projects::TProject& p) { p.isElectronApp = true; });
    vorlan::test::WriteFileBytes(fs::path(electron.RootDir) / "package.json",
                                 "{\"name\":\"e\",\"version\":\"1.0.0\",\"scripts\":{\"start\":\"node -e \\\"console.log('electron-pwd:'+process.cwd())\\\"\"}}");
    MakeProject("Strona");

    QMenu* projectsMenu = Menu("MainMenu_Plik_Projects");
    QMenu* apps = Menu("PMNU_Project_Apps");
    ASSERT_NE(projectsMenu, nullptr);
    ASSERT_NE(apps, nullptr);
    struct Case {
        const char* project;
        bool submenu;
        std::vector<std::pair<const char*, std::vector<std::string>>> runs;  // action, lines of the terminal
        bool cordovaItems;
    };
    const std::string cordovaRoot = std::string(cordova.RootDir).substr(0, cordova.RootDir.size() - 1);
    const std::string electronRoot = std::string(electron.RootDir).substr(0, electron.RootDir.size() - 1);
    const Case cases[] = {
        {"Strona", false, {}, false},
        {"Kordowa app", true,
         {{"PMNU_Project_App_RunApp", {"cordova-args:run android", "cordova-pwd:" + cordovaRoot}},
          {"PMNU_Project_App_BuildApp", {"cordova-args:build android"}},
          {"PMNU_Project_App_ShowPlatforms", {"cordova-args:platforms"}},
          {"PMNU_Project_App_ShowPlugins", {"cordova-args:plugins"}}},
         true},
        {"Elektron", true, {{"PMNU_Project_App_RunApp", {"electron-pwd:" + electronRoot}}}, false},
    };
    for (const Case& c : cases) {
        projects::SwitchToProject(projects::ProjectList(), c.project);
        ASSERT_NE(projects::ActiveProject(), nullptr) << c.project;
        emit projectsMenu->aboutToShow();
        EXPECT_EQ(apps->menuAction()->isEnabled(), c.submenu) << c.project;
        EXPECT_EQ(window->Action("PMNU_Project_App_RunApp")->isEnabled(), c.submenu) << c.project;
        for (const char* name : {"PMNU_Project_App_BuildApp", "PMNU_Project_App_ShowPlatforms", "PMNU_Project_App_ShowPlugins"}) {
            EXPECT_EQ(window->Action(name)->isVisible(), c.cordovaItems) << c.project << " " << name;
            EXPECT_EQ(window->Action(name)->isEnabled(), c.cordovaItems) << c.project << " " << name;
        }
        for (const auto& [action, lines] : c.runs) {
            window->Action(action)->trigger();
            panels::ui::TTerminalPage* page = panels::ui::TerminalPage();
            ASSERT_NE(page, nullptr) << action;
            EXPECT_TRUE(page->isVisible()) << action;
            const std::string shown = page->MEM_Terminal->toPlainText().toStdString();
            for (const std::string& line : lines) EXPECT_NE(shown.find(line), std::string::npos) << action << "\n" << shown;
            page->MEM_Terminal->clear();
        }
    }
    EXPECT_FALSE(panels::ConsoleBusy);
}

// The mappings menu lists the projects that have mappings, each mapping a radio item; a
// choice becomes the preview mapping and the project's last used one, the off item clears it.
TEST_F(PanelCommands, TheMappingsMenuChoosesThePreviewMapping) {
    MakeProject("Bez map");
    MakeProject("Serwis", [](projects::TProject& p) {
        p.Mappings = {{"lokalny", "/", "http://localhost/"}, {"Testowy", "/", "http://test.example/"}};
    });
    projects::SwitchToProject(projects::ProjectList(), "Serwis");
    // The switch takes the project's last used mapping.
    EXPECT_EQ(foundation::ReadSettingString("Main", "ActiveMapping_MappingName", ""), "lokalny");
    for (const char* name : {"Mapping_Submenu", "PMNU_View_Mappings"}) {
        QMenu* menu = Menu(name);
        ASSERT_NE(menu, nullptr) << name;
        emit menu->aboutToShow();
        QAction* off = menu->findChild<QAction*>("PMNU_Mapping_Off");
        ASSERT_NE(off, nullptr) << name;
        EXPECT_FALSE(off->isChecked());
        const int index = projects::ProjectList().IndexOfProject("Serwis");
        const QString sub = QStringLiteral("PMNU_Mapping_%1").arg(index);
        ASSERT_NE(menu->findChild<QMenu*>(sub), nullptr) << name;
        EXPECT_EQ(menu->findChild<QMenu*>(QStringLiteral("PMNU_Mapping_%1").arg(projects::ProjectList().IndexOfProject("Bez map"))),
                  nullptr) << "a project without mappings has no submenu";
        QAction* first = menu->findChild<QAction*>(sub + "_0");
        QAction* second = menu->findChild<QAction*>(sub + "_1");
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(first->isChecked());
        second->trigger();
        EXPECT_EQ(foundation::ReadSettingString("Main", "ActiveMapping_ProjectName", ""), "Serwis");
        EXPECT_EQ(foundation::ReadSettingString("Main", "ActiveMapping_MappingName", ""), "Testowy");
        EXPECT_EQ(projects::ProjectList().FindProject("Serwis")->LastUsedMapping, 1);
        emit menu->aboutToShow();
        EXPECT_TRUE(menu->findChild<QAction*>(sub + "_1")->isChecked());
        menu->findChild<QAction*>("PMNU_Mapping_Off")->trigger();
        EXPECT_EQ(foundation::ReadSettingString("Main", "ActiveMapping_ProjectName", ""), "");
        EXPECT_EQ(foundation::ReadSettingString("Main", "ActiveMapping_MappingName", ""), "");
        emit menu->aboutToShow();
        EXPECT_TRUE(menu->findChild<QAction*>("PMNU_Mapping_Off")->isChecked());
        menu->findChild<QAction*>(sub + "_0")->trigger();
    }
    // In the English interface the user's names stay as they are, even where they are
    // Polish words the translation knows.
    MakeProject("Sklep", [](projects::TProject& p) { p.Mappings = {{"lokalny", "/", "http://localhost/"}}; });
    app::InstallFormTranslation();
    ASSERT_TRUE(app::SetActiveLanguage(2));
    QApplication::processEvents();  // the windows take the language
    QMenu* menu = Menu("Mapping_Submenu");
    emit menu->aboutToShow();
    menu->popup(QPoint(10, 10));
    const QString sub = QStringLiteral("PMNU_Mapping_%1").arg(projects::ProjectList().IndexOfProject("Sklep"));
    QMenu* shop = menu->findChild<QMenu*>(sub);
    ASSERT_NE(shop, nullptr);
    shop->popup(QPoint(200, 10));
    QApplication::processEvents();
    EXPECT_EQ(shop->title().toStdString(), "Sklep");
    EXPECT_EQ(menu->findChild<QAction*>(sub + "_0")->text().toStdString(), "lokalny");
    EXPECT_EQ(menu->findChild<QAction*>("PMNU_Mapping_Off")->text().toStdString(), "Mapping off");
    shop->hide();
    menu->hide();
    app::SetActiveLanguage(1);
}

// The colour buttons of the tag dialogs pick through the palette window: it shows the
// button's colour, its use button gives back the colour of the chosen cell, an empty cell
// gives nothing and a cancelled window leaves the button's colour.
TEST_F(PanelCommands, TheColourButtonsOfTheDialogsPickThroughThePalette) {
    const fs::path palettes = fs::path(foundation::UserDataFolder) / "Settings" / "Palette";
    vorlan::test::WriteFileBytes(palettes / "Moja.pal",
                                 "Orbel Software Palette Definition\r\nVersion 1.0\r\n---------------------------------\r\n"
                                 "255 128 0\r\n0 0 255\r\n");
    foundation::WriteSettingString("Main", "Actuall_Palette", "Moja");
    OpenText("k.html", "<p>x</p>");
    struct Case {
        int row, column;  // the cell chosen in the palette (column 5 is empty); -1: the window is cancelled
    };
    const Case cases[] = {{0, 1}, {0, 5}, {0, 0}, {-1, 0}};
    std::vector<std::string> seen;
    for (const Case& c : cases) {
        onDialog = [&](QDialog& dialog) -> int {
            if (auto* font = dynamic_cast<dialogs::ui::TCzcionkaDlg*>(&dialog)) {
                font->Lista_Kolor->click();
                seen.push_back(font->Lista_Kolor->text().toUpper().toStdString());  // letter case by the settings
                return QDialog::Rejected;
            }
            auto* form = dynamic_cast<panels::ui::TFRM_Palette*>(&dialog);
            if (!form) return QDialog::Rejected;
            panels::ui::TPalette_Frame* frame = form->Palette_Frame1;
            EXPECT_EQ(form->windowTitle().toStdString(), "Paleta kolorów");
            EXPECT_TRUE(frame->Floating);
            EXPECT_FALSE(frame->BTN_Kol_Wstaw->isVisible());
            EXPECT_TRUE(frame->BTN_Kol_Use->isVisible());
            EXPECT_EQ(frame->BTN_Kol_Use->toolTip().toStdString(), "Użycie wybranego koloru");
            EXPECT_EQ(frame->CurrentPaletteName, "Moja");
            // The window opens showing the button's colour.
            seen.push_back("shown " + frame->LBL_Color->text().trimmed().toUpper().toStdString());
            if (c.row < 0) return QDialog::Rejected;
            frame->Grid->setCurrentCell(c.row, c.column);
            frame->BTN_Kol_Use->trigger();
            return form->result();
        };
        window->Action("MainMenu_Narzedzia_Czcionka")->trigger();
    }
    // Each dialog starts with its colour black and none chosen.
    const std::vector<std::string> expected = {"shown #000000", "#0000FF", "shown #000000", "",
                                               "shown #000000", "#FF8000", "shown #000000", ""};
    EXPECT_EQ(seen, expected);
}

} // namespace
