/*
 * Turns a document's links into rows, judges remote links through probes handed in by the caller,
 * and renders a list of rows as an HTML or plain-text report. FillLinkCheckRows settles local
 * links at once and leaves remote ones unverified; CheckRemoteLink later produces the text for
 * those, passing HTTP statuses on to HttpStatusResult. It knows nothing of rows, so storing its
 * result in one, found for example with FindRowByLink, is up to the caller. The functions share no
 * state: rows and report details travel as arguments.
 */
#include "documents/link_check.h"

#include <algorithm>

#include "documents/message_hooks.h"
#include "documents/report_html.h"
#include "foundation/escaping.h"
#include "foundation/link_verify.h"
#include "foundation/remote_url.h"
#include "language/lang_text.h"
#include "language/link_extraction.h"

namespace documents {

namespace {

AnsiString Upper(std::string_view s) { return language::UpperText(s); }

// Entries begin with the kind letter, so sorting whole entries groups the rows by kind, then by
// link. Entries that compare equal keep the order in which they were extracted.
void SortNoCase(std::vector<AnsiString>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const AnsiString& a, const AnsiString& b) { return language::CompareText(a, b) < 0; });
}

} // namespace

// The letter is the first character of an extracted entry. An unknown letter still gets a name, so
// a row's Kind is filled either way.
AnsiString GetLinkKindName(char letter) {
    switch (letter) {
    case 'a': return Txt("applet Java");
    case 'c': return Txt("arkusz stylów");
    case 'd': return Txt("dźwięk");
    case 'f': return Txt("osadzony plik");
    case 'i': return Txt("grafika");
    case 'l': return Txt("łącze do pliku");
    case 'o': return Txt("odnośnik");
    default: return Txt("nieznany");
    }
}

void FillLinkCheckRows(const AnsiString& fileName, std::string_view text, const AnsiString& displayName,
                       std::vector<TLinkCheckRow>& rows) {
    std::vector<AnsiString> local, remote;
    // The extension, compared in upper case, picks the extractor: "Main.css" is read as a style
    // sheet, while a name with another extension or none is read as a page.
    const size_t dot = fileName.rfind('.');
    if (dot != AnsiString::npos && Upper(fileName.substr(dot)) == ".CSS")
        language::ExtractCssLinks(text, local, remote);
    else
        language::ExtractDocumentLinks(text, local, remote);
    SortNoCase(local);
    SortNoCase(remote);
    auto add = [&](const AnsiString& entry, bool check) {
        if (!language::IsFollowableLink(entry)) return;
        // An entry is the kind letter, the link, "@|@" and the position. In "ia.gif@|@3,7,5" the
        // marker is at 6, so the link is the 5 characters from 1, "a.gif", and the position starts
        // at 9. An entry without the marker gives no row.
        const size_t marker = entry.find("@|@");
        if (entry.empty() || marker == AnsiString::npos) return;
        TLinkCheckRow row;
        row.Source = displayName;
        row.Title = Txt("(niedostępny)");
        row.Link = entry.substr(1, marker - 1);
        row.Kind = GetLinkKindName(entry[0]);
        row.FullPath = fileName;
        row.Position = entry.substr(marker + 3);
        if (check) {
            // The document's path goes along because a local link may be relative to it.
            row.State = foundation::VerifyLocalLink(row.Link, fileName, row.Result) ? kLinkFound : kLinkError;
        } else {
            row.State = kLinkUnverified;
            row.Result = Txt("nie zweryfikowany");
        }
        rows.push_back(std::move(row));
    };
    // Rows are appended and the list is not cleared, so calls for several documents build up one
    // project list.
    for (const AnsiString& entry : local) add(entry, true);
    for (const AnsiString& entry : remote) add(entry, false);
}

// The comparison is exact, case included. A link used twice has two rows and only the first is
// returned, so a caller updating all of them must search on by itself.
int FindRowByLink(const std::vector<TLinkCheckRow>& rows, std::string_view link) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Link == link) return static_cast<int>(i);
    return -1;
}

// The return value decides, not the word in the text: 204 and 301 say "UWAGA" and give true, 401
// and 500 say it too and give false. The text is set on each path.
bool HttpStatusResult(int status, AnsiString& text) {
    switch (status) {
    case 200: text = Txt("OK    (200): Plik odnaleziony"); return true;
    case 203: text = Txt("OK    (203): Plik odnaleziony, informacja nie jest aktualna"); return true;
    case 204: text = Txt("UWAGA (204): Plik odnaleziony, brak zawartości. Prawdopodobnie skrypt CGI."); return true;
    case 300: text = Txt("UWAGA (300): Istnieje wiele możliwości"); return true;
    case 301: text = Txt("UWAGA (301): Przekierowanie (strona permanentnie przeniesiona)"); return true;
    case 302:
    case 303:
    case 306:
    case 307: text = Txt("UWAGA (") + std::to_string(status) + Txt("): Przekierowanie"); return true;
    case 401: text = Txt("UWAGA (401): Plik istnieje, lecz wymagana jest autoryzacja!"); return false;
    case 403: text = Txt("BŁĄD  (403): Dostęp do zasobu jest zabroniony!"); return false;
    case 404: text = Txt("BŁĄD  (404): Plik nie znaleziony!"); return false;
    case 405: text = Txt("BŁĄD  (405): Zła metoda dostępu do zasobu!"); return false;
    case 406:
        text = Txt("UWAGA (406): URL istnieje, ale serwer odpowiedział z błędem! Prawdopodobnie ten odnośnik nie "
                   "wskazuje na dokument");
        return false;
    case 500: text = Txt("UWAGA (500): Wystąpił wewnętrzny błąd serwera! Możliwy skrypt CGI."); return false;
    case 503: text = Txt("UWAGA (503): Serwer jest chwilowo niedostępny"); return false;
    // A status without a case of its own counts as a failure, so a further one meant as found has
    // to be added above.
    default: text = Txt("BŁĄD  (") + std::to_string(status) + Txt("): Serwer odpowiedział z błędem"); return false;
    }
}

bool CheckRemoteLink(std::string_view link, const TRemoteLinkProbes& probes, AnsiString& text) {
    const std::string_view bare = link.substr(0, link.find('#'));
    AnsiString scheme, host, user, password, path;
    int port = 0;
    const bool parsed = foundation::ParseRemoteUrl(bare, scheme, host, port, user, password, path);
    if (!parsed || (scheme != "ftp" && scheme != "http" && scheme != "https")) {
        text = Txt("BŁĄD: Nieznany format adresu URL!");
        return false;
    }
    // A request needs a path, and the LoginRefused case below recognizes a link to the bare server
    // by "/".
    if (path.empty()) path = "/";
    AnsiString error;
    if (scheme != "ftp") {
        // A probe that is not set is treated like one that got no answer, so the link is reported
        // as a failed connection.
        const std::optional<int> status = probes.httpHead ? probes.httpHead(scheme == "https", host, port, path, error)
                                                          : std::nullopt;
        if (!status) {
            text = error.empty() ? Txt("BŁĄD: Połączenie nie powiodło się!")
                                 : Txt("BŁĄD: Połączenie nie powiodło się! (") + error + ")";
            return false;
        }
        return HttpStatusResult(*status, text);
    }
    using Outcome = TRemoteLinkProbes::FtpOutcome;
    const Outcome outcome = probes.ftpCheck ? probes.ftpCheck(host, port, path, error) : Outcome::ConnectFailed;
    switch (outcome) {
    case Outcome::File: text = Txt("OK: Plik odnaleziony"); return true;
    case Outcome::Folder: text = Txt("OK: Katalog odnaleziony"); return true;
    case Outcome::Neither: text = Txt("BŁĄD: Obiekt nie znaleziony!"); return false;
    case Outcome::QuestionFailed: text = Txt("BŁĄD: Błąd weryfikacji (") + error + ")"; return false;
    case Outcome::LoginRefused:
        // A refused login still proves that the server exists. That is enough for a link to its
        // root, but not for one to a file or folder on it, whose existence stays unknown.
        if (path == "/") {
            text = Txt("UWAGA: Serwer odnaleziony, ale wymaga zalogowania się!");
            return true;
        }
        text = Txt("BŁĄD: Próba zalogowania na serwerze nie powiodła się!");
        return false;
    // Leaves the switch for the connection text below, which also ends the function for the
    // compiler.
    case Outcome::ConnectFailed: break;
    }
    text = Txt("BŁĄD: Połączenie nie powiodło się! (") + error + ")";
    return false;
}

namespace {

AnsiString Esc(std::string_view text) { return foundation::EscapeHtmlWithBreaks(text); }

// A state other than found or error takes the unverified class.
AnsiString ClassOf(int state) {
    return state == kLinkFound ? "err_verifiedok" : state == kLinkError ? "err_verifiederr" : "err_unverified";
}

} // namespace

AnsiString LinkVerifyReportHtml(const std::vector<TLinkCheckRow>& rows, const TLinkReportInfo& info) {
    // An empty list has no front row to read, so a document report then shows an empty name; the
    // FullPath row below is guarded the same way.
    const AnsiString first = rows.empty() ? AnsiString() : rows.front().Source;
    const AnsiString title =
        info.project ? Txt("Raport z operacji weryfikacji odnośników w projekcie") + " \"" + Esc(info.projectName) + "\""
                     : Txt("Raport z operacji weryfikacji odnośników w dokumencie") + " \"" + Esc(first) + "\"";
    AnsiString o = ReportHtmlHead(title, TReportRules::LinkVerification);
    o += "<H2 ALIGN=\"center\">" +
         (info.project ? Txt("Raport z weryfikacji odnośników w projekcie") + "<BR>\"" + Esc(info.projectName) + "\""
                       : Txt("Raport z weryfikacji odnośników w dokumencie") + "<BR>" + Esc(first)) +
         "</H2>\r\n\r\n";
    // The value goes into the markup as it is, so callers pass it through Esc first. The first row
    // alone sets the width, since the rows below share its column.
    auto infoRow = [&](const AnsiString& label, const AnsiString& value, bool firstRow = false) {
        o += "<TR>\r\n" + AnsiString(firstRow ? "<TH WIDTH=\"25%\"><B>" : "<TH><B>") + label + "</B></TH>\r\n<TD>" + value +
             "</TD>\r\n</TR>\r\n";
    };
    o += "<TABLE BORDER=\"0\" WIDTH=\"100%\">\r\n";
    infoRow(Txt("Data i czas utworzenia raportu:"), Esc(info.now), true);
    if (info.project) {
        infoRow(Txt("Weryfikowany projekt:"), Esc(info.projectName));
        infoRow(Txt("Katalog (folder) projektu:"), Esc(info.projectFolder));
        infoRow(Txt("Opis projektu:"), Esc(info.projectDescription));
    } else {
        infoRow(Txt("Weryfikowany dokument HTML:"), Esc(rows.empty() ? AnsiString() : rows.front().FullPath));
    }
    infoRow(Txt("Liczba elementów raportu:"), std::to_string(rows.size()));
    infoRow(Txt("Raport wykonany przez:"), Esc(info.author));
    o += "</TABLE>\r\n\r\n<BR>\r\n\r\n";
    o += "<TABLE BORDER=\"0\" WIDTH=\"100%\">\r\n<TR>\r\n<TH><B>" + Txt("Źródło") + "</B></TH>\r\n<TH><B>" +
         Txt("Odnośnik") + "</B></TH>\r\n<TH WIDTH=\"50%\"><B>" + Txt("Efekt weryfikacji") + "</B></TH>\r\n</TR>\r\n";
    for (const TLinkCheckRow& row : rows) {
        // The path goes into the address percent-encoded where it must be.
        o += "<TR>\r\n<TD><A HREF=\"file://" + foundation::UrlEncodeText(row.FullPath, true) + "\">" + Esc(row.Source) +
             "</A></TD>\r\n<TD>" + Esc(row.Link) + "</TD>\r\n<TD CLASS=\"" + ClassOf(row.State) + "\">" + Esc(row.Result) +
             "</TD>\r\n</TR>\r\n";
    }
    // BODY and HTML are closed here but not opened in this function; the head from ReportHtmlHead
    // has to open them.
    o += "</TABLE>\r\n\r\n</BODY>\r\n</HTML>";
    return o;
}

AnsiString LinkVerifyReportText(const std::vector<TLinkCheckRow>& rows, const TLinkReportInfo& info) {
    // The rule's length is a fixed number for each report kind, not measured from the heading, so
    // rewording a heading means adjusting it.
    const AnsiString line(info.project ? 54 : 57, '=');
    AnsiString o = line + "\r\n*** " +
                   (info.project ? Txt("RAPORT Z WERYFIKACJI ODNOŚNIKÓW W PROJEKCIE WWW")
                                 : Txt("RAPORT Z WERYFIKACJI ODNOŚNIKÓW W DOKUMENCIE HTML")) +
                   " ***\r\n" + line + "\r\n\r\n";
    // The blanks are counted by hand in characters; the UTF-8 label's byte length would not do, as
    // "ś" takes two bytes. In the file list label and blanks make 24: "Odnośnik:" is 9 and gets
    // 15.
    auto field = [&](const char* label, int blanks, const AnsiString& value) {
        o += Txt(label) + AnsiString(static_cast<size_t>(blanks), ' ') + value + "\r\n";
    };
    o += Txt("INFORMACJE OGÓLNE O RAPORCIE") + "\r\n\r\n";
    field("Data i czas utworzenia:", 2, info.now);
    if (info.project) {
        field("Weryfikowany projekt:", 1, info.projectName);
        field("Katalog projektu:", 9, info.projectFolder);
        AnsiString description = info.projectDescription;
        // The pair has to go first: "a\r\nb" becomes "a b", while replacing "\r" first would leave
        // two blanks.
        for (const char* br : {"\r\n", "\r", "\n"}) description = language::ReplaceAll(description, br, " ");
        field("Opis projektu:", 12, description);
    } else {
        field("Weryfikowany dokument:", 3, rows.empty() ? AnsiString() : rows.front().FullPath);
    }
    field("Liczba elementów:", 8, std::to_string(rows.size()));
    field("Raport wykonany przez:", 3, info.author);
    o += "\r\n" + Txt("LISTA PLIKÓW") + "\r\n\r\n";
    for (const TLinkCheckRow& row : rows) {
        // Only a project's rows come from different documents, so only they name their file.
        if (info.project) field("Nazwa pliku:", 12, row.Source);
        field("Odnośnik:", 15, row.Link);
        field("Efekt weryfikacji:", 6, row.Result);
        o += "\r\n";
    }
    return o;
}

} // namespace documents
