// Round trips of the definition formats: each model is written by our writer, compared
// with a golden file (a mismatch writes <name>.new beside it for a person to check) and
// read back equal.
#include <filesystem>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/mem_ini_file.h"
#include "foundation/user_data_folder.h"
#include "language/css_data.h"
#include "language/lang_text.h"
#include "language/php_data.h"
#include "language/script_data.h"
#include "language/script_object_data.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"

namespace {

namespace fs = std::filesystem;
using namespace language;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;

// Writes models of tag sets, CSS properties, script globals, PHP functions and script objects to
// definition files, then reads them back through a second object and compares. In between, most
// tests also hold the written bytes against a golden file, which catches a change of format that
// writer and reader would agree on. The fixture gives each test its own data folder, sets Polish
// as the interface language and resets the tag data factory on both sides. Several tests create an
// empty definition file first, because their model must report itself as loaded before it is
// filled.
class Formats : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        // Saving writes translation files as well as definitions, so both lang folders are made
        // beforehand.
        fs::create_directories(env.UserDataDir() / "Settings/TagDefs/lang");
        fs::create_directories(env.UserDataDir() / "Settings/LangDefs/lang");
        SetInterfaceLanguageCode("pl");
        ResetTagDataFactory();
    }
    void TearDown() override { ResetTagDataFactory(); }
    fs::path Settings(const std::string& rel) const { return env.UserDataDir() / "Settings" / rel; }

    // Compares a written file with its golden copy.
    static void ExpectGolden(const fs::path& written, const std::string& goldenName) {
        const fs::path golden = vorlan::test::DataPath("golden/" + goldenName);
        const std::string bytes = ReadFileBytes(written);
        // A missing golden file counts as empty, so the first run of a new test fails and leaves
        // the .new file to be checked and renamed.
        const std::string expected = fs::exists(golden) ? ReadFileBytes(golden) : std::string();
        if (bytes != expected) {
            WriteFileBytes(golden.string() + ".new", bytes);
            // Doesn't end the test, so the reading back is still checked after a mismatch.
            ADD_FAILURE() << "written file differs from " << golden << " (see .new)";
        }
    }
};

// Fills the set with values that strain the format: Polish letters, a semicolon, typographic
// quotes, an equals sign, pipes and CR LF inside a value. The type attribute and br get no
// description, so that the translation file can supply them.
void FillTagSet(TTagData2& set) {
    set.Description = "Zestaw próbny; z „cudzysłowem”";
    set.IsXml = false;
    set.BindToRootTag = true;
    set.DocTypes = "-//W3C//DTD XHTML 1.0 Strict//EN\r\n-//W3C//DTD XHTML 1.0 Transitional//EN";
    set.Namespaces = "http://www.w3.org/1999/xhtml";
    set.DocsFolder = "docs/html";
    set.RootTag = "html";
    TTagDataTag* ul = set.Tags.AddTag();
    ul->Name = "ul";
    ul->Content = "li";
    ul->Status = 1;
    ul->Support = "IE30|NN40!";
    ul->Preview = "<ul>\r\n<li>a</li>\r\n</ul>";
    ul->PreviewCss = "<ul%>$</ul>";
    ul->Completion = "<ul>|</ul>";
    ul->DocsFile = "ul.html";
    ul->SetDescription("Lista = punkty");
    TTagDataTagAttr* type = ul->Attributes.Add();
    type->Name = "type";
    type->ValueType = 6;
    type->EnumList = "disc|square|circle";
    type->Required = true;
    type->Multiple = ",";
    type->Status = 4;
    TTagDataTagAttr* cls = ul->Attributes.Add();
    cls->Name = "class";
    cls->ValueType = 3;
    cls->SetDescription("klasy");
    TTagDataTagEvent* click = ul->Events.Add();
    click->Name = "onclick";
    click->EventType = 1;
    click->Status = 3;
    click->Support = "*";
    TTagDataTag* br = set.Tags.AddTag();
    br->Name = "br";
    br->Empty = true;
    br->CloseOptional = true;
}

// Compares field by field, so a failure names the field that was lost. A field added to a tag has
// to be added here too, or its loss goes unnoticed.
void ExpectSameSet(const TTagData2& a, const TTagData2& b) {
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.IsXml, b.IsXml);
    EXPECT_EQ(a.BindToRootTag, b.BindToRootTag);
    EXPECT_EQ(a.DocTypes, b.DocTypes);
    EXPECT_EQ(a.Namespaces, b.Namespaces);
    EXPECT_EQ(a.DocsFolder, b.DocsFolder);
    EXPECT_EQ(a.RootTag, b.RootTag);
    // A different count leaves this helper before GetItem could go past the shorter list. It
    // leaves only the helper; the calling test runs on.
    ASSERT_EQ(a.Tags.Count(), b.Tags.Count());
    for (int i = 0; i < a.Tags.Count(); ++i) {
        const TTagDataTag& x = *a.Tags.GetItem(i);
        const TTagDataTag& y = *b.Tags.GetItem(i);
        SCOPED_TRACE(x.Name);
        EXPECT_EQ(x.Name, y.Name);
        EXPECT_EQ(x.Empty, y.Empty);
        EXPECT_EQ(x.CloseOptional, y.CloseOptional);
        EXPECT_EQ(x.Status, y.Status);
        EXPECT_EQ(x.Content, y.Content);
        EXPECT_EQ(x.Support, y.Support);
        EXPECT_EQ(x.Description, y.Description);
        EXPECT_EQ(x.OwnDescription, y.OwnDescription);
        EXPECT_EQ(x.Preview, y.Preview);
        EXPECT_EQ(x.PreviewCss, y.PreviewCss);
        EXPECT_EQ(x.DocsFile, y.DocsFile);
        EXPECT_EQ(x.Completion, y.Completion);
        ASSERT_EQ(x.Attributes.Count(), y.Attributes.Count());
        // Dereferenced so that the contents are compared; the two sets hold separate objects and
        // their pointers would differ.
        for (int j = 0; j < x.Attributes.Count(); ++j) EXPECT_EQ(*x.Attributes.GetItem(j), *y.Attributes.GetItem(j));
        ASSERT_EQ(x.Events.Count(), y.Events.Count());
        for (int j = 0; j < x.Events.Count(); ++j) EXPECT_EQ(*x.Events.GetItem(j), *y.Events.GetItem(j));
    }
}

TEST_F(Formats, TagSetRoundTripsThroughGoldenVtd) {
    // A translation file that exists before the save. The key is the tag name, or tag and
    // attribute joined by an underscore, and the blanks around "br" and its text must be gone when
    // it is read.
    WriteFileBytes(Settings("TagDefs/lang/probe.lang"),
                   "; translations\r\n[probe]\r\n  br = Złamanie wiersza \r\nul_type=Rodzaj\r\n");
    TTagData2 set("probe");
    // No definition file exists yet, so the set starts out empty and unloaded.
    EXPECT_FALSE(set.Loaded);
    FillTagSet(set);
    set.Save();
    ExpectGolden(Settings("TagDefs/probe.vtd"), "probe.vtd");
    ExpectGolden(Settings("TagDefs/lang/probe.lang"), "probe.lang");
    // A new object, so what it holds comes from the files and not from the set in memory.
    TTagData2 back("probe");
    ASSERT_TRUE(back.Loaded);
    EXPECT_EQ(back.ReadTranslation("br", ""), "Złamanie wiersza");
    EXPECT_EQ(back.ReadTranslation("ul", "type"), "Rodzaj");
    EXPECT_EQ(back.Tags.FindByName("br")->Description, "Złamanie wiersza");
    // As read back: descriptions the set file leaves empty come from the translation.
    set.Tags.FindByName("br")->Description = "Złamanie wiersza";
    // Without these two assignments the sets would differ, since the reader fills empty
    // descriptions from the translation. They go to the field directly, and OwnDescription, which
    // is compared for tags, must still match.
    set.Tags.FindByName("ul")->Attributes.GetItem(0)->Description = "Rodzaj";
    ExpectSameSet(set, back);
    EXPECT_TRUE(back.Tags.GetItem(0)->Attributes.GetItem(0)->Required);
}

TEST_F(Formats, TagSetLineBreaksCannotBreakTheFile) {
    TTagData2 set("breaks");
    TTagDataTag* t = set.Tags.AddTag();
    t->Name = "p";
    t->Preview = "a\nb\rc";          // lone breaks come back as CR LF
    t->SetDescription("x\n#TAG#");   // would start a block of its own if written raw
    // A break in a one-line field becomes a single blank, so "li,\r\nul" is read back as "li, ul".
    // Only the preview keeps its breaks.
    t->Content = "li,\r\nul";
    set.Save();
    TTagData2 back("breaks");
    ASSERT_TRUE(back.Loaded);
    // One tag shows that the "#TAG#" in the description didn't open a second block.
    ASSERT_EQ(back.Tags.Count(), 1);
    EXPECT_EQ(back.Tags.GetItem(0)->Preview, "a\r\nb\r\nc");
    EXPECT_EQ(back.Tags.GetItem(0)->Description, "x #TAG#");
    EXPECT_EQ(back.Tags.GetItem(0)->Content, "li, ul");
}

TEST_F(Formats, CssDataRoundTripsThroughGoldenLdf) {
    // The file only has to exist; being empty is enough for Loaded to hold below.
    WriteFileBytes(Settings("LangDefs/CSS.ldf"), "");
    {
        // The inner block ends this object's life before the file is compared and opened again.
        TCSSData css;
        ASSERT_TRUE(css.Loaded());
        TCssProperty color;
        color.Name = "color";
        color.Values = "<color>|inherit";
        color.NumberUnits = "";
        color.Inherit = true;
        color.Css1 = color.Css2 = color.Css21 = true;
        color.Support = "*";
        color.Description = "Kolor tekstu";
        color.OwnDescription = true;
        css.WriteProperty("color", "COLOR_AND_BACKGROUND", color);
        TCssProperty margin;
        margin.Name = "margin";
        margin.Values = "auto";
        margin.NumberUnits = "length|percentage";
        margin.Shorthand = margin.Multiple = true;
        margin.ShorthandProperties = "margin-top|margin-right|margin-bottom|margin-left";
        margin.Css3 = margin.CssMobile1 = margin.CssTv1 = true;
        margin.DocsFile = "https://example.org/margin";
        margin.Support = "ie50|op70";
        css.WriteProperty("margin", "BOX", margin);
        // Added by name alone, with no group or values. It must still be listed, behind the two
        // written before it.
        css.AddProperty("foo");
        css.Save();
    }
    ExpectGolden(Settings("LangDefs/CSS.ldf"), "CSS.ldf");
    TCSSData back;
    std::vector<AnsiString> names;
    back.GetPropertyNames(names);
    // The names come back in the order they were written, not sorted.
    EXPECT_EQ(names, (std::vector<AnsiString>{"color", "margin", "foo"}));
    TCssProperty p;
    ASSERT_TRUE(back.ReadProperty("margin", p));
    EXPECT_EQ(p.ShorthandProperties, "margin-top|margin-right|margin-bottom|margin-left");
    EXPECT_TRUE(p.Css3 && p.CssMobile1 && p.CssTv1 && p.Shorthand && p.Multiple);
    EXPECT_FALSE(p.Css1 || p.Inherit);
    EXPECT_EQ(back.GetPropertyGroup("margin"), "BOX");
    ASSERT_TRUE(back.ReadProperty("color", p));
    EXPECT_EQ(p.Description, "Kolor tekstu");
    EXPECT_TRUE(p.OwnDescription && p.Inherit && p.Css21);
}

TEST_F(Formats, ScriptGlobalsRoundTripThroughGoldenLdfAndLang) {
    WriteFileBytes(Settings("LangDefs/JavaScript.ldf"), "");
    // The translation is there beforehand, with the same text as the description given to alert
    // below.
    WriteFileBytes(Settings("LangDefs/lang/JavaScript.lang"), "[JavaScript]\r\nglobal_alert=Pokazuje okno\r\n");
    // The first field tells the kinds apart: 0 is a function and 1 a property, as the two name
    // lists at the end show. For members of script objects it is the other way round.
    const TScriptDataGlobalInfo alert{0, "message", "Pokazuje okno", "void", "JS10,ECMA262"};
    const TScriptDataGlobalInfo nan{1, "", "Nie-liczba", "Number", ""};
    {
        TScriptData js("JavaScript");
        ASSERT_TRUE(js.Loaded());
        js.WriteGlobal("alert", alert);
        js.WriteGlobal("NaN", nan);
        js.Save();
    }
    ExpectGolden(Settings("LangDefs/JavaScript.ldf"), "JavaScript.ldf");
    ExpectGolden(Settings("LangDefs/lang/JavaScript.lang"), "JavaScript.lang");
    TScriptData back("JavaScript");
    TScriptDataGlobalInfo info;
    ASSERT_TRUE(back.ReadGlobal("alert", info));
    EXPECT_EQ(info, alert);
    ASSERT_TRUE(back.ReadGlobal("NaN", info));
    EXPECT_EQ(info, nan);
    std::vector<AnsiString> props, funcs;
    back.GetGlobalNames(props, funcs);
    // The list of properties comes first, then that of functions.
    EXPECT_EQ(props, std::vector<AnsiString>{"NaN"});
    EXPECT_EQ(funcs, std::vector<AnsiString>{"alert"});
}

TEST_F(Formats, PhpDataRoundTripsThroughGoldenLdf) {
    const TPhpDataFunctionInfo strlen{"string $s", "int", "Długość napisu PHP3", "strings"};
    {
        TPhpData php;
        php.AddFunctionGroup("strings");
        php.AddFunctionGroup("array");
        php.WriteFunction("strings", "strlen", strlen);
        // The empty description isn't read back as empty: the reader gives "b/d" in its place, as
        // checked below.
        php.WriteFunction("array", "count", {"array $a", "int", "", "array"});
        // The number picks the list. Entries are "name=type", and the lookup of "e_all" below
        // shows that case doesn't matter for these.
        php.SetVariableEntries(0, {"PHP_EOL=string", "E_ALL=int"});
        php.SetVariableEntries(3, {"$_GET=array"});
        php.Save();
    }
    ExpectGolden(Settings("LangDefs/PHP.ldf"), "PHP.ldf");
    TPhpData back;
    TPhpDataFunctionInfo info;
    ASSERT_TRUE(back.FindFunction("strlen", info));
    EXPECT_EQ(info, strlen);
    ASSERT_TRUE(back.FindFunction("count", info));
    EXPECT_EQ(info.Description, "b/d");
    EXPECT_EQ(back.FindVariable("e_all"), "int");
    std::vector<AnsiString> entries;
    back.GetVariableEntries(0, entries);
    EXPECT_EQ(entries, (std::vector<AnsiString>{"PHP_EOL=string", "E_ALL=int"}));
    // A "#" in the parameters is refused when the function is written, before anything is saved.
    EXPECT_THROW(back.WriteFunction("strings", "x", {"a#b", "int", "", ""}), foundation::Error);
}

TEST_F(Formats, ScriptObjectSetRoundTripsThroughGoldenLdf) {
    WriteFileBytes(Settings("LangDefs/JS-core.ldf"), "");
    // The brackets are spelled "#bracL#" and "#bracR#" inside the info, while the calls below use
    // the plain name "Array[]" as the key.
    const TScriptObjectTypeInfo arrayInfo{"Array#bracL##bracR#", "Tablica", "JS10\r\nECMA262"};
    // 1 marks a method and 0 a property here, the reverse of the script globals.
    const TScriptObjectPropertyInfo push{1, "item", "Dodaje", "Number", "", "JS12", false, false, false};
    const TScriptObjectPropertyInfo items{0, "", "", "Array", "Object", "", true, true, true};
    {
        TScriptObjectData set("JS-core");
        ASSERT_TRUE(set.Loaded());
        set.SetRootItems({"window=Window", "Math=Math"});
        set.WriteObjectInfo("Array[]", arrayInfo);
        set.WriteMember("Array[]", "push", push);
        // There is no Save in this block, so what was written has to be in the file by the time
        // the object is gone.
        set.WriteMember("Array[]", "items", items);
    }
    ExpectGolden(Settings("LangDefs/JS-core.ldf"), "JS-core.ldf");
    TScriptObjectData back("JS-core");
    TScriptObjectTypeInfo ti;
    ASSERT_TRUE(back.ReadObjectInfo("Array[]", ti));
    EXPECT_EQ(ti, arrayInfo);
    TScriptObjectPropertyInfo mi;
    ASSERT_TRUE(back.ReadMember("Array[]", "push", mi));
    EXPECT_EQ(mi, push);
    ASSERT_TRUE(back.ReadMember("Array[]", "items", mi));
    EXPECT_EQ(mi, items);
    std::vector<AnsiString> props, methods, top;
    ASSERT_TRUE(back.GetMembers("Array[]", props, methods));
    // The member is written and read as "items" but listed as "items[]", so a name from this list
    // isn't always the key it was written with.
    EXPECT_EQ(props, std::vector<AnsiString>{"items[]"});
    EXPECT_EQ(methods, std::vector<AnsiString>{"push"});
    back.GetTopLevelObjects(top, true);
    EXPECT_EQ(top, std::vector<AnsiString>{"Array[]"});
}

} // namespace
