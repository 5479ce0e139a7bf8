// Names travel exactly from a listing to a command, over FTP, SFTP and WebDAV alike: a
// server holding "amp&#1078;.txt" (that text) and "ampж.txt" lists two entries, and each
// command reaches the file it names; a local file whose name holds such a text uploads
// under that name.
#include <filesystem>
#include <functional>
#include <pwd.h>
#include <set>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ansi_text.h"
#include "remote/dav_client.h"
#include "remote/ftp_client.h"
#include "remote/remote_text.h"
#include "remote/sftp_client.h"
#include "test_servers.h"

using namespace remote;
using namespace remote_test;
namespace fs = std::filesystem;

namespace {

const std::string kLiteral = "amp&#1078;.txt";  // the text of a reference, as bytes of the name
const std::string kLetter = "amp\xD0\xB6.txt";   // the letter it names

// `put` places a file on the server the way that server's own user would own it.
void CheckExactNames(TVorClient& c, const std::string& folder, const fs::path& serverFolder,
                     const std::function<void(const std::string&, const std::string&)>& put) {
    put(kLiteral, "literal");
    put(kLetter, "letter");
    auto list = c.ListFolder(folder);
    ASSERT_TRUE(list) << c.LastErrorText();
    std::set<AnsiString> names;
    for (int i = 0; i < list->Count(); ++i) names.insert(list->GetItem(i)->Name);
    const AnsiString literal = platform::NativeToAnsiPath(kLiteral), letter = platform::NativeToAnsiPath(kLetter);
    ASSERT_NE(literal, letter);
    EXPECT_TRUE(names.count(literal)) << literal;
    EXPECT_TRUE(names.count(letter)) << letter;

    // The listed name downloads the file it names, into a local file of that exact name.
    const fs::path local = fs::temp_directory_path() / "exact-names";
    fs::remove_all(local);
    fs::create_directories(local);
    const AnsiString localFolder = platform::NativeToAnsiPath(local.string());
    ASSERT_TRUE(c.DownloadFile(folder + "/" + literal, localFolder + "/" + literal, false)) << c.LastErrorText();
    EXPECT_EQ(ReadText(local / kLiteral), "literal");
    EXPECT_FALSE(fs::exists(local / kLetter));

    // Deleting one leaves the other.
    ASSERT_TRUE(c.DeleteFile(folder + "/" + literal, {})) << c.LastErrorText();
    EXPECT_FALSE(fs::exists(serverFolder / kLiteral));
    EXPECT_EQ(ReadText(serverFolder / kLetter), "letter");

    // A local file whose name holds the text uploads under that name.
    WriteText(local / ("up" + kLiteral), "uploaded");
    const AnsiString upName = platform::NativeToAnsiPath("up" + kLiteral);
    ASSERT_TRUE(c.UploadFile(folder + "/" + upName, localFolder + "/" + upName, {}, false)) << c.LastErrorText();
    EXPECT_EQ(ReadText(serverFolder / ("up" + kLiteral)), "uploaded");
    EXPECT_FALSE(fs::exists(serverFolder / ("up" + kLetter)));
    fs::remove_all(local);
}

} // namespace

TEST(ExactNames, Ftp) {
    Vsftpd server;
    server.Start(false);
    DirectOwner owner;
    TVorClientFtp c(owner);
    c.Host = "127.0.0.1";
    c.Port = server.port;
    c.Username = "anonymous";
    ASSERT_TRUE(c.Connect()) << c.LastErrorText();
    CheckExactNames(c, "/pub", server.pub, [&](const std::string& name, const std::string& text) {
        WriteText(server.pub / name, text);
    });
    c.Disconnect();
    server.Stop();
}

TEST(ExactNames, Sftp) {
    Sshd server;
    server.Setup();
    DirectOwner owner;
    TVorClientSftp c(owner);
    c.Host = "127.0.0.1";
    c.Port = server.port;
    c.Username = getpwuid(getuid())->pw_name;
    c.AuthMode = 1;
    c.PrivateKeyPath = (server.folder / "plainkey").string();
    c.OnHostKeyQuestion = [](const AnsiString&, const AnsiString&) { return true; };
    ASSERT_TRUE(c.Connect()) << c.LastErrorText();
    const fs::path files = server.folder / "files";
    CheckExactNames(c, platform::NativeToAnsiPath(files.string()), files,
                    [&](const std::string& name, const std::string& text) { WriteText(files / name, text); });
    c.Disconnect();
    server.Stop();
}

TEST(ExactNames, WebDav) {
    Apache server;
    server.Start();
    DirectOwner owner;
    TVorClientDav c(owner);
    c.Host = "127.0.0.1";
    c.Port = server.port;
    c.Username = "alice";
    c.Password = "alice secret";
    server.Put("names/keep.txt", "");
    CheckExactNames(c, "/names", server.root / "names",
                    [&](const std::string& name, const std::string& text) { server.Put("names/" + name, text); });
    server.Stop();
}
