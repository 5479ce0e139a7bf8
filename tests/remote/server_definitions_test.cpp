// Server definitions through the settings tree, and the look-ups of the list.
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/scramble.h"
#include "foundation/settings_store.h"
#include "remote/server_definitions.h"

using namespace remote;

namespace {

// The fixture adds the subkey path to the isolated environment of its base class. Three of the
// four tests compare two views of the same data: what a TFtpServersList loads or saves, and the
// single values that foundation reads or writes below kServersSection. The look-up test needs a
// list in memory only.
class ServerDefinitions : public vorlan::test::IsolatedTest {
protected:
    // Joins the servers section, one backslash and the name, so "Keep" is found under
    // kServersSection\Keep. The name goes in as it is, which is why the tests use names without a
    // backslash.
    static std::string Section(const std::string& name) { return std::string(kServersSection) + "\\" + name; }
};

// Sets values that mostly differ from the defaults, so that a field lost on the way out or back
// shows: port 2121 against 21, MLSD against LIST, a time difference of 7 against 2, CaseSensitive
// false against true.
TFtpServerSetting Sample(const char* name) {
    TFtpServerSetting s;
    s.Name = name;
    s.Hostname = "example.org";
    s.Port = 2121;
    s.Username = "jan";
    // The two blanks in a row would show a step that trims or folds white space.
    s.Password = "has to  stay secret";
    s.SecurityMode = 5;
    s.GroupName = "Klienci";
    s.ListCommand = "MLSD";
    s.UseBinModeForList = true;
    s.CanResumeTransfers = true;
    s.PassiveMode = false;
    s.LowercaseFiles = true;
    s.CaseSensitive = false;
    s.AdditionalTimeSyncDifference = 7;
    s.OpenFileCharsetEncoding = 5;
    // Backslash, "..", and a closing slash in one value: "site/.." cancels out, the slashes are
    // unified and a leading one is added, which leaves "/www/docs".
    s.SetStartupFolder("www\\site/../docs/");
    s.SetRootFolder("www");
    s.DetectedHomeDirectory = "/home/jan";
    // Added as "/b", "/A", "/a" and expected back as "/A", "/b": the items come sorted, and of two
    // that differ only in letter case the first one added stays.
    s.FavouriteFolders.Add("/b");
    s.FavouriteFolders.Add("/A");
    s.FavouriteFolders.Add("/a");
    s.PreviewMappings = {"/www=http://example.org/", "/www/docs=http://docs.example.org"};
    s.SftpHostKeyFingerprint = "aa:bb";
    s.TlsPinnedCertificate = "cc:dd";
    return s;
}

} // namespace

// Runs one FTP, one SFTP and one DAV definition through a save and a load, each in a list of its
// own, and compares field by field. A new field of the definition needs a value in Sample and a
// line here, or nothing notices when it is not stored.
TEST_F(ServerDefinitions, EveryKindRoundTripsThroughTheSettingsTree) {
    TFtpServerSetting ftp = Sample("Ftp one");
    TFtpServerSetting sftp = Sample("Sftp");
    sftp.IsSftp = true;
    sftp.Port = 22;
    sftp.SecurityMode = 0;
    sftp.SftpAuthMode = 1;
    sftp.SftpPrivateKeyPath = "/home/jan/.ssh/id_ed25519";
    sftp.SftpPrivateKeyPassphrase = "pass phrase";
    TFtpServerSetting dav = Sample("Dav");
    dav.IsDav = true;
    dav.SecurityMode = 1;
    for (const TFtpServerSetting* original : {&ftp, &sftp, &dav}) {
        SCOPED_TRACE(original->Name);
        TFtpServersList list;
        list.Add(*original);
        list.SaveToRegistry();
        // Secrets are never stored in clear.
        EXPECT_EQ(foundation::ReadSettingString(Section(original->Name), "Password", "").rfind(foundation::kScrambledPrefix, 0), 0u);
        // A second, empty list does the loading, so what it holds can only have come from the
        // settings tree and not from the object that was saved.
        TFtpServersList back;
        back.LoadFromRegistry();
        const TFtpServerSetting* s = back.FindServer(original->Name);
        // Must stop the test here, because the lines below read through the pointer.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->IsDav, original->IsDav);
        EXPECT_EQ(s->IsSftp, original->IsSftp);
        EXPECT_EQ(s->Hostname, original->Hostname);
        EXPECT_EQ(s->Port, original->Port);
        EXPECT_EQ(s->Username, original->Username);
        EXPECT_EQ(s->Password, original->Password);
        EXPECT_EQ(s->SecurityMode, original->SecurityMode);
        EXPECT_EQ(s->GroupName, original->GroupName);
        EXPECT_EQ(s->ListCommand, original->ListCommand);
        EXPECT_EQ(s->UseBinModeForList, original->UseBinModeForList);
        EXPECT_EQ(s->CanResumeTransfers, original->CanResumeTransfers);
        EXPECT_EQ(s->PassiveMode, original->PassiveMode);
        EXPECT_EQ(s->LowercaseFiles, original->LowercaseFiles);
        EXPECT_EQ(s->CaseSensitive, original->CaseSensitive);
        EXPECT_EQ(s->AdditionalTimeSyncDifference, 7);
        EXPECT_EQ(s->OpenFileCharsetEncoding, 5);
        // The folders are compared with their normalized form and not with the text given to
        // Sample.
        EXPECT_EQ(s->StartupFolder, "/www/docs");
        EXPECT_EQ(s->RootFolder, "/www");
        EXPECT_EQ(s->DetectedHomeDirectory, "/home/jan");
        EXPECT_EQ(s->FavouriteFolders.Items(), (std::vector<AnsiString>{"/A", "/b"}));
        EXPECT_EQ(s->PreviewMappings, original->PreviewMappings);
        EXPECT_EQ(s->SftpAuthMode, original->SftpAuthMode);
        EXPECT_EQ(s->SftpPrivateKeyPath, original->SftpPrivateKeyPath);
        EXPECT_EQ(s->SftpPrivateKeyPassphrase, original->SftpPrivateKeyPassphrase);
        EXPECT_EQ(s->SftpHostKeyFingerprint, "aa:bb");
        EXPECT_EQ(s->TlsPinnedCertificate, "cc:dd");
        // Removes this kind's subkey, so that it is not there any more when the next pass loads.
        foundation::EraseSettingSection(Section(original->Name));
    }
}

// Each section gets a single value, and the load has to fill in all the others. The defaults are
// not constant: the port depends on the kind of server, and the passive mode on a general setting.
TEST_F(ServerDefinitions, MissingValuesReadAsTheirDefaults) {
    // One value, even an empty one, is enough for the section to exist and to be loaded as a
    // definition.
    foundation::WriteSettingString(Section("Empty"), "Hostname", "");
    foundation::WriteSettingString(Section("Ssh"), "IsSftp", "1");
    foundation::WriteSettingString(Section("Web"), "IsDav", "1");
    // A definition without a passive mode of its own takes this general one, so the check below
    // expects false.
    foundation::WriteSettingBool("Main", "FTP_PassiveMode", false);
    TFtpServersList list;
    list.LoadFromRegistry();
    // Stored as "Empty" and found as "EMPTY": names are compared without regard to letter case.
    const TFtpServerSetting* e = list.FindServer("EMPTY");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Port, 21);
    // A missing root folder reads as "/", while a missing startup folder stays empty, so the two
    // can be told apart.
    EXPECT_EQ(e->RootFolder, "/");
    EXPECT_EQ(e->StartupFolder, "");
    EXPECT_TRUE(e->LowercaseFiles);
    EXPECT_TRUE(e->CaseSensitive);
    EXPECT_EQ(e->AdditionalTimeSyncDifference, 2);
    EXPECT_EQ(e->ListCommand, "LIST");
    EXPECT_FALSE(e->PassiveMode);
    // Only the SFTP kind changes the default port, to 22; the DAV definition keeps 21 like plain
    // FTP.
    EXPECT_EQ(list.FindServer("ssh")->Port, 22);
    EXPECT_EQ(list.FindServer("web")->Port, 21);
}

// What a load could not read must not be overwritten by the fallback it used instead. The test
// damages two values, loads, changes a third one and saves again.
TEST_F(ServerDefinitions, UnreadableValuesAndUnsavedPasswordsSurviveTheNextSave) {
    TFtpServersList list;
    list.Add(Sample("Keep"));
    list.SaveToRegistry();
    // Damage: a port that is no number, a password another key encrypted.
    foundation::WriteSettingString(Section("Keep"), "Port", "twenty-one");
    foundation::WriteSettingString(Section("Keep"), "Password", "vsec1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    TFtpServersList loaded;
    loaded.LoadFromRegistry();
    TFtpServerSetting* s = loaded.FindServer("Keep");
    ASSERT_NE(s, nullptr);
    // The load does not fail on the damaged values: the port falls back to 21 and the password to
    // an empty one.
    EXPECT_EQ(s->Port, 21);
    EXPECT_EQ(s->Password, "");
    // A change to an unrelated field, so that the checks below also prove that the save really
    // wrote this section.
    s->GroupName = "Changed";
    loaded.SaveToRegistry();
    // The old text and not "21": the fallback lives in memory only.
    EXPECT_EQ(foundation::ReadSettingString(Section("Keep"), "Port", ""), "twenty-one");
    EXPECT_EQ(foundation::ReadSettingString(Section("Keep"), "Password", ""), "vsec1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    EXPECT_EQ(foundation::ReadSettingString(Section("Keep"), "GroupName", ""), "Changed");

    // A password typed during the run is not written; the stored one stays.
    TFtpServersList again;
    TFtpServerSetting fresh = Sample("Keep");
    fresh.PasswordNotSaved = true;
    fresh.Password = "typed now";
    // This list was never loaded, so it knows nothing of the stored password. The save has to
    // leave that value alone merely because of PasswordNotSaved.
    again.Add(fresh);
    again.SaveToRegistry();
    EXPECT_EQ(foundation::ReadSettingString(Section("Keep"), "Password", ""), "vsec1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");

    // A renamed definition moves to its new subkey; the old one is erased.
    again.GetServer(0)->Name = "Moved";
    again.SaveToRegistry();
    EXPECT_FALSE(foundation::SettingValueExists(Section("Keep"), "Hostname"));
    EXPECT_EQ(foundation::ReadSettingString(Section("Moved"), "Hostname", ""), "example.org");
}

// Two definitions with the same host, port and password, told apart only by user name. The
// look-ups differ in how strictly they compare, and the cases below fix those differences.
TEST_F(ServerDefinitions, LookUps) {
    TFtpServersList list;
    TFtpServerSetting a = Sample("A");
    a.Username = "a";
    a.Port = 21;
    TFtpServerSetting b = Sample("B");
    b.Username = "b";
    b.Port = 21;
    list.Add(a);
    list.Add(b);
    const struct {
        const char* url;
        const char* name;
    } urls[] = {{"ftp://b@example.org/x", "B"}, {"ftp://c@example.org/x", "B"}, {"sftp://a@EXAMPLE.org:99/", "A"},
                {"ftp://a@other.org/", ""}, {"not a url", ""}};
    for (const auto& c : urls) EXPECT_EQ(list.FindServerNameForUrl(c.url), c.name) << c.url;
    // Compares addresses: the look-up hands out the list's own element, not a copy.
    EXPECT_EQ(list.FindServer("a"), list.GetServer(0));
    // The host may differ in letter case, but the user name may not: "a" is found, and "A" on the
    // next line is not.
    EXPECT_EQ(list.FindServerByAccount("EXAMPLE.ORG", 21, "a", a.Password), list.GetServer(0));
    EXPECT_EQ(list.FindServerByAccount("example.org", 21, "A", a.Password), nullptr);
    // Looser than the look-up by account: port 2222 and user "A" fit neither definition exactly,
    // yet the host alone still leads to the first one.
    EXPECT_EQ(list.FindServerForConnection("example.org", 2222, "A", false, false), list.GetServer(0));
    // An unknown host needs a value outside the modes, since 0 is itself a valid security mode.
    EXPECT_EQ(list.GetServerSecurityMode("nowhere", "a"), -1);
    EXPECT_EQ(list.GetServerPassword("example.org", "b"), b.Password);
    // A ".." removes the folder before it, and stays when there is none. In "x/../../y" the first
    // one removes "x" and the second has nothing left, which gives "/../y". Empty input becomes
    // the root.
    const struct {
        const char* in;
        const char* out;
    } folders[] = {{"", "/"}, {"www/site/../", "/www"}, {"x/../../y", "/../y"}, {"a\\b/../c/", "/a/c"}, {"..", "/.."}};
    for (const auto& f : folders) EXPECT_EQ(NormalizeServerFolder(f.in), f.out) << f.in;
}
