// Lock records (owner texts, the ".lck" file, the WebDAV body and answer) and the
// messages of failed transfer jobs.
#include <gtest/gtest.h>

#include "foundation/settings_store.h"
#include "common/isolated_env.h"
#include "remote/dav_xml.h"
#include "remote/remote_text.h"
#include "remote/transfer_errors.h"
#include "remote/remote_locks.h"

using namespace remote;

// The last column is what GetOwnerText builds again from the parsed fields, so it differs from the
// input wherever parsing tidies it. The mailto prefix is matched in any letter case, runs of
// blanks shrink to one space, and the mail moves to the end: "a\tmailto:m@x tail" gives the author
// "a tail" and the mail "m@x", which come back as "a tail mailto:m@x".
TEST(RemoteLock, OwnerTextSplitsNameAndMail) {
    const struct {
        const char* text;
        const char* author;
        const char* email;
        const char* back;
    } cases[] = {
        {"Jan Kowalski mailto:jan@x.pl", "Jan Kowalski", "jan@x.pl", "Jan Kowalski mailto:jan@x.pl"},
        {"MaIlTo:ann@x.pl", "", "ann@x.pl", "mailto:ann@x.pl"},
        {"two   words", "two words", "", "two words"},
        {"a\tmailto:m@x tail", "a tail", "m@x", "a tail mailto:m@x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TVorLock lock;
        lock.SetOwnerText(c.text);
        EXPECT_EQ(lock.Author, c.author);
        EXPECT_EQ(lock.Email, c.email);
        EXPECT_EQ(lock.GetOwnerText(), c.back);
    }
}

// Gives its tests env, with a temporary folder for lock files and settings that can be written
// freely. Tests that touch neither files nor settings use plain TEST.
class RemoteLockFile : public vorlan::test::IsolatedTest {};

TEST_F(RemoteLockFile, RoundTripKeepsCommentLinesAndDateWithAPoint) {
    TFtpLock lock;
    lock.Author = "Jan";
    lock.Email = "jan@x.pl";
    lock.LockTime = 45000.75;
    lock.Comment = "first\r\nsecond";
    const std::string text = lock.FileText();
    // A line break inside the comment would end its line in the file, so CR LF is stored as three
    // underscores and turned back on loading: "first\r\nsecond" becomes "first___second". The date
    // is written with a decimal point.
    EXPECT_EQ(text, "[lock]\r\nauthor=Jan\r\nemail=jan@x.pl\r\ndatetime=45000.75\r\ncomment=first___second\r\n");
    const AnsiString path = (env.TempDir() / "x.html.lck").string();
    lock.SaveToFile(path);
    TFtpLock back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.Author, "Jan");
    EXPECT_EQ(back.Comment, "first\r\nsecond");
    EXPECT_DOUBLE_EQ(back.LockTime, 45000.75);
    // This loads into an object that is already filled. The author is missing from the text and
    // must end up empty instead of staying "Jan", and the date with a decimal comma must give 0,
    // not 45000 or the old value.
    back.LoadFromText("[LOCK]\r\ndatetime=45000,75\r\n");
    EXPECT_EQ(back.LockTime, 0);
    EXPECT_EQ(back.Author, "");
    // A missing file is an error for the caller, not an empty lock.
    EXPECT_THROW(back.LoadFromFile((env.TempDir() / "missing.lck").string()), foundation::Error);
}

TEST_F(RemoteLockFile, IsMineByNameOrMail) {
    // IsMine compares the lock with the name and mail kept in the settings, so these must be
    // written before it is asked.
    foundation::WriteSettingString("Main", "AuthorName", "Jan");
    foundation::WriteSettingString("Main", "AuthorEmail", "jan@x.pl");
    const struct {
        const char* author;
        const char* email;
        // One matching field is enough, even when the other belongs to somebody else. The name is
        // compared with its letter case, so "jan" is not "Jan", and a lock with both fields empty
        // is nobody's.
        bool mine;
    } cases[] = {{"Jan", "other@x.pl", true}, {"Ann", "jan@x.pl", true}, {"jan", "", false}, {"", "", false}};
    for (const auto& c : cases) {
        TVorLock lock;
        lock.Author = c.author;
        lock.Email = c.email;
        EXPECT_EQ(lock.IsMine(), c.mine) << c.author << " " << c.email;
    }
}

TEST(DavLock, RequestBodyEscapesTheOwner) {
    TDavLock lock;
    lock.Exclusive = true;
    lock.Author = "A & <B>";
    // The whole body is compared, so a changed line break or order of elements fails too. Without
    // a mail the owner element holds just the author, with its markup characters turned into
    // entities.
    EXPECT_EQ(lock.GetLockRequestBody(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<lockinfo xmlns=\"DAV:\">\r\n"
              "<lockscope><exclusive/></lockscope>\r\n<locktype><write/></locktype>\r\n"
              "<owner>A &amp; &lt;B&gt;</owner>\r\n</lockinfo>");
}

TEST(DavLock, ActiveLockFields) {
    // The second answer leaves out depth and locktoken: a missing depth reads as not infinite and
    // a missing token as an empty text. "Second-3600" gives 3600 seconds, while "Infinite" is kept
    // as -1.
    const struct {
        const char* xml;
        bool exclusive, depth;
        int timeout;
        const char* token;
    } cases[] = {
        {"<activelock><lockscope><exclusive/></lockscope><depth>infinity</depth><timeout>Second-3600</timeout>"
         "<locktoken><href>opaquelocktoken:1</href></locktoken></activelock>",
         true, true, 3600, "opaquelocktoken:1"},
        {"<activelock><lockscope><shared/></lockscope><timeout>Infinite</timeout></activelock>", false, false, -1, ""},
    };
    for (const auto& c : cases) {
        TIEDXMLReader r;
        r.LoadFromText(c.xml);
        TDavLock lock;
        ASSERT_TRUE(lock.LoadFromActiveLock(r.Root().GetChild("activelock")));
        EXPECT_EQ(lock.Exclusive, c.exclusive);
        EXPECT_EQ(lock.DepthInfinity, c.depth);
        EXPECT_EQ(lock.Timeout, c.timeout);
        EXPECT_EQ(lock.LockToken, c.token);
    }
    TDavLock lock;
    // A null element is answered with false.
    EXPECT_FALSE(lock.LoadFromActiveLock(nullptr));
}

TEST(TransferErrors, CauseByFragmentsInOrder) {
    // The order in which fragments are tried matters when a message holds two of them: "host key
    // changed, timed out" must be reported as a host key failure, not as a timeout. The same
    // "Authentication failed" blames the private key or the login depending on keyAuth. Text with
    // no known fragment, such as "reply 550", gets the general sentence, and blank text gets a
    // short one without the technical part.
    const struct {
        const char* raw;
        const char* protocol;
        bool keyAuth;
        const char* expected;
    } cases[] = {
        {"530 Login incorrect.", "FTP", false,
         "Nie udało się zalogować do serwera FTP.\r\n\r\nSzczegóły techniczne:\r\n530 Login incorrect."},
        {"Authentication failed", "SFTP", true,
         "Serwer SFTP odrzucił klucz prywatny lub passphrase.\r\n\r\nSzczegóły techniczne:\r\nAuthentication failed"},
        {"Authentication failed", "SFTP", false,
         "Nie udało się zalogować do serwera SFTP.\r\n\r\nSzczegóły techniczne:\r\nAuthentication failed"},
        {"host key changed, timed out", "SFTP", false,
         "Weryfikacja klucza hosta serwera SFTP nie powiodła się.\r\n\r\nSzczegóły techniczne:\r\nhost key changed, "
         "timed out"},
        {"reply 550", "FTP", false,
         "Wystąpił błąd operacji na serwerze FTP.\r\n\r\nSzczegóły techniczne:\r\nreply 550"},
        {"  ", "WebDAV", false, "Błąd połączenia WebDAV."},
        {"Lokalny plik nie istnieje", "FTP", false,
         "Wystąpił błąd operacji na serwerze FTP.\r\n\r\nSzczegóły techniczne:\r\nLokalny plik nie istnieje"},
        {"Connection reset by peer", "FTP", false,
         "Połączenie z serwerem FTP zostało przerwane lub upłynął limit czasu.\r\n\r\nSzczegóły "
         "techniczne:\r\nConnection reset by peer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(DescribeServerError(c.raw, c.protocol, c.keyAuth), Txt(c.expected));
    }
}

TEST(TransferErrors, JobDescriptionsNameTheRightPart) {
    // The name is taken from the side the data comes from: the local path for an upload, the
    // remote path for a download. A remote deletion shows the full remote path, and its local path
    // may be empty.
    EXPECT_EQ(DescribeJobFailure(TransferJobKind::Upload, false, "/home/u/site/a.html", "/www/a.html"),
              Txt("Próba wysłania pliku \"a.html\" nie powiodła się."));
    EXPECT_EQ(DescribeJobFailure(TransferJobKind::Download, false, "/l/a.html", "/www/sub/b.html"),
              Txt("Próba pobrania pliku \"b.html\" nie powiodła się."));
    EXPECT_EQ(DescribeJobFailure(TransferJobKind::DeleteRemote, true, "", "/www/sub"),
              Txt("Próba usunięcia folderu \"/www/sub\" nie powiodła się."));
    // Closing slashes must go before the last part of a folder path is taken, or the name would be
    // empty: "/www/sub//" gives "sub". For "/" nothing is left after that, so the slash itself is
    // shown.
    const struct {
        TransferJobKind kind;
        const char* local;
        const char* remote;
        const char* expected;
    } folders[] = {
        {TransferJobKind::Download, "/l/sub", "/www/sub/", "Próba pobrania folderu \"sub\" nie powiodła się."},
        {TransferJobKind::Download, "/l/sub", "/www/sub//", "Próba pobrania folderu \"sub\" nie powiodła się."},
        {TransferJobKind::Download, "/l/sub", "/", "Próba pobrania folderu \"/\" nie powiodła się."},
        {TransferJobKind::Upload, "/home/u/site/", "/www/site/", "Próba wysłania folderu \"site\" nie powiodła się."},
    };
    for (const auto& f : folders) EXPECT_EQ(DescribeJobFailure(f.kind, true, f.local, f.remote), Txt(f.expected)) << f.remote;
    // A job of another kind has no sentence of its own and gives an empty text.
    EXPECT_EQ(DescribeJobFailure(TransferJobKind::Other, false, "a", "b"), "");
    // Just the words "connection reset" reach the notice, in lower case and without the second
    // line of the raw message.
    EXPECT_EQ(RetryNoticeText("Connection RESET\r\nmore"),
              Txt("Wystpił błąd (connection reset), ponawianie próby..."));
}
