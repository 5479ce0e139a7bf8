// Saves that write a page in place (it has a second name) through the window built as the
// program builds it, judged by the bytes on the disk: the program killed at each step of the
// write and the next start's offer of the old bytes, another program putting its file at the
// page's name at each step, and another program's change right after a save.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "documents/file_objects.h"
#include "editor/ui/editor_widget.h"
#include "documents/interrupted_saves.h"
#include "foundation/file_io.h"
#include "foundation/kept_old_bytes.h"
#include "foundation/ui/task_dialog.h"
#include "program_window_fixture.h"

namespace {

namespace fs = std::filesystem;
using vorlan::test::ReadFileBytes;
using vorlan::test::TModalAnswers;
using vorlan::test::TProgramWindow;
using vorlan::test::WriteFileBytes;

// A page of about `bytes` bytes as people write them: tabs, CR LF, LF and CR breaks mixed,
// a reference written as text, Polish letters, a long line now and then.
std::string WrittenPage(std::size_t bytes) {
    static const char* const breaks[] = {"\r\n", "\n", "\r\n", "\r"};
    std::string page = "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"></head><body>\r\n";
    for (int i = 0; page.size() < bytes; ++i) {
        page += "\t<p class=\"w\">Wiersz " + std::to_string(i) + " &#20013; za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84</p>";
        if (i % 61 == 0) page += "<!-- " + std::string(1500, 'd') + " -->";
        page += breaks[i % 4];
    }
    return page + "</body></html>\r\n";
}

std::vector<std::string> KeptFiles() {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(foundation::KeptOldBytesFolder(), ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

class InPlaceSaves : public vorlan::test::ProgramWindowTest {
protected:
    void TearDown() override {
        foundation::SetTempFileStepHook(nullptr);
        ProgramWindowTest::TearDown();
    }

    // The page with a second name beside it: every save writes it in place.
    void MakeLinkedPage(const std::string& bytes) {
        page = env.Root() / "site" / "strona.html";
        second = env.Root() / "site" / "druga-nazwa.html";
        WriteFileBytes(page, bytes);
        fs::create_hard_link(page, second);
    }

    // Opens the page and types a word at its start: modified, not saved.
    void OpenAndType(app::TMainFormx& window) {
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.OpenDocument(page.string(), true));
        QWidget* editor = window.Editor();
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        QTest::keyClicks(editor, "slowo");
        ASSERT_TRUE(list.IsModified(list.GetActiveIndex()));
    }

    // Every box answered with its button `button` (0 Yes, 1 No); their texts kept.
    platform::ModalRunner Answer(int button) {
        return [this, button](QDialog& dialog) {
            auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog);
            if (!box) return static_cast<int>(QDialog::Rejected);
            (box->Icon() == foundation::TTaskIcon::Error ? errors : shown).push_back(box->Content().toStdString());
            box->setResult(0);
            QPushButton* chosen = box->Button(box->Button(button) ? button : 0);
            if (chosen) chosen->click();
            return box->result();
        };
    }

    // The next start's look at what the last run left (the boxes answered with `button`).
    void NextStart(int button) {
        shown.clear();
        errors.clear();
        const TModalAnswers answers(Answer(button));
        documents::OfferInterruptedSaves();
    }

    fs::path page, second;
    std::vector<std::string> shown, errors;
};

// The program killed at each step of writing a 3 MiB page in place, then started again. A
// page left whole (old or new) is not asked about and its copy goes; a page left torn is
// offered back: Yes puts the old bytes back under both names, No keeps the page, says where
// the copy lies and is not asked again, and the copy goes once the page has changed.
TEST_F(InPlaceSaves, AKillAtEachStepLeavesThePageWholeOrItsOldBytesOfferedAtTheNextStart) {
    const std::string old = WrittenPage(3 << 20);
    const struct {
        const char* step;
        bool torn;
        int answer;  // 0 Yes, 1 No
    } cases[] = {{"created", false, 0}, {"synced", false, 0},   {"kept", false, 0},
                 {"overwriting", true, 0}, {"overwriting", true, 1}, {"written", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("killed at ") + c.step + (c.answer == 0 ? ", Yes" : ", No"));
        fs::remove_all(env.Root() / "site");
        MakeLinkedPage(old);
        std::string saved;
        {
            const TProgramWindow window;
            OpenAndType(*window);
            saved = documents::FileObjects().GetText(documents::FileObjects().GetActiveIndex());
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(ready[0]);
                foundation::SetTempFileStepHook([&](std::string_view step, const fs::path&) {
                    if (step != c.step) return;
                    char ch = 1;
                    [[maybe_unused]] ssize_t n = ::write(ready[1], &ch, 1);
                    for (;;) ::pause();
                });
                window->Action("MMNU_Zachowaj")->trigger();
                ::_exit(0);
            }
            ::close(ready[1]);
            char ch = 0;
            const ssize_t got = ::read(ready[0], &ch, 1);
            ::close(ready[0]);
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ASSERT_EQ(got, 1) << "the save never came to the step";
        }
        // The typed word at the start of the page is the whole change.
        const std::string left = ReadFileBytes(page);
        ASSERT_EQ(saved.substr(0, 5), "slowo");
        EXPECT_EQ(left != old && left != "slowo" + old, c.torn);
        NextStart(c.answer);
        if (!c.torn) {
            EXPECT_TRUE(shown.empty()) << shown.front();
            EXPECT_TRUE(ReadFileBytes(page) == left);
            EXPECT_TRUE(KeptFiles().empty()) << KeptFiles().front();
            continue;
        }
        ASSERT_EQ(shown.size(), c.answer == 0 ? 1u : 2u);
        EXPECT_NE(shown[0].find("\"" + page.string() + "\" zosta\xC5\x82 przerwany"), std::string::npos) << shown[0];
        EXPECT_TRUE(errors.empty());
        if (c.answer == 0) {
            EXPECT_TRUE(ReadFileBytes(page) == old);
            EXPECT_TRUE(ReadFileBytes(second) == old);
            EXPECT_EQ(fs::hard_link_count(page), 2u);
            EXPECT_TRUE(KeptFiles().empty()) << KeptFiles().front();
            continue;
        }
        // No: the page as it is, the copy where the box says, the old bytes in it.
        EXPECT_TRUE(ReadFileBytes(page) == left);
        const std::vector<std::string> kept = KeptFiles();
        ASSERT_EQ(kept.size(), 2u);
        const fs::path copy = foundation::KeptOldBytesFolder() / (kept[0].find(".old") != std::string::npos ? kept[0] : kept[1]);
        EXPECT_NE(shown[1].find(copy.string()), std::string::npos) << shown[1];
        EXPECT_TRUE(ReadFileBytes(copy) == old);
        NextStart(0);
        EXPECT_TRUE(shown.empty()) << shown.front();
        EXPECT_EQ(KeptFiles().size(), 2u);
        // The user mends the page himself: the copy is no longer needed.
        WriteFileBytes(page, saved);
        NextStart(0);
        EXPECT_TRUE(shown.empty()) << shown.front();
        EXPECT_TRUE(KeptFiles().empty()) << KeptFiles().front();
    }
}

// Another program renames its own file over the page at each step of a save in place: the
// save fails with the box, the page stays modified, the other program's file stays at the
// name and the file set aside (still the second name) keeps its old bytes.
TEST_F(InPlaceSaves, AFileRenamedOverThePageAtEachStepFailsTheSaveAndLosesNothing) {
    const std::string old = WrittenPage(3 << 20);
    const std::string theirs = "<p>plik innego programu</p>\r\n";
    for (const char* at : {"created", "synced", "kept", "overwriting", "written"}) {
        SCOPED_TRACE(std::string("renamed over at ") + at);
        fs::remove_all(env.Root() / "site");
        MakeLinkedPage(old);
        const fs::path other = env.Root() / "site" / "inny.tmp";
        WriteFileBytes(other, theirs);
        const TProgramWindow window;
        OpenAndType(*window);
        auto& list = documents::FileObjects();
        foundation::SetTempFileStepHook([&](std::string_view step, const fs::path&) {
            if (step == at && fs::exists(other)) fs::rename(other, page);
        });
        {
            errors.clear();
            const TModalAnswers answers(Answer(0));
            window->Action("MMNU_Zachowaj")->trigger();
        }
        foundation::SetTempFileStepHook(nullptr);
        EXPECT_FALSE(fs::exists(other));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Przyczyna: Plik lub jego folder zosta\xC5\x82 w tym czasie przeniesiony albo "
                                 "zast\xC4\x85piony przez inny program."),
                  std::string::npos)
            << errors[0];
        EXPECT_TRUE(list.IsModified(list.GetActiveIndex()));
        EXPECT_EQ(list.GetText(list.GetActiveIndex()).find("slowo"), 0u);
        EXPECT_EQ(ReadFileBytes(page), theirs);
        EXPECT_TRUE(ReadFileBytes(second) == old);
        EXPECT_TRUE(KeptFiles().empty()) << KeptFiles().front();
    }
}

// Another program appends to the page the moment a save has put it in place (renamed over it,
// or written in place): the next save asks before writing over that change.
TEST_F(InPlaceSaves, AChangeRightAfterASaveIsAskedAboutBeforeTheNextSave) {
    const std::string appended(1080, 'a');
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "renamed over");
        fs::remove_all(env.Root() / "site");
        if (inPlace) {
            MakeLinkedPage(WrittenPage(1 << 20));
        } else {
            page = env.Root() / "site" / "strona.html";
            WriteFileBytes(page, WrittenPage(1 << 20));
        }
        const TProgramWindow window;
        OpenAndType(*window);
        bool once = true;
        foundation::SetTempFileStepHook([&](std::string_view step, const fs::path&) {
            if (step != "placed" || !once) return;
            once = false;
            std::ofstream(page, std::ios::binary | std::ios::app) << appended;
        });
        window->Action("MMNU_Zachowaj")->trigger();
        foundation::SetTempFileStepHook(nullptr);
        ASSERT_FALSE(once);
        const std::string changed = ReadFileBytes(page);
        ASSERT_EQ(changed.substr(changed.size() - appended.size()), appended);
        QTest::keyClicks(window->Editor(), "dalej");
        {
            shown.clear();
            const TModalAnswers answers(Answer(1));  // No: the other program's change stays
            window->Action("MMNU_Zachowaj")->trigger();
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find("zosta\xC5\x82 zmieniony na dysku przez inny program"), std::string::npos) << shown[0];
        EXPECT_TRUE(ReadFileBytes(page) == changed);
    }
}

} // namespace
