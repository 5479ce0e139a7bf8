// The server log: passwords masked whatever their letter case, the bound of the list, and
// the FTP client's own log of a user command that carries a password.
#include <gtest/gtest.h>

#include "remote/ftp_client.h"
#include "remote/server_log.h"
#include "test_servers.h"

using namespace remote;

// Add puts the given name and a blank before the message, masks what follows PASS in either letter
// case, keeps the line and passes it to OnLine. The second half checks the limit of the list at
// its edge.
TEST(ServerLog, PasswordsAreMaskedAndTheListIsBounded) {
    TServerLog log;
    std::vector<AnsiString> seen;
    log.OnLine = [&](const AnsiString& line) { seen.push_back(line); };
    const std::pair<const char*, const char*> cases[] = {
        {"> PASS tajne", "(moje serwery) > PASS ********"},
        {"> pass tajne haslo", "(moje serwery) > pass ********"},
        {"> USER jan", "(moje serwery) > USER jan"},
        {"< 230 Login successful.", "(moje serwery) < 230 Login successful."},
    };
    for (const auto& [message, expected] : cases) {
        log.Add(message, "(moje serwery)");
        EXPECT_EQ(log.Lines().back(), expected);
    }
    // One call of OnLine for each of the four lines, with none lost or repeated.
    EXPECT_EQ(seen.size(), 4u);
    // Drops the four lines above, so that the counts below start from zero.
    log.Clear();
    for (int i = 0; i < 999; ++i) log.Add("line " + std::to_string(i), "x");
    ASSERT_EQ(log.Lines().size(), 999u);
    log.Add("line 999", "x");
    ASSERT_EQ(log.Lines().size(), 1000u);
    log.Add("line 1000", "x");  // the 1000 lines lose their 301 oldest first
    ASSERT_EQ(log.Lines().size(), 700u);
    EXPECT_EQ(log.Lines().front(), "x line 301");
    EXPECT_EQ(log.Lines().back(), "x line 1000");
}

TEST(ServerLog, AUserCommandWithAPasswordIsLoggedWithoutIt) {
    remote_test::Vsftpd server;
    server.Start(false);
    DirectOwner owner;
    TVorClientFtp c(owner);
    c.Host = "127.0.0.1";
    c.Port = server.port;
    c.Username = "anonymous";
    std::string log;
    c.OnLog = [&](const AnsiString& line) { log += line + "\n"; };
    // Log and status text go into the same string, so a password that leaks through either is
    // found.
    c.OnStatusText = [&](const AnsiString& line) { log += line + "\n"; };
    ASSERT_TRUE(c.Connect()) << c.LastErrorText();
    c.SendCommand("pass sekretne-haslo");
    c.SendCommand("acct konto-tajne");
    EXPECT_EQ(log.find("sekretne-haslo"), std::string::npos) << log;
    EXPECT_EQ(log.find("konto-tajne"), std::string::npos) << log;
    // Proves that the command did reach the log; without it, the two checks above would also pass
    // on an empty log.
    EXPECT_NE(log.find("> pass ****"), std::string::npos) << log;
    server.Stop();
}
