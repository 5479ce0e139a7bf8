// The link check as data: the rows of a page, the texts of remote checks and the reports.
#include <gtest/gtest.h>

#include "documents/link_check.h"
#include "documents_fixture.h"
#include "platform/ansi_text.h"

namespace {

using namespace documents;
using Outcome = TRemoteLinkProbes::FtpOutcome;

AnsiString LinkCheckA(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

class LinkCheckRows : public documents::test::DocumentsTest {};

TEST_F(LinkCheckRows, LocalLinksCheckedRemoteOnesListed) {
    Write("b.html", "<p>b</p>");
    Write("img/logo.png", "png");
    const std::string page = "<html><body>\r\n<a href=\"b.html\">b</a> <a href=\"missing.html\">m</a>\r\n"
                             "<img src=\"img/logo.png\"> <a href=\"mailto:x@y.pl\">x</a> <a href=\"javascript:go()\">j</a>\r\n"
                             "<a href=\"https://example.org/a#top\">e</a> <a href=\"ftp://example.org/f\">f</a></body></html>";
    std::vector<TLinkCheckRow> rows;
    FillLinkCheckRows(Path("page.html"), page, "page.html", rows);
    ASSERT_EQ(rows.size(), 5u);
    // Local ones first, sorted by kind letter and link; then remote ones, unchecked.
    EXPECT_EQ(rows[0].Link, "img/logo.png");
    EXPECT_EQ(rows[0].Kind, LinkCheckA("grafika"));
    EXPECT_EQ(rows[0].State, kLinkFound);
    EXPECT_EQ(rows[1].Link, "b.html");
    EXPECT_EQ(rows[1].Kind, LinkCheckA("odnośnik"));
    EXPECT_EQ(rows[1].State, kLinkFound);
    EXPECT_EQ(rows[2].Link, "missing.html");
    EXPECT_EQ(rows[2].State, kLinkError);
    EXPECT_EQ(rows[2].Result.rfind(LinkCheckA("BŁĄD:"), 0), 0u);
    EXPECT_EQ(rows[3].Link, "ftp://example.org/f");
    EXPECT_EQ(rows[3].State, kLinkUnverified);
    EXPECT_EQ(rows[3].Result, LinkCheckA("nie zweryfikowany"));
    EXPECT_EQ(rows[4].Link, "https://example.org/a#top");
    EXPECT_EQ(rows[1].Source, "page.html");
    EXPECT_EQ(rows[1].Title, LinkCheckA("(niedostępny)"));
    EXPECT_EQ(rows[1].Position.substr(0, 2), "2,");  // line 2
    EXPECT_EQ(FindRowByLink(rows, "missing.html"), 2);
    EXPECT_EQ(FindRowByLink(rows, "Missing.html"), -1);

    // Only mailto: and javascript: links give no rows.
    rows.clear();
    FillLinkCheckRows(Path("page.html"), "<a href=\"mailto:a@b\">a</a><a href=\"JavaScript:x()\">b</a>", "p", rows);
    EXPECT_TRUE(rows.empty());
}

TEST(LinkCheckTexts, HttpStatuses) {
    const struct {
        int status;
        bool found;
        const char* text;
    } cases[] = {
        {200, true, "OK    (200): Plik odnaleziony"},
        {204, true, "UWAGA (204): Plik odnaleziony, brak zawartości. Prawdopodobnie skrypt CGI."},
        {301, true, "UWAGA (301): Przekierowanie (strona permanentnie przeniesiona)"},
        {307, true, "UWAGA (307): Przekierowanie"},
        {304, false, "BŁĄD  (304): Serwer odpowiedział z błędem"},
        {401, false, "UWAGA (401): Plik istnieje, lecz wymagana jest autoryzacja!"},
        {404, false, "BŁĄD  (404): Plik nie znaleziony!"},
        {503, false, "UWAGA (503): Serwer jest chwilowo niedostępny"},
        {418, false, "BŁĄD  (418): Serwer odpowiedział z błędem"},
    };
    for (const auto& c : cases) {
        AnsiString text;
        EXPECT_EQ(HttpStatusResult(c.status, text), c.found) << c.status;
        EXPECT_EQ(text, LinkCheckA(c.text)) << c.status;
    }
}

TEST(LinkCheckTexts, RemoteLinksThroughTheProbes) {
    std::vector<std::string> asked;
    TRemoteLinkProbes probes;
    probes.httpHead = [&](bool https, const AnsiString& host, int port, const AnsiString& path,
                          AnsiString& error) -> std::optional<int> {
        asked.push_back((https ? "https " : "http ") + host + ":" + std::to_string(port) + path);
        if (host == "down.example") {
            error = "Connection refused";
            return std::nullopt;
        }
        return path == "/gone" ? 404 : 200;
    };
    probes.ftpCheck = [&](const AnsiString& host, int, const AnsiString& path, AnsiString& error) {
        if (host == "private.example") return Outcome::LoginRefused;
        if (path == "/pub") return Outcome::Folder;
        if (path == "/broken") {
            error = "550 no";
            return Outcome::QuestionFailed;
        }
        return path == "/pub/a.zip" ? Outcome::File : Outcome::Neither;
    };
    const struct {
        const char* link;
        bool found;
        const char* text;
    } cases[] = {
        {"http://site.example/page.html#part", true, "OK    (200): Plik odnaleziony"},
        {"https://site.example/gone", false, "BŁĄD  (404): Plik nie znaleziony!"},
        {"http://down.example/", false, "BŁĄD: Połączenie nie powiodło się! (Connection refused)"},
        {"ftp://site.example/pub/a.zip", true, "OK: Plik odnaleziony"},
        {"ftp://site.example/pub", true, "OK: Katalog odnaleziony"},
        {"ftp://site.example/none", false, "BŁĄD: Obiekt nie znaleziony!"},
        {"ftp://site.example/broken", false, "BŁĄD: Błąd weryfikacji (550 no)"},
        {"ftp://private.example/", true, "UWAGA: Serwer odnaleziony, ale wymaga zalogowania się!"},
        {"ftp://private.example/x", false, "BŁĄD: Próba zalogowania na serwerze nie powiodła się!"},
        {"ftps://site.example/a", false, "BŁĄD: Nieznany format adresu URL!"},
        {"sftp://site.example/a", false, "BŁĄD: Nieznany format adresu URL!"},
    };
    for (const auto& c : cases) {
        AnsiString text;
        EXPECT_EQ(CheckRemoteLink(c.link, probes, text), c.found) << c.link;
        EXPECT_EQ(text, LinkCheckA(c.text)) << c.link;
    }
    // The fragment never reaches the server.
    EXPECT_EQ(asked.front(), "http site.example:80/page.html");
}

TEST(LinkCheckReports, EscapedAndClassedRows) {
    std::vector<TLinkCheckRow> rows(2);
    rows[0].Source = "a&b.html";
    rows[0].FullPath = "/site/a&b.html";
    rows[0].Link = "x.html?a=1&b=<2>";
    rows[0].State = kLinkError;
    rows[0].Result = LinkCheckA("BŁĄD: dokument nie istnieje!");
    rows[1].Source = "c.html";
    rows[1].FullPath = "/site/c d.html";
    rows[1].Link = "http://e.org/";
    rows[1].State = kLinkUnverified;
    rows[1].Result = LinkCheckA("nie zweryfikowany");
    TLinkReportInfo info;
    info.now = "2026-12-14 05:30";
    info.author = "Jan";
    const AnsiString html = LinkVerifyReportHtml(rows, info);
    EXPECT_NE(html.find("<TD>x.html?a=1&amp;b=&lt;2&gt;</TD>"), AnsiString::npos);
    EXPECT_NE(html.find("<A HREF=\"file:///site/a%26b.html\">a&amp;b.html</A>"), AnsiString::npos);
    EXPECT_NE(html.find("<A HREF=\"file:///site/c%20d.html\">"), AnsiString::npos);
    EXPECT_NE(html.find("CLASS=\"err_verifiederr\""), AnsiString::npos);
    EXPECT_NE(html.find("CLASS=\"err_unverified\""), AnsiString::npos);
    EXPECT_NE(html.find(".err_unverified {"), AnsiString::npos);
    EXPECT_EQ(html.substr(html.size() - 7), "</HTML>");

    const AnsiString text = LinkVerifyReportText(rows, info);
    EXPECT_EQ(text.substr(0, 59), std::string(57, '=') + "\r\n");
    EXPECT_NE(text.find(LinkCheckA("Weryfikowany dokument:   /site/a&b.html\r\n")), AnsiString::npos);
    EXPECT_NE(text.find(LinkCheckA("Liczba elementów:        2\r\n")), AnsiString::npos);
    EXPECT_NE(text.find(LinkCheckA("Odnośnik:               http://e.org/\r\nEfekt weryfikacji:      nie zweryfikowany\r\n\r\n")),
              AnsiString::npos);
    info.project = true;
    info.projectName = "Strona";
    info.projectDescription = "opis\r\ndwa";
    EXPECT_NE(LinkVerifyReportText(rows, info).find("Opis projektu:            opis dwa\r\n"), AnsiString::npos);
}

} // namespace
