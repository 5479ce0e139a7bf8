// The META section: the lines a set of values is written as (HTML 5 with CHARSET alone,
// the content-type form elsewhere, robots, the rating label, keywords) and the reading of
// a block back (unknown tags kept, keywords once each, bad values reported).
#include <gtest/gtest.h>

#include "dialogs/meta_section.h"
#include "foundation/global_options.h"
#include "language/lang_text.h"

namespace {

using namespace dialogs;

// Writes META values as lines of markup and reads a block of such lines back into values.
// BuildMetaTags takes its letter case and XML form from a work tag, the choice of HTML 5 from a
// flag, and the dates and version from a stamp, fixed here so that the expected text can be
// literal. ReadMetaText fills the fields, appends tags it does not know to a list and returns a
// message for a bad value, without stopping there. Text with Polish letters must pass through
// language::Ansi before it is compared.
const TMetaStamp kStamp{"2026-03-05T13:05:09Z", "2026.03.05T14:05", "6.04.02.01"};

// Only the letter case and the HTML or XML form are set, since that is what these tests vary; the
// tag carries no name or attributes.
TTag Work(bool lower, bool xml) {
    TTag tag;
    tag.CaseMode = lower ? TTag::kLower : TTag::kUpper;
    tag.HtmlMode = !xml;
    return tag;
}

// Default fields already write a charset, date, viewport, generator and robots line, as the first
// row of the table shows. This switches them off, so a row shows just what it turns on; -1 means
// nothing chosen in a list.
TMetaFields Nothing() {
    TMetaFields f;
    f.Charset = -1;
    f.Language = -1;
    f.Viewport = f.CreationDate = f.Generator = false;
    f.RobotsAll = false;
    return f;
}

AnsiString MetaJoined(const std::vector<AnsiString>& lines) { return language::JoinLines(lines, "\n"); }

TEST(MetaSection, BuildTable) {
    struct Case {
        const char* name;
        TMetaFields f;
        bool html5, lower, xml;
        const char* lines;
    };
    std::vector<Case> cases;
    cases.push_back({"defaults html5", TMetaFields{}, true, true, false,
                     "<meta charset=\"utf-8\">\n<meta http-equiv=\"Creation-date\" content=\"2026-03-05T13:05:09Z\">\n"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n"
                     "<meta name=\"Generator\" content=\"Vorlan V6 (6.04.02.01)\">\n<meta name=\"Robots\" content=\"ALL\">"});
    {
        TMetaFields f = Nothing();
        // Charset and Language are positions in lists, not codes: 11 comes out as windows-1250 and
        // the default language as "pl".
        f.Charset = 11;
        f.Language = kMetaDefaultLanguage;
        cases.push_back({"html4 charset and language", f, false, false, false,
                         "<META HTTP-EQUIV=\"Content-type\" CONTENT=\"text/html; charset=windows-1250\">\n"
                         "<META HTTP-EQUIV=\"Content-Language\" CONTENT=\"pl\">"});
        cases.push_back({"html5 drops the language", f, true, false, false, "<META CHARSET=\"windows-1250\">"});
    }
    {
        TMetaFields f = Nothing();
        // The chosen flags are joined into one Robots tag, separated by a comma and a space.
        f.RobotsIndex = f.RobotsNofollow = true;
        cases.push_back({"index nofollow", f, false, true, false, "<meta name=\"Robots\" content=\"INDEX, NOFOLLOW\">"});
        // The rows hold copies of the fields, so changing f here does not touch the row already
        // added. The snippet rule goes into a Googlebot tag of its own.
        f.RobotsNoarchive = f.RobotsNosnippet = true;  // NOSNIPPET disables NOARCHIVE
        cases.push_back({"nosnippet", f, false, true, false,
                         "<meta name=\"Robots\" content=\"INDEX, NOFOLLOW\">\n<meta name=\"Googlebot\" content=\"NOSNIPPET\">"});
    }
    {
        TMetaFields f = Nothing();
        f.Refresh = f.NewAddress = true;
        f.RefreshSeconds = 3;
        // With no address only the seconds are written, even though NewAddress is on, so no empty
        // "URL=" is left behind.
        f.RefreshUrl = "";
        cases.push_back({"refresh without address", f, false, true, true, "<meta http-equiv=\"Refresh\" content=\"3\" />"});
        f.RefreshUrl = "next.html";
        cases.push_back({"refresh with address", f, false, true, true,
                         "<meta http-equiv=\"Refresh\" content=\"3; URL=next.html\" />"});
    }
    {
        TMetaFields f = Nothing();
        f.KeywordsOn = true;
        // Converted here because the fields go straight to the writer, while the expected lines
        // are converted as a whole in the loop.
        f.Keywords = {"dom", language::Ansi("ogród")};
        f.Description = "Opis";
        f.Author = "Anna";
        f.NoCache = true;
        f.Reply = "a@b.pl";
        cases.push_back({"texts", f, false, true, false,
                         "<meta http-equiv=\"Reply-to\" content=\"a@b.pl\">\n<meta http-equiv=\"Pragma\" content=\"no-cache\">\n"
                         "<meta name=\"Keywords\" content=\"dom,ogród\">\n<meta name=\"Description\" content=\"Opis\">\n"
                         "<meta name=\"Author\" content=\"Anna\">"});
    }
    {
        TMetaFields f = Nothing();
        f.Rating = true;
        f.Rater = "r@x.pl";
        f.Violence = 2;
        f.Language4 = 4;
        cases.push_back({"pics", f, false, false, false,
                         "<META HTTP-EQUIV=\"PICS-Label\" CONTENT='(PICS-1.0 \"http://www.rsac.org/ratingsv01.html\" l gen true "
                         "comment \"RSACi North America Server\" by \"r@x.pl\" for \"https://\" on \"2026.03.05T14:05+0100\" exp "
                         "\"2010.12.31T23:59+0100\" r (n 0 s 0 v 2 l 4))'>"});
    }
    // With nothing to write the result is still one line, a META without attributes, and not an
    // empty list.
    cases.push_back({"bare html", Nothing(), false, false, false, "<META>"});
    cases.push_back({"bare xhtml", Nothing(), false, true, true, "<meta />"});
    // This is a global option, not a part of the work tag. The XHTML rows expect " />" and depend
    // on it.
    foundation::TagsXmlSpaceBeforeSlash = true;
    for (Case& c : cases) {
        TTag work = Work(c.lower, c.xml);
        EXPECT_EQ(MetaJoined(BuildMetaTags(c.f, work, c.html5, {}, kStamp)), language::Ansi(c.lines)) << c.name;
    }
}

// What the dialog writes reads back into the same values (the date part of the rating
// excepted); a tag it does not know is kept once per reading and written back unchanged.
TEST(MetaSection, ReadBackKeepsUnknownTagsAndKeywordsOnce) {
    TMetaFields written = Nothing();
    written.Charset = 3;
    written.Language = 12;
    written.Refresh = written.NewAddress = true;
    written.RefreshSeconds = 7;
    written.RefreshUrl = "https://x.pl/";
    written.KeywordsOn = true;
    // Left unconverted, unlike the keyword in the table above, because the whole block is
    // converted in one go below; doing both would convert it twice.
    written.Keywords = {"Dom", "ogród"};
    written.RobotsNoindex = written.RobotsFollow = written.RobotsNoarchive = true;
    written.Rating = true;
    written.Nudity = 1, written.Sex = 2, written.Violence = 3, written.Language4 = 4;
    written.Rater = "r@x.pl";
    written.RatedPage = "https://x.pl/";
    written.Expiry = "2030.01.01T00:00+0100";
    written.PageOnly = true;
    TTag work = Work(true, false);
    std::vector<AnsiString> lines = BuildMetaTags(written, work, false, {}, kStamp);
    lines.push_back("<meta property=\"og:title\" content=\"Tytuł\">");
    // "DOM" repeats "Dom" in another case and the last two entries are empty, so only "nowy" is
    // added and the list ends with three keywords.
    lines.push_back("<meta name=\"keywords\" content=\"DOM, nowy,,\">");
    // A META without attributes is ignored and must not be counted among the unknown tags.
    lines.push_back("<META>");
    const AnsiString block = language::Ansi(language::JoinLines(lines, "\r\n").c_str());

    TMetaFields read;
    std::vector<TTag> extra;
    int formatted = 0;
    // Called for a tag that is kept as unknown, to give it the form it will be written in. The
    // counter shows that the recognised tags do not pass through it.
    const auto format = [&](TTag& tag) {
        tag.CaseMode = TTag::kLower;
        tag.HtmlMode = true;
        ++formatted;
    };
    EXPECT_TRUE(ReadMetaText(block, read, extra, false, format).empty());
    EXPECT_EQ(read.Charset, 3);
    EXPECT_EQ(read.Language, 12);
    EXPECT_TRUE(read.Refresh && read.NewAddress);
    EXPECT_EQ(read.RefreshSeconds, 7);
    EXPECT_EQ(read.RefreshUrl, "https://x.pl/");
    // The fields started with their defaults, where the date, the generator and robots ALL are on.
    // Finding them off proves that reading clears what the block does not contain.
    EXPECT_FALSE(read.CreationDate);
    EXPECT_FALSE(read.Generator);
    EXPECT_EQ(read.Keywords, (std::vector<AnsiString>{"Dom", language::Ansi("ogród"), "nowy"}));
    EXPECT_TRUE(read.KeywordsOn);
    EXPECT_FALSE(read.RobotsAll);
    EXPECT_TRUE(read.RobotsNoindex && read.RobotsFollow && read.RobotsNoarchive);
    EXPECT_FALSE(read.RobotsIndex || read.RobotsNofollow);
    EXPECT_TRUE(read.Rating && read.PageOnly);
    EXPECT_EQ(read.Rater, "r@x.pl");
    EXPECT_EQ(read.RatedPage, "https://x.pl/");
    EXPECT_EQ(read.Expiry, "2030.01.01T00:00+0100");
    EXPECT_EQ(std::vector<int>({read.Nudity, read.Sex, read.Violence, read.Language4}), std::vector<int>({1, 2, 3, 4}));
    ASSERT_EQ(extra.size(), 1u);
    EXPECT_EQ(formatted, 1);
    EXPECT_EQ(extra[0].GetEmptyTag(), language::Ansi("<meta property=\"og:title\" content=\"Tytuł\">"));

    // A second reading of the same block: keywords once, the unknown tag twice.
    ReadMetaText(block, read, extra, false, format);
    EXPECT_EQ(read.Keywords.size(), 3u);
    EXPECT_EQ(extra.size(), 2u);

    // In HTML 5 the language tag is dropped and CHARSET alone selects the set.
    TMetaFields html5;
    std::vector<TTag> none;
    // The language tag is recognised and then dropped: Language keeps its default, and the tag
    // does not land among the unknown ones either.
    ReadMetaText("<meta charset=\"ISO-8859-15\"><meta http-equiv=\"content-language\" content=\"de\">", html5, none, true, {});
    EXPECT_EQ(html5.Charset, 2);  // the first text contained wins
    EXPECT_EQ(html5.Language, kMetaDefaultLanguage);
    EXPECT_TRUE(none.empty());
}

TEST(MetaSection, BadValuesAreReportedAndReadingGoesOn) {
    TMetaFields f;
    std::vector<TTag> extra;
    // "soon" is no number, so it gives the first message, but the address behind it is still read.
    // The "x" in the rating gives the second and leaves the whole rating off, though its other
    // numbers are good.
    const std::vector<AnsiString> messages = ReadMetaText(
        "<meta http-equiv=\"refresh\" content=\"soon; url=x\"><meta http-equiv=\"PICS-Label\" content='(PICS-1.0 r (n x s 0 v 0 "
        "l 0))'><meta name=\"author\" content=\"Jan\"><meta name=\"description\"",
        f, extra, false, {});
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], language::Ansi("Niewłaściwy parametr atrybutu REFRESH!"));
    EXPECT_EQ(messages[1], language::Ansi("Niewłaściwy parametr klasyfikacji!"));
    // The seconds are the default 5, because the bad value did not replace them.
    EXPECT_EQ(f.RefreshSeconds, 5);
    EXPECT_EQ(f.RefreshUrl, "x");
    EXPECT_FALSE(f.Rating);
    EXPECT_EQ(f.Author, "Jan");  // read before the unclosed tag that ends the reading
    EXPECT_TRUE(f.Description.empty());
}

TEST(MetaSection, KeywordsAreAddedOnceAndQuestionsNameTheLength) {
    std::vector<AnsiString> keywords;
    EXPECT_TRUE(AddMetaKeyword(keywords, "Dom"));
    // Keywords are compared without regard to case, and the result tells whether the list grew.
    EXPECT_FALSE(AddMetaKeyword(keywords, "DOM"));
    EXPECT_EQ(keywords.size(), 1u);
    EXPECT_EQ(MetaTitleQuestion(71),
              language::Ansi("Liczba znaków składająca się na tytuł dokumentu powinna zawierać się w przedziale 20-70 znaków. "
                             "Twoja długość to 71. Za poprawną uznaje się jednak długości do 120 znaków. Czy chcesz skrócić "
                             "długość tego pola?"));
    // Both the HTML and the XML ending count as bare; a single attribute is enough to make the
    // answer false.
    EXPECT_TRUE(IsBareMeta("<meta />"));
    EXPECT_FALSE(IsBareMeta("<meta name=\"a\">"));
    EXPECT_EQ(MetaLanguageCode(MetaLanguages()[kMetaDefaultLanguage]), "pl");
    // Language fields hold positions in this list, so an entry added or removed in the middle
    // would shift the meaning of the numbers after it.
    EXPECT_EQ(MetaLanguages().size(), 123u);
}

} // namespace
