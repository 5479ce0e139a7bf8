// XSLT through libxml2 and libxslt.
#include "tools/xslt_processor.h"

#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "documents/general_routines.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/str_search.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"

namespace tools {

namespace {

// Where CollectError puts library messages for the current thread. It is null outside an
// ErrorCapture, and messages arriving then are dropped.
thread_local std::string* gErrors = nullptr;

// libxml2 may report one message in several calls, so the pieces are appended as they come, with
// no separator. A piece longer than 1023 characters is cut to the buffer size.
void CollectError(void*, const char* format, ...) {
    if (!gErrors) return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    *gErrors += buffer;
}

// Library messages go into the processor's message while it works, never to stderr.
class ErrorCapture {
public:
    // The target string must outlive the capture. Captures do not nest: the destructor clears the
    // pointer and does not bring back an earlier one.
    explicit ErrorCapture(std::string& target) {
        gErrors = &target;
        xmlSetGenericErrorFunc(nullptr, CollectError);
        xsltSetGenericErrorFunc(nullptr, CollectError);
    }
    ~ErrorCapture() {
        // A null handler makes each library return to its default output function.
        xmlSetGenericErrorFunc(nullptr, nullptr);
        xsltSetGenericErrorFunc(nullptr, nullptr);
        gErrors = nullptr;
    }
};

// The EXSLT functions go into libxslt's global tables, so registration runs once however many
// processors or threads call Transform.
void InitLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        exsltRegisterAll();
    });
}

AnsiString NameOf(const AnsiString& path) {
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? path : path.substr(slash + 1);
}

// The extension with its dot (empty when none).
AnsiString ExtensionOf(const AnsiString& name) {
    // A leading dot is part of the name: ".profile" has no extension, while "a.tar.gz" gives
    // ".gz".
    const size_t dot = name.rfind('.');
    return dot == AnsiString::npos || dot == 0 ? AnsiString() : name.substr(dot);
}

std::string ReadBytes(const AnsiString& path) { return foundation::LoadFileToString(path); }

// equivalent() recognises one file reached through two paths, links included, but needs files that
// exist. A result not yet written falls through to the comparison of normalised paths.
bool SameFile(const AnsiString& a, const AnsiString& b) {
    std::error_code ec;
    const std::filesystem::path pa(platform::AnsiToNativePath(a)), pb(platform::AnsiToNativePath(b));
    if (std::filesystem::equivalent(pa, pb, ec)) return true;
    return std::filesystem::weakly_canonical(pa, ec) == std::filesystem::weakly_canonical(pb, ec);
}

} // namespace

// Parses the document, compiles the sheet, runs it and serialises the output. It clears the fields
// left by the previous call first, because TXsltRun::Run uses one processor for all its documents.
// On false, ErrorStage tells which step failed and Result is empty.
bool TXsltProcessor::Transform() {
    InitLibraries();
    Result.clear();
    ErrorMessage.clear();
    ErrorStage = 0;
    ErrorCapture capture(ErrorMessage);
    // Keeps the parser from fetching external DTDs or entities over the network.
    const int options = XML_PARSE_NONET;
    // An encoding given here overrides the XML declaration; null lets the parser detect it from
    // the bytes.
    xmlDocPtr doc = xmlReadMemory(XmlText.data(), static_cast<int>(XmlText.size()), "source.xml", XmlIsUtf8 ? "UTF-8" : nullptr, options);
    if (!doc) {
        ErrorStage = 1;
        return false;
    }
    // This URL becomes the sheet's base address, against which relative xsl:include and xsl:import
    // paths are resolved.
    const std::string url = XsltUrl.empty() ? std::string("sheet.xsl") : platform::AnsiToNativePath(XsltUrl);
    xmlDocPtr sheetDoc = xmlReadMemory(XsltText.data(), static_cast<int>(XsltText.size()), url.c_str(), nullptr, options);
    xsltStylesheetPtr sheet = sheetDoc ? xsltParseStylesheetDoc(sheetDoc) : nullptr;
    if (!sheet) {
        // A successfully compiled sheet owns sheetDoc, and xsltFreeStylesheet releases both. When
        // compiling fails the document still belongs to this method, so it is freed here.
        if (sheetDoc) xmlFreeDoc(sheetDoc);
        xmlFreeDoc(doc);
        ErrorStage = 2;
        return false;
    }
    xsltTransformContextPtr context = xsltNewTransformContext(sheet, doc);
    xsltSecurityPrefsPtr security = xsltNewSecurityPrefs();
    // These refusals are attached to the context, so that must happen before the sheet is applied.
    // Reading local files is not restricted here, which leaves document() usable on them.
    xsltSetSecurityPrefs(security, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
    xsltSetSecurityPrefs(security, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
    xsltSetSecurityPrefs(security, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(security, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
    xsltSetCtxtSecurityPrefs(security, context);
    xmlDocPtr result = context ? xsltApplyStylesheetUser(sheet, doc, nullptr, nullptr, nullptr, context) : nullptr;
    // A result tree alone does not prove success: xsl:message with terminate="yes" stops the run
    // and can still leave a partial tree, so the context's state is tested too.
    const bool failed = !result || !context || context->state == XSLT_STATE_ERROR || context->state == XSLT_STATE_STOPPED;
    if (!failed) {
        xmlChar* bytes = nullptr;
        int length = 0;
        // Serialising with the sheet gives the bytes the method and encoding its xsl:output asks
        // for. A result with no content yields no bytes; Result then stays empty and the
        // transformation still counts as done.
        if (xsltSaveResultToString(&bytes, &length, result, sheet) == 0 && bytes)
            Result.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
        xmlFree(bytes);
    }
    if (result) xmlFreeDoc(result);
    // The context points at the sheet, the source and the preferences, so it goes before them.
    if (context) xsltFreeTransformContext(context);
    xsltFreeSecurityPrefs(security);
    xsltFreeStylesheet(sheet);
    xmlFreeDoc(doc);
    if (failed) {
        Result.clear();
        ErrorStage = 3;
        return false;
    }
    return true;
}

// Searches the raw text without parsing it, so it also works on a document that is not well
// formed. Instructions of another type, such as text/css, are passed over.
AnsiString GetXslStylesheetHref(std::string_view text) {
    for (size_t at = text.find("<?xml-stylesheet"); at != std::string_view::npos; at = text.find("<?xml-stylesheet", at + 1)) {
        const size_t end = text.find("?>", at);
        if (end == std::string_view::npos) return {};
        const std::string_view pi = text.substr(at, end - at);
        auto attribute = [&](std::string_view name) -> AnsiString {
            for (size_t p = pi.find(name); p != std::string_view::npos; p = pi.find(name, p + 1)) {
                // White space must come before the name, so looking for "type" does not stop
                // inside "subtype".
                if (p > 0 && pi[p - 1] != ' ' && pi[p - 1] != '\t' && pi[p - 1] != '\r' && pi[p - 1] != '\n') continue;
                size_t q = p + name.size();
                while (q < pi.size() && pi[q] == ' ') ++q;
                if (q >= pi.size() || pi[q] != '=') continue;
                ++q;
                while (q < pi.size() && pi[q] == ' ') ++q;
                if (q >= pi.size() || (pi[q] != '"' && pi[q] != '\'')) continue;
                // The value ends at the same kind of quote that opened it, so the other kind may
                // appear inside. Entity references are returned as written.
                const size_t close = pi.find(pi[q], q + 1);
                if (close == std::string_view::npos) return {};
                return AnsiString(pi.substr(q + 1, close - q - 1));
            }
            return {};
        };
        // The first instruction of the right type decides, even when it has no href and the answer
        // is empty.
        if (attribute("type") == "text/xsl") return attribute("href");
    }
    return {};
}

// Each call reserves the path it returns and may advance the untitled counter, so asking twice for
// one document gives two different paths.
AnsiString TXsltRun::ResultPath(const AnsiString& name) {
    AnsiString folder = options_.TargetFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    AnsiString file;
    if (name == "[bez_nazwy]") {
        ++untitled_;
        // The first untitled document becomes "beznazwy", the second "beznazwy_2"; with the
        // extension "html" the latter is "beznazwy_2.html".
        file = untitled_ == 1 ? AnsiString("beznazwy") : "beznazwy_" + std::to_string(untitled_);
        if (options_.Naming == TXsltNaming::NewExtension) file += "." + options_.NewExtension;
        else if (options_.Naming == TXsltNaming::AddToName) file += options_.AddText;
    } else {
        AnsiString renamed = NameOf(name);
        if (options_.Naming == TXsltNaming::NewExtension) {
            const AnsiString ext = ExtensionOf(renamed);
            // Only the last extension is replaced: "a.xml" becomes "a.html". NewExtension is held
            // without its dot.
            renamed = renamed.substr(0, renamed.size() - ext.size()) + "." + options_.NewExtension;
        } else if (options_.Naming == TXsltNaming::AddToName) {
            // The text follows the old extension: "a.xml" with ".html" gives "a.xml.html".
            renamed += options_.AddText;
        }
        file = renamed;
    }
    // Only the file name changes case; the target folder stays as given.
    if (options_.Case == TXsltCase::Upper) file = language::UpperText(file);
    else if (options_.Case == TXsltCase::Lower) file = language::LowerText(file);
    AnsiString path = folder + file;
    // Comparing in upper case makes names that differ only in case collide, as they would on a
    // case-insensitive file system.
    if (used_.insert(language::UpperText(path)).second) return path;
    const AnsiString ext = ExtensionOf(file);
    const AnsiString stem = folder + file.substr(0, file.size() - ext.size());
    for (int n = 2; n <= 1000; ++n) {
        // The number goes before the extension: "x/a.xml" and "y/a.xml" renamed to html give
        // "a.html" and "a_2.html".
        const AnsiString candidate = stem + "_" + std::to_string(n) + ext;
        if (used_.insert(language::UpperText(candidate)).second) return candidate;
    }
    return path;
}

// A document that fails gets its row and the run goes on with the next one. A stopped run returns
// the rows gathered so far.
std::vector<TXsltReportRow> TXsltRun::Run(const std::vector<TXsltDocument>& documents) {
    std::vector<TXsltReportRow> rows;
    TXsltProcessor processor;
    for (size_t i = 0; i < documents.size(); ++i) {
        if (options_.Stopped && options_.Stopped(static_cast<int>(i))) break;
        const TXsltDocument& d = documents[i];
        TXsltReportRow row{d.Name, "(brak)", "(brak)", {}, false};
        std::string source;
        if (d.Open) {
            // The program's text as UTF-8, read as such whatever it declares.
            source = platform::AnsiToNativePath(d.Text);
            processor.XmlIsUtf8 = true;
        } else {
            try {
                source = ReadBytes(d.Name);
            } catch (const std::exception&) {
                // With one sheet for all, the report can name it even though the source was
                // unreadable; a declared sheet is unknown until the source is read.
                if (!options_.DeclaredSheet) row.Sheet = options_.Sheet;
                row.Outcome = "BŁĄD: nie można otworzyć pliku źródłowego!";
                rows.push_back(row);
                continue;
            }
            // Must be reset for each file, since the previous document may have been an open one.
            processor.XmlIsUtf8 = false;
        }
        AnsiString sheet = options_.Sheet;
        if (options_.DeclaredSheet) {
            const AnsiString href = GetXslStylesheetHref(source);
            sheet.clear();
            if (!href.empty()) {
                // An untitled document has no folder of its own, so a relative href is resolved as
                // if the document lay in the shell tree folder.
                const AnsiString base = d.Name == "[bez_nazwy]" || d.Name.find('/') == AnsiString::npos
                                            ? foundation::GetShellTreeFolder() + "pl.htm"
                                            : d.Name;
                sheet = foundation::ResolveRelativePath(base, href);
            } else if (options_.AskSheet) {
                sheet = options_.AskSheet(d.Name);
            }
            if (sheet.empty()) {
                row.Outcome = "BŁĄD: brak deklaracji arkusza XSLT";
                rows.push_back(row);
                continue;
            }
        }
        row.Sheet = sheet;
        try {
            processor.XsltText = ReadBytes(sheet);
        } catch (const std::exception&) {
            row.Outcome = "BŁĄD: nie można otworzyć arkusza XSLT!";
            rows.push_back(row);
            continue;
        }
        processor.XsltUrl = sheet;
        processor.XmlText = std::move(source);
        if (!processor.Transform()) {
            static const char* const kStages[] = {"BŁĄD: błąd parsera XML!", "BŁĄD: błędny dokument wejściowy!",
                                                  "BŁĄD: błędny arkusz XSLT!", "BŁĄD: błąd podczas transformacji!"};
            // ErrorStage 1 to 3 picks the matching text; the clamp keeps the index inside the
            // table.
            row.Outcome = kStages[std::clamp(processor.ErrorStage, 0, 3)];
            rows.push_back(row);
            continue;
        }
        const AnsiString target = ResultPath(d.Name);
        row.Result = target;
        // Checked before saving, since the save would overwrite the source. With unchanged names
        // and the source's own folder as target, the two paths meet here. An untitled open
        // document has no file to protect.
        if ((!d.Open || d.Name != "[bez_nazwy]") && SameFile(target, d.Name)) {
            row.Outcome = "BŁĄD: plik wynikowy zastąpiłby plik źródłowy!";
            rows.push_back(row);
            continue;
        }
        if (!foundation::SaveStringToFile(target, processor.Result, false)) {
            row.Outcome = "BŁĄD: nie można zapisać pliku wynikowego!";
            rows.push_back(row);
            continue;
        }
        row.Outcome = "OK:  plik przekształcony";
        row.Ok = true;
        rows.push_back(row);
    }
    return rows;
}

} // namespace tools
