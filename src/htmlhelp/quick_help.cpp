/*
 * Turns a folder of web pages into a compiled HTML Help file from one settings object.
 * RunQuickHelp drives the work: it checks the compiler and the settings, builds the project, index
 * and contents texts in memory, writes them into the source folder and then compiles. The project
 * and index texts share one sorted file list, while the contents text comes from a separate
 * recursive walk of the folders. Each text is a template whose percent-sign placeholders are
 * replaced by values. The settings check has to come first, because it also normalises the folder
 * path and the CHM name that the builders rely on.
 */
#include "htmlhelp/quick_help.h"

#include <algorithm>
#include <filesystem>

#include "foundation/dates.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/folder_walk.h"
#include "foundation/paths.h"
#include "foundation/text_replace.h"
#include "htmlhelp/help_folder.h"
#include "htmlhelp/help_pages.h"
#include "htmlhelp/help_text.h"
#include "htmlhelp/hhp_project.h"

namespace htmlhelp {

// Semicolon-separated masks that decide which files QuickHelpFileList collects. Images, scripts
// and sounds are included because they go into the project's [FILES] section too; the index
// builder narrows the list to pages later.
const char* const kQuickHelpFileMasks =
    "*.htm;*.html;*.shtm;*.shtml;*.css;*.less;*.scss;*.php;*.php3;*.php4;*.phtml;*.phtm3;*.php5;"
    "*.phtml5;*.xml;*.rss;*.sql;*.query;*.pl;*.js;*.json;*.vbs;*.asp;*.asa;*.cfm;*.cfml;*.pm;*.cgi;"
    "*.cdf;*.gif;*.jpg;*.jpeg;*.png;*.avi;*.mpg;*.wav;*.mid;*.mp3;*.class;*.java;*.vb";

namespace {

using Kind = THelpCompileUi::MessageKind;

// Cuts at the last dot, so "my.guide.chm" gives "my.guide"; a name without a dot is returned
// whole. The project text and RunQuickHelp both derive the .hhk and .hhc names from here, which
// keeps the names written in the project equal to the files on disk.
AnsiString Base(const TQuickHelpSettings& s)
{
    const size_t dot = s.ChmName.rfind('.');
    return dot == AnsiString::npos ? s.ChmName : s.ChmName.substr(0, dot);
}

// Shared opening of the index and contents files. It still holds two placeholders, so a text that
// starts with it must go through FillSitemapPlaceholders.
AnsiString SitemapHead()
{
    return "<!doctype html public \"-//IETF//DTD HTML//EN\">\r\n"
           "<html>\r\n"
           "<head>\r\n"
           "<meta name=\"Generator\" content=\"%Wersja_Programu%\">\r\n"
           "%metacharsetdef%\r\n"
           "<!-- Sitemap 1.0 -->\r\n"
           "</head>\r\n"
           "<body>\r\n";
}

void FillSitemapPlaceholders(AnsiString& text)
{
    foundation::ReplaceAllText(text, "%Wersja_Programu%", "Vorlan V6 (" + foundation::GetVersionText() + ")");
    // Always a real charset: the text is written in the program's code page.
    foundation::ReplaceAllText(text, "%metacharsetdef%",
                               "<meta http-equiv=\"Content-type\" content=\"text/html; charset=" +
                                   SitemapCharsetName() + "\">");
}

AnsiString Relative(const TQuickHelpSettings& s, const AnsiString& path)
{
    return RelativeToRoot(path, s.SourceFolder);
}

} // namespace

AnsiString QuickHelpPanelDef(const TQuickHelpSettings& s)
{
    // The bits 0x400 and 0x1000 are set in this start value and 0x8000 is clear, so the
    // subtractions and the addition switch single bits without borrow or carry. With search and
    // favorites off and the toolbar hidden: 0x23520 - 0x400 - 0x1000 + 0x8000 = 0x2A120. Changing
    // the start value means checking those three bits again.
    std::uint32_t value = 0x23520;
    if (!s.Search) value -= 0x400;
    if (!s.Favorites) value -= 0x1000;
    if (!s.Toolbar) value += 0x8000;
    return HexText(value);
}

// Sorting without regard to letter case gives a stable, readable order in the project file
// whatever order the disk search returns.
std::vector<AnsiString> QuickHelpFileList(const AnsiString& sourceFolder)
{
    std::vector<AnsiString> files;
    foundation::FindFiles(sourceFolder, kQuickHelpFileMasks, true, files);
    std::sort(files.begin(), files.end(), [](const AnsiString& a, const AnsiString& b) {
        return AsciiLower(a) < AsciiLower(b);
    });
    // std::unique drops equal neighbours only, so it depends on the sort above.
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

// Fills a fixed project template. Search affects just the window's pane value here; the full-text
// search option is written as Yes either way. "Default Window=main" has to match the name that
// starts the line under [WINDOWS].
AnsiString BuildQuickHelpProjectText(const TQuickHelpSettings& s, const std::vector<AnsiString>& files)
{
    AnsiString text =
        "[OPTIONS]\r\n"
        "Auto Index=Yes\r\n"
        "Binary Index=Yes\r\n"
        "Binary TOC=No\r\n"
        "Compatibility=1.1\r\n"
        "Compiled File=%chmfilename%\r\n"
        "Contents File=%hhcfilename%\r\n"
        "Default Window=main\r\n"
        "Default Topic=%homepagefilename%\r\n"
        "Display compile progress=No\r\n"
        "Full-text search=Yes\r\n"
        "Index File=%indexfilename%\r\n"
        "Language=%languageselected%\r\n"
        "Default Font=%defaultfont%\r\n"
        "Title=%helpfiletitle%\r\n"
        "Error log file=_errorlog.txt\r\n"
        "Create CHI file=No\r\n"
        "\r\n"
        "[WINDOWS]\r\n"
        "main=,\"%hhcfilename%\",\"%indexfilename%\",\"%homepagefilename%\",\"%homepagefilename%\",,,,,"
        "%paneldef%,300,0x105C,[5,5,760,540],0xB0000,,,,,,0\r\n"
        "\r\n"
        "[FILES]\r\n"
        "%fileslist%";
    const AnsiString base = Base(s);
    AnsiString font;
    // An empty font leaves the value blank and the charset is then ignored. Otherwise the
    // three-character code is appended: font "Arial,8" with charset "238,  EASTEUROPE" gives
    // "Arial,8,238".
    if (!s.Font.empty())
        font = s.Charset.empty() ? s.Font : s.Font + "," + s.Charset.substr(0, 3);
    // Every path carries its own line end, which is why the template stops right after the list
    // placeholder.
    AnsiString list;
    for (const AnsiString& f : files)
        list += Relative(s, f) + "\r\n";
    // Replaced in this order so a value holding a placeholder's text stays as typed.
    const std::pair<const char*, AnsiString> values[] = {
        {"%paneldef%", QuickHelpPanelDef(s)},
        {"%chmfilename%", s.ChmName},
        {"%hhcfilename%", s.Contents ? base + ".hhc" : AnsiString()},
        {"%indexfilename%", s.Index ? base + ".hhk" : AnsiString()},
        {"%homepagefilename%", s.HomePage},
        {"%helpfiletitle%", s.Title},
        {"%languageselected%", s.Language},
        {"%defaultfont%", font},
        {"%fileslist%", list},
    };
    for (const auto& [placeholder, value] : values)
        foundation::ReplaceAllText(text, placeholder, value);
    return text;
}

// Writes one entry for each help page in the list and, with NamesToIndex, one more for each anchor
// in that page. Files that are not pages are skipped before anything is read from them.
AnsiString BuildQuickHelpIndexText(const TQuickHelpSettings& s, const std::vector<AnsiString>& files)
{
    AnsiString definition;
    for (const AnsiString& path : files) {
        const AnsiString name = foundation::ExtractUrlFileName(path);
        if (!IsHelpPage(name))
            continue;
        const THelpPage page = ReadHelpPage(path);
        const AnsiString noExt = FileNameNoExt(path);
        // The page title serves as keyword when TitleAsIndex is set; a page with an empty title
        // falls back to its file name, so the keyword is not left blank for it.
        const AnsiString keyword = EscapeSitemapName(s.TitleAsIndex && !page.Title.empty() ? page.Title : noExt);
        const AnsiString folder = Relative(s, FolderOf(path));
        // A page directly in the source folder gets "/start.htm", one in a subfolder
        // "sub/start.htm". The folder comparison is by exact text, so it needs the source folder
        // without a trailing slash, as CheckQuickHelpSettings leaves it.
        const AnsiString local = (FolderOf(path) == s.SourceFolder ? AnsiString() : folder) + "/" + name;
        // Emits two Name parameters on purpose: in an HTML Help index the first is the keyword and
        // the second the title of the topic it leads to. Their order must stay.
        auto entry = [&](const AnsiString& key, const AnsiString& link, const char* closeIndent) {
            definition += "\r\n\t<li> <object type=\"text/sitemap\">\r\n";
            definition += "\t\t<param name=\"Name\" value=\"" + key + "\">\r\n";
            definition += "\t\t<param name=\"Name\" value=\"" + EscapeSitemapName(noExt) + "\">\r\n";
            definition += "\t\t<param name=\"Local\" value=\"" + link + "\">\r\n";
            definition += AnsiString(closeIndent) + "</object>";
        };
        entry(keyword, local, "\t\t");
        if (s.NamesToIndex)
            for (const AnsiString& anchor : page.Anchors)
                entry(EscapeSitemapName(anchor), local + "#" + anchor, "\t");
    }
    AnsiString text = SitemapHead() +
                      "<object type=\"text/site properties\">\r\n"
                      "</object>\r\n"
                      "<ul>\r\n"
                      "%indexdefinition%\r\n"
                      "</ul>\r\n"
                      "</body>\r\n"
                      "</html>";
    // Runs before the entries are inserted, so a page title that happens to contain one of the
    // head placeholders is not altered.
    FillSitemapPlaceholders(text);
    foundation::ReplaceAllText(text, "%indexdefinition%", definition);
    return text;
}

namespace {

// Appends the contents lines of one folder: its heading, its pages, then its subfolders by
// recursion. The order of the calls gives the nesting, so opening and closing lines have to stay
// paired around the recursion.
void ScanTocFolder(const TQuickHelpSettings& s, const AnsiString& folder, std::vector<AnsiString>& lines)
{
    auto param = [](const char* name, const AnsiString& value) {
        return "<param name=\"" + AnsiString(name) + "\" value=\"" + value + "\">";
    };
    const bool hasPages = HasPagesBelow(folder);
    // The source folder gets no heading, since its pages form the top level. A subfolder without
    // pages anywhere below gets none either, which avoids empty branches in the tree.
    if (folder != s.SourceFolder && hasPages) {
        // AddTocFolder
        lines.push_back("\t<li><object type=\"text/sitemap\">");
        lines.push_back("\t\t" + param("Name", EscapeSitemapName(foundation::GetLastPathElement(folder))));
        lines.push_back("\t\t</object>");
        lines.push_back("\t<ul>");
    }
    const THelpFolderListing listing = ListHelpFolder(folder);
    for (const AnsiString& path : listing.Pages) {
        // AddTocPage
        const THelpPage page = ReadHelpPage(path);
        const AnsiString title = s.TitleAsContents && !page.Title.empty() ? page.Title : FileNameNoExt(path);
        const AnsiString local = Relative(s, path);
        lines.push_back("\t<li><object type=\"text/sitemap\">");
        lines.push_back("\t\t" + param("Name", EscapeSitemapName(title)));
        lines.push_back("\t\t" + param("Local", local));
        lines.push_back("\t\t</object>");
        // The nested list is opened only when there are anchors, so a page without them stays a
        // plain leaf.
        if (s.NamesToContents && !page.Anchors.empty()) {
            lines.push_back("\t\t<ul>");
            for (const AnsiString& anchor : page.Anchors) {
                lines.push_back("\t\t\t<li><object type=\"text/sitemap\">");
                lines.push_back("\t\t\t\t" + param("Name", EscapeSitemapName(anchor)));
                lines.push_back("\t\t\t\t" + param("Local", local + "#" + anchor));
                lines.push_back("\t\t\t\t</object>");
            }
            lines.push_back("\t\t</ul>");
        }
    }
    for (const AnsiString& sub : listing.Subfolders)
        ScanTocFolder(s, sub, lines);
    // Closes the list opened above for a subfolder. For the source folder it closes the list that
    // the template in BuildQuickHelpContentsText opens; that template therefore has no closing tag
    // of its own, and adding one would unbalance the lists.
    if (hasPages)
        lines.push_back("\t</ul>");
}

} // namespace

AnsiString BuildQuickHelpContentsText(const TQuickHelpSettings& s)
{
    std::vector<AnsiString> lines;
    ScanTocFolder(s, s.SourceFolder, lines);
    AnsiString definition;
    for (const AnsiString& l : lines)
        definition += l + "\r\n";
    AnsiString text = SitemapHead() +
                      "<object type=\"text/site properties\">\r\n"
                      "        <param name=\"Window Styles\" value=\"0x800025\">\r\n"
                      "</object>\r\n"
                      "<ul>\r\n"
                      "%tocdefinition%\r\n"
                      "\r\n"
                      "</body>\r\n"
                      "</html>";
    // Done before the definition goes in, for the same reason as in the index text.
    FillSitemapPlaceholders(text);
    foundation::ReplaceAllText(text, "%tocdefinition%", definition);
    return text;
}

// Stops at the first problem and reports it with the field to focus. It may change the settings
// passed in: trailing slashes are removed from the folder and a wrong CHM extension is replaced.
TQuickHelpCheck CheckQuickHelpSettings(TQuickHelpSettings& s)
{
    TQuickHelpCheck check;
    // Error marks a folder or page that does not exist, Warning a value left blank or corrected;
    // the caption follows from that kind.
    auto fail = [&](Kind kind, const char* text, TQuickHelpCheck::Field field) {
        check.Ok = false;
        check.Kind = kind;
        check.Caption = Ansi(kind == Kind::Error ? "Błąd!" : "Uwaga!");
        check.Text = Ansi(text);
        check.Focus = field;
        return check;
    };
    using F = TQuickHelpCheck::Field;
    if (s.SourceFolder.empty())
        return fail(Kind::Warning, "Nie można skompilować folderu. Nie wybrałeś folderu!", F::SourceFolder);
    std::error_code ec;
    // The error_code overload does not throw on a file system error; such a path is then treated
    // as a missing folder.
    if (!std::filesystem::is_directory(NativePath(s.SourceFolder), ec))
        return fail(Kind::Error, "Nie można skompilować folderu. Wybrany folder nie istnieje!", F::SourceFolder);
    // Later code appends "/" to this path and compares it with page folders as text, so "/docs//"
    // has to become "/docs". A lone "/" is kept.
    while (s.SourceFolder.size() > 1 && s.SourceFolder.back() == '/')
        s.SourceFolder.pop_back();
    if (s.HomePage.empty())
        return fail(Kind::Warning, "Nie można skompilować folderu. Nie wybrałeś strony startowej pomocy!", F::HomePage);
    if (!foundation::FileExistsSafe(s.SourceFolder + "/" + s.HomePage))
        return fail(Kind::Error, "Nie można skompilować folderu. Wybrana strona startowa pomocy nie istnieje!",
                    F::HomePage);
    if (s.ChmName.empty())
        return fail(Kind::Warning, "Nie można skompilować folderu. Nie wybrałeś nazwy pliku pomocy CHM!", F::ChmName);
    const size_t dot = s.ChmName.rfind('.');
    const AnsiString ext = dot == AnsiString::npos ? AnsiString() : AsciiLower(s.ChmName.substr(dot));
    // "Help.CHM" passes, as the extension is compared in lower case. "help" and "help.htm" both
    // become "help.chm", yet the check still fails so that the user can look at the new name; the
    // next run accepts it.
    if (ext != ".chm") {
        s.ChmName = (dot == AnsiString::npos ? s.ChmName : s.ChmName.substr(0, dot)) + ".chm";
        return fail(Kind::Warning,
                    "Nie można skompilować folderu. Nazwa pliku CHM powinna posiadać rozszerzenie \".chm\"! "
                    "Program zmienił rozszerzenie. Sprawdź czy jest poprawne i ponownie uruchom kompilację.",
                    F::ChmName);
    }
    return check;
}

// Returns true once the compiler step has succeeded, and false when a check fails, the user
// declines an overwrite or compilation fails. The settings are passed by reference, so the caller
// sees the corrections made by the check.
bool RunQuickHelp(TQuickHelpSettings& s, const THelpCompileUi& ui, const TQuickHelpProgress& progress)
{
    auto report = [&](const char* phase, int position, int maximum) {
        if (progress.Report)
            progress.Report(Ansi(phase), position, maximum);
    };
    if (!CheckHelpCompilerBeforeCompile(ui))
        return false;
    TQuickHelpCheck check = CheckQuickHelpSettings(s);
    if (!check.Ok) {
        ui.ShowMessage(check.Kind, check.Caption, check.Text);
        return false;
    }
    // The maximum is 0 here because the number of files is not known yet; the later phases pass
    // the count, with the position staying at 0.
    report("Tworzenie listy plików ...", 0, 0);
    const std::vector<AnsiString> files = QuickHelpFileList(s.SourceFolder);
    const int count = static_cast<int>(files.size());
    report("Tworzenie definicji projektu ...", 0, count);
    const AnsiString project = BuildQuickHelpProjectText(s, files);
    report("Tworzenie indeksu ...", 0, count);
    const AnsiString index = BuildQuickHelpIndexText(s, files);
    report("Tworzenie spisu treści ...", 0, count);
    const AnsiString contents = BuildQuickHelpContentsText(s);

    const AnsiString base = s.SourceFolder + "/" + Base(s);
    // The text pointers refer to the local strings above, which outlive the loop. An unwanted
    // index or contents text is still built, but not written.
    struct Output {
        bool wanted;
        AnsiString path;
        const AnsiString* text;
        const char* question;
    };
    const Output outputs[] = {
        {true, base + ".hhp", &project,
         "Uwaga! W tym folderze znajduje się już plik definicji projektu HTML Help (*.hhp). Czy chcesz go zastąpić?"},
        {s.Index, base + ".hhk", &index,
         "Uwaga! W tym folderze znajduje się już pliki definicji indeksu dla pomocy HTML Help (*.hhk). Czy chcesz go "
         "zastąpić?"},
        {s.Contents, base + ".hhc", &contents,
         "Uwaga! W tym folderze znajduje się już pliki definicji spisu treści dla pomocy HTML Help (*.hhc). Czy "
         "chcesz go zastąpić?"},
    };
    for (const Output& out : outputs) {
        if (!out.wanted)
            continue;
        // The question appears only for a file that already exists. Declining ends the whole run,
        // and files written in earlier rounds of the loop stay on disk.
        if (foundation::FileExistsSafe(out.path) && !ui.AskYesNo(Ansi(out.question))) {
            report("Kompilacja przerwana!", 0, count);
            ui.ShowMessage(Kind::Information, Ansi("Informacja"), Ansi("Kompilacja folderu została przerwana!"));
            return false;
        }
        foundation::WriteWholeFile(*out.text, out.path);
    }
    // Comes after the loop because the project refers to the index and contents files by name.
    if (!CompileHtmlHelpProject(base + ".hhp", ui)) {
        ui.ShowMessage(Kind::Warning, Ansi("Uwaga!"),
                       Ansi("Nie udało się skompilować folderu. Proszę sprawdzić ustawienia kompilacji!"));
        return false;
    }
    report("Zakończono kompilację folderu!", 0, count);
    // Offered after a successful compilation; the answer or outcome of the preview does not change
    // the result returned.
    OfferCompiledHelpPreview(base + ".hhp",
                             Ansi("Nie można wywołać podglądu skompilowanego pliku. Prawdopodobnie nie został jeszcze "
                                  "skompilowany albo jest błąd w ustawieniach kompilacji."),
                             ui);
    return true;
}

} // namespace htmlhelp
