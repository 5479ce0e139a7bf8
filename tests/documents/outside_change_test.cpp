// The outside-change check: another process rewrites an open file; the check asks once,
// and reload, save-over and keep do what they say; a kept change makes the next save
// (autosave included) ask before overwriting.
#include <chrono>
#include <thread>

#include <QCoreApplication>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "documents/disk_stamp.h"
#include "documents/document_timers.h"
#include "documents/document_ui.h"
#include "documents_fixture.h"

namespace documents::test {
namespace {

// Rewrites an open, edited document from a forked process and watches how the TFileObjects list
// reacts. Each test calls OpenEdited, so that the buffer differs from the file, then
// RewriteFromChild, so that the file differs from what was loaded, and then triggers the check
// directly, through a save or through a timer. Replies are prepared in answers, the questions put
// to the user collect in asked, and OutsideQuestions counts those about an outside change. Both
// containers outlive the list objects inside one test, so a block that needs a fresh count clears
// asked first.
class OutsideChangeTest : public DocumentsTest {
protected:
    // A real second process rewrites the file; with keepTime its modification time is put
    // back as it was, as copying tools do.
    void RewriteFromChild(const std::string& name, const std::string& bytes, bool keepTime)
    {
        const std::string path = (dir / name).string();
        const pid_t pid = fork();
        // The child leaves only through _exit, so it never returns into the test runner or runs
        // its exit handlers. Status 1 means the write failed, 2 that the time could not be put
        // back.
        if (pid == 0) {
            // The times are read before the open, since O_TRUNC already changes the modification
            // time. Without O_CREAT a missing file is a failure, and an existing one is rewritten
            // in place.
            struct stat before {};
            ::stat(path.c_str(), &before);
            const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
            if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
                _exit(1);
            const timespec times[2] = {before.st_atim, before.st_mtim};
            // Must follow the write, which would otherwise set a new modification time again.
            if (keepTime && ::futimens(fd, times) != 0)
                _exit(2);
            ::close(fd);
            _exit(0);
        }
        ASSERT_GT(pid, 0);
        int status = 0;
        // Waiting for the child guarantees that the file is complete before the test goes on to a
        // check or a save.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer process failed";
    }
    // Opens "page.html" holding "old text 1" and edits the buffer.
    void OpenEdited(TFileObjects& list)
    {
        Write("page.html", "old text 1");
        ASSERT_TRUE(list.OpenDocument(Path("page.html"), true));
        list.SetText(0, "my edit", false);
    }
    int OutsideQuestions() const
    {
        // Matched by caption, so the overwrite question of a save, which also lands in asked, is
        // not counted.
        int n = 0;
        for (const AskedQuestion& q : asked)
            n += q.caption == Txt("Aktualny dokument uległ zmianie poza edytorem!");
        return n;
    }
};

TEST_F(OutsideChangeTest, ASameSizeRewriteIsReportedWhateverItsTime)
{
    // Both texts are 10 bytes long, so size never gives the change away. With the time put back as
    // well, only the differing content is left to tell "new text 2" from "old text 1".
    for (const bool keepTime : {false, true}) {
        SCOPED_TRACE(keepTime ? "modification time put back" : "new modification time");
        TFileObjects list;
        OpenEdited(list);
        asked.clear();
        list.CheckExternalChanges();
        EXPECT_EQ(OutsideQuestions(), 0) << "an unchanged file is not reported";
        RewriteFromChild("page.html", "old text 1", keepTime);  // the same bytes again
        answers = {mrCancel};
        list.CheckExternalChanges();
        EXPECT_EQ(OutsideQuestions(), keepTime ? 0 : 1) << "the same content at the same time is no change";
        asked.clear();
        RewriteFromChild("page.html", "new text 2", keepTime);  // the same length
        answers = {mrYes};
        list.CheckExternalChanges();
        ASSERT_EQ(OutsideQuestions(), 1);
        EXPECT_EQ(asked.back().buttons, kAskYesNoCancel);
        EXPECT_NE(asked.back().text.find("\"page.html\""), AnsiString::npos);
        EXPECT_EQ(list.GetText(0), "new text 2") << "reload shows the new text";
        // A second check without another rewrite: the count stays at 1 only if the reload also
        // renewed what the file is compared with.
        list.CheckExternalChanges();
        EXPECT_EQ(OutsideQuestions(), 1) << "the reloaded text is the file's";
    }
}

TEST_F(OutsideChangeTest, KeepingAsksAgainOnlyOnTheNextSave)
{
    struct Case {
        const char* what;
        int overwriteAnswer;
        const char* fileAfter;
    };
    const Case cases[] = {
        {"the user refuses to overwrite", mrNo, "new text 2"},
        {"the user overwrites", mrYes, "my edit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFileObjects list;
        OpenEdited(list);
        RewriteFromChild("page.html", "new text 2", false);
        asked.clear();
        // Cancel is the keep answer: the buffer and the file both stay as they are, and the change
        // is remembered for the save below.
        answers = {mrCancel};
        list.CheckExternalChanges();
        EXPECT_EQ(list.GetText(0), "my edit") << "keep leaves the buffer";
        list.CheckExternalChanges();
        EXPECT_EQ(OutsideQuestions(), 1) << "a kept change is not reported again";
        answers = {c.overwriteAnswer};
        const bool saved = list.SaveDocument(0);
        // The total is two: the outside question from the first check plus the overwrite question
        // from this save. The second check added none.
        ASSERT_EQ(asked.size(), 2u) << "the save asked before overwriting";
        EXPECT_EQ(asked.back().buttons, kAskYesNo);
        EXPECT_EQ(saved, c.overwriteAnswer == mrYes);
        EXPECT_EQ(Read("page.html"), c.fileAfter);
    }
}

TEST_F(OutsideChangeTest, SaveOverAndAutosaveNeverOverwriteUnasked)
{
    {
        TFileObjects list;
        OpenEdited(list);
        RewriteFromChild("page.html", "new text 2", false);
        // The same mrNo has opposite effects in this test. Here it answers the three-button
        // question and writes the buffer; in the block below it answers the overwrite question and
        // refuses the write.
        answers = {mrNo};  // save the buffer over the changed file
        list.CheckExternalChanges();
        EXPECT_EQ(Read("page.html"), "my edit");
        EXPECT_EQ(asked.size(), 1u) << "the answer itself was the permission";
    }
    {
        asked.clear();
        TFileObjects list;
        OpenEdited(list);
        RewriteFromChild("page.html", "new text 3", false);
        answers = {mrNo};
        // No check runs before this, so the save itself has to notice the rewrite. After the
        // refusal the file keeps "new text 3" and the document stays modified, so the edit is not
        // lost.
        list.AutosaveDocuments();
        ASSERT_EQ(asked.size(), 1u) << "autosave asked";
        EXPECT_EQ(Read("page.html"), "new text 3");
        EXPECT_TRUE(list.IsModified(0));
    }
}

TEST_F(OutsideChangeTest, TheCheckStopsWhenTheWindowIsNotActive)
{
    TFileObjects list;
    OpenEdited(list);
    RewriteFromChild("page.html", "new text 2", false);
    DocumentUiHooks ui;
    ui.isMainWindowActive = [] { return false; };
    SetDocumentUiHooks(ui);
    list.CheckExternalChanges();
    // The window is made active again so that synchronizing is the only condition left to stop the
    // second check.
    ui.isMainWindowActive = [] { return true; };
    ui.isSynchronizing = [] { return true; };
    SetDocumentUiHooks(ui);
    list.CheckExternalChanges();
    SetDocumentUiHooks({});
    EXPECT_EQ(OutsideQuestions(), 0);
}

TEST_F(OutsideChangeTest, TheCheckTimerAsksAfterItsIntervalAndStopsWhileAsking)
{
    // Both settings are in place before the timers are built. With autosave off, the question
    // awaited below can come only from the check timer.
    foundation::NotifyOnChangeOutsideInterval = 1;
    foundation::Autosave = false;
    TFileObjects list;
    OpenEdited(list);
    TDocumentTimers timers(list);
    EXPECT_FALSE(timers.AutosaveActive());
    ASSERT_TRUE(timers.CheckActive());
    // Starts as true so that the later EXPECT_FALSE passes only if the hook really ran and saw the
    // timer stopped.
    bool activeWhileAsking = true;
    // The hook adds to asked itself, because OutsideQuestions and the waiting loop read the
    // question from there.
    SetQuestionHook([&](const AnsiString& caption, const AnsiString& text, int buttons) {
        asked.push_back({caption, text, buttons});
        activeWhileAsking = timers.CheckActive();
        return mrYes;
    });
    RewriteFromChild("page.html", "new text 2", false);
    // Generous deadline: the machine may be busy; what matters is that the question came.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The timer fires only while events are processed. The question is answered inside
    // processEvents, so when the loop ends that check has returned and the timer can be expected
    // to run again.
    while (OutsideQuestions() == 0 && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(OutsideQuestions(), 1);
    EXPECT_FALSE(activeWhileAsking);
    EXPECT_TRUE(timers.CheckActive()) << "started again after the check";
    EXPECT_EQ(list.GetText(0), "new text 2");
    timers.Shutdown();
    EXPECT_FALSE(timers.CheckActive());
}

} // namespace
} // namespace documents::test
