// The encoding a text declares and the order in which a file's encoding is chosen.
#include "foundation/encoding_detection.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "foundation/wildcard.h"

namespace foundation {

namespace {

// ---- Declarations ----

AnsiString AsciiUpper(std::string_view text)
{
    AnsiString upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && AsciiUpper(a) == AsciiUpper(b);
}

// A start tag read the way the declaration steps need it: the name as it stands and the
// attributes in order (a value in double or single quotes, or up to a blank or ">").
struct StartTag {
    std::string_view name;
    std::vector<std::pair<std::string_view, std::string_view>> attributes;

    const std::string_view* Find(std::string_view attribute) const
    {
        for (const auto& [key, value] : attributes)
            if (EqualsIgnoringAsciiCase(key, attribute))
                return &value;
        return nullptr;
    }
    std::string_view Value(std::string_view attribute) const
    {
        const std::string_view* value = Find(attribute);
        return value ? *value : std::string_view();
    }
};

bool IsTagBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

StartTag ParseStartTag(std::string_view text)
{
    StartTag tag;
    size_t i = !text.empty() && text[0] == '<' ? 1 : 0;
    const size_t n = text.size();
    const size_t nameStart = i;
    while (i < n && !IsTagBlank(text[i]) && text[i] != '>' && text[i] != '/')
        ++i;
    tag.name = text.substr(nameStart, i - nameStart);
    while (i < n) {
        while (i < n && (IsTagBlank(text[i]) || text[i] == '/'))
            ++i;
        if (i >= n || text[i] == '>')
            break;
        const size_t keyStart = i;
        while (i < n && !IsTagBlank(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/')
            ++i;
        const std::string_view key = text.substr(keyStart, i - keyStart);
        size_t j = i;
        while (j < n && IsTagBlank(text[j]))
            ++j;
        std::string_view value;
        if (j < n && text[j] == '=') {
            i = j + 1;
            while (i < n && IsTagBlank(text[i]))
                ++i;
            if (i < n && (text[i] == '"' || text[i] == '\'')) {
                const char quote = text[i++];
                const size_t close = text.find(quote, i);
                const size_t end = close == std::string_view::npos ? n : close;
                value = text.substr(i, end - i);
                i = end == n ? n : end + 1;
            } else {
                const size_t valueStart = i;
                while (i < n && !IsTagBlank(text[i]) && text[i] != '>')
                    ++i;
                value = text.substr(valueStart, i - valueStart);
            }
        }
        if (!key.empty())
            tag.attributes.emplace_back(key, value);
        else if (i < n && text[i] == '=')
            ++i;  // a stray "=": step over it
    }
    return tag;
}

struct DeclarationPatterns {
    AnsiString xml = CompileSearchPattern("<?xml[^>]*encoding=\"[^>\" ]*\"[^>]*?>");
    AnsiString metaHtml = CompileSearchPattern("<meta[^>]*content=[^>]*text/html;[^>]*charset=[^>]*>");
    AnsiString metaXhtml =
        CompileSearchPattern("<meta[^>]*content=[^>]*application/xhtml+xml;[^>]*charset=[^>]*>");
    AnsiString metaCharset = CompileSearchPattern("<meta[^>]*charset=[^>]*>");
};

const DeclarationPatterns& Patterns()
{
    static const DeclarationPatterns patterns;
    return patterns;
}

// The first match of a compiled pattern, ignoring letter case; empty when none.
std::string_view FirstMatch(std::string_view text, const AnsiString& compiled)
{
    if (compiled.empty() || text.empty())
        return {};
    int pos = -1;
    const int length = FindPattern(text, compiled, pos);
    if (length <= 0 || pos <= 0)
        return {};
    return text.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(length));
}

// Step 2: a leading "@charset" rule with its name in quotes.
std::string_view CssCharset(std::string_view text)
{
    if (text.size() < 8 || !EqualsIgnoringAsciiCase(text.substr(0, 8), "@CHARSET"))
        return {};
    size_t i = 8;
    while (i < text.size() && (text[i] == '\r' || text[i] == '\n' || text[i] == ' '))
        ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
        return {};
    const size_t close = text.find(text[i], i + 1);
    if (close == std::string_view::npos)
        return {};
    return text.substr(i + 1, close - i - 1);
}

// Steps 5 and 6: a META element of the http-equiv form; the whole content value.
AnsiString HttpEquivCharset(std::string_view text, const AnsiString& compiled)
{
    const std::string_view match = FirstMatch(text, compiled);
    if (match.empty())
        return {};
    const StartTag tag = ParseStartTag(match);
    if (AsciiUpper(tag.name) != "META" || !tag.Find("HTTP-EQUIV"))
        return {};
    return AsciiUpper(tag.Value("CONTENT"));
}

// The declared charset text, empty when the text declares none.
AnsiString DeclaredCharset(std::string_view text)
{
    if (const std::string_view css = CssCharset(text); !css.empty())
        return AnsiString(css);
    const DeclarationPatterns& patterns = Patterns();
    if (const std::string_view xml = FirstMatch(text, patterns.xml); !xml.empty()) {
        const std::string_view encoding = ParseStartTag(xml).Value("ENCODING");
        if (!encoding.empty())
            return AnsiString(encoding);
    }
    if (text.substr(0, 100).find("<?xml") != std::string_view::npos)
        return "utf-8";
    if (AnsiString charset = HttpEquivCharset(text, patterns.metaHtml); !charset.empty())
        return charset;
    if (AnsiString charset = HttpEquivCharset(text, patterns.metaXhtml); !charset.empty())
        return charset;
    if (const std::string_view meta = FirstMatch(text, patterns.metaCharset); !meta.empty()) {
        const StartTag tag = ParseStartTag(meta);
        if (AsciiUpper(tag.name) == "META")
            return AsciiUpper(tag.Value("CHARSET"));
    }
    return {};
}

// ---- Opening order ----

std::mutex& SourcesMutex()
{
    static std::mutex mutex;
    return mutex;
}

EncodingSources& InstalledSources()
{
    static EncodingSources sources;
    return sources;
}

EncodingSources Sources()
{
    std::lock_guard lock(SourcesMutex());
    return InstalledSources();
}

TEncodingCode CompanionEncoding(const EncodingSources& sources, const AnsiString& path)
{
    return sources.companionEncoding ? NormalizedEncodingCode(sources.companionEncoding(path))
                                     : kEncUndetermined;
}

// Step 4 and 5 without the guess: the project's encoding, else the default for opening.
TEncodingCode ProjectOrDefaultEncoding(const EncodingSources& sources, const AnsiString& path)
{
    if (sources.projectEncoding) {
        const std::optional<TEncodingCode> project = sources.projectEncoding(path);
        if (project && NormalizedEncodingCode(*project) != kEncUndetermined)
            return *project;
    }
    return NormalizedEncodingCode(DefaultEncodingOpen);
}

TEncodingCode RemoteServerEncoding(const EncodingSources& sources, const AnsiString& path)
{
    if (!IsRemotePath(path) || !sources.serverNameForUrl || !sources.serverEncoding)
        return kEncUndetermined;
    const AnsiString name = sources.serverNameForUrl(path);
    if (name.empty())
        return kEncUndetermined;
    const std::optional<TEncodingCode> code = sources.serverEncoding(name);
    return code ? NormalizedEncodingCode(*code) : kEncUndetermined;
}

} // namespace

TEncodingCode CharsetToEncoding(std::string_view charset)
{
    static constexpr std::pair<const char*, TEncodingCode> kNames[] = {
        {"ISO-8859-1", 4}, {"ISO-8859-2", 5}, {"ISO-8859-3", 6}, {"ISO-8859-4", 7},
        {"ISO-8859-5", 8}, {"ISO-8859-6", 9}, {"ISO-8859-7", 10}, {"ISO-8859-8", 11},
        {"ISO-8859-9", 12}, {"UTF-8", kEncUtf8}, {"UTF-16", kEncUtf16LE}, {"WINDOWS-", kEncAnsi},
    };
    const AnsiString upper = AsciiUpper(charset);
    for (const auto& [name, code] : kNames)
        if (upper.find(name) != AnsiString::npos)
            return code;
    return kEncUndetermined;
}

TEncodingCode DetectDeclaredEncoding(std::string_view text)
{
    if (text.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(text[0]);
        const auto b1 = static_cast<unsigned char>(text[1]);
        if (b0 == 0xFE && b1 == 0xFF)
            return kEncUtf16BE;
        if (b0 == 0xFF && b1 == 0xFE)
            return kEncUtf16LE;
        if (text.size() >= 3 && b0 == 0xEF && b1 == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
            return kEncUtf8;
    }
    return CharsetToEncoding(DeclaredCharset(text));
}

void SetEncodingSources(EncodingSources sources)
{
    std::lock_guard lock(SourcesMutex());
    InstalledSources() = std::move(sources);
}

TEncodingCode GetFileEncoding(const AnsiString& path)
{
    const EncodingSources sources = Sources();
    TEncodingCode code = CompanionEncoding(sources, path);
    if (code == kEncUndetermined && path != kUntitledDocumentName) {
        try {
            code = DetectDeclaredEncoding(LoadFileToString(path));
        } catch (const Error&) {
            // Unreadable: it declares nothing; the caller's own read reports the failure.
        }
    }
    if (code == kEncUndetermined)
        code = ProjectOrDefaultEncoding(sources, path);
    return code;
}

TEncodingCode GetRemoteServerEncoding(const AnsiString& path)
{
    return RemoteServerEncoding(Sources(), path);
}

OpeningEncoding ChooseOpeningEncoding(const AnsiString& path, std::string_view bytes, bool reloading)
{
    const EncodingSources sources = Sources();
    if (const TEncodingCode companion = CompanionEncoding(sources, path); companion != kEncUndetermined)
        return {companion, true};
    TEncodingCode code = DetectDeclaredEncoding(bytes);
    if (code == kEncUndetermined && !reloading)
        code = RemoteServerEncoding(sources, path);
    if (code == kEncUndetermined)
        code = ProjectOrDefaultEncoding(sources, path);
    if (code == kEncUndetermined && !reloading && UseTryToGuessEncoding && sources.guessEncoding)
        code = NormalizedEncodingCode(sources.guessEncoding(bytes, path));
    return {code, false};
}

} // namespace foundation
