// The link dialog's logic (TOdnosnikFields).
#include "dialogs/link_markup.h"

#include "language/lang_text.h"

namespace dialogs {

namespace {

AnsiString LinkMarkupTrim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return AnsiString(s.substr(a, b - a));
}

void RemoveAllNoCase(AnsiString& text, std::string_view what) {
    const AnsiString w = language::LowerText(what);
    for (size_t at; (at = language::LowerText(text).find(w)) != AnsiString::npos;) text.erase(at, what.size());
}

// The text after `key` up to the next "&" (or the end).
AnsiString ValueAfter(std::string_view rest, size_t keyAt, size_t keyLength) {
    const size_t from = keyAt + keyLength;
    const size_t amp = rest.find('&', from);
    return AnsiString(rest.substr(from, amp == std::string_view::npos ? std::string_view::npos : amp - from));
}

} // namespace

AnsiString MailtoEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    AnsiString out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~' || c == '@') {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

AnsiString MailtoDecode(std::string_view text) {
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    AnsiString out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() + 0 && digit(text[i + 1]) >= 0 && digit(text[i + 2]) >= 0) {
            out += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

AnsiString BuildMailto(const TOdnosnikFields& f) {
    if (f.Mail.empty()) return {};
    AnsiString query;
    if (!f.Copy.empty()) query += (f.Bcc ? "&bcc=" : "&cc=") + MailtoEncode(f.Copy);
    if (!f.Subject.empty()) query += "&subject=" + MailtoEncode(f.Subject);
    if (!f.Body.empty()) query += "&body=" + MailtoEncode(f.Body);
    if (!query.empty()) query[0] = '?';
    return "mailto:" + f.Mail + query;
}

void ParseMailto(std::string_view href, TOdnosnikFields& f) {
    const std::string_view rest = href.size() > 7 ? href.substr(7) : std::string_view();
    const AnsiString lower = language::LowerText(rest);
    const size_t question = rest.find('?');
    f.Mail = AnsiString(question == std::string_view::npos ? rest : rest.substr(0, question));
    f.Subject.clear();
    f.Copy.clear();
    f.Body.clear();
    f.Bcc = false;
    if (question == std::string_view::npos) return;
    if (const size_t at = lower.find("subject="); at != AnsiString::npos) f.Subject = MailtoDecode(ValueAfter(rest, at, 8));
    if (const size_t at = lower.find("bcc="); at != AnsiString::npos) {
        f.Bcc = true;
        f.Copy = MailtoDecode(ValueAfter(rest, at, 4));
    } else if (const size_t cc = lower.find("cc="); cc != AnsiString::npos) {
        f.Copy = MailtoDecode(ValueAfter(rest, cc, 3));
    }
    if (const size_t at = lower.find("body="); at != AnsiString::npos) f.Body = MailtoDecode(ValueAfter(rest, at, 5));
}

// Trimmed, with runs of blanks left by removed words made one (repeated OKs never widen it).
AnsiString Tidy(std::string_view text) {
    AnsiString collapsed;
    for (const char c : LinkMarkupTrim(text))
        if (!(c == ' ' && !collapsed.empty() && collapsed.back() == ' ')) collapsed += c;
    return collapsed;
}

AnsiString RelWithNofollow(std::string_view rel, bool on) {
    AnsiString text(rel);
    RemoveAllNoCase(text, "nofollow");
    if (on) text += " nofollow";
    return Tidy(text);
}

AnsiString RelForBlankTarget(std::string_view rel) {
    AnsiString text(rel);
    RemoveAllNoCase(text, "noopener ");
    RemoveAllNoCase(text, "noreferrer");
    text += " noopener noreferrer";
    return Tidy(text);
}

AnsiString GridRel(TTagDialogCore& core) {
    core.GridToOtherAttributes();
    return core.OtherAttributes.GetArgumentValue("rel", false);
}

void SetGridRel(TTagDialogCore& core, const AnsiString& rel) {
    core.GridToOtherAttributes();
    core.OtherAttributes.RemoveArgument("rel", false);
    if (!LinkMarkupTrim(rel).empty()) core.OtherAttributes.AddArgument("rel", LinkMarkupTrim(rel));
    core.RefreshGrid();
}

bool LooksLikeEmail(std::string_view text) {
    const size_t at = text.find('@');
    return at != std::string_view::npos && at != 0 && at + 1 != text.size() && text.find('?') == std::string_view::npos &&
           text.find(' ') == std::string_view::npos;
}

bool BuildLinkTag(const TOdnosnikFields& f, TTagDialogCore& core) {
    TTag& tag = core.Tag;
    if (f.MailPage) {
        if (const AnsiString href = BuildMailto(f); !href.empty()) tag.AddArgument("HREF", href);
        // A re-edited e-mail link keeps the name and target it had.
        if (core.Reediting && !f.Name.empty()) tag.AddArgument("NAME", f.Name);
        if (core.Reediting && !f.Target.empty()) tag.AddArgument("TARGET", f.Target);
    } else {
        if (!f.Url.empty()) tag.AddArgument("HREF", f.Url);
        if (!f.Name.empty()) tag.AddArgument("NAME", f.Name);
        if (!f.Target.empty()) tag.AddArgument("TARGET", f.Target);
        if (language::LowerText(f.Target) == "_blank") SetGridRel(core, RelForBlankTarget(GridRel(core)));
    }
    if (!f.Hint.empty()) tag.AddArgument("TITLE", f.Hint);
    if (f.Keys && !f.Key.empty()) tag.AddArgument("ACCESSKEY", f.Key);
    core.FinishCommon();
    return tag.ArgumentCount() > 0;
}

void LoadLinkTag(const TTag& tag, TOdnosnikFields& f, TTagDialogCore& core) {
    f.Url = tag.GetArgumentValue("HREF", false);
    f.Hint = tag.GetArgumentValue("TITLE", false);
    f.Target = tag.GetArgumentValue("TARGET", false);
    f.Name = tag.GetArgumentValue("NAME", false);
    f.Nofollow = language::LowerText(tag.GetArgumentValue("REL", false)).find("nofollow") != AnsiString::npos;
    f.Key = tag.GetArgumentValue("ACCESSKEY", false);
    f.Keys = !f.Key.empty();
    core.LoadCommon(tag);
    if (language::LowerText(f.Url).rfind("mailto:", 0) == 0) {
        ParseMailto(f.Url, f);
        f.Url.clear();
        f.MailPage = true;
    }
}

} // namespace dialogs
