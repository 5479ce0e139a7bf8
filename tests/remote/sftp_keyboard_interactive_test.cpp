// SFTP log-in by password against a real sshd that offers keyboard-interactive only
// (PAM). The sshd runs in a private mount namespace where its PAM service file is our
// own: a pam_exec check of the answer against a file in the test's private folder. No
// system file or user changes; the machine's own PAM setup stays as it is.
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "remote/remote_text.h"
#include "remote/sftp_client.h"
#include "test_servers.h"

using namespace remote;
using namespace remote_test;
namespace fs = std::filesystem;

namespace {

// With blanks and a Polish letter, as users type them.
const std::string kPassword = "kbd tajne h\xC3\xA4s\xC5\x82o 7";

struct KbdSshd {
    fs::path folder;
    int port = 0;
    ServerProcess process;

    void Setup() {
        const std::string keygen = RequireProgram("/usr/bin/ssh-keygen");
        const std::string sshd = RequireProgram("/usr/sbin/sshd");
        const std::string unshare = RequireProgram("/usr/bin/unshare");
        RequireProgram("/bin/bash");
        ASSERT_TRUE(fs::exists("/lib/x86_64-linux-gnu/security/pam_exec.so") ||
                    fs::exists("/usr/lib/x86_64-linux-gnu/security/pam_exec.so"))
            << "pam_exec.so is missing: install libpam-modules with scripts/install-deps.";
        folder = MakeServerFolder("sshd-kbd");
        std::error_code ec;
        fs::create_directories("/run/sshd", ec);  // sshd's privilege separation folder
        ASSERT_EQ(RunProgram({keygen, "-q", "-t", "ed25519", "-N", "", "-f", (folder / "hostkey").string()}), 0);
        // The expected answer stays in a private file; the check reads the typed one from
        // its standard input (pam_exec ends it with a NUL).
        WriteText(folder / "answer", kPassword);
        ::chmod((folder / "answer").c_str(), 0600);
        WriteText(folder / "check",
                  "#!/bin/bash\nIFS= read -r -d '' given\n[ \"$given\" == \"$(cat -- \"$1\")\" ]\n");
        ::chmod((folder / "check").c_str(), 0700);
        // The service file sshd reads as "sshd"; pam_permit after the check lets sshd set
        // credentials once the check has passed.
        fs::create_directories(folder / "pam.d");
        WriteText(folder / "pam.d/sshd", "auth requisite pam_exec.so expose_authtok quiet " +
                                             (folder / "check").string() + " " + (folder / "answer").string() +
                                             "\nauth required pam_permit.so\naccount required pam_permit.so\n"
                                             "session required pam_permit.so\npassword required pam_deny.so\n");
        const bool started = StartOnFreePort(port, 0, [&](int chosen) {
            WriteText(folder / "sshd_config",
                      "Port " + std::to_string(chosen) + "\nListenAddress 127.0.0.1\nHostKey " +
                          (folder / "hostkey").string() + "\nPidFile " + (folder / "sshd.pid").string() +
                          "\nPermitRootLogin yes\nPubkeyAuthentication no\nPasswordAuthentication no\n"
                          "KbdInteractiveAuthentication yes\nUsePAM yes\nSubsystem sftp internal-sftp\n"
                          "LogLevel VERBOSE\n");
            // Paths reach the shell as arguments, never inside its script.
            return process.Start({unshare, "--mount", "--propagation", "private", "/bin/sh", "-c",
                                  "mount --bind \"$1\" /etc/pam.d && exec \"$2\" -D -e -f \"$3\"", "sh",
                                  (folder / "pam.d").string(), sshd, (folder / "sshd_config").string()},
                                 chosen, folder / "server.log");
        });
        ASSERT_TRUE(started) << "sshd with its own PAM service did not start (it needs a private mount "
                                "namespace, i.e. root): "
                             << ReadText(folder / "server.log");
    }
    void Teardown() {
        process.Stop();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

KbdSshd* gKbdServer = nullptr;

class SftpKeyboardInteractive : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gKbdServer = new KbdSshd;
        gKbdServer->Setup();
    }
    static void TearDownTestSuite() {
        gKbdServer->Teardown();
        delete gKbdServer;
    }
    void SetUp() override {
        if (!gKbdServer->process.Pid() || gKbdServer->process.Pid() < 0) GTEST_FAIL() << "the test sshd is not running";
    }

    std::unique_ptr<TVorClientSftp> MakeClient(const std::string& password) {
        auto c = std::make_unique<TVorClientSftp>(owner);
        c->Host = "127.0.0.1";
        c->Port = gKbdServer->port;
        c->Username = getpwuid(getuid())->pw_name;
        c->AuthMode = 0;
        c->Password = password;
        c->OnLog = [this](const AnsiString& line) { log += line + "\n"; };
        c->OnHostKeyQuestion = [](const AnsiString&, const AnsiString&) { return true; };
        return c;
    }

    DirectOwner owner;
    std::string log;
};

} // namespace

TEST_F(SftpKeyboardInteractive, TheRightAnswerLogsInAndTheSessionWorks) {
    auto c = MakeClient(kPassword);
    ASSERT_TRUE(c->Connect()) << c->LastErrorText() << "\n" << log << ReadText(gKbdServer->folder / "server.log");
    EXPECT_NE(log.find("> SSH AUTH keyboard-interactive retry"), std::string::npos) << log;
    EXPECT_NE(log.find("< SFTP INIT OK"), std::string::npos) << log;
    AnsiString home;
    ASSERT_TRUE(c->GetCurrentFolder(home)) << c->LastErrorText();
    EXPECT_EQ(home, getpwuid(getuid())->pw_dir);
    bool exists = false;
    ASSERT_TRUE(c->FolderExists(gKbdServer->folder.string(), exists));
    EXPECT_TRUE(exists);
    c->Disconnect();
    EXPECT_FALSE(c->IsConnected());
    EXPECT_NE(ReadText(gKbdServer->folder / "server.log").find("Accepted keyboard-interactive/pam"), std::string::npos);
    EXPECT_EQ(log.find(kPassword), std::string::npos) << "the password was logged";
    EXPECT_EQ(log.find("tajne"), std::string::npos) << "part of the password was logged";
}

TEST_F(SftpKeyboardInteractive, AWrongAnswerFailsCleanlyWithoutLoggingIt) {
    struct Case {
        std::string password;
    };
    for (const Case& k : {Case{"wrong answer"}, Case{kPassword + " "}, Case{""}}) {
        SCOPED_TRACE(k.password);
        log.clear();
        auto c = MakeClient(k.password);
        EXPECT_FALSE(c->Connect());
        EXPECT_FALSE(c->IsConnected());
        EXPECT_NE(c->LastErrorText().find("Authentication failed"), std::string::npos) << c->LastErrorText();
        EXPECT_EQ(log.find("< SFTP INIT OK"), std::string::npos);
        if (!k.password.empty()) {
            EXPECT_EQ(log.find(k.password), std::string::npos) << "the password was logged";
            EXPECT_EQ(c->LastErrorText().find(k.password), std::string::npos);
        }
        // The same client object can log in afterwards with the right answer.
        c->Password = kPassword;
        log.clear();
        ASSERT_TRUE(c->Connect()) << c->LastErrorText() << log;
        c->Disconnect();
    }
    const std::string serverLog = ReadText(gKbdServer->folder / "server.log");
    EXPECT_NE(serverLog.find("Failed keyboard-interactive/pam"), std::string::npos);
    EXPECT_EQ(serverLog.find("tajne"), std::string::npos);
    EXPECT_EQ(serverLog.find("wrong answer"), std::string::npos);
}
