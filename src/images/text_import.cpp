#include "images/text_import.h"

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <filesystem>

#include "foundation/dates.h"
#include "foundation/encoding_detection.h"
#include "foundation/encodings.h"
#include "foundation/escaping.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/source_scan.h"
#include "foundation/text_replace.h"
#include "foundation/ui_language.h"
#include "images/image_files.h"
#include "platform/ansi_text.h"

namespace images {

namespace {

namespace fs = std::filesystem;

AnsiString TextImportAnsi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

AnsiString Upper(std::string_view s) { return platform::QStringToAnsi(platform::AnsiToQString(AnsiString(s)).toUpper()); }
AnsiString Lower(std::string_view s) { return platform::QStringToAnsi(platform::AnsiToQString(AnsiString(s)).toLower()); }

// Fills each "%s" (or "%S", after upper-casing) in order.
AnsiString Fill(AnsiString text, std::initializer_list<std::string_view> values)
{
    size_t at = 0;
    for (std::string_view value : values) {
        size_t found = AnsiString::npos;
        for (size_t i = at; i + 1 < text.size(); ++i)
            if (text[i] == '%' && (text[i + 1] == 's' || text[i + 1] == 'S')) {
                found = i;
                break;
            }
        if (found == AnsiString::npos)
            break;
        text.replace(found, 2, value);
        at = found + value.size();
    }
    return text;
}

// "&", "<" and ">" of bytes in an ASCII-compatible encoding.
std::string EscapeBytes(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (char c : bytes) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

bool IsWellFormedUtf8(std::string_view bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !decoder.hasError();
}

struct Source {
    std::string bytes;  // in an ASCII-compatible encoding, without a byte-order mark
    foundation::TEncodingCode code = foundation::kEncAnsi;
};

// The source in a form whose markup characters are single bytes: UTF-16 turns into UTF-8
// (the same characters), every other encoding stays as it is.
Source Normalised(const std::string& bytes)
{
    Source source;
    const foundation::TEncodingCode declared = foundation::DetectDeclaredEncoding(bytes);
    auto startsWith = [&](std::string_view mark) { return bytes.compare(0, mark.size(), mark) == 0; };
    const bool marked = startsWith("\xFF\xFE") || startsWith("\xFE\xFF");
    if (marked || declared == foundation::kEncUtf16LE || declared == foundation::kEncUtf16BE) {
        const bool little = marked ? startsWith("\xFF\xFE") : declared == foundation::kEncUtf16LE;
        std::u16string units;
        for (size_t i = marked ? 2 : 0; i + 1 < bytes.size(); i += 2)
            units.push_back(char16_t(little ? (uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8)
                                            : (uint8_t(bytes[i]) << 8 | uint8_t(bytes[i + 1]))));
        source.bytes = QString::fromStdU16String(units).toStdString();
        source.code = foundation::kEncUtf8;
    } else if (startsWith("\xEF\xBB\xBF")) {
        source.bytes = bytes.substr(3);
        source.code = foundation::kEncUtf8;
    } else if (declared != foundation::kEncUndetermined &&
               // A text that only mentions an XML declaration is not UTF-8 for that.
               (declared != foundation::kEncUtf8 || IsWellFormedUtf8(bytes))) {
        source.bytes = bytes;
        source.code = declared;
    } else {
        source.bytes = bytes;
        source.code = IsWellFormedUtf8(bytes) ? foundation::kEncUtf8 : foundation::kEncAnsi;
    }
    return source;
}

AnsiString Decode(std::string_view bytes, foundation::TEncodingCode code)
{
    return foundation::DecodeFromEncoding(bytes, code, true);
}

foundation::TEncodingCode ImportEncoding(std::string_view escapedBytes, const TImportSettings& s)
{
    foundation::TEncodingCode code = s.AutoEncoding ? foundation::DetectDeclaredEncoding(escapedBytes)
                                                    : EncodingOfItem(s.EncodingItem);
    if (code == foundation::kEncUndetermined)
        code = s.DefaultEncodingSave;
    // A page always says what it is written in: without a default, the ANSI code page.
    return code == foundation::kEncUndetermined ? foundation::kEncAnsi : code;
}

AnsiString LinkStyle(const TImportSettings& s) { return s.StyleMethod == 0 ? s.LinksStyle : AnsiString(); }

AnsiString Decorate(const AnsiString& text, const TImportSettings& s)
{
    return foundation::DecorateEmails(foundation::DecorateUrls(text, LinkStyle(s), 63), LinkStyle(s));
}

// The page around a body, declared and encoded into the import encoding.
std::string Page(const AnsiString& body, const AnsiString& title, const TImportSettings& s,
                 foundation::TEncodingCode encoding)
{
    const AnsiString crlf = "\r\n";
    AnsiString page;
    if (s.Xhtml)
        page = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
               "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">" + crlf +
               "<html xmlns=\"http://www.w3.org/1999/xhtml\">";
    else
        page = CaseTag("<HTML>", s);
    page += crlf + CaseTag("<HEAD>", s) + crlf + CaseTag("<TITLE>", s) + EscapeHtmlValue(title) + CaseTag("</TITLE>", s) + crlf;
    // The page declares the encoding it is written in.
    AnsiString meta = CaseTag("<META HTTP-EQUIV=\"%s\" CONTENT=\"%s\">", s);
    if (s.Xhtml)
        meta.replace(meta.size() - 1, 1, s.XmlSpaceBeforeSlash ? " />" : "/>");
    page += Fill(meta, {"Content-Type", "text/html; charset=" + foundation::GetCharsetName(encoding)}) + crlf;
    if (s.StyleMethod == 1) {
        if (s.CopyCSS) {
            AnsiString link = CaseTag("<link rel=\"%s\" href=\"%s\" type=\"%s\">", s);
            if (s.Xhtml)  // an XHTML page is XML: the element is closed
                link.replace(link.size() - 1, 1, s.XmlSpaceBeforeSlash ? " />" : "/>");
            const size_t slash = s.CSSPath.rfind('/');
            page += Fill(link, {"stylesheet", EscapeHtmlValue(s.CSSPath.substr(slash == AnsiString::npos ? 0 : slash + 1)),
                                "text/css"}) +
                    crlf;
        } else {
            AnsiString sheet;
            try {
                sheet = foundation::LoadFileToString(s.CSSPath);
            } catch (const std::exception&) {
                // The sheet was there when the page was checked; a sheet gone since adds nothing.
            }
            page += Fill(CaseTag("<STYLE TYPE=\"%s\">", s), {"text/css"}) + crlf + "<!--" + crlf + sheet + crlf + "-->" +
                    crlf + CaseTag("</STYLE>", s) + crlf;
        }
    }
    page += CaseTag("</HEAD>", s) + crlf + CaseTag("<BODY>", s) + crlf + body + crlf;
    page += EmptyTag("HR", s) + Fill(CaseTag("<DIV STYLE=\"%s\">", s), {"font-size: xx-small; text-align: right"});
    const AnsiString link = Fill(CaseTag("<A STYLE=\"%s\" HREF=\"%s\">", s), {"font-size: xx-small", EscapeHtmlValue(MakerAddress())});
    const AnsiString product = "Vorlan V6 (" + foundation::GetVersionText() + ")";
    page += Fill(TextImportAnsi("Dokument przekształcony na HTML %s za pomocą %s%s%s"),
                 {EmptyTag("BR", s), link, product, CaseTag("</A></DIV>", s)});
    page += crlf + CaseTag("</BODY>", s) + crlf + CaseTag("</HTML>", s) + crlf;
    return foundation::EncodeToEncoding(page, encoding);
}

std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

} // namespace

foundation::TEncodingCode EncodingOfItem(int item)
{
    switch (item) {
    case 1: return foundation::kEncUtf8;
    case 2: return foundation::kEncUtf16BE;
    default:
        if (item >= 3 && item <= 11)
            return foundation::TEncodingCode(foundation::kEncIso8859_1 + (item - 3));
        return foundation::kEncUndetermined;
    }
}

char CsvSeparatorChar(const TImportSettings& s)
{
    switch (s.CsvSeparator) {
    case 0: return '\r';
    case 1: return ',';
    case 2: return ';';
    case 3: return '\t';
    case 4: return ' ';
    default: return s.CsvChar.empty() ? ',' : s.CsvChar[0];
    }
}

AnsiString CaseTag(std::string_view text, const TImportSettings& s)
{
    return s.Xhtml || s.TagsLowerCase ? Lower(text) : Upper(text);
}

AnsiString EmptyTag(std::string_view name, const TImportSettings& s)
{
    AnsiString tag = "<";
    tag.append(name);
    tag.append(!s.Xhtml ? ">" : s.XmlSpaceBeforeSlash ? " />" : "/>");
    return s.Xhtml || s.TagsLowerCase ? Lower(tag) : Upper(tag);
}

AnsiString EscapeHtmlValue(std::string_view text) { return foundation::EscapeHtmlText(text); }

AnsiString MakerAddress()
{
    return "https://www.orbel.software/rd.php?p=page&bid=vorlan6&os=win&lang=" + foundation::UiLanguageCode();
}

namespace {

// Whether XML can hold the character (as itself or as a reference).
bool IsXmlChar(unsigned long cp)
{
    return cp == '\t' || cp == '\r' || cp == '\n' || (cp >= 0x20 && cp < 0xD800) || (cp >= 0xE000 && cp < 0xFFFE) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

// XML cannot hold control characters other than tab and the line breaks, U+FFFE, U+FFFF or
// lone surrogates, not even as references: an XHTML page drops them so that it stays
// well-formed. The characters outside the code page are references here ("&#65534;"); the
// source's own "&" is escaped already, so every reference is one of those.
AnsiString WithoutXmlControls(AnsiString text, const TImportSettings& s)
{
    if (!s.Xhtml)
        return text;
    std::erase_if(text, [](char c) { return !IsXmlChar(static_cast<unsigned char>(c)); });
    for (size_t at = text.find("&#"); at != AnsiString::npos; at = text.find("&#", at)) {
        size_t end = at + 2;
        unsigned long cp = 0;
        while (end < text.size() && end - at < 12 && text[end] >= '0' && text[end] <= '9')
            cp = cp * 10 + unsigned(text[end++] - '0');
        if (end > at + 2 && end < text.size() && text[end] == ';' && !IsXmlChar(cp))
            text.erase(at, end + 1 - at);
        else
            at += 2;
    }
    return text;
}

} // namespace

AnsiString ReadEscapedSource(const std::string& bytes, const TImportSettings& s,
                             foundation::TEncodingCode& importEncoding)
{
    const Source source = Normalised(bytes);
    const std::string escaped = EscapeBytes(source.bytes);
    // What a mark or declaration of the source still says once its tags are escaped.
    importEncoding = ImportEncoding(bytes.substr(0, 3) == "\xEF\xBB\xBF" ? "\xEF\xBB\xBF" + escaped : escaped, s);
    return WithoutXmlControls(Decode(escaped, source.code), s);
}

std::string TextToHtml(const std::string& sourceBytes, const AnsiString& title, const TImportSettings& s)
{
    foundation::TEncodingCode encoding = foundation::kEncUndetermined;
    AnsiString text = ReadEscapedSource(sourceBytes, s, encoding);
    if (s.UrlToLink)
        text = Decorate(text, s);
    const AnsiString style = s.StyleMethod == 0 ? s.TextStyle : AnsiString();
    AnsiString body;
    if (!s.PreForm) {
        body = style.empty() ? CaseTag("<DIV>", s) : Fill(CaseTag("<DIV style=\"%s\">", s), {EscapeHtmlValue(style)});
        foundation::ReplaceAllExact(text, "\r\n", "\r");
        foundation::ReplaceAllExact(text, "\n", "\r");
        foundation::ReplaceAllExact(text, "\r", EmptyTag("BR", s) + "\r\n");
        body += text + CaseTag("</div>", s);
    } else {
        body = (style.empty() ? CaseTag("<PRE>", s) : Fill(CaseTag("<PRE style=\"%s\">", s), {EscapeHtmlValue(style)})) +
               "\r\n" + text + "\r\n" + CaseTag("</PRE>", s);
    }
    return Page(body, title, s, encoding);
}

std::string CsvToHtml(const std::string& sourceBytes, const AnsiString& title, const TImportSettings& s)
{
    const Source source = Normalised(sourceBytes);
    const foundation::TEncodingCode encoding =
        ImportEncoding(sourceBytes.substr(0, 3) == "\xEF\xBB\xBF" ? "\xEF\xBB\xBF" + EscapeBytes(source.bytes)
                                                                  : EscapeBytes(source.bytes),
                       s);
    const char separator = CsvSeparatorChar(s);
    const AnsiString style = s.StyleMethod == 0 ? s.TextStyle : AnsiString();
    AnsiString rows;
    int r = 0;
    // Cells are split before anything is escaped, so an escaped character never cuts one.
    for (std::string_view line : Lines(source.bytes)) {
        rows += CaseTag("<TR>", s) + "\r\n";
        size_t pos = 0;
        int c = 0;
        do {
            // A separator inside double quotes belongs to its cell, quotes and all.
            size_t end = pos;
            for (bool quoted = false; end < line.size() && (quoted || line[end] != separator); ++end)
                if (line[end] == '"')
                    quoted = !quoted;
            const std::string_view cell = line.substr(pos, end - pos);
            pos = end + 1;
            const AnsiString name = (r == 0 && s.FixedRow) || (c == 0 && s.FixedCol) ? "TH" : "TD";
            const AnsiString start = style.empty()
                                         ? Fill(CaseTag("<%s>", s), {CaseTag(name, s)})
                                         : Fill(CaseTag("<%s style=\"%s\">", s), {CaseTag(name, s), EscapeHtmlValue(style)});
            // An address ends where its cell ends: links are found in each cell alone.
            AnsiString content = WithoutXmlControls(Decode(EscapeBytes(cell), source.code), s);
            if (s.CsvUrlToLink)
                content = Decorate(content, s);
            rows += "\t" + start + content +
                    Fill(CaseTag("</%s>", s), {CaseTag(name, s)}) +
                    "\r\n";
            ++c;
        } while (pos < line.size());
        rows += CaseTag("</TR>", s) + "\r\n";
        ++r;
    }
    const AnsiString table = s.TableTag + "\r\n" + rows + "\r\n" + CaseTag("</table>", s) + "\r\n";
    return Page(table, title, s, encoding);
}

bool ImportTextFiles(const std::vector<AnsiString>& files, bool csv, const TImportSettings& s, const TImportUi& ui,
                     std::vector<AnsiString>& written)
{
    auto ask = [&](const AnsiString& text) { return ui.AskYesNo && ui.AskYesNo(text) == 1; };
    const AnsiString folder = EnsureTrailingBackslash(s.DestFolder);
    for (size_t i = 0; i < files.size(); ++i) {
        if (ui.StopRequested && ui.StopRequested() && ask(TextImportAnsi("Czy chcesz przerwać importowanie?")))
            return false;
        const AnsiString& path = files[i];
        if (ui.Progress)
            ui.Progress(int(i) + 1, path);
        const size_t slash = path.rfind('/');
        const AnsiString name = path.substr(slash == AnsiString::npos ? 0 : slash + 1);
        std::string bytes;
        try {
            bytes = foundation::ReadWholeFile(path);
        } catch (const std::exception&) {
            // A file that is gone (or cannot be read) is never imported as an empty page.
            if (!ask(TextImportAnsi("Plik o nazwie \"") + name +
                     TextImportAnsi("\" nie istnieje! Czy chcesz kontynuować importowanie pozostałych plików?")))
                return false;
            continue;
        }
        const AnsiString title = FileNameWithoutExt(name);
        const std::string page = csv ? CsvToHtml(bytes, title, s) : TextToHtml(bytes, title, s);
        AnsiString target = folder + title + ".html";
        if (foundation::FileExistsSafe(target) &&
            !ask(TextImportAnsi("Plik o nazwie \"") + title + ".html" + TextImportAnsi("\" istnieje już w folderze \"") + folder +
                 TextImportAnsi("\". Czy chcesz go zastąpić?"))) {
            const std::optional<AnsiString> other = ui.AskTargetFile ? ui.AskTargetFile(folder) : std::nullopt;
            if (!other || other->empty()) {
                if (!ask(TextImportAnsi("Nie wskazałeś pliku. Import tego dokumentu został pominięty. Czy chcesz kontynuować dla "
                              "pozostałych?")))
                    return false;
                continue;
            }
            target = *other;
        }
        if (foundation::SaveStringToFile(target, page, false))
            written.push_back(target);
    }
    if (s.StyleMethod == 1 && s.CopyCSS && !s.CSSPath.empty()) {
        const size_t slash = s.CSSPath.rfind('/');
        const AnsiString copy = folder + s.CSSPath.substr(slash == AnsiString::npos ? 0 : slash + 1);
        std::error_code ec;
        const fs::path from(platform::AnsiToNativePath(s.CSSPath)), to(platform::AnsiToNativePath(copy));
        if (!fs::equivalent(from, to, ec)) {
            // Another sheet of that name is replaced only when the user says so.
            bool other = false;
            try {
                other = fs::exists(to, ec) && foundation::ReadWholeFile(copy) != foundation::ReadWholeFile(s.CSSPath);
            } catch (const std::exception&) {
                other = true;
            }
            if (!other || ask(TextImportAnsi("Plik o nazwie \"") + copy.substr(folder.size()) + TextImportAnsi("\" istnieje już w folderze \"") +
                              folder + TextImportAnsi("\". Czy chcesz go zastąpić?"))) {
                try {
                    foundation::CopyFileAtomically(s.CSSPath, copy);
                } catch (const std::exception& e) {
                    if (ui.ShowError)
                        ui.ShowError(TextImportAnsi("Błąd!"), e.what());
                }
            }
        }
    }
    return true;
}

} // namespace images
