// PHP code insight read from an open page's model: the PHP block around the caret taken
// from the lines near it, and the document's outline from the scan a worker keeps for the
// model, patched with the lines each edit changed or moved. Over random edits the list
// must equal the one made from the whole text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/isolated_env.h"
#include "common/language_data.h"
#include "documents/code_insight.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/global_options.h"
#include "language/tag_data_factory.h"
#include "panels/php_document_scan.h"
#include "panels/php_insight.h"

namespace {

using namespace panels;
namespace fs = std::filesystem;
using documents::TCodeInsightList;

std::string CrText(const editor::TCustomMemoSource& model) {
    std::string out;
    for (int i = 0; i < model.GetLineCount(); ++i) {
        if (i > 0) out += '\r';
        out += model.LineStore().RawRef(i);
    }
    return out;
}

std::vector<std::string> ListCaptions(const TCodeInsightList& list) {
    std::vector<std::string> out;
    for (const auto& item : list.Items) out.push_back(item.Caption);
    return out;
}

class PhpDocumentScanTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        // The small pages here go to the worker as a large one does.
        SetPhpDocumentScanInlineLimit(0);
        foundation::ResetGlobalOptionsToDefaults();
        vorlan::test::UseShippedLanguageData(env.UserDataDir());
        project = env.Root() / "project";
        fs::create_directories(project / "lib");
        vorlan::test::WriteFileBytes(project / "lib" / "base.php",
                                     "<?php\rdefine('LIMIT', 5);\rclass Base {\r  public $name;\r  function greet($who) { }\r}\r?>");
    }
    void TearDown() override {
        WaitForPhpDocumentScans();
        SetPhpDocumentScanInlineLimit(kPhpDocumentScanInline);
        language::ResetTagDataFactory();
    }

    documents::TPhpInsightRequest Request(int caret) const {
        documents::TPhpInsightRequest request;
        request.DocumentCaret = caret;
        request.FileName = (project / "shop.php").string();
        request.IncludeRoot = project.string();
        request.Markup.DocumentSet = "HTML 5";
        request.Markup.DocumentCaret = caret;
        return request;
    }
    // The list from the whole text, as a list was made before the model was read.
    TCodeInsightList WholeTextList(const editor::TCustomMemoSource& model, int caret) {
        whole_ = CrText(model);
        joined_ = model.LineStore().GetTextStr();
        documents::TPhpInsightRequest request = Request(caret);
        request.DocumentText = whole_;
        request.Markup.DocumentText = joined_;
        TCodeInsightList list;
        PhpInsightAtCaret(list, request);
        return list;
    }
    // The list read from the model, asked again once the worker's scan is in.
    TCodeInsightList ModelList(editor::TCustomMemoSource& model, int caret, bool& waited) {
        joined_ = model.LineStore().GetTextStr();
        documents::TPhpInsightRequest request = Request(caret);
        request.Model = &model;
        request.WholeText = [this] { return std::string_view(joined_); };
        TCodeInsightList list;
        PhpInsightAtCaret(list, request);
        waited = list.Pending;
        if (list.Pending) {
            WaitForPhpDocumentScans();
            list.Clear();
            PhpInsightAtCaret(list, request);
            EXPECT_FALSE(list.Pending);
        }
        return list;
    }

    fs::path project;
    std::string whole_, joined_;
};

const char* const kPage =
    "<html><body>\r\n"
    "<?php\r\n"
    "include 'lib/base.php';\r\n"
    "define('SHOP', 1);\r\n"
    "$total = 0;\r\n"
    "class Cart extends Base {\r\n"
    "  public $items;\r\n"
    "  function add($item) {\r\n"
    "    $count = 1; // note ?> in a comment\r\n"
    "    $this->items[] = $item;\r\n"
    "  }\r\n"
    "}\r\n"
    "function checkout($cart) {\r\n"
    "  $sum = 0;\r\n"
    "  echo \"<b class='x'>$sum</b>\";\r\n"
    "  $c = new Cart();\r\n"
    "  $c->add(1);\r\n"
    "}\r\n"
    "?>\r\n"
    "<p>text <?xml and <? not php</p>\r\n"
    "<?php function tail() { $t = strlen('a'); } ?>\r\n"
    "</body></html>";

// The block around every caret of the page equals the block cut from the whole text.
TEST_F(PhpDocumentScanTest, TheBlockFromTheModelEqualsTheBlockOfTheWholeText) {
    editor::TMemoSource model;
    model.Lines().SetTextStr(kPage);
    const std::string whole = CrText(model);
    for (int caret = 0; caret <= static_cast<int>(whole.size()); ++caret) {
        AnsiString expected, got;
        const int expectedAt = PhpScriptAtCaret(whole, caret, expected);
        const int gotAt = PhpScriptAtCaretOfModel(model, caret, got);
        ASSERT_EQ(gotAt, expectedAt) << "caret " << caret;
        if (expectedAt >= 0) ASSERT_EQ(got, expected) << "caret " << caret;
    }
}

// A block running on far past the caret is read only near it: the code before the caret
// and 64 KB after it are as in the whole text, and the list is the same.
TEST_F(PhpDocumentScanTest, ABlocksFarTailIsNotReadAndChangesNothingAtTheCaret) {
    std::string page = "<html><body>\r\n<?php\r\ninclude 'lib/base.php';\r\nfunction near($a) {\r\n  $b = str\r\n  $c = $this->\r\n";
    for (int i = 0; i < 20000; ++i) page += "  $v" + std::to_string(i) + " = strlen('x'); /* note */\r\n";
    page += "}\r\n";
    editor::TMemoSource model;
    model.Lines().SetTextStr(page);
    const std::string whole = CrText(model);
    int compared = 0;
    for (const char* at : {"str\r", "$this->\r", "($a)", "include"}) {
        const int caret = static_cast<int>(whole.find(at) + std::string_view(at).find_first_of("\r(") );
        AnsiString expected, got;
        const int expectedAt = PhpScriptAtCaret(whole, caret, expected);
        const int gotAt = PhpScriptAtCaretOfModel(model, caret, got);
        ASSERT_EQ(gotAt, expectedAt) << at;
        ASSERT_GE(got.size(), static_cast<size_t>(gotAt) + 64 * 1024) << at;
        EXPECT_LT(got.size(), expected.size() / 4) << at;
        EXPECT_EQ(got, expected.substr(0, got.size())) << at;
        bool waited = false;
        const TCodeInsightList fromModel = ModelList(model, caret, waited);
        const TCodeInsightList fromWhole = WholeTextList(model, caret);
        EXPECT_EQ(ListCaptions(fromModel), ListCaptions(fromWhole)) << at;
        compared += fromWhole.Count() > 0 ? 1 : 0;
    }
    EXPECT_GE(compared, 1);  // the list of "str" at least
}

// Random edits that break, join, insert and delete lines and type code: after each, the
// list at a random caret read from the model (its outline patched on the worker) equals
// the list made from the whole text.
TEST_F(PhpDocumentScanTest, TheListFromTheModelEqualsTheWholeTextListOverRandomEdits) {
    editor::TMemoSource model;
    model.Lines().SetTextStr(kPage);
    unsigned seed = 4242u;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    const char* pieces[] = {"$v", "x", "function f", "() {", "}", "class K {", ";", " ", "'", "->", "new ", "?>", "<?php "};
    int waits = 0, lists = 0;
    for (int step = 0; step < 120; ++step) {
        const int line = static_cast<int>(next(static_cast<unsigned>(model.GetLineCount())));
        const int size = static_cast<int>(model.LineStore().RawRef(line).size());
        model.SetCaretPoint({static_cast<int>(next(static_cast<unsigned>(size + 1))), line});
        switch (next(6)) {
        case 0: model.BreakLine(); break;
        case 1: model.BackSpace(); break;
        case 2: model.DeleteChar(); break;
        case 3: model.DeleteLine(); break;
        default: model.InsertText(pieces[next(std::size(pieces))]); break;
        }
        const int caret = static_cast<int>(editor::GetLinearOffset(model, model.GetCaretPoint()));
        bool waited = false;
        const TCodeInsightList got = ModelList(model, caret, waited);
        const TCodeInsightList expected = WholeTextList(model, caret);
        waits += waited ? 1 : 0;
        lists += expected.Count() > 0 ? 1 : 0;
        ASSERT_EQ(ListCaptions(got), ListCaptions(expected)) << "step " << step << "\n" << model.LineStore().GetTextStr();
        ASSERT_EQ(got.Preselected, expected.Preselected) << "step " << step;
    }
    // The edits reached code where the outline is read, and it was made on the worker.
    EXPECT_GT(lists, 20);
    EXPECT_GT(waits, 20);
}

// The same caret again without an edit takes the kept scan at once.
TEST_F(PhpDocumentScanTest, AnUnchangedPageIsNotScannedAgain) {
    editor::TMemoSource model;
    model.Lines().SetTextStr(kPage);
    const std::string whole = CrText(model);
    const int caret = static_cast<int>(whole.find("$count = 1") + 9);
    bool waited = false;
    const TCodeInsightList first = ModelList(model, caret, waited);
    EXPECT_TRUE(waited);
    EXPECT_TRUE(!first.Items.empty());
    const TCodeInsightList second = ModelList(model, caret, waited);
    EXPECT_FALSE(waited);
    EXPECT_EQ(ListCaptions(second), ListCaptions(first));
}

// A small page is scanned at once: the list comes without waiting, as it always did.
TEST_F(PhpDocumentScanTest, ASmallPageIsScannedAtOnce) {
    SetPhpDocumentScanInlineLimit(kPhpDocumentScanInline);
    editor::TMemoSource model;
    model.Lines().SetTextStr(kPage);
    const std::string whole = CrText(model);
    const int caret = static_cast<int>(whole.find("$count = 1") + 9);
    bool waited = true;
    const TCodeInsightList list = ModelList(model, caret, waited);
    EXPECT_FALSE(waited);
    EXPECT_EQ(ListCaptions(list), ListCaptions(WholeTextList(model, caret)));
}

// A page just opened gives its text to the first scan: edits typed after it are patched
// into that text, and the list equals the whole text's.
TEST_F(PhpDocumentScanTest, TheFirstScanStartsFromTheOpenedTextAndTakesTheEditsSince) {
    editor::TMemoSource model;
    model.Lines().SetTextStr(kPage);
    SeedPhpDocumentScan(model, std::make_shared<const std::string>(model.Lines().GetTextStr()));
    model.SetCaretPoint({0, 5});  // before the class
    model.InsertText("function addedLater($a) {\r\n  return $a;\r\n}\r\n");
    model.SetCaretPoint({0, 3});
    model.DeleteLine();  // the define of SHOP
    const std::string whole = CrText(model);
    const int caret = static_cast<int>(whole.find("$count = 1") + 9);
    bool waited = false;
    const TCodeInsightList got = ModelList(model, caret, waited);
    const TCodeInsightList expected = WholeTextList(model, caret);
    EXPECT_TRUE(waited);
    EXPECT_EQ(ListCaptions(got), ListCaptions(expected));
    const std::vector<std::string> captions = ListCaptions(got);
    EXPECT_NE(std::find_if(captions.begin(), captions.end(), [](const std::string& c) { return c.rfind("addedLater", 0) == 0; }),
              captions.end());
    EXPECT_EQ(std::find(captions.begin(), captions.end(), "SHOP"), captions.end());
    EXPECT_NE(std::find(captions.begin(), captions.end(), "LIMIT"), captions.end());
}

} // namespace
