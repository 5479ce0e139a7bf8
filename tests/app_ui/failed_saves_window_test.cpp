// Saves that fail (a full disk, a folder the user may not write) in the window built as the
// program builds it: the program's own error box tells why, and no close, quit, project
// switch, close-all or session change goes on past the failed save. Also the stamp of an
// opened page, which describes the bytes read and not a change made after the read.
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/interface_language.h"
#include "app/ui/main_window.h"
#include "editor/ui/editor_widget.h"
#include "documents/document_sessions.h"
#include "documents/interrupted_saves.h"
#include "documents/file_objects.h"
#include "english_walk.h"
#include "foundation/file_io.h"
#include "foundation/global_options.h"
#include "foundation/kept_old_bytes.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "program_window_fixture.h"
#include "projects/active_project.h"
#include "projects/project_store.h"
#include "projects/project_switch.h"

namespace {

namespace fs = std::filesystem;
using vorlan::test::ReadFileBytes;
using vorlan::test::TModalAnswers;
using vorlan::test::TProgramWindow;
using vorlan::test::WriteFileBytes;

constexpr uid_t kOtherUser = 65534;  // nobody

// A 4 MiB tmpfs over a folder of the test's own, unmounted when the test ends.
class TSmallDisk {
public:
    explicit TSmallDisk(const fs::path& at) : at_(at) {
        fs::create_directories(at_);
        mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=4m,mode=0755") == 0;
        error_ = mounted_ ? 0 : errno;
    }
    ~TSmallDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;
    bool Mounted() const { return mounted_; }
    std::string Error() const { return std::strerror(error_); }
    // Fills the disk until about `left` bytes are free.
    void LeaveFree(std::uintmax_t left) const {
        struct statvfs st {};
        ASSERT_EQ(::statvfs(at_.c_str(), &st), 0);
        const std::uintmax_t free = static_cast<std::uintmax_t>(st.f_bavail) * st.f_frsize;
        ASSERT_GT(free, left);
        WriteFileBytes(at_ / "filler.bin", std::string(free - left, 'f'));
    }

private:
    fs::path at_;
    bool mounted_ = false;
    int error_ = 0;
};

// A page of about `bytes` bytes in short lines.
std::string PageOf(std::size_t bytes) {
    std::string page;
    page.reserve(bytes + 64);
    while (page.size() < bytes) page += "<p>Akapit strony, kt\xC3\xB3ry zajmuje miejsce na dysku.</p>\n";
    return page;
}

// The window as the program makes it; its boxes answered Yes (the first button) and read.
class FailedSaves : public vorlan::test::ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        foundation::WriteSettingInteger("Main", "RememberOpened", 2);
    }
    void TearDown() override {
        ::setfsuid(0);
        ::setfsgid(0);
        for (const char* name : {"Druga"}) projects::ProjectList().DeleteProject(name);
        ProgramWindowTest::TearDown();
    }

    // Every box answered Yes; the error boxes' texts kept. With `asOtherUser` the save a
    // close asks for runs as a user without the folder's write right, until its error box.
    platform::ModalRunner Answerer() {
        return [this](QDialog& dialog) {
            auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog);
            if (!box) return static_cast<int>(QDialog::Rejected);
            const std::string content = box->Content().toStdString();
            if (box->Icon() == foundation::TTaskIcon::Error) {
                ::setfsuid(0);
                ::setfsgid(0);
                errors.push_back(content);
            } else if (asOtherUser && content.find("Czy chcesz zapisa\xC4\x87 zmiany?") != std::string::npos) {
                ::setfsgid(kOtherUser);
                ::setfsuid(kOtherUser);
            }
            box->setResult(0);
            if (box->Button(0)) box->Button(0)->click();
            return box->result();
        };
    }

    // Opens the page, types a word into its editor: modified, not saved.
    void OpenAndType(app::TMainFormx& window, const fs::path& page) {
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.OpenDocument(page.string(), true));
        QWidget* editor = window.Editor();
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        QTest::keyClicks(editor, "slowo");
        ASSERT_TRUE(list.IsModified(list.GetActiveIndex()));
    }

    // A project whose documents are another page, and a session of that page: what a switch
    // or a session change would open.
    void PrepareSwitchAndSession() {
        const fs::path other = env.Root() / "druga" / "inna.html";
        WriteFileBytes(other, "<p>inna</p>\n");
        projects::TProject project;
        project.Name = "Druga";
        project.RootDir = other.parent_path().string() + "/";
        project.OpenedFiles = {other.string()};
        ASSERT_TRUE(projects::ProjectList().AddProject(project));
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.OpenDocument(other.string(), true));
        ASSERT_TRUE(documents::SaveSession(list, [] { return std::optional<foundation::AnsiString>("Druga"); }));
        ASSERT_TRUE(list.CloseDocument(list.GetActiveIndex(), true));
    }

    // Saves with the Save command, then tries every kind of close: each shows the error box
    // with `reason`, leaves the page open, modified and typed into, and the file as it was.
    void EveryCloseStopsAtTheFailedSave(app::TMainFormx& window, const fs::path& page, const std::string& reason) {
        const std::string before = ReadFileBytes(page);
        auto& list = documents::FileObjects();
        struct Step {
            const char* what;
            std::function<void()> run;
        };
        const Step steps[] = {
            {"Ctrl+S",
             [&] {
                 if (asOtherUser) {
                     ::setfsgid(kOtherUser);
                     ::setfsuid(kOtherUser);
                 }
                 window.Action("MMNU_Zachowaj")->trigger();
             }},
            {"closing the tab", [&] { window.Action("MainMenu_Plik_Zamknij")->trigger(); }},
            {"closing all", [&] { window.Action("MainMenu_Plik_Zamknij_Wszystkie")->trigger(); }},
            {"quitting", [&] { window.close(); }},
            {"switching the project", [&] { projects::SwitchToProject(projects::ProjectList(), "Druga"); }},
            {"opening a session", [&] { EXPECT_FALSE(documents::OpenSession(list, "Druga")); }},
        };
        const TModalAnswers answers(Answerer());
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            errors.clear();
            step.run();
            ::setfsuid(0);
            ::setfsgid(0);
            ASSERT_EQ(errors.size(), 1u);
            // The file is named, not only its folder.
            EXPECT_NE(errors[0].find("B\xC5\x82\xC4\x85" "d przy zapisie pliku \"" + page.filename().string() + "\"."),
                      std::string::npos)
                << errors[0];
            EXPECT_NE(errors[0].find("Przyczyna: " + reason), std::string::npos) << errors[0];
            EXPECT_EQ(errors[0].find("Windows"), std::string::npos) << errors[0];
            ASSERT_EQ(list.GetCount(), 1);
            EXPECT_EQ(list.GetFileName(0), page.string());
            EXPECT_TRUE(list.IsModified(0));
            EXPECT_NE(list.GetText(0).find("slowo"), std::string::npos);
            EXPECT_EQ(ReadFileBytes(page), before);
            EXPECT_TRUE(window.isVisible());
            EXPECT_TRUE(projects::ProjectList().ActiveName.empty());
        }
    }

    std::vector<std::string> errors;
    bool asOtherUser = false;
};

// A 1 MB page on a 4 MiB disk with 0.5 MiB free.
TEST_F(FailedSaves, OnAFullDiskTheBoxTellsWhyAndNoCloseGoesOn) {
    PrepareSwitchAndSession();
    TSmallDisk disk(env.Root() / "small");
    ASSERT_TRUE(disk.Mounted()) << "a tmpfs could not be mounted (the test runs as root): " << disk.Error();
    const fs::path page = env.Root() / "small" / "strona.html";
    WriteFileBytes(page, PageOf(1000000));
    disk.LeaveFree(512 * 1024);
    const TProgramWindow window;
    OpenAndType(*window, page);
    EveryCloseStopsAtTheFailedSave(*window, page, "Brak miejsca na dysku.");

    // With backups on, the backup copy is what fails first: told the same way.
    foundation::CreateBackupOnSave = true;
    const std::string before = ReadFileBytes(page);
    errors.clear();
    {
        const TModalAnswers answers(Answerer());
        window->Action("MMNU_Zachowaj")->trigger();
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Przyczyna: Brak miejsca na dysku."), std::string::npos) << errors[0];
    EXPECT_TRUE(documents::FileObjects().IsModified(0));
    EXPECT_EQ(ReadFileBytes(page), before);
    EXPECT_FALSE(fs::exists(page.parent_path() / "bak.strona.html"));
}

// Save All over two pages of one folder on a full disk, of which only the small one fits: the
// one box names the page that failed, and the other is saved.
TEST_F(FailedSaves, SaveAllNamesThePageThatFailed) {
    TSmallDisk disk(env.Root() / "small");
    ASSERT_TRUE(disk.Mounted()) << "a tmpfs could not be mounted (the test runs as root): " << disk.Error();
    const fs::path small = env.Root() / "small" / "mala.html";
    const fs::path large = env.Root() / "small" / "duza.html";
    WriteFileBytes(small, "<p>mala</p>\n");
    WriteFileBytes(large, PageOf(1000000));
    disk.LeaveFree(512 * 1024);
    const TProgramWindow window;
    auto& list = documents::FileObjects();
    ASSERT_TRUE(list.OpenDocument(large.string(), true));
    list.SetText(list.GetActiveIndex(), PageOf(1000100), false);
    ASSERT_TRUE(list.OpenDocument(small.string(), true));
    list.SetText(list.GetActiveIndex(), "<p>nowa mala</p>\n", false);
    {
        const TModalAnswers answers(Answerer());
        window->Action("MainMenu_Zachowaj_Wszystkie")->trigger();
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"duza.html\""), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("mala.html"), std::string::npos) << errors[0];
    EXPECT_EQ(ReadFileBytes(small), "<p>nowa mala</p>\n");
    EXPECT_TRUE(ReadFileBytes(large) == PageOf(1000000));
}

// A page in a folder without write right for the user the save runs as (folder 0555).
TEST_F(FailedSaves, InAFolderWithoutWriteRightTheBoxTellsWhyAndNoCloseGoesOn) {
    PrepareSwitchAndSession();
    const fs::path folder = env.Root() / "zablokowany";
    const fs::path page = folder / "strona.html";
    WriteFileBytes(page, PageOf(20000));
    // The other user reaches the page but may not write its folder.
    fs::permissions(env.Root(), fs::perms(0711));
    fs::permissions(folder, fs::perms(0555));
    ASSERT_EQ(::access(page.c_str(), R_OK), 0);
    const TProgramWindow window;
    OpenAndType(*window, page);
    asOtherUser = true;
    EveryCloseStopsAtTheFailedSave(*window, page, "Brak uprawnie\xC5\x84 do zapisu.");
}

// Someone who may write where the page's folder stands moves the folder away and puts a link
// to another folder in its place while the Save command writes: nothing lands in either, the
// page stays modified, and the box says what happened, naming the file.
TEST_F(FailedSaves, AFolderSwappedDuringTheSaveIsToldAsThat) {
    const fs::path site = env.Root() / "shared" / "site", other = env.Root() / "other";
    const fs::path page = site / "strona.html";
    WriteFileBytes(page, "<p>strona</p>\r\n\t<p>druga</p>\n");
    WriteFileBytes(other / "strona.html", "someone else's page\n");
    const TProgramWindow window;
    OpenAndType(*window, page);
    foundation::SetTempFileStepHook([&](std::string_view step, const fs::path&) {
        if (step != "synced" || fs::is_symlink(site)) return;
        fs::rename(site, site.parent_path() / "site.moved");
        fs::create_directory_symlink(other, site);
    });
    {
        const TModalAnswers answers(Answerer());
        window->Action("MMNU_Zachowaj")->trigger();
    }
    foundation::SetTempFileStepHook(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Plik \"" + page.string() +
                             "\" nie zosta\xC5\x82 zapisany: jego folder zosta\xC5\x82 w trakcie zapisu przeniesiony lub "
                             "zast\xC4\x85piony dowi\xC4\x85zaniem.");
    EXPECT_TRUE(documents::FileObjects().IsModified(0));
    EXPECT_EQ(ReadFileBytes(site.parent_path() / "site.moved" / "strona.html"), "<p>strona</p>\r\n\t<p>druga</p>\n");
    EXPECT_EQ(ReadFileBytes(other / "strona.html"), "someone else's page\n");
}

// A page on a file system remounted read-only after it was opened: the box tells that the file
// system is read-only (no read-only attribute the user could remove), and no close goes on.
TEST_F(FailedSaves, OnAReadOnlyFileSystemTheBoxTellsWhyAndNoCloseGoesOn) {
    PrepareSwitchAndSession();
    TSmallDisk disk(env.Root() / "small");
    ASSERT_TRUE(disk.Mounted()) << "a tmpfs could not be mounted (the test runs as root): " << disk.Error();
    const fs::path page = env.Root() / "small" / "strona.html";
    WriteFileBytes(page, PageOf(20000));
    const TProgramWindow window;
    OpenAndType(*window, page);
    ASSERT_EQ(::mount("tmpfs", (env.Root() / "small").c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=4m"), 0)
        << std::strerror(errno);
    EveryCloseStopsAtTheFailedSave(*window, page, "System plik\xC3\xB3w jest tylko do odczytu.");
}

// A 2 MiB page with a second name (written in place) on a 4 MiB disk with 0.6 MiB free, 3 MiB
// pasted in: the save fails and the old bytes are put back, under both names. The program's
// own putting back is no outside change: no question while watched for five seconds, nor
// after a save in place that succeeds; an outside change afterwards is still asked about.
TEST_F(FailedSaves, AFailedSaveInPlaceRaisesNoOutsideChangeQuestion) {
    TSmallDisk disk(env.Root() / "small");
    ASSERT_TRUE(disk.Mounted()) << "a tmpfs could not be mounted (the test runs as root): " << disk.Error();
    const fs::path page = env.Root() / "small" / "strona.html";
    const fs::path second = env.Root() / "small" / "druga.html";
    const std::string old = PageOf(2 << 20);
    WriteFileBytes(page, old);
    fs::create_hard_link(page, second);
    disk.LeaveFree(600 * 1024);
    const TProgramWindow window;
    auto& list = documents::FileObjects();
    ASSERT_TRUE(list.OpenDocument(page.string(), true));
    const int index = list.GetActiveIndex();
    list.SetText(index, PageOf(3 << 20), false);
    std::vector<std::string> questions;
    const TModalAnswers answers([&](QDialog& dialog) {
        auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog);
        if (!box) return static_cast<int>(QDialog::Rejected);
        (box->Icon() == foundation::TTaskIcon::Error ? errors : questions).push_back(box->Content().toStdString());
        box->setResult(0);
        if (QPushButton* cancel = box->Button(2)) cancel->click();  // Cancel: nothing reloaded
        else if (box->Button(0)) box->Button(0)->click();
        return box->result();
    });
    const auto watch = [&] {
        for (int i = 0; i < 10 && questions.empty(); ++i) {
            QTest::qWait(500);
            list.CheckExternalChanges();
        }
    };
    window->Action("MMNU_Zachowaj")->trigger();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Przyczyna: Brak miejsca na dysku."), std::string::npos) << errors[0];
    EXPECT_TRUE(ReadFileBytes(page) == old);
    EXPECT_TRUE(ReadFileBytes(second) == old);
    watch();
    EXPECT_TRUE(questions.empty()) << questions.front();
    EXPECT_TRUE(list.IsModified(index));

    fs::remove(env.Root() / "small" / "filler.bin");
    window->Action("MMNU_Zachowaj")->trigger();
    ASSERT_EQ(errors.size(), 1u) << errors.back();
    EXPECT_FALSE(list.IsModified(index));
    const std::string saved = ReadFileBytes(second);
    EXPECT_TRUE(saved == ReadFileBytes(page));
    EXPECT_GE(saved.size(), std::size_t{3} << 20);
    watch();
    EXPECT_TRUE(questions.empty()) << questions.front();

    std::ofstream(page, std::ios::binary | std::ios::app) << "<p>inny program</p>\n";
    list.CheckExternalChanges();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("uleg\xC5\x82 zmianie poza programem"), std::string::npos) << questions[0];
}

// The English interface tells the same in English, with no Polish left.
class FailedSavesInEnglish : public vorlan::test::IsolatedTest, public vorlan::test::TFindings {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
    // The content of each box as the English interface shows it.
    std::vector<std::string> Shown(const std::function<void()>& run) {
        std::vector<std::string> shown;
        const TModalAnswers answers([&](QDialog& form) {
            form.show();
            QApplication::processEvents();
            Read(&form);
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&form)) shown.push_back(box->Content().toStdString());
            form.hide();
            return static_cast<int>(QDialog::Rejected);
        });
        run();
        return shown;
    }
};

TEST_F(FailedSavesInEnglish, TheFullDiskBoxIsEnglish) {
    TSmallDisk disk(env.Root() / "small");
    ASSERT_TRUE(disk.Mounted()) << "a tmpfs could not be mounted (the test runs as root): " << disk.Error();
    const fs::path page = env.Root() / "small" / "page.html";
    WriteFileBytes(page, PageOf(1000000));
    disk.LeaveFree(512 * 1024);
    const TProgramWindow window;
    auto& list = documents::FileObjects();
    ASSERT_TRUE(list.OpenDocument(page.string(), true));
    list.SetText(list.GetActiveIndex(), PageOf(1000100), false);
    const std::vector<std::string> shown = Shown([&] { window->Action("MMNU_Zachowaj")->trigger(); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Error while writing the file \"page.html\". Please check that the file name is valid and that "
                        "the current user has the right to write files in the folder \"" +
                            page.parent_path().string() + "/\"\r\n\r\nCause: There is no space left on the disk.");
    EXPECT_TRUE(polish.empty()) << Report();
    EXPECT_EQ(ReadFileBytes(page), PageOf(1000000));
}

TEST_F(FailedSavesInEnglish, TheSwappedFolderBoxIsEnglish) {
    const fs::path site = env.Root() / "site", other = env.Root() / "other";
    const fs::path page = site / "page.html";
    WriteFileBytes(page, "<p>page</p>\n");
    fs::create_directories(other);
    const TProgramWindow window;
    auto& list = documents::FileObjects();
    ASSERT_TRUE(list.OpenDocument(page.string(), true));
    list.SetText(list.GetActiveIndex(), "<p>changed</p>\n", false);
    foundation::SetTempFileStepHook([&](std::string_view step, const fs::path&) {
        if (step != "synced" || fs::is_symlink(site)) return;
        fs::rename(site, env.Root() / "site.moved");
        fs::create_directory_symlink(other, site);
    });
    const std::vector<std::string> shown = Shown([&] { window->Action("MMNU_Zachowaj")->trigger(); });
    foundation::SetTempFileStepHook(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "The file \"" + page.string() + "\" was not saved: its folder was moved or replaced by a link "
                        "during the save.");
    EXPECT_TRUE(polish.empty()) << Report();
}

// The start's offer of a torn page's old bytes, and where the copy stays, in English.
TEST_F(FailedSavesInEnglish, TheOfferOfATornPagesOldBytesIsEnglish) {
    const fs::path page = env.Root() / "site" / "page.html";
    WriteFileBytes(page, PageOf(100000));
    {
        const int fd = ::open(page.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        struct stat st {};
        ASSERT_EQ(::fstat(fd, &st), 0);
        const foundation::TKeptOldBytes kept(fd, st, page.string(), 1, 0);
        ASSERT_EQ(::pwrite(fd, "torn", 4, 0), 4);
        ::close(fd);
    }
    const TProgramWindow window;
    const std::vector<std::string> shown = Shown([] { documents::OfferInterruptedSaves(); });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Saving the file \"" + page.string() +
                            "\" was interrupted, and the file may hold partly its new and partly its old content. Its "
                            "previous content has been kept.\r\n\r\nDo you want to restore the previous content of the "
                            "file?\r\n(YES \xE2\x80\x93 restore it; NO \xE2\x80\x93 leave the file as it is and show where "
                            "the copy is kept)");
    EXPECT_EQ(shown[1].rfind("The previous content of the file \"" + page.string() + "\" stays kept in the file:", 0), 0u)
        << shown[1];
    EXPECT_TRUE(polish.empty()) << Report();
}

// A file that is not there is told in one language, whichever the interface's.
TEST_F(FailedSavesInEnglish, AMissingFileIsToldInOneLanguage) {
    const TProgramWindow window;
    const std::string missing = (env.Root() / "missing" / "page.html").string();
    auto& list = documents::FileObjects();
    std::vector<std::string> shown = Shown([&] { EXPECT_FALSE(list.OpenDocument(missing, true)); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "The file does not exist!\r\n\r\n" + missing);
    EXPECT_TRUE(polish.empty()) << Report();

    ASSERT_TRUE(app::SetActiveLanguage(1));
    shown = Shown([&] { EXPECT_FALSE(list.OpenDocument(missing, true)); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Plik nie istnieje!\r\n\r\n" + missing);
}

// Another program changes the page while the editor asks about its long line, after the page
// was read (appends to it, renames its own file over it, shortens it), the page opened by its
// full path or by a name relative to the working folder: the next save of the typed-into page
// asks before writing over that change.
TEST_F(FailedSaves, AChangeMadeAfterTheReadIsAskedAboutBeforeTheSave) {
    const fs::path folder = env.Root() / "site";
    const fs::path page = folder / "dluga.html";
    const std::string read = "<p>" + std::string(3000, 'x') + "</p>\r\n\t<p>b &#20013;</p>\n<p>c</p>\r";
    enum class Change { Append, RenameOver, Truncate };
    const struct {
        const char* what;
        Change change;
    } changes[] = {{"append", Change::Append}, {"rename over", Change::RenameOver}, {"truncate", Change::Truncate}};
    const fs::path workingFolder = fs::current_path();
    for (const bool relative : {false, true}) {
        for (const auto& c : changes) {
            SCOPED_TRACE(std::string(relative ? "relative, " : "full path, ") + c.what);
            WriteFileBytes(page, read);
            std::vector<std::string> asked;
            const TProgramWindow window;
            auto& list = documents::FileObjects();
            const auto change = [&] {
                if (c.change == Change::Append) {
                    std::ofstream(page, std::ios::binary | std::ios::app) << "<p>dopisane przez inny program</p>\n";
                } else if (c.change == Change::RenameOver) {
                    WriteFileBytes(folder / "inny.tmp", "<p>plik innego programu</p>\n");
                    fs::rename(folder / "inny.tmp", page);
                } else {
                    fs::resize_file(page, 1000);
                }
            };
            {
                const TModalAnswers answers([&](QDialog& dialog) {
                    auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog);
                    if (!box) return static_cast<int>(QDialog::Rejected);
                    const std::string content = box->Content().toStdString();
                    asked.push_back(content);
                    if (content.find("bardzo d\xC5\x82ugich wierszy") != std::string::npos) change();
                    box->setResult(0);
                    if (box->Button(1)) box->Button(1)->click();  // No
                    return box->result();
                });
                if (relative) fs::current_path(folder);
                const bool opened = list.OpenDocument(relative ? std::string("dluga.html") : page.string(), true);
                fs::current_path(workingFolder);
                ASSERT_TRUE(opened);
                ASSERT_EQ(asked.size(), 1u);
                EXPECT_EQ(list.GetFileName(list.GetActiveIndex()), page.string());
                EXPECT_EQ(list.GetText(list.GetActiveIndex()).substr(0, 3003), read.substr(0, 3003));
                const std::string changed = ReadFileBytes(page);
                QWidget* editor = window->Editor();
                editor->setFocus();
                QTest::keyClicks(editor, "slowo");
                window->Action("MMNU_Zachowaj")->trigger();
                ASSERT_EQ(asked.size(), 2u);
                EXPECT_NE(asked[1].find("zosta\xC5\x82 zmieniony na dysku przez inny program"), std::string::npos)
                    << asked[1];
                EXPECT_EQ(ReadFileBytes(page), changed);
            }
        }
    }
}

} // namespace
