// Local link correction: the case of local links changed only where each link stands, and
// paths spelled as the file system has them.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/local_link_correction.h"
#include "common/isolated_env.h"

using foundation::AnsiString;

namespace {

TEST(LocalLinks, CaseChangesTouchOnlyTheLinksWhereTheyStand) {
    AnsiString page = "<a title=\"Page.HTM\" href=\"Page.HTM\">Page.HTM</a>\r\n<img src='IMG/x.GIF'>\r\n"
                      "<a href=\"http://Example.COM/\">w</a><a href=\"mailto:A@B\">m</a>\r\n"
                      "<style>\r\nb { background: url(Bg.PNG) }\r\n</style>";
    AnsiString lower = page;
    EXPECT_EQ(app::CorrectLocalLinks(lower, app::TLinkCorrection::LowerCase, "/site/index.html"), 3);
    EXPECT_EQ(lower, "<a title=\"Page.HTM\" href=\"page.htm\">Page.HTM</a>\r\n<img src='img/x.gif'>\r\n"
                     "<a href=\"http://Example.COM/\">w</a><a href=\"mailto:A@B\">m</a>\r\n"
                     "<style>\r\nb { background: url(bg.png) }\r\n</style>");
    AnsiString upper = lower;
    EXPECT_EQ(app::CorrectLocalLinks(upper, app::TLinkCorrection::UpperCase, "/site/index.html"), 3);
    EXPECT_NE(upper.find("href=\"PAGE.HTM\">Page.HTM"), AnsiString::npos);
    EXPECT_NE(upper.find("url(BG.PNG)"), AnsiString::npos);
    AnsiString css = "a { background: url(A.png) }\r\n@import \"Two.CSS\";";
    EXPECT_EQ(app::CorrectLocalLinks(css, app::TLinkCorrection::LowerCase, "/site/s.CSS"), 2);
    EXPECT_EQ(css, "a { background: url(a.png) }\r\n@import \"two.css\";");
}

class LocalLinkFiles : public vorlan::test::IsolatedTest {};

TEST_F(LocalLinkFiles, FileNamesTakeTheFileSystemSpelling) {
    const std::filesystem::path site = env.Root() / "site";
    vorlan::test::WriteFileBytes(site / "Images" / "Logo.png", "x");
    vorlan::test::WriteFileBytes(site / "page.html", "x");
    vorlan::test::WriteFileBytes(site / "a.txt", "x");
    vorlan::test::WriteFileBytes(site / "A.TXT", "x");
    const AnsiString folder = site.string();
    EXPECT_EQ(app::LinkWithFileSystemSpelling("images/LOGO.PNG#top", folder), "Images/Logo.png#top");
    EXPECT_EQ(app::LinkWithFileSystemSpelling("./IMAGES/logo.png", folder), "./Images/Logo.png");
    EXPECT_EQ(app::LinkWithFileSystemSpelling("Page.html", folder), "page.html");
    EXPECT_EQ(app::LinkWithFileSystemSpelling("missing/x.png", folder), "missing/x.png");
    EXPECT_EQ(app::LinkWithFileSystemSpelling("a.Txt", folder), "a.Txt");  // two spellings fit
    EXPECT_EQ(app::LinkWithFileSystemSpelling("/images/logo.png", folder), "/images/logo.png");
    AnsiString page = "<img src=\"images/logo.PNG\"><a href=\"PAGE.html\">PAGE.html</a>";
    EXPECT_EQ(app::CorrectLocalLinks(page, app::TLinkCorrection::FileNames, folder + "/page.html"), 2);
    EXPECT_EQ(page, "<img src=\"Images/Logo.png\"><a href=\"page.html\">PAGE.html</a>");
}

} // namespace
