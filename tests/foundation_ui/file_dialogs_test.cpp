/*
 * Drives the open, save and start screen dialogs without a user: a modal runner stands in for each
 * dialog's event loop, notes how it was set up and picks a file or cancels. The fixture supplies a
 * fake folder tree and project, which decide where a dialog starts when nothing usable is
 * remembered. The tests then follow the folder remembered for each kind of file and the settings
 * written to the store. The hooks and flags are global, so each test must leave them as it found
 * them.
 */
#include <gtest/gtest.h>

#include <QFileDialog>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/remembered_folders.h"
#include "foundation/settings_store.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/task_dialog.h"
#include "foundation/user_data_folder.h"
#include "platform/ansi_text.h"
#include "platform/registry.h"
#include "platform/ui/modal_runner.h"

using namespace foundation;
namespace fs = std::filesystem;

namespace {

// The folder tree's folder and the active project, as the application would report them.
class FakeEnvironment : public LinkEnvironment {
public:
    // Tests change these fields while a test runs. An empty projectRoot means no project is open:
    // the count is then 0 and the active index -1.
    AnsiString shellFolder;
    AnsiString projectRoot;
    AnsiString ShellTreeFolder() const override { return shellFolder; }
    int ProjectCount() const override { return projectRoot.empty() ? 0 : 1; }
    int ActiveProjectIndex() const override { return projectRoot.empty() ? -1 : 0; }
    // The index is ignored because at most one project exists here.
    AnsiString ProjectRootDir(int) const override { return projectRoot; }
};

class FileDialogs : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        environment = std::make_shared<FakeEnvironment>();
        // Set without a trailing slash, while the remembered folder lookups that fall back to it
        // are expected to return one.
        environment->shellFolder = Ansi(Dir("tree"));
        SetLinkEnvironment(environment);
        // Off, so that image files are chosen in the file dialog the runner can answer and not in
        // the image browser.
        GIF_Preview = false;
        GFX_Files_Filter = "*.gif;*.jpg;*.jpeg;*.png";
        foundation::SetSoundHook([](int) {});
    }
    void TearDown() override {
        SetLinkEnvironment(nullptr);
        // The runner set by Answer captures the fixture, so it must be gone before the fixture is
        // destroyed.
        platform::SetModalRunner({});
        SetStartScreenForms({});
        foundation::SetSoundHook({});
        GIF_Preview = true;
        UserDataFolder.clear();
    }
    // Creates the folder as well as naming it, so merely calling this changes which start folders
    // exist. Tests that need a missing folder build the path from env.Root() instead.
    fs::path Dir(const std::string& name) {
        const fs::path dir = env.Root() / name;
        fs::create_directories(dir);
        return dir;
    }
    fs::path File(const std::string& relative) {
        const fs::path file = env.Root() / relative;
        vorlan::test::WriteFileBytes(file, "x");
        return file;
    }
    static AnsiString Ansi(const fs::path& p) { return platform::NativeToAnsiPath(p.string()); }
    static AnsiString Slash(const fs::path& p) { return Ansi(p) + "/"; }

    // Answers the next file dialog: records where it started, then chooses `choice`
    // (empty: Cancel).
    void Answer(const fs::path& choice) {
        // The choice is copied into the runner, which outlives this call and answers every later
        // dialog until it is replaced.
        platform::SetModalRunner([this, choice](QDialog& d) {
            auto* dialog = dynamic_cast<QFileDialog*>(&d);
            // Other dialogs are cancelled without being counted, so shown counts file dialogs
            // only.
            if (!dialog) return static_cast<int>(QDialog::Rejected);
            ++shown;
            startFolder = dialog->directory().absolutePath().toStdString();
            const QStringList preset = dialog->selectedFiles();
            presetName = preset.isEmpty() ? std::string() : fs::path(preset.front().toStdString()).filename().string();
            if (fs::is_directory(presetName)) presetName.clear();
            filters = dialog->nameFilters();
            title = dialog->windowTitle();
            if (choice.empty()) return static_cast<int>(QDialog::Rejected);
            dialog->selectFile(QString::fromStdString(choice.string()));
            // QFileDialog makes accept protected, but it is public in QDialog. The call is
            // virtual, so the file dialog's own checks still run.
            static_cast<QDialog*>(dialog)->accept();
            // Reports what accept left behind, so a choice the dialog refuses does not pass as
            // accepted.
            return dialog->result();
        });
    }

    // Shared with the code under test, so a change made here in mid-test takes effect there.
    std::shared_ptr<FakeEnvironment> environment;
    int shown = 0;
    std::string startFolder, presetName;
    QStringList filters;
    QString title;
};

TEST_F(FileDialogs, TheOpenDialogRemembersTheFolderOfItsKindAcrossARestart) {
    const fs::path chosen = File("site/pages/a.html");
    Answer(chosen);
    // The filter is a list of label and mask pairs split by '|', with ';' between masks. Line by
    // line, the dialog must show them as Qt filters with blanks between the masks.
    EXPECT_EQ(ExecuteOpenDialog("", "Dokumenty HTML|*.html;*.htm|Wszystkie pliki|*", "Otwórz"), Ansi(chosen));
    EXPECT_EQ(startFolder, Dir("tree").string());  // nothing remembered yet: the folder tree's folder
    EXPECT_EQ(filters, QStringList({"Dokumenty HTML (*.html *.htm)", "Wszystkie pliki (*)"}));
    EXPECT_EQ(title, QString::fromUtf8("Otwórz"));

    // The store on disk holds it, as the next start of the program reads it.
    platform::Registry again(env.RegistryFile());
    // Read through a second Registry object on the same file, so a value held only in memory would
    // not be found.
    const auto stored = again.Read(SettingsKeyPath("Main"), "InitialDirectory_OTHER");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->text, Slash(chosen.parent_path()));

    // This dialog starts in the first file's folder and then replaces it with "elsewhere", the
    // value checked at the end of the test.
    Answer(File("elsewhere/b.html"));
    ExecuteOpenDialog("", "Wszystkie pliki|*", "Otwórz");
    EXPECT_EQ(startFolder, chosen.parent_path().string());
    // The image kind keeps its own folder.
    const fs::path image = File("gfx/logo.png");
    Answer(image);
    EXPECT_EQ(OpenImageFileDialog(""), Ansi(image));
    EXPECT_EQ(startFolder, Dir("tree").string());
    EXPECT_EQ(filters.front(), "Pliki graficzne (*.gif *.jpg *.jpeg *.png)");
    EXPECT_EQ(title, "Wybierz plik graficzny");
    // Cancelling is enough here, since the runner notes the start folder before it answers.
    Answer({});
    OpenImageFileDialog("");
    EXPECT_EQ(startFolder, image.parent_path().string());
    EXPECT_EQ(GetRememberedFolder(kFolderKindOther), Slash(env.Root() / "elsewhere"));
}

TEST_F(FileDialogs, StartPlacesFromPathsAndCancelKeepsTheRememberedFolder) {
    const fs::path remembered = Dir("remembered");
    SetRememberedFolder(kFolderKindOther, Ansi(remembered));
    // Only the folder is created. The file never exists, as with a page deleted since it was last
    // opened.
    const fs::path gone = Dir("site") / "deleted.html";
    struct Case {
        AnsiString path;
        std::string folder, name;
    };
    // A path helps only if its folder still exists: then the dialog opens there with the name
    // filled in. A bare name or a path into a missing folder falls back to the remembered folder,
    // and its name is dropped.
    const Case cases[] = {
        {Ansi(gone), Dir("site").string(), "deleted.html"},           // the folder still exists
        {"deleted.html", remembered.string(), ""},                    // a bare name: no folder
        {"", remembered.string(), ""},
        {Ansi(Dir("site")), Dir("site").string(), ""},                // a folder
        {Ansi(env.Root() / "no/such/x.html"), remembered.string(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Answer({});
        EXPECT_EQ(ExecuteOpenDialog(c.path, "Wszystkie pliki|*", "Otwórz"), "");
        EXPECT_EQ(startFolder, c.folder);
        EXPECT_EQ(presetName, c.name);
    }
    EXPECT_EQ(GetRememberedFolder(kFolderKindOther), Ansi(remembered));
}

TEST_F(FileDialogs, ARememberedFolderOutsideTheActiveProjectIsNotUsed) {
    const fs::path remembered = Dir("remembered");
    SetRememberedFolder(kFolderKindImages, Ansi(remembered));
    EXPECT_EQ(GetRememberedFolder(kFolderKindImages), Ansi(remembered));
    // Opening a project narrows what counts: the same remembered folder now lies outside the root,
    // so the tree's folder is returned instead.
    environment->projectRoot = Slash(Dir("project"));
    EXPECT_EQ(GetRememberedFolder(kFolderKindImages), Slash(Dir("tree")));
    SetRememberedFolder(kFolderKindImages, Ansi(Dir("project/img")));
    EXPECT_EQ(GetRememberedFolder(kFolderKindImages), Ansi(Dir("project/img")));
    // A folder that was removed is forgotten in favour of the tree's.
    fs::remove_all(env.Root() / "project/img");
    EXPECT_EQ(GetRememberedFolder(kFolderKindImages), Slash(Dir("tree")));
}

TEST_F(FileDialogs, TheImageBrowserIsUsedWhenPreviewIsOn) {
    GIF_Preview = true;
    const fs::path image = File("gfx/photo.jpg");
    AnsiString gotMasks, gotFolder, gotName;
    TStartScreenForms forms;
    // The browser receives the path already split, the folder with its trailing slash and the name
    // apart. The path it returns becomes the result and its folder is remembered.
    forms.imageBrowser = [&](const AnsiString& masks, const AnsiString& folder, const AnsiString& name) {
        gotMasks = masks;
        gotFolder = folder;
        gotName = name;
        return std::optional<AnsiString>(Ansi(image));
    };
    SetStartScreenForms(forms);
    // Should the file dialog open after all, it is cancelled and counted, and the checks on the
    // result and on shown both fail.
    Answer({});
    EXPECT_EQ(OpenImageFileDialogEx(Ansi(image), "*.jpg"), Ansi(image));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(gotMasks, "*.jpg");
    EXPECT_EQ(gotFolder, Slash(image.parent_path()));
    EXPECT_EQ(gotName, "photo.jpg");
    EXPECT_EQ(GetRememberedFolder(kFolderKindImages), Slash(image.parent_path()));
}

TEST_F(FileDialogs, SaveAsAddsTheDefaultExtensionOnlyToNamesWithoutOne) {
    const fs::path folder = Dir("out");
    struct Case {
        std::string chosen, expected;
    };
    for (const Case& c : {Case{"notes", "notes.txt"}, Case{"page.html", "page.html"}, Case{"archive.tar.gz", "archive.tar.gz"}}) {
        Answer(folder / c.chosen);
        // The path goes in as the proposal, giving the start folder and the preset name, and comes
        // back as the chosen file.
        AnsiString path = Ansi(folder / "proposal.txt");
        ASSERT_TRUE(ExecuteSaveAsDialog("Zapisz jako", "Tekst|*.txt", ".txt", path));
        EXPECT_EQ(path, Ansi(folder / c.expected));
        EXPECT_EQ(startFolder, folder.string());
        EXPECT_EQ(presetName, "proposal.txt");
    }
    Answer({});
    AnsiString path;
    EXPECT_FALSE(ExecuteSaveAsDialog("Zapisz jako", "Tekst|*.txt", ".txt", path));
    // With an empty path the dialog starts in the tree's folder, although the loop has just saved
    // three files in "out". Saving there did not make it the start folder.
    EXPECT_EQ(startFolder, Dir("tree").string());
}

TEST_F(FileDialogs, NewPageWizardNeedsTheTemplatesUnlessForced) {
    UserDataFolder = Slash(Dir("userdata"));
    int wizards = 0, apps = 0;
    bool askApp = false;
    TStartScreenForms forms;
    // The two flags are references: what the wizard leaves in them is read back from the settings
    // below. Its return value decides whether newApplication is called next.
    forms.newPageWizard = [&](bool& onRun, bool& onNewDoc) {
        ++wizards;
        EXPECT_TRUE(onRun);
        onRun = false;
        onNewDoc = true;
        return askApp;
    };
    forms.newApplication = [&] { ++apps; };
    SetStartScreenForms(forms);
    // This is the flag, not the function of the same name in start_screens. It must be on for the
    // check of onRun in the callback.
    foundation::ShowNewPageWizard = true;
    QString message;
    platform::SetModalRunner([&](QDialog& d) {
        if (auto* t = dynamic_cast<TTaskDialog*>(&d)) message = t->Content();
        return 0;
    });
    // The user data folder has no Templates/Pages yet, so an unforced call shows the message and
    // no wizard. The forced call below skips that condition.
    start_screens::ShowNewPageWizard(false);
    EXPECT_EQ(wizards, 0);
    EXPECT_EQ(message, QString::fromUtf8("Nie można odnaleźć katalogu z szablonami stron. Proszę ponownie zainstalować program."));
    start_screens::ShowNewPageWizard(true);
    EXPECT_EQ(wizards, 1);
    EXPECT_FALSE(ReadSettingBool("Main", "ShowNewPageWizard", true));
    EXPECT_TRUE(ReadSettingBool("Main", "ShowNewPageWizardOnNewDoc", false));
    EXPECT_EQ(apps, 0);
    // Called for its side effect: it creates the templates folder, after which the unforced call
    // gets through.
    Dir("userdata/Templates/Pages");
    EXPECT_TRUE(PageTemplatesExist());
    askApp = true;
    // The first wizard switched this off, so it is set again before the second run.
    foundation::ShowNewPageWizard = true;
    start_screens::ShowNewPageWizard(false);
    EXPECT_EQ(wizards, 2);
    EXPECT_EQ(apps, 1);
}

TEST_F(FileDialogs, WelcomeScreenKeepsItsBox) {
    TStartScreenForms forms;
    // The box comes in as the current flag, and the value left in it must reach both the global
    // and the stored setting.
    forms.welcomeScreen = [](bool& showAtStart) {
        EXPECT_TRUE(showAtStart);
        showAtStart = false;
        return true;
    };
    SetStartScreenForms(forms);
    Show_modeselector = true;
    EXPECT_TRUE(start_screens::ShowWelcomeScreen());
    EXPECT_FALSE(ReadSettingBool("Main", "Show_modeselector", true));
    EXPECT_FALSE(Show_modeselector);
    // The fixture does not reset this flag, so the test does it.
    Show_modeselector = true;
}

// Plain string conversions that need no fixture. Masks already written in a label are replaced and
// not repeated, and a dot in a folder name, as in "b.d", does not count as an extension.
TEST(DialogFilters, ProgramFiltersBecomeQtFilters) {
    EXPECT_EQ(DialogFilterToQt("JavaScript (*.js;*.json)|*.js;*.json|Wszystkie pliki|*"),
              "JavaScript (*.js *.json);;Wszystkie pliki (*)");
    EXPECT_EQ(DialogFilterToQt(""), "");
    EXPECT_EQ(DialogFilterToQt("Pliki|"), "Pliki ()");
    EXPECT_EQ(WithDefaultExtension("/a/b/notes", ".txt"), "/a/b/notes.txt");
    EXPECT_EQ(WithDefaultExtension("/a/b.d/notes", ".txt"), "/a/b.d/notes.txt");
    EXPECT_EQ(WithDefaultExtension("/a/notes.md", ".txt"), "/a/notes.md");
}

} // namespace
