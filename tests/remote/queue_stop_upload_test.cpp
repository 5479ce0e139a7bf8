// Stop during a queued upload to a slow real FTP server: the data connection is reset, so
// the server records a failed transfer instead of storing what was queued as the whole file;
// a safe transfer leaves the live page as it was, and an upload to the page's own name is
// said to have left it incomplete and stays queued.
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/settings_store.h"
#include "remote/remote_text.h"
#include "remote/transfer_queue.h"
#include "test_servers.h"

using namespace remote;
using namespace remote_test;
namespace fs = std::filesystem;

namespace {

// A page people write: lines of text, tabs, mixed line breaks, references as text.
std::string BigPage(size_t size) {
    std::string page = "<html>\r\n<body>\n";
    for (int i = 0; page.size() < size; ++i) {
        page += "\t<p class=\"x\">Akapit " + std::to_string(i) + " &#20013; za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1";
        page += i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r";
    }
    page.resize(size);
    return page;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The largest file in the folder.
std::uintmax_t LargestFile(const fs::path& folder) {
    std::uintmax_t largest = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) largest = std::max(largest, e.file_size(ec));
    return largest;
}

class QueueStopUpload : public vorlan::test::IsolatedTest {};

} // namespace

TEST_F(QueueStopUpload, StopResetsTheDataConnectionAndNeverPassesACutPageForAWholeOne) {
    const std::string oldPage = "OLD COMPLETE PAGE\r\n";
    // More than the sockets on both ends can hold at the Stop, so the upload is mid-way.
    const std::string page = BigPage(24u << 20);
    const fs::path local = env.Home() / "big.html";
    vorlan::test::WriteFileBytes(local, page);

    struct Case {
        const char* name;
        bool safe;
    };
    for (const Case& c : {Case{"safe transfer", true}, Case{"to the page's own name", false}}) {
        SCOPED_TRACE(c.name);
        const fs::path transfers = env.Home() / (std::string("transfers-") + (c.safe ? "safe" : "direct") + ".log");
        Vsftpd server;
        server.extraConfig = "anon_max_rate=1000000\nxferlog_enable=YES\nvsftpd_log_file=" + transfers.string() + "\n";
        server.Start(false);
        WriteText(server.pub / "big.html", oldPage);
        fs::permissions(server.pub / "big.html", fs::perms(0666));
        foundation::WriteSettingBool("Main", "FTP_QueueSafeTransfers", c.safe);

        TFtpQueue queue;
        queue.Ui.Ask = [](const AnsiString&, const AnsiString& text, int) {
            ADD_FAILURE() << text;
            return 0;
        };
        std::vector<AnsiString> warnings;
        queue.Ui.Warning = [&](const AnsiString&, const AnsiString& text) { warnings.push_back(text); };
        queue.Ui.Error = [](const AnsiString&, const AnsiString& text) { ADD_FAILURE() << text; };
        queue.Questions.Overwrite = [](const AnsiString&, const AnsiString&, const AnsiString&, bool, bool&) {
            return 20;  // "Tak, Nadpisz"
        };
        TFtpQueueItem item;
        item.ServerName = "127.0.0.1";
        item.ServerPort = server.port;
        item.ServerUsername = "anonymous";
        item.ServerPassword = "guest";
        item.TaskKind = 0;
        item.RemotePath = "/pub/big.html";
        item.LocalPath = local.string();
        ASSERT_TRUE(queue.AddItem(item));
        queue.StartQueue();
        // Stop once the server holds a megabyte of the new page.
        while (queue.Running() && LargestFile(server.pub) < (1u << 20))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(queue.Running()) << "the upload ended before the Stop: "
                                     << (queue.GetCount() ? queue.GetItem(0)->Status : AnsiString("done"));
        queue.StopQueue();
        while (queue.Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

        // The server ends the transfer when it meets the reset (or, without one, after it
        // has read everything that was queued).
        for (int i = 0; i < 3000 && ReadAll(transfers).find("UPLOAD") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string record = ReadAll(transfers);
        EXPECT_NE(record.find("FAIL UPLOAD"), std::string::npos) << record;
        EXPECT_EQ(record.find("OK UPLOAD"), std::string::npos) << record;

        ASSERT_EQ(queue.GetCount(), 1);  // kept to send again
        if (c.safe) {
            EXPECT_EQ(ReadAll(server.pub / "big.html"), oldPage);
            EXPECT_TRUE(queue.GetItem(0)->Status.empty()) << queue.GetItem(0)->Status;
            EXPECT_TRUE(warnings.empty());
        } else {
            EXPECT_LT(fs::file_size(server.pub / "big.html"), page.size());
            EXPECT_EQ(queue.GetItem(0)->Status, Txt("PRZERWANO: plik na serwerze jest niekompletny"));
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("/pub/big.html"), AnsiString::npos) << warnings[0];
        }
        server.Stop();
    }
}
