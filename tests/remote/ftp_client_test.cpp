// The FTP client against real vsftpd servers on 127.0.0.1: explicit TLS with the data
// connections resuming the control session, certificate pinning, a refused AUTH TLS, the
// resume probe, cut and resumed uploads, companion files and locks.
#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "fake_peers.h"
#include "foundation/net_status.h"
#include "remote/ftp_client.h"
#include "remote/remote_text.h"
#include "test_servers.h"

using namespace remote;
using namespace remote_test;
namespace fs = std::filesystem;

namespace {

Vsftpd* gTls = nullptr;
Vsftpd* gPlain = nullptr;
Vsftpd* gImplicit = nullptr;

class FtpClient : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gTls = new Vsftpd;
        gTls->Start(true);
        gPlain = new Vsftpd;
        gPlain->Start(false);
        gImplicit = new Vsftpd;
        gImplicit->Start(true, true);
    }
    static void TearDownTestSuite() {
        for (Vsftpd* server : {gTls, gPlain, gImplicit}) {
            server->Stop();
            delete server;
        }
    }

    struct Recorder : TVorCacheChange {
        std::vector<std::string> events;
        void ItemDeleted(int, const AnsiString&, bool, const AnsiString& path, const AnsiString&, int) override {
            events.push_back("deleted " + path);
        }
        void ItemWritten(int, const AnsiString&, bool complete, std::int64_t size, bool folder,
                         const AnsiString& path, const AnsiString&, int) override {
            events.push_back(std::string(complete ? "written " : "partial ") + path + (folder ? " folder" : "") +
                             (complete ? "" : " " + std::to_string(size)));
        }
        void ItemRenamed(int, const AnsiString&, const AnsiString& n, const AnsiString& o, const AnsiString&,
                         int) override {
            events.push_back("renamed " + o + " " + n);
        }
    };

    std::unique_ptr<TVorClientFtp> MakeClient(Vsftpd& server, int security) {
        auto c = std::make_unique<TVorClientFtp>(owner);
        c->Host = "127.0.0.1";
        c->Port = server.port;
        c->Username = "anonymous";
        c->SecurityMode = security;
        c->ExtraCaFile = server.certs.caFile.string();
        c->OnLog = [this](const AnsiString& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            log += line + "\n";
        };
        owner.observers = {&recorder};
        return c;
    }

    std::string Log() {
        std::lock_guard<std::mutex> lock(logMutex);
        return log;
    }

    fs::path Local(const std::string& name) { return fs::temp_directory_path() / name; }

    DirectOwner owner;
    Recorder recorder;
    std::mutex logMutex;
    std::string log;
};

} // namespace

TEST_F(FtpClient, ExplicitTlsSessionShowsTheWireSequenceAndLocksInListings) {
    auto c = MakeClient(*gTls, kFtpExplicitTls | kFtpProtectData);
    c->Options.CanResumeTransfers = false;  // unknown yet: the probe runs
    bool probed = false;
    c->OnOptionsChanged = [&](const FtpServerOptions& o) { probed = o.CanResumeTransfers; };
    ASSERT_TRUE(c->Connect()) << c->LastErrorText() << Log();
    EXPECT_TRUE(probed);
    for (const char* line : {"> AUTH TLS", "> PBSZ 0", "> PROT P", "> REST 0", "> REST 1"})
        EXPECT_NE(Log().find(line), std::string::npos) << line;

    WriteText(Local("index.html"), "<p>hello</p>");
    ASSERT_TRUE(c->UploadFile("/pub/index.html", Local("index.html").string(), {}, false)) << c->LastErrorText();
    TFtpLock lock;
    lock.Author = "Jan";
    lock.Comment = "one\r\ntwo";
    ASSERT_TRUE(c->Lock("/pub/index.html", lock)) << c->LastErrorText();
    EXPECT_TRUE(fs::exists(gTls->pub / "index.html.lck"));

    auto list = c->ListFolder("/pub");
    ASSERT_TRUE(list) << c->LastErrorText();
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetItem(0)->Name, "index.html");
    EXPECT_TRUE(list->GetItem(0)->Locked);
    EXPECT_EQ(list->GetItem(0)->Size, 12);

    c->Behaviour.DoNotCheckForLock = false;
    std::unique_ptr<TVorLock> read;
    ASSERT_TRUE(c->ReadLock("/pub/index.html", read)) << c->LastErrorText();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Author, "Jan");
    EXPECT_EQ(dynamic_cast<TFtpLock&>(*read).Comment, "one\r\ntwo");
    ASSERT_TRUE(c->Unlock("/pub/index.html", {}));
    EXPECT_FALSE(fs::exists(gTls->pub / "index.html.lck"));

    // Deleting a document takes its ".add" companion along, and says so.
    WriteText(gTls->pub / "index.html.add", "state");
    recorder.events.clear();
    ASSERT_TRUE(c->DeleteFile("/pub/index.html", {}));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"deleted /pub/index.html", "deleted /pub/index.html.add"}));
    EXPECT_FALSE(fs::exists(gTls->pub / "index.html.add"));
}

TEST_F(FtpClient, FoldersRenamesAndSafeUploadsOverTls) {
    auto c = MakeClient(*gTls, kFtpExplicitTls | kFtpProtectData);
    ASSERT_TRUE(c->Connect()) << c->LastErrorText();
    ASSERT_TRUE(c->MakeFolder("/pub/site", {})) << c->LastErrorText();
    bool exists = false;
    ASSERT_TRUE(c->FolderExists("/pub/site", exists));
    EXPECT_TRUE(exists);
    WriteText(Local("a.html"), "first");
    ASSERT_TRUE(c->UploadFile("/pub/site/a.html", Local("a.html").string(), {}, false));
    WriteText(Local("a.html"), "second version");
    ASSERT_TRUE(c->UploadFileSafe("/pub/site/a.html", Local("a.html").string(), {})) << c->LastErrorText();
    EXPECT_EQ(ReadText(gTls->pub / "site/a.html"), "second version");
    ASSERT_TRUE(c->Rename("/pub/site/a.html", "/pub/site/b.html", {}, false)) << c->LastErrorText();
    ASSERT_TRUE(c->FileExists("/pub/site/b.html", exists));
    EXPECT_TRUE(exists);
    ASSERT_TRUE(c->FileExists("/pub/site/a.html", exists));
    EXPECT_FALSE(exists);
    ASSERT_TRUE(c->DownloadFileSafe("/pub/site/b.html", Local("b.html").string()));
    EXPECT_EQ(ReadText(Local("b.html")), "second version");
    // A missing file is a server answer: not retryable, the session stays.
    EXPECT_FALSE(c->DownloadFile("/pub/site/none.html", Local("none.html").string(), false));
    EXPECT_FALSE(c->IsRetryableError());
    EXPECT_EQ(c->LastErrorText().rfind("550", 0), 0u) << c->LastErrorText();
    EXPECT_TRUE(c->IsConnected());
    ASSERT_TRUE(c->RemoveFolder("/pub/site", false, {})) << c->LastErrorText();
    EXPECT_FALSE(fs::exists(gTls->pub / "site"));
}

TEST_F(FtpClient, CutUploadResumesFromTheServersSizeAndBytesArriveIntact) {
    constexpr size_t kSize = 6 << 20;
    WriteRandomFile(Local("big.bin"), kSize, 7);
    auto c = MakeClient(*gTls, kFtpExplicitTls | kFtpProtectData);
    ASSERT_TRUE(c->Connect()) << c->LastErrorText();
    // Abort from another thread once part of the file went out.
    std::atomic<bool> started{false};
    std::atomic<bool> aborted{false};
    c->OnProgress = [&](const AnsiString& text, int) {
        if (!text.empty()) started = true;
        // Held back until the cut: on a loaded machine the whole file could otherwise go out
        // before the other thread is given the core.
        if (started && !aborted) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    // The server must hold some bytes before the cut, or there is nothing to resume from
    // (on a loaded machine the first progress can come before any byte arrived).
    std::atomic<bool> done{false};
    std::thread aborter([&] {
        std::error_code ec;
        while (!done && !(started && fs::file_size(gTls->pub / "big.bin", ec) > 0 && !ec))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        c->Abort();
        aborted = true;
    });
    recorder.events.clear();
    EXPECT_FALSE(c->UploadFile("/pub/big.bin", Local("big.bin").string(), {}, false));
    done = true;
    aborter.join();
    EXPECT_TRUE(c->IsRetryableError());
    EXPECT_FALSE(c->IsConnected());
    EXPECT_LT(fs::file_size(gTls->pub / "big.bin"), kSize);
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.back().rfind("partial /pub/big.bin", 0), 0u);

    c->OnProgress = nullptr;
    log.clear();
    ASSERT_TRUE(c->UploadFile("/pub/big.bin", Local("big.bin").string(), {}, true)) << c->LastErrorText();
    // The upload went on from the size the server reported, not from the start.
    const size_t sizeReply = Log().find("< 213 ");
    ASSERT_NE(sizeReply, std::string::npos) << Log();
    const std::string serverSize = Log().substr(sizeReply + 6, Log().find('\n', sizeReply) - sizeReply - 6);
    EXPECT_GT(std::stoll(serverSize), 0);
    EXPECT_NE(Log().find("> REST " + serverSize + "\n"), std::string::npos) << Log();
    EXPECT_EQ(FileSha256((gTls->pub / "big.bin").string()), FileSha256(Local("big.bin").string()));

    // A download resumed from a local part gives the same bytes.
    fs::copy_file(Local("big.bin"), Local("part.bin"), fs::copy_options::overwrite_existing);
    fs::resize_file(Local("part.bin"), kSize / 3);
    ASSERT_TRUE(c->DownloadFile("/pub/big.bin", Local("part.bin").string(), true)) << c->LastErrorText();
    EXPECT_EQ(FileSha256(Local("part.bin").string()), FileSha256(Local("big.bin").string()));
}

TEST_F(FtpClient, UnknownCertificateIsRefusedUntilPinned) {
    auto c = MakeClient(*gTls, kFtpExplicitTls | kFtpProtectData);
    c->ExtraCaFile.clear();  // the test CA is unknown now
    std::vector<std::string> asked;
    c->OnCertificateQuestion = [&](const CertificateQuestion& q) {
        asked.push_back(q.Fingerprint);
        return false;
    };
    EXPECT_FALSE(c->Connect());
    EXPECT_EQ(c->LastErrorText().rfind("SSL: ", 0), 0u) << c->LastErrorText();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].size(), 95u);  // 32 hex pairs
    EXPECT_EQ(Log().find("> USER"), std::string::npos);

    AnsiString pinned;
    c->OnCertificateQuestion = [](const CertificateQuestion&) { return true; };
    c->OnCertificatePinned = [&](const AnsiString& fp) { pinned = fp; };
    ASSERT_TRUE(c->Connect()) << c->LastErrorText();
    EXPECT_EQ(pinned, asked[0]);

    // A pinned fingerprint is enough on its own; another one is not.
    for (const auto& [pin, ok] : {std::pair<std::string, bool>{pinned, true}, {std::string(95, 'a'), false}}) {
        auto d = MakeClient(*gTls, kFtpExplicitTls);
        d->ExtraCaFile.clear();
        d->PinnedCertificate = pin;
        EXPECT_EQ(d->Connect(), ok) << d->LastErrorText();
    }
}

// An FTPS upload whose data went out but whose final answer never comes: the inactivity
// limit ends it with the reason, as for the other protocols, never an empty text.
TEST_F(FtpClient, AnUploadWhoseLastAnswerNeverComesSaysWhy) {
    // Large enough that the upload is still going when the file shows on the server: the
    // control line is stalled before the final answer can pass.
    WriteRandomFile(Local("unanswered.bin"), 32u << 20, 9);
    StallingRelay relay(gTls->port);
    auto c = MakeClient(*gTls, kFtpExplicitTls | kFtpProtectData);
    c->Port = relay.Port();
    c->InactivityTimeoutMs = 1500;
    ASSERT_TRUE(c->Connect()) << c->LastErrorText();
    // Data flows only after the 150 was read: from then on the control line is silent.
    std::atomic<bool> done{false};
    std::thread staller([&] {
        std::error_code ec;
        while (!done && !(fs::exists(gTls->pub / "unanswered.bin", ec) && fs::file_size(gTls->pub / "unanswered.bin", ec) > 0))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        relay.Stall();
    });
    const bool ok = c->UploadFile("/pub/unanswered.bin", Local("unanswered.bin").string(), {}, false);
    done = true;
    staller.join();
    EXPECT_FALSE(ok);
    EXPECT_TRUE(c->IsRetryableError());
    EXPECT_EQ(c->LastErrorText(), foundation::SocketErrorText(10060)) << Log();
    fs::remove(gTls->pub / "unanswered.bin");
}

// A server that sends a byte now and then never lets the socket time out, yet moves less
// than the low-speed limit: the transfer ends with the time-out, a line that moves goes on.
TEST_F(FtpClient, ATrickleBelowTheLowSpeedLimitEndsTheTransfer) {
    FakeFtp server;
    server.files = {{"/t.bin", std::string(200, 'x')}};
    server.listing = std::string(200, ' ');
    server.trickleMs = 3000;
    const struct {
        const char* what;
        std::function<bool(TVorClientFtp&)> run;
    } cases[] = {
        {"download", [&](TVorClientFtp& c) { return c.DownloadFile("/t.bin", Local("trickle.bin").string(), false); }},
        {"listing", [&](TVorClientFtp& c) { return c.ListFolder("/") != nullptr; }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto c = std::make_unique<TVorClientFtp>(owner);
        c->Host = "127.0.0.1";
        c->Port = server.Port();
        c->Username = "anonymous";
        // Four bytes are asked for in every four seconds; a byte comes every three.
        c->InactivityTimeoutMs = 4000;
        ASSERT_TRUE(c->Connect()) << c->LastErrorText();
        auto operation = std::async(std::launch::async, [&] { return k.run(*c); });
        const bool answered = operation.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        if (!answered) c->Abort();  // the old trickle: let the test end
        const bool ok = operation.get();
        EXPECT_TRUE(answered) << "the transfer went on";
        EXPECT_FALSE(ok);
        EXPECT_TRUE(c->IsRetryableError());
        EXPECT_EQ(c->LastErrorText(), foundation::SocketErrorText(10060));
    }
    fs::remove(Local("trickle.bin"));
}

TEST_F(FtpClient, ImplicitTlsSpeaksTlsFromTheFirstByte) {
    auto c = MakeClient(*gImplicit, kFtpImplicitTls | kFtpProtectData);
    ASSERT_TRUE(c->Connect()) << c->LastErrorText() << Log();
    EXPECT_EQ(Log().find("> AUTH TLS"), std::string::npos);
    EXPECT_NE(Log().find("> PROT P"), std::string::npos);
    WriteText(Local("implicit.html"), "over implicit TLS");
    ASSERT_TRUE(c->UploadFile("/pub/implicit.html", Local("implicit.html").string(), {}, false)) << c->LastErrorText();
    EXPECT_EQ(ReadText(gImplicit->pub / "implicit.html"), "over implicit TLS");
}

TEST_F(FtpClient, RefusedAuthTlsFailsBeforeTheAccountIsSent) {
    auto c = MakeClient(*gPlain, kFtpExplicitTls | kFtpProtectData);
    c->Username = "jan";
    c->Password = "tajne haslo";
    EXPECT_FALSE(c->Connect());
    EXPECT_TRUE(c->IsRetryableError());
    EXPECT_NE(Log().find("> AUTH TLS"), std::string::npos);
    EXPECT_EQ(Log().find("> USER"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("> PASS"), std::string::npos);
    EXPECT_EQ(Log().find("tajne"), std::string::npos);
    // Without encryption asked the same server is fine, in active mode too.
    auto plain = MakeClient(*gPlain, kFtpProtectData);  // data protection alone asks for nothing
    plain->Options.PassiveMode = false;
    ASSERT_TRUE(plain->Connect()) << plain->LastErrorText();
    EXPECT_TRUE(plain->ListFolder("/pub"));
    EXPECT_TRUE(plain->SendKeepAlive(2));  // an error reply still shows the link is alive
}

TEST_F(FtpClient, LogsInThroughARealProxyNamingTheServerInTheUserName) {
    // ftp-proxy takes "USER login@host:port" and connects there for us.
    const std::string binary = RequireProgram("/usr/sbin/ftp-proxy");
    const fs::path folder = MakeServerFolder("ftp-proxy");
    int proxyPort = 0;
    ServerProcess proxy;
    const bool started = StartOnFreePort(proxyPort, 0, [&](int chosen) {
        std::string conf = "[-Global-]\nListen 127.0.0.1\nPort " + std::to_string(chosen) +
                           "\nAllowMagicUser yes\nDestinationAddress 127.0.0.1\nDestinationPort 1\n";
        if (::geteuid() == 0) conf += "User nobody\nGroup nogroup\n";
        WriteText(folder / "ftp-proxy.conf", conf);
        return proxy.Start({binary, "-d", "-n", "-f", (folder / "ftp-proxy.conf").string()}, chosen,
                           folder / "proxy.log");
    });
    ASSERT_TRUE(started) << ReadText(folder / "proxy.log");

    auto c = MakeClient(*gPlain, 0);
    c->Password = "adres@example.org";
    c->Behaviour.Proxy = {5, "127.0.0.1", proxyPort, "", ""};
    ASSERT_TRUE(c->Connect()) << c->LastErrorText() << Log();
    EXPECT_NE(Log().find("> USER anonymous@127.0.0.1:" + std::to_string(gPlain->port)), std::string::npos) << Log();
    WriteText(Local("przez-proxy.txt"), "tekst przez serwer po\x9crednicz\xb9cy");
    ASSERT_TRUE(c->UploadFile("/pub/przez-proxy.txt", Local("przez-proxy.txt").string(), {}, false))
        << c->LastErrorText();
    EXPECT_EQ(ReadText(gPlain->pub / "przez-proxy.txt"), ReadText(Local("przez-proxy.txt")));
    const auto listing = c->ListFolder("/pub");
    ASSERT_TRUE(listing);
    EXPECT_GE(listing->IndexOfName("przez-proxy.txt"), 0);
    c->Disconnect();
    fs::remove(gPlain->pub / "przez-proxy.txt");

    // A style the client does not know fails the log-in with a clear text.
    auto unknown = MakeClient(*gPlain, 0);
    unknown->Behaviour.Proxy = {7, "127.0.0.1", proxyPort, "", ""};
    EXPECT_FALSE(unknown->Connect());
    EXPECT_NE(unknown->LastErrorText().find(Txt("pośredniczący")), std::string::npos) << unknown->LastErrorText();
    proxy.Stop();
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// The connection thread over the same servers: commands on a worker while the main
// thread's event loop runs, abort, and change notices delivered on the main thread.
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include "remote/connection_thread.h"

namespace {

struct MainThreadRecorder : TVorCacheChange {
    std::vector<std::string> events;
    bool allOnMainThread = true;
    void Check() { allOnMainThread = allOnMainThread && QThread::currentThread() == qApp->thread(); }
    void ListingReceived(int kind, const AnsiString&, const TVorListItems& items, const AnsiString& folder,
                         const AnsiString&, int) override {
        Check();
        events.push_back("listed " + std::to_string(kind) + " " + folder + " " + std::to_string(items.Count()));
    }
    void ItemWritten(int, const AnsiString&, bool complete, std::int64_t, bool, const AnsiString& path,
                     const AnsiString&, int) override {
        Check();
        events.push_back(std::string(complete ? "written " : "partial ") + path);
    }
};

} // namespace

TEST_F(FtpClient, ThreadRunsCommandsWhileTheMainLoopRunsAndAbortReturnsAtOnce) {
    MainThreadRecorder offline;
    SetOfflineCacheRecipient(&offline);
    struct Reset {
        ~Reset() { SetOfflineCacheRecipient(nullptr); }
    } reset;
    constexpr size_t kSize = 24 << 20;
    WriteRandomFile(gTls->pub / "large.bin", kSize, 11);
    ::chmod((gTls->pub / "large.bin").c_str(), 0644);

    bool abortNow = false;
    TVorClientFtpThread thread("test", [&](TVorClientFtpThread&, bool& abort) { abort = abortNow; });
    thread.SetSecurityMode(kFtpExplicitTls | kFtpProtectData);
    thread.SetHost("127.0.0.1");
    thread.SetPort(gTls->port);
    thread.SetUsername("anonymous");
    static_cast<TVorClientFtp&>(thread.Client()).ExtraCaFile = gTls->certs.caFile.string();
    std::vector<std::string> logLines;
    thread.OnLogLine = [&](const AnsiString& line, const AnsiString& source) {
        EXPECT_EQ(source, "test");
        logLines.push_back(line);
    };
    ASSERT_TRUE(thread.Connect()) << thread.GetLastErrorText();
    EXPECT_TRUE(thread.Connected());
    EXPECT_FALSE(logLines.empty());
    auto list = thread.ListFolder("/pub");
    ASSERT_TRUE(list);
    ASSERT_FALSE(offline.events.empty());
    EXPECT_EQ(offline.events.back().rfind("listed 0 /pub/", 0), 0u);
    EXPECT_TRUE(offline.allOnMainThread);

    // A timer of the main thread keeps firing during a transfer; a second command started
    // from a handler while one runs is refused at once.
    int ticks = 0;
    bool secondRefused = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    thread.OnProgress = [&](TVorClientFtpThread& t, const AnsiString& text, int) {
        if (text.empty() || abortNow) return;
        bool exists = false;
        secondRefused = !t.FileExists("/pub/large.bin", exists);
        abortNow = true;
    };
    // The worker holds on in its first progress report until the caller has returned, so the
    // abort always meets a transfer that is still running.
    std::atomic<bool> callerReturned{false};
    const auto forward = thread.Client().OnProgress;
    thread.Client().OnProgress = [&, forward](const AnsiString& text, int percent) {
        forward(text, percent);
        for (int i = 0; i < 1000 && !text.empty() && !callerReturned; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    const bool downloaded = thread.DownloadFile("/pub/large.bin", Local("large.bin").string(), false);
    callerReturned = true;
    timer.stop();
    EXPECT_FALSE(downloaded);
    EXPECT_TRUE(thread.Aborted());
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(secondRefused);
    EXPECT_LT(fs::file_size(Local("large.bin")), kSize);

    // The next command waits for the worker to finish the broken one; the thread is left
    // disconnected and connects again.
    abortNow = false;
    thread.OnProgress = nullptr;
    EXPECT_FALSE(thread.IsConnected());
    EXPECT_FALSE(thread.Connected());
    ASSERT_TRUE(thread.Connect()) << thread.GetLastErrorText();
    ASSERT_TRUE(thread.DownloadFile("/pub/large.bin", Local("large.bin").string(), false));
    EXPECT_EQ(FileSha256(Local("large.bin").string()), FileSha256((gTls->pub / "large.bin").string()));
    thread.Disconnect();
    fs::remove(gTls->pub / "large.bin");
}

TEST_F(FtpClient, ThreadSwitchesClientsByKindAndAsksForMissingPasswords) {
    TVorClientFtpThread thread({}, nullptr);
    thread.SetIsDav(true);
    thread.SetIsSftp(true);
    EXPECT_TRUE(thread.IsSftp());
    EXPECT_FALSE(thread.IsDav());
    EXPECT_NE(dynamic_cast<TVorClientSftp*>(&thread.Client()), nullptr);
    thread.SetHost("h");
    thread.SetIsSftp(true);  // unchanged: the same client keeps its values
    EXPECT_EQ(thread.GetHost(), "h");
    EXPECT_TRUE(thread.SendKeepAlive(0));  // no traffic for SFTP

    thread.SetIsSftp(false);
    thread.SetIsDav(true);
    EXPECT_TRUE(thread.Connect());
    AnsiString home;
    EXPECT_FALSE(thread.GetHomeFolder(home));

    thread.SetIsDav(false);
    thread.SetUsername("jan");
    std::vector<AnsiString> labels;
    AnsiString reply = "   ";
    thread.AskPassword = [&](const AnsiString&, const AnsiString& label, bool, AnsiString& answer) {
        labels.push_back(label);
        answer = reply;
        return true;
    };
    EXPECT_FALSE(thread.AskMissingCredentials());  // blanks count as Cancel
    reply = " tajne ";
    EXPECT_TRUE(thread.AskMissingCredentials());
    EXPECT_EQ(thread.GetPassword(), "tajne");
    EXPECT_EQ(labels, (std::vector<AnsiString>{Txt("Podaj hasło dostępu:"), Txt("Podaj hasło dostępu:")}));
    EXPECT_TRUE(thread.AskMissingCredentials());  // a password is there now: no question
    EXPECT_EQ(labels.size(), 2u);
}

TEST(ConnectionThread, CallsPostedByAThreadThatIsGoneAreDropped) {
    int delivered = 0;
    {
        TVorClientFtpThread thread("(test)", nullptr);
        thread.OnStatusText = [&](TVorClientFtpThread&, const AnsiString&) { ++delivered; };
        thread.OnProgress = [&](TVorClientFtpThread&, const AnsiString&, int) { ++delivered; };
        thread.OnLogLine = [&](const AnsiString&, const AnsiString&) { ++delivered; };
        // What a client reports just before its thread is freed arrives after it.
        thread.Client().OnStatusText("Roz\xb3\xb9czanie...");
        thread.Client().OnProgress("", 100);
        thread.Client().OnLog("221 Goodbye.");
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 0);
}
