/*
 * Exercises the import of an older settings tree into the current one. The tests seed both trees
 * in the registry that Registry::Current() returns, run the migration through the fixture and read
 * the current tree back. The two callbacks handed to the migration count their calls, and the
 * first also returns the prepared answer, so that answer has to be set before Run. Several tests
 * run the migration twice, because the first run must leave a state in which the question is not
 * asked again.
 */
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/settings_migration.h"
#include "foundation/settings_store.h"
#include "platform/registry.h"

namespace {

using foundation::kPreviousSettingsRoot;
using platform::Registry;

// An empty sub yields the root itself without a trailing backslash; otherwise "R" and "Main" give
// "R\Main".
std::string Key(std::string_view root, std::string_view sub) {
    std::string k(root);
    if (!sub.empty()) k.append("\\").append(sub);
    return k;
}

// Every value below a key, by its path relative to the key.
void Snapshot(const std::string& key, const std::string& prefix, std::map<std::string, platform::RegValue>& out) {
    auto& tree = Registry::Current();
    // The "|" keeps a value apart from a subkey of the same name, so RunOnlyOnce below Main
    // becomes "\Main|RunOnlyOnce". Dereferencing the read relies on the name having just been
    // listed.
    for (const auto& name : tree.ValueNames(key)) out[prefix + "|" + name] = *tree.Read(key, name);
    for (const auto& sub : tree.SubKeyNames(key)) Snapshot(key + "\\" + sub, prefix + "\\" + sub, out);
}

class SettingsMigration : public vorlan::test::IsolatedTest {
protected:
    // Root of the current tree, taken once per fixture object; the helpers append their sections
    // to it.
    const std::string current = foundation::SettingsKeyPath("");
    int asked = 0;
    int told = 0;
    // Returned by the first callback; a test that wants a refusal changes it before Run.
    bool answer = true;

    bool Run() {
        return foundation::MigrateSettingsOnFirstStart(
            [this](const std::string&, const std::string&) {
                ++asked;
                return answer;
            },
            [this](const std::string&, const std::string&) { ++told; });
    }

    void WriteOld(std::string_view sub, std::string_view name, std::string_view value) {
        Registry::Current().WriteString(Key(kPreviousSettingsRoot, sub), name, value);
    }
    void WriteNew(std::string_view sub, std::string_view name, std::string_view value) {
        Registry::Current().WriteString(Key(current, sub), name, value);
    }
    // Numbers come back as decimal text, so Dword 7 compares equal to "7". A missing value is
    // nullopt and stays distinct from a stored empty text, which the cleared shortcuts depend on.
    std::optional<std::string> ReadNew(std::string_view sub, std::string_view name) {
        auto v = Registry::Current().Read(Key(current, sub), name);
        if (!v) return std::nullopt;
        return v->type == platform::RegType::Dword ? std::to_string(v->number) : v->text;
    }

    // A version 5 tree and a current tree that already holds a few keys.
    void Populate() {
        WriteOld("Main", "RunOnlyOnce", "1");
        WriteOld("Main", "LastOpenedFiles", "/home/a/x.html");
        Registry::Current().WriteDword(Key(kPreviousSettingsRoot, "Editor"), "Autosave_interval", 7);
        WriteOld("Windows\\MainFormx", "Geometry", "abc");
        // This shortcut and the next are among those the import rewrites, so their old texts must
        // not survive; Ctrl+K below must.
        WriteOld("Shortcuts", "MainMenu_Plik_Zamknij_Main", "Ctrl+Q");
        WriteOld("Shortcuts", "MMNU_Indent_Main", "Alt+I");
        WriteOld("Shortcuts", "MMNU_Copy_Main", "Ctrl+K");
        WriteOld("FTPServers\\srv1", "Host", "ftp.example.org");
        WriteOld("SoundEvents", "Connect", "old.wav");   // not a copied key
        WriteOld("ProgramInfo", "Version", "5");          // not a copied key
        WriteNew("Main", "OnlyInV6", "x");                // replaced with the whole Main key
        WriteNew("Print", "Margins", "10");               // Print missing in the old tree: gone
        WriteNew("ProgramInfo", "Version", "6");          // rebuilt after the copy
        WriteNew("SyntaxScripts\\Extensions", "CSS", "*.css");
        WriteNew("SyntaxScripts\\Colors", "Keep", "1");   // other SyntaxScripts keys stay
        WriteNew("SoundEvents", "Connect", "new.wav");    // untouched
        WriteNew("Parsers", "Any", "1");                  // dropped by the trigger
    }
};

TEST_F(SettingsMigration, OldSettingsBecomeNewOnes) {
    Populate();
    std::map<std::string, platform::RegValue> before;
    // Taken before the import, so that the comparison at the end catches added, changed and
    // removed values alike.
    Snapshot(std::string(kPreviousSettingsRoot), "", before);

    EXPECT_TRUE(Run());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(told, 1);

    struct Case {
        const char* key;
        const char* name;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"Main", "RunOnlyOnce", "1"},
        {"Main", "LastOpenedFiles", "/home/a/x.html"},
        {"Main", "OnlyInV6", std::nullopt},
        {"Editor", "Autosave_interval", "7"},
        {"Windows\\MainFormx", "Geometry", "abc"},
        {"FTPServers\\srv1", "Host", "ftp.example.org"},
        {"Print", "Margins", std::nullopt},
        {"ProgramInfo", "Version", std::nullopt},
        {"SyntaxScripts\\Extensions", "CSS", std::nullopt},
        {"SyntaxScripts\\Colors", "Keep", "1"},
        {"SoundEvents", "Connect", "new.wav"},
        {"Parsers", "Any", std::nullopt},
        // The four shortcuts rewritten after an import; others come over as they were.
        {"Shortcuts", "MainMenu_Plik_Zamknij_Main", "Ctrl+W"},
        {"Shortcuts", "MainMenu_Plik_Zamknij_Add", "Ctrl+F4"},
        {"Shortcuts", "MMNU_Indent_Main", ""},
        {"Shortcuts", "MMNU_UnIndent_Main", ""},
        {"Shortcuts", "MMNU_View_HTMLHint_Main", "Shift+Space"},
        {"Shortcuts", "MMNU_Copy_Main", "Ctrl+K"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadNew(c.key, c.name), c.expected) << c.key << "/" << c.name;
    // The missing Margins value alone would also fit an empty Print key; here the key itself must
    // be gone.
    EXPECT_FALSE(Registry::Current().KeyExists(Key(current, "Print")));

    std::map<std::string, platform::RegValue> after;
    Snapshot(std::string(kPreviousSettingsRoot), "", after);
    EXPECT_EQ(after, before) << "the previous version's tree must not change";

    // "Editor" exists now: the question never comes again.
    EXPECT_FALSE(Run());
    EXPECT_EQ(asked, 1);
}

TEST_F(SettingsMigration, AnsweringNoKeepsTheCurrentTreeButParsers) {
    Populate();
    answer = false;
    EXPECT_FALSE(Run());
    EXPECT_EQ(asked, 1);
    // The second callback belongs to a completed import, so a refusal must not reach it.
    EXPECT_EQ(told, 0);
    EXPECT_EQ(ReadNew("Main", "OnlyInV6"), "x");
    EXPECT_EQ(ReadNew("Print", "Margins"), "10");
    EXPECT_EQ(ReadNew("ProgramInfo", "Version"), "6");
    // This value was seeded only in the old tree, so its absence shows that nothing was copied.
    EXPECT_EQ(ReadNew("Main", "RunOnlyOnce"), std::nullopt);
    // Parsers is dropped even after a refusal, unlike Main, Print and ProgramInfo above.
    EXPECT_EQ(ReadNew("Parsers", "Any"), std::nullopt);
    EXPECT_EQ(ReadNew("Shortcuts", "MainMenu_Plik_Zamknij_Main"), std::nullopt);
    // Asked once, whatever the answer.
    EXPECT_FALSE(Run());
    EXPECT_EQ(asked, 1);
}

TEST_F(SettingsMigration, NothingIsAskedWithoutAPreviousVersionOrOnceEditorExists) {
    WriteNew("Main", "Keep", "1");
    EXPECT_FALSE(Run());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(ReadNew("Main", "Keep"), "1");
    // The run creates Editor even with nothing to import, and that key is what blocks the offer
    // below when an old tree turns up later.
    EXPECT_TRUE(Registry::Current().KeyExists(Key(current, "Editor")));

    WriteOld("Main", "RunOnlyOnce", "1");
    EXPECT_FALSE(Run());  // Editor exists: the import is not offered
    EXPECT_EQ(asked, 0);
}

} // namespace
