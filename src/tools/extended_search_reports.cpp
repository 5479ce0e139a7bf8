// The reports of the extended search (TExtSearcher): the .exr file (the job and the hits, to be
// loaded again), the HTML and plain-text exports, and the page titles of the listed files.
#include "tools/extended_searcher.h"

#include "foundation/text_replace.h"

#include <QDateTime>
#include <QLocale>
#include <QUrl>

#include <algorithm>
#include <map>
#include <set>

#include "app/text_utilities.h"
#include "documents/file_utilities.h"
#include "documents/message_hooks.h"
#include "documents/page_titles.h"
#include "documents/report_html.h"
#include "foundation/encodings.h"
#include "foundation/escaping.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/str_search.h"
#include "platform/ansi_text.h"
#include "platform/error.h"

namespace tools {

using documents::Txt;
using namespace foundation;

namespace {

// Turns the job and hits of a search into report files and reads one kind of them back. SaveReport
// and LoadReport share one line layout, so a change to either must be made in both. HtmlReport and
// TextReport build their whole text in memory from the same Properties and Results, and the
// matching Save methods write it out, throwing Error when the write fails. ReadTitles replaces the
// titles of the hits in place; it has to run before SaveReport if the saved rows are to carry the
// real titles.
AnsiString Now() {
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    return platform::QStringToAnsi(locale.toString(now.date(), QLocale::ShortFormat) + ' ' +
                                   locale.toString(now.time(), QLocale::LongFormat));
}

AnsiString OperationWord(TSearchOperation op) {
    if (op == opReplace) return Txt("wyszukiwanie i zamiana");
    if (op == opFind) return Txt("wyszukiwanie");
    return Txt("sprawdzanie poprawności pisowni");
}

// `text` matters for a folder source alone, where the plain-text and HTML reports word it
// differently. An unknown source gives an empty text, which leaves the value in the report blank.
AnsiString SourceWord(const AnsiString& source, bool text) {
    if (source == "CurrentDocument") return Txt("aktywny dokument");
    if (source == "AllDocuments") return Txt("otwarte dokumenty");
    if (source == "Project") return Txt("projekt");
    if (source == "Folder") return Txt(text ? "pliki w folderze" : "pliki folderów");
    if (source == "Files") return Txt("wskazane pliki");
    return {};
}

// The note on letter case is joined to the mode with a leading blank, so it can follow any of the
// three mode texts.
AnsiString ModeWords(const TSearchProperties& p) {
    const AnsiString mode = p.Value("SearchMode");
    AnsiString out = mode == "Normal"      ? Txt("wyszukiwanie zwykłe")
                     : mode == "Wildcards" ? Txt("wyszukiwanie z użyciem wildcards")
                     : mode == "Regexp"    ? Txt("wyszukiwanie z użyciem wyrażeń regularnych")
                                           : AnsiString();
    if (p.Value("SearchMatchCase") == "Yes") out += " " + Txt("uwzględniające wielkość liter");
    return out;
}

AnsiString Author() {
    return AuthorName;
}

// The link of a local file: its path as a file URL, every character that needs it encoded.
AnsiString FileLink(const AnsiString& path) {
    const QUrl url = QUrl::fromLocalFile(platform::AnsiToQStringDecodingRefs(path));
    // toEncoded() gives percent-encoded ASCII, so reading it as Latin-1 loses nothing.
    return platform::QStringToAnsi(QString::fromLatin1(url.toEncoded()));
}

AnsiString Esc(std::string_view text) {
    return EscapeHtmlWithBreaks(text);
}

} // namespace

void TExtSearcher::SaveReport(const AnsiString& fileName) const {
    AnsiString out = "##" + Properties.GetKindName() + "\r\n";
    for (const AnsiString& line : Properties.Lines) out += "#" + line + "\r\n";
    for (const auto& r : Results) {
        // The four texts have their own "~" swapped for kStoredTilde, or it would be taken for a
        // field's end. The four numbers cannot contain one.
        out += EscapeReportField(r.FileName.str()) + "~" + EscapeReportField(r.DisplayName.str()) + "~" +
               EscapeReportField(r.Title.str()) + "~" + EscapeReportField(r.Text.str()) + "~" + std::to_string(r.DocIndex) + "~" +
               std::to_string(r.Line) + "~" + std::to_string(r.Column) + "~" + std::to_string(r.Length) + "\r\n";
    }
    if (!SaveStringToFile(fileName, out, false)) throw Error(Txt("Wystąpił błąd podczas próby zapisania raportu!"));
}

// Replaces the current job and hits with those of the file. A field that should be a number and is
// not ends the load with Error; the old hits are gone by then, and the callback at the end is not
// reached.
void TExtSearcher::LoadReport(const AnsiString& fileName) {
    // Read before anything is cleared, so an exception thrown here leaves the current job and hits
    // as they were.
    const AnsiString content = LoadFileToString(fileName);
    Properties.Lines.clear();
    Results.clear();
    // Accepts a text only if stoi uses all of it: "12" gives 12 and "-1" gives -1, while "12x"
    // stops after two of three characters and throws. Empty and out-of-range texts make stoi
    // throw, which sets `used` to 0 and ends in the same Error.
    auto number = [](const AnsiString& text) {
        size_t used = 0;
        int value = 0;
        try {
            value = std::stoi(text, &used);
        } catch (...) {
            used = 0;
        }
        if (used == 0 || used != text.size()) throw Error("'" + text + "' is not a valid integer value");
        return value;
    };
    // Each line makes at most one row, so the number of line breaks, plus one for a last line
    // without a break, is room enough and the list does not grow while loading.
    Results.reserve(static_cast<size_t>(std::count(content.begin(), content.end(), '\n')) + 1);
    // Rows of one file follow one another: they share its texts as a run's rows do.
    TExtSearchSharedText lastFile, lastShown, lastTitle;
    // Hands back the text of the row before when it is equal, and makes a new shared one
    // otherwise. Besides saving memory, this lets ReadTitles recognise neighbouring rows of one
    // file by SharesWith without comparing names.
    auto shared = [](TExtSearchSharedText& last, AnsiString text) {
        if (last.empty() || last != text) last = TExtSearchSharedText(std::move(text));
        return last;
    };
    size_t at = 0;
    while (at < content.size()) {
        size_t end = content.find('\n', at);
        // A last line without a break runs to the end of the content; `at` then passes the size
        // and the loop ends.
        if (end == AnsiString::npos) end = content.size();
        AnsiString line = content.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // Must be tested before the single "#", which this line starts with too.
        if (line.rfind("##", 0) == 0) {
            // The name is matched without regard to letter case; an unknown one gives opNone.
            Properties.Operation = TSearchProperties::KindFromName(std::string_view(line).substr(2));
        } else if (line[0] == '#') {
            Properties.Lines.push_back(line.substr(1));
        } else {
            std::vector<AnsiString> pieces;
            size_t p = 0;
            while (p <= line.size()) {
                size_t q = line.find('~', p);
                if (q == AnsiString::npos) q = line.size();
                // Empty pieces are dropped, so the "~" after the last field adds no ninth piece:
                // for "a~b~" the last round has p = q = 4 and stores nothing.
                if (q > p) pieces.push_back(line.substr(p, q - p));
                p = q + 1;
            }
            // A line that does not split into exactly eight non-empty pieces is passed over
            // without an error.
            if (pieces.size() != 8) continue;
            TExtSearcherResultItem item;
            item.FileName = shared(lastFile, UnescapeReportField(pieces[0]));
            item.DisplayName = shared(lastShown, UnescapeReportField(pieces[1]));
            item.Title = shared(lastTitle, UnescapeReportField(pieces[2]));
            item.Text = UnescapeReportField(pieces[3]);
            item.DocIndex = number(pieces[4]);
            item.Line = number(pieces[5]);
            item.Column = number(pieces[6]);
            item.Length = number(pieces[7]);
            Results.push_back(std::move(item));
        }
    }
    // The first argument says that the list was replaced as a whole; ReadTitles passes false, as
    // it changes titles within the same rows.
    if (OnResultsChanged) OnResultsChanged(true, Properties.DoNotShowResults);
    ReportJobPending = true;
}

// The information table is built with one cell left open: a value is appended to the open cell,
// and the next heading closes it. Whoever adds a row must keep that balance up to the point where
// the search texts are written.
AnsiString TExtSearcher::HtmlReport() const {
    const AnsiString source = Properties.Value("Source");
    const TSearchOperation op = Properties.Operation;
    // Closes the open cell and its row, writes the heading of a new row and leaves the value cell
    // open for the caller to fill.
    auto row = [](const AnsiString& label) {
        return "</TD>\r\n</TR>\r\n<TR>\r\n<TH><B>" + label + "</B></TH>\r\n<TD>";
    };
    AnsiString o;
    o += documents::ReportHtmlHead(Txt("Raport z operacji wyszukiwania i zamiany"), documents::TReportRules::Plain);
    o += "<H2 ALIGN=\"center\">" + Txt("Raport z rozszerzonego wyszukiwania i zamiany") + "</H2>\r\n\r\n";
    o += "<TABLE BORDER=\"0\" WIDTH=\"100%\">\r\n<TR>\r\n<TH WIDTH=\"25%\"><B>" + Txt("Data i czas utworzenia raportu:") +
         "</B></TH>\r\n<TD>" + Now() + "</TD>\r\n</TR>\r\n<TR>\r\n<TH><B>" + Txt("Raport w wyniku:") +
         "</B></TH>\r\n<TD>" + OperationWord(op);
    o += row(Txt("Źródło przeszukiwania:")) + SourceWord(source, false);
    // Open documents and given files have no folder to name, so this row is left out for them.
    if (source != "CurrentDocument" && source != "AllDocuments" && source != "Files") {
        o += row(Txt("Katalogi (foldery):"));
        // Escaped first and split afterwards: the other way round, the inserted <BR> tags would be
        // escaped as well.
        if (source == "Folder") o += foundation::ReplaceAllCopyExact(Esc(Properties.Value("Folder")), "|", "<BR>\r\n");
        // Without the hook the cell stays empty.
        if (source == "Project" && Hooks.ProjectRoot) o += Esc(Hooks.ProjectRoot(Properties.Value("ProjectName")));
    }
    o += row(Txt("Przeszukiwane pliki:"));
    if (source == "CurrentDocument" || source == "AllDocuments") o += Txt("nie dotyczy");
    if (source == "Folder") o += Esc(Properties.Value("FolderFilter"));
    if (source == "Project")
        o += Properties.Value("ProjectFilter") == "HtmlDocs" ? Txt("dokumenty HTML") : Esc(Properties.Value("ProjectFilter"));
    if (source == "Files") o += foundation::ReplaceAllCopyExact(Esc(Properties.Value("Files")), "|", "<BR>\r\n");
    o += row(Txt("Sposób działania:")) + ModeWords(Properties);
    // Both branches close the cell left open by the mode words, and the first also completes its
    // own rows, so the count below can start with a fresh <TR>.
    if (op == opFind || op == opReplace) {
        // DecodedValue turns the stored break marks back into CR LF before the text is escaped.
        o += "</TD>\r\n</TR>\r\n<TR>\r\n<TH><B>" + Txt("Znajdź:") + "</B></TH>\r\n<TD><I>" +
             Esc(Properties.DecodedValue("Search")) + "</I></TD>\r\n</TR>\r\n";
        if (op == opReplace)
            o += "<TR>\r\n<TH><B>" + Txt("Zamień na:") + "</B></TH>\r\n<TD><I>" + Esc(Properties.DecodedValue("Replace")) +
                 "</I></TD>\r\n</TR>\r\n";
    } else {
        o += "</TD>\r\n</TR>\r\n";
    }
    o += "<TR>\r\n<TH><B>" + Txt("Liczba elementów raportu:") + "</B></TH>\r\n<TD>" + std::to_string(Results.size()) +
         "</TD>\r\n</TR>\r\n<TR>\r\n<TH><B>" + Txt("Raport wykonany przez:") + "</B></TH>\r\n<TD>" + Esc(Author()) +
         "</TD>\r\n</TR>\r\n</TABLE>\r\n\r\n<BR>\r\n\r\n<TABLE BORDER=\"0\" WIDTH=\"100%\">\r\n<TR>\r\n";
    for (const char* label : {"Nazwa pliku", "Tekst", "Linia", "Długość"}) o += "<TH><B>" + Txt(label) + "</B></TH>\r\n";
    o += "</TR>\r\n";
    for (const auto& r : Results) {
        o += "<TR>\r\n";
        // A document without a file has no path to link to, so its name stands as plain text. For
        // the others the link holds the full path while the visible name is DisplayName, which may
        // be shortened by the project's root.
        if (r.FileName != kUntitledName)
            o += "<TD><A HREF=\"" + Esc(FileLink(r.FileName)) + "\">" + Esc(r.DisplayName.str()) + "</A></TD>\r\n";
        else
            o += "<TD>" + Esc(r.FileName.str()) + "</TD>\r\n";
        o += "<TD>" + Esc(r.Text.str()) + "</TD>\r\n<TD>" + std::to_string(r.Line) + "</TD>\r\n<TD>" + std::to_string(r.Length) +
             "</TD>\r\n</TR>\r\n\r\n";
    }
    o += "</TABLE>\r\n\r\n</BODY>\r\n</HTML>";
    return o;
}

void TExtSearcher::SaveHtmlReport(const AnsiString& fileName) const {
    // HtmlReport() returns the text not yet in the file's encoding; the conversion is made here.
    if (!SaveStringToFile(fileName, EncodeToEncoding(HtmlReport(), kEncIso8859_1 + 1), false))
        throw Error(Txt("Wystąpił błąd podczas próby zapisania raportu!"));
}

// Each value starts at column 25: label and padding add up to 24 characters, as in "Znajdź:" with
// 7 + 17 or "Liczba elementów:" with 17 + 7. A label changed in length needs its padding changed
// too.
AnsiString TExtSearcher::TextReport() const {
    const AnsiString source = Properties.Value("Source");
    const TSearchOperation op = Properties.Operation;
    // As wide as the title line between the bars: 45 characters of title and 4 on either side for
    // the asterisks and blanks make 53.
    const AnsiString bar(53, '=');
    AnsiString o = bar + "\r\n*** " + Txt("Raport z rozszerzonego wyszukiwania i zamiany") + " ***\r\n" + bar +
                   "\r\n\r\n" + Txt("INFORMACJE OGÓLNE O RAPORCIE") + "\r\n\r\n" + Txt("Data i czas utworzenia:") + " " +
                   Now() + "\r\n" + Txt("Raport w wyniku:") + AnsiString(8, ' ') + OperationWord(op);
    o += "\r\n" + Txt("Źródło przeszukiwania:") + "  " + SourceWord(source, true);
    if (source != "CurrentDocument" && source != "AllDocuments" && source != "Files") {
        o += "\r\n" + Txt("Katalog (folder):") + AnsiString(7, ' ');
        if (source == "Folder") o += foundation::ReplaceAllCopyExact(Properties.Value("Folder"), "|", "; ");
        if (source == "Project" && Hooks.ProjectRoot) o += Hooks.ProjectRoot(Properties.Value("ProjectName"));
    }
    o += "\r\n" + Txt("Przeszukiwane pliki:") + AnsiString(4, ' ');
    if (source == "CurrentDocument" || source == "AllDocuments") o += Txt("nie dotyczy");
    if (source == "Folder") o += Properties.Value("FolderFilter");
    if (source == "Project")
        o += Properties.Value("ProjectFilter") == "HtmlDocs" ? Txt("dokumenty HTML") : Properties.Value("ProjectFilter");
    if (source == "Files") o += foundation::ReplaceAllCopyExact(Properties.Value("Files"), "|", "; ");
    o += "\r\n" + Txt("Sposób działania:") + AnsiString(7, ' ') + ModeWords(Properties);
    // The mark is a single char without a terminating zero, so the view is given its length of 1.
    const std::string_view brk(&kStoredBreak, 1);
    if (op == opFind || op == opReplace) {
        // Takes the stored value, not the decoded one: a break is shown as the literal text <BR>,
        // which keeps the search text on one line of the report.
        o += "\r\n" + Txt("Znajdź:") + AnsiString(17, ' ') + foundation::ReplaceAllCopyExact(Properties.Value("Search"), brk, "<BR>") + "\r\n";
        if (op == opReplace)
            o += Txt("Zamień na:") + AnsiString(14, ' ') + foundation::ReplaceAllCopyExact(Properties.Value("Replace"), brk, "<BR>") + "\r\n";
    } else {
        o += "\r\n";
    }
    o += Txt("Liczba elementów:") + AnsiString(7, ' ') + std::to_string(Results.size()) + "\r\n" +
         Txt("Raport wykonany przez:") + "  " + Author() + "\r\n\r\n" + Txt("LISTA PLIKÓW") + "\r\n\r\n";
    for (const auto& r : Results) {
        o += Txt("Nazwa pliku:") + AnsiString(12, ' ') + r.DisplayName.str() + "\r\n" + Txt("Tekst:") + AnsiString(18, ' ') +
             r.Text.str() + "\r\n" + Txt("Linia:") + AnsiString(18, ' ') + std::to_string(r.Line) + "\r\n" + Txt("Długość:") +
             AnsiString(16, ' ') + std::to_string(r.Length) + "\r\n\r\n";
    }
    return o;
}

void TExtSearcher::SaveTextReport(const AnsiString& fileName) const {
    // Written as built, without the encoding step of the HTML report.
    if (!SaveStringToFile(fileName, TextReport(), false))
        throw Error(Txt("Wystąpił błąd podczas próby zapisania raportu!"));
}

// Works in three passes: collects the distinct HTML files among the hits, reads the title of each
// once, then gives every row its file's title or the "none" text. With no hits it returns at once
// and raises no callback.
void TExtSearcher::ReadTitles() {
    if (Results.empty()) return;
    // A set, because sorting the hits can separate the rows of one file, so the check of
    // neighbouring rows alone would let a file in twice. Its size also serves as the total for the
    // progress.
    std::set<AnsiString> files;
    // An error while collecting keeps the files found so far, and their titles are still read.
    try {
        // Points into Results, which this loop does not change, so it stays valid from row to row.
        const TExtSearchSharedText* last = nullptr;
        for (const auto& r : Results) {
            if (last && last->SharesWith(r.FileName)) continue;  // the same file's next row
            last = &r.FileName;
            const AnsiString& name = r.FileName.str();
            const size_t slash = name.find_last_of('/');
            const size_t dot = name.find_last_of('.');
            // The dot has to come after the last slash: in "/a.b/readme" the dot at 2 lies before
            // the slash at 4, so the file has no extension and is skipped.
            if (dot == AnsiString::npos || (slash != AnsiString::npos && dot < slash)) continue;
            if (documents::MatchesExtensionList(name.substr(dot), HTML_Files_Filter)) files.insert(name);
        }
    } catch (...) {
    }
    if (Hooks.ShowProgress) Hooks.ShowProgress(Txt("Odczytywanie tytułów dokumentów"), "", false);
    // One title text per file, shared by its rows.
    std::map<AnsiString, TExtSearchSharedText> titles;
    const TExtSearchSharedText none = Txt("(nieokreślony)");
    size_t i = 0;
    for (const AnsiString& f : files) {
        if (Hooks.SetProgressLine2) Hooks.SetProgressLine2(f);
        // Percent rounded to the nearest: three files give 33, 67 and 100. The division is reached
        // only inside the loop, so the size is not zero.
        if (Hooks.SetProgress) Hooks.SetProgress(static_cast<int>(((i + 1) * 100 + files.size() / 2) / files.size()));
        AnsiString title = documents::GetPageTitle(app::LoadTextDecoded(f));
        // A page without a title gets the same shared text as the rows whose file was not read.
        titles[f] = title.empty() ? none : TExtSearchSharedText(std::move(title));
        ++i;
    }
    for (auto& r : Results) {
        const auto it = titles.find(r.FileName.str());
        // The assignment shares the text, so the rows keep their titles after the map is gone.
        r.Title = it == titles.end() ? none : it->second;
    }
    if (Hooks.CloseProgress) Hooks.CloseProgress();
    if (OnResultsChanged) OnResultsChanged(false, Properties.DoNotShowResults);
}

} // namespace tools
