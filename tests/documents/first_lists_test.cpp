// The first code-insight lists of a process and of a page just opened: the tag definitions
// read in the background, and a large page's opening walk, whose states a list asked while
// it runs takes as far as they hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>

#include "documents/code_insight.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "documents/tag_at_cursor.h"
#include "documents_fixture.h"
#include "editor/model/memo_source.h"
#include "foundation/encodings.h"
#include "foundation/file_io.h"
#include "foundation/user_data_folder.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"

namespace {

using namespace documents;
namespace fs = std::filesystem;

using FirstLists = documents::test::ShippedTagSetsTest;

std::vector<std::string> FirstListsTagNames(const language::TTagData2& set) {
    std::vector<std::string> names;
    for (int i = 0; i < set.Tags.Count(); ++i) names.push_back(set.Tags.GetItem(i)->Name);
    return names;
}

// A set read in the background is the one the cache hands out, read once; a set whose file
// was written after that read is read again, as is one never prepared.
TEST_F(FirstLists, TagDefinitionsReadInTheBackground) {
    const fs::path folder = env.UserDataDir() / "Settings" / "TagDefs";
    const auto own = [&](const std::string& tags) {
        vorlan::test::WriteFileBytes(folder / "Own.vtd", "#?LANGXML=false\r\n#?ROOTTAG=html\r\n" + tags);
    };
    own("#TAG#\r\nname=first\r\n");
    language::PrepareTagDataInBackground({"HTML 5", "Own"});
    language::WaitForPreparedTagData();

    language::TTagData2* html = language::TagDataFactory().GetTagData("HTML 5");
    ASSERT_NE(html, nullptr);
    const language::TTagData2 fresh("HTML 5");
    EXPECT_EQ(FirstListsTagNames(*html), FirstListsTagNames(fresh));
    EXPECT_GT(html->Tags.Count(), 100);
    EXPECT_EQ(language::TagDataFactory().GetTagData("html 5"), html);

    // Written after the background read: the cache reads the file as it is now.
    own("#TAG#\r\nname=second\r\n#TAG#\r\nname=third\r\n");
    language::TTagData2* mine = language::TagDataFactory().GetTagData("Own");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(FirstListsTagNames(*mine), (std::vector<std::string>{"second", "third"}));

    // What a reset finds read before it is not used after it.
    own("#TAG#\r\nname=fourth\r\n");
    language::PrepareTagDataInBackground({"Own"});
    language::ResetTagDataFactory();
    own("#TAG#\r\nname=fifth\r\n");
    mine = language::TagDataFactory().GetTagData("Own");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(FirstListsTagNames(*mine), (std::vector<std::string>{"fifth"}));

    // The code-insight list of tag names after a background read: the whole set offered.
    language::ResetTagDataFactory();
    language::PrepareTagDataInBackground({"HTML 5"});
    TCodeInsightList list;
    TInsightContext context;
    context.DocumentSet = "HTML 5";
    const std::string text = "<body><ul><l";
    context.DocumentText = text;
    context.DocumentCaret = static_cast<int>(text.size());
    MarkupInsight(list, text, static_cast<int>(text.size()), context);
    EXPECT_FALSE(list.Items.empty());
    EXPECT_NE(std::find_if(list.Items.begin(), list.Items.end(), [](const TCodeInsightItem& item) { return item.Caption == "li"; }),
              list.Items.end());
}

const char* const kFirstListsPieces[] = {"<div>", "</div>", "<p>", "Za\xbf\xf3\xb3\xe6 ", "\r\n", "<br/>", "<ul>", "<li>",
                                         "</li>", "</ul>", "<svg xmlns=\"http://www.w3.org/2000/svg\">", "</svg>",
                                         "<x:y xmlns:x=\"urn:x\">", "</x:y>", "<!-- c -->", "<a href='x'>", "</a>", "<", ">",
                                         "<span\r\nclass=\"s\">", "</span>", "<td\r\n", "<style>", "</style>"};

std::string FirstListsPage(std::mt19937& random, size_t size) {
    std::string text = "<html>\r\n<body>\r\n";
    while (text.size() < size) text += kFirstListsPieces[random() % std::size(kFirstListsPieces)];
    return text;
}

// Lets the background walk hand over `allowed` states, then holds it until released.
struct FirstListsGate {
    std::mutex mutex;
    std::condition_variable changed;
    int allowed = 0;
    bool open = false;
    void Pass() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return open || allowed > 0; });
        if (!open) --allowed;
    }
    void Open() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
};

int FirstListsCaretAt(editor::TMemoSource& model, double fraction) {
    const int line = std::min(model.GetLineCount() - 1, static_cast<int>(model.GetLineCount() * fraction));
    return static_cast<int>(model.LineStore().LengthBefore(line)) + line +
           static_cast<int>(model.LineStore().RawRef(line).size() / 2);
}

// The structure at `caret` from the kept states, from a walk of the whole text, and the
// joined text the lists read, all as the model is now.
void ExpectFirstListsAsFresh(editor::TMemoSource& model, int caret, const std::string& trace) {
    const std::string text = model.Lines().GetTextStr();
    const std::shared_ptr<const std::string> joined = JoinedTextOf(model);
    ASSERT_EQ(*joined, text) << trace;
    const TMarkupStructure kept = MarkupStructureAt(*joined, caret, &model);
    MarkupStructureAt("x", 1);  // no walk of the last call holds
    const TMarkupStructure fresh = MarkupStructureAt(text, caret);
    ASSERT_EQ(kept.openTag, fresh.openTag) << trace << " caret " << caret;
    ASSERT_EQ(kept.namespaces, fresh.namespaces) << trace << " caret " << caret;
    ASSERT_EQ(kept.defaultNamespace, fresh.defaultNamespace) << trace << " caret " << caret;
}

// Lists asked right after a large page was opened, while its walk had handed over only a
// part of its states (the page edited before, or not): each equals the walk of the whole
// text, at carets before and beyond the states handed over, and again once the walk is done.
TEST_F(FirstLists, AskedWhileTheOpeningWalkRuns) {
    std::mt19937 random(1216);
    const std::string page = FirstListsPage(random, 900000);
    const fs::path file = env.UserDataDir() / "page.html";
    vorlan::test::WriteFileBytes(file, foundation::EncodeToEncoding(page, foundation::kEncUtf8));
    const double places[] = {0.02, 0.1, 0.3, 0.55, 0.8, 0.999};
    for (const int edits : {0, 1, 4}) {
        SCOPED_TRACE(std::to_string(edits) + " edits before the walk was done");
        const auto gate = std::make_shared<FirstListsGate>();
        gate->allowed = 8;  // about a quarter of the page
        SetOpeningWalkStepHook([gate] { gate->Pass(); });
        TFileObjects list;
        // However the case ends, the walk is let go and done before the page goes.
        struct Release {
            std::shared_ptr<FirstListsGate> gate;
            TFileObjects& list;
            ~Release() {
                gate->Open();
                if (list.GetCount() > 0)
                    for (int wait = 0; wait < 2000 && OpeningWalkRunning(*list.GetDocument(0)->MemoSource); ++wait)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                SetOpeningWalkStepHook(nullptr);
            }
        } release{gate, list};
        list.CheckLongLines = false;
        ASSERT_TRUE(list.OpenDocument(file.string(), true));
        editor::TMemoSource& model = *list.GetDocument(0)->MemoSource;
        ASSERT_TRUE(OpeningWalkRunning(model));
        for (int i = 0; i < edits; ++i) {
            // A tag typed at the start of a line somewhere in the page.
            model.SetCaretPos(0, static_cast<int>(random() % static_cast<unsigned>(model.GetLineCount())));
            model.InsertText(i % 2 ? "<section>" : "</body>");
        }
        // The cursor context reads the line markers as the text gives them.
        const std::string text = model.Lines().GetTextStr();
        for (const double place : places)
            ASSERT_TRUE(documents::test::ContextOfModelIsAsOfText(model, text, FirstListsCaretAt(model, place))) << place;
        for (const double place : places) ExpectFirstListsAsFresh(model, FirstListsCaretAt(model, place), "while running");
        // A line changed while the walk still holds states for the lines after it.
        model.SetCaretPos(0, model.GetLineCount() * 2 / 3);
        model.InsertText("<table><tr>");
        for (const double place : places) ExpectFirstListsAsFresh(model, FirstListsCaretAt(model, place), "typed while running");
        EXPECT_TRUE(OpeningWalkRunning(model));
        gate->Open();
        for (int wait = 0; wait < 2000 && OpeningWalkRunning(model); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_FALSE(OpeningWalkRunning(model));
        for (const double place : places) ExpectFirstListsAsFresh(model, FirstListsCaretAt(model, place), "after the walk");
        // A line typed after it all: the joined text follows.
        model.SetCaretPos(0, model.GetLineCount() / 2);
        model.InsertText("<ol><li>");
        for (const double place : places) ExpectFirstListsAsFresh(model, FirstListsCaretAt(model, place), "typed after");
    }
}

// Once a large page is opened and its walk has read it, those who keep a copy of it are
// offered the walk's text, equal to the page, once; a page changed before the window was
// idle again is not offered (a copy started from that text would be wrong).
TEST_F(FirstLists, TheOpenedPagesTextIsOfferedOnlyWhileUnchanged) {
    std::mt19937 random(77);
    const std::string page = FirstListsPage(random, 600000);
    const fs::path file = env.UserDataDir() / "offered.html";
    vorlan::test::WriteFileBytes(file, foundation::EncodeToEncoding(page, foundation::kEncUtf8));
    struct Offer {
        editor::TCustomMemoSource* model;
        std::string text;
    };
    std::vector<Offer> offers;
    SetOpenedPageTextHook([&](editor::TCustomMemoSource& model, const std::shared_ptr<const std::string>& text) {
        offers.push_back({&model, *text});
    });
    struct Unhook {
        ~Unhook() { SetOpenedPageTextHook({}); }
    } unhook;
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited at once" : "unchanged");
        offers.clear();
        TFileObjects list;
        list.CheckLongLines = false;
        ASSERT_TRUE(list.OpenDocument(file.string(), true));
        editor::TMemoSource& model = *list.GetDocument(0)->MemoSource;
        if (edited) {
            model.SetCaretPos(0, model.GetLineCount() / 2);
            model.InsertText("<b>");
        }
        for (int wait = 0; wait < 3000 && OpeningWalkRunning(model); ++wait) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (edited) {
            EXPECT_TRUE(offers.empty());
        } else {
            ASSERT_EQ(offers.size(), 1u);
            EXPECT_EQ(offers[0].model, &model);
            EXPECT_EQ(offers[0].text, model.Lines().GetTextStr());
        }
    }
}

// The walk's text is still the page's wherever a line break falls (a CR LF pair, a lone CR,
// an LF, a line longer than a read block, the page ending at a block's end), with and
// without a byte-order mark, with trailing blanks removed on opening (without a mark) or
// kept (with one).
TEST_F(FirstLists, TheOpenedPagesTextIsThePageWhereverItsBreaksFallBetweenBlocks) {
    const size_t block = foundation::kFileReadBlockBytes;
    const fs::path file = env.UserDataDir() / "blocks.html";
    std::mt19937 random(4343);
    std::shared_ptr<const std::string> offered;
    SetOpenedPageTextHook([&](editor::TCustomMemoSource&, const std::shared_ptr<const std::string>& text) { offered = text; });
    struct Unhook {
        ~Unhook() { SetOpenedPageTextHook({}); }
    } unhook;
    const char* const words[] = {"<p>", "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", "</p>", "<div class=\"a\">", "tekst", "</div>", " "};
    const char* const breaks[] = {"\r\n", "\n", "\r"};
    for (const bool mark : {false, true}) {
        foundation::RemoveTrailingSpacesOnLoad = !mark;
        for (const std::string ending : {"", "\n", "\r", "\r\n"}) {
            SCOPED_TRACE(std::string(mark ? "with a mark, " : "") + "ending " + std::to_string(ending.size()));
            std::string page = mark ? "\xEF\xBB\xBF" : "";
            page += "<meta charset=\"utf-8\">\n";
            // Random lines up to a little before `at`, then ASCII up to it (blocks count from the
            // file's first byte, mark included).
            const auto fillTo = [&](size_t at) {
                while (page.size() + 200 < at) {
                    page += words[random() % std::size(words)];
                    if (random() % 6 == 0) page += breaks[random() % std::size(breaks)];
                }
                while (page.size() < at) page += 'a';
            };
            fillTo(block - 1);
            page += "\r\n";  // split between the first two blocks
            fillTo(2 * block - 1);
            page += "\rb";    // a lone CR ends the second block
            fillTo(3 * block);
            page += "\n";     // an LF starts the fourth
            page += std::string(block + block / 2, 'x');  // one line over two boundaries
            fillTo(6 * block - ending.size());
            page += ending;    // the page ends where a block ends
            ASSERT_EQ(page.size(), 6 * block);
            vorlan::test::WriteFileBytes(file, page);
            offered.reset();
            TFileObjects list;
            list.CheckLongLines = false;
            ASSERT_TRUE(list.OpenDocument(file.string(), true));
            editor::TMemoSource& model = *list.GetDocument(0)->MemoSource;
            for (int wait = 0; wait < 3000 && (OpeningWalkRunning(model) || !offered); ++wait) {
                QCoreApplication::processEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            ASSERT_TRUE(offered);
            EXPECT_EQ(*offered, model.Lines().GetTextStr());
        }
    }
}

} // namespace
