// The DTD reader and its import into tag-definition sets: the declarations it reads, the
// real DTDs of Debian's w3c-sgml-lib and docbook-xml against the element lists lxml reads
// from them, entity expansions that never settle, and the older .tdf format.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"
#include "settings/definition_names.h"
#include "settings/dtd_parser.h"
#include "settings/tdf_reader.h"

namespace {

namespace fs = std::filesystem;
using settings::TDtdElement;
using settings::TDtdParser;

// Gives each test its own data folder and a factory without sets from an earlier test.
// UserDataFolder is set after the options are reset, and the factory is reset after that, so sets
// are looked up under the new folder.
class DtdImport : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        language::ResetTagDataFactory();
        fs::create_directories(env.UserDataDir() / "Settings/TagDefs");
    }
    void TearDown() override {
        language::ResetTagDataFactory();
        foundation::ResetGlobalOptionsToDefaults();
    }
    // A new empty set of the cache, as the import makes it.
    language::TTagData2& NewSet(const std::string& name) {
        // The set belongs to the factory. After ResetTagDataFactory it has to be fetched again, as
        // the tests below do, instead of using this reference.
        language::TagDataFactory().CreateTagSet(name);
        language::TTagData2* set = language::TagDataFactory().GetTagData(name);
        EXPECT_NE(set, nullptr);
        return *set;
    }
    // Compares names exactly, case included, and gives nullptr when the element was not read. The
    // pointer leads into p.Elements, so it lasts only as long as that list stays unchanged.
    const TDtdElement* Element(const TDtdParser& p, const std::string& name) {
        for (const TDtdElement& e : p.Elements)
            if (e.Name == name) return &e;
        return nullptr;
    }
};

TEST_F(DtdImport, DeclarationsOfBothForms) {
    TDtdParser p;
    const std::string dtd =
        "<!ENTITY % heading \"H1|H2\">\n"
        "<!-- a comment that names %heading; -->\n"
        "<!ELEMENT BR - O EMPTY>\n"
        "<!ELEMENT p (#PCDATA)>\n"
        "<!ELEMENT (%heading;) - - (b|a|b)* -- headings -->\n"
        "<!ELEMENT x ANY>\n"
        "<!ATTLIST p type (text|password) text\n"
        "            version CDATA #FIXED \"-//W3C//DTD\"\n"
        "            onclick CDATA #IMPLIED onkeypress CDATA #IMPLIED onload CDATA #IMPLIED>\n"
        "<!ATTLIST nothere a CDATA #IMPLIED>\n"
        "<![ IGNORE [ <!ELEMENT hidden - - EMPTY> ]]>\n"
        "<![INCLUDE[ <!ELEMENT shown - - EMPTY> ]]>\n"
        "<!ATTLIST x last CDATA #FIXED>\n"
        // Comments go before references are expanded: neither a quote nor a reference
        // written in one may reach the declarations.
        "<!ENTITY % loop \"(%loop;)\">\n"
        "<!ELEMENT q - O EMPTY -- it's empty, see %loop; -->\n"
        "<!ELEMENT r - - (#PCDATA)>\n";
    // The parse succeeds although two of the declarations are faulty: those are reported in Errors
    // and the rest of the text is still read.
    ASSERT_TRUE(p.ParseText(dtd));
    const TDtdElement* br = Element(p, "BR");
    ASSERT_NE(br, nullptr);
    // EMPTY is kept as "@", which sets it apart from an element that merely lists no child
    // elements. The "O" in the second place makes the end tag optional.
    EXPECT_EQ(br->Content, "@");
    EXPECT_FALSE(br->EndTagRequired);
    const TDtdElement* para = Element(p, "p");
    ASSERT_NE(para, nullptr);
    // This declaration has the XML form, without the two tag marks, so both tags count as
    // required. #PCDATA is no element and leaves Content empty.
    EXPECT_TRUE(para->StartTagRequired && para->EndTagRequired);
    EXPECT_EQ(para->Content, "");
    ASSERT_NE(Element(p, "H1"), nullptr);
    // The entity in the name group expands to "H1|H2", so one declaration makes two elements with
    // the same content.
    ASSERT_NE(Element(p, "H2"), nullptr);
    // The content list is sorted and freed of duplicates: "(b|a|b)*" becomes "a,b".
    EXPECT_EQ(Element(p, "H2")->Content, "a,b");
    EXPECT_EQ(Element(p, "x")->Content, "*");
    // An IGNORE section is left out with everything in it, while the content of an INCLUDE section
    // is read as if it stood alone.
    EXPECT_EQ(Element(p, "hidden"), nullptr);
    EXPECT_NE(Element(p, "shown"), nullptr);
    // Had the %loop; in this element's comment been expanded, the whole parse would have been
    // refused. The entity's declaration alone does no harm, as nothing outside comments refers to
    // it.
    ASSERT_NE(Element(p, "q"), nullptr);
    EXPECT_EQ(Element(p, "q")->Content, "@");
    EXPECT_NE(Element(p, "r"), nullptr);
    // Two ATTLIST entries with values and three handlers make five; at this stage the handlers are
    // still ordinary attributes.
    ASSERT_EQ(para->Attributes.size(), 5u);
    EXPECT_EQ(para->Attributes[0].Type, 1);
    EXPECT_EQ(para->Attributes[0].Values, "text|password");
    // A #FIXED attribute counts as required, and its quoted value is kept without the quotes.
    EXPECT_TRUE(para->Attributes[1].Required);
    EXPECT_EQ(para->Attributes[1].FixedValue, "-//W3C//DTD");
    // Looked up as a set, so the order of the messages does not matter.
    const std::set<std::string> errors(p.Errors.begin(), p.Errors.end());
    EXPECT_TRUE(errors.count("Element of name nothere not found!"));
    EXPECT_TRUE(errors.count("Unexpected end of tag after #FIXED!"));

    language::TTagData2& set = NewSet("t");
    // The import turns parsed elements into the editor's own tags: attributes whose names begin
    // with "on" become events, the others stay attributes.
    settings::ImportDtdElements(p.Elements, set);
    language::TTagDataTag* tag = set.Tags.FindByName("p");
    ASSERT_NE(tag, nullptr);
    ASSERT_NE(tag->Attributes.FindByName("type"), nullptr);
    EXPECT_EQ(tag->Attributes.FindByName("type")->ValueType, 6);  // ENUM
    EXPECT_EQ(tag->Attributes.FindByName("type")->EnumList, "text|password");
    // A fixed value becomes an enumeration with a single choice.
    EXPECT_EQ(tag->Attributes.FindByName("version")->EnumList, "-//W3C//DTD");
    EXPECT_TRUE(tag->Attributes.FindByName("version")->Required);
    // The required attribute with its one possible value is also written into the tag's completion
    // text; "type", which is optional, is not.
    EXPECT_EQ(tag->Completion, "version=\"-//W3C//DTD\"");
    ASSERT_EQ(tag->Events.Count(), 3);
    // The event type follows from the name: 1 for a click, 2 for a key press, 0 for "onload",
    // which is neither.
    EXPECT_EQ(tag->Events.FindByName("onclick")->EventType, 1);
    EXPECT_EQ(tag->Events.FindByName("onkeypress")->EventType, 2);
    EXPECT_EQ(tag->Events.FindByName("onload")->EventType, 0);
}

// Entities that never settle are refused, bounded by passes and by the size of the text.
TEST_F(DtdImport, RunawayEntitiesAreRefused) {
    // Each level repeats the one below four times: e0 has 16 characters, e1 64, and e30 would have
    // 16 * 4^30 = 2^64. The expansion does end in theory, so only a limit on size can stop it in
    // time.
    std::string nested = "<!ENTITY % e0 \"xxxxxxxxxxxxxxxx\">\n";
    for (int i = 1; i <= 30; ++i)
        nested += "<!ENTITY % e" + std::to_string(i) + " \"%e" + std::to_string(i - 1) + ";%e" + std::to_string(i - 1) +
                  ";%e" + std::to_string(i - 1) + ";%e" + std::to_string(i - 1) + ";\">\n";
    nested += "<!ELEMENT big - - (%e30;)>\n";
    const struct {
        const char* what;
        // The "self" entity grows by a pair of brackets in each pass, while the "loop" pair swaps
        // names without growing, so only the limit on passes catches the latter.
        std::string dtd;
    } cases[] = {
        {"nested", nested},
        {"self", "<!ENTITY % a \"(%a;)\">\n<!ELEMENT p - - %a;>\n"},
        {"loop", "<!ENTITY % a \"%b;\">\n<!ENTITY % b \"%a;\">\n<!ELEMENT p - - %a;>\n"},
    };
    for (const auto& c : cases) {
        TDtdParser p;
        EXPECT_FALSE(p.ParseText(c.dtd)) << c.what;
        // A refused text gives no elements at all, not those read up to that point, and at least
        // one message says why.
        EXPECT_TRUE(p.Elements.empty()) << c.what;
        EXPECT_FALSE(p.Errors.empty()) << c.what;
        EXPECT_LE(p.PassesRun, TDtdParser::kMaxEntityPasses) << c.what;
        // One replacement may pass the limit before the check: never more than twice it.
        EXPECT_LE(p.LargestText, 2 * TDtdParser::kMaxTextSize) << c.what;
    }
}

// The real DTDs: tag counts and the empty and close-optional flags.
TEST_F(DtdImport, RealDtdsMatchTheReferenceLists) {
    std::map<std::string, std::map<std::string, bool>> reference;  // dtd -> element -> empty
    std::ifstream in(vorlan::test::DataPath("dtd/reference.txt"));
    ASSERT_TRUE(in) << "reference list missing";
    std::string key, name;
    // The flag is read as a number because the list holds 0 or 1 in its third column.
    int empty = 0;
    while (in >> key >> name >> empty) reference[key][name] = empty != 0;

    // End tags that HTML 4.01 lets be left out (its element index), besides the empty ones.
    const std::set<std::string> html4Optional = {"body", "colgroup", "dd",    "dt",    "head",  "html", "li", "option",
                                                 "p",    "tbody",    "td",    "tfoot", "th",    "thead", "tr"};
    const std::string w3c = "/usr/share/xml/w3c-sgml-lib/schema/dtd/";
    const struct {
        std::string file;
        std::string key;
        bool sgml;
    } cases[] = {
        {w3c + "REC-html401-19991224/strict.dtd", "html401-strict", true},
        {w3c + "REC-html401-19991224/loose.dtd", "html401-loose", true},
        {w3c + "REC-xhtml1-20020801/xhtml1-strict.dtd", "xhtml10-strict", false},
        {"/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd", "docbook45", false},
    };
    for (const auto& c : cases) {
        // A missing DTD fails the test instead of skipping it, so the comparison cannot silently
        // stop running.
        ASSERT_TRUE(fs::exists(c.file)) << c.file << " missing: scripts/install-deps installs it";
        TDtdParser p;
        ASSERT_TRUE(p.Parse(c.file)) << c.key;
        language::TTagData2& set = NewSet(c.key);
        settings::ImportDtdElements(p.Elements, set);
        const auto& expected = reference.at(c.key);
        // The equal count, together with the search for every expected name below, shows that the
        // import added no element of its own. The message carries the first parser error to
        // explain a difference.
        EXPECT_EQ(set.Tags.Count(), static_cast<int>(expected.size()))
            << c.key << ": " << p.Errors.size() << " errors, first: " << (p.Errors.empty() ? "" : p.Errors[0]);
        for (const auto& [element, isEmpty] : expected) {
            const language::TTagDataTag* tag = set.Tags.FindByName(element);
            if (!tag) {
                // HTML 4.01 names its elements in upper case; the set compares ignoring case.
                for (int i = 0; i < set.Tags.Count() && !tag; ++i)
                    if (settings::SameTextNoCase(set.Tags.GetItem(i)->Name, element)) tag = set.Tags.GetItem(i);
            }
            ASSERT_NE(tag, nullptr) << c.key << " " << element;
            EXPECT_EQ(tag->Empty, isEmpty) << c.key << " " << element;
            // Only the SGML set may have optional end tags: "br" is optional in HTML 4.01, where
            // it is empty, but in XHTML even an empty element must be closed, so the expected
            // value is false for all its tags.
            const bool optional = c.sgml && (isEmpty || html4Optional.count(element));
            EXPECT_EQ(tag->CloseOptional, optional) << c.key << " " << element;
        }
    }
}

// The import command's work: a new category per import, named after the file ("a" added
// while the name is taken); a DTD that gives no element creates nothing.
TEST_F(DtdImport, ImportsMakeNewCategories) {
    const std::string strict = "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-html401-19991224/strict.dtd";
    foundation::AnsiString first, second;
    std::vector<foundation::AnsiString> errors;
    ASSERT_EQ(settings::ImportDtdAsCategory(strict, first, errors), settings::TCategoryImport::Done);
    // The same file again: "strict" is now taken, so the second category becomes "stricta" and the
    // first is left alone.
    ASSERT_EQ(settings::ImportDtdAsCategory(strict, second, errors), settings::TCategoryImport::Done);
    EXPECT_EQ(first, "strict");
    EXPECT_EQ(second, "stricta");
    // Emptying the cache makes the next lookup read from disk, which shows that the import saved
    // its set.
    language::ResetTagDataFactory();
    language::TTagData2* set = language::TagDataFactory().GetTagData("stricta");
    ASSERT_NE(set, nullptr);
    EXPECT_NE(set->Tags.FindByName("TABLE"), nullptr);

    const fs::path loop = env.Root() / "loop.dtd";
    vorlan::test::WriteFileBytes(loop, "<!ENTITY % a \"(%a;)\">\n<!ELEMENT p - - %a;>\n");
    foundation::AnsiString name;
    // The parser's messages are handed to the caller even when no category is made.
    EXPECT_EQ(settings::ImportDtdAsCategory(loop.string(), name, errors), settings::TCategoryImport::NoElements);
    EXPECT_FALSE(errors.empty());
    EXPECT_FALSE(language::TagDataFactory().TagSetExists("loop"));
    // A file that does not exist has a result of its own, apart from a readable file without
    // elements.
    EXPECT_EQ(settings::ImportTdfAsCategory((env.Root() / "missing.tdf").string(), name),
              settings::TCategoryImport::FileMissing);
}

TEST_F(DtdImport, OlderTagDefinitionFiles) {
    const fs::path file = env.Root() / "html.tdf";
    // The section names mix cases, "element_P" beside "element_p_attribute_ALIGN", yet must lead
    // to the same tag. The table has only an attribute section and no section of its own.
    vorlan::test::WriteFileBytes(file,
                                 "[info]\r\npreserve-case=0\r\n"
                                 "[element_P]\r\nclose=opt\r\nstatus=depr\r\ndescription=Akapit\r\nattributes=align,class,ghost\r\n"
                                 "events=onclick\r\n"
                                 "[element_p_attribute_ALIGN]\r\ntype=enum\r\ndefvalues=left|right|\r\nmultiple=_\r\nrequired=1\r\n"
                                 "[element_p_attribute_class]\r\ntype=pathimg\r\ndescription=Klasa\r\n"
                                 "[element_p_event_onclick]\r\ndescription=Klik\r\n"
                                 "[element_br]\r\nclose=none\r\n"
                                 "[element_table_attribute_border]\r\ntype=integer\r\n");
    settings::TTagData reader(file.string());
    ASSERT_TRUE(reader.Loaded());
    std::vector<foundation::AnsiString> names;
    reader.GetTagNames(names);
    // Names are given in lower case and in file order. "table" is absent, since an attribute
    // section alone does not declare a tag.
    EXPECT_EQ(names, (std::vector<foundation::AnsiString>{"p", "br"}));

    language::TTagData2& set = NewSet("html");
    settings::ImportTdfTags(reader, set);
    // Saving, emptying the cache and loading again means that the checks below see what went
    // through the file, not the objects the import filled.
    set.Save();
    language::ResetTagDataFactory();
    language::TTagData2* again = language::TagDataFactory().GetTagData("html");
    ASSERT_NE(again, nullptr);
    const language::TTagDataTag* p = again->Tags.FindByName("p");
    ASSERT_NE(p, nullptr);
    // In the old format "close=opt" means an optional end tag, while "close=none", used for br,
    // marks an empty element.
    EXPECT_TRUE(p->CloseOptional);
    EXPECT_FALSE(p->Empty);
    EXPECT_EQ(p->Status, 1);
    EXPECT_EQ(p->Description, "Akapit");
    ASSERT_EQ(p->Attributes.Count(), 2);  // "ghost" has no section
    const language::TTagDataTagAttr* align = p->Attributes.FindByName("align");
    ASSERT_NE(align, nullptr);
    EXPECT_EQ(align->ValueType, 6);
    // The trailing "|" of the old list is dropped, so no empty choice appears.
    EXPECT_EQ(align->EnumList, "left|right");
    // The old format writes a blank separator as "_", which the import turns back into a space.
    EXPECT_EQ(align->Multiple, " ");
    EXPECT_TRUE(align->Required);
    EXPECT_EQ(p->Attributes.FindByName("class")->ValueType, 20);
    EXPECT_EQ(p->Attributes.FindByName("class")->Description, "Klasa");
    ASSERT_EQ(p->Events.Count(), 1);
    // The section gives only a description; the type comes from the name "onclick", as in the DTD
    // import.
    EXPECT_EQ(p->Events.GetItem(0)->EventType, 1);
    const language::TTagDataTag* br = again->Tags.FindByName("br");
    ASSERT_NE(br, nullptr);
    EXPECT_TRUE(br->Empty);

    // The caller supplies the test for taken names. The set "html" was saved above, so one "a" is
    // added and "htmla" is free.
    EXPECT_EQ(settings::FreeCategoryName("html", [](const foundation::AnsiString& n) {
                  return language::TagDataFactory().TagSetExists(n);
              }),
              "htmla");
}

} // namespace
