/*
 * Holds text and file helpers that do not depend on each other's state: each works on its
 * arguments and returns a value or changes a parameter. Text is kept as AnsiString; a file's
 * encoding is settled before its bytes are decoded, and a text's target encoding before it is
 * encoded. The rename-box functions build on one another: SplitFileNameForBox takes the old name
 * apart, ReplaceStars puts the parts into the typed fields, and FileNameWithExt joins the result.
 */
#include "app/text_utilities.h"

#include <charconv>
#include <filesystem>

#include "documents/declared_charset.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "documents/general_routines.h"
#include "foundation/encodings.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/wildcard.h"
#include "language/parsers.h"
#include "platform/ansi_text.h"

namespace app {

// Builds the result in a second string in one pass, so the scan indexes stay valid while lines
// shrink. "a  \r\n\nb\t" becomes "a\r\n\r\nb": the empty line in the middle is kept.
void TrimTrailingBlanks(AnsiString& text) {
    AnsiString out;
    out.reserve(text.size());
    size_t start = 0;
    bool first = true;
    // Appends text[from, to) without its trailing characters up to the blank. The cast to unsigned
    // char matters: where char is signed, letters from 0x80 up would be negative and would be
    // trimmed as blanks.
    auto addLine = [&](size_t from, size_t to) {
        while (to > from && static_cast<unsigned char>(text[to - 1]) <= ' ') --to;
        // The break is written in front of each line but the first, which is why none follows the
        // last line.
        if (!first) out += "\r\n";
        out.append(text, from, to - from);
        first = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        addLine(start, i);
        // Steps over the LF of a CR LF pair; otherwise it would count as a second break and add an
        // empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) addLine(start, text.size());
    text = std::move(out);
}

void PageTemplateFileName(const AnsiString& templatePath, AnsiString& name) {
    // Template file names may spell a blank as "32".
    static const std::pair<const char*, const char*> table[] = {
        {"O mnie", "aboutme"},           {"About_me", "about"},      {"O32nas", "about"},
        {"Moja galeria", "gallery"},     {"Gallery", "gallery"},     {"Linki", "links"},
        {"Links", "links"},              {"Strona główna", "index"}, {"Strona32glowna", "index"},
        {"Main", "index"},               {"Co32nowego", "news"},     {"Contact", "contact"},
        {"Kontakt", "contact"},          {"Dokument PHP", "php_document"}, {"Inne", "others"},
        {"Others", "others"},            {"Oferta", "offer"},        {"Sklep", "store"},
        {"Strona przeniesiona", "pagemoved"},
    };
    // Set before the lookup, so a template the table does not know keeps its own name.
    name = foundation::ExtractFileNameNoExt(templatePath);
    for (const auto& [known, page] : table) {
        // The table is UTF-8 source text, so each entry is converted before it is compared with
        // the ANSI name. The whole name must match: "Strona32glowna" gives "index".
        if (name == platform::Utf8ToAnsi(known)) {
            name = page;
            return;
        }
    }
}

// Searches again after each change until nothing matches. Positions from the search are 1-based,
// string indexes 0-based: a match at pos 5 with length 10 covers indexes 4 to 13.
void RemoveWildcardTags(std::string_view pattern, AnsiString& text) {
    int start = 1;
    for (;;) {
        int pos = -start;
        const int length = foundation::WildcardFind(text, pattern, pos);
        if (length <= 0 || pos <= 0) return;
        const size_t first = static_cast<size_t>(pos - 1);
        const size_t last = first + static_cast<size_t>(length) - 1;
        if (length >= 2 && last < text.size()) {
            const char beforeClose = text[last - 1];
            // In <meta name="generator" content="<?=v?>"> the shortest match ends at "?>".
            // Dropping that ">" and searching again from the same start lets the match run on to
            // the tag's own ">". Each such round shortens the text by one character, so the loop
            // ends.
            if (beforeClose == '?' || beforeClose == '%' || beforeClose == '#' || beforeClose == '-') {
                // The ">" closed an embedded script or comment, not the tag.
                text.erase(last, 1);
                continue;
            }
        }
        size_t count = static_cast<size_t>(length);
        // Taking the line break too avoids an empty line where the tag stood alone on its line.
        if (text.compare(first + count, 2, "\r\n") == 0) count += 2;
        text.erase(first, count);
        // The text behind the removed tag has moved up to pos, so the search goes on from there.
        start = pos;
    }
}

// Runs one pass per spelling over a copy. A tag with content first is matched only when that
// content begins with MSHTML.
AnsiString RemoveGeneratorMetas(const AnsiString& text) {
    AnsiString result = text;
    for (const char* pattern : {"<meta name=\"authoring-tool\"*>", "<meta name=\"generator\"*>",
                                "<meta http-equiv=\"generator\"*>", "<meta content=\"MSHTML*\" name=\"generator\"*>",
                                "<meta name=\"authoring_tool\"*>"})
        RemoveWildcardTags(pattern, result);
    return result;
}

bool IsEditableFileType(const AnsiString& path) {
    std::error_code ec;
    // The error_code overload does not throw. A path that does not exist counts as no folder and
    // is then judged by its extension alone.
    if (std::filesystem::is_directory(platform::AnsiToNativePath(path), ec)) return false;
    const AnsiString ext = documents::ExtractFileExtOf(path);
    if (ext.empty()) return false;
    return documents::MatchesExtensionList(ext, foundation::HTML_Files_Filter + ";" + language::GetSchemeFileMasks());
}

void SaveTextEncoded(const AnsiString& text, const AnsiString& path) {
    foundation::TEncodingCode code = foundation::DetectDeclaredEncoding(text);
    if (code == foundation::kEncUndetermined) code = foundation::DefaultEncodingSave;
    foundation::SaveStringToFile(path, foundation::EncodeToEncoding(text, code), false);
}

// Only the read is guarded by the try. The caller cannot tell an unreadable file from one whose
// text decodes to nothing.
AnsiString LoadTextDecoded(const AnsiString& path) {
    const foundation::TEncodingCode code = foundation::GetFileEncoding(path);
    AnsiString bytes;
    try {
        bytes = foundation::LoadFileToString(path);
    } catch (const std::exception&) {
        return {};
    }
    return foundation::DecodeFromEncoding(bytes, code, false);
}

// Writing is the last step, so an exception while reading, decoding or encoding leaves the file
// untouched. The marks collected while decoding are used again on the encoded bytes.
void ConvertFileToCharset(const AnsiString& path, const AnsiString& charset) {
    try {
        const foundation::TEncodingCode code = foundation::GetFileEncoding(path);
        // The references the file holds as text are written back as they were.
        documents::TLiteralMarks marks;
        AnsiString text = documents::DecodeMarkingLiterals(foundation::ReadWholeFile(path), code,
                                                           code != foundation::kEncUndetermined, marks);
        // Has to come before the encoding step, so that the new declaration is part of the bytes
        // written.
        documents::SetDeclaredEncoding(text, charset);
        const foundation::TEncodingCode target = documents::CharsetToEncoding(charset);
        std::string bytes = foundation::EncodeToEncoding(text, target);
        marks.RestoreEncoded(bytes, target);
        foundation::WriteWholeFile(bytes, path);
    } catch (const std::exception&) {
        // Silent by design: the caller converts many files and goes on.
    }
}

// The scan admits digits after an optional leading minus, so blanks and "+5" are refused. "-12"
// gives -12 and "007" gives 7.
int AskedNumber(std::string_view text) {
    if (text.empty()) return kNoNumber;
    size_t digitsFrom = text[0] == '-' ? 1 : 0;
    if (digitsFrom == text.size()) return kNoNumber;
    for (size_t i = digitsFrom; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return kNoNumber;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone do not make a number that fits: "99999999999" is out of range for a 32-bit int
    // and gives kNoNumber.
    if (ec != std::errc() || end != text.data() + text.size()) return kNoNumber;
    return value;
}

// The last dot divides the name: "page.tar.gz" gives "page.tar" and "gz", ".htaccess" gives an
// empty name and "htaccess". The outputs must not be the same object as fileName, which is read
// again after namePart is written.
void SplitFileNameForBox(const AnsiString& fileName, AnsiString& namePart, AnsiString& extension) {
    const size_t slash = fileName.find_last_of('/');
    const size_t from = slash == AnsiString::npos ? 0 : slash + 1;
    const size_t dot = fileName.find_last_of('.');
    // A dot in front of the last slash belongs to a folder: "a.b/readme" has its dot at 1 and the
    // name from 4, so the extension is empty.
    if (dot == AnsiString::npos || dot < from) {
        namePart = fileName.substr(from);
        extension.clear();
    } else {
        namePart = fileName.substr(from, dot - from);
        extension = fileName.substr(dot + 1);
    }
}

namespace {

// Goes over the text once, so a star inside the inserted part is not replaced again.
AnsiString ReplaceStars(const AnsiString& text, const AnsiString& by) {
    AnsiString out;
    for (char c : text) {
        if (c == '*')
            out += by;
        else
            out += c;
    }
    return out;
}

} // namespace

// For "a/page.html" the fields "*_old" and "*" give "page_old.html"; the folder is not part of the
// result.
AnsiString FileNameWithExt(const AnsiString& oldFileName, const AnsiString& nameField, const AnsiString& extField) {
    AnsiString oldName, oldExt;
    SplitFileNameForBox(oldFileName, oldName, oldExt);
    AnsiString name = ReplaceStars(nameField, oldName);
    AnsiString ext = ReplaceStars(extField, oldExt);
    if (name.empty()) {
        name = "." + ext;
        // The extension has just become the name; left in place it would be appended a second
        // time.
        ext.clear();
    }
    return ext.empty() ? name : name + "." + ext;
}

// Built on the first call and kept until the program ends, so callers may hold the reference.
const std::vector<AnsiString>& CustomFileFilterChoices() {
    static const std::vector<AnsiString> choices = {
        "*.htm",  "*.html", "*.shtm", "*.shtml", "*.css",  "*.less",  "*.scss", "*.php",  "*.php3", "*.php4",
        "*.phtml", "*.phtm3", "*.php5", "*.phtml5", "*.xml", "*.rss", "*.sql", "*.query", "*.pl", "*.js",
        "*.json", "*.vbs",  "*.asp",  "*.asa",   "*.cfm",  "*.cfml",  "*.pm",   "*.cgi",  "*.cdf",  "*.gif",
        "*.jpg",  "*.jpeg", "*.png",  "*.avi",   "*.mpg",  "*.wav",   "*.mid",  "*.mp3",  "*.class", "*.java",
        "*.vb"};
    return choices;
}

} // namespace app
