// The start-up forms: the first run on an empty home, the splash, the welcome screen,
// the about box and the tips of the day, and the interface language of the window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "app/data_module.h"
#include "app/main_settings.h"
#include "app/ui/form_translation.h"
#include "app/interface_language.h"
#include "app/start_up.h"
#include "app/tips.h"
#include "app/user_data_setup.h"
#include "app/ui/first_run_dialog.h"
#include "app/ui/welcome_screen.h"
#include "app/ui/main_window.h"
#include "app/ui/main_window_language.h"
#include "app/ui/message_boxes.h"
#include "app/ui/about_box.h"
#include "app/ui/program_start.h"
#include "app/ui/splash_window.h"
#include "app/ui/tips_dialog.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "editor/ui/editor_widget.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/theme_colors.h"
#include "foundation/ui/help_topics.h"
#include "foundation/user_data_folder.h"
#include "platform/ansi_text.h"
#include "platform/locations.h"
#include "platform/registry.h"
#include "platform/ui/modal_runner.h"
#include "program_window_fixture.h"
#include "tools/ui/extended_search_dialog.h"

namespace {

namespace fs = std::filesystem;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;

// Fixture for tests that run start-up code in the test's own process. It puts hooks in place of
// the parts that would wait for a user: message boxes are recorded and modal forms are answered by
// a callback. Hooks, option values and the document list are process-wide, so whatever a test
// installs or opens has to be undone in TearDown, or it would leak into the next test.
class StartUpForms : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        app::InstallFirstTimeForm();
        // Only the caption is kept, so tests compare captions in the order they came, and an empty
        // list means that no message passed through this hook.
        documents::SetMessageHook([this](documents::TMessageKind, const std::string& caption, const std::string&) {
            messages.push_back(caption);
        });
        foundation::ResetGlobalOptionsToDefaults();
        // Each test begins without a user data folder; a test that needs one sets it itself or
        // lets the first-run form do so.
        foundation::UserDataFolder.clear();
    }
    // Puts the process-wide state back. The modal runner and the browser hook hold lambdas that
    // refer to locals of the test body, which are gone by now, so they must be replaced before
    // anything can call them.
    void TearDown() override {
        // Documents are removed from the end, so the index passed is valid on every turn and an
        // empty list skips the loop.
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        platform::SetModalRunner({});
        foundation::SetFirstTimeFormFactory(nullptr);
        foundation::SetBrowserHook({});
        // Language 1 is Polish and 2 is English, as the splash and window tests below show; tests
        // that switch to English rely on this to give Polish back.
        app::SetActiveLanguage(1);
        foundation::UserDataFolder.clear();
        foundation::ResetGlobalOptionsToDefaults();
    }
    // Runs `onForm` for each modal form of type F; any other modal is rejected.
    template <class F>
    void Answer(std::function<int(F&)> onForm) {
        // The callback is captured by value because the runner outlives this call. What it returns
        // becomes the result of the modal call, so a form's handler normally ends with
        // form.result(). Each call to Answer replaces the previous runner.
        platform::SetModalRunner([onForm](QDialog& dialog) {
            if (auto* form = dynamic_cast<F*>(&dialog)) return onForm(*form);
            return static_cast<int>(QDialog::Rejected);
        });
    }

    // Captions of the messages raised during the test, in order, in the program's one-byte
    // encoding rather than UTF-8.
    std::vector<std::string> messages;
};

TEST_F(StartUpForms, FirstRunOnAnEmptyHomeSetsUpTheUserDataFolder) {
    int shown = 0;
    // The handler runs in place of the form's modal loop, so the form is checked and its button
    // handler called before LoadStartUpSettings goes on.
    Answer<app::TFRM_FirstTime>([&](app::TFRM_FirstTime& form) {
        ++shown;
        // The default proposal is under the data home.
        EXPECT_EQ(form.EDT_DefaultFolder->text().toStdString(),
                  (env.DataHome() / "ORBEL.SOFTWARE/VorlanEditor/").string());
        EXPECT_FALSE(form.EDT_SelectedFolder->isEnabled());
        form.BTN_CopyFilesClick();
        return form.result();
    });
    app::LoadStartUpSettings();
    EXPECT_EQ(shown, 1);
    const fs::path folder = env.DataHome() / "ORBEL.SOFTWARE/VorlanEditor";
    // The folder is stored with a trailing slash, which fs::path does not add here, so the test
    // appends it.
    EXPECT_EQ(foundation::ReadSettingString("Main", "MultiUserPathV6", ""), folder.string() + "/");
    // The default passed is true, so a flag that was never written would fail here: the first run
    // must have stored false.
    EXPECT_FALSE(foundation::ReadSettingBool("Main", "FirstTimeRun600", true));
    // nullopt means that no required item is missing, judged by the program's own check; the loop
    // after it looks at some of the items on disk independently.
    EXPECT_EQ(foundation::FirstMissingUserDataItem(folder.string() + "/"), std::nullopt);
    for (const char* item : {"Settings/SyntaxScripts", "Settings/TagDefs", "Settings/AutoCorrect/autocorr.dat", "Templates"})
        EXPECT_TRUE(fs::exists(folder / item)) << item;
    // The import question had nothing to ask; its trigger key now exists.
    EXPECT_TRUE(platform::Registry::Current().KeyExists(foundation::SettingsKeyPath("Editor")));
    EXPECT_TRUE(messages.empty());

    // The next start shows no form.
    app::LoadStartUpSettings();
    // Still 1: the second load found the stored path and the cleared flag, and did not ask again.
    EXPECT_EQ(shown, 1);
}

// Two kinds of user file are put in place before the first run: one with the same name as a
// shipped file, which the copy could replace, and one that has no shipped counterpart in this
// test.
TEST_F(StartUpForms, FirstRunNeverOverwritesTheUsersFiles) {
    const fs::path folder = env.DataHome() / "ORBEL.SOFTWARE/VorlanEditor";
    const fs::path mine = folder / "Settings/SyntaxScripts/HTML+CSS.sch";
    // Without a shipped file of this name the copy would have nothing to overwrite it with, and
    // the test would pass without proving anything.
    ASSERT_TRUE(fs::exists(platform::ShippedDataFolder() / "Settings/SyntaxScripts/HTML+CSS.sch"));
    WriteFileBytes(mine, "mine");
    WriteFileBytes(folder / "Settings/Palette/own.pal", "own");
    Answer<app::TFRM_FirstTime>([&](app::TFRM_FirstTime& form) {
        form.BTN_CopyFilesClick();
        return form.result();
    });
    app::LoadStartUpSettings();
    EXPECT_EQ(ReadFileBytes(mine), "mine");
    EXPECT_EQ(ReadFileBytes(folder / "Settings/Palette/own.pal"), "own");
    // Shows that the copy did run and filled in what was missing, so the untouched files above are
    // not just the result of nothing being copied.
    EXPECT_TRUE(fs::exists(folder / "Settings/SyntaxScripts/CSS.sch"));
}

TEST_F(StartUpForms, FirstRunFlagShowsTheFormWithTheExistingFolderProposed) {
    // A complete folder under the data home, but the first-run flag is still set.
    const fs::path folder = env.DataHome() / "own-place";
    // Uses the program's own copy routine to make the folder complete, so a missing item cannot be
    // the reason why the form appears.
    for (const char* part : {"Settings", "Templates"})
        app::CopyMissingUserData(platform::ShippedDataFolder() / part, folder / part);
    foundation::WriteSettingString("Main", "MultiUserPathV6", folder.string() + "/");
    std::string proposed;
    Answer<app::TFRM_FirstTime>([&](app::TFRM_FirstTime& form) {
        proposed = form.EDT_DefaultFolder->text().toStdString();
        form.BTN_CopyFilesClick();
        return form.result();
    });
    app::LoadStartUpSettings();
    EXPECT_EQ(proposed, folder.string() + "/");
    // Accepting the proposal keeps the stored path as it was: the program's subfolder is not
    // appended a second time.
    EXPECT_EQ(foundation::ReadSettingString("Main", "MultiUserPathV6", ""), folder.string() + "/");
}

// Covers the two ways to the exit button: trying to close the form, and failing twice to make the
// folder. Both forms count into the same variable, so the final value shows that offering the exit
// does not itself terminate anything.
TEST_F(StartUpForms, FirstRunFormCannotBeLeftBeforeTheCopy) {
    app::TFRM_FirstTime form;
    int terminated = 0;
    // Replaces the action that ends the process, which would otherwise take the test program down
    // with it.
    form.terminateProcess = [&] { ++terminated; };
    form.show();
    // Closing is refused; the exit button appears.
    form.reject();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.BTN_Exit->isHidden());

    // A folder that cannot be made (below a file) fails twice; then exit is offered.
    app::TFRM_FirstTime second;
    second.terminateProcess = [&] { ++terminated; };
    // A regular file stands where a parent directory is needed, so making "afile/sub/" fails
    // whatever the permissions are.
    WriteFileBytes(env.Root() / "afile", "x");
    second.RAD_SelFolder->setChecked(true);
    EXPECT_TRUE(second.EDT_SelectedFolder->isEnabled());
    EXPECT_FALSE(second.EDT_DefaultFolder->isEnabled());
    second.EDT_SelectedFolder->setText(QString::fromStdString((env.Root() / "afile/sub/").string()));
    second.BTN_CopyFilesClick();
    // One failure only reports the message and lets the user try another folder; the exit appears
    // after the second.
    EXPECT_TRUE(second.BTN_Exit->isHidden());
    second.BTN_CopyFilesClick();
    EXPECT_FALSE(second.BTN_Exit->isHidden());
    // The captions are in the Central European ANSI code page, where 0xBF is ż and 0xE6 is ć. A
    // UTF-8 literal would not compare equal.
    EXPECT_EQ(messages, (std::vector<std::string>{"Nie mo\xBFna utworzy\xE6 katalogu", "Nie mo\xBFna utworzy\xE6 katalogu"}));
    EXPECT_FALSE(second.SetUpDone());
    second.BTN_ExitClick();
    EXPECT_EQ(terminated, 1);
}

// The name with a space also checks that the path passes whole through the file dialog, the edit
// field and the copy.
TEST_F(StartUpForms, FolderOfTheUsersChoiceGetsTheProgramsSubfolder) {
    const fs::path chosen = env.Root() / "moje ustawienia";
    fs::create_directories(chosen);
    std::string startedIn;
    // The folder browser is a modal too, so the same runner answers it: it notes where the browser
    // opened, picks the folder and accepts.
    Answer<QFileDialog>([&](QFileDialog& browse) {
        startedIn = browse.directory().absolutePath().toStdString();
        browse.selectFile(QString::fromStdString(chosen.string()));
        return static_cast<int>(QDialog::Accepted);
    });
    app::TFRM_FirstTime form;
    form.RAD_SelFolder->setChecked(true);
    form.BTN_FolderSelClick();
    // No Documents folder here: the browser starts at its parent.
    EXPECT_EQ(startedIn, env.Home().string());
    EXPECT_EQ(form.EDT_SelectedFolder->text().toStdString(), chosen.string() + "/ORBEL.SOFTWARE/VorlanEditor/");

    platform::SetModalRunner({});
    form.BTN_CopyFilesClick();
    // True only after a copy that succeeded; after the two failed attempts in the previous test it
    // was still false.
    EXPECT_TRUE(form.SetUpDone());
    // The copy also sets the folder for the running program, with the trailing slash that code
    // joining names to it by plain concatenation needs.
    EXPECT_EQ(foundation::UserDataFolder, chosen.string() + "/ORBEL.SOFTWARE/VorlanEditor/");
    EXPECT_TRUE(fs::is_directory(chosen / "ORBEL.SOFTWARE/VorlanEditor/Settings/SyntaxScripts"));
}

// A first start in English, as the program makes it: the tools it finds on the path are
// stored and shown under English names, and a page without a title is named in English in
// the extended search's results.
TEST_F(StartUpForms, EnglishFirstStartNamesWhatItFindsInEnglish) {
    const fs::path bin = env.Root() / "bin";
    fs::create_directories(bin);
    WriteFileBytes(bin / "gnome-calculator", "#!/bin/sh\nexit 0\n");
    // The stub must be executable to count as a program found on the path.
    fs::permissions(bin / "gnome-calculator", fs::perms::owner_all);
    // Copied into a string at once, because setenv may invalidate the pointer that getenv
    // returned.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    // A guard rather than code at the end: a failed ASSERT returns from the test body early, and
    // the path and the two global lists must be put back then too.
    struct RestorePath {
        std::string path;
        ~RestorePath() {
            setenv("PATH", path.c_str(), 1);
            app::ExternalToolsList.clear();
            app::BrowsersList.clear();
        }
    } restore{path};
    // The lists are global and may hold tools found by an earlier test, under names in another
    // language.
    app::ExternalToolsList.clear();
    app::BrowsersList.clear();
    // Written before the settings are loaded, so the names given to the tools on this first start
    // are already English.
    foundation::WriteSettingString("Main", "ActiveLang", "2");
    int shown = 0;
    Answer<app::TFRM_FirstTime>([&](app::TFRM_FirstTime& form) {
        ++shown;
        form.BTN_CopyFilesClick();
        return form.result();
    });
    app::InstallFormTranslation();
    app::TDataMod dataModule;
    app::LoadStartUpSettings();
    dataModule.ApplySettings();
    app::InstallStartUpHooks();
    ASSERT_EQ(shown, 1) << "no first start";
    {
        // The window lives in its own block so that it is destroyed before ClearProgramWindowState
        // runs below.
        vorlan::test::TProgramWindow window;
        auto* tools = window->findChild<QMenu*>("PopUp_Dodatki");
        ASSERT_NE(tools, nullptr);
        QStringList names;
        // The ampersand marks the keyboard mnemonic in a menu text and would spoil the comparison
        // of names; separators have no name to compare.
        for (QAction* a : tools->actions())
            if (!a->isSeparator()) names << a->text().remove('&');
        EXPECT_TRUE(names.contains("Calculator")) << names.join(", ").toStdString();
        EXPECT_TRUE(names.contains("Send e-mail")) << names.join(", ").toStdString();
        for (const QString& name : names)
            EXPECT_TRUE(name != QString::fromUtf8("Kalkulator") && name != QString::fromUtf8("Wyślij e-mail")) << name.toStdString();
        // The stored list is ANSI text, so the Polish name is converted before the search. Looked
        // for in UTF-8 it would not be found even if it were there, and the check would pass for
        // the wrong reason.
        EXPECT_EQ(app::ExternalToolsList.find(platform::Utf8ToAnsi("Wyślij e-mail")), std::string::npos) << app::ExternalToolsList;

        const fs::path page = env.Root() / "untitled.html";
        WriteFileBytes(page, "<p>Rzeka</p>\r\n");
        ASSERT_TRUE(documents::FileObjects().OpenDocument(page.string(), true));
        QAction* search = window->Action("MMNU_Szukaj_ExtSzukZam");
        // Triggering a disabled QAction does nothing, so the command is enabled first whatever
        // state the window left it in.
        search->setEnabled(true);
        search->trigger();
        tools::ui::TExtSzukDlg* d = tools::ui::ExtSzukDlg();
        ASSERT_NE(d, nullptr);
        d->RAD_Otwarty->setChecked(true);
        d->RAD_Szuk->setChecked(true);
        d->CHK_Normal->setChecked(true);
        d->MemoSearch->setPlainText("Rzeka");
        d->Przycisk_OK->click();
        QApplication::processEvents();
        d->close();
        // processEvents called outside an event loop does not carry out deleteLater, so deferred
        // deletions are sent explicitly before the report is examined.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* report = window->findChild<QTableView*>("LST_Bottom_ExtSearchReport");
        ASSERT_NE(report, nullptr);
        ASSERT_GT(report->model()->rowCount(), 0);
        // Reads the title column of the first result anew on each call, since the same row changes
        // its text when the titles are switched on.
        const auto title = [report] { return report->model()->data(report->model()->index(0, 1)).toString(); };
        EXPECT_EQ(title(), QStringLiteral("(switch on showing titles with the button beside)"));
        auto* titles = window->findChild<QAction*>("BTN_Bottom_ShowTitles_ExtSearch");
        ASSERT_NE(titles, nullptr);
        titles->setChecked(true);
        QApplication::processEvents();
        // The page has no title element, so with titles on the row shows the English word for a
        // missing one instead of the hint.
        EXPECT_EQ(title(), QStringLiteral("(unspecified)"));
        titles->setChecked(false);
    }
    vorlan::test::ClearProgramWindowState();
}

// The splash takes its language as an argument, so both versions can be made side by side without
// changing the active language.
TEST_F(StartUpForms, SplashTextsFollowTheLanguage) {
    app::TRunDlg polish(1);
    EXPECT_TRUE(polish.windowTitle().endsWith(QStringLiteral(" - Uruchamianie...")));
    EXPECT_TRUE(polish.windowTitle().startsWith(QStringLiteral("Vorlan V6 (")));
    app::TRunDlg english(2);
    EXPECT_TRUE(english.windowTitle().endsWith(QStringLiteral(" - Starting the application...")));
    EXPECT_EQ(english.LBL_Name->text(), QStringLiteral("Vorlan V6"));
    EXPECT_EQ(english.size(), QSize(515, 302));
    for (const QChar c : polish.LBL_CP->text()) EXPECT_LT(c.unicode(), 128) << polish.LBL_CP->text().toStdString();
    EXPECT_TRUE(polish.LBL_CP->text().contains(QString::number(QDate::currentDate().year())));
}

// The first window takes its language from the stored setting, the second from SetActiveLanguage,
// and both exist at once. The setting has to be written before the data module and the window are
// made.
TEST_F(StartUpForms, TheWindowIsBuiltInTheChosenLanguage) {
    foundation::WriteSettingString("Main", "ActiveLang", "2");
    app::TDataMod dataModule;
    app::TMainFormx english;
    EXPECT_EQ(english.menuBar()->actions().front()->text(), QStringLiteral("&File"));
    EXPECT_EQ(english.Action("MainMenu_Pomoc_O")->text(), QStringLiteral("About..."));
    app::SetActiveLanguage(1);
    app::TMainFormx polish;
    EXPECT_EQ(polish.menuBar()->actions().front()->text(), QStringLiteral("&Plik"));

    // A window that follows the language switches its texts while it runs.
    app::FollowLanguageChanges(polish);
    app::SetActiveLanguage(2);
    // Queued events are handled before the check, so the window may renew its texts later than the
    // call that changed the language.
    QApplication::processEvents();
    EXPECT_EQ(polish.menuBar()->actions().front()->text(), QStringLiteral("&File"));
    EXPECT_EQ(polish.Action("MMNU_Plik_New")->statusTip(), QStringLiteral("New document"));
    EXPECT_EQ(polish.Toolbar("TTB_MainBar")->windowTitle(), QStringLiteral("Main toolbar"));
    app::SetActiveLanguage(1);
    QApplication::processEvents();
    EXPECT_EQ(polish.menuBar()->actions().front()->text(), QStringLiteral("&Plik"));
    EXPECT_EQ(polish.Action("MMNU_Plik_New")->statusTip(), QStringLiteral("Nowy dokument"));
}

TEST_F(StartUpForms, AboutBoxFromTheHelpMenu) {
    app::TMainFormx window;
    ASSERT_TRUE(window.Action("MainMenu_Pomoc_O")->isEnabled());
    std::string opened;
    // Catches the address instead of starting a browser; it stays empty until something is opened,
    // which the click on the version label relies on.
    foundation::SetBrowserHook([&](const std::string& url) { opened = url; });
    int shown = 0;
    Answer<app::TMyAboutDlg>([&](app::TMyAboutDlg& box) {
        ++shown;
        EXPECT_EQ(box.LBL_Name->text(), QStringLiteral("Vorlan V6"));
        EXPECT_FALSE(box.LBL_Version->text().isEmpty());
        // The runner gets the box without its modal loop, so it has to be shown here for the
        // visibility checks after Escape to mean anything.
        box.show();
        // A click on the version does nothing; the address opens the maker's page.
        QMouseEvent press(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(box.LBL_Version, &press);
        EXPECT_TRUE(opened.empty());
        QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(box.LBL_WWW, &click);
        // Escape closes on release, with OK.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The key press alone must leave the box open; only the release that follows closes it.
        QApplication::sendEvent(&box, &down);
        EXPECT_TRUE(box.isVisible());
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&box, &up);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.result(), QDialog::Accepted);
        return box.result();
    });
    window.Action("MainMenu_Pomoc_O")->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(opened, "https://www.orbel.software/rd.php?p=page&bid=vorlan6&os=win&lang=pl");
}

TEST_F(StartUpForms, TipsCycleAndRememberTheirPlace) {
    const std::vector<std::string> tips = {"zero", "jeden#13#10dalej", "dwa", "trzy"};
    // Opens the dialog, presses Next once for each element of nexts and returns the texts seen,
    // the first one included. Only the number of elements matters, not their values, so {1, 2, 3}
    // gives three presses and four texts.
    auto open = [&](std::vector<int> nexts) {
        std::vector<std::string> seen;
        app::TTipsDlg dialog(nullptr, tips);
        dialog.show();
        seen.push_back(dialog.Label_Tips->text().toStdString());
        for (int i : nexts) {
            (void)i;
            dialog.Przycisk_OK->click();
            seen.push_back(dialog.Label_Tips->text().toStdString());
        }
        // Closing is what stores the place for the next opening, so each call of this helper
        // depends on the one before it.
        dialog.Przycisk_Anuluj->click();
        return seen;
    };
    // Absent: tip 0; closing at once stores 2.
    EXPECT_EQ(open({}), (std::vector<std::string>{"zero"}));
    EXPECT_EQ(foundation::ReadSettingInteger("Main", "Tips_number", -1), 2);
    // Continues at 2, Next wraps past the last tip.
    EXPECT_EQ(open({1, 2, 3}), (std::vector<std::string>{"dwa", "trzy", "zero", "jeden\ndalej"}));
    // Opened at 2, three presses go through 3 and 0 to 1. Closing on tip 1 stores 3, two past the
    // tip shown, just as closing on tip 0 stored 2.
    EXPECT_EQ(foundation::ReadSettingInteger("Main", "Tips_number", -1), 3);
    // With four tips the last index is 3, so a stored 4 is out of range and must begin again at
    // tip 0.
    foundation::WriteSettingInteger("Main", "Tips_number", 4);
    EXPECT_EQ(open({}), (std::vector<std::string>{"zero"}));

    // The Help menu opens the shipped tips.
    app::TMainFormx window;
    ASSERT_TRUE(window.Action("MainMenu_Pomoc_Tips")->isEnabled());
    foundation::WriteSettingInteger("Main", "Tips_number", 0);
    std::string first;
    Answer<app::TTipsDlg>([&](app::TTipsDlg& dialog) {
        dialog.show();
        first = dialog.Label_Tips->text().toStdString();
        dialog.reject();
        return dialog.result();
    });
    window.Action("MainMenu_Pomoc_Tips")->trigger();
    // The label shows the tip after TipText has worked on it, so the raw shipped text is passed
    // through the same function before comparing.
    EXPECT_EQ(first, app::TipText(app::ShippedTips()[0]));
    EXPECT_EQ(foundation::ReadSettingInteger("Main", "Tips_number", -1), 2);
}

TEST_F(StartUpForms, WelcomeScreenDrivesTheWindow) {
    app::TMainFormx window;
    window.show();
    // The window starts dark; the welcome screen's switch turns the whole window light.
    QAction* look = window.Action("ACT_DarkMode");
    ASSERT_NE(look, nullptr);
    // Triggered only when unchecked, since a trigger toggles the action and would turn a dark
    // window light.
    if (!look->isChecked()) look->trigger();
    ASSERT_EQ(window.Editor()->Properties().Color, static_cast<editor::TColor>(0x272727));
    // Both settings start as true and are read back at the end with true as the default, so a
    // false there must have been written by the form.
    foundation::WriteSettingBool("Main", "Show_modeselector", true);
    foundation::WriteSettingBool("Editor", "isDarkMode", true);
    bool result = false;
    Answer<app::TFRM_WelcomeToV5>([&](app::TFRM_WelcomeToV5& form) {
        EXPECT_TRUE(form.CHK_Start->isChecked());
        form.show();
        // No panels are built: the window's state is "editor only".
        EXPECT_EQ(form.PushedPicture(), static_cast<int>(app::TWelcomeLayout::None));
        EXPECT_TRUE(form.CHK_Mode_None->isChecked());
        EXPECT_TRUE(form.DarkPictures());
        form.ModeMouseUp(app::TWelcomeLayout::Full);
        EXPECT_TRUE(window.IsFullScreenView());
        // Full screen is picture 6; the pressed picture has to follow the mode that was chosen
        // last.
        EXPECT_EQ(form.PushedPicture(), 6);
        form.BTN_View1Click(static_cast<int>(app::TWelcomeLayout::None));
        EXPECT_FALSE(window.IsFullScreenView());
        EXPECT_TRUE(form.CHK_Mode_None->isChecked());
        form.BTN_DarkMode->click();
        EXPECT_FALSE(form.DarkPictures());
        EXPECT_FALSE(look->isChecked());
        EXPECT_NE(window.Editor()->Properties().Color, static_cast<editor::TColor>(0x272727));
        // Lightness runs from 0 to 255, so above 127 means that the window background itself is in
        // the light half, not only the editor.
        EXPECT_GT(window.palette().color(QPalette::Window).lightness(), 127);
        form.BTN_New->click();
        EXPECT_TRUE(form.isVisible());  // the form stays open
        form.CHK_Start->setChecked(false);
        form.reject();
        return form.result();
    });
    app::TWelcomeTarget target;
    // The form reaches the window only through this callback, by action name, so what it changes
    // goes through the window's own commands.
    target.action = [&window](const std::string& name) { return window.Action(name); };
    result = app::ShowWelcomeScreen(target, &window);
    // True although the form was left by reject: the result does not stand for the dialog having
    // been accepted.
    EXPECT_TRUE(result);
    EXPECT_EQ(documents::FileObjects().GetCount(), 1);
    EXPECT_FALSE(foundation::ReadSettingBool("Main", "Show_modeselector", true));
    EXPECT_FALSE(foundation::ReadSettingBool("Editor", "isDarkMode", true));
    // The form's switch made the program light, and this global outlives the test, so it is set
    // back to dark.
    foundation::isDarkMode = true;
}

TEST_F(StartUpForms, NewPageWizardIsOfferedOnlyWithPageTemplates) {
    const fs::path folder = env.UserDataDir();
    foundation::UserDataFolder = folder.string() + "/";
    // One row: the stored option, whether the welcome screen asked for the wizard, whether the
    // page templates folder exists, and the expected answer.
    struct Case {
        bool setting, welcome, templates, offered;
    };
    // The wizard needs the templates folder and at least one of the two requests: {false, true,
    // true} is offered, while {true, false, false} is not, for want of templates.
    const Case cases[] = {
        {true, false, false, false}, {false, true, false, false}, {true, false, true, true},
        {false, true, true, true},   {false, false, true, false},
    };
    for (const Case& c : cases) {
        // Cleared for every row, or the folder made for an earlier one would still count. An empty
        // Templates/Pages is enough for the offer.
        fs::remove_all(folder / "Templates");
        if (c.templates) fs::create_directories(folder / "Templates/Pages");
        foundation::WriteSettingBool("Main", "ShowNewPageWizard", c.setting);
        // A failure prints the three inputs as digits, so 011 means option off, welcome request on
        // and templates present. EXPECT lets the remaining rows run.
        EXPECT_EQ(app::ShouldOfferNewPageWizard(c.welcome), c.offered) << c.setting << c.welcome << c.templates;
    }
}

} // namespace
