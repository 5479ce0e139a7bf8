/*
 * Drives the closing and save-first questions without a user: the fixture installs a question hook
 * that hands out prepared answers and keeps the text of each question. A test opens modified
 * pages, fills the answer queue, calls the list or the app function, and then compares the
 * remaining documents and the bytes on disk. Answers must be queued in the order the questions
 * come, which for closing all documents is from the last one to the first.
 */
#include <deque>

#include <gtest/gtest.h>

#include "app/document_closing.h"
#include "common/isolated_env.h"
#include "documents/message_hooks.h"

namespace {

namespace fs = std::filesystem;
using documents::TFileObjects;

// Answers the questions in order and records them.
class Closing : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        documents::SetQuestionHook([this](const std::string&, const std::string& text, int) {
            asked.push_back(text);
            // An unplanned question counts as Cancel, so an extra one stops the operation and
            // shows up in the result.
            if (answers.empty()) return documents::mrCancel;
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    // The hook captures this, so it has to be replaced before the fixture is destroyed.
    void TearDown() override { documents::SetQuestionHook({}); }

    // Opens n pages (a.html, b.html...) and changes each.
    void OpenModified(TFileObjects& list, int n) {
        for (int i = 0; i < n; ++i) {
            const fs::path file = env.Root() / (std::string(1, char('a' + i)) + ".html");
            vorlan::test::WriteFileBytes(file, "<p>old</p>");
            files.push_back(file);
            ASSERT_TRUE(list.OpenDocument(file.string(), true));
            // Only the text in memory changes here; the file keeps its old bytes until something
            // saves it, which is how the tests tell saved from discarded.
            list.SetText(i, "<p>new " + std::to_string(i) + "</p>", false);
            ASSERT_TRUE(list.IsModified(i));
        }
    }

    std::deque<int> answers;
    std::vector<std::string> asked;
    std::vector<fs::path> files;
};

TEST_F(Closing, CancelOnTheSecondQuestionKeepsEverything) {
    TFileObjects list;
    OpenModified(list, 3);
    // No goes to c.html at index 2 and Cancel to b.html at index 1; a.html is not asked about.
    answers = {documents::mrNo, documents::mrCancel};
    EXPECT_FALSE(list.CloseAllDocuments());
    EXPECT_EQ(asked.size(), 2u);
    // The last one was closed unsaved (No); the other two are still open and modified.
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_TRUE(list.IsModified(0));
    EXPECT_TRUE(list.IsModified(1));
    EXPECT_EQ(vorlan::test::ReadFileBytes(files[2]), "<p>old</p>");
}

TEST_F(Closing, YesSavesNoDiscardsAndAllClose) {
    TFileObjects list;
    OpenModified(list, 3);
    // Yes is for files[2], No for files[1] and Yes for files[0].
    answers = {documents::mrYes, documents::mrNo, documents::mrYes};
    EXPECT_TRUE(list.CloseAllDocuments());
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetActiveIndex(), -1);
    EXPECT_NE(vorlan::test::ReadFileBytes(files[2]).find("new 2"), std::string::npos);
    EXPECT_EQ(vorlan::test::ReadFileBytes(files[1]), "<p>old</p>");
    EXPECT_NE(vorlan::test::ReadFileBytes(files[0]).find("new 0"), std::string::npos);
}

TEST_F(Closing, ClosingTheActiveDocumentMakesItsNeighbourCurrent) {
    TFileObjects list;
    OpenModified(list, 3);
    answers = {documents::mrNo};
    list.SelectDocument(1);
    EXPECT_TRUE(list.CloseDocument(1, false));
    // c.html moves from index 2 down to 1 and becomes current there. Closing it too leaves nothing
    // at index 1, so the current index falls to 0.
    EXPECT_EQ(list.GetActiveIndex(), 1);
    EXPECT_EQ(list.GetFileName(1), files[2].string());
    EXPECT_TRUE(list.CloseDocument(1, true));  // forced: no question
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(list.GetActiveIndex(), 0);
}

TEST_F(Closing, SaveModifiedFirstIsFalseWhenASaveFails) {
    TFileObjects list;
    OpenModified(list, 2);
    struct Case {
        int answer;
        bool breakSecond;
        bool expected;
    };
    const Case cases[] = {{documents::mrNo, false, false}, {documents::mrYes, true, false}, {documents::mrYes, false, true}};
    for (const auto& c : cases) {
        list.SetText(0, "<p>x</p>", false);
        list.SetText(1, "<p>y</p>", false);
        // There is one answer for two modified documents: a second question in the same call would
        // get Cancel from the hook.
        answers = {c.answer};
        // A folder in place of the file makes its save fail.
        if (c.breakSecond) {
            fs::remove(files[1]);
            fs::create_directories(files[1] / "sub");
        }
        const std::vector<std::string> names = {files[0].string(), files[1].string()};
        EXPECT_EQ(app::SaveModifiedDocumentsFirst(list, names), c.expected) << c.answer << c.breakSecond;
        // The folder has to go before the next case, whose save of files[1] must succeed.
        if (c.breakSecond) fs::remove_all(files[1]);
    }
    // Nothing modified among the names: no question.
    asked.clear();
    EXPECT_TRUE(app::SaveModifiedDocumentsFirst(list, {(env.Root() / "other.html").string()}));
    EXPECT_TRUE(asked.empty());
}

} // namespace
