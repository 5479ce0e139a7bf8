// Declared character set rewrite.
#include "documents/declared_charset.h"

#include "foundation/wildcard.h"
#include "language/tag.h"

namespace documents {

using namespace foundation;
using language::TTag;

namespace {

// The first match of a search pattern, letter case ignored: start (0-based) and length.
bool FindFirst(const AnsiString& text, const char* pattern, size_t& start, size_t& length)
{
    const AnsiString compiled = CompileSearchPattern(pattern);
    int pos = -1;
    const int found = compiled.empty() ? 0 : FindPattern(text, compiled, pos);
    if (found <= 0 || pos <= 0)
        return false;
    start = static_cast<size_t>(pos - 1);
    length = static_cast<size_t>(found);
    return true;
}

bool RewriteXmlDeclaration(AnsiString& text, const AnsiString& charset)
{
    size_t start = 0, length = 0;
    if (!FindFirst(text, "<?xml[^>]*?>", start, length))
        return false;
    TTag tag = TTag::CreateFromText(text.substr(start, length));
    tag.CaseMode = TTag::kAsIs;
    tag.HtmlMode = true;
    tag.RemoveArgument("ENCODING", false);
    tag.AddArgument("encoding", charset);
    AnsiString rendered = tag.GetOpenTag();
    rendered.replace(rendered.size() - 1, 1, "?>");
    text.replace(start, length, rendered);
    return true;
}

bool RewriteMeta(AnsiString& text, const char* pattern, const char* attribute, const AnsiString& value)
{
    size_t start = 0, length = 0;
    if (!FindFirst(text, pattern, start, length))
        return false;
    const AnsiString original = text.substr(start, length);
    TTag tag = TTag::CreateFromText(original);
    tag.CaseMode = TTag::kAsIs;
    tag.HtmlMode = !(original.size() >= 2 && original[original.size() - 2] == '/');
    AnsiString name = attribute;
    if (const int i = tag.IndexOfArgument(attribute, false); i >= 0)
        name = tag.Arguments[static_cast<size_t>(i)].Name;
    tag.RemoveArgument(attribute, false);
    tag.AddArgument(name, value);
    text.replace(start, length, tag.GetEmptyTag());
    return true;
}

// A content-type META of another media type (application/xhtml+xml, ...) whose CONTENT
// carries a charset parameter: the charset changes, the media type stays as written.
bool RewriteOtherContentMeta(AnsiString& text, const AnsiString& charset)
{
    size_t start = 0, length = 0;
    if (!FindFirst(text, "<meta[^>]*content=[^>]*;[^>]*charset=[^>]*>", start, length))
        return false;
    const AnsiString content = TTag::CreateFromText(text.substr(start, length)).GetArgumentValue("CONTENT", false);
    const size_t semicolon = content.find(';');
    if (semicolon == AnsiString::npos ||
        TTag::ConvertCase(content.substr(semicolon), TTag::kUpper).find("CHARSET=") == AnsiString::npos)
        return false;
    AnsiString media = content.substr(0, semicolon);
    const size_t first = media.find_first_not_of(" \t");
    media = first == AnsiString::npos ? AnsiString() : media.substr(first, media.find_last_not_of(" \t") - first + 1);
    return RewriteMeta(text, "<meta[^>]*content=[^>]*;[^>]*charset=[^>]*>", "CONTENT", media + "; charset=" + charset);
}

size_t FindIgnoringCase(const AnsiString& text, const AnsiString& what, size_t from)
{
    const AnsiString upper = TTag::ConvertCase(text, TTag::kUpper);
    return upper.find(TTag::ConvertCase(what, TTag::kUpper), from);
}

void ReplaceEveryIgnoringCase(AnsiString& text, const AnsiString& what, const AnsiString& with)
{
    size_t at = FindIgnoringCase(text, what, 0);
    while (at != AnsiString::npos) {
        text.replace(at, what.size(), with);
        at = FindIgnoringCase(text, what, at + with.size());
    }
}

} // namespace

void SetXmlDeclarationEncoding(AnsiString& text, const AnsiString& charset) { RewriteXmlDeclaration(text, charset); }

void SetDeclaredEncoding(AnsiString& text, const AnsiString& charset)
{
    const bool xml = RewriteXmlDeclaration(text, charset);
    if (RewriteMeta(text, "<meta[^>]*content=[^>]*text/html;[^>]*charset=[^>]*>", "CONTENT",
                    "text/html; charset=" + charset))
        return;
    if (RewriteOtherContentMeta(text, charset))
        return;
    if (RewriteMeta(text, "<meta[^>]*charset=[^>]*>", "CHARSET", charset))
        return;
    if (xml)
        return;
    TTag meta;
    meta.SetFormatForActiveDocument();
    meta.Name = "META";
    meta.AddArgument("HTTP-EQUIV", "Content-type");
    meta.AddArgument("CONTENT", "text/html; charset=" + charset);
    const uint8_t caseMode = meta.CaseMode;
    // The inserted text takes the document's letter case throughout.
    auto format = [&](const AnsiString& s) { return TTag::ConvertCase(s, caseMode); };
    const AnsiString metaText = format(meta.GetEmptyTag());
    if (FindIgnoringCase(text, "<HEAD>", 0) != AnsiString::npos)
        ReplaceEveryIgnoringCase(text, "<HEAD>", format("<HEAD>") + "\r\n" + metaText);
    else if (FindIgnoringCase(text, "<HTML>", 0) != AnsiString::npos)
        ReplaceEveryIgnoringCase(text, "<HTML>",
                                 format("<HTML>") + "\r\n" + format("<HEAD>") + "\r\n" + metaText + "\r\n" +
                                     format("</HEAD>"));
}

} // namespace documents
