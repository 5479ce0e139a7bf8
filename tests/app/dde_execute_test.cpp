/*
 * Checks how [OPEN("...")] request lines become a list of paths and how such a request acts on the
 * open documents. The first tests call only the parser, once with a fixed table and once with
 * generated text. The last one writes real pages and sends a request through the receiver. It
 * works on the document list that FileObjects() returns, which its fixture empties afterwards.
 */
#include <random>

#include <gtest/gtest.h>

#include "app/dde_execute.h"

namespace {

using app::ParseDdeExecute;
using Paths = std::vector<std::string>;

struct DdeCase {
    const char* request;
    Paths expected;
};

TEST(DdeExecute, TableOfRequests) {
    const DdeCase cases[] = {
        {R"([OPEN("/tmp/a.html")])", {"/tmp/a.html"}},
        {R"([open("/tmp/a.html")])", {"/tmp/a.html"}},
        {"[OPEN(\"/a b/c.html\")]\r\n[OPEN(\"/d.html\")]", {"/a b/c.html", "/d.html"}},
        {"[OPEN(\"/a.html\")]\n\n[OPEN(\"/b.html\")]\n", {"/a.html", "/b.html"}},
        // An escaped quote is a plain quote.
        {R"([OPEN(\"/x.html\")])", {"/x.html"}},
        {R"([OPEN("/x"y.html")])", {"/x\"y.html"}},
        // Broken lines are skipped, the good ones still count.
        {R"([OPEN("/a.html"))", {}},
        {R"([OPEN("/a.html")] )", {}},
        {"[OPEN(/a.html)]", {}},
        {"[CLOSE(\"/a.html\")]\n[OPEN(\"/b.html\")]", {"/b.html"}},
        {R"( [OPEN("/a.html")])", {}},
        {R"([OPEN("")])", {}},
        {R"([OPEN(")])", {}},
        {"", {}},
        {"\r\n\r\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDdeExecute(c.request), c.expected) << c.request;
}

TEST(DdeExecute, RandomPathsRoundTripAndNoiseNeverBreaksTheParser) {
    std::mt19937 rng(20261213);
    // The fixed seed gives the same 2000 rounds on each run, so a failure can be repeated. The
    // alphabet below holds no quote, backslash or line break, which lets each path stand between
    // the quotes unescaped and come back unchanged.
    const std::string alphabet = "abcXYZ/._- |&#\xB1\xEA";
    for (int round = 0; round < 2000; ++round) {
        Paths expected;
        std::string request;
        const int lines = static_cast<int>(rng() % 4);
        for (int l = 0; l < lines; ++l) {
            std::string path = "/";
            const int len = static_cast<int>(rng() % 20);
            for (int i = 0; i < len; ++i) path += alphabet[rng() % alphabet.size()];
            expected.push_back(path);
            request += "[OPEN(\"" + path + "\")]" + (rng() % 2 ? "\r\n" : "\n");
        }
        EXPECT_EQ(ParseDdeExecute(request), expected) << request;

        // Arbitrary bytes: whatever comes out is a non-empty path without line breaks.
        std::string noise;
        const int noiseLen = static_cast<int>(rng() % 64);
        for (int i = 0; i < noiseLen; ++i) noise += static_cast<char>(rng() % 256);
        // About half of the noise starts like a real request, which takes the random bytes past
        // the opening bracket and quote.
        if (rng() % 2) noise = "[OPEN(\"" + noise;
        for (const auto& path : ParseDdeExecute(noise)) {
            EXPECT_FALSE(path.empty());
            EXPECT_EQ(path.find_first_of("\r\n"), std::string::npos);
        }
    }
}

} // namespace

#include "app/start_up.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"

namespace {

class DdeOpening : public vorlan::test::IsolatedTest {
protected:
    void TearDown() override {
        // The receiver takes no list as an argument, so the test has to use this shared one and
        // leave it empty; leftovers would shift later counts and indexes.
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
    }
};

TEST_F(DdeOpening, RequestOpensThePagesAndAnOpenOneIsOnlyMadeCurrent) {
    const auto a = env.Root() / "a b.html";
    const auto b = env.Root() / "b.html";
    vorlan::test::WriteFileBytes(a, "<p>a</p>");
    vorlan::test::WriteFileBytes(b, "<p>b</p>");
    auto& list = documents::FileObjects();
    ASSERT_TRUE(list.OpenDocument(a.string(), true));
    ASSERT_TRUE(list.OpenDocument(b.string(), true));
    app::ReceiveDdeExecute("[OPEN(\"" + a.string() + "\")]\r\n[OPEN(\"" + (env.Root() / "missing.html").string() + "\")]");
    // The count stays 2 because a is already open and the missing file adds nothing. Opening b had
    // made index 1 current, so index 0 shows that the request switched back to a.
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetActiveIndex(), 0);
}

} // namespace
