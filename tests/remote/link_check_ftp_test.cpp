// The link checker's question to a real FTP server: a file, a folder, nothing, a refused
// log-in and a server that is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "remote/link_check_ftp.h"
#include "test_servers.h"

namespace {

using namespace remote_test;
using Outcome = documents::TRemoteLinkProbes::FtpOutcome;
using foundation::AnsiString;

TEST(LinkCheckFtp, TargetsOnAnonymousServer) {
    Vsftpd server;
    // Files go in after the start, through the server's own pub folder, which a client sees as
    // "/pub".
    server.Start(false);
    std::filesystem::create_directories(server.pub / "docs");
    std::ofstream(server.pub / "a.zip") << "zip";
    AnsiString error;
    EXPECT_EQ(remote::CheckFtpLinkTarget("127.0.0.1", server.port, "/pub/a.zip", error), Outcome::File);
    EXPECT_EQ(remote::CheckFtpLinkTarget("127.0.0.1", server.port, "/pub/docs", error), Outcome::Folder);
    EXPECT_EQ(remote::CheckFtpLinkTarget("127.0.0.1", server.port, "/pub/none.html", error), Outcome::Neither);
    // Comes last, as the checks above need the server; the path that gave File now gives
    // ConnectFailed, so an unreachable server is not taken for a missing file.
    server.Stop();
    EXPECT_EQ(remote::CheckFtpLinkTarget("127.0.0.1", server.port, "/pub/a.zip", error), Outcome::ConnectFailed);
}

TEST(LinkCheckFtp, RefusedLogIn) {
    Vsftpd server;
    // Set before Start, so that the server comes up with it. The check is given no user name, and
    // anonymous log-ins are now off.
    server.extraConfig = "anonymous_enable=NO\nlocal_enable=YES";
    server.Start(false);
    AnsiString error;
    EXPECT_EQ(remote::CheckFtpLinkTarget("127.0.0.1", server.port, "/", error), Outcome::LoginRefused) << error;
    // Only the reply code is compared, as the wording after it is the server's own.
    EXPECT_EQ(error.substr(0, 3), "530");
    server.Stop();
}

} // namespace
