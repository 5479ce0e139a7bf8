// Tag-definition sets and their cache: reading rules of the .vtd format, translations,
// the casing rule, lookups, hints, section addresses and the lookups over all sets.
#include <filesystem>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/lang_text.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"

namespace {

namespace fs = std::filesystem;
using namespace language;
using vorlan::test::WriteFileBytes;

// Fixture for the tests that need files: it points the user data folder at an isolated directory,
// and a test writes its set files there before building a TTagData2 or asking the factory.
class TagSets : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        // Options, folder, language and factory are shared by the whole process, so a value left
        // by an earlier test would change casing and hints here.
        foundation::ResetGlobalOptionsToDefaults();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        fs::create_directories(env.UserDataDir() / "Settings/TagDefs/lang");
        SetInterfaceLanguageCode("pl");
        // Runs after the folder is switched, so a set cached under the same name by another test
        // cannot answer for the file written here.
        ResetTagDataFactory();
    }
    void TearDown() override {
        ResetTagDataFactory();
        foundation::ResetGlobalOptionsToDefaults();
    }
    // Bytes go out unchanged, so the reader meets the CRLF line ends exactly as the literals spell
    // them.
    void Set(const std::string& name, const std::string& text) const {
        WriteFileBytes(env.UserDataDir() / "Settings/TagDefs" / (name + ".vtd"), text);
    }
    void Lang(const std::string& name, const std::string& text) const {
        WriteFileBytes(env.UserDataDir() / "Settings/TagDefs/lang" / (name + ".lang"), text);
    }
};

// Three tags with deliberate irregularities: keys in mixed case, an unknown key, a line without an
// equals sign, an attribute without a type, and br with neither attributes nor events.
constexpr const char* kHtml =
    "#?LANGDESCRIPTION=HTML\r\n#?LANGXML=false\r\n#?LANGBINDTOROOTTAG=false\r\n"
    "#?LANGDOCTYPES=-//W3C//DTD HTML 4.01//EN;;;;;;-//W3C//DTD HTML 4.01 Transitional//EN\r\n"
    "#?ROOTTAG=html\r\n"
    "#TAG#\r\nNAME=ul\r\nContent=li\r\nbogus=1\r\nno equals here\r\n"
    "##TAGATTR##\r\nname=type\r\ntype=enum\r\nrequired=false\r\n"
    "##TAGATTR##\r\nname=accept-charset\r\n"
    "##TAGEVENT##\r\nname=onclick\r\ntype=MOUSE\r\n"
    "#TAG#\r\nname=ol\r\ncontent=li, ul\r\ndescr=Own text\r\n"
    "#TAG#\r\nname=br\r\n";

TEST_F(TagSets, ReadingRules) {
    Set("html", kHtml);
    // An attribute's key is tag, underscore, attribute name without its hyphen: accept-charset of
    // ul is looked up as ul_acceptcharset. The ol entry is there to lose against the descr line in
    // the set.
    Lang("html", "[html]\r\nul=Lista\r\nul_acceptcharset=Zestawy\r\nol=Przetlumaczone\r\n");
    TTagData2 set("html");
    ASSERT_TRUE(set.Loaded);
    ASSERT_EQ(set.Tags.Count(), 3);
    const TTagDataTag* ul = set.Tags.FindByName("UL");
    ASSERT_NE(ul, nullptr);
    EXPECT_EQ(ul->Description, "Lista");
    EXPECT_FALSE(ul->OwnDescription);
    EXPECT_TRUE(ul->Attributes.GetItem(0)->Required);  // presence alone counts
    EXPECT_EQ(ul->Attributes.GetItem(0)->ValueType, 6);
    EXPECT_EQ(ul->Attributes.GetItem(1)->Description, "Zestawy");
    // This attribute has no type line, so it keeps the default type.
    EXPECT_EQ(ul->Attributes.GetItem(1)->ValueType, kAttrTypeText);
    EXPECT_EQ(ul->Events.GetItem(0)->EventType, 1);
    EXPECT_TRUE(ul->CanContain("LI"));
    const TTagDataTag* ol = set.Tags.FindByName("ol");
    EXPECT_EQ(ol->Description, "Own text");  // the set file wins over the translation
    EXPECT_TRUE(ol->CanContain("li"));
    EXPECT_FALSE(ol->CanContain("ul"));  // the piece keeps its blank
    // The run of six semicolons in the file separates doctypes; in memory they are lines, hence
    // two.
    EXPECT_EQ(SplitLines(set.DocTypes).size(), 2u);
    EXPECT_FALSE(set.Tags.FindByName("ol")->IsRootTag());
}

TEST_F(TagSets, TopLevelLinesEndReadingAndOrphanBlocksFail) {
    // Columns are label, file text, expected Loaded and expected tag count. In the second case
    // reading stops at #OTHER#, so b is lost and one tag remains; in the third a bare marker at
    // the end still adds a nameless second tag.
    const std::vector<std::tuple<const char*, std::string, bool, int>> cases = {
        {"empty line after header", "#?LANGXML=true\r\n\r\n#TAG#\r\nname=a\r\n", true, 0},
        {"unknown # line", "#TAG#\r\nname=a\r\n#OTHER#\r\n#TAG#\r\nname=b\r\n", true, 1},
        {"marker is last line", "#TAG#\r\nname=a\r\n#TAG#", true, 2},
        {"attribute before any tag", "##TAGATTR##\r\nname=x\r\n#TAG#\r\nname=a\r\n", false, 0},
        {"empty file", "", true, 0},
    };
    for (const auto& [what, text, loaded, tags] : cases) {
        SCOPED_TRACE(what);
        // Every case overwrites the same file. That works because TTagData2 is built directly and
        // reads it anew, without the factory's cache.
        Set("t", text);
        TTagData2 set("t");
        EXPECT_EQ(set.Loaded, loaded);
        if (loaded) {
            EXPECT_EQ(set.Tags.Count(), tags);
        }
    }
    TTagData2 missing("nothing");
    EXPECT_FALSE(missing.Loaded);
}

TEST_F(TagSets, CasingLookupsAndHints) {
    Set("html", kHtml);
    // An XML set: names match by exact case and keep their spelling, as viewBox shows.
    Set("svg", "#?LANGXML=true\r\n#TAG#\r\nname=svg\r\n##TAGATTR##\r\nname=viewBox\r\n");
    TTagData2 html("html");
    TTagData2 svg("svg");
    EXPECT_EQ(svg.Tags.FindByName("Svg"), nullptr);
    EXPECT_NE(svg.Tags.FindByName("svg"), nullptr);
    EXPECT_EQ(svg.Tags.GetItem(0)->Attributes.GetItem(0)->GetCasedName(), "viewBox");

    // Switched after both sets are loaded, so casing must be applied when a name is asked for, not
    // while reading.
    foundation::TagsLowerCase = false;
    EXPECT_EQ(html.Tags.FindByName("ul")->GetCasedName(), "UL");
    // Attributes are listed by name, not in file order: the file has type before accept-charset.
    // The labels are Polish because SetUp chose "pl".
    EXPECT_EQ(html.Tags.FindByName("ul")->GetHintHtml(),
              "Znacznik: <B>UL</B><BR> <BR><B>Atrybuty: </B><BR>ACCEPT-CHARSET, TYPE"
              "<BR> <BR><B>Zdarzenia: </B><BR>ONCLICK");
    // The set's own query outranks the global option: TagsLowerCase is still false, yet br comes
    // out in lower case. Empty lists keep their headings, but no break is left at the end of the
    // hint.
    html.UpperCaseTagsQuery = [](std::string_view) { return false; };
    EXPECT_EQ(html.Tags.FindByName("br")->GetHintHtml(),
              "Znacznik: <B>br</B><BR> <BR><B>Atrybuty: </B><BR><BR> <BR><B>Zdarzenia: </B>");
    foundation::HTML_Hint_HideEvents = true;
    EXPECT_EQ(html.Tags.FindByName("br")->GetHintHtml(), "Znacznik: <B>br</B><BR> <BR><B>Atrybuty: </B>");

    // After an edit the name index is stale; lookups stay right.
    html.Tags.FindByName("ul")->Name = "menu";
    EXPECT_NE(html.Tags.FindByName("menu"), nullptr);
    EXPECT_EQ(html.Tags.FindByName("ul"), nullptr);
    // Deleting ignores case in an HTML set. It also moves ol from position 1 to 0, so the later
    // search for ol checks that lookups survive the shift.
    EXPECT_TRUE(html.Tags.DeleteByName("MENU"));
    EXPECT_FALSE(html.Tags.DeleteByName("menu"));
    EXPECT_TRUE(html.Tags.FindByName("ol") != nullptr);
}

TEST_F(TagSets, EditedDescriptionIsWrittenAndWinsNextTime) {
    Set("html", kHtml);
    Lang("html", "[html]\r\nul=Lista\r\n");
    {
        TTagData2 set("html");
        set.Save();  // unedited translated descriptions are not written
        // Reloading exposes a wrongly saved translation: had Save written "Lista" as a descr line,
        // it would come back as the tag's own description.
        TTagData2 again("html");
        EXPECT_FALSE(again.Tags.FindByName("ul")->OwnDescription);
        set.Tags.FindByName("ul")->SetDescription("Moja lista");
        set.Save();
    }
    // The translation file still says "Lista", so the edited text can only come from the saved
    // set.
    TTagData2 set("html");
    EXPECT_EQ(set.Tags.FindByName("ul")->Description, "Moja lista");
    EXPECT_TRUE(set.Tags.FindByName("ul")->OwnDescription);
}

TEST_F(TagSets, TranslationsOfOtherLanguagesLieInTheirFolder) {
    Set("html", kHtml);
    WriteFileBytes(env.UserDataDir() / "Settings/TagDefs/lang/en/html.lang", "[html]\r\nul=List\r\n");
    Lang("html", "[html]\r\nul=Lista\r\n");
    // A new set is built after each switch, since the translation is picked up while loading.
    // Polish texts lie directly in lang, English ones in lang/en.
    SetInterfaceLanguageCode("en");
    EXPECT_EQ(TTagData2("html").Tags.FindByName("ul")->Description, "List");
    SetInterfaceLanguageCode("pl");
    EXPECT_EQ(TTagData2("html").Tags.FindByName("ul")->Description, "Lista");
}

TEST(Html5StandardUrl, Table) {
    // The addresses come from the shipped address file.
    const std::string base = ReadStandardAddress("HTML", "MultipageBase");
    ASSERT_EQ(base.rfind("https://", 0), 0u);
    // 11 is the length of "/multipage/"; the 34 and 30 further down are likewise the lengths of
    // the expected endings.
    ASSERT_EQ(base.substr(base.size() - 11), "/multipage/");
    EXPECT_EQ(GetHtml5StandardUrl("h2"), base);
    EXPECT_EQ(GetHtml5StandardUrl("td"), base + "tables.html#the-td-element");
    // Elements described together share an anchor: h6 leads to the joint heading section, sup to
    // the one for sub and sup.
    EXPECT_EQ(GetHtml5StandardUrl("h6"), base + "sections.html#the-h1,-h2,-h3,-h4,-h5,-and-h6-elements");
    EXPECT_EQ(GetHtml5StandardUrl("sup"), base + "text-level-semantics.html#the-sub-and-sup-elements");
    EXPECT_EQ(GetHtml5StandardUrl("input"), base + "input.html#the-input-element");
    const std::string svg = GetHtml5StandardUrl("svg");
    EXPECT_EQ(svg.rfind("https://", 0), 0u);
    EXPECT_EQ(svg.substr(svg.size() - 34), "/svg2-draft/struct.html#SVGElement");
    const std::string math = GetHtml5StandardUrl("math");
    EXPECT_EQ(math.rfind("https://", 0), 0u);
    EXPECT_EQ(math.substr(math.size() - 30), "/chapter2.html#interf.toplevel");
    EXPECT_EQ(ReadStandardAddress("HTML", "NoSuchAddress"), "");
}

TEST(StatusTexts, ReadIgnoringCaseAndUnknownToDefaults) {
    EXPECT_EQ(TextToTagStatus("DEPRECATED"), 1);
    EXPECT_EQ(TextToTagStatus("weird"), 0);
    EXPECT_EQ(TagStatusToText(9), "standard");
    EXPECT_EQ(TextToAttrType("url_img"), 20);
    // Unknown text falls back to a default that differs by table: 17 for attribute types, 0 for
    // statuses and events.
    EXPECT_EQ(TextToAttrType("?"), 17);
    EXPECT_EQ(AttrTypeToText(21), "");
    EXPECT_EQ(TextToEventType("Databinding"), 4);
    EXPECT_EQ(TextToEventType(""), 0);
}

// ---- the cache ----

TEST_F(TagSets, CacheNamesLookupsAndFileManagement) {
    // Shares its doctype and root tag with html5, so the lookups below have to choose between two
    // candidates.
    Set("xhtml", "#?LANGXML=true\r\n#?LANGBINDTOROOTTAG=false\r\n"
                 "#?LANGDOCTYPES=-//W3C//DTD XHTML 1.0 Strict//EN\r\n"
                 "#?LANGNAMESPACES=http://www.w3.org/1999/xhtml\r\n#?ROOTTAG=html\r\n#TAG#\r\nname=html\r\n");
    Set("html5", "#?LANGXML=false\r\n#?LANGDOCTYPES=-//W3C//DTD XHTML 1.0 Strict//EN\r\n#?ROOTTAG=html\r\n");
    Set("SVG", "#?LANGXML=true\r\n#?LANGBINDTOROOTTAG=true\r\n#?ROOTTAG=svg\r\n"
               "#?LANGNAMESPACES=http://www.w3.org/2000/svg\r\n");
    // An event block before any tag makes loading fail, but the file still exists and is listed by
    // name.
    Set("broken", "##TAGEVENT##\r\n");
    // A directory with the right extension must not be taken for a set.
    fs::create_directories(env.UserDataDir() / "Settings/TagDefs/folder.vtd");
    TTagDataFactory& f = TagDataFactory();
    std::vector<AnsiString> names;
    f.GetTagSetNames(names);
    // Sorted ignoring case; plain byte order would put "SVG" first.
    EXPECT_EQ(names, (std::vector<AnsiString>{"broken", "html5", "SVG", "xhtml"}));
    EXPECT_EQ(f.FindTagSetByDoctype("-//w3c//dtd xhtml 1.0 strict//en"), "html5");  // sorts first
    EXPECT_EQ(f.FindTagSetByNamespace("http://www.w3.org/1999/xhtml"), "xhtml");
    EXPECT_EQ(f.FindTagSetByNamespace("HTTP://www.w3.org/1999/xhtml"), "");
    EXPECT_EQ(f.FindTagSetByRootTag("svg"), "SVG");
    EXPECT_EQ(f.FindTagSetByRootTag("SVG"), "");  // XML set: exact
    EXPECT_EQ(f.FindTagSetByRootTag("html"), "");  // not bound
    f.GetAllNamespaces(names);
    // The vector is refilled, not appended to. Order follows the sets, SVG before xhtml; sorting
    // the addresses would put 1999 before 2000.
    EXPECT_EQ(names, (std::vector<AnsiString>{"http://www.w3.org/2000/svg", "http://www.w3.org/1999/xhtml"}));

    EXPECT_EQ(f.GetTagData("nothing"), nullptr);
    EXPECT_EQ(f.GetTagData("broken"), nullptr);
    Set("broken", "#TAG#\r\nname=a\r\n");  // fixed file: the next request loads it
    EXPECT_NE(f.GetTagData("broken"), nullptr);

    TTagData2* x = f.GetTagData("XHTML");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x, f.GetTagData("xhtml"));
    EXPECT_TRUE(f.RenameTagSet("xhtml", "xhtml1"));
    // With the file gone, only the cached object can answer the next request, which proves that
    // the rename moved the cache entry too.
    fs::remove(env.UserDataDir() / "Settings/TagDefs/xhtml1.vtd");
    EXPECT_EQ(f.GetTagData("xhtml1"), x);  // cached under its new name
    EXPECT_EQ(x->Name, "xhtml1");
    EXPECT_FALSE(f.RenameTagSet("xhtml", "again"));

    EXPECT_FALSE(f.TagSetExists("fresh"));
    f.CreateTagSet("fresh");
    EXPECT_TRUE(f.TagSetExists("fresh"));
    EXPECT_NE(f.GetTagData("fresh"), nullptr);
    // Deleting must drop the cached copy as well as the file, or the GetTagData call below would
    // still return the set loaded just before.
    EXPECT_TRUE(f.DeleteTagSet("fresh"));
    EXPECT_FALSE(f.TagSetExists("fresh"));
    EXPECT_EQ(f.GetTagData("fresh"), nullptr);
    EXPECT_FALSE(f.DeleteTagSet("fresh"));
}

} // namespace
