// The job runner's local jobs, which need no server: a local delete of a synchronisation
// goes to the user's trash, never away for good.
#include <chrono>
#include <filesystem>
#include <thread>

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "remote/job_runner.h"

using namespace remote;
namespace fs = std::filesystem;

namespace {

// Hands out its jobs in order and records what became of each.
class ListSupplier : public TFtpRunningItemSupplier {
public:
    std::vector<TFtpRunningItem> jobs;
    std::vector<int> done, skipped;
    std::vector<std::pair<int, AnsiString>> failed;

    bool IsSynchronization() override { return true; }
    bool GetNextItem(std::unique_ptr<TFtpRunningItem>& job, int& id) override {
        if (next_ >= jobs.size()) return false;
        id = static_cast<int>(next_);
        job = std::make_unique<TFtpRunningItem>(jobs[next_++]);
        return true;
    }
    void ItemDone(int id) override { done.push_back(id); }
    void ItemFailed(int id, const AnsiString& message, const AnsiString&) override { failed.emplace_back(id, message); }
    void ItemSkipped(int id) override { skipped.push_back(id); }
    void SetProgress(const AnsiString&, int) override {}

private:
    size_t next_ = 0;
};

class JobRunnerLocal : public vorlan::test::IsolatedTest {
protected:
    void Run(ListSupplier& supplier) {
        TFtpRunning runner(supplier, "Synchronizacja", "test");
        runner.Questions.Ask = [](const AnsiString&, const AnsiString& text, int) {
            ADD_FAILURE() << "unexpected question: " << text;
            return 0;
        };
        runner.Start();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!runner.Finished() && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(runner.Finished());
    }
    static TFtpRunningItem DeleteJob(const fs::path& path, bool folder) {
        TFtpRunningItem job;
        job.Kind = TransferJobKind::DeleteLocal;
        job.LocalPath = path.string();
        job.IsFolder = folder;
        return job;
    }
};

} // namespace

TEST_F(JobRunnerLocal, DeleteLocalMovesFilesAndFoldersIntoTheTrash) {
    const fs::path site = env.Home() / "site";
    vorlan::test::WriteFileBytes(site / "old.html", "old page");
    vorlan::test::WriteFileBytes(site / "gone/a.css", "a{}");
    vorlan::test::WriteFileBytes(site / "keep.html", "kept");
    ListSupplier supplier;
    supplier.jobs = {DeleteJob(site / "old.html", false), DeleteJob(site / "gone", true),
                     DeleteJob(site / "never-there.html", false)};
    Run(supplier);

    EXPECT_EQ(supplier.done, (std::vector<int>{0, 1, 2}));  // an item already gone is no failure
    EXPECT_TRUE(supplier.failed.empty());
    EXPECT_FALSE(fs::exists(site / "old.html"));
    EXPECT_FALSE(fs::exists(site / "gone"));
    EXPECT_TRUE(fs::exists(site / "keep.html"));
    // The freedesktop trash of the (private) home holds both, with their contents.
    const fs::path trash = env.DataHome() / "Trash";
    EXPECT_EQ(vorlan::test::ReadFileBytes(trash / "files/old.html"), "old page");
    EXPECT_EQ(vorlan::test::ReadFileBytes(trash / "files/gone/a.css"), "a{}");
    EXPECT_TRUE(fs::exists(trash / "info/old.html.trashinfo"));
    EXPECT_TRUE(fs::exists(trash / "info/gone.trashinfo"));
}

TEST_F(JobRunnerLocal, AFreshHomeGetsItsTrashAndABlockedTrashKeepsTheItem) {
    // No data folder yet (a new account): the trash is made there.
    fs::remove_all(env.Home() / ".local");
    vorlan::test::WriteFileBytes(env.Home() / "site/page.html", "page");
    ListSupplier fresh;
    fresh.jobs = {DeleteJob(env.Home() / "site/page.html", false)};
    Run(fresh);
    EXPECT_EQ(fresh.done, std::vector<int>{0});
    EXPECT_EQ(vorlan::test::ReadFileBytes(env.DataHome() / "Trash/files/page.html"), "page");

    // A file in the trash's place: the item stays where it was and the job fails.
    fs::remove_all(env.DataHome() / "Trash");
    vorlan::test::WriteFileBytes(env.DataHome() / "Trash", "not a folder");
    vorlan::test::WriteFileBytes(env.Home() / "site/other.html", "other");
    ListSupplier blocked;
    blocked.jobs = {DeleteJob(env.Home() / "site/other.html", false)};
    Run(blocked);
    ASSERT_EQ(blocked.failed.size(), 1u);
    EXPECT_TRUE(blocked.done.empty());
    EXPECT_EQ(vorlan::test::ReadFileBytes(env.Home() / "site/other.html"), "other");
    EXPECT_FALSE(fs::exists(fs::current_path() / "files/other.html"));  // nothing strayed elsewhere
}
