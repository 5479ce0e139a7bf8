// The language data shipped in data/Settings: every file loads through its reader and comes
// back byte for byte from its writer, the HTML, CSS, PHP and colour knowledge that other
// parts rely on is there, and every scheme name of the registry has its files.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "fake_tag_parser.h"
#include "editor/syntax/scheme_file.h"
#include "editor/syntax/syntax_scheme.h"
#include "foundation/file_io.h"
#include "foundation/global_options.h"
#include "foundation/mem_ini_file.h"
#include "foundation/settings_store.h"
#include "foundation/user_data_folder.h"
#include "language/colour_names.h"
#include "language/css_data.h"
#include "language/js_scanner.h"
#include "language/lang_text.h"
#include "language/parsers.h"
#include "language/php_data.h"
#include "language/script_data.h"
#include "language/script_object_data.h"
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
    // The folder is kept before it is replaced, and the factory is reset after the new folder is
    // set, so that sets held from an earlier test do not stand in for the shipped ones.
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        saved_ = foundation::UserDataFolder;
        foundation::UserDataFolder = Root().string() + "/";
        SetInterfaceLanguageCode("pl");
        SetTagTextParser(langtest::FakeParseTag);
        ResetTagDataFactory();
    }
    // Undoes SetUp. The parser is a global function pointer and the factory is shared, so both are
    // cleared before other fixtures run.
    void TearDown() override {
        SetTagTextParser(nullptr);
        ResetTagDataFactory();
        foundation::UserDataFolder = saved_;
        foundation::ResetGlobalOptionsToDefaults();
    }
    static fs::path Root() { return platform::ShippedDataFolder(); }
    static fs::path Settings(const std::string& rel) { return Root() / "Settings" / rel; }
    // Takes the files directly in the folder and does not enter subfolders, so TagDefs does not
    // bring in TagDefs/lang. The extension is compared with its dot and letter case. A missing
    // folder makes the iterator throw.
    static std::vector<fs::path> FilesOf(const fs::path& folder, const std::string& ext) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == ext) files.push_back(entry.path());
        // The order of a directory listing is not defined, so sorting gives the same order of
        // checks on each machine.
        std::sort(files.begin(), files.end());
        return files;
    }

private:
    AnsiString saved_;
};

TEST_F(ShippedData, CacheLoadsEveryShippedTagSet) {
    const auto files = FilesOf(Settings("TagDefs"), ".vtd");
    // An empty list would let the loop pass without a single check.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        // The name of a set is the file name without its extension, and this is how the factory is
        // asked for it.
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
    // A tag may have several rows, one for each attribute to be checked. The last value says
    // whether the element has no content and no end tag, as with img or br.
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
        // Stops the test on a missing tag, because the lines below use the pointer.
        ASSERT_NE(tag, nullptr) << c.tag;
        EXPECT_EQ(tag->Empty, c.empty) << c.tag;
        if (c.attribute) {
            EXPECT_NE(tag->Attributes.FindByName(c.attribute), nullptr) << c.tag << " " << c.attribute;
        }
    }
    // Elements the standard no longer has are not offered.
    for (const char* gone : {"font", "center", "frameset", "marquee", "acronym"})
        EXPECT_EQ(set->Tags.FindByName(gone), nullptr) << gone;

    // The lookup of input needs no test of its own here, because the loop above has already
    // stopped the test if the tag was missing.
    const TTagDataTagAttr* type = set->Tags.FindByName("input")->Attributes.FindByName("type");
    EXPECT_EQ(AttrTypeToText(type->ValueType), "ENUM");
    // The allowed values are one text parted by "|". Splitting it before the search makes "date"
    // match as a whole value and not as a part of "datetime-local".
    const std::vector<AnsiString> values = Split(type->EnumList, '|', false);
    for (const char* v : {"text", "email", "password", "checkbox", "radio", "date", "datetime-local", "color",
                          "range", "file", "hidden", "submit", "search", "tel", "url", "number"})
        EXPECT_NE(std::find(values.begin(), values.end(), AnsiString(v)), values.end()) << v;

    TTagDataTag* button = set->Tags.FindByName("button");
    EXPECT_NE(button->Events.FindByName("onclick"), nullptr);
    EXPECT_FALSE(button->Description.empty());  // English description from the translation file
}

TEST_F(ShippedData, DetectionPicksTheShippedSetForRealPageHeads) {
    // The rows vary what a real page may do: letter case, a system identifier on the next line or
    // missing, an XML declaration in front, and no doctype at all. The last row has nothing but
    // the XHTML namespace and must give XHTML 1.0, although XHTML 1.1 pages use the same one.
    const std::pair<const char*, const char*> cases[] = {
        {"<!DOCTYPE html>\r\n<html lang=\"pl\">\r\n<head><meta charset=\"utf-8\">", "HTML 5"},
        {"<!doctype html><html><head><title>x</title>", "HTML 5"},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"\n  \"http://www.w3.org/TR/html4/strict.dtd\">\n<HTML>",
         "HTML 4.01"},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
         "\"http://www.w3.org/TR/html4/loose.dtd\"><html><head>",
         "HTML 4.01"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<html xmlns=\"http://www.w3.org/1999/xhtml\">",
         "XHTML 1.0"},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\"><html>",
         "XHTML 1.0"},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"pl\">",
         "XHTML 1.1"},
        {"<?xml version=\"1.0\" standalone=\"no\"?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
         "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n<svg width=\"10\" height=\"10\">",
         "SVG 1.1"},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path d=\"M0 0\"/></svg>", "SVG 1.1"},
        {"<?xml version=\"1.0\"?>\n<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi></math>", "MathML"},
        {"<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>", "XHTML 1.0"},
    };
    for (const auto& [head, set] : cases) {
        EXPECT_EQ(GetDocumentTagSetName(head), set) << head;
        // A detected name is of use just when a set can be loaded under it, so a renamed
        // definition file fails here.
        EXPECT_NE(TagDataFactory().GetTagData(set), nullptr) << set;
    }
}

// The older languages read from their DTDs: elements, content, optional end tags, value lists.
TEST_F(ShippedData, DtdSetsKnowTheirLanguage) {
    // One fact about a language. The three optional parts are checked independently, so a row may
    // test a child element without naming an attribute.
    struct Case {
        const char* set;
        const char* tag;
        const char* attribute;   // nullptr: the tag alone
        const char* enumValue;   // nullptr: not an enumeration
        const char* child;       // nullptr: not checked
    };
    const Case present[] = {
        {"HTML 4.01", "font", "color", nullptr, nullptr},
        {"HTML 4.01", "frameset", "rows", nullptr, "frame"},
        {"HTML 4.01", "ul", nullptr, nullptr, "li"},
        {"HTML 4.01", "input", "type", "checkbox", nullptr},
        {"HTML 4.01", "td", "valign", "baseline", nullptr},
        {"XHTML 1.0", "table", "frame", "hsides", "tbody"},
        {"XHTML 1.0", "center", nullptr, nullptr, "p"},
        {"XHTML 1.1", "ruby", nullptr, nullptr, "rb"},
        {"XHTML 1.1", "form", "method", "post", nullptr},
        {"SVG 1.1", "linearGradient", "gradientUnits", "objectBoundingBox", "stop"},
        {"SVG 1.1", "svg", "viewBox", nullptr, "g"},
        {"SVG 1.1", "text", "text-anchor", "middle", "tspan"},
        {"MathML", "math", "display", nullptr, "mrow"},
        {"MathML", "mfrac", "linethickness", nullptr, "mi"},
    };
    for (const Case& c : present) {
        TTagData2* set = TagDataFactory().GetTagData(c.set);
        ASSERT_NE(set, nullptr) << c.set;
        const TTagDataTag* tag = set->Tags.FindByName(c.tag);
        ASSERT_NE(tag, nullptr) << c.set << " " << c.tag;
        // The child is checked before the jump for rows without an attribute. In the other order,
        // rows such as ul with li would check nothing but the tag.
        if (c.child) {
            EXPECT_TRUE(tag->CanContain(c.child)) << c.set << " " << c.tag << " > " << c.child;
        }
        if (!c.attribute) continue;
        const TTagDataTagAttr* attr = tag->Attributes.FindByName(c.attribute);
        ASSERT_NE(attr, nullptr) << c.set << " " << c.tag << " " << c.attribute;
        if (c.enumValue) {
            const std::vector<AnsiString> values = Split(attr->EnumList, '|', false);
            // The whole value is looked for among the split values, so a longer value that merely
            // contains the word does not count.
            EXPECT_NE(std::find(values.begin(), values.end(), AnsiString(c.enumValue)), values.end())
                << c.set << " " << c.tag << " " << c.attribute << "=" << c.enumValue;
        }
    }
    // How a tag is written in its language. The flag xmlLetters is compared with IsXml of the
    // whole set and not with anything in the tag.
    struct Shape {
        const char* set;
        const char* tag;
        bool empty, closeOptional, xmlLetters;
    };
    // The same element differs between languages: the end tag of p may be left out in HTML 4.01
    // but not in XHTML 1.0, and br is empty in both families.
    const Shape shapes[] = {
        {"HTML 4.01", "p", false, true, false}, {"HTML 4.01", "br", true, false, false},
        {"HTML 4.01", "li", false, true, false}, {"XHTML 1.0", "p", false, false, true},
        {"XHTML 1.1", "br", true, false, true},  {"SVG 1.1", "rect", false, false, true},
    };
    for (const Shape& s : shapes) {
        TTagData2* set = TagDataFactory().GetTagData(s.set);
        const TTagDataTag* tag = set->Tags.FindByName(s.tag);
        ASSERT_NE(tag, nullptr) << s.set << " " << s.tag;
        EXPECT_EQ(tag->Empty, s.empty) << s.set << " " << s.tag;
        EXPECT_EQ(tag->CloseOptional, s.closeOptional) << s.set << " " << s.tag;
        EXPECT_EQ(set->IsXml, s.xmlLetters) << s.set;
    }
    // Case: HTML 4.01 finds upper-case names, XML sets do not; UL cannot hold a DIV.
    EXPECT_NE(TagDataFactory().GetTagData("HTML 4.01")->Tags.FindByName("TABLE"), nullptr);
    EXPECT_EQ(TagDataFactory().GetTagData("XHTML 1.0")->Tags.FindByName("TABLE"), nullptr);
    // The earlier row proves that ul accepts li, and this one that the answer is not simply yes
    // for any name.
    EXPECT_FALSE(TagDataFactory().GetTagData("HTML 4.01")->Tags.FindByName("ul")->CanContain("div"));
    // Languages that do not have an element do not offer it.
    EXPECT_EQ(TagDataFactory().GetTagData("XHTML 1.1")->Tags.FindByName("font"), nullptr);
    EXPECT_EQ(TagDataFactory().GetTagData("HTML 4.01")->Tags.FindByName("video"), nullptr);
    // An image needs its text.
    EXPECT_TRUE(TagDataFactory().GetTagData("HTML 4.01")->Tags.FindByName("img")->Attributes.FindByName("alt")->Required);
}

// Each row names a property, the group it is listed under and one value that must be on offer. The
// display rows repeat the property because each of them tests one value.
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
        // ReadProperty fills p and reports whether the property exists. The test stops on a miss,
        // because the checks below would read an empty record.
        ASSERT_TRUE(css->ReadProperty(c.property, p)) << c.property;
        EXPECT_EQ(css->GetPropertyGroup(c.property), c.group) << c.property;
        const std::vector<AnsiString> values = Split(p.Values, '|', false);
        EXPECT_NE(std::find(values.begin(), values.end(), AnsiString(c.value)), values.end())
            << c.property << ": " << c.value;
        EXPECT_FALSE(p.Description.empty()) << c.property;
    }
    // Two properties for the flags: color is inherited and already in CSS 2.1, and margin is a
    // shorthand that must list its single sides.
    TCssProperty color;
    ASSERT_TRUE(css->ReadProperty("color", color));
    EXPECT_TRUE(color.Inherit);
    EXPECT_TRUE(color.Css21);
    TCssProperty margin;
    ASSERT_TRUE(css->ReadProperty("margin", margin));
    EXPECT_TRUE(margin.Shorthand);
    EXPECT_NE(margin.ShorthandProperties.find("margin-top"), AnsiString::npos);
}

// The value kinds that code insight turns into pickers, with the number units of the
// definition editor, reached through the types of each value grammar.
TEST_F(ShippedData, CssValuesNameTheirKinds) {
    TCSSData* css = TagDataFactory().GetCSSData();
    ASSERT_NE(css, nullptr);
    // The units belong to <number>, so a property without that placeholder has none, as the empty
    // texts for color and quotes show. The flag multiple tells whether more than one value may be
    // given: border-width takes several, width takes one.
    const struct {
        const char* property;
        const char* kinds;  // the placeholders at the front of the values
        const char* units;
        bool multiple;
    } cases[] = {
        {"color", "<color>", "", false},
        {"width", "<number>", "length|percentage", false},
        {"z-index", "<number>", "integer", false},
        {"border-width", "<number>", "length", true},
        {"border", "<color>|<number>", "length", true},
        {"background-image", "<uri-image>", "", false},
        {"font-family", "<font-family>", "", false},
        {"quotes", "<string>", "", true},
        {"transition-duration", "<number>", "time", false},
        {"display", "", "", true},
    };
    for (const auto& c : cases) {
        TCssProperty p;
        ASSERT_TRUE(css->ReadProperty(c.property, p)) << c.property;
        // Gathers the values that start with "<" and joins them in their order, so border gives
        // "<color>|<number>" and display, which has just keywords, gives an empty text. Keywords
        // between them are passed over, so the check covers the order of the placeholders and not
        // their place in the list.
        AnsiString kinds;
        for (const AnsiString& v : Split(p.Values, '|', false))
            if (!v.empty() && v.front() == '<') kinds += (kinds.empty() ? "" : "|") + v;
        EXPECT_EQ(kinds, c.kinds) << c.property;
        EXPECT_EQ(p.NumberUnits, c.units) << c.property;
        EXPECT_EQ(p.Multiple, c.multiple) << c.property;
    }
}

// Return type and parameter list are compared as whole texts, with defaults, the question mark of
// a nullable type and the dots of a variadic one. A change of spacing in the data is enough to
// fail a row.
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
    // One lookup serves constants, superglobals and the keys of $_SERVER, and it answers with the
    // name of the type. That name is "integer" for a constant, while functions use "int".
    EXPECT_EQ(php->FindVariable("PHP_EOL"), "string");
    EXPECT_EQ(php->FindVariable("E_ALL"), "integer");
    EXPECT_EQ(php->FindVariable("$_GET"), "array");
    EXPECT_EQ(php->FindVariable("REQUEST_METHOD"), "string");
}

TEST_F(ShippedData, JavaScriptKnowsTheGlobalScopeOfAPage) {
    TScriptData* js = TagDataFactory().GetScriptData("JavaScript");
    ASSERT_NE(js, nullptr);
    // The argument text is searched for anywhere in the list, so a row does not fix the full
    // signature. An empty text is found in any list, which leaves the property rows without a
    // check of their arguments.
    struct Case {
        const char* name;
        uint8_t kind;  // 0 function, 1 property
        const char* type;
        const char* argument;  // a piece of the argument list
    };
    const Case cases[] = {
        {"setTimeout", 0, "long", "handler"},   {"fetch", 0, "Promise<Response>", "input"},
        {"alert", 0, "undefined", "message"},   {"parseInt", 0, "", "radix"},
        {"requestAnimationFrame", 0, "unsigned long", "callback"},
        {"document", 1, "Document", ""},        {"localStorage", 1, "Storage", ""},
        {"NaN", 1, "number", ""},
    };
    for (const Case& c : cases) {
        TScriptDataGlobalInfo info;
        // The type may be empty even for a known name, as for parseInt, so the return value and
        // not the type tells whether the global exists.
        ASSERT_TRUE(js->ReadGlobal(c.name, info)) << c.name;
        EXPECT_EQ(info.Kind, c.kind) << c.name;
        EXPECT_EQ(info.Type, c.type) << c.name;
        EXPECT_NE(info.Arguments.find(c.argument), AnsiString::npos) << c.name << ": " << info.Arguments;
    }
    // The names come back in two lists. The second check makes sure that a property such as
    // document does not turn up among the functions.
    std::vector<AnsiString> properties, functions;
    js->GetGlobalNames(properties, functions);
    EXPECT_NE(std::find(functions.begin(), functions.end(), AnsiString("setInterval")), functions.end());
    EXPECT_EQ(std::find(functions.begin(), functions.end(), AnsiString("document")), functions.end());
}

TEST_F(ShippedData, HtmlDomObjectsKnowTheirMembers) {
    TScriptObjectData* dom = TagDataFactory().GetScriptObjectData("JS-html");
    ASSERT_NE(dom, nullptr);
    // Root items are lines of the form name=Type. They link a global name in a script to the
    // object whose members are to be offered, so document leads to Document.
    std::vector<AnsiString> root;
    dom->GetRootItems(root);
    for (const char* line : {"document=Document", "window=Window", "localStorage=Storage", "location=Location"})
        EXPECT_NE(std::find(root.begin(), root.end(), AnsiString(line)), root.end()) << line;
    // Kinds are numbered differently from those of the global scope: here 0 is a property and 1 a
    // method, while there 0 is a function.
    struct Case {
        const char* object;
        const char* member;
        uint8_t kind;  // 0 property, 1 method
        const char* type;
        const char* arguments;
    };
    const Case cases[] = {
        {"Document", "getElementById", 1, "Element", "DOMString elementId"},
        {"Document", "querySelectorAll", 1, "NodeList", "DOMString selectors"},
        {"Element", "classList", 0, "DOMTokenList", ""},
        {"EventTarget", "addEventListener", 1, "undefined", "DOMString type, EventListener? callback"},
        {"HTMLInputElement", "value", 0, "DOMString", ""},
        {"HTMLCanvasElement", "getContext", 1, "RenderingContext", "DOMString contextId"},
        {"Node", "ELEMENT_NODE", 0, "unsigned short", ""},
    };
    for (const Case& c : cases) {
        TScriptObjectPropertyInfo info;
        ASSERT_TRUE(dom->ReadMember(c.object, c.member, info)) << c.object << "." << c.member;
        EXPECT_EQ(info.Kind, c.kind) << c.member;
        EXPECT_EQ(info.Type, c.type) << c.member;
        // Tests whether the list starts with the expected text, so further optional parameters may
        // follow, as after the callback of addEventListener. An empty text fits any list.
        EXPECT_EQ(info.Arguments.rfind(c.arguments, 0), 0u) << c.member << ": " << info.Arguments;
    }
    TScriptObjectTypeInfo element;
    ASSERT_TRUE(dom->ReadObjectInfo("HTMLElement", element));
    // The parent type is recorded in the description, and this exact sentence is expected.
    EXPECT_EQ(element.Description, "Inherits from Element.");
    std::vector<AnsiString> properties, methods;
    ASSERT_TRUE(dom->GetMembers("HTMLFormElement", properties, methods));
    EXPECT_NE(std::find(methods.begin(), methods.end(), AnsiString("submit")), methods.end());
    EXPECT_NE(std::find(properties.begin(), properties.end(), AnsiString("action")), properties.end());
}

// The ECMAScript built-in objects, with the set names the JavaScript reference panel asks for.
TEST_F(ShippedData, CoreAndRegexpObjectsKnowTheirMembers) {
    // A row describes one member in full. The field typeOfItem is the type of one element when the
    // result is a list, as with split, which returns an Array of String.
    struct Case {
        const char* set;
        const char* object;
        const char* member;
        uint8_t kind;  // 0 property, 1 method
        const char* type;
        const char* typeOfItem;
        const char* arguments;
        bool isStatic;
        bool deprecated;
    };
    // The same type can hold both sorts of member: padStart belongs to a string value and
    // fromCharCode to String itself, which isStatic keeps apart. Outdated members such as substr
    // and $1 stay in the data and are marked as deprecated.
    const Case cases[] = {
        {"JS-core", "String", "padStart", 1, "String", "", "maxLength: number, fillString?: string", false, false},
        {"JS-core", "String", "split", 1, "Array", "String", "separator: string | RegExp, limit?: number", false, false},
        {"JS-core", "String", "substr", 1, "String", "", "from: number, length?: number", false, true},
        {"JS-core", "String", "fromCharCode", 1, "String", "", "...codes: number[]", true, false},
        {"JS-core", "String", "length", 0, "Number", "", "", false, false},
        {"JS-core", "Array", "from", 1, "Array", "", "arrayLike: ArrayLike<T>, mapfn: (v: T, k: number) => U, thisArg?: any", true, false},
        {"JS-core", "Array", "includes", 1, "Boolean", "", "searchElement: T, fromIndex?: number", false, false},
        {"JS-core", "Math", "max", 1, "Number", "", "...values: number[]", false, false},
        {"JS-core", "JSON", "stringify", 1, "String", "", "value: any", false, false},
        {"JS-core", "Map", "size", 0, "Number", "", "", false, false},
        {"JS-core", "Promise", "then", 1, "Promise", "", "onfulfilled?:", false, false},
        {"JS-core", "TypeError", "message", 0, "String", "", "", false, false},
        {"JS-core", "Reflect", "ownKeys", 1, "Array", "", "target: object", false, false},
        {"JS-regexp", "RegExp", "exec", 1, "RegExpExecArray", "String", "string: string", false, false},
        {"JS-regexp", "RegExp", "test", 1, "Boolean", "", "string: string", false, false},
        {"JS-regexp", "RegExp", "lastIndex", 0, "Number", "", "", false, false},
        {"JS-regexp", "RegExp", "$1", 0, "String", "", "", true, true},
        {"JS-regexp", "RegExpExecArray", "index", 0, "Number", "", "", false, false},
        {"JS-regexp", "RegExpMatchArray", "groups", 0, "Object", "", "", false, false},
    };
    for (const Case& c : cases) {
        TScriptObjectData* set = TagDataFactory().GetScriptObjectData(c.set);
        ASSERT_NE(set, nullptr) << c.set;
        TScriptObjectPropertyInfo info;
        // Reads through the set named in the row, so RegExp has to be found in JS-regexp and
        // String in JS-core.
        ASSERT_TRUE(set->ReadMember(c.object, c.member, info)) << c.object << "." << c.member;
        EXPECT_EQ(info.Kind, c.kind) << c.member;
        EXPECT_EQ(info.Type, c.type) << c.member;
        EXPECT_EQ(info.TypeOfItem, c.typeOfItem) << c.member;
        // Just the start is compared. The row for then gives no more than its first parameter
        // name, which leaves its long type open.
        EXPECT_EQ(info.Arguments.rfind(c.arguments, 0), 0u) << c.member << ": " << info.Arguments;
        EXPECT_EQ(info.Static, c.isStatic) << c.member;
        EXPECT_EQ(info.Deprecated, c.deprecated) << c.member;
    }
    TScriptObjectPropertyInfo padStart;
    ASSERT_TRUE(TagDataFactory().GetScriptObjectData("JS-core")->ReadMember("String", "padStart", padStart));
    EXPECT_EQ(padStart.Description.rfind("Pads the current string with a given string", 0), 0u) << padStart.Description;
    // Symbol-keyed members ([Symbol.iterator]) and the legacy "$&" cannot be reached by a path.
    TScriptObjectData* regexp = TagDataFactory().GetScriptObjectData("JS-regexp");
    TScriptObjectPropertyInfo none;
    // The lookup must report a miss here rather than return some other member of RegExp.
    EXPECT_FALSE(regexp->ReadMember("RegExp", "$&", none));
    TScriptObjectTypeInfo object;
    ASSERT_TRUE(regexp->ReadObjectInfo("RegExpMatchArray", object));
    EXPECT_EQ(object.Description, "Inherits from Array.");

    // After a bare constructor name code insight lists the static members, for a value the others.
    TScriptObjectData* core = TagDataFactory().GetScriptObjectData("JS-core");
    TPropertiesAndMethodsFilter onlyStatic;
    // Mode 0 keeps the static members: Number.isInteger and MAX_SAFE_INTEGER are listed, while
    // toFixed, which needs a number value, is not.
    onlyStatic.StaticMode = 0;
    std::vector<AnsiString> properties, methods;
    ASSERT_TRUE(core->GetMembersFiltered("Number", onlyStatic, properties, methods));
    EXPECT_NE(std::find(methods.begin(), methods.end(), AnsiString("isInteger")), methods.end());
    EXPECT_EQ(std::find(methods.begin(), methods.end(), AnsiString("toFixed")), methods.end());
    EXPECT_NE(std::find(properties.begin(), properties.end(), AnsiString("MAX_SAFE_INTEGER")), properties.end());
}

// The sets of the JavaScript view work together: a script's values resolve through them.
TEST_F(ShippedData, ScriptTypesResolveThroughTheShippedSets) {
    TMultipleScriptObjectData sets;
    // The names are parted by line breaks. The checks below draw on several of the sets at once,
    // such as Math from the core set and document from the page objects.
    sets.SetSetNames("JS-core\nJS-html\nJS-regexp\nNodeJS\nReact\nAngularJS\nAngular\nVueJS");
    std::vector<AnsiString> root;
    sets.GetRootItems(root);
    for (const char* line : {"Math=Math", "JSON=JSON", "document=Document"})
        EXPECT_NE(std::find(root.begin(), root.end(), AnsiString(line)), root.end()) << line;
    std::vector<AnsiString> top;
    sets.GetTopLevelObjects(top, true);
    for (const char* name : {"String", "Array", "RegExp", "HTMLElement"})
        EXPECT_NE(std::find(top.begin(), top.end(), AnsiString(name)), top.end()) << name;

    // A calculator uses up the assignments it follows, so each question gets its own.
    const auto calculator = [&sets] {
        auto calc = std::make_unique<TScriptTypeCalculator>();
        calc->ObjectSets = &sets;
        // Three assignments give the variables their types: a constructor call, a string literal
        // and an array literal. Each stands on its own line, with CR as the break.
        calc->ScriptText = "\rvar re = new RegExp('a+');\rvar s = 'abc';\rvar list = [1, 2];\r";
        return calc;
    };
    // A path is resolved step by step: s is a String, split returns an Array whose items are
    // String, and [0] takes one item, so the answer is String. In the same way re.exec(s) is a
    // RegExpExecArray, whose item is a String and whose index is a Number. An unknown member ends
    // in an empty type.
    const std::pair<const char*, const char*> types[] = {
        {"s.toUpperCase()", "String"},   {"s.split(',')[0]", "String"},   {"s.match(re)", "RegExpMatchArray"},
        {"re.exec(s)[1]", "String"},     {"re.exec(s).index", "Number"},  {"list.join('-').length", "Number"},
        {"Math.floor(x)", "Number"},   {"document.body", "HTMLElement"}, {"s.nosuchmember", ""},
    };
    for (const auto& [path, type] : types) EXPECT_EQ(calculator()->ResolveType(path), type) << path;
    TScriptObjectPropertyInfo info;
    // The member is found through the type of the variable: s is a String, so the parameters are
    // those of String.padStart.
    ASSERT_TRUE(calculator()->ResolveMemberInfo("s.padStart", info));
    EXPECT_EQ(info.Arguments, "maxLength: number, fillString?: string");
}

// Browser support codes from the compat data: "*" where every listed old browser had the
// feature, a list of codes where some did not.
TEST_F(ShippedData, BrowserSupportCodesFollowTheCompatData) {
    TTagData2* html = TagDataFactory().GetTagData("HTML 5");
    ASSERT_NE(html, nullptr);
    struct TagCase {
        const char* set;
        const char* tag;
        const char* attribute;  // nullptr: the tag itself
        const char* support;
    };
    // An empty text is a result of its own: none of the listed browsers had the feature. It
    // differs from "*", which stands for all of them. A code with ! marks support with limits.
    const TagCase tags[] = {
        {"HTML 5", "p", nullptr, "*"},
        {"HTML 5", "table", nullptr, "*"},
        {"HTML 5", "a", "href", "*"},
        {"HTML 5", "video", nullptr, ""},  // IE 9, Firefox 3.5, Opera 10.5, Safari 3.1
        {"HTML 5", "input", "placeholder", ""},
        {"HTML 5", "div", "contenteditable", "ie55|ie60|sf12"},
        {"HTML 4.01", "font", nullptr, "*"},
        {"SVG 1.1", "linearGradient", nullptr, ""},  // found under its own letter case
        {"MathML", "math", nullptr, "nn60!|nn70!"},   // Gecko 1 had it in XHTML documents only
    };
    for (const TagCase& c : tags) {
        TTagData2* set = TagDataFactory().GetTagData(c.set);
        ASSERT_NE(set, nullptr) << c.set;
        const TTagDataTag* tag = set->Tags.FindByName(c.tag);
        ASSERT_NE(tag, nullptr) << c.tag;
        // A row without an attribute is about the tag itself and ends here, since there is no
        // attribute to look up.
        if (!c.attribute) {
            EXPECT_EQ(tag->Support, c.support) << c.tag;
            continue;
        }
        const TTagDataTagAttr* attr = tag->Attributes.FindByName(c.attribute);
        ASSERT_NE(attr, nullptr) << c.tag << " " << c.attribute;
        EXPECT_EQ(attr->Support, c.support) << c.tag << " " << c.attribute;
    }
    TCSSData* css = TagDataFactory().GetCSSData();
    ASSERT_NE(css, nullptr);
    // The codes are lower case and parted by "|", and a browser version without the feature is
    // simply missing: display has op70 but not op40, op50 or op60.
    const std::pair<const char*, const char*> properties[] = {
        {"color", "*"},
        {"grid-template-areas", ""},
        {"position", "ie40|ie50|ie55|ie60|nn40|nn60|nn70|op40|op50|op60|op70|sf12"},
        {"display", "ie40|ie50|ie55|ie60|nn40|nn60|nn70|op70|sf12"},
    };
    for (const auto& [name, support] : properties) {
        TCssProperty p;
        ASSERT_TRUE(css->ReadProperty(name, p)) << name;
        // Compared as a whole text, so the order of the codes in the data matters too.
        EXPECT_EQ(p.Support, support) << name;
    }
}

TEST_F(ShippedData, ColourNamesResolve) {
    // Red is in the lowest byte, so rebeccapurple, #663399 in CSS, is 0x993366, and AliceBlue,
    // #F0F8FF, is 0xFFF8F0. White and black read the same both ways and would not reveal swapped
    // bytes.
    const std::pair<const char*, uint32_t> cases[] = {
        {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0x0000FF}, {"rebeccapurple", 0x993366},
        {"AliceBlue", 0xFFF8F0}, {"nosuchcolour", kNoColour},
    };
    for (const auto& [name, colour] : cases) EXPECT_EQ(LookupNamedColor(name), colour) << name;
}

// Every definition file comes back from its writer exactly as shipped.
TEST_F(ShippedData, EveryFileRoundTripsByteForByte) {
    for (const fs::path& file : FilesOf(Settings("TagDefs"), ".vtd")) {
        // A set of its own is built from the file's bytes, so the result does not depend on what
        // the factory has loaded or added.
        TTagData2 set(file.stem().string());
        ASSERT_TRUE(set.LoadFromText(ReadFileBytes(file))) << file;
        // A plain true or false check names the file when it fails, where an equality check would
        // print both texts in full.
        EXPECT_TRUE(set.SaveToText() == ReadFileBytes(file)) << file;
    }
    std::vector<fs::path> iniFiles;
    // The type of the list comes from the first element, which names std::pair, and the plain
    // braces after it are converted to that type.
    for (const auto& [folder, ext] : {std::pair{"TagDefs/lang", ".lang"}, {"LangDefs", ".ldf"},
                                      {"LangDefs/lang", ".lang"}, {"Palette", ".coc"}})
        for (const fs::path& f : FilesOf(Settings(folder), ext)) iniFiles.push_back(f);
    // Guards against folders that have lost their files, for which the loop below would check
    // little or nothing.
    EXPECT_GE(iniFiles.size(), 5u);
    for (const fs::path& file : iniFiles) {
        // The file is read by the constructor and rendered without any change in between, so
        // comments, blank lines and order must survive in memory.
        foundation::TMyMemIniFile ini(file.string());
        EXPECT_TRUE(ini.RenderText() == ReadFileBytes(file)) << file;
    }
    for (const fs::path& file : FilesOf(Settings("SyntaxScripts"), ".sch")) {
        editor::TSyntaxScheme scheme;
        editor::SchemeFromText(ReadFileBytes(file), scheme);
        // The name inside the scheme must match the file name, because schemes are asked for by
        // name and their files are found by it.
        EXPECT_EQ(scheme.Name, file.stem().string()) << file;
        EXPECT_TRUE(editor::SchemeToText(scheme) == ReadFileBytes(file)) << file;
    }
}

TEST_F(ShippedData, EveryRegistrySchemeHasALightAndADarkFile) {
    // Must come before the settings are read below, since building the registry is what fills
    // those sections.
    TParsers parsers;  // seeds the registry tables
    // The union of three tables, where a scheme may occur in more than one. The entry
    // kDefaultParserValue in them is a setting and not a scheme, so it is left out.
    std::set<std::string> names;
    for (const char* section : {kSchemeExtensionsSection, kSchemeTypesSection, kSchemeShortCutsSection})
        for (const AnsiString& name : foundation::SettingValueNames(section))
            if (name != kDefaultParserValue) names.insert(name);
    // If the seeding or the section names changed, the set could be almost empty and the loops
    // would prove nothing.
    ASSERT_GT(names.size(), 40u);
    for (const std::string& name : names)
        for (const std::string& variant : {name, name + " - dark"}) {
            const fs::path file = Settings("SyntaxScripts") / (variant + ".sch");
            // Stops at a missing file, because the next step reads it.
            ASSERT_TRUE(fs::is_regular_file(file)) << variant;
            editor::TSyntaxScheme scheme;
            // A file that cannot be parsed throws, and the check turns this into a failure that
            // names the variant. A file can also parse without giving any rules, which the check
            // for blocks catches.
            EXPECT_NO_THROW(editor::SchemeFromText(ReadFileBytes(file), scheme)) << variant;
            EXPECT_FALSE(scheme.SyntaxBlocks.empty()) << variant;
        }
    // The registry hands out a working engine for every name.
    for (const std::string& name : names) EXPECT_NE(parsers.GetParser(name), nullptr) << name;
}

} // namespace
