// The queue file: numbering, skipped sections, encrypted passwords; editing rules.
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/settings_store.h"
#include "foundation/user_data_folder.h"
#include "remote/remote_text.h"
#include "remote/transfer_queue.h"

using namespace remote;

namespace {

// The path to the user data folder is a global in `foundation`, so a test that sets it clears it
// again at its end; otherwise a later test would resolve its queue file in a folder that belonged
// to this one.
class TransferQueue : public vorlan::test::IsolatedTest {
protected:
    AnsiString File() { return (env.TempDir() / "Settings/ftpqueue.dat").string(); }
};

// The port is left at its default, which the duplicate and password checks below match as 21. The
// double and trailing blanks in the password show up any trimming on the way through the file, and
// the size does not fit in 32 bits.
TFtpQueueItem Upload(const char* remote, const char* local) {
    TFtpQueueItem item;
    item.ServerName = "example.org";
    item.ServerUsername = "jan";
    item.ServerPassword = "with  two blanks ";
    item.ServerSftpPrivateKeyPassphrase = "a b";
    item.RemotePath = remote;
    item.LocalPath = local;
    item.TaskKind = 0;
    item.FileSize = 5000000000LL;
    return item;
}

} // namespace

TEST_F(TransferQueue, FileRoundTripKeepsSecretsEncryptedAndStopsAtTheFirstGap) {
    TFtpQueue queue;
    queue.AddItem(Upload("/www/a.html", "/site/a.html"));
    // For a rename, `LocalPath` carries the new name on the server.
    TFtpQueueItem rename = Upload("/www/a.html", "/www/b.html");
    rename.TaskKind = 3;
    queue.AddItem(rename);
    ASSERT_TRUE(queue.SaveQueueToFile(File()));
    const std::string text = vorlan::test::ReadFileBytes(File());
    EXPECT_EQ(text.find("with"), std::string::npos);  // no secret in clear
    // The numbers in the file are not those in memory: kinds 0 and 3 are stored as 2 and 4.
    EXPECT_NE(text.find("TaskType=2\r\n"), std::string::npos);
    EXPECT_NE(text.find("TaskType=4\r\n"), std::string::npos);

    TFtpQueue back;
    back.LoadQueueFromFile(File());
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetItem(0)->ServerPassword, "with  two blanks ");
    EXPECT_EQ(back.GetItem(0)->ServerSftpPrivateKeyPassphrase, "a b");
    EXPECT_EQ(back.GetItem(0)->FileSize, 5000000000LL);
    EXPECT_EQ(back.GetItem(1)->TaskKind, 3);
    EXPECT_EQ(back.GetItem(1)->LocalPath, "/www/b.html");
    // Moving and removing address an item by its Id, so loaded items need distinct ones.
    EXPECT_NE(back.GetItem(0)->Id, back.GetItem(1)->Id);

    const struct {
        const char* file;
        int count;
    } cases[] = {
        {"[item1]\r\nTaskType=2\r\nRemotePath=/a\r\n[item3]\r\nTaskType=1\r\nRemotePath=/c\r\n", 1},
        {"[item1]\r\nTaskType=9\r\n[item2]\r\nTaskType=3\r\nRemotePath=/b\r\n", 1},
        {"[item1]\r\nRemotePath=/no-type\r\n", 0},
        {"", 0},
    };
    // A missing section ends the reading, so item3 is not reached without item2. A section with an
    // unknown type (9) is only skipped, and item2 after it still loads. A section without a type
    // gives no item.
    for (const auto& c : cases) {
        vorlan::test::WriteFileBytes(File(), c.file);
        TFtpQueue q;
        q.LoadQueueFromFile(File());
        EXPECT_EQ(q.GetCount(), c.count) << c.file;
        if (c.count) {
            // None of the sections names a port, so this is the default.
            EXPECT_EQ(q.GetItem(0)->ServerPort, 21);
        }
    }
    TFtpQueue missing;
    missing.LoadQueueFromFile((env.TempDir() / "none.dat").string());
    EXPECT_EQ(missing.GetCount(), 0);
}

TEST_F(TransferQueue, DuplicatesProjectFilesAndPasswordUpdates) {
    TFtpQueue queue;
    queue.AddItem(Upload("/www/a.html", "/site/a.html"));
    // Only the case of the local path differs, and that still counts as a duplicate.
    EXPECT_TRUE(queue.FindDuplicate(Upload("/www/a.html", "/SITE/A.html")));
    TFtpQueueItem download = Upload("/www/a.html", "/other/a.html");
    download.TaskKind = 1;
    queue.AddItem(download);
    download.LocalPath = "/elsewhere/a.html";
    // The same remote file fetched to another local path is a separate task.
    EXPECT_FALSE(queue.FindDuplicate(download));
    // Host and user match regardless of case, but the port must be equal.
    EXPECT_TRUE(queue.HasQueuedDownload("EXAMPLE.org", 21, "JAN", "/www/a.html"));
    EXPECT_FALSE(queue.HasQueuedDownload("example.org", 22, "jan", "/www/a.html"));
    queue.UpdateQueuedPassword(false, false, "example.org", 21, "Jan", "new");
    EXPECT_EQ(queue.GetItem(1)->ServerPassword, "new");

    foundation::UserDataFolder = env.UserDataDir().string() + "/";
    foundation::WriteSettingBool("Main", "QueueForProjects", true);
    // The colon and the slash each become "_" in the file name, while the blank stays.
    queue.ActiveProjectName = [] { return AnsiString("My: site/2"); };
    EXPECT_EQ(queue.QueueFileName(), env.UserDataDir().string() + "/Settings/PublishingQueue/My_ site_2_pubqueue.dat");
    // Without a project callback the common file is used, even though the project setting is still
    // on. `again` has no callback either, so it loads the file just saved.
    queue.ActiveProjectName = nullptr;
    EXPECT_EQ(queue.QueueFileName(), env.UserDataDir().string() + "/Settings/ftpqueue.dat");
    ASSERT_TRUE(queue.SaveQueue());
    TFtpQueue again;
    again.LoadQueue();
    EXPECT_EQ(again.GetCount(), 2);
    foundation::UserDataFolder.clear();
}

TEST_F(TransferQueue, MovesAndRemovals) {
    TFtpQueue queue;
    foundation::UserDataFolder = env.UserDataDir().string() + "/";
    for (const char* name : {"/a", "/b", "/c"}) queue.AddItem(Upload(name, "/l"));
    // Ids are taken before the moves because the indexes shift.
    const int a = queue.GetItem(0)->Id, c = queue.GetItem(2)->Id;
    queue.MoveItemUp(a);  // already first
    queue.MoveItemDown(c);  // already last
    // The two moves at the ends changed nothing, so a, b, c becomes a, c, b here.
    queue.MoveItemUp(c);
    EXPECT_EQ(queue.GetItem(1)->RemotePath, "/c");
    queue.RemoveItem(a, true);
    EXPECT_EQ(queue.GetCount(), 2);
    queue.ClearQueue();
    EXPECT_EQ(queue.GetCount(), 0);
    foundation::UserDataFolder.clear();
}
