// The link check of pages added to the transfer queue: links into the local disk and links of
// mixed letter case are queued only when the user says so.
#include <cstdio>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "remote/remote_text.h"
#include "remote/transfer_queue.h"

using namespace remote;

namespace {

class QueueLinkCheck : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();  // the page masks, as the program loads them
        PublishingDialogLastAnswer() = 0;
        foundation::WriteSettingBool("Main", "FTP_CheckURLCharCaseWhenAddingToQueue", true);
        queue.Ui.Ask = [this](const AnsiString& caption, const AnsiString& text, int buttons) {
            asked.push_back(text);
            captions.push_back(caption);
            sets.push_back(buttons);
            const int answer = answers.empty() ? 1 : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return answer;
        };
    }
    void TearDown() override { PublishingDialogLastAnswer() = 0; }

    // An upload of a local page whose body is `body`.
    TFtpQueueItem Page(const std::string& name, const std::string& body) {
        const std::filesystem::path file = env.Root() / "site" / name;
        vorlan::test::WriteFileBytes(file, body);
        TFtpQueueItem item;
        item.ServerName = "example.org";
        item.ServerUsername = "jan";
        item.LocalPath = file.string();
        item.RemotePath = "/www/" + name;
        item.TaskKind = 0;
        return item;
    }

    TFtpQueue queue;
    std::vector<AnsiString> asked, captions;
    std::vector<int> sets;
    std::vector<int> answers;
};

} // namespace

TEST_F(QueueLinkCheck, PagesWithDiskOrMixedCaseLinksAreQueuedOnlyWhenTheUserAgrees) {
    // A file of this computer that a page may point at by its absolute path.
    const std::filesystem::path localImage = env.Home() / "obrazy/logo.png";
    vorlan::test::WriteFileBytes(localImage, "png");
    const struct {
        const char* name;
        std::string body;
        const char* example;  // the link named in the question; null: no question
        bool disk;
    } cases[] = {
        {"a.html", "<a href=\"Kontakt.html\">k</a>", "Kontakt.html", false},
        {"b.html", "<img src=\"file:///home/jan/logo.png\">", "file:///home/jan/logo.png", true},
        {"c.html", "<img src=\"" + localImage.string() + "\">", nullptr, true},
        {"d.html", "<a href=\"C:\\strona\\index.html\">x</a>", "C:\\strona\\index.html", true},
        {"e.css", "body { background: url(Images/Tlo.png) }", "Images/Tlo.png", false},
        // Site-root, lower-case, remote, mail and script links are no reason to ask.
        {"f.html",
         "<link href=\"/css/site.css\" rel=stylesheet><a href=\"o-nas.html\">o</a><a href=\"http://Example.org/A\">"
         "e</a><a href=\"mailto:Jan@Example.org\">m</a><a href=\"javascript:Go()\">j</a>",
         nullptr, false},
        // Links from the site's root stay site links where this computer has the same path.
        {"g.html",
         "<a href=\"/media/\">m</a><a href=\"/srv/\">s</a><a href=\"/opt/\">o</a><a href=\"/tmp\">t</a>"
         "<img src=\"/usr/share/pixmaps/x.png\"><a href=\"/etc/passwd?x=1#y\">p</a><a href=\"/\">r</a>",
         nullptr, false},
    };
    for (const char* existing : {"/tmp", "/etc/passwd", "/usr/share"})
        ASSERT_TRUE(std::filesystem::exists(existing)) << existing;  // what the old check asked about
    for (const auto& c : cases) {
        const bool asks = c.example != nullptr || c.disk;
        for (const int answer : {-1, 1}) {  // "&Nie", then "&Tak"
            SCOPED_TRACE(std::string(c.name) + " answered " + std::to_string(answer));
            asked.clear();
            captions.clear();
            sets.clear();
            answers = {answer};
            const int before = queue.GetCount();
            const bool added = queue.AddItem(Page(c.name, c.body));
            ASSERT_EQ(asked.size(), asks ? 1u : 0u);
            if (asks) {
                EXPECT_EQ(captions[0], Txt("Ostrzeżenie! Kolejka plików"));
                EXPECT_EQ(sets[0], 254321);
                EXPECT_NE(asked[0].find(Txt(c.disk ? "odnoszą się do lokalnego dysku" : "o zmiennej wielkości liter")),
                          std::string::npos)
                    << asked[0];
                const std::string example = c.example ? c.example : localImage.string();
                EXPECT_NE(asked[0].find("\"" + example + "\""), std::string::npos) << asked[0];
            }
            const bool expected = !asks || answer == 1;
            EXPECT_EQ(added, expected);
            EXPECT_EQ(queue.GetCount(), before + (expected ? 1 : 0));
        }
    }
}

TEST_F(QueueLinkCheck, OnlySingleUploadedPagesAreCheckedAndOnlyWithTheOptionOn) {
    const std::string mixed = "<a href=\"Kontakt.html\">k</a>";
    answers = {-1, -1, -1, -1};
    TFtpQueueItem download = Page("a.html", mixed);
    download.TaskKind = 1;
    EXPECT_TRUE(queue.AddItem(download));
    TFtpQueueItem folder = Page("b.html", mixed);
    folder.IsDirectory = true;
    EXPECT_TRUE(queue.AddItem(folder));
    EXPECT_TRUE(queue.AddItem(Page("c.png", mixed)));  // not a page
    TFtpQueueItem missing = Page("d.html", mixed);
    missing.LocalPath += ".gone";
    EXPECT_TRUE(queue.AddItem(missing));
    EXPECT_TRUE(asked.empty());

    foundation::WriteSettingBool("Main", "FTP_CheckURLCharCaseWhenAddingToQueue", false);
    EXPECT_TRUE(queue.AddItem(Page("e.html", mixed)));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(queue.GetCount(), 5);
}

TEST_F(QueueLinkCheck, YesToAllStandsUntilAnotherPublishingQuestionIsAnswered) {
    const std::string mixed = "<a href=\"Kontakt.html\">k</a>";
    answers = {22};  // "Tak na &wszystkie"
    EXPECT_TRUE(queue.AddItem(Page("a.html", mixed)));
    EXPECT_TRUE(queue.AddItem(Page("b.html", mixed)));
    EXPECT_EQ(asked.size(), 1u);

    // The offer to start the queue is another publishing question: after it the check asks again.
    foundation::WriteSettingBool("Main", "FTP_AskQueueStart", true);
    foundation::WriteSettingBool("Main", "FTP_AutoQueueStart", false);
    foundation::WriteSettingBool("Main", "FTP_BringDownpanelToFontOnQueueAdd", false);
    answers = {0, -1};
    queue.SaveAndOfferStart(true);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(queue.AddItem(Page("c.html", mixed)));
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(queue.GetCount(), 2);
}

// A link into the home folder is one however it is spelt: the server resolves dot segments
// and escapes, so the check does too. Near misses stay site links.
TEST_F(QueueLinkCheck, LinksIntoTheHomeFolderSpeltAnotherWayStillAsk) {
    const std::string home = env.Home().lexically_normal().string();
    ASSERT_EQ(home.front(), '/');
    std::string escaped;  // every letter of the home folder escaped
    for (const char c : home) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
        escaped += c == '/' ? std::string("/") : std::string(hex);
    }
    const struct {
        std::string link;
        bool asks;
    } cases[] = {
        {home + "/x.png", true},
        {"/." + home + "/x.png", true},
        {"/.." + home + "/x.png", true},
        {"/srv/.." + home + "/x.png", true},
        {"/%2e%2e" + home + "/x.png", true},
        {"/%2E/" + home + "//x.png", true},
        {escaped + "/x.png", true},
        {home, true},
        {home + "/", true},
        {home + "/./", true},
        {home + "x/y.png", false},
        {"/srv/" + home + "/x.png", false},
        {"/srv/%2e" + home, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        asked.clear();
        answers = {-1};
        const bool added = queue.AddItem(Page("home.html", "<img src=\"" + c.link + "\">"));
        // The test's home folder may hold capitals: a near miss may still ask of the letter case.
        const bool disk = !asked.empty() && asked[0].find(Txt("odnoszą się do lokalnego dysku")) != std::string::npos;
        EXPECT_EQ(disk, c.asks);
        if (c.asks) EXPECT_FALSE(added);
    }
}

// A link of a megabyte makes a question of a few lines: its start and its end.
TEST_F(QueueLinkCheck, AHugeLinkIsShortenedInTheQuestion) {
    const std::string link = "file:///" + std::string(1 << 20, 'a') + "/end.png";
    answers = {1};
    EXPECT_TRUE(queue.AddItem(Page("long.html", "<img src=\"" + link + "\">")));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_LT(asked[0].size(), 600u);
    EXPECT_NE(asked[0].find("\"file:///aaaa"), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find("aaa/end.png\""), std::string::npos) << asked[0];
}
