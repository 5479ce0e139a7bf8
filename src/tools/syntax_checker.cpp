/*
 * Runs the syntax checks on one document or a whole project and makes reports of the outcome.
 * CheckDocument and CheckProject clear the old messages, find each text with its tag set and pass
 * it to CheckText, which starts the checkers chosen by the Local and Online switches. Local
 * checkers add to the shared Messages, sorted once the run is over; an online answer becomes a
 * temporary page named by OnlineResultFile. The reports read Messages with DocumentName or
 * ProjectName, so they describe the last check. The browser functions compare the support noted
 * for an item with the browsers selected.
 */
#include "tools/syntax_checker.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "documents/report_html.h"
#include "foundation/encodings.h"
#include "foundation/escaping.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/remote_url.h"
#include "language/browser_codes.h"
#include "language/lang_text.h"
#include "app/text_utilities.h"
#include "documents/document_ui.h"
#include "documents/file_info.h"
#include "language/tag_set_detection.h"
#include "language/block_scanners.h"
#include "tools/css_syntax_checker.h"
#include "tools/html_syntax_checker.h"
#include "tools/text_line_index.h"
#include "app/preview_files.h"
#include "foundation/encoding_detection.h"

namespace tools {

void TCheckerMessageSink::AddMessage(int line, int column, int length, uint8_t kind, const AnsiString& text,
                                     const AnsiString& templ) {
    TSyntaxCheckerMessage m;
    m.FileName = FileName;
    m.DisplayName = DisplayName;
    m.DocIndex = DocIndex;
    m.Line = line;
    m.Column = column;
    m.Length = length;
    m.Kind = kind;
    m.Text = text;
    m.Template = templ;
    Messages->push_back(std::move(m));
}

// Translates the pattern first and fills it afterwards. The message keeps both, so messages of one
// sort can be recognised by Template whatever their arguments were.
void TCheckerMessageSink::Add(int line, int column, int length, uint8_t kind, const char* utf8,
                              std::initializer_list<std::string_view> args) {
    const AnsiString templ = documents::Txt(utf8);
    AddMessage(line, column, length, kind, language::FormatText(templ, args), templ);
}

namespace {

using documents::Txt;

// The two digits after the two-letter browser code: "ie55" gives 55. An id without them gives -1,
// which is below each known version.
int VersionOf(std::string_view id) {
    if (id.size() < 4 || !isdigit(static_cast<unsigned char>(id[2])) || !isdigit(static_cast<unsigned char>(id[3])))
        return -1;
    return (id[2] - '0') * 10 + (id[3] - '0');
}

AnsiString JoinBars(const std::vector<AnsiString>& items) {
    AnsiString out;
    for (const AnsiString& s : items) {
        if (!out.empty()) out += '|';
        out += s;
    }
    return out;
}

AnsiString FileNameOnly(const AnsiString& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == AnsiString::npos ? path : path.substr(slash + 1);
}

// The size is tested first, because the subtraction would wrap on a shorter name.
bool EndsWithCss(const AnsiString& name) {
    return name.size() >= 4 && language::SameText(std::string_view(name).substr(name.size() - 4), ".css");
}

} // namespace

// Two letters for the browser and two digits for its version. ExpandBrowserSelection compares
// these parts separately and lists its results in this order.
const std::vector<AnsiString>& KnownBrowsers() {
    static const std::vector<AnsiString> known =
        language::Split("ie30|ie40|ie50|ie55|ie60|nn40|nn60|nn70|op35|op40|op50|op60|op70|sf12", '|', true);
    return known;
}

// Each chosen code stands for that version and the later known ones of the same browser:
// "ie55|op60" gives ie55, ie60, op60 and op70. A bare "ie" has version -1 and so takes in all five
// ie entries.
void ExpandBrowserSelection(std::string_view selection, std::vector<AnsiString>& list) {
    list.clear();
    for (const AnsiString& chosen : language::Split(selection, '|', true)) {
        if (chosen.size() < 2) continue;
        for (const AnsiString& known : KnownBrowsers())
            if (language::SameText(std::string_view(known).substr(0, 2), std::string_view(chosen).substr(0, 2)) &&
                VersionOf(known) >= VersionOf(chosen) &&
                std::find(list.begin(), list.end(), known) == list.end())
                list.push_back(known);
    }
}

// Strikes the supported browsers off the selected ones; what remains is unsupported. With ie50,
// ie60 and op60 selected, "ie50!|op60" leaves ie60 unsupported and ie50 partial. "*" means support
// everywhere and leaves both results empty.
void EvaluateBrowserSupport(std::string_view support, const std::vector<AnsiString>& selected, AnsiString& unsupported,
                            AnsiString& partial) {
    unsupported.clear();
    partial.clear();
    if (support == "*") return;
    std::vector<AnsiString> working = selected, part;
    for (const AnsiString& item : language::Split(support, '|', true)) {
        // Only the support side is put in lower case, so the selected codes must already be
        // written as in KnownBrowsers.
        const AnsiString id = language::LowerText(std::string_view(item).substr(0, 4));
        auto it = std::find(working.begin(), working.end(), id);
        if (it == working.end()) continue;
        // A "!" right after the four characters of the code marks partial support. It is noted
        // before the erase, which makes the iterator invalid.
        if (item.size() >= 5 && item[4] == '!') part.push_back(*it);
        working.erase(it);
    }
    if (!working.empty()) unsupported = language::BrowserCodesToText(JoinBars(working));
    if (!part.empty()) partial = language::BrowserCodesToText(JoinBars(part));
}

// Any kind without a case of its own is shown as an incompatibility.
AnsiString SyntaxKindWord(uint8_t kind) {
    switch (kind) {
    case smkError: return Txt("Błąd!");
    case smkWarning: return Txt("ostrzeżenie");
    case smkComment: return Txt("komentarz");
    default: return Txt("niekompatybilność");
    }
}

// Stable, so messages at the same line and column stay in the order in which the checkers added
// them.
void TSyntaxChecker::SortMessages() {
    std::stable_sort(Messages.begin(), Messages.end(), [](const TSyntaxCheckerMessage& a, const TSyntaxCheckerMessage& b) {
        return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
    });
}

TSyntaxChecker::~TSyntaxChecker() { RemoveOnlineResult(); }

// A failed removal is ignored and the name forgotten all the same, so the file isn't tried again.
void TSyntaxChecker::RemoveOnlineResult() {
    if (OnlineResultFile.empty()) return;
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(OnlineResultFile), ec);
    OnlineResultFile.clear();
}

// At most one answer is kept: the previous file goes first, even when the new page is empty. With
// both online checks on, the style sheet answer therefore takes the place of the markup one.
void TSyntaxChecker::KeepOnlineAnswer(const AnsiString& page) {
    RemoveOnlineResult();
    if (page.empty()) return;
    const AnsiString made = foundation::MakeTempFileName();
    AnsiString path = made;
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // Only a dot after the last slash begins an extension. "/tmp/a.tmp" becomes "/tmp/a.html",
    // while a dot in a folder's name is left alone.
    if (dot != AnsiString::npos && (slash == AnsiString::npos || dot > slash)) path.resize(dot);
    path += ".html";
    // Set only after a successful save, so a name in OnlineResultFile means that the page was
    // written.
    if (foundation::SaveStringToFile(path, page, false)) OnlineResultFile = path;
    // The name was reserved by an empty file of its own, no longer needed.
    std::error_code ec;
    if (made != path) std::filesystem::remove(std::filesystem::path(made), ec);
}

// Runs the selected checks on one text and adds their messages unsorted; the callers sort. A style
// sheet skips both markup checks and goes whole to the CSS checker, a page gives it only its STYLE
// blocks. docIndex is -1 for a file checked as part of a project.
void TSyntaxChecker::CheckText(std::string_view text, const AnsiString& fileName, const AnsiString& displayName,
                               int docIndex, const AnsiString& tagSetName, bool styleSheet) {
    if (LocalTags && !styleSheet) {
        THtmlSyntaxChecker checker;
        checker.Messages = &Messages;
        checker.Text = AnsiString(text);
        checker.DefaultTagSet = tagSetName;
        checker.FileName = fileName;
        checker.DisplayName = displayName;
        checker.DocIndex = docIndex;
        checker.Settings = this;
        checker.SheetCache = SheetCache;
        checker.Check();
    }
    if (OnlineTags && !styleSheet) KeepOnlineAnswer(RunHtmlOnlineCheck({fileName, displayName, AnsiString(text)}, OnlineUi, Transport));
    if (OnlineCss) KeepOnlineAnswer(RunCssOnlineCheck({fileName, displayName, AnsiString(text)}, OnlineUi, Transport));
    // What follows serves the local CSS check only, so a new check for all texts belongs above
    // this line.
    if (!LocalCss) return;
    TCssSyntaxChecker css;
    css.FileName = fileName;
    css.DisplayName = displayName;
    css.DocIndex = docIndex;
    css.Settings = this;
    if (styleSheet) {
        css.Messages = &Messages;
        css.Text = AnsiString(text);
        css.Check();
        return;
    }
    // Each STYLE block on its own, its messages moved to their place in the whole text.
    language::TStyleBlockScanner blocks;
    blocks.Scan(text);
    const TTextLineIndex lines(text);
    for (const language::TStyleBlock& block : blocks.Blocks) {
        // A list of its own for each block, so that the shift below touches only this block's
        // messages and not those already in Messages.
        std::vector<TSyntaxCheckerMessage> found;
        css.Messages = &found;
        css.Text = block.Content;
        css.Check();
        int line = 0, column = 0;
        // The place of the block's first character in the whole text, with line and column counted
        // from 1.
        lines.LineColumn(block.Start - 1, line, column);
        for (TSyntaxCheckerMessage& m : found) {
            if (m.Line > 0) {
                if (m.Line == 1) m.Column += column - 1;
                m.Line += line - 1;
            }
            Messages.push_back(std::move(m));
        }
    }
}

// Checks the preview of the document when the option is on and the preview is something other than
// the document, else the text held in the list. An index out of range returns before anything is
// cleared, so the earlier messages and names stay.
void TSyntaxChecker::CheckDocument(int index) {
    documents::TFileObjects& docs = documents::FileObjects();
    if (index < 0 || index >= docs.GetCount()) return;
    DocumentName = docs.GetFileName(index);
    ProjectName.clear();
    // A sheet cache lives only for the length of CheckProject; a single document is checked
    // without one.
    SheetCache = nullptr;
    ClearMessages();
    if (foundation::SyntaxCheck_CheckUsingPreviewDocument) {
        const AnsiString preview = PreparePreviewForCheck(docs, index);
        // No location could be worked out: the run ends with an empty list of messages, without
        // falling back to the document's text.
        if (preview.empty()) return;
        if (ChecksByPreview(DocumentName, preview)) {
            const AnsiString set = PreviewTagSet(docs, index, preview);
            if (foundation::IsRemotePath(preview)) {
                // The address may end in preview parameters, so whether this is a style sheet is
                // told from the document's own name. A local preview below is judged by its own.
                CheckText(FetchUrlText(preview), preview, preview, index, set, EndsWithCss(DocumentName));
            } else {
                AnsiString text;
                try {
                    text = app::LoadTextDecoded(preview);
                } catch (const std::exception&) {
                    // checked as the empty text it reads as
                }
                CheckText(text, preview, FileNameOnly(preview), index, set, EndsWithCss(preview));
            }
            SortMessages();
            return;
        }
    }
    const AnsiString text = docs.GetText(index);
    CheckText(text, DocumentName, FileNameOnly(DocumentName), index, docs.GetDocumentLanguage(index),
              EndsWithCss(DocumentName));
    SortMessages();
}

AnsiString TSyntaxChecker::FetchUrlText(const AnsiString& url) const {
    THttpRequest request;
    request.url = url;
    // Without a transport the answer is an empty one, and the page is checked as an empty text.
    const THttpAnswer answer = Transport ? Transport(request, {}) : THttpAnswer{};
    const foundation::TEncodingCode encoding = foundation::DetectDeclaredEncoding(answer.body);
    AnsiString text = foundation::DecodeFromEncoding(answer.body, encoding, true);
    // Lines joined with CR LF, as the editor holds them.
    AnsiString joined;
    // Room for the bytes added where single line ends grow to two; a guess that only saves
    // reallocations.
    joined.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            joined += "\r\n";
            // The LF of a CR LF pair is passed over, or the pair would count as two line ends and
            // each later message would point too far down.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            joined += "\r\n";
        } else {
            joined += c;
        }
    }
    return joined;
}

// Works out where the document can be read: its own preview setting first, else the file itself,
// or the web address that belongs to a remote name. An empty result means that there is nothing to
// check.
AnsiString PreparePreviewForCheck(documents::TFileObjects& docs, int index) {
    const documents::TFileObject* doc = docs.GetDocument(index);
    if (!doc) return {};
    const AnsiString name = doc->FileName;
    AnsiString location = doc->GetPreviewDocument();
    if (location.empty()) {
        // HTTP and HTTPS names are only normalized; other remote names are first mapped to their
        // place on the web.
        if (foundation::IsRemotePath(name))
            location = foundation::IsHttpUrl(name) || foundation::IsHttpsUrl(name) ? foundation::NormalizeRemoteUrl(name, false)
                                                                                  : foundation::MapRemoteUrlToWeb(name);
        else
            location = name;  // the file itself: no temporary copy for a check
        if (location.empty()) return {};
    }
    if (!foundation::IsRemotePath(location) && location != documents::kUntitledName)
        location = app::ApplyActiveMappingHook(location);
    // Tested after the mapping, so that a local path mapped to a web address gets the parameters
    // too.
    if ((foundation::IsHttpUrl(location) || foundation::IsHttpsUrl(location)) && doc->UsePreviewParams &&
        !doc->PreviewParams.empty())
        location = app::AppendPreviewParams(location, doc->PreviewParams);
    return location;
}

// A preview equal to the document adds nothing, and a remote document is checked from the text in
// the list, so both answer false.
bool ChecksByPreview(const AnsiString& documentName, const AnsiString& preview) {
    return !preview.empty() && !foundation::IsRemotePath(documentName) && preview != documentName;
}

// Takes the first answer of these: the language forced in the file's info, the one detected in the
// head of its text, the project's, the default. A remote path or one that is no regular file gets
// the default at once, as there is nothing to read.
AnsiString PreviewTagSet(const documents::TFileObjects& docs, int index, const AnsiString& path) {
    std::error_code ec;
    if (foundation::IsRemotePath(path) || !std::filesystem::is_regular_file(std::filesystem::path(path), ec))
        return foundation::DefaultDocsLanguage;
    documents::TFileInfo info;
    info.LoadFromFile(path);
    if (!info.ForcedDocumentLanguage.empty()) return info.ForcedDocumentLanguage;
    AnsiString head;
    try {
        const AnsiString text = app::LoadTextDecoded(path);
        size_t end = 0;
        // Steps over eleven line ends, leaving `end` at the start of the twelfth line. In a
        // shorter text it becomes npos, and substr then takes the whole text.
        for (int lines = 0; lines < 11 && end != AnsiString::npos; ++lines) {
            end = text.find('\n', end);
            if (end != AnsiString::npos) ++end;
        }
        // When the file can't be read the head stays empty, and the search goes on with what
        // detection makes of an empty text.
        head = text.substr(0, end);
    } catch (const std::exception&) {
    }
    if (AnsiString set = language::GetDocumentTagSetName(head); !set.empty()) return set;
    const documents::FileObjectsHooks hooks = documents::ListHooks();
    const documents::TFileObject* doc = docs.GetDocument(index);
    if (hooks.projectLanguage && doc)
        if (AnsiString set = hooks.projectLanguage(doc->FileName); !set.empty()) return set;
    return foundation::DefaultDocsLanguage;
}

// False means only that the user stopped the run. A missing project, which is reported in a
// message box, and a failed listing both answer true with no messages.
bool TSyntaxChecker::CheckProject(const AnsiString& name, const TSyntaxProjectHooks& hooks,
                                  const TSyntaxRunProgress& progress) {
    DocumentName.clear();
    ProjectName = name;
    ClearMessages();
    if (!hooks.listFiles || (hooks.exists && !hooks.exists(name))) {
        documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"),
                               language::FormatText(Txt("Projekt \"%s\" nie istnieje!"), {name}));
        return true;
    }
    AnsiString masks;
    // The listing asks only for files that the selected checks can use: pages and sheets, pages
    // alone, or sheets alone.
    if (LocalTags && LocalCss)
        masks = foundation::HTML_Files_Filter + ";*.css;*.less";
    else if (LocalTags || OnlineTags)
        masks = foundation::HTML_Files_Filter;
    else
        masks = "*.css;*.less";
    bool stopped = false;
    // Handed to the listing so that it can be interrupted as well. Once progress has answered true
    // the result is kept, and progress is not asked again.
    auto stop = [&] {
        if (!stopped && progress) stopped = progress(0, "");
        return stopped;
    };
    std::vector<AnsiString> files;
    const bool listed = hooks.listFiles(name, masks, stop, files);
    if (stopped) return false;
    if (!listed) return true;
    // Shared by the checks of all the files of this run. It is a local object, so SheetCache must
    // be reset before the method returns; the loop is left by `break`, not `return`, to pass that
    // line.
    TSheetCache cache;
    SheetCache = &cache;
    for (size_t i = 0; i < files.size(); ++i) {
        const AnsiString& path = files[i];
        const AnsiString below = hooks.pathBelowRoot ? hooks.pathBelowRoot(name, path) : path;
        // The share of files already done: the third of eight files reports 2 * 100 / 8 = 25. The
        // division is reached only when there is at least one file.
        if (progress && progress(static_cast<int>(i * 100 / files.size()), below)) {
            stopped = true;
            break;
        }
        std::error_code ec;
        // The listing may name a folder or a file that has gone since; such entries are passed
        // over without a message.
        if (!std::filesystem::is_regular_file(std::filesystem::path(path), ec)) continue;
        AnsiString text;
        try {
            text = app::LoadTextDecoded(path);
        } catch (const std::exception&) {
            continue;  // a file that cannot be read is passed over
        }
        const bool sheet = EndsWithCss(path);
        AnsiString set;
        if (!sheet) {
            // Only the first 1000 bytes are used to detect the tag set, as a copy with its line
            // ends made blanks, so a declaration broken over lines reads as one. The text to be
            // checked is not changed.
            AnsiString head = text.substr(0, 1000);
            for (char& c : head)
                if (c == '\r' || c == '\n') c = ' ';
            documents::TFileInfo info;
            info.LoadFromFile(path);
            // Nearest source first: the file's forced language, the detected one, the project's
            // default, the program's default. Each is asked only while the set is still empty.
            set = info.ForcedDocumentLanguage;
            if (set.empty()) set = language::GetDocumentTagSetName(head);
            if (set.empty() && hooks.defaultLanguage) set = hooks.defaultLanguage(name);
            if (set.empty()) set = foundation::DefaultDocsLanguage;
        }
        AnsiString display = below;
        while (!display.empty() && display.front() == '/') display.erase(0, 1);
        CheckText(text, path, display, -1, set, sheet);
    }
    SheetCache = nullptr;
    // Also done after a stop: the messages found so far are kept and can be reported.
    SortMessages();
    return !stopped;
}

// ---- reports ----

AnsiString TSyntaxChecker::ReportHtml(const AnsiString& now, const AnsiString& author) const {
    // Values from outside the template go through this before they enter the page; the translated
    // labels go in as they are, since some hold markup of their own.
    auto esc = [](std::string_view s) { return foundation::EscapeHtmlWithBreaks(s); };
    const AnsiString title = Txt("Raport z operacji sprawdzania składni");
    // The charset is replaced in the finished head by exact match. If ReportHtmlHead wrote it
    // differently, the page would keep its old declaration.
    AnsiString o = language::ReplaceAll(documents::ReportHtmlHead(title, documents::TReportRules::Plain),
                                        "charset=iso-8859-2", "charset=utf-8");
    o += "<H2 ALIGN=\"center\">" + title + "</H2>\r\n\r\n";
    o += "<TABLE BORDER=\"0\" WIDTH=\"100%\">\r\n<TR>\r\n<TH WIDTH=\"25%\"><B>" + Txt("Data i czas utworzenia raportu:") +
         "</B></TH>\r\n<TD>" + esc(now) + "</TD>\r\n</TR>\r\n";
    AnsiString label, value;
    // The document name is looked at first. Each kind of check clears the other's name, so a
    // project report doesn't show the document checked before it.
    if (!DocumentName.empty()) {
        label = Txt("Sprawdzany dokument:");
        // The name goes into the address percent-encoded and into the text escaped.
        value = DocumentName == documents::kUntitledName
                    ? esc(DocumentName)
                    : "<A HREF=\"file://" + foundation::UrlEncodeText(DocumentName, true) + "\">" + esc(DocumentName) +
                          "</A>";
    } else if (!ProjectName.empty()) {
        label = Txt("Sprawdzany projekt:");
        value = esc(ProjectName);
    } else {
        label = Txt("Sprawdzany obiekt:");
        value = Txt("(nieznany)");
    }
    o += "<TR>\r\n<TH><B>" + label + "</B></TH>\r\n<TD>" + value + "</TD></TR>";
    o += "<TR>\r\n<TH><B>" + Txt("Liczba elementów raportu:") + "</B></TH>\r\n<TD>" + std::to_string(Messages.size()) +
         "</TD>\r\n</TR>\r\n<TR>\r\n<TH><B>" + Txt("Raport wykonany przez:") + "</B></TH>\r\n<TD>" + esc(author) +
         "</TD>\r\n</TR>\r\n</TABLE>\r\n\r\n<BR>\r\n\r\n";
    o += "<TABLE BORDER=\"0\" WIDTH=\"100%\">\r\n<TR>\r\n";
    // These heads are keys for Txt and HTML at once: the "&nbsp;" keeps its column head on one
    // line and would show literally if it were escaped.
    for (const char* head : {"Komunikat weryfikacji składni", "Ścieżka do pliku:", "Rodzaj&nbsp;błędu", "Linia"})
        o += "<TH><B>" + Txt(head) + "</B></TH>\r\n";
    o += "</TR>\r\n";
    for (const TSyntaxCheckerMessage& m : Messages)
        o += "<TR>\r\n<TD>" + esc(m.Text) + "</TD>\r\n<TD>" + esc(m.FileName) + "</td><td>\r\n" + SyntaxKindWord(m.Kind) +
             "</TD>\r\n<TD>" + std::to_string(m.Line) + "</TD>\r\n</TR>\r\n\r\n";
    o += "</TABLE>\r\n\r\n</BODY>\r\n</HTML>";
    return o;
}

// The same content as the HTML report with the column number added. It is plain text, so values go
// in unescaped.
AnsiString TSyntaxChecker::ReportText(const AnsiString& now, const AnsiString& author) const {
    const AnsiString rule(53, '=');
    AnsiString o = rule + "\r\n******* " + Txt("RAPORT Z OPERACJI SPRAWDZANIA SKŁADNI") + " *******\r\n" + rule +
                   "\r\n\r\n" + Txt("INFORMACJE OGÓLNE O RAPORCIE") + "\r\n\r\n";
    o += Txt("Data i czas utworzenia:") + " " + now + "\r\n";
    if (!DocumentName.empty())
        o += Txt("Sprawdzany dokument:") + "    " + DocumentName + "\r\n";
    else if (!ProjectName.empty())
        o += Txt("Sprawdzany projekt:  ") + "    " + ProjectName + "\r\n";
    else
        o += Txt("Sprawdzany obiekt:  ") + "    " + Txt("(nieznany)") + "\r\n";
    o += Txt("Liczba elementów:") + "       " + std::to_string(Messages.size()) + "\r\n";
    o += Txt("Raport wykonany przez:") + "  " + author + "\r\n\r\n" + Txt("LISTA PLIKÓW") + "\r\n\r\n";
    for (const TSyntaxCheckerMessage& m : Messages) {
        // The blanks after each label bring the values to one column: label and blanks make 24
        // characters, as in 22 + 2 here, 13 + 11 for the kind and 6 + 18 for the line. A
        // translated label of another length shifts its value.
        o += Txt("Komunikat weryfikacji:") + "  " + m.Text + "\r\n";
        o += Txt("Ścieżka do pliku:") + "       " + m.FileName + "\r\n";
        o += Txt("Rodzaj błędu:") + AnsiString(11, ' ') + SyntaxKindWord(m.Kind) + "\r\n";
        o += Txt("Linia:") + AnsiString(18, ' ') + std::to_string(m.Line) + "\r\n";
        o += Txt("Kolumna:") + AnsiString(16, ' ') + std::to_string(m.Column) + "\r\n\r\n";
    }
    return o;
}

bool TSyntaxChecker::SaveReportHtml(const AnsiString& path, const AnsiString& now) const {
    return foundation::SaveStringToFile(path, foundation::EncodeToEncoding(ReportHtml(now, foundation::AuthorName), 3),
                                        false);
}

// Unlike the HTML report, the text is written in the program's own encoding, without conversion.
bool TSyntaxChecker::SaveReportText(const AnsiString& path, const AnsiString& now) const {
    return foundation::SaveStringToFile(path, ReportText(now, foundation::AuthorName), false);
}

} // namespace tools
