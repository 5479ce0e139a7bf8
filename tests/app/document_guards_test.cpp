/*
 * Tests the checks that run before a command may go on: whether the page is HTML, whether the
 * visual view is active, whether the caret is in a list item and whether another copy of the
 * program runs. The fixture installs the start-up hooks, then puts its own question and message
 * hooks in place to record what the user would see. The app functions take no document argument
 * and look at the current one in the shared list, so opening, selecting and removing documents is
 * how a test sets the scene. The last test forks a second process.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "app/document_guards.h"
#include "app/single_instance.h"
#include "app/start_up.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "language/parsers.h"

namespace {

namespace fs = std::filesystem;

class DocumentGuards : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        language::TParsers::InitDefaultExtensions();
        // This comes before the two hooks below, so the test's own hooks are the ones that stay in
        // force.
        app::InstallStartUpHooks();
        documents::SetQuestionHook([this](const std::string&, const std::string& text, int) {
            asked.push_back(text);
            return answer;
        });
        documents::SetMessageHook(
            [this](documents::TMessageKind, const std::string&, const std::string& text) { shown.push_back(text); });
    }
    void TearDown() override {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        // With the list empty, the current index is also put back to -1, the state of having no
        // document, which the first lines of some tests rely on.
        list.SelectDocument(-1);
        documents::SetQuestionHook({});
        documents::SetMessageHook({});
    }
    // The reference points to a document held by the list, so it must not be used after that
    // document is removed.
    documents::TFileObject& Open(const std::string& name, const std::string& text) {
        const fs::path file = env.Root() / name;
        vorlan::test::WriteFileBytes(file, text);
        auto& list = documents::FileObjects();
        EXPECT_TRUE(list.OpenDocument(file.string(), true));
        return *list.GetDocument(list.GetActiveIndex());
    }
    static void CaretAt(documents::TFileObject& doc, int line, int column) {
        // A point is given as X, then Y, so the column comes first although the parameters name
        // the line first.
        doc.MemoSource->SetCaretPoint({column, line});
    }
    // This one reply is used for every question until a test changes it.
    int answer = documents::mrNo;
    std::vector<std::string> asked, shown;
};

TEST_F(DocumentGuards, HtmlOnlyToolsAskOutsideHtmlDocuments) {
    // No document at all counts as HTML.
    EXPECT_TRUE(app::IsHtmlDocument());
    Open("page.html", "<p>x</p>");
    EXPECT_TRUE(app::ConfirmHtmlOnlyTool());
    // An HTML page passes without a question. The script file below asks, and then the answer
    // decides: No gives false, Yes gives true.
    EXPECT_TRUE(asked.empty());
    Open("code.js", "var a = 1;");
    EXPECT_FALSE(app::IsHtmlDocument());
    EXPECT_FALSE(app::ConfirmHtmlOnlyTool());
    ASSERT_EQ(asked.size(), 1u);
    answer = documents::mrYes;
    EXPECT_TRUE(app::ConfirmHtmlOnlyTool());
}

TEST_F(DocumentGuards, TheVisualViewRefusesSourceCommands) {
    EXPECT_FALSE(app::RefuseInVisualMode());
    documents::TFileObject& doc = Open("page.html", "<p>x</p>");
    EXPECT_FALSE(app::RefuseInVisualMode());
    doc.WysiwygMode = true;
    EXPECT_TRUE(app::RefuseInVisualMode());
    // Only the refused call shows a message; the two allowed calls before it add nothing.
    EXPECT_EQ(shown.size(), 1u);
    doc.WysiwygMode = false;
}

TEST_F(DocumentGuards, ListItemAtTheCaret) {
    struct Case {
        const char* line;
        bool inItem;
    };
    const std::vector<Case> cases = {
        {"<LI>one", true},
        {"<link rel=\"stylesheet\" href=\"a.css\"><li>", false},
        {"<li>last</ul>", false},
        {"<p>no item</p>", false},
    };
    for (const Case& c : cases) {
        documents::TFileObject& doc = Open("list.html", std::string("<ul>\n") + c.line + "\n");
        CaretAt(doc, 1, 2);
        EXPECT_EQ(app::IsCaretInListItem(), c.inItem) << c.line;
        documents::FileObjects().RemoveDocument(documents::FileObjects().GetActiveIndex());
    }
}

// The caret comes back to where it was remembered, also after another document was
// current; nothing is remembered without a document.
TEST_F(DocumentGuards, TheRememberedCaretComesBack) {
    documents::TFileObject& a = Open("a.html", "<p>one</p>\n<p>two</p>\n");
    CaretAt(a, 1, 3);
    app::SaveCaretPosition();
    // The first line has 10 characters, its break counts as one, and the caret is 3 further on: 10
    // + 1 + 3 = 14.
    EXPECT_EQ(app::RememberedCaretPosition(), 14);
    CaretAt(a, 0, 0);
    app::RestoreCaretPosition();
    EXPECT_EQ(a.MemoSource->GetCaretPoint().Y, 1);
    EXPECT_EQ(a.MemoSource->GetCaretPoint().X, 3);

    documents::FileObjects().SelectDocument(-1);
    app::SaveCaretPosition();
    // Saving without a document overwrites the 14 with 0 instead of keeping the old position.
    EXPECT_EQ(app::RememberedCaretPosition(), 0);
}

TEST_F(DocumentGuards, SettingsWarnOnlyWhileAnotherCopyRuns) {
    // The probe is passed in, so both outcomes can be tested without a second process. The hook
    // answers No, which makes the second call false.
    EXPECT_TRUE(app::ConfirmSingleInstance([] { return false; }));
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(app::ConfirmSingleInstance([] { return true; }));
    EXPECT_EQ(asked.size(), 1u);
}

// Every copy holds the mark; a copy sees only the others.
TEST_F(DocumentGuards, RunningCopiesSeeEachOther) {
    const app::TRunningCopyMark own;
    ASSERT_TRUE(own.Held());
    // The mark held by this process must not count as another copy.
    EXPECT_FALSE(app::OtherCopyRunning());
    // The child reports through ready and waits on release, which fixes the order without
    // sleeping: the parent checks only after the child holds its mark, and the child ends only
    // after that check.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child takes a mark of its own and sends 'y' or 'n', since a failed expectation in a
        // forked process would not reach the parent's test result. It leaves with _exit, so it
        // runs neither the rest of the test nor the fixture's teardown.
        const app::TRunningCopyMark other;
        char c = other.Held() ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(release[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_TRUE(app::OtherCopyRunning());
    (void)!::write(release[1], &c, 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child has been waited for, so its mark is gone together with the process.
    EXPECT_FALSE(app::OtherCopyRunning());
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

} // namespace
