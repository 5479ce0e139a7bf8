// Behaviour of the language-data classes beyond the round trips: the underscore variant
// and translations of CSS properties, the address tables, script globals and their
// translations, PHP lookups and filters, script-object members and version filters.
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
#include "language/tag_data_factory.h"

namespace {

namespace fs = std::filesystem;
using namespace language;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;
using LanguageDataLines = std::vector<AnsiString>;

class LanguageData : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        SetInterfaceLanguageCode("pl");
        ResetTagDataFactory();
    }
    void TearDown() override {
        ResetTagDataFactory();
        foundation::ResetGlobalOptionsToDefaults();
    }
    fs::path Defs(const std::string& rel) const { return env.UserDataDir() / "Settings/LangDefs" / rel; }
};

TEST_F(LanguageData, CssPropertiesUnderscoreTranslationAndWriters) {
    EXPECT_EQ(TagDataFactory().GetCSSData(), nullptr);  // no file: no data, nothing cached
    WriteFileBytes(Defs("CSS.ldf"),
                   "[properties]\r\ncolor=COLOR_AND_BACKGROUND\r\nbackground-color=COLOR_AND_BACKGROUND\r\n\r\n"
                   "[color]\r\nstd_css1=1\r\nstd_css2=1\r\nstd_css21=1\r\nstd_css3=0\r\nstd_cssm1=1\r\nsupport=*\r\n"
                   "value=a\r\nvalue=b\r\ninherit=yes\r\n"
                   "[background-color]\r\nvalue=<color>\r\n[empty]\r\n");
    WriteFileBytes(Defs("lang/CSS.lang"), "[CSS]\r\nbackgroundcolor=Kolor tła\r\ncolor=Kolor\r\n");
    TCSSData* css = TagDataFactory().GetCSSData();
    ASSERT_NE(css, nullptr);
    EXPECT_EQ(css, TagDataFactory().GetCSSData());

    TCssProperty p;
    ASSERT_TRUE(css->ReadProperty("_color", p));
    EXPECT_EQ(p.Name, "_color");
    EXPECT_FALSE(p.Css1 || p.Css2 || p.CssMobile1 || p.CssTv1 || p.Css3 || p.Inherit);
    EXPECT_TRUE(p.Css21);
    EXPECT_EQ(p.Support, "ie50|ie55|ie60");
    EXPECT_EQ(p.Values, "b");  // the later line wins
    EXPECT_EQ(p.Description, "Kolor");
    EXPECT_FALSE(p.OwnDescription);

    TCssProperty bg;
    ASSERT_TRUE(css->ReadProperty("background-color", bg));
    EXPECT_EQ(bg.Description, "Kolor tła");
    EXPECT_FALSE(bg.OwnDescription);
    TCssProperty none;
    none.Values = "kept";
    EXPECT_FALSE(css->ReadProperty("empty", none));
    EXPECT_EQ(none.Values, "kept");

    // The own-description flag decides; a text equal to its translation is not stored.
    bg.OwnDescription = false;
    bg.Description = "Inny";
    css->WriteProperty("background-color", "COLOR_AND_BACKGROUND", bg);
    bg.OwnDescription = true;
    bg.Description = "Kolor tła";
    bg.Css21 = true;
    bg.Css2 = false;
    css->WriteProperty("background-color", "COLOR_AND_BACKGROUND", bg);
    css->AddProperty("foo");
    EXPECT_FALSE(css->RenameProperty("nothing", "x"));
    EXPECT_TRUE(css->RenameProperty("color", "colour"));
    css->Save();
    const std::string saved = ReadFileBytes(Defs("CSS.ldf"));
    EXPECT_NE(saved.find("[background-color]\r\nvalue=<color>\r\nsupport=\r\nstd_css21=1\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[foo]\r\nsupport=\r\n"), std::string::npos);
    EXPECT_NE(saved.find("[properties]\r\nbackground-color=COLOR_AND_BACKGROUND\r\nfoo=\r\ncolour=COLOR_AND_BACKGROUND"),
              std::string::npos) << saved;
    TCssProperty broken;
    broken.Description = "a\r\n[x]";
    broken.OwnDescription = true;
    EXPECT_THROW(css->WriteProperty("bar", "", broken), foundation::IniValueError);
    LanguageDataLines names;
    css->GetPropertyNames(names);
    EXPECT_EQ(names, (LanguageDataLines{"background-color", "foo", "colour"}));
}

TEST(CssAddresses, Tables) {
    EXPECT_EQ(CssStandardTableSize(), 312u);
    EXPECT_EQ(CssReferenceTableSize(), 213u);
    EXPECT_EQ(GetCssStandardUrl("Z-Index"), "https://drafts.csswg.org/css2/visuren.html#propdef-z-index");
    EXPECT_EQ(GetCssStandardUrl("color"), "https://drafts.csswg.org/css-color-3/#color0");
    EXPECT_EQ(GetCssStandardUrl("cue"), "https://drafts.csswg.org/css-speech-1/#cue");
    EXPECT_EQ(GetCssStandardUrl("globalcompositeoperation"), "https://drafts.fxtf.org/compositing-1/#propdef-mix");
    EXPECT_EQ(GetCssStandardUrl("image-resolution"), "https://www.w3.org/TR/css3-images/#image-resolution");
    EXPECT_EQ(GetCssStandardUrl("nothing"), "");
    EXPECT_EQ(GetCssReferenceUrl("nothing"), "https://www.w3schools.com/cssref/");
    EXPECT_EQ(GetCssReferenceUrl("border-top-color"), "https://www.w3schools.com/cssref/pr_border-top_color.asp");
    EXPECT_EQ(GetCssReferenceUrl("@media"), "https://www.w3schools.com/cssref/css3_pr_mediaquery.asp");
    EXPECT_EQ(GetCssReferenceUrl("Z-INDEX"), "https://www.w3schools.com/cssref/pr_pos_z-index.asp");
}

TEST_F(LanguageData, ScriptGlobals) {
    WriteFileBytes(Defs("JavaScript.ldf"), "[GLOBAL_alert]\r\nsupport=JS10\r\n[global_parseInt]\r\nkind=Function\r\n"
                                           "[global_x]\r\nkind=method\r\n[global_empty]\r\n[other]\r\nkind=function\r\n");
    WriteFileBytes(Defs("lang/JavaScript.lang"), "[JavaScript]\r\nglobal_alert=Okno\r\n");
    TScriptData* js = TagDataFactory().GetScriptData("JavaScript");
    ASSERT_NE(js, nullptr);
    LanguageDataLines props, funcs;
    js->GetGlobalNames(props, funcs);
    EXPECT_EQ(props, (LanguageDataLines{"alert", "empty", "x"}));
    EXPECT_EQ(funcs, LanguageDataLines{"parseInt"});
    TScriptDataGlobalInfo g;
    ASSERT_TRUE(js->ReadGlobal("alert", g));
    EXPECT_EQ(g.Kind, 1);
    EXPECT_EQ(g.Description, "Okno");
    ASSERT_TRUE(js->ReadGlobal("x", g));
    EXPECT_EQ(g.Kind, 0);
    EXPECT_FALSE(js->ReadGlobal("empty", g));
    js->WriteGlobal("alert", {0, "", "Okno", "", ""});  // equal to its translation
    js->WriteGlobal("x", {1, "", "", "", ""});
    js->Save();
    const std::string ldf = ReadFileBytes(Defs("JavaScript.ldf"));
    EXPECT_NE(ldf.find("[GLOBAL_alert]\r\nkind=function\r\n\r\n"), std::string::npos) << ldf;
    EXPECT_EQ(ReadFileBytes(Defs("lang/JavaScript.lang")), "[JavaScript]\r\nglobal_alert=Okno\r\nglobal_x=\r\n\r\n");
    EXPECT_EQ(TagDataFactory().GetScriptData("nothing"), nullptr);
}

TEST_F(LanguageData, PhpLookupsAndFilters) {
    WriteFileBytes(Defs("PHP.ldf"),
                   "[function_groups]\r\nzz=\r\naa=\r\n[functions_zz]\r\nf=int#$a#PHP3 z\r\nlen=int#$s#\r\n"
                   "[functions_aa]\r\nf=string#$b#a\r\nm=mixed##\r\narr=array##\r\nplain=just text\r\n"
                   "[functions_hidden]\r\nh=int##\r\n"
                   "[variables_php]\r\n$a=array\r\n$b=array of strings\r\n$c=\r\n[constants_php]\r\nX=\r\n"
                   "[variables_apache_server]\r\nX=int\r\n");
    TPhpData& php = *TagDataFactory().GetPhpData();
    TPhpDataFunctionInfo info;
    ASSERT_TRUE(php.FindFunction("f", info));
    EXPECT_EQ(info.Group, "aa");
    EXPECT_EQ(info.ReturnType, "string");
    ASSERT_TRUE(php.FindFunction("len", info));
    EXPECT_EQ(info.Arguments, "$s");
    EXPECT_EQ(info.Description, "b/d");
    ASSERT_TRUE(php.FindFunction("plain", info));
    EXPECT_EQ(info.Description, "just text");
    EXPECT_FALSE(php.FindFunction("h", info));
    LanguageDataLines list;
    php.GetFunctionsFiltered("aa", false, true, "STRING,INT,BOOL", list);
    EXPECT_EQ(list, (LanguageDataLines{"f=string", "m=mixed"}));
    list.clear();
    php.GetFunctionNames("zz", true, list);
    EXPECT_EQ(list, LanguageDataLines{"f"});
    list.clear();
    php.GetVariableNamesOfType(3, list, "ARRAY");
    EXPECT_EQ(list, LanguageDataLines{"$a"});
    EXPECT_EQ(php.FindVariable("x"), "int");
    EXPECT_EQ(TPhpData::GetGroupCaption("Bzip2"), "Bzip2");
    EXPECT_EQ(TPhpData::GetGroupCaption("MYSQLI"), "MySQL Improved Extension ");
    EXPECT_EQ(TPhpData::GetGroupCaption("none"), "none");
    EXPECT_EQ(TPhpData::GetGroupByCaption("FrontBase"), "FrontBase");
    EXPECT_EQ(TPhpData::GetGroupByCaption("FrontBase "), "fbsql");
    EXPECT_EQ(TPhpData::GetVariableSectionName(7), "none");
}

TEST_F(LanguageData, ScriptObjectMembersAndVersions) {
    WriteFileBytes(Defs("JS-html.ldf"),
                   "[_root_]\r\nimg=Image\r\nold=Old\r\nghost=Ghost\r\n"
                   "[Image]\r\nsupport=JS10\r\n[image_x]\r\ntype=String\r\n[Image_src]\r\ntype=String\r\nsupport=JS11,ECMA262\r\n"
                   "[Image_list]\r\nkind=property\r\ntype_of_item=X\r\n[Image_bare]\r\ntype_of_item=X\r\n"
                   "[Image_go]\r\nkind=Method\r\nstatic=2\r\ndeprecated=1\r\ndefault_show=1\r\nsupport=JS13\r\n"
                   "[Old]\r\nsupport=JS13\r\n[_hidden]\r\nsupport=\r\n[Image#bracL##bracR#]\r\nsupport=\r\n");
    TScriptObjectData* set = TagDataFactory().GetScriptObjectData("JS-html");
    ASSERT_NE(set, nullptr);
    LanguageDataLines props, methods;
    ASSERT_TRUE(set->GetMembers("Image", props, methods));
    EXPECT_EQ(props, (LanguageDataLines{"src", "list[]", "bare"}));
    EXPECT_EQ(methods, LanguageDataLines{"go"});
    struct Case {
        uint8_t staticMode;
        bool hideDeprecated, onlyDefault;
        const char* version;
        LanguageDataLines props, methods;
    };
    const std::vector<Case> cases = {
        {2, false, false, "JS12", {"src", "list[]", "bare"}, {}},
        {2, false, false, "JS10", {"list[]", "bare"}, {}},
        {2, false, false, "JS13", {"src", "list[]", "bare"}, {"go"}},
        {0, false, false, "", {}, {"go"}},
        {1, false, false, "", {"src", "list[]", "bare"}, {}},
        {2, true, false, "", {"src", "list[]", "bare"}, {}},
        {2, false, true, "", {}, {"go"}},
    };
    for (const Case& c : cases) {
        TPropertiesAndMethodsFilter filter;
        filter.StaticMode = c.staticMode;
        filter.HideDeprecated = c.hideDeprecated;
        filter.OnlyShownByDefault = c.onlyDefault;
        filter.Version = c.version;
        LanguageDataLines p, m;
        ASSERT_TRUE(set->GetMembersFiltered("Image", filter, p, m));
        EXPECT_EQ(p, c.props) << c.version << c.staticMode;
        EXPECT_EQ(m, c.methods) << c.version << c.staticMode;
    }
    LanguageDataLines top;
    set->GetTopLevelObjects(top, true);
    EXPECT_EQ(top, (LanguageDataLines{"Image", "Old", "Image[]"}));
    top.clear();
    set->GetTopLevelObjects(top, false);
    EXPECT_EQ(top, (LanguageDataLines{"Image", "Old", "_hidden", "Image[]"}));

    foundation::Code_Insight_JS_OnlyCompatibileWith = "JS12";
    LanguageDataLines root;
    set->GetRootItems(root);
    EXPECT_EQ(root, (LanguageDataLines{"img=Image", "ghost=Ghost"}));  // Old needs JS13; Ghost is not defined
    EXPECT_TRUE(TScriptObjectData::IsSupportedIn("", "JS13"));
    EXPECT_FALSE(TScriptObjectData::IsSupportedIn("JS11", "JS12"));
    EXPECT_FALSE(TScriptObjectData::IsSupportedIn("JS99", "JS10"));

    EXPECT_TRUE(set->DeleteMember("Image", "go"));
    EXPECT_FALSE(set->DeleteMember("Image", "go"));
    set->DeleteObject("image");
    TScriptObjectTypeInfo info;
    EXPECT_FALSE(set->ReadObjectInfo("Image", info));
    TScriptObjectPropertyInfo member;
    EXPECT_FALSE(set->ReadMember("Image", "src", member));
    EXPECT_TRUE(set->ReadObjectInfo("Image[]", info));

    TMultipleScriptObjectData multiple;
    multiple.SetSetNames("nothing\n\nJS-html");
    ASSERT_EQ(multiple.Sets.size(), 3u);
    EXPECT_EQ(multiple.Sets[0].second, nullptr);
    EXPECT_TRUE(multiple.ReadObjectInfo("Old", info));
}

} // namespace
