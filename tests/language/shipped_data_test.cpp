// The language data shipped in data/Settings: every file loads through its reader and comes
// back byte for byte from its writer, the HTML, CSS, PHP and colour knowledge that other
// parts rely on is there, and every scheme name of the registry has its files.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "editor/syntax/scheme_file.h"
#include "editor/syntax/syntax_scheme.h"
#include "foundation/file_io.h"
#include "foundation/global_options.h"
#include "foundation/mem_ini_file.h"
#include "foundation/settings_store.h"
#include "foundation/user_data_folder.h"
#include "language/colour_names.h"
#include "language/css_data.h"
#include "language/lang_text.h"
#include "language/parsers.h"
#include "language/php_data.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"
#include "language/tag_set_detection.h"
#include "platform/locations.h"

namespace {

namespace fs = std::filesystem;
using namespace language;
using vorlan::test::ReadFileBytes;

// Reads the shipped tree in place (nothing here writes to it).
class ShippedData : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        saved_ = foundation::UserDataFolder;
        foundation::UserDataFolder = Root().string() + "/";
        SetInterfaceLanguageCode("pl");
        ResetTagDataFactory();
    }
    void TearDown() override {
        ResetTagDataFactory();
        foundation::UserDataFolder = saved_;
        foundation::ResetGlobalOptionsToDefaults();
    }
    static fs::path Root() { return platform::ShippedDataFolder(); }
    static fs::path Settings(const std::string& rel) { return Root() / "Settings" / rel; }
    static std::vector<fs::path> FilesOf(const fs::path& folder, const std::string& ext) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == ext) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

private:
    AnsiString saved_;
};

TEST_F(ShippedData, CacheLoadsEveryShippedTagSet) {
    const auto files = FilesOf(Settings("TagDefs"), ".vtd");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        const AnsiString name = file.stem().string();
        TTagData2* set = TagDataFactory().GetTagData(name);
        ASSERT_NE(set, nullptr) << name;
        EXPECT_TRUE(set->Loaded) << name;
        EXPECT_GT(set->Tags.Count(), 0) << name;
    }
}

TEST_F(ShippedData, Html5KnowsTheElementsAndAttributesOfTheStandard) {
    TTagData2* set = TagDataFactory().GetTagData("HTML 5");
    ASSERT_NE(set, nullptr);
    struct Case {
        const char* tag;
        const char* attribute;  // nullptr: the tag alone
        bool empty;
    };
    const Case present[] = {
        {"html", "lang", false},       {"search", "id", false},          {"dialog", "open", false},
        {"slot", "name", false},       {"template", "shadowrootmode", false}, {"picture", "class", false},
        {"img", "loading", true},      {"img", "srcset", true},          {"input", "type", true},
        {"input", "placeholder", true}, {"a", "href", false},            {"details", "open", false},
        {"video", "controls", false},  {"main", nullptr, false},         {"br", nullptr, true},
        {"meta", "charset", true},     {"source", "srcset", true},       {"td", "colspan", false},
    };
    for (const Case& c : present) {
        const TTagDataTag* tag = set->Tags.FindByName(c.tag);
        ASSERT_NE(tag, nullptr) << c.tag;
        EXPECT_EQ(tag->Empty, c.empty) << c.tag;
        if (c.attribute) {
            EXPECT_NE(tag->Attributes.FindByName(c.attribute), nullptr) << c.tag << " " << c.attribute;
        }
    }
    // Elements the standard no longer has are not offered.
    for (const char* gone : {"font", "center", "frameset", "marquee", "acronym"})
        EXPECT_EQ(set->Tags.FindByName(gone), nullptr) << gone;

    const TTagDataTagAttr* type = set->Tags.FindByName("input")->Attributes.FindByName("type");
    EXPECT_EQ(AttrTypeToText(type->ValueType), "ENUM");
    const std::vector<AnsiString> values = Split(type->EnumList, '|', false);
    for (const char* v : {"text", "email", "password", "checkbox", "radio", "date", "datetime-local", "color",
                          "range", "file", "hidden", "submit", "search", "tel", "url", "number"})
        EXPECT_NE(std::find(values.begin(), values.end(), AnsiString(v)), values.end()) << v;

    TTagDataTag* button = set->Tags.FindByName("button");
    EXPECT_NE(button->Events.FindByName("onclick"), nullptr);
    EXPECT_FALSE(button->Description.empty());  // English description from the translation file
}

TEST_F(ShippedData, DetectionPicksTheShippedSetForRealPageHeads) {
    const std::pair<const char*, const char*> cases[] = {
        {"<!DOCTYPE html>\r\n<html lang=\"pl\">\r\n<head><meta charset=\"utf-8\">", "HTML 5"},
        {"<!doctype html><html><head><title>x</title>", "HTML 5"},
        {"<!DOCTYPE HTML>\n<html>", "HTML 5"},
    };
    for (const auto& [head, set] : cases) {
        EXPECT_EQ(GetDocumentTagSetName(head), set) << head;
        EXPECT_NE(TagDataFactory().GetTagData(set), nullptr) << set;
    }
}

TEST_F(ShippedData, CssKnowsGridAndFlexLayout) {
    TCSSData* css = TagDataFactory().GetCSSData();
    ASSERT_NE(css, nullptr);
    struct Case {
        const char* property;
        const char* group;
        const char* value;
    };
    const Case cases[] = {
        {"grid-template-areas", "CSS Grid Layout", "none"},
        {"display", "CSS Display", "flex"},
        {"display", "CSS Display", "inline-flex"},
        {"display", "CSS Display", "grid"},
        {"flex-direction", "CSS Flexible Box Layout", "row-reverse"},
        {"justify-content", "CSS Box Alignment", "space-between"},
    };
    for (const Case& c : cases) {
        TCssProperty p;
        ASSERT_TRUE(css->ReadProperty(c.property, p)) << c.property;
        EXPECT_EQ(css->GetPropertyGroup(c.property), c.group) << c.property;
        const std::vector<AnsiString> values = Split(p.Values, '|', false);
        EXPECT_NE(std::find(values.begin(), values.end(), AnsiString(c.value)), values.end())
            << c.property << ": " << c.value;
        EXPECT_FALSE(p.Description.empty()) << c.property;
    }
    TCssProperty color;
    ASSERT_TRUE(css->ReadProperty("color", color));
    EXPECT_TRUE(color.Inherit);
    EXPECT_TRUE(color.Css21);
    TCssProperty margin;
    ASSERT_TRUE(css->ReadProperty("margin", margin));
    EXPECT_TRUE(margin.Shorthand);
    EXPECT_NE(margin.ShorthandProperties.find("margin-top"), AnsiString::npos);
}

TEST_F(ShippedData, PhpKnowsFunctionsWithTheirParameters) {
    TPhpData* php = TagDataFactory().GetPhpData();
    ASSERT_NE(php, nullptr);
    struct Case {
        const char* name;
        const char* returns;
        const char* arguments;
    };
    const Case cases[] = {
        {"str_contains", "bool", "string $haystack, string $needle"},
        {"strlen", "int", "string $string"},
        {"json_encode", "string|false", "mixed $value, int $flags = 0, int $depth = 512"},
        {"array_map", "array", "?callable $callback, array $array, array ...$arrays"},
    };
    for (const Case& c : cases) {
        TPhpDataFunctionInfo info;
        ASSERT_TRUE(php->FindFunction(c.name, info)) << c.name;
        EXPECT_EQ(info.ReturnType, c.returns) << c.name;
        EXPECT_EQ(info.Arguments, c.arguments) << c.name;
    }
    EXPECT_EQ(php->FindVariable("PHP_EOL"), "string");
    EXPECT_EQ(php->FindVariable("E_ALL"), "integer");
    EXPECT_EQ(php->FindVariable("$_GET"), "array");
    EXPECT_EQ(php->FindVariable("REQUEST_METHOD"), "string");
}

TEST_F(ShippedData, ColourNamesResolve) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0x0000FF}, {"rebeccapurple", 0x993366},
        {"AliceBlue", 0xFFF8F0}, {"nosuchcolour", kNoColour},
    };
    for (const auto& [name, colour] : cases) EXPECT_EQ(LookupNamedColor(name), colour) << name;
}

// Every definition file comes back from its writer exactly as shipped.
TEST_F(ShippedData, EveryFileRoundTripsByteForByte) {
    for (const fs::path& file : FilesOf(Settings("TagDefs"), ".vtd")) {
        TTagData2 set(file.stem().string());
        ASSERT_TRUE(set.LoadFromText(ReadFileBytes(file))) << file;
        EXPECT_TRUE(set.SaveToText() == ReadFileBytes(file)) << file;
    }
    std::vector<fs::path> iniFiles;
    for (const auto& [folder, ext] : {std::pair{"TagDefs/lang", ".lang"}, {"LangDefs", ".ldf"},
                                      {"LangDefs/lang", ".lang"}, {"Palette", ".coc"}})
        for (const fs::path& f : FilesOf(Settings(folder), ext)) iniFiles.push_back(f);
    EXPECT_GE(iniFiles.size(), 5u);
    for (const fs::path& file : iniFiles) {
        foundation::TMyMemIniFile ini(file.string());
        EXPECT_TRUE(ini.RenderText() == ReadFileBytes(file)) << file;
    }
    for (const fs::path& file : FilesOf(Settings("SyntaxScripts"), ".sch")) {
        editor::TSyntaxScheme scheme;
        editor::SchemeFromText(ReadFileBytes(file), scheme);
        EXPECT_EQ(scheme.Name, file.stem().string()) << file;
        EXPECT_TRUE(editor::SchemeToText(scheme) == ReadFileBytes(file)) << file;
    }
}

TEST_F(ShippedData, EveryRegistrySchemeHasALightAndADarkFile) {
    TParsers parsers;  // seeds the registry tables
    std::set<std::string> names;
    for (const char* section : {kSchemeExtensionsSection, kSchemeTypesSection, kSchemeShortCutsSection})
        for (const AnsiString& name : foundation::SettingValueNames(section))
            if (name != kDefaultParserValue) names.insert(name);
    ASSERT_GT(names.size(), 40u);
    for (const std::string& name : names)
        for (const std::string& variant : {name, name + " - dark"}) {
            const fs::path file = Settings("SyntaxScripts") / (variant + ".sch");
            ASSERT_TRUE(fs::is_regular_file(file)) << variant;
            editor::TSyntaxScheme scheme;
            EXPECT_NO_THROW(editor::SchemeFromText(ReadFileBytes(file), scheme)) << variant;
            EXPECT_FALSE(scheme.SyntaxBlocks.empty()) << variant;
        }
    // The registry hands out a working engine for every name.
    for (const std::string& name : names) EXPECT_NE(parsers.GetParser(name), nullptr) << name;
}

} // namespace
