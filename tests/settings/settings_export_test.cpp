#include <filesystem>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/file_io.h"
#include "foundation/scramble.h"
#include "foundation/settings_store.h"
#include "platform/registry.h"
#include "settings/settings_export.h"

namespace {

namespace fs = std::filesystem;
using platform::RegValue;
using settings::TExportChoice;

const std::string kRoot = "\\Software\\ORBEL.SOFTWARE\\VorlanEditor\\V6";

// A store with every kind of value the exporter writes, and what it leaves out.
void WriteFixtureStore() {
    platform::Registry& reg = platform::Registry::Current();
    reg.WriteString(kRoot + "\\Main", "AuthorName", "Jan \"Kowalski\" C:\\dom");
    reg.WriteString(kRoot + "\\Main", "Lines", "one\r\ntwo\rthree\nfour");
    reg.WriteString(kRoot + "\\Main", "", "");
    reg.WriteDword(kRoot + "\\Main", "Ten", 10);
    std::string bytes;
    for (int i = 0; i < 27; ++i) bytes += static_cast<char>(i * 9);
    reg.Write(kRoot + "\\Main", "Blob", RegValue::FromBinary(bytes));
    reg.Write(kRoot + "\\Main", "Empty", RegValue::FromBinary(""));
    reg.Write(kRoot + "\\Main", "List", RegValue::FromList({"a", "b c"}));
    reg.WriteString(kRoot + "\\Editor", "ToDoLinecolor_8a", "123");
    reg.WriteString(kRoot + "\\Editor", "Tabs", "1");
    foundation::WriteSettingProtected("Main", "FTP_Proxy_Server_Password", "tajne-haslo");
    reg.WriteString(kRoot + "\\Shortcuts", "MMNU_Undo_Main", "Ctrl+Z");
    reg.WriteString(kRoot + "\\Projects\\Strona", "RootDir", "/srv/www/");
    reg.CreateKey(kRoot + "\\Empty key");
}

std::string Export(const TExportChoice& choice) {
    return settings::ExportRegistryText(platform::Registry::Current(), kRoot, settings::ExclusionList(choice),
                                        choice.withPasswords);
}

class SettingsExport : public vorlan::test::IsolatedTest {};

// The golden file shows the format: escapes, numbers, binary lines of 26 and then 25
// bytes, lists, an excluded subtree, and the password and per-run colours left out.
TEST_F(SettingsExport, ExportOfTheFixtureStoreMatchesTheGoldenFile) {
    WriteFixtureStore();
    TExportChoice choice;
    choice.exportAll = false;
    choice.excludeProjects = true;
    const std::string text = Export(choice);
    const std::string golden = vorlan::test::ReadFileBytes(vorlan::test::DataPath("export_golden.reg"));
    EXPECT_EQ(text, golden);
    EXPECT_EQ(text.find("tajne"), std::string::npos);
    EXPECT_EQ(text.find("vsec"), std::string::npos);
}

// Choices: everything with the first radio button whatever the boxes say; the name
// "projects" in another letter case is not the excluded key.
TEST_F(SettingsExport, ExclusionFollowsTheChoice) {
    WriteFixtureStore();
    platform::Registry::Current().WriteString(kRoot + "\\projects2", "x", "y");
    TExportChoice all;
    all.excludeProjects = all.excludeFTP = true;
    EXPECT_NE(Export(all).find("\\Projects\\Strona]"), std::string::npos);
    TExportChoice none;
    none.exportAll = false;
    EXPECT_NE(Export(none).find("\\Projects\\Strona]"), std::string::npos);
    none.excludeProjects = true;
    EXPECT_EQ(Export(none).find("\\Projects"), std::string::npos);
    EXPECT_NE(Export(none).find("\\projects2]"), std::string::npos);
}

// Export, then import into a fresh store: the same tree comes back, line breaks and
// quotes included; asked-for passwords arrive scrambled again and readable.
TEST_F(SettingsExport, ImportIntoAFreshStoreRestoresTheExport) {
    WriteFixtureStore();
    TExportChoice choice;
    choice.withPasswords = true;
    const std::string exported = Export(choice);
    EXPECT_NE(exported.find("\"FTP_Proxy_Server_Password\"=secret:\"tajne-haslo\""), std::string::npos);
    const fs::path file = env.Root() / "settings.reg";
    vorlan::test::WriteFileBytes(file, exported);
    const std::string beforePlain = Export(TExportChoice{});

    vorlan::test::ScopedIsolation fresh;
    EXPECT_FALSE(platform::Registry::Current().KeyExists(kRoot + "\\Main"));
    settings::ImportSettingsFromFile(file.string());
    EXPECT_EQ(Export(TExportChoice{}), beforePlain);
    EXPECT_EQ(foundation::ReadSettingString("Main", "Lines", ""), "one\r\ntwo\rthree\nfour");
    const auto stored = platform::Registry::Current().Read(kRoot + "\\Main", "FTP_Proxy_Server_Password");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(foundation::IsScrambledText(stored->text));
    EXPECT_EQ(foundation::ReadSettingProtected("Main", "FTP_Proxy_Server_Password", ""), "tajne-haslo");
    EXPECT_EQ(platform::Registry::Current().Read(kRoot + "\\Main", "List")->list, (std::vector<std::string>{"a", "b c"}));
}

// A refused file changes nothing: the shortcuts stay, no value of it lands.
TEST_F(SettingsExport, AFailedImportKeepsTheStoreAsItWas) {
    foundation::WriteSettingString("Shortcuts", "MMNU_Undo_Main", "Ctrl+Alt+Z");
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"another root", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE" + kRoot + "\\Main]\r\n\"AuthorName\"=\"Ewa\"\r\n"},
        {"a look-alike root", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER" + kRoot + "X\\Main]\r\n\"AuthorName\"=\"Ewa\"\r\n"},
        {"key deletion", "REGEDIT4\r\n\r\n[-HKEY_CURRENT_USER" + kRoot + "\\Main]\r\n"},
        {"no header", "[HKEY_CURRENT_USER" + kRoot + "\\Main]\r\n\"AuthorName\"=\"Ewa\"\r\n"},
        {"value before a key", "REGEDIT4\r\n\"AuthorName\"=\"Ewa\"\r\n"},
    };
    for (const Case& c : cases) {
        const fs::path file = env.Root() / "bad.reg";
        vorlan::test::WriteFileBytes(file, c.text);
        EXPECT_THROW(settings::ImportSettingsFromFile(file.string()), settings::TImportError) << c.what;
        EXPECT_EQ(foundation::ReadSettingString("Shortcuts", "MMNU_Undo_Main", ""), "Ctrl+Alt+Z") << c.what;
        EXPECT_EQ(foundation::ReadSettingString("Main", "AuthorName", "none"), "none") << c.what;
    }
    // A file that cannot be read at all.
    EXPECT_ANY_THROW(settings::ImportSettingsFromFile((env.Root() / "missing.reg").string()));
    EXPECT_EQ(foundation::ReadSettingString("Shortcuts", "MMNU_Undo_Main", ""), "Ctrl+Alt+Z");
}

// One line the importer cannot read (or a key it refuses, with its values) is left out
// and reported; the rest of the file is imported, and nothing lands outside the root.
TEST_F(SettingsExport, ABadLineCostsOnlyThatLine) {
    const std::string main = "[HKEY_CURRENT_USER" + kRoot + "\\Main]\r\n";
    const std::string editor = "[HKEY_CURRENT_USER" + kRoot + "\\Editor]\r\n\"Tabs\"=\"4\"\r\n";
    struct Case {
        const char* what;
        std::string text;
        const char* author;  // AuthorName after the import
        size_t skipped;
    } cases[] = {
        {"key outside the root",
         "REGEDIT4\r\n\r\n" + main + "\"AuthorName\"=\"Ewa\"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n"
         "\"x\"=\"y\"\r\n\r\n" + editor, "Ewa", 1},
        {"broken value after good ones",
         "REGEDIT4\r\n\r\n" + main + "\"AuthorName\"=\"Ewa\"\r\n\"Bad\"=dword:12\r\n" + editor, "Ewa", 1},
        {"unclosed text", "REGEDIT4\r\n\r\n" + editor + main + "\"AuthorName\"=\"Ewa\r\n", "none", 1},
        // An older export's key line broken by a server name with a line break.
        {"key name with a raw line break",
         "REGEDIT4\r\n\r\n" + main + "\"AuthorName\"=\"Ewa\"\r\n\r\n[HKEY_CURRENT_USER" + kRoot +
             "\\FTPServers\\ev\r\nil]\r\n\"Host\"=\"h\"\r\n\r\n" + editor, "Ewa", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vorlan::test::ScopedIsolation fresh;
        const fs::path file = env.Root() / "partly.reg";
        vorlan::test::WriteFileBytes(file, c.text);
        std::vector<std::string> skipped;
        ASSERT_NO_THROW(skipped = settings::ImportSettingsFromFile(file.string()));
        EXPECT_EQ(skipped.size(), c.skipped);
        EXPECT_EQ(foundation::ReadSettingString("Main", "AuthorName", "none"), c.author);
        EXPECT_EQ(foundation::ReadSettingString("Editor", "Tabs", ""), "4");
        EXPECT_FALSE(platform::Registry::Current().KeyExists("\\Software\\Other"));
        EXPECT_FALSE(foundation::SettingValueExists("Main", "Bad"));
    }
}

// A key name with a line break (a server restored from an archive) survives the export
// and the import, beside its ordinary neighbours.
TEST_F(SettingsExport, KeyNamesWithLineBreaksRoundTrip) {
    WriteFixtureStore();
    platform::Registry& reg = platform::Registry::Current();
    const std::string odd = kRoot + "\\FTPServers\\ev\r\nil \"x\"";
    reg.WriteString(odd, "Hostname", "127.0.0.1");
    reg.WriteString(odd + "\\Sub", "Port", "21");
    const fs::path file = env.Root() / "odd.reg";
    vorlan::test::WriteFileBytes(file, Export(TExportChoice{}));
    const std::string before = Export(TExportChoice{});

    vorlan::test::ScopedIsolation fresh;
    std::vector<std::string> skipped;
    ASSERT_NO_THROW(skipped = settings::ImportSettingsFromFile(file.string()));
    EXPECT_TRUE(skipped.empty());
    EXPECT_EQ(platform::Registry::Current().Read(odd, "Hostname")->text, "127.0.0.1");
    EXPECT_EQ(platform::Registry::Current().Read(odd + "\\Sub", "Port")->text, "21");
    EXPECT_EQ(Export(TExportChoice{}), before);
}

// A good file replaces the shortcuts with its own (none here: the user's are gone) and
// drops the per-run colours; an older export's raw line break inside a text is read.
TEST_F(SettingsExport, ASuccessfulImportReplacesTheShortcuts) {
    foundation::WriteSettingString("Shortcuts", "MMNU_Undo_Main", "Ctrl+Alt+Z");
    foundation::WriteSettingString("Editor", "ToDoLinecolor_8b", "5");
    const fs::path file = env.Root() / "good.reg";
    vorlan::test::WriteFileBytes(file, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER" + kRoot + "]\r\n\r\n[HKEY_CURRENT_USER" + kRoot +
                                           "\\Main]\r\n\"Old\"=\"a\r\r\nb\"\r\n@=\"default\"\r\n");
    settings::ImportSettingsFromFile(file.string());
    EXPECT_FALSE(foundation::SettingValueExists("Shortcuts", "MMNU_Undo_Main"));
    EXPECT_FALSE(foundation::SettingValueExists("Editor", "ToDoLinecolor_8b"));
    EXPECT_EQ(foundation::ReadSettingString("Main", "Old", ""), "a\r\nb");
    EXPECT_EQ(foundation::ReadSettingString("Main", "", ""), "default");
}

TEST(SettingsExportNames, TheFileAlwaysGetsTheRegExtension) {
    EXPECT_EQ(settings::WithRegExtension("/tmp/a.txt"), "/tmp/a.reg");
    EXPECT_EQ(settings::WithRegExtension("/tmp/a"), "/tmp/a.reg");
    EXPECT_EQ(settings::WithRegExtension("/tmp/x.d/a"), "/tmp/x.d/a.reg");
}

} // namespace
