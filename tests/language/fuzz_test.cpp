// A short fuzz loop: random bytes and mutated real inputs into the CSS parser, the
// definition-file readers and the scanners. They must neither crash nor hang, and the
// parser's positions must stay inside the text.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "fake_tag_parser.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/blanking.h"
#include "language/block_scanners.h"
#include "language/css_data.h"
#include "language/css_parser.h"
#include "language/js_scanner.h"
#include "language/link_extraction.h"
#include "language/php_data.h"
#include "language/script_data.h"
#include "language/script_object_data.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"
#include "language/tag_set_detection.h"

namespace {

using namespace language;

std::string FuzzReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Fuzz : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        ResetTagDataFactory();
        seeds = {FuzzReadAll("/usr/share/javascript/bootstrap4/css/bootstrap.css").substr(0, 6000),
                 FuzzReadAll(vorlan::test::DataPath("links/page.html")),
                 FuzzReadAll(vorlan::test::DataPath("golden/probe.vtd")),
                 FuzzReadAll(vorlan::test::DataPath("golden/CSS.ldf")),
                 FuzzReadAll(vorlan::test::DataPath("golden/JS-core.ldf")),
                 "function f(a){ if (a) { var x = [1]; } /* c */ }\r\n<?php include('a.php'); ?>"};
        for (const std::string& s : seeds) ASSERT_FALSE(s.empty());
    }
    void TearDown() override { ResetTagDataFactory(); }

    // Random bytes, or a seed with bytes flipped, inserted, cut and markup characters sprinkled.
    std::string Input() {
        std::uniform_int_distribution<int> pick(0, 9);
        std::uniform_int_distribution<int> byte(0, 255);
        if (pick(rng) < 3) {
            std::string s(std::uniform_int_distribution<size_t>(0, 600)(rng), '\0');
            for (char& c : s) c = static_cast<char>(byte(rng));
            return s;
        }
        std::string s = seeds[std::uniform_int_distribution<size_t>(0, seeds.size() - 1)(rng)];
        const int edits = std::uniform_int_distribution<int>(1, 20)(rng);
        static const std::string special = "{}[]();:\"'<>?%@#*/\\\r\n=$.,!";
        for (int e = 0; e < edits && !s.empty(); ++e) {
            const size_t at = std::uniform_int_distribution<size_t>(0, s.size() - 1)(rng);
            switch (pick(rng) % 4) {
            case 0: s[at] = static_cast<char>(byte(rng)); break;
            case 1: s.insert(at, 1, special[static_cast<size_t>(byte(rng)) % special.size()]); break;
            case 2: s.erase(at, std::uniform_int_distribution<size_t>(1, 40)(rng)); break;
            default: s.insert(at, s.substr(at / 2, 30)); break;
            }
        }
        return s;
    }

    std::mt19937 rng{20261213};
    std::vector<std::string> seeds;
    langtest::FakeTagParserScope parser;
};

TEST_F(Fuzz, ParsersAndScannersSurviveDamagedInput) {
    const std::filesystem::path defs = env.UserDataDir() / "Settings";
    for (int round = 0; round < 600; ++round) {
        const std::string input = Input();
        SCOPED_TRACE(round);

        for (bool comments : {false, true}) {
            TOBCSSParser p;
            p.IncludeComments = comments;
            p.Parse(input);
            const int size = static_cast<int>(input.size());
            for (const TCSSSelector& s : p.Selectors) {
                ASSERT_GE(s.Start, 1);
                ASSERT_LE(s.Start + s.Length - 1, size);
            }
            for (const TObCssParserError& e : p.Errors) ASSERT_LE(e.Start + e.Length - 1, size);
            std::vector<AnsiString> pairs;
            p.GetElementClassPairs(pairs);
            CssFormatOptions alpha;
            alpha.SelectorOrderAlpha = true;
            (void)p.FormatCSS(alpha);
        }

        TTagData2 set("fuzz");
        (void)set.LoadFromText(input);
        (void)set.SaveToText();

        AnsiString text = input;
        int caret = static_cast<int>(input.size() / 2);
        BlankScriptComments(text, caret, ' ');
        ASSERT_EQ(text.size(), input.size());
        text = input;
        BlankHashComments(text, caret, ' ');
        ASSERT_EQ(text.size(), input.size());
        text = input;
        BlankScriptCommentsAndStrings(text, 3);
        ASSERT_EQ(text.size(), input.size());

        TStyleBlockScanner styles;
        styles.Scan(input);
        TScriptBlockScanner scripts;
        scripts.Language = 3;
        scripts.ServerSide = true;
        scripts.ScanAtCaret(input, caret);
        text = input;
        scripts.BlankOutsideBlocks(text);
        ASSERT_EQ(text.size(), input.size());

        TJsScanner js;
        js.ScanStatements = js.ScanVariables = true;
        js.Scan(input);

        std::vector<AnsiString> local, remote;
        ExtractDocumentLinks(input, local, remote);
        ExtractCssLinks(input, local, remote);

        // The definition-file readers over the same bytes.
        if (round % 5 == 0) {
            ResetTagDataFactory();
            vorlan::test::WriteFileBytes(defs / "LangDefs/CSS.ldf", input);
            vorlan::test::WriteFileBytes(defs / "LangDefs/JS-core.ldf", input);
            vorlan::test::WriteFileBytes(defs / "LangDefs/PHP.ldf", input);
            vorlan::test::WriteFileBytes(defs / "TagDefs/fuzz.vtd", input);
            TCSSData css;
            std::vector<AnsiString> names;
            css.GetPropertyNames(names);
            TCssProperty prop;
            for (const AnsiString& n : names) css.ReadProperty(n, prop);
            TScriptObjectData objects("JS-core");
            objects.GetTopLevelObjects(names, false);
            std::vector<AnsiString> props, methods;
            for (const AnsiString& n : names) objects.GetMembers(n, props, methods);
            TPhpData php;
            TPhpDataFunctionInfo info;
            php.FindFunction("strlen", info);
            TScriptData script("JS-core");
            script.GetGlobalNames(props, methods);
            (void)GetDocumentTagSetName(input);
        }
    }
}

} // namespace
