// The sessions dialog over the session routines: the lists it shows (active document
// bold, missing files struck out), opening a session or single documents, deleting.
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "documents/document_sessions.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "documents/ui/document_sessions_dialog.h"
#include "foundation/global_options.h"
#include "platform/ansi_text.h"

namespace documents::test {
namespace {

namespace fs = std::filesystem;

// Questions and messages go to the hooks instead of windows and are collected for the checks. The
// hook reads answer at each call, so a test can change the reply between two clicks.
class SessionsDialogTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override
    {
        foundation::ResetGlobalOptionsToDefaults();
        SetQuestionHook([this](const AnsiString&, const AnsiString& text, int) {
            questions.push_back(text);
            return answer;
        });
        SetMessageHook([this](TMessageKind, const AnsiString&, const AnsiString& text) { messages.push_back(text); });
    }
    void TearDown() override
    {
        // The hooks hold a pointer to this fixture, so they must be gone before it is destroyed.
        SetQuestionHook({});
        SetMessageHook({});
    }
    AnsiString File(const std::string& name)
    {
        // The file's content is its own name; only its existence and path matter to the dialog.
        const fs::path path = env.Root() / name;
        vorlan::test::WriteFileBytes(path, name);
        return platform::NativeToAnsiPath(path.string());
    }

    std::vector<AnsiString> questions, messages;
    int answer = mrYes;
};

TEST_F(SessionsDialogTest, ListsOpensAndDeletesSessions)
{
    TFileObjects list;
    {
        TDLG_DocumentSessions empty(list);
        EXPECT_FALSE(empty.LoadSessionList());
        EXPECT_EQ(messages.size(), 1u) << "no sessions yet is said once";
    }
    const AnsiString a = File("a.html"), b = File("b.html"), c = File("c.html");
    list.OpenDocuments({a, b, c});
    ASSERT_EQ(list.GetCount(), 3);
    // Makes b.html the active document before saving, so the session remembers it and not the one
    // opened last.
    list.SelectDocument(1);
    // The function supplies the session name that the user would otherwise type.
    ASSERT_TRUE(SaveSession(list, [] { return std::optional<AnsiString>("dzien"); }));
    list.CloseAllDocuments();
    // Removed only after saving, so the session still lists three paths, the third without a file.
    fs::remove(platform::AnsiToNativePath(c));

    TDLG_DocumentSessions dialog(list);
    ASSERT_TRUE(dialog.LoadSessionList());
    ASSERT_EQ(dialog.LST_Sessions->topLevelItemCount(), 1);
    dialog.LST_Sessions->topLevelItem(0)->setSelected(true);
    QTreeWidget& docs = *dialog.LST_Documents;
    ASSERT_EQ(docs.topLevelItemCount(), 3);
    EXPECT_EQ(docs.topLevelItem(1)->text(0), "b.html");
    EXPECT_EQ(docs.topLevelItem(1)->text(1).toStdString(), b);
    EXPECT_EQ(TDLG_DocumentSessions::DocumentImage(docs, 0), kSessionDocumentImage);
    EXPECT_EQ(TDLG_DocumentSessions::DocumentImage(docs, 1), kSessionActiveImage);
    EXPECT_TRUE(docs.topLevelItem(1)->font(0).bold());
    EXPECT_EQ(TDLG_DocumentSessions::DocumentImage(docs, 2), -1);
    EXPECT_TRUE(docs.topLevelItem(2)->font(0).strikeOut());

    // One existing and one missing file are selected together, so the count of 1 below shows that
    // the missing one does not stop the other.
    docs.topLevelItem(0)->setSelected(true);
    docs.topLevelItem(2)->setSelected(true);
    dialog.BTN_OpenDoc->click();
    ASSERT_EQ(list.GetCount(), 1) << "the missing file is skipped";
    EXPECT_EQ(list.GetFileName(0), a);

    // With a.html kept, the session adds only b.html: a.html is not opened twice and c.html has no
    // file, which gives 2.
    answer = mrNo;  // keep a.html open
    dialog.BTN_OpenSession->click();
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetFileName(list.GetActiveIndex()), b);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // The row is made both selected and current before the delete. The answer is still mrNo here,
    // and the session is expected to go all the same.
    dialog.LST_Sessions->topLevelItem(0)->setSelected(true);
    dialog.LST_Sessions->setCurrentItem(dialog.LST_Sessions->topLevelItem(0));
    dialog.Przycisk_Usun->click();
    EXPECT_TRUE(SessionNames().empty());
    EXPECT_EQ(dialog.LST_Sessions->topLevelItemCount(), 0);
}

} // namespace
} // namespace documents::test
